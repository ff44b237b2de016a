// The seamless list controller's handle: the field the Sofdec player reads.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace SeamlessList {
constexpr Field<u32, 40> stream;  // the list's stream reader, 0 = none
}  // namespace SeamlessList

}  // namespace guest
