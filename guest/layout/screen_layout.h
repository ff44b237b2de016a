// PositionTween, which moves an object toward a target position (the cell layout's own record,
// CellLayout, is in cell_layout.h).
#pragma once
#include "guest/root_object/clock_tree.h"
#include "guest/release_layout.h"

namespace guest {

namespace PositionTween {
constexpr Field<u8, 0x01> active;
constexpr Field<f32, 0x04> progress;
constexpr u32 target = 16;  // x, y, z
constexpr Field<u32, 0x50> vtable;
constexpr u32 slot_set = 48, slot_get = 52;
}  // namespace PositionTween

}  // namespace guest
