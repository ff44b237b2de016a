// The recorded battle frames replayed: the fixture of tests/roads (the port executable's own GS
// recording of the random battle's fight on the boot's disc, which `ctest -R BattleRecording`
// makes at build/fixtures/battle.gsrec; KVORAN_BENCH_GSREC names another recording) played
// through the replay's record step on the software renderer, and on the GPU renderer with and
// without its device. Each figure is per battle frame (a picture whose primitives drew
// something): the time, the GS pixels its primitives covered per second, and for the GPU renderer
// the process CPU time, which holds the software Vulkan driver's threads.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <SDL3/SDL.h>

#include <cstdlib>

#include "display/gpu.h"
#include "display/gpu_internal.h"
#include "gs/frame.h"
#include "gs/gs_thread.h"
#include "gs/prim.h"
#include "gs/raster.h"
#include "platform/platform.h"
#include "runtime/memory.h"
#include "tests/fixtures/gsrec_player.h"

namespace {

fixtures::GsrecPlayer* player() {
    static fixtures::GsrecPlayer* p = [] {
        setenv("KVORAN_GSTHREAD", "0", 1);
        alloc_guest_ram();
        auto* made = new fixtures::GsrecPlayer;
        const char* path = getenv("KVORAN_BENCH_GSREC");
        if (!made->open(path && *path ? path : KVORAN_BATTLE_GSREC)) {
            delete made;
            return (fixtures::GsrecPlayer*)nullptr;
        }
        return made;
    }();
    return p;
}

double now_s() { return (double)platform::monotonic_ns() * 1e-9; }
double process_cpu_s() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return (double)u.ru_utime.tv_sec + (double)u.ru_stime.tv_sec + ((double)u.ru_utime.tv_usec + (double)u.ru_stime.tv_usec) * 1e-6;
}

bool gpu_up() {
    static int state = -1;
    if (state < 0) {
        if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
        state = SDL_Init(SDL_INIT_VIDEO) && gpu_init(nullptr) == 0 ? 1 : 0;
    }
    return state == 1;
}

// What one play of the recording gave.
struct Play {
    double seconds = 0, cpu = 0;
    u64 frames = 0, pixels = 0;
};

// Plays the recording on the renderer the GPU-path switch selects; a picture counts as a battle
// frame when its primitives drew (software) or its frame record closed (GPU). draw: the GPU
// renderer uploads and draws each record, and the time runs until the device is idle.
Play play(bool gpu, bool draw) {
    fixtures::GsrecPlayer* p = player();
    g_gpu_path = gpu ? 1 : 0;
    p->restore();
    Play out;
    u64 primitives = g_gs_primitives[0], pixels = g_raster_pixels;
    double t0 = now_s(), c0 = process_cpu_s();
    p->walk([&](u32) {
        if (!gpu) {
            if (g_gs_primitives[0] != primitives) ++out.frames;
            primitives = g_gs_primitives[0];
        }
        while (FrameRecord* f = frame_queue_pop()) {
            ++out.frames;
            if (draw) {
                gpu_upload_frame(f);
                gpu_draw_frame(f, nullptr);
            }
            frame_record_free(f);
        }
        return true;
    });
    if (draw) SDL_WaitForGPUIdle(g_gpu.device);
    out.seconds = now_s() - t0;
    out.cpu = process_cpu_s() - c0;
    out.pixels = g_raster_pixels - pixels;
    return out;
}

// The GS pixels of the recording's battle frames, from a software play.
u64 recording_pixels() {
    static u64 pixels = play(false, false).pixels;
    return pixels;
}

void report(benchmark::State& state, const Play& total, u64 pixels, bool cpu) {
    double frames = (double)total.frames / (double)state.iterations();
    state.counters["battle_frames"] = frames;
    state.counters["ms_per_frame"] = total.seconds * 1000.0 / (double)total.frames;
    state.counters["Mpx_per_frame"] = (double)pixels / (double)total.frames * (double)state.iterations() / 1e6;
    state.counters["Mpx_per_s"] = (double)pixels * (double)state.iterations() / total.seconds / 1e6;
    if (cpu) state.counters["cpu_ms_per_frame"] = total.cpu * 1000.0 / (double)total.frames;
}

void run(benchmark::State& state, bool gpu, bool draw) {
    if (!player()) {
        state.SkipWithError("no recording: run `ctest -R BattleRecording` first, or name one in KVORAN_BENCH_GSREC");
        return;
    }
    if (draw && !gpu_up()) {
        state.SkipWithError("no GPU device");
        return;
    }
    u64 pixels = recording_pixels();
    if (draw) play(true, true);  // targets, textures and pipelines made outside the timing
    Play total;
    for (auto _ : state) {
        Play one = play(gpu, draw);
        state.SetIterationTime(one.seconds);
        total.seconds += one.seconds;
        total.cpu += one.cpu;
        total.frames += one.frames;
    }
    report(state, total, pixels, draw);
}

// The software renderer: the GS side and the rasterizer, what its GS thread does.
void BM_BattleSoftware(benchmark::State& state) { run(state, false, false); }
BENCHMARK(BM_BattleSoftware)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The GPU renderer's GS side alone: the frame records built, not drawn (the GS thread's share).
void BM_BattleGpuRecords(benchmark::State& state) { run(state, true, false); }
BENCHMARK(BM_BattleGpuRecords)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The GPU renderer on its device: the records built, uploaded and drawn, up to the device's idle.
void BM_BattleGpu(benchmark::State& state) { run(state, true, true); }
BENCHMARK(BM_BattleGpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
