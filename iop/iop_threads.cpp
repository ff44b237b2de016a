#include "iop/iop_threads.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "audio/spu2.h"
#include "iop/iop_clock.h"
#include "iop/iop_cpu.h"
#include "iop/iop_events.h"
#include "iop/iop_kernel.h"
#include "iop/iop_mem.h"
#include "iop/irx.h"
#include "iop/sif.h"
#include "platform/platform.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"

u32 g_iop_event;
s64 g_iop_allowance = (s64)1 << 60;

namespace {

constexpr u32 THREADS = 32;
constexpr u32 SEMAPHORES = 64;
constexpr u32 TIMERS = 4;
constexpr u64 IOP_HZ = 36864000;
constexpr u64 VBLANK_CYCLES = 614400;
constexpr u64 CLOCK_BLOCK_CYCLES = 0xC000;  // 64 sound frames at 48 kHz
constexpr s64 ALLOWANCE_FOREVER = (s64)1 << 60;
constexpr u32 TIMER_CALLS_PER_TICK = 8;
constexpr u32 NO_THREAD_ID = 256;
// A module server answers within a few blocks of the IOP's time: what it waits for is its own
// timers and vertical blanks and its transfers to the SPU2, and a whole bank's upload takes some
// tens of milliseconds. An answer that has not come after 20 s of the IOP's own time never will
// (the server waits for what nobody sends, or loops), whatever the host's speed.
constexpr u64 ANSWER_BOUND_CYCLES = 20 * IOP_HZ;

// IOP kernel result codes.
constexpr s32 KE_ERROR_INTR_ALREADY_SUSPENDED = -102;
constexpr s32 KE_NO_TIMER = -150;
constexpr s32 KE_BAD_TIMER = -151;
constexpr s32 KE_NO_MEMORY = -400;
constexpr s32 KE_BAD_THREAD = -407;
constexpr s32 KE_BAD_SEMAPHORE = -408;
constexpr s32 KE_SEMA_ZERO = -419;

enum ThreadState : s32 { THREAD_FREE, THREAD_DORMANT, THREAD_READY, THREAD_RUNNING, THREAD_WAITING };
enum WaitType : u32 { WAIT_NONE, WAIT_SEMA, WAIT_SLEEP, WAIT_VBLANK, WAIT_RPC, WAIT_DELAY };

struct IopThread {
    s32 state;
    s32 priority;
    s32 wait_type;
    s32 wakeup_count;
    s32 generation;
    s32 host_thread;
    u32 wait_id;
    u32 entry;
    u32 stack_base;
    u32 stack_size;
    u32 argument;
    u64 sequence;
    u64 wake_time;
    IopContext ctx;
};

struct IopSemaphore {
    u32 in_use;
    s32 count;
    s32 maximum;
};

struct HardTimer {
    u32 in_use;
    u32 running;
    u32 handler;
    u32 argument;
    u32 compare;
    u32 prescale;
    u64 next_expiry;
    u64 start;
};

struct ModuleRpc {
    u32 pending;
    u32 done;
    u32 server;
    u32 function;
    u32 request_size;
    u32 reply_size;
    u8* reply;
    u64 posted;  // the IOP clock when the request was posted
};

struct IopKernel {
    IopThread threads[THREADS];
    u64 sequence;
    int current = IOP_BATON_FREE;
    int live_host_threads;
    IopSemaphore semaphores[SEMAPHORES];
    HardTimer timers[TIMERS];
    u64 clock;  // atomic: the clock thread adds to it without the mutex
    u64 next_vblank;
    u32 tick_running;
    IopContext tick_context;
    u32 interrupts = 1;
    u32 transfer_done[2];  // atomic
    u32 transfer_handler[2];
    u32 transfer_argument[2];
    u32 spu2_handler;
    u32 spu2_argument;
    ModuleRpc rpc;
    u32 stalled;  // atomic: the baton's holder waits for the next block of the IOP's time
    // Host code's run outside the IOP's time, from iop_host_begin until the threads it let run
    // have come to rest: the stalled holder it took the baton from (by its record's generation then)
    // and the IOP's allowance then, both given back at that rest.
    u32 host_run;  // atomic
    int displaced = IOP_BATON_FREE;
    s32 displaced_generation;
    s64 kept_allowance;
};

IopKernel g_k;
// Never destroyed: the detached "iop-%d" and "iop-clock" threads may still use them while the
// process runs its exit handlers.
std::mutex& g_mutex = *new std::mutex;
std::condition_variable& g_cv = *new std::condition_variable;

// Waits on the condition variable with the IOP mutex, which the caller holds, until done().
template <class Done>
void wait_for(Done done) {
    std::unique_lock<std::mutex> lock(g_mutex, std::adopt_lock);
    g_cv.wait(lock, done);
    lock.release();
}

// Host code waiting to take the IOP mutex, which a thread holds for as long as it runs: on the wall
// clock a thread that never waits lets such code in after a block's worth of its instructions
// (iop_allowance_out), so that a module call or a second load beside it is not shut out for good.
std::atomic<u32> g_host_waiting;

void lock_for_host() {
    g_host_waiting.fetch_add(1, std::memory_order_seq_cst);
    g_mutex.lock();
    g_host_waiting.fetch_sub(1, std::memory_order_seq_cst);
    g_cv.notify_all();  // a thread that let it in goes on once it is out again
}

void result(IopContext* ctx, u32 value) { ctx->r[IOP_V0] = value; }
void result_code(IopContext* ctx, s32 value) { ctx->r[IOP_V0] = (u32)value; }

u64 clock_now() { return __atomic_load_n(&g_k.clock, __ATOMIC_ACQUIRE); }

void make_ready(IopThread& t) {
    t.state = THREAD_READY;
    t.wait_type = WAIT_NONE;
    t.sequence = ++g_k.sequence;
}

bool lockstep() { return console_clock() == CLOCK_BLANKS; }

// The holder host code took the baton from, while it still holds its turn (not ended, nor its
// record taken by a new thread meanwhile); else -1.
int displaced_holder() {
    const int holder = g_k.displaced;
    if (holder < 0) return IOP_BATON_FREE;
    const IopThread& t = g_k.threads[holder];
    return t.state == THREAD_RUNNING && t.generation == g_k.displaced_generation ? holder : IOP_BATON_FREE;
}

// Host code's run ends before its threads came to rest (a block came, or host code comes in
// again): they run on in the IOP's time, and the holder it took the baton from is ready again in
// the turn it had, ahead of its equals that became ready since, as at the run's rest (hand_on): it
// runs once no better thread is ready.
void end_host_run() {
    if (!g_k.host_run) return;
    if (const int holder = displaced_holder(); holder >= 0) {
        IopThread& t = g_k.threads[holder];
        const u64 turn = t.sequence;
        make_ready(t);
        t.sequence = turn;
    }
    g_k.displaced = IOP_BATON_FREE;
    __atomic_store_n(&g_k.host_run, 0u, __ATOMIC_RELEASE);
}

void hand_on() {
    const int next = iop_pick_thread();
    if (g_k.host_run) {
        // The threads host code let run have all come to rest once none of them, nor any other
        // thread better than the holder it took the baton from, is ready: the IOP is as host code
        // found it, that holder stalled for its next block with the block's allowance as it was.
        const int holder = displaced_holder();
        if (next < 0 || (holder >= 0 && g_k.threads[next].priority >= g_k.threads[holder].priority)) {
            g_k.displaced = IOP_BATON_FREE;
            g_iop_allowance = g_k.kept_allowance;
            __atomic_store_n(&g_k.host_run, 0u, __ATOMIC_RELEASE);
            if (holder >= 0) {
                __atomic_store_n(&g_k.current, holder, __ATOMIC_RELEASE);
                __atomic_store_n(&g_k.stalled, 1u, __ATOMIC_RELEASE);
                g_cv.notify_all();
                blank_clock_notify();
                return;
            }
        }
    }
    // No thread runs more than a block's worth before it looks up: on the blanks' clock for the
    // clock's next block, also before its first (a module's threads at its load); on the wall clock
    // for host code waiting to come in.
    if (g_iop_allowance > (s64)CLOCK_BLOCK_CYCLES) g_iop_allowance = (s64)CLOCK_BLOCK_CYCLES;
    __atomic_store_n(&g_k.current, next, __ATOMIC_RELEASE);
    if (next >= 0) g_k.threads[next].state = THREAD_RUNNING;
    g_cv.notify_all();
    if (next == IOP_BATON_FREE) blank_clock_notify();
}

// A thread index for an id, or -1 for an invalid id or a free record.
int thread_of(u32 id) {
    if (id < 1 || id > THREADS) return -1;
    return g_k.threads[id - 1].state == THREAD_FREE ? -1 : (int)id - 1;
}

IopSemaphore* semaphore_of(u32 id) {
    if (id < 1 || id > SEMAPHORES) return nullptr;
    IopSemaphore* s = &g_k.semaphores[id - 1];
    return s->in_use ? s : nullptr;
}

HardTimer* timer_of(u32 id) {
    if (id < 1 || id > TIMERS) return nullptr;
    HardTimer* t = &g_k.timers[id - 1];
    return t->in_use ? t : nullptr;
}

// The running thread gives up the baton and waits to get it back. Called with the mutex held.
int wait_until_current(int me) {
    IopThread& t = g_k.threads[me];
    s32 generation = t.generation;
    hand_on();
    wait_for([&] { return g_k.current == me || t.generation != generation; });
    if (t.generation != generation) {
        iop_begin_unwind();
        return -1;
    }
    return 0;
}

void end_host_thread() {
    --g_k.live_host_threads;
    g_cv.notify_all();
    g_mutex.unlock();
}

void iop_thread_main(int index, s32 generation) {
    g_mutex.lock();
    IopThread& t = g_k.threads[index];
    wait_for([&] { return g_k.current == index || t.generation != generation; });
    if (t.generation != generation) return end_host_thread();
    memset(&t.ctx, 0, sizeof t.ctx);
    t.ctx.r[IOP_SP] = (t.stack_base + t.stack_size - 16) & ~15u;
    log_line("iop-lle", "thread %d starts at %08X (priority %d)", index + 1, t.entry, t.priority);
    iop_run(&t.ctx, t.entry, t.argument, 0, 0, 0);
    if (!iop_unwinding()) {
        // Terminated threads leave the record alone: it may belong to a new thread by now.
        log_line("iop-lle", "thread %d ended", index + 1);
        t.state = THREAD_DORMANT;
        t.host_thread = 0;
        hand_on();
    }
    end_host_thread();
}

void host_thread_body(void* argument) {
    uintptr_t packed = (uintptr_t)argument;
    iop_thread_main((int)(packed & 0xFF), (s32)(u32)(packed >> 8));
}

// Every waiter of one kind becomes ready, in index order.
void ready_all_waiting(u32 type) {
    for (IopThread& t : g_k.threads)
        if (t.state == THREAD_WAITING && t.wait_type == (s32)type) make_ready(t);
}

void run_tick_handler(u32 handler, u32 a0, u32 a1) { iop_run(&g_k.tick_context, handler, a0, a1, 0, 0); }

void sema_signal(IopContext* ctx, bool preempt) {
    u32 id = iop_arg(ctx, 0);
    IopSemaphore* s = semaphore_of(id);
    if (!s) return result_code(ctx, KE_BAD_SEMAPHORE);
    IopThread* best = nullptr;
    for (IopThread& t : g_k.threads) {
        if (t.state != THREAD_WAITING || t.wait_type != WAIT_SEMA || t.wait_id != id - 1) continue;
        if (!best || t.priority < best->priority || (t.priority == best->priority && t.sequence < best->sequence)) best = &t;
    }
    if (best) make_ready(*best);
    else if (s->count < s->maximum) ++s->count;
    result(ctx, 0);
    if (g_k.current == IOP_BATON_FREE) hand_on();
    if (preempt) iop_preempt_check();
}

void thread_wakeup(IopContext* ctx, bool preempt) {
    int i = thread_of(iop_arg(ctx, 0));
    if (i < 0) return result_code(ctx, KE_BAD_THREAD);
    IopThread& t = g_k.threads[i];
    if (t.state == THREAD_WAITING && t.wait_type == WAIT_SLEEP) make_ready(t);
    else ++t.wakeup_count;
    result(ctx, 0);
    if (g_k.current == IOP_BATON_FREE) hand_on();
    if (preempt) iop_preempt_check();
}

}  // namespace

