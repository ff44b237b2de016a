// PointerArray: the engine's growable array of guest pointers (the fields the render-state
// classes read).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace PointerArray {
constexpr u32 size_of = 24;
constexpr Field<u32, 0x00> data;
constexpr Field<s32, 0x10> count;
}  // namespace PointerArray

}  // namespace guest
