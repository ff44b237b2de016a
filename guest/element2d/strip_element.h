// StripElement: the base of the Gouraud triangle-strip elements: per-vertex offsets and
// colours, the vertex count, a rotation angle and two scale factors.
#pragma once
#include "guest/release_layout.h"

namespace guest {

namespace StripElement {
constexpr Field<u32, 0xA0> offsets;  // count entries {f32 x, y}
constexpr Field<u32, 0xA4> colours;  // count ColourRGBA records behind an array header
constexpr Field<u16, 0xA8> count;
constexpr Field<f32, 0xAC> angle;  // radians; exactly 0.0 = none
constexpr Field<f32, 0xB0> scale;
constexpr Field<f32, 0xB4> y_factor;
constexpr Field<u32, 0xB8> packet;  // in the derived classes: the owned strip packet
constexpr u32 root_offset = 184;
inline constexpr DataAddr vt_strip = 0x004C8E70;
inline constexpr DataAddr vt_strip_root = 0x004C8EA0;
}  // namespace StripElement

}  // namespace guest
