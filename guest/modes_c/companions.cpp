// The mode companions of this area: the part animation companion (mode id 26), which poses eight
// named parts of its owner with one looping animation, and the sprite table companion (mode ids
// 29 and 37), which runs its owner's sprite step while the mode or the companion asks for it.
#include "guest/modes_c/modes_c.h"

namespace guest {

namespace {
// The part animation companion's own fields after the ModeCompanion's.
namespace PartAnimationCompanion {
constexpr Field<f32, 24> animation_time;
constexpr u32 part_indices = 28;  // u16 x 8
}  // namespace PartAnimationCompanion
constexpr u32 companion_c_parts_vtable = 0x004DEA70, companion_c_sprites_vtable = 0x004DEC40;
constexpr u32 companion_c_part_names = 0x00413D70, companion_c_part_count = 8;
constexpr u32 companion_c_sprite_data = 0x004B8CB8, companion_c_pass_table = 0x004A8ED0;
}  // namespace

GUEST_DECLARE2(func_001E8730, 0x001E8730, 0x001EA3D0);  // ModeCompanion base constructor
GUEST_DECLARE2(func_0030A380, 0x0030A380, 0x0030F240);  // sprite transform table build
GUEST_DECLARE2(func_001E8950, 0x001E8950, 0x001EA790);  // entry count 8
GUEST_DECLARE2(func_001E8100, 0x001E8100, 0x001E9CA0);  // the owner's sprite step
GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);  // an owner's record index by name
GUEST_DECLARE2(func_00157950, 0x00157950, 0x001584A0);  // pose listed parts with one looping animation

// The deleting destructor both companions share: the table member emptied, then the free.
static u32 companion_c_destroy(GuestContext* ctx, u32 c, u32 flags, u32 vtable, u32 ra) {
    if (c == 0) return 0;
    ModeCompanion::vtable.set(ctx, c, vtable);
    mode_companion_level_destroy(ctx, c, ra);
    if ((s16)flags > 0) call(ctx, func_001004B0, ra, c);
    return c;
}

// func_0032CA80(companion, owner): the part animation companion's constructor.
GUEST_FUNCTION_EU(0x0032CA80, 0x90, func_0032CA80) {
    u32 c = arg<0>(ctx), owner = arg<1>(ctx);
    call(ctx, func_001E8730, self, c, owner);
    ModeCompanion::vtable.set(ctx, c, companion_c_parts_vtable);
    PartAnimationCompanion::animation_time.set(ctx, c, 0.0f);
    for (u32 i = 0; i < companion_c_part_count; ++i) {
        poll(ctx);
        u32 index = call(ctx, func_00151580, self, owner, ld<u32>(ctx, companion_c_part_names + 4 * i));
        st<u16>(ctx, c + PartAnimationCompanion::part_indices + 2 * i, (u16)index);
    }
    ret(ctx, c);
}

// func_0032C9B0(companion, flags): the part animation companion's deleting destructor.
GUEST_FUNCTION_EU(0x0032C9B0, 0xA0, func_0032C9B0) {
    ret(ctx, companion_c_destroy(ctx, arg<0>(ctx), arg<1>(ctx), companion_c_parts_vtable, self));
}

// func_0032CA50(companion, f12 step): poses the eight parts with the owner's animation 0.
GUEST_FUNCTION_EU(0x0032CA50, 0x30, func_0032CA50) {
    u32 c = arg<0>(ctx);
    call(ctx, func_00157950, self, ModeCompanion::owner.get(ctx, c), c + PartAnimationCompanion::part_indices, companion_c_part_count,
         c + PartAnimationCompanion::animation_time.offset, 0u, arg_f<0>(ctx));
}

// func_00330260(companion, owner): the sprite table companion's constructor.
GUEST_FUNCTION_EU(0x00330260, 0x50, func_00330260) {
    u32 c = arg<0>(ctx);
    call(ctx, func_001E8730, self, c, arg<1>(ctx));
    ModeCompanion::vtable.set(ctx, c, companion_c_sprites_vtable);
    call(ctx, func_0030A380, self, c + 8, ModeCompanion::owner.get(ctx, c), companion_c_sprite_data);
    ret(ctx, c);
}

// func_003302C0(companion, flags): the sprite table companion's deleting destructor.
GUEST_FUNCTION_EU(0x003302C0, 0xA0, func_003302C0) {
    ret(ctx, companion_c_destroy(ctx, arg<0>(ctx), arg<1>(ctx), companion_c_sprites_vtable, self));
}

// func_003302B0(companion): its sprite transform table.
GUEST_FUNCTION_EU(0x003302B0, 0x10, func_003302B0) { ret(ctx, arg<0>(ctx) + 8); }

// func_003301B0(companion, f12 step): the sprite step while the owner's mode, or else the
// companion it holds, has flag bit 0x2 set.
GUEST_FUNCTION_EU(0x003301B0, 0xB0, func_003301B0) {
    u32 c = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 owner = ModeCompanion::owner.get(ctx, c);
    u32 mode = ModeManager::mode.get(ctx, owner), other = ModeManager::companion.get(ctx, owner);
    bool enabled = (mode != 0 && (GameMode::flags.get(ctx, mode) & 2) != 0) ||
                   (other != 0 && (ModeCompanion::flags.get(ctx, other) & 2) != 0);
    if (!enabled) return;
    u32 n = call(ctx, func_001E8950, self);
    call(ctx, func_001E8100, self, c, c + 8, companion_c_pass_table, n, dt);
}

}  // namespace guest
