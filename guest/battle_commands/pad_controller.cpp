// The pad controller's answers to the decision's and the behaviours' questions: command tests
// against the input history, assigned buttons, directions relative to the fighter's facing, the
// fresh-press window, the group-release test and the movement and group queries.
#include "guest/battle_commands/battle_commands.h"

namespace guest {

namespace {
constexpr u32 pad_right = 0x20, pad_left = 0x80, pad_directions = 0xF0;  // up and down: the frame core's
constexpr u32 pad_group_table = 0x004B7620;

s32 pad_port(GuestContext* ctx, u32 c) { return PadController::port.get(ctx, c); }
u32 pad_fighter(GuestContext* ctx, u32 c, u32 self) { return call(ctx, func_002FF570, self, c); }
u32 pad_facing(GuestContext* ctx, u32 c, u32 self) { return FighterScript::facing.get(ctx, pad_fighter(ctx, c, self)); }
// The port's held word, read anew for every test.
bool pad_held(GuestContext* ctx, u32 c, u32 mask, u32 self) {
    return (call(ctx, func_0013E080, self, call(ctx, func_00138DE0, self), pad_port(ctx, c)) & mask) != 0;
}
u32 pad_assigned(GuestContext* ctx, u32 c, u32 entry) {
    return ld<u16>(ctx, button_assignment + 18 * (u32)pad_port(ctx, c) + 2 * entry);
}
// The facing-relative directions.
u32 pad_v1(u32 facing) { return facing == 0 ? pad_down : pad_up; }
u32 pad_v2(u32 facing) { return facing == 0 ? pad_up : pad_down; }
u32 pad_h1(u32 facing) { return facing == 0 ? pad_left : pad_right; }
u32 pad_h2(u32 facing) { return facing == 0 ? pad_right : pad_left; }

u32 pad_match(GuestContext* ctx, u32 c, u32 command, u32 consume, u32 self) {
    return call(ctx, func_0023BA90, self, c + PadController::buffer, pad_facing(ctx, c, self), command, consume);
}
// A command found is consumed.
u32 pad_command(GuestContext* ctx, u32 c, u32 command, u32 self) {
    if (pad_match(ctx, c, command, 0, self) == 0) return 0;
    pad_match(ctx, c, command, 1, self);
    return 1;
}
}  // namespace

GUEST_FUNCTION_EU(0x002FFA50, 0x40, func_002FFA50) {
    u32 c = arg<0>(ctx);
    ret(ctx, (call(ctx, func_0013DE50, self, call(ctx, func_00138DE0, self), 30u, pad_port(ctx, c)) & 0xF000) != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002FFA90, 0xE0, func_002FFA90) {
    u32 c = arg<0>(ctx);
    u32 facing = pad_facing(ctx, c, self);
    if (pad_held(ctx, c, pad_v2(facing), self)) ret(ctx, 1);
    else ret(ctx, pad_held(ctx, c, pad_v1(facing), self) ? 2 : 0);
}

GUEST_FUNCTION_EU(0x002FFB70, 0x30, func_002FFB70) { ret(ctx, PadController::window.get(ctx, arg<0>(ctx)) != 0.0f ? 1 : 0); }
GUEST_FUNCTION_EU(0x002FFBA0, 0x80, func_002FFBA0) { ret(ctx, pad_command(ctx, arg<0>(ctx), ld<u16>(ctx, arg<1>(ctx)), self)); }
GUEST_FUNCTION_EU(0x002FFC20, 0x70, func_002FFC20) { ret(ctx, pad_command(ctx, arg<0>(ctx), 24, self)); }
GUEST_FUNCTION_EU(0x002FFC90, 0x70, func_002FFC90) { ret(ctx, pad_command(ctx, arg<0>(ctx), 23, self)); }

GUEST_FUNCTION_EU(0x002FFD00, 0x30, func_002FFD00) {
    u32 c = arg<0>(ctx);
    ret(ctx, (vcall(ctx, c, FighterController::vtable, 116, self) & 0xFF) == 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002FFD30, 0xC0, func_002FFD30) {
    u32 c = arg<0>(ctx);
    ret(ctx, pad_held(ctx, c, pad_assigned(ctx, c, 6), self) && !pad_held(ctx, c, pad_directions, self) ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002FFDF0, 0x70, func_002FFDF0) { ret(ctx, pad_held(ctx, arg<0>(ctx), pad_assigned(ctx, arg<0>(ctx), 5), self) ? 0 : 1); }
GUEST_FUNCTION_EU(0x002FFE60, 0x70, func_002FFE60) { ret(ctx, pad_held(ctx, arg<0>(ctx), pad_assigned(ctx, arg<0>(ctx), 5), self) ? 1 : 0); }

// The group-release test: 1 when the direction of the fighter's group state is released, and
// for every state outside the groups. The table picks the block by state; a block's inner
// entries continue its test.
GUEST_FUNCTION_EU(0x002FFED0, 0x1E0, func_002FFED0) {
    u32 c = arg<0>(ctx);
    u32 offset;
    if (entry != 0) {
        offset = entry - self;
    } else {
        u32 s = call(ctx, func_002E9E10, self, pad_fighter(ctx, c, self));
        if (s - 8 >= 11) {
            ret(ctx, 1);
            return;
        }
        offset = ld<u32>(ctx, pad_group_table + 4 * (s - 8)) - self;
    }
    u32 facing = pad_facing(ctx, c, self);
    u32 direction;
    if (offset == 0x4C) direction = pad_h2(facing);
    else if (offset == 0xA8) direction = pad_h1(facing);
    else if (offset >= 0x104 && offset < 0x160) direction = pad_v2(facing);
    else if (offset == 0x178) direction = pad_down;
    else if (offset == 0x184) direction = pad_up;
    else if (offset >= 0x160 && offset < 0x1BC) direction = pad_v1(facing);
    else if (offset == 0x1BC) {
        ret(ctx, 1);
        return;
    } else {
        fatal(ctx, "group-release test: table word %08X is none of its blocks", offset + self);
    }
    ret(ctx, pad_held(ctx, c, direction, self) ? 0 : 1);
}
GUEST_ENTRY_EU(0x002FFF1C, func_002FFED0);
GUEST_ENTRY_EU(0x002FFF78, func_002FFED0);
GUEST_ENTRY_EU(0x002FFFD4, func_002FFED0);
GUEST_ENTRY_EU(0x00300000, func_002FFED0);
GUEST_ENTRY_EU(0x00300008, func_002FFED0);
GUEST_ENTRY_EU(0x00300010, func_002FFED0);
GUEST_ENTRY_EU(0x00300018, func_002FFED0);
GUEST_ENTRY_EU(0x00300024, func_002FFED0);
GUEST_ENTRY_EU(0x00300028, func_002FFED0);
GUEST_ENTRY_EU(0x0030002C, func_002FFED0);
GUEST_ENTRY_EU(0x00300030, func_002FFED0);
GUEST_ENTRY_EU(0x00300038, func_002FFED0);
GUEST_ENTRY_EU(0x00300048, func_002FFED0);
GUEST_ENTRY_EU(0x00300054, func_002FFED0);
GUEST_ENTRY_EU(0x00300060, func_002FFED0);
GUEST_ENTRY_EU(0x0030008C, func_002FFED0);

namespace {
// A vertical group query: in a marked group state the direction alone, else with entry 6, else
// the group's command (consumed).
// Step 2, the marked group state's path, for the facing.
u32 pad_vertical_marked(GuestContext* ctx, u32 c, bool v1, u32 facing, u32 self) {
    u32 v = v1 ? pad_v1(facing) : pad_v2(facing);
    return pad_held(ctx, c, v, self) && !pad_held(ctx, c, pad_h2(facing), self) && !pad_held(ctx, c, pad_h1(facing), self) ? 1 : 0;
}
u32 pad_vertical_group(GuestContext* ctx, u32 c, bool v1, u32 command_facing, u32 command_other, u32 self) {
    u32 f = pad_fighter(ctx, c, self);
    u32 facing = FighterScript::facing.get(ctx, f);
    u32 v = v1 ? pad_v1(facing) : pad_v2(facing);
    if (call(ctx, func_002EBB10, self, Fighter::state.get(ctx, f)) != 0) return pad_vertical_marked(ctx, c, v1, facing, self);
    if (pad_held(ctx, c, pad_assigned(ctx, c, 6), self) && pad_held(ctx, c, v, self) && !pad_held(ctx, c, pad_h2(facing), self) &&
        !pad_held(ctx, c, pad_h1(facing), self))
        return 1;
    return pad_command(ctx, c, facing != 0 ? command_facing : command_other, self);
}
// A horizontal group query: its command is tested without consuming it.
u32 pad_horizontal_group(GuestContext* ctx, u32 c, bool h1, u32 command, u32 self) {
    u32 f = pad_fighter(ctx, c, self);
    u32 facing = FighterScript::facing.get(ctx, f);
    u32 h = h1 ? pad_h1(facing) : pad_h2(facing);
    if (call(ctx, func_002EBB10, self, Fighter::state.get(ctx, f)) != 0) return pad_held(ctx, c, h, self) ? 1 : 0;
    if (pad_held(ctx, c, pad_assigned(ctx, c, 6), self) && pad_held(ctx, c, h, self)) return 1;
    return pad_match(ctx, c, command, 0, self) != 0 ? 1 : 0;
}
u32 pad_vertical_single(GuestContext* ctx, u32 c, bool v1, u32 self) {
    if (pad_held(ctx, c, pad_assigned(ctx, c, 6), self)) return 0;
    u32 facing = pad_facing(ctx, c, self);
    if (!pad_held(ctx, c, v1 ? pad_v1(facing) : pad_v2(facing), self)) return 0;
    return !pad_held(ctx, c, pad_h2(facing), self) && !pad_held(ctx, c, pad_h1(facing), self) ? 1 : 0;
}
u32 pad_horizontal_single(GuestContext* ctx, u32 c, bool h1, u32 self) {
    if (pad_held(ctx, c, pad_assigned(ctx, c, 6), self)) return 0;
    u32 facing = pad_facing(ctx, c, self);
    return pad_held(ctx, c, h1 ? pad_h1(facing) : pad_h2(facing), self) ? 1 : 0;
}
}  // namespace

// The entries at +0x284 and +0x2e4 lie in step 2's path at the facing-0 arm of its direction
// test: entered there, the path goes on with the directions of facing 0 for the controller the
// query keeps in $s0.
GUEST_FUNCTION_EU(0x00300280, 0x3A0, func_00300280) {
    if (entry != 0) return ret(ctx, pad_vertical_marked(ctx, (u32)reg(ctx, S0), true, 0, self));
    ret(ctx, pad_vertical_group(ctx, arg<0>(ctx), true, 14, 15, self));
}
GUEST_ENTRY_EU(0x00300504, func_00300280);
GUEST_FUNCTION_EU(0x00300620, 0x3A0, func_00300620) {
    if (entry != 0) return ret(ctx, pad_vertical_marked(ctx, (u32)reg(ctx, S0), false, 0, self));
    ret(ctx, pad_vertical_group(ctx, arg<0>(ctx), false, 15, 14, self));
}
GUEST_ENTRY_EU(0x00300904, func_00300620);
GUEST_FUNCTION_EU(0x003009C0, 0x1A0, func_003009C0) { ret(ctx, pad_horizontal_group(ctx, arg<0>(ctx), true, 13, self)); }
GUEST_FUNCTION_EU(0x00300B60, 0x1A0, func_00300B60) { ret(ctx, pad_horizontal_group(ctx, arg<0>(ctx), false, 12, self)); }
GUEST_FUNCTION_EU(0x00300D00, 0x1D0, func_00300D00) { ret(ctx, pad_vertical_single(ctx, arg<0>(ctx), true, self)); }
GUEST_FUNCTION_EU(0x00300ED0, 0x1D0, func_00300ED0) { ret(ctx, pad_vertical_single(ctx, arg<0>(ctx), false, self)); }
GUEST_FUNCTION_EU(0x003010A0, 0xF0, func_003010A0) { ret(ctx, pad_horizontal_single(ctx, arg<0>(ctx), true, self)); }
GUEST_FUNCTION_EU(0x00301190, 0xF0, func_00301190) { ret(ctx, pad_horizontal_single(ctx, arg<0>(ctx), false, self)); }

GUEST_FUNCTION_EU(0x003000B0, 0x1D0, func_003000B0) {
    u32 c = arg<0>(ctx);
    u32 facing = pad_facing(ctx, c, self);
    const u32 order[] = {pad_h2(facing), pad_h1(facing), pad_v2(facing), pad_v1(facing)};
    for (u32 d : order) {  // no poll: four directions
        if (pad_held(ctx, c, d, self)) {
            ret(ctx, 1);
            return;
        }
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00301280, 0x120, func_00301280) {
    u32 c = arg<0>(ctx);
    bool busy = pad_held(ctx, c, pad_directions, self) || pad_held(ctx, c, pad_assigned(ctx, c, 5), self) ||
                pad_held(ctx, c, pad_assigned(ctx, c, 6), self);
    ret(ctx, busy ? 0 : 1);
}

}  // namespace guest
