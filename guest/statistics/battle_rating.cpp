// The performance rating of a match's winner: twelve component grades from its statistics
// record, three category grades from their sums and one overall grade, each an index 0 to 5 found
// in a five-entry threshold table of the executable, written out through the output table.
#include "guest/statistics/statistics.h"

namespace guest {

GUEST_DECLARE_EU(func_0035D510);
GUEST_DECLARE_EU(func_0035D560);
GUEST_DECLARE_EU(func_0035D5B0);
GUEST_DECLARE_EU(func_0035D600);

namespace {

constexpr u32 k_rating_component1 = 0x004BBC50, k_rating_component2 = 0x004BBC60, k_rating_component3 = 0x004BBC78;
constexpr u32 k_rating_category1 = 0x004BBC88, k_rating_component4 = 0x004BBC98, k_rating_component6 = 0x004BBCB0;
constexpr u32 k_rating_component7 = 0x004BBCD0, k_rating_component8 = 0x004BBCF0, k_rating_component5 = 0x004BBD08;
constexpr u32 k_rating_category2 = 0x004BBD18, k_rating_component9 = 0x004BBD28, k_rating_component10 = 0x004BBD40;
constexpr u32 k_rating_component11 = 0x004BBD60, k_rating_component12 = 0x004BBD80, k_rating_category3 = 0x004BBD98;
constexpr u32 k_rating_overall = 0x004BBDA8, k_rating_output = 0x004BBDB8;
constexpr u32 k_rating_entries = 5;

// The float-to-unsigned conversion of the guest compiler, of which the lookups keep 16 bits.
u32 rating_whole(f32 v) {
    if (v >= 2147483648.0f) return (u32)cvt_w_s(fsub(v, 2147483648.0f)) | 0x80000000u;
    return (u32)cvt_w_s(v);
}

// The first entry at or above the value, 5 when none is: the rule of the category grades.
u32 rating_at_or_above(GuestContext* ctx, u16 value, u32 table) {
    for (u32 i = 0; i < k_rating_entries; ++i) {
        poll(ctx);
        if (ld<u16>(ctx, table + 2 * i) >= value) return i;
    }
    return k_rating_entries;
}

u32 rating_u16_below(GuestContext* ctx, u32 value, u32 table, u32 ra) {
    return call(ctx, func_0035D600, ra, value, table);
}
u32 rating_u16_above(GuestContext* ctx, u32 value, u32 table, u32 ra) {
    return call(ctx, func_0035D560, ra, value, table);
}
u32 rating_float_below(GuestContext* ctx, f32 value, u32 table, u32 ra) {
    return call(ctx, func_0035D5B0, ra, table, value);
}
u32 rating_float_above(GuestContext* ctx, f32 value, u32 table, u32 ra) {
    return call(ctx, func_0035D510, ra, table, value);
}

}  // namespace

GUEST_FUNCTION_EU(0x0035C8A0, 0x9A0, func_0035C8A0) {
    u32 s = arg<0>(ctx), out = arg<1>(ctx);
    if (BattleStats::enabled.get(ctx, s) == 0) return;
    using namespace BattleStats;

    // The attack: the finish, the share of clean hits, the longest series.
    u32 finish = finish_class.get(ctx, s);
    u32 c1 = finish == 0 ? 0 : rating_u16_below(ctx, rating_whole(gauge.get(ctx, s)), k_rating_component1, self);
    u32 landed = (u32)clean_hits.get(ctx, s) + answered_hits.get(ctx, s);
    f32 clean = landed == 0 ? 0.0f : fdiv(cvt_s_w((s32)clean_hits.get(ctx, s)), cvt_s_w((s32)landed));
    u32 c2 = rating_float_below(ctx, clean, k_rating_component2, self);
    u32 c3 = rating_u16_below(ctx, best_series.get(ctx, s), k_rating_component3, self);
    u32 g1 = rating_at_or_above(ctx, (u16)(c1 + c2 + c3), k_rating_category1);

    // The defence: damage taken, the fighter's value, guarded and answered shares, the share of
    // the opponent's attacks that did not land cleanly.
    u32 c4 = rating_u16_above(ctx, rating_whole(damage_taken.get(ctx, s)), k_rating_component4, self);
    u32 c5 = rating_u16_above(ctx, fighter_value.get(ctx, s), k_rating_component5, self);
    u16 taken = (u16)(clean_taken.get(ctx, s) + guarded.get(ctx, s) + reacted.get(ctx, s));
    u32 c6 = 5, c7 = 5;
    if (taken != 0) {
        f32 h = cvt_s_w(taken);
        c6 = rating_float_below(ctx, fdiv(cvt_s_w((s32)guarded.get(ctx, s) + reacted.get(ctx, s)), h),
                                k_rating_component6, self);
        c7 = rating_float_below(ctx, fdiv(cvt_s_w(reacted.get(ctx, s)), h), k_rating_component7, self);
    }
    u32 attacks = opponent_attacks.get(ctx, s);
    u32 c8 = attacks == 0 ? 5
                          : rating_float_below(ctx,
                                               fsub(1.0f, fdiv(cvt_s_w(clean_taken.get(ctx, s)), cvt_s_w((s32)attacks))),
                                               k_rating_component8, self);
    u32 g2 = rating_at_or_above(ctx, (u16)(c4 + c5 + c6 + c7 + c8), k_rating_category2);

    // The control: charge gained, the time shares of the controller situations, the actions and
    // the state 5 time.
    u32 c9 = rating_u16_below(ctx, rating_whole(charge_gain.get(ctx, s)), k_rating_component9, self);
    f32 t = fadd(first_situation.get(ctx, s), second_situation.get(ctx, s));
    u32 c10 = t == 0.0f ? 0 : rating_float_above(ctx, fdiv(first_situation.get(ctx, s), t), k_rating_component10, self);
    u16 actions = (u16)(second_actions.get(ctx, s) + first_actions.get(ctx, s));
    u32 c11 = actions == 0 ? 0
                           : rating_float_above(ctx, fdiv(cvt_s_w(second_actions.get(ctx, s)), cvt_s_w(actions)),
                                                k_rating_component11, self);
    t = fadd(state5_time.get(ctx, s), other_time.get(ctx, s));
    u32 c12 = t == 0.0f ? 0 : rating_float_above(ctx, fdiv(state5_time.get(ctx, s), t), k_rating_component12, self);
    u32 g3 = rating_at_or_above(ctx, (u16)(finish + c9 + c10 + c11 + c12), k_rating_category3);

    u32 overall_grade = rating_at_or_above(ctx, (u16)(g1 + g2 + g3), k_rating_overall);
    BattleRating::overall.set(ctx, out, ld<u16>(ctx, k_rating_output + 2 * overall_grade));
    BattleRating::category1.set(ctx, out, ld<u16>(ctx, k_rating_output + 2 * g1));
    BattleRating::category2.set(ctx, out, ld<u16>(ctx, k_rating_output + 2 * g2));
    BattleRating::category3.set(ctx, out, ld<u16>(ctx, k_rating_output + 2 * g3));
}

// The float lookups take the table first and the value in $f12; the u16 ones the value first.
GUEST_FUNCTION_EU(0x0035D510, 0x50, func_0035D510) {
    u32 table = arg<0>(ctx);
    f32 v = arg_f<0>(ctx);
    u32 i = 0;
    for (; i < k_rating_entries; ++i) {
        poll(ctx);
        if (ld_f(ctx, table + 4 * i) >= v) break;
    }
    ret(ctx, i);
}

GUEST_FUNCTION_EU(0x0035D560, 0x50, func_0035D560) {
    ret(ctx, rating_at_or_above(ctx, (u16)arg<0>(ctx), arg<1>(ctx)));
}

GUEST_FUNCTION_EU(0x0035D5B0, 0x50, func_0035D5B0) {
    u32 table = arg<0>(ctx);
    f32 v = arg_f<0>(ctx);
    u32 i = 0;
    for (; i < k_rating_entries; ++i) {
        poll(ctx);
        if (!(ld_f(ctx, table + 4 * i) > v)) break;
    }
    ret(ctx, i);
}

GUEST_FUNCTION_EU(0x0035D600, 0x50, func_0035D600) {
    u16 v = (u16)arg<0>(ctx);
    u32 table = arg<1>(ctx);
    u32 i = 0;
    for (; i < k_rating_entries; ++i) {
        poll(ctx);
        if (ld<u16>(ctx, table + 2 * i) <= v) break;
    }
    ret(ctx, i);
}

}  // namespace guest
