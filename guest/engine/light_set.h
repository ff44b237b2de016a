// LightSet: directional, ambient and point lights uploaded with a mesh.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace LightSet {
constexpr u32 directions = 0;
constexpr u32 colours = 64;
constexpr u32 ambient = 112;
constexpr u32 point_positions = 128;
constexpr u32 point_colours = 160;
constexpr Field<u32, 196> point_count;
constexpr Field<u32, 208> entries;
constexpr Field<u8, 212> has_ambient;
constexpr Field<u8, 213> directionals;
constexpr Field<u8, 214> points;
constexpr Field<u32, 216> vtable;
}  // namespace LightSet

}  // namespace guest
