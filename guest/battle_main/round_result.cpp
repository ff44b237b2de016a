// The round result: knock-out, double knock-out, time-out and the revival clash, the settled
// test after the round, the time-up test and the round-end message.
#include "guest/battle_main/battle_main.h"
#include "port/hooks.h"

namespace guest {

// Decides whether a round is over and how, records the outcome in the battle state and picks the
// message that announces it. func_002F2630 tests knock-outs before the clock and returns 1 once
// one of them applies, otherwise 0. A single knock-out either names a winner or goes through
// func_002F0650 to the clash event, and both routes share battle_result_camera. The outcome
// travels in double_ko, draw and winner, which func_002EF6D0 reads, so they must be settled before
// the message is asked for.
void battle_node_set_rate(GuestContext* ctx, u32 node, f32 rate, u32 ra) {
    // An unchanged rate returns here, so an override in progress keeps its values; only a real
    // change clears it.
    if (ClockNode::speed.get(ctx, node) == rate) return;
    ClockNode::override_speed.set(ctx, node, 0.0f);
    ClockNode::override_time.set(ctx, node, 0.0f);
    ClockNode::override_started.set(ctx, node, 0);
    ClockNode::speed.set(ctx, node, rate);
    // The node gets its step scaled by the new rate: a rate of 0.5 with a step of 2.0 passes 1.0.
    call(ctx, func_00141B60, ra, node, fmul(rate, ClockNode::step.get(ctx, node)));
}

void battle_result_camera(GuestContext* ctx, u32 b, u32 ra) {
    u32 holder = BattleState::camera_holder.get(ctx, b);
    u32 element = ScreenEffect::element.get(ctx, holder);
    call(ctx, func_00162CD0, ra, element + TexturedElement::colour, eu_ld<f32>(ctx, result_alpha, "round result: the camera element's alpha"));
    vcall(ctx, ScreenEffect::element.get(ctx, holder), Element2D::vtable.offset, 36, ra);
    u32 draw = effect_list_root(ctx, holder);
    vcall(ctx, draw, 16, 28, ra, 1u);
    call(ctx, func_0015D9C0, ra, holder, eu_data(ctx, camera_angle, "round result: the camera angle"));
    BattleState::result_clock.set(ctx, b, 0.0f);
    BattleState::repeat_clock.set(ctx, b, 0.0f);
    // The time node is embedded in the battle, so this changes the rate of the battle's own node.
    // Both result clocks have already restarted from zero.
    battle_node_set_rate(ctx, b + BattleState::time_node, eu_ld<f32>(ctx, result_rate, "round result: the time rate"), ra);
    call(ctx, func_001B6E10, ra, battle_sound_requests(ctx, ra), eu_ld<f32>(ctx, result_sound_value, "round result: the sound level"));
}

GUEST_FUNCTION_EU(0x002F0650, 0x130, func_002F0650) {
    u32 b = arg<0>(ctx), survivor = arg<1>(ctx), knocked = arg<2>(ctx);
    // Cleared before the busy test, so the flag is 0 even when the function leaves early.
    BattleState::result_pending.set(ctx, b, 0);
    // While the event is busy the clash fields and the step stay as they are, yet func_002F2630
    // still returns 1 to its caller.
    if (NovaburstEvent::busy.get(ctx, BattleState::clash_event.get(ctx, b)) != 0) return;
    BattleState::clash_first.set(ctx, b, survivor);
    BattleState::clash_second.set(ctx, b, knocked);
    BattleState::clash_kind.set(ctx, b, 1);
    battle_set_step(ctx, b, 6, self);
    // Written again after the step change, because the call below reads the kind back from the
    // state and must receive 1 whatever battle_set_step left there.
    BattleState::clash_kind.set(ctx, b, 1);
    // The knocked fighter is passed ahead of the survivor, the reverse of the order in which the
    // fields were filled.
    call(ctx, func_00323FE0, self, BattleState::clash_event.get(ctx, b), (u32)BattleState::clash_kind.get(ctx, b),
         BattleState::clash_second.get(ctx, b), BattleState::clash_first.get(ctx, b));
    battle_result_camera(ctx, b, self);
}

// A decided knock-out: step 6 before and after the camera and time reset.
static void round_result_knock_out(GuestContext* ctx, u32 b, u32 self) {
    battle_set_step(ctx, b, 6, self);
    battle_result_camera(ctx, b, self);
    battle_set_step(ctx, b, 6, self);
}

static void round_result_time_out(GuestContext* ctx, u32 b, u32 self) {
    BattleState::time_out.set(ctx, b, 1);
    f32 k3 = ld_f(ctx, life_scale);
    s16 score[2];
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 g = battle_fighter(ctx, b, i) + Fighter::gauge;
        call(ctx, func_0031EDC0, self, g);
        f32 life = ret_f_of(ctx);
        // Each gauge count takes one life_scale off the score. With a scale of 100, a returned 250
        // and a count of 1 give 150. The comparison then works on whole numbers, so a difference
        // lost in the conversion counts as a draw.
        score[i] = (s16)cvt_w_s(fsub(life, fmul(k3, (f32)GaugeRecord::count.get(ctx, g))));
    }
    if (score[0] == score[1]) {
        BattleState::draw.set(ctx, b, 1);
        BattleState::winner.set(ctx, b, -1);
    } else {
        // The higher score wins: 120 against 80 gives winner 0, and 80 against 120 gives 1.
        BattleState::winner.set(ctx, b, score[0] < score[1] ? 1 : 0);
    }
    // A time-out goes to step 7, without the camera and rate reset that a knock-out gets.
    battle_set_step(ctx, b, 7, self);
}

