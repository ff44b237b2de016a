// The player's status, playing-time limit and sync mode, its decoding statistics, flow information
// and playing time.
#include "guest/sofdec_player/sofdec_player.h"

namespace guest {

// The status: the player's own state, or for state 2 what its SFD handle says.
GUEST_FUNCTION_EU(0x0027D750, 0x88, func_0027D750) {
    u32 player = arg<0>(ctx);
    // An invalid player is reported with code -12 and gives status 0, the same value as a player
    // whose state is 0.
    if (call(ctx, func_0027D6B0, self, player) == 0) {
        call(ctx, func_0027BCE8, self, (u32)-12);
        mw_report(ctx, self, 0x004B01F8);
        return ret(ctx, 0);
    }
    s32 s = MwPlayer::state.get(ctx, player);
    if (s != 2) return ret(ctx, (u32)s);
    s32 r = (s32)call(ctx, func_00294700, self, mw_sfd(ctx, player));
    // State 2 is refined by the handle's answer: 4 and 6 keep the status at 2, a negative answer
    // gives 4 and the others give 1. An answer of 5, for example, comes back as 1.
    if (r == 4 || r == 6) return ret(ctx, 2);
    ret(ctx, r < 0 ? 4 : 1);
}

GUEST_UNLISTED_EU(mwPlySetLimitTime) {
    u32 player = arg<0>(ctx), limit = arg<1>(ctx);
    if (mw_dead(ctx, self, player, 0x004B01C8)) return;
    // Parameter 54 takes the limit times 1000, so 60 is stored as 60000. The product is an
    // unsigned 32-bit value and wraps for limits above 4294967.
    call(ctx, func_0027D5A8, self, player, 54u, limit * 1000u);
}

// Modes 0 to 3 become the values 0, 1, 2 and 5 of parameter 15, which mwPlyGetSyncMode maps back.
// Other modes change nothing and report nothing.
GUEST_UNLISTED_EU(mwPlySetSyncMode) {
    u32 player = arg<0>(ctx);
    s32 mode = arg<1, s32>(ctx);
    if (mw_dead(ctx, self, player, 0x004B0220)) return;
    u32 h = mw_sfd(ctx, player);
    switch (mode) {
    case 0: call(ctx, func_00294740, self, h, 15u, 0u); break;
    case 1: call(ctx, func_00294740, self, h, 15u, 1u); break;
    // Mode 2 holds only in stream mode 1. In other stream modes the value 1 is set instead, so
    // mwPlyGetSyncMode then answers 1, not 2.
    case 2: call(ctx, func_00294740, self, h, 15u, MwPlayer::stream_mode.get(ctx, player) == 1 ? 2u : 1u); break;
    case 3:
        // Mode 3 needs two parameters; it is the one case here that also writes parameter 71.
        call(ctx, func_00294740, self, h, 15u, 5u);
        call(ctx, func_00294740, self, h, 71u, 1u);
        break;
    default: break;
    }
}

// The sync mode back from parameter 15; a handle whose parameter cannot be read gives -1.
GUEST_UNLISTED_EU(mwPlyGetSyncMode) {
    u32 player = arg<0>(ctx);
    if (mw_dead(ctx, self, player, 0x004B0250)) return ret(ctx, (u32)-1);
    Frame f(ctx, 16);
    // The preset of -1 matches no case below, so a read that succeeds without writing the word
    // ends in the reported default.
    st<s32>(ctx, f.at(0), -1);
    if (call(ctx, func_00294990, self, mw_sfd(ctx, player), 15u, f.at(0)) != 0) return ret(ctx, (u32)-1);
    switch (ld<s32>(ctx, f.at(0))) {
    case 0: return ret(ctx, 0);
    case 1: return ret(ctx, 1);
    case 2: return ret(ctx, 2);
    case 5: return ret(ctx, 3);
    default: mw_report(ctx, self, 0x004B0280); return ret(ctx, (u32)-1);
    }
}

// ---- Decoding statistics ----------------------------------------------------------------------------------------
// The 160-byte decoding record, zero when the SFD handle cannot give it.
KV_INLINE void mw_status_record(GuestContext* ctx, u32 self, GuestFunction copy, u32 handle_or_player, u32 buffer) {
    // The record is cleared first because the copy's result is not looked at: fields that the copy
    // leaves alone read as zero. The buffer must hold 160 bytes, and the fourth argument must be
    // what the copy function takes, a player for func_0027D578 or a handle for func_00294B18.
    call(ctx, memset, self, buffer, 0u, 160u);
    call(ctx, copy, self, handle_or_player, buffer);
}

GUEST_UNLISTED_EU(mwPlyGetNumDecPool) {
    u32 player = arg<0>(ctx);
    if (mw_dead(ctx, self, player, 0x004B02B0)) return ret(ctx, 0);
    Frame f(ctx, 16);
    if (call(ctx, func_0028A1A8, self, mw_sfd(ctx, player), f.at(0)) != 0) mw_report(ctx, self, 0x004B02E8);
    ret(ctx, ld<u32>(ctx, f.at(0)));
}

GUEST_UNLISTED_EU(mwPlyGetNumTotalDec) {
    u32 player = arg<0>(ctx);
    if (mw_dead(ctx, self, player, 0x004B0308)) return ret(ctx, 0);
    // The frame of 0xB0 bytes is 16 bytes in front plus the 160-byte record at +0x10; a longer
    // record needs a larger frame.
    Frame f(ctx, 0xB0);
    mw_status_record(ctx, self, func_0027D578, player, f.at(0x10));
    ret(ctx, ld<u32>(ctx, f.at(0x10)));
}

GUEST_UNLISTED_EU(mwPlyGetNumSkipEmptyB) {
    u32 player = arg<0>(ctx);
    if (mw_dead(ctx, self, player, 0x004B0458)) return ret(ctx, 0);
    Frame f(ctx, 0xB0);
    mw_status_record(ctx, self, func_0027D578, player, f.at(0x10));
    // The count is the word at +16 of the record, where mwPlyGetNumTotalDec takes the one at +0.
    ret(ctx, ld<u32>(ctx, f.at(0x10) + 16));
}

// Fills five words, 20 bytes, at the output address. The first four come from the single getters,
// each called afresh on the player, and only the last comes from the record read here, at +32. A
// dead player leaves the output untouched.
GUEST_UNLISTED_EU(mwPlyGetPlyInf) {
    u32 player = arg<0>(ctx), out = arg<1>(ctx);
    if (mw_dead(ctx, self, player, 0x004B04F8)) return;
    Frame f(ctx, 0xB0);
    u32 b = f.at(0x10);
    mw_status_record(ctx, self, func_00294B18, call(ctx, mwPlyGetSfdHn, self, player), b);
    st<u32>(ctx, out + 0, call(ctx, mwPlyGetNumDropFrm, self, player));
    st<u32>(ctx, out + 4, call(ctx, mwPlyGetNumSkipDec, self, player));
    st<u32>(ctx, out + 8, call(ctx, mwPlyGetNumSkipDisp, self, player));
    st<u32>(ctx, out + 12, call(ctx, mwPlyGetNumSkipEmptyB, self, player));
    st<u32>(ctx, out + 16, ld<u32>(ctx, b + 32));
}

GUEST_UNLISTED_EU(mwPlyGetFlowInf) {
    u32 player = arg<0>(ctx), out = arg<1>(ctx);
    if (mw_dead(ctx, self, player, 0x004B0528)) return;
    Frame f(ctx, 0xB0);
    u32 b = f.at(0x10);
    mw_status_record(ctx, self, func_00294B18, call(ctx, mwPlyGetSfdHn, self, player), b);
    // Copies 96 bytes, the record's range +48 to +143, as twelve 64-bit words; the last one is
    // read at 48 + 88 = 136 and stays inside the 160 bytes. The output must have room for all 96.
    for (u32 i = 0; i < 12; ++i) {
        poll(ctx);
        st<u64>(ctx, out + 8 * i, ld<u64>(ctx, b + 48 + 8 * i));
    }
}

// The playing time as {count, scale}; time zero when it cannot be had.
GUEST_FUNCTION_EU(0x0027DB18, 0xA8, func_0027DB18) {
    u32 player = arg<0>(ctx), pc = arg<1>(ctx), ps = arg<2>(ctx);
    auto zero = [&]() {
        st<s32>(ctx, pc, 0);
        // The scale is 1 and not 0, so that a caller may divide the count by it.
        st<s32>(ctx, ps, 1);
    };
    if (mw_dead(ctx, self, player, 0x004B0340)) return zero();
    // The callee writes count and scale straight to the caller's two addresses, so a failure must
    // overwrite both with time zero.
    if (call(ctx, func_002955A0, self, mw_sfd(ctx, player), pc, ps) != 0) {
        call(ctx, func_0027BCE8, self, (u32)-309);
        mw_report(ctx, self, 0x004B0370);
        zero();
    }
    // A negative count is also turned into time zero, without a report, and the scale is replaced
    // along with it.
    if (ld<s32>(ctx, pc) < 0) zero();
}

GUEST_FUNCTION_EU(0x0027DAE8, 0x30, func_0027DAE8) {
    u32 player = arg<0>(ctx);
    Frame f(ctx, 0x30);
    u32 r = f.at(0x10);
    // The 32-byte block is cleared first since the next call's result is ignored; if that call
    // writes nothing, the sum of the words at +4 and +12 is 0.
    call(ctx, memset, self, r, 0u, 32u);
    call(ctx, func_00293198, self, mw_sfd(ctx, player), r);
    ret(ctx, ld<u32>(ctx, r + 4) + ld<u32>(ctx, r + 12));
}

// ---- Volume and pan -------------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0027DC20, 0x1C0, mwSfdSetOutVol) {
    // The volume goes to two places, the player through func_0027CBE8 and its audio output;
    // mwSfdGetOutVol asks both, so the two calls belong together.
    u32 player = arg<0>(ctx), volume = arg<1>(ctx);
    if (mw_dead(ctx, self, player, 0x004B0398)) return;
    call(ctx, func_0027CBE8, self, player, volume);
    call(ctx, func_00280A10, self, player + MwPlayer::audio_out, volume);
}

