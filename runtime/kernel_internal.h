// The EE kernel's state and the pieces its three files share: thread records and the baton
// (kernel_threads.cpp), the kernel calls (kernel_calls.cpp) and interrupt delivery
// (interrupts.cpp). Everything here is protected by the kernel lock.
#pragma once
#include "runtime/context.h"
#include "runtime/kernel.h"

namespace kernel {

enum ThreadState : s32 { THREAD_FREE = 0, THREAD_DORMANT = 1, THREAD_READY = 2, THREAD_WAITING = 3, THREAD_SUSPENDED = 4 };
enum WaitType : s32 { WAIT_NONE = 0, WAIT_SLEEP = 1, WAIT_SEMA = 2 };

struct EeThread {
    s32 state;
    s32 wait_type;
    s32 wait_id;
    u32 entry;
    u32 stack;
    u32 stack_size;
    u32 gp;
    u32 attr;
    u32 option;
    u32 start_arg;
    s32 init_priority;
    s32 priority;
    s32 wakeup_count;
    u64 ready_seq;
    GuestContext context;
    // Identifies the host thread that runs this record: raised each time one is created, so a
    // host thread whose record was deleted (and perhaps created again) knows it is no longer wanted.
    u32 host_thread;
    s32 host_started;
};

struct EeSemaphore {
    s32 in_use;
    s32 count;
    s32 max_count;
    s32 init_count;
    s32 waiters;
    u32 attr;
    u32 option;
};

struct EeHandler {
    s32 in_use;
    s32 cause;
    s32 enabled;
    u32 handler;
    u32 argument;
    u32 next;
};

struct EeAlarm {
    s32 in_use;
    u64 target;
    u32 handler;
    u32 argument;
};

inline constexpr s32 MAX_THREADS = 256;  // ids 1 to 255
inline constexpr s32 MAX_SEMAS = 256;    // ids 1 to 255
inline constexpr s32 HANDLER_SLOTS = 64;
inline constexpr s32 ALARM_SLOTS = 64;

struct KernelState {
    EeThread threads[MAX_THREADS];
    EeSemaphore semas[MAX_SEMAS];
    EeHandler intc[HANDLER_SLOTS];
    EeHandler dmac[HANDLER_SLOTS];
    EeAlarm alarms[ALARM_SLOTS];
    u32 intc_mask;
    u32 dmac_mask;
    u32 syscall_override[256];
    u8 override_skips[256];
    u32 heap_end;
    s32 sif_reg[8];
    s32 sif_softreg[32];
    s32 sif_transfers;
    u64 ready_seq;
    s32 thread_limit;  // one above the highest id ever taken, bounds the scheduler's scans
};

// All zero at start, so that it needs no initialiser; the words that start otherwise (the
// current thread id, the GS interrupt mask) live beside it.

extern KernelState g_kernel;

// ---- The kernel lock (kernel_threads.cpp) ---------------------------------------------------
// Re-entrant on one host thread: interrupt handlers run under it and make kernel calls.
void lock();
void unlock();

// ---- Threads and the baton (kernel_threads.cpp) ---------------------------------------------
s32 ee_pick_thread();
void ee_wait_turn(s32 id);
void ee_preempt_check();
void ee_schedule_next();
void make_ready(EeThread& t);
// Starts the host thread of a record that has none ("ee-%d", 64 MiB stack).
void start_host_thread(s32 id);
// The record was deleted: its host thread, if one exists, ends when it next wakes.
void retire_host_thread(s32 id);
// 1 when the calling host thread is the one that runs guest thread `id`.
int on_own_host_thread(s32 id);
// 1 when the calling host thread runs a guest thread (any of them).
int on_a_guest_thread();
// Ends the calling host thread (its guest thread has exited); the lock is released first.
[[noreturn]] void end_host_thread();
s32 current_thread();
void reset_threads();

// ---- Kernel calls (kernel_calls.cpp) --------------------------------------------------------
void reset_calls();

// ---- Interrupts (interrupts.cpp) ------------------------------------------------------------
// The SIF link that start-up registered, or one that has nothing to send.
extern SifLink g_sif;
int delivering();
// The blanks' clock's next vertical blank, taken where the guest has come to wait or used up a
// blank's work: every gate and unit beside the guest first comes to rest at the console's time,
// the time moves on a period once the console's pace allows it, they come to rest there, and the
// blank is raised for the delivery that follows. With the kernel lock held, not while delivering.
void take_next_blank();
u64 hsync_count();
void set_video_60hz(u32 on);
void run_interrupt_handlers(const EeHandler* table, s32 cause);
void reset_interrupts();

}  // namespace kernel
