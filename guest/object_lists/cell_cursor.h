// The cell cursor and the cells it walks: the cursor object's fields, class tables and slots,
// for the cursor's own methods and for the scrolling lists that build one.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// A cell of the cursor's table: its entry's selectable byte and the links to the entries before
// and after it.
namespace CursorCell {
constexpr Field<u8, 0> selectable;
constexpr Field<s16, 2> back;
constexpr Field<s16, 4> forward;
constexpr u32 size_of = 6;
}  // namespace CursorCell
namespace CellCursor {
constexpr Field<s32, 0> count;
constexpr Field<s16, 4> current;
constexpr Field<u32, 8> vtable;
constexpr Field<u32, 12> cells;  // CursorCell array
constexpr u32 size_of = 16;
constexpr u32 vt_base = 0x004DE5C0;
constexpr DataAddr vt_horizontal = 0x004CA6F0, vt_vertical = 0x004CA710;
constexpr u32 slot_selectable = 8, slot_input = 12, slot_set = 16, slot_current = 20;
}  // namespace CellCursor

}  // namespace guest
