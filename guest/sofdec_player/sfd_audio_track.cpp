// The audio track of an SFD handle: an ADX player fed through a ring of the handle's own, made
// from the audio parameter block; its set-up and teardown (with the player kept between movies
// when asked), its pause, its per-frame control and the ADX server frequency.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
KV_INLINE u32 sfd_track_of(u32 h) { return h + SfdHandle::track; }
KV_INLINE u32 sfd_track_player(GuestContext* ctx, u32 h) { return SfdAudioTrack::player.get(ctx, sfd_track_of(h)); }
// A {64-bit value, 64-bit unit} pair in guest memory.
KV_INLINE void sfd_track_pair(GuestContext* ctx, u32 at, s64 value, s64 unit) {
    st<s64>(ctx, at, value);
    st<s64>(ctx, at + 8, unit);
}
}  // namespace

// Set-up (handle) -> 0 or an error code; ends with the track paused.
GUEST_FUNCTION_EU(0x002832F0, 0x158, func_002832F0) {
    u32 h = arg<0>(ctx), track = sfd_track_of(h);
    if (sfd_condition(ctx, h, 6, self) == 0) return ret(ctx, 0);
    SfdModuleSlot::work.set(ctx, sfd_slot(h, SfdModules::audio), track);
    u32 r = call(ctx, func_00283448, self, h, track);
    if (r != 0) return ret(ctx, r);
    u32 player = call(ctx, func_00283600, self, track + SfdAudioTrack::params);
    if (player == 0) return ret(ctx, sfd_error_report(ctx, 0, 0xFF000C04, self));
    u32 ring = call(ctx, func_00266B28, self, SfdAudioTrack::ring_address.get(ctx, track),
                    (u32)SfdAudioTrack::ring_size.get(ctx, track), (u32)SfdAudioTrack::ring_extra.get(ctx, track));
    if (ring == 0) return ret(ctx, sfd_error_report(ctx, 0, 0xFF000C05, self));
    SfdAudioTrack::ring.set(ctx, track, ring);
    SfdAudioTrack::player.set(ctx, track, player);
    u32 ops = h + SfdHandle::audio_ops;
    SfdModuleSlot::descriptor.set(ctx, sfd_slot(h, SfdModules::audio_ops), ops);
    st<u32>(ctx, ops + SfdAudioOps::slot_speed, 0x002822B8);
    st<u32>(ctx, ops + SfdAudioOps::slot_set_pan, 0x00282238);
    SfdAudioOps::player_word.set(ctx, ops, AdxtHandle::output.get(ctx, player));
    st<u32>(ctx, ops + SfdAudioOps::slot_get_pan, 0x00282258);
    st<u32>(ctx, ops + SfdAudioOps::slot_set_volume, 0x00282278);
    st<u32>(ctx, ops + SfdAudioOps::slot_get_volume, 0x00282298);
    call(ctx, func_00255470, self, player, ring);
    call(ctx, func_00283A70, self, h, 1u);
    call(ctx, func_00283680, self, h);
    ret(ctx, 0);
}

// Track initialisation (handle, track) -> 0 or 0xFF000C06.
GUEST_FUNCTION_EU(0x00283448, 0x1B8, func_00283448) {
    u32 h = arg<0>(ctx), track = arg<1>(ctx);
    if (SfdAudioParams::ring_address.get(ctx, sfd_audio_params) == 0 || SfdAudioParams::work_address.get(ctx, sfd_audio_params) == 0)
        return ret(ctx, sfd_error_report(ctx, 0, 0xFF000C06, self));
    for (u32 i = 0; i < 7; ++i) {
        poll(ctx);
        st<u32>(ctx, track + SfdAudioTrack::params + 4 * i, ld<u32>(ctx, sfd_audio_params + 4 * i));
    }
    SfdAudioTrack::time_unit.set(ctx, track, 1);
    SfdAudioTrack::step.set(ctx, track, sfd_copy_step);
    SfdAudioTrack::server_frequency.set(ctx, track, -1);
    SfdAudioTrack::word76.set(ctx, track, 0);
    SfdAudioTrack::player.set(ctx, track, 0);
    SfdAudioTrack::ring.set(ctx, track, 0);
    SfdAudioTrack::time_count.set(ctx, track, -1);
    SfdAudioTrack::pause_request.set(ctx, track, 0);
    SfdAudioTrack::carry.set(ctx, track, 0);
    SfdAudioTrack::chain_built.set(ctx, track, 0);
    SfdAudioTrack::skipped.set(ctx, track, 0);
    SfdAudioTrack::withhold.set(ctx, track, 0);
    SfdAudioTrack::written.set(ctx, track, 0);
    Frame f(ctx, 80);
    const u32 conditions[4] = {63, 64, 65, 66};
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        sfd_track_pair(ctx, f.at(16 * i), (s32)sfd_condition(ctx, h, conditions[i], self), 1000000);
    }
    u32 timer = h + SfdHandle::timer;
    call(ctx, func_002971F8, self, timer);
    call(ctx, func_00297318, self, timer, sfd_condition(ctx, h, 72, self));
    call(ctx, func_00297320, self, timer, f.at(0));
    call(ctx, func_00297338, self, timer, f.at(16));
    call(ctx, func_00297350, self, timer, f.at(32));
    call(ctx, func_00297368, self, timer, f.at(48));
    call(ctx, func_00297380, self, timer, sfd_condition(ctx, h, 62, self));
    call(ctx, func_0029C638, self, sfd_condition(ctx, h, 61, self));
    ret(ctx, 0);
}

