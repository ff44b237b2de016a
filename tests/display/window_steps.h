// What one F1 step gives on the desktop that the step was measured against: the size, or full
// screen where the desktop was read and the size does not fit on it. The display tests hold on
// whatever desktop their display has, not only on the 1920 x 1080 one of scripts/test.
#pragma once
#include "display/window.h"

inline WindowSetting step_on_desktop(WindowSetting size) {
    const WindowSetting d = g_window_desktop;
    const bool fits = d.width <= 0 || d.height <= 0 || (size.width <= d.width && size.height <= d.height);
    return fits ? size : WindowSetting{0, 0};
}
