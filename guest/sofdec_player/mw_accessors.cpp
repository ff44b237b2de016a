// The player's handle check, its public getters, the pause query, the wrappers that call one SFD
// function with the player's SFD handle, and the field readers and stream forwarders.
#include "guest/sofdec_player/sofdec_player.h"

namespace guest {

// Gives callers access to a player's inner objects and counters without exposing its record. The
// named getters first test the player with mw_dead and answer 0 for a dead one, while most of the
// small numbered functions read a field or forward straight away and rely on the caller for a live
// player. Forwarding swaps $a0 for the SFD handle or the reader taken from the player, so the
// target sees the remaining arguments as given. Where a call comes before the forward, the
// arguments are saved and put back into the registers.
GUEST_DECLARE_EU(func_0027D6D0);

// The one validity rule of the player layer: 0 for a null handle, else the in-use word.
GUEST_FUNCTION_EU(0x0027D6B0, 0x18, func_0027D6B0) {
    u32 player = arg<0>(ctx);
    // Null is tested on the full 64-bit register, although the address is its low word. The in-use
    // word is returned as stored, so callers should test for nonzero rather than for 1.
    if (arg64<0>(ctx) == 0) return ret(ctx, 0);
    ret(ctx, (u32)MwPlayer::used.get(ctx, player));
}

GUEST_FUNCTION_EU(0x0027D198, 0x158, mwPlyGetSfdHn) {
    u32 player = arg<0>(ctx);
    if (mw_dead(ctx, self, player, 0x004AFFA8)) return ret(ctx, 0);
    ret(ctx, mw_sfd(ctx, player));
}

GUEST_UNLISTED_EU(mwPlyGetAdxtHn) {
    u32 player = arg<0>(ctx);
    if (mw_dead(ctx, self, player, 0x004AFFD8)) return ret(ctx, 0);
    // The field reader takes its argument from $a0, so the player is put there before the jump,
    // and that function's result becomes this one's.
    set_reg(ctx, A0, player);
    jump(ctx, func_0027D6D0);
}

// Pictures skipped before decoding: word +4 less word +16 of the decoding record.
GUEST_UNLISTED_EU(mwPlyGetNumSkipDec) {
    u32 player = arg<0>(ctx);
    if (mw_dead(ctx, self, player, 0x004B0038)) return ret(ctx, 0);
    Frame f(ctx, 0xB0);
    u32 b = f.at(0x10);
    // Clearing the block first makes any word the call leaves unwritten count as 0 in the
    // subtraction.
    call(ctx, memset, self, b, 0u, 160u);
    call(ctx, func_00294B18, self, call(ctx, mwPlyGetSfdHn, self, player), b);
    ret(ctx, ld<u32>(ctx, b + 4) - ld<u32>(ctx, b + 16));
}

GUEST_UNLISTED_EU(mwPlyGetNumDropFrm) {
    u32 player = arg<0>(ctx);
    if (mw_dead(ctx, self, player, 0x004B0008)) return ret(ctx, 0);
    // Adds the pictures skipped before decoding to the count from mwPlyGetNumSkipDisp, so 3 and 2
    // give 5. The first count is held in a local because the second call returns in the same
    // register.
    u32 a = call(ctx, mwPlyGetNumSkipDec, self, player);
    ret(ctx, a + call(ctx, mwPlyGetNumSkipDisp, self, player));
}

// Is the movie paused? A switch other than 0 and 1 is reported and answers 0.
GUEST_FUNCTION_EU(0x0027C258, 0x48, func_0027C258) {
    u32 v = call(ctx, func_002910E0, self, mw_sfd(ctx, arg<0>(ctx)));
    // The comparison is unsigned, so a negative result such as -1 becomes 4294967295 and goes to
    // the error report instead of passing as a switch value.
    if (v <= 1) return ret(ctx, v);
    call(ctx, func_00281110, self, 0x004AFC88u, v);
    ret(ctx, 0);
}

// The wrappers: $a0 becomes the player's SFD handle, the other registers pass as they are.
KV_INLINE void mw_wrap(GuestContext* ctx, GuestFunction fn) { mw_forward(ctx, mw_sfd(ctx, arg<0>(ctx)), fn); }
// None of these wrappers calls mw_dead, so the player must be live on entry. The result is
// whatever the SFD function returns.
GUEST_FUNCTION_EU(0x0027CBE8, 0x18, func_0027CBE8) { mw_wrap(ctx, func_00283DE0); }
GUEST_FUNCTION_EU(0x0027CC00, 0x18, func_0027CC00) { mw_wrap(ctx, func_00283E60); }
GUEST_FUNCTION_EU(0x0027CC18, 0x18, func_0027CC18) { mw_wrap(ctx, func_00283CD8); }
GUEST_FUNCTION_EU(0x0027CC30, 0x18, func_0027CC30) { mw_wrap(ctx, func_00283D68); }
GUEST_FUNCTION_EU(0x0027C2A0, 0x18, func_0027C2A0) { mw_wrap(ctx, func_00293288); }
GUEST_FUNCTION_EU(0x0027D418, 0xF0, func_0027D418) { mw_wrap(ctx, func_00287E50); }
GUEST_FUNCTION_EU(0x0027D508, 0x70, func_0027D508) { mw_wrap(ctx, func_00287E38); }
GUEST_FUNCTION_EU(0x0027D578, 0x18, func_0027D578) { mw_wrap(ctx, func_00294B18); }
GUEST_FUNCTION_EU(0x0027D590, 0x18, func_0027D590) { mw_wrap(ctx, func_00294A40); }

GUEST_FUNCTION_EU(0x0027C228, 0x30, func_0027C228) {
    // A negative second argument means no call at all, and $v0 keeps its old value; 0 is passed
    // on.
    if ((s64)arg64<1>(ctx) < 0) return;
    mw_wrap(ctx, func_00293208);
}

GUEST_FUNCTION_EU(0x0027C1C8, 0x60, func_0027C1C8) {
    u32 player = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx), a3 = arg<3>(ctx);
    Frame f(ctx, 0x30);
    u32 r = f.at(0x10);
    // The four arguments were copied to locals beforehand, as the call may change the registers.
    // The caller gets words +0, +4 and +20 of the record through $a1, $a2 and $a3, and all three
    // addresses are written without a null test.
    call(ctx, func_00293198, self, mw_sfd(ctx, player), r);
    st<u32>(ctx, a2, ld<u32>(ctx, r + 4));
    st<u32>(ctx, a1, ld<u32>(ctx, r + 0));
    st<u32>(ctx, a3, ld<u32>(ctx, r + 20));
}

