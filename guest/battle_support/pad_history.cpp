// The pad history of a pad controller (the last 80 frames of its port's button words), the
// button assignment built from the options record, the combination actions and the move
// categories.
#include "guest/battle_support/battle_support.h"
#include "guest/menu_screens/options_record.h"

namespace guest {

GUEST_DECLARE2(func_002C5110, 0x002C5110, 0x002C81A0);  // the options record

namespace {

// The options record's buttons in the order the build reads them, with their pad-word bits.
struct PadHistoryButton {
    u32 slot;
    u16 bit;
};
constexpr PadHistoryButton pad_history_buttons[] = {
    {2, 0x2000}, {1, 0x4000}, {3, 0x1000}, {0, 0x8000}, {6, 0x0400}, {7, 0x0100}, {4, 0x0800}, {5, 0x0200},
};

// The six category entries' offsets and the category each returns.
struct PadHistoryCategory {
    u32 offset;
    u32 category;
};
constexpr PadHistoryCategory pad_history_categories[] = {
    {0x2C, 2}, {0x34, 1}, {0x3C, 3}, {0x44, 5}, {0x4C, 4}, {0x50, 0},
};

}  // namespace

GUEST_FUNCTION_EU(0x0023C210, 0x38, func_0023C210) {
    u32 h = arg<0>(ctx);
    PadHistory::vtable.set(ctx, h, PadHistory::vt_history);
    call(ctx, func_0013E420, self, h + PadHistory::ring);
    ret(ctx, h);
}

GUEST_FUNCTION_EU(0x0023C1E0, 0x24, func_0023C1E0) {
    u32 h = arg<0>(ctx);
    PadHistory::port.set(ctx, h, (u16)arg<1>(ctx));
    call(ctx, func_0013E360, self, h + PadHistory::ring, PadHistory::length);
}

// Appends this frame's held, pressed and released words of the port.
GUEST_FUNCTION_EU(0x0023C140, 0x7C, func_0023C140) {
    u32 h = arg<0>(ctx);
    u32 port = PadHistory::port.get(ctx, h);
    u16 words[3];
    const u32 offsets[3] = {6, 8, 10};
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        u32 record = call(ctx, func_0013E100, self, call(ctx, func_00138DE0, self), port);
        words[i] = ld<u16>(ctx, record + offsets[i]);
    }
    call(ctx, func_0013E2C0, self, h + PadHistory::ring, words[0], words[1], words[2]);
}

GUEST_FUNCTION_EU(0x0023C1C0, 0x1C, func_0023C1C0) { call(ctx, func_0013E3F0, self, arg<0>(ctx) + PadHistory::ring); }

GUEST_FUNCTION_EU(0x0023C2B0, 0x74, func_0023C2B0) {
    u32 h = arg<0>(ctx), flags = arg<1>(ctx);
    if (h != 0) {
        PadHistory::vtable.set(ctx, h, PadHistory::vt_history);
        call(ctx, func_0013E3F0, self, h + PadHistory::ring);
        call(ctx, func_0013E3F0, self, h + PadHistory::ring);
        if ((s16)flags > 0) call(ctx, func_001004B0, self, h);
    }
    ret(ctx, h);
}

// Rebuilds both ports' masks. The options record comes from the memory card: a button whose action
// word is outside 0 to 8 takes its default action, logged once.
// The Japanese program links its copy at 0x23F590.
GUEST_FUNCTION2(0x0023C660, 0x1CC, 0x0023F590, 0x1CC, func_0023C660) {
    u32 options = call(ctx, func_002C5110, self);
    for (u32 p = 0; p < 2; ++p) {
        poll(ctx);
        u32 record = button_assignment + button_assignment_record * p;
        for (u32 a = 0; a < button_actions; ++a) st<u16>(ctx, record + 2 * a, 0);  // no poll: nine stores
        for (const PadHistoryButton& b : pad_history_buttons) {
            poll(ctx);
            u32 a = call(ctx, func_002C52F0, self, options, p, b.slot);
            if (a >= button_actions) {
                static bool logged;
                if (!logged) {
                    logged = true;
                    log_line("battle",
                             "options action word %d of port %u, button slot %u, is not an action: its default %d taken",
                             (s32)a, p, b.slot, ControllerEntry::default_actions[b.slot]);
                }
                a = (u32)ControllerEntry::default_actions[b.slot];
            }
            st<u16>(ctx, record + 2 * a, (u16)(ld<u16>(ctx, record + 2 * a) | b.bit));
        }
    }
}

// Action 7 presses actions 1 and 2, action 8 actions 3 and 4, in the port's record and in the
// current entry of its history.
GUEST_FUNCTION_EU(0x0023C830, 0x128, func_0023C830) {
    u32 p = (u16)arg<0>(ctx);
    u32 rec = call(ctx, func_0013E0E0, self, call(ctx, func_00138DE0, self), p);
    u32 a = button_assignment + button_assignment_record * p;
    auto mask = [&](u32 action) { return (u32)ld<u16>(ctx, a + 2 * action); };
    const u32 pairs[2][2] = {{mask(7), mask(1) | mask(2)}, {mask(8), mask(3) | mask(4)}};
    for (const auto& pair : pairs) {
        poll(ctx);
        if (PadPortRecord::held.get(ctx, rec) & pair[0]) call(ctx, func_0013E950, self, rec, pair[1]);
        if (PadPortRecord::pressed.get(ctx, rec) & pair[0]) call(ctx, func_0013E910, self, rec, pair[1]);
    }
}

// The category of a move code, through the game's table of this function's entries.
GUEST_FUNCTION_EU(0x0023C250, 0x58, func_0023C250) {
    for (const PadHistoryCategory& c : pad_history_categories) {
        poll(ctx);
        if (entry == self + c.offset && c.offset != 0x50) {
            ret(ctx, c.category);
            return;
        }
    }
    u32 code = arg<0>(ctx) & 0xFFFF;
    ret(ctx, 0);
    if (code >= move_category_codes) return;
    u32 target = ld<u32>(ctx, move_category_table + 4 * code);
    for (const PadHistoryCategory& c : pad_history_categories) {
        poll(ctx);
        if (target == self + c.offset) {
            if (c.offset != 0x50) ret(ctx, c.category);
            return;
        }
    }
    jump_ptr(ctx, target);
}
GUEST_ENTRY_EU(0x0023C27C, func_0023C250);
GUEST_ENTRY_EU(0x0023C284, func_0023C250);
GUEST_ENTRY_EU(0x0023C28C, func_0023C250);
GUEST_ENTRY_EU(0x0023C294, func_0023C250);
GUEST_ENTRY_EU(0x0023C29C, func_0023C250);
GUEST_ENTRY_EU(0x0023C2A0, func_0023C250);

}  // namespace guest
