// AlignedBuffer: a block of guest memory with an aligned start, owned or borrowed.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace AlignedBuffer {
constexpr u32 size_of = 20;
constexpr Field<u32, 0x00> block;
constexpr Field<u32, 0x04> start;
constexpr Field<s32, 0x08> size;
constexpr Field<s32, 0x0C> alignment;
constexpr Field<u32, 0x10> vtable;
}  // namespace AlignedBuffer

}  // namespace guest
