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
constexpr u32 levels = 1528;              // its three levels, as three words
constexpr Field<u32, 1540> parts;         // game-heap array of node pointers, or 0
constexpr Field<s32, 1544> part_count;
constexpr u32 size = 1552;
constexpr u32 flag_running = 0x100;
constexpr u32 camera_still = 0, camera_move = 1, camera_orbit = 2;
// Its class tables at +176, +196 (the sub-object at +192) and +1072 (the node member at +928).
inline constexpr DataAddr vt_main = 0x004CAED0, vt_second = 0x004CAEE0, vt_node = 0x004CAF08;
}  // namespace SidePanelView

GUEST_DECLARE2(func_00161C20, 0x00161C20, 0x00162820);  // LayoutScreen constructor
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);  // the point (0, 0, 0, 1)
GUEST_DECLARE2(func_00178910, 0x00178910, 0x00179800);  // Angle constructor
GUEST_DECLARE2(func_001624B0, 0x001624B0, 0x001630B0);  // a view item joins the pointer array
GUEST_DECLARE2(func_00162490, 0x00162490, 0x00163090);

// The view's three class tables, as its constructor and its destructor store them.
KV_INLINE void side_panel_view_tables(GuestContext* ctx, u32 v) {
    st<u32>(ctx, v + 176, SidePanelView::vt_main);
    st<u32>(ctx, v + 196, SidePanelView::vt_second);
    st<u32>(ctx, v + 1072, SidePanelView::vt_node);
}

// A SidePanelView built in place, as the scenes, menus and screens build their 3D layer: the
// LayoutScreen with the layout flags and three equal levels, the class tables, the camera points
// and the orbit, no light set, no parts and a still camera.
KV_INLINE void side_panel_view_build(GuestContext* ctx, u32 v, u32 layout_flags, u32 level, u32 ra) {
    call(ctx, func_00161C20, ra, v, layout_flags, level, level, level);
    side_panel_view_tables(ctx, v);
    for (u32 k = 0; k < 4; ++k) call(ctx, func_00149480, ra, v + SidePanelView::camera_points + 16 * k);  // no poll: four points
    call(ctx, func_00178910, ra, v + SidePanelView::orbit);
    SidePanelView::effects.set(ctx, v, 0);
    SidePanelView::effects_borrowed.set(ctx, v, 0);
    SidePanelView::layout_flags.set(ctx, v, layout_flags);
    for (u32 k = 0; k < 3; ++k) st<u32>(ctx, v + SidePanelView::levels + 4 * k, level);  // no poll: three levels
    call(ctx, func_001624B0, ra, v, 1u);
    SidePanelView::move_time.set(ctx, v, 0.0f);
    SidePanelView::parts.set(ctx, v, 0);
    SidePanelView::flags.set(ctx, v, SidePanelView::camera_still);
    call(ctx, func_00162490, ra, v, 0u);
}

}  // namespace guest
