// The statistics area's menu screens: the records they share and the functions their files call
// across the folder.
#pragma once
#include "guest/menu_widgets/menu_widgets.h"
#include "guest/save_data/save_data.h"
#include "guest/save_data/screen_task_record.h"
#include "guest/release_layout.h"
#include "guest/root_object/clock_tree.h"
#include "runtime/guest.h"

namespace guest {

// The Task base of the menu screens: a list of child widget tasks it owns, a result word, and
// three members it owns or only borrows by the bits at +84.

// The members the ownership bits give the screen, each deleted through its slot +8 and cleared.
void menu_screen_release_owned(GuestContext* ctx, u32 task, u32 ra);

// The unlock notice task over it (the scene stage's menu stage is one too).
inline constexpr TaskTables k_unlock_notice_eu{0x004E0440, 0x004E0448, 0x004E0454};
inline constexpr TaskTables k_unlock_notice_jp{0x004E6EC0, 0x004E6EC8, 0x004E6ED4};

// The turning 3D backdrop behind a menu screen.
namespace BackdropTask {
constexpr Field<u32, 60> layout;  // BackdropLayout
constexpr Field<s32, 64> preset;
constexpr Field<f32, 68> angle;  // degrees
constexpr Field<u8, 72> close;
constexpr Field<u32, 76> packets;
constexpr Field<u32, 80> view;  // LayoutView, table at its +176
constexpr u32 size = 84;
constexpr u32 step_ready = 0xFF, step_start = 0x200, step_running = 0x201;
constexpr u32 step_close = 0xFF00, step_closing = 0xFF01;
}  // namespace BackdropTask

// The loader of a screen's text package: a BaseObject with its own table.
namespace TextPackageLoader {
constexpr Field<u32, 8> vptr;
constexpr Field<u32, 16> packets;
constexpr Field<u32, 20> package;
constexpr Field<u32, 24> record;
constexpr u32 size = 28;
}  // namespace TextPackageLoader

// ---- The save prompt and the choice list: the members they build and release alike ----

// The save prompt: a MenuScreenTask with the backdrop, the memory-card flow and the unlock notices
// it runs under itself.
namespace SavePromptTask {
constexpr Field<u32, 88> view;      // BackdropView, table at its +176
constexpr Field<u32, 92> backdrop;  // BackdropTask
constexpr Field<u32, 96> flow;      // MemcardFlowTask while the save runs
constexpr Field<u8, 100> ask_final;
constexpr Field<u32, 104> notice;  // UnlockNoticeTask while it runs
constexpr u32 size = 108;
}  // namespace SavePromptTask

// The choice list: its +88 and +92 are the save prompt's.
namespace ChoiceListTask {
constexpr Field<u32, 96> creator;
constexpr Field<u32, 100> owned;  // a Task the release deletes
constexpr u32 size = 104;
}  // namespace ChoiceListTask

// The menus read both controllers in the European release, the first in the Japanese one.
KV_INLINE u32 menu_pad_port() { return (u32)rel(0xFFFFFFFFu, 0); }
// Widget slot i of the screen (0 when the screen has no widget array); stores skip a missing array.
u32 menu_widget(GuestContext* ctx, u32 task, u32 i);
void menu_set_widget(GuestContext* ctx, u32 task, u32 i, u32 w);
// A widget's "finished" query; a missing widget counts as closed.
bool menu_widget_finished(GuestContext* ctx, u32 w, u32 ra);
// Deletes widget slot i (when there is one) and clears the slot.
void menu_drop_widget(GuestContext* ctx, u32 task, u32 i, u32 ra);
// The layout's draw part the screen's widgets are shown in (0 without a layout).
u32 menu_shown_part(GuestContext* ctx, u32 task);
// Entry k of the screen's text package (1: the message block, 0: the window's second block);
// 0 when the screen has no loader.
u32 menu_screen_text_block(GuestContext* ctx, u32 task, u32 k);
// The text of message m of the message block (0 without a loader).
u32 menu_screen_message(GuestContext* ctx, u32 task, u32 m);
// Allocates and builds a MessageListWidget; 0 when the heap has no room.
u32 menu_message_list(GuestContext* ctx, u32 ra);
// Allocates and builds a YesNoWidget; 0 when the heap has no room.
u32 menu_yes_no_widget(GuestContext* ctx, u32 ra);
// A window's rows from `count` messages of the message block, read from `port`.
void menu_window_rows(GuestContext* ctx, u32 task, u32 window, u32 first, u32 count, u32 port, u32 a6, u32 rows,
                      u32 ra);
// Every row of a window: bit 0 of its flags off, bit 1 on, then its slot +36.
void menu_window_row_flags(GuestContext* ctx, u32 window, u32 ra);
// The BackdropTask's constructor stores, which its creators also make inline.
void backdrop_task_construct(GuestContext* ctx, u32 task, u32 ra);
// Steps 0 to 2 of the save prompt and the choice list: the members built (step 0), then the
// waits for the backdrop and the loader; true when both are ready and the screen's own first step
// may follow in the same call.
bool menu_screen_members_step(GuestContext* ctx, u32 task, u32 ra);
// The unlock notices as a child task over the screen's own members, stored at task + field
// (0 when the heap has no room).
u32 menu_screen_start_notices(GuestContext* ctx, u32 task, u32 field, u32 ra);
// Steps 0xFF00 and 0xFF01: close the backdrop, wait until all is idle, release, end the task;
// `extra` is the offset of one more owned Task deleted after the backdrop (0: none).
void menu_screen_members_release(GuestContext* ctx, u32 task, u32 extra, u32 ra);
// The position and size slots of a widget take a vector on the caller's stack.
void menu_widget_vector(GuestContext* ctx, u32 widget, u32 slot, u32 vec, f32 x, f32 y, f32 z, f32 w, u32 ra);

// ---- The Japanese records screen ----

// The records screen's members as one block (at +60 of its task).
namespace RecordsBoard {
constexpr Field<u32, 0> loader;  // BaseObject, table at its +8
constexpr Field<u32, 4> owners;  // six sprite owners of 160 bytes, an array with its header
constexpr Field<u32, 8> view;    // LayoutView, table at its +176
constexpr Field<u8, 12> owns_view;
constexpr Field<s32, 16> kind;  // 3 counts, 4 times
constexpr Field<s32, 20> highlight;
constexpr Field<s32, 24> parameter;  // handed to the companion
constexpr u32 size = 28;
}  // namespace RecordsBoard

namespace RecordsScreenTask {
constexpr Field<u32, 88> companion;  // a Task, 0 when none
constexpr Field<f32, 92> clock;      // the timeline, in frames
constexpr Field<s32, 96> next;       // the next timeline record
constexpr u32 size = 100;
}  // namespace RecordsScreenTask

// A LayoutView over the whole screen with its packet record, stored at view_at (0 when the heap
// has no room), the made-here flag at flag_at set.
u32 records_make_view(GuestContext* ctx, u32 view_at, u32 flag_at, u32 ra);
// The records screens' companion task (0 when the heap has no room), not yet added as a child.
u32 records_companion_build(GuestContext* ctx, u32 ra);
// The board's steps, shared by the records screen and the records show (both keep the board at
// +60, the companion at +88, the timeline clock at +92 and the next record at +96).
void records_board_start(GuestContext* ctx, u32 task, u32 ra);  // companion and loader
bool records_companion_ready(GuestContext* ctx, u32 task);
bool records_loader_ready(GuestContext* ctx, u32 task, u32 ra);
void records_board_build(GuestContext* ctx, u32 task, u32 ra);  // rows, attached, clock at 0
enum class RecordsTimeline { running, ended, confirmed };
RecordsTimeline records_board_timeline(GuestContext* ctx, u32 task, f32 dt, bool read_confirm, u32 ra);
void records_board_final_places(GuestContext* ctx, u32 task, u32 ra);
bool records_board_fade(GuestContext* ctx, u32 task, f32 dt, u32 ra);  // true once owner 0 has faded
void records_board_leave(GuestContext* ctx, u32 task, u32 ra);
bool records_board_gone(GuestContext* ctx, u32 task, u32 ra);
void records_board_step(GuestContext* ctx, u32 task, f32 dt, u32 ra);
void records_board_delete_owners(GuestContext* ctx, u32 board, u32 ra);
// A new board: no loader, owners or view.
void records_board_clear(GuestContext* ctx, u32 board);
// The owners, the loader and (when the board made it) the view, each cleared.
void records_board_release(GuestContext* ctx, u32 board, u32 ra);
void records_companion_release(GuestContext* ctx, u32 task, u32 ra);

// A time in frames as whole milliseconds, the way the Japanese program converts it: from 2^31 up
// through the offset form, below by a saturating truncation (negative counts keep their
// two's-complement bits).
u32 time_milliseconds(f32 frames);

}  // namespace guest

