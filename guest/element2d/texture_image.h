// TextureImage: the element library's 64-byte texture object, the fields used by the text,
// archive and draw-pass areas while the library is being built.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace TextureImage {
constexpr Field<u32, 0x10> packet_block;
constexpr Field<u16, 0x34> width;
constexpr Field<u16, 0x36> height;
constexpr Field<u8, 0x38> loaded;
constexpr Field<u8, 0x39> drawn;
constexpr Field<u32, 0x3C> vtable;
constexpr u32 size_of = 64;
constexpr u32 slot_draw = 16;
}  // namespace TextureImage

}  // namespace guest
