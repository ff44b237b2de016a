// The main thread's display loop: SDL events and the function keys, input, frame records from
// the GS side uploaded and drawn with interpolation between the two newest, presentation; or
// the software path that shows the display rectangle read out of GS local memory.
#include <SDL3/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/movie.h"
#include "display/display.h"
#include "display/display_internal.h"
#include "display/gpu.h"
#include "display/input.h"
#include "display/perf.h"
#include "display/window.h"
#include "gs/frame.h"
#include "gs/gs_thread.h"
#include "gs/local_memory.h"
#include "gs/readout.h"
#include "platform/platform.h"
#include "port/options.h"
#include "port/widescreen.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"

u32* display_picture() {
    static u32* picture = (u32*)calloc(PICTURE_SIDE * PICTURE_SIDE, 4);
    if (!picture) fatal(nullptr, "no memory for the 4 MiB picture buffer");
    return picture;
}

u64 smooth_period(u64 period, u64 dt) {
    if (dt > 100000000) dt = 100000000;
    if (dt < 5000000) dt = 5000000;
    return (3 * period + dt) / 4;
}

u32 interpolate_frame(const FrameRecord* n, const FrameRecord* o, f32 f, DrawVertex* out) {
    if (n->vertex_count) memcpy(out, n->vertices, (size_t)n->vertex_count * sizeof(DrawVertex));
    u32 blended = 0;
    u32 draws = n->draw_count < o->draw_count ? n->draw_count : o->draw_count;
    for (u32 i = 0; i < draws; ++i) {
        const DrawEntry& dn = n->draws[i];
        const DrawEntry& d_o = o->draws[i];
        if (dn.vertex_count != d_o.vertex_count || dn.fbp != d_o.fbp || dn.tme != d_o.tme ||
            (dn.texture < -1) != (d_o.texture < -1))
            continue;
        u32 count = dn.vertex_count;
        if (dn.first_vertex > n->vertex_count || count > n->vertex_count - dn.first_vertex) continue;
        if (d_o.first_vertex > o->vertex_count || count > o->vertex_count - d_o.first_vertex) continue;
        const DrawVertex* vn = n->vertices + dn.first_vertex;
        const DrawVertex* vo = o->vertices + d_o.first_vertex;
        // A vertex that jumped is a different object, not motion.
        bool jumped = false;
        for (u32 k = 0; k < count && !jumped; ++k)
            jumped = fabsf(vn[k].x - vo[k].x) > 80.0f || fabsf(vn[k].y - vo[k].y) > 80.0f;
        if (jumped) continue;
        DrawVertex* v = out + dn.first_vertex;
        for (u32 k = 0; k < count; ++k) {
            v[k].x = vo[k].x + (vn[k].x - vo[k].x) * f;
            v[k].y = vo[k].y + (vn[k].y - vo[k].y) * f;
            v[k].z = vo[k].z + (vn[k].z - vo[k].z) * f;
        }
        ++blended;
    }
    return blended;
}

int display_end_status(int signal) {
    fprintf(stderr, "%s: the run ends\n", platform::signal_name(signal));
    return 128 + signal;
}

namespace {

// The window system's connection is gone: no window is left to close, nor SDL to quit over it.
[[noreturn]] void end_without_display(const char* what) {
    fprintf(stderr, "the connection to %s is lost: the run ends\n", what);
    platform::end_process(1, "the lost display");
}

// Xlib's own answer to a lost connection ends the process with exit(1), from inside whichever of
// its calls met it; this one says so and ends the run as end_without_display does.
int x_connection_lost(void*) {
    const char* display = getenv("DISPLAY");
    char what[128];
    snprintf(what, sizeof what, "the X server%s%s", display && *display ? " " : "", display ? display : "");
    end_without_display(what);
}

// SDL's X11 video answers a lost connection through Xlib's handler; the handler is Xlib's to
// set, in the library SDL loaded.
void watch_display_connection() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || strcmp(driver, "x11") != 0) return;
    using IoErrorHandler = int (*)(void*);
    void* set = platform::loaded_library_symbol("libX11.so.6", "XSetIOErrorHandler");
    if (set) reinterpret_cast<IoErrorHandler (*)(IoErrorHandler)>(set)(x_connection_lost);
    else log_line("display", "no XSetIOErrorHandler in the X library SDL uses: a lost X server ends the run as Xlib does");
}

// SDL's Wayland video answers a lost connection with a quit, as it does a closed window: the
// display's error tells them apart.
bool wayland_connection_lost(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || strcmp(driver, "wayland") != 0) return false;
    void* display = SDL_GetPointerProperty(SDL_GetWindowProperties(window), SDL_PROP_WINDOW_WAYLAND_DISPLAY_POINTER, nullptr);
    void* get_error = platform::loaded_library_symbol("libwayland-client.so.0", "wl_display_get_error");
    return display && get_error && reinterpret_cast<int (*)(void*)>(get_error)(display) != 0;
}

