// The sprite-table companions of seven mode ids (two classes over their own data tables), three
// small methods beside them, and the computer fighter controller's construction.
#include "guest/mode_manager/mode_manager.h"
#include "guest/modes_a/modes_a.h"

namespace guest {

namespace {
struct SpriteTableClass {
    u32 vtable, data, pass_table;
};
constexpr SpriteTableClass companion_pair_class = {0x004DE240, 0x004B7F48, 0x004A8ED0};  // mode ids 28, 39
constexpr SpriteTableClass companion_five_class = {0x004DE320, 0x004B8388, 0x004A8E30};  // mode ids 1, 6, 11, 16, 45
}  // namespace

GUEST_DECLARE2(func_001E8730, 0x001E8730, 0x001EA3D0);  // ModeCompanion base constructor
GUEST_DECLARE2(func_0030A380, 0x0030A380, 0x0030F240);  // sprite transform table build
GUEST_DECLARE2(func_001E8950, 0x001E8950, 0x001EA790);  // entry count 8
GUEST_DECLARE2(func_001E8960, 0x001E8960, 0x001EA7A0);  // entry count 8
GUEST_DECLARE2(func_001E8100, 0x001E8100, 0x001E9CA0);  // the companion pass
GUEST_DECLARE_EU(func_002FF680);  // FighterController base constructor
GUEST_DECLARE2(func_003B6AE0, 0x003B6AE0, 0x003BD200);  // the computer's decision member

static u32 companion_build(GuestContext* ctx, u32 c, u32 manager, const SpriteTableClass& k, u32 ra) {
    call(ctx, func_001E8730, ra, c, manager);
    ModeCompanion::vtable.set(ctx, c, k.vtable);
    call(ctx, func_0030A380, ra, c + 8, ModeCompanion::owner.get(ctx, c), k.data);
    return c;
}

// The pass runs while the manager's mode, or else its companion, has flag bit 1 set.
static void companion_pass(GuestContext* ctx, u32 c, f32 value, const SpriteTableClass& k, GuestFunction count, u32 ra) {
    u32 m = ModeCompanion::owner.get(ctx, c);
    u32 mode = ModeManager::mode.get(ctx, m), other = ModeManager::companion.get(ctx, m);
    bool enabled = (mode != 0 && (GameMode::flags.get(ctx, mode) & 2) != 0) ||
                   (other != 0 && (ModeCompanion::flags.get(ctx, other) & 2) != 0);
    if (!enabled) return;
    u32 n = call(ctx, count, ra);
    call(ctx, func_001E8100, ra, c, c + 8, k.pass_table, n, value);
}

static u32 companion_destroy(GuestContext* ctx, u32 c, u32 flags, u32 vtable, u32 ra) {
    if (c == 0) return 0;
    ModeCompanion::vtable.set(ctx, c, vtable);
    mode_companion_level_destroy(ctx, c, ra);
    if ((s16)flags > 0) call(ctx, func_001004B0, ra, c);
    return c;
}

GUEST_FUNCTION_EU(0x00316790, 0x50, func_00316790) {
    ret(ctx, companion_build(ctx, arg<0>(ctx), arg<1>(ctx), companion_pair_class, self));
}
GUEST_FUNCTION_EU(0x00316F20, 0x50, func_00316F20) {
    ret(ctx, companion_build(ctx, arg<0>(ctx), arg<1>(ctx), companion_five_class, self));
}
GUEST_FUNCTION_EU(0x003166E0, 0xB0, func_003166E0) {
    companion_pass(ctx, arg<0>(ctx), arg_f<0>(ctx), companion_pair_class, func_001E8950, self);
}
GUEST_FUNCTION_EU(0x00316E70, 0xB0, func_00316E70) {
    companion_pass(ctx, arg<0>(ctx), arg_f<0>(ctx), companion_five_class, func_001E8960, self);
}
GUEST_FUNCTION_EU(0x003167E0, 0x10, func_003167E0) { ret(ctx, arg<0>(ctx) + 8); }
GUEST_FUNCTION_EU(0x00316F70, 0x10, func_00316F70) { ret(ctx, arg<0>(ctx) + 8); }
GUEST_FUNCTION_EU(0x003167F0, 0xA0, func_003167F0) {
    ret(ctx, companion_destroy(ctx, arg<0>(ctx), arg<1>(ctx), companion_pair_class.vtable, self));
}
GUEST_FUNCTION_EU(0x00316F80, 0xA0, func_00316F80) {
    ret(ctx, companion_destroy(ctx, arg<0>(ctx), arg<1>(ctx), companion_five_class.vtable, self));
}
GUEST_FUNCTION_EU(0x00317020, 0x10, func_00317020) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00317030, 0x10, func_00317030) {}
GUEST_FUNCTION_EU(0x00317040, 0x10, func_00317040) {}

// The computer's controller: the base, its class table, the decision member and one element,
// set up through its own class's slot +8.
// The Japanese decision member is 8 bytes longer, so the element lies 8 bytes further on. The
// Japanese copy takes its European twin's size, after the set-up that precedes it in both programs.
GUEST_FUNCTION2(0x00315820, 0x60, 0x0031A660, 0x60, func_00315820) {
    constexpr DataAddr controller_class{0x004DE0D0, 0x004E4B00}, element_class{0x004DE1A8, 0x004E4BD8};
    u32 b = arg<0>(ctx), element = b + rel(344u, 352u);
    call(ctx, func_002FF680, self, b);
    st<u32>(ctx, b + 8, controller_class);
    call(ctx, func_003B6AE0, self, b + 24);
    st<u32>(ctx, element + 8, element_class);
    call_ptr(ctx, ld<u32>(ctx, element_class + 8), self, element);
    ret(ctx, b);
}
GUEST_FUNCTION_EU(0x00315880, 0x10, func_00315880) {
    st<u16>(ctx, arg<0>(ctx), 0);
    st<u32>(ctx, arg<0>(ctx) + 4, 0);
}

}  // namespace guest