void iop_lock() { lock_for_host(); }
void iop_unlock() { g_mutex.unlock(); }

void iop_host_begin() {
    // Counted as waiting until it has the baton: the thread that holds it lets it in at its next
    // block's worth of instructions (on the wall clock; on the blanks' clock it is stalled by then).
    g_host_waiting.fetch_add(1, std::memory_order_seq_cst);
    g_mutex.lock();
    // A thread stalled for its next block holds the baton but runs nothing until that block,
    // which a guest loading a module cannot give while it loads (on the wall clock, one that let
    // host code in): the host takes the baton from it and hands it back as it found it, the IOP's
    // time and the thread's allowance untouched.
    wait_for([] { return g_k.current == IOP_BATON_FREE || g_k.stalled; });
    end_host_run();
    if (g_k.current >= 0) {
        g_k.displaced = g_k.current;
        g_k.displaced_generation = g_k.threads[g_k.current].generation;
        __atomic_store_n(&g_k.stalled, 0u, __ATOMIC_RELEASE);
    }
    g_k.kept_allowance = g_iop_allowance;
    __atomic_store_n(&g_k.current, IOP_BATON_HOST, __ATOMIC_RELEASE);
    g_host_waiting.fetch_sub(1, std::memory_order_seq_cst);
}

void iop_host_end() {
    // What the host made ready, and any thread better than the holder, runs now, as a first load's
    // threads do: on a block's allowance of its own, outside the IOP's time. The holder has the
    // baton back once they have come to rest (hand_on); one that the host ended is gone.
    g_iop_allowance = (s64)CLOCK_BLOCK_CYCLES;
    __atomic_store_n(&g_k.host_run, 1u, __ATOMIC_RELEASE);
    hand_on();
    g_mutex.unlock();
}

