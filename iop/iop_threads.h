// IOP threads on host threads, one at a time under the IOP mutex and its baton; the IOP clock,
// the tick with its timers, vertical blanks and delays, and the module RPC hand-over.
#pragma once
#include "runtime/context.h"

// Set when there is work for the tick; the interpreter looks at it every 256 instructions.
extern u32 g_iop_event;
KV_INLINE u32 iop_event_pending() { return __atomic_load_n(&g_iop_event, __ATOMIC_RELAXED); }

// The instructions IOP threads may still run before the next block of the IOP's time, which the
// interpreter counts down. On the blanks' clock a block gives the IOP its own worth (one
// instruction a cycle) and a thread that uses it up waits for the next (iop_allowance_out), so
// that a thread that never waits still leaves the IOP at rest between the blanks; on the wall
// clock a thread that uses it up takes another at once, but first lets in host code that waits
// for the IOP mutex.
extern s64 g_iop_allowance;
// The interpreter found the allowance used up, at an instruction boundary, with the IOP mutex
// held by the running thread.
void iop_allowance_out();
// 1 while no IOP code runs: no thread holds the baton, or the one holding it waits for a next
// block it has not been given yet (once given, the IOP is at rest again only when the thread has
// run it or waits). On the blanks' clock a gate of the guest's blanks (through the iop-clock unit).
int iop_at_rest();

// Baton values besides thread indexes.
inline constexpr int IOP_BATON_FREE = -1;
inline constexpr int IOP_BATON_HOST = -2;

void iop_lock();
void iop_unlock();

// Host code taking the baton (-2) under the IOP mutex once no IOP thread holds it, or from a
// thread waiting for its next block, and handing it on again; between the two it may run IOP code.
// Host code runs outside the IOP's time: the threads it made ready, and any better than the thread
// it took the baton from, run then on a block's allowance of their own, and once they have come to
// rest that thread has the baton back as it was, with the block's allowance as it was. Where a
// block or host code coming in again ends that run first, the thread is ready again in its turn,
// ahead of its equals, and runs once no better thread is ready.
void iop_host_begin();
void iop_host_end();
// Waits (mutex released) until the threads that host code let run have come to rest, for at most
// timeout_ms; 0 when they have, -1 on time-out. On the blanks' clock it waits until the IOP is at
// rest, which the allowance bounds without a time-out.
int iop_host_settle(int timeout_ms);
// Waits (mutex released) until every IOP thread has come to a wait, for at most timeout_ms;
// 0 when they have, -1 on time-out. On the blanks' clock it waits until the IOP is at rest,
// which the allowance bounds without a time-out.
int iop_wait_idle(int timeout_ms);

int iop_pick_thread();
int iop_current_thread();
// The running thread waits: 0 once it is current again, -1 when it was terminated meanwhile.
int iop_wait(u32 wait_type, u32 wait_id);
int iop_preempt_check();
void iop_tick();
void iop_tick_and_schedule();

u64 iop_clock();
// The interrupt-enable word of CpuSuspendIntr and CpuResumeIntr: 1 at start.
u32 iop_interrupts_enabled();

// The RPC handler of servers that interpreted modules register. A call that has no answer after
// 20 s of the IOP's own time, counted from its post, ends the run with the fatal dump; so does one
// made at once where the IOP's clock does not run (iop_clock_moves).
u32 iop_call_module_server(GuestContext* ctx, u32 function, const u8* request, u32 request_size, u8* reply,
                           u32 reply_size);

// SPU2 handlers set through libsd, run by the tick.
void iop_set_transfer_handler(u32 core, u32 handler, u32 argument, u32* old_handler);
void iop_set_spu2_handler(u32 handler, u32 argument, u32* old_handler);

// Ends every IOP host thread and forgets threads, semaphores, timers, clock and handlers.
void iop_threads_reset();
