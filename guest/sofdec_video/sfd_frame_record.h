// The decoder's frame as the SFD handle hands it to the player: offsets from the address the
// player holds (the FrameInfo part of the SfdFrameRecord). Only the fields the SFD core's player
// side reads are named here.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace FrameInfo {
constexpr Field<u32, 0x38> user_data;          // address of {data address, byte count}
constexpr Field<s32, 0x58> picture_structure;  // 1 top field, 2 bottom field, 3 frame
constexpr Field<s8, 0x6C> progressive;
}  // namespace FrameInfo

}  // namespace guest
