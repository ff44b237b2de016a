// MotionRect: a placed rectangle with a depth and a target rectangle that it moves to over a
// given time along one of five replaceable motion curves (the base of moving 2D objects).
#pragma once
#include "guest/release_layout.h"

namespace guest {

namespace MotionRect {
constexpr Field<u32, 0> vtable;
constexpr Field<f32, 4> x0;
constexpr Field<f32, 8> y0;
constexpr Field<f32, 12> x1;
constexpr Field<f32, 16> y1;
constexpr Field<f32, 20> z;
constexpr Field<f32, 24> tx0;
constexpr Field<f32, 28> ty0;
constexpr Field<f32, 32> tx1;
constexpr Field<f32, 36> ty1;
constexpr Field<u8, 40> flags;  // bit 0 moving, bit 1 first half, bit 2 second half
constexpr Field<u16, 42> mode;
constexpr Field<f32, 44> duration;
constexpr Field<f32, 48> elapsed;
constexpr Field<f32, 52> parameter1;
constexpr Field<f32, 56> parameter2;
constexpr Field<f32, 60> parameter3;
constexpr Field<f32, 64> tolerance;
constexpr Field<f32, 68> total_x;
constexpr Field<f32, 72> total_y;
constexpr u32 saved_target = 76;
constexpr Field<f32, 92> saved_duration;
constexpr Field<f32, 96> previous_time;
constexpr Field<u32, 100> state_vtable;
constexpr u32 functions = 104, state = 4;  // the MotionState part the curves receive
constexpr u32 slot_set_target = 32, slot_x = 96, slot_y = 100, slot_z = 104, slot_width = 108, slot_height = 112,
              slot_update = 144, slot_step = 148;
constexpr u8 moving = 1, first_half = 2, second_half = 4;
}  // namespace MotionRect

}  // namespace guest
