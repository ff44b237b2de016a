// Interrupts: raised by any host thread as flags, delivered only by the thread holding the
// kernel's turn, at the end of kernel calls and at kernel polls, on one interrupt context.
// Also the vertical-blank clock, the EE timers and the COP0 registers the guest reads.
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/platform.h"
#include "runtime/functions.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "runtime/kernel_internal.h"
#include "runtime/log.h"
#include "runtime/memory.h"

u32 g_interrupt_pending;

namespace kernel {
namespace {

constexpr u32 INTERRUPT_STACK = 0x80000;
constexpr u32 WATCH_UNREAD = 1;
constexpr u32 WATCH_NO_OFFSET = 0xFFFFFFFF;
constexpr u32 WATCH_SPAN = 40;
constexpr u32 STATUS_AT_START = 0x70030C13;

GuestContext g_interrupt_context;
u32 g_vblank_flag;
u32 g_delivering;
u32 g_dmac_pending;
u32 g_vblank_count;
u64 g_hsync;
u32 g_60hz;
u8 g_first_intc[16];
u8 g_first_dmac[16];
u32 g_watch_address = WATCH_UNREAD;
u32 g_watch_start;
u32 g_watch_offset = WATCH_NO_OFFSET;

struct EeTimer {
    u32 count_base;
    u32 mode;
    u32 compare;
    u32 hold;
    u64 start;
};
EeTimer g_timers[4];

void no_poll(GuestContext*) {}
int none_pending() { return 0; }
void nothing_to_deliver(GuestContext*, void (*)(GuestContext*)) {}
void no_transfer(GuestContext*, u32, u32, u32) {}

// Hooks of a vertical blank, per stage, in the order registered.
constexpr u32 VBLANK_HOOKS = 4;
void (*g_vblank_hooks[2][VBLANK_HOOKS])(GuestContext*);

void run_vblank_hooks(VblankStage stage, GuestContext* ctx) {
    for (auto hook : g_vblank_hooks[stage]) {
        if (!hook) break;
        hook(ctx);
    }
}

// The blanks' clock. The console's time is the periods of the blanks taken, and it moves only at
// a blank, so every unit beside the guest (the IOP and its sound, the mixer, the movie) runs up to
// it and then rests until the next; the guest's own work within a blank is counted in polls, each
// standing for POLL_NS of the console's time, so that what the guest measures (its timers, its
// count, the port's scan-line timer) is its own work, the same on any host. The next blank is
// taken where the guest comes to wait (no thread ready, a wait on memory still on) or where its
// polls have used up a blank: a console that runs the guest's work at a fixed speed.
constexpr s64 POLL_NS = BLANK_POLL_NS;
constexpr s64 POLLS_FOREVER = (s64)1 << 60;
constexpr u32 RESTS = 8;

struct BlankClock {
    std::atomic<u32> mode{CLOCK_WALL};
    std::atomic<s64> blanks_ns{0};  // the console's time on the blanks' clock
    s64 polls_given = POLLS_FOREVER;  // g_polls_left at the last delivery (the guest's threads)
    s64 deadline = 0;                // host time before which the next blank is not taken
    std::atomic<u32> held_dmac{0};   // completions raised beside the guest, delivered at the next blank
    std::atomic<int (*)()> rests[RESTS];
    std::atomic<u32> rest_waiters{0};
};
BlankClock g_clock;
// Never destroyed: the units beside the guest wait on them while the process ends.
std::mutex& g_clock_mutex = *new std::mutex;
std::condition_variable& g_rest_cv = *new std::condition_variable;
std::condition_variable& g_time_cv = *new std::condition_variable;

bool on_blanks() { return g_clock.mode.load(std::memory_order_relaxed) == CLOCK_BLANKS; }

s64 polls_for(s64 period) { return period / POLL_NS; }

// The console's time within the current blank, as the guest's polls since the blank measure it.
s64 guest_in_blank() {
    s64 used = g_clock.polls_given - g_polls_left;
    if (used < 0) used = 0;
    if (used > g_clock.polls_given) used = g_clock.polls_given;
    return used * POLL_NS;
}

u64 now_ns() { return (u64)guest_time_ns(); }

int at_rest() {
    for (auto& rest : g_clock.rests) {
        int (*ready)() = rest.load(std::memory_order_acquire);
        if (!ready) break;
        if (!ready()) return 0;
    }
    return 1;
}

// Waits until every gate and unit is at rest. Each of them calls blank_clock_notify when it comes
// to rest; the timed wait is only a net under a notice that came between the test and the wait.
void wait_for_rest() {
    if (at_rest()) return;
    g_clock.rest_waiters.fetch_add(1, std::memory_order_seq_cst);
    {
        std::unique_lock<std::mutex> held(g_clock_mutex);
        while (!at_rest()) g_rest_cv.wait_for(held, std::chrono::milliseconds(50));
    }
    g_clock.rest_waiters.fetch_sub(1, std::memory_order_seq_cst);
}

void advance_console_time(s64 period) {
    {
        std::lock_guard<std::mutex> held(g_clock_mutex);
        g_clock.blanks_ns.fetch_add(period, std::memory_order_acq_rel);
    }
    g_time_cv.notify_all();
}

void read_watch_setting() {
    u32 address = 0, start = 0, offset = WATCH_NO_OFFSET;
    if (const char* v = getenv("KVORAN_WATCH")) sscanf(v, "%x,%u,%x", &address, &start, &offset);
    g_watch_address = address == WATCH_UNREAD ? 0 : address;
    g_watch_start = start;
    g_watch_offset = offset;
}

// The watch reads only what guest memory serves without a fault: a mistyped address in the
// variable must not end the game.
int watch_readable(u32 a) {
    if (guest_host_ptr(a, 4)) return 1;
    u32 p = a & 0x1FFFFFFF;
    if ((a >> 28) == 7) return 0;
    return (p - 0x10000000u < 0x10000u || p - 0x12000000u < 0x2000u) && (a & 3) == 0;
}

void run_memory_watch() {
    if (g_watch_address == WATCH_UNREAD) read_watch_setting();
    if (!g_watch_address) return;
    u32 n = g_vblank_count;
    if (n < g_watch_start || n - g_watch_start >= WATCH_SPAN) return;
    GuestContext* ctx = &g_interrupt_context;
    u32 a = g_watch_address;
    int readable = watch_readable(a);
    if (readable && g_watch_offset != WATCH_NO_OFFSET) {
        a = ld<u32>(ctx, a) + g_watch_offset;
        readable = watch_readable(a);
    }
    if (!readable) {
        log_line("kernel", "KVORAN_WATCH: %08X cannot be read; the watch is off", a);
        g_watch_address = 0;
        return;
    }
    fprintf(stderr, "[watch %5u] %08X = %08X\n", n, a, ld<u32>(ctx, a));
}

void run_alarms() {
    GuestContext* ctx = &g_interrupt_context;
    for (s32 i = 0; i < ALARM_SLOTS; ++i) {
        EeAlarm& a = g_kernel.alarms[i];
        if (!a.in_use || a.target > g_hsync) continue;
        a.in_use = 0;
        ctx->gpr[A0].lo = (u64)i;
        ctx->gpr[A1].lo = (u64)(s64)(s32)(u32)g_hsync;
        ctx->gpr[A2].lo = (u64)(s64)(s32)a.argument;
        ctx->gpr[RA].lo = 0;
        guest_call(ctx, a.handler);
    }
}

void deliver_vblank() {
    __atomic_store_n(&g_vblank_flag, 0, __ATOMIC_SEQ_CST);
    __atomic_store_n(&g_vblank_count, g_vblank_count + 1, __ATOMIC_RELAXED);
    // A new blank of the guest's work: the polls it may make before the next one comes.
    if (on_blanks()) g_clock.polls_given = polls_for(vblank_period_ns());
    else g_clock.polls_given = POLLS_FOREVER;
    g_polls_left = g_clock.polls_given;
    GuestContext* ctx = &g_interrupt_context;
    run_vblank_hooks(VBLANK_BEFORE_HANDLERS, ctx);
    g_hsync += g_60hz ? 262 : 312;
    if (g_kernel.intc_mask & (1u << 2)) run_interrupt_handlers(g_kernel.intc, 2);
    if (g_kernel.intc_mask & (1u << 3)) run_interrupt_handlers(g_kernel.intc, 3);
    run_vblank_hooks(VBLANK_AFTER_HANDLERS, ctx);
    run_memory_watch();
    run_alarms();
}

void vblank_thread_body(void*) { vblank_clock_loop(0, nullptr); }

// The guest's polls used up its blank of work: on the blanks' clock the next blank comes here;
// on the wall clock (or inside a delivery, which cannot take a blank) the count starts again.
void polls_ran_out() {
    if (on_blanks() && !g_delivering) {
        take_next_blank();
        return;
    }
    g_polls_left = on_blanks() ? 1 : POLLS_FOREVER;
}

}  // namespace

void take_next_blank() {
    // What the guest's blank of work set going (a transfer, a request to the IOP, a movie) first
    // settles at the blank's own time, then the time moves on and every unit catches up with it.
    wait_for_rest();
    const s64 period = vblank_period_ns();
    constexpr s64 HELD = 1000000;  // a blank taken this much past its time was held by the game
    const s64 now = platform::monotonic_ns();
    if (now - g_clock.deadline > HELD) g_clock.deadline = now;  // no catching up after a hold
    else if (g_clock.deadline > now) platform::sleep_until_ns(g_clock.deadline);  // a run needs no finer pace
    g_clock.deadline += period;
    advance_console_time(period);
    wait_for_rest();
    // Completions of the GS side come in with the blank, when the side has caught up.
    if (u32 held = g_clock.held_dmac.exchange(0, std::memory_order_acq_rel))
        __atomic_or_fetch(&g_dmac_pending, held, __ATOMIC_SEQ_CST);
    __atomic_store_n(&g_vblank_flag, 1, __ATOMIC_SEQ_CST);
    __atomic_store_n(&g_interrupt_pending, 1, __ATOMIC_SEQ_CST);
}

SifLink g_sif = {no_transfer, no_poll, none_pending, nothing_to_deliver};

int delivering() { return g_delivering; }
u64 hsync_count() { return g_hsync; }
void set_video_60hz(u32 on) { __atomic_store_n(&g_60hz, on, __ATOMIC_RELAXED); }

void run_interrupt_handlers(const EeHandler* table, s32 cause) {
    int dmac = table == g_kernel.dmac;
    GuestContext* ctx = &g_interrupt_context;
    for (s32 i = 0; i < HANDLER_SLOTS; ++i) {
        const EeHandler& h = table[i];
        if (!h.in_use || h.cause != cause || !h.enabled) continue;
        if (cause >= 0 && cause < 16) {
            u8& first = (dmac ? g_first_dmac : g_first_intc)[cause];
            if (first == 0)
                log_line("kernel", "first %s interrupt %d -> %08X", dmac ? "DMAC" : "INTC", cause, h.handler);
            if (first != 255) ++first;
        }
        s32 cur = current_thread();
        ctx->gpr[GP].lo = cur > 0 ? g_kernel.threads[cur].context.gpr[GP].lo : 0;
        ctx->gpr[A0].lo = (u64)(s64)cause;
        ctx->gpr[A1].lo = (u64)(s64)(s32)h.argument;
        ctx->gpr[A2].lo = 0;
        ctx->gpr[RA].lo = 0;
        guest_call(ctx, h.handler);
    }
}

void reset_interrupts() {
    memset(&g_interrupt_context, 0, sizeof g_interrupt_context);
    __atomic_store_n(&g_interrupt_pending, 0, __ATOMIC_SEQ_CST);
    __atomic_store_n(&g_vblank_flag, 0, __ATOMIC_SEQ_CST);
    __atomic_store_n(&g_dmac_pending, 0, __ATOMIC_SEQ_CST);
    __atomic_store_n(&g_vblank_count, 0, __ATOMIC_RELAXED);
    g_delivering = 0;
    g_hsync = 0;
    g_60hz = 0;
    memset(g_first_intc, 0, sizeof g_first_intc);
    memset(g_first_dmac, 0, sizeof g_first_dmac);
    g_watch_address = WATCH_UNREAD;
    g_watch_start = 0;
    g_watch_offset = WATCH_NO_OFFSET;
    g_cop0_status = STATUS_AT_START;
    memset(g_timers, 0, sizeof g_timers);
    g_clock.mode.store(CLOCK_WALL, std::memory_order_relaxed);
    g_clock.blanks_ns.store(0, std::memory_order_relaxed);
    g_clock.held_dmac.store(0, std::memory_order_relaxed);
    g_clock.polls_given = POLLS_FOREVER;
    g_polls_left = POLLS_FOREVER;
    for (auto& rest : g_clock.rests) rest.store(nullptr, std::memory_order_relaxed);
}

}  // namespace kernel

