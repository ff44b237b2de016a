// The computer fighter's per-frame decision: the current parameters and reactivity, the look at
// the fight, the queue kept filled, the rules when the countdown has run out, and the current
// action aged and handed to the controller.
#include "guest/battle_fighters/fighter.h"
#include "guest/parameter_sets/parameter_sets.h"

namespace guest {

GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's random generator
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // vector length
GUEST_DECLARE2(func_002EAF00, 0x002EAF00, 0x002EF6F0);  // the opponent
GUEST_DECLARE_EU(func_002EB8C0);                        // state 20, 21 or 22
GUEST_DECLARE_EU(func_0031EA60);                        // gauge record: +24
GUEST_DECLARE2(func_003B60E0, 0x003B60E0, 0x003BC6F0);
GUEST_DECLARE2(func_003B6260, 0x003B6260, 0x003BC870);
GUEST_DECLARE_JP(func_00323AE0);                        // gauge record: life fraction
GUEST_DECLARE2(func_003B3EB0, 0x003B3EB0, 0x003BA1E0);
GUEST_DECLARE2(func_003B4CC0, 0x003B4CC0, 0x003BB020);
GUEST_DECLARE2(func_003B7240, 0x003B7240, 0x003BD960);

namespace {

// The opponent's objects that can threaten: twenty ModeSlots of its mode part.
constexpr u32 threat_slots = 14288, threat_slot_count = 20, slot_size = 768;
constexpr Field<u32, 0> slot_kind;
constexpr Field<u8, 528> slot_busy;
constexpr Field<u8, 529> slot_ignored;
constexpr u32 slot_position = 608;
constexpr u32 position = 48;  // in the object at the Fighter's word +44

// The current entry's kind and duration; an index past the ten entries reads as an empty one.
void copy_current(GuestContext* ctx, u32 d, u32 to) {
    u32 i = ActionQueue::cursor.get(ctx, d + ComputerDecider::actions);
    u16 kind = 0;
    f32 duration = 0.0f;
    if (i < ActionQueue::action_count) {
        kind = ActionEntry::kind.get(ctx, decider_entry(d, i));
        duration = ActionEntry::duration.get(ctx, decider_entry(d, i));
    }
    ActionEntry::kind.set(ctx, to, kind);
    ActionEntry::duration.set(ctx, to, duration);
}

bool empty(GuestContext* ctx, u32 e) { return ActionEntry::kind.get(ctx, e) == 0 && ActionEntry::duration.get(ctx, e) == 0.0f; }

// |a - b| over x, y, z through the engine's vector length, on a vector in the frame.
f32 distance(GuestContext* ctx, u32 vec, u32 a, u32 b, u32 ra) {
    for (u32 k = 0; k < 4; ++k) {
        poll(ctx);
        st_f(ctx, vec + 4 * k, fsub(ld_f(ctx, a + 4 * k), ld_f(ctx, b + 4 * k)));
    }
    call(ctx, func_002AD340, ra, vec);
    return ret_f_of(ctx);
}

f32 drift(f32 v, f32 rate, bool up) { return unit_rule(fmadd(fadd(v, 0.0f), rate, up ? 1.0f : -1.0f)); }

// The Japanese release adds a second phase and takes the blend factor from the own life; its
// countdown never stays below 0.0 and a kind-0 current entry is consumed at once.
void update(GuestContext* ctx, u32 result, u32 d, f32 dt, bool jp, u32 ra) {
    Frame f(ctx, 0x60);
    u32 blended = f.at(0x10), t = f.at(0x40);

    if (jp) {
        call(ctx, func_00323AE0, ra, ComputerDecider::owner.get(ctx, d) + Fighter::gauge);
        st_f(ctx, d + ComputerDecider::blend(), unit_rule(fsub(1.0f, ret_f_of(ctx))));
    }
    call(ctx, func_003B6260, ra, blended, d + ComputerDecider::params_a, d + ComputerDecider::params_b,
         ld_f(ctx, d + ComputerDecider::blend()));
    call(ctx, func_003B60E0, ra, d + ComputerDecider::params_current, blended);

    u32 cell = d + ComputerDecider::phase;
    vcall(ctx, cell, Angle::vtable.offset, Angle::slot_get, ra);
    f32 x = decider_wrap(ctx, ra, fmadd(ret_f_of(ctx), 0.01f, dt));
    vcall(ctx, cell, Angle::vtable.offset, Angle::slot_set, ra, x);
    vcall(ctx, cell, Angle::vtable.offset, Angle::slot_get, ra);
    call(ctx, sinf, ra, ret_f_of(ctx));
    f32 s = ret_f_of(ctx);
    f32 skill = ComputerDecider::level.get(ctx, d);
    ComputerDecider::activity.set(ctx, d, unit_rule(fmadd(fmadd(0.05f, 0.9f, skill), 0.04f, s)));

    if (jp) {
        u32 walk = d + ComputerDecider::phase2;
        f32 step = fmadd(fmul(0.01f, decider_unit_draw(ctx, ra)), 0.015f, dt);
        vcall(ctx, walk, Angle::vtable.offset, Angle::slot_get, ra);
        f32 y = decider_wrap(ctx, ra, fadd(step, ret_f_of(ctx)));
        vcall(ctx, walk, Angle::vtable.offset, Angle::slot_set, ra, y);
    }

    call(ctx, func_003B7240, ra, d, ComputerDecider::owner.get(ctx, d), dt);

    if (ComputerDecider::style_timer.get(ctx, d) < 0.0f) {
        ComputerDecider::style.set(ctx, d, (u16)remu32(call(ctx, func_00194460, ra), 5));
        ComputerDecider::style_timer.set(ctx, d, fmadd(60.0f, decider_unit_draw(ctx, ra), 120.0f));
    }
    ComputerDecider::style_timer.set(ctx, d, fsub(ComputerDecider::style_timer.get(ctx, d), dt));

    ActionEntry::vptr.set(ctx, t, ActionEntry::vtable());
    copy_current(ctx, d, t);
    if (empty(ctx, t)) {
        decider_reset_queue(ctx, d, ra);
        call(ctx, func_003B3EB0, ra, d);
        copy_current(ctx, d, t);
    }

    u32 countdown = d + ComputerDecider::countdown();
    if (ld_f(ctx, countdown) <= 0.0f) {
        if (jp) st_f(ctx, countdown, 0.0f);
        call(ctx, func_003B4CC0, ra, d, t);
    } else {
        st_f(ctx, countdown, fmsub(fadd(ld_f(ctx, countdown), 0.0f), ComputerDecider::activity.get(ctx, d), dt));
    }

    u32 q = d + ComputerDecider::actions;
    u32 i = ActionQueue::cursor.get(ctx, q);
    if (i < ActionQueue::action_count) {
        u32 e = decider_entry(d, i);
        if (ActionEntry::kind.get(ctx, e) != 0) {
            f32 left = fsub(ActionEntry::duration.get(ctx, e), dt);
            ActionEntry::duration.set(ctx, e, left);
            if (left < 0.0f) {
                vcall(ctx, e, ActionEntry::vptr.offset, ActionEntry::slot_clear, ra);
                ActionQueue::cursor.set(ctx, q, (u16)(i + 1));
            }
        } else if (jp) {
            ActionEntry::duration.set(ctx, e, 0.0f);
            ActionQueue::cursor.set(ctx, q, (u16)(i + 1));
        }
    }

    ActionEntry::vptr.set(ctx, result, ActionEntry::vtable());
    ActionEntry::kind.set(ctx, result, ActionEntry::kind.get(ctx, t));
    ActionEntry::duration.set(ctx, result, ActionEntry::duration.get(ctx, t));
}

}  // namespace

// $a0 the caller's result entry, $a1 the decider, $f12 the frame step.
GUEST_FUNCTION_EU(0x003B5D00, 0x3E0, func_003B5D00) { update(ctx, arg<0>(ctx), arg<1>(ctx), arg_f<0>(ctx), false, self); }

GUEST_FUNCTION_JP(0x003BC160, 0x58C, func_003B5D00) { update(ctx, arg<0>(ctx), arg<1>(ctx), arg_f<0>(ctx), true, self); }

// $a0 the decider, $a1 the own Fighter, $f12 the frame step.
GUEST_FUNCTION2(0x003B7240, 0x3C0, 0x003BD960, 0x3C0, func_003B7240) {
    u32 d = arg<0>(ctx), own = arg<1>(ctx);
    f32 dt = arg_f<0>(ctx);
    Frame f(ctx, 0x30);
    u32 vec = f.at(0x10);
    u32 opponent = call(ctx, func_002EAF00, self, own);

    u32 own_at = Fighter::transform.get(ctx, own) + position;
    u32 opp_at = Fighter::transform.get(ctx, opponent) + position;
    f32 dist = distance(ctx, vec, own_at, opp_at, self);
    ComputerDecider::distance.set(ctx, d, dist);
    f32 reach = fadd(ParameterSet::reach.get(ctx, d + ComputerDecider::params_current), 0.9f);
    ComputerDecider::in_reach.set(ctx, d, reach > dist ? 1 : 0);

    s32 word = (s32)Fighter::status.get(ctx, opponent);
    bool opp3 = word == 3, opp4 = word == 4;
    ComputerDecider::opp3.set(ctx, d, opp3 ? 1 : 0);
    u8 idle = 0;
    if (opp3) {
        call(ctx, func_0031EA60, self, opponent + Fighter::gauge);
        idle = ret_f_of(ctx) == 0.0f ? 1 : 0;
    }
    ComputerDecider::opp3_idle.set(ctx, d, idle);
    ComputerDecider::opp4.set(ctx, d, opp4 ? 1 : 0);
    ComputerDecider::threat.set(ctx, d, 0);

    for (u32 i = 0; i < threat_slot_count; ++i) {
        poll(ctx);
        u32 slot = opponent + threat_slots + slot_size * i;
        if (slot_busy.get(ctx, slot) == 0 || slot_ignored.get(ctx, slot) != 0) continue;
        own_at = Fighter::transform.get(ctx, own) + position;
        if (!(reach > distance(ctx, vec, own_at, slot + slot_position, self))) continue;
        ComputerDecider::threat.set(ctx, d, 1);
        if (slot_kind.get(ctx, slot) == 3 && (call(ctx, func_00194460, self) & 1)) ComputerDecider::threat.set(ctx, d, 0);
    }

    const f32 rate = fmul(dt, (f32)(1.0 / (60.0 * 3.0)));
    ComputerDecider::tendency1.set(ctx, d, drift(ComputerDecider::tendency1.get(ctx, d), rate, opp3));
    ComputerDecider::tendency2.set(ctx, d, drift(ComputerDecider::tendency2.get(ctx, d), rate, !opp3));
    ComputerDecider::tendency3.set(ctx, d, drift(ComputerDecider::tendency3.get(ctx, d), rate, opp4));

    ComputerDecider::own_state.set(ctx, d, (u8)call(ctx, func_002EB8C0, self, own + Fighter::state.offset));
}

}  // namespace guest
