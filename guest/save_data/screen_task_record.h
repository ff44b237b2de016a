// The menu screen task's record: a Task that owns child tasks and up to three members (a render
// packet record, a layout screen and a text package loader), the base of the statistics screens
// and of the stage flow's children. The statistics run it; the header stands with the lowest area
// that builds one, so that every area reads one set of fields.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_0013A040);  // Task constructor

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

// A class's three tables: at +56, +20 and +36.
struct TaskTables {
    u32 main, second, third;
};
inline constexpr TaskTables k_menu_screen_eu{0x004DC040, 0x004DC048, 0x004DC054};
inline constexpr TaskTables k_menu_screen_jp{0x004E2A10, 0x004E2A18, 0x004E2A24};
namespace MenuScreenTask {
inline constexpr DataAddr vt_main{k_menu_screen_eu.main, k_menu_screen_jp.main};
inline constexpr DataAddr vt_items{k_menu_screen_eu.second, k_menu_screen_jp.second};
inline constexpr DataAddr vt_links{k_menu_screen_eu.third, k_menu_screen_jp.third};
}  // namespace MenuScreenTask

// The base's construction in place: the Task, the base's tables and its words cleared; the
// subclass's tables and fields follow.
KV_INLINE void menu_screen_task_base_build(GuestContext* ctx, u32 t, u32 ra) {
    using namespace MenuScreenTask;
    call(ctx, func_0013A040, ra, t, priority);
    vptr.set(ctx, t, vt_main);
    vptr2.set(ctx, t, vt_items);
    vptr3.set(ctx, t, vt_links);
    loader.set(ctx, t, 0);
    layout.set(ctx, t, 0);
    packets.set(ctx, t, 0);
    children.set(ctx, t, 0);
    owns.set(ctx, t, 0);
    result.set(ctx, t, 0);
}

}  // namespace guest
