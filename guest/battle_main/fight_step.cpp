// Battle step 4: one fight from its set-up to its start, the fight frame by frame, and the pause
// window. The event steps hand the fight back here with the continuation flags set, and the
// fight then resumes instead of starting anew.
#include "guest/battle_main/battle_main.h"

namespace guest {

namespace {
// Drives a fight through the phases of func_002F2BA0. Phase 0 runs the set-up at once, 21 lets a
// few frames pass, 30 waits for the fade and starts the fight call, 31 waits for that call, 40
// releases the controllers and 41 is the running fight; an unattended match goes from 21 straight
// to 40. A pause leads from 41 through 50 and 51 back to 40 or out to step 1. The resumed flags
// and scene fields left by an event decide what the set-up and the fight call leave out.
constexpr u32 fight_pad_start = 0x0008;
// Compared with a sum of frame steps, so a step of 1.0 gives 6000 frames.
constexpr f32 fight_unattended_limit = 6000.0f;
// Compared with the plain value of func_0031EDC0, which the display divides by life_scale before
// showing it.
constexpr f32 fight_low_life = 30.0f;
constexpr u32 fight_x = 48, fight_y = 52, fight_z = 56;  // a Matrix4's translation row
}  // namespace

// The JP release's copies of these are its own variants.
GUEST_DECLARE2(func_002F9140, 0x002F9140, 0x002FDEF0);  // one battle frame
GUEST_DECLARE2(func_002F16E0, 0x002F16E0, 0x002F66B0);  // event start
GUEST_DECLARE2(func_002E6130, 0x002E6130, 0x002EA850);  // reaction by kind code
GUEST_DECLARE2(func_002E66F0, 0x002E66F0, 0x002EAEB0);  // hit reaction
GUEST_DECLARE2(func_002F2630, 0x002F2630, 0x002F74F0);  // knock-out and time decision
GUEST_DECLARE_EU(func_002F65C0);  // pause check
GUEST_DECLARE_EU(func_002F3B00);  // the pause window's resource id
GUEST_DECLARE_EU(func_002F8A30);  // display preset
GUEST_DECLARE_EU(func_002EA570);  // stage colour preset
GUEST_DECLARE_EU(func_002EA820);  // state reset
GUEST_DECLARE_EU(func_0023F8E0);  // start position on the stage
GUEST_DECLARE_EU(func_00301730);  // camera: the two fighters
GUEST_DECLARE_EU(func_00173310);  // ScreenFade: from black to clear
GUEST_DECLARE_EU(func_001E7B20);  // ModeManager part: countdown
GUEST_DECLARE_EU(func_00157FA0);  // display value
GUEST_DECLARE_EU(func_0031A7B0);  // HUD counter
GUEST_DECLARE_EU(func_001B8EF0);  // HUD call of the fight start
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // random number
GUEST_DECLARE_EU(func_0035C070);  // fight call: value +80
GUEST_DECLARE_EU(func_002E2260);  // pause window creation
GUEST_DECLARE_EU(func_0022ACB0);  // resource address
GUEST_DECLARE(func_00106BA8);     // translate

namespace {
constexpr u32 fight_part_vtable = 276;  // the ModeManager part's table, at Fighter +404
constexpr u32 fight_part_slot_rate = 232;
constexpr u32 fight_slot_before_move = 52, fight_slot_after_move = 60;
constexpr u32 fight_stage_slot_colour = 188, fight_stage_slot_refresh = 204;
constexpr u32 fight_stage_number = 464;
constexpr u32 fight_event_word = 1520;  // the NovaburstEvent's word handed to the reactions
}  // namespace

// The two fighter words lie side by side in the battle, so p has to be 0 or 1.
static u32 fight_fighter(GuestContext* ctx, u32 b, u32 p) { return BattleState::fighter.get(ctx, b + 4 * p); }

// Every controller takes no decisions (lock 1) or may take them again (lock 0).
static void fight_lock_controllers(GuestContext* ctx, u32 b, u8 lock) {
    for (u32 p = 0; p < 2; ++p) {
        poll(ctx);
        u32 c = Fighter::controller.get(ctx, fight_fighter(ctx, b, p));
        if (c == 0) continue;
        FighterController::active.set(ctx, c, lock);
        // byte_13 is cleared for either lock value, which also lifts the locked choice that
        // fight_unlock may have left.
        FighterController::byte_13.set(ctx, c, 0);
    }
}

// The controllers are unlocked and refreshed; then either they wait out an input delay of 4.0,
// or their choice is locked for the fight call.
static void fight_unlock(GuestContext* ctx, u32 b, bool delay, u32 self) {
    for (u32 p = 0; p < 2; ++p) {
        poll(ctx);
        u32 c = Fighter::controller.get(ctx, fight_fighter(ctx, b, p));
        if (c == 0) continue;
        FighterController::active.set(ctx, c, 0);
        FighterController::byte_13.set(ctx, c, 0);
        // The reset runs before the countdown or byte_13 is written, so it cannot undo them.
        vcall(ctx, c, FighterController::vtable, FighterController::slot_reset, self);
        if (delay) FighterController::countdown.set(ctx, c, 4.0f);
        else FighterController::byte_13.set(ctx, c, 1);
    }
}

void battle_fighter_mode_flags(GuestContext* ctx, u32 f, u16 bits) {
    const u32 words[2] = {Fighter::game_mode.get(ctx, f), Fighter::mode_companion.get(ctx, f)};
    for (u32 word : words) {
        poll(ctx);
        // The other bits of the word stay: adding 2 to 0x0008 gives 0x000A.
        if (word != 0) st<u16>(ctx, word, ld<u16>(ctx, word) | bits);
    }
}

void battle_fighter_mode_clear(GuestContext* ctx, u32 f, u16 bits) {
    const u32 words[2] = {Fighter::game_mode.get(ctx, f), Fighter::mode_companion.get(ctx, f)};
    for (u32 word : words) {
        poll(ctx);
        // The cast cuts the inverted mask to 16 bits: clearing 2 in 0x000A leaves 0x0008.
        if (word != 0) st<u16>(ctx, word, ld<u16>(ctx, word) & (u16)~bits);
    }
}

void battle_shade_reset(GuestContext* ctx, u32 b, u32 ra) {
    // Current, target, requested and applied shade are all 1.0 afterwards, so no difference is
    // left for the speed of 0.1 to work on.
    BattleState::shade.set(ctx, b, 1.0f);
    BattleState::shade_target.set(ctx, b, 1.0f);
    BattleState::shade_speed.set(ctx, b, 0.1f);
    BattleState::shade_request.set(ctx, b, 1.0f);
    BattleState::shade_applied.set(ctx, b, 1.0f);
    u32 stage = BattleState::stage.get(ctx, b);
    // The battle's own values are reset even without a stage; only the colour call is left out.
    if (stage == 0) return;
    Frame frame(ctx, 0x10);
    u32 colour = frame.at(0);
    f32 shade = BattleState::shade.get(ctx, b);
    Vector4::x.set(ctx, colour, shade);
    Vector4::y.set(ctx, colour, shade);
    Vector4::z.set(ctx, colour, shade);
    // The fourth component comes from shade_request, the other three from shade. Here both are
    // 1.0, so the stage receives (1, 1, 1, 1).
    Vector4::w.set(ctx, colour, BattleState::shade_request.get(ctx, b));
    vcall(ctx, stage, StageObject::vtable, 188, ra, colour);
}

static void fight_part_rate(GuestContext* ctx, u32 f, u32 self) {
    vcall(ctx, f + Fighter::display_part, fight_part_vtable, fight_part_slot_rate, self, 1.0f);
}

static u32 fight_fade(GuestContext* ctx, u32 b) { return ld<u32>(ctx, BattleState::fade_holder.get(ctx, b)); }

static u32 fight_fade_owner(GuestContext* ctx, u32 self) {
    u32 view = SystemObject::layout_view.get(ctx, call(ctx, func_00139590, self));
    // Without a view the result is 0 and not 672, so a missing owner can be told from a real
    // address.
    return view != 0 ? view + 672 : 0;
}

static void fight_next_phase(GuestContext* ctx, u32 b, u32 self) {
    battle_set_phase(ctx, b, BattleState::phase.get(ctx, b) + 1u, self);
}

static bool fight_resumed(GuestContext* ctx, u32 b) {
    // Either flag keeps the fight call from being made again. fight_set_up also tests
    // resumed_in_place alone, to leave out the placement.
    return BattleState::resumed.get(ctx, b) != 0 || BattleState::resumed_in_place.get(ctx, b) != 0;
}

// One pass of the placement: both fighters at their start positions, turned towards each other
// on the floor plane with their heights kept, then the pair measured and the camera told.
static void fight_place_pass(GuestContext* ctx, u32 b, u32 self) {
    Frame frame(ctx, 0x40);
    // Four vectors of 16 bytes fill the frame, and both fighters use them in turn.
    u32 start = frame.at(0x00), position = frame.at(0x10), target = frame.at(0x20), up = frame.at(0x30);
    u16 stage_number = ld<u16>(ctx, BattleState::stage.get(ctx, b) + fight_stage_number);
    for (u32 p = 0; p < 2; ++p) {
        poll(ctx);
        u32 f = fight_fighter(ctx, b, p), o = fight_fighter(ctx, b, 1 - p);
        call(ctx, func_0023F8E0, self, start, (u32)stage_number, p);
        // The start goes into the translation row of part_transform, while the turn below works on
        // transform.
        st128(ctx, Fighter::part_transform.get(ctx, f) + fight_x, ld128(ctx, start));
        // Fighter 0 gets 0 and fighter 1 gets 1. The current, next and saved value are written
        // together so that they agree.
        s32 right = p == 1 ? 1 : 0;
        Fighter::state_value.set(ctx, f, right);
        Fighter::word_34724.set(ctx, f, (u32)right);
        Fighter::next_state_value.set(ctx, f, right);
        Fighter::saved_state_value.set(ctx, f, right);
        // Fighter 0 is turned before fighter 1 receives its start in this pass, so it aims at
        // fighter 1's earlier transform. The later passes turn it again after both starts have
        // been written.
        u32 m = Fighter::transform.get(ctx, f), om = Fighter::transform.get(ctx, o);
        Vector4::x.set(ctx, position, ld_f(ctx, m + fight_x));
        // Both points get a height of 0, so a difference in height between the fighters does not
        // tilt the turn.
        Vector4::y.set(ctx, position, 0.0f);
        Vector4::z.set(ctx, position, ld_f(ctx, m + fight_z));
        Vector4::w.set(ctx, position, 1.0f);
        Vector4::x.set(ctx, target, ld_f(ctx, om + fight_x));
        Vector4::y.set(ctx, target, 0.0f);
        Vector4::z.set(ctx, target, ld_f(ctx, om + fight_z));
        Vector4::w.set(ctx, target, 1.0f);
        Vector4::x.set(ctx, up, 0.0f);
        Vector4::y.set(ctx, up, -1.0f);
        Vector4::z.set(ctx, up, 0.0f);
        Vector4::w.set(ctx, up, 1.0f);
        // The matrix is rebuilt from a position whose height is 0. The real height is therefore
        // saved first and written back; without that the fighter would end up at 0.
        f32 height = ld_f(ctx, m + fight_y);
        call(ctx, func_00147BE0, self, m, position, target, up);
        st_f(ctx, m + fight_y, height);
        Fighter::opponent.set(ctx, f, o);
        call(ctx, func_002EA820, self, f);
    }
    call(ctx, func_002F8480, self, b);
    call(ctx, func_002F82F0, self, b);
    call(ctx, func_00301730, self, b + BattleState::camera_controller, fight_fighter(ctx, b, 0), fight_fighter(ctx, b, 1));
    call(ctx, func_002F9030, self, b, 2.0f);
    // A battle frame closes the pass, so the set-up's four passes run four battle frames within
    // one call.
    call(ctx, func_002F9140, self, b);
}

// Moves a fighter by an offset given in its own orientation.
static void fight_move_by(GuestContext* ctx, u32 f, u32 offset, u32 self) {
    Frame frame(ctx, 0x60);
    // The frame holds a 64-byte matrix and, at 0x40, the offset after it has been turned.
    u32 rotation = frame.at(0x00), moved = frame.at(0x40);
    u32 m = Fighter::transform.get(ctx, f);
    // The offset is turned with a separate matrix in the frame, so m keeps the position to which
    // the result is added.
    call(ctx, func_0013ADA0, self, rotation, m);
    call(ctx, func_00147BA0, self, call(ctx, func_00147BD0, self, rotation));
    call(ctx, func_002ACE80, self, moved, offset, rotation);
    call(ctx, func_00106BA8, self, m, m, moved);
}

// The repositioning an event left for the fight's restart: the registered fighter's reaction,
// then both moved by their offsets and placed again.
static void fight_apply_repositioning(GuestContext* ctx, u32 b, u32 s, u32 self) {
    // s is the fighter the event registered and r is the other one.
    u32 r = call(ctx, func_002EAF00, self, s);
    // With 0 here s alone reacts, to the recorded hit. event_end writes 1 for kind 3; then both
    // react by the event's word, r with 1 and s with 0.
    if (BattleState::scene_byte_a.get(ctx, b) == 0) {
        call(ctx, func_002E66F0, self, s, b + BattleState::scene_record, 1u);
    } else {
        u32 word = ld<u32>(ctx, BattleState::clash_event.get(ctx, b) + fight_event_word);
        call(ctx, func_002E6130, self, r, 1u, word);
        call(ctx, func_002E6130, self, s, 0u, word);
    }
    // Both fighters get this call before either is moved, and the later slot is called after both
    // have moved, so neither call meets a pair that is half moved.
    vcall(ctx, s, Fighter::vtable, fight_slot_before_move, self);
    vcall(ctx, r, Fighter::vtable, fight_slot_before_move, self);
    // The pairing has to match event_end: scene_point_a holds the opponent's offset and
    // scene_point_b that of s.
    fight_move_by(ctx, r, b + BattleState::scene_point_a, self);
    fight_move_by(ctx, s, b + BattleState::scene_point_b, self);
    vcall(ctx, r, Fighter::vtable, fight_slot_after_move, self);
    vcall(ctx, s, Fighter::vtable, fight_slot_after_move, self);
    // The same two calls end a placement pass; they are repeated because the move has changed
    // where the pair stands.
    call(ctx, func_002F8480, self, b);
    call(ctx, func_002F82F0, self, b);
    call(ctx, func_002E9F80, self, fight_fighter(ctx, b, 0));
    call(ctx, func_002E9F80, self, fight_fighter(ctx, b, 1));
    call(ctx, func_002F9140, self, b);
}

static void fight_stage_colour(GuestContext* ctx, u32 stage, u32 colour, u32 self) {
    vcall(ctx, stage, StageObject::vtable, fight_stage_slot_colour, self, colour);
}

// Phase 20: the one-frame set-up of the fight.
static void fight_set_up(GuestContext* ctx, u32 b, u32 self) {
    {
        Frame frame(ctx, 0x10);
        u32 white = frame.at(0);
        for (u32 i = 0; i < 16; i += 4) {
            poll(ctx);
            st_f(ctx, white + i, 1.0f);
        }
        u32 stage = BattleState::stage.get(ctx, b);
        fight_stage_colour(ctx, stage, white, self);
        vcall(ctx, stage, StageObject::vtable, fight_stage_slot_refresh, self);
    }
    call(ctx, func_002F8A30, self, b, 0u);
    // A fight resumed in place keeps its fighters where they are and leaves the fade alone.
    // Otherwise four passes place them, and after that the screen starts to clear.
    bool in_place = BattleState::resumed_in_place.get(ctx, b) != 0;
    if (!in_place) {
        for (u32 pass = 0; pass < 4; ++pass) {
            poll(ctx);
            fight_place_pass(ctx, b, self);
        }
        call(ctx, func_00173310, self, fight_fade(ctx, b), fight_fade_owner(ctx, self), 0.1f);
    }
    battle_shade_reset(ctx, b, self);
    // The event's two fighters are forgotten here; the repositioning below works from scene_word
    // instead.
    BattleState::clash_first.set(ctx, b, 0);
    BattleState::clash_second.set(ctx, b, 0);
    for (u32 p = 0; p < 2; ++p) {
        poll(ctx);
        u32 f = fight_fighter(ctx, b, p);
        battle_fighter_mode_flags(ctx, f, 2);
        call(ctx, func_001E7B20, self, f + Fighter::display_part);
    }
    // Phase 0 locks the controllers as well, but phase 20 enters the set-up without that, so the
    // lock is repeated.
    fight_lock_controllers(ctx, b, 1);
    u32 hud = BattleState::display.get(ctx, b);
    for (u32 p = 0; p < 2; ++p) {
        poll(ctx);
        u32 f = fight_fighter(ctx, b, p);
        Fighter::byte_2320.set(ctx, f, 0);
        call(ctx, func_00157FA0, self, f + Fighter::display_part, 0u);
        call(ctx, func_00158340, self, f + Fighter::display_part, 0u);
        fight_part_rate(ctx, f, self);
        call(ctx, func_002EA570, self, f);
        call(ctx, func_0031EAA0, self, f + Fighter::gauge);
        // Only an exact 0.0 from the gauge record sends 0 to the display for this side; any other
        // value is not passed on here.
        if (ret_f_of(ctx) == 0.0f) call(ctx, func_0031AF80, self, hud, p, 0u);
    }
    // The word is read before the scene records are reset and kept in s, because the choice after
    // the reset still needs it. The repositioning also has to come before the reset, since it
    // reads those records.
    u32 s = BattleState::scene_word.get(ctx, b);
    if (s != 0) fight_apply_repositioning(ctx, b, s, self);
    battle_scene_records_reset(ctx, b, self);
    if (s == 0) {
        call(ctx, func_00141B60, self, b + BattleState::time_node, 2.0f);
        call(ctx, func_00141B60, self, b + BattleState::second_node, 2.0f);
        // A fight without a repositioning runs ten battle frames inside this one call, before the
        // player sees the next frame.
        for (u32 i = 0; i < 10; ++i) {
            poll(ctx);
            call(ctx, func_002F9140, self, b);
        }
    }
    if (!fight_resumed(ctx, b)) {
        u16 kind = MatchRecord::kind.get(ctx, b + BattleState::match);
        // Kind 1 takes 7. Other kinds keep the low three bits of a random number, which gives 0 to
        // 7; 13 becomes 5. A resumed fight makes no fight call, so its value is left alone.
        BattleState::message_param.set(ctx, b, kind == 1 ? 7 : (u16)(call(ctx, func_00194460, self) & 7));
    }
    // Phase 21 counts its frames with this clock, starting from 0.
    BattleState::result_clock.set(ctx, b, 0.0f);
    // This leads from 20 to 21. Phase 0 therefore sets 20 before it calls the set-up; otherwise
    // the fight would land in phase 1, which no case handles.
    fight_next_phase(ctx, b, self);
}

// Phase 41, one fight frame.
static void fight_frame(GuestContext* ctx, u32 b, u32 self) {
    BattleState::flag_721.set(ctx, b, 1);
    // The stop is decided before the battle frame, so it already applies to that frame.
    BattleState::clock_stop.set(ctx, b, BattleState::pause_port.get(ctx, b) != -1 ? 1 : 0);
    call(ctx, func_002F9140, self, b);
    if (MatchRecord::no_time_limit.get(ctx, b + BattleState::match) != 0) {
        // An unattended match: it ends on time, on a low life, on a request or on START.
        f32 t = fadd(BattleState::unattended_time.get(ctx, b), BattleState::frame_step.get(ctx, b));
        BattleState::unattended_time.set(ctx, b, t);
        bool ends = t >= fight_unattended_limit;
        // The loop ends at the first fighter below the limit, and it is skipped when the time is
        // already up.
        for (u32 p = 0; p < 2 && !ends; ++p) {
            poll(ctx);
            call(ctx, func_0031EDC0, self, fight_fighter(ctx, b, p) + Fighter::gauge);
            ends = ret_f_of(ctx) < fight_low_life;
        }
        // A pending clash is not played in an unattended match: the request is used up and ends
        // the match. If time or life has ended it already, the request stays set.
        if (!ends && BattleState::clash_pending.get(ctx, b) != 0) {
            BattleState::clash_pending.set(ctx, b, 0);
            ends = true;
        }
        if (!ends) ends = (call(ctx, func_0013E020, self, call(ctx, func_00138DE0, self), -1) & fight_pad_start) != 0;
        if (ends) {
            // Both steps are set in one call, 1 first, so 2 is the one that stands. The time of
            // this frame is not added to fight_time.
            battle_set_step(ctx, b, 1, self);
            battle_set_step(ctx, b, 2, self);
            return;
        }
    } else {
        // The order ranks the outcomes: an event that starts ends the frame before the pause is
        // looked at, and a pause comes before the knock-out and time decision.
        if (call(ctx, func_002F16E0, self, b) != 0) return;
        call(ctx, func_002F65C0, self, b);
        if (BattleState::pause_port.get(ctx, b) != -1) {
            battle_set_phase(ctx, b, 50, self);
            return;
        }
        if (call(ctx, func_002F2630, self, b) != 0) {
            fight_lock_controllers(ctx, b, 1);
            return;
        }
    }
    // Frames in which an event starts, a pause begins or the fight is decided have returned
    // earlier and are not counted.
    BattleState::fight_time.set(ctx, b, fadd(BattleState::fight_time.get(ctx, b), BattleState::frame_step.get(ctx, b)));
}

// Phase 50: the pause window opens for the pausing player.
static void fight_open_pause(GuestContext* ctx, u32 b, u32 self) {
    u32 window = call(ctx, func_002E2260, self, MatchRecord::kind.get(ctx, b + BattleState::match) == 0 ? 1u : 0u);
    if (window == 0) fatal(ctx, "battle fight step: no memory for the 120-byte pause window");
    BattleState::pause_window.set(ctx, b, window);
    u32 id = call(ctx, func_002F3B00, self);
    u32 resource = call(ctx, func_0022ACB0, self, SystemObject::text_holder.get(ctx, call(ctx, func_00139590, self)), id);
    s16 port = BattleState::pause_port.get(ctx, b);
    vcall(ctx, window, 0, 12, self, (s32)port, 0u, resource);
    vcall(ctx, window, 0, 20, self, fight_fade_owner(ctx, self), fadd(10.0f, ld_f(ctx, battle_offset_value)));
    // The phase moves to 51 before the answer is asked for, which happens in this same frame.
    // Advancing after the answer would turn a return to phase 40 into 41 and skip the release of
    // the controllers.
    fight_next_phase(ctx, b, self);
    Frame frame(ctx, 0x10);
    u32 record = frame.at(0);
    // The record takes eight bytes: a zero word, the pausing fighter's mode_id at +4 and the port
    // at +6. The mask on the port keeps the fighter index at 0 or 1.
    st<u32>(ctx, record, 0);
    st<u16>(ctx, record + 4, Fighter::mode_id.get(ctx, fight_fighter(ctx, b, (u32)(port & 1))));
    st<u16>(ctx, record + 6, (u16)port);
    vcall(ctx, window, 0, 52, self, record);
}

// Phase 51: the pause window's answer. 3, 4 and 5 leave the battle; anything else goes back to
// the fight with the normal rate.
static void fight_pause_answer(GuestContext* ctx, u32 b, u32 self) {
    u32 window = BattleState::pause_window.get(ctx, b);
    // Until the window reports an answer it stays open, and phase 51 asks again on the next call.
    if (vcall(ctx, window, 0, 28, self) == 0) return;
    BattleState::flag_721.set(ctx, b, 1);
    switch (vcall(ctx, window, 0, 32, self)) {
    case 5: BattleState::exit_third.set(ctx, b, 1); break;
    case 4: BattleState::exit_second.set(ctx, b, 1); break;
    case 3: BattleState::exit_first.set(ctx, b, 1); break;
    default: break;
    }
    // The flags are tested, not the answer, so an exit flag that was set earlier also leaves the
    // battle.
    if (BattleState::exit_first.get(ctx, b) == 0 && BattleState::exit_second.get(ctx, b) == 0 &&
        BattleState::exit_third.get(ctx, b) == 0) {
        BattleState::pause_port.set(ctx, b, -1);
        battle_node_set_rate(ctx, default_draw_owner, 1.0f, self);
        battle_set_phase(ctx, b, 40, self);
    } else {
        // The pausing port and the rate of 0.0 stay as they are on this way out; the last phase of
        // the ending sequence puts them back.
        battle_set_step(ctx, b, 1, self);
    }
    // The window is deleted on both ways out, and its word is cleared so that no pointer to it
    // remains in the battle.
    if (BattleState::pause_window.get(ctx, b) != 0) vcall(ctx, BattleState::pause_window.get(ctx, b), 0, 8, self, 1u);
    BattleState::pause_window.set(ctx, b, 0);
}

GUEST_FUNCTION2(0x002F2BA0, 0xF60, 0x002F7A60, 0xF60, func_002F2BA0) {
    u32 b = arg<0>(ctx);
    u16 phase = BattleState::phase.get(ctx, b);
    bool unattended = MatchRecord::no_time_limit.get(ctx, b + BattleState::match) != 0;
    switch (phase) {
    case 0: {
        battle_set_phase(ctx, b, 20, self);
        u16 kind = MatchRecord::kind.get(ctx, b + BattleState::match);
        // Kind 0 shows the win counts of both sides, kind 3 that of the first side and other kinds
        // none. The counts are 16-bit values side by side.
        u32 players = kind == 0 ? 2 : kind == 3 ? 1 : 0;
        for (u32 p = 0; p < players; ++p) {
            poll(ctx);
            u16 value = ld<u16>(ctx, b + BattleState::win_counts + 2 * p);
            call(ctx, func_0031A7B0, self, BattleState::display.get(ctx, b), p, (u32)value);
        }
        fight_lock_controllers(ctx, b, 1);
        BattleState::clash_pending.set(ctx, b, 0);
        fight_set_up(ctx, b, self);
        return;
    }
    case 20: fight_set_up(ctx, b, self); return;
    case 21:
        call(ctx, func_002F9140, self, b);
        BattleState::result_clock.set(ctx, b, fadd(BattleState::result_clock.get(ctx, b), 1.0f));
        // The clock reads 1, 2, 3 and 4 in the frames that return here; the fifth reaches 5.0 and
        // goes on.
        if (BattleState::result_clock.get(ctx, b) <= 4.0f) return;
        if (!unattended) {
            battle_set_phase(ctx, b, 30, self);
            return;
        }
        // An unattended match makes no fight call, so it passes over phases 30 and 31 and has its
        // controllers released here.
        fight_unlock(ctx, b, true, self);
        call(ctx, func_001B8EF0, self, b);
        battle_set_phase(ctx, b, 40, self);
        return;
    case 30:
        call(ctx, func_002F9140, self, b);
        if (!battle_fade_done(ctx, fight_fade(ctx, b))) return;
        // A resumed fight waits for the fade as well but goes on without a second fight call.
        if (!fight_resumed(ctx, b)) {
            u32 fight_call = BattleState::message.get(ctx, b);
            call(ctx, func_0035BF40, self, fight_call);
            call(ctx, func_0035C080, self, fight_call, 0u, BattleState::second_camera.get(ctx, b),
                 BattleState::shared_object.get(ctx, b), (u32)BattleState::message_param.get(ctx, b));
            call(ctx, func_001B8EF0, self, b);
            // Without the delay the controllers are released and reset, but byte_13 keeps their
            // choice locked until phase 40 releases them again.
            fight_unlock(ctx, b, false, self);
            call(ctx, func_0035C070, self, fight_call, 1u);
        }
        fight_next_phase(ctx, b, self);
        return;
    case 31: {
        call(ctx, func_002F9140, self, b);
        u32 fight_call = BattleState::message.get(ctx, b);
        // A resumed fight started no call, so it passes at once and the queries on the message are
        // not made.
        if (fight_resumed(ctx, b) || call(ctx, func_0035BF40, self, fight_call) != 0 ||
            call(ctx, func_0035BF10, self, fight_call) != 0)
            battle_set_phase(ctx, b, 40, self);
        return;
    }
    case 40:
        // The way back from a pause also comes through this phase, so the input delay of 4.0 and
        // the display timer of 75.0 start afresh after each pause.
        fight_unlock(ctx, b, true, self);
        for (u32 p = 0; p < 2; ++p) {
            poll(ctx);
            u32 f = fight_fighter(ctx, b, p);
            fight_part_rate(ctx, f, self);
            call(ctx, func_002EA570, self, f);
            u32 c = Fighter::controller.get(ctx, f);
            if (c != 0) vcall(ctx, c, FighterController::vtable, FighterController::slot_reset, self);
            battle_fighter_mode_flags(ctx, f, 8);
        }
        BattleState::display_timer.set(ctx, b, 75.0f);
        call(ctx, func_002F8A30, self, b, 0u);
        fight_next_phase(ctx, b, self);
        // The first fight frame runs in the same call, so no frame is lost between the release and
        // the fight.
        fight_frame(ctx, b, self);
        return;
    case 41: fight_frame(ctx, b, self); return;
    case 50:
        fight_open_pause(ctx, b, self);
        fight_pause_answer(ctx, b, self);
        return;
    case 51: fight_pause_answer(ctx, b, self); return;
    default: return;  // no phase of this step: nothing happens
    }
}

}  // namespace guest
