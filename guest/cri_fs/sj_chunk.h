// The Sj chunk descriptor every stream-buffer operation passes: {first byte, byte count}.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace SjChunk {
constexpr Field<u32, 0x0> address;
constexpr Field<s32, 0x4> bytes;
constexpr u32 SIZE = 8;
}  // namespace SjChunk

}  // namespace guest
