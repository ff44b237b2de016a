// PackageElementSet: the 24-byte set of one TextureImage per entry of a resource package, the
// fields the character model uses while its owner area is being built.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace PackageElementSet {
constexpr Field<u32, 0x00> view;
constexpr Field<u32, 0x04> package;
constexpr Field<u32, 0x0C> images;  // 64-byte TextureImages
constexpr Field<u16, 0x10> count;
constexpr Field<u16, 0x12> flags;
constexpr Field<u32, 0x14> vtable;
constexpr u32 size_of = 24;
constexpr u32 vt_set = 0x004C9848;
}  // namespace PackageElementSet

}  // namespace guest
