// The sprite control area's records that other areas use before the area itself lands: only the
// fields those areas read or write, under the area's own names.
#pragma once
#include "runtime/guest.h"

namespace guest {

// One piece of a select strip: a sprite element with a test-state packet member and two virtual
// bases, a RootObject and a VertexStream node, reached through the pointers at +0 and +4.
namespace StripPiece {
constexpr Field<u32, 0> root_part;
constexpr Field<u32, 4> stream_part;
constexpr u32 packet = 32;
constexpr Field<u32, 80> vtable;
constexpr u32 root = 84;     // the RootObject part of a complete piece
constexpr u32 stream = 112;  // the VertexStream node part of a complete piece
constexpr u32 vt_piece = 0x004DD9B0, vt_root = 0x004DD9D0, vt_stream = 0x004DD9F4;
constexpr u32 slot_release = 16;
}  // namespace StripPiece

// The owner of a set of sprites: a class table at +0 whose slot +12 lets the sprites go.
namespace SpriteOwner {
constexpr Field<u32, 0> vtable;
constexpr u32 vt_owner = 0x004DDB20;
constexpr u32 slot_release = 12;
}  // namespace SpriteOwner

}  // namespace guest
