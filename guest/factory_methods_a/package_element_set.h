// PackageElementSet: the 64-byte element records built from one package record (the fields the
// record-built objects use; the area of the factory-class methods owns the record).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace PackageElementSet {
constexpr Field<u32, 12> records;  // 64 bytes each
constexpr Field<u32, 20> vtable;
constexpr u32 size = 24;
constexpr u32 record_size = 64;
}  // namespace PackageElementSet

}  // namespace guest
