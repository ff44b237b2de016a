// Code-selected constant records and the constant-table readers the battle uses: copies of
// records of the guest executable's data, chosen through its jump tables or by index.
#include "guest/drawables/drawables.h"

namespace guest {

namespace {

constexpr u32 constant_halves_table = 0x004B7BC0;  // 18 case words for codes 10 to 27
constexpr u32 constant_halves_base = 0x004FFE80;   // eight 8-byte records (gp-30960)
constexpr u32 constant_pairs_table = 0x004B7C10;   // 17 case words for codes 11 to 27
constexpr u32 constant_pairs_base = 0x00412000;    // seventeen 32-byte records

// The case entries of the two switches, by their offset in the function, in record order.
constexpr u32 constant_halves_cases[9] = {0x30, 0x7c, 0xa8, 0xd4, 0x100, 0x12c, 0x158, 0x184, 0x1b0};
constexpr u32 constant_pairs_cases[17] = {0x30,  0xd4,  0x178, 0x21c, 0x2c0, 0x364, 0x408, 0x4ac, 0x550,
                                          0x5f4, 0x698, 0x73c, 0x7e0, 0x884, 0x928, 0x9cc, 0xa70};

// The case of an entry offset, or -1.
s32 constant_case(const u32* cases, u32 n, u32 offset) {
    for (u32 i = 0; i < n; ++i)  // no poll: host table
        if (cases[i] == offset) return (s32)i;
    return -1;
}

// The case a switch takes: the entry it was entered at, else the jump table's word for the
// code (first - 1 outside the table); -2 when the word names no case entry.
s32 constant_switch(GuestContext* ctx, u32 entry, u32 self, const u32* cases, u32 n, u32 table, u32 first, u32 words,
                    u32* target) {
    if (entry > self) {
        s32 c = constant_case(cases, n, entry - self);
        if (c >= 0) return c;
    }
    u32 v = arg<1>(ctx) - first;
    if (v >= words) return 0;
    *target = ld<u32>(ctx, table + 4 * v);
    s32 c = constant_case(cases, n, *target - self);
    return c >= 0 ? c : -2;
}

void constant_copy(GuestContext* ctx, u32 to, u32 from, u32 words) {
    for (u32 w = 0; w < words; ++w) {
        poll(ctx);
        st<u32>(ctx, to + 4 * w, ld<u32>(ctx, from + 4 * w));
    }
}

}  // namespace

GUEST_FUNCTION_EU(0x00307850, 0x1E0, func_00307850) {
    u32 to = arg<0>(ctx);
    u32 target = 0;
    s32 c = constant_switch(ctx, entry, self, constant_halves_cases, 9, constant_halves_table, 10, 18, &target);
    if (c == -2) return jump_ptr(ctx, target);
    u32 from = constant_halves_base + 8 * (u32)(c - 1);
    for (u32 h = 0; h < 4; ++h) {
        poll(ctx);
        st<u16>(ctx, to + 2 * h, c == 0 ? (u16)0 : ld<u16>(ctx, from + 2 * h));
    }
}
GUEST_ENTRY_EU(0x00307880, func_00307850);
GUEST_ENTRY_EU(0x003078CC, func_00307850);
GUEST_ENTRY_EU(0x003078F8, func_00307850);
GUEST_ENTRY_EU(0x00307924, func_00307850);
GUEST_ENTRY_EU(0x00307950, func_00307850);
GUEST_ENTRY_EU(0x0030797C, func_00307850);
GUEST_ENTRY_EU(0x003079A8, func_00307850);
GUEST_ENTRY_EU(0x003079D4, func_00307850);
GUEST_ENTRY_EU(0x00307A00, func_00307850);

// The record read field by field and written as eight words: the bytes after each half's code
// are not defined by the original's copy; they are written as 0 here.
GUEST_FUNCTION_EU(0x00307A30, 0xB20, func_00307A30) {
    u32 to = arg<0>(ctx);
    u32 target = 0;
    s32 c = constant_switch(ctx, entry, self, constant_pairs_cases, 17, constant_pairs_table, 11, 17, &target);
    if (c == -2) return jump_ptr(ctx, target);
    u32 from = constant_pairs_base + 32 * (u32)c;
    st<u32>(ctx, to, ld<u16>(ctx, from));
    constant_copy(ctx, to + 4, from + 4, 3);
    st<u32>(ctx, to + 16, ld<u16>(ctx, from + 16));
    constant_copy(ctx, to + 20, from + 20, 3);
}
GUEST_ENTRY_EU(0x00307A60, func_00307A30);
GUEST_ENTRY_EU(0x00307B04, func_00307A30);
GUEST_ENTRY_EU(0x00307BA8, func_00307A30);
GUEST_ENTRY_EU(0x00307C4C, func_00307A30);
GUEST_ENTRY_EU(0x00307CF0, func_00307A30);
GUEST_ENTRY_EU(0x00307D94, func_00307A30);
GUEST_ENTRY_EU(0x00307E38, func_00307A30);
GUEST_ENTRY_EU(0x00307EDC, func_00307A30);
GUEST_ENTRY_EU(0x00307F80, func_00307A30);
GUEST_ENTRY_EU(0x00308024, func_00307A30);
GUEST_ENTRY_EU(0x003080C8, func_00307A30);
GUEST_ENTRY_EU(0x0030816C, func_00307A30);
GUEST_ENTRY_EU(0x00308210, func_00307A30);
GUEST_ENTRY_EU(0x003082B4, func_00307A30);
GUEST_ENTRY_EU(0x00308358, func_00307A30);
GUEST_ENTRY_EU(0x003083FC, func_00307A30);
GUEST_ENTRY_EU(0x003084A0, func_00307A30);

GUEST_FUNCTION_EU(0x00307710, 0x50, func_00307710) { constant_copy(ctx, arg<0>(ctx), 0x00412260, 5); }
GUEST_FUNCTION_EU(0x00307760, 0x50, func_00307760) { constant_copy(ctx, arg<0>(ctx), 0x00412240, 5); }
GUEST_FUNCTION_EU(0x003077B0, 0x50, func_003077B0) { constant_copy(ctx, arg<0>(ctx), 0x00412220, 5); }
GUEST_FUNCTION_EU(0x00307800, 0x50, func_00307800) {
    constant_copy(ctx, arg<0>(ctx), 0x004B79F0 + 20 * arg<1>(ctx), 5);
}

// The factor of a gauge level; a level above 4 is taken as 4 rather than read past the table.
GUEST_FUNCTION_EU(0x00309F20, 0x60, func_00309F20) {
    u32 level = arg<0>(ctx) & 0xFFFF;
    if (level > 4) {
        static bool logged = false;
        if (!logged) log_line("guest", "level factor of level %u taken as level 4", level);
        logged = true;
        level = 4;
    }
    ret_f(ctx, ld_f(ctx, 0x00411FE0 + 4 * level));
}

GUEST_FUNCTION_EU(0x00309F80, 0x20, func_00309F80) { ret(ctx, ld<u32>(ctx, 0x004B77A0 + 4 * arg<0>(ctx))); }

}  // namespace guest
