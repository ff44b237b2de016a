// The plain mode (a GameMode with its own class table), the deleting destructors of the volley,
// plain and beam modes, and small methods their class tables reach.
#include "guest/mode_manager/mode_manager.h"
#include "guest/modes_b/modes_b.h"

namespace guest {

namespace {
constexpr u32 mode_classes_plain_vtable = 0x004DE970;
constexpr u32 mode_classes_constant = 0x004B8758;
}  // namespace

GUEST_DECLARE2(func_001E87D0, 0x001E87D0, 0x001EA470);  // GameMode constructor
GUEST_DECLARE2(func_001E85F0, 0x001E85F0, 0x001EA190);  // GameMode overlay step

// The GameMode part only: the objects a mode holds go back through its release method.
static u32 mode_classes_destroy(GuestContext* ctx, u32 mode, u32 flag, u32 ra) {
    if (mode == 0) return 0;
    mode_destroy_base(ctx, mode, ra);
    if ((s16)flag > 0) call(ctx, func_001004B0, ra, mode);
    return mode;
}

GUEST_FUNCTION_EU(0x00328D20, 0xB0, func_00328D20) { ret(ctx, mode_classes_destroy(ctx, arg<0>(ctx), arg<1>(ctx), self)); }
GUEST_FUNCTION_EU(0x0032A2A0, 0xB0, func_0032A2A0) { ret(ctx, mode_classes_destroy(ctx, arg<0>(ctx), arg<1>(ctx), self)); }
GUEST_FUNCTION_EU(0x0032A3B0, 0xB0, func_0032A3B0) { ret(ctx, mode_classes_destroy(ctx, arg<0>(ctx), arg<1>(ctx), self)); }

GUEST_FUNCTION_EU(0x0032A370, 0x40, func_0032A370) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E87D0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, mode_classes_plain_vtable);
    ret(ctx, mode);
}

GUEST_FUNCTION_EU(0x0032A350, 0x20, func_0032A350) { call(ctx, func_001E85F0, self, arg<0>(ctx), arg_f<0>(ctx)); }

GUEST_FUNCTION_EU(0x00328DD0, 0x10, func_00328DD0) { ret(ctx, mode_classes_constant); }
GUEST_FUNCTION_EU(0x00328DE0, 0x10, func_00328DE0) {}
GUEST_FUNCTION_EU(0x0032A490, 0x10, func_0032A490) {}

// The beam mode's slow motion ends: the slowed fighter's rate override is cleared.
GUEST_FUNCTION_EU(0x0032A460, 0x30, func_0032A460) {
    u32 mode = arg<0>(ctx);
    st<u32>(ctx, mode + 1912, 0);
    if (u32 f = ld<u32>(ctx, mode + 1916)) {
        st_f(ctx, f + 40, 0.0f);
        st_f(ctx, f + 36, 0.0f);
        st<u8>(ctx, f + 32, 0);
        st<u32>(ctx, mode + 1916, 0);
    }
}

}  // namespace guest
