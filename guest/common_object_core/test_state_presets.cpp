// Four fixed pixel-test configurations of a TestStatePacket (alpha, destination-alpha and depth
// test of TEST_1), each followed by the owner's render-state-changed notification.
#include "guest/common_object_core/common_object_core.h"

namespace guest {

namespace {

constexpr u32 preset_never = 0, preset_gequal = 5;
constexpr u32 preset_fb_only = 1, preset_rgb_only = 3;
constexpr u32 preset_z_always = 1, preset_z_gequal = 2;

void test_state_preset(GuestContext* ctx, u32 packet, u32 atst, u32 aref, u32 afail, u32 ztst, u32 ra) {
    call(ctx, func_002B1350, ra, packet, 1u, atst, aref, afail);
    call(ctx, func_002B1310, ra, packet, 0u, 0u);
    call(ctx, func_002B12E0, ra, packet, 1u, ztst);
    vcall(ctx, packet, StatePacket::table.offset, RenderStateObject::slot_changed, ra);
}

}  // namespace

GUEST_FUNCTION_EU(0x001EA380, 0x70, func_001EA380) {
    test_state_preset(ctx, arg<0>(ctx), preset_never, 0, preset_fb_only, preset_z_always, self);
}
GUEST_FUNCTION_EU(0x001EA3F0, 0x70, func_001EA3F0) {
    test_state_preset(ctx, arg<0>(ctx), preset_gequal, arg<1>(ctx) & 0xFF, preset_rgb_only, preset_z_gequal, self);
}
GUEST_FUNCTION_EU(0x001EA460, 0x70, func_001EA460) {
    test_state_preset(ctx, arg<0>(ctx), preset_never, 128, preset_rgb_only, preset_z_always, self);
}
GUEST_FUNCTION_EU(0x001EA4D0, 0x70, func_001EA4D0) {
    test_state_preset(ctx, arg<0>(ctx), preset_never, 128, preset_rgb_only, preset_z_gequal, self);
}

}  // namespace guest
