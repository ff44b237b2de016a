// The battle stage's 208-byte part record (the drawables area's breakable part): how
// one element of the stage's model was placed, its place in the parent/child chains, and the
// state, motion and timers with which it breaks off, flies and comes to rest.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace StagePart {
constexpr Field<u16, 0> state;  // 0 built, 1 intact, 2 loosened, 3 flying, 4 down
constexpr Field<u16, 2> flags;  // 0x2 flies when broken, 0x4 goes down at once
constexpr Field<u32, 4> owner;
constexpr Field<u32, 8> child;
constexpr Field<u32, 12> parent;
constexpr Field<u16, 16> index;        // into the owner's first list
constexpr Field<u16, 18> attachment;   // into the owner's third list, 0xFFFF none
constexpr Field<u16, 20> partner_of;
constexpr u32 initial = 32;  // Matrix4
constexpr u32 ground = 96;   // Vector4
constexpr Field<u32, 112> effect;
constexpr Field<f32, 116> effect_timer;
constexpr u32 velocity = 128, acceleration = 144, spin = 160, break_point = 176;  // Vector4 each
constexpr Field<f32, 192> countdown;
constexpr Field<u32, 196> vtable;
constexpr u32 size = 208;
constexpr u32 vt_part = 0x004DA2A8;
constexpr u16 no_index = 0xFFFF;
}  // namespace StagePart

}  // namespace guest
