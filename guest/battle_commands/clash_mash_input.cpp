// The clash event's reads of a pad controller's port: the face-button answer, a button mask and
// the mash read. Each lets the port's auto-mash act first, keyed on the caller's return address.
#include "guest/battle_commands/battle_commands.h"
#include "port/hooks.h"

namespace guest {

namespace {
u32 mash_pressed(GuestContext* ctx, u32 c, u32 self) {
    return call(ctx, func_0013E020, self, call(ctx, func_00138DE0, self), (s32)PadController::port.get(ctx, c));
}
void mash_face(GuestContext* ctx, u32 self) {
    novaburst_mash_hook(ctx);
    u32 c = arg<0>(ctx), expected = arg<1>(ctx) & 0xFFFF;
    u32 face = mash_pressed(ctx, c, self) & 0xF000;
    ret(ctx, face == 0 ? 0 : face == expected ? 1 : 2);
}
void mash_mask(GuestContext* ctx, u32 self) {
    novaburst_mash_hook(ctx);
    u32 c = arg<0>(ctx), mask = arg<1>(ctx) & 0xFFFF;
    ret(ctx, (mash_pressed(ctx, c, self) & mask) != 0 ? 1 : 0);
}
void mash_any(GuestContext* ctx, u32 self) {
    novaburst_mash_hook(ctx);
    u32 c = arg<0>(ctx);
    if ((mash_pressed(ctx, c, self) & 0xF0F0) != 0) {
        ret(ctx, 1);
        return;
    }
    // Both ports ORed have no one pad record to test.
    s16 port = PadController::port.get(ctx, c);
    if (port == -1) {
        ret(ctx, 0);
        return;
    }
    u32 record = call(ctx, func_0013E0E0, self, call(ctx, func_00138DE0, self), (u32)(u16)port);
    ret(ctx, (ld<u8>(ctx, record + 61) & 0xF0) != 0 ? 1 : 0);
}
}  // namespace

GUEST_FUNCTION2(0x002FF8A0, 0x70, 0x00304760, 0x70, func_002FF8A0) { mash_face(ctx, self); }
GUEST_FUNCTION2(0x002FF960, 0x70, 0x00304820, 0x70, func_002FF960) { mash_face(ctx, self); }
GUEST_FUNCTION2(0x002FF910, 0x50, 0x003047D0, 0x50, func_002FF910) { mash_mask(ctx, self); }
GUEST_FUNCTION2(0x002FF9D0, 0x80, 0x00304890, 0x80, func_002FF9D0) { mash_any(ctx, self); }

}  // namespace guest
