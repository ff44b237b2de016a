// ResourcePackage: an ArchiveFile view of a package whose entries carry u16 record type codes
// (the fields the record-built objects use; the text and archive area owns the record).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace ResourcePackage {
constexpr Field<u8, 0> open;  // the ArchiveFile part: a file is open
constexpr Field<u32, 8> data;
constexpr Field<u32, 16> vtable;
constexpr Field<u32, 20> offsets;  // u32 per entry, from the package base
constexpr Field<u32, 24> base;
constexpr Field<u32, 28> types;  // u16 per entry
constexpr Field<u16, 32> count;
constexpr Field<u16, 34> flags;
constexpr u32 size = 36;
constexpr u32 vt_package = 0x004C96B0;
// Slots of the view's table: open a file, start the read, the read still runs, finish it, the
// file's size.
constexpr u32 slot_open = 12, slot_read = 20, slot_reading = 24, slot_finish = 28, slot_size = 32;
}  // namespace ResourcePackage

}  // namespace guest
