// The per-side view of the select: a 1552-byte LayoutScreen subclass that the scenes, menus and
// screens of the game also build in place as their own 3D layer (a scripted scene's camera layers
// among them).
#pragma once
#include "guest/layout/layout_view.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

namespace SidePanelView {
constexpr u32 transform = LayoutView::transform;
constexpr u32 node = LayoutScreen::node;
constexpr Field<u32, 1424> effects;          // the layer's light set (352 bytes) or 0
constexpr Field<u8, 1428> effects_borrowed;  // 0: the view owns +1424 and destroys it
// Bit 0x100: the free camera runs as the view's sub-task. A scripted scene's camera layer keeps
// its camera motion mode in the same word (a whole-word store of a camera_ value).
constexpr Field<u32, 1432> flags;
constexpr u32 camera_points = 1440;   // four points of 16 bytes: eye and target at start and end of a move
constexpr Field<f32, 1504> move_time;  // duration of a camera move; 0 when none runs
constexpr u32 orbit = 1512;            // the 8-byte orbit angle member
constexpr Field<u32, 1524> layout_flags;  // the flags word given to the LayoutScreen constructor
constexpr Field<u32, 1540> parts;         // game-heap array of node pointers, or 0
constexpr Field<s32, 1544> part_count;
constexpr u32 size = 1552;
constexpr u32 flag_running = 0x100;
constexpr u32 camera_still = 0, camera_move = 1, camera_orbit = 2;
// Its class tables at +176, +196 (the sub-object at +192) and +1072 (the node member at +928).
inline constexpr DataAddr vt_main = 0x004CAED0, vt_second = 0x004CAEE0, vt_node = 0x004CAF08;
}  // namespace SidePanelView

}  // namespace guest
