// The game's system object (func_00139590) and the Task head, as the battle uses them.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace SystemObject {
constexpr Field<u32, 0> menu_owner;
constexpr Field<u32, 8> view;        // its +672 is the current scene's element member
constexpr Field<u32, 20> streams;    // the StreamManager
constexpr Field<u32, 24> sound_requests;
constexpr Field<s32, 40> frame_counter;
}  // namespace SystemObject

namespace Task {
constexpr Field<u16, 0> step;
constexpr u32 vtable = 56;
constexpr Field<u32, 48> state;
}  // namespace Task

}  // namespace guest