using namespace kernel;

u32 g_cop0_status = STATUS_AT_START;
s64 g_polls_left = POLLS_FOREVER;

void kernel_attach_sif(const SifLink& link) { g_sif = link; }

void add_vblank_hook(VblankStage stage, void (*hook)(GuestContext* ctx)) {
    for (auto& slot : g_vblank_hooks[stage]) {
        if (slot == hook) return;
        if (!slot) {
            slot = hook;
            return;
        }
    }
    fatal(nullptr, "more than %u vertical-blank hooks", VBLANK_HOOKS);
}

u32 vblank_count() { return __atomic_load_n(&g_vblank_count, __ATOMIC_RELAXED); }
u32 video_60hz() { return __atomic_load_n(&g_60hz, __ATOMIC_RELAXED); }

void deliver_interrupts() {
    if (g_delivering) return;
    // A full barrier: a tick raised after this clear is seen below or leaves the flag set.
    __atomic_exchange_n(&g_interrupt_pending, 0, __ATOMIC_SEQ_CST);
    GuestContext* ctx = &g_interrupt_context;
    g_sif.poll(ctx);
    int vblank = __atomic_load_n(&g_vblank_flag, __ATOMIC_SEQ_CST);
    int sif = g_sif.pending();
    if (!vblank && !sif && !__atomic_load_n(&g_dmac_pending, __ATOMIC_SEQ_CST)) return;
    g_delivering = 1;
    ctx->gpr[SP].lo = INTERRUPT_STACK;
    if (sif) g_sif.deliver(ctx, sif0_interrupt);
    while (u32 pending = __atomic_load_n(&g_dmac_pending, __ATOMIC_SEQ_CST)) {
        u32 n = (u32)__builtin_ctz(pending);
        __atomic_and_fetch(&g_dmac_pending, ~(1u << n), __ATOMIC_SEQ_CST);
        // SIF0 completions arrive through the SIF link; a disabled channel's completion is dropped.
        if (n != 5 && (g_kernel.dmac_mask & (1u << n))) run_interrupt_handlers(g_kernel.dmac, (s32)n);
    }
    if (vblank) deliver_vblank();
    g_delivering = 0;
}

