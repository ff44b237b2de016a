// Stands in for the display until it is built: the main thread only waits.
#include "display/display.h"
#include "runtime/host.h"
#include "runtime/log.h"

int display_loop() {
    log_line("display", "no display: the window is not implemented");
    // No return follows: the function relies on this call not coming back.
    sleep_forever();
}

int run_shots(const s32*, int) {
    log_line("display", "--shot: the shot runner is not implemented");
    return 1;
}

void parse_press_script(const char*) { log_line("display", "--press: the press script is not implemented"); }

void display_mode_set(u32, u32, u32) {}

// perf_update in display/perf.cpp sets this on each call.
int perf_timing = 0;

#include "display/gpu.h"

// Any result but 0 tells run_shots in display/shots.cpp to go on without the GPU.
int gpu_init(SDL_Window*) {
    log_line("gpu", "the GPU renderer is not implemented");
    return -1;
}
void gpu_upload_frame(FrameRecord*) {}
void gpu_draw_frame(FrameRecord*, const DrawVertex*) {}
void gpu_read_present(u32*, int, int) {}
// Zero sizes give the caller an empty picture instead of unset values.
void gpu_read_display(u32*, int, int, int* width, int* height) {
    *width = 0;
    *height = 0;
}
