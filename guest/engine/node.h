// Node and TransformNode: the engine's transform hierarchy (the fields the render-state
// classes use).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace Node {
constexpr u32 local = 0x00;  // Matrix4
constexpr u32 world = 0x40;  // Matrix4
constexpr Field<u32, 0x80> parent;
constexpr Field<u32, 0x84> child_list;  // block whose word 0 is the address of a PointerArray
constexpr Field<u32, 0x8C> flags;
constexpr Field<u32, 0x90> table;
constexpr u32 flag_local_dirty = 0x1;
constexpr u32 flag_world_dirty = 0x2;
}  // namespace Node

}  // namespace guest
