// The chain modes: two chains of up to 100 linked model elements and an end piece each, hung from
// anchor nodes of the owner's model, free (stepped through a point table) or pulled straight
// along a path of 23 nodes.
#pragma once
#include "guest/element2d/element_list.h"
#include "guest/element2d/static_model_element.h"
#include "guest/mode_manager/mode_manager.h"
#include "guest/modes_d/placed_effect_record.h"
#include "guest/modes_f/modes_f.h"
#include "runtime/guest.h"

namespace guest {

// A Vector4 written component by component, and a run of words copied.
KV_INLINE void modes_f_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}
KV_INLINE void modes_f_words(GuestContext* ctx, u32 to, u32 from, u32 bytes) {
    for (u32 k = 0; k < bytes; k += 4) st<u32>(ctx, to + k, ld<u32>(ctx, from + k));  // no poll: a few words
}

namespace ChainModeBase {
constexpr Field<u16, 144> reset_a;  // owner node indices restored by the reset, 0xFFFF for none
constexpr Field<u16, 146> reset_b;
constexpr u32 file = 148;  // ArchiveFile
constexpr Field<u32, 168> buffer;
constexpr Field<u8, 172> hidden;
constexpr u32 model = 176;       // ModelElement
constexpr u32 links = 944;       // ModelElement[200]: chain ch from 100 * ch
constexpr u32 ends = 154544;     // ModelElement[2]
constexpr u32 tables = 156080;   // TransformChainTable[2], 12 bytes each
constexpr u32 anchors = 156104;  // u16[2]
constexpr u32 paths = 156108;    // u16[2][23]
constexpr u32 lengths = 156200;  // f32[2]
constexpr u32 end_positions = 156208;  // Vector4[2]
constexpr u32 size = 156240;
constexpr u32 element_size = 768, link_count = 100, path_count = 23, table_size = 12;
constexpr u32 vt_base = 0x004DF850;
}  // namespace ChainModeBase

namespace ChainMode {
constexpr u32 holders = 156240;  // two ObjectHolders
constexpr u32 size = 156256;
inline constexpr DataAddr vt_mode{0x004DF7D0, 0x004E6200};
}  // namespace ChainMode

// The per-chain members of a chain mode (from the release's member base).
KV_INLINE u32 chain_link(u32 mode, u32 ch, u32 k) {
    return GameMode::members(mode) + ChainModeBase::links + ChainModeBase::element_size * (ChainModeBase::link_count * ch + k);
}
KV_INLINE u32 chain_end(u32 mode, u32 ch) { return GameMode::members(mode) + ChainModeBase::ends + ChainModeBase::element_size * ch; }
KV_INLINE u32 chain_table(u32 mode, u32 ch) { return GameMode::members(mode) + ChainModeBase::tables + ChainModeBase::table_size * ch; }
KV_INLINE u32 chain_length(u32 mode, u32 ch) { return GameMode::members(mode) + ChainModeBase::lengths + 4 * ch; }
KV_INLINE u32 chain_anchor(u32 mode, u32 ch) { return GameMode::members(mode) + ChainModeBase::anchors + 2 * ch; }
KV_INLINE u32 chain_path(u32 mode, u32 ch, u32 k) { return GameMode::members(mode) + ChainModeBase::paths + 46 * ch + 2 * k; }
KV_INLINE u32 chain_end_position(u32 mode, u32 ch) { return GameMode::members(mode) + ChainModeBase::end_positions + 16 * ch; }
KV_INLINE u32 chain_holder(u32 mode, u32 h) { return GameMode::members(mode) + ChainMode::holders + 8 * h; }

GUEST_DECLARE2(func_00349E80, 0x00349E80, 0x0034EF00);  // lay a free chain
GUEST_DECLARE2(func_0034A510, 0x0034A510, 0x0034F590);  // lay a straight chain
GUEST_DECLARE2(func_0034ACA0, 0x0034ACA0, 0x0034FD20);  // place an end piece
GUEST_DECLARE2(func_0034A3A0, 0x0034A3A0, 0x0034F420);  // clamp and ease the lengths
GUEST_DECLARE2(func_0034AEA0, 0x0034AEA0, 0x0034FF20);  // the chain update
GUEST_DECLARE2(func_00349BA0, 0x00349BA0, 0x0034EC20);  // the chain mode's per-frame method
GUEST_DECLARE_EU(func_00349960);  // floor snap of a node
GUEST_DECLARE2(func_0034B6D0, 0x0034B6D0, 0x00350750);  // build from the loaded file

}  // namespace guest

