// The GS library's draw environment: the frame buffer's page count, the eight drawing register
// pairs of a frame buffer, and the drawing offset from a centre point.
#include "guest/sdk_graphics/sdk_graphics.h"

namespace guest {

namespace GsDrawEnv {
constexpr u32 frame = 0x00, zbuf = 0x10, xyoffset = 0x20, scissor = 0x30;
constexpr u32 prmodecont = 0x40, colclamp = 0x50, dthe = 0x60, test = 0x70;
}  // namespace GsDrawEnv

// Page count ($a0 format, $a1 width, $a2 height, as halfwords): one buffer's pages, doubled
// unless the mode is interlaced with the field flag 0; a signed halfword.
GUEST_FUNCTION(0x00104C08, 0xC8, func_00104C08) {
    const s32 f = arg<0, s16>(ctx), w = arg<1, s16>(ctx), h = arg<2, s16>(ctx);
    const s32 columns = (w + 63) / 64;
    const s32 rows = (f & 2) ? (h + 63) / 64 : (h + 31) / 32;
    const s32 n = columns * rows;
    const u64 flags = ld<u64>(ctx, gs_mode_state) & 0x0000FFFF0000FFFFull;
    ret(ctx, (u32)(s32)(s16)(flags == 1 ? n : 2 * n));
}

namespace {
// The register pairs from XYOFFSET_1 on. PRMODECONT and COLCLAMP are read before any of these
// stores, as the function does; the stores before them do not touch those two.
void gs_draw_env_rest(GuestContext* ctx, u32 env, s32 f, s32 w, s32 h, s32 z) {
    const u64 prmodecont = ld<u64>(ctx, env + GsDrawEnv::prmodecont);
    const u64 colclamp = ld<u64>(ctx, env + GsDrawEnv::colclamp);
    const s32 ofx = (2048 - (s16)(w >> 1)) << 4, ofy = (2048 - (s16)(h >> 1)) << 4;
    st<u64>(ctx, env + GsDrawEnv::xyoffset, (u64)(u32)ofx | (u64)(u32)ofy << 32);
    st<u64>(ctx, env + GsDrawEnv::xyoffset + 8, 0x18);
    st<u64>(ctx, env + GsDrawEnv::scissor, (u64)((w - 1) & 0x7FF) << 16 | (u64)((h - 1) & 0x7FF) << 48);
    st<u64>(ctx, env + GsDrawEnv::scissor + 8, 0x40);
    st<u64>(ctx, env + GsDrawEnv::prmodecont, prmodecont | 1);
    st<u64>(ctx, env + GsDrawEnv::prmodecont + 8, 0x1A);
    st<u64>(ctx, env + GsDrawEnv::colclamp, colclamp | 1);
    st<u64>(ctx, env + GsDrawEnv::colclamp + 8, 0x46);
    const u64 dthe = ld<u64>(ctx, env + GsDrawEnv::dthe);
    st<u64>(ctx, env + GsDrawEnv::dthe, (f & 2) ? dthe | 1 : dthe & ~1ull);
    st<u64>(ctx, env + GsDrawEnv::dthe + 8, 0x45);
    st<u64>(ctx, env + GsDrawEnv::test, 0x10000ull | (u64)(z == 0 ? 1 : (z & 3)) << 17);
    st<u64>(ctx, env + GsDrawEnv::test + 8, 0x47);
    ret(ctx, 8);
}
}  // namespace

// Draw environment ($a0 record, $a1 format, $a2 width, $a3 height, $t0 depth test, $t1 depth
// format, as halfwords): $v0 = 8 register pairs. The entry at +0x130 continues from the
// offsets' stores on what the function keeps across its call: $s0 the record, $s1 the format,
// $s2 the width, $s3 the height and $s4 the depth test, as halfwords.
GUEST_FUNCTION(0x00104CD0, 0x1E8, func_00104CD0) {
    if (entry == self + 0x130) {
        return gs_draw_env_rest(ctx, (u32)reg(ctx, S0), (s16)reg(ctx, S1), (s16)reg(ctx, S2), (s16)reg(ctx, S3),
                                (s16)reg(ctx, S4));
    }
    const u32 env = arg<0>(ctx);
    const s32 f = arg<1, s16>(ctx), w = arg<2, s16>(ctx), h = arg<3, s16>(ctx);
    const s32 z = arg<4, s16>(ctx), zf = arg<5, s16>(ctx);
    const u32 pages = call(ctx, func_00104C08, self, f, w, h);
    st<u64>(ctx, env + GsDrawEnv::frame, (u64)((((w + 63) >> 6) & 0x3F) << 16) | (u64)((f & 0xF) << 24));
    st<u64>(ctx, env + GsDrawEnv::frame + 8, 0x4C);
    st<u64>(ctx, env + GsDrawEnv::zbuf, (u64)(s64)(s32)pages | (u64)((zf & 0xF) << 24) | (u64)(z == 0) << 32);
    st<u64>(ctx, env + GsDrawEnv::zbuf + 8, 0x4E);
    gs_draw_env_rest(ctx, env, f, w, h, z);
}
GUEST_ENTRY(0x00104E00, func_00104CD0);

// Drawing offset ($a0 record, $a1 and $a2 the centre as halfwords, $a3 half-line flag): the
// offset that puts the scissor's centre there, half a line lower when the flag is set.
GUEST_FUNCTION(0x00105C08, 0x88, func_00105C08) {
    const u32 env = arg<0>(ctx);
    const s32 x = arg<1, s16>(ctx), y = arg<2, s16>(ctx);
    const bool half_line = (arg<3>(ctx) & 0xFFFF) != 0;
    const u64 scissor = ld<u64>(ctx, env + GsDrawEnv::scissor);
    const s32 hw = (s32)((((scissor >> 16) & 0x7FF) + 1) >> 1), hh = (s32)((((scissor >> 48) & 0x7FF) + 1) >> 1);
    const s32 ofx = (x - hw) << 4;
    const s32 ofy = ((y - hh) << 4) + (half_line ? 8 : 0);
    st<u64>(ctx, env + GsDrawEnv::xyoffset, (u64)(s64)ofx | (u64)(s64)ofy << 32);
}

}  // namespace guest
