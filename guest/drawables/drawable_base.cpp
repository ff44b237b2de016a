// The drawable base's constructor. Its second entry continues at the final vtable stores with
// the frame and registers the first entry has set up by then.
#include "guest/common_object_core/object_protocol.h"
#include "guest/drawables/drawables.h"

namespace guest {

// The last steps, shared by both entries: final vtables, colour member, cleared links.
static void drawable_base_finish(GuestContext* ctx, u32 object, u32 self) {
    drawable_store_vtables(ctx, object, DrawableBase::vt);
    call(ctx, func_002B2810, self, object + DrawableBase::colour);
    DrawableBase::group.set(ctx, object, 0);
    DrawableBase::parent.set(ctx, object, 0);
    DrawableBase::bound_record.set(ctx, object, 0);
    DrawableBase::colour_record.set(ctx, object, 0);
    ret(ctx, object);
}

GUEST_FUNCTION2(0x00303970, 0xF0, 0x00308830, 0xF0, func_00303970) {
    if (entry == self + 0x90) {
        // The frame of the first entry: $s0, $s1 and $ra at +0, +0x10 and +0x20 of 48 bytes.
        u32 object = reg(ctx, S0);
        drawable_base_finish(ctx, object, self);
        u32 sp = reg(ctx, SP);
        ctx->gpr[S0] = ld128(ctx, sp);
        ctx->gpr[S1] = ld128(ctx, sp + 0x10);
        ctx->gpr[RA] = ld128(ctx, sp + 0x20);
        set_reg64(ctx, SP, reg64(ctx, SP) + 0x30);
        ret(ctx, object);
        return;
    }
    Frame f(ctx, 0x30);
    f.save128(S0, 0x00);
    f.save128(S1, 0x10);
    f.save128(RA, 0x20);
    u32 object = arg<0>(ctx);
    set_reg(ctx, S0, object);
    drawable_base_build(ctx, object, self);
}
GUEST_ENTRY2(0x00303A00, 0x003088C0, func_00303970);

void drawable_base_build(GuestContext* ctx, u32 object, u32 self) {
    render_state_object_build(ctx, object, self);
    call(ctx, func_002B7B40, self, object + DrawableBase::render_node, 1u);
    call(ctx, func_002A2950, self, object + DrawableBase::draw_record, 0u);
    drawable_base_finish(ctx, object, self);
}

}  // namespace guest
