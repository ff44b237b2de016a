// PackageElementSet: the 24-byte set of 64-byte element records (TextureImages) built from one
// package (the fields the record-built objects and the character model use; the area of the
// factory-class methods owns the record).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace PackageElementSet {
constexpr Field<u32, 12> records;  // 64 bytes each
constexpr Field<u32, 20> vtable;
constexpr u32 size = 24;
constexpr u32 record_size = 64;
constexpr u32 vt_set = 0x004C9848;
}  // namespace PackageElementSet

}  // namespace guest
