// The clash event between the two fighters.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace NovaburstEvent {
constexpr u32 size = 1936;
constexpr u32 vtable = 200;
constexpr Field<u8, 420> clash_flag;
constexpr Field<u8, 421> byte_421;
constexpr Field<u8, 1492> outcome;  // non-zero: the fight goes on after the event
constexpr Field<u32, 1920> busy;  // the driver's state, 0 to 6
constexpr Field<u32, 1924> setup_word;   // passed to the event's set-up and closing steps
constexpr Field<u32, 1928> setup_word2;  // passed to the event's set-up
constexpr u32 vt_event = 0x004DE710;
}  // namespace NovaburstEvent

}  // namespace guest
