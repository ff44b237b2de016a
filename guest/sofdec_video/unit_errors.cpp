// The MPEG unit's error call-back record and error reporting, and the small accessors through
// which the IPU pipeline and the SFD core read a unit's stream figures and set its outputs.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Keeps a unit's error record and gives access to its stream figures. A failure reaches
// func_00275928, which picks the unit's record or the default one, and sfd_report stores the code
// there and runs the call-back. The getters of stream figures first pass the unit through
// sfd_checked with an error code and leave their outputs unwritten if it fails. The user-data
// functions near the end have no such check, so their callers must pass a valid unit.
GUEST_DECLARE2(func_00275928, 0x00275928, 0x00278878);
GUEST_DECLARE2(func_00275978, 0x00275978, 0x002788C8);
GUEST_DECLARE2(func_00275820, 0x00275820, 0x00278770);
GUEST_DECLARE2(func_002781E8, 0x002781E8, 0x0027B138);

void sfd_report(GuestContext* ctx, u32 record, u32 code, u32 ra) {
    // The code is stored even when it is 0, so reporting success clears the last error; the
    // call-back runs for nonzero codes alone.
    ErrorCallbackRecord::last_code.set(ctx, record, code);
    u32 callback = ErrorCallbackRecord::callback.get(ctx, record);
    if (code != 0 && callback != 0) call_ptr(ctx, callback, ra, ErrorCallbackRecord::argument.get(ctx, record), code);
}

// Reports on the unit's record, or on the library's default one for no unit; returns the code.
GUEST_FUNCTION2(0x00275928, 76, 0x00278878, 76, func_00275928) {
    u32 unit = arg<0>(ctx), code = arg<1>(ctx);
    call(ctx, func_00275978, self, unit != 0 ? unit + MpegUnit::error_record : sfd_data(ctx, k_unit_error_record), code);
    ret(ctx, code);
}

GUEST_FUNCTION2(0x00275978, 52, 0x002788C8, 52, func_00275978) { sfd_report(ctx, arg<0>(ctx), arg<1>(ctx), self); }

GUEST_FUNCTION2(0x00275820, 24, 0x00278770, 24, func_00275820) {
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx, arg<0>(ctx) + 4 * i, 0);  // no poll: five words
}

GUEST_FUNCTION2(0x00275800, 28, 0x00278750, 28, func_00275800) { call(ctx, func_00275820, self, sfd_data(ctx, k_unit_error_record)); }

GUEST_FUNCTION2(0x00275838, 112, 0x00278788, 112, func_00275838) {
    u32 unit = arg<0>(ctx), callback = arg<1>(ctx), argument = arg<2>(ctx);
    if (!sfd_checked(ctx, func_002781E8, func_00275928, unit, 0xFF030203, self)) return;
    // The argument is written before the call-back, so the new call-back is not paired with the
    // old argument.
    st<u32>(ctx, unit + MpegUnit::error_record + 4, argument);
    st<u32>(ctx, unit + MpegUnit::error_record, callback);
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x002758A8, 124, 0x002787F8, 124, func_002758A8) {
    u32 unit = arg<0>(ctx), out = arg<1>(ctx);
    if (!sfd_checked(ctx, func_002781E8, func_00275928, unit, 0xFF030204, self)) return;
    // The 20 bytes are the whole five-word record that func_00275820 clears.
    sfd_copy(ctx, out, unit + MpegUnit::error_record, 20);
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x00275BD8, 260, 0x00278B28, 260, func_00275BD8) {
    u32 unit = arg<0>(ctx), out = arg<1>(ctx);
    if (!sfd_checked(ctx, func_002781E8, func_00275928, unit, 0xFF03020C, self)) return;
    sfd_copy(ctx, out, unit + MpegUnit::info, MpegStreamInfo::area);
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x00275CE0, 92, 0x00278C30, 92, func_00275CE0) {
    u32 unit = arg<0>(ctx);
    const u32 in1 = arg<1>(ctx);
    if (!sfd_checked(ctx, func_002781E8, func_00275928, unit, 0xFF03020D, self)) return;
    st<u32>(ctx, in1, MpegUnit::bit_rate.get(ctx, unit));
    ret(ctx, 0);
}

