// CommandInputHistory: a fighter controller's pad history of the battle support classes, the
// fields the command-input matcher reads while that area is being built.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace CommandInputHistory {
constexpr Field<u16, 0x00> port;
constexpr u32 ring = 4;  // PadHistoryRing of 80 entries
constexpr Field<u32, 0x10> vtable;
}  // namespace CommandInputHistory

}  // namespace guest
