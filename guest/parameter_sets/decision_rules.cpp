// The computer fighter's decision rules: eight randomised rules in a fixed order; the first that
// fires replaces the action queue with its action and the plan behind it, and restarts the
// decision countdown by the reactivity.
#include "guest/battle_fighters/fighter.h"
#include "guest/parameter_sets/parameter_sets.h"

namespace guest {

GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's random generator
GUEST_DECLARE2(func_002EAF00, 0x002EAF00, 0x002EF6F0);  // the opponent
GUEST_DECLARE2(func_002E9E20, 0x002E9E20, 0x002EE610);  // script word
GUEST_DECLARE_JP(func_002F0350);                        // 1 when the word at $a0 is 0
GUEST_DECLARE2(func_0031E8C0, 0x0031E8C0, 0x003236A0);  // gauge record: level
GUEST_DECLARE2(func_0031EB60, 0x0031EB60, 0x003238B0);  // gauge record: state while alive
GUEST_DECLARE2(func_003B3EB0, 0x003B3EB0, 0x003BA1E0);
GUEST_DECLARE2(func_003B5B80, 0x003B5B80, 0x003BBFE0);

namespace {

constexpr Field<u16, 34980> opponent_class;  // the Fighter's command class

// (a + 0.0) + b * u + c * field, in that order.
f32 duration(f32 a, f32 b, f32 u, f32 c, f32 field) { return fmadd(fmadd(fadd(a, 0.0f), b, u), c, field); }

// The rules over one decider; each returns true when it has fired. Every chance test draws its
// value; a precondition that only gates a rule draws nothing.
struct Rules {
    GuestContext* ctx;
    u32 d, t, ra;
    f32 r;
    u32 fighter, opponent, gauge;
    u16 cls;
    bool jp, opp_flag, in_reach, opp3;
    f32 w4, w8, w20, w24;

    Rules(GuestContext* c, u32 decider, u32 current, u32 return_to, bool japanese)
        : ctx(c), d(decider), t(current), ra(return_to), jp(japanese) {
        r = ComputerDecider::activity.get(ctx, d);
        fighter = ComputerDecider::owner.get(ctx, d);
        opponent = call(ctx, func_002EAF00, ra, fighter);
        gauge = fighter + Fighter::gauge;
        cls = opponent_class.get(ctx, opponent);
        opp_flag = cls == 5 || (!jp && cls == 2);
        in_reach = ComputerDecider::in_reach.get(ctx, d) != 0;
        opp3 = ComputerDecider::opp3.get(ctx, d) != 0;
        w4 = current_field(ParameterSet::w4.offset);
        w8 = current_field(ParameterSet::w8.offset);
        w20 = current_field(ParameterSet::w20.offset);
        w24 = current_field(ParameterSet::w24.offset);
    }
    f32 current_field(u32 field) const { return ld_f(ctx, d + ComputerDecider::params_current + field); }
    bool chance(f32 w) const {
        f32 p = unit_rule(fmul(r, w));
        return p > decider_unit_draw(ctx, ra);
    }
    bool gate_clear() const { return (u8)call(ctx, func_0031EB60, ra, gauge) == 0; }
    // Queue the action alone, hand it to the update, let the plan follow, and restart the
    // countdown when the rule has a base.
    bool fire(u16 kind, f32 dur, f32 base, bool restart = true) const {
        Frame f(ctx, 0x20);
        u32 local = f.at(0x10);
        ActionEntry::vptr.set(ctx, local, ActionEntry::vtable());
        vcall(ctx, local, ActionEntry::vptr.offset, ActionEntry::slot_clear, ra);
        ActionEntry::kind.set(ctx, local, kind);
        ActionEntry::duration.set(ctx, local, dur);
        decider_reset_queue(ctx, d, ra);
        u32 e = decider_push(ctx, d, local, ra);
        if (e) {
            ActionEntry::kind.set(ctx, t, ActionEntry::kind.get(ctx, e));
            ActionEntry::duration.set(ctx, t, ActionEntry::duration.get(ctx, e));
        }
        call(ctx, func_003B3EB0, ra, d);
        if (restart) call(ctx, func_003B5B80, ra, d, base);
        return true;
    }