void kernel_poll() {
    lock();
    if (g_polls_left < 0) polls_ran_out();
    deliver_interrupts();
    ee_preempt_check();
    unlock();
}

void kernel_wait() {
    lock();
    if (on_blanks() && !g_delivering && !interrupt_pending() && !g_sif.pending()) take_next_blank();
    else if (g_polls_left < 0) polls_ran_out();
    deliver_interrupts();
    ee_preempt_check();
    unlock();
}

void raise_dmac_interrupt(u32 channel) {
    // On the blanks' clock a completion of the GS side's thread waits for the next blank: raised
    // at once, it would come at whichever of the guest's polls the host's timing gave it.
    if (on_blanks() && !on_a_guest_thread()) {
        g_clock.held_dmac.fetch_or(1u << (channel & 31), std::memory_order_acq_rel);
        return;
    }
    __atomic_or_fetch(&g_dmac_pending, 1u << (channel & 31), __ATOMIC_SEQ_CST);
    __atomic_store_n(&g_interrupt_pending, 1, __ATOMIC_SEQ_CST);
}

void sif0_interrupt(GuestContext*) {
    if (!(g_kernel.dmac_mask & (1u << 5))) log_line("kernel", "SIF0 interrupt while DMAC channel 5 is disabled");
    run_interrupt_handlers(g_kernel.dmac, 5);
}

