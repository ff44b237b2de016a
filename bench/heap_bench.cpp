// Game heap allocation and release pairs through the guest functions, on a fresh heap and on
// heaps fragmented into many small free blocks (the free-block array full, the list walked
// beyond it). The engine's lock and newlib's print are host fakes at their addresses.
#include <benchmark/benchmark.h>

#include "guest/sdk_kernel/sdk_kernel.h"
#include "tests/support/guest_harness.h"

// newlib's allocation, which the heap's set-up probes.
namespace guest {
GUEST_UNLISTED(malloc) { ret(ctx, 0); }
GUEST_UNLISTED(free) {}
}  // namespace guest

namespace {

using namespace guest;

void nothing(GuestContext* ctx, u32) { ret(ctx, 0); }

struct HeapBench {
    testing_support::GuestHarness h;
    HeapBench() {
        g_release_index = 0;
        h.install({{0x002A8650, 4, nothing, "engine_lock"},
                   {0x002A8600, 4, nothing, "engine_unlock"},
                   {0x001285D8, 4, nothing, "printf"},
                   {0x00121728, 4, nothing, "func_00121728"}});
        call(&h.ctx, func_00100310, 0);
        call(&h.ctx, func_001004B0, 0, call(&h.ctx, func_00100670, 0, 4u));
    }
    // keep of every `stride` blocks of 64 bytes stay in use: the rest become free holes.
    void fragment(u32 blocks, u32 stride) {
        std::vector<u32> p(blocks);
        for (u32& x : p) x = call(&h.ctx, func_00100670, 0, 0u);
        for (u32 i = 0; i < blocks; ++i)
            if (i % stride) call(&h.ctx, func_001004B0, 0, p[i]);
    }
};

void pairs(benchmark::State& state, u32 bytes, u32 blocks, u32 stride) {
    HeapBench b;
    if (blocks) b.fragment(blocks, stride);
    GuestContext* ctx = &b.h.ctx;
    for (auto _ : state) {
        u32 p = call(ctx, func_00100670, 0, bytes);
        call(ctx, func_001004B0, 0, p);
        benchmark::DoNotOptimize(p);
    }
    state.counters["pairs/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

// A fresh heap: one free block, split and merged back every time.
void BM_HeapPairsFresh(benchmark::State& state) { pairs(state, (u32)state.range(0), 0, 0); }
BENCHMARK(BM_HeapPairsFresh)->Arg(100)->Arg(4096);

// Holes of 64 bytes between in-use blocks: a 64-byte request fits the first held hole.
void BM_HeapPairsFragmentedFits(benchmark::State& state) { pairs(state, 0, (u32)state.range(0), 2); }
BENCHMARK(BM_HeapPairsFragmentedFits)->Arg(4096);

// The same holes and a request none of them meets: the list is walked past every hole.
void BM_HeapPairsFragmentedWalk(benchmark::State& state) { pairs(state, 100, (u32)state.range(0), 2); }
BENCHMARK(BM_HeapPairsFragmentedWalk)->Arg(64)->Arg(1024);

}  // namespace