// The track's player (parameter copy): the kept one in reuse mode, else a new one.
GUEST_FUNCTION_EU(0x00283600, 0x70, func_00283600) {
    u32 params = arg<0>(ctx);
    u32 player;
    if (ld<s32>(ctx, sfd_reuse_player) == 1) player = call(ctx, func_00283670, self);
    else
        player = call(ctx, func_00254B58, self, ld<u32>(ctx, params + 12), ld<u32>(ctx, params + 24), ld<u32>(ctx, params + 20));
    if (player != 0) call(ctx, func_00256D78, self, player, 0u);
    ret(ctx, player);
}

GUEST_FUNCTION_EU(0x00283670, 0x10, func_00283670) { ret(ctx, ld<u32>(ctx, sfd_kept_player)); }

// The track's time query becomes the handle's clock source (call-back word 2, condition 15).
GUEST_FUNCTION_EU(0x00283680, 0x40, func_00283680) {
    u32 h = arg<0>(ctx);
    call(ctx, func_00295E50, self, h, sfd_time_query, 2u);
    sfd_set_condition(ctx, h, 15, 2, self);
}

// Teardown (handle) -> 0: the parameter copy goes back to the global block.
GUEST_FUNCTION_EU(0x00283828, 0xD8, func_00283828) {
    u32 h = arg<0>(ctx), track = sfd_track_of(h);
    u32 player = SfdAudioTrack::player.get(ctx, track), ring = SfdAudioTrack::ring.get(ctx, track);
    if (player == 0) return ret(ctx, 0);
    for (u32 i = 0; i < 7; ++i) {
        poll(ctx);
        st<u32>(ctx, sfd_audio_params + 4 * i, ld<u32>(ctx, track + SfdAudioTrack::params + 4 * i));
    }
    if (ld<s32>(ctx, sfd_reuse_player) == 1) {
        call(ctx, func_00283958, self, h);
        call(ctx, func_00283920, self, player);
    } else {
        call(ctx, func_00283900, self, player);
    }
    sj_call(ctx, ring, SjInterface::destroy, self);
    call(ctx, func_0029C790, self);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00283900, 0x20, func_00283900) {
    call(ctx, func_00254FE0, self, arg<0>(ctx));
    ret(ctx, 0);
}
GUEST_FUNCTION_EU(0x00283920, 0x10, func_00283920) {
    st<u32>(ctx, sfd_kept_player, arg<0>(ctx));
    ret(ctx, 0);
}
GUEST_FUNCTION_EU(0x00283958, 0x28, func_00283958) {
    call(ctx, func_00255608, self, sfd_track_player(ctx, arg<0>(ctx)));
    ret(ctx, 0);
}
GUEST_FUNCTION_EU(0x00283930, 0x8, func_00283930) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00283938, 0x20, func_00283938) {
    call(ctx, func_00283A70, self, arg<0>(ctx), 0u);
    ret(ctx, 0);
}

// Pause request (handle, flag): recorded; a release while the handle holds its pause waits.
GUEST_FUNCTION_EU(0x00283A70, 0x50, func_00283A70) {
    u32 h = arg<0>(ctx), flag = arg<1>(ctx);
    if (entry != self + 0x30) {
        SfdAudioTrack::pause_request.set(ctx, sfd_track_of(h), (s32)flag);
        if (flag == 0 && SfdHandle::pause_hold.get(ctx, h) == 1) return;
    }
    call(ctx, func_00283B08, self, sfd_track_player(ctx, h), h + SfdHandle::timer, flag);
}
GUEST_ENTRY_EU(0x00283AA0, func_00283A70);

