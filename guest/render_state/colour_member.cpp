// ColourMember: an RGBA colour with an optional matrix, an extra object and attached objects;
// its draw appends the colour and the matrix for VU1.
#include "guest/render_state/render_state.h"

namespace guest {

GUEST_FUNCTION2(0x002B2810, 0x40, 0x002B5760, 0x40, func_002B2810) {
    u32 member = arg<0>(ctx);
    ColourMember::table.set(ctx, member, eu_data(ctx, rs_colour_member_table, "colour member: its class table"));
    call(ctx, func_0029F890, self, member);  // 1.0 each, no matrix
    ColourMember::extra.set(ctx, member, 0);
    ColourMember::attached.set(ctx, member, 0);
    ret(ctx, member);
}

GUEST_FUNCTION2(0x002B27C0, 0x50, 0x002B5710, 0x50, func_002B27C0) {
    rs_destroy(ctx, ColourMember::table.offset, rs_object_table(ctx, rs_colour_member_table, "colour member: its class table"), nullptr, self);
}

GUEST_FUNCTION_EU(0x002B2700, 0xC0, func_002B2700) {
    u32 member = arg<0>(ctx), chain = arg<1>(ctx);
    u32 extra = ColourMember::extra.get(ctx, member);
    if (extra != 0) vcall(ctx, extra, 0x14, 0x20, self, chain);
    u32 attached = ColourMember::attached.get(ctx, member);
    if (attached != 0) {
        for (s32 i = 0; i < PointerArray::count.get(ctx, attached); ++i) {
            poll(ctx);
            u32 item = call(ctx, func_002AAE30, self, attached, i);
            vcall(ctx, item, 0x08, 0x10, self, chain);
        }
    }
    call(ctx, func_0029F7D0, self, member, chain);
}

}  // namespace guest
