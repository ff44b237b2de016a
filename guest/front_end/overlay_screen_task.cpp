// The overlay screen task: a scene screen with the overlay pictures over it, under the 30 fps
// scene request; when the screen is done the pictures leave and the task ends.
#include "guest/frame_core/frame_core.h"
#include "guest/front_end/front_end.h"

namespace guest {

GUEST_DECLARE(func_00139590);     // the system object
GUEST_DECLARE(func_00138B20);     // the 30 fps scene request (the same address in both releases)
GUEST_DECLARE(func_00139AB0);     // task_end
GUEST_DECLARE(func_0013C340);  // system flag bit set
GUEST_DECLARE_EU(func_001A6F00);  // scene screen: play a scene
GUEST_DECLARE_EU(func_001A6FB0);  // scene screen initialisation
GUEST_DECLARE_EU(func_001A80F0);  // scene screen constructor
GUEST_DECLARE_EU(func_001B7AA0);  // stream manager: remove a channel
GUEST_DECLARE_EU(func_001B7BD0);  // stream manager: add a channel
GUEST_DECLARE_EU(func_002C04F0);  // the overlay pair's build
GUEST_DECLARE_EU(func_0035C810);  // resource id with the variant offset

namespace {
void overlay_task_tables(GuestContext* ctx, u32 t) {
    task_level_tables(ctx, t, OverlayScreenTask::vt_main, OverlayScreenTask::vt_items, OverlayScreenTask::vt_links);
}
void overlay_task_release(GuestContext* ctx, u32 t, u32 ra) { fe_delete_task_at(ctx, t + 60, ra); }
}  // namespace

GUEST_FUNCTION_EU(0x002BFAE0, 0xF0, func_002BFAE0) {
    overlay_owner_destruct(ctx, OverlayScreenTask::vt_main, OverlayScreenTask::vt_items, OverlayScreenTask::vt_links, 60, 64, self);
}

// The Japanese step asks for its own scene (resource 3356) and keeps the screen until the end.
GUEST_FUNCTION2(0x002BFBD0, 0x320, 0x002C2C30, 0x300, func_002BFBD0) {
    u32 t = arg<0>(ctx);
    u16 state = Task::step.get(ctx, t);
    if (state == 0) {
        call(ctx, func_00138B20, self, 1u);
        Task::step.set(ctx, t, 0x100);
        return;
    }
    if (state == 0x100) {
        u32 screen = call(ctx, func_00100670, self, 1876u);
        if (screen == 0) fatal(ctx, "%s: no memory for 1876 bytes", is_jp() ? "func_002C2C30" : "func_002BFBD0");
        call(ctx, func_001A80F0, self, screen, t);
        OverlayScreenTask::screen.set(ctx, t, screen);
        call(ctx, func_001A6FB0, self, screen);
        u32 id = call(ctx, func_0035C810, self, rel(3380u, 3356u));
        call(ctx, func_001A6F00, self, screen, id, 0u);
        u32 pair = call(ctx, func_00100670, self, OverlayPair::size_of);
        if (pair == 0) fatal(ctx, "%s: no memory for 12 bytes", is_jp() ? "func_002C2C30" : "func_002BFBD0");
        OverlayPair::textures.set(ctx, pair, 0);
        OverlayPair::elements.set(ctx, pair, 0);
        OverlayScreenTask::pair.set(ctx, t, pair);
        u32 part = SystemObject::layout_view.get(ctx, call(ctx, func_00139590, self));
        if (part != 0) part += 672;
        call(ctx, func_002C04F0, self, pair, ld<u32>(ctx, screen + 140), part);
        state = 0x101;
        Task::step.set(ctx, t, state);
    }
    if (state == 0x101) {
        u32 pair = OverlayScreenTask::pair.get(ctx, t);
        if (OverlayPair::elements.get(ctx, pair) != 0) overlay_pulse(ctx, pair, self);
        if (ld<u8>(ctx, OverlayScreenTask::screen.get(ctx, t) + 108) == 0) {
            if (!is_jp()) overlay_task_release(ctx, t, self);
            Task::step.set(ctx, t, 0xFF00);
        }
        return;
    }
    if (state == 0xFF00) {
        u32 elements = OverlayPair::elements.get(ctx, OverlayScreenTask::pair.get(ctx, t));
        vcall(ctx, elements, 8, 44, self);
        vcall(ctx, elements + 384, 8, 44, self);
        state = 0xFF01;
        Task::step.set(ctx, t, state);
    }
    if (state == 0xFF01) overlay_owner_finish(ctx, t, 60, 64, self);
}

namespace {
void overlay_stream(GuestContext* ctx, GuestFunction fn, u32 ra) {
    call(ctx, func_00139590, ra);
    call(ctx, fn, ra, SystemObject::stream_manager.get(ctx, call(ctx, func_00139590, ra)));
}
}  // namespace

GUEST_FUNCTION_EU(0x002BFEF0, 0x30, func_002BFEF0) { overlay_stream(ctx, func_001B7AA0, self); }
GUEST_FUNCTION_EU(0x002BFF20, 0x30, func_002BFF20) { overlay_stream(ctx, func_001B7BD0, self); }
GUEST_FUNCTION_EU(0x002BFF50, 0x10, func_002BFF50) {}

GUEST_FUNCTION_EU(0x002BFF60, 0x60, func_002BFF60) {
    u32 t = arg<0>(ctx);
    call(ctx, func_0013A040, self, t, 1536u);
    overlay_task_tables(ctx, t);
    OverlayScreenTask::screen.set(ctx, t, 0);
    OverlayScreenTask::pair.set(ctx, t, 0);
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x002C0A20, 0x10, func_002C0A20) {
    set_reg(ctx, A0, arg<0>(ctx) - Task::items_part);
    jump(ctx, func_002BFAE0);
}
GUEST_FUNCTION_EU(0x002C0A30, 0x10, func_002C0A30) {
    set_reg(ctx, A0, arg<0>(ctx) - Task::links_part);
    jump(ctx, func_002BFAE0);
}

}  // namespace guest
