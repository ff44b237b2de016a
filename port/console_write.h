// The guest program's console write, the one road by which its text reaches the host.
#pragma once
#include "runtime/context.h"

// Body of the kernel library's console write (guest 0x110C28 in both releases): $a0 guest
// address of the bytes, $a1 length. Copies the bytes unchanged to the host's standard error
// and returns $a1 in $v0 (also when it is 0 or negative, when nothing is written).
void guest_write_stderr(GuestContext* ctx, u32 entry);
