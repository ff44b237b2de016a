// The ADX stream-joint decoder (168 bytes): the field the surround panner uses.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace AdxSjDecoder {
constexpr Field<u32, 4> adxb;  // the owned ADXB decoder record
}  // namespace AdxSjDecoder

}  // namespace guest