namespace {

// On the blanks' clock until the IOP is at rest, which the allowance bounds without a time-out; on
// the wall clock until busy() is false, for at most timeout_ms, polled rather than waited for on
// the IOP mutex, which a thread that never waits holds. 0, or -1 on time-out.
int settle(int timeout_ms, bool (*busy)()) {
    if (lockstep()) {
        blank_clock_wait_for(iop_at_rest);
        return 0;
    }
    const s64 until = platform::monotonic_ns() + (s64)timeout_ms * 1000000;
    while (busy()) {
        if (platform::monotonic_ns() >= until) return -1;
        platform::sleep_ns(1000000);
    }
    return 0;
}

}  // namespace

int iop_wait_idle(int timeout_ms) {
    return settle(timeout_ms, [] { return __atomic_load_n(&g_k.current, __ATOMIC_ACQUIRE) != IOP_BATON_FREE; });
}

int iop_host_settle(int timeout_ms) {
    // A thread that never waits beside them has the baton back once they have: the host's run has
    // ended then, though the baton is never free.
    return settle(timeout_ms, [] { return __atomic_load_n(&g_k.host_run, __ATOMIC_ACQUIRE) != 0; });
}

int iop_pick_thread() {
    int best = -1;
    for (u32 i = 0; i < THREADS; ++i) {
        const IopThread& t = g_k.threads[i];
        if (t.state != THREAD_READY) continue;
        if (best < 0 || t.priority < g_k.threads[best].priority ||
            (t.priority == g_k.threads[best].priority && t.sequence < g_k.threads[best].sequence))
            best = (int)i;
    }
    return best;
}

