// EE threads on host threads. Every guest thread has a host thread of its own, but only the one
// whose id is current (the baton) runs guest code; the others sleep on their condition
// variables. The baton moves only inside kernel calls and kernel polls of the thread holding it,
// by the console's rule: the ready thread with the lowest priority value, the one that became
// ready first among equals.
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/platform.h"
#include "runtime/functions.h"
#include "runtime/host.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "runtime/kernel_internal.h"
#include "runtime/log.h"

namespace kernel {

KernelState g_kernel;

namespace {

constexpr u32 MAIN_STACK = 0x1FF0000;
constexpr u32 MAIN_STACK_SIZE = 0x10000;
constexpr size_t GUEST_STACK_SIZE = 0x4000000;  // the host stack guest code runs on
constexpr size_t HOST_STACK_SIZE = 0x100000;    // the host thread's own, below it
constexpr u32 GENERATION_MASK = 0xFFFFFF;  // travels beside the id in the host thread's argument

std::mutex g_mutex;
// One per record, so that passing the baton wakes only the thread that takes it. Never
// destroyed: the threads waiting on them live until the process ends, and an exit that
// destroyed one would wait for its waiters for ever.
std::condition_variable* const g_turn = new std::condition_variable[MAX_THREADS];
s32 g_current = -1;

thread_local int t_depth;     // how often this host thread holds the kernel lock
thread_local s32 t_id = -1;   // the guest thread this host thread runs
thread_local u32 t_generation;
thread_local bool t_on_guest_stack;
thread_local bool t_left;  // end_host_thread left the guest stack, holding the kernel lock

void wait_on(std::condition_variable& cv) {
    std::unique_lock<std::mutex> held(g_mutex, std::adopt_lock);
    cv.wait(held);
    held.release();
}

void set_current(s32 id) {
    __atomic_store_n(&g_current, id, __ATOMIC_RELAXED);
    if (id > 0) g_turn[id].notify_all();
}

int is_stale(s32 id) { return g_kernel.threads[id].host_thread != t_generation; }

// Releases the lock until an interrupt or a SIF packet is waiting, then delivers. On the blanks'
// clock nothing comes beside the guest between its blanks, so with nothing pending the guest has
// come to wait: the next blank is taken here.
void idle_until_work() {
    if (t_depth != 1) fatal(nullptr, "the kernel would wait for interrupts inside an interrupt handler");
    if (console_clock() == CLOCK_BLANKS) {
        if (!interrupt_pending() && !g_sif.pending()) take_next_blank();
        deliver_interrupts();
        return;
    }
    t_depth = 0;
    g_mutex.unlock();
    while (!interrupt_pending() && !g_sif.pending()) platform::sleep_ns(200000);
    g_mutex.lock();
    t_depth = 1;
    deliver_interrupts();
}

// Waits until thread id holds the baton; a host thread whose record was deleted ends instead.
void wait_own_turn(s32 id) {
    for (;;) {
        if (is_stale(id)) end_host_thread();
        if (__atomic_load_n(&g_current, __ATOMIC_RELAXED) == id) return;
        if (t_depth != 1) fatal(nullptr, "thread %d would wait for its turn inside an interrupt handler", id);
        wait_on(g_turn[id]);
    }
}

// The running thread is no longer ready (it was suspended, terminated or deleted by the call or
// by an interrupt handler): hand the baton on and wait until it is ready and picked again.
void stop_running_thread(s32 id) {
    int gone = is_stale(id);
    ee_schedule_next();
    if (gone) end_host_thread();
    wait_own_turn(id);
}

// The guest thread's life on its host thread.
void run_thread(s32 id) {
    EeThread& t = g_kernel.threads[id];
    lock();
    wait_own_turn(id);
    memset(&t.context, 0, sizeof t.context);
    t.context.thread_id = id;
    t.context.gpr[RA].lo = 0;
    t.context.gpr[A0].lo = t.start_arg;
    t.context.gpr[GP].lo = t.gp;
    t.context.gpr[SP].lo = (u32)(t.stack + t.stack_size - 32);
    u32 entry = t.entry;
    log_line("kernel", "thread %d starts at %08X (%s), prio %d", id, entry, guest_function_name(entry), t.priority);
    unlock();

    guest_call(&t.context, entry);

    lock();
    log_line("kernel", "thread %d returned", id);
    t.state = THREAD_DORMANT;
    t.host_started = 0;
    ee_schedule_next();
    unlock();
}

void run_on_guest_stack(void* id) {
    t_on_guest_stack = true;
    run_thread(*(s32*)id);
}

void thread_body(s32 id, u32 generation) {
    platform::set_guest_float_mode();
    t_id = id;
    t_generation = generation;
    t_left = false;
    // Guest code runs on a stack of its own. A thread that ends inside guest code (ExitThread,
    // its record deleted) leaves that stack whole: the guest frames on it are abandoned with it,
    // never resumed, and no jump crosses them.
    if (platform::run_on_own_stack(run_on_guest_stack, &id, GUEST_STACK_SIZE) != 0)
        fatal(nullptr, "cannot make the stack of thread %d", id);
    t_on_guest_stack = false;
    if (t_left) unlock();
    t_id = -1;
}

void host_thread_body(void* argument) {
    uintptr_t a = (uintptr_t)argument;
    thread_body((s32)(a & 0xFF), (u32)(a >> 8));
}

}  // namespace

void lock() {
    if (t_depth++ == 0) g_mutex.lock();
}

void unlock() {
    if (--t_depth == 0) g_mutex.unlock();
}

s32 current_thread() { return __atomic_load_n(&g_current, __ATOMIC_RELAXED); }

int on_own_host_thread(s32 id) { return id > 0 && t_id == id; }

int on_a_guest_thread() { return t_id > 0; }

void end_host_thread() {
    if (!t_on_guest_stack) fatal(nullptr, "a guest thread's end was asked outside its host thread");
    t_depth = 1;  // released once the guest stack is left
    t_left = true;
    platform::leave_own_stack();
}

void make_ready(EeThread& t) {
    t.state = THREAD_READY;
    t.ready_seq = ++g_kernel.ready_seq;
}

s32 ee_pick_thread() {
    s32 best = -1;
    const EeThread* b = nullptr;
    for (s32 i = 1; i < g_kernel.thread_limit; ++i) {
        const EeThread& t = g_kernel.threads[i];
        if (t.state != THREAD_READY) continue;
        if (!b || t.priority < b->priority || (t.priority == b->priority && t.ready_seq < b->ready_seq)) {
            best = i;
            b = &t;
        }
    }
    return best;
}

void ee_wait_turn(s32 id) {
    s32 next = ee_pick_thread();
    while (next < 0) {
        idle_until_work();
        next = ee_pick_thread();
    }
    set_current(next);
    wait_own_turn(id);
}

void ee_preempt_check() {
    if (delivering()) return;
    s32 cur = current_thread();
    if (!on_own_host_thread(cur)) return;
    EeThread& c = g_kernel.threads[cur];
    if (c.state != THREAD_READY || is_stale(cur)) {
        stop_running_thread(cur);
        return;
    }
    s32 next = ee_pick_thread();
    if (next < 0 || g_kernel.threads[next].priority >= c.priority) return;
    c.ready_seq = ++g_kernel.ready_seq;
    ee_wait_turn(cur);
}

void ee_schedule_next() {
    s32 next = ee_pick_thread();
    while (next < 0) {
        int blocked = 0;
        for (s32 i = 1; i < MAX_THREADS && !blocked; ++i) {
            s32 s = g_kernel.threads[i].state;
            blocked = s == THREAD_WAITING || s == THREAD_SUSPENDED;
        }
        if (!blocked) fatal(nullptr, "every thread has ended");
        set_current(-1);
        idle_until_work();
        next = ee_pick_thread();
    }
    set_current(next);
}

void start_host_thread(s32 id) {
    EeThread& t = g_kernel.threads[id];
    t.host_thread = (t.host_thread + 1) & GENERATION_MASK;
    t.host_started = 1;
    char name[16];
    snprintf(name, sizeof name, "ee-%d", id);
    void* argument = (void*)((uintptr_t)id | (uintptr_t)t.host_thread << 8);
    if (platform::start_thread(host_thread_body, argument, HOST_STACK_SIZE, name) != 0)
        fatal(nullptr, "cannot start the host thread of thread %d", id);
}

void retire_host_thread(s32 id) {
    EeThread& t = g_kernel.threads[id];
    if (!t.host_started) return;
    t.host_started = 0;
    t.host_thread = (t.host_thread + 1) & GENERATION_MASK;
    g_turn[id].notify_all();
}

void reset_threads() {
    memset(&g_kernel, 0, sizeof g_kernel);
    __atomic_store_n(&g_current, -1, __ATOMIC_RELAXED);
}

}  // namespace kernel

using namespace kernel;

s32 ee_current_thread() { return current_thread(); }

void start_main_thread(u32 entry) {
    lock();
    EeThread& t = g_kernel.threads[1];
    u32 generation = (t.host_thread + 1) & GENERATION_MASK;
    memset(&t, 0, sizeof t);
    t.host_thread = generation;
    t.entry = entry;
    t.stack = MAIN_STACK;
    t.stack_size = MAIN_STACK_SIZE;
    make_ready(t);
    t.host_started = 1;
    if (g_kernel.thread_limit < 2) g_kernel.thread_limit = 2;
    set_current(1);
    unlock();
    thread_body(1, generation);
    sleep_forever();
}

void ee_kernel_reset() {
    reset_threads();
    reset_calls();
    reset_interrupts();
}
