// The Japanese program's view screen: the menu screens' members and backdrop, the unlock notices
// as its one child while they run, then the release; and two view methods of a drawable that do
// nothing while the default resource variant is selected.
#include "guest/statistics/statistics.h"

namespace guest {

GUEST_DECLARE(func_00139590);                           // the SystemObject
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entries free again
GUEST_DECLARE2(func_0023FC40, 0x0023FC40, 0x00242B60);                        // the variant gate's own answer
GUEST_DECLARE2(func_002C5110, 0x002C5110, 0x002C81A0);                        // the options record
GUEST_DECLARE2(func_002C5310, 0x002C5310, 0x002C83A0);                        // the options' view switch
GUEST_DECLARE_JP(func_0036A6F0);

namespace {

constexpr Field<u32, 96> notices;  // the unlock notices while they run

// Both methods run only when the gate answers or a resource variant other than the default is
// selected.
bool gated_off(GuestContext* ctx, u32 ra) {
    u32 r = call(ctx, func_0023FC40, ra);
    return (r & 0xFFFF) == 0 && ld<u16>(ctx, variant_index) == 0;
}

bool view_switch_on(GuestContext* ctx, u32 ra) { return call(ctx, func_002C5310, ra, call(ctx, func_002C5110, ra)) == 1; }

constexpr u32 root = 64;
constexpr Field<s32, 64> root_state;
constexpr Field<u32, 76> root_stamp;
constexpr Field<u8, 72> shown;
constexpr Field<u32, 92> view;  // table at its +768
constexpr u32 drawable_view_vptr = 768, drawable_view_attach = 172, drawable_view_release = 176;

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

// The release of the draw entries: once free again they are stamped with the frame counter, and
// the view is told to let go.
GUEST_FUNCTION_JP(0x0036A6F0, 0xA0, func_0036A6F0) {
    u32 o = arg<0>(ctx);
    if (gated_off(ctx, self)) return;
    if (call(ctx, func_001419B0, self, o + root) == 1) {
        root_state.set(ctx, o, 2);
        root_stamp.set(ctx, o, ld<u32>(ctx, call(ctx, func_00139590, self) + 40));
    }
    if (view_switch_on(ctx, self)) {
        u32 v = view.get(ctx, o);
        vcall(ctx, v, drawable_view_vptr, drawable_view_release, self);
    }
}

// $a1 a scene object or 0: the draw entries armed, and the view attached to the object's part.
GUEST_FUNCTION_JP(0x0036A790, 0x90, func_0036A790) {
    u32 o = arg<0>(ctx), scene = arg<1>(ctx);
    if (gated_off(ctx, self)) return;
    shown.set(ctx, o, 0);
    root_state.set(ctx, o, 1);
    if (view_switch_on(ctx, self)) {
        u32 v = view.get(ctx, o);
        vcall(ctx, v, drawable_view_vptr, drawable_view_attach, self, scene ? scene + 672 : 0u);
    }
}

// The entry from the RootObject part at +64.
GUEST_FUNCTION_JP(0x0036B380, 0x10, func_0036B380) {
    set_reg(ctx, A0, arg<0>(ctx) - 64);
    jump(ctx, func_0036A6F0);
}

}  // namespace guest
