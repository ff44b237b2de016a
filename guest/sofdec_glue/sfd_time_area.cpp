// The playback-time area of a handle (from +3368) with the value every word gets when the handle
// is built, its time stamps, and the library's own time record.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

// The six time sources a new handle starts with.
inline constexpr u32 k_sfd_time_sources[6] = {0x00295888, 0x002958D0, 0, 0x00295930, 0, 0x00295950};

// Fills the area in a fixed order: source slots, stamps, then plain words. Stamps go through
// func_00295038, the rest are direct stores. Time pairs start with unit 1, not 0, so a division by
// the unit is defined before any real time arrives.
GUEST_FUNCTION_EU(0x00294E18, 0x220, func_00294E18) {
    u32 h = arg<0>(ctx);
    for (u32 i = 0; i < 6; ++i) {
        poll(ctx);
        // Slot i gets entry i of the table. The zeros leave slots 2 and 4 without a function; slot
        // 4 stays so until func_00295B68 stores one.
        call(ctx, func_00295E50, self, h, k_sfd_time_sources[i], i);
    }
    SfdTimingRecord::source6.set(ctx, sfd_timing(h), 0);
    call(ctx, func_00295080, self, h + SfdHandle::time_block + SfdTimingRecord::detail);
    call(ctx, func_00295038, self, h + SfdHandle::time_block + SfdTimingRecord::stamp3, 0u);
    // Stamps 0 and 5 start at the largest s32 count and stamps 1, 2 and 4 at -1, while stamp 3
    // starts at 0. All six are marked not valid, whatever the count.
    call(ctx, func_00295038, self, h + SfdHandle::time_block + SfdTimingRecord::stamp0, 0x7FFFFFFFu);
    call(ctx, func_00295038, self, h + SfdHandle::time_block + SfdTimingRecord::stamp1, (u32)-1);
    call(ctx, func_00295038, self, h + SfdHandle::time_block + SfdTimingRecord::stamp2, (u32)-1);
    call(ctx, func_00295038, self, h + SfdHandle::time_block + SfdTimingRecord::stamp4, (u32)-1);
    call(ctx, func_00295038, self, h + SfdHandle::time_block + SfdTimingRecord::stamp5, 0x7FFFFFFFu);
    SfdTimingRecord::offset_count.set(ctx, sfd_timing(h), 0);
    SfdTimingRecord::offset_unit.set(ctx, sfd_timing(h), 0);
    st<s32>(ctx, h + 3720, 0);
    st<s32>(ctx, h + 3724, 0);
    st<s32>(ctx, h + 3728, 0);
    SfdTimingRecord::first_stamp.set(ctx, sfd_timing(h), -1);
    SfdTimingRecord::time_base.set(ctx, sfd_timing(h), -1);
    // Runs downward over 32 words, +3856 to +3732. The loop further down clears another 32, +4000
    // to +3876, and the four words between the two runs are stored singly because +3860 starts at
    // 1 instead of 0.
    for (u32 o = 3856; o >= 3732; o -= 4) {
        poll(ctx);
        st<s32>(ctx, h + o, 0);
    }
    st<s32>(ctx, h + 3864, 0);
    st<s32>(ctx, h + 3868, 0);
    st<s32>(ctx, h + 3872, 0);
    st<s32>(ctx, h + 3860, 1);
    for (u32 o = 4000; o >= 3876; o -= 4) {
        poll(ctx);
        st<s32>(ctx, h + o, 0);
    }
    SfdTimingRecord::frame_clock.set(ctx, sfd_timing(h), 0);
    SfdTimingRecord::second_clock.set(ctx, sfd_timing(h), -1);
    SfdTimingRecord::shown_count.set(ctx, sfd_timing(h), k_sfd_no_value);
    SfdTimingRecord::shown_unit.set(ctx, sfd_timing(h), 1);
    SfdTimingRecord::pair_count.set(ctx, sfd_timing(h), k_sfd_no_value);
    SfdTimingRecord::pair_unit.set(ctx, sfd_timing(h), 1);
    SfdTimingRecord::now_count.set(ctx, sfd_timing(h), -1);
    SfdTimingRecord::now_unit.set(ctx, sfd_timing(h), 1);
    SfdTimingRecord::last_value.set(ctx, sfd_timing(h), k_sfd_no_value);
    SfdTimingRecord::smooth_step.set(ctx, sfd_timing(h), 0x7FFFFFFF);
    SfdTimingRecord::largest_step.set(ctx, sfd_timing(h), 0);
    SfdTimingRecord::smallest_step.set(ctx, sfd_timing(h), 0x7FFFFFFF);
    SfdTimingRecord::request_a.set(ctx, sfd_timing(h), 0);
    SfdTimingRecord::speed.set(ctx, sfd_timing(h), 1000);
    SfdTimingRecord::request_b.set(ctx, sfd_timing(h), 0);
    SfdTimingRecord::request_b_x.set(ctx, sfd_timing(h), 0);
    SfdTimingRecord::request_b_y.set(ctx, sfd_timing(h), 1);
    SfdTimingRecord::late_count.set(ctx, sfd_timing(h), 100);
    st<u32>(ctx, h + 4072, 0xBF800000u);  // -1.0
    SfdTimingRecord::window_decision.set(ctx, sfd_timing(h), 0);
    st<u32>(ctx, h + 4080, 0xBF800000u);
    // Copies the frame clock, so it must come after the store that sets that clock to 0 above.
    SfdTimingRecord::change_clock.set(ctx, sfd_timing(h), SfdTimingRecord::frame_clock.get(ctx, sfd_timing(h)));
    // With no function here, the external source in slot 5 answers -2 with unit 1 while the handle
    // plays.
    SfdTimingRecord::ext_function.set(ctx, sfd_timing(h), 0);
    // No previous reading yet: func_00295950 then takes its first reading as the base and adds
    // nothing to the count.
    SfdTimingRecord::ext_last.set(ctx, sfd_timing(h), k_sfd_no_value);
    SfdTimingRecord::ext_count.set(ctx, sfd_timing(h), 0);
    SfdTimingRecord::ext_unit.set(ctx, sfd_timing(h), 1);
    // The wrap correction adds this value plus 1, so -1 makes it add 0 until func_00295BF0 stores
    // a real wrap.
    SfdTimingRecord::ext_wrap.set(ctx, sfd_timing(h), -1);
    SfdTimingRecord::ext_argument.set(ctx, sfd_timing(h), 0);
    st<s32>(ctx, h + 4824, 0);
    st<s32>(ctx, h + 4828, 0);
    st<s32>(ctx, h + 4832, 0);
}

