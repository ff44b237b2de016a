// Interrupt delivery, the vertical-blank clock, EE timers and COP0.
#pragma once
#include "runtime/context.h"

// Set by any source of work; guest loops test it at their back edges.
extern u32 g_interrupt_pending;

KV_INLINE u32 interrupt_pending() { return __atomic_load_n(&g_interrupt_pending, __ATOMIC_RELAXED); }

// The polls the guest may still make before its next kernel poll, whatever is pending: counted
// down by every poll of the thread holding the kernel's turn (the baton's hand-over orders it
// between threads). On the blanks' clock the count is the guest's work within a blank (below);
// on the wall clock it only runs out after some 10^18 polls, which start it again.
extern s64 g_polls_left;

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
// Takes the kernel lock, delivers, and lets a better ready thread take over; on the blanks'
// clock a poll that finds the guest's blank of work used up takes the next blank first.
void kernel_poll();
// The poll of a wait that found its answer not come (wait_while): on the blanks' clock it
// delivers what is pending, or else takes the next vertical blank; on the wall clock it is the
// kernel poll.
void kernel_wait();
void raise_dmac_interrupt(u32 channel);
// The SIF link calls it after each packet it writes for the EE: the DMAC channel 5 handlers.
void sif0_interrupt(GuestContext* ctx);

// The console's time, which every clock the game can read follows: the IOP's and the sound it
// renders, the ADX streams' drain, the movies' pictures and sound, the EE timers and COP0's count.
// On the wall clock (a window's run, a player's) it is the host's monotonic time, and the
// vertical blanks come on it, ticks that come while the guest does not poll merging into one.
//
// On the blanks' clock (a shot run, which plays a fixed press script) the console is a machine of
// its own that the host's speed never reaches. Its time is the periods of the blanks taken, and
// it moves only when the guest takes its next blank (take_next_blank, kernel_internal.h): where
// the guest has come to wait (no thread ready, or a wait on memory still on) or where its work has
// used up a blank (POLL_NS of the console's time a poll, a blank's worth of polls). At each blank
// every gate and unit beside the guest first comes to rest at the console's time (the GS side has
// run what the guest sent, the IOP has run its threads, the mixer has mixed, the movie has shown
// what was due), the time moves on a period, they catch up with it and come to rest, and then the
// blank is delivered. So between two blanks nothing beside the guest moves, and the guest's own
// clocks (guest_time_ns) add its work since the blank. The blanks still come no faster than the
// console's pace. A press script meets the same game at any load, on any host.
enum ConsoleClock : u32 { CLOCK_WALL, CLOCK_BLANKS };
// The console's time a poll of the guest stands for on the blanks' clock: a blank's work is
// 200,000 polls at 50 Hz, 166,833 at 60 Hz.
inline constexpr s64 BLANK_POLL_NS = 100;
// Chosen before the guest starts.
void set_console_clock(ConsoleClock clock);
ConsoleClock console_clock();
// The console's time for the units beside the guest: on the blanks' clock the blanks' periods.
s64 console_time_ns();
// The console's time as the guest reads it (its timers, its count, the port's scan-line timer):
// on the blanks' clock also its work within the blank. Only the guest's threads call it.
s64 guest_time_ns();
// A gate or unit of the blanks' clock: the next blank waits until every one answers 1 (at rest).
// A gate answers from state that other threads than the guest's move on (the GS side, the shot
// runner, a unit's own thread), never from the vertical blanks alone, or the clock would wait on
// itself. Registering again changes nothing. Whoever changes what an answer reads calls
// blank_clock_notify afterwards.
void add_blank_gate(int (*open)());
void blank_clock_notify();
// A unit's thread waits for the console's time to reach target_ns (rest, until the guest's next
// blank moves it), or for done() where given; blank_clock_wake wakes such waits to look at done().
void console_time_wait(s64 target_ns, int (*done)());
void blank_clock_wake();
// Waits until ready() answers 1, woken by blank_clock_notify (for a unit waiting on another).
void blank_clock_wait_for(int (*ready)());

// Creates the "vblank" thread (start-up starts the SIF link first); none on the blanks' clock.
void start_vblank_thread();
// One vertical blank: raises the vertical-blank and interrupt-pending flags (ticks that come
// before a delivery merge into one).
void vblank_tick();
// The period of the vertical-blank clock: 60 Hz once the guest chose it, else 50 Hz.
s64 vblank_period_ns();
// The wall clock's loop: sleeps to absolute deadlines one period apart and ticks; forever when
// ticks is 0. woke_at, when given, receives the monotonic time of each wake-up (for measurements).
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
