// Clash requests filed by hits and the clash start of the fighting step; the battle's time
// effects (freezes and slow motion) and their reset.
#include "guest/battle_main/battle_main.h"

namespace guest {

GUEST_DECLARE_JP(func_002EE150);  // fighter: a state request pending
GUEST_DECLARE2(func_002E40E0, 0x002E40E0, 0x002E87C0);  // fighter: state sound stop

// The side comes from func_002EC980, so two different fighters on the same side compare equal.
static u32 clash_side_index(GuestContext* ctx, u32 fighter, u32 self) {
    return BattleSide::index.get(ctx, call(ctx, func_002EC980, self, fighter));
}

// Holds one request at a time. A second one from the same side replaces only the kind and keeps
// the fighters first filed; one from the other side cancels the pending request and is not stored
// itself. If side 0 files kind 1 and then kind 3, kind 3 stays with the first pair; a request by
// side 1 after that leaves nothing pending.
GUEST_FUNCTION_EU(0x002F1880, 0x90, func_002F1880) {
    u32 b = arg<0>(ctx), kind = arg<1>(ctx) & 0xFFFF, first = arg<2>(ctx), second = arg<3>(ctx);
    if (BattleState::clash_pending.get(ctx, b) == 0) {
        BattleState::clash_kind.set(ctx, b, (u16)kind);
        BattleState::clash_first.set(ctx, b, first);
        BattleState::clash_second.set(ctx, b, second);
        BattleState::clash_pending.set(ctx, b, 1);
        return;
    }
    u32 pending = BattleState::clash_first.get(ctx, b);
    if (pending == 0) return;
    if (clash_side_index(ctx, first, self) == clash_side_index(ctx, pending, self)) {
        BattleState::clash_kind.set(ctx, b, (u16)kind);
    } else {
        // The stored kind and fighters stay behind; with the flag at 0 the next request simply
        // overwrites them.
        BattleState::clash_pending.set(ctx, b, 0);
        call(ctx, func_002F95F0, self, b);
    }
}

namespace {
constexpr DataAddr clash_request_lead_in_kind2{0x004B7898, 0x004BE138}, clash_request_lead_in{0x004B78A0, 0x004BE140};
}  // namespace

// The event start of the fighting step. The Japanese release also refuses a fighter with a
// state request pending and stops that fighter's sounds when the event starts.
static void clash_request_start(GuestContext* ctx, u32 b, bool jp, u32 self) {
    // While the event is busy the request is not consumed: it stays pending for a later call.
    if (NovaburstEvent::busy.get(ctx, BattleState::clash_event.get(ctx, b)) != 0 ||
        BattleState::clash_pending.get(ctx, b) == 0)
        return ret(ctx, 0);
    // Cleared before the checks below, so a refused request is dropped instead of being retried.
    // Each refusal also resets the time effects.
    BattleState::clash_pending.set(ctx, b, 0);
    u32 first = BattleState::clash_first.get(ctx, b);
    if ((jp && call(ctx, func_002EE150, self, first) != 0) || call(ctx, func_002EB900, self, Fighter::state.addr(first)) != 0) {
        call(ctx, func_002F95F0, self, b);
        return ret(ctx, 0);
    }
    // A limit of 0 skips the time check altogether; with a limit set, a remaining time of exactly
    // 0 already refuses the clash.
    if (MatchRecord::time_limit.get(ctx, b + BattleState::match) != 0 && BattleState::remaining_time.get(ctx, b) <= 0.0f) {
        call(ctx, func_002F95F0, self, b);
        return ret(ctx, 0);
    }
    battle_set_step(ctx, b, 5, self);
    BattleState::clock_stop.set(ctx, b, 1);
    s16 kind = (s16)BattleState::clash_kind.get(ctx, b);
    // The lead-in is stored as a u16 and becomes the float clock; kind 2 has an entry of its own.
    BattleState::result_clock.set(ctx, b, (f32)ld<u16>(ctx, kind == 2 ? clash_request_lead_in_kind2 : clash_request_lead_in));
    if (jp) call(ctx, func_002E40E0, self, first);
    if (kind != 3 && kind != 2) call(ctx, func_001B6E10, self, battle_sound_requests(ctx, self), 0.25f);
    call(ctx, func_00323FE0, self, BattleState::clash_event.get(ctx, b), (u32)BattleState::clash_kind.get(ctx, b),
         BattleState::clash_first.get(ctx, b), BattleState::clash_second.get(ctx, b));
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002F16E0, 0x1A0, func_002F16E0) { clash_request_start(ctx, arg<0>(ctx), false, self); }
GUEST_FUNCTION_JP(0x002F66B0, 0x1A0, func_002F16E0) { clash_request_start(ctx, arg<0>(ctx), true, self); }

GUEST_FUNCTION_EU(0x002F16D0, 0x10, func_002F16D0) { st<u32>(ctx, arg<0>(ctx) + 16, 0); }

// ---- Time effects ---------------------------------------------------------------------------------

void battle_node_clear_effects(GuestContext* ctx, u32 node) {
    // The node's rate is not touched here; func_002F95F0 sets it back separately.
    ClockNode::override_speed.set(ctx, node, 0.0f);
    ClockNode::override_time.set(ctx, node, 0.0f);
    ClockNode::override_started.set(ctx, node, 0);
    ClockNode::hold.set(ctx, node, 0.0f);
}

// The kind picks the clock node, and side matters only for kinds 2 and 3. Any kind other than 1 to
// 3 falls to the battle's time node.
GUEST_FUNCTION_EU(0x002F9750, 0x110, func_002F9750) {
    u32 b = arg<0>(ctx), kind = arg<1>(ctx) & 0xFFFF, side = arg<2>(ctx) & 0xFFFF;
    f32 a = arg_f<0>(ctx), t = arg_f<1>(ctx);
    u32 n;
    if ((kind == 2 || kind == 3) && side > 1) {
        // Only two sides exist: a script's side beyond them would write past the battle's sides.
        static bool logged = false;
        if (!logged) log_line("battle", "time effect on side %u ignored: a battle has two sides", side);
        logged = true;
        return;
    }
    if (kind == 3) {
        n = call(ctx, func_002EC3A0, self, battle_side(b, side));
    } else if (kind == 2) {
        n = battle_side(b, side);
    } else if (kind == 1) {
        n = b + BattleState::second_node;
    } else {
        n = b + BattleState::time_node;
    }
    // Clearing comes first, so a new effect replaces the old one, and a of 0 serves as a plain
    // cancel.
    battle_node_clear_effects(ctx, n);
    if (a == 0.0f) return;
    if (t == 0.0f) return ClockNode::hold.set(ctx, n, a);
    // With a = 2 and t = 4, q is 0.5 and t2 is 16, so the call gets 8 and 16.
    f32 q = fdiv(a, t), t2 = fmul(t, t);
    call(ctx, func_00141E70, self, n, fmul(q, t2), t2);
}

GUEST_FUNCTION_EU(0x002F95F0, 0x160, func_002F95F0) {
    u32 b = arg<0>(ctx);
    // A side serves as a clock node itself, so its address goes into the list directly.
    const u32 nodes[] = {b + BattleState::time_node, b + BattleState::second_node, battle_side(b, 0), battle_side(b, 1)};
    for (u32 n : nodes) {
        poll(ctx);
        battle_node_clear_effects(ctx, n);
        battle_node_set_rate(ctx, n, 1.0f, self);
    }
}

}  // namespace guest
