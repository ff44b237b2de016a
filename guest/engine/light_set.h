// LightSet: the engine's 13 quadwords of VU1 light constants with their contributing entries
// (the fields the render-state parameter objects use).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace LightSet {
constexpr Field<u8, 0xD4> ambient_set;
constexpr Field<u8, 0xD5> directional_count;
constexpr Field<u8, 0xD6> point_count;
}  // namespace LightSet

}  // namespace guest
