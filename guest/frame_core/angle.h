// Angle: the 8-byte value object the whole program embeds, for angles and for other floats alike:
// the value at +0 (an angle in radians, which its setter keeps in [-pi, pi]) and the class table
// at +4, whose slot +8 returns the value in $f0 and slot +12 stores $f12.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

namespace Angle {
constexpr Field<f32, 0> value;
constexpr Field<u32, 4> vtable;
inline constexpr DataAddr vt_angle = 0x004C8900;
constexpr u32 slot_get = 8, slot_set = 12;
constexpr u32 size_of = 8;
}  // namespace Angle

}  // namespace guest