int iop_current_thread() { return g_k.current; }

int iop_wait(u32 wait_type, u32 wait_id) {
    int me = g_k.current;
    if (me < 0) return 0;
    IopThread& t = g_k.threads[me];
    t.state = THREAD_WAITING;
    t.wait_type = (s32)wait_type;
    t.wait_id = wait_id;
    return wait_until_current(me);
}

int iop_preempt_check() {
    if (g_k.tick_running || g_k.current < 0) return 0;
    int best = iop_pick_thread();
    if (best < 0) return 0;
    int me = g_k.current;
    IopThread& t = g_k.threads[me];
    if (g_k.threads[best].priority >= t.priority) return 0;
    make_ready(t);
    return wait_until_current(me);
}

void iop_tick() {
    g_k.tick_running = 1;
    __atomic_store_n(&g_iop_event, 0u, __ATOMIC_RELAXED);
    g_k.tick_context.r[IOP_SP] = iop_tick_stack_top();
    u64 now = clock_now();

    for (HardTimer& timer : g_k.timers) {
        u32 calls = 0;
        while (timer.in_use && timer.running && timer.handler && now >= timer.next_expiry) {
            if (calls++ == TIMER_CALLS_PER_TICK) {
                timer.next_expiry = now + (u64)timer.compare * timer.prescale;
                break;
            }
            u32 r = iop_run(&g_k.tick_context, timer.handler, timer.argument, 0, 0, 0);
            if (iop_unwinding()) break;
            if (r == 0) {
                timer.running = 0;
            } else {
                timer.compare = r;
                timer.next_expiry += (u64)r * timer.prescale;
            }
        }
    }
    for (u32 core = 0; core < 2 && !iop_unwinding(); ++core) {
        if (!__atomic_exchange_n(&g_k.transfer_done[core], 0u, __ATOMIC_ACQ_REL)) continue;
        if (g_k.transfer_handler[core]) run_tick_handler(g_k.transfer_handler[core], core, g_k.transfer_argument[core]);
    }
    if (!iop_unwinding()) {
        u32 bits = spu2_take_irq();
        if (bits && g_k.spu2_handler) run_tick_handler(g_k.spu2_handler, bits, g_k.spu2_argument);
    }
    if (now >= g_k.next_vblank) {
        g_k.next_vblank = now + VBLANK_CYCLES;
        ready_all_waiting(WAIT_VBLANK);
    }
    for (IopThread& t : g_k.threads)
        if (t.state == THREAD_WAITING && t.wait_type == WAIT_DELAY && t.wake_time <= now) make_ready(t);
    g_k.tick_running = 0;
}

void iop_tick_and_schedule() {
    if (g_k.tick_running || g_k.interrupts != 1) return;
    iop_tick();
    if (iop_unwinding()) return;
    iop_preempt_check();
}

int iop_at_rest() {
    const int current = __atomic_load_n(&g_k.current, __ATOMIC_ACQUIRE);
    return (current == IOP_BATON_FREE && !__atomic_load_n(&g_k.tick_running, __ATOMIC_ACQUIRE)) ||
           __atomic_load_n(&g_k.stalled, __ATOMIC_ACQUIRE) != 0;
}