// A closed window ends the process at once: the game's threads are still at work. The quick
// exit's handlers complete what the run wrote (the WAV dump, a GS recording cut short); the watch
// bounds the end from the close on, SDL's own quit included, as a signal's ask bounds it.
[[noreturn]] void quit_now(SDL_Window* window) {
    if (wayland_connection_lost(window)) end_without_display("the Wayland compositor");
    platform::bound_the_end(0, "its window's close");
    SDL_Quit();
    platform::end_process(0, "its window's close");
}

// SIGINT and SIGTERM end the run as a closed window does, with a line and the signal's status.
void end_if_asked() {
    const int signal = platform::end_signal();
    if (!signal) return;
    const int status = display_end_status(signal);
    SDL_Quit();
    platform::end_process(status, "its signal");
}

// SDL's video is up: its connection is watched from here on, so that a display lost while the
// window or the GPU device is made ends the run as one lost later does.
bool display_init() {
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) {
        fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return false;
    }
    watch_display_connection();
    return true;
}

// Once the window is up: the exit guard placed ahead of what the window system's and the GPU's
// libraries registered to run at exit as they were loaded.
int display_ready() {
    platform::renew_exit_guard();
    return 0;
}

void shift_window(DisplayLoop* l, FrameRecord* p) {
    frame_record_free(l->previous);
    l->previous = l->newest;
    l->newest = p;
}

}  // namespace

void display_video_hints() {
#ifndef _WIN32
    // Without a runtime folder no Wayland compositor can be reached, and trying prints an error:
    // offer SDL its other video drivers in its own order. SDL_VIDEO_DRIVER, when set, still wins.
    if (getenv("XDG_RUNTIME_DIR") || getenv("WAYLAND_DISPLAY")) return;
    char list[256] = "";
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || !strcmp(name, "wayland") || !strcmp(name, "offscreen") || !strcmp(name, "dummy") || !strcmp(name, "evdev"))
            continue;
        if (strlen(list) + strlen(name) + 2 > sizeof list) break;
        if (list[0]) strcat(list, ",");
        strcat(list, name);
    }
    if (list[0]) SDL_SetHintWithPriority(SDL_HINT_VIDEO_DRIVER, list, SDL_HINT_DEFAULT);
#endif
}

int display_start(DisplayLoop* l) {
    *l = DisplayLoop{};
    const char* interp = getenv("KVORAN_INTERP");
    l->interpolate = !(interp && atoi(interp) == 0);
    l->period_ns = 20000000;
    display_video_hints();
    if (g_gpu_path) {
        if (!display_init()) return 1;
        l->window = create_window();
        if (l->window && gpu_init(l->window) == 0) {
            l->gpu = true;
            return display_ready();
        }
        if (l->window) SDL_DestroyWindow(l->window);
        l->window = nullptr;
        fprintf(stderr, "GPU renderer unavailable, using the software one\n");
        g_gpu_path = 0;
    }
    // The first initialisation still holds: SDL counts them, so this one only adds a reference.
    if (!display_init()) return 1;
    l->window = create_window();
    if (l->window) l->renderer = SDL_CreateRenderer(l->window, nullptr);
    if (!l->renderer) log_line("display", "no renderer: %s", SDL_GetError());
    return display_ready();
}

void display_gpu_pass(DisplayLoop* l) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_EVENT_QUIT) quit_now(l->window);
        gamepad_event(&e);
        if (e.type != SDL_EVENT_KEY_DOWN) continue;
        bool repeat = e.key.repeat;
        switch (e.key.scancode) {
        case SDL_SCANCODE_F1:
            if (!repeat) cycle_window_size(l->window);
            break;
        case SDL_SCANCODE_F2:
            if (!repeat) widescreen_toggle();
            break;
        case SDL_SCANCODE_F3: g_perf_overlay = !g_perf_overlay; break;
        case SDL_SCANCODE_F4: gpu_set_vsync(!gpu_vsync_on()); break;
        default: break;
        }
        if (!repeat) options_key((int)e.key.scancode);
    }
    end_if_asked();
    window_show_notice(l->window);
    input_poll();

    u32 v = vblank_count();
    if (v != l->last_vblank) {
        frame_close_stale();
        perf_update();
        if (g_gpu_path) options_overlay_update();
        if (v - l->last_overlay_refresh > 24) {
            l->last_overlay_refresh = v;
            perf_overlay_refresh();
        }
        l->last_vblank = v;
    }
    int changed = movie_overlay_update();
    u64 now = SDL_GetTicksNS();

    if (FrameRecord* p = frame_queue_pop()) {
        // Every queued frame is uploaded in order (their texture events must reach the GPU in
        // order); only the newest is drawn.
        gpu_upload_frame(p);
        ++l->uploaded;
        if (l->newest) l->period_ns = smooth_period(l->period_ns, now - l->arrival_ns);
        shift_window(l, p);
        while (FrameRecord* q = frame_queue_pop()) {
            gpu_upload_frame(q);
            ++l->uploaded;
            l->period_ns = smooth_period(l->period_ns, 0);
            shift_window(l, q);
        }
        l->arrival_ns = now;
        l->settled = false;
    } else {
        l->settled = l->settled && !changed;
    }

    if (!l->newest) {
        SDL_Delay(1);
        return;
    }
    f32 f = (f32)(now - l->arrival_ns) / (f32)l->period_ns;
    if (l->previous && l->interpolate && f < 1.0f) {
        const FrameRecord* n = l->newest;
        if (n->vertex_count > l->blended_capacity) {
            u32 want = n->vertex_count * 2;
            DrawVertex* grown = (DrawVertex*)realloc(l->blended, (size_t)want * sizeof(DrawVertex));
            if (!grown) fatal(nullptr, "no memory for %u interpolated vertices", want);
            l->blended = grown;
            l->blended_capacity = want;
        }
        interpolate_frame(n, l->previous, f, l->blended);
        gpu_draw_frame(n, l->blended);
        ++l->interpolated;
    } else if (l->settled) {
        SDL_Delay(1);
        return;
    } else {
        gpu_draw_frame(l->newest, nullptr);
        l->settled = true;
    }
    gpu_present();
    ++l->drawn;
    ++g_displayed_frames;
}

