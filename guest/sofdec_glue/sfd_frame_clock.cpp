// The time update of SFD handles from their time sources, the frame tick that advances the frame
// clocks by one frame period, the frame-rate queries, the speed word and two request counters.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

// A handle's time moves in two ways here. The update path reads a count and a unit from the
// handle's time source and stores them in the timing record, running the time-change step first
// when they differ. The tick path turns the frame-rate code into a period, scales it to the unit
// of each clock and adds it to the timing record under SfdLock. The rate queries read the same
// code, and the speed word and request counters sit in that same record.
GUEST_DECLARE_EU(func_00295D68);
GUEST_DECLARE_EU(func_00296278);
GUEST_DECLARE_EU(func_002962E0);

// One handle, or every handle of the table for 0 (the last non-zero result).
GUEST_FUNCTION_EU(0x00295CE0, 0x88, func_00295CE0) {
    u32 h = arg<0>(ctx);
    if (h != 0) return ret(ctx, call(ctx, func_00295D68, self, h));
    u32 r = 0;
    for (u32 i = 0; i < SfdLibraryWork::slot_count; ++i) {
        poll(ctx);
        u32 w = ld<u32>(ctx, sfd_handle_slots + 4 * i);
        if (w == 0) continue;
        u32 v = call(ctx, func_00295D68, self, w);
        // A later 0 does not clear an earlier result: 0, 5, 0 over three slots gives 5.
        if (v != 0) r = v;
    }
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x00295D68, 0x68, func_00295D68) {
    u32 h = arg<0>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF00012A)) return;
    // Parameter 71 at 1 skips the refresh. The refresh's own result of 1 is dropped, because the
    // table loop above would pass it on as a handle's non-zero result.
    if (call(ctx, func_00294A30, self, h, 71u) != 1) call(ctx, func_00295DD0, self, h);
    ret(ctx, 0);
}

// Time refresh: a changed time runs the time-change step first.
GUEST_FUNCTION_EU(0x00295DD0, 0x80, func_00295DD0) {
    u32 h = arg<0>(ctx);
    Frame f(ctx, 16);
    call(ctx, func_002957F0, self, h, f.at(0), f.at(4));
    s32 n = ld<s32>(ctx, f.at(0)), u = ld<s32>(ctx, f.at(4));
    // Count and unit are compared word by word, not as a ratio, so 1/2 becoming 2/4 also counts as
    // a change.
    if (n != SfdTimingRecord::now_count.get(ctx, sfd_timing(h)) || u != SfdTimingRecord::now_unit.get(ctx, sfd_timing(h))) {
        // The record still holds the previous pair during this call; storing first would hide it
        // from the step.
        call(ctx, func_00295318, self, h, h + SfdHandle::time_block);
        SfdTimingRecord::now_count.set(ctx, sfd_timing(h), n);
        SfdTimingRecord::now_unit.set(ctx, sfd_timing(h), u);
    }
    SfdHandle::activity.set(ctx, h, 1);
    ret(ctx, 1);
}

// Frame tick (event 2): one frame period on both frame clocks and on the external time.
GUEST_FUNCTION_EU(0x00296218, 0x60, func_00296218) {
    u32 h = arg<0>(ctx);
    if (arg<1>(ctx) != 2) return;
    Frame f(ctx, 16);
    call(ctx, func_00296330, self, h, f.at(0), f.at(4));
    s32 num = ld<s32>(ctx, f.at(0)), den = ld<s32>(ctx, f.at(4));
    call(ctx, func_00296278, self, h, num, den);
    call(ctx, func_002962E0, self, h, num, den);
}

GUEST_FUNCTION_EU(0x00296278, 0x68, func_00296278) {
    u32 h = arg<0>(ctx);
    // With a period of 1000/29970 and a unit of 29970 the step is 1000.
    s32 d = sfd_muldiv(ctx, self, ld<s32>(ctx, sfd_time_unit), arg<1, s32>(ctx), arg<2, s32>(ctx));
    // The step is worked out before the lock is taken; the lock then covers both additions, so the
    // two clocks advance together.
    SfdLock lock(ctx, self);
    SfdTimingRecord::frame_clock.set(ctx, sfd_timing(h), SfdTimingRecord::frame_clock.get(ctx, sfd_timing(h)) + d);
    SfdTimingRecord::second_clock.set(ctx, sfd_timing(h), SfdTimingRecord::second_clock.get(ctx, sfd_timing(h)) + d);
}

