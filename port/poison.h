// Freed-block poisoning of the guest heap: what the fatal dump asks of it.
#pragma once
#include "runtime/types.h"

// Tells on standard error when value points into a recently freed guest heap block.
void freed_block_report(const char* name, u32 value);
