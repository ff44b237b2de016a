// The choices of one or two players: per player the slot used (-1: not playing), per slot a
// character value (0-43, 44-87 the alternative form, negative random) and a form byte, and the
// ten-entry choice (negative random); and the pair of such records a selection keeps.
#pragma once
#include "guest/release_layout.h"

namespace guest {

namespace SelectionRecord {
constexpr u32 player_slot = 0;  // s16[2]
constexpr Field<s32, 4> initialised;
constexpr u32 value = 8;   // s16[2], per slot
constexpr u32 form = 12;   // u8[2], per slot
constexpr Field<s32, 16> ten_choice;
constexpr u32 size = 20;
}  // namespace SelectionRecord

// What the players asked for and what it resolved to.
namespace ChoicePair {
constexpr Field<u32, 0> flags;  // bit 0: resolved
constexpr Field<u32, 4> vtable;
constexpr u32 requested = 8;
constexpr u32 resolved = 28;
constexpr u32 size = 48;
constexpr u32 flag_resolved = 1;
constexpr DataAddr vt_base{0x004C8A20}, vt_pair{0x004CB070};
}  // namespace ChoicePair

}  // namespace guest
