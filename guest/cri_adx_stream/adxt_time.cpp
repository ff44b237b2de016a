// The ADXT playback time: the sample time from the decoder's and the output's counts, and the
// vertical-blank time that follows it within 60 ms; the time in hundredths and the time mode.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
constexpr DataAddr time_requery = 0x003FA170;
constexpr DataAddr time_requeries = 0x003FA16C;
constexpr DataAddr time_drift = 0x003FA19C;

// 16 / bits per sample: a bits count of 0 is the guest's division fault.
s32 time_bits_ratio(GuestContext* ctx, u32 decoder, u32 ra) {
    s32 u = (s32)call(ctx, func_00250258, ra, decoder);
    if (u == 0) guest_break(ctx, ra);
    return div32(16, u);
}

// A float converted to an unsigned word, toward zero (values of 2^31 and more keep the top bit).
u32 time_to_u32(f32 x) { return x >= 2147483648.0f ? (u32)cvt_w_s(fsub(x, 2147483648.0f)) ^ 0x80000000u : (u32)cvt_w_s(x); }

// The time mode set to 0 around one playback-time query.
void time_sample_query(GuestContext* ctx, u32 h, u32 count, u32 scale, u32 ra) {
    u32 mode = ld<u32>(ctx, adxt_time_mode);
    st<u32>(ctx, adxt_time_mode, 0);
    call(ctx, adxt_GetTime, ra, h, count, scale);
    st<u32>(ctx, adxt_time_mode, mode);
}
}  // namespace

// The play time reached at the vertical rate, from a query in sample time (pause and refresh).
void adxt_resync_time(GuestContext* ctx, u32 h, u32 ra) {
    Frame f(ctx, 0x10);
    time_sample_query(ctx, h, f.at(0), f.at(4), ra);
    f32 rate = cvt_s_w(ld<s32>(ctx, adxt_vertical_rate));
    f32 seconds = fdiv(cvt_s_w(ld<s32>(ctx, f.at(0))), cvt_s_w(ld<s32>(ctx, f.at(4))));
    AdxtHandle::time_count.set(ctx, h, (s32)time_to_u32(fmul(rate, seconds)));
}

GUEST_FUNCTION2(0x00255A78, 0x348, 0x002589C8, 0x348, func_00255A78) { adx_entry(ctx, self, adxt_GetTime); }
GUEST_FUNCTION2(0x002558E0, 0x50, 0x00258830, 0x50, func_002558E0) { adx_entry(ctx, self, func_00255930); }
GUEST_FUNCTION2(0x002557C8, 0x50, 0x00258718, 0x50, func_002557C8) { adx_entry(ctx, self, func_00255818); }
GUEST_FUNCTION2(0x00255DC0, 0x38, 0x00258D10, 0x38, func_00255DC0) { adx_entry(ctx, self, func_00255DF8); }
GUEST_FUNCTION2(0x00255760, 0x30, 0x002586B0, 0x30, func_00255760) { adx_entry(ctx, self, func_00255790); }

// Sample time (handle, count, scale): what has been heard, in samples at the stream's rate.
GUEST_FUNCTION2(0x00255930, 0x130, 0x00258880, 0x130, func_00255930) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx), p_count = arg<1>(ctx), p_scale = arg<2>(ctx);
    u32 d = decoder.get(ctx, h);
    s8 s = status.get(ctx, h);
    if (s == PLAYING || s == DRAINING) {
        st<u32>(ctx, p_scale, call(ctx, func_00250228, self, d));
        s32 decoded = (s32)call(ctx, func_00250090, self, d);
        s32 queued = (s32)call(ctx, func_0024EC30, self, output.get(ctx, h));
        s32 buffered = (s32)call(ctx, adxt_GetNumSmplObuf, self, h, 0u);
        st<s32>(ctx, p_count, sub32(add32(samples_base.get(ctx, h), decoded), add32(sub32(queued, samples_adjust.get(ctx, h)), buffered)));
    } else if (s == ENDED) {
        s32 total = (s32)call(ctx, func_002502A0, self, d);
        st<u32>(ctx, p_scale, call(ctx, func_00250228, self, d));
        st<s32>(ctx, p_count, add32(samples_base.get(ctx, h), mul32(total, time_bits_ratio(ctx, d, self))));
    } else {
        st<s32>(ctx, p_count, 0);
        st<s32>(ctx, p_scale, 1);
    }
    s32 c = add32(time_offset.get(ctx, h), ld<s32>(ctx, p_count));
    st<s32>(ctx, p_count, c < 0 ? 0 : c);
}

