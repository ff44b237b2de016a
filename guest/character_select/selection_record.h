// The choices of one or two players: per player the slot used (-1: not playing), per slot a
// character value (0-43, 44-87 the alternative form, negative random) and a form byte, and the
// ten-entry choice (negative random).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace SelectionRecord {
constexpr u32 player_slot = 0;  // s16[2]
constexpr Field<s32, 4> initialised;
constexpr u32 value = 8;   // s16[2], per slot
constexpr u32 form = 12;   // u8[2], per slot
constexpr Field<s32, 16> ten_choice;
constexpr u32 size = 20;
}  // namespace SelectionRecord

}  // namespace guest
