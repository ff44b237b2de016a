// Widescreen setting, its file and the camera projection hook.
#include "port/widescreen.h"

#include <cstdio>

#include "gs/gs_thread.h"
#include "platform/platform.h"
#include "port/hooks.h"
#include "port/port_internal.h"
#include "runtime/fpu.h"
#include "runtime/host.h"
#include "runtime/log.h"

namespace {
// Keeps the widescreen setting and narrows the camera projection while it applies. The value is
// read once, from the environment or else a file, and cached; a toggle replaces the cached value
// and saves it. The projection hook also needs the GPU path to be in use.
s32 g_widescreen = -1;  // -1 until read

s32 read_setting() {
    int v = 0;
    if (port_env_int("KVORAN_WIDESCREEN", &v)) return v != 0;
    char line[8] = "1";
    char path[platform::PATH_CAPACITY];
    FILE* f = data_file_path(path, sizeof path, "widescreen") == 0 ? open_data_file(path, "display") : nullptr;
    if (f) {
        // A separate buffer, so a failed read of an empty file leaves the default "1" in place.
        char read[8];
        if (fgets(read, sizeof read, f)) snprintf(line, sizeof line, "%s", read);
        fclose(f);
    }
    return port_parse_int(line) != 0;
}
}  // namespace

int widescreen_setting() {
    s32 s = __atomic_load_n(&g_widescreen, __ATOMIC_RELAXED);
    if (s < 0) {
        s = read_setting();
        __atomic_store_n(&g_widescreen, s, __ATOMIC_RELAXED);
    }
    return s;
}

int widescreen_enabled() { return widescreen_setting() == 1 && __atomic_load_n(&g_gpu_path, __ATOMIC_RELAXED) != 0; }

void widescreen_toggle() {
    s32 s = widescreen_setting() ? 0 : 1;
    __atomic_store_n(&g_widescreen, s, __ATOMIC_RELAXED);
    char path[platform::PATH_CAPACITY];
    // The flip holds for this run even when there is no path to save it to.
    if (data_file_path(path, sizeof path, "widescreen") == 0) write_data_file(path, "display", s ? "1\n" : "0\n", 2);
    log_line("display", "widescreen %s", s ? "on" : "off");
}

// (4/3) / (16/9) = 0.75, so a value of 1.0 in f13 becomes 0.75.
void widescreen_fov_hook(GuestContext* ctx) {
    // 4:3 over 16:9 at the same height.
    if (widescreen_enabled()) ctx->fpr[13] = fmul(ctx->fpr[13], 0.75f);
}

void widescreen_reset() { g_widescreen = -1; }
