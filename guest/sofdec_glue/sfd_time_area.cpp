// The playback-time area of a handle (from +3368) with the value every word gets when the handle
// is built, its time stamps, and the library's own time record.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

// The six time sources a new handle starts with.
inline constexpr u32 k_sfd_time_sources[6] = {0x00295888, 0x002958D0, 0, 0x00295930, 0, 0x00295950};

GUEST_FUNCTION_EU(0x00294E18, 0x220, func_00294E18) {
    namespace T = SfdTimeArea;
    u32 h = arg<0>(ctx);
    for (u32 i = 0; i < 6; ++i) {
        poll(ctx);
        call(ctx, func_00295E50, self, h, k_sfd_time_sources[i], i);
    }
    T::source6.set(ctx, h, 0);
    call(ctx, func_00295080, self, h + T::detail);
    call(ctx, func_00295038, self, h + T::stamp3, 0u);
    call(ctx, func_00295038, self, h + T::stamp0, 0x7FFFFFFFu);
    call(ctx, func_00295038, self, h + T::stamp1, (u32)-1);
    call(ctx, func_00295038, self, h + T::stamp2, (u32)-1);
    call(ctx, func_00295038, self, h + T::stamp4, (u32)-1);
    call(ctx, func_00295038, self, h + T::stamp5, 0x7FFFFFFFu);
    T::offset_count.set(ctx, h, 0);
    T::offset_unit.set(ctx, h, 0);
    st<s32>(ctx, h + 3720, 0);
    st<s32>(ctx, h + 3724, 0);
    st<s32>(ctx, h + 3728, 0);
    T::ticks90k.set(ctx, h, -1);
    T::time64.set(ctx, h, -1);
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
    T::frame_clock.set(ctx, h, 0);
    T::second_clock.set(ctx, h, -1);
    T::shown_count.set(ctx, h, k_sfd_no_value);
    T::shown_unit.set(ctx, h, 1);
    T::pair_count.set(ctx, h, k_sfd_no_value);
    T::pair_unit.set(ctx, h, 1);
    T::now_count.set(ctx, h, -1);
    T::now_unit.set(ctx, h, 1);
    T::last_value.set(ctx, h, k_sfd_no_value);
    T::smooth_step.set(ctx, h, 0x7FFFFFFF);
    T::largest_step.set(ctx, h, 0);
    T::smallest_step.set(ctx, h, 0x7FFFFFFF);
    T::request_a.set(ctx, h, 0);
    T::speed.set(ctx, h, 1000);
    T::request_b.set(ctx, h, 0);
    T::request_b_x.set(ctx, h, 0);
    T::request_b_y.set(ctx, h, 1);
    T::late_count.set(ctx, h, 100);
    st<u32>(ctx, h + 4072, 0xBF800000u);  // -1.0
    T::window_decision.set(ctx, h, 0);
    st<u32>(ctx, h + 4080, 0xBF800000u);
    T::change_clock.set(ctx, h, T::frame_clock.get(ctx, h));
    T::ext_function.set(ctx, h, 0);
    T::ext_last.set(ctx, h, k_sfd_no_value);
    T::ext_count.set(ctx, h, 0);
    T::ext_unit.set(ctx, h, 1);
    T::ext_wrap.set(ctx, h, -1);
    T::ext_argument.set(ctx, h, 0);
    st<s32>(ctx, h + 4824, 0);
    st<s32>(ctx, h + 4828, 0);
    st<s32>(ctx, h + 4832, 0);
}

// A time stamp: not valid, detail cleared, the count given, unit 1.
GUEST_FUNCTION_EU(0x00295038, 0x48, func_00295038) {
    u32 s = arg<0>(ctx);
    s32 count = arg<1, s32>(ctx);
    SfdTimeStamp::valid.set(ctx, s, 0);
    call(ctx, func_00295080, self, s + SfdTimeStamp::detail);
    SfdTimeStamp::count.set(ctx, s, count);
    SfdTimeStamp::unit.set(ctx, s, 1);
    ret(ctx, 1);
}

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
    st<u32>(ctx, r + 8, arg<1>(ctx));
    st<u32>(ctx, r + 4, 0);
}

GUEST_FUNCTION_EU(0x00294E10, 0x8, func_00294E10) {}

}  // namespace guest
