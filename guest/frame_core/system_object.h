// SystemObject: the frame core's system object, the fields the text, archive and bring-up areas
// use while the frame core is being built.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace SystemObject {
constexpr Field<u32, 0x08> view;            // the view a new ViewTransform points to
constexpr Field<u32, 0x0C> default_parent;  // of attach and detach
constexpr Field<u32, 0x1C> holder;          // its word +8 is the ArchiveReader
constexpr Field<s32, 0x28> frame_counter;   // the draw stamp
}  // namespace SystemObject

}  // namespace guest
