// QuadSpriteElement: a TexturedElement drawn as a textured four-vertex quad through the engine's
// quad packet at +208.
#pragma once
#include "guest/release_layout.h"

namespace guest {

namespace QuadSpriteElement {
constexpr u32 packet = 208;  // QuadPacket base part
constexpr Field<u32, 0xD0> packet_word0;
constexpr Field<s32, 0x170> rect_x;  // whole pixels
constexpr Field<s32, 0x174> rect_y;
constexpr Field<s32, 0x178> rect_width;
constexpr Field<s32, 0x17C> rect_height;
constexpr Field<u32, 0x194> packet_texture;
constexpr Field<f32, 0x1A0> value;  // passed to the packet on every update
constexpr u32 root_offset = 420;
inline constexpr DataAddr vt_quad = 0x004C9030;
inline constexpr DataAddr vt_quad_packet = 0x004C9060;  // at +216
inline constexpr DataAddr vt_quad_packet2 = 0x004C9074;  // at +220
inline constexpr DataAddr vt_quad_root = 0x004C90A4;
}  // namespace QuadSpriteElement

}  // namespace guest
