// The choice pair's resolution: the requested selection copied into the resolved one, with every
// random request replaced by an available character or ten-entry choice; the selection record's
// initialiser and the fold of a character value to its plain id.
#include "guest/character_select/character_select.h"

namespace guest {

constexpr u32 choice_pair_candidates_size = 176;

GUEST_FUNCTION_EU(0x0017BE30, 0x50, func_0017BE30) {
    u32 r = arg<0>(ctx);
    for (u32 p = 0; p < 2; ++p) {  // no poll: two players
        st<s16>(ctx, r + SelectionRecord::player_slot + 2 * p, -1);
        st<s16>(ctx, r + SelectionRecord::value + 2 * p, (s16)p);
        st<u8>(ctx, r + SelectionRecord::form + p, 0);
    }
    SelectionRecord::initialised.set(ctx, r, 1);
    SelectionRecord::ten_choice.set(ctx, r, 0);
}

// The character values 44-87 are the alternative forms of 0-43.
GUEST_FUNCTION2(0x0017BFE0, 0x20, 0x0017CEE0, 0x20, func_0017BFE0) {
    s32 v = arg<0, s32>(ctx);
    ret(ctx, v >= 44 ? v - 44 : v);
}

// The slot a player uses in the resolved record, or -1. A slot beyond the record's two is
// logged once and treated as not playing.
static s32 choice_pair_slot(GuestContext* ctx, u32 resolved, u32 p) {
    s32 slot = ld<s16>(ctx, resolved + SelectionRecord::player_slot + 2 * p);
    if (slot > 1) {
        static bool logged;
        if (!logged) log_line("guest", "choice pair: player %u names slot %d of two; ignored", p, slot);
        logged = true;
        return -1;
    }
    return slot;
}

static void choice_pair_resolve(GuestContext* ctx, u32 pair, const SelectTables& t, u32 self) {
    if (ChoicePair::flags.get(ctx, pair) & ChoicePair::flag_resolved) return;
    u32 req = pair + ChoicePair::requested, res = pair + ChoicePair::resolved;
    st<u16>(ctx, res + 0, ld<u16>(ctx, req + 0));
    st<u16>(ctx, res + 2, ld<u16>(ctx, req + 2));
    st<u32>(ctx, res + 4, ld<u32>(ctx, req + 4));
    st<u16>(ctx, res + 8, ld<u16>(ctx, req + 8));
    st<u16>(ctx, res + 10, ld<u16>(ctx, req + 10));
    st<u8>(ctx, res + 12, ld<u8>(ctx, req + 12));
    st<u8>(ctx, res + 13, ld<u8>(ctx, req + 13));
    st<u32>(ctx, res + 16, ld<u32>(ctx, req + 16));

    // Random characters: any available one, never the random cell (id -1). With none available
    // the request stays as it is.
    for (u32 p = 0; p < 2; ++p) {
        poll(ctx);
        s32 slot = choice_pair_slot(ctx, res, p);
        u32 value_at = res + SelectionRecord::value + 2 * (u32)slot;
        if (slot < 0 || ld<s16>(ctx, value_at) >= 0) continue;
        u32 ids = call(ctx, func_00100530, self, choice_pair_candidates_size);
        if (ids == 0) fatal(ctx, "choice pair resolve (func_%08X): no memory for a %u-byte candidate array", self,
                           choice_pair_candidates_size);
        u32 n = 0;
        for (u32 i = 0; i < SlotTables::character_count; ++i) {
            poll(ctx);
            u32 rec = t.characters + SlotRecord::size * i;
            if (SlotRecord::state.get(ctx, rec) == SlotRecord::available && SlotRecord::id.get(ctx, rec) != -1)
                st<s32>(ctx, ids + 4 * n++, SlotRecord::id.get(ctx, rec));
        }
        u32 r = call(ctx, func_00194460, self);
        if (n != 0) st<s16>(ctx, value_at, (s16)ld<s32>(ctx, ids + 4 * remu32(r, n)));
        call(ctx, func_001004B0, self, ids);
    }

    // Form bytes: player 1 takes the other form when both would show the same character alike.
    for (u32 p = 0; p < 2; ++p) {
        poll(ctx);
        s32 slot = choice_pair_slot(ctx, res, p);
        if (slot < 0) continue;
        u32 s = (u32)slot, o = s ^ 1;
        st<u8>(ctx, res + SelectionRecord::form + s, ld<u8>(ctx, req + SelectionRecord::form + s));
        if (p == 1 && ld<u8>(ctx, res + SelectionRecord::form + o) == ld<u8>(ctx, res + SelectionRecord::form + s) &&
            ld<u16>(ctx, res + SelectionRecord::value + 2 * o) == ld<u16>(ctx, res + SelectionRecord::value + 2 * s))
            st<u8>(ctx, res + SelectionRecord::form + s, ld<u8>(ctx, res + SelectionRecord::form + s) ^ 1);
    }

    // A random ten-entry choice: any available entry; none available keeps the request.
    if (SelectionRecord::ten_choice.get(ctx, req) < 0) {
        slot_table_refresh(ctx, t.ten, SlotTables::ten_count, t.ten_flags(), t.ten_defaults);
        s32 ids[SlotTables::ten_count];
        u32 n = 0;
        for (u32 k = 0; k < SlotTables::ten_count; ++k) {
            poll(ctx);
            u32 rec = t.ten + SlotRecord::size * k;
            if (SlotRecord::state.get(ctx, rec) == SlotRecord::available) ids[n++] = SlotRecord::id.get(ctx, rec);
        }
        u32 r = call(ctx, func_00194460, self);
        if (n != 0) SelectionRecord::ten_choice.set(ctx, res, ids[remu32(r, n)]);
    }
    ChoicePair::flags.set(ctx, pair, ChoicePair::flags.get(ctx, pair) | ChoicePair::flag_resolved);
}

GUEST_FUNCTION_EU(0x0017BB40, 0x2F0, func_0017BB40) { choice_pair_resolve(ctx, arg<0>(ctx), select_tables_eu, self); }
GUEST_FUNCTION_JP(0x0017CA30, 0x340, func_0017BB40) { choice_pair_resolve(ctx, arg<0>(ctx), select_tables_jp, self); }

}  // namespace guest
