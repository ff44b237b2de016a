// Software display readout: the displayed rectangle and the whole of local memory as RGBA
// pictures, for the display's software path and for shots.
#pragma once
#include "runtime/types.h"

// Writes the displayed rectangle as RGBA words (alpha 0xFF), at most max_width x max_height,
// rows packed; stores the size used. 0.
int gs_read_display(u32* pixels, s32 max_width, s32 max_height, s32* width, s32* height);
// Writes local memory as 1024 x 1024 PSMCT32 pixels with alpha 0xFF.
void gs_read_vram(u32* pixels);
