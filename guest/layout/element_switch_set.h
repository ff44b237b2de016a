// ElementSwitchSet: a RootObject and Node that owns up to three mesh layer elements and shows one
// at a time (each a LayeredModel: an element list with a node and three MaterialGroups, vertex
// streams with their own test and blend states); ElementSwitchTask, a set that
// also is a Task.
#pragma once
#include "guest/layout/cell_layout.h"
#include "guest/release_layout.h"

namespace guest {

namespace ElementSwitchSet {
constexpr u32 node = 32;
constexpr Field<u32, 176> node_vtable;
constexpr u32 elements = 192;  // three element addresses, 0 = empty
constexpr Field<u32, 204> parent;
constexpr u32 size = 208;
inline constexpr DataAddr vt_set = 0x004C9D10;
inline constexpr DataAddr vt_set_node = 0x004C9D34;
}  // namespace ElementSwitchSet


namespace ElementSwitchTask {
constexpr u32 task = 208;
inline constexpr DataAddr vt_middle = 0x004CA480;
inline constexpr DataAddr vt_middle_node = 0x004CA4A4;
inline constexpr DataAddr vt_task = 0x004CA3A0;
inline constexpr DataAddr vt_task_node = 0x004CA3C4;
inline constexpr DataAddr vt_task_264 = 0x004CA40C;
inline constexpr DataAddr vt_task_228 = 0x004CA414;
inline constexpr DataAddr vt_task_244 = 0x004CA420;
}  // namespace ElementSwitchTask

}  // namespace guest
