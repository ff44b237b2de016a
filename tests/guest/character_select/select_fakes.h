// Fakes the select's tests share: strip pieces and sprite owners as their constructors leave them,
// over zeroed scratch memory.
#pragma once
#include "tests/guest/frame_core/fc_fixture.h"

namespace select_test {

inline constexpr u32 k_piece_table = 9, k_root_table = 10, k_record_table = 11, k_blend_table = 12, k_owner_table = 3;

// Zeroed memory handed out in order; reset by each fixture's set-up.
void scratch_reset();
u32 scratch(u32 bytes);

// A StripPiece with its parts' tables and a colour member; the call is recorded.
void piece_ctor(GuestContext* ctx, u32 entry);
// A SpriteOwner with six records of a recording class; the call is recorded.
void owner_ctor(GuestContext* ctx, u32 entry);

}  // namespace select_test
