// The GPU renderer's own CPU time, with SDL's GPU entry points replaced by ones that do
// nothing (null_gpu.cpp): uploading and drawing a synthetic 5,000-draw frame, and the
// pipelines made over 1,000 frames of one scene.
#include <benchmark/benchmark.h>

#include "bench/display_scene.h"
#include "display/gpu.h"
#include "display/gpu_internal.h"
#include "gs/run_stats.h"

using namespace display_bench;

namespace {

bool gpu_up() {
    static int state = gpu_init(nullptr) == 0 ? 1 : 0;
    return state == 1;
}

void BM_OwnUploadAndDraw5000(benchmark::State& state) {
    if (!gpu_up()) {
        state.SkipWithError("no renderer");
        return;
    }
    TestFrame f;
    build_scene(f);
    const FrameRecord* frame = f.get();
    gpu_upload_frame(frame);
    gpu_draw_frame(frame, nullptr);
    for (auto _ : state) {
        gpu_upload_frame(frame);
        gpu_draw_frame(frame, nullptr);
    }
    state.counters["draws"] = 5000;
    state.counters["pipelines"] = (double)g_gpu.pipeline_count;
}
BENCHMARK(BM_OwnUploadAndDraw5000)->Unit(benchmark::kMillisecond);

void BM_OwnPipelinesOverAThousandFrames(benchmark::State& state) {
    if (!gpu_up()) {
        state.SkipWithError("no renderer");
        return;
    }
    TestFrame f;
    build_scene(f);
    const FrameRecord* frame = f.get();
    u64 later = 0;
    for (auto _ : state) {
        gpu_draw_frame(frame, nullptr);
        u64 after_one = g_run_stats.pipelines;
        for (int i = 1; i < 1000; ++i) gpu_draw_frame(frame, nullptr);
        later = g_run_stats.pipelines - after_one;
    }
    state.counters["made_by_frames_2_to_1000"] = (double)later;
}
BENCHMARK(BM_OwnPipelinesOverAThousandFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
