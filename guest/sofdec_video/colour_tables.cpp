// The colour lookup tables that turn decoded YCbCr pictures into RGBA: one table per component,
// every entry the component's contribution to R, G, B and A times 64; and the prepared block.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// The BT.601 factors times 64, as the single-precision constants of the builders.
constexpr f32 k_colour_cr_r = 102.144f, k_colour_cr_g = -52.031998f, k_colour_cb_g = -25.088f,
              k_colour_cb_b = 129.088f, k_colour_y = 74.495995f;

static void colour_tables_entry(GuestContext* ctx, u32 entry, s32 r, s32 g, s32 b, s32 a) {
    st<s16>(ctx, entry, (s16)r);
    st<s16>(ctx, entry + 2, (s16)g);
    st<s16>(ctx, entry + 4, (s16)b);
    st<s16>(ctx, entry + 6, (s16)a);
}

// The Cb and Cr entries of byte value i, the same in every builder.
static void colour_tables_chroma(GuestContext* ctx, u32 block, s32 i) {
    f32 u = cvt_s_w(i - 128);
    s32 cr_r = cvt_w_s(fadd(0.5f, fmul(u, k_colour_cr_r)));
    s32 cr_g = cvt_w_s(fadd(fmul(u, k_colour_cr_g), 0.5f));
    s32 cb_g = cvt_w_s(fadd(fmul(u, k_colour_cb_g), 0.5f));
    s32 cb_b = cvt_w_s(fadd(fmul(u, k_colour_cb_b), 0.5f));
    colour_tables_entry(ctx, block + 2048 + 8 * (u32)i, 0, cb_g, cb_b, 0);
    colour_tables_entry(ctx, block + 4096 + 8 * (u32)i, cr_r, cr_g, 0, 0);
}

// Video-range luminance and an alpha ramp between L and H.
GUEST_FUNCTION2(0x0026B4B0, 592, 0x0026E400, 592, func_0026B4B0) {
    s32 mode = arg<0, s32>(ctx), low = arg<1, s32>(ctx), high = arg<2, s32>(ctx);
    u32 block = arg<3>(ctx);
    s32 level = (s32)call(ctx, func_00269EC0, self);
    for (s32 i = 0; i < 256; ++i) {
        poll(ctx);
        s32 y = cvt_w_s(fadd(fmul(cvt_s_w(i - 16), k_colour_y), 0.5f));
        u32 e = block + 8 * (u32)i;
        st<s16>(ctx, e, (s16)y);
        st<s16>(ctx, e + 2, (s16)y);
        st<s16>(ctx, e + 4, (s16)y);
        colour_tables_chroma(ctx, block, i);
    }
    f32 q = fdiv(cvt_s_w(level), cvt_s_w(sub32(high, low)));
    for (s32 i = 0; i < 256; ++i) {
        poll(ctx);
        s32 a;
        if (mode == 1) a = i < low ? mul32(level, 64) : i <= high ? mul32(cvt_w_s(fmul(cvt_s_w(sub32(high, i)), q)), 64) : 0;
        else a = i < low ? 0 : i <= high ? mul32(cvt_w_s(fmul(cvt_s_w(sub32(i, low)), q)), 64) : mul32(level, 64);
        st<s16>(ctx, block + 8 * (u32)i + 6, (s16)a);
    }
}

// The tent-shaped luminance of the alpha-key builders.
static s32 colour_tables_tent(f32 d, f32 s) {
    if (d < 0.0f) return 0;
    return cvt_w_s(fadd(fmul(fmul(d, 64.0f), s), 0.5f));
}

struct ColourKeyBands {
    s32 low_end, middle_end;  // last entries of the low and middle bands
    s32 low_y;
    f32 middle_from, middle_scale;  // K(i - middle_from)
    f32 high_to, high_scale;        // K(high_to - i)
};

static void colour_tables_key(GuestContext* ctx, const ColourKeyBands& b, u32 self) {
    u32 block = arg<0>(ctx);
    s32 a1 = (u8)arg<1>(ctx), a2 = (u8)arg<2>(ctx), a3 = (u8)arg<3>(ctx);
    for (s32 i = 0; i < 256; ++i) {
        poll(ctx);
        colour_tables_chroma(ctx, block, i);
    }
    for (s32 i = 0; i < 256; ++i) {
        poll(ctx);
        s32 y, a;
        if (i <= b.low_end) y = b.low_y, a = a1;
        else if (i <= b.middle_end) y = colour_tables_tent(fsub(cvt_s_w(i), b.middle_from), b.middle_scale), a = a2 * 64;
        else y = colour_tables_tent(fsub(b.high_to, cvt_s_w(i)), b.high_scale), a = a3 * 64;
        colour_tables_entry(ctx, block + 8 * (u32)i, y, y, y, a);
    }
}

GUEST_FUNCTION2(0x0026B700, 596, 0x0026E650, 596, func_0026B700) {
    colour_tables_key(ctx, {8, 133, 0, 16.0f, 2.3181818f, 251.0f, 2.3181818f}, self);
}

GUEST_FUNCTION2(0x0026B958, 596, 0x0026E8A8, 596, func_0026B958) {
    colour_tables_key(ctx, {47, 129, -1160, 68.0f, 4.6363635f, 247.0f, 2.2972972f}, self);
}

// The prepared table block of the program's data.
GUEST_FUNCTION2(0x0026BBB8, 180, 0x0026EB08, 180, func_0026BBB8) {
    u32 d = arg<0>(ctx), block = sfd_data(ctx, k_colour_block);
    for (u32 o = 0; o < 6144; o += 32) {
        poll(ctx);
        for (u32 k = 0; k < 32; k += 8) st<u64>(ctx, d + o + k, ld<u64>(ctx, block + o + k));  // no poll: the guest unrolls the block
    }
}

GUEST_FUNCTION2(0x0026BBB0, 8, 0x0026EB00, 8, func_0026BBB0) {}

}  // namespace guest
