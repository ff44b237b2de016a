// Game-mode classes C: the fighter-bound modes that keep handed objects, fire seeker, barrage and
// fan shots, and the companions that animate their parts; what their files share.
#pragma once
#include "guest/mode_manager/mode_manager.h"
#include "guest/modes_a/modes_a.h"
#include "runtime/guest.h"

namespace guest {

// One shot of the fan shot mode: a scene object easing out from its launch, bobbing, with a slot
// from the pool as its hit volume. 64 bytes.
namespace FanShotRecord {
constexpr Field<u8, 0> active;
constexpr Field<u32, 4> object;  // class table at +144
constexpr Field<u32, 8> slot;    // ModeSlot, class table at +624
constexpr Field<f32, 12> lifetime;
constexpr Field<f32, 16> ease_time;
constexpr Field<f32, 20> age;
constexpr u32 position = 32, velocity = 48;  // Vector4
constexpr u32 size = 64;
}  // namespace FanShotRecord

// A scene object handed to the fan shot mode by an event, given a slot as its hit volume. 20 bytes.
namespace HandedShotRecord {
constexpr Field<u8, 0> active;
constexpr Field<u8, 1> contact;  // set when the slot counts a contact without a hit
constexpr Field<f32, 4> unused;
constexpr Field<u32, 8> object;
constexpr Field<u32, 12> manager;
constexpr Field<u32, 16> slot;
constexpr u32 size = 20;
}  // namespace HandedShotRecord

// Objects spawned around a hit fighter for a while, following its stage point. 304 bytes.
namespace RingSpawnRecord {
constexpr Field<f32, 0> age;
constexpr Field<f32, 4> spawn_timer;
constexpr Field<f32, 8> duration;
constexpr Field<u32, 12> next;  // the ring slot (0 to 3) the next spawn takes
constexpr Field<u32, 16> manager;
constexpr Field<u32, 20> target;  // the Fighter; 0 while idle
constexpr u32 objects = 24;       // four scene objects
constexpr Field<u32, 40> extra;   // let go with the ring; nothing stores it
constexpr u32 placements = 48;    // four Matrix4, relative to the ground point
constexpr u32 count = 4;
constexpr u32 size = 304;
}  // namespace RingSpawnRecord

// Twenty fan shots, three handed shots, the ring and a holder. 1824 bytes.
namespace FanShotMode {
constexpr Field<u16, 144> search;  // the shot record at which the free-record search starts
constexpr u32 shots = 160, shot_count = 20;
constexpr u32 handed = 1440, handed_count = 3;
constexpr u32 ring = 1504;
constexpr u32 holder = 1808;
constexpr u32 size = 1824;
constexpr u32 vt_fan = 0x004DEC90;
}  // namespace FanShotMode

// A straight shot of the barrage mode: a handed scene object flying along its velocity with a slot
// following its path. 128 bytes; the homing shot adds a target and a steer timer. 144 bytes.
namespace BarrageShotRecord {
constexpr Field<u8, 0> active;
constexpr Field<u32, 4> object;  // class table at +144
constexpr Field<u32, 8> slot;    // ModeSlot, class table at +624
constexpr Field<f32, 12> age;
constexpr u32 placement = 16;  // Matrix4; row 3 (+64) the position
constexpr u32 position = 64, velocity = 80, launch = 96;  // Vector4
constexpr Field<u32, 112> manager;
constexpr Field<u16, 116> contact_id;
constexpr Field<u16, 118> hit_id;
constexpr Field<u32, 128> target;  // homing shots: the opponent Fighter, or 0
constexpr Field<f32, 132> steer_timer;  // homing shots
constexpr u32 straight_size = 128, homing_size = 144;
}  // namespace BarrageShotRecord

// Nine straight and four homing shots, the burst on a hit fighter, a holder and a ring. 1968 bytes.
namespace BarrageMode {
constexpr u32 straight = 144, straight_count = 9;
constexpr u32 homing = 1296, homing_count = 4;
constexpr u32 burst = 1872;  // word +0, last object +4, fighter +8
constexpr u32 holder = 1884, ring = 1892;
constexpr u32 size = 1968;
constexpr u32 vt_barrage = 0x004DEBC0;
}  // namespace BarrageMode

// Scene objects' virtual slots (class table at +144).
namespace ModesCObject {
constexpr u32 vtable_offset = 144;
constexpr u32 slot_release = 88, slot_busy = 96, slot_parameter = 104, slot_place = 116, slot_attach = 120;
}  // namespace ModesCObject
constexpr u32 modes_c_slot_vtable = 624, modes_c_slot_stop = 20;

// What the fan and handed shots take from each release: the matrix helpers, which the Japanese
// records reach through the Japanese table, the data, and whether the slot's byte +529 is marked.
struct ModesCShotRelease {
    GuestFunction default_identity, copy, rotate_y;
    u32 fan_sound_at, fan_sound, handed_sound_at, handed_sound;
    bool marks_slot;
};
extern const ModesCShotRelease modes_c_shots_eu, modes_c_shots_jp;

// A slot from the manager's pool owner, filled from the owner's template, made a sphere of the
// owner's radius and placed at the identity; 0 without a pool owner.
u32 modes_c_pool_slot(GuestContext* ctx, u32 manager, const ModesCShotRelease& k, u32 ra);
// Places the object at the identity moved to the point `v` (a Vector4 in guest memory).
void modes_c_place_at(GuestContext* ctx, u32 obj, u32 v, const ModesCShotRelease& k, u32 ra);
// A mode class's deleting destructor: its class table restored, the GameMode part destroyed, the
// block freed for flags above 0 as a signed 16-bit value; 0 for a null mode.
u32 modes_c_destroy_mode(GuestContext* ctx, u32 mode, u32 flags, u32 vtable, u32 ra);
// Four floats into guest memory.
void modes_c_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w);
// The hit effect (scene object 43) placed by the matrix.
void modes_c_impact(GuestContext* ctx, u32 matrix, u32 ra);
// The barrage shot's stop (a homing one also forgets its target and steer timer).
void modes_c_barrage_stop(GuestContext* ctx, u32 record, bool homing, u32 ra);
// The fan shot record's stop: slot off, object asked to end, record idle.
void modes_c_fan_shot_stop(GuestContext* ctx, u32 record, u32 ra);
// The handed shot record's stop: slot off, object let go, record idle.
void modes_c_handed_stop(GuestContext* ctx, u32 record, u32 ra);
// Lets the ring's objects go and clears its target.
void modes_c_ring_let_go(GuestContext* ctx, u32 record, u32 ra);

