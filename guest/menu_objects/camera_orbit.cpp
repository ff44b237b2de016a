// The camera orbit: turns the battle camera about a fixed centre, lets its offset breathe with a
// slow phase, and for orbit 9 swings the angle between two limits.
#include "guest/battle_support/battle_support.h"
#include "guest/frame_core/angle.h"
#include "guest/menu_objects/menu_objects.h"

namespace guest {

namespace {

// Moves a view around a stage centre, one step for a call of func_002DF580. func_002DFB70 has to
// run first, because it installs the table through which the angle is later read and written;
// func_002DFA20 then selects the record and the start angle. An update advances phase and angle,
// shapes an offset from the record, turns it by the angle and adds it to the centre. The record is
// eight floats: three base offsets, three amplitudes, the turning speed and a height added to the
// centre.
constexpr u32 orbit_records = 0x004B2E30;
constexpr u32 orbit_start_angle = 0x004FFE14, orbit_swing_limit = 0x004FFE18;
constexpr u32 orbit_angle_get = 8, orbit_angle_set = 12;
constexpr f32 orbit_pi = 3.14159274f;  // 0x40490FDB

f32 orbit_get(GuestContext* ctx, u32 angle, u32 self) {
    vcall(ctx, angle, 4, orbit_angle_get, self);
    return ret_f_of(ctx);
}
// The angle's setter brings the value back into [-pi, pi].
void orbit_set(GuestContext* ctx, u32 angle, f32 v, u32 self) { vcall(ctx, angle, 4, orbit_angle_set, self, v); }

}  // namespace

GUEST_FUNCTION_EU(0x002DFB70, 0x20, func_002DFB70) {
    u32 o = arg<0>(ctx);
    CameraOrbit::record.set(ctx, o, 0);
    CameraOrbit::angle_value.set(ctx, o, 0.0f);
    CameraOrbit::angle_vtable.set(ctx, o, Angle::vt_angle);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002DFA20, 0x100, func_002DFA20) {
    u32 o = arg<0>(ctx), number = arg<1>(ctx);
    CameraOrbit::number.set(ctx, o, number);
    CameraOrbit::phase.set(ctx, o, 0.0f);
    // The start angle is kept in degrees and the angle object in radians, so 90 becomes about
    // 1.5708.
    orbit_set(ctx, o + CameraOrbit::angle, fdiv(fmul(ld_f(ctx, orbit_start_angle), orbit_pi), 180.0f), self);
    CameraOrbit::swing_back.set(ctx, o, 0);
    CameraOrbit::record.set(ctx, o, orbit_records + 32 * number);
}

GUEST_FUNCTION_EU(0x002DF580, 0x4A0, func_002DF580) {
    u32 o = arg<0>(ctx), view = arg<1>(ctx);
    f32 step = arg_f<0>(ctx);
    u32 angle = o + CameraOrbit::angle, rec = CameraOrbit::record.get(ctx, o);
    CameraOrbit::phase.set(ctx, o, fadd(CameraOrbit::phase.get(ctx, o), step));
    // A record speed of 5 at step 1 turns the angle by 5 * 0.002 = 0.01 radians.
    f32 d = fmul(fmul(ld_f(ctx, rec + 24), 0.002f), step);
    if (CameraOrbit::number.get(ctx, o) == 9) {
        if (CameraOrbit::swing_back.get(ctx, o) != 0) d = fneg(d);
        orbit_set(ctx, angle, fadd(orbit_get(ctx, angle, self), d), self);
        f32 limit = fdiv(fmul(orbit_pi, ld_f(ctx, orbit_swing_limit)), 180.0f);
        // Pulls an overshoot back onto the limit, then reverses. With a limit of 30 degrees
        // (0.5236), an angle of 0.5300 is 0.0064 over and returns to 0.5236; at -0.5300 the sign
        // is -1, so the same amount is added instead.
        f32 over = fsub(fabs_(CameraOrbit::angle_value.get(ctx, o)), limit);
        if (over > 0.0f) {
            Frame f(ctx, 0x20);
            u32 sign = f.at(0x10);
            call(ctx, func_002E1E70, self, sign, angle);
            f32 s = orbit_get(ctx, sign, self);
            orbit_set(ctx, angle, fsub(orbit_get(ctx, angle, self), fmul(over, s)), self);
            CameraOrbit::swing_back.set(ctx, o, CameraOrbit::swing_back.get(ctx, o) == 0 ? 1 : 0);
        }
    } else {
        orbit_set(ctx, angle, fadd(orbit_get(ctx, angle, self), d), self);
    }
    // The phase counts in degrees. At 0 the x amplitude applies in full and the other two not at
    // all; at 90 it is the reverse. The absolute cosine and squared sine keep the x and y
    // amplitudes from changing sign, while z swings both ways.
    f32 p = fdiv(fmul(CameraOrbit::phase.get(ctx, o), orbit_pi), 180.0f);
    call(ctx, sinf, self, p);
    f32 sn = ret_f_of(ctx);
    call(ctx, cosf, self, p);
    f32 cs = ret_f_of(ctx);

    Frame f(ctx, 0xC0);
    u32 m = f.at(0x10), copy = f.at(0x50), v = f.at(0x90), out = f.at(0xA0);
    call(ctx, func_0013AEA0, self, m);
    call(ctx, func_0013AE00, self, m, o + CameraOrbit::angle_value.offset);
    call(ctx, func_0013ADA0, self, copy, m);
    st_f(ctx, v, fadd(ld_f(ctx, rec), fmul(fabs_(cs), ld_f(ctx, rec + 12))));
    st_f(ctx, v + 4, fadd(ld_f(ctx, rec + 4), fmul(fmul(sn, sn), ld_f(ctx, rec + 16))));
    st_f(ctx, v + 8, fadd(ld_f(ctx, rec + 8), fmul(sn, ld_f(ctx, rec + 20))));
    st_f(ctx, v + 12, 1.0f);
    call(ctx, func_002ACE80, self, out, v, copy);

    // Centres are 24 bytes apart and begin with three signed 16-bit coordinates.
    u32 centre = stage_centres + 24 * (CameraOrbit::number.get(ctx, o) & 0xFFFF);
    f32 px = cvt_s_w(ld<s16>(ctx, centre)), py = cvt_s_w(ld<s16>(ctx, centre + 2)), pz = cvt_s_w(ld<s16>(ctx, centre + 4));
    st_f(ctx, view + 16, fadd(px, ld_f(ctx, out)));
    st_f(ctx, view + 20, fadd(py, ld_f(ctx, out + 4)));
    st_f(ctx, view + 24, fadd(pz, ld_f(ctx, out + 8)));
    st_f(ctx, view + 28, 1.0f);
    // The second point stays on the centre, raised only by the record's last float, while the
    // point at view + 16 carries the turned offset.
    st_f(ctx, view + 32, px);
    st_f(ctx, view + 36, fadd(py, ld_f(ctx, rec + 28)));
    st_f(ctx, view + 40, pz);
    st_f(ctx, view + 44, 1.0f);
    st_f(ctx, view + 48, 0.0f);
    call(ctx, func_0015CEB0, self, view);
}

GUEST_FUNCTION_EU(0x002DFB20, 0x50, func_002DFB20) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        CameraOrbit::record.set(ctx, o, 0);
        // Only the low half of flags counts, as a signed number: 1 passes the object on, 0 and
        // 0xFFFF (-1) do not.
        if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

// The sign of an angle, built as an angle at $a0: -1.0, 0.0 or 1.0.
GUEST_FUNCTION_EU(0x002E1E70, 0x150, func_002E1E70) {
    u32 result = arg<0>(ctx), source = arg<1>(ctx);
    Frame f(ctx, 0x30);
    u32 zero = f.at(0x10), zero2 = f.at(0x20);
    // The table must be in place before orbit_set, which calls through it.
    st<u32>(ctx, zero + 4, Angle::vt_angle);
    orbit_set(ctx, zero, 0.0f, self);
    f32 v = orbit_get(ctx, source, self);
    f32 sign;
    if (orbit_get(ctx, zero, self) > v) {
        sign = -1.0f;
    } else {
        st<u32>(ctx, zero2 + 4, Angle::vt_angle);
        orbit_set(ctx, zero2, 0.0f, self);
        v = orbit_get(ctx, source, self);
        sign = orbit_get(ctx, zero2, self) >= v ? 0.0f : 1.0f;
    }
    st<u32>(ctx, result + 4, Angle::vt_angle);
    // -1, 0 and 1 lie inside [-pi, pi], so the setter's wrapping leaves them as they are.
    orbit_set(ctx, result, sign, self);
}

}  // namespace guest
