/*
 * Turns running totals into rates. Each perf_update call samples the counters, and once at least a
 * second has passed since the kept sample, the differences divided by the elapsed time become new
 * text lines and the sample is replaced. perf_overlay_refresh only paints the text already there,
 * so it can run at its own pace.
 */
#include "display/perf.h"

#include <SDL3/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "display/display.h"
#include "display/gpu.h"
#include "display/window.h"
#include "gs/frame.h"
#include "gs/gs_thread.h"
#include "gs/prim.h"
#include "gs/run_stats.h"
#include "gs/transfer.h"
#include "platform/platform.h"
#include "port/widescreen.h"
#include "runtime/host.h"
#include "runtime/interrupts.h"

int g_perf_overlay = 1;
u32 g_displayed_frames;
char g_perf_lines[4][96];
s64 (*g_perf_clock)() = platform::monotonic_ns;

namespace {

// Figures at the last update.
struct PerfSample {
    s64 ns;
    double cpu;
    u64 gs_ns, vu_ns;
    u32 vblanks, displayed, closed;
    u64 primitives, uploads, skipped;
};

// -1 means the environment has not been looked at yet.
int g_log_at_start = -1;  // KVORAN_PERF_LOG at the first call
bool g_started;
PerfSample g_last;
u64 g_last_primitives;
u32 g_logic_frames;

PerfSample sample_now() {
    PerfSample s;
    s.ns = g_perf_clock();
    s.cpu = process_cpu_seconds();
    // Relaxed loads read each counter whole but set no order between them, so the figures of one
    // sample may lie slightly apart.
    s.gs_ns = __atomic_load_n(&g_run_stats.gs_ns, __ATOMIC_RELAXED);
    s.vu_ns = __atomic_load_n(&g_run_stats.vu1_ns, __ATOMIC_RELAXED);
    s.vblanks = vblank_count();
    s.displayed = g_displayed_frames;
    s.closed = gs_frames_closed();
    s.primitives = __atomic_load_n(&g_gs_primitives[0], __ATOMIC_RELAXED);
    s.uploads = __atomic_load_n(&g_gs_uploads_done, __ATOMIC_RELAXED);
    s.skipped = __atomic_load_n(&g_gs_uploads_skipped, __ATOMIC_RELAXED);
    return s;
}

}  // namespace

void perf_update() {
    if (g_log_at_start < 0) g_log_at_start = getenv("KVORAN_PERF_LOG") ? 1 : 0;
    perf_timing = (g_log_at_start || g_perf_overlay) ? 1 : 0;

    u64 prims = __atomic_load_n(&g_gs_primitives[0], __ATOMIC_RELAXED);
    // A call that finds the primitive total changed counts as one logic frame, however many
    // primitives were added.
    if (prims != g_last_primitives) ++g_logic_frames;
    g_last_primitives = prims;

    PerfSample now = sample_now();
    // The first call only sets the baseline, since there is nothing to subtract from yet.
    if (!g_started) {
        g_started = true;
        g_last = now;
        return;
    }
    double e = (double)(now.ns - g_last.ns) / 1e9;
    // The kept sample stays as it is, so the interval grows over further calls until it reaches a
    // second.
    if (e < 1.0) return;

    double cpu = now.cpu - g_last.cpu;
    double gs = (double)(now.gs_ns - g_last.gs_ns) / 1e9;
    double vu = (double)(now.vu_ns - g_last.vu_ns) / 1e9;
    // What the two timed parts leave of the process's CPU time: 1.5 s less 0.6 and 0.3 over one
    // second shows as CPU 150% and game 60%. The parts are measured separately and can exceed the
    // total, hence the clamp.
    double game = cpu - gs - vu;
    if (game < 0) game = 0;
    bool gpu = g_gpu_path != 0;
    double display = (double)(now.displayed - g_last.displayed) / e;
    double vblank = (double)(now.vblanks - g_last.vblanks) / e;
    // The GPU path counts closed frame records; the other uses the changes counted above.
    double logic = gpu ? (double)(now.closed - g_last.closed) / e : (double)g_logic_frames / e;
    snprintf(g_perf_lines[0], sizeof g_perf_lines[0], "logic %4.1f fps  display %5.1f fps  vblank %4.1f Hz", logic, display, vblank);
    snprintf(g_perf_lines[1], sizeof g_perf_lines[1], "CPU %3.0f%%  GS %3.0f%%  VU1 %3.0f%%  game %3.0f%%", cpu / e * 100.0,
             gs / e * 100.0, vu / e * 100.0, game / e * 100.0);
    // Done and skipped are separate totals, so 300 and 100 in a second print as 400/s (100
    // skipped).
    u64 done = now.uploads - g_last.uploads, skipped = now.skipped - g_last.skipped;
    snprintf(g_perf_lines[2], sizeof g_perf_lines[2], "%.0f primitives/s  uploads %.0f/s (%.0f skipped)",
             (double)(now.primitives - g_last.primitives) / e, (double)(done + skipped) / e, (double)skipped / e);
    char size[32];
    if (g_window_setting.width == 0) snprintf(size, sizeof size, "full screen");
    else snprintf(size, sizeof size, "%dx%d", g_window_setting.width, g_window_setting.height);
    snprintf(g_perf_lines[3], sizeof g_perf_lines[3], "F1: %s  F2: %s  F3: hide  F4: vsync %s", size,
             widescreen_enabled() ? "16:9" : "4:3", gpu && gpu_vsync_on() ? "on" : "off");
    if (getenv("KVORAN_PERF_LOG"))
        fprintf(stderr, "[perf %5u] %s | %s | %s\n", now.vblanks, g_perf_lines[0], g_perf_lines[1], g_perf_lines[2]);
    g_last = now;
    g_logic_frames = 0;
}

void perf_overlay_refresh() {
    if (!g_perf_overlay) {
        // A null picture stands for no overlay.
        overlay_perf_upload(nullptr, 0, 0);
        return;
    }
    // A software renderer on a surface, made once and kept.
    static SDL_Surface* surface;
    static SDL_Renderer* renderer;
    if (!surface) {
        // Rows start at 4, 14, 24 and 34, and SDL's debug glyphs are 8 pixels square, so the last
        // row ends at 42 of 48 and 56 characters fit across.
        surface = SDL_CreateSurface(456, 48, SDL_PIXELFORMAT_RGBA32);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    }
    if (!renderer) return;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 170);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 255, 255, 0, 255);
    for (int i = 0; i < 4; ++i) SDL_RenderDebugText(renderer, 4, (float)(4 + 10 * i), g_perf_lines[i]);
    // SDL may queue drawing, so this must come before the surface's pixels are read.
    SDL_RenderPresent(renderer);
    // The upload is given no pitch, so only tightly packed rows, 1824 bytes each, may go to it.
    if (surface->pitch == surface->w * 4) overlay_perf_upload(surface->pixels, surface->w, surface->h);
}

void perf_reset() {
    // Makes the next perf_update read the environment again.
    g_log_at_start = -1;
    g_started = false;
    g_last = PerfSample{};
    g_last_primitives = 0;
    g_logic_frames = 0;
    for (auto& line : g_perf_lines) line[0] = 0;
}
