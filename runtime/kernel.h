// EE kernel: guest threads on host threads and the kernel calls.
#pragma once
#include "runtime/context.h"

// The guest `syscall` instruction at guest address pc, call number in $v1.
void ee_syscall(GuestContext* ctx, u32 pc);

// Makes guest thread 1 ready at the ELF entry and runs it on the calling host thread; should it
// ever return, the host thread sleeps for good.
[[noreturn]] void start_main_thread(u32 entry);

// The guest thread holding the kernel's turn, or -1.
s32 ee_current_thread();

// SIF calls 118 to 122 of ee_syscall.
s32 sif_syscalls(GuestContext* ctx, u32 number, int negative, u32 a0, u32 a1);

// SIF registers shared with the SIF link: register 2 = 0x1F000, register 4 = 0x70000.
void sif_init_registers();

// Tests: back to the state at program start (no threads, empty tables, counters at 0). Only
// while no guest thread runs.
void ee_kernel_reset();
