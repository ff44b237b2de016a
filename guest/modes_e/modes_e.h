// Game-mode classes E: the transition mode that a scene switch builds with three groups of
// composite models, and the fighters' special-move modes with their records.
#pragma once
#include "guest/element2d/element_list.h"
#include "guest/element2d/static_model_element.h"
#include "guest/frame_core/frame_core.h"
#include "guest/mode_manager/mode_manager.h"
#include "guest/modes_a/modes_a.h"
#include "guest/modes_d/chain_records.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// The transition mode's resources, groups and effect are game-mode classes D's chain records.
namespace TransitionResources = modes_d::ChainSet;
namespace TransitionGroup = modes_d::ChainRecord;
namespace TransitionEffect = modes_d::TrailEffectRecord;

namespace ModesEBattle {
constexpr Field<u32, 680> stage;      // its stage object: u16 +464 the stage table row
constexpr Field<f32, 632> time_step;  // the step every moving record takes
}  // namespace ModesEBattle

// The transition mode: a GameMode holding the resources of three model groups, one spawned
// effect and the objects handed to it. 352 bytes.
namespace TransitionMode {
constexpr Field<u32, 144> resources;  // TransitionResources, 0 when its allocation failed
constexpr u32 effect = 160;           // TransitionEffect
constexpr u32 holder = 272;           // ObjectHolder
constexpr u32 ring = 280;             // ObjectHolderRing
constexpr u32 size = 352;
constexpr DataAddr vt_mode{0x004DEE90, 0x004E58C0};
}  // namespace TransitionMode

// The RootObject part of a composite element (through its ElementList) and its class table.
constexpr u32 k_modes_e_root_vtable = 16;
// Slots of a composite element's own class table (at its +12).
constexpr u32 k_element_build = 12, k_element_copy = 16, k_element_release = 20, k_element_slot24 = 24,
              k_element_slot28 = 28;

// The GameMode part of a mode class's destructor: the base table, the members' clean-up, the two
// overlays in reverse order and the block for positive flags; 0 for a null mode.
u32 modes_e_destroy(GuestContext* ctx, u32 mode, u32 flags, u32 ra);
// A SlotParams block copied into a slot (slot + 640) field by field.
void modes_e_slot_params_copy(GuestContext* ctx, u32 to, u32 from);
void modes_e_unit_point(GuestContext* ctx, u32 v);  // (0, 0, 0, 1.0)
void modes_e_copy64(GuestContext* ctx, u32 to, u32 from);  // a Matrix4, row by row
// The endings of a flying homing shot and of a zone: slots and objects released, inactive.
void modes_e_homing_finish(GuestContext* ctx, u32 shot, u32 ra);
void modes_e_homing_clear(GuestContext* ctx, u32 shot);  // inactive, empty, no sounds
void modes_e_zone_finish(GuestContext* ctx, u32 zone, u32 ra);

// Three points of a factory object, lowered onto the ground, tracked by a triangle slot. 16 bytes.
namespace TriangleTracker {
constexpr Field<u32, 0> object;  // class table at +144; 0 = free
constexpr Field<u32, 4> slot;    // its ModeSlot, 0 = none
constexpr Field<f32, 8> age;
constexpr Field<u8, 12> fired;
constexpr u32 size = 16;
}  // namespace TriangleTracker

// BarrageMode with its own object type ids and three triangle trackers. 2976 bytes.
namespace TrackingBarrageMode {
constexpr u32 trackers = 2928;
constexpr u32 tracker_count = 3;
constexpr u32 size = 2976;
constexpr u32 vt_mode = 0x004DEF30, vt_barrage = 0x004DF490;
}  // namespace TrackingBarrageMode

// An effect object following a node at an offset. 80 bytes.
namespace FollowEffectRecord {
constexpr Field<u32, 0> manager;
constexpr Field<u32, 4> node;    // the followed Node: its world Matrix4 at +64
constexpr Field<u32, 8> object;  // class table at +144, 0 = none
constexpr u32 offset = 16;       // Matrix4
constexpr u32 size = 80;
}  // namespace FollowEffectRecord

