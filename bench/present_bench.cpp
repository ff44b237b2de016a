// The presentation of a 2D screen in widescreen on a real device (Mesa's software Vulkan driver
// will do): a 640 x 448 picture of fine detail pillarboxed into a 1920 x 1080 target, its sides
// filled with its own blur, by the blur in two passes of 12 samples drawn only where the side bars
// show, and by the one pass of 144 samples drawn under the whole picture after a clear. Time and
// the process's CPU (the driver's threads doing the work) a presented picture; and, for the
// yardstick, the same picture at 4:3 without widescreen. Each twice: with the picture's box of
// 2 x 2 samples unrolled, as it is drawn, and through the present shader's loop over n.
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <cstdlib>
#include <string>

#include "display/gpu.h"
#include "display/gpu_internal.h"
#include "port/port_internal.h"
#include "port/widescreen.h"
#include "runtime/host.h"
#include "tests/display/frame_builder.h"

using namespace display_test;

namespace {

bool gpu_up() {
    static int state = -1;
    if (state < 0) {
        if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
        setenv("KVORAN_SCALE", "4", 1);  // a 1080-line window's
        setenv("KVORAN_WIDESCREEN", "1", 1);
        widescreen_reset();
        state = SDL_Init(SDL_INIT_VIDEO) && gpu_init(nullptr) == 0 ? 1 : 0;
    }
    return state == 1;
}

void BM_PillarboxPresent1080(benchmark::State& state) {
    if (!gpu_up()) {
        state.SkipWithError("no GPU device");
        return;
    }
    TestFrame f;
    f.show(0, 10, 640, 448);
    DrawEntry d = f.base();
    std::vector<DrawVertex> v;
    u32 seed = 1;
    for (u32 y = 0; y < 448; y += 8)
        for (u32 x = 0; x < 640; x += 8) {
            const f32 corners[12] = {(f32)x, (f32)y, x + 8.0f, (f32)y, (f32)x, y + 8.0f,
                                     x + 8.0f, (f32)y, x + 8.0f, y + 8.0f, (f32)x, y + 8.0f};
            for (int k = 0; k < 6; ++k) {
                seed = seed * 1664525u + 1013904223u;
                v.push_back(TestFrame::vertex(corners[2 * k], corners[2 * k + 1], 0, (seed >> 8) | 0x80000000u));
            }
        }
    f.add(d, v);
    gpu_upload_frame(f.get());
    gpu_draw_frame(f.get(), nullptr);
    g_gpu.blur_one_pass = state.range(0) == 1;
    g_gpu.box_loop = state.range(1) == 1;
    setenv("KVORAN_WIDESCREEN", state.range(0) == 2 ? "0" : "1", 1);
    widescreen_reset();
    SDL_GPUTexture* target = gpu_texture_create(1920, 1080, g_gpu.swapchain_format, GPU_USAGE_SAMPLER_TARGET);
    double cpu = 0;
    u64 frames = 0;
    for (auto _ : state) {
        double c0 = process_cpu_seconds();
        SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(g_gpu.device);
        gpu_present_pass(cmd, target, 1920, 1080);
        SDL_GPUFence* fence = SDL_SubmitGPUCommandBufferAndAcquireFence(cmd);
        SDL_WaitForGPUFences(g_gpu.device, true, &fence, 1);
        SDL_ReleaseGPUFence(g_gpu.device, fence);
        cpu += process_cpu_seconds() - c0;
        ++frames;
    }
    SDL_ReleaseGPUTexture(g_gpu.device, target);
    g_gpu.blur_one_pass = false;
    g_gpu.box_loop = false;
    state.counters["cpu_ms"] = cpu * 1000.0 / (double)frames;
    static const char* const k_labels[3] = {"two passes of 12, the bars only", "one pass of 144 under the whole picture",
                                            "no widescreen: the picture alone, at 4:3"};
    state.SetLabel(std::string(k_labels[state.range(0)]) + (state.range(1) ? "; the box's loop" : "; the box unrolled"));
}
BENCHMARK(BM_PillarboxPresent1080)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
