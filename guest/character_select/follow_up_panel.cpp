// The follow-up selection's small display: its 21 strip pieces and one sprite owner, built once
// the task's resources have loaded.
#include "guest/character_select/character_select.h"

namespace guest {

GUEST_DECLARE2(func_0030FCB0, 0x0030FCB0, 0x00314BA0);  // sprite owner set-up
GUEST_DECLARE_EU(func_0017D320);  // panel pieces: set-up of the entries
GUEST_DECLARE_EU(func_0017D640);  // panel pieces: set-up of the rows

namespace {
constexpr u32 follow_up_piece_count = 21;
constexpr u32 follow_up_piece_bytes = 16 + follow_up_piece_count * StripPiece::size;  // 11440
constexpr u32 follow_up_owner_bytes = 16 + SpriteOwner::size;
constexpr u32 follow_up_records = 0x003E7580, follow_up_alt_records = 0x003E7610;
}  // namespace

// The Japanese copy (0x17EEE0, the European size) passes piece constructors whose Japanese
// addresses are not given: it stops there.
GUEST_FUNCTION2(0x0017DFA0, 0x120, 0x0017EEE0, 0x120, func_0017DFA0) {
    u32 p = arg<0>(ctx);
    // The set-up steps below lay the pieces out without a test, so a failed array cannot stay 0.
    u32 block = call(ctx, func_00100530, self, follow_up_piece_bytes);
    if (block == 0)
        fatal(ctx, "follow-up panel set-up (func_0017DFA0): no memory for a %u-byte piece array", follow_up_piece_bytes);
    u32 ctor = StripPiece::ctor(ctx);
    FollowUpPanel::pieces.set(ctx, p, call(ctx, func_00102580, self, block, ctor, (u32)StripPiece::dtor, StripPiece::size, follow_up_piece_count));
    block = call(ctx, func_00100530, self, follow_up_owner_bytes);
    if (block == 0)
        fatal(ctx, "follow-up panel set-up (func_0017DFA0): no memory for a %u-byte owner array", follow_up_owner_bytes);
    u32 owner = call(ctx, func_00102580, self, block, (u32)SpriteOwner::ctor, (u32)SpriteOwner::dtor, SpriteOwner::size, 1u);
    FollowUpPanel::owner.set(ctx, p, owner);
    u32 frames = ld<u32>(ctx, ld<u32>(ctx, FollowUpPanel::resources.get(ctx, p) + 24));
    call(ctx, func_0030FCB0, self, owner, frames, eu_data(ctx, follow_up_records, "the follow-up panel's sprite records"),
         eu_data(ctx, follow_up_alt_records, "the follow-up panel's alternate sprite records"), -1, 0.0f);
    call(ctx, func_0017D320, self, p);
    call(ctx, func_0017D640, self, p);
    FollowUpPanel::group_count.set(ctx, p, 1);
    u32 groups = call(ctx, func_00100530, self, 1u);
    if (groups == 0) fatal(ctx, "follow-up panel set-up (func_0017DFA0): no memory for a 1-byte group array");
    FollowUpPanel::groups.set(ctx, p, groups);
    st<u8>(ctx, groups, 0);
    FollowUpPanel::hide_all.set(ctx, p, 0);
    FollowUpPanel::changed.set(ctx, p, 0);
}

}  // namespace guest
