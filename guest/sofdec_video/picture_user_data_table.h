// The picture user-data table of an SFD handle's video decoder (at SfdVideoDecoder +4096), as far
// as the SFD core fills it: entry j is {address +12 + 8j, bytes stored +16 + 8j}.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace PictureUserDataTable {
constexpr Field<u32, 0x0> base;
constexpr Field<s32, 0x4> count;
constexpr Field<s32, 0x8> size;
constexpr u32 entries = 12, entry_size = 8, max_entries = 18;
}  // namespace PictureUserDataTable

}  // namespace guest