// Effects during a battle scene: a following effect, an effect table, three spare entries and
// the objects handed over by events. 3408 bytes.
namespace FollowEffectMode {
constexpr u32 record = 144;  // FollowEffectRecord
constexpr u32 table = 224;   // EffectTable
constexpr u32 table_entries = 384;
constexpr u32 spares = 2944;  // EffectEntry x 3
constexpr u32 spare_count = 3;
constexpr u32 entry_size = 128;
constexpr u32 holder = 3328;  // ObjectHolder
constexpr u32 ring = 3336;    // ObjectHolderRing
constexpr Field<u16, 3404> element;  // the named element record, 0xFFFF = none
constexpr u32 size = 3408;
constexpr DataAddr vt_mode{0x004DEFB0, 0x004E59E0};
}  // namespace FollowEffectMode

// The companions of these modes: a ModeCompanion filling its SpriteTransformTable from its own
// descriptor block, and a draw method passing anchor points while the manager's mode (or else
// its companion) has flag bit 1 set. Each address is given for both programs; a Japanese one no
// description gives is 0 and ends in the fatal dump, naming `what`, where the companion reads it.
struct ModesECompanion {
    DataAddr vtable, descriptors, points;
    GuestFunction count;      // the anchor point count (8)
    const char* what = "";  // the class, for that dump
};
u32 modes_e_companion_build(GuestContext* ctx, u32 companion, u32 manager, const ModesECompanion& k, u32 ra);
void modes_e_companion_draw(GuestContext* ctx, u32 companion, f32 time, const ModesECompanion& k, u32 ra);
u32 modes_e_companion_destroy(GuestContext* ctx, u32 companion, u32 flags, const ModesECompanion& k, u32 ra);

// Names that other subsystems' records also use stay in this subsystem's scope.
namespace modes_e {
// Up to sixteen homing shots launched one every 4.0 time units toward a target's element 3.
// 1346 bytes (its owners reserve 1360).
namespace ShotVolley {
constexpr Field<s32, 0> count;
constexpr Field<u8, 4> armed;
constexpr Field<f32, 8> timer;
constexpr Field<s32, 12> launched;  // also the next shot record
constexpr Field<u32, 16> manager;
constexpr Field<u32, 20> target;
constexpr u32 launch_point = 32;  // Vector4
constexpr u32 target_point = 48;  // Vector4
constexpr u32 shots = 64;         // HomingShot x 16
constexpr u32 shot_count = 16;
constexpr Field<u16, 1344> kind;
constexpr u32 size = 1360;
}  // namespace ShotVolley
// Five homing shots launched one per call. 402 bytes.
namespace ShotSalvo {
constexpr u32 shot_count = 5;
constexpr Field<u16, 400> kind;
}  // namespace ShotSalvo
constexpr u32 k_homing_shot_size = 80;
// A shot flying straight along the owner's facing, or from a random spread toward a target
// point, with its scene object and slot. 80 bytes.
namespace HomingShot {
constexpr Field<u8, 0> active;
constexpr Field<u8, 1> directed;
constexpr Field<f32, 4> age;
constexpr Field<u32, 8> object;   // class table at +144
constexpr Field<u32, 12> element;  // the element record of the target (its +112 position)
constexpr u32 target = 16;         // Vector4
constexpr u32 position = 32;       // Vector4
constexpr u32 velocity = 48;       // Vector4
constexpr Field<u32, 64> slot;
constexpr Field<s32, 68> sound_at;
constexpr Field<s32, 72> sound;
}  // namespace HomingShot
// A placed object with two triangle slots forming a 40 x 60 rectangle around it. 112 bytes.
namespace ZoneRecord {
constexpr Field<u8, 0> active;
constexpr Field<u32, 4> manager;
constexpr Field<f32, 8> timer;
constexpr Field<f32, 12> duration;
constexpr Field<u32, 16> slot0;  // upper triangle
constexpr Field<u32, 20> slot1;  // lower triangle
constexpr u32 matrix = 32;        // Matrix4, row 3 (+80) the position
constexpr Field<u32, 96> object;  // class table at +144
constexpr u32 size = 112;
}  // namespace ZoneRecord
// Homing-shot volleys, a salvo and six zones aimed at the fighter's target. 2608 bytes.
namespace VolleyMode {
constexpr u32 volley = 144;  // ShotVolley
constexpr u32 salvo = 1504;  // ShotSalvo
constexpr u32 zones = 1920;  // ZoneRecord x 6
constexpr u32 zone_count = 6;
constexpr Field<u16, 2592> zone_kind;
constexpr u32 size = 2608;
constexpr DataAddr vt_mode{0x004DF220, 0x004E5C50};
}  // namespace VolleyMode
}  // namespace modes_e

