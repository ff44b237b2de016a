// The scene's thin command methods on its layout object and scene object; the caller's other
// argument registers go on to the call unchanged, as the script commands leave them.
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE_EU(func_0016E340);  // a layout object's command
GUEST_DECLARE2(func_00144A60, 0x00144A60, 0x00144C60);  // a root object's value
GUEST_DECLARE2(func_002C5120, 0x002C5120, 0x002C81B0);  // the options record
GUEST_DECLARE2(func_002C5110, 0x002C5110, 0x002C81A0);
GUEST_DECLARE2(func_002C5310, 0x002C5310, 0x002C83A0);

namespace {
u32 commands_layout(GuestContext* ctx, u32 s) { return ld<u32>(ctx, s + 160); }
bool commands_object_in_use(GuestContext* ctx, u32 s) { return ld<u8>(ctx, s + 272) != 0 && ld<u8>(ctx, s + 280) != 0; }
}  // namespace

GUEST_FUNCTION_EU(0x001A3F00, 0x10, func_001A3F00) {}

GUEST_FUNCTION_EU(0x001A3F10, 0x40, func_001A3F10) {
    u32 s = arg<0>(ctx);
    if (commands_object_in_use(ctx, s)) vcall(ctx, ScriptedScene::scene_object.get(ctx, s), 768, 176, self);
}

GUEST_FUNCTION_EU(0x001A3F50, 0xB0, func_001A3F50) {
    u32 s = arg<0>(ctx), value = arg<1>(ctx);
    if (!commands_object_in_use(ctx, s)) return;
    u32 o = ScriptedScene::scene_object.get(ctx, s);
    call(ctx, func_00144A60, self, o, value, 1u);
    u32 y = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
    st<u32>(ctx, o + 952, y != 0 ? y + 672 : 0u);
    st<u16>(ctx, o + 940, 10);
    st<u8>(ctx, o + 976, ld<u8>(ctx, o + 976) | 1);
    if (ld<u8>(ctx, s + 848) == 0 && call(ctx, func_002C5120, self) != 0) {
        u32 options = call(ctx, func_002C5110, self);
        st<u8>(ctx, o + 956, call(ctx, func_002C5310, self, options) == 0 ? 1 : 0);
    }
}

GUEST_FUNCTION_EU(0x001A4000, 0x30, func_001A4000) {
    u32 s = arg<0>(ctx);
    set_reg(ctx, A0, commands_layout(ctx, s));
    call(ctx, func_0016E340, self);
    st<u8>(ctx, s + 1090, 1);
}

GUEST_FUNCTION_EU(0x001A4030, 0x30, func_001A4030) {
    vcall(ctx, commands_layout(ctx, arg<0>(ctx)), 40, 92, self);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x001A4060, 0x40, func_001A4060) {
    u32 s = arg<0>(ctx);
    vcall(ctx, commands_layout(ctx, s), 40, 88, self);
    st<u8>(ctx, s + 1092, 1);
}

}  // namespace guest
