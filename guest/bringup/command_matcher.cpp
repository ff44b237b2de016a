// The battle's command-input matcher: the steps of a command of the static table looked for in a
// player's pad history, oldest first, inside the window the steps' time values make; each step a
// press test and a hold test on one history entry and a release test on the buttons held now.
#include "guest/bringup/bringup.h"

namespace guest {

namespace {
// The pad masks of the eight directions relative to the fighter, for facing 0 and non-zero.
constexpr u16 command_directions[8][2] = {
    {0x0020, 0x0080}, {0x0060, 0x00C0}, {0x0040, 0x0040}, {0x00C0, 0x0060},
    {0x0080, 0x0020}, {0x0090, 0x0030}, {0x0010, 0x0010}, {0x0030, 0x0090},
};
// The button_assignment entries of the logical buttons 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040.
constexpr u32 command_button_entries[6] = {2, 4, 6, 8, 12, 10};

u16 command_mask(GuestContext* ctx, u32 port, u32 facing, u32 code) {
    u32 record = button_assignment + 18 * (port & 0xFFFF);
    u16 mask = 0;
    for (u32 i = 0; i < 6; ++i)  // no poll: six logical buttons
        if (code & (0x2u << i)) mask |= ld<u16>(ctx, record + command_button_entries[i]);
    for (u32 i = 0; i < 8; ++i)  // no poll: eight directions
        if (code & (0x80u << i)) mask |= command_directions[i][facing != 0 ? 1 : 0];
    return mask;
}
u32 command_entry(GuestContext* ctx, u32 history, u32 offset, u32 self) {
    return call(ctx, func_0013E260, self, history + CommandInputHistory::ring, offset & 0xFFFF);
}
u16 command_live(GuestContext* ctx, u32 history, u32 self) {
    u32 pads = call(ctx, func_00138DE0, self);
    return (u16)call(ctx, func_0013E080, self, pads, (u32)(s32)(s16)CommandInputHistory::port.get(ctx, history));
}
}  // namespace

GUEST_FUNCTION_EU(0x0023BE50, 0x2F0, func_0023BE50) { ret(ctx, command_mask(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx) & 0xFFFF)); }

// The press test: the entry must have a new press, and its held and pressed words together must
// cover the mask; consuming clears the mask's pressed bits.
GUEST_FUNCTION_EU(0x0023BD80, 0xD0, func_0023BD80) {
    u32 history = arg<0>(ctx), facing = arg<1>(ctx), code = arg<2>(ctx) & 0xFFFF, offset = arg<3>(ctx), consume = arg<4>(ctx);
    if (code == 1) {
        ret(ctx, PadHistoryEntry::held.get(ctx, command_entry(ctx, history, offset, self)) == 0 ? 1 : 0);
        return;
    }
    if (code == 0) {
        ret(ctx, 1);
        return;
    }
    u16 mask = (u16)call(ctx, func_0023BE50, self, (u32)CommandInputHistory::port.get(ctx, history), facing, code);
    u32 e = command_entry(ctx, history, offset, self);
    u16 pressed = PadHistoryEntry::pressed.get(ctx, e);
    if (pressed == 0) {
        ret(ctx, 0);
        return;
    }
    u16 have = (u16)(PadHistoryEntry::held.get(ctx, e) | pressed);
    ret(ctx, (mask & ~have) == 0 ? 1 : 0);
    if (consume != 0) PadHistoryEntry::pressed.set(ctx, e, (u16)(pressed & ~mask));
}

// The hold test: a button of the mask held now passes at once; else the entry must hold the whole
// mask, and consuming clears the mask's held bits.
GUEST_FUNCTION_EU(0x0023BC90, 0xF0, func_0023BC90) {
    u32 history = arg<0>(ctx), facing = arg<1>(ctx), code = arg<2>(ctx) & 0xFFFF, offset = arg<3>(ctx), consume = arg<4>(ctx);
    u32 port = CommandInputHistory::port.get(ctx, history);
    if (code == 1) {
        u16 forward = (u16)call(ctx, func_0023BE50, self, port, facing, 0x80u);
        ret(ctx, (command_live(ctx, history, self) & forward) == 0 ? 1 : 0);
        return;
    }
    if (code == 0) {
        ret(ctx, 1);
        return;
    }
    u16 mask = (u16)call(ctx, func_0023BE50, self, port, facing, code);
    if ((command_live(ctx, history, self) & mask) != 0) {
        ret(ctx, 1);
        return;
    }
    u32 e = command_entry(ctx, history, offset, self);
    u16 held = PadHistoryEntry::held.get(ctx, e);
    ret(ctx, (mask & ~held) == 0 ? 1 : 0);
    if (consume != 0) PadHistoryEntry::held.set(ctx, e, (u16)(held & ~mask));
}

// The matcher: offsets of the window from the oldest on, each step taken at the first offset at
// which it passes. A port other than 0 or 1 has no button assignment: it never matches.
GUEST_FUNCTION_EU(0x0023BA90, 0x200, func_0023BA90) {
    u32 history = arg<0>(ctx), facing = arg<1>(ctx), id = arg<2>(ctx), consume = arg<3>(ctx);
    ret(ctx, 0);
    u32 port = CommandInputHistory::port.get(ctx, history);
    if (port > 1) {
        static bool told;
        if (!told) log_line("command", "command check on pad port %u, which has no button assignment: no match", port);
        told = true;
        return;
    }
    u32 command = command_input_table + 8 * id;
    u32 steps = ld<u32>(ctx, command + 4), n = ld<u16>(ctx, command);
    u16 window = 0;
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        window = (u16)(window + ld<u16>(ctx, steps + 8 * i + 6));
    }
    if (window == 0) return;
    u32 step = steps;
    u16 matched = 0;
    for (u32 k = window - 1u;; --k) {
        poll(ctx);
        bool passed = call(ctx, func_0023BD80, self, history, facing, (u32)ld<u16>(ctx, step), k, consume) != 0 &&
                      call(ctx, func_0023BC90, self, history, facing, (u32)ld<u16>(ctx, step + 2), k, consume) != 0 &&
                      (command_live(ctx, history, self) & call(ctx, func_0023BE50, self, port, facing, (u32)ld<u16>(ctx, step + 4))) == 0;
        if (passed) {
            ++matched;
            if (matched == ld<u16>(ctx, command)) {
                ret(ctx, 1);
                return;
            }
            step += 8;
        }
        if (k == 0) return;
    }
}

}  // namespace guest
