// Game-mode classes F: further special-move modes of the fighters with their records.
#pragma once
#include "guest/modes_e/modes_e.h"
#include "runtime/guest.h"

namespace guest {

// One shot of the barrage mode: a factory object the fighter creates, placed by a matrix, with a
// slot from the fighter's pool. 144 bytes.
namespace BarrageShot {
constexpr Field<u8, 0> active;
constexpr Field<u32, 4> fighter;
constexpr Field<u32, 8> object;  // class table at +144
constexpr u32 placement = 16;    // Matrix4
constexpr u32 position = 80;     // Vector4
constexpr Field<u32, 96> slot;   // ModeSlot
constexpr Field<f32, 100> distance;
constexpr Field<f32, 104> speed;
constexpr Field<u8, 108> contact;
constexpr Field<u32, 112> contact_time;
constexpr Field<s32, 116> hit_sound_at;
constexpr Field<s32, 120> hit_sound;
constexpr Field<s32, 124> stage_sound_at;
constexpr Field<s32, 128> stage_sound;
constexpr Field<u16, 132> stage_kind;
constexpr Field<u16, 134> second_kind;
constexpr Field<u16, 136> kind;
constexpr u32 size = 144;
}  // namespace BarrageShot

// Fighter fields the modes use.
namespace ModesFFighter {
constexpr u32 vtable_offset = 12, slot_create = 384;
constexpr u32 manager = 128;  // its ModeManager part, class table at its +276
constexpr Field<u32, 1040> world;  // its world Matrix4
}  // namespace ModesFFighter

void barrage_shot_construct(GuestContext* ctx, u32 shot, u32 ra);
void barrage_shot_setup(GuestContext* ctx, u32 shot, const u32 (&ids)[3], const u32 (&sounds)[4], u32 ra);
void barrage_shot_release(GuestContext* ctx, u32 shot, u32 ra);  // slot, object, active byte

// The fighter's barrage of single shots, a wave, a spawn record, sixteen hit records and a timed
// object. 2928 bytes.
namespace BarrageMode {
constexpr u32 shot = 144;  // BarrageShot
constexpr u32 wave = 288;  // BarrageWave: SlotParams +0, seven shots from +128
constexpr u32 wave_shots = 416;
constexpr Field<u8, 1424> wave_armed;
constexpr Field<u8, 1425> wave_byte;
constexpr Field<u32, 1428> wave_count;
constexpr Field<f32, 1432> wave_clock;
constexpr u32 wave_anchor = 1440;  // Matrix4
constexpr Field<u32, 1504> wave_fighter;
constexpr u32 spawn = 1520;  // ObjectSpawnRecord
constexpr u32 hits = 1536;   // ObjectHitRecord x 16
constexpr u32 hit_size = 80, hit_count = 16;
constexpr u32 timed = 2816;  // TimedObjectRecord
constexpr u32 size = 2928;
constexpr u32 vt_mode = 0x004DF490;
}  // namespace BarrageMode

GUEST_DECLARE_EU(func_003472A0);  // BarrageMode constructor
GUEST_DECLARE_EU(func_0033C3A0);  // its destructor
GUEST_DECLARE_EU(func_00347150);  // set-up
GUEST_DECLARE_EU(func_00346F50);  // notification hook
GUEST_DECLARE_EU(func_00346DB0);  // release
GUEST_DECLARE_EU(func_00346F30);  // stop the spawn record
GUEST_DECLARE_EU(func_00345960);  // TimedObjectRecord reset
GUEST_DECLARE_EU(func_00346900);  // BarrageWave set-up
GUEST_DECLARE_EU(func_003467F0);  // BarrageWave arm
GUEST_DECLARE_EU(func_00347550);  // PointTableCompanion constructor
GUEST_DECLARE_EU(func_003474A0);  // its draw method
GUEST_DECLARE_EU(func_003475A0);  // its table
GUEST_DECLARE_EU(func_003475B0);  // its destructor
GUEST_DECLARE_EU(func_00347420);  // BarrageShot constructor
GUEST_DECLARE_EU(func_00346270);  // BarrageShot set-up
GUEST_DECLARE_EU(func_00345F20);  // BarrageShot spawn
GUEST_DECLARE_EU(func_00346B20);  // the barrage mode's single launch

// ---- The animated-effect mode and its companion ----
// An effect table started at a place and one effect entry, both of the 640 effect. 3008 bytes.
namespace AnimatedEffectMode {
constexpr u32 table = 144;  // EffectTable, its twenty entries from +304
constexpr u32 table_entry_count = 20, entry_size = 128;
constexpr u32 entry = 2864;  // EffectEntry
constexpr Field<u16, 2992> type;
constexpr Field<u16, 2994> first_shot;
constexpr Field<u16, 2996> second_shot;
constexpr u32 size = 3008;
constexpr DataAddr vt_mode{0x004DF3C0, 0x004E5DF0};
}  // namespace AnimatedEffectMode
// A sprite-table companion that also poses 26 named element records of its manager. 80 bytes.
namespace AnimatedEffectCompanion {
constexpr Field<f32, 24> time;
constexpr u32 elements = 28;  // u16 x 26, 0xFFFF for a name the manager lacks
constexpr u32 element_count = 26;
}  // namespace AnimatedEffectCompanion

GUEST_DECLARE2(func_00345610, 0x00345610, 0x0034A690);  // AnimatedEffectMode constructor
GUEST_DECLARE2(func_00345690, 0x00345690, 0x0034A710);  // EffectTable default constructor
GUEST_DECLARE2(func_00345320, 0x00345320, 0x0034A3A0);  // its destructor
GUEST_DECLARE2(func_00345580, 0x00345580, 0x0034A600);  // set-up
GUEST_DECLARE2(func_00345430, 0x00345430, 0x0034A4B0);  // events
GUEST_DECLARE2(func_00345520, 0x00345520, 0x0034A5A0);  // frame update
GUEST_DECLARE2(func_003453D0, 0x003453D0, 0x0034A450);  // release
GUEST_DECLARE2(func_00345410, 0x00345410, 0x0034A490);  // stop
GUEST_DECLARE2(func_00345810, 0x00345810, 0x0034A890);  // AnimatedEffectCompanion constructor
GUEST_DECLARE2(func_00345750, 0x00345750, 0x0034A7D0);  // its draw method
GUEST_DECLARE2(func_003458B0, 0x003458B0, 0x0034A930);  // its table
GUEST_DECLARE2(func_003458C0, 0x003458C0, 0x0034A940);  // its destructor

// ---- The beam mode ----
// A beam object with the slot at its tip. 20 bytes.
namespace BeamRecord {
constexpr Field<u32, 0> slot;
constexpr Field<u32, 4> object;  // class table at +144; 0 = free
constexpr Field<f32, 8> length;
constexpr Field<f32, 12> age;
constexpr Field<u8, 16> stopped;
constexpr u32 size = 20;
}  // namespace BeamRecord
// An EffectRecord whose float +68 oscillates. 8 bytes.
namespace PhaseSlot {
constexpr Field<u32, 0> record;  // 0 = free
constexpr Field<f32, 4> phase;
constexpr u32 size = 8;
}  // namespace PhaseSlot
// Three beams, twenty oscillating effect records and an attached element. 368 bytes.
namespace BeamMode {
constexpr u32 beams = 144, beam_count = 3;
constexpr u32 phases = 204, phase_count = 20;
constexpr Field<u16, 364> element;  // the owner's element record, 0xFFFF when its name is missing
constexpr Field<u8, 366> hidden;
constexpr u32 size = 368;
constexpr DataAddr vt_mode{0x004DF2F0, 0x004E5D20};
}  // namespace BeamMode

GUEST_DECLARE2(func_00344E70, 0x00344E70, 0x00349EF0);  // BeamMode constructor
GUEST_DECLARE2(func_00343630, 0x00343630, 0x00348850);  // its destructor
GUEST_DECLARE2(func_00344A90, 0x00344A90, 0x00349B10);  // release of everything it holds
GUEST_DECLARE2(func_00344590, 0x00344590, 0x00349610);  // forwarder to its slot +112
GUEST_DECLARE2(func_00344910, 0x00344910, 0x00349990);  // set hidden (also called by other areas)
GUEST_DECLARE2(func_003445C0, 0x003445C0, 0x00349640);  // element attachment step
GUEST_DECLARE2(func_00344B60, 0x00344B60, 0x00349BE0);  // events
GUEST_DECLARE2(func_003449C0, 0x003449C0, 0x00349A40);  // second event method
GUEST_DECLARE2(func_00344180, 0x00344180, 0x003493A0);  // beam launch
GUEST_DECLARE2(func_00344CF0, 0x00344CF0, 0x00349D70);  // per-frame update
GUEST_DECLARE2(func_003436E0, 0x003436E0, 0x00348900);  // beam step
GUEST_DECLARE2(func_00345220, 0x00345220, 0x0034A2A0);  // BeamModeCompanion constructor
GUEST_DECLARE2(func_00345170, 0x00345170, 0x0034A1F0);  // its draw method
GUEST_DECLARE2(func_00345270, 0x00345270, 0x0034A2F0);  // its table
GUEST_DECLARE2(func_00345280, 0x00345280, 0x0034A300);  // its destructor

// ---- The held-object mode, the three-slot mode's reposition, the spawned-object record ----
// One factory object kept until it finishes. 160 bytes.
namespace HeldObjectMode {
constexpr u32 holder = 144;  // ObjectHolder
constexpr u32 size = 160;
constexpr u32 vt_mode = 0x004DF560;
}  // namespace HeldObjectMode
namespace TripleSlotMode {
constexpr u32 vt_mode = 0x004DF630;
}  // namespace TripleSlotMode
// A factory object with the slot attached to it and its placement. 80 bytes.
namespace SpawnedObjectRecord {
constexpr Field<u32, 0> object;  // class table at +144
constexpr Field<u32, 4> slot;
constexpr Field<s32, 8> sound_a;  // the launch chain's landing sounds
constexpr Field<s32, 12> sound_b;
constexpr u32 matrix = 16;  // Matrix4
constexpr u32 size = 80;
}  // namespace SpawnedObjectRecord

// The default face record that the stage collision queries fill (84 bytes at face; 0x30 bytes of
// scratch); `through` hands the points' addresses through the identity service first.
void modes_f_default_face(GuestContext* ctx, u32 face, u32 scratch, bool through, u32 ra);

GUEST_DECLARE2(func_003477D0, 0x003477D0, 0x0034C850);  // HeldObjectMode constructor
GUEST_DECLARE2(func_00347650, 0x00347650, 0x0034C6D0);  // its destructor
GUEST_DECLARE2(func_00347700, 0x00347700, 0x0034C780);  // release and the base method
GUEST_DECLARE2(func_00347730, 0x00347730, 0x0034C7B0);  // release
GUEST_DECLARE2(func_00347750, 0x00347750, 0x0034C7D0);  // events
GUEST_DECLARE2(func_00347790, 0x00347790, 0x0034C810);  // per-frame step
GUEST_DECLARE2(func_003478D0, 0x003478D0, 0x0034C950);  // HeldObjectCompanion constructor
GUEST_DECLARE2(func_00347820, 0x00347820, 0x0034C8A0);  // its draw method
GUEST_DECLARE2(func_00347920, 0x00347920, 0x0034C9A0);  // its table
GUEST_DECLARE2(func_00347930, 0x00347930, 0x0034C9B0);  // its destructor
GUEST_DECLARE2(func_003479D0, 0x003479D0, 0x0034CA50);  // TripleSlotMode destructor
GUEST_DECLARE2(func_00347A80, 0x00347A80, 0x0034CB00);  // its reposition event
GUEST_DECLARE2(func_00350000, 0x00350000, 0x00355120);  // SpawnedObjectRecord set-up

}  // namespace guest
