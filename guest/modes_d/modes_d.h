// Game-mode classes D: the effect records that the fighter-bound modes embed (an anchored effect
// homing on its anchor, a placed effect travelling from a matrix, an effect held on a hit
// fighter) and the routines that set them up, start, step, fade and release them.
#pragma once
#include "guest/frame_core/frame_core.h"
#include "guest/mode_manager/mode_manager.h"
#include "guest/modes_a/mode_slot.h"
#include "guest/modes_a/modes_a.h"
#include "guest/modes_d/placed_effect_record.h"
#include "runtime/guest.h"

namespace guest {

// An effect following an anchor object of the fighter; modes hold six as a pool. 128 bytes.
namespace AnchoredEffectRecord {
constexpr Field<u8, 0> state;
constexpr Field<f32, 4> age;
constexpr Field<u32, 8> phase;
constexpr Field<u32, 12> object;
constexpr Field<u32, 16> anchor;
constexpr u32 placement = 32;  // Matrix4; row 3 (+80) the position
constexpr u32 position = 80;
constexpr Field<f32, 96> heading;
constexpr Field<u32, 100> slot;
constexpr Field<u16, 104> object_id;
constexpr Field<s32, 108> first_sound;
constexpr Field<s32, 112> second_sound;
constexpr Field<f32, 116> lifetime;
constexpr Field<f32, 120> turn_limit;
constexpr u32 size = 128;
}  // namespace AnchoredEffectRecord

// An effect held on a hit fighter. 20 bytes, six at +1040 of the modes that embed them.
namespace FighterEffectRecord {
constexpr Field<u8, 0> active;   // set only once the object is stored
constexpr Field<f32, 4> age;
constexpr Field<u32, 8> object;  // class table at its +144
constexpr Field<u32, 12> fighter;
constexpr Field<u16, 16> kind;   // the object id asked for at the start
constexpr u32 size = 20;
}  // namespace FighterEffectRecord

// An effect object thrown in a straight line with a slot following it. 80 bytes.
namespace ProjectileEffectRecord {
constexpr Field<u16, 0> landing_id;
constexpr Field<u8, 2> active;
constexpr Field<f32, 4> speed;
constexpr Field<u32, 8> object;
constexpr Field<u32, 12> manager;
constexpr Field<u32, 16> slot;
constexpr Field<f32, 20> age;
constexpr u32 position = 32, velocity = 48;
constexpr Field<s32, 64> first_sound;
constexpr Field<s32, 68> second_sound;
constexpr u32 size = 80;
}  // namespace ProjectileEffectRecord

// A held victim's timed three-phase sequence. 40 bytes.
namespace FighterSequenceRecord {
constexpr Field<u32, 0> phases;  // 1 first, 2 second, 4 third phase done
constexpr Field<f32, 4> timer;
constexpr u32 held = 16;          // Vector4
constexpr Field<u32, 32> own;
constexpr Field<u32, 36> victim;
constexpr u32 size = 40;
}  // namespace FighterSequenceRecord
// The record's phases, timer, held position and own word cleared; the victim stays.
void modes_d_sequence_clear(GuestContext* ctx, u32 record);
// The record cleared and its victim, if any, let go: its gauge value, rate and manager value given
// back, made to rise from a state it cannot get up from by itself, and forgotten.
void modes_d_sequence_let_go(GuestContext* ctx, u32 record, u32 ra);

// An effect object shown beside a source object for 30.0 of the frame step. 12 bytes.
namespace TimedEffectRecord {
constexpr Field<u16, 0> object_id;
constexpr Field<u8, 2> active;
constexpr Field<u32, 4> object;
constexpr Field<f32, 8> age;
constexpr u32 size = 12;
}  // namespace TimedEffectRecord

// Effect object 321 dropped at a target point on the floor, with a slot switched on late. 16 bytes.
namespace TargetEffectRecord {
constexpr Field<u8, 0> active;
constexpr Field<u32, 4> object;
constexpr Field<u32, 8> slot;
constexpr Field<f32, 12> age;
constexpr u32 size = 16;
}  // namespace TargetEffectRecord

// Scene objects' virtual slots (class table at +144).
namespace ModesDObject {
constexpr u32 vtable_offset = 144;
constexpr u32 slot_release = 88, slot_busy = 96, slot_parameter = 104, slot_place = 116;
}  // namespace ModesDObject
// ModeSlot's virtual slots (class table at +624).
constexpr u32 modes_d_slot_vtable = 624, modes_d_slot_stop = 20, modes_d_slot_start = 24;

// The placed record's release: slot stopped, object released, record emptied (the per-frame
// step ends a faded record the same way).
void modes_d_placed_release(GuestContext* ctx, u32 record, u32 ra);
// The anchored record's release: slot stopped, object released, state cleared.
void modes_d_anchored_release(GuestContext* ctx, u32 record, u32 ra);
// The fighter-effect record's release: the object let go, the fighter's rate back to the end value.
void modes_d_fighter_effect_release(GuestContext* ctx, u32 record, u32 ra);
// Two effects of `kind` on bones of the fighter drawn from the twelve u16 ids at `ids`, each told
// the scale 2.0 and `value` and placed at a random offset within 3.0 of its bone.
void modes_d_random_pair(GuestContext* ctx, u32 owner, u32 fighter, u32 ids, u32 kind, f32 value, u32 ra);
// The timed record's end: its object let go through its slot +104 with (1, 0) and forgotten.
void modes_d_timed_let_go(GuestContext* ctx, u32 record, u32 ra);
// A mode class's deleting destructor: its class table restored, the GameMode part destroyed, the
// block freed for flags above 0 as a signed 16-bit value; 0 for a null mode.
u32 modes_d_destroy_mode(GuestContext* ctx, u32 mode, u32 flags, u32 vtable, u32 ra);
// Four floats into guest memory.
void modes_d_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w);
// Places the object at the default identity moved to the point `v` (a Vector4 in guest memory).
void modes_d_place_at(GuestContext* ctx, u32 obj, u32 v, u32 ra);

