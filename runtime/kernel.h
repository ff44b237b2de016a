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

// ---- Services of the units above, registered at start-up ------------------------------------
// The SIF link as the kernel reaches it (the IOP side registers it): SifSetDma hands it every
// transfer; each interrupt delivery polls it and writes its packets for the EE first, `each`
// running the SIF0 handlers after every packet; a kernel with no ready thread waits for its
// packets as for interrupts. Without one, transfers go nowhere and no packets come.
struct SifLink {
    void (*dma_to_iop)(GuestContext* ctx, u32 guest_source, u32 iop_destination, u32 size);
    void (*poll)(GuestContext* ctx);
    int (*pending)();
    void (*deliver)(GuestContext* ctx, void (*each)(GuestContext* ctx));
};
void kernel_attach_sif(const SifLink& link);
// SetGsCrt hands the display its mode (the display registers it); none: only the clock's rate.
void kernel_attach_display_mode(void (*set_mode)(u32 interlace, u32 mode, u32 field));

// SIF calls 118 to 122 of ee_syscall.
s32 sif_syscalls(GuestContext* ctx, u32 number, int negative, u32 a0, u32 a1);

// SIF registers shared with the SIF link: register 2 = 0x1F000, register 4 = 0x70000.
void sif_init_registers();

// Tests: back to the state at program start (no threads, empty tables, counters at 0). Only
// while no guest thread runs.
void ee_kernel_reset();