// Pause unless the track's own request holds it (handle, flag).
GUEST_FUNCTION_EU(0x00283AC0, 0x48, func_00283AC0) {
    u32 h = arg<0>(ctx), flag = arg<1>(ctx);
    if (flag == 0 && SfdAudioTrack::pause_request.get(ctx, sfd_track_of(h)) == 1) return;
    call(ctx, func_00283B08, self, sfd_track_player(ctx, h), h + SfdHandle::timer, flag);
}

GUEST_FUNCTION_EU(0x00283B08, 0x40, func_00283B08) {
    u32 player = arg<0>(ctx), timer = arg<1>(ctx), flag = arg<2>(ctx);
    call(ctx, func_00257278, self, player, flag);
    call(ctx, func_00297390, self, timer, flag);
}

// Per-frame control (handle, mode 0 run, 1 pause, 2 advance one frame period) -> 0.
GUEST_FUNCTION_EU(0x00283980, 0xF0, func_00283980) {
    u32 h = arg<0>(ctx), track = sfd_track_of(h);
    s32 mode = arg<1, s32>(ctx);
    if (mode == 1) {
        call(ctx, func_00283AC0, self, h, 1u);
    } else if (mode == 0) {
        SfdAudioTrack::carry.set(ctx, track, 0);
        call(ctx, func_00283AC0, self, h, 0u);
    } else if (mode == 2) {
        u32 player = SfdAudioTrack::player.get(ctx, track);
        if (call(ctx, func_00283260, self, player) != 0) {
            s32 rate = (s32)call(ctx, func_00255ED0, self, player);
            Frame f(ctx, 32);
            call(ctx, func_00283B48, self, h, f.at(0), rate);
            s32 n = ld<s32>(ctx, f.at(0));
            s32 target = n + SfdAudioTrack::carry.get(ctx, track);
            s32 got = (s32)call(ctx, func_002575C8, self, player, target);
            SfdAudioTrack::carry.set(ctx, track, target - got);
            sfd_track_pair(ctx, f.at(16), n, rate);
            call(ctx, func_002973A0, self, h + SfdHandle::timer, f.at(16));
        }
    }
    ret(ctx, 0);
}

// Samples in one frame period (handle, out, rate): rate x a / b for the period a / b.
GUEST_FUNCTION_EU(0x00283B48, 0x50, func_00283B48) {
    u32 h = arg<0>(ctx), out = arg<1>(ctx), rate = arg<2>(ctx);
    Frame f(ctx, 16);
    call(ctx, func_00296330, self, h, f.at(0), f.at(4));
    u32 n = call(ctx, func_002784E8, self, rate, ld<u32>(ctx, f.at(0)), ld<u32>(ctx, f.at(4)));
    st<u32>(ctx, out, n);
    ret(ctx, n);
}

// The ADX server frequency follows condition 27; the player hears of changes only.
GUEST_FUNCTION_EU(0x00283288, 0x68, func_00283288) {
    u32 h = arg<0>(ctx), track = sfd_track_of(h);
    s32 f = (s32)sfd_condition(ctx, h, 27, self);
    if (f == SfdAudioTrack::server_frequency.get(ctx, track)) return;
    SfdAudioTrack::server_frequency.set(ctx, track, f);
    call(ctx, func_00256788, self, SfdAudioTrack::player.get(ctx, track), f);
}

GUEST_FUNCTION_EU(0x00283260, 0x28, func_00283260) { ret(ctx, call(ctx, func_002556F8, self, arg<0>(ctx)) >= 2 ? 1 : 0); }
GUEST_FUNCTION_EU(0x00282E80, 0x28, func_00282E80) {
    ret(ctx, call(ctx, func_002556F8, self, sfd_track_player(ctx, arg<0>(ctx))) == 3 ? 1 : 0);
}

// Operations the audio track does not provide. The entry at +0x8 of the last, after its stack
// set-up, reports on the handle still in $a0 and returns the code: what the whole stub does.
GUEST_FUNCTION_EU(0x00283B98, 0x20, func_00283B98) { ret(ctx, sfd_error_report(ctx, arg<0>(ctx), 0xFF000C03, self)); }
GUEST_FUNCTION_EU(0x00283BB8, 0x20, func_00283BB8) { ret(ctx, sfd_error_report(ctx, arg<0>(ctx), 0xFF000C03, self)); }
GUEST_FUNCTION_EU(0x00283BD8, 0x20, func_00283BD8) { ret(ctx, sfd_error_report(ctx, arg<0>(ctx), 0xFF000C03, self)); }
GUEST_FUNCTION_EU(0x00283BF8, 0x20, func_00283BF8) { ret(ctx, sfd_error_report(ctx, arg<0>(ctx), 0xFF000C03, self)); }
GUEST_ENTRY_EU(0x00283C00, func_00283BF8);

}  // namespace guest
