// The DrawableBase destructor, the last step of the destructors of the classes built on it.
#include "guest/common_object/common_object.h"

namespace guest {

// Steps 2 to 6: its body, its ColourMember as a member, its list item record and RenderNode, its
// RenderStateObject.
void drawable_base_destroy_body(GuestContext* ctx, u32 o, u32 ra) {
    object_body(ctx, o, RenderStateObject::vtable.offset, RenderStateObject::slot_body, ra);
    call(ctx, func_002B27C0, ra, o + DrawableBase::colour, -1);
    call(ctx, func_002A28D0, ra, o + DrawableBase::draw_record, 0u);
    call(ctx, func_002B7AC0, ra, o + DrawableBase::render_node, 0u);
    render_state_object_destroy(ctx, o, ra);
}

// Entered at +0x40 inside its frame, after the first two words, with $s1 = the object, $s0 = the
// flags, $v0 = 0x4D1308 and $v1 = 0x4D0000.
GUEST_FUNCTION_EU(0x001843C0, 0x160, func_001843C0) {
    if (entry == self + 0x40) {
        u32 o = reg(ctx, S1);
        st<u32>(ctx, o + 160, reg(ctx, V0));
        st<u32>(ctx, o + 320, reg(ctx, V1) + 4936);
        st<u32>(ctx, o + 496, DrawableBase::vt[0] + 0x88);
        drawable_base_destroy_body(ctx, o, self);
        object_free_by_flags(ctx, o, reg(ctx, S0), self);
        ret(ctx, o);
        destructor_frame_leave(ctx);
        return;
    }
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        drawable_layout_store(ctx, o, DrawableBase::vt[0]);
        drawable_base_destroy_body(ctx, o, self);
        object_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}
GUEST_ENTRY_EU(0x00184400, func_001843C0);

}  // namespace guest
