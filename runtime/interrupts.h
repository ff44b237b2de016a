// Interrupt delivery, the vertical-blank clock, EE timers and COP0.
#pragma once
#include "runtime/context.h"

// Set by any source of work; guest loops test it at their back edges.
extern u32 g_interrupt_pending;

KV_INLINE u32 interrupt_pending() { return __atomic_load_n(&g_interrupt_pending, __ATOMIC_RELAXED); }

u32 vblank_count();
u32 video_60hz();

void deliver_interrupts();
void kernel_poll();
void raise_dmac_interrupt(u32 channel);
void start_vblank_thread();
void sleep_until(s64 deadline_ns);

u32 cop0_read(GuestContext* ctx, u32 reg);
void cop0_write(GuestContext* ctx, u32 reg, u32 value);
void ee_enable_interrupts(GuestContext* ctx);
void ee_disable_interrupts(GuestContext* ctx);

// EE timers at 0x10000000-0x10001FFF: 1 when the address is a timer register they handled.
int ee_timer_read(u32 address, u32* out);
int ee_timer_write(u32 address, u32 value);
u32 ee_timer_count(u32 timer);
