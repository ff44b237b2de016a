/*
 * Turns GS local memory into opaque RGBA pictures, either of the rectangle the display registers
 * select or of the whole memory. Both readers hold the GS memory lock while they read pixels. They
 * share one row routine for 32-bit-class words; 16-bit and indexed formats go through the
 * per-pixel read.
 */
#include "gs/readout.h"

#include "gs/gif.h"
#include "gs/local_memory.h"
#include "runtime/memory.h"

namespace {

// One row of a 32-bit-class buffer from (x0, y): the word's low 24 bits, opaque.
void row_words(u32* out, u32 bp, u32 bw, u32 x0, u32 y, u32 width) {
    const u32* words = (const u32*)g_gs_local;
    const u16* t = g_gs_layout.t32[0][y & 31];
    for (u32 i = 0; i < width; ++i) {
        u32 x = x0 + i;
        u32 page = x / 64 + bw * (y / 32);
        // A page is 32 blocks of 64 words; with bw 10 and bp 0, pixel (70, 0) is word 2048 + t[6].
        // The mask wraps addresses at 4 MiB.
        out[i] = (words[((page * 32 + bp) * 64 + t[x & 63]) & 0xFFFFF] & 0xFFFFFF) | 0xFF000000u;
    }
}

}  // namespace

int gs_read_display(u32* pixels, u32 max_width, u32 max_height, u32* width, u32* height) {
    gs_memory_lock();
    // Circuit 2 wins whenever its bit is set; otherwise circuit 1 is read without checking its own
    // bit.
    bool circuit2 = (gs_priv_read(0x12000000) >> 1) & 1;
    u64 dispfb = gs_priv_read(circuit2 ? 0x12000090 : 0x12000070);
    u64 display = gs_priv_read(circuit2 ? 0x120000A0 : 0x12000080);
    u32 fbp = (u32)dispfb & 0x1FF, fbw = (u32)(dispfb >> 9) & 0x3F, psm = (u32)(dispfb >> 15) & 0x1F;
    u32 dbx = (u32)(dispfb >> 32) & 0x7FF, dby = (u32)(dispfb >> 43) & 0x7FF;
    u32 magh = (u32)(display >> 23) & 0xF, dw = (u32)(display >> 32) & 0xFFF, dh = (u32)(display >> 44) & 0x7FF;
    u32 w = 640, h = 448, bw = 10;
    // Guards against a zero width; dw 2559 with magh 3 gives 2560 / 4 = 640.
    if (fbw != 0 && dw + 1 >= magh + 1) {
        w = (dw + 1) / (magh + 1);
        h = dh + 1;
        bw = fbw;
    }
    w = w < max_width ? w : max_width;
    h = h < max_height ? h : max_height;
    u32 bp = fbp * 32;
    for (u32 y = 0; y < h; ++y) {
        // Rows are packed at the clamped width, not max_width.
        u32* row = pixels + (u64)y * w;
        u32 gy = dby + y;
        switch (psm) {
        case PSMCT16:
        case PSMCT16S:
        case PSMT8:
        case PSMT8H:
        case PSMT4:
            for (u32 x = 0; x < w; ++x) {
                u32 p = gs_pixel_read(bp, bw, psm, dbx + x, gy);
                // Five-bit channels move to the top of each byte, so full intensity is 0xF8.
                if (psm == PSMCT16 || psm == PSMCT16S) p = (p & 0x1F) << 3 | ((p >> 5) & 0x1F) << 11 | ((p >> 10) & 0x1F) << 19;
                row[x] = p | 0xFF000000u;  // an index shows as its red
            }
            break;
        default: row_words(row, bp, bw, dbx, gy, w); break;
        }
    }
    gs_memory_unlock();
    *width = w;
    *height = h;
    return 0;
}

// The 4 MiB as PSMCT32 pixels of a buffer 1024 wide at block 0, alpha forced.
void gs_read_vram(u32* pixels) {
    gs_memory_lock();
    for (u32 y = 0; y < 1024; ++y) row_words(pixels + y * 1024, 0, 16, 0, y, 1024);
    gs_memory_unlock();
}

u64 gs_gif_tag_count() { return g_gif_tag_count; }
