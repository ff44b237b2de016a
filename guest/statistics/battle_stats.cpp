// The per-fighter statistics record: the counters and sums the battle feeds while a match runs,
// and its reset. The updaters do nothing until the battle set-up enables the record.
#include "guest/statistics/statistics.h"

namespace guest {

namespace {

// A counter that stops at its largest value: the hit and action counts.
void battle_stats_count_saturating(GuestContext* ctx, u32 at) {
    u16 n = ld<u16>(ctx, at);
    if (n < 0xFFFF) st<u16>(ctx, at, (u16)(n + 1));
}

// A counter that wraps: the taken hits and the opponent's attacks.
void battle_stats_count_wrapping(GuestContext* ctx, u32 at) { st<u16>(ctx, at, (u16)(ld<u16>(ctx, at) + 1)); }

void battle_stats_add(GuestContext* ctx, u32 at, f32 amount) { st_f(ctx, at, fadd(ld_f(ctx, at), amount)); }

constexpr u32 k_battle_stats_sums[] = {8, 20, 36, 40, 44, 52, 56};
constexpr u32 k_battle_stats_counters[] = {12, 14, 16, 24, 26, 28, 30, 32, 48, 50};

bool battle_stats_on(GuestContext* ctx, u32 s) { return BattleStats::enabled.get(ctx, s) != 0; }

}  // namespace

GUEST_FUNCTION_EU(0x0035D240, 0x40, func_0035D240) {
    u32 s = arg<0>(ctx);
    if (!battle_stats_on(ctx, s)) return;
    u32 at = s + (arg64<1>(ctx) != 0 ? BattleStats::state5_time.offset : BattleStats::other_time.offset);
    battle_stats_add(ctx, at, arg_f<0>(ctx));
}

GUEST_FUNCTION_EU(0x0035D280, 0x60, func_0035D280) {
    u32 s = arg<0>(ctx);
    if (!battle_stats_on(ctx, s)) return;
    battle_stats_count_saturating(
        ctx, s + (arg64<1>(ctx) != 0 ? BattleStats::second_actions.offset : BattleStats::first_actions.offset));
}

GUEST_FUNCTION_EU(0x0035D2E0, 0x40, func_0035D2E0) {
    u32 s = arg<0>(ctx);
    if (!battle_stats_on(ctx, s)) return;
    u32 at = s + (arg64<1>(ctx) != 0 ? BattleStats::first_situation.offset : BattleStats::second_situation.offset);
    battle_stats_add(ctx, at, arg_f<0>(ctx));
}

GUEST_FUNCTION_EU(0x0035D320, 0x20, func_0035D320) {
    u32 s = arg<0>(ctx);
    if (battle_stats_on(ctx, s)) battle_stats_add(ctx, s + BattleStats::charge_gain.offset, arg_f<0>(ctx));
}

GUEST_FUNCTION_EU(0x0035D340, 0x20, func_0035D340) {
    u32 s = arg<0>(ctx);
    if (battle_stats_on(ctx, s)) BattleStats::finish_class.set(ctx, s, (u16)arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x0035D360, 0x20, func_0035D360) {
    u32 s = arg<0>(ctx);
    if (battle_stats_on(ctx, s)) battle_stats_count_wrapping(ctx, s + BattleStats::opponent_attacks.offset);
}

GUEST_FUNCTION_EU(0x0035D380, 0x60, func_0035D380) {
    u32 s = arg<0>(ctx);
    if (!battle_stats_on(ctx, s)) return;
    u16 kind = (u16)arg<1>(ctx);
    u32 field = kind == 2 ? BattleStats::reacted.offset : kind == 1 ? BattleStats::guarded.offset
                                                                    : BattleStats::clean_taken.offset;
    battle_stats_count_wrapping(ctx, s + field);
}

GUEST_FUNCTION_EU(0x0035D3E0, 0x20, func_0035D3E0) {
    u32 s = arg<0>(ctx);
    if (battle_stats_on(ctx, s)) BattleStats::fighter_value.set(ctx, s, (u16)arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x0035D400, 0x20, func_0035D400) {
    u32 s = arg<0>(ctx);
    if (battle_stats_on(ctx, s)) battle_stats_add(ctx, s + BattleStats::damage_taken.offset, arg_f<0>(ctx));
}

GUEST_FUNCTION_EU(0x0035D420, 0x30, func_0035D420) {
    u32 s = arg<0>(ctx);
    if (!battle_stats_on(ctx, s)) return;
    u16 v = (u16)arg<1>(ctx);
    if (v > BattleStats::best_series.get(ctx, s)) BattleStats::best_series.set(ctx, s, v);
}

GUEST_FUNCTION_EU(0x0035D450, 0x60, func_0035D450) {
    u32 s = arg<0>(ctx);
    if (!battle_stats_on(ctx, s)) return;
    battle_stats_count_saturating(
        ctx, s + (arg64<1>(ctx) != 0 ? BattleStats::clean_hits.offset : BattleStats::answered_hits.offset));
}

// The gauge reading of the last round won: stored whether or not the record is enabled.
GUEST_FUNCTION_EU(0x0035D4B0, 0x10, func_0035D4B0) { BattleStats::gauge.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }

// The reset leaves the enable byte and the vtable alone; the finish class starts at 5, "none".
GUEST_FUNCTION_EU(0x0035D4C0, 0x50, func_0035D4C0) {
    u32 s = arg<0>(ctx);
    for (u32 off : k_battle_stats_sums) st_f(ctx, s + off, 0.0f);        // no poll: a host list
    for (u32 off : k_battle_stats_counters) st<u16>(ctx, s + off, 0);  // no poll: a host list
    BattleStats::finish_class.set(ctx, s, 5);
}

}  // namespace guest
