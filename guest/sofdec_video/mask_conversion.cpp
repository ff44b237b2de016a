// The mask half of decoded pictures: in every column of macroblocks the colour picture's
// macroblocks come first and the mask's after them. These routines turn the mask into the alpha
// bytes of the colour pixels, or into whole pixels of a separate picture through a word table.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Columns (width / 16) and macroblocks per column half (height / 32) of a picture record.
struct MaskConversionSize {
    s32 columns, half;
};
static MaskConversionSize mask_conversion_size(GuestContext* ctx, u32 desc) {
    return {ld<s32>(ctx, desc + 4) / 16, ld<s32>(ctx, desc + 8) / 32};
}

// In place: alpha = (byte 2 of the mask pixel >> 1) + 1.
GUEST_FUNCTION2(0x0026BC70, 172, 0x0026EBC0, 172, func_0026BC70) {
    u32 desc = arg<0>(ctx), picture = ld<u32>(ctx, desc);
    MaskConversionSize s = mask_conversion_size(ctx, desc);
    if (s.columns <= 0) return;
    for (s32 i = 0; i < s.columns; ++i) {
        poll(ctx);
        u32 b = picture + (u32)i * 2048 * (u32)s.half;
        for (s32 k = 0; k < 256 * s.half; ++k) {
            poll(ctx);
            u32 mask = ld<u8>(ctx, b + 1024 * (u32)s.half + 4 * (u32)k + 2);
            st<u8>(ctx, b + 4 * (u32)k + 3, (u8)((mask >> 1) + 1));
        }
    }
}

// Alpha bytes of a linear RGBA picture from the mask's luminance through a byte table.
GUEST_FUNCTION2(0x0026BD20, 268, 0x0026EC70, 268, func_0026BD20) {
    u32 desc = arg<0>(ctx), dst = arg<1>(ctx), table = arg<2>(ctx), picture = ld<u32>(ctx, desc);
    MaskConversionSize s = mask_conversion_size(ctx, desc);
    u32 pitch = ld<u32>(ctx, dst + 12);
    if (s.columns <= 0) return;
    for (s32 i = 0; i < s.columns; ++i) {
        poll(ctx);
        for (s32 r = 0; r < s.half; ++r) {
            poll(ctx);
            u32 src = picture + 384 * (u32)(i * 2 * s.half + s.half + r);
            u32 block = ld<u32>(ctx, dst) + 64 * (u32)i + 16 * (u32)r * pitch;
            for (u32 l = 0; l < 16; ++l) {
                poll(ctx);
                for (u32 k = 0; k < 16; ++k) st<u8>(ctx, block + l * pitch + 4 * k + 3, ld<u8>(ctx, table + ld<u8>(ctx, src + l * 16 + k)));  // no poll: one line
            }
        }
    }
}

// Alpha bytes of the colour half stored as macroblocks.
GUEST_FUNCTION2(0x0026BE30, 216, 0x0026ED80, 216, func_0026BE30) {
    u32 desc = arg<0>(ctx), dst = arg<1>(ctx), table = arg<2>(ctx), picture = ld<u32>(ctx, desc);
    MaskConversionSize s = mask_conversion_size(ctx, desc);
    if (s.columns <= 0) return;
    for (s32 i = 0; i < s.columns; ++i) {
        poll(ctx);
        for (s32 r = 0; r < s.half; ++r) {
            poll(ctx);
            u32 out = ld<u32>(ctx, dst) + 1024 * (u32)(i * s.half + r);
            u32 src = picture + 384 * (u32)(i * 2 * s.half + s.half + r);
            for (u32 j = 0; j < 256; ++j) {
                poll(ctx);
                st<u8>(ctx, out + 4 * j + 3, ld<u8>(ctx, table + ld<u8>(ctx, src + j)));
            }
        }
    }
}

namespace {
// The column and macroblock loops from macroblock r of column i, with the source at s; a
// conversion entered inside a column is past that column's colour half already.
void mask_conversion_words(GuestContext* ctx, u32 s, u32 d, u32 table, u32 dst, s32 i, s32 r, bool in_column, s32 columns,
                           s32 rows) {
    for (; i < columns; ++i, r = 0, in_column = false) {
        poll(ctx);
        if (!in_column) s += 1024 * (u32)rows;
        for (; r < rows; ++r) {
            poll(ctx);
            for (u32 l = 0; l < 16; ++l) {  // no poll: the guest unrolls the macroblock
                u32 pitch = ld<u32>(ctx, dst + 8);
                u32 line = d + 64 * (u32)i + ((16 * (u32)r + l) * pitch) * 4;
                for (u32 k = 0; k < 16; ++k) st<u32>(ctx, line + 4 * k, ld<u32>(ctx, table + 4 * ld<u8>(ctx, s + 4 * k)));  // no poll: the guest unrolls the macroblock
                s += 64;
            }
        }
    }
}
}  // namespace

// Whole 32-bit pixels of a linear picture chosen by byte 0 of the mask through a word table. The
// entry at +0x6c8 is the head of the macroblock loop of a conversion under way; it goes on with
// the loop's values where the function keeps them: $s0 the source as it stands, $s1 the
// destination pixels, $s2 the table, $s3 the destination record, $s4 the column, $s5 the
// macroblock, $s6 the columns and $s7 the macroblocks of a column.
GUEST_FUNCTION2(0x00269F38, 5492, 0x0026CE88, 5492, func_00269F38) {
    if (entry == self + 0x6c8) {
        return mask_conversion_words(ctx, (u32)reg(ctx, S0), (u32)reg(ctx, S1), (u32)reg(ctx, S2), (u32)reg(ctx, S3),
                                     (s32)reg(ctx, S4), (s32)reg(ctx, S5), true, (s32)reg(ctx, S6), (s32)reg(ctx, S7));
    }
    u32 source = arg<0>(ctx), dst = arg<1>(ctx), table = arg<2>(ctx);
    s32 columns = ld<s32>(ctx, dst + 16) / 16, rows = ld<s32>(ctx, dst + 20) / 16;
    if (columns <= 0) return;
    mask_conversion_words(ctx, ld<u32>(ctx, source), ld<u32>(ctx, dst + 4), table, dst, 0, 0, false, columns, rows);
}
GUEST_ENTRY2(0x0026A600, 0x0026D550, func_00269F38);

}  // namespace guest
