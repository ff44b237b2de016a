// The SFD audio glue around the audio track: the ADX header and end-mark tests, the audio
// operations on the track's ADX player, the audio parameter block, the audio module's set-up and
// finish, the track's server pass with its input step and time report, and the three input
// steps that follow the first audio data: the header step, the start alignment and the copy.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
constexpr u32 sfd_glue_adx_header = 288, sfd_glue_frame = 18, sfd_glue_copy_limit = 0x19000;
KV_INLINE u32 sfd_glue_track(u32 h) { return h + SfdHandle::track; }
KV_INLINE u32 sfd_glue_player(GuestContext* ctx, u32 h) { return SfdAudioTrack::player.get(ctx, sfd_glue_track(h)); }
KV_INLINE void sfd_glue_install(GuestContext* ctx, u32 h, u32 step) { SfdAudioTrack::step.set(ctx, sfd_glue_track(h), step); }
KV_INLINE void sfd_glue_add_skipped(GuestContext* ctx, u32 h, s32 n) {
    SfdHandle::audio_skipped.set(ctx, h, SfdHandle::audio_skipped.get(ctx, h) + n);
}
}  // namespace

// ADX header test (data, size, out header size): 0x80 0x00 and the CRI text at byte 282.
GUEST_FUNCTION_EU(0x00282198, 0x60, func_00282198) {
    u32 data = arg<0>(ctx), out = arg<2>(ctx);
    s32 size = arg<1, s32>(ctx);
    st<u32>(ctx, out, sfd_glue_adx_header);
    if (size < (s32)sfd_glue_adx_header || ld<u8>(ctx, data) != 0x80 || ld<u8>(ctx, data + 1) != 0x00) return ret(ctx, 0);
    ret(ctx, call(ctx, strncmp, self, data + 282, sfd_adx_text, 6u) == 0 ? 1 : 0);
}

// End-mark test (data, size, out size): 0x80 0x01.
GUEST_FUNCTION_EU(0x002821F8, 0x40, func_002821F8) {
    u32 data = arg<0>(ctx), out = arg<2>(ctx);
    s32 size = arg<1, s32>(ctx);
    st<u32>(ctx, out, sfd_glue_frame);
    ret(ctx, size >= (s32)sfd_glue_frame && ld<u8>(ctx, data) == 0x80 && ld<u8>(ctx, data + 1) == 0x01 ? 1 : 0);
}

// The audio operations of SfdAudioOps, on the track's player.
GUEST_FUNCTION_EU(0x00282238, 0x20, func_00282238) {
    ret(ctx, call(ctx, func_002560F0, self, sfd_glue_player(ctx, arg<0>(ctx)), arg<1>(ctx), arg<2>(ctx)));
}
GUEST_FUNCTION_EU(0x00282258, 0x20, func_00282258) { ret(ctx, call(ctx, func_00256258, self, sfd_glue_player(ctx, arg<0>(ctx)), arg<1>(ctx))); }
GUEST_FUNCTION_EU(0x00282278, 0x20, func_00282278) { ret(ctx, call(ctx, func_00256410, self, sfd_glue_player(ctx, arg<0>(ctx)), arg<1>(ctx))); }
GUEST_FUNCTION_EU(0x00282298, 0x20, func_00282298) { ret(ctx, call(ctx, func_002564C0, self, sfd_glue_player(ctx, arg<0>(ctx)))); }

// Speed in thousandths as a pitch in cents for the player's pitch entry (which ignores it).
GUEST_FUNCTION_EU(0x002822B8, 0xB8, func_002822B8) {
    u32 player = sfd_glue_player(ctx, arg<0>(ctx));
    s32 speed = arg<1, s32>(ctx);
    if (player == 0) return;
    s32 first = 0, second = 0;
    if (speed != 1000) {
        f32 x = fmul(fsub(fpu_clamp(__builtin_logf(cvt_s_w(speed))), 6.907755f), 1731.234f);
        first = cvt_w_s(fmul(x, 0.01f));
        second = sub32(cvt_w_s(x), mul32(100, first));
    }
    call(ctx, func_002574E8, self, player, first, second);
}

