// AlignedBuffer: a block of the game heap handed out at an aligned start (the fields the
// render-state classes use).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace AlignedBuffer {
constexpr u32 size_of = 20;
constexpr Field<u32, 0x00> block;  // owned block, 0 when not owned
constexpr Field<u32, 0x04> start;  // aligned start
constexpr Field<u32, 0x08> size;   // bytes
constexpr Field<u32, 0x10> table;
}  // namespace AlignedBuffer

}  // namespace guest
