// The window and its `window` setting (a size or full screen), and the F1 size steps.
#pragma once
#include "runtime/types.h"

struct SDL_Window;

// Width 0 (and height 0) means full screen.
struct WindowSetting {
    s32 width, height;
};
extern WindowSetting g_window_setting;
// The desktop that the last F1 step was measured against: 0 x 0 when it could not be read, and
// then no step became full screen.
extern WindowSetting g_window_desktop;

// 1 when the text was accepted and the setting changed, 0 when rejected.
int parse_window_size(const char* text);
// From KVORAN_WINDOW, else from the `window` file in the data folder.
void load_window_setting();
SDL_Window* create_window();
// A notice for the user (user_notice's hook, any thread): the window's title carries it from the
// next display pass on.
void window_notice(const char* text);
// Main thread: puts the last notice into the title of `window` when it does not carry it yet.
void window_show_notice(SDL_Window* window);
// The F1 action: the next size step, saved to the `window` file.
void cycle_window_size(SDL_Window* window);
// The desktop size of the window's display; false, and 0 x 0, when there is no window, its
// display is not known or the display's desktop mode cannot be read.
bool window_desktop_size(SDL_Window* window, s32* width, s32* height);
// The step after `current` on a desktop of desktop_w x desktop_h (0 x 0 when unknown).
WindowSetting next_window_step(WindowSetting current, s32 desktop_w, s32 desktop_h);
