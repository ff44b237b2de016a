// The audio track at work: the movie's audio description, the ADX decoding chain, the skip step
// over silent frames of older streams, ready and end propagation, the status step, the input
// peek and release with their statistics, and the time query that serves as the handle's clock.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
KV_INLINE u32 sfd_input_track(u32 h) { return h + SfdHandle::track; }
KV_INLINE u32 sfd_input_player(GuestContext* ctx, u32 h) { return SfdAudioTrack::player.get(ctx, sfd_input_track(h)); }
// A 64-bit total extended by a 32-bit counter.
void sfd_input_extend(GuestContext* ctx, u32 h, u32 word, u32 counter, u32 ra) {
    call(ctx, func_00285AA0, ra, ld<u64>(ctx, h + word), counter);
    st<u64>(ctx, h + word, ret64_of(ctx));
}
}  // namespace

// The audio description of the movie, or 0 (none yet, or withheld).
GUEST_FUNCTION_EU(0x00283CA8, 0x30, func_00283CA8) {
    u32 h = arg<0>(ctx), holder = SfdHandle::header_block_owner.get(ctx, h);
    if (holder == 0 || SfdAudioTrack::withhold.get(ctx, sfd_input_track(h)) > 0) return ret(ctx, 0);
    ret(ctx, holder + SfdAudioInfo::in_holder);
}

// Fills the description from the player once it plays.
GUEST_FUNCTION_EU(0x002831A8, 0xB8, func_002831A8) {
    u32 h = arg<0>(ctx), player = sfd_input_player(ctx, h);
    u32 info = call(ctx, func_00283CA8, self, h);
    if (info == 0) return;
    if (entry != self + 0x30) {
        if (SfdAudioInfo::filled.get(ctx, info) != 0 || call(ctx, func_00283260, self, player) == 0) return;
    }
    s32 rate = (s32)call(ctx, func_00255ED0, self, player);
    SfdAudioInfo::rate.set(ctx, info, rate);
    SfdAudioInfo::samples.set(ctx, info, (s32)call(ctx, func_00255E48, self, player));
    s32 channels = (s32)call(ctx, func_00255F58, self, player);
    SfdAudioInfo::channels.set(ctx, info, channels);
    SfdAudioInfo::filled.set(ctx, info, 1);
    SfdAudioInfo::filled2.set(ctx, info, 1);
    SfdAudioInfo::byte_rate.set(ctx, info, (rate * channels * 9) / 16);
}
GUEST_ENTRY_EU(0x002831D8, func_002831A8);

// Builds the ADX decoding chain once the description is known; the skip step follows.
GUEST_FUNCTION_EU(0x00283C18, 0x90, func_00283C18) {
    u32 h = arg<0>(ctx), track = sfd_input_track(h);
    u32 info = call(ctx, func_00283CA8, self, h);
    if (info != 0 && SfdAudioTrack::chain_built.get(ctx, track) == 0 && SfdAudioInfo::filled.get(ctx, info) != 0) {
        u32 player = SfdAudioTrack::player.get(ctx, track);
        call(ctx, func_0024C150, self, player, SfdAudioInfo::channels.get(ctx, info), SfdAudioInfo::rate.get(ctx, info),
             SfdAudioInfo::samples.get(ctx, info));
        call(ctx, func_00257738, self, player, 0u);
        SfdAudioTrack::chain_built.set(ctx, track, 1);
        SfdAudioTrack::step.set(ctx, track, sfd_skip_step);
    }
    ret(ctx, 0);
}

// Channels and rate of the description (handle, out channels, out rate) -> 0, or -1 without one.
GUEST_FUNCTION_EU(0x00282D88, 0x50, func_00282D88) {
    const u32 in1 = arg<1>(ctx), in2 = arg<2>(ctx);
    u32 info = call(ctx, func_00283CA8, self, arg<0>(ctx));
    if (info == 0) return ret(ctx, (u32)-1);
    st<s32>(ctx, in1, SfdAudioInfo::channels.get(ctx, info));
    st<s32>(ctx, in2, SfdAudioInfo::rate.get(ctx, info));
    ret(ctx, 0);
}

