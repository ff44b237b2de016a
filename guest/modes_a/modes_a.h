// The fighters' combat volumes: the FighterCombat part of every Fighter with its body volumes,
// attack slots (ModeSlot, a HitVolume with its AttackInfo) and projectiles, the per-frame hit
// detection and the GaugeRecord's damage methods. Game-mode classes draw attack slots from the
// part's pool and give them back through the slot's deactivate slot.
#pragma once
#include "guest/base_objects/gauge_record.h"
#include "guest/battle_commands/battle_state.h"
#include "guest/frame_core/frame_core.h"
#include "guest/mode_manager/mode_manager.h"
#include "guest/modes_a/mode_slot.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// The boosted gauge rate factor that the effect modes give a fighter (f32, read-only data).
inline constexpr DataAddr boosted_gauge_rate{0x004B45D8, 0x004BAE38};

// A 20-byte keyed vector: four u16 keys and three floats.
namespace KeyedVector {
constexpr Field<u16, 0> key0;
constexpr Field<u16, 2> key1;
constexpr Field<u16, 4> key2;
constexpr Field<u16, 6> key3;
constexpr Field<f32, 8> x;
constexpr Field<f32, 12> y;
constexpr Field<f32, 16> z;
constexpr u32 size = 20;
}  // namespace KeyedVector


// One hit a volume took this frame: 124 bytes, three at +128 of every HitVolume.
namespace HitRecord {
constexpr Field<u8, 0> used;
constexpr Field<u32, 4> attacker;  // the attacking FighterCombat
constexpr u32 info = 8;            // copy of the attacker's AttackInfo
constexpr u32 size = 124;
constexpr u32 count = 3;
}  // namespace HitRecord

// The collision shape: 640 bytes. Type 1 sphere (radius +16), 2 capsule (radius +32, end +48),
// 3 quad (four points from +64); the centre or start is row 3 of the world transform.
namespace HitVolume {
constexpr Field<u32, 0> type;
constexpr Field<f32, 16> sphere_radius;
constexpr Field<f32, 32> capsule_radius;
constexpr u32 capsule_end = 48;
constexpr u32 quad = 64;
constexpr u32 records = 128;       // the record block: three HitRecords, then the two flags
constexpr Field<u8, 500> hit_a;
constexpr Field<u8, 501> hit_b;
constexpr u32 contact = 512;       // Vector4
constexpr Field<u8, 528> active;
constexpr Field<u8, 529> disabled;
constexpr u32 offset = 544;        // Vector4, local offset
constexpr u32 transform = 560;     // Matrix4
constexpr u32 position = 608;      // row 3 of the transform
constexpr Field<u32, 624> vtable;
constexpr u32 vtable_offset = 624;
constexpr u32 slot_deactivate = 20, slot_activate = 24;
constexpr u32 size = 640;
constexpr u32 sphere = 1, capsule = 2, quad_type = 3;
constexpr u32 vt_volume = 0x004DE4A0, vt_body = 0x004DE4C0;
}  // namespace HitVolume

// A moving attack: an effect object and a sphere attack slot travelling together. 160 bytes.
namespace ProjectileRecord {
constexpr Field<u32, 0> owner;  // the spawning FighterCombat; 0 = free
constexpr u32 transform = 16;   // Matrix4; row 3 (+64) the position
constexpr u32 position = 64;
constexpr u32 start_direction = 80;
constexpr u32 velocity = 96;
constexpr u32 acceleration = 112;
constexpr Field<f32, 128> hit_time;
constexpr Field<f32, 132> life_time;
constexpr Field<u8, 136> reversal_stop;
constexpr Field<f32, 140> rehit_interval;
constexpr Field<f32, 144> rehit_timer;
constexpr Field<u32, 148> effect;  // scene object, vptr at its +144
constexpr Field<u32, 152> slot;    // the attack ModeSlot
constexpr Field<u32, 156> vtable;
constexpr u32 size = 160;
constexpr u32 vt_record = 0x004DD020;
// The values that stop the horizontal motion once the velocity turns back (gp-30872 on).
constexpr u32 stop_values = 0x004FFED8;
}  // namespace ProjectileRecord

