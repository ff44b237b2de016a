// The high-resolution font's shared state: the recorded glyph blits of each text canvas and
// what the redraw keeps with them. Guarded by the font mutex.
#pragma once
#include <mutex>

#include "runtime/types.h"

inline constexpr u32 FONT_GLYPHS = 1693;
inline constexpr u32 CANVAS_RECORDS = 48;
inline constexpr u32 CANVAS_GLYPHS = 512;
inline constexpr u32 GLYPH_MAX_AREA = 353;

struct GlyphRecord {
    u32 position;  // y * stride + 2 * x: the canvas byte of the glyph's first pixel
    u16 width;
    u16 height;
    u16 glyph;
    u16 code;
    u8 colour;  // palette row 0-15
    u8 pixels[(GLYPH_MAX_AREA + 1) / 2];  // 4 bits each, low nibble first, rows of width / 2 bytes
};
static_assert(sizeof(GlyphRecord) == 192, "192-byte glyph records");

struct CanvasRecord {
    u32 buffer;  // guest address, 0 free
    u32 stride;
    u32 stamp;
    u32 count;
    GlyphRecord* glyphs;  // CANVAS_GLYPHS, allocated on first use
    // Kept by the redraw.
    u64 redraw_key;
    u8* picture;  // (x1 - x0) * (y1 - y0) indices
    s32 x0, y0, x1, y1;
    u64 fill_key;
    u64 canvas_hash;
};

struct FontState {
    s32 state;  // -1 undecided, 0 no font, 1 font found
    char path[1024];
    u16 glyph_code[FONT_GLYPHS];
    s32 codes_built;
    u32 fjf_block;
    s32 debug;  // -1 until read
    CanvasRecord current[CANVAS_RECORDS];
    CanvasRecord previous[CANVAS_RECORDS];
    u32 stamp;
};
extern FontState g_font;
extern std::mutex g_font_mutex;

int font_debug_on();
void font_redraw_reset();
