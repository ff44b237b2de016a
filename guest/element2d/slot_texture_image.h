// SlotTextureImage (Japanese release): a TextureImage whose texture lies in one of four quarters
// of a shared area's image area; and GsSubBlock, the GsMemoryBlock of one such quarter.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace SlotTextureImage {
constexpr Field<u32, 0x40> shared_area;  // TextureArea divided into quarters
constexpr Field<u32, 0x44> own_area;     // TextureArea whose image area is the quarter
constexpr Field<u32, 0x48> sub_block;    // GsSubBlock of the quarter
constexpr Field<s32, 0x4C> quarter;      // 0 to 3; 5 = none
constexpr u32 size = 80;
constexpr u32 vt_slot_texture = 0x004CFB30;  // Japanese addresses: the class exists there only
constexpr u32 vt_sub_block = 0x004CFB58;
}  // namespace SlotTextureImage

}  // namespace guest
