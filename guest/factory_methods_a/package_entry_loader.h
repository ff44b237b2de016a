// PackageEntryLoader and PackageEntryRecord: a background read of one archive file and, for a
// resource package, the table of records built from its entries one step at a time.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace PackageEntryLoader {
constexpr Field<u32, 0> state;  // 0 idle, 1 package read, 2 package read over, 3 building, 4 plain read
constexpr Field<u32, 4> file;   // owned ResourcePackage, 0 when idle
constexpr Field<u32, 8> package_buffer;
constexpr Field<u32, 12> plain_buffer;
constexpr Field<u32, 16> count;
constexpr Field<u32, 20> next;
constexpr Field<u32, 24> records;
constexpr u32 size = 28;
}  // namespace PackageEntryLoader

namespace PackageEntryRecord {
constexpr Field<s32, 0> index;      // -1 while empty
constexpr Field<u32, 4> element;    // 960-byte composite element
constexpr Field<u32, 8> element2;   // 768-byte composite element
constexpr Field<u32, 12> model;     // copy of a type-1 entry
constexpr Field<u32, 16> animation; // AnimationSet filled from the model copy
constexpr Field<u32, 20> data;      // copy of a type-2 entry
constexpr Field<u32, 24> header;    // first 24 bytes of a type-3 entry
constexpr u32 size = 28;
}  // namespace PackageEntryRecord

// Builds a ResourcePackage view in place (no package attached); the loaders and look-ups use one.
void package_view_build(GuestContext* ctx, u32 view, u32 ra);

GUEST_DECLARE_EU(func_001F0F00);  // data of entry n of an object's package
GUEST_DECLARE_EU(func_001F0FC0);  // 28-byte record by key
GUEST_DECLARE_EU(func_001F1010);  // step
GUEST_DECLARE_EU(func_001F1230);  // step within the frame's budget
GUEST_DECLARE_EU(func_001F1300);  // start a plain read
GUEST_DECLARE_EU(func_001F13E0);  // start a package read
GUEST_DECLARE_EU(func_001F14C0);  // release
GUEST_DECLARE_EU(func_001F1540);  // record destructor
GUEST_DECLARE_EU(func_001F1620);  // initialise
GUEST_DECLARE_EU(func_001F16C0);  // record constructor
GUEST_DECLARE_EU(func_001F16F0);  // build a record from an entry

}  // namespace guest
