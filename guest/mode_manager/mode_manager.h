// ModeManager: the object that runs a game mode and its companion; the actors of record-built
// scenes are ModeManagers (the fields the record-built objects use; the game-mode manager area
// owns the record).
#pragma once
#include "guest/menu_screens/mode_overlay.h"
#include "guest/objects_m/objects_m.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

namespace ModeManager {
// The base's fields are the ModeManagerBase's own (objects_m).
using ModeManagerBase::id;
using ModeManagerBase::matrix;
using ModeManagerBase::root;
constexpr Field<u32, 276> vtable;
constexpr Field<u32, 432> vt_432;
constexpr Field<u32, 760> vt_760;
constexpr Field<u32, 1020> display_owner;
constexpr Field<u32, 1024> render_member;
constexpr Field<u16, 1744> draw_mode;
constexpr Field<u8, 1746> context_given;
constexpr Field<u32, 1748> context;
constexpr Field<u32, 1752> element_set;
constexpr Field<u32, 4016> mode;       // the current GameMode, vtable pointer at its +132
constexpr Field<u32, 4020> companion;  // the ModeCompanion, vtable pointer at its +20
constexpr Field<u16, 4024> hold_off;   // draw passes left without the companion
constexpr u32 size = 4160;
constexpr u32 matrix_base = 4032;  // the Matrix4 virtual base of an object built in charge
constexpr u32 root_base = 4096;  // the RootObject virtual base of an object built in charge
constexpr u32 mode_vtable = 132, companion_vtable = 20;
constexpr u32 second_base = 288, task_base = 704;
constexpr DataAddr vt_manager = 0x004D0780, vt_root = 0x004D0884, vt_second = 0x004D07C8, vt_task = 0x004D07E8;
}  // namespace ModeManager

// The companion a mode keeps beside it (its vtable at +20) and the sprite transform table it
// holds at +8 (the table's vtable at +16 of the companion).
namespace ModeCompanion {
constexpr Field<u16, 0> flags;
constexpr Field<u32, 4> owner;
constexpr u32 table = 8;
constexpr Field<u32, 20> vtable;
constexpr DataAddr vt_base = 0x004D08F0;
constexpr u32 slot_table = 68;
}  // namespace ModeCompanion
namespace SpriteTransformTable {
constexpr Field<u32, 0> data;
constexpr Field<u32, 4> entries;
constexpr Field<u32, 8> vtable;
constexpr DataAddr vt_table = 0x004D08D8;
constexpr u32 entry_part = 80;  // the ChainRig of each 128-byte entry
}  // namespace SpriteTransformTable

GUEST_DECLARE(func_001022C0);  // array delete

// The table emptied as its destructors leave it: its class table, no data, the entry array
// deleted through the entries' destructor.
KV_INLINE void sprite_transform_table_destroy(GuestContext* ctx, u32 table, u32 ra) {
    SpriteTransformTable::vtable.set(ctx, table, SpriteTransformTable::vt_table);
    SpriteTransformTable::data.set(ctx, table, 0);
    call(ctx, func_001022C0, ra, SpriteTransformTable::entries.get(ctx, table), rel(0x001E7E20u, 0x001E9840u));
    SpriteTransformTable::entries.set(ctx, table, 0);
}
// The ModeCompanion level of a companion's destructor: the base's class table, then its table
// member emptied.
KV_INLINE void mode_companion_level_destroy(GuestContext* ctx, u32 c, u32 ra) {
    ModeCompanion::vtable.set(ctx, c, ModeCompanion::vt_base);
    sprite_transform_table_destroy(ctx, c + ModeCompanion::table, ra);
}

// ObjectHolder: an object a mode started, released through its slot +88, or, with the release
// flag set, only told through its slot +104 with (1, 0).
namespace ObjectHolder {
constexpr Field<u32, 0> object;
constexpr Field<u8, 4> keep;  // release flag
constexpr u32 size = 8;
// Slots of the held object's table at +144.
constexpr u32 object_vtable = 144, slot_release = 88, slot_busy = 96, slot_notify = 104;
}  // namespace ObjectHolder
// ObjectHolderRing: eight holders filled in turn.
namespace ObjectHolderRing {
constexpr Field<u32, 0> next;
constexpr u32 holders = 4;
constexpr u32 count = 8;
}  // namespace ObjectHolderRing

