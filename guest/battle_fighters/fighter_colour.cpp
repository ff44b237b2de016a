// A fighter's two colour parameters loaded from a preset (the stage's, the default one with an
// optional mirrored direction, or a static colour table aimed from a point at joint 3) and
// attached again to its ModeManager part.
#include "guest/battle_fighters/battle_fighters.h"

namespace guest {

namespace {
constexpr u32 colour_preset_size = 176;
constexpr u32 colour_default_value = 0x004B70D0, colour_default_second = 0x004B7100, colour_default_direction = 0x004B7130;
// Counted from the part, not from the fighter: 128 + 276 = 404.
constexpr u32 colour_part_vtable = 276;  // the ModeManager part's table, at Fighter +404
constexpr u32 colour_slot_attach = 140, colour_slot_detach = 144;
constexpr u32 colour_param_vtable = 32, colour_param_set = 16;
// Counted from the parameter: 34576 + 48 = 34624, the last 16 bytes before Fighter::colour at
// 34640.
constexpr u32 colour_direction = 48;  // the kind-1 parameter's direction Vector4
constexpr u32 colour_part_member = 160;
}  // namespace

GUEST_DECLARE_EU(func_002A56C0);  // node member: parameters changed
GUEST_DECLARE2(func_00158A30, 0x00158A30, 0x00159580);  // ModeManager: joint record
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
GUEST_DECLARE_EU(func_003072B0);  // static colour table
GUEST_DECLARE_EU(func_003074E0);  // static colour table
GUEST_DECLARE_EU(func_002EA160);
GUEST_DECLARE_EU(func_002EA430);

static void colour_part_slot(GuestContext* ctx, u32 f, u32 slot, u32 param, u32 self) {
    vcall(ctx, f + Fighter::display_part, colour_part_vtable, slot, self, param);
}

// Both parameters keep their table at +32 and take a value's address through the same slot, so one
// helper serves both kinds.
static void colour_set(GuestContext* ctx, u32 param, u32 value, u32 self) {
    vcall(ctx, param, colour_param_vtable, colour_param_set, self, value);
}

// Both parameters detached and attached again, the member told, the target colour at rest.
static void colour_reattach(GuestContext* ctx, u32 f, u32 self) {
    // Detaching runs in the reverse order of attaching: the kind-1 parameter goes first and comes
    // back last. Callers finish writing both parameters before they come here.
    colour_part_slot(ctx, f, colour_slot_detach, f + Fighter::colour_param2, self);
    colour_part_slot(ctx, f, colour_slot_detach, f + Fighter::colour_param, self);
    colour_part_slot(ctx, f, colour_slot_attach, f + Fighter::colour_param, self);
    colour_part_slot(ctx, f, colour_slot_attach, f + Fighter::colour_param2, self);
    call(ctx, func_002A56C0, self, f + colour_part_member);
    call(ctx, func_00147BA0, self, f + Fighter::target_colour);
}

// Loads preset number arg 1, of which the low 16 bits count. A record holds the colour at +0, the
// kind-1 values at +48 and the direction at +96, so preset 2 starts 352 bytes into the table and
// its direction lies at 448.
GUEST_FUNCTION_EU(0x002EA430, 0x140, func_002EA430) {
    u32 f = arg<0>(ctx);
    u32 r = stage_presets + colour_preset_size * (arg<1>(ctx) & 0xFFFF);
    colour_set(ctx, f + Fighter::colour_param2, r + 48, self);
    // Stored after the set call, so the preset's direction is the one that stays, whatever the
    // call writes there.
    st128(ctx, f + Fighter::colour_param2 + colour_direction, ld128(ctx, r + 96));
    st128(ctx, f + Fighter::colour, ld128(ctx, r));
    colour_set(ctx, f + Fighter::colour_param, f + Fighter::colour, self);
    colour_reattach(ctx, f, self);
}

// Applies the current stage's own preset, and changes nothing while there is no battle state or no
// stage.
GUEST_FUNCTION_EU(0x002EA570, 0x40, func_002EA570) {
    u32 b = ld<u32>(ctx, battle_state_ptr);
    if (b == 0) return;
    u32 stage = BattleState::stage.get(ctx, b);
    if (stage == 0) return;
    call(ctx, func_002EA430, self, arg<0>(ctx), (u32)ld<u16>(ctx, stage + 464));
}

GUEST_FUNCTION_EU(0x002EA2D0, 0x160, func_002EA2D0) {
    u32 f = arg<0>(ctx);
    bool mirror = (arg<1>(ctx) & 0xFF) != 0;
    st128(ctx, f + Fighter::colour, ld128(ctx, colour_default_value));
    colour_set(ctx, f + Fighter::colour_param, f + Fighter::colour, self);
    colour_set(ctx, f + Fighter::colour_param2, colour_default_second, self);
    u32 d = f + Fighter::colour_param2 + colour_direction;
    // Mirroring negates z alone and writes w as 1.0, so (1, 2, 3) becomes (1, 2, -3, 1). The plain
    // case copies all four words, w included.
    if (mirror) {
        st_f(ctx, d, ld_f(ctx, colour_default_direction));
        st_f(ctx, d + 4, ld_f(ctx, colour_default_direction + 4));
        st_f(ctx, d + 8, fneg(ld_f(ctx, colour_default_direction + 8)));
        st_f(ctx, d + 12, 1.0f);
    } else {
        st128(ctx, d, ld128(ctx, colour_default_direction));
    }
    colour_reattach(ctx, f, self);
}

// Takes a table laid out like the start of a preset, but works out the direction instead of
// reading it. The table goes straight to the kind-0 parameter, so Fighter::colour keeps its
// earlier value, unlike in the preset loaders.
GUEST_FUNCTION_EU(0x002EA160, 0x170, func_002EA160) {
    u32 f = arg<0>(ctx), table = arg<1>(ctx), point = arg<2>(ctx);
    colour_set(ctx, f + Fighter::colour_param2, table + 48, self);
    u32 joint = call(ctx, func_00158A30, self, f + Fighter::display_part, 3u);
    Frame frame(ctx, 0x10);
    u32 d = frame.at(0);
    // Joint position minus point, so the vector runs from the point to joint 3. The position is at
    // +112 because the record's matrix starts at +64 and its translation row is 48 further on. A
    // joint at (4, 0, 3) and a point at the origin give (4, 0, 3), which normalises to (0.8, 0,
    // 0.6).
    for (u32 i = 0; i < 12; i += 4) {
        poll(ctx);
        st_f(ctx, d + i, fsub(ld_f(ctx, joint + 112 + i), ld_f(ctx, point + i)));
    }
    st_f(ctx, d + 12, 1.0f);
    call(ctx, func_002AD410, self, d);
    st128(ctx, f + Fighter::colour_param2 + colour_direction, ld128(ctx, d));
    colour_set(ctx, f + Fighter::colour_param, table, self);
    colour_reattach(ctx, f, self);
}

// Aims the colours of the table returned by func_003072B0 from the given point. Both arguments are
// read before that call, as a guest call may reuse the argument registers.
GUEST_FUNCTION_EU(0x002EA0E0, 0x40, func_002EA0E0) {
    u32 f = arg<0>(ctx), point = arg<1>(ctx);
    u32 table = call(ctx, func_003072B0, self);
    call(ctx, func_002EA160, self, f, table, point);
}

// The same path with the table of func_003074E0.
GUEST_FUNCTION_EU(0x002EA120, 0x40, func_002EA120) {
    u32 f = arg<0>(ctx), point = arg<1>(ctx);
    u32 table = call(ctx, func_003074E0, self);
    call(ctx, func_002EA160, self, f, table, point);
}

// Attaches the parameters with their present values, in the order colour_reattach uses. Nothing is
// detached first, the node member is not told and the target colour is left alone.
GUEST_FUNCTION_EU(0x002EA5B0, 0x50, func_002EA5B0) {
    u32 f = arg<0>(ctx);
    colour_part_slot(ctx, f, colour_slot_attach, f + Fighter::colour_param, self);
    colour_part_slot(ctx, f, colour_slot_attach, f + Fighter::colour_param2, self);
}

}  // namespace guest