void iop_allowance_out() {
    // The tick and host code (a module's start) finish what they run; only a thread can wait.
    const bool blanks = lockstep();
    if (!blanks) g_iop_allowance = (s64)CLOCK_BLOCK_CYCLES;
    if (g_k.tick_running || g_k.current < 0) {
        g_iop_allowance = (s64)CLOCK_BLOCK_CYCLES;
        return;
    }
    // On the wall clock the thread goes on at once unless host code waits to come in.
    if (!blanks && g_host_waiting.load(std::memory_order_seq_cst) == 0) return;
    const int me = g_k.current;
    IopThread& t = g_k.threads[me];
    const s32 generation = t.generation;
    // On the blanks' clock it goes on once a block has given the IOP an allowance; on the wall
    // clock once the host code waiting has been in and out again.
    auto may_go_on = [&] {
        return blanks ? g_iop_allowance > 0 : g_host_waiting.load(std::memory_order_seq_cst) == 0;
    };
    do {
        __atomic_store_n(&g_k.stalled, 1u, __ATOMIC_RELEASE);
        g_cv.notify_all();  // host code waiting for a stalled holder (iop_host_begin)
        blank_clock_notify();
        // Host code may hold the baton meanwhile (iop_host_begin), with an allowance of its own.
        // The baton may also come back without the stall (a thread better than this one ended, or
        // waits, with the block's allowance used up, or while host code waits to come in): this
        // thread is then the baton's holder waiting for its next block again, and says so.
        wait_for([&] {
            return t.generation != generation || (g_k.current == me && (!g_k.stalled || may_go_on()));
        });
        // Ended meanwhile: the stall, if any, is another holder's now.
        if (t.generation != generation) return iop_begin_unwind();
    } while (!may_go_on());
    __atomic_store_n(&g_k.stalled, 0u, __ATOMIC_RELEASE);
}

void iop_clock_block() {
    if (lockstep()) {
        // The block's time, its allowance and its tick, in one step under the mutex: the IOP is
        // at rest here, so what the tick wakes runs from the same state at any speed of the host.
        std::lock_guard<std::mutex> held(g_mutex);
        __atomic_fetch_add(&g_k.clock, CLOCK_BLOCK_CYCLES, __ATOMIC_ACQ_REL);
        iop_set_event_flag();
        end_host_run();
        g_iop_allowance = (s64)CLOCK_BLOCK_CYCLES;
        // A thread stalled for this block has it now: the IOP is at rest again only once it has
        // run it, not when it next takes the mutex, which the host may leave for any time.
        __atomic_store_n(&g_k.stalled, 0u, __ATOMIC_RELEASE);
        if (g_k.current == IOP_BATON_FREE) {
            g_k.current = IOP_BATON_HOST;
            if (!g_k.tick_running && g_k.interrupts == 1) iop_tick();
            hand_on();
        } else {
            g_cv.notify_all();  // the thread waiting for this block goes on, and ticks
        }
        return;
    }
    __atomic_fetch_add(&g_k.clock, CLOCK_BLOCK_CYCLES, __ATOMIC_ACQ_REL);
    iop_set_event_flag();
    if (!g_mutex.try_lock()) return;
    if (g_k.current == IOP_BATON_FREE) {
        g_k.current = IOP_BATON_HOST;
        if (!g_k.tick_running && g_k.interrupts == 1) iop_tick();
        hand_on();
    }
    g_mutex.unlock();
}

u64 iop_clock() { return clock_now(); }
u32 iop_interrupts_enabled() { return g_k.interrupts; }

void iop_set_transfer_done(u32 core) { __atomic_store_n(&g_k.transfer_done[core & 1], 1u, __ATOMIC_RELEASE); }
void iop_set_event_flag() { __atomic_store_n(&g_iop_event, 1u, __ATOMIC_RELEASE); }

void iop_set_transfer_handler(u32 core, u32 handler, u32 argument, u32* old_handler) {
    *old_handler = g_k.transfer_handler[core & 1];
    g_k.transfer_handler[core & 1] = handler;
    g_k.transfer_argument[core & 1] = argument;
}

void iop_set_spu2_handler(u32 handler, u32 argument, u32* old_handler) {
    *old_handler = g_k.spu2_handler;
    g_k.spu2_handler = handler;
    g_k.spu2_argument = argument;
}

// intrman

void iop_intrman_cpu_suspend_intr(IopContext* ctx) {
    u32 address = iop_arg(ctx, 0);
    u32 was = g_k.interrupts;
    if (address) iop_write32(address, was);
    g_k.interrupts = 0;
    result_code(ctx, was ? 0 : KE_ERROR_INTR_ALREADY_SUSPENDED);
}

void iop_intrman_cpu_resume_intr(IopContext* ctx) {
    g_k.interrupts = iop_arg(ctx, 0) ? 1 : 0;
    result(ctx, 0);
    if (g_k.interrupts == 1 && iop_event_pending() && !g_k.tick_running) {
        iop_tick();
        if (iop_unwinding()) return;
        iop_preempt_check();
    }
}

// thbase

