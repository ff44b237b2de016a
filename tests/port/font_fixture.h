// A synthetic game font in guest memory for the high-resolution font: the two glyph code
// tables, the "FJF" block of TIM2 glyph pictures, a text sprite and its canvas, and the guest
// blit (hook first, then the game's own drawing).
#pragma once
#include <vector>

#include "runtime/context.h"

namespace font_fixture {

inline const char* const DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline constexpr u32 TABLE_A = 0x00418A40, TABLE_B = 0x0041A240;
inline constexpr u32 FONT_BLOCK = 0x00300000;
inline constexpr u32 SPRITE = 0x00640000, CANVAS = 0x00650000, STRIDE = 128, CANVAS_H = 32;
inline constexpr u32 COLOUR = 2;
// Glyph numbers. Table A gives H, i, W (twice: as W, then as M) and Z; table B gives '!' and a
// second code for Z's glyph. G_NOCODE and G_BIG have no code.
enum : u32 { G_H = 0, G_I = 1, G_W = 2, G_NOCODE = 3, G_BIG = 4, G_BANG = 5, G_ZED = 7 };

u32 glyph_source(u32 glyph);
// Writes the tables, the font block with glyph pictures (16x22, G_BIG 19x19) and the sprite
// into guest memory (the European release's table addresses).
void install();
// The guest glyph blit: font_blit_hook with the blit's registers, then each non-zero pixel v
// written to the canvas as colour * 16 + v.
void blit(GuestContext* ctx, u32 glyph, s32 x, s32 y, u32 w = 16, u32 h = 22, u32 colour = COLOUR, u32 source = 0);
// "Hi!" in the canvas's first row of text.
void write_hi(GuestContext* ctx);
// The canvas as a texture of width x height indices (columns beyond the stride are 0).
std::vector<u8> texture(u32 width = STRIDE, u32 height = CANVAS_H);
// Palette entry i is index i with full alpha, entry 0 transparent black.
void palette(u32* out);

}  // namespace font_fixture
