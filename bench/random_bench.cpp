// Random draws per second through the game's MT19937 generator as a guest function (one
// regeneration every 624 draws included). Goal: at least 20 million a second.
#include <benchmark/benchmark.h>

#include "guest/random_records/random_records.h"
#include "tests/support/guest_harness.h"

namespace {

using namespace guest;

void BM_RandomDraw(benchmark::State& state) {
    testing_support::GuestHarness h;
    GuestContext* ctx = &h.ctx;
    g_release_index = 0;
    st<u32>(ctx, random_mag01, 0);
    st<u32>(ctx, random_mag01 + 4, 0x9908B0DFu);
    call(ctx, func_00194960, 0x00100008u, 1u);
    u32 sum = 0;
    for (auto _ : state) {
        sum += call(ctx, func_00194460, 0x00100008u);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed((s64)state.iterations());
}
BENCHMARK(BM_RandomDraw);

}  // namespace
