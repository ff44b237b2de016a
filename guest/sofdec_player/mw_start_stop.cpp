// The player's start, stop and pause steps, the frame ring reset and the decoding server's step
// that marks the SFD input once the stream reader has reached its end.
#include "guest/sofdec_player/sofdec_player.h"

namespace guest {

// The common stop step of every start, the stop and the destroy.
GUEST_FUNCTION_EU(0x0027C5F8, 0x98, func_0027C5F8) {
    u32 player = arg<0>(ctx), h = mw_sfd(ctx, player);
    // Without an SFD handle the step ends here, and the state, the reader and the seamless list
    // stay as they were.
    if (h == 0) return;
    call(ctx, func_00281E08, self, player);
    MwPlayer::state.set(ctx, player, 0);
    // A non-zero result is only reported, with code -308; the step goes on, so the audio output,
    // the reader and the seamless list still get their calls.
    if (call(ctx, func_00292C88, self, h) != 0) {
        call(ctx, func_0027BCE8, self, (u32)-308);
        mw_report(ctx, self, 0x004AFDD8);
    }
    call(ctx, func_00280880, self, player + MwPlayer::audio_out);
    MwPlayer::word692.set(ctx, player, 0);
    u32 reader = MwPlayer::reader.get(ctx, player);
    if (reader != 0) call(ctx, func_00282130, self, reader);
    set_reg(ctx, A0, MwPlayer::seamless.get(ctx, player));
    jump(ctx, func_00261E08);
}

// Makes one request on the SFD handle of the player in the first guest argument. A zero result
// gives 0; otherwise the message is reported and the negative code is returned as its 32-bit
// pattern, -311 as 0xFFFFFEC9.
KV_INLINE void mw_start_request(GuestContext* ctx, u32 self, GuestFunction request, s32 code, u32 message) {
    if (call(ctx, request, self, mw_sfd(ctx, arg<0>(ctx))) == 0) return ret(ctx, 0);
    call(ctx, func_0027BCE8, self, (u32)code);
    mw_report(ctx, self, message);
    ret(ctx, (u32)code);
}
GUEST_FUNCTION_EU(0x0027C148, 0x40, func_0027C148) { mw_start_request(ctx, self, func_002912E0, -311, 0x004AFC48); }
GUEST_FUNCTION_EU(0x0027C188, 0x40, func_0027C188) { mw_start_request(ctx, self, func_00292BD0, -307, 0x004AFC68); }

// The pause switch of a player.
GUEST_FUNCTION_EU(0x0027C6F8, 0x1B0, func_0027C6F8) {
    u32 player = arg<0>(ctx), on = arg<1>(ctx);
    if (mw_dead(ctx, self, player, 0x004AFE20)) return;
    s8 was = MwPlayer::pause.get(ctx, player);
    u32 h = mw_sfd(ctx, player);
    // Only off-to-off is skipped; switching on a player that is already paused runs all the steps
    // below again.
    if (was == 0 && on == 0) return;
    if (call(ctx, func_0027BB60, self) == 1 && MwPlayer::stream_mode.get(ctx, player) == 1) {
        Frame f(ctx, 16);
        // The word in the frame is looked at only after a successful read of parameter 6. A failed
        // read counts like the value 1, and both make the call that also opens the stop step.
        if (call(ctx, func_00294990, self, h, 6u, f.at(0)) != 0 || ld<s32>(ctx, f.at(0)) == 1) call(ctx, func_00281E08, self, player);
    }
    // A failure here does not undo the switch: the audio output and the pause field below still
    // take the new value.
    if (call(ctx, func_00291130, self, h, on) != 0) {
        call(ctx, func_0027BCE8, self, (u32)-310);
        call(ctx, func_00281110, self, 0x004AFE48u, on == 1 ? 0x004AFE70u : 0x004AFE78u);
    }
    call(ctx, func_002809B0, self, player + MwPlayer::audio_out, on);
    MwPlayer::pause.set(ctx, player, (s8)on);
}

GUEST_FUNCTION_EU(0x0027C3B0, 0x10, func_0027C3B0) {
    MwPlayer::released.set(ctx, arg<0>(ctx), 0);
    MwPlayer::taken.set(ctx, arg<0>(ctx), 0);
}

GUEST_FUNCTION_EU(0x0027C900, 0x58, func_0027C900) {
    u32 player = arg<0>(ctx), reader = MwPlayer::reader.get(ctx, player);
    // Goes on only when the reader's status is 3; BtlSeq_IsFinish tests the same status source for
    // 4. Without a reader nothing is marked.
    if (reader == 0 || call(ctx, func_00282180, self, reader) != 3) return;
    set_reg(ctx, A0, mw_sfd(ctx, player));
    jump(ctx, func_00293288);
}

}  // namespace guest
