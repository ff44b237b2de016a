// The computer opponent's parameter sets: preparing its decision state from the two parameter
// records of its Fighter's character, and the Japanese program's texture-size routines that lie
// after that code.
#pragma once
#include "guest/libc/libc.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// The computer opponent's decision state (the fields its preparation touches). The Japanese
// record holds a second phase angle at +312, moving the blend factor 8 bytes on.
namespace ComputerDecision {
constexpr u32 params_a = 0, params_b = 40, params_current = 80;
constexpr Field<u32, 148> vptr;
constexpr Field<u32, 160> owner;
constexpr u32 actions = 164;  // DecisionActionList
constexpr Field<f32, 296> level;
constexpr Field<f32, 300> activity;
constexpr u32 phase = 304;  // AngleValue
KV_INLINE u32 blend() { return rel(312, 320); }
}  // namespace ComputerDecision

// The decision state's action queue.
namespace DecisionActionList {
constexpr Field<u16, 0> count;
constexpr u32 actions = 4;
constexpr u32 action_count = 10;
constexpr Field<u16, 124> cursor;
}  // namespace DecisionActionList

namespace DecisionAction {
constexpr u32 size_of = 12;
constexpr u32 vptr = 8;
}  // namespace DecisionAction

// An angle held by an object: the float at +0, the vtable at +4 (slot +8 reads it, slot +12
// stores it).
namespace AngleValue {
constexpr u32 vptr = 4;
}  // namespace AngleValue

namespace ParameterSet {
constexpr u32 size_of = 40;
constexpr u32 elements = 10;
constexpr u32 fractions_from = 7;  // elements 7 to 9 lie in 0..1, the others are only non-negative
}  // namespace ParameterSet

}  // namespace guest