// The older sample time: the output's own counts while playing.
GUEST_FUNCTION2(0x00255818, 0xC8, 0x00258768, 0xC8, func_00255818) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx), p_count = arg<1>(ctx), p_scale = arg<2>(ctx);
    u32 d = decoder.get(ctx, h);
    s8 s = status.get(ctx, h);
    if (s == PLAYING || s == DRAINING) {
        call(ctx, func_0024EC18, self, output.get(ctx, h), p_count, p_scale);
    } else if (s == ENDED) {
        s32 total = (s32)call(ctx, func_002502A0, self, d);
        st<u32>(ctx, p_scale, call(ctx, func_00250228, self, d));
        st<s32>(ctx, p_count, mul32(total, time_bits_ratio(ctx, d, self)));
    } else {
        st<s32>(ctx, p_count, 0);
        st<s32>(ctx, p_scale, 1);
    }
    st<s32>(ctx, p_count, add32(ld<s32>(ctx, p_count), time_offset.get(ctx, h)));
}

// Playback time (handle, count, scale): the sample time in mode 0; in modes 1 and 2 a count of
// vertical blanks, moved onto the sample time whenever the two drift more than 60 ms apart.
GUEST_UNLISTED(adxt_GetTime) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx), p_count = arg<1>(ctx), p_scale = arg<2>(ctx);
    if (h == 0 || p_count == 0 || p_scale == 0) return adx_error(ctx, self, 0x004AB180);
    if (ld<s32>(ctx, adxt_time_mode) == 0) return (void)call(ctx, func_00255930, self, h, p_count, p_scale);
    st<u32>(ctx, time_drift, 0);
    f32 rate = cvt_s_w(ld<s32>(ctx, adxt_vertical_rate));
    s32 tick = ld<s32>(ctx, adx_vblank_ticks);
    u8 s = ld<u8>(ctx, h + status.offset);
    if (s == PLAYING || s == DRAINING) {
        s32 count = paused.get(ctx, h) != 0 ? time_count.get(ctx, h) : add32(time_count.get(ctx, h), mul32(100, sub32(tick, time_tick.get(ctx, h))));
        st<s32>(ctx, p_count, count);
        Frame f(ctx, 0x10);
        u32 c = f.at(0), sc = f.at(4);
        call(ctx, func_00255930, self, h, c, sc);
        f32 drift = fmul(fsub(fdiv(cvt_s_w(ld<s32>(ctx, c)), cvt_s_w(ld<s32>(ctx, sc))), fdiv(cvt_s_w(count), rate)), 1000.0f);
        st_f(ctx, time_drift, drift);
        if (drift > 60.0f || drift < -60.0f) {
            if (ld<s32>(ctx, time_requery) == 1) {
                time_sample_query(ctx, h, c, sc, self);
                call(ctx, func_00255A60, self);
            }
            f32 seconds = fdiv(cvt_s_w(ld<s32>(ctx, c)), cvt_s_w(ld<s32>(ctx, sc)));
            time_count.set(ctx, h, (s32)time_to_u32(fmul(rate, seconds)));
            time_tick.set(ctx, h, tick);
        }
    } else if (s == ENDED) {
        u32 d = decoder.get(ctx, h);
        s32 total = (s32)call(ctx, func_002502A0, self, d);
        s32 sample_rate = (s32)call(ctx, func_00250228, self, d);
        s32 n = mul32(total, time_bits_ratio(ctx, d, self));
        s32 count = cvt_w_s(fmul(fdiv(cvt_s_w(n), cvt_s_w(sample_rate)), rate));
        st<s32>(ctx, p_count, add32(add32(time_count.get(ctx, h), 1), count));
    } else {
        st<s32>(ctx, p_count, 0);
    }
    st<s32>(ctx, p_count, add32(ld<s32>(ctx, p_count), time_offset.get(ctx, h)));
    st<u32>(ctx, p_scale, ld<u32>(ctx, adxt_vertical_rate));
}

// Time in hundredths of a second.
GUEST_FUNCTION2(0x00255DF8, 0x50, 0x00258D48, 0x50, func_00255DF8) {
    Frame f(ctx, 0x10);
    call(ctx, adxt_GetTime, self, arg<0>(ctx), f.at(0), f.at(4));
    f32 seconds = fdiv(cvt_s_w(ld<s32>(ctx, f.at(0))), cvt_s_w(ld<s32>(ctx, f.at(4))));
    ret(ctx, (u32)cvt_w_s(fmul(seconds, 100.0f)));
}

// Time mode: 1 counts at 59.94 Hz, 2 at 50 Hz; any value is stored as the mode.
GUEST_FUNCTION2(0x00255790, 0x38, 0x002586E0, 0x38, func_00255790) {
    s32 mode = arg<0, s32>(ctx);
    if (mode == 1) st<s32>(ctx, adxt_vertical_rate, 5994);
    if (mode == 2) st<s32>(ctx, adxt_vertical_rate, 5000);
    st<s32>(ctx, adxt_time_mode, mode);
}

GUEST_FUNCTION2(0x00255A60, 0x18, 0x002589B0, 0x18, func_00255A60) { st<s32>(ctx, time_requeries, ld<s32>(ctx, time_requeries) + 1); }

}  // namespace guest
