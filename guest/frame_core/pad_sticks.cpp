// Analog sticks: the direction bits of both sticks and the newly entered ones, each stick's angle
// (0 up, positive to the right) and magnitude, and the count of right-stick rotations; with the
// four small vector routines the angle uses, which much of the game shares.
#include "guest/frame_core/frame_core.h"

namespace guest {

namespace {
// Turns the axis values in a PadPortRecord into per-stick results. The per-frame update calls
// func_0013F180 as soon as the axes are stored, because the stick-to-button merge and the button
// timing use its bits; func_0013E430 then runs once per stick, and func_0013F0A0 comes last. The
// previous direction byte and the quadrant bits stay in the record between calls, so new
// directions and rotations depend on earlier frames.
constexpr u32 sticks_centre_x = 0x004FF7A0, sticks_centre_y = 0x004FF7A4;
constexpr u32 sticks_cos_upper = 0x004FF7A8, sticks_cos_lower = 0x004FF7AC;
constexpr f32 sticks_threshold = 0.4f;  // 0x3ECCCCCD
constexpr f32 sticks_centre_area = 0.1f;  // 0x3DCCCCCD

void sticks_vec(GuestContext* ctx, u32 v, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, v + 0, x);
    st_f(ctx, v + 4, y);
    st_f(ctx, v + 8, z);
    st_f(ctx, v + 12, w);
}
}  // namespace

GUEST_FUNCTION_EU(0x0013F180, 0x180, func_0013F180) {
    u32 r = arg<0>(ctx);
    // Read before the field is cleared, because the new-direction test at the end needs the
    // previous bits.
    u8 old = PadPortRecord::directions.get(ctx, r);
    PadPortRecord::directions.set(ctx, r, 0);
    f32 lx = PadPortRecord::left_x.get(ctx, r), rx = PadPortRecord::right_x.get(ctx, r);
    f32 ly = PadPortRecord::left_y.get(ctx, r), ry = PadPortRecord::right_y.get(ctx, r);
    u8 d = 0;
    if (lx <= -sticks_threshold) d |= 0x04;
    if (lx >= sticks_threshold) d |= 0x08;
    if (rx <= -sticks_threshold) d |= 0x40;
    if (rx >= sticks_threshold) d |= 0x80;
    if (ly <= -sticks_threshold) d |= 0x01;
    if (ly >= sticks_threshold) d |= 0x02;
    if (ry <= -sticks_threshold) d |= 0x10;
    if (ry >= sticks_threshold) d |= 0x20;
    PadPortRecord::directions.set(ctx, r, d);
    // With old 0x04 and d 0x05 only 0x01 is new, so a held direction is reported once.
    PadPortRecord::new_directions.set(ctx, r, (u8)(d & ~old));
}

GUEST_FUNCTION_EU(0x0013E430, 0x140, func_0013E430) {
    u32 out = arg<0>(ctx);
    f32 x = arg_f<0>(ctx), y = arg_f<1>(ctx);
    Frame f(ctx, 0x50);
    u32 m = f.at(0), d = f.at(0x10), n = f.at(0x20), up = f.at(0x30), c = f.at(0x40);
    sticks_vec(ctx, m, x, 0.0f, y, 1.0f);
    call(ctx, func_002AD340, self, m);
    f32 magnitude = ret_f_of(ctx);
    f32 cx = ld_f(ctx, sticks_centre_x), cy = ld_f(ctx, sticks_centre_y);
    f32 angle = 0.0f;
    // At the exact centre the offset has no direction, so the angle stays 0.
    if (!(x == cx && y == cy)) {
        call(ctx, func_0013E630, self, d, fsub(x, cx), fsub(y, cy), 0.0f, 1.0f);
        call(ctx, func_0013E5D0, self, n, d);
        call(ctx, func_0013E630, self, up, 0.0f, -1.0f, 0.0f, 1.0f);
        call(ctx, func_0013E5B0, self, n, up);
        st_f(ctx, c, ret_f_of(ctx));
        // Rounding can push a cosine slightly past 1, where acosf yields NaN, so the value is
        // clamped first.
        call(ctx, func_0013E570, self, c, sticks_cos_lower, sticks_cos_upper);
        call(ctx, acosf, self, ret_f_of(ctx));
        angle = ret_f_of(ctx);
        call(ctx, func_00121728, self, angle);
        if (call(ctx, isnan, self, ret64_of(ctx)) != 0) {
            angle = 0.0f;
        } else if (x < cx) {
            // acosf gives 0 to pi and cannot tell left from right, so the side of the centre
            // supplies the sign: straight left becomes about -1.571.
            angle = fneg(angle);
        }
    }
    st_f(ctx, out, angle);
    st_f(ctx, out + 4, magnitude);
}

GUEST_FUNCTION_EU(0x0013F0A0, 0xE0, func_0013F0A0) {
    u32 r = arg<0>(ctx);
    if (PadPortRecord::right_magnitude.get(ctx, r) <= sticks_centre_area) {
        PadPortRecord::quadrants.set(ctx, r, 0);
        return;
    }
    u8 q = PadPortRecord::quadrants.get(ctx, r);
    // Bits gather over calls in no required order, and 0 counts as right or down. A sample at
    // (0.5, -0.5) gives 0x90 and one at (-0.5, 0.5) adds 0x60, which completes 0xF0.
    q |= PadPortRecord::right_x.get(ctx, r) < 0.0f ? 0x40 : 0x80;
    q |= PadPortRecord::right_y.get(ctx, r) < 0.0f ? 0x10 : 0x20;
    PadPortRecord::quadrants.set(ctx, r, q);
    if (q != 0xF0) return;
    PadPortRecord::quadrants.set(ctx, r, 0);
    u8 n = PadPortRecord::rotations.get(ctx, r);
    // Saturates at 255 instead of wrapping to 0.
    if (n != 255) PadPortRecord::rotations.set(ctx, r, (u8)(n + 1));
}

GUEST_FUNCTION_EU(0x0013E570, 0x40, func_0013E570) {
    f32 v = ld_f(ctx, arg<0>(ctx)), lower = ld_f(ctx, arg<1>(ctx)), upper = ld_f(ctx, arg<2>(ctx));
    ret_f(ctx, v < lower ? lower : (v <= upper ? v : upper));
}

GUEST_FUNCTION_EU(0x0013E5B0, 0x20, func_0013E5B0) { jump(ctx, func_002AD2E0); }

GUEST_FUNCTION_EU(0x0013E5D0, 0x60, func_0013E5D0) {
    u32 to = arg<0>(ctx), from = arg<1>(ctx);
    Frame f(ctx, 0x10);
    u32 v = f.at(0);
    // Working on a stack copy leaves the source unchanged.
    st128(ctx, v, ld128(ctx, from));
    call(ctx, func_002AD410, self, v);
    st128(ctx, to, ld128(ctx, v));
}

GUEST_FUNCTION2(0x0013E630, 0x20, 0x0013E810, 0x20, func_0013E630) {
    u32 v = arg<0>(ctx);
    sticks_vec(ctx, v, arg_f<0>(ctx), arg_f<1>(ctx), arg_f<2>(ctx), arg_f<3>(ctx));
    ret(ctx, v);
}

}  // namespace guest