GUEST_UNLISTED_EU(mwSfdGetOutVol) {
    u32 player = arg<0>(ctx);
    if (mw_dead(ctx, self, player, 0x004B03C8)) return ret(ctx, 0);
    u32 v1 = call(ctx, func_0027CC00, self, player);
    u32 v2 = call(ctx, func_00280A70, self, player + MwPlayer::audio_out);
    // The player's own value wins unless it is 0, and then the audio output's value is returned: 0
    // and -20 give -20, while -10 and -20 give -10.
    ret(ctx, v1 != 0 ? v1 : v2);
}

GUEST_UNLISTED_EU(mwSfdSetOutPan) {
    u32 player = arg<0>(ctx), channel = arg<1>(ctx), pan = arg<2>(ctx);
    if (mw_dead(ctx, self, player, 0x004B03F8)) return;
    call(ctx, func_0027CC18, self, player, channel, pan);
}

// Pan is kept per channel and, unlike the volume, is not passed to the audio output. The 0 for a
// dead player cannot be told from a pan of 0.
GUEST_UNLISTED_EU(mwSfdGetOutPan) {
    u32 player = arg<0>(ctx), channel = arg<1>(ctx);
    if (mw_dead(ctx, self, player, 0x004B0428)) return ret(ctx, 0);
    ret(ctx, call(ctx, func_0027CC30, self, player, channel));
}

}  // namespace guest
