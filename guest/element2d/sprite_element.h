// SpriteElement: a TexturedElement drawn as one GS sprite through the engine's sprite packet at
// +208, in 1/16 pixel.
#pragma once
#include "guest/release_layout.h"

namespace guest {

namespace SpriteElement {
constexpr u32 packet = 208;  // SpritePacket base part
constexpr Field<u32, 0xD0> packet_word0;
constexpr Field<u32, 0xD4> packet_shift;
constexpr Field<u32, 0x140> packet_texture;  // the texture's register object
constexpr Field<s32, 0x150> rect_x;         // 1/16 pixel
constexpr Field<s32, 0x154> rect_y;
constexpr Field<s32, 0x158> rect_width;
constexpr Field<s32, 0x15C> rect_height;
constexpr Field<u8, 0x160> inset;  // 1/16 texel on the first corner
constexpr u32 root_offset = 356;
inline constexpr DataAddr vt_sprite = 0x004C90D0;
inline constexpr DataAddr vt_sprite_packet = 0x004C9100;  // at +216
inline constexpr DataAddr vt_sprite_packet2 = 0x004C9114;  // at +220
inline constexpr DataAddr vt_sprite_root = 0x004C9144;
inline constexpr DataAddr default_inset = 0x004FF7F0;  // u8, $gp - 32640
}  // namespace SpriteElement

}  // namespace guest
