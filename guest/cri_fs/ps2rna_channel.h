// PS2RNA's per-channel transfer record: the fields the ADX library reads.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace Ps2rnaChannel {
constexpr Field<u32, 0x04> iop_object;  // the IOP-side object of the channel
constexpr Field<u32, 0x08> sj;          // the channel's Sj buffer
}  // namespace Ps2rnaChannel

}  // namespace guest
