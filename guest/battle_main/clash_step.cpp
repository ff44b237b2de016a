// Battle step 6: the clash event between two fighters and the knock-out finish. The lead-in plays,
// the screen turns white and the time rate comes back; a knock-out then clears the screen and
// hands over to the main update, while an event snapshots both fighters' poses, plays, flashes
// and puts them back, and leads to the main update or back into the fight.
#include "guest/battle_main/battle_main.h"

namespace guest {

namespace {
constexpr DataAddr clash_hidden_alpha{0x004B7948, 0x004BE1F8};
constexpr DataAddr clash_fade_divisor{0x004B7958, 0x004BE208};
constexpr u16 clash_bit_2 = 2, clash_bit_4 = 4, clash_bit_8 = 8;
}  // namespace

GUEST_DECLARE2(func_002F9140, 0x002F9140, 0x002FDEF0);  // one battle frame
GUEST_DECLARE2(func_002F62E0, 0x002F62E0, 0x002FB090);  // fight display
GUEST_DECLARE_EU(func_002F8A30);  // display preset
GUEST_DECLARE_EU(func_002F5D20);  // the lead-in
GUEST_DECLARE_EU(func_002F19C0);  // pose snapshot
GUEST_DECLARE_EU(func_002F1910);  // pose restore
GUEST_DECLARE_EU(func_002F1D30);  // pending repositioning cleared
GUEST_DECLARE_EU(func_002EC980);  // a fighter's side
GUEST_DECLARE_EU(func_001B8EB0);  // HUD call of the event start
GUEST_DECLARE_EU(func_001B8EF0);  // HUD call of the fight start
GUEST_DECLARE_EU(func_00172FD0);  // ScreenFade: to white
GUEST_DECLARE_EU(func_00173150);  // ScreenFade: from white
GUEST_DECLARE_EU(func_00173310);  // ScreenFade: from black
GUEST_DECLARE_EU(func_001E7B20);  // ModeManager part: countdown
GUEST_DECLARE_EU(func_00323E90);  // clash event step
GUEST_DECLARE_EU(func_00323F70);  // clash event: the event proper
GUEST_DECLARE_EU(func_00323E60);  // clash event: the end
GUEST_DECLARE_EU(func_0031E770);  // gauge record: comeback counter
GUEST_DECLARE_EU(func_00307120);  // life from the comeback counter

namespace {
struct Clash {
    GuestContext* ctx;
    u32 b, self;
    bool jp;
};
}  // namespace

static u32 clash_fade(const Clash& c) { return ld<u32>(c.ctx, BattleState::fade_holder.get(c.ctx, c.b)); }
static u32 clash_event(const Clash& c) { return BattleState::clash_event.get(c.ctx, c.b); }
static u32 clash_first(const Clash& c) { return BattleState::clash_first.get(c.ctx, c.b); }
static u32 clash_second(const Clash& c) { return BattleState::clash_second.get(c.ctx, c.b); }
static void clash_next_phase(const Clash& c) { battle_set_phase(c.ctx, c.b, BattleState::phase.get(c.ctx, c.b) + 1u, c.self); }
static f32 clash_fade_speed(const Clash& c) { return fdiv(60.0f, ld_f(c.ctx, clash_fade_divisor)); }

static u32 clash_fade_owner(const Clash& c) { return battle_fade_owner(c.ctx, c.self); }

static void clash_fade_step(const Clash& c) {
    call(c.ctx, func_00172DE0, c.self, clash_fade(c), ld_f(c.ctx, default_draw_step));
}

static u32 clash_overlay_root(const Clash& c) {
    return effect_list_root(c.ctx, BattleState::camera_holder.get(c.ctx, c.b));
}
static void clash_overlay(const Clash& c, u32 shown) { vcall(c.ctx, clash_overlay_root(c), 16, 28, c.self, shown); }

static void clash_hide_overlay(const Clash& c) {
    u32 text = ScreenEffect::element.get(c.ctx, BattleState::camera_holder.get(c.ctx, c.b));
    call(c.ctx, func_00162CD0, c.self, text + TexturedElement::colour, ld_f(c.ctx, clash_hidden_alpha));
    vcall(c.ctx, text, Element2D::vtable.offset, 36, c.self);
    clash_overlay(c, 0);
}

static void clash_display_objects(const Clash& c, u32 shown) {
    for (u32 m = 0; m < 3; ++m) {
        poll(c.ctx);
        u32 x = ld<u32>(c.ctx, BattleState::effect_model.addr(c.b) + 4 * m);
        vcall(c.ctx, ld<u32>(c.ctx, ld<u32>(c.ctx, x) + 256), 16, 28, c.self, shown);
    }
}

static void clash_part_slot(const Clash& c, u32 f, u32 slot) { vcall(c.ctx, f + Fighter::display_part, 276, slot, c.self); }

static void clash_battle_frame(const Clash& c) { call(c.ctx, func_002F9140, c.self, c.b); }

// Phase 1: the event's opening and the lead-in, then the screen turns white.
static void clash_lead_in(const Clash& c) {
    GuestContext* ctx = c.ctx;
    BattleState::clock_stop.set(ctx, c.b, 1);
    clash_battle_frame(c);
    if (BattleState::result_pending.get(ctx, c.b) == 0) call(ctx, func_00323E90, c.self, clash_event(c), BattleState::frame_step.get(ctx, c.b));
    if (NovaburstEvent::busy.get(ctx, clash_event(c)) == 1 && BattleState::result_pending.get(ctx, c.b) != 1) return;
    if (call(ctx, func_002F5D20, c.self, c.b) == 0) return;
    clash_hide_overlay(c);
    call(ctx, func_00172FD0, c.self, clash_fade(c), clash_fade_owner(c), clash_fade_speed(c));
    clash_next_phase(c);
}

// Phase 2: under the white screen the time rate comes back.
static void clash_white(const Clash& c) {
    GuestContext* ctx = c.ctx;
    clash_fade_step(c);
    BattleState::clock_stop.set(ctx, c.b, 1);
    clash_battle_frame(c);
    if (!battle_fade_done(ctx, clash_fade(c))) {
        clash_hide_overlay(c);
        return;
    }
    battle_node_set_rate(ctx, c.b + BattleState::time_node, 1.0f, c.self);
    if (BattleState::result_pending.get(ctx, c.b) == 1) {
        call(ctx, func_00173150, c.self, clash_fade(c), clash_fade_owner(c), fmul(clash_fade_speed(c), 1.5f));
        clash_overlay(c, 1);
        battle_set_phase(ctx, c.b, 20, c.self);
        return;
    }
    clash_display_objects(c, 1);
    clash_overlay(c, 1);
    call(ctx, func_002F19C0, c.self, c.b + BattleState::pose_first, clash_first(c));
    call(ctx, func_002F19C0, c.self, c.b + BattleState::pose_second, clash_second(c));
    battle_stage_call(ctx, c.b, 176, c.self);
    battle_sides_call(ctx, c.b, 28, c.self);
    clash_next_phase(c);
    clash_hide_overlay(c);
}

// Phase 3: once the stage and both sides are ready, the event proper starts.
static void clash_start(const Clash& c) {
    GuestContext* ctx = c.ctx;
    u32 b = c.b;
    bool ok = !battle_stage_kind(ctx, b) ||
              (vcall(ctx, BattleState::stage.get(ctx, b), StageObject::vtable, 164, c.self) & 0xFF) != 0;
    for (u32 side = 0; side < 2; ++side) {
        poll(ctx);
        if ((vcall(ctx, battle_side(b, side), 12, 32, c.self) & 0xFF) == 0) ok = false;
    }
    if (!ok) return;
    battle_fade_at_once(ctx, clash_fade(c), 1.0f, 0.0f, c.self);
    clash_overlay(c, 1);
    u32 f1 = clash_first(c), f2 = clash_second(c);
    vcall(ctx, f1 + Fighter::display_part, 276, 232, c.self, 1.0f);
    vcall(ctx, f2 + Fighter::display_part, 276, 232, c.self, 1.0f);
    call(ctx, func_0023C4B0, c.self, BattleState::attachment.get(ctx, b));
    call(ctx, func_002F1D30, c.self, b);
    call(ctx, func_00323F70, c.self, clash_event(c));
    call(ctx, func_002F8A30, c.self, b, 3u);
    call(ctx, func_0031A8C0, c.self, BattleState::display.get(ctx, b), 0u);
    call(ctx, func_0031A8C0, c.self, BattleState::display.get(ctx, b), 1u);
    call(ctx, func_001E7B20, c.self, f1 + Fighter::display_part);
    call(ctx, func_001E7B20, c.self, f2 + Fighter::display_part);
    battle_fighter_mode_clear(ctx, f1, clash_bit_8);
    battle_fighter_mode_clear(ctx, f2, clash_bit_8);
    clash_part_slot(c, f1, 256);
    clash_part_slot(c, f2, 256);
    for (u32 p = 0; p < 2; ++p) {
        poll(ctx);
        u32 f = battle_fighter(ctx, b, p);
        battle_fighter_mode_clear(ctx, f, clash_bit_2);
        battle_fighter_mode_clear(ctx, f, clash_bit_4);
    }
    BattleState::sound_fighter.set(ctx, b, 0);
    BattleState::sound_fighter_number.set(ctx, b, 0);
    BattleState::sound_number.set(ctx, b, 0);
    battle_set_phase(ctx, b, 10, c.self);
}

// Phase 10: the event plays; at its end a white or black flash starts clearing.
static void clash_play(const Clash& c) {
    GuestContext* ctx = c.ctx;
    u32 n = clash_event(c);
    call(ctx, func_00323E90, c.self, n, BattleState::frame_step.get(ctx, c.b));
    if (u32 state = NovaburstEvent::busy.get(ctx, n); state == 3 || state == 5) return;
    call(ctx, func_00323E60, c.self, n);
    call(ctx, func_002F8A30, c.self, c.b, 0u);
    if (NovaburstEvent::outcome.get(ctx, n) != 0) {
        call(ctx, func_001B8EF0, c.self, n);
        call(ctx, func_00173150, c.self, clash_fade(c), clash_fade_owner(c), 0.05f);
    } else {
        call(ctx, func_00173310, c.self, clash_fade(c), clash_fade_owner(c), 0.05f);
    }
    u32 f1 = clash_first(c), f2 = clash_second(c);
    battle_fighter_mode_flags(ctx, f1, clash_bit_8);
    battle_fighter_mode_flags(ctx, f2, clash_bit_8);
    clash_part_slot(c, f1, 256);
    clash_part_slot(c, f2, 256);
    clash_next_phase(c);
}

// Phase 11: the fighters back in their poses; a fight that goes on costs the second fighter.
static void clash_restore(const Clash& c) {
    GuestContext* ctx = c.ctx;
    u32 b = c.b;
    battle_start_music(ctx, b, c.self);
    u8 goes_on = NovaburstEvent::outcome.get(ctx, clash_event(c));
    u32 f1 = clash_first(c), f2 = clash_second(c);
    vcall(ctx, f1, Fighter::vtable, Fighter::slot_scene_reset, c.self);
    vcall(ctx, f2, Fighter::vtable, Fighter::slot_scene_reset, c.self);
    call(ctx, func_002F1910, c.self, b + BattleState::pose_first, f1);
    call(ctx, func_002F1910, c.self, b + BattleState::pose_second, f2);
    if (goes_on != 0) {
        call(ctx, func_002E9DD0, c.self, f2, 27u);
        call(ctx, func_0031E770, c.self, f2 + Fighter::gauge);
        call(ctx, func_00307120, c.self, f2);
    }
    if (battle_any_fighter_down(ctx, b, c.self)) {
        BattleState::effect_state.set(ctx, b, 30);
        BattleState::effect_clock.set(ctx, b, 0.0f);
        clash_display_objects(c, 0);
        clash_overlay(c, 0);
        if (c.jp) {
            // The Japanese release also gives the display objects their full colour back.
            Frame frame(ctx, 0x10);
            u32 white = frame.at(0);
            for (u32 i = 0; i < 16; i += 4) st_f(ctx, white + i, 1.0f);  // no poll: four words
            for (u32 m = 0; m < 3; ++m) {
                poll(ctx);
                vcall(ctx, ld<u32>(ctx, BattleState::effect_model.addr(b) + 4 * m), 12, 36, c.self, white);
            }
        }
    }
    battle_stage_call(ctx, b, 168, c.self);
    battle_sides_call(ctx, b, 24, c.self);
    clash_battle_frame(c);
    clash_next_phase(c);
}

static void clash_run(const Clash& c) {
    GuestContext* ctx = c.ctx;
    u32 b = c.b;
    call(ctx, func_002F62E0, c.self, b, BattleState::frame_step.get(ctx, b));
    switch (BattleState::phase.get(ctx, b)) {
    case 0:
        call(ctx, func_001B8EB0, c.self, b);
        clash_next_phase(c);
        clash_lead_in(c);
        return;
    case 1: clash_lead_in(c); return;
    case 2: clash_white(c); return;
    case 3: clash_start(c); return;
    case 10: clash_play(c); return;
    case 11: clash_restore(c); return;
    case 12: {
        u8 goes_on = NovaburstEvent::outcome.get(ctx, clash_event(c));
        clash_fade_step(c);
        if (!battle_fade_done(ctx, clash_fade(c))) return;
        if (goes_on == 0) {
            BattleState::winner.set(ctx, b, (s16)BattleSide::index.get(ctx, call(ctx, func_002EC980, c.self, clash_first(c))));
            battle_set_step(ctx, b, 7, c.self);
        } else {
            battle_set_step(ctx, b, 4, c.self);
            BattleState::resumed.set(ctx, b, 1);
            BattleState::resumed_in_place.set(ctx, b, 1);
        }
        return;
    }
    case 20:
        clash_fade_step(c);
        if (battle_fade_done(ctx, clash_fade(c))) battle_set_step(ctx, b, 7, c.self);
        clash_battle_frame(c);
        return;
    default: return;  // no phase of this step
    }
}

GUEST_FUNCTION_EU(0x002EF8E0, 0x950, func_002EF8E0) { clash_run({ctx, arg<0>(ctx), self, false}); }

GUEST_FUNCTION_JP(0x002F40C0, 0x950, func_002EF8E0) { clash_run({ctx, arg<0>(ctx), self, true}); }

}  // namespace guest