// Skip step (handle, data, size, out consumed): drops leading frames equal to the stored
// silence pattern in streams before version 108; the last 18 bytes offered wait for the next pass.
GUEST_FUNCTION_EU(0x00282C70, 0x118, func_00282C70) {
    u32 h = arg<0>(ctx), data = arg<1>(ctx), out = arg<3>(ctx), track = sfd_input_track(h);
    s32 size = arg<2, s32>(ctx);
    st<u32>(ctx, out, 0);
    if ((s32)call(ctx, func_00287718, self, h) >= 108) return SfdAudioTrack::step.set(ctx, track, sfd_header_step);
    s32 n = 0;
    while (n < size - 18) {
        poll(ctx);
        if (call(ctx, memcmp, self, data + (u32)n, sfd_silence_pattern, 18u) != 0) {
            SfdAudioTrack::step.set(ctx, track, sfd_header_step);
            break;
        }
        n += 18;
    }
    SfdHandle::audio_skipped.set(ctx, h, SfdHandle::audio_skipped.get(ctx, h) + n);
    st<s32>(ctx, out, n);
    Frame f(ctx, 16);
    if (call(ctx, func_00282D88, self, h, f.at(0), f.at(4)) == 0) {
        s32 c = ld<s32>(ctx, f.at(0));
        if (c > 0) SfdAudioTrack::skipped.set(ctx, track, SfdAudioTrack::skipped.get(ctx, track) + n / (c * 18) * 32);
    }
}

// The output stream becomes ready once the input is and the player plays.
GUEST_FUNCTION_EU(0x00282DD8, 0xA8, func_00282DD8) {
    u32 h = arg<0>(ctx);
    sfd_pass_ready_on(ctx, h, (u32)sfd_audio_input(ctx, h), (u32)sfd_audio_output(ctx, h), func_00282E80, self);
}

// Status step (handle, bytes offered in this pass): player errors, the end of the output.
GUEST_FUNCTION_EU(0x00282EA8, 0x1A0, func_00282EA8) {
    u32 h = arg<0>(ctx), offered = arg<1>(ctx), player = sfd_input_player(ctx, h);
    s32 s = (s32)call(ctx, func_002556F8, self, player);
    s32 e = (s32)call(ctx, func_00256F88, self, player);
    if (e != 0) st<s32>(ctx, sfd_player_error, e);
    if (sfd_condition(ctx, h, 26, self) == 0) e = 0;
    if (e == -1) sfd_error_report(ctx, h, 0xFF000C08, self);
    else if (e == -2) sfd_error_report(ctx, h, 0xFF000C09, self);
    else if (e != 0) sfd_error_report(ctx, h, 0xFF000C07, self);
    if (s == 4 || s == 5) call(ctx, func_00297398, self, h + SfdHandle::timer, 0u);
    if (s == 5 || e != 0) call(ctx, func_00283188, self, h, 1u);
    if (call(ctx, func_00283158, self, h) == 1 && offered == 0) {
        call(ctx, func_00257538, self, player);
        if (SfdAudioTrack::written.get(ctx, sfd_input_track(h)) == 0) call(ctx, func_00283188, self, h, 1u);
    }
}

// The first piece of data waiting in the audio input stream (handle, out address, out size) -> 0.
// The entry at +0x20, after the peek's call, stores the piece from the region the peek filled at
// the bottom of the frame ($sp + 0) through the pointers kept in $s1 and $s2.
GUEST_FUNCTION_EU(0x00283048, 0x48, func_00283048) {
    if (entry == self + 0x20) {
        const u32 region = (u32)reg(ctx, SP);
        st<u32>(ctx, (u32)reg(ctx, S1), SfdRegionDesc::first.get(ctx, region));
        st<s32>(ctx, (u32)reg(ctx, S2), SfdRegionDesc::first_size.get(ctx, region));
        return ret(ctx, 0);
    }
    u32 h = arg<0>(ctx), out_address = arg<1>(ctx), out_size = arg<2>(ctx);
    Frame f(ctx, 48);
    u32 region = f.at(0);
    call(ctx, func_00284B88, self, h, (u32)sfd_audio_input(ctx, h), region);
    st<u32>(ctx, out_address, SfdRegionDesc::first.get(ctx, region));
    st<s32>(ctx, out_size, SfdRegionDesc::first_size.get(ctx, region));
    ret(ctx, 0);
}
GUEST_ENTRY_EU(0x00283068, func_00283048);

GUEST_FUNCTION_EU(0x00283090, 0x20, func_00283090) {
    u32 h = arg<0>(ctx);
    ret(ctx, call(ctx, func_00284C60, self, h, (u32)sfd_audio_input(ctx, h), arg<1>(ctx)));
}
GUEST_FUNCTION_EU(0x00283158, 0x18, func_00283158) {
    u32 h = arg<0>(ctx);
    ret(ctx, call(ctx, func_00285878, self, h, (u32)sfd_audio_input(ctx, h)));
}
GUEST_FUNCTION_EU(0x00283170, 0x18, func_00283170) {
    u32 h = arg<0>(ctx);
    ret(ctx, call(ctx, func_00285878, self, h, (u32)sfd_audio_output(ctx, h)));
}
GUEST_FUNCTION_EU(0x00283188, 0x20, func_00283188) {
    u32 h = arg<0>(ctx);
    call(ctx, func_00285858, self, h, (u32)sfd_audio_output(ctx, h), arg<1>(ctx));
}

