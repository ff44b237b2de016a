// The root class of the game's drawable objects and its draw entries, the object clock tree, the
// text element and message window, the icon sprite and the geometry routines: their records and
// the functions their files call across the folder and beyond it. European addresses only, but
// for the Japanese text-code handler.
#pragma once
#include "guest/engine/engine.h"
#include "runtime/guest.h"

namespace guest {

namespace RootObject {
constexpr Field<u32, 0x00> state;  // 0 idle, 1 queued, 2 drawn, 3 retired
constexpr Field<u32, 0x04> entry_flag;
constexpr Field<u8, 0x08> hidden;
constexpr Field<s32, 0x0C> stamp;
constexpr Field<u32, 0x10> vtable;
constexpr Field<s32, 0x14> adjust;
constexpr u32 vt_root = 0x004C8A90;
}  // namespace RootObject

namespace ClockNode {
constexpr Field<u32, 0x00> parent;
constexpr Field<u32, 0x04> next;
constexpr Field<u32, 0x08> child;
constexpr Field<u32, 0x0C> vtable;
constexpr Field<f32, 0x10> clock;
constexpr Field<f32, 0x14> speed;
constexpr Field<f32, 0x18> step;
constexpr Field<f32, 0x1C> hold;
constexpr Field<u8, 0x20> override_started;
constexpr Field<f32, 0x24> override_time;
constexpr Field<f32, 0x28> override_speed;
constexpr u32 vt_link = 0x004C8AC0;
constexpr u32 vt_node = 0x004C8AE0;
constexpr u32 size = 44;
}  // namespace ClockNode

inline constexpr u32 clock_tree_root = 0x005239A0;
inline constexpr u32 default_draw_owner = 0x005239F8;

// Functions of other areas.
GUEST_DECLARE(func_00139590);  // the SystemObject
GUEST_DECLARE(func_00141500);  // part kind recognition

}  // namespace guest

namespace guest {

inline constexpr u32 static_identity_matrix = 0x00415380;
inline constexpr u32 static_identity_built = 0x00500088;  // u8

namespace NamedNode {
constexpr Field<u32, 160> named_parent;
constexpr u32 name = 166;
constexpr u32 rest = 208;
constexpr u32 vt_named_node = 0x004C8B00;
}  // namespace NamedNode

GUEST_DECLARE(func_00106578);  // the SDK's VU0 matrix product
GUEST_DECLARE_EU(func_00240AE0);
GUEST_DECLARE_EU(func_002409D0);
GUEST_DECLARE_EU(func_00240890);
GUEST_DECLARE_EU(func_00240980);
GUEST_DECLARE_EU(func_002A1E20);
GUEST_DECLARE_EU(func_002AC180);
GUEST_DECLARE_EU(func_002ABC40);

}  // namespace guest
