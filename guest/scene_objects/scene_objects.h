// The scene-object classes: the records their files share.
#pragma once
#include "runtime/guest.h"

namespace guest {

// A looping phase shared by the elements of a list, published as (0, timer / period, 0, 1).
namespace PhaseScroll {
constexpr u32 phase = 48;  // Vector4
constexpr Field<u32, 64> list;
constexpr Field<f32, 68> timer;
constexpr Field<f32, 72> period;
}  // namespace PhaseScroll

}  // namespace guest
