// Freed-block poisoning of the guest heap: a record of every released block and, with
// KVORAN_POISON_FREE, its payload filled with 0xA5.
#pragma once
#include "runtime/context.h"

// At the entry of the heap's core release func_00100A20, $a1 the payload being released.
void free_poison_hook(GuestContext* ctx);
// Tells on standard error when value points into a recently freed guest heap block.
void freed_block_report(const char* name, u32 value);