// ---- The projectile mode and its records ----
namespace modes_e {
// An object handed over by an event, moved in a straight line with a radius slot. 96 bytes.
namespace ThrownObjectRecord {
constexpr Field<u8, 0> active;
constexpr Field<u32, 4> object;  // class table at +144, local Matrix4 at +0
constexpr Field<u32, 8> slot;
constexpr Field<f32, 12> elapsed;
constexpr u32 matrix = 16, position = 64, velocity = 80;
constexpr u32 size = 96;
}  // namespace ThrownObjectRecord
// An object the spawner created, moved along its forward axis until it finishes. 96 bytes.
namespace SpawnTracker {
constexpr Field<u8, 0> active;
constexpr Field<u32, 4> object;
constexpr Field<f32, 8> elapsed;
constexpr u32 matrix = 16, position = 64, velocity = 80;
constexpr u32 size = 96;
}  // namespace SpawnTracker
// Creates objects at an interval during a time window and hands each to a tracker. 864 bytes.
namespace SpawnerRecord {
constexpr Field<u8, 0> active;
constexpr Field<u32, 4> slot;
constexpr Field<f32, 8> elapsed;
constexpr Field<f32, 12> accumulator;
constexpr u32 matrix = 16, position = 64;
constexpr Field<u32, 80> manager;
constexpr u32 trackers = 96, tracker_count = 8;
constexpr Field<u8, 864> jp_flag;  // the Japanese record's spawner flag
}  // namespace SpawnerRecord
// A projectile flying along its launch matrix for a lifetime. 112 bytes.
namespace ProjectileRecord {
constexpr Field<u8, 0> active;
constexpr Field<u32, 4> object;
constexpr Field<u32, 8> slot;
constexpr Field<f32, 12> lifetime;
constexpr Field<f32, 16> elapsed;
constexpr u32 matrix = 32, position = 80, velocity = 96;
constexpr u32 size = 112;
}  // namespace ProjectileRecord
// A fighter's gauge rate boosted for a time, with particles around it. 20 bytes.
namespace GaugeAura {
constexpr Field<u8, 0> active;
constexpr Field<f32, 4> elapsed;
constexpr Field<f32, 8> timer;
constexpr Field<u32, 12> fighter;
constexpr Field<u32, 16> manager;
}  // namespace GaugeAura
// Projectiles, thrown objects, a spawner, a held object and a gauge aura. 3056 bytes.
namespace ProjectileMode {
constexpr Field<u32, 144> thrown_index;
constexpr u32 thrown = 160, thrown_count = 2;
constexpr u32 spawner = 352;
constexpr Field<u32, 1216> projectile_index;
constexpr u32 projectiles = 1232, projectile_count = 16;
constexpr u32 holder = 3024;
constexpr u32 aura = 3032;
constexpr u32 size = 3056;
constexpr DataAddr vt_mode{0x004DF080, 0x004E5AB0};
// The Japanese spawner is 16 bytes longer, so the fields after it lie 16 bytes further on there
// than the GameMode members before it.
KV_INLINE u32 back(u32 mode) { return GameMode::members(mode) + rel(0u, 16u); }
}  // namespace ProjectileMode
}  // namespace modes_e

