// The companions of the game-mode classes E: a sprite transform table from a descriptor block and
// a draw method that passes anchor points to it; the follow-effect, volley and projectile modes'
// companions.
#include "guest/modes_e/modes_e.h"

namespace guest {

GUEST_DECLARE_EU(func_00151580);  // element index by name, 0xFFFF when none
GUEST_DECLARE_EU(func_0030A380);  // SpriteTransformTable build
GUEST_DECLARE_EU(func_001E8100);  // the anchor-point pass
GUEST_DECLARE(func_001022C0);     // guest array delete

namespace {
constexpr DataAddr k_companion_base_vt = 0x004D08F0, k_companion_table_vt = 0x004D08D8;
KV_INLINE u32 mode_companions_entry_dtor() { return rel(0x001E7E20u, 0x001E9840u); }  // the table entries' destructor
constexpr ModesECompanionClass k_follow_companion = {0x004DF030, 0x004B90B8, 0x004A8E30, func_001E8960};
constexpr ModesECompanionClass k_volley_companion = {0x004DF2A0, 0x004B9A68, 0x004A8ED0, func_001E8950};
constexpr ModesECompanionClass k_projectile_companion = {0x004DF100, 0x004B9648, 0x004A8ED0, func_001E8950};
}  // namespace

void modes_e_companion_names(GuestContext* ctx, u32 c, u32 names, u32 count, u32 ra) {
    u32 owner = ld<u32>(ctx, c + 4);
    for (u32 k = 0; k < count; ++k) {
        poll(ctx);
        st<u16>(ctx, c + 28 + 2 * k, (u16)call(ctx, func_00151580, ra, owner, ld<u32>(ctx, names + 4 * k)));
    }
}

u32 modes_e_companion_build(GuestContext* ctx, u32 c, u32 manager, const ModesECompanionClass& k, u32 ra) {
    call(ctx, func_001E8730, ra, c, manager);
    st<u32>(ctx, c + 20, k.vtable);
    call(ctx, func_0030A380, ra, c + 8, ld<u32>(ctx, c + 4), k.descriptors);
    return c;
}

void modes_e_companion_draw(GuestContext* ctx, u32 c, f32 time, const ModesECompanionClass& k, u32 ra) {
    u32 manager = ld<u32>(ctx, c + 4);
    u32 mode = ModeManager::mode.get(ctx, manager), other = ModeManager::companion.get(ctx, manager);
    bool asked = (mode != 0 && (GameMode::flags.get(ctx, mode) & 2) != 0) || (other != 0 && (ld<u16>(ctx, other) & 2) != 0);
    if (!asked) return;
    u32 n = call(ctx, k.count, ra);
    call(ctx, func_001E8100, ra, c, c + 8, k.points, n, time);
}

u32 modes_e_companion_destroy(GuestContext* ctx, u32 c, u32 flags, const ModesECompanionClass& k, u32 ra) {
    if (c == 0) return 0;
    st<u32>(ctx, c + 20, k.vtable);
    st<u32>(ctx, c + 20, k_companion_base_vt);
    st<u32>(ctx, c + 16, k_companion_table_vt);
    st<u32>(ctx, c + 8, 0);
    call(ctx, func_001022C0, ra, ld<u32>(ctx, c + 12), mode_companions_entry_dtor());
    st<u32>(ctx, c + 12, 0);
    if ((s16)flags > 0) call(ctx, func_001004B0, ra, c);
    return c;
}

GUEST_FUNCTION_EU(0x0033D080, 0x50, func_0033D080) {
    ret(ctx, modes_e_companion_build(ctx, arg<0>(ctx), arg<1>(ctx), k_follow_companion, self));
}
GUEST_FUNCTION_EU(0x0033CFD0, 0xB0, func_0033CFD0) {
    modes_e_companion_draw(ctx, arg<0>(ctx), arg_f<0>(ctx), k_follow_companion, self);
}
GUEST_FUNCTION_EU(0x0033D0D0, 0x10, func_0033D0D0) { ret(ctx, arg<0>(ctx) + 8); }
GUEST_FUNCTION_EU(0x0033D0E0, 0xA0, func_0033D0E0) {
    ret(ctx, modes_e_companion_destroy(ctx, arg<0>(ctx), arg<1>(ctx), k_follow_companion, self));
}

GUEST_FUNCTION_EU(0x00343530, 0x50, func_00343530) {
    ret(ctx, modes_e_companion_build(ctx, arg<0>(ctx), arg<1>(ctx), k_volley_companion, self));
}
GUEST_FUNCTION_EU(0x00343480, 0xB0, func_00343480) {
    modes_e_companion_draw(ctx, arg<0>(ctx), arg_f<0>(ctx), k_volley_companion, self);
}
GUEST_FUNCTION_EU(0x00343580, 0x10, func_00343580) { ret(ctx, arg<0>(ctx) + 8); }
GUEST_FUNCTION_EU(0x00343590, 0xA0, func_00343590) {
    ret(ctx, modes_e_companion_destroy(ctx, arg<0>(ctx), arg<1>(ctx), k_volley_companion, self));
}

GUEST_FUNCTION_EU(0x0033F530, 0x50, func_0033F530) {
    ret(ctx, modes_e_companion_build(ctx, arg<0>(ctx), arg<1>(ctx), k_projectile_companion, self));
}
GUEST_FUNCTION_EU(0x0033F480, 0xB0, func_0033F480) {
    modes_e_companion_draw(ctx, arg<0>(ctx), arg_f<0>(ctx), k_projectile_companion, self);
}
GUEST_FUNCTION2(0x0033F580, 0x10, 0x003447A0, 0x10, func_0033F580) { ret(ctx, arg<0>(ctx) + 8); }
GUEST_FUNCTION_EU(0x0033F590, 0xA0, func_0033F590) {
    ret(ctx, modes_e_companion_destroy(ctx, arg<0>(ctx), arg<1>(ctx), k_projectile_companion, self));
}

}  // namespace guest
