// PadHistoryEntry: one frame of a pad history ring of the frame core, as the command-input
// matcher reads it while the frame core is being built.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace PadHistoryEntry {
constexpr Field<u16, 0x0> held;
constexpr Field<u16, 0x2> pressed;
constexpr Field<u16, 0x4> released;
constexpr u32 size_of = 6;
}  // namespace PadHistoryEntry

}  // namespace guest
