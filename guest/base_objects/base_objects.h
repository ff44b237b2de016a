// Base objects and containers: the fighters' gauge record, the cursor graph of scrolling lists,
// the resource slot table with its slot-index lists, the base object and key paths. The records
// of the folder and the functions of other areas its files call.
#pragma once
#include "guest/base_objects/base_object.h"
#include "guest/base_objects/gauge_record.h"
#include "guest/object_lists/cell_cursor.h"
#include "guest/text_archive/text_archive.h"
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
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE_EU(func_00157510);                        // ArchiveFile open by index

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
bool slot_index_list_busy(GuestContext* ctx, u32 list, u32 self);
void slot_index_list_release(GuestContext* ctx, u32 list, u32 self);

}  // namespace guest

namespace guest {

// The selection cursor of a scrolling list: a cursor object moving over cell links built from
// the caller's record table, and the window of visible rows kept around the current entry.
namespace CursorGraph {
constexpr Field<u8, 0> horizontal;
constexpr Field<u32, 4> cursor;  // CellCursor, owned
constexpr Field<u32, 8> cells;   // CursorCell array, owned
constexpr Field<s32, 12> count;
constexpr Field<s32, 16> first;  // first visible row
constexpr Field<s32, 20> window;
constexpr Field<s32, 24> chosen;
constexpr Field<u32, 28> records;  // CursorRecord table, the caller's
constexpr u32 size_of = 32;
}  // namespace CursorGraph
namespace CursorRecord {
constexpr Field<s32, 0> state;  // 2 or more can be chosen, 3 marked
constexpr Field<s32, 8> value;
constexpr u32 size_of = 12;
}  // namespace CursorRecord

GUEST_DECLARE2(func_0031EFD0, 0x0031EFD0, 0x00323DA0);  // entry some steps from the current one
GUEST_DECLARE2(func_0031F0B0, 0x0031F0B0, 0x00323E80);  // forward walk
GUEST_DECLARE_EU(func_0031EFA0);  // current entry of an object with its vtable at +8
GUEST_DECLARE_EU(func_0031F080);  // forward link test
GUEST_DECLARE_EU(func_0031F140);  // backward link test
GUEST_DECLARE_EU(func_0031F170);  // backward walk
GUEST_DECLARE2(func_0031F200, 0x0031F200, 0x00323FD0);  // set the current entry and centre the window
GUEST_DECLARE2(func_0031F2B0, 0x0031F2B0, 0x00324080);  // first record of a value
GUEST_DECLARE_EU(func_0031F2F0);  // record marked
GUEST_DECLARE2(func_0031F320, 0x0031F320, 0x003240F0);  // current record marked
GUEST_DECLARE2(func_0031F380, 0x0031F380, 0x00324150);  // choose the current entry
GUEST_DECLARE2(func_0031F3C0, 0x0031F3C0, 0x00324190);  // chosen record's value
GUEST_DECLARE2(func_0031F3E0, 0x0031F3E0, 0x003241B0);  // chosen record index
GUEST_DECLARE2(func_0031F3F0, 0x0031F3F0, 0x003241C0);  // current record's value
GUEST_DECLARE2(func_0031F450, 0x0031F450, 0x00324220);  // current record's state
GUEST_DECLARE_EU(func_0031F4B0);  // per-frame step
GUEST_DECLARE2(func_0031F610, 0x0031F610, 0x003243E0);  // clean-up
GUEST_DECLARE2(func_0031F660, 0x0031F660, 0x00324430);  // horizontal set-up
GUEST_DECLARE2(func_0031F810, 0x0031F810, 0x003245E0);  // vertical set-up

}  // namespace guest

namespace guest {

// A natural cubic spline through timed keys of one to three components.
namespace KeyPath {
constexpr u32 output = 0;  // Vector4
constexpr Field<u32, 16> owns;  // bit 0: +32 is the path's, bit 1: +28 is the path's
constexpr Field<s32, 20> count;
constexpr Field<s32, 24> kind;  // 0 x, 1 x and y, 2 x, y and z
constexpr Field<u32, 28> keys;  // n x {x, y, z, time}
constexpr Field<u32, 32> planes;  // (kind + 1) planes of n second derivatives / 6
constexpr u32 key_size = 16, key_time = 12;
constexpr u32 owns_planes = 1, owns_keys = 2;
constexpr u32 size_of = 48;
}  // namespace KeyPath

GUEST_DECLARE2(func_00321210, 0x00321210, 0x00325FE0);  // BaseObject constructor
GUEST_DECLARE_EU(func_00321910);  // its base part's constructor
GUEST_DECLARE_EU(func_00320B80);  // key path set-up
GUEST_DECLARE_EU(func_0031FBF0);  // spline solve
GUEST_DECLARE_EU(func_0031F9C0);  // evaluate
GUEST_DECLARE_EU(func_00320B20);  // release

}  // namespace guest

