// Guest memory's fast path against a plain host array (computed calls: guest_call_bench.cpp).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "runtime/memory.h"

namespace {

constexpr u32 k_words = 1 << 16;  // 256 KiB of words, as a working set that stays in cache

struct Setup {
    Setup() { alloc_guest_ram(); }
};
Setup g_setup;
GuestContext g_ctx;

// Guest code is scalar code translated from MIPS: the host loops it is measured against are
// scalar too (no auto-vectorisation), so the difference is the fast-path rule itself. Every
// loop starts a cache line, or where the linker happens to put it moves a loop this short by a
// third either way.
#define SCALAR __attribute__((optimize("no-tree-vectorize", "align-loops=64")))

SCALAR void BM_HostArrayHash(benchmark::State& state) {
    std::vector<u32> host(k_words, 1);
    for (auto _ : state) {
        u32 h = 0;
        const u32* p = host.data();
        benchmark::DoNotOptimize(p);
        for (u32 i = 0; i < k_words; ++i) h = h * 31 + p[i];
        benchmark::DoNotOptimize(h);
    }
    state.SetItemsProcessed(state.iterations() * k_words);
}
BENCHMARK(BM_HostArrayHash);

SCALAR void BM_GuestLoadHash(benchmark::State& state) {
    u32 base = 0x00200000;
    for (u32 i = 0; i < k_words; ++i) st<u32>(&g_ctx, base + 4 * i, 1);
    for (auto _ : state) {
        u32 h = 0;
        u32 a = base;
        benchmark::DoNotOptimize(a);
        for (u32 i = 0; i < k_words; ++i) h = h * 31 + ld<u32>(&g_ctx, a + 4 * i);
        benchmark::DoNotOptimize(h);
    }
    state.SetItemsProcessed(state.iterations() * k_words);
}
BENCHMARK(BM_GuestLoadHash);

SCALAR void BM_HostArrayCopy(benchmark::State& state) {
    std::vector<u32> host(2 * k_words, 1);
    for (auto _ : state) {
        u32* p = host.data();
        benchmark::DoNotOptimize(p);
        for (u32 i = 0; i < k_words; ++i) p[k_words + i] = p[i] + 1;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * k_words);
}
BENCHMARK(BM_HostArrayCopy);

// A copy from segment 0 into a mirror of main memory (kseg0), one within segment 0, where most
// guest accesses are made, and one into the uncached segment, as the game fills the buffers that
// the DMA controller and the IOP read: through the stores its code makes for an uncached address.
template <u32 Dst, void (*Store)(GuestContext*, u32, u32) = st<u32>>
SCALAR void BM_GuestLoadStore(benchmark::State& state) {
    u32 src = 0x00200000, dst = Dst;
    for (auto _ : state) {
        u32 s = src, d = dst;
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(d);
        for (u32 i = 0; i < k_words; ++i) Store(&g_ctx, d + 4 * i, ld<u32>(&g_ctx, s + 4 * i) + 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * k_words);
}
BENCHMARK(BM_GuestLoadStore<0x80300000>)->Name("BM_GuestLoadStore");
BENCHMARK(BM_GuestLoadStore<0x00300000>)->Name("BM_GuestLoadStore/segment0");
BENCHMARK(BM_GuestLoadStore<0x20300000, st_uncached<u32>>)->Name("BM_GuestLoadStore/uncached");

}  // namespace