    // Japanese only, without a draw: an empty current entry while the own state code is 0. An
    // index past the ten entries reads as an empty entry.
    bool rule0() const {
        u32 i = ActionQueue::cursor.get(ctx, d + ComputerDecider::actions);
        bool empty = true;
        if (i < ActionQueue::action_count) {
            u32 e = decider_entry(d, i);
            empty = ActionEntry::kind.get(ctx, e) == 0 && ActionEntry::duration.get(ctx, e) == 0.0f;
        }
        if (!empty || call(ctx, func_002F0350, ra, fighter + Fighter::state.offset) != 1) return false;
        return fire(5, 30.0f, 0.0f, false);
    }
    bool rule1() const {
        if (chance(0.75f) && (s32)Fighter::status.get(ctx, fighter) == 8 && in_reach && opp3 && cls != 4 && cls != 5)
            return fire(1, 20.0f, 10.0f);
        return false;
    }
    bool rules2_3() const {
        if (!in_reach) return false;
        f32 u2 = decider_unit_draw(ctx, ra);
        f32 dur = duration(20.0f, 40.0f, u2, 20.0f, w4);
        if (ComputerDecider::own_state.get(ctx, d) != 0 && chance(fmul(2.0f, w20))) return fire(5, dur, 50.0f);
        if (ComputerDecider::opp3_idle.get(ctx, d) != 0 && chance(fmul(0.7f, w20))) return fire(5, dur, 50.0f);
        return false;
    }
    bool rule4() const {
        if (!(chance(fmul(0.5f, w24)) && in_reach && opp3 && cls == 4 && gate_clear())) return false;
        f32 u = decider_unit_draw(ctx, ra);
        return fire(5, duration(10.0f, 20.0f, u, 10.0f, w4), 40.0f);
    }
    bool rule5() const {
        if ((s32)call(ctx, func_0031E8C0, ra, gauge) < 2) return false;
        if (chance(fmul(0.3f, w24)) && in_reach && opp3 && cls == 3 && gate_clear()) return fire(6, 10.0f, 40.0f);
        return false;
    }
    bool rule6() const {
        if (!(chance(fmul(0.5f, w24)) && in_reach && opp3 && ComputerDecider::opp3_idle.get(ctx, d) == 0 && gate_clear() &&
              opp_flag))
            return false;
        u32 bits = call(ctx, func_00194460, ra);
        return fire((bits & 1) ? 3 : 4, 10.0f, 40.0f);
    }
    bool rule7() const {
        if (!(chance(fmul(2.0f, w24)) && !opp_flag && ((in_reach && opp3) || ComputerDecider::threat.get(ctx, d) != 0)))
            return false;
        f32 u = decider_unit_draw(ctx, ra);
        // The Japanese rule runs 40 + 20u + 20 w8. One account of the Japanese rules keeps the
        // European 20 + 40u here; the account that gives the value step by step holds.
        if (jp) return fire(1, duration(40.0f, 20.0f, u, 20.0f, w8), 30.0f);
        return fire(1, duration(20.0f, 40.0f, u, 20.0f, w8), 30.0f);
    }
    // The last rule leaves the countdown run out, so the rules are tried again next frame.
    bool rule8() const {
        if (!(chance(fmul(0.2f, w4)) && (s32)call(ctx, func_002E9E20, ra, opponent) == 8 && gate_clear())) return false;
        f32 u = decider_unit_draw(ctx, ra);
        return fire(7, duration(10.0f, 50.0f, u, 20.0f, w4), 0.0f, false);
    }
};

}  // namespace

// $a0 the decider, $a1 the update's current action, overwritten when a rule fires.
GUEST_FUNCTION_EU(0x003B4CC0, 0xEC0, func_003B4CC0) {
    Rules x(ctx, arg<0>(ctx), arg<1>(ctx), self, false);
    (void)(x.rule1() || x.rules2_3() || x.rule4() || x.rule5() || x.rule6() || x.rule7() || x.rule8());
}

// The Japanese rules: rule 0 first, and rule 7 tried before rules 5 and 6.
GUEST_FUNCTION_JP(0x003BB020, 0xFB8, func_003B4CC0) {
    Rules x(ctx, arg<0>(ctx), arg<1>(ctx), self, true);
    (void)(x.rule0() || x.rule1() || x.rules2_3() || x.rule4() || x.rule7() || x.rule5() || x.rule6() || x.rule8());
}

// The decision countdown: base times a factor that falls as the reactivity rises (the Japanese
// record keeps it 8 bytes on).
GUEST_FUNCTION2(0x003B5B80, 0x180, 0x003BBFE0, 0x180, func_003B5B80) {
    u32 d = arg<0>(ctx);
    f32 base = arg_f<0>(ctx), r = ComputerDecider::activity.get(ctx, d);
    static constexpr struct {
        f32 below, factor;
    } rows[] = {{0.1f, 2.4f}, {0.2f, 2.2f}, {0.3f, 2.0f}, {0.4f, 1.7f}, {0.5f, 1.3f},
                {0.6f, 1.0f}, {0.7f, 0.8f}, {0.8f, 0.7f}, {0.9f, 0.6f}};
    f32 factor = 0.4f;
    for (const auto& row : rows) {
        poll(ctx);
        if (r < row.below) {
            factor = row.factor;
            break;
        }
    }
    st_f(ctx, d + ComputerDecider::countdown(), fmul(base, factor));
}

}  // namespace guest