// A time stamp: not valid, detail cleared, the count given, unit 1.
GUEST_FUNCTION_EU(0x00295038, 0x48, func_00295038) {
    u32 s = arg<0>(ctx);
    s32 count = arg<1, s32>(ctx);
    SfdTimeStamp::valid.set(ctx, s, 0);
    // The detail block inside a stamp has the same 32-byte layout as the record's own, so one
    // routine clears both.
    call(ctx, func_00295080, self, s + SfdTimeStamp::detail);
    SfdTimeStamp::count.set(ctx, s, count);
    SfdTimeStamp::unit.set(ctx, s, 1);
    ret(ctx, 1);
}

// Clears 32 bytes: seven words at +0 to +24 and the two halfwords at +28 and +30. Nothing past +31
// is touched, which matters because the block sits inside larger records.
GUEST_FUNCTION_EU(0x00295080, 0x28, func_00295080) {
    u32 d = arg<0>(ctx);
    st<u16>(ctx, d + 30, 0);
    for (u32 o = 0; o <= 24; o += 4) {
        poll(ctx);
        st<u32>(ctx, d + o, 0);
    }
    st<u16>(ctx, d + 28, 0);
}

// The library time record: counter, word, the SFD time unit.
GUEST_FUNCTION_EU(0x00294E00, 0x10, func_00294E00) {
    u32 r = arg<0>(ctx);
    st<u32>(ctx, r + 0, 0);
    // Only this word comes from the caller; the words at +0 and +4 start at 0.
    st<u32>(ctx, r + 8, arg<1>(ctx));
    st<u32>(ctx, r + 4, 0);
}

// Does nothing: no argument is read and no memory changes.
GUEST_FUNCTION_EU(0x00294E10, 0x8, func_00294E10) {}

}  // namespace guest
