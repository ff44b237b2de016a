// The play modes' shared records and steps: the ladder, survival and time-trial modes are Tasks
// that run one child at a time (select, scenes, battles, notices) and copy each battle's result.
#pragma once
#include "guest/character_select/selection_record.h"
#include "guest/frame_core/frame_core.h"
#include "guest/option_classes/match_record.h"
#include "runtime/guest.h"

namespace guest {

// One position of a ladder table: 8 bytes.
namespace LadderRecord {
constexpr Field<u8, 0> kind;  // 0 end, 1 scene, 2 battle, 3 notice, 4 closing task, 5 window
constexpr Field<u8, 1> flags;  // bit 0 the player's side, bit 1 the opponent's is a fighter list
constexpr Field<u16, 2> first;   // scene id, or the player's character / fighter list
constexpr Field<u16, 4> second;  // the opponent's character / fighter list
constexpr Field<u16, 6> stage;
constexpr u32 size = 8;
}  // namespace LadderRecord

// The 34 bytes of a battle's result block, as the modes keep them.
namespace BattleResult {
constexpr Field<s16, 4> winner;  // 0 the player's side, 1 the opponent, -1 none
constexpr Field<u8, 7> retry;
constexpr Field<f32, 12> match_time;
constexpr Field<u8, 16> skip;
constexpr Field<u16, 18> wins;
constexpr Field<u16, 20> carried;
constexpr Field<f32, 24> life;
constexpr Field<u8, 28> milestone;
}  // namespace BattleResult

// The fields the three modes share (PlayMode offsets), as the ladder mode lays them out.
namespace PlayMode {
constexpr Field<u32, 60> child;
constexpr Field<u32, 64> battle;
constexpr u32 result = 68;
constexpr Field<s32, 104> select_mode;
constexpr Field<s32, 108> character;
constexpr Field<s32, 112> select_option;
constexpr Field<s32, 116> selection;
constexpr Field<s32, 120> word120;
constexpr Field<s32, 124> stage;
}  // namespace PlayMode

// The shared steps; each returns nothing and moves the step word as the mode's table says.
void play_mode_release_child(GuestContext* ctx, u32 mode, u32 ra);
bool play_mode_child_ended(GuestContext* ctx, u32 mode);
void play_mode_select_start(GuestContext* ctx, u32 mode, u32 ra);
// The select wait: true with the choice stored when confirmed; the step is 0xFF00 otherwise.
bool play_mode_select_wait(GuestContext* ctx, u32 mode, bool* ended, u32 ra);
void play_mode_scene_start(GuestContext* ctx, u32 mode, u32 id, bool channel, u32 ra);
// The same for the survival mode: the first screen gets the player's character and stage.
void play_mode_scene_start_with(GuestContext* ctx, u32 mode, u32 id, bool channel, u32 ra);
// The scene wait and follow-on (0x601, 0x602): true once the chain is over.
bool play_mode_scene_step(GuestContext* ctx, u32 mode, bool channel, u32 ra);
void play_mode_battle_launch(GuestContext* ctx, u32 mode, u32 match, u32 ra);
bool play_mode_battle_copy(GuestContext* ctx, u32 mode);
bool play_mode_battle_release(GuestContext* ctx, u32 mode, u32 ra);
u32 play_mode_menu_task(GuestContext* ctx, u32 bytes, const DataAddr (&vt)[3], const char* what, u32 ra);
// The notice task (100 bytes) made the mode's child and added under it.
u32 play_mode_notice_start(GuestContext* ctx, u32 mode, u32 ra);
void play_mode_closing_start(GuestContext* ctx, u32 mode, u32 ra);
// The destructor the three modes share: their tables back, the Task destructor, the free.
u32 play_mode_destroy(GuestContext* ctx, u32 mode, u32 flags, const u32 (&vt)[3], u32 ra);
// A match record on the caller's frame: both side records cleared and the options applied; the
// side records' common fields (fill 0 for the player, 1 for the computer).
void play_mode_match_init(GuestContext* ctx, u32 match, u32 ra);
void play_mode_side(GuestContext* ctx, u32 side, u16 character, u16 fill, u16 flag);
// The two result tasks of the survival and time-trial modes (steps 0x800 and 0x802).
void play_mode_first_result(GuestContext* ctx, u32 mode, u32 code, u32 rank, u32 count, f32 total, u32 ra);
void play_mode_second_result(GuestContext* ctx, u32 mode, u32 code, u32 rank, u32 ra);
u32 play_mode_alloc(GuestContext* ctx, u32 bytes, const char* what, u32 ra);

GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00100430);     // array release
GUEST_DECLARE(func_0013A470);  // add a child task
GUEST_DECLARE(func_00139AB0);  // end a task
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE2(func_002DA940, 0x002DA940, 0x002DDFF0);  // unlock an entry

}  // namespace guest
