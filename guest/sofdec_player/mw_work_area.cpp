// The player's work-area allocator: consecutive pieces of the application's work area, or pieces
// from the application's allocate function; at most 32 recorded pieces, given back in one sweep.
#include "guest/sofdec_player/sofdec_player.h"

namespace guest {

GUEST_DECLARE_EU(func_0027A398);
GUEST_DECLARE_EU(func_0027A3D0);
GUEST_DECLARE_EU(func_0027A408);
GUEST_DECLARE_EU(func_0027A458);
GUEST_DECLARE_EU(func_0027A460);

GUEST_FUNCTION_EU(0x0027A2F8, 0xA0, MWSFD_Malloc) {
    namespace P = MwPlayer;
    u32 player = arg<0>(ctx);
    s32 size = arg<1, s32>(ctx);
    s32 count = P::pieces.get(ctx, player);
    // All 32 slots in use is the one refusal reported here; a negative size, a full work area or a
    // failed allocate function gives 0 silently.
    if (count >= (s32)P::max_pieces) {
        mw_report(ctx, self, 0x004AF630);
        return ret(ctx, 0);
    }
    if (size < 0) return ret(ctx, 0);
    // A zero area address selects the application's allocate function; func_0027A408 makes the
    // same test on release, so the address must not change while pieces are out.
    u32 piece = P::area.get(ctx, player) == 0 ? call(ctx, func_0027A3D0, self, size) : call(ctx, func_0027A398, self, player, size);
    if (piece != 0) {
        // The count is also the index of the next free slot, so the piece is stored before the
        // count goes up. This holds while pieces are given back by the sweep in func_0027A498,
        // which empties the slots too. A failed request takes no slot.
        if (count >= 0) st<u32>(ctx, player + P::piece_slots + 4 * (u32)count, piece);
        call(ctx, func_0027A4F8, self, player);
    }
    ret(ctx, piece);
}

GUEST_FUNCTION_EU(0x0027A398, 0x38, func_0027A398) {
    namespace P = MwPlayer;
    u32 player = arg<0>(ctx), size = arg<1>(ctx);
    u32 used = P::area_used.get(ctx, player);
    // An exact fit is allowed: with 900 of 1000 bytes used, 100 more succeed and 101 give 0,
    // leaving the area unchanged. Sizes are not rounded, so a piece of 5 bytes puts the next one 5
    // bytes further on.
    if (used + size > P::area_size.get(ctx, player)) return ret(ctx, 0);
    u32 piece = P::area_next.get(ctx, player);
    P::area_used.set(ctx, player, used + size);
    P::area_next.set(ctx, player, piece + size);
    ret(ctx, piece);
}

GUEST_FUNCTION_EU(0x0027A3D0, 0x38, func_0027A3D0) {
    u32 size = arg<0>(ctx);
    u32 s = call(ctx, func_0027B820, self);
    // The application's function gets its registered object first and the size second.
    ret(ctx, call_ptr(ctx, MwLibState::allocate.get(ctx, s), self, MwLibState::object.get(ctx, s), size));
}

GUEST_FUNCTION_EU(0x0027A498, 0x60, func_0027A498) {
    u32 player = arg<0>(ctx);
    // Runs from the last slot to the first, so pieces go back in the reverse order of their
    // allocation. Each slot is cleared after its release, and a second sweep therefore releases
    // nothing.
    for (s32 i = (s32)MwPlayer::max_pieces - 1; i >= 0; --i) {
        poll(ctx);
        u32 slot = player + MwPlayer::piece_slots + 4 * (u32)i;
        u32 piece = ld<u32>(ctx, slot);
        if (piece == 0) continue;
        call(ctx, func_0027A408, self, player, piece);
        st<u32>(ctx, slot, 0);
    }
}

GUEST_FUNCTION_EU(0x0027A408, 0x50, func_0027A408) {
    u32 player = arg<0>(ctx), piece = arg<1>(ctx);
    if (MwPlayer::area.get(ctx, player) == 0) call(ctx, func_0027A460, self, piece);
    else call(ctx, func_0027A458, self);
    call(ctx, func_0027A508, self, player);
}

GUEST_FUNCTION_EU(0x0027A460, 0x38, func_0027A460) {
    u32 piece = arg<0>(ctx);
    u32 s = call(ctx, func_0027B820, self);
    call_ptr(ctx, MwLibState::release.get(ctx, s), self, MwLibState::object.get(ctx, s), piece);
}

GUEST_FUNCTION_EU(0x0027A458, 0x8, func_0027A458) {}
GUEST_FUNCTION_EU(0x0027A4F8, 0x10, func_0027A4F8) { MwPlayer::pieces.set(ctx, arg<0>(ctx), MwPlayer::pieces.get(ctx, arg<0>(ctx)) + 1); }
GUEST_FUNCTION_EU(0x0027A508, 0x10, func_0027A508) { MwPlayer::pieces.set(ctx, arg<0>(ctx), MwPlayer::pieces.get(ctx, arg<0>(ctx)) - 1); }
GUEST_FUNCTION_EU(0x0027A518, 0x8, func_0027A518) { ret(ctx, (u32)MwPlayer::pieces.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x00279D80, 0x58, func_00279D80) {
    namespace P = MwPlayer;
    u32 player = arg<0>(ctx), block = arg<1>(ctx);
    // The work address may be 0, which makes later requests go to the application's functions.
    // func_00279D30 is the check that one of the two sources is there.
    P::area.set(ctx, player, MwCreateParams::work.get(ctx, block));
    P::area_size.set(ctx, player, MwCreateParams::work_size.get(ctx, block));
    P::area_next.set(ctx, player, MwCreateParams::work.get(ctx, block));
    P::area_used.set(ctx, player, 0);
    P::pieces.set(ctx, player, 0);
    // The slots must start at zero, since the sweep takes every non-zero word in them for a piece
    // to release.
    for (u32 i = 0; i < P::max_pieces; ++i) {
        poll(ctx);
        st<u32>(ctx, player + P::piece_slots + 4 * i, 0);
    }
}

GUEST_FUNCTION_EU(0x00279D30, 0x50, func_00279D30) {
    if (MwCreateParams::work.get(ctx, arg<0>(ctx)) != 0) return ret(ctx, 0);  // before any call
    u32 s = call(ctx, func_0027B820, self);
    // Without a work area both functions are required, and -1 is returned if either is missing.
    // The object is not tested, so it may be 0.
    ret(ctx, MwLibState::allocate.get(ctx, s) != 0 && MwLibState::release.get(ctx, s) != 0 ? 0 : (u32)-1);
}

GUEST_FUNCTION_EU(0x0027A2B0, 0x48, func_0027A2B0) {
    u32 allocate = arg<0>(ctx), release = arg<1>(ctx), object = arg<2>(ctx);
    // The functions are kept in the library state, not in a player, so a new registration also
    // applies to the release of pieces allocated before it.
    u32 s = call(ctx, func_0027B820, self);
    MwLibState::allocate.set(ctx, s, allocate);
    MwLibState::release.set(ctx, s, release);
    MwLibState::object.set(ctx, s, object);
}

}  // namespace guest
