// Battle step 3, before each fight: the clock back to the time limit, the HUD from both lives, the
// clash event's call, the fade from black, the display attached again and the fight step next.
// Also the display attachment the set-up and this step share.
#include "guest/battle_main/battle_main.h"
#include "guest/object_lists/screen_fade.h"

namespace guest {

namespace {
// Runs the passage between two fights as a state machine over BattleState::phase, one phase per
// call. Phase 0 resets the fight state behind a black screen, phase 1 starts the clash event's
// call, phase 2 waits on the event, and phase 3 waits for the sides and, for some kinds, the stage
// before fading in. Phase 10 waits for the event to finish and cuts to black, and phase 11
// attaches the display and moves to battle step 4. A match with no_time_limit set goes from phase
// 1 straight to 10 and on to step 4. func_002F9BE0 does the display work by mode number.
constexpr u32 between_stage_vtable = 56;
constexpr u32 between_side_vtable = 12;  // a BattleSide's: slot +24 attach, +28 detach, +32 ready
constexpr u32 between_effect_vtable = 12;
// Offset of the stage part given to func_001419B0; a result of 1 counts as drawn.
constexpr u32 between_stage_draw = 224;
}  // namespace

// Declared ahead because the phases below call it and its body stands at the end.
GUEST_DECLARE2(func_002F9BE0, 0x002F9BE0, 0x002FE9A0);
GUEST_DECLARE2(func_002F1A30, 0x002F1A30, 0x002F6A20);  // fighters' scene reset
GUEST_DECLARE2(func_002F62E0, 0x002F62E0, 0x002FB090);  // fight display
GUEST_DECLARE_JP(func_00323AE0);  // gauge record: life fraction
GUEST_DECLARE_EU(func_002F8A30);  // display preset
GUEST_DECLARE_EU(func_001E7B20);  // ModeManager part: countdown
GUEST_DECLARE_EU(func_00323E90);  // clash event step
GUEST_DECLARE_EU(func_00323F70);  // clash event: fade-in
GUEST_DECLARE_EU(func_00323E60);  // clash event: end of the call
GUEST_DECLARE_EU(func_001B8EF0);  // HUD call of the fight start
GUEST_DECLARE_EU(func_00173310);  // ScreenFade: from black to clear
GUEST_DECLARE_EU(func_0023F660);  // stage placement matrix
GUEST_DECLARE_EU(func_0031C480);  // HUD: layout screen
GUEST_DECLARE_EU(func_0023EA90);  // stage: refresh the drawables
GUEST_DECLARE_EU(func_002F8E90);  // stage entries to the draw group

// The holder's first word is the pointer to the fade itself, hence the two loads.
static u32 between_fade(GuestContext* ctx, u32 b) { return ld<u32>(ctx, BattleState::fade_holder.get(ctx, b)); }

static u32 between_fade_owner(GuestContext* ctx, u32 self) { return battle_fade_owner(ctx, self); }

// Advances the fade by the default draw step, not the battle's frame step. A phase that needs the
// fade to move must call this each time it runs.
static void between_fade_step(GuestContext* ctx, u32 b, u32 self) {
    call(ctx, func_00172DE0, self, between_fade(ctx, b), ld_f(ctx, default_draw_step));
}

// Sets a colour with no blend left to run: current, start and target all get the same value, and
// progress and step are cleared. The bytes at offset 12 are alpha and the other three floats are
// grey, so 0.0 and 1.0 give opaque black. The closing call then steps the fade once with 1.0.
void battle_fade_at_once(GuestContext* ctx, u32 fade, f32 grey, f32 alpha, u32 ra) {
    for (u32 i = 0; i < 16; i += 4) {
        poll(ctx);
        f32 v = i == 12 ? alpha : grey;
        st_f(ctx, fade + ScreenFade::current_colour + i, v);
        st_f(ctx, fade + ScreenFade::start_colour + i, v);
        st_f(ctx, fade + ScreenFade::target_colour + i, v);
    }
    ScreenFade::progress.set(ctx, fade, 0.0f);
    ScreenFade::step.set(ctx, fade, 0.0f);
    call(ctx, func_00172DE0, ra, fade, 1.0f);
}

static void between_black(GuestContext* ctx, u32 b, u32 self) { battle_fade_at_once(ctx, between_fade(ctx, b), 0.0f, 1.0f, self); }

// True only for kinds 1, 4, 5 and 6 with a stage present, so a caller that gets true may use the
// stage pointer. The codes 8 to 11 that between_call stores do not qualify.
bool battle_stage_kind(GuestContext* ctx, u32 b) {
    u16 kind = BattleState::clash_kind.get(ctx, b);
    return (kind == 6 || kind == 5 || kind == 4 || kind == 1) && BattleState::stage.get(ctx, b) != 0;
}

void battle_stage_call(GuestContext* ctx, u32 b, u32 slot, u32 ra) {
    if (!battle_stage_kind(ctx, b)) return;
    u32 stage = BattleState::stage.get(ctx, b);
    bool drawn = call(ctx, func_001419B0, ra, stage + between_stage_draw) == 1;
    // Slot 176 goes through only when the stage is drawn, and any other slot only when it is not.
    // A call with 168 on a drawn stage therefore does nothing, which keeps the stage from being
    // attached twice.
    if ((slot == 176) != drawn) return;
    vcall(ctx, stage, between_stage_vtable, slot, ra, BattleState::opaque_owner.get(ctx, b), BattleState::faded_owner.get(ctx, b));
}

// Unlike battle_stage_call this does not test the current state, so the callers must alternate
// attach and detach. Mode 1 of func_002F9BE0 attaches, phase 1 or 2 detaches, and between_to_fight
// attaches again.
void battle_sides_call(GuestContext* ctx, u32 b, u32 slot, u32 ra) {
    for (u32 side = 0; side < 2; ++side) {
        poll(ctx);
        vcall(ctx, battle_side(b, side), between_side_vtable, slot, ra, BattleState::faded_owner.get(ctx, b));
    }
}

// Follows two pointers: the first word of x, then the word at 256 in what it points to.
static u32 between_root(GuestContext* ctx, u32 x) { return ld<u32>(ctx, ld<u32>(ctx, x) + 256); }

static void between_hud(GuestContext* ctx, u32 b, u32 self) {
    u32 hud = BattleState::display.get(ctx, b);
    if (hud == 0) return;
    call(ctx, func_0031B790, self, hud);
    Frame frame(ctx, 0x10);
    // One guest stack cell is reused for both sides, since the HUD call takes the fraction by
    // address.
    u32 fraction = frame.at(0);
    for (u32 side = 0; side < 2; ++side) {
        poll(ctx);
        u32 f = battle_side_fighter(ctx, b, side, self);
        call(ctx, func_0031A8C0, self, hud, side);
        f32 x;
        if (is_jp()) {
            call(ctx, func_00323AE0, self, f + Fighter::gauge);
            x = ret_f_of(ctx);
        } else {
            call(ctx, func_0031EDC0, self, f + Fighter::gauge);
            // This release gets a raw life value, so it is divided by life_scale to give a
            // fraction.
            x = fdiv(ret_f_of(ctx), ld_f(ctx, life_scale));
        }
        // Keeps the bar within its range: 1.2 becomes 1.0 and -0.1 becomes 0.0.
        st_f(ctx, fraction, x > 1.0f ? 1.0f : x < 0.0f ? 0.0f : x);
        call(ctx, func_0031B7B0, self, hud, side, fraction, 1u);
    }
}

static void between_start(GuestContext* ctx, u32 b, u32 self) {
    u16 limit = MatchRecord::time_limit.get(ctx, b + BattleState::match);
    BattleState::remaining_time.set(ctx, b, limit != 0 ? cvt_s_w(limit) : 0.0f);
    // The per-frame step does not count down while this is set, so the full time limit stands
    // until something clears it.
    BattleState::clock_stop.set(ctx, b, 1);
    call(ctx, func_002F1A30, self, b);
    for (u32 m = 0; m < 3; ++m) {
        poll(ctx);
        u32 x = ld<u32>(ctx, BattleState::effect_model.addr(b) + 4 * m);
        // Only models that report 1 get slot 28. Mode 1 of func_002F9BE0 does the reverse, giving
        // slot 24 to those that do not.
        if (call(ctx, func_001419B0, self, between_root(ctx, x)) == 1)
            vcall(ctx, x, between_effect_vtable, 28, self, BattleState::opaque_owner.get(ctx, b));
    }
    BattleState::draw.set(ctx, b, 0);
    BattleState::time_out.set(ctx, b, 0);
    BattleState::double_ko.set(ctx, b, 0);
    // -1 stands for no winner, because 0 and 1 are side numbers.
    BattleState::winner.set(ctx, b, -1);
    if (u32 stage = BattleState::stage.get(ctx, b); stage != 0) {
        vcall(ctx, stage, between_stage_vtable, 204, self);
        call(ctx, func_0023EA90, self, stage);
        call(ctx, func_002F8E90, self, b);
    }
    BattleState::display_timer.set(ctx, b, 0.0f);
    between_hud(ctx, b, self);
    between_black(ctx, b, self);
    // Called after the timer, HUD and fade are reset, with a fixed step of 1.0 instead of the
    // frame step.
    call(ctx, func_002F62E0, self, b, 1.0f);
}

// Phase 1: the fighters marked, and the clash event's call chosen by the entries.
static void between_call(GuestContext* ctx, u32 b, u32 self) {
    for (u32 p = 0; p < 2; ++p) {
        poll(ctx);
        u32 f = battle_fighter(ctx, b, p);
        battle_fighter_mode_flags(ctx, f, 2);
        call(ctx, func_001E7B20, self, f + Fighter::display_part);
    }
    call(ctx, func_002F8A30, self, b, 1u);
    // No clash call is made here. The sides are attached by mode 1 and detached again at once, and
    // phase 10 then goes straight to the fight on the next call.
    if (MatchRecord::no_time_limit.get(ctx, b + BattleState::match) != 0) {
        call(ctx, func_002F9BE0, self, b, 1u);
        battle_stage_call(ctx, b, 176, self);
        battle_sides_call(ctx, b, 28, self);
        battle_set_phase(ctx, b, 10, self);
        return;
    }
    u8 first = BattleState::next_entry.get(ctx, b), second = ld<u8>(ctx, BattleState::next_entry.addr(b) + 1);
    u32 f0 = battle_fighter(ctx, b, 0), f1 = battle_fighter(ctx, b, 1);
    u16 code;
    // Equal entries or same_call give 8 or 9 by match kind. Otherwise a nonzero first entry gives
    // 10 with the fighters in order, and a zero first entry gives 11 with them swapped. Entries 3
    // and 0 give 10, while 0 and 2 give 11 with fighter 1 passed first.
    if (BattleState::same_call.get(ctx, b) == 1 || second == first) {
        code = MatchRecord::kind.get(ctx, b + BattleState::match) == 0 ? 8 : 9;
    } else if (first != 0) {
        code = 10;
    } else {
        code = 11;
        f0 = battle_fighter(ctx, b, 1);
        f1 = battle_fighter(ctx, b, 0);
    }
    BattleState::clash_kind.set(ctx, b, code);
    call(ctx, func_00323FE0, self, BattleState::clash_event.get(ctx, b), (u32)code, f0, f1);
    call(ctx, func_002F9BE0, self, b, 1u);
    // Reached only from phase 1, so the next phase is 2.
    battle_set_phase(ctx, b, BattleState::phase.get(ctx, b) + 1u, self);
}

// Phase 3: once the stage and both sides are ready, the fade-in and the fighters' display.
static void between_ready(GuestContext* ctx, u32 b, u32 self) {
    // Stepped before the readiness test so that the fade keeps moving while the phase waits.
    between_fade_step(ctx, b, self);
    u32 stage = BattleState::stage.get(ctx, b);
    // Other kinds count as ready without asking the stage, and the short circuit also avoids a
    // virtual call on a null stage.
    bool ready = !battle_stage_kind(ctx, b) || (vcall(ctx, stage, between_stage_vtable, 164, self) & 0xFF) != 0;
    for (u32 side = 0; side < 2; ++side) {
        poll(ctx);
        // Both sides are asked even when the first is not ready. Only the low byte of the answer
        // counts.
        if ((vcall(ctx, battle_side(b, side), between_side_vtable, 32, self) & 0xFF) == 0) ready = false;
    }
    if (!ready) return;
    call(ctx, func_00323F70, self, BattleState::clash_event.get(ctx, b));
    call(ctx, func_00173310, self, between_fade(ctx, b), between_fade_owner(ctx, self), 0.1f);
    u32 overlay = BattleState::camera_holder.get(ctx, b);
    vcall(ctx, effect_list_root(ctx, overlay), 16, 28, self, 1u);
    for (u32 p = 0; p < 2; ++p) {
        poll(ctx);
        u32 f = battle_fighter(ctx, b, p);
        vcall(ctx, f + Fighter::display_part, 276, 232, self, 1.0f);
        battle_fighter_mode_flags(ctx, f, 8);
        vcall(ctx, f + Fighter::display_part, 276, 256, self);
    }
    battle_stage_place(ctx, stage, self);
    battle_set_phase(ctx, b, 10, self);
}

// The fight follows: the display attached again.
static void between_to_fight(GuestContext* ctx, u32 b, u32 self) {
    // The stage is attached only if it is not drawn yet, then both sides, and mode 2 sets the HUD
    // layout last.
    battle_stage_call(ctx, b, 168, self);
    battle_sides_call(ctx, b, 24, self);
    call(ctx, func_002F9BE0, self, b, 2u);
}

static void between_run(GuestContext* ctx, u32 b, u32 self) {
    u32 event = BattleState::clash_event.get(ctx, b);
    switch (BattleState::phase.get(ctx, b)) {
    case 0:
        between_start(ctx, b, self);
        battle_set_phase(ctx, b, 1, self);
        return;
    case 1: between_call(ctx, b, self); return;
    case 2:
        call(ctx, func_00323E90, self, event, BattleState::frame_step.get(ctx, b));
        // The phase repeats, stepping the event each time, until busy is no longer 1. Only then
        // are stage and sides detached for phase 3 to wait on.
        if (NovaburstEvent::busy.get(ctx, event) == 1) return;
        battle_stage_call(ctx, b, 176, self);
        battle_sides_call(ctx, b, 28, self);
        battle_set_phase(ctx, b, 3, self);
        return;
    case 3: between_ready(ctx, b, self); return;
    case 10:
        if (MatchRecord::no_time_limit.get(ctx, b + BattleState::match) != 0) {
            between_to_fight(ctx, b, self);
            battle_set_step(ctx, b, 4, self);
            return;
        }
        between_fade_step(ctx, b, self);
        call(ctx, func_00323E90, self, event, BattleState::frame_step.get(ctx, b));
        // States 3 and 5 keep this phase waiting; any other state ends it with a cut to black.
        if (u32 state = NovaburstEvent::busy.get(ctx, event); state == 3 || state == 5) return;
        between_black(ctx, b, self);
        battle_set_phase(ctx, b, 11, self);
        return;
    case 11:
        between_fade_step(ctx, b, self);
        // The event is closed and the display attached only once the fade reports done, so the
        // change happens behind black.
        if (!battle_fade_done(ctx, between_fade(ctx, b))) return;
        call(ctx, func_00323E60, self, event);
        call(ctx, func_001B8EF0, self, event);
        between_to_fight(ctx, b, self);
        // Phase 0 already cleared the result fields, and they are cleared again so that step 4
        // starts without a result. same_call can go now because phase 1 has already used it to
        // choose the code.
        BattleState::fighters_replaced.set(ctx, b, 0);
        BattleState::time_out.set(ctx, b, 0);
        BattleState::double_ko.set(ctx, b, 0);
        BattleState::draw.set(ctx, b, 0);
        BattleState::same_call.set(ctx, b, 0);
        BattleState::winner.set(ctx, b, -1);
        battle_set_step(ctx, b, 4, self);
        return;
    default: return;  // no phase of this step
    }
}

GUEST_FUNCTION_EU(0x002F3B10, 0xB00, func_002F3B10) { between_run(ctx, arg<0>(ctx), self); }

// The Japanese step takes the HUD's life fraction from the gauge record itself.
GUEST_FUNCTION_JP(0x002F89D0, 0xAE0, func_002F3B10) { between_run(ctx, arg<0>(ctx), self); }

GUEST_FUNCTION2(0x002F9BE0, 0x220, 0x002FE9A0, 0x220, func_002F9BE0) {
    u32 b = arg<0>(ctx);
    // Only the low 16 bits select the mode: 0 prepares cameras, fade, overlay and stage, 1
    // attaches the effect models and sides, and 2 sets the HUD layout.
    switch (arg<1>(ctx) & 0xFFFF) {
    case 0: {
        u32 owner = between_fade_owner(ctx, self);
        st<u8>(ctx, BattleState::second_camera.get(ctx, b) + 228, 1);
        st<u8>(ctx, BattleState::camera.get(ctx, b) + 228, 1);
        vcall(ctx, BattleState::fade_holder.get(ctx, b), ScreenFadeHolder::vtable.offset, 16, self, owner);
        u32 overlay = BattleState::camera_holder.get(ctx, b);
        vcall(ctx, overlay, ScreenEffect::vtable.offset, 16, self, 0u);
        vcall(ctx, effect_list_root(ctx, overlay), 16, 28, self, 1u);
        // The stage is optional; without one, both its attachment and the shade reset are skipped.
        if (u32 stage = BattleState::stage.get(ctx, b); stage != 0) {
            vcall(ctx, stage, between_stage_vtable, 168, self, BattleState::opaque_owner.get(ctx, b),
                  BattleState::faded_owner.get(ctx, b));
            battle_shade_reset(ctx, b, self);
        }
        call(ctx, func_002F8A30, self, b, 0u);
        return;
    }
    case 1:
        for (u32 m = 0; m < 3; ++m) {
            poll(ctx);
            u32 x = ld<u32>(ctx, BattleState::effect_model.addr(b) + 4 * m);
            u32 root = between_root(ctx, x);
            // A model that already reports 1 is skipped, so repeating this mode does not attach it
            // twice. The sides below have no such test.
            if (call(ctx, func_001419B0, self, root) == 1) continue;
            vcall(ctx, x, between_effect_vtable, 24, self, BattleState::opaque_owner.get(ctx, b), 0u);
            vcall(ctx, root, 16, 28, self, 1u);
        }
        battle_sides_call(ctx, b, 24, self);
        return;
    case 2: {
        u32 screen = BattleState::second_camera.get(ctx, b);
        // Tests the pointer before adding the offset, so a missing camera is passed as 0 and not
        // as the address 672.
        call(ctx, func_0031C480, self, BattleState::display.get(ctx, b), screen != 0 ? screen + 672 : 0u);
        return;
    }
    default: return;  // no such mode
    }
}

}  // namespace guest