void iop_thbase_create_thread(IopContext* ctx) {
    u32 parameters = iop_arg(ctx, 0);
    for (u32 i = 0; i < THREADS; ++i) {
        IopThread& t = g_k.threads[i];
        if (t.state != THREAD_FREE) continue;
        u32 stack_size = iop_read32(parameters + 12);
        u32 stack = iop_alloc(stack_size);
        if (!stack) return result_code(ctx, KE_NO_MEMORY);
        s32 generation = t.generation + 1;
        memset(&t, 0, sizeof t);
        t.generation = generation;
        t.entry = iop_read32(parameters + 8);
        t.stack_size = stack_size;
        t.priority = (s32)iop_read32(parameters + 16);
        t.stack_base = stack;
        t.state = THREAD_DORMANT;
        return result(ctx, i + 1);
    }
    result_code(ctx, KE_NO_MEMORY);
}

void iop_thbase_delete_thread(IopContext* ctx) {
    int i = thread_of(iop_arg(ctx, 0));
    // A thread cannot delete itself: its host thread is the one running this.
    if (i < 0 || i == g_k.current) return result_code(ctx, KE_BAD_THREAD);
    IopThread& t = g_k.threads[i];
    if (t.host_thread) {
        ++t.generation;
        t.host_thread = 0;
        g_cv.notify_all();
    }
    iop_sysmem_free_block(t.stack_base);
    t.state = THREAD_FREE;
    result(ctx, 0);
}

void iop_thbase_start_thread(IopContext* ctx) {
    int i = thread_of(iop_arg(ctx, 0));
    if (i < 0 || g_k.threads[i].state != THREAD_DORMANT) return result_code(ctx, KE_BAD_THREAD);
    IopThread& t = g_k.threads[i];
    if (!t.host_thread) {
        char name[16];
        snprintf(name, sizeof name, "iop-%d", i);
        void* packed = (void*)((uintptr_t)i | (uintptr_t)(u32)t.generation << 8);
        if (platform::start_thread(host_thread_body, packed, 0, name) != 0) {
            log_line("iop-lle", "thread %d: no host thread can be started", i + 1);
            return result_code(ctx, KE_NO_MEMORY);
        }
        t.host_thread = 1;
        ++g_k.live_host_threads;
    }
    t.argument = iop_arg(ctx, 1);
    make_ready(t);
    result(ctx, 0);
    if (g_k.current == IOP_BATON_FREE) hand_on();
    iop_preempt_check();
}

void iop_thbase_terminate_thread(IopContext* ctx) {
    int i = thread_of(iop_arg(ctx, 0));
    // Ending the running thread would pull its host thread's stack from under this call.
    if (i < 0 || i == g_k.current) return result_code(ctx, KE_BAD_THREAD);
    IopThread& t = g_k.threads[i];
    ++t.generation;
    t.state = THREAD_DORMANT;
    t.host_thread = 0;
    g_cv.notify_all();
    result(ctx, 0);
}

void iop_thbase_get_thread_id(IopContext* ctx) {
    result(ctx, g_k.current >= 0 ? (u32)g_k.current + 1 : NO_THREAD_ID);
}

void iop_thbase_sleep_thread(IopContext* ctx) {
    if (g_k.current < 0) return result(ctx, 0);
    IopThread& t = g_k.threads[g_k.current];
    if (t.wakeup_count > 0) {
        --t.wakeup_count;
        return result(ctx, 0);
    }
    if (iop_wait(WAIT_SLEEP, 0) == 0) result(ctx, 0);
}

void iop_thbase_wakeup_thread(IopContext* ctx) { thread_wakeup(ctx, true); }
void iop_thbase_iwakeup_thread(IopContext* ctx) { thread_wakeup(ctx, false); }

void iop_thbase_delay_thread(IopContext* ctx) {
    if (g_k.current < 0) return result(ctx, 0);
    g_k.threads[g_k.current].wake_time = clock_now() + (u64)iop_arg(ctx, 0) * IOP_HZ / 1000000;
    if (iop_wait(WAIT_DELAY, 0) == 0) result(ctx, 0);
}

void iop_thbase_usec_to_sysclock(IopContext* ctx) {
    u64 c = (u64)iop_arg(ctx, 0) * IOP_HZ;
    u32 address = iop_arg(ctx, 1);
    iop_write32(address, (u32)(c / 1000000));
    iop_write32(address + 4, (u32)(c / (1000000ull << 32)));
    result(ctx, 0);
}

void iop_vblank_wait_vblank_end(IopContext* ctx) {
    if (g_k.current < 0) return result(ctx, 0);
    if (iop_wait(WAIT_VBLANK, 0) == 0) result(ctx, 0);
}

// thsemap

void iop_thsemap_create_sema(IopContext* ctx) {
    u32 parameters = iop_arg(ctx, 0);
    for (u32 i = 0; i < SEMAPHORES; ++i) {
        IopSemaphore& s = g_k.semaphores[i];
        if (s.in_use) continue;
        s = {1, (s32)iop_read32(parameters + 8), (s32)iop_read32(parameters + 12)};
        return result(ctx, i + 1);
    }
    result_code(ctx, KE_NO_MEMORY);
}

