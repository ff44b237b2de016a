// ElementSwitchSet: a RootObject and Node that owns up to three MeshLayerElements and shows one
// at a time; MeshLayerElement, an element list with a node and three MeshLayers (vertex streams
// with their own test and blend states); ElementSwitchTask, a set that also is a Task.
#pragma once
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

namespace MeshLayerElement {
constexpr Field<u32, 276> vtable;
constexpr u32 node = 288;
constexpr Field<u32, 432> node_vtable;
constexpr u32 layers[3] = {448, 1040, 1632};
constexpr u32 root_offset = 2236;
constexpr u32 size = 2272;
constexpr u32 slot_delete = 8, slot_start = 20, slot_stop = 24, slot_idle = 28, slot_hide = 108, slot_build = 100, slot_copy = 120;
inline constexpr DataAddr vt_element = 0x004CD2E0;
inline constexpr DataAddr vt_element_node = 0x004CD328;
inline constexpr DataAddr vt_element_root = 0x004CD35C;
}  // namespace MeshLayerElement

namespace MeshLayer {
constexpr Field<u32, 144> vtable;
constexpr u32 tint = 224;
constexpr u32 test_packet = 432, blend_packet = 480;
inline constexpr DataAddr vt_layer = 0x004CD380;
}  // namespace MeshLayer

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
