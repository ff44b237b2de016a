/*
 * Opens the SDL window at a stored size or in full screen, steps it through a fixed series of
 * sizes, and puts user notices in its title. The size setting is read from the environment or a
 * data file before the window is created, and each step changes it, applies it to the window and
 * writes it back in the form the parser reads. Notices may come from other threads, so they are
 * stored under a mutex with a serial number, and the title changes only when the main thread picks
 * them up.
 */
#include "display/window.h"

#include <SDL3/SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/platform.h"
#include "runtime/host.h"
#include "runtime/log.h"

// Stays in force when neither the environment nor the file gives an accepted text.
WindowSetting g_window_setting = {1920, 1080};
WindowSetting g_window_desktop;

// Only the start of the text has to match, so the newline that ends a saved line does no harm. A
// rejected text leaves the setting as it was.
int parse_window_size(const char* text) {
    if (!text) return 0;
    if (strncmp(text, "full", 4) == 0) {
        g_window_setting = {0, 0};
        return 1;
    }
    // "%dx%d", read with strtol so that an overlong number cannot overflow.
    char* end;
    long w = strtol(text, &end, 10);
    if (end == text || *end != 'x') return 0;
    const char* h_text = end + 1;
    long h = strtol(h_text, &end, 10);
    if (end == h_text) return 0;
    // The range is checked while the values are still long: strtol clamps an overlong number to
    // the limit of long, which fails here before the cast to s32.
    if (w < 320 || w > 16384 || h < 240 || h > 16384) return 0;
    g_window_setting = {(s32)w, (s32)h};
    return 1;
}

void load_window_setting() {
    const char* env = getenv("KVORAN_WINDOW");
    // A rejected environment value falls through to the file.
    if (env && parse_window_size(env)) return;
    char path[platform::PATH_CAPACITY];
    if (data_file_path(path, sizeof path, "window") != 0) return;
    FILE* f = open_data_file(path, "display");
    if (!f) return;
    char line[32];
    if (fgets(line, sizeof line, f)) parse_window_size(line);
    fclose(f);
}

namespace {
const char k_title[] = "Astreon: The Nocthar";

// The last user notice, from any thread, for the window's title on the main thread.
struct WindowNotice {
    std::mutex mutex;
    char text[512];
    // 0 until the first notice arrives.
    std::atomic<u32> serial;
    // The main thread's: the notice the title carries, and the window's id (a new window may
    // take a closed one's address).
    u32 shown;
    SDL_WindowID shown_on;
};
WindowNotice g_notice;
}  // namespace

void window_notice(const char* text) {
    std::lock_guard<std::mutex> hold(g_notice.mutex);
    snprintf(g_notice.text, sizeof g_notice.text, "%s", text);
    // Raised after the text is written and under the same lock, so whoever sees the new serial and
    // then takes the lock finds that text or a later one.
    g_notice.serial.fetch_add(1);
}

void window_show_notice(SDL_Window* window) {
    // Read before the text is copied: a notice that arrives in between leaves an older serial in
    // `shown`, so the next call sets the title again instead of missing it.
    u32 serial = g_notice.serial.load();
    SDL_WindowID id = window ? SDL_GetWindowID(window) : 0;
    if (id == 0 || serial == 0 || (serial == g_notice.shown && id == g_notice.shown_on)) return;
    // Room for the title, " - " and the longest notice, so nothing is cut off.
    char title[sizeof k_title + 3 + sizeof g_notice.text];
    {
        std::lock_guard<std::mutex> hold(g_notice.mutex);
        snprintf(title, sizeof title, "%s - %s", k_title, g_notice.text);
    }
    SDL_SetWindowTitle(window, title);
    g_notice.shown = serial;
    g_notice.shown_on = id;
}

