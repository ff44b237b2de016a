// The Japanese program's view screen: the menu screens' members and backdrop, the unlock notices
// as its one child while they run, then the release.
#include "guest/statistics/statistics.h"

namespace guest {

namespace {
constexpr Field<u32, 96> notices;  // the unlock notices while they run
}  // namespace

// The step method. A missing child counts as ended.
GUEST_FUNCTION_JP(0x0036B5B0, 0x6F0, func_0036B5B0) {
    u32 task = arg<0>(ctx);
    u32 s = MenuScreenTask::step.get(ctx, task);
    if (s <= 2) {
        if (!menu_screen_members_step(ctx, task, self)) return;
        MenuScreenTask::step.set(ctx, task, 0x100);
        return;
    }
    if (s == 0x100) {
        menu_screen_start_notices(ctx, task, notices.offset, self);
        MenuScreenTask::step.set(ctx, task, 0x101);
        return;
    }
    if (s == 0x101) {
        u32 n = notices.get(ctx, task);
        if (n && ld<s32>(ctx, n + MenuScreenTask::state.offset) != 4) return;
        if (n) vcall(ctx, n, MenuScreenTask::vptr.offset, MenuScreenTask::task_slot_delete, self, 1u);
        notices.set(ctx, task, 0);
        MenuScreenTask::step.set(ctx, task, BackdropTask::step_close);
        return;
    }
    if (s == BackdropTask::step_close || s == BackdropTask::step_closing) menu_screen_members_release(ctx, task, 0, self);
}

}  // namespace guest
