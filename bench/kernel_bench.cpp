// The kernel's two speed targets: the vertical-blank clock's accuracy (mean period and deadline
// error over 10,000 ticks at 60 Hz; KVORAN_BENCH_TICKS sets another count), and the cost of the
// kernel poll at guest loops' back edges while no interrupt is pending.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "runtime/guest.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "tests/support/guest_harness.h"

namespace {

void BM_VblankClock(benchmark::State& state) {
    testing_support::GuestHarness h;
    ee_kernel_reset();
    guest::set_reg(&h.ctx, A1, 2);
    guest::syscall(&h.ctx, 2, 0);  // SetGsCrt mode 2: 60 Hz
    const char* env = getenv("KVORAN_BENCH_TICKS");
    u32 ticks = env ? (u32)atoi(env) : 10000;
    if (ticks < 2) ticks = 2;
    std::vector<s64> woke(ticks);
    s64 period = vblank_period_ns();
    for (auto _ : state) {
        s64 start = platform::monotonic_ns();  // the clock's first deadline is one period after this
        vblank_clock_loop(ticks, woke.data());
        std::vector<double> error_us(ticks);
        for (u32 i = 0; i < ticks; ++i) error_us[i] = (double)(woke[i] - (start + (s64)(i + 1) * period)) / 1000.0;
        std::sort(error_us.begin(), error_us.end());
        state.counters["period_ns"] = (double)period;
        state.counters["mean_period_ns"] = (double)(woke[ticks - 1] - woke[0]) / (ticks - 1);
        double sum = 0;
        for (double e : error_us) sum += e;
        state.counters["mean_error_us"] = sum / ticks;
        state.counters["p99_error_us"] = error_us[(size_t)(ticks * 0.99) - (ticks >= 100 ? 1 : 0)];
        state.counters["max_error_us"] = error_us.back();
    }
    state.counters["ticks"] = ticks;
    ee_kernel_reset();
}
BENCHMARK(BM_VblankClock)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Guest loops with and without the poll at their back edge, which every guest loop carries: a
// plain sum over guest words (the tightest loop over data), loops that carry a value from one
// iteration to the next, as walking loops do, and the emptiest wait. Each in the form a guest
// function gives it: counted loops poll through counted_loop, waits through wait_while, the others
// at every back edge; the sum loop and the wait are measured with poll(ctx) at every back edge too.
constexpr u32 WORDS = 4096;
constexpr u32 SRC = 0x00200000, FLAG = 0x00300000, LIST = 0x00400000;
// Every loop starts a cache line: where the linker happens to put a loop this short moves it by
// more than the poll costs.
#define LOOP_BODY KV_NOINLINE __attribute__((optimize("align-loops=64")))

enum Poll { NO_POLL, POLL, POLL_EACH, NO_POLL_STRIDES };

template <Poll P>
LOOP_BODY u32 sum_loop(GuestContext* ctx) {
    u32 sum = 0;
    if constexpr (P == POLL) {
        guest::counted_loop(ctx, WORDS, [&](u32 i) { sum += ld<u32>(ctx, SRC + 4 * i); });
    } else {
        for (u32 i = 0; i < WORDS; ++i) {
            if constexpr (P == POLL_EACH) guest::poll(ctx);
            sum += ld<u32>(ctx, SRC + 4 * i);
        }
    }
    return sum;
}

template <Poll P>
LOOP_BODY u32 hash_loop(GuestContext* ctx) {
    u32 h = 0;
    if constexpr (P == POLL) {
        guest::counted_loop(ctx, WORDS, [&](u32) { h = h * 31 + ld<u32>(ctx, SRC + 4 * (h & (WORDS - 1))); });
    } else {
        for (u32 i = 0; i < WORDS; ++i) h = h * 31 + ld<u32>(ctx, SRC + 4 * (h & (WORDS - 1)));
    }
    return h;
}

// A busy-wait on a guest word that does not change, for at most WORDS turns: the emptiest loop
// there is. A wait polls through wait_while; poll_each is the poll at every turn it stands for,
// and no_poll_strides the wait's own strides of turns with no poll between them. Without the poll
// a compiler barrier stands in for it, or the load would be hoisted and the loop dropped.
template <Poll P>
LOOP_BODY u32 spin_wait(GuestContext* ctx) {
    u32 n = 0;
    auto waiting = [&] { return n < WORDS && ld<u32>(ctx, FLAG) == 0 && (++n, true); };
    if constexpr (P == POLL) {
        guest::wait_while(ctx, waiting);
    } else if constexpr (P == NO_POLL_STRIDES) {
        while (guest::wait_turns(waiting)) asm volatile("" ::: "memory");
    } else {
        while (n < WORDS && ld<u32>(ctx, FLAG) == 0) {
            ++n;
            if constexpr (P == POLL_EACH) guest::poll(ctx);
            else asm volatile("" ::: "memory");
        }
    }
    return n;
}

template <Poll P>
LOOP_BODY u32 list_walk(GuestContext* ctx) {
    u32 n = 0;
    for (u32 node = LIST; node; node = ld<u32>(ctx, node)) {
        if constexpr (P == POLL) guest::poll(ctx);
        n += ld<u32>(ctx, node + 4);
    }
    return n;
}

template <Poll P>
void BM_SumLoop(benchmark::State& state) {
    testing_support::GuestHarness h;
    ee_kernel_reset();
    for (u32 i = 0; i < WORDS; ++i) st<u32>(&h.ctx, SRC + 4 * i, i * 2654435761u);
    for (auto _ : state) benchmark::DoNotOptimize(sum_loop<P>(&h.ctx));
    state.SetItemsProcessed((int64_t)state.iterations() * WORDS);
}
BENCHMARK(BM_SumLoop<NO_POLL>)->Name("BM_SumLoop/no_poll");
BENCHMARK(BM_SumLoop<POLL>)->Name("BM_SumLoop/poll");
BENCHMARK(BM_SumLoop<POLL_EACH>)->Name("BM_SumLoop/poll_each");

template <Poll P>
void BM_HashLoop(benchmark::State& state) {
    testing_support::GuestHarness h;
    ee_kernel_reset();
    for (u32 i = 0; i < WORDS; ++i) st<u32>(&h.ctx, SRC + 4 * i, i * 2654435761u);
    for (auto _ : state) benchmark::DoNotOptimize(hash_loop<P>(&h.ctx));
    state.SetItemsProcessed((int64_t)state.iterations() * WORDS);
}
BENCHMARK(BM_HashLoop<NO_POLL>)->Name("BM_HashLoop/no_poll");
BENCHMARK(BM_HashLoop<POLL>)->Name("BM_HashLoop/poll");

template <Poll P>
void BM_SpinWait(benchmark::State& state) {
    testing_support::GuestHarness h;
    ee_kernel_reset();
    for (auto _ : state) benchmark::DoNotOptimize(spin_wait<P>(&h.ctx));
    state.SetItemsProcessed((int64_t)state.iterations() * WORDS);
}
BENCHMARK(BM_SpinWait<NO_POLL>)->Name("BM_SpinWait/no_poll");
BENCHMARK(BM_SpinWait<POLL>)->Name("BM_SpinWait/poll");
BENCHMARK(BM_SpinWait<POLL_EACH>)->Name("BM_SpinWait/poll_each");
BENCHMARK(BM_SpinWait<NO_POLL_STRIDES>)->Name("BM_SpinWait/no_poll_strides");

template <Poll P>
void BM_ListWalk(benchmark::State& state) {
    testing_support::GuestHarness h;
    ee_kernel_reset();
    // A list whose nodes are scattered over a 4 MiB block, as heap blocks are.
    std::vector<u32> order(WORDS);
    for (u32 i = 0; i < WORDS; ++i) order[i] = i;
    u64 seed = 12345;
    for (u32 i = WORDS - 1; i > 0; --i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        std::swap(order[i], order[(seed >> 33) % (i + 1)]);
    }
    auto at = [&](u32 k) { return k == 0 ? LIST : LIST + 0x10 + order[k] * 1024; };
    for (u32 k = 0; k < WORDS; ++k) {
        st<u32>(&h.ctx, at(k), k + 1 < WORDS ? at(k + 1) : 0);
        st<u32>(&h.ctx, at(k) + 4, k);
    }
    for (auto _ : state) benchmark::DoNotOptimize(list_walk<P>(&h.ctx));
    state.SetItemsProcessed((int64_t)state.iterations() * WORDS);
}
BENCHMARK(BM_ListWalk<NO_POLL>)->Name("BM_ListWalk/no_poll");
BENCHMARK(BM_ListWalk<POLL>)->Name("BM_ListWalk/poll");

}  // namespace