// The stage query over a segment: true when it meets a face of a kind other than 3 and 4; the
// hit point goes to `hit_out` when it is not 0. With `tags` (the Japanese placed record's rule)
// faces of kinds 2 and 5 let it pass as well, and a tag other than 255 on such a face sets off
// that stage part at the hit point.
bool modes_d_stage_blocks(GuestContext* ctx, u32 from, u32 to, u32 hit_out, bool tags, u32 ra);
// An impact object (scene object 43) placed by the matrix.
void modes_d_impact(GuestContext* ctx, u32 matrix, u32 ra);
// A scene object of the given id placed by the matrix.
void modes_d_impact_id(GuestContext* ctx, u32 matrix, u32 id, u32 ra);

// The game mode base and its holder rings, which the mode classes call.
GUEST_DECLARE2(func_001E87D0, 0x001E87D0, 0x001EA470);  // GameMode constructor
GUEST_DECLARE2(func_001E85F0, 0x001E85F0, 0x001EA190);  // GameMode overlay step
GUEST_DECLARE2(func_001E8090, 0x001E8090, 0x001E9B10);  // GameMode event hook
GUEST_DECLARE2(func_001E7100, 0x001E7100, 0x001E8AF0);  // GameMode release (returns at once)
GUEST_DECLARE2(func_001E72D0, 0x001E72D0, 0x001E8CC0);  // ring store
GUEST_DECLARE2(func_001E7390, 0x001E7390, 0x001E8D80);  // ring reset
GUEST_DECLARE2(func_001E7230, 0x001E7230, 0x001E8C20);  // ring poll
GUEST_DECLARE2(func_001E7240, 0x001E7240, 0x001E8C30);  // ring release
GUEST_DECLARE2(func_001E8040, 0x001E8040, 0x001E9AC0);  // mode: positional sound
GUEST_DECLARE2(func_001E8010, 0x001E8010, 0x001E9A90);  // mode: sound on the fighter's bank
GUEST_DECLARE_EU(func_003348B0);  // fighter-effect release
GUEST_DECLARE_EU(func_00334720);  // fighter-effect step
GUEST_DECLARE_EU(func_00334A80);  // anchored record step
GUEST_DECLARE_EU(func_00335660);  // anchored record start
GUEST_DECLARE2(func_00336050, 0x00336050, 0x0033B180);  // placed record step
GUEST_DECLARE_EU(func_003370E0);  // placed record start
GUEST_DECLARE_EU(func_00336EE0);  // placed record refresh and fade
GUEST_DECLARE_EU(func_00334920);  // fighter-effect start
GUEST_DECLARE_EU(func_003344B0);  // two bursts on a fighter
GUEST_DECLARE_EU(func_0031E4A0);  // GaugeRecord timed flag set
GUEST_DECLARE2(func_00158A30, 0x00158A30, 0x00159580);  // a ModeManager's bone record by id
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's MT19937 generator
GUEST_DECLARE(func_0013AEA0);  // the default identity matrix
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // a matrix's translation from a Vector4
GUEST_DECLARE2(func_00319D70, 0x00319D70, 0x0031EAB0);  // make a positioned slot
GUEST_DECLARE2(func_003199D0, 0x003199D0, 0x0031E710);  // count a contact block

}  // namespace guest