void set_console_clock(ConsoleClock clock) {
    g_clock.mode.store(clock, std::memory_order_relaxed);
    g_clock.blanks_ns.store(0, std::memory_order_relaxed);
    g_clock.deadline = platform::monotonic_ns() + vblank_period_ns();
    g_clock.polls_given = clock == CLOCK_BLANKS ? polls_for(vblank_period_ns()) : POLLS_FOREVER;
    g_polls_left = g_clock.polls_given;
}

ConsoleClock console_clock() { return (ConsoleClock)g_clock.mode.load(std::memory_order_relaxed); }

s64 console_time_ns() {
    if (!on_blanks()) return platform::monotonic_ns();
    return g_clock.blanks_ns.load(std::memory_order_acquire);
}

s64 guest_time_ns() {
    if (!on_blanks()) return platform::monotonic_ns();
    return g_clock.blanks_ns.load(std::memory_order_acquire) + guest_in_blank();
}

void add_blank_gate(int (*open)()) {
    for (auto& rest : g_clock.rests) {
        int (*held)() = rest.load(std::memory_order_acquire);
        if (held == open) return;
        if (!held) {
            rest.store(open, std::memory_order_release);
            return;
        }
    }
    fatal(nullptr, "more than %u gates and units of the blanks' clock", RESTS);
}

void blank_clock_notify() {
    // The change the caller made comes before the look at the waiters, as the waiter's count comes
    // before its look at the answers: one of the two sees the other.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (g_clock.rest_waiters.load(std::memory_order_seq_cst) == 0) return;
    { std::lock_guard<std::mutex> held(g_clock_mutex); }
    g_rest_cv.notify_all();
}