// VBV buffer size in bytes, VBV delay, and the bytes arriving during the delay.
GUEST_FUNCTION2(0x00275D40, 196, 0x00278C90, 196, func_00275D40) {
    u32 unit = arg<0>(ctx);
    const u32 in1 = arg<1>(ctx), in2 = arg<2>(ctx), in3 = arg<3>(ctx);
    if (!sfd_checked(ctx, func_002781E8, func_00275928, unit, 0xFF03020F, self)) return;
    u32 rate = MpegUnit::bit_rate.get(ctx, unit), delay = MpegUnit::vbv_delay.get(ctx, unit);
    // The stream gives the size in units of 2048 bytes: 20 becomes 40960.
    st<u32>(ctx, in1, MpegUnit::vbv_buffer_size.get(ctx, unit) << 11);
    st<u32>(ctx, in2, delay);
    // The bit rate is in units of 400 bit/s, or 50 bytes, and the delay in 90 kHz ticks, hence the
    // 1800. A rate of 2500 and a delay of 9000 give 12500 bytes. 0x3FFFF marks a variable rate,
    // which has no such figure, so -1 is stored.
    st<s32>(ctx, in3, rate == 0x3FFFF ? -1 : (s32)(delay * rate) / 1800);
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x00275E08, 120, 0x00278D58, 120, func_00275E08) {
    u32 unit = arg<0>(ctx);
    const u32 in1 = arg<1>(ctx), in2 = arg<2>(ctx);
    if (!sfd_checked(ctx, func_002781E8, func_00275928, unit, 0xFF03020E, self)) return;
    st<u32>(ctx, in1, MpegUnit::closed_gop.get(ctx, unit));
    st<u32>(ctx, in2, MpegUnit::broken_link.get(ctx, unit));
    ret(ctx, 0);
}

// User-data output k = {Sj buffer, call-back, argument}; k as its callers pass it (0..3).
GUEST_FUNCTION2(0x00275E88, 36, 0x00278DD8, 36, func_00275E88) {
    // func_00277310 picks the output by the kind of the last header read and runs the call-back
    // after filling the buffer; with a buffer of 0 neither happens.
    u32 o = arg<0>(ctx) + MpegUnit::user_outputs + 12 * arg<1>(ctx);
    st<u32>(ctx, o, arg<2>(ctx));
    st<u32>(ctx, o + 4, arg<3>(ctx));
    st<u32>(ctx, o + 8, arg<4>(ctx));
}

// func_00277310 cuts picture user data to this capacity, and the stored count restarts at 0 with
// the new buffer.
GUEST_FUNCTION2(0x00275EB0, 20, 0x00278E00, 20, func_00275EB0) {
    u32 unit = arg<0>(ctx);
    MpegUnit::user_buffer.set(ctx, unit, arg<1>(ctx));
    MpegUnit::user_capacity.set(ctx, unit, arg<2>(ctx));
    MpegUnit::user_stored.set(ctx, unit, 0);
}

GUEST_FUNCTION2(0x00275EC8, 40, 0x00278E18, 40, func_00275EC8) {
    u32 unit = arg<0>(ctx);
    // Either output address may be 0 when the caller does not want that value.
    if (u32 a = arg<1>(ctx)) st<u32>(ctx, a, MpegUnit::user_buffer.get(ctx, unit));
    if (u32 s = arg<2>(ctx)) st<u32>(ctx, s, MpegUnit::user_stored.get(ctx, unit));
}

GUEST_FUNCTION2(0x00275B18, 8, 0x00278A68, 8, func_00275B18) { ret(ctx, (u32)-1); }
GUEST_FUNCTION2(0x00275E80, 8, 0x00278DD0, 8, func_00275E80) {}
GUEST_FUNCTION2(0x00275B10, 8, 0x00278A60, 8, func_00275B10) {}

}  // namespace guest
