// The layout owner (a task that owns one layout built from a resource package) and its
// subclass in the scene's two layout slots: construction, the start that attaches it to the
// scene parts, the detach and the destructor.
#include "guest/layout/cell_layout_level.h"
#include "guest/screens/scene_layout_slot.h"
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE(func_00100670);     // game heap: allocate
GUEST_DECLARE(func_001004B0);     // game heap: free
GUEST_DECLARE_EU(func_00168280);  // a layout attached to scene parts
GUEST_DECLARE_EU(func_00167F00);  // and detached


u32 scene_layout_new(GuestContext* ctx, u32 self) {
    u32 o = call(ctx, func_00100670, self, SceneLayoutSlot::size);
    if (o == 0) return 0;
    scene_layout_slot_build(ctx, o, self);
    return o;
}

GUEST_FUNCTION_EU(0x0019EFE0, 0x150, func_0019EFE0) {
    u32 o = arg<0>(ctx);
    cell_layout_base_build(ctx, o, self);
    for (u32 at = 244; at < 416; at += 4) st<u32>(ctx, o + at, 0);  // no poll: the builder's fields
    st<u16>(ctx, o + 294, 0xFFFF);  // no preset selected
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x0019EFD0, 0x10, func_0019EFD0) {
    st<u32>(ctx, arg<0>(ctx), 0);
    st<u8>(ctx, arg<0>(ctx) + 4, 0);
    ret(ctx, arg<0>(ctx));
}

GUEST_FUNCTION_EU(0x0019E9A0, 0x120, func_0019E9A0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    cell_layout_store_tables(ctx, o, SceneLayoutSlot::vt);
    cell_layout_level_destroy(ctx, o, self);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x0019EE50, 0x40, func_0019EE50) {
    u32 o = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx);
    st<u32>(ctx, o + 424, a);
    st<u32>(ctx, o + 428, b);
    call(ctx, func_00168280, self, o, a, b);
    st<s32>(ctx, o + 416, 3);
}

GUEST_FUNCTION_EU(0x0019EBB0, 0x20, func_0019EBB0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_00167F00, self, o, ld<u32>(ctx, o + 424), ld<u32>(ctx, o + 428));
}

}  // namespace guest
