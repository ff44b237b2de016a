// The chain records of the game-mode classes D, as the transition mode uses them: its resources
// (a ChainSet), its three groups of composite models (ChainRecord) and its spawned effect
// (TrailEffectRecord). Only the fields the transition mode reads and writes.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {
// Names that other subsystems' records also use stay in this subsystem's scope.
namespace modes_d {

// 43152 bytes: the owning ModeManager, the package file, two model templates and three groups;
// its class table follows the groups.
namespace ChainSet {
constexpr Field<u32, 0> manager;
constexpr u32 file = 4;  // ArchiveFile, class table at +20
constexpr Field<u32, 24> buffer;  // the package read while a load is pending
constexpr u32 template0 = 32, template1 = 800;  // CompositeElement
constexpr u32 groups = 1568;  // ChainRecord x 3
constexpr u32 group_count = 3;
constexpr Field<u32, 43136> vtable;
constexpr u32 size = 43152;
constexpr u32 vt_set = 0x004DEF20;
}  // namespace ChainSet

// 13856 bytes: eighteen composite models moved together and their entry table.
namespace ChainRecord {
constexpr Field<u8, 0> enabled;
constexpr Field<u8, 1> held;  // the per-frame step leaves the group alone while it is set
constexpr Field<u16, 2> key0;  // named entries of the manager, 0xFFFF = not found
constexpr Field<u16, 4> key1;
constexpr Field<u16, 6> key2;
constexpr u32 elements = 16;  // CompositeElement x 18
constexpr u32 element_count = 18;
constexpr u32 entries = 13840;  // EntryTable
constexpr Field<u32, 13852> vtable;
constexpr u32 size = 13856;
inline constexpr DataAddr vt_record{0x004DEF10, 0x004E5940};
}  // namespace ChainRecord

// 112 bytes: an effect flying from well behind an event's point, leaving trail objects, with a
// slot from the pool that ends it on contact.
namespace TrailEffectRecord {
constexpr Field<u8, 0> active;
constexpr Field<u8, 1> ending;       // set on contact: the record fades out
constexpr Field<f32, 4> age;
constexpr Field<f32, 8> trail_clock;  // runs once the age passes 30.0
constexpr Field<f32, 12> fade_timer;
constexpr Field<u32, 16> trail_index;  // which of the three trail ids comes next
constexpr Field<u32, 20> object;  // class table at +144
constexpr Field<u32, 24> manager;
constexpr Field<u32, 28> slot;    // ModeSlot, class table at +624
constexpr u32 matrix = 32;        // Matrix4, the placement; row 3 (+80) the position
constexpr u32 position = 80;
constexpr u32 vector = 96;        // Vector4, the velocity
// The names the transition mode's constructor clears them by.
constexpr Field<u8, 1> byte1;
constexpr Field<u32, 4> word4;
constexpr Field<u32, 8> word8;
constexpr Field<u32, 12> word12;
constexpr Field<u32, 16> word16;
constexpr u32 size = 112;
}  // namespace TrailEffectRecord

}  // namespace modes_d
}  // namespace guest
