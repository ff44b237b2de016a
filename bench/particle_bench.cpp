// Ribbon and trail geometry through the guest functions: points turned into camera-facing
// strips per second, over a 64-point ribbon and a full 64-point trail.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "guest/particle_elements/particle_elements.h"
#include "runtime/functions.h"
#include "tests/support/guest_harness.h"

extern const GuestTableSet g_pbench_guest_tables;

namespace guest {
GUEST_DECLARE_EU(func_0018C520);
GUEST_DECLARE2(func_0018B840, 0x0018B840, 0x0018C780);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 k_points = 64, VIEW = 0x00A00000, MATRIX = 0x00A00100, ELEMENT = 0x00A01000;
testing_support::GuestHarness& harness() {
    static testing_support::GuestHarness* h = [] {
        auto* x = new testing_support::GuestHarness;
        const GuestTableSet& t = g_pbench_guest_tables;
        std::vector<GuestFunctionRecord> r(t.table[0], t.table[0] + t.count[0]);
        x->install(std::move(r));
        GuestContext* ctx = &x->ctx;
        st<u32>(ctx, 0x005001F4, VIEW);
        st_f(ctx, VIEW + 128 + 8, 10.0f);
        st_f(ctx, VIEW + 128 + 12, 1.0f);
        for (u32 i = 0; i < 4; ++i) st_f(ctx, MATRIX + 20 * i, 1.0f);
        return x;
    }();
    return *h;
}

// The element laid out by hand, as its constructor and reset leave it: the position and
// auxiliary streams bound at their arrays, the point array beside them.
u32 bench_ribbon(GuestContext* ctx) {
    constexpr u32 positions = ELEMENT + 0x400, aux = positions + 16 * (2 * k_points + 4), p = aux + 0x800;
    st<u32>(ctx, ELEMENT + 8, positions);
    st<u32>(ctx, ELEMENT + 24, aux);
    st<u8>(ctx, ELEMENT + 40, 1);
    RibbonElement::length.set(ctx, ELEMENT, k_points);
    RibbonElement::points.set(ctx, ELEMENT, p);
    RibbonElement::width.set(ctx, ELEMENT, 0.5f);
    for (u32 i = 0; i < k_points; ++i) {  // no poll: host set-up
        st_f(ctx, p + 16 * i, (f32)i * 0.25f);
        st_f(ctx, p + 16 * i + 4, (f32)(i % 7) * 0.1f);
        st_f(ctx, p + 16 * i + 12, 1.0f);
    }
    return ELEMENT;
}

void BM_RibbonUpdate(benchmark::State& state) {
    GuestContext* ctx = &harness().ctx;
    u32 obj = bench_ribbon(ctx);
    for (auto _ : state) {
        call(ctx, func_0018C520, 0, obj, MATRIX);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed((s64)state.iterations() * k_points);
}

void BM_TrailUpdate(benchmark::State& state) {
    GuestContext* ctx = &harness().ctx;
    u32 obj = bench_ribbon(ctx);
    TrailElement::count.set(ctx, obj, k_points - 1);
    for (auto _ : state) {
        call(ctx, func_0018B840, 0, obj, MATRIX);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed((s64)state.iterations() * k_points);
}

BENCHMARK(BM_RibbonUpdate);
BENCHMARK(BM_TrailUpdate);

}  // namespace

BENCHMARK_MAIN();