// A record's slot (its word at slot_at) and then its object (at object_at) released through their
// class tables, each word cleared; a 0 word is skipped.
void modes_e_release_slot_object(GuestContext* ctx, u32 slot_at, u32 object_at, u32 ra);
// The steps the projectile mode's records share.
void modes_e_static_identity(GuestContext* ctx, u32 m, u32 ra);  // the guarded static identity, copied
// A thrown-object or projectile record's slot, object and active byte, each released and cleared.
void modes_e_record_release(GuestContext* ctx, u32 record, u32 ra);
void modes_e_spawner_release(GuestContext* ctx, u32 spawner, u32 ra);
// A slot from the owner's pool with its SlotParams copied (0 without a pool); *pool gets the pool.
u32 modes_e_record_slot(GuestContext* ctx, u32 owner, u32* pool, u32 ra);
// The slot's matrix given the position row; `trail` first keeps the old row as the shape's point.
void modes_e_slot_refresh(GuestContext* ctx, u32 slot, u32 position, bool trail, u32 ra);
// Scene object 43 at the matrix and the two sounds named by the words at a and b.
void modes_e_impact_burst(GuestContext* ctx, u32 mode, u32 m, u32 a, u32 b, u32 ra);
// A matrix's rotation applied to (0, 0, z, 1.0).
void modes_e_forward(GuestContext* ctx, u32 out, u32 m, f32 z, u32 ra);
void modes_e_aura_end(GuestContext* ctx, u32 aura);
// A record's sphere slot and its translation matrix at the record's matrix row 3.
void modes_e_slot_at(GuestContext* ctx, u32 slot, u32 pool, u32 matrix, u32 ra);

GUEST_DECLARE2(func_0033F200, 0x0033F200, 0x00344420);  // ProjectileMode constructor
GUEST_DECLARE2(func_0033D180, 0x0033D180, 0x003422F0);  // its destructor
GUEST_DECLARE2(func_0033EC50, 0x0033EC50, 0x00343E60);  // release every record
GUEST_DECLARE2(func_0033EDE0, 0x0033EDE0, 0x00344000);  // release the spawner
GUEST_DECLARE2(func_0033F130, 0x0033F130, 0x00344350);  // per-frame update
GUEST_DECLARE2(func_0033EE40, 0x0033EE40, 0x00344060);  // events
GUEST_DECLARE2(func_0033D250, 0x0033D250, 0x003423C0);  // notification: the gauge aura
GUEST_DECLARE2(func_0033D2F0, 0x0033D2F0, 0x00342460);  // GaugeAura step
GUEST_DECLARE2(func_0033D9A0, 0x0033D9A0, 0x00342B10);  // ProjectileRecord launch
GUEST_DECLARE2(func_0033D5B0, 0x0033D5B0, 0x00342720);  // ProjectileRecord step
GUEST_DECLARE2(func_0033E980, 0x0033E980, 0x00343B90);  // ThrownObjectRecord take-over
GUEST_DECLARE2(func_0033E5F0, 0x0033E5F0, 0x00343800);  // ThrownObjectRecord step
GUEST_DECLARE2(func_0033E240, 0x0033E240, 0x00343450);  // SpawnerRecord start
GUEST_DECLARE2(func_0033DF80, 0x0033DF80, 0x003430F0);  // SpawnerRecord step
GUEST_DECLARE2(func_0033DE80, 0x0033DE80, 0x00342FF0);  // SpawnTracker start
GUEST_DECLARE2(func_0033DD20, 0x0033DD20, 0x00342E90);  // SpawnTracker step
GUEST_DECLARE2(func_0033F530, 0x0033F530, 0x00344750);  // ProjectileModeCompanion constructor
GUEST_DECLARE2(func_0033F480, 0x0033F480, 0x003446A0);  // its draw method
GUEST_DECLARE2(func_0033F580, 0x0033F580, 0x003447A0);  // its table
GUEST_DECLARE2(func_0033F590, 0x0033F590, 0x003447B0);  // its destructor

