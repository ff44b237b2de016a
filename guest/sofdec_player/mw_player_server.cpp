// The player server: one pass runs, for every handle in use, its SFD handle's server and then the
// player's state step (a pending file start, the start of decoding once the SFD handle is ready,
// the end of input, the end of play), then the error checks.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
KV_INLINE bool mw_server_ready(GuestContext* ctx) { return ld<s32>(ctx, mw_sfd_ready) == 1; }
KV_INLINE s32 mw_sfd_status(GuestContext* ctx, u32 h, u32 ra) { return (s32)call(ctx, func_00294700, ra, MwPlayer::sfd.get(ctx, h)); }
}  // namespace

// One pass over the eight handles -> 1 while some SFD handle is still busy.
GUEST_FUNCTION_EU(0x00281A68, 0xC8, func_00281A68) {
    if (!mw_server_ready(ctx)) return ret(ctx, 0);
    if (call(ctx, func_002810F8, self, mw_lib_state + MwLibState::pass_busy.offset) == 0) return ret(ctx, 0);
    call(ctx, func_002819A0, self);
    for (u32 i = 0; i < MwLibState::player_count; ++i) {
        poll(ctx);
        call(ctx, mwPlyExecSvrHndl, self, mw_player(i));
    }
    call(ctx, func_00281CC8, self, 0u);
    u32 busy = call(ctx, func_00291540, self) != 1 ? 1 : 0;
    call(ctx, func_002819D0, self);
    if (busy == 0 && MwLibState::suspended.get(ctx, mw_lib_state) != 1) call(ctx, func_00281A38, self);
    ret(ctx, busy);
}

GUEST_FUNCTION_EU(0x00281B30, 0xA0, mwPlyExecSvrHndl) {
    u32 h = arg<0>(ctx);
    if (!mw_server_ready(ctx)) return ret(ctx, 0);
    if (h == 0) {
        mw_report(ctx, self, mw_msg::server_null_handle);
        return ret(ctx, 0);
    }
    if (MwPlayer::used.get(ctx, h) != 1 || MwPlayer::in_server.get(ctx, h) == 1 || MwLibState::suspended.get(ctx, mw_lib_state) == 1)
        return ret(ctx, 0);
    jump(ctx, func_00281BD0);
}

// The handle step (handle) -> 1 while its SFD handle is busy.
GUEST_FUNCTION_EU(0x00281BD0, 0xC0, func_00281BD0) {
    u32 h = arg<0>(ctx), sfd = MwPlayer::sfd.get(ctx, h);
    MwPlayer::in_server.set(ctx, h, 1);
    if (MwPlayer::used.get(ctx, h) != 1) {
        MwPlayer::in_server.set(ctx, h, 0);
        return ret(ctx, 0);
    }
    st<u32>(ctx, mw_current_player, h);
    MwPlayer::in_sfd_server.set(ctx, h, 1);
    call(ctx, func_002915A8, self, sfd);
    MwPlayer::in_sfd_server.set(ctx, h, 0);
    if (MwPlayer::state.get(ctx, h) == 0) {
        MwPlayer::stepped.set(ctx, h, 0);
    } else {
        MwPlayer::stepped.set(ctx, h, 1);
        call(ctx, func_00281658, self, h);
    }
    MwPlayer::in_server.set(ctx, h, 0);
    ret(ctx, call(ctx, func_00291518, self, sfd) != 1 ? 1 : 0);
}

// State dispatch through the step table at 0x4B1060, whose targets are the entries at +0x38
// (preparing), +0x48 (playing) and +0x50 (no step); every path ends with the error checks.
GUEST_FUNCTION_EU(0x00281658, 0x78, func_00281658) {
    u32 h = arg<0>(ctx);
    if (entry == self + 0x38) {
        call(ctx, func_002812A8, self, h);
    } else if (entry == self + 0x48) {
        call(ctx, mwlSfdExecDecSvrPlaying, self, h);
    } else if (entry != self + 0x50) {
        u32 state = (u32)MwPlayer::state.get(ctx, h);
        if (state < 5) return jump_ptr(ctx, ld<u32>(ctx, mw_state_steps + 4 * state));
    }
    call(ctx, func_002816D0, self, h);
    call(ctx, func_0027D110, self, h);
    ret(ctx, 0);
}
GUEST_ENTRY_EU(0x00281690, func_00281658);
GUEST_ENTRY_EU(0x002816A0, func_00281658);
GUEST_ENTRY_EU(0x002816A8, func_00281658);

// Preparing step.
GUEST_FUNCTION_EU(0x002812A8, 0xA0, func_002812A8) {
    u32 h = arg<0>(ctx);
    if (MwPlayer::range_valid.get(ctx, h) == 1 && (s32)call(ctx, func_00281508, self, h) == 1) MwPlayer::range_valid.set(ctx, h, 0);
    call(ctx, func_00281360, self, h);
    s32 status = mw_sfd_status(ctx, h, self);
    if (status == 4 || status == 6) {
        MwPlayer::state.set(ctx, h, 2);
        call(ctx, func_00281348, self, h);
    }
}

