// TextureSetRecord: the front-end flow's 48-byte record of a texture package and its element
// set, the fields the character model uses while the front-end flow is being built.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace TextureSetRecord {
constexpr Field<u16, 0x00> code;
constexpr Field<u16, 0x02> count;
constexpr Field<u32, 0x04> package;
constexpr Field<u8, 0x08> not_owned;
constexpr Field<u32, 0x0C> element_set;  // PackageElementSet
constexpr u32 size_of = 48;
}  // namespace TextureSetRecord

}  // namespace guest
