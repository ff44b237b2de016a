// Battle step 7, the main update after a decided fight: the win is counted, the fight call
// announces the result, the clash event closes, the results window, the continue prompt or the
// post-match menu runs, and the battle then restarts the fight, prepares the next fight of a
// series, plays the ending, or is left. The fight restart puts the same two fighters back.
#include "guest/battle_main/battle_main.h"

namespace guest {

namespace {
constexpr DataAddr main_overlay_angle{0x004FFE28, 0x00506C68};
constexpr DataAddr main_overlay_alpha{0x004FFE40, 0x00506C80};
constexpr DataAddr main_overlay_fade_word{0x004FFE20, 0x00506C60};
constexpr DataAddr main_life_bonus{0x004B79E0, 0x004BE290};
// The mask keeps bit 3 and bits 12 to 15 of the pad word in phase 44, so a press of a button
// outside these five does not skip the results window.
constexpr u32 main_button_mask = 0xF008;  // START, TRIANGLE, CIRCLE, CROSS, SQUARE
constexpr u32 main_window_done = 4;       // word +48 of the windows: finished, answered, opened
}  // namespace

GUEST_DECLARE2(func_002F9140, 0x002F9140, 0x002FDEF0);  // one battle frame
GUEST_DECLARE2(func_002F62E0, 0x002F62E0, 0x002FB090);  // HUD update
GUEST_DECLARE_EU(func_002F24E0);  // both fighters finished
GUEST_DECLARE_EU(func_002ECAD0);  // does the series go on
GUEST_DECLARE_EU(func_002F1D30);  // pending repositioning cleared
GUEST_DECLARE_EU(func_002F8A30);  // display preset
GUEST_DECLARE_EU(func_002F8E90);  // stage entries to the draw group
GUEST_DECLARE_EU(func_002EF6D0);  // after the music: the fight's leftovers
GUEST_DECLARE_EU(func_002F5F60);  // battle effect record reset
GUEST_DECLARE_EU(func_002F55F0);  // clash event creation
GUEST_DECLARE_EU(func_0023EA90);  // stage: refresh the drawables
GUEST_DECLARE_EU(func_0023F660);  // stage placement matrix
GUEST_DECLARE_EU(func_002B9DB0);  // stage: part set-up
GUEST_DECLARE(func_0013A470);  // Task: add a child
GUEST_DECLARE_EU(func_0015D950);  // overlay fade
GUEST_DECLARE_EU(func_00173230);  // ScreenFade: to black
GUEST_DECLARE_EU(func_001B8EB0);  // clash event: HUD call
GUEST_DECLARE_EU(func_001E50B0);  // ModeManager part: reset
GUEST_DECLARE_EU(func_001E7B20);  // ModeManager part: countdown
GUEST_DECLARE_EU(func_001E7B30);  // ModeManager part: winner's pose
GUEST_DECLARE_EU(func_002EA570);  // stage colour preset
GUEST_DECLARE_EU(func_00309F80);  // a stage's music
GUEST_DECLARE_EU(func_00319F50);  // HUD: hidden
GUEST_DECLARE_EU(func_0031ED90);  // gauge record: life added
GUEST_DECLARE_JP(func_00323B40);  // gauge record: life added up to the bonus limit
GUEST_DECLARE_EU(func_00323E90);  // clash event step
GUEST_DECLARE_EU(func_00323E60);  // clash event: the end
GUEST_DECLARE_EU(func_00323F60);  // clash event: closing
GUEST_DECLARE_EU(func_00323F70);  // clash event: the event proper
GUEST_DECLARE_EU(func_003256C0);  // progress: unlock test
GUEST_DECLARE_EU(func_00329FA0);  // results window: skippable
GUEST_DECLARE_EU(func_0032A050);  // results window: skip
GUEST_DECLARE_EU(func_0032A0D0);  // results window: set-up
GUEST_DECLARE_EU(func_0032A210);  // results window constructor
GUEST_DECLARE_EU(func_003107E0);  // post-match menu constructor
GUEST_DECLARE_EU(func_00310770);  // post-match menu: set-up
GUEST_DECLARE_EU(func_00362F20);  // continue prompt constructor
GUEST_DECLARE_EU(func_003625C0);  // continue prompt: set-up
GUEST_DECLARE_EU(func_00362CA0);  // continue prompt: the answer
GUEST_DECLARE_EU(func_0035BEF0);  // fight call: sound bank
GUEST_DECLARE_EU(func_0035BF00);  // fight call: parameter
GUEST_DECLARE_EU(func_0035C070);  // fight call: value +80
GUEST_DECLARE_EU(func_0035C8A0);  // statistics: grades
GUEST_DECLARE_EU(func_0035D3E0);  // statistics: gauge count
GUEST_DECLARE_EU(func_0035D4B0);  // statistics: gauge

namespace {
// Every phase helper takes this by const reference: the guest context, the battle's guest address,
// the value handed on with each guest call, and the region flag. Progress is kept in guest memory
// and not here, so one is built afresh for each main update.
struct Main {
    GuestContext* ctx;
    u32 b, self;
    bool jp;
};
}  // namespace

static u32 main_fade(const Main& m) { return ld<u32>(m.ctx, BattleState::fade_holder.get(m.ctx, m.b)); }
static u32 main_event(const Main& m) { return BattleState::clash_event.get(m.ctx, m.b); }
static u32 main_stage(const Main& m) { return BattleState::stage.get(m.ctx, m.b); }
static u32 main_call(const Main& m) { return BattleState::message.get(m.ctx, m.b); }
static u32 main_kind(const Main& m) { return MatchRecord::kind.get(m.ctx, m.b + BattleState::match); }
static s16 main_winner(const Main& m) { return BattleState::winner.get(m.ctx, m.b); }
static f32 main_step(const Main& m) { return BattleState::frame_step.get(m.ctx, m.b); }
static u32 main_music(const Main& m) { return SystemObject::sound_layer_task.get(m.ctx, call(m.ctx, func_00139590, m.self)); }
// The music counts as idle when the first halfword of the sound layer task is zero. Phases 41 and
// 44 wait on this, and phase 70 uses it to decide whether music has to be requested.
static bool main_music_idle(const Main& m) { return ld<u16>(m.ctx, main_music(m)) == 0; }
static void main_phase(const Main& m, u32 phase) { battle_set_phase(m.ctx, m.b, phase, m.self); }
static bool main_call_idle(const Main& m) { return call(m.ctx, func_0035BF40, m.self, main_call(m)) != 0; }
// States 3 and 5 of the event hold back phases 45 and 62, which may call the event's end function
// only after both states are left. Phase 31 waits on a different value, 1.
static bool main_event_closing(const Main& m) {
    u32 state = NovaburstEvent::busy.get(m.ctx, main_event(m));
    return state == 3 || state == 5;
}

// The idle query runs first and its answer is dropped, so this does not wait for an earlier call
// to finish. A caller that needs the announcement to be over must test main_call_idle in a later
// phase.
static void main_fight_call(const Main& m, u32 kind) {
    GuestContext* ctx = m.ctx;
    call(ctx, func_0035BF40, m.self, main_call(m));
    call(ctx, func_0035C080, m.self, main_call(m), kind, BattleState::second_camera.get(ctx, m.b),
         BattleState::shared_object.get(ctx, m.b), (u32)BattleState::message_param.get(ctx, m.b));
}

// This frame still runs the whole battle frame, then the clash event's HUD call, then the HUD. The
// phases before the end of the match use it, so the fighters go on being processed while the
// result is shown.
static void main_result_frame(const Main& m) {
    call(m.ctx, func_002F9140, m.self, m.b);
    call(m.ctx, func_001B8EB0, m.self, main_event(m));
    call(m.ctx, func_002F62E0, m.self, m.b, main_step(m));
}

// Unlike main_result_frame, this one does not run the battle frame: it steps the clash event and
// the screen fade, then makes the two HUD calls. Phases 41 to 45 and 60 to 62 begin with it.
static void main_event_frame(const Main& m) {
    // On a draw the winner is -1 and phase 30 never handed a fighter to the event, so the event is
    // not stepped.
    if (main_winner(m) != -1) call(m.ctx, func_00323E90, m.self, main_event(m), main_step(m));
    call(m.ctx, func_00172DE0, m.self, main_fade(m), main_step(m));
    call(m.ctx, func_001B8EB0, m.self, main_event(m));
    call(m.ctx, func_002F62E0, m.self, m.b, main_step(m));
}

static void main_display_step(const Main& m) { battle_display_step(m.ctx, m.b, m.jp, m.self); }

static void main_overlay(const Main& m, u32 shown) {
    u32 overlay = BattleState::camera_holder.get(m.ctx, m.b);
    vcall(m.ctx, effect_list_root(m.ctx, overlay), 16, 28, m.self, shown);
}

// The overlay's angle and alpha are put back to their stored values before the fade begins, so the
// fade starts from the same picture each time. Phase 31 passes a speed of 0.03 and the later
// phases pass 0.01.
void battle_overlay_fade_out(GuestContext* ctx, u32 b, f32 speed, u32 ra) {
    u32 overlay = BattleState::camera_holder.get(ctx, b);
    call(ctx, func_0015D9C0, ra, overlay, (u32)main_overlay_angle);
    u32 text = ScreenEffect::element.get(ctx, overlay);
    call(ctx, func_00162CD0, ra, text + TexturedElement::colour, ld_f(ctx, main_overlay_alpha));
    vcall(ctx, text, Element2D::vtable.offset, 36, ra);
    vcall(ctx, effect_list_root(ctx, overlay), 16, 28, ra, 0u);
    // The fade routine takes the speed by guest address, so the value is written to a guest stack
    // slot. The frame has to stay in scope until the call below has returned.
    Frame frame(ctx, 0x10);
    u32 rate = frame.at(0);
    st_f(ctx, rate, speed);
    call(ctx, func_0015D950, ra, overlay, rate, (u32)main_overlay_fade_word, 0u);
}

static void main_overlay_fade_out(const Main& m, f32 speed) { battle_overlay_fade_out(m.ctx, m.b, speed, m.self); }

// The stage (after a kind that took it away, while it is drawn) and both sides leave the draw groups.
static void main_detach(const Main& m) {
    battle_stage_call(m.ctx, m.b, 176, m.self);
    battle_sides_call(m.ctx, m.b, 28, m.self);
}

static void main_music_request(const Main& m) { battle_start_music(m.ctx, m.b, m.self); }

static void main_part(const Main& m, u32 f, u32 slot) { vcall(m.ctx, f + Fighter::display_part, 276, slot, m.self); }
static void main_part_f(const Main& m, u32 f, u32 slot, f32 v) { vcall(m.ctx, f + Fighter::display_part, 276, slot, m.self, v); }

// The display objects leave the first draw group where they are drawn.
static void main_display_objects_off(const Main& m) {
    GuestContext* ctx = m.ctx;
    // There are three model pointers in consecutive words from effect_model on. An object is taken
    // out only when the query on its own draw record answers exactly 1, so one that is not in the
    // group is left alone.
    for (u32 k = 0; k < 3; ++k) {
        poll(ctx);
        u32 x = ld<u32>(ctx, BattleState::effect_model.addr(m.b) + 4 * k);
        if (call(ctx, func_001419B0, m.self, ld<u32>(ctx, ld<u32>(ctx, x) + 256)) == 1)
            vcall(ctx, x, 12, 28, m.self, BattleState::opaque_owner.get(ctx, m.b));
    }
}

static void main_hud_attach(const Main& m) {
    u32 screen = BattleState::second_camera.get(m.ctx, m.b);
    // The null test comes before the offset is added: without it a battle with no second camera
    // would pass 672 as if it were an address, instead of 0.
    call(m.ctx, func_0031C3D0, m.self, BattleState::display.get(m.ctx, m.b), screen != 0 ? screen + 672 : 0u);
}

// Running out of guest memory is fatal here, so the callers pass the block to its constructor
// without a test of their own. The text in `what` only serves the message.
static u32 main_alloc(const Main& m, u32 size, const char* what) {
    u32 block = call(m.ctx, func_00100670, m.self, size);
    if (block == 0) fatal(m.ctx, "battle main update: no memory for the %u-byte %s", size, what);
    return block;
}

// Closing does not clear the battle's pointer to the window. Each caller zeroes its own field
// straight afterwards, and anything it needs from the window has to be read before this call.
static void main_close(const Main& m, u32 window) {
    if (window != 0) vcall(m.ctx, window, 56, 44, m.self, 1u);
}

// ---- Phases 0 to 32: the win, the fight call, the clash event's close -------------------------------

static void main_phase_1(const Main& m) {
    // The battle frame runs before the tests, so the fighters keep moving while this phase waits
    // for both of them to finish and for the announcement to end.
    main_result_frame(m);
    if (call(m.ctx, func_002F24E0, m.self, m.b) == 0) return;
    if (!main_call_idle(m)) return;
    main_phase(m, 10);
    // The clock starts at the limit that phase 11 tests, so the first positive step passes it: 140
    // + 1 = 141. The announcement has already taken up the waiting time that a fight without a
    // time-out spends in phase 11.
    BattleState::result_clock.set(m.ctx, m.b, 140.0f);
}

static void main_phase_0(const Main& m) {
    GuestContext* ctx = m.ctx;
    u32 b = m.b;
    s16 w = main_winner(m);
    // The unsigned subtraction accepts kinds 2, 3 and 4 only: kind 0 wraps to 0xFFFFFFFE and kind
    // 1 to 0xFFFFFFFF, both above 2. The two ids rise together, and only when side 0 wins.
    if (main_kind(m) - 2u <= 2u && w == 0) {
        BattleState::match_id.set(ctx, b, BattleState::match_id.get(ctx, b) + 1);
        MatchRecord::id.set(ctx, b + BattleState::match, MatchRecord::id.get(ctx, b + BattleState::match) + 1);
    }
    if (w != -1) {
        // The counts are halfwords, one per side. With winner 1 the count at +2 goes up and the
        // one at +0 is cleared, so a count holds wins in a row. A draw skips the block, as -1
        // would index outside both counts.
        u32 won = b + BattleState::win_counts + 2 * (u32)w, lost = b + BattleState::win_counts + 2 * (1 - (u32)w);
        st<u16>(ctx, won, ld<u16>(ctx, won) + 1);
        st<u16>(ctx, lost, 0);
        u32 f = battle_fighter(ctx, b, (u32)w);
        call(ctx, func_0031ECF0, m.self, f + Fighter::gauge);
        // The gauge function just above leaves its result in the float return register, so it must
        // be read before another guest call is made. A tenth of it goes to the winner's
        // statistics.
        call(ctx, func_0035D4B0, m.self, f + Fighter::stats, fdiv(ret_f_of(ctx), 10.0f));
    }
    // Without a time-out the announcement is skipped and phase 11 waits the full 140 from a clock
    // of 0. With one, call 1 is started and phase 1 already runs in this same update.
    if (BattleState::time_out.get(ctx, b) == 0) {
        BattleState::result_clock.set(ctx, b, 0.0f);
        main_phase(m, 10);
        return;
    }
    main_fight_call(m, 1);
    main_phase(m, 1);
    call(ctx, func_001B8EB0, m.self, main_event(m));
    main_phase_1(m);
}

static void main_phase_11(const Main& m) {
    GuestContext* ctx = m.ctx;
    u32 b = m.b;
    main_result_frame(m);
    if (call(ctx, func_002F24E0, m.self, b) == 0) return;
    // The clock advances only in frames where both fighters are finished, so the pause is counted
    // from the end of their last actions. A total of exactly 140 still waits.
    f32 t = fadd(BattleState::result_clock.get(ctx, b), main_step(m));
    BattleState::result_clock.set(ctx, b, t);
    if (t <= 140.0f) return;
    call(ctx, func_0031A8C0, m.self, BattleState::display.get(ctx, b), 0u);
    call(ctx, func_0031A8C0, m.self, BattleState::display.get(ctx, b), 1u);
    // Phase 0 has already raised the record's id for this win, so the unlock test sees the new id.
    // Phase 45 reads the stored answer to choose between the next fight and the ending.
    if (main_kind(m) == 3 && main_winner(m) == 0)
        BattleState::unlocked.set(ctx, b, (u8)call(ctx, func_003256C0, m.self, ld<u32>(ctx, battle_task_ptr),
                                                    (u32)MatchRecord::id.get(ctx, b + BattleState::match)));
    main_phase(m, 30);
}

static void main_advance_list(const Main& m, u32 side) {
    GuestContext* ctx = m.ctx;
    u32 list = MatchRecord::roster.get(ctx, m.b + BattleState::match + 4 * side);
    u32 pos = m.b + BattleState::roster_position.offset + 2 * side;
    // The position moves on only while the entry it points at is not the end mark, so it can come
    // to rest on the mark but not pass it. From position 2, the entry at list + 2 * size is tested
    // and the position becomes 3. A side without a list keeps its position.
    if (list != 0 && ld<u16>(ctx, list + SideSetup::size * ld<u16>(ctx, pos)) != SideSetup::end_mark)
        st<u16>(ctx, pos, ld<u16>(ctx, pos) + 1);
}

static void main_phase_31(const Main& m);

static void main_phase_30(const Main& m) {
    GuestContext* ctx = m.ctx;
    u32 b = m.b;
    battle_fade_at_once(ctx, main_fade(m), 1.0f, 0.0f, m.self);
    main_overlay(m, 1);
    s16 w = main_winner(m);
    // A draw uses up an entry on both sides, a decided fight only the loser's: winner 1 advances
    // side 0. This must come before the question below whether the series goes on.
    if (w == -1) {
        main_advance_list(m, 0);
        main_advance_list(m, 1);
    } else {
        main_advance_list(m, 1 - (u32)w);
    }
    // When the series goes on, the end-of-match phases are skipped and phase 70 takes over
    // directly. A double KO is announced first, and phase 70 waits for that call to finish before
    // it changes anything.
    if (call(ctx, func_002ECAD0, m.self, b) != 0) {
        if (BattleState::double_ko.get(ctx, b) != 0) main_fight_call(m, 2);
        main_phase(m, 70);
        return;
    }
    for (u32 k = 0; k < 2; ++k) {
        poll(ctx);
        u32 f = battle_fighter(ctx, b, k);
        battle_fighter_mode_flags(ctx, f, 2);
        call(ctx, func_001E7B20, m.self, f + Fighter::display_part);
    }
    if (w != -1) {
        // The event is given the winner here, before phase 31 takes its first step in this same
        // update. On a draw none of this happens, which is why the later phases test for -1 before
        // they step the event or wait for it.
        BattleState::clash_kind.set(ctx, b, 0);
        u32 f = battle_fighter(ctx, b, (u32)w);
        u32 v = call(ctx, func_002EAF00, m.self, f);
        call(ctx, func_00323FE0, m.self, main_event(m), 0u, f, v);
        call(ctx, func_0031ED00, m.self, f + Fighter::gauge, 0.0f);
    }
    main_phase(m, 31);
    main_phase_31(m);
}

static void main_phase_31(const Main& m) {
    main_result_frame(m);
    if (main_winner(m) == -1) {
        main_phase(m, 32);
        return;
    }
    call(m.ctx, func_00323E90, m.self, main_event(m), main_step(m));
    // State 1 means that the event is still running its part. Only after it are the overlay faded
    // and the stage and both sides taken out of the draw groups, which is what phase 32 waits for.
    if (NovaburstEvent::busy.get(m.ctx, main_event(m)) == 1) return;
    main_overlay_fade_out(m, 0.03f);
    main_detach(m);
    main_phase(m, 32);
}

// A 4 x 4 matrix is built in a 0x40-byte guest stack buffer from the halfword at stage + 464 and
// copied to stage + 64 in four 16-byte rows, at offsets 0, 16, 32 and 48. The closing call works
// on the copy in the stage, so it has to come last.
void battle_stage_place(GuestContext* ctx, u32 stage, u32 ra) {
    Frame frame(ctx, 0x40);
    u32 mat = frame.at(0);
    call(ctx, func_0023F660, ra, mat, (u32)ld<u16>(ctx, stage + 464), 0u);
    for (u32 row = 0; row < 64; row += 16) {
        poll(ctx);
        st128(ctx, stage + 64 + row, ld128(ctx, mat + row));
    }
    call(ctx, func_002A1E20, ra, stage + 64);
}

static void main_phase_32(const Main& m) {
    GuestContext* ctx = m.ctx;
    u32 b = m.b;
    // On a draw nothing was detached and no event is pending, so one more result frame runs and
    // the phase moves on without the wait or the set-up below.
    if (main_winner(m) == -1) {
        main_result_frame(m);
        main_phase(m, 40);
        return;
    }
    // While the phase waits, only the fade is stepped, by the default draw step and not by the
    // battle's frame step. No battle frame runs until the stage and the sides are ready.
    call(ctx, func_00172DE0, m.self, main_fade(m), ld_f(ctx, default_draw_step));
    bool ready = true;
    if (battle_stage_kind(ctx, b) && (vcall(ctx, main_stage(m), StageObject::vtable, 164, m.self) & 0xFF) == 0) ready = false;
    // Both sides are asked in every frame, even when the stage or the first side has already said
    // no. The answers are gathered in `ready`, and one zero low byte is enough to wait another
    // frame.
    for (u32 side = 0; side < 2; ++side) {
        poll(ctx);
        if ((vcall(ctx, battle_side(b, side), 12, 32, m.self) & 0xFF) == 0) ready = false;
    }
    if (!ready) return;
    call(ctx, func_00323F70, m.self, main_event(m));
    call(ctx, func_002F1D30, m.self, b);
    for (u32 k = 0; k < 2; ++k) {
        poll(ctx);
        u32 f = battle_fighter(ctx, b, k);
        main_part_f(m, f, 232, 1.0f);
        battle_fighter_mode_clear(ctx, f, 8);
        main_part(m, f, 256);
    }
    call(ctx, func_002F8A30, m.self, b, 1u);
    battle_stage_place(ctx, main_stage(m), m.self);
    main_phase(m, 40);
}

// ---- Phases 40 to 62: the end of a match ------------------------------------------------------------

static void main_phase_42(const Main& m) {
    main_event_frame(m);
    if (!main_call_idle(m)) return;
    main_phase(m, 43);
    BattleState::result_clock.set(m.ctx, m.b, 0.0f);
}

static void main_phase_41(const Main& m) {
    main_event_frame(m);
    // Phase 40 called the music with 0.0 just before this wait. The leftovers of the fight are
    // handled only once the music is idle, and phase 42 then follows in the same update.
    if (!main_music_idle(m)) return;
    call(m.ctx, func_002EF6D0, m.self, m.b);
    main_phase(m, 42);
    main_phase_42(m);
}

static void main_phase_40(const Main& m) {
    battle_fade_at_once(m.ctx, main_fade(m), 1.0f, 0.0f, m.self);
    call(m.ctx, func_001B6E10, m.self, main_music(m), 0.0f);
    main_phase(m, 41);
    main_phase_41(m);
}

// The fight time in milliseconds as the game converts it to an unsigned word.
static u32 main_milliseconds(f32 frames) {
    // Frames count at 60 a second, so 90 frames become 1.5 and then 1500. The conversion is
    // signed: from 2147483648 up, that amount is taken off first and put back as the top bit, so
    // 2147483648.0 gives 0x80000000.
    f32 ms = fmul(fdiv(frames, 60.0f), 1000.0f);
    if (ms >= 2147483648.0f) return (u32)cvt_w_s(fsub(ms, 2147483648.0f)) | 0x80000000u;
    return (u32)cvt_w_s(ms);
}

static void main_to_44(const Main& m) {
    BattleState::result_clock.set(m.ctx, m.b, 0.0f);
    main_phase(m, 44);
}

static void main_phase_43(const Main& m) {
    GuestContext* ctx = m.ctx;
    u32 b = m.b;
    main_event_frame(m);
    f32 t = fadd(BattleState::result_clock.get(ctx, b), main_step(m));
    BattleState::result_clock.set(ctx, b, t);
    // With a step of 1 the clock passes the limit on the eleventh frame, since 10 itself still
    // waits.
    if (t <= 10.0f) return;
    s16 w = main_winner(m);
    // A draw, kind 3, or a winner whose controller answers its query with a non-zero halfword gets
    // no results window. Phase 44 then finds a null pointer and waits for the music alone.
    if (w == -1 || main_kind(m) == 3) return main_to_44(m);
    u32 f = battle_fighter(ctx, b, (u32)w);
    u32 controller = Fighter::controller.get(ctx, f);
    if ((vcall(ctx, controller, FighterController::vtable, FighterController::slot_query, m.self) & 0xFFFF) != 0)
        return main_to_44(m);
    u32 size = m.jp ? 120 : 116;
    u32 window = main_alloc(m, size, "results window");
    call(ctx, func_0032A210, m.self, window);
    BattleState::results_window.set(ctx, b, window);
    // The record for the window lives on the guest stack and is filled in order: the gauge count
    // goes into the statistics, the grades come out of them, then the time word at +16 and the
    // timed byte at +20 are set. The window's set-up reads it while this frame is still in scope.
    Frame frame(ctx, 0x20);
    u32 record = frame.at(0);
    st<u32>(ctx, record + 16, 0);
    call(ctx, func_0035D3E0, m.self, f + Fighter::stats, (u32)Fighter::gauge_count.get(ctx, f));
    call(ctx, func_0035C8A0, m.self, f + Fighter::stats, record);
    // The test covers kinds 3 and 4, but kind 3 has left above, so at this point only kind 4 shows
    // a time. For the other kinds the word at +16 stays 0.
    bool timed = main_kind(m) - 3u <= 1u;
    st<u8>(ctx, record + 20, timed ? 1 : 0);
    if (timed) st<u32>(ctx, record + 16, main_milliseconds(BattleState::fight_time.get(ctx, b)));
    vcall(ctx, BattleState::sound_bank.get(ctx, b), 72, 116, m.self, 250u);
    call(ctx, func_0032A0D0, m.self, window, record, BattleState::shared_object.get(ctx, b),
         BattleState::second_camera.get(ctx, b));
    call(ctx, func_0013A470, m.self, b, window);
    main_to_44(m);
}

static void main_phase_44(const Main& m) {
    GuestContext* ctx = m.ctx;
    u32 b = m.b;
    main_event_frame(m);
    bool ok = true;
    u32 window = BattleState::results_window.get(ctx, b);
    if (window != 0) {
        u32 pads = call(ctx, func_00138DE0, m.self);
        u32 p = call(ctx, func_0013E020, m.self, pads, (u32)(s32)main_winner(m)) & main_button_mask;
        // A press counts only while the window does not yet report itself skippable. The clock
        // entered this phase at 0 and gets no frame step here, so it is the added 100000 that
        // carries it past the 600 tested below.
        if (p != 0 && (call(ctx, func_00329FA0, m.self, window) & 0xFF) == 0)
            BattleState::result_clock.set(ctx, b, fadd(BattleState::result_clock.get(ctx, b), 100000.0f));
        if (BattleState::result_clock.get(ctx, b) > 600.0f) call(ctx, func_0032A050, m.self, window);
        // The window and the music are waited for together: either one unfinished keeps the phase,
        // and nothing is closed until both are done.
        if (ld<u32>(ctx, window + 48) != main_window_done) ok = false;
    }
    if (!main_music_idle(m)) ok = false;
    if (!ok) return;
    if (window != 0) {
        main_close(m, window);
        BattleState::results_window.set(ctx, b, 0);
    }
    // Kind 0 goes to the post-match menu and leaves the clash event open, as phase 61 closes it
    // after the fade to black. The other kinds start closing the event here and finish in phase
    // 45.
    if (main_kind(m) == 0) {
        u32 menu = main_alloc(m, 104, "post-match menu");
        call(ctx, func_003107E0, m.self, menu);
        BattleState::match_menu.set(ctx, b, menu);
        call(ctx, func_00310770, m.self, menu, BattleState::shared_object.get(ctx, b), BattleState::second_camera.get(ctx, b));
        call(ctx, func_0013A470, m.self, b, menu);
        main_phase(m, 60);
        return;
    }
    call(ctx, func_00323F60, m.self, main_event(m));
    main_overlay(m, 1);
    main_phase(m, 45);
}

static void main_phase_45(const Main& m) {
    GuestContext* ctx = m.ctx;
    u32 b = m.b;
    main_event_frame(m);
    if (main_event_closing(m)) return;
    call(ctx, func_00323E60, m.self, main_event(m));
    main_overlay_fade_out(m, 0.01f);
    main_detach(m);
    u32 stage = main_stage(m);
    if (stage != 0) {
        vcall(ctx, stage, StageObject::vtable, 204, m.self);
        call(ctx, func_0023EA90, m.self, stage);
        call(ctx, func_002F8E90, m.self, b);
    }
    u32 kind = main_kind(m);
    if (main_winner(m) == 0) {
        if (kind != 3) {
            battle_set_step(ctx, b, 1, m.self);
            BattleState::exit_won.set(ctx, b, 1);
            return;
        }
        // The flags are bytes, one per side, so b + 1 reaches the flag of side 1: the beaten
        // opponent is to be replaced and side 0 keeps its fighter.
        BattleState::next_entry.set(ctx, b + 1, 1);
        u32 f = battle_fighter(ctx, b, 0);
        f32 bonus = fmul(ld_f(ctx, main_life_bonus), ld_f(ctx, life_scale));
        // The life bonus is the table value times the life scale. The JP path uses a different
        // gauge function from the EU one, which stops at the bonus limit.
        call(ctx, m.jp ? func_00323B40 : func_0031ED90, m.self, f + Fighter::gauge, bonus);
        main_music_request(m);
        if (BattleState::unlocked.get(ctx, b) == 0) {
            main_phase(m, 70);
            return;
        }
        main_phase(m, 20);
        // The gauge function leaves the life in the float return register, and the next line must
        // read it before another guest call. The life and the gauge count are stored in the battle
        // for the ending.
        call(ctx, func_0031EDC0, m.self, f + Fighter::gauge);
        BattleState::match_life.set(ctx, b, ret_f_of(ctx));
        BattleState::ending_count.set(ctx, b, Fighter::gauge_count.get(ctx, f));
        return;
    }
    // Here side 0 has lost or the fight was a draw. Kinds 1, 2 and 4 offer the continue prompt
    // when byte_124 is set; without it, and for kind 3, the battle goes to step 1 with no exit
    // flag written here.
    if (kind == 1 || kind == 2 || kind == 4) {
        if (MatchRecord::byte_124.get(ctx, b + BattleState::match) == 0) {
            battle_set_step(ctx, b, 1, m.self);
            return;
        }
        battle_fade_at_once(ctx, main_fade(m), 0.0f, 1.0f, m.self);
        main_phase(m, 50);
        return;
    }
    battle_set_step(ctx, b, 1, m.self);
}

static void main_phase_50(const Main& m) {
    GuestContext* ctx = m.ctx;
    u32 b = m.b;
    u32 f0 = battle_fighter(ctx, b, 0);
    u32 o = call(ctx, func_002EAF00, m.self, f0);
    main_overlay(m, 1);
    battle_stage_call(ctx, b, 168, m.self);
    // The sides are treated differently on purpose of the prompt: slot 24 puts side 0 back into
    // the draw group and slot 28 takes side 1 out. The 232 calls below match this, with 1.0 for
    // the fighter of side 0 and 0.0 for the other.
    vcall(ctx, battle_side(b, 0), 12, 24, m.self, BattleState::faded_owner.get(ctx, b));
    vcall(ctx, battle_side(b, 1), 12, 28, m.self, BattleState::faded_owner.get(ctx, b));
    call(ctx, func_002F8A30, m.self, b, 1u);
    u32 stage = main_stage(m);
    vcall(ctx, stage, StageObject::vtable, 204, m.self);
    main_part_f(m, f0, 232, 1.0f);
    call(ctx, func_002EA570, m.self, f0);
    Fighter::byte_2320.set(ctx, f0, 1);
    call(ctx, func_001E7B20, m.self, f0 + Fighter::display_part);
    battle_fighter_mode_flags(ctx, f0, 8);
    main_part(m, f0, 256);
    main_part_f(m, o, 232, 0.0f);
    battle_fighter_mode_flags(ctx, o, 8);
    main_part(m, o, 256);
    call(ctx, func_001B6E10, m.self, main_music(m), 0.0f);
    call(ctx, func_00319F50, m.self, BattleState::display.get(ctx, b), 1u);
    battle_fade_at_once(ctx, main_fade(m), 0.0f, 1.0f, m.self);
    u32 prompt = main_alloc(m, 128, "continue prompt");
    call(ctx, func_00362F20, m.self, prompt);
    BattleState::continue_prompt.set(ctx, b, prompt);
    // The prompt becomes a child task before its set-up runs, and the pointer is stored in the
    // battle because phase 51 polls it there.
    call(ctx, func_0013A470, m.self, b, prompt);
    call(ctx, func_003625C0, m.self, prompt, f0, stage, BattleState::shared_object.get(ctx, b), main_event(m),
         BattleState::camera.get(ctx, b), BattleState::second_camera.get(ctx, b));
    main_phase(m, 51);
}

GUEST_DECLARE2(func_002EF380, 0x002EF380, 0x002F3B60);  // the fight restart

static void main_phase_51(const Main& m) {
    GuestContext* ctx = m.ctx;
    u32 b = m.b;
    u32 prompt = BattleState::continue_prompt.get(ctx, b);
    if (ld<u32>(ctx, prompt + 48) != main_window_done) return;
    // The answer has to be fetched before the prompt is closed. Only 1 means continue; any other
    // value leaves the battle with exit_second set.
    u32 answer = call(ctx, func_00362CA0, m.self, prompt);
    main_close(m, prompt);
    BattleState::continue_prompt.set(ctx, b, 0);
    call(ctx, func_001B6E10, m.self, main_music(m), 0.0f);
    call(ctx, func_00319F50, m.self, BattleState::display.get(ctx, b), 0u);
    battle_fade_at_once(ctx, main_fade(m), 0.0f, 1.0f, m.self);
    if (answer != 1) {
        battle_set_step(ctx, b, 1, m.self);
        BattleState::exit_second.set(ctx, b, 1);
        return;
    }
    // The restart sets step 3 itself, so it must come before the roster check, which may replace
    // that with step 7.
    call(ctx, func_002EF380, m.self, b);
    BattleState::restarted.set(ctx, b, 1);
    BattleState::same_call.set(ctx, b, 1);
    if (main_kind(m) == 3) return;
    for (u32 side = 0; side < 2; ++side) {
        poll(ctx);
        u32 pos = b + BattleState::roster_position.offset + 2 * side;
        // Continuing rewinds both lists to their first entry. A side already at 0 has the right
        // fighter and is not flagged; a side at position 2 goes back to 0 and is flagged for a new
        // one.
        if (ld<u16>(ctx, pos) == 0) {
            BattleState::next_entry.set(ctx, b + side, 0);
        } else {
            st<u16>(ctx, pos, 0);
            BattleState::next_entry.set(ctx, b + side, 1);
        }
    }
    // If either side needs another fighter, putting the same two back is not enough: the battle
    // moves to step 7 and phase 70, where the current fighters are taken down.
    if (BattleState::next_entry.get(ctx, b) == 1 || BattleState::next_entry.get(ctx, b + 1) == 1) {
        call(ctx, func_002F5F60, m.self, b, ld_f(ctx, fade_rate));
        battle_set_step(ctx, b, 7, m.self);
        main_phase(m, 70);
    }
}

static void main_phase_60(const Main& m) {
    main_event_frame(m);
    if (ld<u32>(m.ctx, BattleState::match_menu.get(m.ctx, m.b) + 48) != main_window_done) return;
    call(m.ctx, func_00173230, m.self, main_fade(m), battle_fade_owner(m.ctx, m.self), 0.2f);
    main_phase(m, 61);
}

static void main_phase_61(const Main& m) {
    main_event_frame(m);
    // The event is not told to close until the screen is fully black. The menu stays allocated
    // meanwhile, because phase 62 still reads its answer.
    if (!battle_fade_done(m.ctx, main_fade(m))) return;
    call(m.ctx, func_00323F60, m.self, main_event(m));
    main_phase(m, 62);
}

static void main_phase_62(const Main& m) {
    GuestContext* ctx = m.ctx;
    u32 b = m.b;
    main_event_frame(m);
    if (main_event_closing(m)) return;
    call(ctx, func_00323E60, m.self, main_event(m));
    u32 menu = BattleState::match_menu.get(ctx, b);
    // The answer is a word inside the menu, so it is read before the menu is closed at the end.
    // Answer 0 restarts the fight with the same fighters and 1 leaves with exit_first set.
    u32 answer = ld<u32>(ctx, menu + 60);
    if (answer == 1) {
        battle_set_step(ctx, b, 1, m.self);
        BattleState::exit_first.set(ctx, b, 1);
    } else if (answer == 0) {
        call(ctx, func_002EF380, m.self, b);
    } else {
        // An answer outside the three is taken as "leave", as the continue prompt does.
        battle_set_step(ctx, b, 1, m.self);
        BattleState::exit_second.set(ctx, b, 1);
    }
    main_close(m, menu);
    BattleState::match_menu.set(ctx, b, 0);
}

// ---- Phases 70 to 75: the next fight of a series ------------------------------------------------

static void main_keep_gauge(const Main& m, u32 side) {
    // Each side has its own saved gauge, one stride apart. The fighter's gauge is used here, so
    // this has to run in phase 70, before phases 73 and 74 release the fighters.
    u32 g = battle_side_fighter(m.ctx, m.b, side, m.self);
    battle_gauge_copy(m.ctx, m.b + BattleState::saved_gauges + BattleState::saved_gauge_stride * side, g + Fighter::gauge);
}

static void main_phase_70(const Main& m) {
    GuestContext* ctx = m.ctx;
    u32 b = m.b;
    // Phases 30, 45 and 51 lead here. Nothing is taken down until the fight call answers 1, and
    // the work is then spread over phases 70 to 75, one per update.
    if ((call(ctx, func_0035BF40, m.self, main_call(m)) & 0xFF) != 1) return;
    call(ctx, func_002ECC80, m.self, b);
    main_overlay_fade_out(m, 0.01f);
    main_display_objects_off(m);
    main_hud_attach(m);
    if (u32 stage = main_stage(m); stage != 0)
        vcall(ctx, stage, StageObject::vtable, 176, m.self, BattleState::opaque_owner.get(ctx, b), BattleState::faded_owner.get(ctx, b));
    for (u32 side = 0; side < 2; ++side) {
        poll(ctx);
        main_keep_gauge(m, side);
        vcall(ctx, battle_side(b, side), 12, 28, m.self, BattleState::faded_owner.get(ctx, b));
    }
    if (s16 w = main_winner(m); w != -1) call(ctx, func_001E7B30, m.self, battle_fighter(ctx, b, (u32)w) + Fighter::display_part, 1.0f);
    // Music that is already playing is left to run on into the next fight; a new request is made
    // only when the layer is idle.
    if (main_music_idle(m)) main_music_request(m);
    call(ctx, func_0023C4B0, m.self, BattleState::attachment.get(ctx, b));
    main_phase(m, 71);
}

static void main_phase_71(const Main& m) {
    u32 stage = main_stage(m);
    // The stage was asked to leave its draw groups in phase 70. Its two parts are set up again
    // only when this query answers zero.
    if ((vcall(m.ctx, stage, StageObject::vtable, 164, m.self) & 0xFF) != 0) return;
    call(m.ctx, func_002B9DB0, m.self, stage, 0u);
    call(m.ctx, func_002B9DB0, m.self, stage, 1u);
    main_phase(m, 72);
}

static void main_phase_72(const Main& m) {
    GuestContext* ctx = m.ctx;
    u32 b = m.b;
    // The event and the HUD are released if present, and their pointers are cleared either way, so
    // that nothing later in the series uses the old objects. Phase 75 creates the new event.
    if (u32 event = main_event(m); event != 0) vcall(ctx, event, 200, 20, m.self, 1u);
    BattleState::clash_event.set(ctx, b, 0);
    if (u32 hud = BattleState::display.get(ctx, b); hud != 0) vcall(ctx, hud, 192, 8, m.self, 1u);
    BattleState::display.set(ctx, b, 0);
    main_phase(m, 73);
}

// Phases 73 and 74: one side's controller and fighter released.
static void main_release_side(const Main& m, u32 side) {
    GuestContext* ctx = m.ctx;
    u32 b = m.b;
    // The order is side, controller, fighter. A controller is attached to its fighter at creation,
    // so it is released while that fighter still exists, and each pointer is zeroed after its
    // release.
    call(ctx, func_002EC620, m.self, battle_side(b, side));
    u32 controller = b + BattleState::controller.offset + 4 * side, fighter = b + BattleState::fighter.offset + 4 * side;
    if (u32 c = ld<u32>(ctx, controller); c != 0) vcall(ctx, c, FighterController::vtable, 156, m.self, 1u);
    st<u32>(ctx, controller, 0);
    if (u32 f = ld<u32>(ctx, fighter); f != 0) vcall(ctx, f, Fighter::vtable, 8, m.self, 1u);
    st<u32>(ctx, fighter, 0);
    // The next phase follows from the side: side 0 leads to 74, which releases side 1, and side 1
    // leads to 75.
    main_phase(m, 74 + side);
}

static void main_phase_75(const Main& m) {
    // Phase 72 cleared the old event pointer, so the one created here does not overwrite a live
    // event. Step 0 then takes the battle back to its beginning.
    call(m.ctx, func_002F55F0, m.self, m.b);
    battle_set_step(m.ctx, m.b, 0, m.self);
    BattleState::fighters_replaced.set(m.ctx, m.b, 1);
    vcall(m.ctx, main_stage(m), StageObject::vtable, 204, m.self);
}

// ---- Phases 20 to 23: the ending of a series ---------------------------------------------------------

static void main_phase_20(const Main& m) {
    GuestContext* ctx = m.ctx;
    u32 b = m.b;
    main_hud_attach(m);
    battle_sides_call(ctx, b, 28, m.self);
    main_display_objects_off(m);
    battle_fade_at_once(ctx, main_fade(m), 1.0f, 0.0f, m.self);
    main_overlay_fade_out(m, 0.01f);
    BattleState::result_clock.set(ctx, b, 0.0f);
    BattleState::fighters_replaced.set(ctx, b, 1);
    vcall(ctx, main_stage(m), StageObject::vtable, 204, m.self);
    // The stage gets 1 through slot 180 for the length of phase 21, which sends 0 once its clock
    // has passed 10. The two calls belong together.
    vcall(ctx, main_stage(m), StageObject::vtable, 180, m.self, 1u);
    main_phase(m, 21);
}

static void main_phase_21(const Main& m) {
    GuestContext* ctx = m.ctx;
    f32 t = fadd(BattleState::result_clock.get(ctx, m.b), main_step(m));
    BattleState::result_clock.set(ctx, m.b, t);
    if (t <= 10.0f) return;
    BattleState::result_clock.set(ctx, m.b, 0.0f);
    vcall(ctx, main_stage(m), StageObject::vtable, 180, m.self, 0u);
    main_phase(m, 22);
}

static void main_phase_23(const Main& m) {
    // When the last announcement ends, the battle is sent to step 1, but the display step below
    // still runs in that frame as in the others.
    if (main_call_idle(m)) {
        battle_fade_at_once(m.ctx, main_fade(m), 1.0f, 1.0f, m.self);
        battle_set_step(m.ctx, m.b, 1, m.self);
    }
    main_display_step(m);
}

static void main_phase_22(const Main& m) {
    GuestContext* ctx = m.ctx;
    u32 b = m.b;
    f32 t = fadd(BattleState::result_clock.get(ctx, b), main_step(m));
    BattleState::result_clock.set(ctx, b, t);
    // The clock was cleared on leaving phase 21, so this is a fresh count to just past 20. The
    // call is started first and then given the match id, the sound bank and its last value; phase
    // 23 waits for it to finish.
    if (t > 20.0f) {
        main_fight_call(m, 9);
        call(ctx, func_0035BF00, m.self, main_call(m), (u32)BattleState::match_id.get(ctx, b));
        call(ctx, func_0035BEF0, m.self, main_call(m), BattleState::sound_bank.get(ctx, b));
        call(ctx, func_0035C070, m.self, main_call(m), 1u);
        main_phase(m, 23);
    }
    main_display_step(m);
}

static void main_run(const Main& m) {
    // The phase is read once per update. Several phases call their successor directly after
    // setting the new number, so a single update can pass through more than one. A number not
    // listed does nothing.
    switch (BattleState::phase.get(m.ctx, m.b)) {
        case 0: return main_phase_0(m);
        case 1: return main_phase_1(m);
        case 10:
            main_phase(m, 11);
            return main_phase_11(m);
        case 11: return main_phase_11(m);
        case 30: return main_phase_30(m);
        case 31: return main_phase_31(m);
        case 32: return main_phase_32(m);
        case 40: return main_phase_40(m);
        case 41: return main_phase_41(m);
        case 42: return main_phase_42(m);
        case 43: return main_phase_43(m);
        case 44: return main_phase_44(m);
        case 45: return main_phase_45(m);
        case 50: return main_phase_50(m);
        case 51: return main_phase_51(m);
        case 60: return main_phase_60(m);
        case 61: return main_phase_61(m);
        case 62: return main_phase_62(m);
        case 70: return main_phase_70(m);
        case 71: return main_phase_71(m);
        case 72: return main_phase_72(m);
        case 73: return main_release_side(m, 0);
        case 74: return main_release_side(m, 1);
        case 75: return main_phase_75(m);
        case 20: return main_phase_20(m);
        case 21: return main_phase_21(m);
        case 22: return main_phase_22(m);
        case 23: return main_phase_23(m);
        default: return;
    }
}

GUEST_FUNCTION_EU(0x002ECE50, 0x1300, func_002ECE50) { main_run({ctx, arg<0>(ctx), self, false}); }

// Both regions share main_run. The flag changes three things: the size of the results window, the
// function that adds the life bonus, and the argument to the display step.
GUEST_FUNCTION_JP(0x002F1670, 0x1300, func_002ECE50) { main_run({ctx, arg<0>(ctx), self, true}); }

// ---- The fight restart --------------------------------------------------------------------------------

static void main_restart(GuestContext* ctx, u32 b, u32 self) {
    // Slots 168 and 24 undo the 176 and 28 of main_detach: the stage and the sides are put back
    // before the fighters are reset.
    battle_stage_call(ctx, b, 168, self);
    battle_sides_call(ctx, b, 24, self);
    for (u32 k = 0; k < 2; ++k) {
        poll(ctx);
        u32 f = battle_fighter(ctx, b, k);
        vcall(ctx, f, Fighter::vtable, Fighter::slot_scene_reset, self);
        // The gauge is reset before the copy that involves the saved gauge, so the two agree when
        // the fight starts again. The reverse order would pair the saved gauge with the values of
        // the fight just ended.
        call(ctx, func_0031EDE0, self, f + Fighter::gauge);
        Fighter::byte_2320.set(ctx, f, 1);
        call(ctx, func_001E50B0, self, f + Fighter::display_part);
        u32 g = battle_side_fighter(ctx, b, k, self);
        battle_gauge_copy(ctx, b + BattleState::saved_gauges + BattleState::saved_gauge_stride * k, g + Fighter::gauge);
    }
    battle_set_step(ctx, b, 3, self);
    u32 music = SystemObject::sound_layer_task.get(ctx, call(ctx, func_00139590, self));
    if (ld<u16>(ctx, music) == 0) battle_start_music(ctx, b, self);
}

GUEST_FUNCTION2(0x002EF380, 0x350, 0x002F3B60, 0x350, func_002EF380) { main_restart(ctx, arg<0>(ctx), self); }

}  // namespace guest
