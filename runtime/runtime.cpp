#include "runtime/runtime.h"

#include "runtime/interrupts.h"
#include "runtime/memory.h"

namespace {

int timer_read(u32 address, u32, u32* value) { return ee_timer_read(address, value); }
// A 64-bit write goes past the timers to the register store.
int timer_write(u32 address, u32 size, u64 value) { return size <= 4 && ee_timer_write(address, (u32)value); }

}  // namespace

void runtime_connect() { mmio_map(0x10000000, 0x2000, timer_read, timer_write); }
