// Stands in for the back half of the GS side until it is built: no software rasterizer (the
// software path draws nothing), no recording and no replay.
#include "gs/frame.h"
#include "gs/gs_replay.h"
#include "gs/raster.h"
#include "runtime/log.h"

int gs_replay(const char* file, int) {
    log_line("gsrec", "%s: GS replay is not implemented", file);
    return 1;
}

void gsrec_capture(u32, u32, const u8*, u32) {}
void gsrec_tick() {}

u32 gs_texture_function(u32, u32 colour, f32, f32, f32, u32, u32) { return colour; }

static void raster_not_implemented() {
    static bool logged;
    if (!logged) {
        logged = true;
        log_line("gs", "the software rasterizer is not implemented: nothing is drawn");
    }
}

void gs_draw_pixel(u32, s32, s32, u32, u32) { raster_not_implemented(); }
void gs_draw_line(u32) { raster_not_implemented(); }
void gs_draw_triangle(u32) { raster_not_implemented(); }