GUEST_FUNCTION_EU(0x0027C0C0, 0x50, func_0027C0C0) {
    u32 a = arg<1>(ctx), b = arg<2>(ctx), c = arg<3>(ctx);
    // The checked getter is used here, so a dead player reaches the SFD function as handle 0.
    u32 h = call(ctx, mwPlyGetSfdHn, self, arg<0>(ctx));
    set_reg(ctx, A0, h);
    set_reg(ctx, A1, a);
    set_reg(ctx, A2, b);
    set_reg(ctx, A3, c);
    jump(ctx, func_00295BF0);
}

GUEST_FUNCTION_EU(0x0027C110, 0x38, func_0027C110) {
    u32 player = arg<0>(ctx);
    // A null player becomes handle 0 without going through the getter and its check; a dead one
    // that is not null gets 0 from the getter.
    u32 h = player == 0 ? 0 : call(ctx, mwPlyGetSfdHn, self, player);
    set_reg(ctx, A0, h);
    jump(ctx, func_00295CE0);
}

// The parameter wrappers: a null player addresses the default table.
GUEST_FUNCTION_EU(0x0027D5A8, 0x28, func_0027D5A8) {
    u32 player = arg<0>(ctx);
    // Only null is caught here. There is no in-use test, so a released player must not be passed,
    // and 0 must be meant as the default table.
    set_reg(ctx, A0, player == 0 ? 0 : mw_sfd(ctx, player));
    jump(ctx, func_00294740);
}
GUEST_FUNCTION_EU(0x0027D5D0, 0x28, func_0027D5D0) {
    u32 player = arg<0>(ctx);
    set_reg(ctx, A0, player == 0 ? 0 : mw_sfd(ctx, player));
    jump(ctx, func_00294990);
}

