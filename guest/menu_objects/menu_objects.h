// Menu objects: the resource table that loads archive files into numbered slots, and what the
// folder's files share. European addresses.
#pragma once
#include "runtime/guest.h"

namespace guest {

// A loader of whole archive files into numbered slots, fetched unpacked and relocated.
namespace ResourceTable {
constexpr Field<u32, 0> entries;  // u32 slot pointers, 0 for an empty slot
constexpr Field<u32, 4> count;
constexpr Field<u32, 8> vptr;
constexpr u32 size = 12;
constexpr u32 vt_table = 0x004DCB00;
}  // namespace ResourceTable

namespace ResourceEntry {
constexpr Field<u32, 0> loader;  // ArchiveFile
constexpr Field<u32, 4> data;
constexpr Field<u8, 8> flags;  // ResourceLoadFlags
constexpr u32 size = 12;
}  // namespace ResourceEntry

namespace ResourceLoadFlags {
constexpr u8 variant_file = 0x01, script_block = 0x02;
}  // namespace ResourceLoadFlags

inline constexpr u32 variant_file_offsets = 0x00411F40;  // s16 per variant
inline constexpr u32 menu_objects_variant_index = 0x005000E4;

GUEST_DECLARE_EU(func_002DCC30);  // ResourceTable constructor
GUEST_DECLARE_EU(func_002DCAB0);  // set-up
GUEST_DECLARE_EU(func_002DC950);  // load a slot
GUEST_DECLARE_EU(func_002DC7B0);  // present test
GUEST_DECLARE_EU(func_002DC7D0);  // busy test
GUEST_DECLARE_EU(func_002DC6A0);  // fetch
GUEST_DECLARE_EU(func_002DC8B0);  // release a slot
GUEST_DECLARE_EU(func_002DCB10);  // deleting destructor

// Allocations the guest code uses without a test end here, naming the function and the size.
[[noreturn]] void menu_objects_out_of_memory(GuestContext* ctx, const char* what, u32 bytes);

// Functions of other areas.
GUEST_DECLARE(func_00100670);     // allocate
GUEST_DECLARE(func_00100530);     // array allocate
GUEST_DECLARE(func_001004B0);     // free
GUEST_DECLARE(func_00100430);     // array free
GUEST_DECLARE_EU(func_00157630);  // ArchiveFile constructor
GUEST_DECLARE_EU(func_001735D0);  // CMPS unpack
GUEST_DECLARE_EU(func_0022B8A0);  // relocate a script block

}  // namespace guest
