// StatePacket: the 16-byte head of every GS register packet object.
#include "guest/render_state/render_state.h"

namespace guest {

GUEST_FUNCTION_EU(0x002AD4B0, 0x20, func_002AD4B0) {
    u32 packet = arg<0>(ctx);
    StatePacket::word0.set(ctx, packet, 0);
    StatePacket::table.set(ctx, packet, rs_state_packet_table);
    StatePacket::pixel_shift.set(ctx, packet, 4);
    ret(ctx, packet);
}

GUEST_FUNCTION_EU(0x002AD460, 0x50, func_002AD460) {
    rs_destroy(ctx, StatePacket::table.offset, rs_state_packet_table, nullptr, self);
}

}  // namespace guest