GUEST_FUNCTION_EU(0x0027D5F8, 0x8, func_0027D5F8) { ret(ctx, MwPlayer::reader.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0027C078, 0x28, func_0027C078) {
    u32 v = arg<0>(ctx);
    // The value belongs to the library state shared by all players, not to one player. The
    // argument is read before the call that fetches the state's address.
    MwLibState::word52.set(ctx, call(ctx, func_0027B820, self), (s32)v);
}
GUEST_FUNCTION_EU(0x0027C0A0, 0x20, func_0027C0A0) { ret(ctx, (u32)MwLibState::word52.get(ctx, call(ctx, func_0027B820, self))); }

// ---- Field readers and stream forwarders ---------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0027D600, 0x8, func_0027D600) { ret(ctx, (u32)MwPlayer::ring_size.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0027D6C8, 0x8, func_0027D6C8) { ret(ctx, MwPlayer::seamless.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0027D6D0, 0x8, func_0027D6D0) { ret(ctx, MwPlayer::adxt.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0027D6D8, 0x78, func_0027D6D8) { ret(ctx, MwPlayer::fx.get(ctx, arg<0>(ctx))); }

GUEST_UNLISTED_EU(mwPlyGetInputSj) {
    u32 player = arg<0>(ctx);
    if (mw_dead(ctx, self, player, 0x004B04C8)) return ret(ctx, 0);
    ret(ctx, MwPlayer::ring_sj.get(ctx, player));
}

// Works like mw_wrap with the reader in $a0. A player without a reader passes 0 to the target, as
// nothing is tested here.
KV_INLINE void mw_reader_forward(GuestContext* ctx, GuestFunction fn) { mw_forward(ctx, MwPlayer::reader.get(ctx, arg<0>(ctx)), fn); }
GUEST_FUNCTION_EU(0x0027D648, 0x18, func_0027D648) { mw_reader_forward(ctx, func_00281FC0); }
GUEST_FUNCTION_EU(0x0027D660, 0x18, func_0027D660) { mw_reader_forward(ctx, func_00281E78); }
GUEST_FUNCTION_EU(0x0027D678, 0x18, func_0027D678) { mw_reader_forward(ctx, func_00281EA0); }

GUEST_FUNCTION_EU(0x0027E190, 0x30, func_0027E190) {
    u32 reader = MwPlayer::reader.get(ctx, arg<0>(ctx));
    if (reader == 0) return ret(ctx, 0);
    Frame f(ctx, 16);
    // The answer comes back through the frame word, not as the call's result, so it is loaded from
    // there.
    call(ctx, func_00281FD8, self, reader, f.at(0));
    ret(ctx, ld<u32>(ctx, f.at(0)));
}

// The read status of the player's input: its reader, else the seamless list's.
GUEST_FUNCTION_EU(0x0027E1C0, 0x170, func_0027E1C0) {
    u32 player = arg<0>(ctx);
    if (player == 0) return ret(ctx, 0);
    u32 reader = MwPlayer::reader.get(ctx, player);
    if (reader != 0) return ret(ctx, call(ctx, func_00282000, self, reader));
    u32 list = MwPlayer::seamless.get(ctx, player);
    // The list may exist while its stream is still 0, so both are tested; without either the
    // status is 0. A reader of the player's own takes precedence over the list.
    if (list != 0 && SeamlessList::stream.get(ctx, list) != 0) return ret(ctx, call(ctx, func_00282000, self, SeamlessList::stream.get(ctx, list)));
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x0027E4F0, 0x18, func_0027E4F0) { mw_wrap(ctx, func_00287D88); }

}  // namespace guest