// Fills SfdAudioParams from seven words; the two addresses go up to a multiple of 32.
GUEST_FUNCTION_EU(0x00282370, 0x58, func_00282370) {
    u32 p = arg<0>(ctx);
    for (u32 i = 0; i < 7; ++i) {
        poll(ctx);
        u32 v = ld<u32>(ctx, p + 4 * i);
        st<u32>(ctx, sfd_audio_params + 4 * i, i == 2 || i == 6 ? sfd_align32(v) : v);
    }
}

// The audio module's set-up and finish.
GUEST_FUNCTION_EU(0x002823C8, 0x40, func_002823C8) {
    if (entry == self + 0x38) return;  // the closing part: return as it is
    call(ctx, func_0024BEC0, self);
    call(ctx, func_0024EE58, self);
    call(ctx, func_00272320, self, sfd_audio_params, 0u, 7u);
    ret(ctx, 0);
}
GUEST_ENTRY_EU(0x00282400, func_002823C8);

GUEST_FUNCTION_EU(0x00282408, 0x28, func_00282408) {
    call(ctx, func_0024EE70, self);
    call(ctx, func_0024C070, self);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002824C0, 0x18, func_002824C0) { jump(ctx, func_002824D8); }

// The audio track's server pass (handle) -> the input step's result.
GUEST_FUNCTION_EU(0x002824D8, 0xA0, func_002824D8) {
    u32 h = arg<0>(ctx);
    if (sfd_condition(ctx, h, 6, self) == 0) return ret(ctx, 0);
    if (call(ctx, func_00283170, self, h) == 1) return ret(ctx, 0);
    Frame f(ctx, 16);
    u32 offered = f.at(0);
    call(ctx, func_00282578, self);
    u32 r = call(ctx, func_00282580, self, h, offered);
    call(ctx, func_00282DD8, self, h);
    call(ctx, func_00282EA8, self, h, ld<u32>(ctx, offered));
    call(ctx, func_002831A8, self, h);
    call(ctx, func_00283288, self, h);
    call(ctx, func_00282430, self, h);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x00282578, 0x8, func_00282578) {}

// Input step of a pass (handle, out offered): the waiting data goes to the track's step.
GUEST_FUNCTION_EU(0x00282580, 0x90, func_00282580) {
    if (entry == self + 0x80) return;  // the closing part: return as it is
    u32 h = arg<0>(ctx), offered = arg<1>(ctx);
    st<u32>(ctx, offered, 0);
    Frame f(ctx, 16);
    u32 address = f.at(0), size = f.at(4), consumed = f.at(8);
    u32 r = call(ctx, func_00283048, self, h, address, size);
    if (r != 0) return ret(ctx, r);
    st<u32>(ctx, offered, ld<u32>(ctx, size));
    st<u32>(ctx, consumed, 0);
    call_ptr(ctx, SfdAudioTrack::step.get(ctx, sfd_glue_track(h)), self, h, ld<u32>(ctx, address), ld<u32>(ctx, size), consumed);
    r = call(ctx, func_00283090, self, h, ld<u32>(ctx, consumed));
    if (r != 0) return ret(ctx, r);
    call(ctx, func_002830B0, self, h);
    ret(ctx, 0);
}
GUEST_ENTRY_EU(0x00282600, func_00282580);

// Time report: while the sample queue is empty, the player's samples and rate go into it.
GUEST_FUNCTION_EU(0x00282430, 0x90, func_00282430) {
    u32 h = arg<0>(ctx), timing = h + SfdHandle::time_block;
    if (SfdTimingRecord::queue_written.get(ctx, timing) != SfdTimingRecord::queue_read.get(ctx, timing)) return;
    u32 player = sfd_glue_player(ctx, h);
    s32 n = (s32)call(ctx, func_00255E48, self, player);
    s32 r = (s32)call(ctx, func_00255ED0, self, player);
    if (n > 0 && r > 0) call(ctx, func_00285C70, self, h, n, r);
}

// Copy step (handle, data, size, out consumed) -> the track's new byte total.
GUEST_FUNCTION_EU(0x002826C8, 0xB8, func_002826C8) {
    u32 h = arg<0>(ctx), data = arg<1>(ctx), out = arg<3>(ctx), track = sfd_glue_track(h);
    s32 size = arg<2, s32>(ctx);
    Frame f(ctx, 16);
    u32 chunk = f.at(0);
    u32 ring = SfdAudioTrack::ring.get(ctx, track);
    call(ctx, func_00282610, self, ring, (u32)SfdAudioTrack::ring_size.get(ctx, track), chunk);
    s32 n = SjChunk::count.get(ctx, chunk);
    if (n > size) n = size;
    if (n > (s32)sfd_glue_copy_limit) n = sfd_glue_copy_limit;
    call(ctx, func_00271EB0, self, SjChunk::address.get(ctx, chunk), data, (u32)n);
    call(ctx, func_00282640, self, ring, (u32)n, chunk);
    s32 total = SfdAudioTrack::written.get(ctx, track) + n;
    SfdAudioTrack::written.set(ctx, track, total);
    st<s32>(ctx, out, n);
    ret(ctx, (u32)total);
}

