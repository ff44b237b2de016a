// The picture timing decision: 1 when a picture's time has come against the handle's current time
// plus an offset; strict with the frame-clock source, with a tolerance window and hysteresis with
// the others, and the second frame clock when there is no clock.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

GUEST_DECLARE_EU(func_002964B0);

GUEST_FUNCTION_EU(0x00296478, 0x38, func_00296478) {
    u32 h = arg<0>(ctx), picture = arg<1>(ctx);
    if (picture == 0) return ret(ctx, 0);
    ret(ctx, call(ctx, func_002964B0, self, h, ld<u32>(ctx, picture + 20), ld<u32>(ctx, picture + 24)));
}

// Decode side: the gate sits here when parameter 14 is 0.
GUEST_FUNCTION_EU(0x002964B0, 0x38, func_002964B0) {
    u32 h = arg<0>(ctx), t = arg<1>(ctx), u = arg<2>(ctx);
    if (sfd_param(ctx, h, 14) != 0) return ret(ctx, 1);
    Frame f(ctx, 16);
    call(ctx, func_00296638, self, h, t, u, f.at(0), sfd_param(ctx, h, 44));
    ret(ctx, ld<u32>(ctx, f.at(0)));
}

// Display side: the gate sits here when parameter 14 is set, while the handle is asked to run.
GUEST_FUNCTION_EU(0x00296570, 0xC8, func_00296570) {
    u32 h = arg<0>(ctx), t = arg<1>(ctx), u = arg<2>(ctx), out = arg<3>(ctx);
    st<u32>(ctx, out, 0);
    if (sfd_bad_handle(ctx, self, h, 0xFF000126)) return;
    if (sfd_param(ctx, h, 14) == 0) st<u32>(ctx, out, 1);
    else if (SfdHandle::requested.get(ctx, h) == 4) call(ctx, func_00296638, self, h, t, u, out, sfd_param(ctx, h, 45));
    ret(ctx, 0);
}

// The decision. An SFD time unit of 0 answers 1 (the guest's division would trap there).
GUEST_FUNCTION_EU(0x00296638, 0x150, func_00296638) {
    u32 h = arg<0>(ctx), out = arg<3>(ctx);
    s32 t = arg<1, s32>(ctx), u = arg<2, s32>(ctx), offset = arg<4, s32>(ctx);
    s32 c = SfdTimingRecord::now_count.get(ctx, sfd_timing(h)), k = SfdTimingRecord::now_unit.get(ctx, sfd_timing(h));
    if (k == 1) {
        if (c == -2) return st<u32>(ctx, out, 1);
        return (void)call(ctx, func_00296788, self, h, t, u, out);
    }
    s32 unit = ld<s32>(ctx, sfd_time_unit);
    if (unit == 0) return st<u32>(ctx, out, 1);
    s32 q = div32((s32)((u32)offset * (u32)k), unit);
    f32 n = fdiv(fmul(cvt_s_w((s32)((u32)c + (u32)q)), 10000.0f), cvt_s_w(k));
    f32 p = fdiv(fmul(cvt_s_w(t), 10000.0f), cvt_s_w(u));
    if (sfd_param(ctx, h, 15) == 1) return st<u32>(ctx, out, n >= p ? 1 : 0);
    call(ctx, func_00296800, self, h, out, p, n);
}

// Without a usable clock the second frame clock decides.
GUEST_FUNCTION_EU(0x00296788, 0x78, func_00296788) {
    u32 h = arg<0>(ctx), t = arg<1>(ctx), u = arg<2>(ctx), out = arg<3>(ctx);
    s32 clock = SfdTimingRecord::second_clock.get(ctx, sfd_timing(h));
    if (clock < 0) {
        SfdTimingRecord::second_clock.set(ctx, sfd_timing(h), 0);
        return st<u32>(ctx, out, 1);
    }
    st<u32>(ctx, out, call(ctx, func_0026BF08, self, t, u, clock, ld<u32>(ctx, sfd_time_unit)));
}

// The window decision, $f12 picture time P, $f13 current time N (both in 1/10000 s).
GUEST_FUNCTION_EU(0x00296800, 0xF0, func_00296800) {
    u32 h = arg<0>(ctx), out = arg<1>(ctx);
    f32 p = arg_f<0>(ctx), n = arg_f<1>(ctx);
    f32 w = cvt_s_w(sfd_param(ctx, h, 46));
    if (p > fadd(n, w)) return st<u32>(ctx, out, 0);
    if (fsub(n, w) >= p) {
        st<u32>(ctx, out, 1);
        if (p == SfdTimingRecord::window_time.get(ctx, sfd_timing(h)) || p == SfdTimingRecord::late_time.get(ctx, sfd_timing(h))) return;
        SfdTimingRecord::late_time.set(ctx, sfd_timing(h), p);
        SfdTimingRecord::late_count.set(ctx, sfd_timing(h), SfdTimingRecord::late_count.get(ctx, sfd_timing(h)) + 1);
        return;
    }
    s32 threshold = ld<s32>(ctx, sfd_time_unit) == 59940 && SfdHandle::frame_rate_code.get(ctx, h) <= 2 &&
                            SfdTimingRecord::speed.get(ctx, sfd_timing(h)) == 1000
                        ? 1
                        : 0;
    s32 result = SfdTimingRecord::late_count.get(ctx, sfd_timing(h)) > threshold ? (p > n ? 0 : 1) : SfdTimingRecord::window_decision.get(ctx, sfd_timing(h));
    st<s32>(ctx, out, result);
    SfdTimingRecord::late_count.set(ctx, sfd_timing(h), 0);
    SfdTimingRecord::window_time.set(ctx, sfd_timing(h), p);
    SfdTimingRecord::window_decision.set(ctx, sfd_timing(h), result);
}

// Has the last shown picture's time plus one frame period of 1/29.97 s been reached?
GUEST_FUNCTION_EU(0x002968F0, 0x98, func_002968F0) {
    u32 h = arg<0>(ctx);
    if (SfdHandle::decoded_pictures.get(ctx, h) == 0) return ret(ctx, 1);
    s32 shown = SfdTimingRecord::shown_count.get(ctx, sfd_timing(h));
    if (shown == k_sfd_no_value) return ret(ctx, 0);
    s32 unit = SfdTimingRecord::shown_unit.get(ctx, sfd_timing(h));
    s32 n = (s32)(2000u * (u32)unit) / 59940;
    ret(ctx, call(ctx, func_0026BF08, self, shown + n, unit, SfdTimingRecord::now_count.get(ctx, sfd_timing(h)), SfdTimingRecord::now_unit.get(ctx, sfd_timing(h))));
}

GUEST_FUNCTION_EU(0x00295B50, 0x18, func_00295B50) { jump(ctx, func_0026BF08); }

}  // namespace guest