namespace guest {

GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // RenderPacketRecord constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // its packet set-up
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);                        // ResourcePackage attach
GUEST_DECLARE_EU(func_0030FF60);                        // SpriteSet set-up
GUEST_DECLARE_EU(func_003102C0);                        // SpriteSet destruction

// The first part of scene objects that draw sprites from a package read from the archive.
namespace SpriteSheetLoader {
constexpr u32 list = 0;  // SlotIndexList; entry 0 the package
constexpr Field<u32, 12> flags;  // bit 0: +16 was made here
constexpr Field<u32, 16> packets;  // RenderPacketRecord
constexpr Field<u32, 20> package;  // ResourcePackage view
constexpr Field<u32, 24> sprites;  // SpriteSet
constexpr u32 owns_packets = 1;
constexpr u32 package_size = 36, packets_size = 32;
}  // namespace SpriteSheetLoader

GUEST_DECLARE_EU(func_00320CF0);  // build
GUEST_DECLARE_EU(func_00321030);  // release

}  // namespace guest

namespace guest {

// The screen part's own operations, which the companion screen part runs before or after its own.
GUEST_DECLARE_EU(func_0015B040);  // constructor
GUEST_DECLARE_EU(func_001583F0);  // opacity
GUEST_DECLARE_EU(func_00158400);  // set the opacity
GUEST_DECLARE_EU(func_00158A80);  // per-frame step
GUEST_DECLARE_EU(func_00159430);  // record update
GUEST_DECLARE_EU(func_00159560);  // add to a scene
GUEST_DECLARE_EU(func_00159540);  // remove from its scene
GUEST_DECLARE2(func_001598A0, 0x001598A0, 0x0015A460);  // set-up from its package
GUEST_DECLARE_EU(func_0015A5D0);  // start its loader for an id
GUEST_DECLARE_EU(func_0015A400);  // busy answer
GUEST_DECLARE_EU(func_0015AB10);  // teardown
GUEST_DECLARE2(func_0015B530, 0x0015B530, 0x0015C120);  // copy
GUEST_DECLARE_EU(func_001592E0);
GUEST_DECLARE_EU(func_00159300);
GUEST_DECLARE_EU(func_00159340);
GUEST_DECLARE_EU(func_0015BB30);  // data-block loader start
GUEST_DECLARE_EU(func_001E6EF0);  // root visibility of the companion screen part
GUEST_DECLARE_EU(func_001E6A70);  // its destructor
GUEST_DECLARE2(func_0013FED0, 0x0013FED0, 0x001400B0);  // data block relocation
GUEST_DECLARE2(func_0013FE60, 0x0013FE60, 0x00140040);  // data block entry flags
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE2(func_00152580, 0x00152580, 0x001530D0);  // CompositeElement constructor
GUEST_DECLARE2(func_00152760, 0x00152760, 0x001532B0);  // element list opacity
GUEST_DECLARE2(func_001CA9B0, 0x001CA9B0, 0x001CC2E0);  // pointer array append
GUEST_DECLARE_EU(func_001CA990);  // pointer array remove
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw readiness
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // mark a node dirty
GUEST_DECLARE_EU(func_00308550);  // the ambient light of an id

// The screen part with a companion CompositeElement chosen by id, kept in step with it.
namespace CompanionScreenPart {
constexpr Field<u32, 256> root;
constexpr Field<f32, 268> opacity;
constexpr Field<u32, 276> vtable;
constexpr u32 node = 288;
constexpr Field<u32, 432> node_vtable;
constexpr Field<u32, 760> task_vtable;
constexpr Field<u16, 898> record_count;
constexpr Field<u32, 900> records;
constexpr Field<u32, 912> matrix;
constexpr Field<u8, 917> block_shared;
constexpr u32 loaders = 1036, loader_size = 88, loader_count = 8;
constexpr Field<u16, 1744> entry_flags;
constexpr Field<u32, 1752> display;
constexpr Field<u16, 2256> id;
constexpr Field<u8, 2258> handed;
constexpr Field<u32, 2260> companion;
constexpr u32 loader = 2264;       // ModelPartLoader
constexpr u32 loader_file = 2328;  // its ArchiveFile
constexpr Field<u8, 2328> loader_open;
constexpr Field<u32, 2352> block;
constexpr u32 own_matrix = 2368, own_root = 2432;
constexpr u32 vt = 0x004DE620, vt_node = 0x004DE668, vt_task = 0x004DE688, vt_root = 0x004DE6E8;
constexpr ModelElementTables vt_level{vt, vt_node, vt_task, vt_root};
constexpr u32 companion_table = 0x0048FAB0;
constexpr u32 display_index = 0x004FFF04;  // s32
constexpr u32 companion_size = 960;
constexpr u32 record_size = 288;
}  // namespace CompanionScreenPart

}  // namespace guest

