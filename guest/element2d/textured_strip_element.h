// TexturedStripElement: a textured strip that owns a TexturedStripPacket (+184), draws a
// TextureImage it does not own and keeps one texture-coordinate pair per vertex.
#pragma once
#include "guest/release_layout.h"

namespace guest {

namespace TexturedStripElement {
constexpr Field<u32, 0xBC> texture;  // TextureImage, not owned
constexpr Field<u32, 0xC0> coords;   // count entries {f32 u, v}, texels
constexpr u32 root_offset = 196;
constexpr u32 size = 224;
inline constexpr DataAddr vt_textured_strip = 0x004C8F30;
inline constexpr DataAddr vt_textured_strip_root = 0x004C8F64;
}  // namespace TexturedStripElement

}  // namespace guest
