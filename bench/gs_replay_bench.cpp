// The recorded pictures of every screen a player's road shows replayed: the fixtures of tests/roads
// (the port executable's own GS recordings of its screens on the boot's disc, which
// `ctest -R ScreenRecording` makes at build/fixtures/<screen>.gsrec; KVORAN_BENCH_GSREC names
// another recording, which is then the one played, and the program fails when it cannot be
// played) played through the replay's record step on the software renderer, a benchmark a screen
// (BM_Software/drum), and the battle's on the GPU renderer with and without its device. Each
// figure is per frame (a picture whose primitives drew something): the time, the GS pixels its
// primitives covered, a frame and a second, and for the software renderer the primitives and
// pixels of each path the rasterizer took (its name, and `_Mpx` after it), for the GPU renderer
// the process CPU time, which holds the software Vulkan driver's threads. KVORAN_BENCH_WALK=1 has
// the software renderer take its per-pixel walk, no fast path (the benchmarks' label says so).
// Nothing but the replay runs in the process: `taskset -c 3` keeps it to one processor.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <SDL3/SDL.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

// A recording the benchmarks play: its screen's name and its file.
using Recording = fixtures::GsrecRecording;

const char* named_recording() { return fixtures::gsrec_named("KVORAN_BENCH_GSREC"); }

std::vector<Recording> recordings() { return fixtures::gsrec_recordings("KVORAN_BENCH_GSREC", KVORAN_SCREENS, KVORAN_GSREC_DIR); }

// KVORAN_BENCH_WALK=1: the software renderer's plays take the per-pixel walk, no fast path.
bool walk_only() {
    const char* v = getenv("KVORAN_BENCH_WALK");
    return v && atoi(v) != 0;
}

// Recordings that are there but cannot be played, or hold no picture to time: the program fails.
int g_unplayable;

// The recording last asked for, held in memory; another one asked for takes its place. A
// recording that cannot be played is held too, with why (its player's error).
std::unique_ptr<fixtures::GsrecPlayer> g_held;
bool g_held_ok;

fixtures::GsrecPlayer* player(const Recording& r) {
    if (!g_held || g_held->path != r.path) {
        static const bool ram = [] {
            setenv("KVORAN_GSTHREAD", "0", 1);
            alloc_guest_ram();
            return true;
        }();
        (void)ram;
        g_held = std::make_unique<fixtures::GsrecPlayer>();
        g_held_ok = g_held->open(r.path);
    }
    return g_held_ok ? g_held.get() : nullptr;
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
    RasterPathCounts paths = {};
};

// Plays the recording on the renderer the GPU-path switch selects; a picture counts as a frame
// when its primitives drew (software) or its frame record closed (GPU). draw: the GPU renderer
// uploads and draws each record, and the time runs until the device is idle.
Play play(fixtures::GsrecPlayer* p, bool gpu, bool draw) {
    g_gpu_path = gpu ? 1 : 0;
    p->restore();
    Play out;
    u64 primitives = g_gs_primitives[0], pixels = g_raster_pixels;
    const RasterPathCounts paths = g_raster_paths;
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
    for (u32 k = 0; k < RASTER_PATHS; ++k) {
        out.paths.primitives[k] = g_raster_paths.primitives[k] - paths.primitives[k];
        out.paths.pixels[k] = g_raster_paths.pixels[k] - paths.pixels[k];
    }
    return out;
}

// A path's name as a counter's: its words joined by underscores.
std::string counter_name(u32 path) {
    std::string name;
    for (const char* c = gs_raster_path_name(path); *c; ++c) {
        if (isalnum((unsigned char)*c)) name += *c;
        else if (!name.empty() && name.back() != '_') name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

void run(benchmark::State& state, const Recording& r, bool gpu, bool draw) {
    // The suite's recordings are made by its slow road tests, which a build need not have run.
    std::error_code missing;
    if (!named_recording() && !std::filesystem::exists(r.path, missing)) {
        state.SkipWithError("no recording: run `ctest -R ScreenRecording` first, or name one in KVORAN_BENCH_GSREC");
        return;
    }
    fixtures::GsrecPlayer* p = player(r);
    if (!p) {
        ++g_unplayable;
        state.SkipWithError(g_held->error.c_str());
        return;
    }
    if (draw && !gpu_up()) {
        state.SkipWithError("no GPU device");
        return;
    }
    // The recording's GS pixels and paths, from a software play outside the timing.
    const Play software = play(p, false, false);
    if (draw) play(p, true, true);  // targets, textures and pipelines made outside the timing
    Play total;
    for (auto _ : state) {
        Play one = play(p, gpu, draw);
        state.SetIterationTime(one.seconds);
        total.seconds += one.seconds;
        total.cpu += one.cpu;
        total.frames += one.frames;
    }
    // A recording whose pictures draw nothing has no time a frame: named, and the program fails,
    // rather than printing infinities.
    if (total.frames == 0) {
        ++g_unplayable;
        const std::string why = p->pictures ? "none of its " + std::to_string(p->pictures) + " pictures draws anything on this renderer"
                                            : "it holds no picture";
        state.SkipWithError((r.path + ": no picture to time: " + why).c_str());
        return;
    }
    if (!gpu && g_raster_fast == 0) state.SetLabel("per-pixel walk");
    const double plays = (double)state.iterations(), frames = (double)total.frames / plays;
    state.counters["frames"] = frames;
    state.counters["ms_per_frame"] = total.seconds * 1000.0 / (double)total.frames;
    state.counters["Mpx_per_frame"] = (double)software.pixels / frames / 1e6;
    state.counters["Mpx_per_s"] = (double)software.pixels * plays / total.seconds / 1e6;
    if (draw) state.counters["cpu_ms_per_frame"] = total.cpu * 1000.0 / (double)total.frames;
    if (gpu) return;
    // Every path the primitives took, a frame: how many, and the GS pixels they covered.
    for (u32 k = 0; k < RASTER_PATHS; ++k) {
        if (software.paths.primitives[k] == 0) continue;
        state.counters[counter_name(k)] = (double)software.paths.primitives[k] / frames;
        state.counters[counter_name(k) + "_Mpx"] = (double)software.paths.pixels[k] / frames / 1e6;
    }
}

// The software renderer: the GS side and the rasterizer, what its GS thread does, for every
// recording; the GPU renderer's GS side alone (the frame records built, not drawn: the GS
// thread's share) and on its device (the records built, uploaded and drawn, up to the device's
// idle) for the battle's, or the one KVORAN_BENCH_GSREC names.
void register_benchmarks() {
    const std::vector<Recording> all = recordings();
    for (const Recording& r : all)
        benchmark::RegisterBenchmark(("BM_Software/" + r.name).c_str(), [r](benchmark::State& s) { run(s, r, false, false); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    for (const Recording& r : all) {
        if (all.size() > 1 && r.name != "battle") continue;
        benchmark::RegisterBenchmark(("BM_GpuRecords/" + r.name).c_str(), [r](benchmark::State& s) { run(s, r, true, false); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("BM_Gpu/" + r.name).c_str(), [r](benchmark::State& s) { run(s, r, true, true); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (walk_only()) g_raster_fast = 0;
    // A recording named by hand is one to measure: one that cannot be played says why (the
    // player's line) and fails the program, rather than measuring nothing.
    if (const char* named = named_recording()) {
        if (!player({"", named})) return 1;
    }
    register_benchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_unplayable ? 1 : 0;
}
