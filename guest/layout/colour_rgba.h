// ColourRGBA: the game's colour value, four floats with 1.0 as full intensity and opacity.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace ColourRGBA {
constexpr Field<f32, 0x0> red;
constexpr Field<f32, 0x4> green;
constexpr Field<f32, 0x8> blue;
constexpr Field<f32, 0xC> alpha;
constexpr u32 size = 16;
}  // namespace ColourRGBA

}  // namespace guest
