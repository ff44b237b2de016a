// The stage's placements in battle space (from an anchor and aim pair, or from one anchor with a
// fixed aim along +z) and the fighters' start positions, from the stages' tables.
#include "guest/battle_support/battle_support.h"

namespace guest {

namespace {

void placement_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, 1.0f);
}

// result = T(-P) x O, with O the orientation from A to P turned by the yaw at `yaw` (0: none).
void placement_build(GuestContext* ctx, u32 self, u32 result, f32 px, f32 py, f32 pz, f32 ax, f32 ay, f32 az, u32 yaw) {
    Frame f(ctx, 0x130);
    u32 p = f.at(0), a = f.at(0x10), up = f.at(0x20), o = f.at(0x30), ry = f.at(0x70), t = f.at(0xB0), oy = f.at(0xF0);
    placement_vec(ctx, p, px, py, pz);
    placement_vec(ctx, a, ax, ay, az);
    placement_vec(ctx, up, 0.0f, -1.0f, 0.0f);
    call(ctx, func_00147BE0, self, o, a, p, up);
    call(ctx, func_00147BA0, self, call(ctx, func_00147BD0, self, o));
    if (yaw != 0) {
        call(ctx, func_0013AEA0, self, ry);
        call(ctx, func_0013AE00, self, ry, yaw);
        call(ctx, func_002ABB90, self, oy, o, ry);
        o = oy;
    }
    call(ctx, func_002AC130, self, t);
    placement_vec(ctx, t + 48, fneg(px), fneg(py), fneg(pz));
    call(ctx, func_002ABB90, self, result, t, o);
}

}  // namespace

GUEST_FUNCTION_EU(0x0023F660, 0x274, func_0023F660) {
    u32 s = (u16)arg<1>(ctx), j = (u16)arg<2>(ctx);
    u32 e = stage_point_pairs + 144 * s + 24 * j;
    placement_build(ctx, self, arg<0>(ctx), ld_f(ctx, e), ld_f(ctx, e + 4), ld_f(ctx, e + 8), ld_f(ctx, e + 12),
                    ld_f(ctx, e + 16), ld_f(ctx, e + 20), j == 0 ? stage_pair_yaw : 0u);
}

GUEST_FUNCTION_EU(0x0023F3F0, 0x264, func_0023F3F0) {
    u32 s = (u16)arg<1>(ctx), j = (u16)arg<2>(ctx);
    u32 e = stage_point_pairs + 144 * s + 24 * j + 48;
    f32 x = ld_f(ctx, e), y = ld_f(ctx, e + 4), z = ld_f(ctx, e + 8);
    placement_build(ctx, self, arg<0>(ctx), x, y, z, x, y, fadd(z, 1.0f), stage_point_yaw);
}

// Half the start distance from the stage's centre along its start line, side 0 on the negative half.
GUEST_FUNCTION_EU(0x0023F8E0, 0x164, func_0023F8E0) {
    u32 out = arg<0>(ctx), s = (u16)arg<1>(ctx), side = (u16)arg<2>(ctx);
    u32 r = stage_centres + 24 * s;
    Frame f(ctx, 0x70);
    u32 v = f.at(0), vr = f.at(0x10), ry = f.at(0x20);
    f32 k = fmul(fmul(0.5f, ld_f(ctx, stage_start_distance)), side == 0 ? -1.0f : 1.0f);
    placement_vec(ctx, v, 0.0f, 0.0f, k);
    call(ctx, func_0013AEA0, self, ry);
    call(ctx, func_0013AE00, self, ry, r + 20);
    call(ctx, func_002ACE80, self, vr, v, ry);
    placement_vec(ctx, out, fadd(cvt_s_w(ld<s16>(ctx, r)), ld_f(ctx, vr)), fadd(cvt_s_w(ld<s16>(ctx, r + 2)), ld_f(ctx, vr + 4)),
                  fadd(cvt_s_w(ld<s16>(ctx, r + 4)), ld_f(ctx, vr + 8)));
}

}  // namespace guest
