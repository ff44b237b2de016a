// Keyframe-curve steps per second through the guest step function, over the four motion shapes
// (each curve restarts its move when it arrives). Goal: at least 10 million steps a second.
#include <benchmark/benchmark.h>

#include "guest/factory_methods_a/keyframe_curve.h"
#include "tests/support/guest_harness.h"

namespace {

using namespace guest;
constexpr u32 k_curves = 0x00100000;

void BM_KeyframeCurveStep(benchmark::State& state) {
    testing_support::GuestHarness h;
    GuestContext* ctx = &h.ctx;
    g_release_index = 0;
    for (u32 i = 0; i < 4; ++i) {  // no poll: host set-up
        u32 c = k_curves + i * KeyframeCurve::size;
        call(ctx, func_001F1A80, 0x00100008u, c);
        KeyframeCurve::motion.set(ctx, c, (u16)i);
        KeyframeCurve::duration.set(ctx, c, 1.0f);
    }
    u32 n = 0;
    for (auto _ : state) {
        u32 c = k_curves + (n++ & 3) * KeyframeCurve::size;
        if ((KeyframeCurve::flags.get(ctx, c) & 0x02) == 0) {
            KeyframeCurve::flags.set(ctx, c, 0x02);
            KeyframeCurve::elapsed.set(ctx, c, 0.0f);
            KeyframeCurve::x.set(ctx, c, 0.0f);
            KeyframeCurve::target_x.set(ctx, c, 8.0f);
            st_f(ctx, c + KeyframeCurve::travel, 8.0f);
        }
        ctx->fpr[12] = 1.0f / 60.0f;
        call(ctx, func_001F1AB0, 0x00100008u, c);
    }
    benchmark::DoNotOptimize(KeyframeCurve::x.get(ctx, k_curves));
    state.SetItemsProcessed((s64)state.iterations());
    g_release_index = -1;
}
BENCHMARK(BM_KeyframeCurveStep);

}  // namespace
