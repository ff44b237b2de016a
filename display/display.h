// The display: the window and its input (keyboard, gamepads, the --press script), the GPU renderer
// that draws the frame records, the software path, the overlays and presentation, the
// performance overlay and the --shot runner. Start-up hands the main thread to its loop or to the
// shot runner; it takes the finished frames from the GS side.
#pragma once
#include <cstddef>

#include "runtime/types.h"

// Gives the EE kernel SetGsCrt's display mode, and user notices the window's title. Start-up
// calls it once; tests call it for what they run; a second call changes nothing.
void display_connect();

int display_loop();
// Before the game starts: what the shots of run_shots need from its vertical blanks.
void prepare_shots(const s32* list, int count);
int run_shots(const s32* list, int count);
// Reads the --press script into the press table: 0, or -1 when it holds no entry or an entry it
// cannot read, which is then copied into bad (empty when there is none).
int parse_press_script(const char* script, char* bad, size_t bad_size);

// SetGsCrt's display mode (the GPU path keeps its own timing: nothing to do).
void display_mode_set(u32 interlace, u32 mode, u32 field);

