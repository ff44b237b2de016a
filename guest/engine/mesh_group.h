// MeshGroup: the engine's chain of mesh items drawn after a material object (the fields the
// render-state classes use).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace MeshGroup {
constexpr u32 allocation = 48;  // the 40-byte record is allocated as 48 bytes
constexpr Field<u32, 0x00> table;
constexpr Field<u32, 0x20> material;  // object whose vtable pointer is at its +48
}  // namespace MeshGroup

}  // namespace guest
