// A float held by an object with a class table: the value at +0, the vtable at +4, whose slot +8
// returns the value and slot +12 stores a new one.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace FloatCell {
constexpr Field<f32, 0> value;
constexpr Field<u32, 4> vptr;
constexpr u32 slot_get = 8, slot_set = 12;
constexpr u32 vt = 0x004C8900;
constexpr u32 size = 8;
}  // namespace FloatCell

}  // namespace guest
