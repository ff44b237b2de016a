// PointerArray: the engine's growable array of guest pointers.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace PointerArray {
constexpr Field<u32, 0x00> data;
constexpr Field<s32, 0x04> initial_capacity;
constexpr Field<s32, 0x08> capacity;
constexpr Field<s32, 0x0C> growth;
constexpr Field<s32, 0x10> count;
constexpr Field<u8, 0x14> locked;
constexpr u32 size = 24;
}  // namespace PointerArray

}  // namespace guest
