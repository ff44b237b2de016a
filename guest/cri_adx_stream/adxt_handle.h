// The ADXT playback handle (196 bytes): the fields the surround panner uses.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace AdxtHandle {
constexpr Field<s8, 3> max_channels;
constexpr Field<u32, 4> decoder;  // the stream-joint decoder
}  // namespace AdxtHandle

}  // namespace guest
