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
constexpr Field<u32, 16> draw_record;  // colour of four floats at +0, frame word at +32
constexpr Field<u32, 20> frame;
constexpr u32 packet = 32;
constexpr Field<u32, 80> vtable;
constexpr u32 root = 84;     // the RootObject part of a complete piece
constexpr u32 stream = 112;  // the VertexStream node part of a complete piece
constexpr u32 vt_piece = 0x004DD9B0, vt_root = 0x004DD9D0, vt_stream = 0x004DD9F4;
constexpr u32 size = 544;
// Slots of the piece's own table (+80) and of its RootObject part's (its +16).
constexpr u32 slot_release = 16, slot_scale = 12, slot_attach = 20, slot_detach = 24;
constexpr u32 root_slot_hidden = 28, root_slot_hidden_query = 32;
// The node part: position at +192, flags at +140 (bit 0 local dirty), blend packet at +320.
constexpr u32 node_position = 192, node_flags = 140, node_blend = 320;
}  // namespace StripPiece

// The owner of a set of sprites: a class table at +0 whose slot +12 lets the sprites go.
namespace SpriteOwner {
constexpr Field<u32, 0> vtable;
constexpr u32 vt_owner = 0x004DDB20;
constexpr u32 slot_release = 12, slot_draw_target = 156, slot_hidden = 168;
constexpr u32 size = 160;
constexpr Field<u32, 144> records;
constexpr Field<s32, 148> record_count;
}  // namespace SpriteOwner

}  // namespace guest
