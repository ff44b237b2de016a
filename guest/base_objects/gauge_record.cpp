// The gauge record's core methods: round reset, gauge gain and set with the level rule, lock,
// emptying, life addition and the accessors. Leaf functions: record in $a0, float in $f12.
#include "guest/base_objects/base_objects.h"

namespace guest {

namespace {
// 1000.0 / 3 and 2000.0 / 3 as the code stores them.
const f32 gauge_record_third = u2f(0x43A6AAABu);
const f32 gauge_record_two_thirds = u2f(0x4426AAABu);
const f32 gauge_record_min_life = u2f(0x3DCCCCCDu);  // 0.1
}  // namespace

// The level rule that every gauge change ends with: 4 while locked, else the gauge's third.
static void gauge_record_level(GuestContext* ctx, u32 rec) {
    u16 level;
    if (GaugeRecord::lock.get(ctx, rec) != 0) {
        level = GaugeRecord::locked_level;
    } else {
        f32 g = GaugeRecord::gauge.get(ctx, rec);
        level = g < gauge_record_third ? 0 : g < gauge_record_two_thirds ? 1 : g < GaugeRecord::full_gauge ? 2 : 3;
    }
    GaugeRecord::level.set(ctx, rec, level);
}

// Empty the gauge and unlock: a carried-over side keeps its life.
GUEST_FUNCTION_EU(0x0031EAC0, 0xA0, func_0031EAC0) {
    u32 rec = arg<0>(ctx);
    GaugeRecord::lock.set(ctx, rec, 0);
    GaugeRecord::gauge.set(ctx, rec, 0.0f);
    gauge_record_level(ctx, rec);
}

// Locked and still alive.
GUEST_FUNCTION2(0x0031EB60, 0x30, 0x003238B0, 0x30, func_0031EB60) {
    u32 rec = arg<0>(ctx);
    ret(ctx, GaugeRecord::life.get(ctx, rec) > 0.0f ? GaugeRecord::lock.get(ctx, rec) : 0u);
}

GUEST_FUNCTION2(0x0031EB90, 0x20, 0x003238E0, 0x20, func_0031EB90) {
    u32 rec = arg<0>(ctx);
    GaugeRecord::lock.set(ctx, rec, 1);
    GaugeRecord::level.set(ctx, rec, GaugeRecord::locked_level);
    GaugeRecord::gauge.set(ctx, rec, gauge_record_third);
}

GUEST_FUNCTION2(0x0031EBB0, 0x140, 0x00323900, 0x140, func_0031EBB0) {
    u32 rec = arg<0>(ctx);
    f32 a = arg_f<0>(ctx);
    if (GaugeRecord::lock.get(ctx, rec) != 0) return;
    if (GaugeRecord::gain_hold.get(ctx, rec) != 0.0f) return;
    if (a > 0.0f) {
        a = fmadd(a, a, fdiv(GaugeRecord::gain_bonus.get(ctx, rec), 100.0f));
        a = fmsub(a, a, fdiv(GaugeRecord::gain_cut.get(ctx, rec), 100.0f));
        if (a < 0.0f) a = 0.0f;
    }
    f32 g = fadd(GaugeRecord::gauge.get(ctx, rec), a);
    GaugeRecord::gauge.set(ctx, rec, g < 0.0f ? 0.0f : g);
    if (GaugeRecord::gauge.get(ctx, rec) > GaugeRecord::full_gauge) GaugeRecord::gauge.set(ctx, rec, GaugeRecord::full_gauge);
    gauge_record_level(ctx, rec);
}

GUEST_FUNCTION2(0x0031ECF0, 0x10, 0x00323A40, 0x10, func_0031ECF0) { ret_f(ctx, GaugeRecord::gauge.get(ctx, arg<0>(ctx))); }

// Set the gauge as given, unclamped.
GUEST_FUNCTION2(0x0031ED00, 0x90, 0x00323A50, 0x90, func_0031ED00) {
    u32 rec = arg<0>(ctx);
    GaugeRecord::gauge.set(ctx, rec, arg_f<0>(ctx));
    gauge_record_level(ctx, rec);
}

// Life addition capped at the full life; nothing bounds it below.
GUEST_FUNCTION_EU(0x0031ED90, 0x30, func_0031ED90) {
    u32 rec = arg<0>(ctx);
    f32 life = fadd(GaugeRecord::life.get(ctx, rec), arg_f<0>(ctx));
    GaugeRecord::life.set(ctx, rec, life > GaugeRecord::full_life ? GaugeRecord::full_life : life);
}

// The Japanese life addition, capped at the round's maximum life rather than the full life.
GUEST_FUNCTION_JP(0x00323B40, 0x50, func_00323B40) {
    u32 rec = arg<0>(ctx);
    GaugeRecord::life.set(ctx, rec, fadd(GaugeRecord::life.get(ctx, rec), arg_f<0>(ctx)));
    f32 m = fsub(GaugeRecord::full_life, fdiv(fmul(GaugeRecord::handicap.get(ctx, rec), 100.0f), 100.0f));
    if (GaugeRecord::life.get(ctx, rec) > m) GaugeRecord::life.set(ctx, rec, m);
}

// The Japanese life fraction, clamped to 0.0..1.0.
GUEST_FUNCTION_JP(0x00323AE0, 0x60, func_00323AE0) {
    f32 life = GaugeRecord::life.get(ctx, arg<0>(ctx));
    ret_f(ctx, life > GaugeRecord::full_life ? 1.0f : life < 0.0f ? 0.0f : fdiv(life, GaugeRecord::full_life));
}

GUEST_FUNCTION2(0x0031EDC0, 0x10, 0x00323B90, 0x10, func_0031EDC0) { ret_f(ctx, GaugeRecord::life.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION2(0x0031EDD0, 0x10, 0x00323BA0, 0x10, func_0031EDD0) { GaugeRecord::life.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }

// Round reset: life from the handicap, gauge from the starting share, per-round fields cleared.
// The gauge parameters and the fields kept by the battle code stay.
GUEST_FUNCTION2(0x0031EDE0, 0x1C0, 0x00323BB0, 0x1C0, func_0031EDE0) {
    u32 rec = arg<0>(ctx);
    GaugeRecord::lock.set(ctx, rec, 0);
    f32 p = fdiv(fmul(GaugeRecord::handicap.get(ctx, rec), 100.0f), 100.0f);
    f32 life = fsub(GaugeRecord::full_life, p);
    if (life > GaugeRecord::full_life) life = GaugeRecord::full_life;
    if (life < gauge_record_min_life) life = gauge_record_min_life;
    GaugeRecord::life.set(ctx, rec, life);
    f32 g = fdiv(fmul(GaugeRecord::start_gauge.get(ctx, rec), GaugeRecord::full_gauge), 100.0f);
    if (g > GaugeRecord::full_gauge) g = GaugeRecord::full_gauge;
    if (g < 0.0f) g = 0.0f;
    GaugeRecord::gauge.set(ctx, rec, g);
    gauge_record_level(ctx, rec);
    GaugeRecord::gain_hold.set(ctx, rec, 0.0f);
    GaugeRecord::round_byte.set(ctx, rec, 0);
    GaugeRecord::round_value.set(ctx, rec, 0.0f);
    GaugeRecord::round_decay.set(ctx, rec, 0.0f);
    GaugeRecord::hit_count.set(ctx, rec, 0);
    GaugeRecord::round_count_74.set(ctx, rec, 0);
    GaugeRecord::count.set(ctx, rec, 0);
    GaugeRecord::revival_final.set(ctx, rec, 0);
    GaugeRecord::round_count_94.set(ctx, rec, 0);
    GaugeRecord::round_word_96.set(ctx, rec, 0);
    for (u32 i = 0; i < GaugeRecord::entry_count; ++i) {
        poll(ctx);
        u32 e = rec + GaugeRecord::entries + GaugeRecord::entry_size * i;
        st<u8>(ctx, e, 0);
        st<u32>(ctx, e + 4, 0);
    }
    GaugeRecord::floor_value.set(ctx, rec, 0.0f);
    GaugeRecord::round_count_244.set(ctx, rec, 0);
}

}  // namespace guest
