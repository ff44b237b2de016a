// The video layer's share of a Sofdec player's work area, from the player's creation parameters.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

GUEST_DECLARE2(func_002786B0, 0x002786B0, 0x0027B600);
GUEST_DECLARE2(func_002787E8, 0x002787E8, 0x0027B738);
GUEST_DECLARE2(func_00278798, 0x00278798, 0x0027B6E8);
GUEST_DECLARE2(func_002788E8, 0x002788E8, 0x0027B838);
GUEST_DECLARE2(func_00278938, 0x00278938, 0x0027B888);
GUEST_DECLARE2(func_00278958, 0x00278958, 0x0027B8A8);

constexpr SfdDatum k_work_size_format_text{0x004AF0E8, "Sofdec video: the work size's message text"};

// Buffer sizes S1..S6 by the mode.
GUEST_FUNCTION2(0x002786B0, 228, 0x0027B600, 228, func_002786B0) {
    u32 p = arg<0>(ctx);
    s32 mode = ld<s32>(ctx, p), size = ld<s32>(ctx, p + 4), k = ld<s32>(ctx, p + 20);
    if (k <= 0) k = 1;
    s32 q = size / 16384;
    s32 s[6] = {(s32)((u32)q * (u32)k * 2048u), 0, 0, 0, 0, 0};
    if (mode != 2) s[2] = q * 1024 + 2048;
    if (mode != 2 && mode != 3) {
        s[3] = 24012;
        s[4] = 24332;
        s[5] = 0x81C0;
    }
    u32 outs[6] = {arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx), arg<5>(ctx), arg<6>(ctx)};
    for (int i = 0; i < 6; ++i) st<s32>(ctx, outs[i], s[i]);  // no poll: six host words
}

// Picture dimensions: width, height, half the width aligned to 32, half the height.
GUEST_FUNCTION2(0x00278798, 76, 0x0027B6E8, 76, func_00278798) {
    u32 p = arg<0>(ctx);
    s32 w = ld<s32>(ctx, p + 8), h = ld<s32>(ctx, p + 12);
    st<s32>(ctx, arg<3>(ctx), ((w / 2 + 31) / 32) * 32);
    st<s32>(ctx, arg<4>(ctx), h / 2);
    st<s32>(ctx, arg<1>(ctx), w);
    st<s32>(ctx, arg<2>(ctx), h);
}

// Output format code to 1, 2 or 3; an unknown code is reported and counts as 3.
GUEST_FUNCTION2(0x002788E8, 80, 0x0027B838, 80, func_002788E8) {
    switch (arg<0, s32>(ctx)) {
    case 1: ret(ctx, 1); return;
    case 0:
    case 2: ret(ctx, 2); return;
    case 3: ret(ctx, 3); return;
    default:
        call(ctx, func_00281110, self, sfd_data(ctx, k_work_size_format_text));
        ret(ctx, 3);
        return;
    }
}

// Decode settings S7 (the decoder's work) and S8 (the picture buffers).
GUEST_FUNCTION2(0x002787E8, 256, 0x0027B738, 256, func_002787E8) {
    u32 p = arg<0>(ctx), s7 = arg<1>(ctx), s8 = arg<2>(ctx);
    if (ld<u32>(ctx, sfd_data(ctx, k_work_size_word)) != 0) {
        st<s32>(ctx, s7, 0);
        st<s32>(ctx, s8, 0);
        return;
    }
    Frame f(ctx, 0x20);
    call(ctx, func_00278798, self, p, f.at(0), f.at(4), f.at(8), f.at(12));
    s32 w = ld<s32>(ctx, f.at(0)), h = ld<s32>(ctx, f.at(4));
    s32 format = (s32)call(ctx, func_002788E8, self, ld<u32>(ctx, p + 36));
    s32 m = (w / 16) * (h / 16);
    st<s32>(ctx, s7, (9 * w * h) / 2 + 0x86910);
    s32 pictures = ld<s32>(ctx, p + 16);
    st<s32>(ctx, s8, pictures * (m * (format == 2 ? 1024 : 384) + 64));
}

GUEST_FUNCTION2(0x00278938, 28, 0x0027B888, 28, func_00278938) {
    st<u32>(ctx, arg<1>(ctx), 0x4000);
    st<u32>(ctx, arg<2>(ctx), 1792);
    ret(ctx, ld<u32>(ctx, arg<1>(ctx)) + 1792);
}

GUEST_FUNCTION2(0x00278958, 8, 0x0027B8A8, 8, func_00278958) { ret(ctx, 256); }

// The total: the eight sizes and the fixed parts.
GUEST_FUNCTION2(0x00278960, 180, 0x0027B8B0, 180, func_00278960) {
    u32 p = arg<0>(ctx);
    Frame f(ctx, 0x40);
    u32 s = f.at(0);  // S1..S8 at s + 4i, the two words of func_00278938 at +32, +36
    call(ctx, func_002786B0, self, p, s, s + 4, s + 8, s + 12, s + 16, s + 20);
    call(ctx, func_002787E8, self, p, s + 24, s + 28);
    u32 r = call(ctx, func_00278938, self, p, s + 32, s + 36);
    u32 total = call(ctx, func_00278958, self);
    for (u32 i = 0; i < 8; ++i) total += ld<u32>(ctx, s + 4 * i);  // no poll: eight words of the frame
    ret(ctx, total + 64 + 64 + r + 2048);
}

}  // namespace guest
