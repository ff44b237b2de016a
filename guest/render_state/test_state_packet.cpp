// TestStatePacket: TEST_1 (alpha, destination alpha and depth tests) held ready as a GIF A+D packet.
#include "guest/render_state/render_state.h"

namespace guest {

namespace {
KV_INLINE void test_state_packet_update(GuestContext* ctx, u64 clear, u64 bits) {
    u32 packet = arg<0>(ctx);
    TestStatePacket::test.set(ctx, packet, (TestStatePacket::test.get(ctx, packet) & ~clear) | bits);
}
}  // namespace

GUEST_FUNCTION2(0x002B1430, 0x70, 0x002B4380, 0x70, func_002B1430) {
    u32 packet = arg<0>(ctx);
    rs_packet_head(ctx, packet, eu_data(ctx, rs_test_table, "test state packet: its class table"), 1, true, self);
    rs_packet_pair(ctx, packet, 0, 0x5100B, 0x47);  // alpha GEQUAL 0, FB_ONLY; depth GEQUAL
    ret(ctx, packet);
}

GUEST_FUNCTION2(0x002B13D0, 0x60, 0x002B4320, 0x60, func_002B13D0) {
    rs_packet_destroy(ctx, rs_object_table(ctx, rs_test_table, "test state packet: its class table"), self);
}

// Depth test: ZTE is always set (every caller passes 1 and the enable is not read).
GUEST_FUNCTION_EU(0x002B12E0, 0x30, func_002B12E0) {
    test_state_packet_update(ctx, 7ull << 16, 0x10000 | arg64<2>(ctx) << 17);
}

GUEST_FUNCTION_EU(0x002B1310, 0x40, func_002B1310) {
    test_state_packet_update(ctx, 3ull << 14, arg64<1>(ctx) << 14 | arg64<2>(ctx) << 15);
}

GUEST_FUNCTION_EU(0x002B1350, 0x50, func_002B1350) {
    test_state_packet_update(ctx, 0x3FFF, arg64<1>(ctx) | arg64<2>(ctx) << 1 | arg64<3>(ctx) << 4 | arg64<4>(ctx) << 12);
}

GUEST_FUNCTION_EU(0x002B13A0, 0x30, func_002B13A0) {
    u32 to = arg<0>(ctx), from = arg<1>(ctx);
    rs_copy_qword(ctx, to + 0x10, from + 0x10);
    rs_copy_qword(ctx, to + 0x20, from + 0x20);
    ret(ctx, to);
}

GUEST_FUNCTION_EU(0x002B12C0, 0x20, func_002B12C0) { rs_packet_send(ctx, 32, self); }

}  // namespace guest