GUEST_DECLARE2(func_001E87D0, 0x001E87D0, 0x001EA470);  // GameMode constructor
GUEST_DECLARE2(func_001E85F0, 0x001E85F0, 0x001EA190);  // GameMode overlay step
GUEST_DECLARE2(func_001E8090, 0x001E8090, 0x001E9B10);  // GameMode event hook
GUEST_DECLARE2(func_001E7100, 0x001E7100, 0x001E8AF0);  // GameMode release (returns at once)
GUEST_DECLARE2(func_001E8010, 0x001E8010, 0x001E9A90);  // mode: sound on the fighter's bank
GUEST_DECLARE2(func_001E8040, 0x001E8040, 0x001E9AC0);  // mode: positional sound
GUEST_DECLARE(func_0013AEA0);  // the default identity matrix
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE(func_0013AE00);  // rotate a matrix about Y
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // a matrix's translation from a Vector4
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vector times a factor
GUEST_DECLARE2(func_00319D90, 0x00319D90, 0x0031EAD0);  // make a slot a sphere of a radius
GUEST_DECLARE2(func_003199D0, 0x003199D0, 0x0031E710);  // count a contact block
GUEST_DECLARE2(func_0023C3F0, 0x0023C3F0, 0x0023F320);  // a scene object of an id placed by a matrix
GUEST_DECLARE2(func_00330F20, 0x00330F20, 0x00335F00);  // fan shot step
GUEST_DECLARE2(func_00331460, 0x00331460, 0x00336450);  // fan shot start
GUEST_DECLARE_EU(func_00331710);  // fan shot launch
GUEST_DECLARE2(func_00330A20, 0x00330A20, 0x003359C0);  // handed shot step
GUEST_DECLARE2(func_00330C60, 0x00330C60, 0x00335C30);  // handed shot start
GUEST_DECLARE_EU(func_00330600);  // ring step
GUEST_DECLARE_EU(func_0032EA10);  // homing shot reset
GUEST_DECLARE_EU(func_0032F4B0);  // straight shot start
GUEST_DECLARE_EU(func_0032E700);  // homing shot start
GUEST_DECLARE_EU(func_0032EA90);  // barrage effect spawn
GUEST_DECLARE_EU(func_0032ECC0);  // barrage hit test
GUEST_DECLARE_EU(func_0032EB10);  // straight shot step
GUEST_DECLARE_EU(func_0032E1C0);  // homing shot step
GUEST_DECLARE_EU(func_0032DF50);  // burst on a fighter
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
GUEST_DECLARE2(func_001DFB00, 0x001DFB00, 0x001E1430);  // a matrix's translation row
GUEST_DECLARE2(func_001DFA10, 0x001DFA10, 0x001E1340);  // translation matrix of a point
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // a matrix's row 3
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);  // (0, 0, 0, 1.0) into a row
GUEST_DECLARE(func_001064F8);     // vector times matrix (VU0)

}  // namespace guest