void display_soft_pass(DisplayLoop* l) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_EVENT_QUIT) quit_now(l->window);
        gamepad_event(&e);
        if (e.type != SDL_EVENT_KEY_DOWN) continue;
        if (e.key.scancode == SDL_SCANCODE_F1 && !e.key.repeat) cycle_window_size(l->window);
        else if (e.key.scancode == SDL_SCANCODE_F3) g_perf_overlay = !g_perf_overlay;
    }
    end_if_asked();
    window_show_notice(l->window);
    input_poll();
    u32 v = vblank_count();
    if (v == l->last_shown) {
        SDL_Delay(2);
        return;
    }
    u32* picture = display_picture();
    s32 w = 0, h = 0;
    u32 serial = l->movie_serial;
    if (movie_frame_get((u8*)picture, PICTURE_SIDE * PICTURE_SIDE, &w, &h, &serial)) {
        // An unchanged movie picture is still in the buffer from the pass that copied it.
        if (serial != l->movie_serial) {
            l->movie_serial = serial;
            l->movie_w = w;
            l->movie_h = h;
        }
        w = l->movie_w;
        h = l->movie_h;
    } else {
        l->movie_serial = 0;
        u32 rw = 0, rh = 0;
        gs_read_display(picture, PICTURE_SIDE, PICTURE_SIDE, &rw, &rh);
        w = (s32)rw;
        h = (s32)rh;
    }
    SDL_Renderer* r = l->renderer;
    if (!r) {
        l->last_shown = v;
        SDL_Delay(2);
        return;
    }
    if (w > 0 && h > 0) {
        if (!l->texture || w != l->texture_w || h != l->texture_h) {
            if (l->texture) SDL_DestroyTexture(l->texture);
            l->texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
            l->texture_w = w;
            l->texture_h = h;
        }
        if (l->texture) SDL_UpdateTexture(l->texture, nullptr, picture, w * 4);
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    int W = 0, H = 0;
    SDL_GetCurrentRenderOutputSize(r, &W, &H);
    f32 pw, ph;
    if (3 * W < 4 * H) {
        pw = (f32)W;
        ph = 3.0f * (f32)W / 4.0f;
    } else {
        ph = (f32)H;
        pw = 4.0f * (f32)H / 3.0f;
    }
    SDL_FRect dst{((f32)W - pw) / 2.0f, ((f32)H - ph) / 2.0f, pw, ph};
    if (l->texture && w > 0 && h > 0) SDL_RenderTexture(r, l->texture, nullptr, &dst);
    perf_update();
    if (g_perf_overlay && g_perf_lines[0][0]) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 170);
        SDL_FRect box{4, 4, 456, 48};
        SDL_RenderFillRect(r, &box);
        SDL_SetRenderDrawColor(r, 255, 255, 0, 255);
        for (int i = 0; i < 4; ++i) SDL_RenderDebugText(r, 8, (float)(8 + 10 * i), g_perf_lines[i]);
    }
    SDL_RenderPresent(r);
    ++g_displayed_frames;
    l->last_shown = v;
}

void display_stop(DisplayLoop* l) {
    frame_record_free(l->newest);
    frame_record_free(l->previous);
    l->newest = l->previous = nullptr;
    free(l->blended);
    l->blended = nullptr;
    l->blended_capacity = 0;
    if (l->texture) SDL_DestroyTexture(l->texture);
    if (l->renderer) SDL_DestroyRenderer(l->renderer);
    l->texture = nullptr;
    l->renderer = nullptr;
}

int display_loop() {
    static DisplayLoop loop;
    if (display_start(&loop) != 0) return 1;
    if (loop.gpu)
        for (;;) display_gpu_pass(&loop);
    for (;;) display_soft_pass(&loop);
}