namespace guest {
GUEST_DECLARE_EU(func_003237C0);  // companion screen part idle test
GUEST_DECLARE_EU(func_00323AC0);  // its release
GUEST_DECLARE_EU(func_00323690);  // its record update
GUEST_DECLARE_EU(func_003236F0);  // its step
GUEST_DECLARE_EU(func_00323CE0);  // constructor
GUEST_DECLARE_EU(func_00323C40);  // companion creation for an id
GUEST_DECLARE_EU(func_00323A00);  // set-up and the data block hand-over
GUEST_DECLARE_EU(func_003235F0);  // opacity
GUEST_DECLARE_EU(func_00323930);  // add to a scene
GUEST_DECLARE_EU(func_003238D0);  // remove from a scene
GUEST_DECLARE_EU(func_00323BB0);  // busy count
GUEST_DECLARE_EU(func_00323DE0);  // root visibility through the root part
GUEST_DECLARE_EU(func_00323E50);  // destructor through the part at +704
}  // namespace guest

namespace guest {

// A pool of sprite elements lent to particles that follow key paths, launched per kind at an
// interval with a random texture cell, size and spin.
namespace SpriteSpawner {
constexpr Field<u32, 0> particles;  // SpriteParticle array
constexpr Field<s32, 4> count;
constexpr Field<u32, 8> paths;  // KeyPath array, one per kind
constexpr Field<s32, 12> kind_count;
constexpr Field<u32, 16> kinds;   // SpriteParticleKind table, guest data
constexpr Field<u32, 20> timers;  // f32 per kind
constexpr Field<u32, 24> pool;    // SpriteElementPool
constexpr Field<u32, 28> owner;
constexpr Field<u8, 32> owns;  // +36, +52 and +56 are the spawner's
constexpr Field<u32, 36> texture;
constexpr Field<s32, 40> interval;
constexpr Field<f32, 44> alpha;
constexpr Field<f32, 48> speed;
constexpr Field<u32, 52> owned_array;
constexpr Field<u32, 56> owned_object;
constexpr u32 size_of = 60;
constexpr u32 owner_part = 672;  // the owner's base part, parent of unregistered elements
}  // namespace SpriteSpawner

namespace SpriteParticle {
constexpr Field<u32, 0> path;
constexpr Field<f32, 4> time;
constexpr Field<f32, 8> previous;
constexpr Field<f32, 12> rate;
constexpr Field<u32, 16> speed;  // f32 pointer, 0 for none
constexpr u32 position = 32;     // Vector4
constexpr u32 movement = 48;     // Vector4
constexpr Field<f32, 64> angle;
constexpr Field<f32, 68> spin;
constexpr Field<u32, 72> pool;
constexpr Field<s32, 76> index;  // -1 idle
constexpr u32 size_of = 80;
}  // namespace SpriteParticle

namespace SpriteElementPool {
constexpr Field<s16, 0> free_head;
constexpr Field<s16, 2> used_head;
constexpr Field<s16, 4> free_count;
constexpr Field<s16, 6> capacity;
constexpr Field<u32, 8> links;     // PoolLink array
constexpr Field<u32, 12> elements;  // QuadSpriteElement array
constexpr u32 size_of = 16, element_size = 448;
}  // namespace SpriteElementPool

namespace PoolLink {
constexpr Field<s16, 0> own;
constexpr Field<s16, 2> previous;
constexpr Field<s16, 4> next;
constexpr u32 size_of = 6;
}  // namespace PoolLink

namespace SpriteParticleKind {
constexpr Field<s32, 0> key_count;
constexpr Field<u32, 4> keys;
constexpr Field<f32, 8> depth;
constexpr Field<f32, 12> width;
constexpr Field<f32, 16> height;
constexpr Field<f32, 20> rate;
constexpr u32 size_of = 24;
}  // namespace SpriteParticleKind

GUEST_DECLARE_EU(func_00323140);  // spawner constructor
GUEST_DECLARE_EU(func_00322E00);  // build
GUEST_DECLARE_EU(func_003223E0);  // set the kinds
GUEST_DECLARE_EU(func_003225E0);  // per-frame update
GUEST_DECLARE_EU(func_00322300);  // alpha
GUEST_DECLARE_EU(func_00322290);  // slot +44 of every element
GUEST_DECLARE_EU(func_00322C40);  // every element's root ready
GUEST_DECLARE_EU(func_00322CD0);  // reset
GUEST_DECLARE_EU(func_00322A80);  // destroy the members
GUEST_DECLARE_EU(func_00323160);  // particle step
GUEST_DECLARE_EU(func_00323420);  // take an element
GUEST_DECLARE_EU(func_00323020);  // pool set-up
GUEST_DECLARE_EU(func_00322270);  // interval and speed
GUEST_DECLARE_EU(func_00322FE0);  // particle constructor
GUEST_DECLARE_EU(func_00322BA0);  // particle destructor
GUEST_DECLARE_EU(func_00323130);  // link constructor
GUEST_DECLARE_EU(func_00322BF0);  // link destructor
GUEST_DECLARE_EU(func_00322560);  // key path constructor
GUEST_DECLARE_EU(func_00322580);  // key path destructor

}  // namespace guest
