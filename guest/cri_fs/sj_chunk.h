// A chunk of an Sj stream buffer and the slots of the buffers' interface table, as the stream
// readers of other areas use them. Line 1 holds data, line 0 free space.
#pragma once
#include "runtime/guest.h"

namespace guest {

// {first byte, byte count}.
namespace SjChunk {
constexpr u32 size = 8;
constexpr Field<u32, 0> address;
constexpr Field<s32, 4> count;
}  // namespace SjChunk

// Slots of the interface table that every Sj buffer's first word points to.
namespace SjInterface {
constexpr u32 destroy = 12, identity = 16, reset = 20, get = 24, unget = 28, put = 32, bytes = 36;
}  // namespace SjInterface

}  // namespace guest
