// RectElement: an untextured rectangle of one colour, drawn through the engine's rectangle
// packet at +160.
#pragma once
#include "guest/release_layout.h"

namespace guest {

namespace RectElement {
constexpr u32 packet = 160;  // RectPacket base part
constexpr Field<u32, 0xA0> packet_word0;
constexpr Field<s32, 0xE0> rect_x;  // integer rectangle of the packet
constexpr Field<s32, 0xE4> rect_y;
constexpr Field<s32, 0xE8> rect_width;
constexpr Field<s32, 0xEC> rect_height;
constexpr Field<f32, 0xF0> width;
constexpr Field<f32, 0xF4> height;
constexpr u32 colour = 256;  // ColourRGBA
constexpr u32 root_offset = 272;
inline constexpr DataAddr vt_rect = 0x004C8F90;
inline constexpr DataAddr vt_rect_packet = 0x004C8FC0;  // at +168
inline constexpr DataAddr vt_rect_packet2 = 0x004C8FD4;  // at +172
inline constexpr DataAddr vt_rect_root = 0x004C9004;
}  // namespace RectElement

}  // namespace guest
