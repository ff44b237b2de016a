// The VU0 library's matrix product and vector transform through their guest functions, with the
// SDK kernel library's real interrupt pair around each (goal: at least 10 million products a
// second).
#include <benchmark/benchmark.h>

#include "guest/sdk_graphics/sdk_graphics.h"
#include "runtime/interrupts.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE(func_001064F8);
}

namespace {

using namespace guest;

struct Vu0Bench {
    testing_support::GuestHarness h;
    static constexpr u32 a = 0x00300000, b = 0x00300040, out = 0x00300080, v = 0x003000C0;
    Vu0Bench() {
        g_release_index = 0;
        h.install({});
        const f32 m[16] = {0.5f, 0.25f, 0, 0, -0.25f, 0.5f, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1};
        for (u32 i = 0; i < 16; ++i) {
            st_f(&h.ctx, a + 4 * i, m[i]);
            st_f(&h.ctx, b + 4 * i, m[15 - i]);
        }
        for (u32 i = 0; i < 4; ++i) st_f(&h.ctx, v + 4 * i, 1.0f + (f32)i);
        ee_enable_interrupts(&h.ctx);
    }
};

void matrix_product(benchmark::State& state) {
    Vu0Bench f;
    for (auto _ : state) {
        call(&f.h.ctx, func_00106578, 0, Vu0Bench::out, Vu0Bench::a, Vu0Bench::b);
        benchmark::DoNotOptimize(f.h.ctx.gpr[V0]);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(matrix_product);

void vector_transform(benchmark::State& state) {
    Vu0Bench f;
    for (auto _ : state) {
        call(&f.h.ctx, func_001064F8, 0, Vu0Bench::out, Vu0Bench::a, Vu0Bench::v);
        benchmark::DoNotOptimize(f.h.ctx.gpr[V0]);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(vector_transform);

}  // namespace