GUEST_FUNCTION_EU(0x002962E0, 0x50, func_002962E0) {
    u32 h = arg<0>(ctx);
    // The external time counts in its own unit, so the period is scaled again instead of reusing
    // the step of the frame clocks.
    s32 d = sfd_muldiv(ctx, self, SfdTimingRecord::ext_unit.get(ctx, sfd_timing(h)), arg<1, s32>(ctx), arg<2, s32>(ctx));
    SfdLock lock(ctx, self);
    SfdTimingRecord::ext_count.set(ctx, sfd_timing(h), SfdTimingRecord::ext_count.get(ctx, sfd_timing(h)) + d);
}

// The frame period {num, den} seconds of the movie's frame rate.
GUEST_FUNCTION_EU(0x00296330, 0x40, func_00296330) {
    u32 h = arg<0>(ctx), pn = arg<1>(ctx), pd = arg<2>(ctx);
    s32 code = SfdHandle::frame_rate_code.get(ctx, h);
    // Without a rate code the period is 0/29970: the clocks stand still on a tick, and the
    // non-zero denominator keeps the division valid.
    if (code == 0) {
        st<s32>(ctx, pn, 0);
        st<s32>(ctx, pd, 29970);
        return;
    }
    st<s32>(ctx, pn, 1000);
    st<s32>(ctx, pd, sfd_picture_rate(ctx, (u32)code));
}

GUEST_FUNCTION_EU(0x00296370, 0x78, func_00296370) {
    u32 h = arg<0>(ctx), out = arg<1>(ctx);
    // Written before the handle check, so a bad handle and an unknown rate both leave -1; the
    // unknown rate still returns 0.
    st<s32>(ctx, out, -1);
    if (sfd_bad_handle(ctx, self, h, 0xFF00011B)) return;
    s32 code = SfdHandle::frame_rate_code.get(ctx, h);
    if (code != 0) st<s32>(ctx, out, sfd_picture_rate(ctx, (u32)code));
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002963E8, 0x90, func_002963E8) {
    u32 h = arg<0>(ctx), out = arg<1>(ctx);
    st<s32>(ctx, out, -1);
    if (sfd_bad_handle(ctx, self, h, 0xFF000118)) return;
    s32 code = SfdHandle::frame_rate_code.get(ctx, h);
    // Speed is in thousandths: a rate of 29970 at speed 500 gives 14985.
    if (code != 0)
        st<s32>(ctx, out, sfd_muldiv(ctx, self, sfd_picture_rate(ctx, (u32)code), SfdTimingRecord::speed.get(ctx, sfd_timing(h)), 1000));
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00296988, 0x8, func_00296988) { SfdTimingRecord::speed.set(ctx, sfd_timing(arg<0>(ctx)), arg<1, s32>(ctx)); }
GUEST_FUNCTION_EU(0x00296990, 0x8, func_00296990) { ret(ctx, (u32)SfdTimingRecord::speed.get(ctx, sfd_timing(arg<0>(ctx)))); }

GUEST_FUNCTION_EU(0x00295A98, 0x60, func_00295A98) {
    u32 h = arg<0>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000122)) return;
    SfdTimingRecord::request_a.set(ctx, sfd_timing(h), SfdTimingRecord::request_a.get(ctx, sfd_timing(h)) + 1);
    SfdHandle::activity.set(ctx, h, 1);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002964E8, 0x88, func_002964E8) {
    u32 h = arg<0>(ctx);
    s32 x = arg<1, s32>(ctx), y = arg<2, s32>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000125)) return;
    // Both arguments are stored before the counter moves, so a new count comes with its own
    // values.
    SfdTimingRecord::request_b_y.set(ctx, sfd_timing(h), y);
    SfdTimingRecord::request_b_x.set(ctx, sfd_timing(h), x);
    SfdTimingRecord::request_b.set(ctx, sfd_timing(h), SfdTimingRecord::request_b.get(ctx, sfd_timing(h)) + 1);
    SfdHandle::activity.set(ctx, h, 1);
    ret(ctx, 0);
}

}  // namespace guest
