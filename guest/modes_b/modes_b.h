// Game-mode classes B: the shots, volleys and beams that fighters' modes fire with attack slots
// from their FighterCombat's pool, the play modes, the result display and the clash-event driver.
#pragma once
#include "guest/frame_core/frame_core.h"
#include "guest/modes_a/modes_a.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// One moving shot of a mode: a scene object following the shot's transform and a capsule attack
// slot travelling with it. 128 bytes, embedded in arrays by its owners.
namespace ModeShot {
constexpr Field<u32, 0> object;  // 0 = free
constexpr Field<u32, 4> slot;    // 0 = none
constexpr u32 velocity = 16;     // Vector4
constexpr u32 position = 32;     // Vector4
constexpr u32 orientation = 48;  // Matrix4, row 3 (0, 0, 0, 1.0)
constexpr Field<s32, 112> first_sound;   // positional, -1 = none
constexpr Field<s32, 116> second_sound;  // on the fighter's bank, -1 = none
constexpr u32 size = 128;
}  // namespace ModeShot

// Names that another subsystem's records also use stay in this subsystem's scope.
namespace modes_b {
// Up to twenty shots fired one per interval from behind a transform, with an object placed
// around it with each shot and secondary objects at a second interval. 2720 bytes.
namespace ShotVolley {
constexpr Field<u8, 0> active;
constexpr Field<u16, 2> shot_key;
constexpr Field<u16, 4> secondary_key;
constexpr Field<u16, 6> placed_key;
constexpr Field<f32, 8> elapsed;
constexpr Field<f32, 12> shot_timer;
constexpr Field<f32, 16> secondary_timer;
constexpr Field<s32, 20> fired;
constexpr Field<u32, 24> manager;
constexpr u32 base = 32;    // Matrix4
constexpr u32 launch = 96;  // Matrix4: the base moved back along its z axis
constexpr u32 shots = 160;  // ModeShot[20]
constexpr u32 shot_count = 20;
constexpr u32 size = 2720;
}  // namespace ShotVolley
}  // namespace modes_b

// Scene objects created by key: class table at +144.
namespace SceneObject {
constexpr u32 vtable_offset = 144;
constexpr u32 slot_release = 88, slot_alive = 96, slot_float = 100, slot_parameter = 104, slot_follow = 116;
}  // namespace SceneObject

// A default matrix with the vector at `v` as its row 3, as the guest builds one: identity,
// translation, copy.
void modes_b_translation(GuestContext* ctx, u32 out, u32 scratch, u32 v, u32 ra);
// A random fraction: the generator's word as unsigned over 2^32.
f32 modes_b_random(GuestContext* ctx, u32 ra);

// A straight beam growing from a fixed start along its axis, with a capsule slot from its tip to
// the start. 112 bytes: 13 for a volley at BeamMode +144, one single beam at +1696.
namespace BeamShot {
constexpr Field<u8, 0> active;
constexpr Field<u8, 1> flying;
constexpr Field<u8, 2> touched;
constexpr Field<u8, 3> single;
constexpr Field<u32, 4> object;
constexpr Field<f32, 8> age;
constexpr Field<f32, 12> rearm;
constexpr Field<f32, 16> length;
constexpr u32 frame = 32;  // Matrix4: row 2 the direction, row 3 (+80) the start
constexpr u32 start = 80;
constexpr Field<u32, 96> slot;
constexpr u32 size = 112;
}  // namespace BeamShot

// Thirteen beams launched one per 4.0 of step time: 96 bytes at BeamMode +1600.
namespace BeamVolley {
constexpr Field<u8, 0> active;
constexpr Field<f32, 4> timer;
constexpr Field<s32, 8> launched;
constexpr Field<u32, 12> owner;
constexpr u32 frame = 16;
constexpr Field<f32, 80> distance;
constexpr Field<u16, 84> key;
constexpr u32 from_records = 1456;  // its place after the first of the 13 records
constexpr u32 beams = 13;
}  // namespace BeamVolley

GUEST_DECLARE_EU(func_0032B440);  // beam launch
GUEST_DECLARE_EU(func_0032A8C0);  // beam step
void beam_release(GuestContext* ctx, u32 shot, u32 ra);

GUEST_DECLARE2(func_00324160, 0x00324160, 0x00328F30);  // clear unlocks
GUEST_DECLARE2(func_00327EC0, 0x00327EC0, 0x0032CDD0);  // shot release
GUEST_DECLARE2(func_00327F20, 0x00327F20, 0x0032CE30);  // shot fire
GUEST_DECLARE2(func_00327B90, 0x00327B90, 0x0032CAA0);  // shot step
GUEST_DECLARE2(func_003284C0, 0x003284C0, 0x0032D3D0);  // shot reset with sounds
GUEST_DECLARE2(func_00328CB0, 0x00328CB0, 0x0032DBC0);  // shot reset

// Other areas.
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // a matrix's row 3
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);  // (0, 0, 0, 1.0) into a row
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's MT19937 generator
GUEST_DECLARE(func_0013AD00);  // rotate about z
GUEST_DECLARE(func_0013AEA0);  // identity from the static identity
GUEST_DECLARE_EU(func_00180B40);  // rotate about x
GUEST_DECLARE_EU(func_00147B10);  // a matrix's z axis as a point
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // a matrix's translation from a Vector4
GUEST_DECLARE2(func_0023C3F0, 0x0023C3F0, 0x0023F320);  // registry object at a matrix
GUEST_DECLARE2(func_001E8040, 0x001E8040, 0x001E9AC0);  // mode: positional sound
GUEST_DECLARE2(func_001E8010, 0x001E8010, 0x001E9A90);  // mode: sound on the fighter's bank
GUEST_DECLARE2(func_00183610, 0x00183610, 0x00184550);  // Matrix4 default constructor
GUEST_DECLARE2(func_003199D0, 0x003199D0, 0x0031E710);  // record block count
GUEST_DECLARE2(func_00319D60, 0x00319D60, 0x0031EAA0);  // the capsule block
GUEST_DECLARE2(func_00319D70, 0x00319D70, 0x0031EAB0);  // make a capsule

}  // namespace guest
