// RenderPacketRecord: the element library's 32-byte record that ties a texture to its image
// buffer in GS local memory, the fields used while the library is being built.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace RenderPacketRecord {
constexpr Field<u32, 0x00> image_buffer;  // ImageBuffer
constexpr Field<u32, 0x04> clut_format;
constexpr Field<u32, 0x1C> vtable;
constexpr u32 size_of = 32;
}  // namespace RenderPacketRecord

}  // namespace guest
