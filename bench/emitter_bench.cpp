// The sprite-quad emitter's update through the guest functions: particle steps per second over
// a full pool of live records, each written into the real double-buffered block of its stream.
#include <benchmark/benchmark.h>

#include <vector>

#include "guest/particle_emitters/particle_emitters.h"
#include "runtime/functions.h"
#include "tests/support/guest_harness.h"

// Steps one emitter object whose 60 records are filled in by hand. The harness is built on first
// use: it installs the function table with a simple heap, initialises the stream's block, then
// links object, stream and records. Later runs reuse it, so particle state carries on between
// them.
extern const GuestTableSet g_ebench_guest_tables;

namespace guest {
GUEST_DECLARE_EU(func_002B8D70);  // DoubleBufferedBlock initialiser
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 k_records = 60, OBJ = 0x00A00000, STREAM = 0x00A01000, RECORDS = 0x00A02000;
u32 g_bench_heap = 0x00B00000;

void bench_heap(GuestContext* ctx, u32) {
    u32 at = g_bench_heap;
    // Rounds sizes up to 64 bytes, so 100 takes 128, and keeps blocks aligned, as the start
    // address is. Nothing is given back.
    g_bench_heap += (arg<0>(ctx) + 63) & ~63u;
    ret(ctx, at);
}

testing_support::GuestHarness& harness() {
    static testing_support::GuestHarness* h = [] {
        auto* x = new testing_support::GuestHarness;
        const GuestTableSet& t = g_ebench_guest_tables;
        std::vector<GuestFunctionRecord> r(t.table[0], t.table[0] + t.count[0]);
        // Must be installed before the first guest call, so that an allocation made through this
        // address gets the bench heap.
        r.push_back({0x00100530, 4, bench_heap, "bench heap"});
        x->install(std::move(r));
        GuestContext* ctx = &x->ctx;
        call(ctx, func_002B8D70, 0, STREAM + SpriteStream::block, k_records, 2u);
        EmitterManager::records.set(ctx, OBJ, RECORDS);
        EmitterManager::stream.set(ctx, OBJ, STREAM);
        EmitterManager::count.set(ctx, OBJ, (u16)k_records);
        EmitterManager::interval.set(ctx, OBJ, 0.33f);
        EmitterManager::size.set(ctx, OBJ, 6.0f);
        EmitterManager::rise.set(ctx, OBJ, 0.03f);
        // With spawning off, the pool stays the one filled below.
        EmitterManager::spawning.set(ctx, OBJ, 0);
        for (u32 i = 0; i < k_records; ++i) {  // no poll: host set-up
            u32 rec = RECORDS + ParticleRecord::size * i;
            st_f(ctx, rec, (f32)i);
            st_f(ctx, rec + 12, 1.0f);
            // Ages start at 0 to 59, far below this lifetime, to keep all records live however
            // many iterations run.
            ParticleRecord::lifetime.set(ctx, rec, 1.0e9f);
            ParticleRecord::age.set(ctx, rec, (f32)i);
            ParticleRecord::active.set(ctx, rec, 1);
        }
        return x;
    }();
    return *h;
}

void BM_SpriteEmitterUpdate(benchmark::State& state) {
    GuestContext* ctx = &harness().ctx;
    for (auto _ : state) {
        call(ctx, func_001D45A0, 0, OBJ, 0.01f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed((s64)state.iterations() * k_records);
}

BENCHMARK(BM_SpriteEmitterUpdate);

}  // namespace

// Defines main(), so a program linking this file must not bring another.
BENCHMARK_MAIN();
