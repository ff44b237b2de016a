// Classes of fighter states, asked of the state word: guard-less states, reaction states, the
// two classes that guest tables decide, and the Japanese program's empty state.
#include "guest/battle_fighters/battle_fighters.h"

namespace guest {

namespace {
constexpr u32 classes_table_a = 0x004B7250;  // states 9 .. 19
constexpr u32 classes_table_b = 0x004B7280;  // states 8 .. 19
}  // namespace

static bool classes_unguardable(s32 s) { return s == 56 || (s >= 42 && s <= 48); }

GUEST_FUNCTION_EU(0x002EB8C0, 0x40, func_002EB8C0) {
    s32 s = ld<s32>(ctx, arg<0>(ctx));
    ret(ctx, s >= 20 && s <= 22 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002EB900, 0x140, func_002EB900) {
    s32 s = ld<s32>(ctx, arg<0>(ctx));
    ret(ctx, (s >= 31 && s <= 50) || s == 56 ? 1 : 0);
}

// The Japanese copy takes the European size: no neighbour of it is placed.
GUEST_FUNCTION2(0x002EBA40, 0x80, 0x002F0230, 0x80, func_002EBA40) { ret(ctx, classes_unguardable(ld<s32>(ctx, arg<0>(ctx))) ? 1 : 0); }

// The Japanese program's test of the empty state: 1 when the state word is 0.
GUEST_FUNCTION_JP(0x002F0350, 0x10, func_002F0350) { ret(ctx, ld<u32>(ctx, arg<0>(ctx)) == 0 ? 1 : 0); }

// A tabled class: the word of the code names the continuation that answers 1 or the one that
// answers 0; any other word is an ordinary computed jump.
static void classes_tabled(GuestContext* ctx, u32 table, s32 low, u32 count, u32 yes, u32 no, u32 entry) {
    if (entry == yes || entry == no) return ret(ctx, entry == yes ? 1 : 0);
    u32 k = (u32)(ld<s32>(ctx, arg<0>(ctx)) - low);
    if (k >= count) return ret(ctx, 0);
    u32 target = ld<u32>(ctx, table + 4 * k);
    if (target == yes || target == no) return ret(ctx, target == yes ? 1 : 0);
    jump_ptr(ctx, target);
}

GUEST_FUNCTION_EU(0x002EBAC0, 0x50, func_002EBAC0) {
    classes_tabled(ctx, classes_table_a, 9, 11, self + 0x30, self + 0x38, entry);
}
GUEST_ENTRY_EU(0x002EBAF0, func_002EBAC0);
GUEST_ENTRY_EU(0x002EBAF8, func_002EBAC0);

GUEST_FUNCTION_EU(0x002EBB10, 0x50, func_002EBB10) {
    classes_tabled(ctx, classes_table_b, 8, 12, self + 0x30, self + 0x34, entry);
}
GUEST_ENTRY_EU(0x002EBB40, func_002EBB10);
GUEST_ENTRY_EU(0x002EBB44, func_002EBB10);

}  // namespace guest
