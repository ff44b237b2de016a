// The statistics area's menu screens: the records they share and the functions their files call
// across the folder.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// The frame time step the screens add to their clocks.
inline constexpr DataAddr frame_time{0x00523A10, 0x0052A890};

// The Task base of the menu screens: a list of child widget tasks it owns, a result word, and
// three members it owns or only borrows by the bits at +84.
namespace MenuScreenTask {
constexpr Field<u16, 0> step;
constexpr Field<s32, 48> state;
constexpr Field<u32, 56> vptr;
constexpr Field<u32, 20> vptr2;
constexpr Field<u32, 36> vptr3;
constexpr Field<u32, 60> children;
constexpr Field<s32, 64> child_count;
constexpr Field<s32, 68> result;
constexpr Field<u32, 72> packets;  // render-packet record, table at its +28
constexpr Field<u32, 76> layout;   // LayoutScreen, table at its +176
constexpr Field<u32, 80> loader;   // TextPackageLoader, table at its +8
constexpr Field<u32, 84> owns;
constexpr u32 owns_loader = 1, owns_packets = 2, owns_layout = 4;
constexpr u32 task_slot_delete = 44;
constexpr u32 priority = 1536;
}  // namespace MenuScreenTask

// The members the ownership bits give the screen, each deleted through its slot +8 and cleared.
void menu_screen_release_owned(GuestContext* ctx, u32 task, u32 ra);

// A class's three tables: at +56, +20 and +36.
struct TaskTables {
    u32 main, second, third;
};
inline constexpr TaskTables k_menu_screen_eu{0x004DC040, 0x004DC048, 0x004DC054};
inline constexpr TaskTables k_menu_screen_jp{0x004E2A10, 0x004E2A18, 0x004E2A24};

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

constexpr DataAddr unlock_flags{0x00539C30, 0x00540AB0};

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

// A menu widget's table at +56 and the slots the screens use.
namespace MenuWidget {
constexpr u32 vptr = 56;
constexpr Field<u32, 140> rows;
constexpr Field<u16, 148> row_count;
constexpr Field<s16, 184> selection;
constexpr u32 row_size = 528;
constexpr u32 slot_delete = 44, slot_finished = 120, slot_position = 128, slot_get_position = 132, slot_size = 136,
              slot_extent = 140, slot_close = 160;
}  // namespace MenuWidget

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
