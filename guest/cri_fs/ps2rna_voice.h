// PS2RNA's sound output record (one of 16 voices of 100 bytes): the fields the ADX library reads.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace Ps2rnaVoice {
constexpr u32 CHANNELS = 0x08;  // u32[2]: the voice's Ps2rnaChannel records
}  // namespace Ps2rnaVoice

}  // namespace guest