// ---- The curve-shot mode and its companion ----
namespace modes_e {
// A shot along a three-point curve toward a joint, fading after the curve's end. 96 bytes.
namespace CurveShot {
constexpr Field<u8, 0> active;
constexpr Field<f32, 4> elapsed;
constexpr Field<u32, 8> object;  // class table at +144
constexpr u32 position = 16, displacement = 32;
constexpr u32 curve = 48;  // CurvePath
constexpr Field<f32, 68> duration;
constexpr Field<f32, 72> fade;
constexpr Field<u32, 76> slot;
constexpr Field<s32, 80> sound_a;
constexpr Field<s32, 84> sound_b;
constexpr u32 size = 96;
}  // namespace CurveShot
// A lane that emits bursts of curve shots from a source point toward the fighter's body. 80 bytes.
namespace CurveShotLane {
constexpr Field<s32, 0> burst;
constexpr Field<s32, 4> capacity;
constexpr Field<u8, 8> armed;
constexpr Field<f32, 12> timer;
constexpr Field<s32, 16> emitted;  // also the record the next shot uses
constexpr Field<u32, 20> manager;
constexpr Field<u32, 24> joints;   // the body object's joint record table
constexpr u32 source = 32, body_point = 48;
constexpr Field<u16, 64> type;
constexpr Field<f32, 68> distance;
constexpr Field<s32, 72> index;
constexpr Field<u32, 76> shots;    // CurveShot array, 0 when its allocation failed
constexpr u32 size = 80;
}  // namespace CurveShotLane
// Three curve-shot lanes. 384 bytes.
namespace CurveShotMode {
constexpr u32 lanes = 144, lane_count = 3;
constexpr u32 size = 384;
constexpr DataAddr vt_mode{0x004DF150, 0x004E5B80};
}  // namespace CurveShotMode
}  // namespace modes_e
// A companion that loops the manager's animation 0 over 22 named element records. 72 bytes.
namespace LayoutLoopCompanion {
constexpr Field<f32, 24> time;
constexpr u32 elements = 28, element_count = 22;
constexpr u32 names = 0x00413E30;  // 22 name pointers
constexpr DataAddr vt_companion{0x004DF1D0, 0x004E5C00};
}  // namespace LayoutLoopCompanion

// The indices of `count` named element records of the companion's owner, as u16 from its +28.
void modes_e_companion_names(GuestContext* ctx, u32 companion, u32 names, u32 count, u32 ra);

GUEST_DECLARE2(func_00340C90, 0x00340C90, 0x00345EB0);  // CurveShotMode constructor
GUEST_DECLARE2(func_0033F630, 0x0033F630, 0x00344850);  // its destructor
GUEST_DECLARE2(func_00340CF0, 0x00340CF0, 0x00345F10);  // CurveShotLane constructor
GUEST_DECLARE2(func_0033F700, 0x0033F700, 0x00344920);  // its destructor
GUEST_DECLARE2(func_00340820, 0x00340820, 0x00345A40);  // CurveShot constructor
GUEST_DECLARE2(func_0033F760, 0x0033F760, 0x00344980);  // its destructor
GUEST_DECLARE2(func_00340BA0, 0x00340BA0, 0x00345DC0);  // set-up of the lanes
GUEST_DECLARE2(func_003406B0, 0x003406B0, 0x003458D0);  // set-up of one lane
GUEST_DECLARE2(func_003408A0, 0x003408A0, 0x00345AC0);  // lane stop
GUEST_DECLARE2(func_00340900, 0x00340900, 0x00345B20);  // events
GUEST_DECLARE2(func_00340B20, 0x00340B20, 0x00345D40);  // per-frame update
GUEST_DECLARE2(func_0033FE40, 0x0033FE40, 0x00345060);  // lane step
GUEST_DECLARE2(func_0033FB70, 0x0033FB70, 0x00344D90);  // CurveShot spawn
GUEST_DECLARE2(func_0033F7C0, 0x0033F7C0, 0x003449E0);  // CurveShot step
GUEST_DECLARE2(func_00340D80, 0x00340D80, 0x00345FA0);  // LayoutLoopCompanion constructor
GUEST_DECLARE2(func_00340D50, 0x00340D50, 0x00345F70);  // its per-frame method
GUEST_DECLARE2(func_00340E10, 0x00340E10, 0x00346030);  // its destructor
GUEST_DECLARE2(func_001E8730, 0x001E8730, 0x001EA3D0);  // ModeCompanion base constructor
GUEST_DECLARE2(func_00157950, 0x00157950, 0x001584A0);  // pose listed element records from an animation

