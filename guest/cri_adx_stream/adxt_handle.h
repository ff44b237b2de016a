// The ADXT playback handle (196 bytes): the fields the surround panner and the Sofdec audio track
// use.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace AdxtHandle {
constexpr Field<s8, 3> max_channels;
constexpr Field<u32, 4> decoder;    // the stream-joint decoder
constexpr Field<u32, 12> word12;    // copied into the SFD audio operation table's first word
}  // namespace AdxtHandle

}  // namespace guest
