// ScreenLayout: the base of the package-built screen layouts (a Task, a Node and a RootObject
// with the elements of its package's records); PositionTween, which moves an object toward a
// target position.
#pragma once
#include "guest/release_layout.h"

namespace guest {

namespace ScreenLayout {
constexpr u32 node = 64;  // the Node part; its local matrix first
constexpr u32 root = 224;
constexpr Field<u16, 0x148> record_count;  // the first package entry: count, records, elements
constexpr Field<u32, 0x14C> records;       // 112-byte records
constexpr Field<u32, 0x150> elements;      // one element address a record
constexpr u32 record_size = 112;
constexpr u32 record_next = 96, record_flags = 98;  // u16: next of the chain (0xFFFF end), bit 1 a chain head
constexpr u32 element_vtable = 276, slot_hidden = 108;
inline constexpr DataAddr vt_task = 0x004C9E10;  // at +56
inline constexpr DataAddr vt_task2 = 0x004C9E18;  // at +20
inline constexpr DataAddr vt_task3 = 0x004C9E24;  // at +36
inline constexpr DataAddr vt_node = 0x004C9E60;  // at +208
inline constexpr DataAddr vt_root = 0x004C9E78;  // at +240
inline constexpr DataAddr identity = 0x00415380;  // the static identity matrix
inline constexpr DataAddr identity_built = 0x00500088;  // u8 guard, $gp - 30440
}  // namespace ScreenLayout

namespace PositionTween {
constexpr Field<u8, 0x01> active;
constexpr Field<f32, 0x04> progress;
constexpr u32 target = 16;  // x, y, z
constexpr Field<u32, 0x50> vtable;
constexpr u32 slot_set = 48, slot_get = 52;
inline constexpr DataAddr frame_time = 0x00523A10;
}  // namespace PositionTween

}  // namespace guest
