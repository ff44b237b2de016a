// Stands in for the EE kernel until it is built: thread 1 runs its entry on the calling
// host thread, nothing interrupts it, and no kernel call is served.
#include <cstring>

#include "platform/platform.h"
#include "runtime/functions.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "runtime/log.h"

u32 g_interrupt_pending;
static s32 g_current = -1;
static GuestContext g_thread1;

u32 vblank_count() { return 0; }
u32 video_60hz() { return 0; }
void deliver_interrupts() {}
// Clears the flag that raise_dmac_interrupt sets and delivers nothing, so a raised interrupt is
// dropped at the next poll.
void kernel_poll() { __atomic_store_n(&g_interrupt_pending, 0, __ATOMIC_RELAXED); }
void raise_dmac_interrupt(u32) { __atomic_store_n(&g_interrupt_pending, 1, __ATOMIC_RELAXED); }
void start_vblank_thread() {}
void sleep_until(s64 deadline_ns) { platform::sleep_until_ns(deadline_ns); }
u32 cop0_read(GuestContext*, u32) { return 0; }
void cop0_write(GuestContext*, u32, u32) {}
void ee_enable_interrupts(GuestContext*) {}
void ee_disable_interrupts(GuestContext*) {}
int ee_timer_read(u32, u32*) { return 0; }
int ee_timer_write(u32, u32) { return 0; }
u32 ee_timer_count(u32) { return 0; }

void ee_syscall(GuestContext* ctx, u32 pc) {
    log_line("kernel", "syscall 0x%X from %s: not implemented", (u32)ctx->gpr[V1].lo, guest_function_name(pc));
    // The guest sees zero in its result register; the rest of its context stays as the call found
    // it.
    ctx->gpr[V0].lo = 0;
}

void start_main_thread(u32 entry) {
    memset(&g_thread1, 0, sizeof g_thread1);
    g_thread1.thread_id = 1;
    // The end of the main stack less 32 bytes: 0x1FF0000 + 0x10000 - 32 = 0x1FFFFE0, which is
    // 16-byte aligned.
    g_thread1.gpr[SP].lo = 0x1FF0000 + 0x10000 - 32;
    g_current = 1;
    platform::set_guest_float_mode();
    // Runs on the caller's host thread, so start_main_thread returns when the guest entry does,
    // with g_current still 1.
    guest_call(&g_thread1, entry);
}

s32 ee_current_thread() { return g_current; }

void sif_init_registers() {}
