// The pool owners: draw parts that register category pools with the object registry and keep
// their handles (a list of twelve, or a single one).
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

namespace PoolOwner {
constexpr Field<u32, 0> parent;
constexpr Field<u32, 4> next;
constexpr Field<u32, 8> child;
constexpr Field<u32, 12> vtable;
// +16..+43: the clock words of the ClockNode it is built over (ClockNode's names).
constexpr u32 handles = 44;
constexpr Field<u16, 44> first_handle;
constexpr Field<u16, 68> count;
constexpr u32 capacity = 12;
constexpr u32 size = 72;
inline constexpr DataAddr vt_class = 0x004CA730;
// Slots of the owners' vtable.
constexpr u32 slot_add_child = 12, slot_detach = 16, slot_release_hook = 20, slot_release_pools = 36;
}  // namespace PoolOwner

}  // namespace guest
