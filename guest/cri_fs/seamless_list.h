// The seamless list of files an ADXT handle plays one after another: the field other areas read.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace SeamlessList {
constexpr Field<u32, 40> stream;  // the AdxStreamHandle bound to the list, or 0
}  // namespace SeamlessList

}  // namespace guest
