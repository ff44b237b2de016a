// The menu screens: the options record and its interface, the movie task.
#pragma once
#include "guest/menu_screens/options_record.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_00100670);      // game heap allocation
GUEST_DECLARE(func_001004B0);      // game heap release
GUEST_DECLARE_EU(func_0013A040);   // Task constructor
GUEST_DECLARE_EU(func_00139F30);   // Task destructor

// A destructor's delete flag: its low 16 bits, read as signed, above 0 free the object.
KV_INLINE bool ms_frees(u32 flags) { return (s16)(flags & 0xFFFF) > 0; }

}  // namespace guest

namespace guest {

// The button-configuration screen: the fields its row cursor and help text use.
namespace ButtonConfigScreen {
constexpr Field<u32, 4> player_menu;  // widget; its list cursor is the u16 at its +172
constexpr Field<u32, 20> rows;        // 11 OptionRows
constexpr Field<s16, 32> row_count;
constexpr Field<s16, 34> visible;
constexpr Field<s16, 36> row;
constexpr Field<s16, 38> first;
constexpr Field<u8, 40> wrap;
constexpr Field<s32, 52> state;
constexpr Field<s32, 64> help_text;
}  // namespace ButtonConfigScreen

namespace OptionRow {
constexpr Field<u32, 20> selection;  // ImageElement
constexpr Field<u32, 24> arrows;     // two ImageElements
constexpr Field<u32, 96> swing;
constexpr Field<u8, 128> active;
constexpr u32 size_of = 144;
}  // namespace OptionRow

}  // namespace guest
