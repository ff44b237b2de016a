// PadChannel: the engine's record of one pad port and slot (the fields the pad actuator record
// reads).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace PadChannel {
constexpr Field<u32, 0x2C> port;
constexpr Field<u32, 0x30> slot;
}  // namespace PadChannel

}  // namespace guest
