// High-resolution font: the game's texts drawn again with a TrueType or OpenType font at four
// times their size.
#pragma once
#include <stddef.h>

#include "runtime/types.h"

// Decides once whether a font is in use: KVORAN_FONT ("0" turns it off), else the first font
// file of the `fonts` folders. 1 when a font was found.
int font_init();
// font_init, then 1 when the font is in use.
int font_enabled();
// 1 and the path of the smallest-named ".ttf" or ".otf" file (by byte order) in folder.
int font_find(const char* folder, char* path, size_t size);

// A PSMT8 texture offered for redrawing: width x height indices and its 256 RGBA colours.
// When it shows a text canvas whose glyphs were recorded, returns a new RGBA picture (free()
// it) of 4 x width by 4 x height: the whole picture with rect[2] = 0, or, when the texture is
// as wide as the canvas, only rect = {x, y, w, h} of it with everything else background.
// Null when the texture is no recognised text.
u32* font_text_redraw(const u8* texels, u32 width, u32 height, const u32* palette, u32* out_width, u32* out_height,
                      u32 rect[4], u32* background);
