// Small fighter operations: the code list's reset, the clash event's gauge step, two operations
// of the ModeManager part's table, and constants that tables of the guest program return.
#include "guest/battle_fighters/battle_fighters.h"

namespace guest {

GUEST_DECLARE_EU(func_00317BC0);
GUEST_DECLARE2(func_0031EBB0, 0x0031EBB0, 0x00323900);  // gauge record: gauge gain

// The two-entry code list back to {19, 0}, {21, 0}, as the per-state reset leaves it.
void fighter_code_list_reset(GuestContext* ctx, u32 f) {
    u32 list = f + 35100;
    st<u16>(ctx, list, 0xFFFF);
    st<u16>(ctx, list + 8, 0xFFFF);
    const s16 codes[] = {19, 21};
    for (s16 code : codes) {
        poll(ctx);
        for (u32 k = 0; k < 2; ++k) {
            poll(ctx);
            if (ld<s16>(ctx, list + 8 * k) != -1) continue;
            st<s16>(ctx, list + 8 * k, code);
            st<s32>(ctx, list + 8 * k + 4, 0);
            break;
        }
    }
}

GUEST_FUNCTION_EU(0x002E8D70, 0xD0, func_002E8D70) { fighter_code_list_reset(ctx, arg<0>(ctx)); }

GUEST_FUNCTION_EU(0x002E8EA0, 0x20, func_002E8EA0) {
    call(ctx, func_0031EBB0, self, arg<0>(ctx) + Fighter::gauge, arg_f<0>(ctx));
}

GUEST_FUNCTION_EU(0x002E8E50, 0x50, func_002E8E50) {
    u32 f = arg<0>(ctx);
    st<u8>(ctx, arg<1>(ctx) + 529, 1);
    st<u8>(ctx, f + 34800, 1);
    if (ld<u8>(ctx, f + 34801) != 0) call(ctx, func_00317BC0, self, f + Fighter::display_part);
}

GUEST_FUNCTION_EU(0x002E8E40, 0x10, func_002E8E40) {}

static void small_constant(GuestContext* ctx, u32 bits) {
    f32 v;
    __builtin_memcpy(&v, &bits, 4);
    ret_f(ctx, v);
    ret(ctx, bits);
}
static void small_half(GuestContext* ctx, u32 address) {
    ret_f(ctx, fdiv(ld_f(ctx, address), 2.0f));
    ctx->fpr[1] = 2.0f;
    ret(ctx, 0x004B0000);
}
GUEST_FUNCTION_EU(0x002E8410, 0x20, func_002E8410) { small_constant(ctx, 0x411CCCCD); }
GUEST_FUNCTION_EU(0x002E8840, 0x10, func_002E8840) { small_constant(ctx, 0x41A00000); }
GUEST_FUNCTION_EU(0x002E8850, 0x10, func_002E8850) { small_constant(ctx, 0x41A00000); }
GUEST_FUNCTION_EU(0x002E8860, 0x30, func_002E8860) { small_half(ctx, 0x004B77D8); }
GUEST_FUNCTION_EU(0x002E8890, 0x30, func_002E8890) { small_half(ctx, 0x004B77E0); }
GUEST_FUNCTION_EU(0x002E7550, 0x10, func_002E7550) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002E7940, 0x10, func_002E7940) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002E7DC0, 0x10, func_002E7DC0) { ret(ctx, 0); }

}  // namespace guest
