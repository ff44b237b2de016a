// ResourcePackage: an ArchiveFile view of a package whose entries carry u16 record type codes
// (the text and archive area's record; the record-built objects use it too).
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

namespace ResourcePackage {
constexpr Field<u8, 0x00> open;   // the ArchiveFile part: a file is open
constexpr Field<u32, 0x08> data;  // the ArchiveFile part's buffer
constexpr Field<u32, 0x10> vtable;
constexpr Field<u32, 0x14> offsets;  // u32 per entry, from the package base
constexpr Field<u32, 0x18> base;
constexpr Field<u32, 0x1C> types;  // u16 per entry
constexpr Field<u16, 0x20> count;
constexpr Field<u16, 0x22> flags;
constexpr u32 size_of = 36;
constexpr DataAddr vt_package{0x004C96B0, 0x004CFFE0};
constexpr u16 k_no_types = 0x8000, k_closing_offset = 0x4000;
// Slots of the view's table: open a file, start the read, the read still runs, finish it, the
// file's size.
constexpr u32 slot_open = 12, slot_read = 20, slot_reading = 24, slot_finish = 28, slot_size = 32;
}  // namespace ResourcePackage

}  // namespace guest
