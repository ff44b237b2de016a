// The per-side view of the select: a 1552-byte LayoutScreen subclass that the scenes, menus and
// screens of the game also build in place as their own 3D layer.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

namespace SidePanelView {
constexpr u32 transform = 784;
constexpr u32 node = 928;
constexpr Field<u32, 1424> effects;
constexpr Field<u8, 1428> effects_borrowed;
constexpr Field<u32, 1432> flags;
constexpr Field<u32, 1540> parts;
constexpr Field<s32, 1544> part_count;
constexpr u32 flag_running = 0x100;
// Its class tables at +176, +196 (the sub-object at +192) and +1072 (the node member at +928).
inline constexpr DataAddr vt_main = 0x004CAED0, vt_second = 0x004CAEE0, vt_node = 0x004CAF08;
}  // namespace SidePanelView

}  // namespace guest
