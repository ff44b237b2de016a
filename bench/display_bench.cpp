// GPU renderer on a real device (Mesa's software Vulkan driver will do; without an X display
// SDL's offscreen video driver stands in): a synthetic 5,000-draw frame uploaded and drawn, its
// recording (the renderer with SDL's and the driver's command recording) timed apart from the
// submission and the waits for the GPU; and the pipelines made over 1,000 frames of one scene.
// bench_display_cpu measures the renderer's own share without any GPU.
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>
#include <time.h>

#include <cstdlib>

#include "bench/display_scene.h"
#include "display/gpu.h"
#include "display/gpu_internal.h"
#include "gs/run_stats.h"

using namespace display_bench;

namespace {

double thread_seconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

bool gpu_up() {
    static int state = -1;
    if (state < 0) {
        if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
        setenv("KVORAN_SCALE", "2", 1);
        state = SDL_Init(SDL_INIT_VIDEO) && gpu_init(nullptr) == 0 ? 1 : 0;
    }
    return state == 1;
}

void BM_PipelinesOverAThousandFrames(benchmark::State& state) {
    if (!gpu_up()) {
        state.SkipWithError("no GPU device");
        return;
    }
    TestFrame f;
    build_scene(f, 4);  // small draws: the software driver's rasterizing is not what is measured
    f.uploads.clear();
    f.pixels.clear();
    const FrameRecord* frame = f.get();
    u64 first = 0, later = 0;
    for (auto _ : state) {
        u64 before = g_run_stats.pipelines;
        gpu_draw_frame(frame, nullptr);
        u64 after_one = g_run_stats.pipelines;
        for (int i = 1; i < 1000; ++i) gpu_draw_frame(frame, nullptr);
        first = after_one - before;
        later = g_run_stats.pipelines - after_one;
    }
    state.counters["made_by_frame_1"] = (double)first;
    state.counters["made_by_frames_2_to_1000"] = (double)later;
    state.counters["pipeline_ms"] = (double)g_run_stats.pipeline_ns / 1e6;
}
BENCHMARK(BM_PipelinesOverAThousandFrames)->Iterations(1)->Unit(benchmark::kSecond);

void BM_UploadAndDraw5000(benchmark::State& state) {
    if (!gpu_up()) {
        state.SkipWithError("no GPU device");
        return;
    }
    TestFrame f;
    build_scene(f);
    const FrameRecord* frame = f.get();
    gpu_upload_frame(frame);
    gpu_draw_frame(frame, nullptr);  // targets and pipelines are made once, outside the timing
    double driver = 0;
    u64 frames = 0;
    for (auto _ : state) {
        double t0 = thread_seconds();
        SDL_GPUCommandBuffer* upload = gpu_upload_record(frame);
        double t1 = thread_seconds();
        SDL_SubmitGPUCommandBuffer(upload);
        double t2 = thread_seconds();
        gpu_draw_begin(frame, nullptr);  // waits for the frame of two frames back
        double t3 = thread_seconds();
        SDL_GPUCommandBuffer* draw = gpu_draw_record(frame, nullptr);
        double t4 = thread_seconds();
        gpu_draw_submit(draw);
        double t5 = thread_seconds();
        state.SetIterationTime((t1 - t0) + (t4 - t3));
        driver += (t2 - t1) + (t3 - t2) + (t5 - t4);
        ++frames;
    }
    state.counters["draws"] = 5000;
    state.counters["submit_and_wait_cpu_ms"] = benchmark::Counter(driver * 1000.0 / (double)frames);
}
BENCHMARK(BM_UploadAndDraw5000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