// Pending file start (handle) -> 1 started, -1 waiting or failed.
GUEST_FUNCTION_EU(0x00281508, 0xC0, func_00281508) {
    u32 h = arg<0>(ctx), stream = MwPlayer::reader.get(ctx, h);
    if (call(ctx, func_00282180, self, stream) == 2) return ret(ctx, (u32)-1);
    if (u32 input = MwPlayer::input.get(ctx, h)) sj_call(ctx, input, SjInterface::reset, self);
    u32 name = MwPlayer::name.get(ctx, h);
    call(ctx, func_002820A0, self, stream, name, (u32)MwPlayer::directory.get(ctx, h), (u32)MwPlayer::range_start.get(ctx, h),
         (u32)MwPlayer::range_length.get(ctx, h));
    if ((s32)call(ctx, func_00282118, self, stream) == -1) {
        MwPlayer::state.set(ctx, h, 4);
        call(ctx, func_0027BCE8, self, (u32)-102);
        mw_report(ctx, self, mw_msg::server_open, name);
        MwPlayer::range_valid.set(ctx, h, 0);
        return ret(ctx, (u32)-1);
    }
    call(ctx, func_00278B20, self, h);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x00281360, 0x28, func_00281360) {
    u32 h = arg<0>(ctx);
    if (MwPluginRecord::active.get(ctx, h + MwPlayer::audio_out) == 1) call(ctx, func_00281388, self, h);
    else call(ctx, func_00281480, self, h);
}

namespace {
// Starts decoding once the SFD handle is ready; the pause and the stream link follow.
void mw_server_start_decoding(GuestContext* ctx, u32 h, u32 ra) {
    call(ctx, func_0027C188, ra, h);
    if (MwPlayer::pause.get(ctx, h) == 0) call(ctx, func_0027C6F8, ra, h, 0u);
    if (MwPlayer::linked.get(ctx, h) == 1 && call(ctx, func_00285AD8, ra, MwPlayer::sfd.get(ctx, h)) != 0) mw_report(ctx, ra, mw_msg::server_link);
}
}  // namespace

GUEST_FUNCTION_EU(0x00281480, 0x88, func_00281480) {
    u32 h = arg<0>(ctx);
    if (mw_sfd_status(ctx, h, self) == 3) mw_server_start_decoding(ctx, h, self);
}

// With an audio plug-in: decoding starts once the plug-in is ready or its ring holds no data.
GUEST_FUNCTION_EU(0x00281388, 0xF8, func_00281388) {
    u32 h = arg<0>(ctx), record = h + MwPlayer::audio_out;
    s32 status = mw_sfd_status(ctx, h, self);
    s32 plugin = (s32)call(ctx, func_002808D8, self, record);
    if (status != 3) return;
    if (plugin != 2 && sj_call(ctx, MwPluginRecord::ring.get(ctx, record), SjInterface::bytes, self, (u32)sfd_lane_data) != 0) return;
    mw_server_start_decoding(ctx, h, self);
    if (MwPlayer::pause.get(ctx, h) == 0) call(ctx, func_002809B0, self, record, 0u);
}

GUEST_FUNCTION_EU(0x00281348, 0x18, func_00281348) { jump(ctx, func_0027FB68); }

// Playing step: the end of input once the seamless list has emptied, and the end of play.
GUEST_FUNCTION_EU(0x002815C8, 0x90, mwlSfdExecDecSvrPlaying) {
    u32 h = arg<0>(ctx), sfd = MwPlayer::sfd.get(ctx, h);
    if (MwPlayer::unlink_requested.get(ctx, h) == 1) {
        if (call(ctx, func_00261F60, self, MwPlayer::seamless.get(ctx, h)) == 0) {
            if (call(ctx, func_00293288, self, sfd) != 0) mw_report(ctx, self, mw_msg::server_end);
            MwPlayer::unlink_requested.set(ctx, h, 0);
        }
    } else {
        call(ctx, func_0027C900, self, h);
    }
    if (mw_sfd_status(ctx, h, self) == 6) MwPlayer::state.set(ctx, h, 3);
}

// Error checks after every step: a read error of the stream, or a seamless list in error.
GUEST_FUNCTION_EU(0x002816D0, 0x68, func_002816D0) {
    u32 h = arg<0>(ctx);
    u32 stream = MwPlayer::reader.get(ctx, h), list = MwPlayer::seamless.get(ctx, h);
    if (stream != 0 && call(ctx, BtlSeq_IsFinish, self, stream) != 0) MwPlayer::state.set(ctx, h, 4);
    if (list != 0 && call(ctx, func_00280348, self, list) != 0) MwPlayer::state.set(ctx, h, 4);
}

}  // namespace guest