void iop_thsemap_delete_sema(IopContext* ctx) {
    IopSemaphore* s = semaphore_of(iop_arg(ctx, 0));
    if (!s) return result_code(ctx, KE_BAD_SEMAPHORE);
    s->in_use = 0;
    result(ctx, 0);
}

void iop_thsemap_signal_sema(IopContext* ctx) { sema_signal(ctx, true); }
void iop_thsemap_isignal_sema(IopContext* ctx) { sema_signal(ctx, false); }

void iop_thsemap_wait_sema(IopContext* ctx) {
    u32 id = iop_arg(ctx, 0);
    IopSemaphore* s = semaphore_of(id);
    if (!s) return result_code(ctx, KE_BAD_SEMAPHORE);
    if (s->count > 0) {
        --s->count;
        return result(ctx, 0);
    }
    if (g_k.current < 0) {
        log_line("iop-lle", "WaitSema(%d) outside a thread would block", (int)id);
        return result(ctx, 0);
    }
    g_k.threads[g_k.current].sequence = ++g_k.sequence;
    if (iop_wait(WAIT_SEMA, id - 1) == 0) result(ctx, 0);
}

void iop_thsemap_poll_sema(IopContext* ctx) {
    IopSemaphore* s = semaphore_of(iop_arg(ctx, 0));
    if (!s) return result_code(ctx, KE_BAD_SEMAPHORE);
    if (s->count <= 0) return result_code(ctx, KE_SEMA_ZERO);
    --s->count;
    result(ctx, 0);
}

// timrman

void iop_timrman_alloc_hard_timer(IopContext* ctx) {
    for (u32 i = 0; i < TIMERS; ++i) {
        HardTimer& t = g_k.timers[i];
        if (t.in_use) continue;
        t = HardTimer{};
        t.in_use = 1;
        t.prescale = iop_arg(ctx, 2) ? iop_arg(ctx, 2) : 1;
        return result(ctx, i + 1);
    }
    result_code(ctx, KE_NO_TIMER);
}

void iop_timrman_free_hard_timer(IopContext* ctx) {
    if (HardTimer* t = timer_of(iop_arg(ctx, 0))) *t = HardTimer{};
    result(ctx, 0);
}

void iop_timrman_stop_hard_timer(IopContext* ctx) {
    if (HardTimer* t = timer_of(iop_arg(ctx, 0))) t->running = 0;
    result(ctx, 0);
}

void iop_timrman_setup_hard_timer(IopContext* ctx) {
    HardTimer* t = timer_of(iop_arg(ctx, 0));
    if (t && iop_arg(ctx, 3)) t->prescale = iop_arg(ctx, 3);
    result(ctx, 0);
}

void iop_timrman_set_timer_handler(IopContext* ctx) {
    u32 id = iop_arg(ctx, 0);
    HardTimer* t = timer_of(id);
    if (!t) return result_code(ctx, KE_BAD_TIMER);
    t->compare = iop_arg(ctx, 1);
    t->handler = iop_arg(ctx, 2);
    t->argument = iop_arg(ctx, 3);
    log_line("iop-lle", "timer %d: handler %08X every %u ticks", (int)id, t->handler, t->compare);
    result(ctx, 0);
}

void iop_timrman_start_hard_timer(IopContext* ctx) {
    HardTimer* t = timer_of(iop_arg(ctx, 0));
    if (!t) return result_code(ctx, KE_BAD_TIMER);
    u64 now = clock_now();
    t->start = now;
    t->running = 1;
    t->next_expiry = now + (u64)t->compare * t->prescale;
    result(ctx, 0);
}

void iop_timrman_get_timer_counter(IopContext* ctx) {
    HardTimer* t = timer_of(iop_arg(ctx, 0));
    result(ctx, t ? (u32)((clock_now() - t->start) / t->prescale) : 0);
}

// The module's RPC thread and the EE side's hand-over to it.

void iop_sifcmd_rpc_loop(IopContext* ctx) {
    u32 queue_data = iop_arg(ctx, 0);
    if (g_k.current < 0) {
        log_line("iop-lle", "sceSifRpcLoop(%08X) outside a thread would never return", queue_data);
        return result(ctx, 0);
    }
    for (;;) {
        ModuleRpc& rpc = g_k.rpc;
        const IopModuleServer* s = rpc.pending ? iop_find_module_server(rpc.server, queue_data) : nullptr;
        if (s) {
            rpc.pending = 0;
            u32 r = iop_run(ctx, s->function, rpc.function, s->buffer, rpc.request_size, 0);
            if (iop_unwinding()) return;
            if (rpc.reply && r && rpc.reply_size) iop_copy_out(rpc.reply, r, rpc.reply_size);
            __atomic_store_n(&rpc.done, 1u, __ATOMIC_RELEASE);
            g_cv.notify_all();
            blank_clock_notify();
            continue;
        }
        if (iop_wait(WAIT_RPC, queue_data) != 0) return;
    }
}

