/*
 * Builds a small game font directly in guest RAM and plays the game's part in drawing text with
 * it. install has to run first, because blit reads the glyph pictures and the sprite that it
 * writes. Each blit passes through the hook and then changes the canvas, and texture copies that
 * canvas out as the input for a redraw.
 */
#include "tests/port/font_fixture.h"

#include <cstring>

#include "port/hooks.h"
#include "runtime/guest.h"
#include "runtime/memory.h"

namespace font_fixture {

namespace {
void w8(u32 a, u8 v) { g_ram[a] = v; }
void w16(u32 a, u16 v) { memcpy(g_ram + a, &v, 2); }
void w32(u32 a, u32 v) { memcpy(g_ram + a, &v, 4); }
// Glyphs lie 0x100 bytes apart: a 64-byte header and 16 * 22 / 2 = 176 bytes of pixels fit. The
// first starts at 0x8000, past the offset table, which ends at 8 + 4 * 1693 = 6780.
u32 glyph_offset(u32 glyph) { return 0x8000 + glyph * 0x100; }

// A 4-bit glyph picture: a frame of 15s with a soft 8 inside, different per glyph.
void put_glyph_pixels(u32 glyph, u32 w, u32 h) {
    u32 src = glyph_source(glyph);
    auto value = [&](u32 j, u32 k) -> u32 {
        if (j < 2 || j >= h - 2 || k < 2 || k >= w - 2) return 0;
        if (j == 2 || j == h - 3 || k == 2 || k == w - 3) return 15;
        return (k + j + glyph) % 5 == 0 ? 8 : 0;
    };
    // The even column goes in the low four bits. At width 19 a row is 9 bytes, so its last, empty
    // column spills into the next row's first byte, which that row then rewrites.
    for (u32 j = 0; j < h; ++j)
        for (u32 k = 0; k < w; k += 2) w8(src + j * (w / 2) + k / 2, (u8)(value(j, k) | value(j, k + 1) << 4));
}
}  // namespace

u32 glyph_source(u32 glyph) { return FONT_BLOCK + glyph_offset(glyph) + 64; }

void install() {
    const u16 a[][2] = {{'H', G_H}, {'i', G_I}, {'W', G_W}, {'M', G_W}, {'Z', G_ZED}};
    w16(TABLE_A, 5);
    for (u32 j = 0; j < 5; ++j) {
        w16(TABLE_A + 4 * (j + 1), a[j][0]);
        w16(TABLE_A + 4 * (j + 1) + 2, a[j][1]);
    }
    // Table B's glyph numbers count after table A's five records.
    const u16 b[][2] = {{'!', G_BANG}, {'Q', G_ZED}};
    // G_BANG is stored as 5 - 5 = 0 and G_ZED as 7 - 5 = 2.
    w16(TABLE_B, 2);
    for (u32 j = 0; j < 2; ++j) {
        w16(TABLE_B + 4 * (j + 1), b[j][0]);
        w16(TABLE_B + 4 * (j + 1) + 2, (u16)(b[j][1] - 5));
    }
    w32(FONT_BLOCK, 0x00464A46);
    w32(FONT_BLOCK + 4, 1693);
    for (u32 g = 0; g < 1693; ++g) {
        w32(FONT_BLOCK + 8 + 4 * g, glyph_offset(g));
        if (g < 8) w32(FONT_BLOCK + glyph_offset(g), 0x324D4954);
    }
    for (u32 g = 0; g < 8; ++g) put_glyph_pixels(g, 16, 22);
    put_glyph_pixels(G_BIG, 19, 19);
    w32(SPRITE + 372, CANVAS);
    w32(SPRITE + 392, STRIDE);
}

void blit(GuestContext* ctx, u32 glyph, s32 x, s32 y, u32 w, u32 h, u32 colour, u32 source) {
    if (!source) source = glyph_source(glyph);
    guest::set_reg(ctx, A0, SPRITE);
    guest::set_reg(ctx, A1, source);
    guest::set_reg(ctx, A2, (u32)x);
    guest::set_reg(ctx, A3, (u32)y);
    guest::set_reg(ctx, T0, w);
    guest::set_reg(ctx, T1, h);
    guest::set_reg(ctx, T2, colour | 0x30);  // only the low four bits count
    // The hook must see the canvas as it was before this glyph.
    font_blit_hook(ctx);
    if (!guest_is_ram(source) || (source & 0x1FFFFFF) + w * h / 2 > GUEST_RAM_SIZE) return;
    for (u32 j = 0; j < h; ++j)
        for (u32 k = 0; k < w; ++k) {
            u32 v = (g_ram[(source & 0x1FFFFFF) + j * (w / 2) + k / 2] >> ((k & 1) * 4)) & 15;
            // Here x counts pairs of pixels: (2, 4) starts at byte 4 * 128 + 4 = 516.
            if (v) w8(CANVAS + (u32)y * STRIDE + 2 * (u32)x + j * STRIDE + k, (u8)(colour * 16 + v));
        }
}

void write_hi(GuestContext* ctx) {
    blit(ctx, G_H, 2, 4);
    blit(ctx, G_I, 10, 4);
    blit(ctx, G_BANG, 18, 4);
}

std::vector<u8> texture(u32 width, u32 height) {
    std::vector<u8> t(width * height, 0);
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < STRIDE && x < width; ++x) t[y * width + x] = g_ram[CANVAS + y * STRIDE + x];
    return t;
}

void palette(u32* out) {
    for (u32 i = 0; i < 256; ++i) out[i] = i ? 0xFF000000u | i : 0;
}

}  // namespace font_fixture
