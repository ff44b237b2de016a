// The ADXT playback handle, as far as the Sofdec audio track reads it.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace AdxtHandle {
constexpr Field<u32, 0x0C> word12;  // copied into the SFD audio operation table's first word
}  // namespace AdxtHandle

}  // namespace guest
