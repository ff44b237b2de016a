// The stage children's base class destructor, the this-adjusting entries of its and the stage
// flow task's destructors, a BaseObject subclass's destructor and four leaves between them.
#include "guest/frame_core/frame_core.h"
#include "guest/base_objects/base_object.h"
#include "guest/front_end/front_end.h"

namespace guest {

GUEST_DECLARE_EU(func_002BDE60);  // the stage flow task's destructor
GUEST_DECLARE(func_00100430);     // release of a block from the array allocation

namespace {
// Deletes an owned object through its slot +8 when its ownership bit is set, and clears it.
void child_drop(GuestContext* ctx, u32 t, u32 bit, u32 field, u32 vtable_offset, u32 ra) {
    if ((MenuScreenTask::owns.get(ctx, t) & bit) == 0) return;
    u32 o = ld<u32>(ctx, t + field);
    if (o != 0) vcall(ctx, o, vtable_offset, 8, ra, 1u);
    st<u32>(ctx, t + field, 0);
}
}  // namespace

GUEST_FUNCTION_EU(0x002BF680, 0x1A0, func_002BF680) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    Task::vtable.set(ctx, t, MenuScreenTask::vt_main);
    Task::vt_items.set(ctx, t, MenuScreenTask::vt_items);
    Task::vt_links.set(ctx, t, MenuScreenTask::vt_links);
    if (MenuScreenTask::children.get(ctx, t) != 0) {
        for (s32 i = 0; i < MenuScreenTask::child_count.get(ctx, t); ++i) {
            poll(ctx);
            u32 slot = MenuScreenTask::children.get(ctx, t) + 4 * (u32)i;
            u32 sub = ld<u32>(ctx, slot);
            if (sub != 0) vcall(ctx, sub, 56, Task::slot_delete, self, 1u);
            st<u32>(ctx, slot, 0);
        }
        call(ctx, func_00100430, self, MenuScreenTask::children.get(ctx, t));
        MenuScreenTask::children.set(ctx, t, 0);
    }
    call(ctx, func_00100430, self, MenuScreenTask::children.get(ctx, t));
    MenuScreenTask::children.set(ctx, t, 0);
    child_drop(ctx, t, 1, 80, 8, self);
    child_drop(ctx, t, 2, 72, 28, self);
    child_drop(ctx, t, 4, 76, 176, self);
    call(ctx, func_00139F30, self, t, 0u);
    if (fe_frees(flags)) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x002BF820, 0xA0, func_002BF820) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, o + 8, 0x004E0530);
    base_object_levels_destroy(ctx, o, self);
    if (fe_frees(flags)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002BF8C0, 0x10, func_002BF8C0) { ret(ctx, 0x004B27D0); }
GUEST_FUNCTION_EU(0x002BF8D0, 0x10, func_002BF8D0) {}

GUEST_FUNCTION_EU(0x002BF8E0, 0x10, func_002BF8E0) {
    set_reg(ctx, A0, arg<0>(ctx) - Task::items_part);
    jump(ctx, func_002BF680);
}
GUEST_FUNCTION_EU(0x002BF8F0, 0x10, func_002BF8F0) {
    set_reg(ctx, A0, arg<0>(ctx) - Task::links_part);
    jump(ctx, func_002BF680);
}
GUEST_FUNCTION_EU(0x002BF900, 0x10, func_002BF900) {
    set_reg(ctx, A0, arg<0>(ctx) - Task::items_part);
    jump(ctx, func_002BDE60);
}
GUEST_FUNCTION_EU(0x002BF910, 0x10, func_002BF910) {
    set_reg(ctx, A0, arg<0>(ctx) - Task::links_part);
    jump(ctx, func_002BDE60);
}

GUEST_FUNCTION_EU(0x002BFAC0, 0x10, func_002BFAC0) { ret(ctx, 0x004B27E0); }
GUEST_FUNCTION_EU(0x002BFAD0, 0x10, func_002BFAD0) {}

}  // namespace guest
