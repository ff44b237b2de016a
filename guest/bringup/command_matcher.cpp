// The battle's command-input matcher: the steps of a command of the static table looked for in a
// player's pad history, oldest first, inside the window the steps' time values make; each step a
// press test and a hold test on one history entry and a release test on the buttons held now.
#include "guest/bringup/bringup.h"

namespace guest {

namespace {
// The helpers are inlined into the matcher, which runs them on every entry of its window.

// The pad masks of the eight directions relative to the fighter, for facing 0 and non-zero.
constexpr u16 command_directions[8][2] = {
    {0x0020, 0x0080}, {0x0060, 0x00C0}, {0x0040, 0x0040}, {0x00C0, 0x0060},
    {0x0080, 0x0020}, {0x0090, 0x0030}, {0x0010, 0x0010}, {0x0030, 0x0090},
};
// The same as one table per facing of every combination of the direction bits 0x0080-0x4000.
struct CommandDirectionTable {
    u16 mask[2][256];
};
constexpr CommandDirectionTable command_direction_table() {
    CommandDirectionTable t{};
    for (u32 f = 0; f < 2; ++f)        // no poll: evaluated by the compiler
        for (u32 bits = 0; bits < 256; ++bits)  // no poll: evaluated by the compiler
            for (u32 i = 0; i < 8; ++i)  // no poll: evaluated by the compiler
                if (bits & (1u << i)) t.mask[f][bits] |= command_directions[i][f];
    return t;
}
constexpr CommandDirectionTable command_by_direction = command_direction_table();
// The button_assignment entries of the logical buttons 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040.
constexpr u32 command_button_entries[6] = {2, 4, 6, 8, 12, 10};

KV_INLINE u16 command_mask(GuestContext* ctx, u32 port, u32 facing, u32 code) {
    u16 mask = command_by_direction.mask[facing != 0 ? 1 : 0][(code >> 7) & 0xFF];
    if ((code & 0x7E) == 0) return mask;
    u32 record = button_assignment + 18 * (port & 0xFFFF);
    for (u32 i = 0; i < 6; ++i)  // no poll: six logical buttons
        if (code & (0x2u << i)) mask |= ld<u16>(ctx, record + command_button_entries[i]);
    return mask;
}
KV_INLINE u32 command_entry(GuestContext* ctx, u32 history, u32 offset, u32 self) {
    return call(ctx, func_0013E260, self, history + CommandInputHistory::ring, offset & 0xFFFF);
}
KV_INLINE u16 command_live(GuestContext* ctx, u32 history, u32 self) {
    u32 pads = call(ctx, func_00138DE0, self);
    return (u16)call(ctx, func_0013E080, self, pads, (u32)(s32)(s16)CommandInputHistory::port.get(ctx, history));
}

// The press test: the entry must have a new press, and its held and pressed words together must
// cover the mask; consuming clears the mask's pressed bits. The mask, a pure function of the
// assignment, is built only for an entry with a new press.
KV_INLINE u32 command_press(GuestContext* ctx, u32 history, u32 facing, u32 code, u32 offset, u32 consume, u32 self) {
    if (code == 1) return PadHistoryEntry::held.get(ctx, command_entry(ctx, history, offset, self)) == 0 ? 1 : 0;
    if (code == 0) return 1;
    u32 e = command_entry(ctx, history, offset, self);
    u16 pressed = PadHistoryEntry::pressed.get(ctx, e);
    if (pressed == 0) return 0;
    u16 mask = command_mask(ctx, CommandInputHistory::port.get(ctx, history), facing, code);
    u16 have = (u16)(PadHistoryEntry::held.get(ctx, e) | pressed);
    if (consume != 0) PadHistoryEntry::pressed.set(ctx, e, (u16)(pressed & ~mask));
    return (mask & ~have) == 0 ? 1 : 0;
}

// The hold test: a button of the mask held now passes at once; else the entry must hold the whole
// mask, and consuming clears the mask's held bits.
KV_INLINE u32 command_hold(GuestContext* ctx, u32 history, u32 facing, u32 code, u32 offset, u32 consume, u32 self) {
    u32 port = CommandInputHistory::port.get(ctx, history);
    if (code == 1) return (command_live(ctx, history, self) & command_mask(ctx, port, facing, 0x80)) == 0 ? 1 : 0;
    if (code == 0) return 1;
    u16 mask = command_mask(ctx, port, facing, code);
    if ((command_live(ctx, history, self) & mask) != 0) return 1;
    u32 e = command_entry(ctx, history, offset, self);
    u16 held = PadHistoryEntry::held.get(ctx, e);
    if (consume != 0) PadHistoryEntry::held.set(ctx, e, (u16)(held & ~mask));
    return (mask & ~held) == 0 ? 1 : 0;
}
}  // namespace

GUEST_FUNCTION_EU(0x0023BE50, 0x2F0, func_0023BE50) { ret(ctx, command_mask(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx) & 0xFFFF)); }

GUEST_FUNCTION_EU(0x0023BD80, 0xD0, func_0023BD80) {
    ret(ctx, command_press(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx) & 0xFFFF, arg<3>(ctx), arg<4>(ctx), self));
}

GUEST_FUNCTION_EU(0x0023BC90, 0xF0, func_0023BC90) {
    ret(ctx, command_hold(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx) & 0xFFFF, arg<3>(ctx), arg<4>(ctx), self));
}

// The matcher: offsets of the window from the oldest on, each step taken at the first offset at
// which it passes. Its tests are those of the two guest functions above, run in place. A port
// other than 0 or 1 has no button assignment: it never matches.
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
        bool passed = command_press(ctx, history, facing, ld<u16>(ctx, step), k, consume, self) != 0 &&
                      command_hold(ctx, history, facing, ld<u16>(ctx, step + 2), k, consume, self) != 0 &&
                      (command_live(ctx, history, self) & command_mask(ctx, port, facing, ld<u16>(ctx, step + 4))) == 0;
        if (passed) {
            ++matched;
            if (matched == ld<u16>(ctx, command)) {
                ret(ctx, 1);
                return;
            }
            step += 8;
        }
        if (k == 0) {
            ret(ctx, 0);
            return;
        }
    }
}

}  // namespace guest
