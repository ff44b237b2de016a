// Display loop, shot runner and the press script: what start-up hands the main thread to.
#pragma once
#include <cstddef>

#include "runtime/types.h"

int display_loop();
int run_shots(const s32* list, int count);
// Reads the --press script into the press table: 0, or -1 when it holds no entry or an entry it
// cannot read, which is then copied into bad (empty when there is none).
int parse_press_script(const char* script, char* bad, size_t bad_size);

// SetGsCrt's display mode (the GPU path keeps its own timing: nothing to do).
void display_mode_set(u32 interlace, u32 mode, u32 field);

// 1 while the performance overlay is shown or KVORAN_PERF_LOG is set: the GIF paths and the VU1
// run driver time their work only then.
extern int perf_timing;
