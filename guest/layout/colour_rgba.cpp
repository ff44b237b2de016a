// ColourRGBA: the channel setters, the grey and invert filters of the package colour tables, the
// blend, and the conversions to and from packed GS colour words (colour 1.0 = 255, alpha 1.0 = 128).
#include "guest/layout/layout.h"

namespace guest {

namespace {
inline constexpr DataAddr colour_rgba_record = DataAddr{0x00494628};  // what func_00162D10 hands out
}  // namespace

GUEST_FUNCTION2(0x00162D00, 0x10, 0x00163900, 0x10, func_00162D00) { ColourRGBA::red.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION2(0x00162CF0, 0x10, 0x001638F0, 0x10, func_00162CF0) { ColourRGBA::green.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION2(0x00162CE0, 0x10, 0x001638E0, 0x10, func_00162CE0) { ColourRGBA::blue.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION2(0x00162CD0, 0x10, 0x001638D0, 0x10, func_00162CD0) { ColourRGBA::alpha.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }

// A colour whose three channels are all below 1/128 passes unchanged.
GUEST_FUNCTION2(0x001628C0, 0x70, 0x001634C0, 0x70, func_001628C0) {
    u32 c = arg<0>(ctx);
    const f32 black = 0.0078125f;
    if (ColourRGBA::red.get(ctx, c) < black && ColourRGBA::green.get(ctx, c) < black && ColourRGBA::blue.get(ctx, c) < black) return;
    ColourRGBA::red.set(ctx, c, fsub(1.0f, ColourRGBA::red.get(ctx, c)));
    ColourRGBA::green.set(ctx, c, fsub(1.0f, ColourRGBA::green.get(ctx, c)));
    ColourRGBA::blue.set(ctx, c, fsub(1.0f, ColourRGBA::blue.get(ctx, c)));
}

GUEST_FUNCTION2(0x00162930, 0x50, 0x00163530, 0x50, func_00162930) {
    u32 c = arg<0>(ctx);
    f32 y = fadd(fadd(fmul(0.587f, ColourRGBA::green.get(ctx, c)), fmul(0.299f, ColourRGBA::red.get(ctx, c))),
                 fmul(0.114f, ColourRGBA::blue.get(ctx, c)));
    ColourRGBA::red.set(ctx, c, y);
    ColourRGBA::green.set(ctx, c, y);
    ColourRGBA::blue.set(ctx, c, y);
}

// Every input is read before a result is stored: the result may be either input.
GUEST_FUNCTION2(0x00162980, 0x70, 0x00163580, 0x70, func_00162980) {
    u32 out = arg<0>(ctx), from = arg<1>(ctx), to = arg<2>(ctx);
    f32 t = arg_f<0>(ctx), f[4], g[4];
    for (u32 i = 0; i < 4; ++i) {  // no poll: four channels
        f[i] = ld_f(ctx, from + 4 * i);
        g[i] = ld_f(ctx, to + 4 * i);
    }
    f32 r[4];
    for (u32 i = 4; i-- > 0;) r[i] = fadd(fmul(fsub(g[i], f[i]), t), f[i]);  // no poll: alpha first
    for (u32 i = 0; i < 4; ++i) st_f(ctx, out + 4 * i, r[i]);                // no poll: four channels
}

GUEST_FUNCTION2(0x001629F0, 0x140, 0x001635F0, 0x140, func_001629F0) {
    u32 c = arg<0>(ctx), word = arg<1>(ctx);
    ColourRGBA::alpha.set(ctx, c, fmul(cvt_s_w((s32)(ld<u32>(ctx, word) >> 24)), 0.0078125f));
    ColourRGBA::blue.set(ctx, c, fdiv(cvt_s_w((s32)((ld<u32>(ctx, word) >> 16) & 0xFF)), 255.0f));
    ColourRGBA::green.set(ctx, c, fdiv(cvt_s_w((s32)((ld<u32>(ctx, word) >> 8) & 0xFF)), 255.0f));
    ColourRGBA::red.set(ctx, c, fdiv(cvt_s_w((s32)ld<u8>(ctx, word)), 255.0f));
}

// Each byte the low 8 bits of floorf(channel * 255) (alpha * 128): no clamping, so alpha 2.0 wraps to 0.
GUEST_FUNCTION2(0x00162B30, 0x1A0, 0x00163730, 0x1A0, func_00162B30) {
    u32 c = arg<0>(ctx);
    u32 a = e2d_byte(ctx, ColourRGBA::alpha.get(ctx, c), 128.0f, self);
    u32 b = e2d_byte(ctx, ColourRGBA::blue.get(ctx, c), 255.0f, self);
    u32 g = e2d_byte(ctx, ColourRGBA::green.get(ctx, c), 255.0f, self);
    u32 r = e2d_byte(ctx, ColourRGBA::red.get(ctx, c), 255.0f, self);
    ret(ctx, r | g << 8 | b << 16 | a << 24);
}

GUEST_FUNCTION2(0x00162D10, 0x10, 0x00163910, 0x10, func_00162D10) { ret(ctx, (u32)colour_rgba_record); }
GUEST_FUNCTION2(0x00162D20, 0x8, 0x00163920, 0x8, func_00162D20) {}

}  // namespace guest