namespace {

int answered() { return __atomic_load_n(&g_k.rpc.done, __ATOMIC_ACQUIRE) != 0; }
// Read by the guest's thread that posted the request, which wrote `posted`.
int answer_overdue() { return clock_now() - g_k.rpc.posted >= ANSWER_BOUND_CYCLES; }
int iop_and_clock_at_rest() { return iop_at_rest() && spu2_clock_at_rest(); }

// Without the "iop-clock" thread that the loader meant to start the IOP's time stands: a driver's
// server waiting for its timers, blanks or transfers would never answer, and no bound of the
// host's time could tell that from a slow host.
[[noreturn]] void no_clock(GuestContext* ctx, u32 server, u32 function) {
    log_line("iop-lle", "server %X cannot answer function %X: the IOP's clock does not run", server, function);
    fatal(ctx, "IOP server %X called without the IOP's clock", server);
}

[[noreturn]] void no_answer(GuestContext* ctx, u32 server, u32 function) {
    log_line("iop-lle", "server %X has not answered function %X in %llu s of the IOP's time", server, function,
             (unsigned long long)(ANSWER_BOUND_CYCLES / IOP_HZ));
    fatal(ctx, "IOP server %X never answered function %X", server, function);
}

}  // namespace

u32 iop_call_module_server(GuestContext* ctx, u32 function, const u8* request, u32 request_size, u8* reply,
                           u32 reply_size) {
    u32 server = rpc_current_server();
    if (g_verbosity >= 2)
        log_line("iop-lle", "EE -> %X fn %X (%u bytes, %u back)", server, function, request_size, reply_size);
    if (!iop_clock_moves()) no_clock(ctx, server, function);
    lock_for_host();
    wait_for([] { return !g_k.rpc.pending; });
    g_k.rpc = {1, 0, server, function, request_size, reply_size, reply, clock_now()};
    for (IopThread& t : g_k.threads)
        if (t.state == THREAD_WAITING && t.wait_type == WAIT_RPC) make_ready(t);
    if (g_k.current == IOP_BATON_FREE) hand_on();
    g_mutex.unlock();
    if (lockstep() && spu2_clock_running()) {
        // The guest's thread takes no blank while it waits here, and the driver's server may wait
        // for its own timers before it answers: where the IOP comes to rest without the answer, its
        // time moves on a block at a time, ahead of the console's, until the answer comes. Then
        // the IOP and the clock's sound come to rest again before the guest goes on, so that
        // nothing of them runs beside the guest.
        for (;;) {
            blank_clock_wait_for([]() -> int { return answered() || iop_and_clock_at_rest(); });
            if (answered()) break;
            if (answer_overdue()) no_answer(ctx, server, function);
            spu2_clock_add_block();
        }
        blank_clock_wait_for(iop_and_clock_at_rest);
    } else {
        // Not on the IOP mutex: a server that loops holds it for good, and the clock thread moves
        // the IOP's time on without it.
        blank_clock_wait_for([]() -> int { return answered() || answer_overdue(); });
        if (!answered()) no_answer(ctx, server, function);
    }
    if (g_verbosity >= 2) {
        u32 in[8] = {}, out[8] = {};
        memcpy(in, request, request_size < 32 ? request_size : 32);
        memcpy(out, reply, reply_size < 32 ? reply_size : 32);
        log_line("iop-lle", "  in  %08X %08X %08X %08X %08X %08X %08X %08X", in[0], in[1], in[2], in[3], in[4], in[5],
                 in[6], in[7]);
        log_line("iop-lle", "  out %08X %08X %08X %08X %08X %08X %08X %08X", out[0], out[1], out[2], out[3], out[4],
                 out[5], out[6], out[7]);
    }
    return reply_size;
}

void iop_threads_reset() {
    std::unique_lock<std::mutex> lock(g_mutex);
    for (IopThread& t : g_k.threads) {
        if (!t.host_thread) continue;
        ++t.generation;
        t.host_thread = 0;
        t.state = THREAD_DORMANT;
    }
    g_cv.notify_all();
    if (!g_cv.wait_for(lock, std::chrono::seconds(2), [] { return g_k.live_host_threads == 0; }))
        log_line("iop-lle", "%d IOP host threads still running at reset", g_k.live_host_threads);
    // Generations carry over, so that a host thread that has not ended yet still sees its record gone.
    s32 generations[THREADS];
    for (u32 i = 0; i < THREADS; ++i) generations[i] = g_k.threads[i].generation;
    int live = g_k.live_host_threads;
    g_k = IopKernel{};
    g_iop_allowance = ALLOWANCE_FOREVER;
    g_k.live_host_threads = live;
    for (u32 i = 0; i < THREADS; ++i) g_k.threads[i].generation = generations[i];
    __atomic_store_n(&g_iop_event, 0u, __ATOMIC_RELAXED);
}