u32 transition_element(u32 resources, u32 group, u32 element);
u32 transition_element_root(GuestContext* ctx, u32 element);

GUEST_DECLARE2(func_0033A380, 0x0033A380, 0x0033F4F0);  // TransitionMode constructor
GUEST_DECLARE2(func_0033A620, 0x0033A620, 0x0033F790);  // its group constructor
GUEST_DECLARE2(func_0033A680, 0x0033A680, 0x0033F7F0);  // release of its resources
GUEST_DECLARE2(func_0033B280, 0x0033B280, 0x003403F0);  // package load start
GUEST_DECLARE2(func_0033AB70, 0x0033AB70, 0x0033FCE0);  // package load poll
GUEST_DECLARE2(func_003380C0, 0x003380C0, 0x0033D230);  // hand-over from the previous mode
GUEST_DECLARE2(func_00339FC0, 0x00339FC0, 0x0033F130);  // frame update
GUEST_DECLARE2(func_00339EE0, 0x00339EE0, 0x0033F050);  // events
GUEST_DECLARE2(func_00339E30, 0x00339E30, 0x0033EFA0);  // release step
GUEST_DECLARE2(func_0033A2D0, 0x0033A2D0, 0x0033F440);  // the groups' operations
GUEST_DECLARE2(func_0033A6D0, 0x0033A6D0, 0x0033F840);
GUEST_DECLARE2(func_0033A7B0, 0x0033A7B0, 0x0033F920);
GUEST_DECLARE2(func_0033A810, 0x0033A810, 0x0033F980);
GUEST_DECLARE2(func_0033A8F0, 0x0033A8F0, 0x0033FA60);
GUEST_DECLARE2(func_0033A9C0, 0x0033A9C0, 0x0033FB30);
GUEST_DECLARE2(func_0033B260, 0x0033B260, 0x003403D0);  // group element address
GUEST_DECLARE2(func_0033B250, 0x0033B250, 0x003403C0);  // entry byte +8
GUEST_DECLARE2(func_0033B1D0, 0x0033B1D0, 0x00340340);  // group hold
GUEST_DECLARE2(func_0033AA50, 0x0033AA50, 0x0033FBC0);  // group reset
GUEST_DECLARE2(func_0033ABE0, 0x0033ABE0, 0x0033FD50);  // set-up from the package
GUEST_DECLARE2(func_0033B3C0, 0x0033B3C0, 0x00340530);  // set-up from another mode's resources
GUEST_DECLARE2(func_0033A270, 0x0033A270, 0x0033F3E0);  // manager flag test
GUEST_DECLARE2(func_0033CCD0, 0x0033CCD0, 0x00341E40);  // FollowEffectMode constructor
GUEST_DECLARE2(func_0033C450, 0x0033C450, 0x003415C0);  // its destructor
GUEST_DECLARE2(func_0033C8A0, 0x0033C8A0, 0x00341A10);  // release method
GUEST_DECLARE2(func_0033C920, 0x0033C920, 0x00341A90);  // second release method
GUEST_DECLARE2(func_0033C980, 0x0033C980, 0x00341AF0);  // events
GUEST_DECLARE2(func_0033CB10, 0x0033CB10, 0x00341C80);  // forward to its slot +112
GUEST_DECLARE2(func_0033CB40, 0x0033CB40, 0x00341CB0);  // element reset
GUEST_DECLARE2(func_0033CC20, 0x0033CC20, 0x00341D90);  // frame update
GUEST_DECLARE2(func_0033C670, 0x0033C670, 0x003417E0);  // FollowEffectRecord set
GUEST_DECLARE2(func_0033C500, 0x0033C500, 0x00341670);  // FollowEffectRecord step
GUEST_DECLARE2(func_0033D080, 0x0033D080, 0x003421F0);  // FollowEffectCompanion constructor
GUEST_DECLARE2(func_0033CFD0, 0x0033CFD0, 0x00342140);  // its draw method
GUEST_DECLARE2(func_0033D0D0, 0x0033D0D0, 0x00342240);  // its table
GUEST_DECLARE2(func_0033D0E0, 0x0033D0E0, 0x00342250);  // its destructor
GUEST_DECLARE2(func_00342A80, 0x00342A80, 0x00347CA0);  // ShotVolley initialise
GUEST_DECLARE2(func_00342A00, 0x00342A00, 0x00347C20);  // ShotVolley start
GUEST_DECLARE2(func_003429E0, 0x003429E0, 0x00347C00);  // ShotVolley stop
GUEST_DECLARE2(func_00342850, 0x00342850, 0x00347A70);  // ShotVolley step
GUEST_DECLARE2(func_00341AA0, 0x00341AA0, 0x00346CC0);  // ShotSalvo initialise
GUEST_DECLARE2(func_003419D0, 0x003419D0, 0x00346BF0);  // ShotSalvo launch
GUEST_DECLARE2(func_003427E0, 0x003427E0, 0x00347A00);  // HomingShot initialise
GUEST_DECLARE2(func_003421B0, 0x003421B0, 0x003473D0);  // HomingShot launch
GUEST_DECLARE2(func_00341B20, 0x00341B20, 0x00346D40);  // HomingShot step
GUEST_DECLARE2(func_00343420, 0x00343420, 0x00348640);  // HomingShot full initialiser
GUEST_DECLARE2(func_00341760, 0x00341760, 0x00346980);  // ZoneRecord launch
GUEST_DECLARE2(func_00340F60, 0x00340F60, 0x00346180);  // ZoneRecord step
GUEST_DECLARE2(func_00341980, 0x00341980, 0x00346BA0);  // clear six zones
GUEST_DECLARE2(func_00343300, 0x00343300, 0x00348520);  // VolleyMode constructor
GUEST_DECLARE2(func_00340EB0, 0x00340EB0, 0x003460D0);  // its destructor
GUEST_DECLARE2(func_00343240, 0x00343240, 0x00348460);  // set-up
GUEST_DECLARE2(func_00343170, 0x00343170, 0x00348390);  // frame step
GUEST_DECLARE2(func_00342B30, 0x00342B30, 0x00347D50);  // stop all
GUEST_DECLARE2(func_00342CA0, 0x00342CA0, 0x00347EC0);  // cancel waiting zones
GUEST_DECLARE2(func_00342DE0, 0x00342DE0, 0x00348000);  // events
GUEST_DECLARE2(func_00343530, 0x00343530, 0x00348750);  // VolleyCompanion constructor
GUEST_DECLARE2(func_00343480, 0x00343480, 0x003486A0);  // its draw method
GUEST_DECLARE2(func_00343580, 0x00343580, 0x003487A0);  // its table
GUEST_DECLARE2(func_00343590, 0x00343590, 0x003487B0);  // its destructor
GUEST_DECLARE2(func_001E8960, 0x001E8960, 0x001EA7A0);  // anchor point count (8)
GUEST_DECLARE2(func_001E8950, 0x001E8950, 0x001EA790);  // anchor point count (8)
GUEST_DECLARE_EU(func_0033C220);  // TrackingBarrageMode constructor
GUEST_DECLARE_EU(func_0033B900);  // its deleting destructor
GUEST_DECLARE_EU(func_0033C0F0);  // set-up
GUEST_DECLARE_EU(func_0033C090);  // per-frame update
GUEST_DECLARE_EU(func_0033BE90);  // code map
GUEST_DECLARE_EU(func_0033BFA0);  // notification hook
GUEST_DECLARE_EU(func_0033BEF0);  // release
GUEST_DECLARE_EU(func_0033BB80);  // tracker start
GUEST_DECLARE_EU(func_0033B9C0);  // tracker per-frame update
GUEST_DECLARE2(func_00337FE0, 0x00337FE0, 0x0033D150);  // group destructor (game-mode classes D)
GUEST_DECLARE2(func_00339040, 0x00339040, 0x0033E1B0);  // group per-frame step (game-mode classes D)
GUEST_DECLARE2(func_00339420, 0x00339420, 0x0033E590);  // effect per-frame step (game-mode classes D)
GUEST_DECLARE2(func_003399E0, 0x003399E0, 0x0033EB50);  // effect start (game-mode classes D)
GUEST_DECLARE2(func_001E87D0, 0x001E87D0, 0x001EA470);  // GameMode constructor
GUEST_DECLARE2(func_001E7390, 0x001E7390, 0x001E8D80);  // ObjectHolderRing reset
GUEST_DECLARE2(func_001E72D0, 0x001E72D0, 0x001E8CC0);  // ring put
GUEST_DECLARE2(func_001E7240, 0x001E7240, 0x001E8C30);  // ring release
GUEST_DECLARE2(func_001E7230, 0x001E7230, 0x001E8C20);  // ring poll (empty)
GUEST_DECLARE2(func_001E85F0, 0x001E85F0, 0x001EA190);  // the overlays' update
GUEST_DECLARE2(func_001E8090, 0x001E8090, 0x001E9B10);  // GameMode event handler
GUEST_DECLARE2(func_001E7100, 0x001E7100, 0x001E8AF0);  // GameMode release step (empty)
GUEST_DECLARE2(func_001E8630, 0x001E8630, 0x001EA270);  // GameMode forwarders to the overlays
GUEST_DECLARE2(func_001E8670, 0x001E8670, 0x001EA2B0);
GUEST_DECLARE2(func_001E86B0, 0x001E86B0, 0x001EA2F0);
GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE(func_00100320);     // game heap flagged allocation
GUEST_DECLARE(func_00100430);     // game heap array release
GUEST_DECLARE(func_001023D0);     // array construct
GUEST_DECLARE(func_00102A50);     // exit-destructor registration