namespace guest {

// The launch chain mode: the chain mode and a launch group (156368 bytes).
namespace LaunchChainMode {
constexpr u32 group = ChainMode::size;
constexpr u32 size = 156368;
constexpr DataAddr vt_mode{0x004DFB50, 0x004E6580};
inline constexpr DataAddr entry_count{0x004B4030, 0x004BA880};  // u16 word of the executable's data
}  // namespace LaunchChainMode

// A run of launches from a placement, with their flights and landings (112 bytes).
namespace LaunchGroup {
constexpr Field<s32, 0> state;  // 0 idle, 1 launching, 2 landing
constexpr u32 placement = 16;   // Matrix4
constexpr Field<u32, 80> entries;  // LaunchEntry array
constexpr Field<u32, 84> records;  // SpawnedObjectRecord array, one landing per entry
constexpr Field<s32, 88> count;
constexpr Field<f32, 92> elapsed;
constexpr Field<f32, 96> timer;
constexpr Field<s32, 100> launched;
constexpr Field<u16, 104> launch_id;
constexpr Field<u16, 106> landing_id;
}  // namespace LaunchGroup

namespace LaunchEntry {
constexpr u32 heading = 0, velocity = 64, position = 80;
constexpr Field<u32, 96> slot;
constexpr Field<u32, 100> object;
constexpr Field<s32, 104> sound_a;
constexpr Field<s32, 108> sound_b;
constexpr Field<u8, 112> landed;
constexpr u32 size = 128;
}  // namespace LaunchEntry

GUEST_DECLARE2(func_00349C20, 0x00349C20, 0x0034ECA0);  // ChainMode constructor
GUEST_DECLARE2(func_00349CB0, 0x00349CB0, 0x0034ED30);  // ChainModeBase destructor
GUEST_DECLARE2(func_0034FC40, 0x0034FC40, 0x00354D00);  // launch group set-up
GUEST_DECLARE2(func_0034FE30, 0x0034FE30, 0x00354F00);  // LaunchEntry constructor
GUEST_DECLARE2(func_0034FDF0, 0x0034FDF0, 0x00354EB0);  // landing record (SpawnedObjectRecord) constructor
GUEST_DECLARE2(func_0034F630, 0x0034F630, 0x003546F0);  // launch group frame step
GUEST_DECLARE2(func_003504F0, 0x003504F0, 0x00355620);  // launch
GUEST_DECLARE2(func_00350270, 0x00350270, 0x003553A0);  // flight step
GUEST_DECLARE2(func_0034FEA0, 0x0034FEA0, 0x00354F70);  // landing-record step
GUEST_DECLARE2(func_0034F9A0, 0x0034F9A0, 0x00354A60);  // land all
GUEST_DECLARE2(func_0034FAE0, 0x0034FAE0, 0x00354BA0);  // restart
GUEST_DECLARE_EU(func_0034D580);  // hit sequence step

}  // namespace guest

namespace guest {

// The type-id remap every mode class of this family carries over its own table of at most 711
// {u16 key, u16 value} pairs: the value of the first key equal to the id's low half, or the id
// unchanged (a key of 0 ends the table).
u32 modes_f_remap(GuestContext* ctx, u32 table, u32 id);
// An event code folded onto the base class's by a table of {own code, base code}; true when it was.
bool modes_f_fold(u32& code, const u32 (*folds)[2], u32 count);

// The effect-record mode: the 1248-byte mode of game-mode classes D with an effect record of
// its own (1376 bytes).
namespace EffectRecordMode {
constexpr u32 record = 1248;  // PlacedEffectRecord
constexpr u32 size = 1376;
constexpr u32 vt_mode = 0x004DF950, vt_base = 0x004DEE10;
}  // namespace EffectRecordMode


// The hit-sequence mode: the transition mode with a timed hit sequence on a target and a held
// effect on its own fighter (480 bytes).
namespace HitSequenceMode {
constexpr u32 sequence = 368;  // HitSequence
constexpr Field<f32, 464> held_timer;
constexpr Field<u32, 468> held;
constexpr u32 size = 480;
constexpr u32 vt_mode = 0x004DF9D0, vt_base = 0x004DEE90;
}  // namespace HitSequenceMode

namespace HitSequence {
constexpr Field<f32, 0> elapsed;
constexpr Field<u32, 4> owner;
constexpr Field<u32, 8> source;
constexpr Field<u32, 12> target;
constexpr u32 matrix = 16;
constexpr Field<u32, 80> cues;
}  // namespace HitSequence

}  // namespace guest

