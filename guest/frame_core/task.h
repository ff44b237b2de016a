// Task: the frame core's scheduled task base, the fields the text, archive and bring-up areas
// use while the frame core is being built.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace Task {
constexpr Field<u16, 0x00> step;  // advanced by the task's own step function
constexpr Field<u32, 0x14> vtable20;
constexpr Field<u32, 0x24> vtable36;
constexpr Field<s32, 0x30> state;
constexpr Field<u32, 0x38> vtable56;
constexpr u32 size_of = 60;
}  // namespace Task

}  // namespace guest
