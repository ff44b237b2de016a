// The front-end flow's records: the key-track cursor, match side records, the stage flow task,
// its stage entries and its child tasks.
#pragma once
#include "guest/release_layout.h"
#include "guest/save_data/screen_task_record.h"
#include "runtime/guest.h"

namespace guest {

namespace KeyTrackCursor {
constexpr Field<u32, 0> track;
constexpr Field<f32, 4> clock;
constexpr Field<f32, 8> delay;
constexpr Field<u16, 12> index;
constexpr Field<u16, 14> count;
constexpr Field<u16, 16> code;
constexpr u16 no_code = 5;
// The record objects' stand-alone cursor (their record type 101) is a class: 24 bytes with its
// vtable after the fields.
constexpr Field<u32, 20> vtable;
constexpr u32 size = 24;
inline constexpr DataAddr vt_cursor{0x004C9898, 0x004D01C8};
}  // namespace KeyTrackCursor

namespace KeyTrack {
constexpr Field<u32, 8> count;
constexpr Field<u16, 14> bound;
constexpr Field<f32, 24> delay;
constexpr Field<u32, 28> keys;
constexpr u32 header = 32, key_size = 8;
}  // namespace KeyTrack

namespace MatchSideRecord {
constexpr Field<u16, 0> id;
constexpr Field<u16, 2> flag_a;
constexpr Field<u16, 4> flag_b;
constexpr Field<u16, 6> flag_c;
constexpr u32 level_factor = 48;
constexpr u32 size_of = 52;
}  // namespace MatchSideRecord

namespace StageEntry {
constexpr Field<u8, 0> kind;
constexpr Field<u8, 1> flags;  // bit 7: checkpoint
constexpr Field<u16, 2> id;
constexpr Field<u16, 6> match_word;
constexpr u8 scene = 1, battle = 2, notice = 3, prompt = 4, ending = 5;
constexpr u32 size_of = 8;
constexpr u32 level0_table = 0x004109D0;
}  // namespace StageEntry

namespace StageFlowTask {
constexpr Field<u32, 20> vt_items;
constexpr Field<u32, 60> child;
constexpr Field<u32, 64> battle;
constexpr u32 result = 68;  // 34 bytes copied from the BattleState after a battle
constexpr Field<s16, 72> stop_request;
constexpr Field<s32, 128> level;
constexpr Field<s32, 132> index;
constexpr Field<u32, 136> table;
constexpr Field<u8, 140> stop;
constexpr u32 bonuses = 144;  // 8 floats per side, side s at +144 + 32s
constexpr Field<u32, 208> list_0;
constexpr Field<u32, 212> list_1;
constexpr Field<u32, 216> ending_item;
constexpr Field<u32, 36> vt_links;
constexpr Field<u32, 56> vtable;
constexpr u32 size_of = 220;
constexpr u32 vt_main = 0x004DBFF0, vt_items_table = 0x004DBFF8, vt_links_table = 0x004DC004;
}  // namespace StageFlowTask

}  // namespace guest

namespace guest {

// The stage flow's children (menu, notice, prompt) are MenuScreenTasks.

}  // namespace guest

namespace guest {

// A loaded resource package tied to the element set built from it.
namespace PackageElementBinding {
constexpr Field<u16, 0> type;
constexpr Field<u16, 2> count;
constexpr Field<u32, 4> package;
constexpr Field<u8, 8> borrowed;
constexpr Field<u32, 12> holder;  // PackageElementSet, 24 bytes
constexpr u32 size_of = 16;
}  // namespace PackageElementBinding

}  // namespace guest