// The ModeManager subclass at +128 of every Fighter: its volumes, slots and projectiles.
namespace FighterCombat {
constexpr Field<u32, 276> vtable;
constexpr u32 vtable_offset = 276;
constexpr Field<u16, 898> element_count;  // the model's element records (288 bytes each)
constexpr Field<u32, 912> world;       // address of the fighter's world Matrix4
constexpr Field<u32, 4032> body_table;
constexpr u32 body_volumes = 4048;     // 11 HitVolumes
constexpr u32 body_count = 11;
constexpr u32 slots = 11088;           // 26 ModeSlots: 0..23, then 24 (index 0xFFFF) and 25 (0xFFFE)
constexpr u32 slot_count = 24;
constexpr u32 slot24 = 29520, slot25 = 30288;
constexpr u32 pool = 14160;            // slots 4..23
constexpr u32 pool_count = 20;
constexpr u32 template_info = 30160;   // slot 24's AttackInfo
constexpr u32 projectiles = 31056;     // 20 ProjectileRecords
constexpr u32 projectile_count = 20;
constexpr u32 spawn_offset = 34256, spawn_rotation = 34272, spawn_velocity = 34288, spawn_acceleration = 34304;
constexpr Field<u16, 34320> spawn_effect;
constexpr Field<f32, 34324> spawn_rehit;
// Virtual operations (table at +276).
constexpr u32 slot_pool_owner = 208, slot_fighter = 212, slot_create = 216, slot_hit_given = 260, slot_hit_taken = 264;
constexpr u32 body_table_address = 0x004B8390;  // 11 records of 20 bytes
constexpr u32 vt_combat = 0x004DE370;
constexpr u32 fighter_offset = 128;  // the part's place in its Fighter
constexpr u32 base_adjust = 34400;   // the virtual base's distance in the adjusting entries
}  // namespace FighterCombat

// Creates object `id` in the battle in progress through the manager's create slot: under `parent`
// (0 for none), with the battle's faded-object owner and, last, the battle's member at `place`
// (its time node or second node), or 0 for modes_create_unplaced. The manager is a FighterCombat
// or its ModeManager, which share the class table.
inline constexpr u32 modes_create_unplaced = 0xFFFFFFFFu;
KV_INLINE u32 modes_create(GuestContext* ctx, u32 manager, u32 id, u32 parent, u32 place, u32 ra) {
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    return vcall(ctx, manager, FighterCombat::vtable_offset, FighterCombat::slot_create, ra, id, parent,
                 BattleState::faded_owner.get(ctx, battle), place == modes_create_unplaced ? 0u : battle + place);
}

// A body-volume table record.
namespace BodyVolumeRecord {
constexpr Field<f32, 0> x;
constexpr Field<f32, 4> y;
constexpr Field<f32, 8> z;
constexpr Field<f32, 12> radius;
constexpr Field<u16, 16> name;  // element-name number
constexpr u32 size = 20;
}  // namespace BodyVolumeRecord

// The slot pool, the resets and the AttackInfo defaults.
void mode_slot_info_defaults(GuestContext* ctx, u32 info, u32 ra);
void mode_slot_info_copy(GuestContext* ctx, u32 to, u32 from);
void combat_clear_frame_hits(GuestContext* ctx, u32 combat);
void vector4_unit_point(GuestContext* ctx, u32 v);  // (0, 0, 0, 1.0)

GUEST_DECLARE2(func_00318060, 0x00318060, 0x0031CDA0);  // take a slot from the pool
GUEST_DECLARE2(func_00318500, 0x00318500, 0x0031D240);  // reset slots 24 and 25
GUEST_DECLARE_EU(func_003192D0);  // ModeSlot constructor
GUEST_DECLARE_EU(func_003194A0);  // body volume constructor
GUEST_DECLARE_EU(func_003195A0);  // HitVolume constructor
GUEST_DECLARE_EU(func_00319810);  // HitRecord constructor
GUEST_DECLARE_EU(func_00319C30);  // AttackInfo +32 default
GUEST_DECLARE_EU(func_00317050);  // shape test
GUEST_DECLARE_EU(func_00319A30);  // add a hit record
GUEST_DECLARE_EU(func_003194E0);  // place a volume
GUEST_DECLARE_EU(func_00317750);  // projectile pass
GUEST_DECLARE_EU(func_003179E0);  // attack pass
GUEST_DECLARE_EU(func_00317910);  // one attack test
GUEST_DECLARE_EU(func_00318C10);  // one projectile frame
GUEST_DECLARE_EU(func_00318F60);  // projectile release
GUEST_DECLARE_EU(func_00318FF0);  // projectile spawn core
GUEST_DECLARE_EU(func_00318FE0);  // does nothing
GUEST_DECLARE_EU(func_0031EA80);  // GaugeRecord hit-immunity time

// Other areas.
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vector times a factor
GUEST_DECLARE_EU(func_002AD2E0);  // dot product
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);  // the point (0, 0, 0, 1)
GUEST_DECLARE_EU(func_001480A0);  // segment against quad
GUEST_DECLARE_EU(func_001480F0);  // sphere against quad
GUEST_DECLARE_EU(func_00148140);  // segment against a sphere
GUEST_DECLARE_EU(func_00148190);  // segment against segment
GUEST_DECLARE_EU(func_00158980);  // rotate a matrix
GUEST_DECLARE_EU(func_001E67A0);  // apply an object-set entry
GUEST_DECLARE_EU(func_001E76C0);  // tell the current mode of a projectile
GUEST_DECLARE(func_001004B0);     // game heap release

}  // namespace guest