// GameMode: the base of the mode classes.
namespace GameMode {
constexpr Field<u16, 0> flags;  // bit 0 started, bit 2 forces the companion's placement
constexpr Field<u32, 4> owner;  // the ModeManager
constexpr Field<u8, 8> first_marker;
constexpr u32 first_overlay = 16;
constexpr Field<u8, 64> second_marker;
constexpr u32 second_overlay = 80;
constexpr Field<u32, 128> fighter;
constexpr Field<u32, 132> vtable;
constexpr u32 holders = 136;  // Japanese release: 32 ObjectHolders
constexpr u32 holder_count = 32;
constexpr DataAddr vt_base = 0x004D0940;
constexpr u32 size_eu = 144, size_jp = 400;
// A derived mode's own members, laid out from +144 in the European program, lie behind the
// Japanese program's longer part: the base they are reached from in the selected release.
KV_INLINE u32 members(u32 mode) { return mode + rel(size_eu, size_jp) - size_eu; }
}  // namespace GameMode

GUEST_DECLARE2(func_001E7530, 0x001E7530, 0x001E8F20);  // holder set
GUEST_DECLARE2(func_001E74C0, 0x001E74C0, 0x001E8EB0);  // holder release
GUEST_DECLARE2(func_001E7430, 0x001E7430, 0x001E8E20);  // holder poll
GUEST_DECLARE2(func_001E75C0, 0x001E75C0, 0x001E8FB0);  // holder reset
GUEST_DECLARE(func_001004B0);     // game-heap release
void object_holder_release(GuestContext* ctx, u32 holder, u32 ra);
// Every held object of `count` holders from `first` released by that rule, its object word cleared.
void object_holders_release_all(GuestContext* ctx, u32 first, u32 count, u32 ra);
// The poll rule: a held object whose busy query answers 0 is released and its holder cleared.
void object_holder_poll(GuestContext* ctx, u32 holder, u32 ra);
// `count` holders from `first` emptied without releasing anything.
void object_holders_clear(GuestContext* ctx, u32 first, u32 count);
GUEST_DECLARE2(func_002CEFA0, 0x002CEFA0, 0x002D2280);  // ModeOverlay initialisation (member, manager, f12 duration)
GUEST_DECLARE2(func_002CED40, 0x002CED40, 0x002D2020);  // ModeOverlay colour
GUEST_DECLARE_EU(func_002CED50);  // ModeOverlay step (member, f12 step)
GUEST_DECLARE_EU(func_002CEE10);  // ModeOverlay start at the manager
GUEST_DECLARE_EU(func_002CEEA0);  // ModeOverlay value forwarders
GUEST_DECLARE_EU(func_002CEEE0);
GUEST_DECLARE_EU(func_002CEF10);
GUEST_DECLARE2(func_002CEF60, 0x002CEF60, 0x002D2240);  // ModeOverlay release of its held object
GUEST_DECLARE2(func_001E86F0, 0x001E86F0, 0x001EA330);  // GameMode member clean-up (both overlays' objects)

// The GameMode part of a mode's deleting destructor: the base's clean-up and both overlays, the
// second one first; the objects a mode holds go back through its release method, not here.
KV_INLINE void mode_destroy_base(GuestContext* ctx, u32 mode, u32 ra) {
    constexpr DataAddr vt_overlay = ModeOverlay::vt_overlay;
    GameMode::vtable.set(ctx, mode, GameMode::vt_base);
    call(ctx, func_001E86F0, ra, mode);
    const u32 members[] = {mode + GameMode::second_overlay, mode + GameMode::first_overlay};
    for (u32 m : members) {  // no poll: two members, the reverse of their construction
        ModeOverlay::vtable.set(ctx, m, vt_overlay);
        call(ctx, func_002CEF60, ra, m);
    }
}
GUEST_DECLARE_EU(func_002E4240);  // Fighter sound request
GUEST_DECLARE_EU(func_002E45D0);  // Fighter positional sound request

}  // namespace guest
