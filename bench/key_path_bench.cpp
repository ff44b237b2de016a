// Key-path evaluation through the guest function: a kind-2 path of 16 keys, evaluated at times
// spread over its whole length (goal: at least 5 million evaluations per second).
#include <benchmark/benchmark.h>

#include <cmath>

#include "guest/base_objects/base_objects.h"
#include "tests/support/guest_harness.h"

namespace {

using namespace guest;

constexpr u32 k_path = 0x00400000, k_keys = 0x00401000, k_planes = 0x00402000;
constexpr s32 k_count = 16;

void BM_KeyPathEvaluate(benchmark::State& state) {
    static testing_support::GuestHarness h;
    GuestContext* ctx = &h.ctx;
    for (s32 i = 0; i < k_count; ++i) {
        u32 key = k_keys + 16 * (u32)i;
        st_f(ctx, key, std::sin(0.7f * (f32)i) * 100.0f);
        st_f(ctx, key + 4, std::cos(0.3f * (f32)i) * 50.0f);
        st_f(ctx, key + 8, (f32)(i * i) * 0.5f);
        st_f(ctx, key + 12, (f32)i * 0.25f);
    }
    // Borrowed arrays, so the set-up reaches the heap only for the solve's scratch arrays.
    h.add(0x00100530, [](GuestContext* c, u32) { ret(c, 0x00403000); }, "alloc_array");
    h.add(0x00100430, [](GuestContext*, u32) {}, "free_array");
    call(ctx, func_00320B80, 0, k_path, 2u, (u32)k_count, k_keys, k_planes, 0u);
    f32 t = 0.0f;
    for (auto _ : state) {
        ctx->fpr[12] = t;
        call(ctx, func_0031F9C0, 0, k_path);
        t += 0.0137f;
        if (t > 3.75f) t -= 3.75f;
        benchmark::DoNotOptimize(ld_f(ctx, k_path));
    }
    state.SetItemsProcessed((s64)state.iterations());
}
BENCHMARK(BM_KeyPathEvaluate);

}  // namespace