namespace guest {

// The emitter effect-record mode: the volley mode of game-mode classes B with an effect record of
// its own (3472 bytes).
namespace EmitterEffectMode {
constexpr u32 record = 3344;  // PlacedEffectRecord
constexpr u32 size = 3472;
constexpr DataAddr vt_mode{0x004DFA50, 0x004E6480};
constexpr u32 vt_base = 0x004DE8A0;
}  // namespace EmitterEffectMode

GUEST_DECLARE2(func_0034DC00, 0x0034DC00, 0x00352C80);  // effect record step
GUEST_DECLARE2(func_0034EA40, 0x0034EA40, 0x00353B00);  // effect record start

}  // namespace guest

namespace guest {

// A projectile a mode flies from its owner along the owner's facing (144 bytes).
namespace ModeProjectile {
constexpr Field<u8, 0> active;
constexpr Field<u8, 1> byte1;  // cleared by the constructors, read by nobody
constexpr Field<f32, 4> timer;
constexpr Field<u32, 8> object;
constexpr Field<u32, 12> owner;
constexpr u32 orientation = 16, start = 80, direction = 96;  // Matrix4, Vector4, Vector4
constexpr Field<u32, 112> slot;
constexpr Field<u16, 116> type;
constexpr Field<f32, 120> height;
constexpr Field<u32, 124> sound_a;
constexpr Field<u32, 128> sound_b;
constexpr Field<u32, 132> vptr;
constexpr u32 size = 144;
constexpr u32 vt_record = 0x004DE308;
}  // namespace ModeProjectile

// A row of ten objects a mode places in front of its owner (8 bytes).
namespace ModeObjectRow {
constexpr Field<u16, 0> first;
constexpr Field<u16, 2> other;
constexpr Field<u32, 4> code;
constexpr u32 size = 8;
}  // namespace ModeObjectRow

GUEST_DECLARE_EU(func_0034C6D0);  // projectile stop
// The projectile stop, which some modes' methods carry inline: slot and object let go, idle.
void mode_projectile_stop(GuestContext* ctx, u32 projectile, u32 ra);

}  // namespace guest

namespace guest {

// The shot mode: a GameMode with a projectile, an object row, a held object and a node (320 bytes).
namespace ShotMode {
constexpr u32 projectile = 144;  // ModeProjectile
constexpr u32 row = 288;         // ModeObjectRow
constexpr u32 holder = 296;      // ObjectHolder
constexpr Field<u16, 304> node;
constexpr u32 size = 320;
constexpr u32 vt_mode = 0x004DF8D0;
}  // namespace ShotMode

}  // namespace guest

namespace guest {

// The pulse-emitter mode: a GameMode with three emitter entries (336 bytes).
namespace PulseEmitterMode {
constexpr u32 entries = 144;
constexpr u32 size = 336;
constexpr u32 vt_mode = 0x004DF630;
}  // namespace PulseEmitterMode

namespace PulseEmitterEntry {
constexpr Field<u8, 0> active;
constexpr Field<u8, 1> phase;  // 0 waiting, 1 pulsing
constexpr Field<f32, 4> wait;
constexpr Field<f32, 8> pulse;
constexpr Field<s32, 12> count;
constexpr u32 position = 16;  // Vector4
constexpr Field<u32, 32> manager;
constexpr u32 objects = 36;  // three pointers
constexpr Field<u32, 48> slot;
constexpr u32 size = 64;
}  // namespace PulseEmitterEntry

GUEST_DECLARE_EU(func_003483B0);  // pulse-emitter entry step
GUEST_DECLARE_EU(func_003488A0);  // pulse-emitter entry start

}  // namespace guest

namespace guest {

// The attached-effect mode: the 384-byte mode of game-mode classes A with an effect list that
// follows the fighter's anchor (1744 bytes).
namespace AttachedEffectMode {
constexpr u32 list = 384;  // AttachedEffectList, 1360 bytes
constexpr u32 size = 1744;
constexpr u32 vt_mode = 0x004DFAD0, vt_base = 0x004DE290;
}  // namespace AttachedEffectMode

GUEST_DECLARE_EU(func_0034F4F0);  // AttachedEffectList constructor

}  // namespace guest
