// A timed colour fade of a screen element.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace ScreenFade {
constexpr Field<f32, 0> progress;
constexpr Field<f32, 4> step;
constexpr u32 start_colour = 16;
constexpr u32 previous_colour = 32;
constexpr u32 target_colour = 48;
}  // namespace ScreenFade

}  // namespace guest
