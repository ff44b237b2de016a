// LayoutView: a projected view of a screen rectangle with its render packets, its ElementLayer
// of 2D elements and an optional clear rectangle; LayoutScreen, the full-screen view that is
// also an element-list node; FlatLayoutView, the unprojected view part with a layer.
#pragma once
#include "guest/release_layout.h"

namespace guest {

namespace LayoutView {
constexpr Field<u32, 0x0B0> vtable;
constexpr u32 part = 192;                  // the engine view part
constexpr Field<u32, 0x0C4> part_vtable;   // +196
constexpr Field<u32, 0x0C8> packets;       // PointerArray of render packets
constexpr Field<u8, 0x0E4> active;         // +228
constexpr Field<u32, 0x0EC> held;          // object whose byte +324 the open clears
constexpr u32 viewport = 240;              // x, y, width, height (s32)
constexpr Field<s32, 0x0F0> x;
constexpr Field<s32, 0x0F4> y;
constexpr Field<s32, 0x0F8> width;
constexpr Field<s32, 0x0FC> height;
constexpr Field<u32, 0x230> nodes;  // +560: PointerArray of nodes the view draws
constexpr u32 colour = 592;         // colour member of the base
constexpr u32 layer = 672;          // ElementLayer member (+672 to +783)
constexpr u32 transform = 784;      // view transform record
constexpr Field<u32, 0x390> clear_item;  // +912, ViewClearItem or 0
constexpr Field<f32, 0x394> half_fov;    // +916, radians
constexpr u32 size = 928;
constexpr u32 slot_set_projection = 44, slot_projection_changed = 52;
inline constexpr DataAddr vt_view = 0x004C9DD0;
inline constexpr DataAddr vt_view_part = 0x004C9DE0;
inline constexpr DataAddr default_fov = 0x0048FF00;  // f32 degrees
}  // namespace LayoutView

GUEST_DECLARE2(func_001623C0, 0x001623C0, 0x00162FC0);  // the current item's release
GUEST_DECLARE_EU(func_0015CDD0);                        // ViewTransform destructor
GUEST_DECLARE2(func_0014AEC0, 0x0014AEC0, 0x0014B0C0);  // ElementLayer destructor
GUEST_DECLARE_EU(func_002A1130);                        // engine base destructor
// The LayoutView level of a destructor, as the classes built on it reach it: its two tables
// back, the current item released, its view transform, element layer and engine base destroyed.
KV_INLINE void layout_view_level_destroy(GuestContext* ctx, u32 v, u32 ra) {
    LayoutView::vtable.set(ctx, v, LayoutView::vt_view);
    LayoutView::part_vtable.set(ctx, v, LayoutView::vt_view_part);
    call(ctx, func_001623C0, ra, v);
    call(ctx, func_0015CDD0, ra, v + LayoutView::transform, (u32)-1);
    call(ctx, func_0014AEC0, ra, v + LayoutView::layer, (u32)-1);
    call(ctx, func_002A1130, ra, v, 0u);
}

namespace ViewClearItem {
constexpr u32 sprite = 0;         // the sprite packet that paints the viewport
constexpr u32 clear_test = 80;    // TestStatePacket sent before the sprite
constexpr u32 restore_test = 128; // and after it
constexpr Field<u32, 0xB0> depth;
constexpr u32 size = 192;
}  // namespace ViewClearItem

namespace LayoutScreen {
constexpr u32 node = 928;  // the ElementListNode part: a SystemRootNode (frame_core.h) in place
inline constexpr DataAddr vt_screen = 0x004C9D80;
inline constexpr DataAddr vt_screen_part = 0x004C9D90;
inline constexpr DataAddr vt_screen_node = 0x004C9DB8;  // the node part's table in a LayoutScreen
}  // namespace LayoutScreen

namespace FlatLayoutView {
constexpr Field<u32, 0x04> vtable;
constexpr Field<u32, 0x08> packets;
constexpr Field<u8, 0x24> active;
constexpr Field<u32, 0x2C> held;
constexpr u32 layer = 64;
inline constexpr DataAddr vt_flat = 0x004C9C10;
}  // namespace FlatLayoutView

}  // namespace guest
