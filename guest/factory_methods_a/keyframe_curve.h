// KeyframeCurve: the 80-byte, 16-byte aligned move-to-target record (no vtable). A user starts a
// move by storing target, duration, elapsed 0, the motion type and the shape values (target minus
// current per component) and by setting bit 1 of the flags.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace KeyframeCurve {
constexpr Field<u8, 0> flags;  // bit 1: moving
constexpr Field<u16, 2> motion;  // signed: 0 linear, 1 ease-in, 2 ease-out, 3 ease-in-out
constexpr u32 current = 16;  // f32 x, y, z, w
constexpr u32 target = 32;   // f32 x, y, z, w
constexpr Field<f32, 16> x;
constexpr Field<f32, 20> y;
constexpr Field<f32, 24> z;
constexpr Field<f32, 32> target_x;
constexpr Field<f32, 36> target_y;
constexpr Field<f32, 40> target_z;
constexpr Field<f32, 48> elapsed;
constexpr Field<f32, 52> duration;
constexpr u32 travel = 56;  // shape values: f32 per axis
constexpr u32 size = 80;
}  // namespace KeyframeCurve

GUEST_DECLARE_EU(func_001F1A80);  // initialisation
GUEST_DECLARE_EU(func_001F1A30);  // destructor
GUEST_DECLARE_EU(func_001F1AB0);  // step by a time
GUEST_DECLARE_EU(func_001F1E00);  // reset

}  // namespace guest