void blank_clock_wake() {
    { std::lock_guard<std::mutex> held(g_clock_mutex); }
    g_time_cv.notify_all();
}

void console_time_wait(s64 target_ns, int (*done)()) {
    blank_clock_notify();
    std::unique_lock<std::mutex> held(g_clock_mutex);
    while (g_clock.blanks_ns.load(std::memory_order_acquire) < target_ns && !(done && done()))
        g_time_cv.wait_for(held, std::chrono::milliseconds(50));
}

void blank_clock_wait_for(int (*ready)()) {
    if (ready()) return;
    g_clock.rest_waiters.fetch_add(1, std::memory_order_seq_cst);
    {
        std::unique_lock<std::mutex> held(g_clock_mutex);
        while (!ready()) g_rest_cv.wait_for(held, std::chrono::milliseconds(50));
    }
    g_clock.rest_waiters.fetch_sub(1, std::memory_order_seq_cst);
}

void vblank_tick() {
    __atomic_store_n(&g_vblank_flag, 1, __ATOMIC_SEQ_CST);
    __atomic_store_n(&g_interrupt_pending, 1, __ATOMIC_SEQ_CST);
}

s64 vblank_period_ns() { return video_60hz() ? 16683333 : 20000000; }

void vblank_clock_loop(u32 ticks, s64* woke_at) {
    s64 deadline = platform::monotonic_ns();
    for (u32 i = 0; ticks == 0 || i < ticks; ++i) {
        deadline += vblank_period_ns();
        sleep_until(deadline);
        if (woke_at) woke_at[i] = platform::monotonic_ns();
        vblank_tick();
    }
}

void start_vblank_thread() {
    // On the blanks' clock the guest takes its blanks itself (take_next_blank).
    if (on_blanks()) return;
    if (platform::start_thread(vblank_thread_body, nullptr, 0, "vblank") != 0)
        fatal(nullptr, "cannot start the vblank thread");
}

// The host timer wakes about 1 ms early and the rest of the wait yields: a timer wake-up lands
// a host-dependent tens to hundreds of microseconds late, a yield loop within a microsecond.
void sleep_until(s64 deadline_ns) {
    if (deadline_ns - platform::monotonic_ns() > 1500000) platform::sleep_until_ns(deadline_ns - 1000000);
    while (platform::monotonic_ns() < deadline_ns) platform::yield_thread();
}

u32 cop0_read_other(GuestContext*, u32 reg) {
    switch (reg) {
    case 9: {
        u64 ns = now_ns();
        return (u32)(ns / 1000000000u * 294912000u + ns % 1000000000u * 294912u / 1000000u);
    }
    case 15:
        return 0x2E20;
    }
    return 0;
}

void cop0_write(GuestContext*, u32 reg, u32 value) {
    if (reg == 12) __atomic_store_n(&g_cop0_status, value, __ATOMIC_RELAXED);
}

u32 ee_timer_count(u32 timer) {
    const EeTimer& t = g_timers[timer & 3];
    if (!(t.mode & 0x80)) return t.count_base & 0xFFFF;
    static const double k_rate[4] = {147456000.0, 9216000.0, 576000.0, 15625.0};
    double ticks = (double)(now_ns() - t.start) * k_rate[t.mode & 3] / 1e9;
    return (u32)(t.count_base + (u64)ticks) & 0xFFFF;
}

int ee_timer_read(u32 address, u32* out) {
    u32 p = address & 0x1FFFFFFF;
    if (p - 0x10000000u >= 0x2000u) return 0;
    EeTimer& t = g_timers[(p >> 11) & 3];
    switch (p & 0x7F0) {
    case 0x00:
        *out = ee_timer_count((p >> 11) & 3);
        return 1;
    case 0x10:
        *out = t.mode;
        return 1;
    case 0x20:
        *out = t.compare;
        return 1;
    case 0x30:
        *out = t.hold;
        return 1;
    }
    return 0;
}

int ee_timer_write(u32 address, u32 value) {
    u32 p = address & 0x1FFFFFFF;
    if (p - 0x10000000u >= 0x2000u) return 0;
    u32 i = (p >> 11) & 3;
    EeTimer& t = g_timers[i];
    switch (p & 0x7F0) {
    case 0x00:
        t.count_base = value & 0xFFFF;
        t.start = now_ns();
        return 1;
    case 0x10:
        t.count_base = ee_timer_count(i);
        t.mode = value & 0x3FF;
        t.start = now_ns();
        return 1;
    case 0x20:
        t.compare = value & 0xFFFF;
        return 1;
    case 0x30:
        t.hold = value & 0xFFFF;
        return 1;
    }
    return 0;
}
