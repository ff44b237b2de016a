// The ADXB decoder record (260 bytes): the fields the surround panner uses.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace AdxbDecoder {
constexpr Field<s32, 20> sample_rate;
constexpr Field<u32, 232> processor;    // the attached surround panner's state, 0 = none
constexpr Field<s32, 236> processor_x;  // the position last given
constexpr Field<s32, 240> processor_y;
}  // namespace AdxbDecoder

}  // namespace guest
