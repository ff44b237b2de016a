// Sj stream buffers: objects whose first word names their class's operation table. Only the
// parts the Sofdec player uses are named here.
#pragma once
#include "runtime/guest.h"

namespace guest {

// An Sj object; every slot of its table is called with the object first. Lane 0 holds free
// space, lane 1 data.
namespace SjBuffer {
constexpr Field<u32, 0x00> table;
constexpr u32 slot_destroy = 12;  // (object)
constexpr u32 slot_type = 16;     // (object) -> the class's type identifier
constexpr u32 slot_reset = 20;    // (object)
constexpr u32 slot_take = 24;     // (object, lane, most bytes, out SjChunk)
constexpr u32 slot_return = 28;   // (object, lane, SjChunk): back to the front of the lane
constexpr u32 slot_put = 32;      // (object, lane, SjChunk): appended to the lane
constexpr u32 slot_count = 36;    // (object, lane) -> bytes the lane holds
constexpr u32 lane_free = 0, lane_data = 1;
}  // namespace SjBuffer

// The descriptor of a piece of an Sj buffer.
namespace SjChunk {
constexpr u32 size_of = 8;
constexpr Field<u32, 0x0> address;
constexpr Field<s32, 0x4> size;
}  // namespace SjChunk

}  // namespace guest