namespace guest {

// Two pictures shown over a front-end task's content: picture 0 opaque, picture 1 pulsing.
namespace OverlayPair {
constexpr Field<u32, 0> elements;  // two ImageElements of 384 bytes
constexpr Field<u32, 4> textures;  // two TextureImages of 64 bytes
constexpr Field<f32, 8> phase;
constexpr u32 size_of = 12;
}  // namespace OverlayPair

namespace OverlayScreenTask {
constexpr Field<u32, 60> screen;
constexpr Field<u32, 64> pair;
constexpr u32 size_of = 68;
constexpr u32 vt_main = 0x004DC090, vt_items = 0x004DC098, vt_links = 0x004DC0A4;
}  // namespace OverlayScreenTask

// The overlay pair's per-frame pulse, readiness wait and destruction, shared by its owners.
void overlay_pulse(GuestContext* ctx, u32 pair, u32 ra);
bool overlay_ready(GuestContext* ctx, u32 pair, u32 ra);
void overlay_destroy(GuestContext* ctx, u32 pair, u32 ra);
// The owners' common steps: the pair whose address is the word at `field` destroyed and the
// word cleared; the Task at such a word deleted (its slot +44) and the word cleared; a Task's
// three tables stored.
void overlay_drop_at(GuestContext* ctx, u32 field, u32 ra);
void fe_delete_task_at(GuestContext* ctx, u32 field, u32 ra);
// The destructor of a Task that owns a child task and an overlay pair: $a0 the task, $a1 the
// delete flag; the object's tables go back first.
// The owners' last step: once the pictures may go, the 30 fps request off, bit 0 of the system
// flags set, child and pair released and the task ended.
void overlay_owner_finish(GuestContext* ctx, u32 task, u32 child, u32 pair, u32 ra);
void overlay_owner_destruct(GuestContext* ctx, u32 main, u32 items, u32 links, u32 child, u32 pair, u32 ra);

}  // namespace guest

namespace guest {

namespace RandomBattleTask {
constexpr Field<u32, 60> battle;
constexpr Field<u32, 64> pairing;  // a record of the pairing table (guest data)
constexpr Field<u32, 68> pair;
constexpr u32 size_of = 72;
constexpr u32 vt_main = 0x004DC0E0, vt_items = 0x004DC0E8, vt_links = 0x004DC0F4;
}  // namespace RandomBattleTask

}  // namespace guest

namespace guest {

namespace VariantSelectTask {
constexpr Field<f32, 64> rest_y;
constexpr Field<f32, 68> phase;
constexpr Field<u32, 72> mask;
constexpr Field<u32, 76> spare_a;
constexpr Field<u32, 80> buffer;
constexpr Field<u32, 84> packet;
constexpr Field<u32, 88> textures;
constexpr Field<u32, 92> elements;
constexpr Field<u32, 96> background;
constexpr Field<u32, 100> cursor;
constexpr Field<u32, 104> spare_b;
constexpr Field<u32, 108> fade;
constexpr u32 size_of = 112, pictures = 29;
constexpr u32 vt_main = 0x004DC130, vt_items = 0x004DC138, vt_links = 0x004DC144;
}  // namespace VariantSelectTask

namespace SelectionCursor {
constexpr Field<s32, 0> value;
constexpr Field<s32, 4> low;
constexpr Field<s32, 8> high;
constexpr Field<u8, 12> wrap;
}  // namespace SelectionCursor

// The entry (0..6) the variant select's cursor designates, or -1.
s32 variant_entry(GuestContext* ctx, u32 task);

}  // namespace guest

namespace guest {

// The picture side of one movie: a view of the engine with the player, its frame record, the
// upload into a texture and the sprite that draws it (the European layout).
namespace MovieObject {
constexpr Field<u32, 4> vtable;
constexpr Field<u32, 8> children;  // the view's PointerArray
constexpr Field<u8, 36> drawing;
constexpr Field<u32, 44> attachment;
constexpr Field<u32, 64> file_name;
constexpr Field<u32, 68> player;
constexpr Field<u32, 72> frame;
constexpr Field<u32, 76> upload;
constexpr Field<u32, 80> picture;
constexpr Field<u32, 84> sprite;
constexpr Field<u32, 88> texture;
constexpr u32 colour = 92;  // R, G, B, A bytes
constexpr Field<s32, 96> pictures;
constexpr Field<u8, 100> paused;
constexpr Field<u8, 101> fading;
constexpr Field<u32, 104> work;
constexpr Field<u8, 108> started;
constexpr u32 size_of = 112;
// The Japanese object (128 bytes) keeps a volume factor at +104 and the two fields after it.
constexpr Field<f32, 104> volume_jp;
KV_INLINE u32 work_at(u32 o) { return o + rel(104u, 108u); }
KV_INLINE u32 started_at(u32 o) { return o + rel(108u, 112u); }
constexpr u32 vt_movie = 0x004DC180;
}  // namespace MovieObject

}  // namespace guest

namespace guest {

// An engine thread that runs one movie's commands, one at a time, on a guest thread of its own.
namespace MovieThread {
constexpr u32 interfaces = 144;  // seven command interfaces, one vtable pointer each
constexpr Field<u32, 172> release_record;
constexpr Field<u32, 176> movie;
constexpr Field<u32, 180> file_name;
constexpr Field<u8, 184> started;
constexpr Field<u8, 185> busy;
constexpr u32 size_of = 192;
}  // namespace MovieThread

}  // namespace guest
