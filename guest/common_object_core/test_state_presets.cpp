// The render-state presets: fixed pixel-test configurations of a TestStatePacket (alpha,
// destination-alpha and depth test of TEST_1) and fixed blend equations of a BlendStatePacket
// (ALPHA_1), each followed by the owner's render-state-changed notification.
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

// ALPHA_1 selectors: A, B and D pick the source colour, the destination colour or zero; C the
// source alpha or the fixed factor.
constexpr u32 blend_cs = 0, blend_cd = 1, blend_zero = 2;
constexpr u32 blend_as = 0, blend_fix = 2;

void blend_state_preset(GuestContext* ctx, u32 packet, u32 a, u32 b, u32 c, u32 d, u32 fix, u32 ra) {
    call(ctx, func_002B0FA0, ra, packet, a, b, c, d, fix);
    vcall(ctx, packet, StatePacket::table.offset, RenderStateObject::slot_changed, ra);
}

}  // namespace

GUEST_FUNCTION_EU(0x001EA540, 0x70, func_001EA540) {
    test_state_preset(ctx, arg<0>(ctx), preset_gequal, 127, preset_rgb_only, preset_z_gequal, self);
}
GUEST_FUNCTION_EU(0x001EA5B0, 0x70, func_001EA5B0) {
    constexpr u32 notequal = 7, keep = 0;
    test_state_preset(ctx, arg<0>(ctx), notequal, 0, keep, preset_z_gequal, self);
}
// Cs * fix / 128 + Cd
GUEST_FUNCTION_EU(0x001EA620, 0x50, func_001EA620) {
    blend_state_preset(ctx, arg<0>(ctx), blend_cs, blend_zero, blend_fix, blend_cd, arg<1>(ctx) & 0xFF, self);
}
// the source colour alone
GUEST_FUNCTION_EU(0x001EA670, 0x50, func_001EA670) {
    blend_state_preset(ctx, arg<0>(ctx), blend_cs, blend_zero, blend_fix, blend_zero, 128, self);
}
// (Cs - Cd) * As + Cd
GUEST_FUNCTION_EU(0x001EA6C0, 0x50, func_001EA6C0) {
    blend_state_preset(ctx, arg<0>(ctx), blend_cs, blend_cd, blend_as, blend_cd, 0, self);
}
// Cs * As + Cd
GUEST_FUNCTION_EU(0x001EA710, 0x50, func_001EA710) {
    blend_state_preset(ctx, arg<0>(ctx), blend_cs, blend_zero, blend_as, blend_cd, 0, self);
}
// By mode: 4 source times alpha, 3 source alone, 2 subtractive, 1 additive, 0 normal; any other
// mode changes nothing.
GUEST_FUNCTION_EU(0x001EA760, 0x30, func_001EA760) {
    u32 packet = arg<0>(ctx);
    switch (arg<1, s32>(ctx)) {
    case 4: blend_state_preset(ctx, packet, blend_cs, blend_zero, blend_as, blend_zero, 0, self); break;
    case 3: blend_state_preset(ctx, packet, blend_cs, blend_zero, blend_fix, blend_zero, 128, self); break;
    case 2: blend_state_preset(ctx, packet, blend_zero, blend_cs, blend_as, blend_cd, 0, self); break;
    case 1: blend_state_preset(ctx, packet, blend_cs, blend_zero, blend_as, blend_cd, 0, self); break;
    case 0: blend_state_preset(ctx, packet, blend_cs, blend_cd, blend_as, blend_cd, 0, self); break;
    default: break;
    }
}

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
