// Interrupt delivery, the vertical-blank clock, EE timers and COP0.
#pragma once
#include "runtime/context.h"

// Set by any source of work; guest loops test it at their back edges.
extern u32 g_interrupt_pending;

KV_INLINE u32 interrupt_pending() { return __atomic_load_n(&g_interrupt_pending, __ATOMIC_RELAXED); }

u32 vblank_count();
u32 video_60hz();

// Runs the pending interrupts' handlers on the interrupt context; the kernel lock is held. The
// order: the SIF link's packets (kernel.h), the DMAC channels' handlers, then at a vertical blank
// its hooks before the INTC handlers, the INTC handlers, its hooks after them, the memory watch
// and the alarms.
void deliver_interrupts();

// Hooks of every delivered vertical blank, run on the interrupt context in the order registered
// at start-up: before the INTC handlers (the pad update) or after them (the port's per-frame
// hook). Registering a hook again changes nothing.
enum VblankStage : u32 { VBLANK_BEFORE_HANDLERS, VBLANK_AFTER_HANDLERS };
void add_vblank_hook(VblankStage stage, void (*hook)(GuestContext* ctx));
// Takes the kernel lock, delivers, and lets a better ready thread take over.
void kernel_poll();
void raise_dmac_interrupt(u32 channel);
// The SIF link calls it after each packet it writes for the EE: the DMAC channel 5 handlers.
void sif0_interrupt(GuestContext* ctx);

// The console's time, which every clock the game can read follows: the IOP's and the sound it
// renders, the ADX streams' drain, the movies' pictures and sound, the EE timers and COP0's count.
// On the wall clock (a window's run, a player's) it is the host's monotonic time, and the
// vertical blanks come on it, ticks that come while the guest does not poll merging into one. On
// the blanks' clock (a shot run, which plays a fixed press script) the console's time is the
// guest's own: the vertical-blank thread raises no blank while the last one waits undelivered or
// a gate holds it, so none merges and none is lost, and the time is one period per delivered
// blank plus the host's time since the last delivery, capped at one period. The blanks still come
// no faster than the console's pace. So a press script meets the same game at any load.
enum ConsoleClock : u32 { CLOCK_WALL, CLOCK_BLANKS };
// Chosen before the vertical-blank thread starts.
void set_console_clock(ConsoleClock clock);
ConsoleClock console_clock();
s64 console_time_ns();
// A gate of the blanks' clock: the next blank waits while any gate answers 0. A gate answers from
// state that other threads than the guest's move on (the GS side, the shot runner), never from
// the vertical blanks alone, or the clock would wait on itself. Registering again changes nothing.
void add_blank_gate(int (*open)());
// Around a wait of the guest's thread for an outside answer that needs the console's time to move
// (a call into the interpreted sound driver, which may wait for its own timers): no blank can be
// delivered meanwhile, so the blanks' clock runs on the host's time, uncapped, until the answer
// comes; its time then holds until the blanks catch up with it.
void console_clock_wait_begin();
void console_clock_wait_end();

// Creates the "vblank" thread (start-up starts the SIF link first).
void start_vblank_thread();
// One vertical blank: raises the vertical-blank and interrupt-pending flags (ticks that come
// before a delivery merge into one).
void vblank_tick();
// The period of the vertical-blank clock: 60 Hz once the guest chose it, else 50 Hz.
s64 vblank_period_ns();
// The clock's loop: sleeps to absolute deadlines one period apart and ticks; forever when ticks
// is 0. On the blanks' clock a tick first waits until the last one was delivered and every gate is
// open; a tick so held moves the deadlines after it. woke_at, when given, receives the monotonic
// time of each wake-up (for measurements).
void vblank_clock_loop(u32 ticks, s64* woke_at);
void sleep_until(s64 deadline_ns);

// The COP0 Status word. Only the guest thread holding the kernel's turn writes it, so EI and DI
// need no locked read-modify-write; they are inline because the engine's VU0 routines run a DI
// and an EI (and two Status reads) around every matrix.
extern u32 g_cop0_status;
inline constexpr u32 STATUS_EIE = 0x10000;  // the interrupt enable, bit 16
u32 cop0_read_other(GuestContext* ctx, u32 reg);
KV_INLINE u32 cop0_read(GuestContext* ctx, u32 reg) {
    return reg == 12 ? __atomic_load_n(&g_cop0_status, __ATOMIC_RELAXED) : cop0_read_other(ctx, reg);
}
void cop0_write(GuestContext* ctx, u32 reg, u32 value);
KV_INLINE void ee_enable_interrupts(GuestContext*) {
    __atomic_store_n(&g_cop0_status, __atomic_load_n(&g_cop0_status, __ATOMIC_RELAXED) | STATUS_EIE, __ATOMIC_RELAXED);
}
KV_INLINE void ee_disable_interrupts(GuestContext*) {
    __atomic_store_n(&g_cop0_status, __atomic_load_n(&g_cop0_status, __ATOMIC_RELAXED) & ~STATUS_EIE, __ATOMIC_RELAXED);
}

// EE timers at 0x10000000-0x10001FFF: 1 when the address is a timer register they handled.
int ee_timer_read(u32 address, u32* out);
int ee_timer_write(u32 address, u32 value);
u32 ee_timer_count(u32 timer);
