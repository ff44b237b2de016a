// The GaugeRecord's methods of the fighting system: the two life-damage routines, the attack
// value the event scripts store in an AttackInfo, the per-call decay of the timers and of the
// 18 timed flags, the gauge drain with its level rule, and small accessors.
#include "guest/battle_commands/battle_state.h"
#include "guest/frame_core/frame_core.h"
#include "guest/modes_a/modes_a.h"
#include "port/hooks.h"

namespace guest {

namespace {
constexpr DataAddr gauge_damage_floor{0x004B7868, 0x004BE108};  // the life ratio's floor factor
constexpr DataAddr gauge_damage_scale{0x004B78A8, 0x004BE158};
constexpr DataAddr gauge_damage_drain_rate{0x004B7800, 0x004BE0A0};
constexpr DataAddr gauge_damage_fast_drain_rate{0x004B7808, 0x004BE0A8};
const f32 gauge_damage_third = u2f(0x43A6AAABu);       // 333.33334
const f32 gauge_damage_two_thirds = u2f(0x4426AAABu);  // 666.6667
}  // namespace

GUEST_DECLARE_EU(func_002F5CA0);  // the battle's time is up
GUEST_DECLARE_EU(func_00309F20);  // the level table's factor

static u32 gauge_damage_battle(GuestContext* ctx) { return ld<u32>(ctx, battle_state_ptr); }

// A timed-flag index the callers give (0 to 17): a larger one is refused with one log line.
static bool gauge_damage_flag_index(u32 index) {
    if (index < GaugeRecord::entry_count) return true;
    static bool logged = false;
    if (!logged) {
        logged = true;
        log_line("guest", "gauge record: timed flag %u is outside the 18 flags; ignored", index);
    }
    return false;
}
static u32 gauge_damage_flag(u32 rec, u32 index) { return rec + GaugeRecord::entries + GaugeRecord::entry_size * index; }

GUEST_FUNCTION_EU(0x0031E460, 0x20, func_0031E460) {
    u32 i = (u16)arg<1>(ctx);
    if (!gauge_damage_flag_index(i)) return;
    u32 e = gauge_damage_flag(arg<0>(ctx), i);
    st<u8>(ctx, e, 0);
    st<u32>(ctx, e + 4, 0);
}

GUEST_FUNCTION_EU(0x0031E480, 0x20, func_0031E480) {
    u32 i = (u16)arg<1>(ctx);
    if (!gauge_damage_flag_index(i)) return ret(ctx, 0);
    ret(ctx, ld<u8>(ctx, gauge_damage_flag(arg<0>(ctx), i)));
}

// A negative timer holds the flag until it is cleared, so a new time does not replace it.
GUEST_FUNCTION_EU(0x0031E4A0, 0x40, func_0031E4A0) {
    u32 i = (u16)arg<1>(ctx);
    if (!gauge_damage_flag_index(i)) return;
    u32 e = gauge_damage_flag(arg<0>(ctx), i);
    st<u8>(ctx, e, 1);
    if (!(ld_f(ctx, e + 4) < 0.0f)) st_f(ctx, e + 4, arg_f<0>(ctx));
}

GUEST_FUNCTION_EU(0x0031E4E0, 0x10, func_0031E4E0) {
    GaugeRecord::round_count_94.set(ctx, arg<0>(ctx), 0);
    GaugeRecord::round_word_96.set(ctx, arg<0>(ctx), 0);
}

namespace {
enum GaugeDamageForm : u32 { gauge_damage_eu = 0, gauge_damage_jp = 1 };
}

// The amount a damage takes from the life: scaled by the life left (down to the floor factor)
// and by the record's percentages; taken unless the battle's time is up. The Japanese form
// gives a negative life no share and caps the life at the handicapped maximum.
static f32 gauge_damage_take(GuestContext* ctx, u32 rec, f32 damage, bool scaled, GaugeDamageForm form, u32 self) {
    f32 life = GaugeRecord::life.get(ctx, rec);
    f32 ratio;
    if (form == gauge_damage_jp && life < 0.0f) ratio = 0.0f;
    else ratio = life <= GaugeRecord::full_life ? fdiv(life, GaugeRecord::full_life) : 1.0f;
    f32 k = ld_f(ctx, gauge_damage_floor);
    f32 a = fmul(damage, fadd(fmul(fsub(1.0f, k), ratio), k));
    a = fsub(a, fmul(a, fdiv(GaugeRecord::damage_cut.get(ctx, rec), 100.0f)));
    a = fadd(fmul(a, fdiv(GaugeRecord::damage_bonus.get(ctx, rec), 100.0f)), a);
    if (a < 0.0f) a = 0.0f;
    if (scaled) a = fmul(a, ld_f(ctx, gauge_damage_scale));
    if (call(ctx, func_002F5CA0, self, gauge_damage_battle(ctx)) == 0) {
        f32 cap = GaugeRecord::full_life;
        if (form == gauge_damage_jp)
            cap = fsub(100.0f, fdiv(fmul(100.0f, GaugeRecord::handicap.get(ctx, rec)), 100.0f));
        f32 left = fsub(GaugeRecord::life.get(ctx, rec), a);
        GaugeRecord::life.set(ctx, rec, left > cap ? cap : left);
    }
    GaugeRecord::revival_final.set(ctx, rec, 0);
    return a;
}

GUEST_FUNCTION_EU(0x0031E4F0, 0x100, func_0031E4F0) {
    ret_f(ctx, gauge_damage_take(ctx, arg<0>(ctx), arg_f<0>(ctx), true, gauge_damage_eu, self));
}
GUEST_FUNCTION_JP(0x00323230, 0x140, func_0031E4F0) {
    ret_f(ctx, gauge_damage_take(ctx, arg<0>(ctx), arg_f<0>(ctx), true, gauge_damage_jp, self));
}

// The same without the damage scale; the training mode looks at the life first.
GUEST_FUNCTION_EU(0x0031E5F0, 0x100, func_0031E5F0) {
    training_life_hook(ctx);
    ret_f(ctx, gauge_damage_take(ctx, arg<0>(ctx), arg_f<0>(ctx), false, gauge_damage_eu, self));
}
GUEST_FUNCTION_JP(0x00323370, 0x1E0, func_0031E5F0) {
    training_life_hook(ctx);
    ret_f(ctx, gauge_damage_take(ctx, arg<0>(ctx), arg_f<0>(ctx), false, gauge_damage_jp, self));
}

// The attack value: the base by the level's factor and the record's attack percentages.
GUEST_FUNCTION_EU(0x0031E6F0, 0x80, func_0031E6F0) {
    u32 rec = arg<0>(ctx);
    f32 base = arg_f<0>(ctx);
    call(ctx, func_00309F20, self, (u32)GaugeRecord::level.get(ctx, rec));
    f32 y = fmul(base, ret_f_of(ctx));
    y = fadd(fmul(y, fdiv(GaugeRecord::attack_bonus.get(ctx, rec), 100.0f)), y);
    y = fsub(y, fmul(y, fdiv(GaugeRecord::attack_cut.get(ctx, rec), 100.0f)));
    ret_f(ctx, y < 0.0f ? 0.0f : y);
}

GUEST_FUNCTION_EU(0x0031E770, 0x30, func_0031E770) {
    u32 rec = arg<0>(ctx);
    u16 n = (u16)(GaugeRecord::count.get(ctx, rec) + 1);
    GaugeRecord::count.set(ctx, rec, n >= 4 ? 3 : n);
}

static f32 gauge_damage_down(f32 v, f32 d) {
    f32 r = fsub(v, d);
    return r < 0.0f ? 0.0f : r;
}

// Per-call decay: the floor value, the timed flags by the battle's frame time, the hit
// immunity (only while positive) and the round value.
static void gauge_damage_decay(GuestContext* ctx, u32 rec, f32 d, GaugeDamageForm form) {
    GaugeRecord::floor_value.set(ctx, rec, gauge_damage_down(GaugeRecord::floor_value.get(ctx, rec), d));
    f32 frame = BattleState::frame_step.get(ctx, gauge_damage_battle(ctx));
    for (u32 i = 0; i < GaugeRecord::entry_count; ++i) {
        poll(ctx);
        u32 e = gauge_damage_flag(rec, i);
        if (ld<u8>(ctx, e) == 0 || ld_f(ctx, e + 4) < 0.0f) continue;
        f32 t = fsub(ld_f(ctx, e + 4), frame);
        if (t < 0.0f) {
            st_f(ctx, e + 4, 0.0f);
            st<u8>(ctx, e, 0);
        } else {
            st_f(ctx, e + 4, t);
        }
    }
    if (GaugeRecord::round_value.get(ctx, rec) > 0.0f) {
        f32 t = fsub(GaugeRecord::round_value.get(ctx, rec), d);
        GaugeRecord::round_value.set(ctx, rec, t < 0.0f ? 0.0f : t);
    }
    GaugeRecord::round_decay.set(ctx, rec, gauge_damage_down(GaugeRecord::round_decay.get(ctx, rec), d));
    if (form == gauge_damage_jp) {
        f32 cap = fsub(100.0f, fdiv(fmul(100.0f, GaugeRecord::handicap.get(ctx, rec)), 100.0f));
        if (GaugeRecord::life.get(ctx, rec) > cap) GaugeRecord::life.set(ctx, rec, cap);
    }
}

GUEST_FUNCTION_EU(0x0031E7A0, 0xF0, func_0031E7A0) { gauge_damage_decay(ctx, arg<0>(ctx), arg_f<0>(ctx), gauge_damage_eu); }
// Its size is the distance to the Japanese copy of the level query that follows it (0x3236A0).
GUEST_FUNCTION_JP(0x00323550, 0x150, func_0031E7A0) {
    gauge_damage_decay(ctx, arg<0>(ctx), arg_f<0>(ctx), gauge_damage_jp);
}

GUEST_FUNCTION_EU(0x0031E890, 0x30, func_0031E890) {
    ret_f(ctx, fdiv(GaugeRecord::gauge.get(ctx, arg<0>(ctx)), GaugeRecord::full_gauge));
}
GUEST_FUNCTION2(0x0031E8C0, 0x10, 0x003236A0, 0x10, func_0031E8C0) { ret(ctx, GaugeRecord::level.get(ctx, arg<0>(ctx))); }

// The gauge drains by the battle's step time while the drain state lasts (level 4); an empty
// gauge ends the drain only when allowed, else it stays at 0.001. Then the countdown timer, whose
// expiry pulse lasts one call (in the Japanese form only while the fighter lives).
static void gauge_damage_drain(GuestContext* ctx, u32 rec, bool hold, bool allow_end, bool fast, f32 d,
                               GaugeDamageForm form) {
    if (GaugeRecord::lock.get(ctx, rec) != 0) {
        GaugeRecord::level.set(ctx, rec, GaugeRecord::locked_level);
        if (!hold) {
            f32 rate = ld_f(ctx, fast ? gauge_damage_fast_drain_rate : gauge_damage_drain_rate);
            f32 g = fsub(GaugeRecord::gauge.get(ctx, rec), fmul(BattleState::step_time.get(ctx, gauge_damage_battle(ctx)), rate));
            GaugeRecord::gauge.set(ctx, rec, g);
            if (g <= 0.0f) {
                if (!allow_end) {
                    GaugeRecord::gauge.set(ctx, rec, 0.001f);
                } else {
                    GaugeRecord::lock.set(ctx, rec, 0);
                    GaugeRecord::gauge.set(ctx, rec, 0.0f);
                    f32 now = GaugeRecord::gauge.get(ctx, rec);
                    u16 level = GaugeRecord::lock.get(ctx, rec) != 0 ? 4
                                : now >= GaugeRecord::full_gauge     ? 3
                                : now >= gauge_damage_two_thirds     ? 2
                                : now >= gauge_damage_third          ? 1
                                                                     : 0;
                    GaugeRecord::level.set(ctx, rec, level);
                }
            }
        }
    }
    f32 t = GaugeRecord::gain_hold.get(ctx, rec);
    if (t == 0.0f) {
        GaugeRecord::round_byte.set(ctx, rec, 0);
        return;
    }
    t = fsub(t, d);
    GaugeRecord::gain_hold.set(ctx, rec, t);
    if (t <= 0.0f) {
        GaugeRecord::gain_hold.set(ctx, rec, 0.0f);
        if (form == gauge_damage_eu || GaugeRecord::life.get(ctx, rec) > 0.0f) GaugeRecord::round_byte.set(ctx, rec, 1);
    }
}

GUEST_FUNCTION_EU(0x0031E8D0, 0x140, func_0031E8D0) {
    gauge_damage_drain(ctx, arg<0>(ctx), (u8)arg<1>(ctx) != 0, arg<2>(ctx) != 0, arg<3>(ctx) != 0, arg_f<0>(ctx),
                       gauge_damage_eu);
}
GUEST_FUNCTION_JP(0x003236B0, 0x150, func_0031E8D0) {
    gauge_damage_drain(ctx, arg<0>(ctx), (u8)arg<1>(ctx) != 0, arg<2>(ctx) != 0, arg<3>(ctx) != 0, arg_f<0>(ctx),
                       gauge_damage_jp);
}

GUEST_FUNCTION2(0x0031EA10, 0x50, 0x00323800, 0x50, func_0031EA10) {
    for (u32 k = 0; k < 32; k += 4) st<u32>(ctx, arg<0>(ctx) + 28 + k, ld<u32>(ctx, arg<1>(ctx) + k));  // no poll: eight words
}
GUEST_FUNCTION_EU(0x0031EA60, 0x10, func_0031EA60) { ret_f(ctx, GaugeRecord::round_decay.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0031EA70, 0x10, func_0031EA70) { GaugeRecord::round_decay.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x0031EA80, 0x10, func_0031EA80) { ret_f(ctx, GaugeRecord::round_value.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x0031EA90, 0x10, 0x00323880, 0x10, func_0031EA90) { GaugeRecord::round_value.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x0031EAA0, 0x10, func_0031EAA0) { ret_f(ctx, GaugeRecord::gain_hold.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0031EAB0, 0x10, func_0031EAB0) { GaugeRecord::gain_hold.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }

}  // namespace guest
