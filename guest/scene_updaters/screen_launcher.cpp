// The screen launcher: reserves the 3D scene's two resource slots, creates its screen task and
// later asks it whether it is ready or closed, and ends it.
#include "guest/scene_updaters/scene_updaters.h"
#include "guest/screens/scene_layout_slot.h"
#include "guest/base_objects/base_object.h"

namespace guest {

u32 scene_alloc_checked(GuestContext* ctx, u32 bytes, u32 ra, const char* who) {
    u32 block = call(ctx, func_00100670, ra, bytes);
    if (block == 0) fatal(ctx, "%s: the game heap has no block of %u bytes", who, bytes);
    return block;
}

GUEST_FUNCTION_EU(0x00236340, 0x40, func_00236340) {
    u32 self_ = arg<0>(ctx);
    call(ctx, func_00321210, self, self_);
    ScreenLauncher::vtable_ptr.set(ctx, self_, ScreenLauncher::vtable);
    ScreenLauncher::screen_task.set(ctx, self_, 0);
    ret(ctx, self_);
}

GUEST_FUNCTION_EU(0x00236230, 0x110, func_00236230) {
    u32 l = arg<0>(ctx);
    s32 a1 = arg<1, s32>(ctx);
    ScreenLauncher::start_arg.set(ctx, l, a1);
    call(ctx, func_003217E0, self, l, 2u);
    call(ctx, func_00321630, self, l, call(ctx, func_0035C810, self, 1854u), 0u, 0u);
    call(ctx, func_00321630, self, l, call(ctx, func_0035C810, self, 3496u), 1u, 0u);
    // The task is used at once without a test: a failed allocation ends here.
    u32 task = scene_alloc_checked(ctx, LauncherScreenTask::size_of, self, "screen launcher start (screen task)");
    scene_layout_slot_build(ctx, task, self);
    ScreenLauncher::screen_task.set(ctx, l, task);
    LauncherScreenTask::start_arg.set(ctx, task, ScreenLauncher::start_arg.get(ctx, l));
    call(ctx, func_0016B410, self, task, 4u);
    LauncherScreenTask::started.set(ctx, task, 1);
    u32 rec = call(ctx, func_00100670, self, 8u);
    if (rec != 0) call(ctx, func_00310300, self, rec);
    ScreenLauncher::record.set(ctx, l, rec);
}

// Busy while the slots still have work, then as long as the screen task says so.
GUEST_FUNCTION_EU(0x00236190, 0x50, func_00236190) {
    u32 l = arg<0>(ctx);
    if (call(ctx, func_00320CF0, self, l) != 0) return ret(ctx, 1);
    u32 task = ScreenLauncher::screen_task.get(ctx, l);
    if (task == 0) return ret(ctx, 0);  // stopped: nothing left to wait for
    ret(ctx, vcall(ctx, task, 56, 156, self));
}

GUEST_FUNCTION_EU(0x00236140, 0x50, func_00236140) {
    u32 l = arg<0>(ctx);
    if (call(ctx, func_00321250, self, l) == 0) return ret(ctx, 0);
    u32 task = ScreenLauncher::screen_task.get(ctx, l);
    if (task == 0) return ret(ctx, 1);  // stopped: closed
    ret(ctx, vcall(ctx, task, 56, 164, self));
}

GUEST_FUNCTION_EU(0x002361E0, 0x50, func_002361E0) {
    u32 l = arg<0>(ctx);
    call(ctx, func_00321030, self, l);
    u32 task = ScreenLauncher::screen_task.get(ctx, l);
    if (task != 0) vcall(ctx, task, 56, 44, self, 1u);
    ScreenLauncher::screen_task.set(ctx, l, 0);
}

// The BaseObject destructor chain over one or two class tables; frees on positive flags.
static void screen_launcher_base_chain(GuestContext* ctx, u32 obj, u32 ra) {
    base_object_levels_destroy(ctx, obj, ra);
}

GUEST_FUNCTION_EU(0x00233D60, 0xB0, func_00233D60) {
    u32 obj = arg<0>(ctx);
    s16 flags = (s16)arg<1>(ctx);
    if (obj != 0) {
        st<u32>(ctx, obj + 8, ScreenLauncher::vtable);
        call_ptr(ctx, ld<u32>(ctx, ScreenLauncher::vtable + 12), self, obj);
        screen_launcher_base_chain(ctx, obj, self);
        if (flags > 0) call(ctx, func_001004B0, self, obj);
    }
    ret(ctx, obj);
}

// The title loader's destructor: the BaseObject chain only, no method of its own table first.
GUEST_FUNCTION_EU(0x00237270, 0xA0, func_00237270) {
    u32 obj = arg<0>(ctx);
    s16 flags = (s16)arg<1>(ctx);
    if (obj != 0) {
        st<u32>(ctx, obj + 8, TitleLoader::vtable);
        screen_launcher_base_chain(ctx, obj, self);
        if (flags > 0) call(ctx, func_001004B0, self, obj);
    }
    ret(ctx, obj);
}

}  // namespace guest
