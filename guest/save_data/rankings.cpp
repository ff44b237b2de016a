// The save image's two five-place rankings (an integer one, higher first; a float one, lower
// first; an equal new value goes behind those already there) and the saturating counter.
#include "guest/save_data/save_data.h"

namespace guest {

namespace {

u32 place_at(u32 table, u32 place) { return table + RankingEntry::size * place; }

// The place a value takes: scanning up from the bottom while it beats the place's value; 5 when
// it does not enter the table. The float comparison is the console FPU's, which reads every bit
// pattern as a number: one of the largest exponent (a NaN or an infinity on the host) compares as
// the largest float of its sign.
bool beats(u32 v, u32 held, bool lower_first) {
    return lower_first ? fpu_clamp(u2f(v)) < fpu_clamp(u2f(held)) : (s32)v > (s32)held;
}
u32 ranking_place(GuestContext* ctx, u32 table, u32 v, bool lower_first) {
    s32 place = 4;
    while (place >= 0 && beats(v, ld<u32>(ctx, place_at(table, (u32)place)), lower_first)) {
        poll(ctx);
        --place;
    }
    return (u32)(place + 1);
}

// Moves the places below `place` down one (the last one's record is lost) and writes the record.
void ranking_insert(GuestContext* ctx) {
    u32 table = arg<0>(ctx), place = arg<1>(ctx), record = arg<2>(ctx);
    if (place >= RankingTable::places) return;
    for (u32 p = RankingTable::places - 1; p > place; --p) {
        poll(ctx);
        u32 from = place_at(table, p - 1), to = place_at(table, p);
        RankingEntry::value.set(ctx, to, RankingEntry::value.get(ctx, from));
        RankingEntry::tag.set(ctx, to, RankingEntry::tag.get(ctx, from));
    }
    u32 to = place_at(table, place);
    RankingEntry::value.set(ctx, to, RankingEntry::value.get(ctx, record));
    RankingEntry::tag.set(ctx, to, RankingEntry::tag.get(ctx, record));
}

}  // namespace

GUEST_FUNCTION_EU(0x002DA610, 0x30, func_002DA610) {
    ret(ctx, ranking_place(ctx, arg<0>(ctx), RankingEntry::value.get(ctx, arg<1>(ctx)), false));
}

GUEST_FUNCTION_EU(0x002DA440, 0x30, func_002DA440) {
    ret(ctx, ranking_place(ctx, arg<0>(ctx), RankingEntry::value.get(ctx, arg<1>(ctx)), true));
}

GUEST_FUNCTION_EU(0x002DA470, 0x40, func_002DA470) { ranking_insert(ctx); }
GUEST_FUNCTION_EU(0x002DA2A0, 0x1A0, func_002DA2A0) { ranking_insert(ctx); }

GUEST_FUNCTION_EU(0x002DA640, 0x30, func_002DA640) {
    u32 at = arg<0>(ctx);
    u16 v = (u16)(ld<u16>(ctx, at) + 1);
    st<u16>(ctx, at, v != 0 ? v : (u16)0xFFFF);
}

}  // namespace guest
