// The menu screens' teardown: the deleting destructors of three screen classes over their common
// base, and the this-adjusting entries and small methods at the end of the same file.
#include "guest/statistics/statistics.h"

namespace guest {

GUEST_DECLARE(func_001004B0);     // release
GUEST_DECLARE(func_00100430);     // array release
GUEST_DECLARE_EU(func_00139F30);  // Task destructor
GUEST_DECLARE_EU(func_002D2830);  // BackdropTask destructor
GUEST_DECLARE2(func_00365130, 0x00365130, 0x0036B3F0);
GUEST_DECLARE2(func_00368590, 0x00368590, 0x0036E8C0);
GUEST_DECLARE2(func_00368750, 0x00368750, 0x0036EA80);
GUEST_DECLARE2(func_00368910, 0x00368910, 0x0036EC40);

namespace {

void set_tables(GuestContext* ctx, u32 task, const TaskTables& t) {
    MenuScreenTask::vptr.set(ctx, task, t.main);
    MenuScreenTask::vptr2.set(ctx, task, t.second);
    MenuScreenTask::vptr3.set(ctx, task, t.third);
}

// The subclass's tables, then the base's; the children and the owned members go, each pointer
// cleared at once; then the Task part, and the memory when the flags ask for it.
void destroy(GuestContext* ctx, u32 task, u32 flags, const TaskTables& eu, const TaskTables& jp, u32 ra) {
    if (!task) {
        ret(ctx, 0);
        return;
    }
    set_tables(ctx, task, is_jp() ? jp : eu);
    set_tables(ctx, task, is_jp() ? k_menu_screen_jp : k_menu_screen_eu);
    if (u32 children = MenuScreenTask::children.get(ctx, task)) {
        for (s32 i = 0; i < MenuScreenTask::child_count.get(ctx, task); ++i) {
            poll(ctx);
            u32 at = children + 4 * (u32)i;
            if (u32 child = ld<u32>(ctx, at))
                vcall(ctx, child, MenuScreenTask::vptr.offset, MenuScreenTask::task_slot_delete, ra, 1u);
            st<u32>(ctx, at, 0);
        }
        call(ctx, func_00100430, ra, children);
        MenuScreenTask::children.set(ctx, task, 0);
    }
    menu_screen_release_owned(ctx, task, ra);
    call(ctx, func_00139F30, ra, task, 0u);
    if ((s16)flags > 0) call(ctx, func_001004B0, ra, task);
    ret(ctx, task);
}

// A this-adjusting entry: the object from its secondary base, then the destructor.
void adjusted(GuestContext* ctx, u32 by, GuestFunction fn) {
    set_reg(ctx, A0, arg<0>(ctx) - by);
    jump(ctx, fn);
}

}  // namespace

void menu_screen_release_owned(GuestContext* ctx, u32 task, u32 ra) {
    u32 owns = MenuScreenTask::owns.get(ctx, task);
    if (owns & MenuScreenTask::owns_loader) {
        if (u32 m = MenuScreenTask::loader.get(ctx, task)) vcall(ctx, m, 8, 8, ra, 1u);
        MenuScreenTask::loader.set(ctx, task, 0);
    }
    if (owns & MenuScreenTask::owns_packets) {
        if (u32 m = MenuScreenTask::packets.get(ctx, task)) vcall(ctx, m, 28, 8, ra, 1u);
        MenuScreenTask::packets.set(ctx, task, 0);
    }
    if (owns & MenuScreenTask::owns_layout) {
        if (u32 m = MenuScreenTask::layout.get(ctx, task)) vcall(ctx, m, 176, 8, ra, 1u);
        MenuScreenTask::layout.set(ctx, task, 0);
    }
}

// UnlockNoticeTask.
GUEST_FUNCTION2(0x00368590, 0x1C0, 0x0036E8C0, 0x1C0, func_00368590) {
    destroy(ctx, arg<0>(ctx), arg<1>(ctx), {0x004E0440, 0x004E0448, 0x004E0454}, {0x004E6EC0, 0x004E6EC8, 0x004E6ED4},
            self);
}

// SavePromptTask.
GUEST_FUNCTION2(0x00368750, 0x1C0, 0x0036EA80, 0x1C0, func_00368750) {
    destroy(ctx, arg<0>(ctx), arg<1>(ctx), {0x004E0490, 0x004E0498, 0x004E04A4}, {0x004E6F10, 0x004E6F18, 0x004E6F24},
            self);
}

// ChoiceListTask.
GUEST_FUNCTION2(0x00368910, 0x1C0, 0x0036EC40, 0x1C0, func_00368910) {
    destroy(ctx, arg<0>(ctx), arg<1>(ctx), {0x004E04E0, 0x004E04E8, 0x004E04F4}, {0x004E6F60, 0x004E6F68, 0x004E6F74},
            self);
}

GUEST_FUNCTION2(0x00368AD0, 0x10, 0x0036EE00, 0x10, func_00368AD0) { ret(ctx, rel(0x004BBF18, 0x004C27D8)); }

GUEST_FUNCTION2(0x00368AE0, 0x10, 0x0036EE10, 0x10, func_00368AE0) {}

// The this-adjusting entries of the Task's secondary bases (+4 and +24); the flags pass through.
// The Japanese backdrop destructor's address is not known, so its two entries are European only.
GUEST_FUNCTION_EU(0x00368AF0, 0x10, func_00368AF0) { adjusted(ctx, 4, func_002D2830); }
GUEST_FUNCTION_EU(0x00368B00, 0x10, func_00368B00) { adjusted(ctx, 24, func_002D2830); }
GUEST_FUNCTION2(0x00368B10, 0x10, 0x0036EE40, 0x10, func_00368B10) { adjusted(ctx, 4, func_00368910); }
GUEST_FUNCTION2(0x00368B20, 0x10, 0x0036EE50, 0x10, func_00368B20) { adjusted(ctx, 24, func_00368910); }
GUEST_FUNCTION2(0x00368B30, 0x10, 0x0036EE60, 0x10, func_00368B30) { adjusted(ctx, 4, func_00368750); }
GUEST_FUNCTION2(0x00368B40, 0x10, 0x0036EE70, 0x10, func_00368B40) { adjusted(ctx, 24, func_00368750); }
GUEST_FUNCTION2(0x00368B50, 0x10, 0x0036EE80, 0x10, func_00368B50) { adjusted(ctx, 4, func_00368590); }
GUEST_FUNCTION2(0x00368B60, 0x10, 0x0036EE90, 0x10, func_00368B60) { adjusted(ctx, 24, func_00368590); }
GUEST_FUNCTION2(0x00368B70, 0x10, 0x0036EEA0, 0x10, func_00368B70) { adjusted(ctx, 4, func_00365130); }
GUEST_FUNCTION2(0x00368B80, 0x10, 0x0036EEB0, 0x10, func_00368B80) { adjusted(ctx, 24, func_00365130); }

}  // namespace guest
