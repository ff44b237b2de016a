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

}  // namespace guest
