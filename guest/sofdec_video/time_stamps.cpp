// Picture time stamps: the stamp of the packet that holds a picture start code, made relative to
// the stream's start and interpolated by temporal reference for pictures without their own.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Finds a picture's time in 90 kHz ticks from the start of the stream. func_0028BDA8 looks up the
// stamp for a start code and hands it to func_0028BE78, which makes it relative to the handle's
// time base. The decoder's interpolation record carries the last stamp and its picture from call
// to call, so the result depends on the order of the calls; func_0028BE50 resets that record.
GUEST_DECLARE2(func_0028BE78, 0x0028BE78, 0x0028EDC8);
GUEST_DECLARE2(func_0028BFF8, 0x0028BFF8, 0x0028EF48);

s64 sfd_ticks(s64 pictures, s32 rate) {
    // The rates come from a table of the program's data; a zero entry would divide by zero.
    if (rate == 0) return 0;
    // Rates are in thousandths of a picture per second: 3 pictures at 30000 are 9000 ticks.
    return div64(pictures * 90000000, rate);
}

KV_INLINE s32 time_stamps_rate(GuestContext* ctx, u32 info) {
    return sfd_picture_rate(ctx, MpegStreamInfo::frame_rate_code.get(ctx, info) & 15);
}

GUEST_FUNCTION2(0x0028BDA8, 168, 0x0028ECF8, 168, func_0028BDA8) {
    u32 handle = arg<0>(ctx), info = arg<1>(ctx), start = arg<2>(ctx), relative = arg<3>(ctx), raw = arg<4>(ctx);
    u32 new_gop = arg<5>(ctx);
    // Both results start at -1, which stands for no time; raw stays -1 for a picture that shares
    // the previous stamp.
    st<s64>(ctx, relative, -1);
    st<s64>(ctx, raw, -1);
    if (start == 0) return;
    Frame f(ctx, 0x10);
    u32 stamp = f.at(0);
    call(ctx, func_00293708, self, handle, (u32)SfdHandle::video_input.get(ctx, handle), start, stamp);
    if (ld<s64>(ctx, stamp) < 0) return;
    call(ctx, func_0028BE78, self, handle + SfdHandle::time_block, sfd_decoder(ctx, handle) + SfdVideoDecoder::interpolation,
         info, stamp, new_gop, raw);
    st<s64>(ctx, relative, (s64)ret64_of(ctx));
}

GUEST_FUNCTION2(0x0028BE78, 380, 0x0028EDC8, 380, func_0028BE78) {
    u32 block = arg<0>(ctx), record = arg<1>(ctx), info = arg<2>(ctx), stamp_record = arg<3>(ctx), new_gop = arg<4>(ctx);
    u32 raw = arg<5>(ctx);
    u32 handle = block - SfdHandle::time_block;
    s64 stamp = ld<s64>(ctx, stamp_record);
    s32 tref = (s32)MpegStreamInfo::temporal_reference.get(ctx, info);
    s32 rate = time_stamps_rate(ctx, info);
    if (SfdHandle::time_base.get(ctx, handle) < 0) {
        // The base is moved back to the picture with temporal reference 0: stamp 18000 with
        // reference 2 at 30000 gives 12000.
        s64 base = stamp - sfd_ticks(tref, rate);
        SfdHandle::time_base.set(ctx, handle, base < 0 ? 0 : base);
    }
    s64 rel = stamp - SfdHandle::time_base.get(ctx, handle);
    if (rel < 0) rel = 0;
    if ((u32)stamp == (u32)ld<s64>(ctx, record + 16)) {
        if (new_gop != 0) {
            // A new GOP restarts the temporal references, so the finished GOP's reach plus one is
            // added to the offset: from offset 0, a reach of 3 puts reference 0 four pictures
            // after the stamp.
            st<s32>(ctx, record + 4, ld<s32>(ctx, record + 4) + ld<s32>(ctx, record + 8) + 1);
            st<s32>(ctx, record, 0);
            st<s32>(ctx, record + 8, 0);
        }
        // The distance is negative for a picture shown before the stamped one.
        s32 d = tref - ld<s32>(ctx, record);
        if (d > ld<s32>(ctx, record + 8)) st<s32>(ctx, record + 8, d);
        rel += sfd_ticks(ld<s32>(ctx, record + 4) + d, rate);
        if (rel < 0) rel = 0;
    } else {
        st<s64>(ctx, record + 16, stamp);
        st<s64>(ctx, record + 24, ld<s64>(ctx, stamp_record + 8));
        st<s32>(ctx, record, tref);
        st<s32>(ctx, record + 4, 0);
        // A stamped B picture is followed in display by a reference picture already decoded, so
        // its reach starts at 1.
        st<s32>(ctx, record + 8, MpegStreamInfo::picture_coding_type.get(ctx, info) == 3 ? 1 : 0);
        st<s64>(ctx, raw, stamp);
    }
    ret64(ctx, (u64)rel);
}

GUEST_FUNCTION2(0x0028BFF8, 60, 0x0028EF48, 60, func_0028BFF8) { ret64(ctx, (u64)sfd_ticks(arg<0, s32>(ctx), arg<1, s32>(ctx))); }

GUEST_FUNCTION2(0x0028BE50, 40, 0x0028EDA0, 40, func_0028BE50) {
    u32 r = arg<0>(ctx);
    st<s32>(ctx, r, 0);
    st<s32>(ctx, r + 4, 0);
    st<s32>(ctx, r + 8, 0);
    st<s64>(ctx, r + 16, -1);
    st<s32>(ctx, r + 24, 0);
    st<s32>(ctx, r + 28, -1);
}

}  // namespace guest
