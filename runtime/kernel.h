// EE kernel: guest threads on host threads and the kernel calls.
#pragma once
#include "runtime/context.h"

// The guest `syscall` instruction at guest address pc, call number in $v1.
void ee_syscall(GuestContext* ctx, u32 pc);

// Makes guest thread 1 ready at the ELF entry and runs it on the calling host thread.
void start_main_thread(u32 entry);

// The guest thread holding the kernel's turn, or -1.
s32 ee_current_thread();

// SIF registers shared with the SIF link: register 2 = 0x1F000, register 4 = 0x70000.
void sif_init_registers();