// Header step (handle, data, size, out consumed): skips the ADX header, or on older streams up
// to the first frame alignment, then hands over to the start alignment.
GUEST_FUNCTION_EU(0x00282A90, 0xC0, func_00282A90) {
    u32 h = arg<0>(ctx), data = arg<1>(ctx), out = arg<3>(ctx);
    s32 size = arg<2, s32>(ctx);
    st<u32>(ctx, out, 0);
    if (size < (s32)sfd_glue_adx_header) return;
    Frame f(ctx, 16);
    u32 length = f.at(0);
    st<u32>(ctx, length, 0);
    s32 consumed = 0;
    if (call(ctx, func_00257A60, self, data, (u32)size, length) != 0) consumed = ld<u16>(ctx, length);
    else if ((s32)call(ctx, func_00287718, self, h) < 108) consumed = (s32)(call(ctx, func_00282B50, self, h, data, (u32)size) - data);
    st<s32>(ctx, out, consumed);
    sfd_glue_add_skipped(ctx, h, consumed);
    sfd_glue_install(ctx, h, sfd_align_step);
}

// Frame-alignment search (handle, data, size) -> where 18-byte frames start: the first of the
// starts 0, 2 .. 34 whose walk reaches the end, else the one that met the furthest end mark.
GUEST_FUNCTION_EU(0x00282B50, 0x120, func_00282B50) {
    u32 h = arg<0>(ctx), data = arg<1>(ctx);
    s32 size = arg<2, s32>(ctx);
    Frame f(ctx, 16);
    u32 scratch = f.at(0);
    s32 best = -1, furthest = -1;
    for (s32 start = 0; start <= 34; start += 2) {
        poll(ctx);
        s32 at = start;
        while (at < size && ld<u8>(ctx, data + (u32)at) < 0x80) {
            poll(ctx);
            at += sfd_glue_frame;
        }
        if (at >= size) return ret(ctx, data + (u32)start);
        if (call(ctx, func_00257AF8, self, data + (u32)at, (u32)(size - at), scratch) != 0 && at > furthest) {
            furthest = at;
            best = start;
        }
    }
    if (best >= 0) return ret(ctx, data + (u32)best);
    sfd_error_report(ctx, h, 0xFF000C0A, self);
    ret(ctx, data);
}