SDL_Window* create_window() {
    load_window_setting();
    bool full = g_window_setting.width == 0;
    SDL_Window* w = SDL_CreateWindow(k_title, full ? 1920 : g_window_setting.width,
                                     full ? 1080 : g_window_setting.height, SDL_WINDOW_RESIZABLE);
    if (w && full) SDL_SetWindowFullscreen(w, true);
    return w;
}

// The limits are the steps' own pixel counts, so an exact step moves on to the next: 1920x1080 has
// 2073600 pixels, which is not below 2073600, and gives 2560x1440. On a 1920x1080 desktop that is
// too large and becomes full screen, from which the next step is 1280x720. An odd size such as
// 1000x1000 goes to the first step with more pixels, 1600x900.
WindowSetting next_window_step(WindowSetting c, s32 desktop_w, s32 desktop_h) {
    static const WindowSetting k_steps[5] = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160}};
    WindowSetting next;
    if (c.width == 0) {
        next = k_steps[0];
    } else {
        s64 pixels = (s64)c.width * c.height;
        if (pixels < 921600) next = k_steps[0];
        else if (pixels < 1440000) next = k_steps[1];
        else if (pixels < 2073600) next = k_steps[2];
        else if (pixels < 3686400) next = k_steps[3];
        else if (pixels < 8294400) next = k_steps[4];
        else next = {0, 0};
    }
    // A window larger than the desktop becomes full screen.
    if (next.width && desktop_w > 0 && desktop_h > 0 && (next.width > desktop_w || next.height > desktop_h)) next = {0, 0};
    return next;
}

bool window_desktop_size(SDL_Window* window, s32* width, s32* height) {
    *width = *height = 0;
    if (!window) return false;
    SDL_DisplayID display = SDL_GetDisplayForWindow(window);
    if (!display) return false;
    // For a window that lies on no display SDL names the nearest one: a guess, not the window's.
    SDL_Rect bounds;
    int x, y, w, h;
    if (!SDL_GetDisplayBounds(display, &bounds) || !SDL_GetWindowPosition(window, &x, &y) ||
        !SDL_GetWindowSize(window, &w, &h))
        return false;
    // The centre decides: a 200 wide window at x = 1900 has its centre at 2000, outside a display
    // that spans 0 to 1919, and is refused.
    SDL_Point centre = {x + w / 2, y + h / 2};
    if (!SDL_PointInRect(&centre, &bounds)) return false;
    const SDL_DisplayMode* m = SDL_GetDesktopDisplayMode(display);
    if (!m || m->w <= 0 || m->h <= 0) return false;
    *width = m->w;
    *height = m->h;
    return true;
}

void cycle_window_size(SDL_Window* window) {
    s32 dw, dh;
    // The result can be ignored because a failure leaves 0 x 0, which turns off the desktop limit
    // in next_window_step.
    window_desktop_size(window, &dw, &dh);
    g_window_desktop = {dw, dh};
    g_window_setting = next_window_step(g_window_setting, dw, dh);
    if (g_window_setting.width == 0) {
        SDL_SetWindowFullscreen(window, true);
    } else {
        // Full screen is left first, so that the size and position are meant for an ordinary
        // window.
        SDL_SetWindowFullscreen(window, false);
        SDL_SetWindowSize(window, g_window_setting.width, g_window_setting.height);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    char path[platform::PATH_CAPACITY];
    // Without a path the new size still holds for this run. At the next start an accepted
    // KVORAN_WINDOW takes precedence over what is saved here.
    if (data_file_path(path, sizeof path, "window") == 0) {
        char line[32];
        int n = g_window_setting.width == 0 ? snprintf(line, sizeof line, "full\n")
                                            : snprintf(line, sizeof line, "%dx%d\n", g_window_setting.width, g_window_setting.height);
        write_data_file(path, "display", line, (size_t)n);
    }
    if (g_window_setting.width == 0) log_line("display", "full screen");
    else log_line("display", "window %dx%d", g_window_setting.width, g_window_setting.height);
}
