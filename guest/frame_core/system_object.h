// SystemObject: the game's one system record, as far as the element and layout libraries read it.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace SystemObject {
constexpr Field<u32, 0x00> data_block;     // holds the layout texture at +48
constexpr Field<u32, 0x08> scene;          // the current scene object (a LayoutView), or 0
constexpr Field<u32, 0x0C> default_scene;  // its word +208 points at the three draw lists
constexpr Field<s32, 0x28> frame_counter;
}  // namespace SystemObject

}  // namespace guest
