// The computer fighter's plan: after a reset of its action queue, a randomised set of timed
// actions is appended by chance rolls weighed by the reactivity, the tendencies and the current
// parameter set. The order and number of the generator's draws are part of the behaviour.
#include "guest/battle_fighters/fighter.h"
#include "guest/parameter_sets/parameter_sets.h"

namespace guest {

GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);    // the game's random generator
GUEST_DECLARE2(func_002EAF00, 0x002EAF00, 0x002EF6F0);    // the opponent
GUEST_DECLARE2(func_002E9E20, 0x002E9E20, 0x002EE610);    // script word
GUEST_DECLARE2(func_0031EB60, 0x0031EB60, 0x003238B0);    // gauge record: state while alive
GUEST_DECLARE2(func_003B36A0, 0x003B36A0, 0x003B99D0);
GUEST_DECLARE2(func_003B3790, 0x003B3790, 0x003B9AC0);
GUEST_DECLARE2(func_003B39A0, 0x003B39A0, 0x003B9CD0);
GUEST_DECLARE2(func_003B3BB0, 0x003B3BB0, 0x003B9EE0);

namespace {

// Tuning floats of the guest program's data.
constexpr DataAddr g34{0x00500034, 0x00506E6C}, g38{0x00500038, 0x00506E70}, g3C{0x0050003C, 0x00506E74};
constexpr DataAddr g40{0x00500040, 0x00506E78}, g44{0x00500044, 0x00506E7C}, g48{0x00500048, 0x00506E80};
constexpr DataAddr g4C{0x0050004C, 0x00506E84}, g50{0x00500050, 0x00506E88}, g54{0x00500054, 0x00506E8C};

template <u32 O>
f32 current(GuestContext* ctx, u32 d, const Field<f32, O>& f) {
    return f.get(ctx, d + ComputerDecider::params_current);
}

f32 reactivity(GuestContext* ctx, u32 d) { return ComputerDecider::activity.get(ctx, d); }

// A local entry on the guest stack, cleared twice through its own table, then written and
// appended.
void append(GuestContext* ctx, u32 d, u16 kind, f32 duration, u32 ra, bool* refused = nullptr) {
    Frame f(ctx, 0x20);
    u32 local = f.at(0x10);
    ActionEntry::vptr.set(ctx, local, ActionEntry::vtable());
    vcall(ctx, local, ActionEntry::vptr.offset, ActionEntry::slot_clear, ra);
    vcall(ctx, local, ActionEntry::vptr.offset, ActionEntry::slot_clear, ra);
    ActionEntry::kind.set(ctx, local, kind);
    ActionEntry::duration.set(ctx, local, duration);
    u32 e = decider_push(ctx, d, local, ra);
    if (refused) *refused = e == 0;
}

// r mod 3 as a float, times the weight, truncated to a count.
u32 count_draw(GuestContext* ctx, f32 w, u32 ra) {
    u32 q = remu32(call(ctx, func_00194460, ra), 3);
    return (u32)cvt_w_s(fmul(cvt_s_w((s32)q), w));
}

// The chance L * a against a fresh draw.
bool roll(GuestContext* ctx, u32 d, f32 a, u32 ra) {
    f32 u = decider_unit_draw(ctx, ra);
    return unit_rule(fmul(reactivity(ctx, d), a)) > u;
}

// A combination: the first entry of its own kind, then 0..2 follow-ups of kind 4 with the same
// duration.
void combination(GuestContext* ctx, u32 d, u16 first, u32 ra) {
    f32 w16 = current(ctx, d, ParameterSet::w16);
    f32 dur = fmadd(20.0f, fsub(1.0f, w16), 30.0f);
    append(ctx, d, first, dur, ra);
    u32 n = count_draw(ctx, w16, ra);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        bool refused;
        append(ctx, d, 4, dur, ra, &refused);
        if (refused) break;  // nothing more can go in, and the rounds draw nothing
    }
}

bool gauge_free(GuestContext* ctx, u32 fighter, u32 ra) {
    return (u8)call(ctx, func_0031EB60, ra, fighter + Fighter::gauge) == 0;
}

}  // namespace

// The four generators are the same code in both releases.

// Kind 5, the long action.
GUEST_FUNCTION2(0x003B36A0, 0xF0, 0x003B99D0, 0xF0, func_003B36A0) {
    u32 d = arg<0>(ctx);
    f32 w12 = current(ctx, d, ParameterSet::w12);
    f32 dur = fmul(fmadd(20.0f, 90.0f, w12), fmadd(0.5f, 0.5f, reactivity(ctx, d)));
    append(ctx, d, 5, dur, self);
}

GUEST_FUNCTION2(0x003B3790, 0x210, 0x003B9AC0, 0x210, func_003B3790) { combination(ctx, arg<0>(ctx), 3, self); }

GUEST_FUNCTION2(0x003B39A0, 0x210, 0x003B9CD0, 0x210, func_003B39A0) { combination(ctx, arg<0>(ctx), 2, self); }

