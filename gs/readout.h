// Software display readout: the displayed rectangle and the whole local memory as pictures.
#pragma once
#include "runtime/types.h"

// The rectangle the display registers show, as RGBA words with alpha 0xFF, rows packed; pixels
// holds max_width x max_height. Returns 0.
int gs_read_display(u32* pixels, u32 max_width, u32 max_height, u32* width, u32* height);
// All of local memory as a 1024 x 1024 PSMCT32 picture, alpha 0xFF.
void gs_read_vram(u32* pixels);
// GIF tags read since start.
u64 gs_gif_tag_count();