// A shared render parameter object of the mode classes, built once under its guard byte and
// registered for exit: kind 0 a grey colour, kind 1 a white pair, or a copy of another object.
struct ModeRenderStatic {
    u32 guard, object, record;
    bool kind1;
    u32 copy_of;  // 0: built by the constructor
};
void modes_e_build_statics(GuestContext* ctx, const ModeRenderStatic* set, u32 n, f32 grey, u32 ra);
GUEST_DECLARE2(func_00150D60, 0x00150D60, 0x001518B0);  // composite element constructor
GUEST_DECLARE2(func_00150E60, 0x00150E60, 0x001519B0);  // its destructor
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE2(func_0030B810, 0x0030B810, 0x003106D0);  // EntryTable constructor
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // Matrix4 identity
GUEST_DECLARE2(func_002AC180, 0x002AC180, 0x002AF0D0);  // Matrix4 from sixteen floats
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // mark a node and its children dirty
GUEST_DECLARE2(func_0013E630, 0x0013E630, 0x0013E810);  // Vector4 from four floats
GUEST_DECLARE2(func_001593F0, 0x001593F0, 0x00159FB0);  // the manager's placement into its node
GUEST_DECLARE2(func_00152760, 0x00152760, 0x001532B0);  // ElementList opacity

}  // namespace guest