// Kinds 0 and 1: both draws are made in every round.
GUEST_FUNCTION2(0x003B3BB0, 0x300, 0x003B9EE0, 0x300, func_003B3BB0) {
    u32 d = arg<0>(ctx);
    f32 w8 = current(ctx, d, ParameterSet::w8);
    u32 n = count_draw(ctx, w8, self);
    f32 d0 = fmadd(20.0f, 30.0f, fsub(1.0f, w8));
    f32 d1 = fmadd(30.0f, 30.0f, w8);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        f32 l = reactivity(ctx, d);
        f32 x1 = fmul(l, fmul(decider_unit_draw(ctx, self), w8));
        if (!(x1 > ComputerDecider::tendency3.get(ctx, d))) append(ctx, d, 0, d0, self);
        f32 x2 = fmul(reactivity(ctx, d), fmul(decider_unit_draw(ctx, self), w8));
        if (x2 > ComputerDecider::tendency1.get(ctx, d)) append(ctx, d, 1, d1, self);
    }
}

// The plan: five groups rolled in order. The Japanese plan rolls the long action only while the
// sine of the second phase is not negative.
void plan(GuestContext* ctx, u32 d, bool jp, u32 self) {
    u32 fighter = ComputerDecider::owner.get(ctx, d);
    f32 w4 = current(ctx, d, ParameterSet::w4), w16 = current(ctx, d, ParameterSet::w16);
    f32 c132 = ComputerDecider::tendency1.get(ctx, d), c136 = ComputerDecider::tendency2.get(ctx, d);
    f32 c140 = ComputerDecider::tendency3.get(ctx, d);

    // Reaction to the opponent's script word 8.
    u32 opponent = call(ctx, func_002EAF00, self, fighter);
    if ((s32)call(ctx, func_002E9E20, self, opponent) == 8 && gauge_free(ctx, fighter, self)) {
        if (roll(ctx, d, fmul(w4, 0.25f), self)) {
            f32 u = decider_unit_draw(ctx, self);
            append(ctx, d, 7, fmadd(fmadd(10.0f, 20.0f, u), 20.0f, w4), self);
        }
    }
    // In-reach combination.
    if (ComputerDecider::in_reach.get(ctx, d) != 0 && gauge_free(ctx, fighter, self)) {
        f32 m = unit_rule(fadd(fsub(1.0f, w16), unit_rule(fmul(ld_f(ctx, g34), c132))));
        f32 a = unit_rule(fmul(ld_f(ctx, g38), m));
        if (roll(ctx, d, a, self)) call(ctx, func_003B3790, self, d);
    }
    // In-reach movement.
    if (ComputerDecider::in_reach.get(ctx, d) != 0) {
        f32 m = unit_rule(fadd(w16, unit_rule(fmul(ld_f(ctx, g3C), c136))));
        f32 a = unit_rule(fmul(ld_f(ctx, g40), m));
        if (roll(ctx, d, a, self)) call(ctx, func_003B3BB0, self, d);
    }
    // Out-of-reach combination.
    if (ComputerDecider::in_reach.get(ctx, d) == 0) {
        f32 m = unit_rule(fadd(w16, unit_rule(fmul(ld_f(ctx, g44), c136))));
        f32 a = unit_rule(fmul(ld_f(ctx, g48), m));
        if (roll(ctx, d, a, self)) call(ctx, func_003B39A0, self, d);
    }
    if (jp) {
        u32 walk = d + ComputerDecider::phase2;
        vcall(ctx, walk, Angle::vtable.offset, Angle::slot_get, self);
        call(ctx, sinf, self, ret_f_of(ctx));
        if (0.0f > ret_f_of(ctx)) return;
    }
    // The long action.
    f32 a;
    if (ComputerDecider::in_reach.get(ctx, d) == 0) {
        a = fmadd(0.01f, 0.025f, w4);
    } else if (ComputerDecider::opp3_idle.get(ctx, d) == 0) {
        f32 k = c136 >= c132 ? 0.6f : 0.3f;
        a = fmul(0.5f, fmadd(0.01f, k, w4));
    } else {
        f32 s = unit_rule(fmul(ld_f(ctx, g50), c136));
        f32 t = unit_rule(fmul(ld_f(ctx, g4C), c140));
        f32 e = unit_rule(fadd(t, s));
        f32 h = unit_rule(fdiv(unit_rule(fadd(w4, e)), ld_f(ctx, g54)));
        a = fmul(0.1f, h);
    }
    if (roll(ctx, d, a, self)) call(ctx, func_003B36A0, self, d);
}

GUEST_FUNCTION_EU(0x003B3EB0, 0x9B0, func_003B3EB0) { plan(ctx, arg<0>(ctx), false, self); }

GUEST_FUNCTION_JP(0x003BA1E0, 0x9D4, func_003B3EB0) { plan(ctx, arg<0>(ctx), true, self); }

}  // namespace guest
