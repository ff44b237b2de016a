// An attack volume (768 bytes): a HitVolume, its AttackInfo at +640, the model element it follows
// and its binding. A Fighter's own slots and the slot pool's share the layout.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace ModeSlot {
constexpr Field<u32, 0> running;
constexpr Field<f32, 16> value;
constexpr Field<u8, 528> in_use;
constexpr Field<u8, 529> marked;
constexpr u32 point = 544;
constexpr Field<u32, 624> vtable;
constexpr u32 info = 640;
constexpr Field<u16, 756> element;  // 0xFFFF from the constructor
constexpr Field<u16, 758> binding;
constexpr Field<u8, 760> destroyed;
constexpr u32 size = 768;
constexpr u32 vt_slot = 0x004DE4E0;
constexpr u32 fallback = 0x0053BB40;        // shared by every owner once its pool is full
constexpr u32 fallback_built = 0x00500330;  // gp-29760
}  // namespace ModeSlot

}  // namespace guest
