// TextureArea: the GS memory one texture, or a set of textures used in turn, occupies: an image
// area and, for indexed textures, a CLUT area, with the key of the texture last sent into it.
#pragma once
#include "guest/release_layout.h"

namespace guest {

namespace TextureArea {
constexpr Field<u32, 0x00> image;  // ImageBuffer (28 bytes)
constexpr Field<u32, 0x04> clut;   // ClutBuffer (24 bytes), 0 = none
constexpr Field<s32, 0x08> key;    // the texture last sent; -1 = none
constexpr u32 keys = 0x08;         // +8 and four more words kept equal to it
constexpr u32 key_count = 5;
constexpr Field<u32, 0x1C> vtable;
constexpr u32 size = 32;
inline constexpr DataAddr vt_area = 0x004C9258;
inline constexpr DataAddr vt_gs_block = 0x004C9228;  // GsMemoryBlock
}  // namespace TextureArea

}  // namespace guest
