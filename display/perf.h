// Performance overlay: four text lines about once a second, and KVORAN_PERF_LOG.
#pragma once
#include "runtime/types.h"

// Shown (1) or hidden (0); F3 flips it.
extern int g_perf_overlay;
// Pictures presented so far, the overlay's "display fps".
extern u32 g_displayed_frames;
// The four lines, empty before the first full second.
extern char g_perf_lines[4][96];
// The clock the figures are measured by: the host's monotonic clock; tests set their own.
extern s64 (*g_perf_clock)();

// Once per new vertical blank (display loop, both paths, and the --shot runner).
void perf_update();
// The overlay's picture for the GPU renderer: the four lines on a translucent box, or none
// while the overlay is hidden.
void perf_overlay_refresh();
// Back to the state before the first call (tests).
void perf_reset();
