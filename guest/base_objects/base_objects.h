// Base objects and containers: the fighters' gauge record, the cursor graph of scrolling lists,
// the resource slot table with its slot-index lists, the base object and key paths. The records
// of the folder and the functions of other areas its files call.
#pragma once
#include "guest/base_objects/gauge_record.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// The game heap.
GUEST_DECLARE(func_00100670);  // allocate
GUEST_DECLARE(func_00100530);  // allocate an array block
GUEST_DECLARE(func_001004B0);  // release
GUEST_DECLARE(func_00100430);  // release an array block
GUEST_DECLARE(func_00100320);  // allocate in the flagged direction
GUEST_DECLARE(func_00102580);  // array construction
GUEST_DECLARE_EU(func_00157630);  // ArchiveFile constructor

// An allocation the code uses without a test: its failure ends here, naming the function and size.
KV_INLINE u32 base_objects_need(GuestContext* ctx, u32 block, const char* function, u32 bytes) {
    if (KV_UNLIKELY(block == 0)) fatal(ctx, "%s: the game heap has no block of %u bytes", function, bytes);
    return block;
}

// The process-wide table of loaded archive files: 24 reference-counted records of 20 bytes after
// the array header, addressed by slot index (0 to 23, -1 for none).
inline constexpr u32 resource_slot_table_ptr = 0x00500334;
inline constexpr u32 resource_slot_in_use = 0x00500338;  // s32: records holding a file
namespace ResourceSlotTable {
constexpr Field<u32, 0> loader;  // the ArchiveFile reading the file, 0 once complete
constexpr Field<s32, 4> refs;
constexpr Field<s32, 8> file;  // 0 marks a free record
constexpr Field<u32, 12> data;
constexpr Field<u16, 16> user;
constexpr u32 record_size = 20;
constexpr u32 records = 24;
constexpr u32 block_size = 16 + record_size * records;
}  // namespace ResourceSlotTable

// The archive file's virtual slots through +16.
namespace ArchiveFile {
constexpr u32 vtable = 16;
constexpr u32 size_of = 20;
constexpr u32 slot_delete = 8, slot_open = 12, slot_read = 20, slot_busy = 24, slot_close = 28, slot_size = 32;
}  // namespace ArchiveFile

// Shared by the table and the lists: the record of a slot (0 for one outside the table), the
// completion of a finished read, the poll of every record and the release of one reference.
u32 slot_table_record(GuestContext* ctx, s32 slot);
void slot_table_complete(GuestContext* ctx, u32 record, u32 self);
bool slot_table_poll_record(GuestContext* ctx, u32 record, u32 self);
bool slot_table_poll_all(GuestContext* ctx, u32 self);
void slot_table_release(GuestContext* ctx, s32 slot, u32 self);
void slot_table_dispose(GuestContext* ctx, u32 self);

GUEST_DECLARE_EU(func_00322000);  // create the table
GUEST_DECLARE_EU(func_00321EA0);  // acquire a file
GUEST_DECLARE_EU(func_00321A60);  // fetch a slot's data
GUEST_DECLARE_EU(func_00321D50);  // load one record
GUEST_DECLARE_EU(func_00321BE0);  // busy query
GUEST_DECLARE_EU(func_00321B20);  // complete every finished read
GUEST_DECLARE_EU(func_003219B0);  // release a slot
GUEST_DECLARE_EU(func_00321930);  // a slot's user word
GUEST_DECLARE_EU(func_00321970);  // set a slot's user word
GUEST_DECLARE_EU(func_00321F90);  // a slot's file index
GUEST_DECLARE_EU(func_00321FC0);  // dispose of an unused table
GUEST_DECLARE_EU(func_003217E0);  // create a list
GUEST_DECLARE_EU(func_00321630);  // acquire into an entry
GUEST_DECLARE_EU(func_00321440);  // list busy
GUEST_DECLARE_EU(func_00321250);  // list loaded
GUEST_DECLARE_EU(func_00321680);  // release a list

// A holder's list of slots: entry array +0, entry count +4.
namespace SlotIndexList {
constexpr Field<u32, 0> entries;
constexpr Field<s32, 4> count;
constexpr u32 size_of = 8;
}  // namespace SlotIndexList

}  // namespace guest
