// BlendStatePacket: ALPHA_1, PABE, TEXA and FBA_1 held ready as a GIF A+D packet.
#include "guest/render_state/render_state.h"

namespace guest {

GUEST_FUNCTION2(0x002B1080, 0x90, 0x002B3FD0, 0x90, func_002B1080) {
    u32 packet = arg<0>(ctx);
    rs_packet_head(ctx, packet, eu_data(ctx, rs_blend_table, "blend state packet: its class table"), 4, true, self);
    rs_packet_pair(ctx, packet, 0, 0x44, 0x42);  // ALPHA_1: (Cs - Cd) x As + Cd
    rs_packet_pair(ctx, packet, 1, 0, 0x49);     // PABE
    rs_packet_pair(ctx, packet, 2, 0x0000008000000080ull, 0x3B);  // TEXA: TA0 0x80, TA1 0x80
    rs_packet_pair(ctx, packet, 3, 0, 0x4A);     // FBA_1
    ret(ctx, packet);
}

GUEST_FUNCTION2(0x002B1020, 0x60, 0x002B3F70, 0x60, func_002B1020) {
    rs_packet_destroy(ctx, rs_object_table(ctx, rs_blend_table, "blend state packet: its class table"), self);
}

GUEST_FUNCTION_EU(0x002B0FA0, 0x50, func_002B0FA0) {
    u64 value = arg64<1>(ctx) | arg64<2>(ctx) << 2 | arg64<3>(ctx) << 4 | arg64<4>(ctx) << 6 | arg64<5>(ctx) << 32;
    BlendStatePacket::alpha.set(ctx, arg<0>(ctx), value);
}

GUEST_FUNCTION_EU(0x002B0F60, 0x30, func_002B0F60) {
    BlendStatePacket::texa.set(ctx, arg<0>(ctx), arg64<1>(ctx) | arg64<2>(ctx) << 15 | arg64<3>(ctx) << 32);
}

GUEST_FUNCTION_EU(0x002B0F90, 0x10, func_002B0F90) { BlendStatePacket::fba.set(ctx, arg<0>(ctx), arg64<1>(ctx)); }

// Assignment: the GIF tag and the four pairs; the StatePacket head stays the destination's.
GUEST_FUNCTION_EU(0x002B0FF0, 0x30, func_002B0FF0) {
    u32 to = arg<0>(ctx), from = arg<1>(ctx);
    for (u32 offset = 0x10; offset < 0x60; offset += 16) {
        poll(ctx);
        rs_copy_qword(ctx, to + offset, from + offset);
    }
    ret(ctx, to);
}

GUEST_FUNCTION_EU(0x002B0F40, 0x20, func_002B0F40) { rs_packet_send(ctx, 80, self); }

}  // namespace guest