// The Japanese copy (the revival hook's site there) lies 0x4EC0 higher, right before the fighting
// step's copy: the same distance as in the European program.
GUEST_FUNCTION2(0x002F2630, 0x570, 0x002F74F0, 0x570, func_002F2630) {
    // Runs before the life values are read, so the tests below see whatever it leaves behind.
    revival_hook(ctx);
    u32 b = arg<0>(ctx);
    u32 f1 = battle_fighter(ctx, b, 0), f2 = battle_fighter(ctx, b, 1);
    bool ko1 = GaugeRecord::life.get(ctx, f1 + Fighter::gauge) <= 0.0f;
    bool ko2 = GaugeRecord::life.get(ctx, f2 + Fighter::gauge) <= 0.0f;
    bool final_kind = MatchRecord::kind.get(ctx, b + BattleState::match) == MatchRecord::kind_final_knock_out;
    // Must come before the single knock-out branch, which looks at ko2 first and would hand the
    // round to fighter 0.
    if (ko1 && ko2) {
        BattleState::double_ko.set(ctx, b, 1);
        BattleState::winner.set(ctx, b, -1);
        BattleState::result_pending.set(ctx, b, 1);
        round_result_knock_out(ctx, b, self);
        return ret(ctx, 1);
    }
    if (ko1 || ko2) {
        u32 knocked = ko2 ? f2 : f1, survivor = ko2 ? f1 : f2;
        // With revival_final set or a final-kind match the knock-out stands and a winner is
        // stored; otherwise the clash starts and winner is left untouched.
        if (Fighter::revival_final.get(ctx, knocked) != 0 || final_kind) {
            BattleState::winner.set(ctx, b, ko2 ? 0 : 1);
            BattleState::result_pending.set(ctx, b, 1);
            round_result_knock_out(ctx, b, self);
        } else {
            call(ctx, func_002F0650, self, b, survivor, knocked);
        }
        return ret(ctx, 1);
    }
    // A limit of 0 means an untimed match, so the remaining time is ignored. A knock-out found in
    // the same call takes precedence over the time-out.
    if (MatchRecord::time_limit.get(ctx, b + BattleState::match) != 0 && BattleState::remaining_time.get(ctx, b) <= 0.0f) {
        round_result_time_out(ctx, b, self);
        return ret(ctx, 1);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002F24E0, 0x150, func_002F24E0) {
    u32 b = arg<0>(ctx);
    u32 settled = 0;
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 f = battle_fighter(ctx, b, i);
        u32 w = call(ctx, func_002E9E20, self, f);
        if (w == 8) {
            // State 8 counts as settled only for a fighter with no life left.
            if (GaugeRecord::life.get(ctx, f + Fighter::gauge) <= 0.0f) ++settled;
        } else if (w == 2 || w == 4) {
            if (call(ctx, func_002E5F40, self, f) == 0) {
                u32 s = call(ctx, func_002E9E10, self, f);
                // Codes 19, 16, 13 and 10 are left alone; others get the call with 0. Either way
                // the fighter does not count as settled in this call.
                if (s != 19 && s != 16 && s != 13 && s != 10) call(ctx, func_002E9DD0, self, f, 0u);
            }
        } else if (w == 1) {
            ++settled;
        }
    }
    // Both fighters must be settled in the same call, since the count starts from zero each time.
    ret(ctx, settled == 2 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002F3B00, 0x10, func_002F3B00) { ret(ctx, 2); }

GUEST_FUNCTION_EU(0x002F5CA0, 0x40, func_002F5CA0) {
    u32 b = arg<0>(ctx);
    if (MatchRecord::time_limit.get(ctx, b + BattleState::match) == 0) return ret(ctx, 0);
    // The same clock test as in func_002F2630, but without changing any state.
    ret(ctx, BattleState::remaining_time.get(ctx, b) <= 0.0f ? 1 : 0);
}

// ---- Round-end message ------------------------------------------------------------------------

static void round_message_start(GuestContext* ctx, u32 b, u32 kind, u32 self) {
    call(ctx, func_0035BF40, self, BattleState::message.get(ctx, b));
    call(ctx, func_0035C080, self, BattleState::message.get(ctx, b), kind, BattleState::second_camera.get(ctx, b),
         BattleState::shared_object.get(ctx, b), (u32)BattleState::message_param.get(ctx, b));
}

static void round_message_sound(GuestContext* ctx, u32 sound, u32 self) {
    call(ctx, func_001B6E20, self, battle_sound_requests(ctx, self), sound, 0.0f, 0u);
}

static bool round_message_controller_zero(GuestContext* ctx, u32 fighter, u32 self) {
    u32 c = Fighter::controller.get(ctx, fighter);
    // Only the low 16 bits of the answer are compared.
    return (vcall(ctx, c, FighterController::vtable, FighterController::slot_query, self) & 0xFFFF) == 0;
}

GUEST_FUNCTION_EU(0x002EF6D0, 0x210, func_002EF6D0) {
    u32 b = arg<0>(ctx);
    // Tested first because a double knock-out also stores winner -1, which would otherwise end in
    // message 3.
    if (BattleState::double_ko.get(ctx, b) != 0) return round_message_start(ctx, b, 2, self);
    if (BattleState::draw.get(ctx, b) != 0) return round_message_start(ctx, b, 3, self);
    s16 w = BattleState::winner.get(ctx, b);
    if (w != 0 && w != 1) {
        // No winner to name: read no fighter through the index and show the draw message.
        log_line("battle", "round-end message without a winner (%d): the draw message", w);
        return round_message_start(ctx, b, 3, self);
    }
    // Gives the other side's index: 0 becomes 1, and 1 becomes 0.
    u32 l = (u32)(w + 1) & 1;
    bool a = round_message_controller_zero(ctx, battle_fighter(ctx, b, (u32)w), self);
    bool c = round_message_controller_zero(ctx, battle_fighter(ctx, b, l), self);
    if (!a && c) {
        round_message_start(ctx, b, 4, self);
        return round_message_sound(ctx, 163, self);
    }
    f32 life = GaugeRecord::life.get(ctx, battle_fighter(ctx, b, (u32)w) + Fighter::gauge);
    // The comparison is exact: a winner whose life still equals life_scale gets message 5, and any
    // other value gets 6.
    round_message_start(ctx, b, life == ld_f(ctx, life_scale) ? 5 : 6, self);
    round_message_sound(ctx, 162, self);
}

}  // namespace guest