// Statistics: the transfer counters of the input stream's buffer and of the track's ring.
GUEST_FUNCTION_EU(0x002830B0, 0xA8, func_002830B0) {
    u32 h = arg<0>(ctx);
    Frame f(ctx, 16);
    u32 sj_out = f.at(0), a = f.at(4), b = f.at(8);
    call(ctx, func_00285160, self, h, (u32)sfd_audio_input(ctx, h), sj_out);
    u32 sj = ld<u32>(ctx, sj_out);
    if (sj != 0) {
        call(ctx, func_002858E8, self, sj, a, b);
        sfd_input_extend(ctx, h, SfdHandle::audio_input_a.offset, ld<u32>(ctx, a), self);
        sfd_input_extend(ctx, h, SfdHandle::audio_input_b.offset, ld<u32>(ctx, b), self);
    }
    u32 ring = SfdAudioTrack::ring.get(ctx, sfd_input_track(h));
    if (ring != 0) {
        call(ctx, func_002858E8, self, ring, a, b);
        sfd_input_extend(ctx, h, SfdHandle::audio_ring_a.offset, ld<u32>(ctx, a), self);
        sfd_input_extend(ctx, h, SfdHandle::audio_ring_b.offset, ld<u32>(ctx, b), self);
    }
}

// The track's time query (handle, out count, out unit) -> 0; it never goes back while playing.
GUEST_FUNCTION_EU(0x002836C0, 0xC0, func_002836C0) {
    u32 h = arg<0>(ctx), count = arg<1>(ctx), unit = arg<2>(ctx), track = sfd_input_track(h);
    if (call(ctx, func_00295A48, self, h, count, unit) == 0) return ret(ctx, 0);
    if (SfdHandle::state.get(ctx, h) == 4) {
        Frame f(ctx, 16);
        call(ctx, func_00283780, self, h + SfdHandle::timer, SfdAudioTrack::player.get(ctx, track), f.at(0), f.at(4));
        s32 t = ld<s32>(ctx, f.at(0));
        if (SfdAudioTrack::time_count.get(ctx, track) < t) {
            SfdAudioTrack::time_count.set(ctx, track, t);
            SfdAudioTrack::time_unit.set(ctx, track, ld<s32>(ctx, f.at(4)));
        }
    }
    st<s32>(ctx, count, SfdAudioTrack::time_count.get(ctx, track));
    st<s32>(ctx, unit, SfdAudioTrack::time_unit.get(ctx, track));
    ret(ctx, 0);
}

// The player's time corrected by the time base (timer record, player, out count, out unit). The
// entry at +0x80 is the final part: the result pair at +48 of the frame through the count and
// unit pointers kept in $s2 and $s3.
GUEST_FUNCTION_EU(0x00283780, 0xA8, func_00283780) {
    if (entry == self + 0x80) {
        const u32 result = (u32)reg(ctx, SP) + 48;
        st<u32>(ctx, (u32)reg(ctx, S2), ld<u32>(ctx, result));
        st<u32>(ctx, (u32)reg(ctx, S3), ld<u32>(ctx, result + 8));
        return;
    }
    u32 timer = arg<0>(ctx), player = arg<1>(ctx), count = arg<2>(ctx), unit = arg<3>(ctx);
    st<u32>(ctx, sfd_player_status, call(ctx, func_002556F8, self, player));
    Frame f(ctx, 80);
    u32 c = f.at(0), u = f.at(4), player_pair = f.at(16), base_pair = f.at(32), result = f.at(48);
    call(ctx, func_00255A78, self, player, c, u);
    s32 base = (s32)call(ctx, func_0029C800, self);
    s32 frequency = (s32)call(ctx, func_0029C970, self);
    st<s64>(ctx, player_pair, ld<s32>(ctx, c));
    st<s64>(ctx, player_pair + 8, ld<s32>(ctx, u));
    st<s64>(ctx, base_pair, base);
    st<s64>(ctx, base_pair + 8, frequency);
    call(ctx, func_002973F8, self, timer, player_pair, base_pair, result);
    st<u32>(ctx, count, ld<u32>(ctx, result));
    st<u32>(ctx, unit, ld<u32>(ctx, result + 8));
}
GUEST_ENTRY_EU(0x00283800, func_00283780);

}  // namespace guest
