// The 2D element library: 1,000 sprite elements' draw updates, and a layer re-sort after a tenth
// of them changed depth, through the guest functions over empty packet fakes. Goal: at least
// 1 million element updates a second.
#include <benchmark/benchmark.h>

#include "guest/element2d/element2d.h"
#include "tests/support/guest_harness.h"

namespace guest {
// Runs the guest's sprite update and layer sort over 1,000 hand-built elements in one layer. Each
// benchmark makes its own harness and calls bench_setup, which installs host functions for the
// calls below the library, fills the elements and hands them to the layer. The first benchmark
// then updates elements directly by address, while the second changes depths and sorts the layer.
GUEST_DECLARE2(func_0014DDB0, 0x0014DDB0, 0x0014DFC0);
GUEST_DECLARE2(func_0014AC10, 0x0014AC10, 0x0014AE10);
}  // namespace guest

namespace {

using namespace guest;

void bench_nothing(GuestContext*, u32) {}
void bench_video(GuestContext* ctx, u32) { ret(ctx, 1u); }

constexpr u32 k_count = 1000, k_first = 0x00600000, k_stride = 0x200, k_layer = 0x00400000;

void bench_setup(testing_support::GuestHarness& h) {
    h.install({{0x002BFA70, 4, bench_video, "func_002BFA70"},
               {0x002A7240, 4, bench_nothing, "func_002A7240"},
               {0x002A71C0, 4, bench_nothing, "func_002A71C0"},
               {0x002A7160, 4, bench_nothing, "func_002A7160"},
               {0x002A70A0, 4, bench_nothing, "func_002A70A0"},
               {0x002A70F0, 4, bench_nothing, "func_002A70F0"}});
    GuestContext* ctx = &h.ctx;
    for (u32 i = 0; i < 112; i += 4) st<u32>(ctx, k_layer + i, 0);
    for (u32 i = 0; i < k_count; ++i) {
        u32 e = k_first + k_stride * i;
        // Zeroes the whole 0x200-byte stride, so fields not set below start from a known state.
        for (u32 k = 0; k < k_stride; k += 4) st<u32>(ctx, e + k, 0);
        Element2D::x.set(ctx, e, (f32)(i % 640));
        Element2D::y.set(ctx, e, (f32)(i % 448));
        // 7919 shares no factor with 1000, so the depths are 0 to 999 once each in scrambled
        // order: elements 1 and 2 get 919 and 838.
        Element2D::depth.set(ctx, e, (f32)((i * 7919) % 1000));
        TexturedElement::width.set(ctx, e, 32.0f);
        TexturedElement::height.set(ctx, e, 16.0f);
        TexturedElement::right.set(ctx, e, 32.0f);
        TexturedElement::bottom.set(ctx, e, 16.0f);
        for (u32 k = 0; k < 4; ++k) st_f(ctx, e + TexturedElement::colour + 4 * k, 0.75f);
        // Comes last, once the element's depth and size are in place.
        call(ctx, func_0014AD50, 0, k_layer, e);
    }
}

void BM_SpriteDrawUpdates(benchmark::State& state) {
    testing_support::GuestHarness h;
    bench_setup(h);
    GuestContext* ctx = &h.ctx;
    for (auto _ : state) {
        for (u32 i = 0; i < k_count; ++i) call(ctx, func_0014DDB0, 0, k_first + k_stride * i);
    }
    state.SetItemsProcessed((s64)state.iterations() * k_count);
}
BENCHMARK(BM_SpriteDrawUpdates)->Unit(benchmark::kMicrosecond);

void BM_LayerResort(benchmark::State& state) {
    testing_support::GuestHarness h;
    bench_setup(h);
    GuestContext* ctx = &h.ctx;
    u32 turn = 0;
    for (auto _ : state) {
        // Each turn starts one element further on: turn 3 moves 3, 13 up to 993. Ten turns touch
        // every element.
        for (u32 i = turn % 10; i < k_count; i += 10) {
            u32 e = k_first + k_stride * i;
            // The turn is part of the depth so that an element visited again ten turns later gets
            // a value 10 higher, modulo 1000, and not the one it already has.
            call(ctx, func_0014E7A0, 0, e, (f32)((i * 31 + turn) % 1000));
        }
        call(ctx, func_0014AC10, 0, k_layer);
        ++turn;
    }
    // Counts the whole layer, though only 100 elements are given a new depth; those calls are
    // timed too.
    state.SetItemsProcessed((s64)state.iterations() * k_count);
}
BENCHMARK(BM_LayerResort)->Unit(benchmark::kMicrosecond);

}  // namespace
