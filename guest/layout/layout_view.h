// LayoutView: the layout library's projected view, the fields the view transform and the draw
// passes use while the layout library is being built.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace LayoutView {
constexpr u32 matrix = 0;  // the node's local Matrix4
constexpr Field<u32, 0xB0> vtable;
constexpr Field<u32, 0xC4> vtable196;
constexpr Field<u8, 0xE4> enabled;
constexpr Field<u32, 0xEC> target;  // replaces a draw's target list when non-zero
constexpr Field<s32, 0xF0> viewport_x;
constexpr Field<s32, 0xF4> viewport_y;
constexpr Field<s32, 0xF8> viewport_width;
constexpr Field<s32, 0xFC> viewport_height;
constexpr u32 viewport = 0xF0;
constexpr u32 element = 672;
constexpr u32 transform = 784;  // ViewTransform
constexpr Field<u32, 0x390> current_item;
constexpr Field<f32, 0x394> half_fov;
constexpr u32 vt_view = 0x004C9DD0, vt_view196 = 0x004C9DE0;
}  // namespace LayoutView

}  // namespace guest