// ---- Battle statistics, rating, camera shake and the ranking screens ---------------------------
namespace guest {

// The per-fighter statistics record (embedded in the Fighter); counters are u16, sums floats.
namespace BattleStats {
constexpr Field<u8, 0> enabled;
constexpr Field<u32, 4> vptr;
constexpr Field<f32, 8> gauge;
constexpr Field<u16, 12> clean_hits;
constexpr Field<u16, 14> answered_hits;
constexpr Field<u16, 16> best_series;
constexpr Field<f32, 20> damage_taken;
constexpr Field<u16, 24> fighter_value;
constexpr Field<u16, 26> clean_taken;
constexpr Field<u16, 28> guarded;
constexpr Field<u16, 30> reacted;
constexpr Field<u16, 32> opponent_attacks;
constexpr Field<u16, 34> finish_class;
constexpr Field<f32, 36> charge_gain;
constexpr Field<f32, 40> first_situation;
constexpr Field<f32, 44> second_situation;
constexpr Field<u16, 48> second_actions;
constexpr Field<u16, 50> first_actions;
constexpr Field<f32, 52> state5_time;
constexpr Field<f32, 56> other_time;
constexpr u32 size = 60;
}  // namespace BattleStats

// The grades the rating writes for the results task.
namespace BattleRating {
constexpr Field<u32, 0> overall;
constexpr Field<u32, 4> category1;
constexpr Field<u32, 8> category2;
constexpr Field<u32, 12> category3;
constexpr Field<u32, 16> time_ms;
constexpr Field<u8, 20> timed;
}  // namespace BattleRating

// The battle camera's shake: the offset's size and the share of it lost per unit of step.
namespace CameraShake {
constexpr Field<f32, 0> amplitude;
constexpr Field<f32, 4> decay;
}  // namespace CameraShake

// The battle choice's picture child: three pictures of the picture package and the sprite that
// shows one of them. A PhaseTask with a RootObject part at +64.
namespace ChoicePictureTask {
constexpr Field<u16, 0> step;
constexpr Field<u16, 60> phase;
constexpr u32 root = 64;
constexpr Field<s32, 64> draw_state;
constexpr Field<u8, 72> draw_hidden;
constexpr Field<s32, 76> draw_stamp;
constexpr Field<u32, 80> root_vptr;
constexpr Field<u32, 84> pictures;  // three TextureImages
constexpr Field<u32, 88> sprite;    // AnimatedElement
constexpr u32 size = 92;
constexpr u32 vt_main = 0x004E0360, vt_second = 0x004E0368, vt_third = 0x004E0374, vt_root = 0x004E03B8;
}  // namespace ChoicePictureTask

// Slots of the main table shared by the Task subclasses here.
constexpr u32 k_task_slot_set_step = 80, k_task_slot_set_phase = 84;

// The current variant of the resource files (u16, gp-30348).

// The battle choice's reaction child: poses, a voice and a text for the fighter. A PhaseTask with
// a RootObject part at +64 and a key-track cursor at +96.
namespace FighterReactionTask {
constexpr Field<u16, 0> step;
constexpr Field<u16, 60> phase;
constexpr u32 root = 64;
constexpr Field<s32, 64> draw_state;
constexpr Field<u8, 72> draw_hidden;
constexpr Field<s32, 76> draw_stamp;
constexpr Field<u32, 80> root_vptr;
constexpr Field<u32, 84> fighter;
constexpr Field<s32, 88> channel;  // -1 = none
constexpr Field<u32, 92> text;     // 848-byte text object
constexpr u32 cursor = 96;         // KeyTrackCursor
constexpr Field<u32, 116> cursor_vptr;
constexpr Field<u8, 120> track_bound;
constexpr Field<f32, 124> rect_left;
constexpr Field<f32, 128> rect_top;
constexpr Field<f32, 132> rect_right;
constexpr Field<f32, 136> rect_bottom;
constexpr Field<f32, 140> fade_time;
constexpr Field<f32, 144> speed;
constexpr Field<s32, 148> kind;
constexpr Field<u8, 152> gauge_cleared;
constexpr Field<f32, 156> gauge_time;
constexpr u32 size = 160;
constexpr u32 vt_main = 0x004E02D0, vt_second = 0x004E02D8, vt_third = 0x004E02E4, vt_root = 0x004E0328;
}  // namespace FighterReactionTask

// The PhaseTask tables a subclass's destructor hands back to.

// The battle choice's camera: three shots over the battle camera's view record, by its step.
namespace ChoiceCameraTask {
constexpr Field<u16, 0> step;
constexpr Field<u16, 60> phase;
constexpr Field<u32, 64> view;  // the view record: Matrix4 pointer, eye +16, look-at +32, roll +48
constexpr Field<u32, 68> fighter;
constexpr Field<f32, 72> distance;  // the orbit's path parameter, the pull-back's distance
constexpr Field<f32, 76> timer;
constexpr Field<u16, 80> segment;  // 0xFFFF: the segments are to be filled
constexpr u32 segments = 96;       // two CameraPathSegments
constexpr Field<u8, 256> pulling_back;
constexpr u32 eye = 272, look = 288;  // Vector4
constexpr u32 size = 304;
constexpr u16 refill = 0xFFFF;
constexpr u32 vt_main = 0x004E0270, vt_second = 0x004E0278, vt_third = 0x004E0284;
}  // namespace ChoiceCameraTask

// A cubic Bezier segment of the camera's orbit: four points and the count in use.
namespace CameraPathSegment {
constexpr u32 points = 0;
constexpr Field<u16, 64> count;
constexpr u32 size = 80;
}  // namespace CameraPathSegment

// The battle's two-item choice: a PhaseTask that owns its fade, its resource table, the menu
// widget and three child tasks (pictures, fighter reaction, camera).
namespace BattleChoiceTask {
constexpr Field<u16, 0> step;
constexpr Field<s32, 48> state;
constexpr Field<u16, 60> phase;
constexpr Field<u32, 64> fade;  // its own ScreenFade
constexpr Field<u32, 68> fighter;
constexpr Field<u32, 72> stage;
constexpr Field<u32, 76> value;
constexpr Field<u32, 80> scene;
constexpr Field<u32, 84> resources;  // ResourceTable: 0 the text package, 1 the picture package
constexpr Field<u32, 88> widget;     // ModeMenuWidget
constexpr Field<u32, 92> pictures;   // ChoicePictureTask
constexpr Field<u32, 96> reaction;   // FighterReactionTask
constexpr Field<u32, 100> camera;    // ChoiceCameraTask
constexpr Field<u32, 104> event;     // NovaburstEvent
constexpr Field<s32, 108> result;    // 0 none, 1 first item, 2 second item
constexpr Field<s32, 112> channel;   // its own stream channel; negative = none
constexpr Field<s32, 116> shown_cursor;
constexpr Field<f32, 120> timer;
constexpr Field<u8, 124> flags_were_set;
constexpr u32 size = 128;
constexpr u32 vt_main = 0x004E0210, vt_second = 0x004E0218, vt_third = 0x004E0224;
}  // namespace BattleChoiceTask

// The art holders of the ranking screens and the screen image's holder: BaseObjects that load
// one file into a resource slot and hand out its frame table or picture through +24.
namespace ArtHolder {
constexpr Field<u32, 0> slots;
constexpr Field<s32, 4> slot_count;
constexpr Field<u32, 8> vptr;
constexpr Field<u32, 16> render;
constexpr Field<u32, 24> record;  // 8 bytes: its first word the loaded table
constexpr Field<s32, 28> id;      // the portrait's character, the image's number
constexpr u32 size = 28, size_with_id = 32;
constexpr u32 slot_delete = 8, slot_busy = 16, slot_load = 24;
constexpr u32 vt_ranking = 0x004E0080, vt_record = 0x004E00F0, vt_list = 0x004E0180, vt_portrait = 0x004E0160,
              vt_image = 0x004E01F0;
}  // namespace ArtHolder

// The picture child of the ranking screens: a Task with a textured element at +64 that fades a
// picture in, holds it and fades it out.
namespace ScreenImageTask {
constexpr Field<u16, 0> step;
constexpr Field<u32, 60> holder;
constexpr u32 element = 64;
constexpr Field<u32, 72> element_vptr;
constexpr Field<u32, 76> element_root;
constexpr Field<f32, 96> x;
constexpr Field<f32, 100> y;
constexpr Field<u32, 224> texture;
constexpr Field<f32, 228> width;
constexpr Field<f32, 232> height;
constexpr Field<f32, 236> tex_left;
constexpr Field<f32, 240> tex_top;
constexpr Field<f32, 244> tex_right;
constexpr Field<f32, 248> tex_bottom;
constexpr u32 colour = 256;
constexpr Field<f32, 268> alpha;
constexpr Field<u8, 448> close;
constexpr Field<u32, 452> view;  // ScreenLayoutView
constexpr Field<s32, 456> image;
constexpr u32 size = 464;
constexpr u32 vt_main = 0x004E01A0, vt_second = 0x004E01A8, vt_third = 0x004E01B4;
constexpr u32 step_shown = 256, step_close = 512, step_fading_out = 513, step_detach = 0xFF00, step_closing = 0xFF01;
}  // namespace ScreenImageTask

// The view of the ranking screens: a LayoutView with a render-packet record it may own.
namespace ScreenLayoutView {
constexpr Field<u32, 176> vptr;
constexpr Field<u32, 196> vptr2;
constexpr u32 part = 192, element = 672, transform = 784;
constexpr Field<u32, 928> owns;  // bit 0: the render-packet record is the view's
constexpr Field<u32, 932> packets;
constexpr u32 size = 944;
constexpr u32 vt_main = 0x004E0040, vt_part = 0x004E0050;
}  // namespace ScreenLayoutView

// A this-adjusting entry: the object from its sub-object, then the target with all else as it is.
KV_INLINE void statistics_adjusted(GuestContext* ctx, u32 by, GuestFunction target) {
    set_reg(ctx, A0, arg<0>(ctx) - by);
    jump(ctx, target);
}

// The ranking screen family: three Tasks with a view, a picture child, art holders and an array
// of SpriteOwners, the same fields in the same roles at their own offsets.
namespace RankingScreen {
constexpr Field<u16, 0> step;
constexpr Field<u32, 60> image;   // ScreenImageTask
constexpr Field<u32, 64> holder;  // RankingArtHolder
constexpr Field<f32, 68> timer;
constexpr Field<s32, 72> next_entry;
constexpr Field<u32, 76> owners;  // 6 SpriteOwners
constexpr Field<u32, 80> view;    // ScreenLayoutView
constexpr Field<u8, 84> owns_view;
constexpr Field<s32, 88> kind;  // 3 score, 4 time
constexpr Field<s32, 92> highlighted;
constexpr Field<s32, 96> image_number;
constexpr u32 size = 100, owner_count = 6;
constexpr u32 vt_main = 0x004DFFF0, vt_second = 0x004DFFF8, vt_third = 0x004E0004;
}  // namespace RankingScreen

namespace RecordResultScreen {
constexpr Field<u16, 0> step;
constexpr Field<u32, 60> image;
constexpr Field<u32, 64> holder;    // RecordArtHolder
constexpr Field<u32, 68> portrait;  // PortraitHolder
constexpr Field<f32, 72> timer;
constexpr Field<u32, 76> owners;  // 5 SpriteOwners
constexpr Field<s32, 80> next_entry;
constexpr Field<u32, 84> view;
constexpr Field<u8, 88> owns_view;
constexpr Field<s32, 92> kind;
constexpr Field<s32, 96> position;  // 0 to 4, 5 or more: not placed
constexpr Field<u32, 100> score;
constexpr Field<f32, 104> time;
constexpr Field<u32, 108> character;
constexpr Field<s32, 112> image_number;
constexpr u32 size = 116, owner_count = 5;
constexpr u32 vt_main = 0x004E00A0, vt_second = 0x004E00A8, vt_third = 0x004E00B4;
}  // namespace RecordResultScreen

namespace CharacterListScreen {
constexpr Field<u16, 0> step;
constexpr Field<u32, 60> image;
constexpr Field<u32, 64> holder;    // CharacterListArtHolder
constexpr Field<u32, 68> portrait;  // PortraitHolder
constexpr Field<f32, 72> timer;
constexpr Field<s32, 76> next_entry;
constexpr Field<u32, 80> owners;  // 16 SpriteOwners
constexpr Field<u32, 84> owner_flags;
constexpr Field<u32, 88> view;
constexpr Field<u8, 92> owns_view;
constexpr Field<s32, 96> kind;  // 2 count, 4 time
constexpr Field<s32, 100> character;
constexpr Field<s32, 104> image_number;
constexpr Field<u32, 108> list;  // 8-byte entries: u16 +4 character, u16 +6 image number
constexpr Field<s32, 112> place;
constexpr Field<f32, 116> time;
constexpr Field<u32, 120> sounds;  // SoundBank
constexpr u32 size = 124, owner_count = 16;
constexpr u32 vt_main = 0x004E0110, vt_second = 0x004E0118, vt_third = 0x004E0124;
}  // namespace CharacterListScreen

// An entry of a screen's appear table: when and where an owner enters.
namespace AppearEntry {
constexpr Field<s32, 0> start;  // frames; negative ends the table
constexpr Field<s32, 4> owner;
constexpr Field<f32, 8> x;
constexpr Field<f32, 12> y;
constexpr Field<s32, 16> argument;
constexpr Field<s32, 20> duration;
constexpr u32 size = 24;
}  // namespace AppearEntry

constexpr u32 k_sprite_owner_size = 160;

// The ranking screens' shared set-up and per-frame pieces.
// Where a screen keeps its members (portrait 0 for none).
struct RankingMembers {
    u32 image, owners, holder, portrait, view, owns_view, count;
};
inline constexpr RankingMembers k_ranking_members{60, 76, 64, 0, 80, 84, 6};
inline constexpr RankingMembers k_record_members{60, 76, 64, 68, 84, 88, 5};
inline constexpr RankingMembers k_list_members{60, 80, 64, 68, 88, 92, 16};
// The Task built with the class's tables and the members cleared. No screen's tables have a
// Japanese address (`what` names them): the Japanese construction ends at them.
void ranking_family_construct(GuestContext* ctx, u32 t, const TaskTables& tables, const RankingMembers& m, u32 ra,
                              const char* what);
// State 0's view and picture child.
void ranking_family_open(GuestContext* ctx, u32 t, const RankingMembers& m, s32 image_number, u32 ra);
// An art holder of the class's table made and started on the view's render record; 0 without memory.
u32 ranking_family_start_holder(GuestContext* ctx, u32 vtable, u32 view, u32 ra);
// The closing request: the picture asked to close and every owner to leave.
void ranking_family_leave(GuestContext* ctx, u32 image, u32 owners, u32 count, u32 ra);
// The members deleted and cleared: the picture, the owners, the holders, an owned view.
void ranking_family_release(GuestContext* ctx, u32 t, const RankingMembers& m, u32 ra);
// One member deleted through its class's slot and cleared.
void ranking_family_drop_task(GuestContext* ctx, u32 at, u32 ra);
void ranking_family_drop_owners(GuestContext* ctx, u32 at, u32 ra);
void ranking_family_drop_holder(GuestContext* ctx, u32 at, u32 ra);
void ranking_family_drop_view(GuestContext* ctx, u32 view_at, u32 owns_at, u32 ra);
// The screen's view: a new ScreenLayoutView with its render-packet record, or 0 without memory.
u32 ranking_family_new_view(GuestContext* ctx, u32 ra);
// The picture child showing the image in the view, linked under the screen; 0 without memory.
u32 ranking_family_new_image(GuestContext* ctx, u32 screen, u32 view, s32 image, u32 ra);
// An art holder of the class's table, started on the view's render record; 0 without memory.
u32 ranking_family_new_holder(GuestContext* ctx, u32 vtable, u32 size, u32 view, u32 ra);
// The frame table a holder loaded, or 0 when it has none.
u32 ranking_family_frames(GuestContext* ctx, u32 holder);
// An array of SpriteOwners, or 0 without memory.
u32 ranking_family_new_owners(GuestContext* ctx, u32 count, u32 ra);
// Every owner's per-frame update.
void ranking_family_tail(GuestContext* ctx, u32 owners, u32 count, f32 dt, u32 ra);
// The buttons pressed on either port this frame.
u32 ranking_family_pressed(GuestContext* ctx, u32 ra);
// A place of a ranking as a screen shows it. The rankings come from the memory card as they were
// saved: a value no run stores (wins outside 0 to 65535; a time that is negative, not a number or
// past the frames a display converts) or a tag that is no character value (outside 0 to 87) is
// shown as the default ranking's at that place, each logged once; the ranking keeps what it holds.
struct RankingShown {
    u32 value, tag;
};
RankingShown ranking_shown(GuestContext* ctx, u32 table, u32 place, bool times);
// A SpriteOwner's virtual call (its table at +0), and one of its records' (table at record +8).
u32 ranking_owner_call(GuestContext* ctx, u32 owner, u32 slot, u32 ra, u32 a = 0, u32 b = 0);
u32 ranking_record(GuestContext* ctx, u32 owner, u32 index);
constexpr u32 k_ranking_confirm = 0x4000;
// A time in frames as minutes, seconds and hundredths in two digits each, from the record given.
void ranking_family_time(GuestContext* ctx, u32 owner, f32 t, u32 first, u32 ra);
// The screen's view taken, or made with its render-packet record and owned by the screen.
void ranking_family_take_view(GuestContext* ctx, u32 view_at, u32 owns_at, u32 ra);
// A PortraitHolder of the folded character, started on the view's render record.
u32 ranking_family_new_portrait(GuestContext* ctx, u32 character, u32 view, u32 ra);
// An owner at the x, y and depth of a 16-byte places entry.
void ranking_family_rest(GuestContext* ctx, u32 owner, u32 entry, u32 ra);
// A SpriteRecord's float query and float setter.
f32 ranking_record_get(GuestContext* ctx, u32 record, u32 slot, u32 ra);
void ranking_record_set(GuestContext* ctx, u32 record, u32 slot, f32 v, u32 ra);
// The owner that an appear entry names, or 0 for none or an index past the count.
u32 ranking_family_appear_owner(GuestContext* ctx, u32 owners, u32 count, u32 entry);
// The owners placed and given their entrance arguments from an appear table, then attached.
void ranking_family_place(GuestContext* ctx, u32 owners, u32 count, u32 table, u32 view, u32 ra);
// Any owner still moving.
bool ranking_family_moving(GuestContext* ctx, u32 owners, u32 count, u32 ra);
// One exit fade step of an owner's animation time, never below 0.
void ranking_family_fade(GuestContext* ctx, u32 owner, f32 d, u32 ra);
// The release's wait: the picture ended and every owner gone.
bool ranking_family_gone(GuestContext* ctx, u32 image, u32 owners, u32 count, u32 ra);
constexpr u32 k_owner_slot_appear = 28, k_owner_slot_move = 40, k_owner_slot_get_x = 96, k_owner_slot_height = 100,
              k_owner_slot_x = 116, k_owner_slot_y = 120, k_owner_slot_moving = 136, k_owner_slot_attach = 156,
              k_owner_slot_leave = 160, k_owner_slot_left = 164, k_owner_slot_hide = 168, k_owner_slot_step = 176,
              k_owner_slot_refresh = 180;
constexpr u32 k_record_slot_width = 64, k_record_slot_height = 68, k_record_slot_get_width = 100,
              k_record_slot_get_height = 104, k_record_slot_x = 124, k_record_slot_y = 128, k_record_slot_param = 148;
constexpr u32 k_ranking_record_size = 320;

// The stage that opens a staged screen: a MenuScreenTask with its own node screen, scene-setup
// task and the menu stage it runs as its child.
namespace SceneStageTask {
constexpr Field<u32, 88> screen;  // NodeLayoutScreen, owned
constexpr Field<u32, 92> setup;   // SceneSetupTask, owned
constexpr Field<u32, 96> stage;   // the menu stage while it runs
constexpr u32 size = 100;
}  // namespace SceneStageTask
inline constexpr TaskTables k_scene_stage_eu{0x004E03F0, 0x004E03F8, 0x004E0404};
inline constexpr TaskTables k_scene_stage_jp{0x004E6E70, 0x004E6E78, 0x004E6E84};

}  // namespace guest