// Start alignment (handle, data, size, out consumed): drops the audio in front of the picture's
// start time, or inserts silence where the audio starts later, in whole 32-sample frames.
GUEST_FUNCTION_EU(0x00282780, 0x268, func_00282780) {
    u32 h = arg<0>(ctx), data = arg<1>(ctx), out = arg<3>(ctx), track = sfd_glue_track(h);
    s32 size = arg<2, s32>(ctx);
    if (entry == self + 0x80) return sfd_glue_install(ctx, h, sfd_copy_step);  // the tail that installs the copy
    st<u32>(ctx, out, 0);
    Frame f(ctx, 32);
    u32 channels_out = f.at(0), rate_out = f.at(4), flag_out = f.at(8), scratch = f.at(12);
    if ((s32)call(ctx, func_00282D88, self, h, channels_out, rate_out) == -1) return sfd_glue_install(ctx, h, sfd_copy_step);
    s32 ch = ld<s32>(ctx, channels_out), rate = ld<s32>(ctx, rate_out);
    if (ch <= 0) {
        // Whole frames of ch x 18 bytes cannot be counted without channels: play from here.
        static u32 told;
        if (!told++) log_line("sofdec", "audio description without channels: no start alignment");
        return sfd_glue_install(ctx, h, sfd_copy_step);
    }
    u32 timing = h + SfdHandle::time_block;
    s32 a = (s32)call(ctx, func_002954B8, self, timing, rate);
    if (a < 0) return;
    if (sfd_condition(ctx, h, 5, self) == 0) {
        call(ctx, func_00295590, self, timing, a, rate);
        return sfd_glue_install(ctx, h, sfd_copy_step);
    }
    st<u32>(ctx, flag_out, 0);
    s32 v = (s32)call(ctx, func_00295518, self, timing, rate, flag_out);
    if (v < 0) return;
    call(ctx, func_00295590, self, timing, v, rate);
    s32 flag = ld<s32>(ctx, flag_out);
    s32 d = v - a - SfdAudioTrack::skipped.get(ctx, track);
    s32 consumed = 0;
    u32 ended = 0;
    if (d < 0) {
        if (flag != 0) {
            s32 s = (s32)((u32)-d & ~31u);
            if (-d < 32) {
                sfd_glue_install(ctx, h, sfd_copy_step);
            } else {
                s32 w = (s32)call(ctx, func_00282A70, self, h, ch, s);
                SfdAudioTrack::skipped.set(ctx, track, SfdAudioTrack::skipped.get(ctx, track) - w);
                if (s - w <= 0) sfd_glue_install(ctx, h, sfd_copy_step);
            }
        }
    } else {
        s32 group = ch * (s32)sfd_glue_frame;
        s32 b = ch * (d / 32) * (s32)sfd_glue_frame;
        s32 n = 0;
        if (b > 0) {
            s32 k = size / group * group;
            n = b < k ? b : k;
            st<u32>(ctx, scratch, 0);
            s32 w = (s32)call(ctx, func_002829E8, self, data, n, scratch);
            ended = ld<u32>(ctx, scratch);
            consumed = w;
            SfdAudioTrack::skipped.set(ctx, track, SfdAudioTrack::skipped.get(ctx, track) + w / group * 32);
        }
        if (b - n <= 0 && flag != 0) {
            sfd_glue_install(ctx, h, sfd_copy_step);
            ended = call(ctx, func_00257AF8, self, data, (u32)size, scratch);
        }
    }
    if (ended != 0) sfd_set_condition(ctx, h, 6, 0, self);
    st<s32>(ctx, out, consumed);
    sfd_glue_add_skipped(ctx, h, consumed);
}
GUEST_ENTRY_EU(0x00282800, func_00282780);

// Frame walk (data, count, out end mark) -> bytes walked, a multiple of 18.
GUEST_FUNCTION_EU(0x002829E8, 0x88, func_002829E8) {
    u32 data = arg<0>(ctx), end = arg<2>(ctx);
    s32 count = arg<1, s32>(ctx);
    st<u32>(ctx, end, 0);
    Frame f(ctx, 16);
    s32 at = 0;
    for (; at < count; at += sfd_glue_frame) {
        poll(ctx);
        if (call(ctx, func_00257AF8, self, data + (u32)at, sfd_glue_frame, f.at(0)) != 0) {
            st<u32>(ctx, end, 1);
            break;
        }
    }
    ret(ctx, (u32)at);
}

GUEST_FUNCTION_EU(0x00282A70, 0x20, func_00282A70) {
    ret(ctx, call(ctx, func_00257B38, self, sfd_glue_player(ctx, arg<0>(ctx)), arg<1>(ctx), arg<2>(ctx)));
}

// Takes a chunk of free space from the ring (Sj, bytes, out chunk).
GUEST_FUNCTION_EU(0x00282610, 0x30, func_00282610) {
    ret(ctx, sj_call(ctx, arg<0>(ctx), SjInterface::get, self, (u32)sfd_lane_free, arg<1>(ctx), arg<2>(ctx)));
}

// Gives a chunk back with its first `used` bytes as data and the rest as free space.
GUEST_FUNCTION_EU(0x00282640, 0x88, func_00282640) {
    u32 sj = arg<0>(ctx), used = arg<1>(ctx), chunk = arg<2>(ctx);
    if (used == 0) return (void)sj_call(ctx, sj, SjInterface::unget, self, (u32)sfd_lane_free, chunk);
    Frame f(ctx, 16);
    u32 rest = f.at(0);
    call(ctx, func_002683C8, self, chunk, used, chunk, rest);
    sj_call(ctx, sj, SjInterface::put, self, (u32)sfd_lane_data, chunk);
    sj_call(ctx, sj, SjInterface::unget, self, (u32)sfd_lane_free, rest);
}

}  // namespace guest
