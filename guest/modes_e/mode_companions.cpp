// The companions of the game-mode classes E: a sprite transform table from a descriptor block and
// a draw method that passes anchor points to it; the follow-effect, volley and projectile modes'
// companions.
#include "guest/modes_e/modes_e.h"

namespace guest {

GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);  // element index by name, 0xFFFF when none
GUEST_DECLARE2(func_0030A380, 0x0030A380, 0x0030F240);  // SpriteTransformTable build
GUEST_DECLARE2(func_001E8100, 0x001E8100, 0x001E9CA0);  // the anchor-point pass

namespace {
// Each companion's class table, descriptor block and anchor points in the European and the
// Japanese program; the Japanese companions are the same functions over these.
constexpr ModesECompanion k_follow_companion = {
    {0x004DF030, 0x004E5A60}, {0x004B90B8, 0x004BF968}, {0x004A8E30, 0x004AF650}, func_001E8960};
constexpr ModesECompanion k_volley_companion = {
    {0x004DF2A0, 0x004E5CD0}, {0x004B9A68, 0x004C0318}, {0x004A8ED0, 0x004AF6F0}, func_001E8950};
constexpr ModesECompanion k_projectile_companion = {
    {0x004DF100, 0x004E5B30}, {0x004B9648, 0x004BFEF8}, {0x004A8ED0, 0x004AF6F0}, func_001E8950};
// One of the class's values in the selected release.
KV_INLINE u32 companion_word(GuestContext* ctx, const ModesECompanion& k, DataAddr ModesECompanion::*value) {
    const DataAddr& a = k.*value;
    return is_jp() && a.jp == 0 ? eu_data(ctx, a.eu, k.what) : (u32)a;
}
}  // namespace

void modes_e_companion_names(GuestContext* ctx, u32 c, u32 names, u32 count, u32 ra) {
    u32 owner = ld<u32>(ctx, c + 4);
    for (u32 k = 0; k < count; ++k) {
        poll(ctx);
        st<u16>(ctx, c + 28 + 2 * k, (u16)call(ctx, func_00151580, ra, owner, ld<u32>(ctx, names + 4 * k)));
    }
}

u32 modes_e_companion_build(GuestContext* ctx, u32 c, u32 manager, const ModesECompanion& k, u32 ra) {
    u32 vtable = companion_word(ctx, k, &ModesECompanion::vtable);
    u32 descriptors = companion_word(ctx, k, &ModesECompanion::descriptors);
    call(ctx, func_001E8730, ra, c, manager);
    st<u32>(ctx, c + 20, vtable);
    call(ctx, func_0030A380, ra, c + 8, ld<u32>(ctx, c + 4), descriptors);
    return c;
}

void modes_e_companion_draw(GuestContext* ctx, u32 c, f32 time, const ModesECompanion& k, u32 ra) {
    u32 manager = ld<u32>(ctx, c + 4);
    u32 mode = ModeManager::mode.get(ctx, manager), other = ModeManager::companion.get(ctx, manager);
    bool asked = (mode != 0 && (GameMode::flags.get(ctx, mode) & 2) != 0) || (other != 0 && (ld<u16>(ctx, other) & 2) != 0);
    if (!asked) return;
    u32 n = call(ctx, k.count, ra);
    call(ctx, func_001E8100, ra, c, c + 8, companion_word(ctx, k, &ModesECompanion::points), n, time);
}

u32 modes_e_companion_destroy(GuestContext* ctx, u32 c, u32 flags, const ModesECompanion& k, u32 ra) {
    if (c == 0) return 0;
    ModeCompanion::vtable.set(ctx, c, companion_word(ctx, k, &ModesECompanion::vtable));
    mode_companion_level_destroy(ctx, c, ra);
    if ((s16)flags > 0) call(ctx, func_001004B0, ra, c);
    return c;
}

// The Japanese companions (the follow-effect one at 0x342140-0x342250, the volley one at
// 0x3486A0-0x3487B0, the projectile one at 0x3446A0-0x3447B0) are these functions over that
// program's class tables, blocks and callees; each lies in the same order as its European twin.
GUEST_FUNCTION2(0x0033D080, 0x50, 0x003421F0, 0x50, func_0033D080) {
    ret(ctx, modes_e_companion_build(ctx, arg<0>(ctx), arg<1>(ctx), k_follow_companion, self));
}
GUEST_FUNCTION2(0x0033CFD0, 0xB0, 0x00342140, 0xB0, func_0033CFD0) {
    modes_e_companion_draw(ctx, arg<0>(ctx), arg_f<0>(ctx), k_follow_companion, self);
}
GUEST_FUNCTION2(0x0033D0D0, 0x10, 0x00342240, 0x10, func_0033D0D0) { ret(ctx, arg<0>(ctx) + 8); }
GUEST_FUNCTION2(0x0033D0E0, 0xA0, 0x00342250, 0xA0, func_0033D0E0) {
    ret(ctx, modes_e_companion_destroy(ctx, arg<0>(ctx), arg<1>(ctx), k_follow_companion, self));
}

GUEST_FUNCTION2(0x00343530, 0x50, 0x00348750, 0x50, func_00343530) {
    ret(ctx, modes_e_companion_build(ctx, arg<0>(ctx), arg<1>(ctx), k_volley_companion, self));
}
GUEST_FUNCTION2(0x00343480, 0xB0, 0x003486A0, 0xB0, func_00343480) {
    modes_e_companion_draw(ctx, arg<0>(ctx), arg_f<0>(ctx), k_volley_companion, self);
}
GUEST_FUNCTION2(0x00343580, 0x10, 0x003487A0, 0x10, func_00343580) { ret(ctx, arg<0>(ctx) + 8); }
GUEST_FUNCTION2(0x00343590, 0xA0, 0x003487B0, 0xA0, func_00343590) {
    ret(ctx, modes_e_companion_destroy(ctx, arg<0>(ctx), arg<1>(ctx), k_volley_companion, self));
}

GUEST_FUNCTION2(0x0033F530, 0x50, 0x00344750, 0x50, func_0033F530) {
    ret(ctx, modes_e_companion_build(ctx, arg<0>(ctx), arg<1>(ctx), k_projectile_companion, self));
}
GUEST_FUNCTION2(0x0033F480, 0xB0, 0x003446A0, 0xB0, func_0033F480) {
    modes_e_companion_draw(ctx, arg<0>(ctx), arg_f<0>(ctx), k_projectile_companion, self);
}
GUEST_FUNCTION2(0x0033F580, 0x10, 0x003447A0, 0x10, func_0033F580) { ret(ctx, arg<0>(ctx) + 8); }
GUEST_FUNCTION2(0x0033F590, 0xA0, 0x003447B0, 0xA0, func_0033F590) {
    ret(ctx, modes_e_companion_destroy(ctx, arg<0>(ctx), arg<1>(ctx), k_projectile_companion, self));
}

}  // namespace guest
