// The fighter's per-frame work: the pre-update (incoming hit, pending request, samples), the
// frame step (event script, model passes, per-state effects, timers, link, tracking, gauge and
// colour), the post-update (floor handling, draw transform) and the placement operations.
#include "guest/battle_fighters/battle_fighters.h"
#include "guest/root_object/root_object.h"

namespace guest {

namespace {
constexpr u32 frame_gauge_boost = 0x004B79D8;
constexpr u32 frame_rise_damage = 0x004B40E0;
constexpr u32 frame_controller_a = 0x004B77F0, frame_controller_b = 0x004B77F8;
// Eleven code addresses, one for each state from 9 to 19.
constexpr u32 frame_timer_table = 0x004B7180;
// 12 bytes per stage with the floor height as i16 at +6, the same table the floor handling reads.
constexpr u32 frame_stage_table = 0x004B45F0;
}  // namespace

GUEST_DECLARE2(func_001593F0, 0x001593F0, 0x00159FB0);
GUEST_DECLARE_EU(func_001584A0);  // ModeManager: tracking
GUEST_DECLARE2(func_00158A30, 0x00158A30, 0x00159580);  // ModeManager: model part
GUEST_DECLARE_EU(func_00158F30);
GUEST_DECLARE_EU(func_00159190);
GUEST_DECLARE_EU(func_001E71F0);
GUEST_DECLARE_EU(func_001E7600);  // ModeManager: release a linked code
GUEST_DECLARE_EU(func_001E7640);  // ModeManager: hold a linked code
GUEST_DECLARE2(func_001E7BF0, 0x001E7BF0, 0x001E9610);  // ModeManager pass
GUEST_DECLARE_JP(func_001E8FC0);  // ModeManager: the current mode's slot +84
GUEST_DECLARE_EU(func_002BFA70);  // 0 in the 50 Hz video mode
GUEST_DECLARE_EU(func_002E4350);  // state-sound step
GUEST_DECLARE2(func_002E5910, 0x002E5910, 0x002EA010);  // gauge display
GUEST_DECLARE_EU(func_002E5AB0);  // attached object
GUEST_DECLARE_EU(func_002E7560);  // incoming-hit dispatch
GUEST_DECLARE_EU(func_002E7DD0);  // air motion
GUEST_DECLARE_EU(func_002E8660);  // ground slide
GUEST_DECLARE_EU(func_002E88C0);  // floor handling
GUEST_DECLARE_EU(func_002E9940);  // apply the pending request
GUEST_DECLARE_EU(func_002E9980);  // per-state reset
GUEST_DECLARE_EU(func_002EA430);  // stage colour preset
GUEST_DECLARE_EU(func_002F95E0);  // battle: the display
GUEST_DECLARE_EU(func_002FB030);  // runner step
GUEST_DECLARE_EU(func_00318300);
GUEST_DECLARE_EU(func_00318BB0);
GUEST_DECLARE2(func_003199D0, 0x003199D0, 0x0031E710);  // slot record busy count
GUEST_DECLARE_EU(func_0031E480);  // gauge record: entry active
GUEST_DECLARE2(func_0031E7A0, 0x0031E7A0, 0x00323550);  // gauge record: decay
GUEST_DECLARE2(func_0031EA90, 0x0031EA90, 0x00323880);  // gauge record: +20

// Only the low byte of the answer counts. A frozen fighter skips hits, requests, the script and
// the floor handling, but its movement vector is still refreshed.
static bool frame_frozen(GuestContext* ctx, u32 f, u32 self) {
    u32 root = Fighter::root_object.get(ctx, f);
    return (vcall(ctx, root, 16, 32, self) & 0xFF) != 0;
}

// The product is taken in this order because float rounding depends on it. The boost applies only
// while gauge entry 1 is active; the plain timers of the frame step use +35272 alone and are not
// boosted.
static f32 frame_time_step(GuestContext* ctx, u32 f, u32 self) {
    f32 factor = 1.0f;
    if (call(ctx, func_0031E480, self, f + Fighter::gauge, 1u) != 0)
        factor = fmul(factor, eu_ld<f32>(ctx, frame_gauge_boost, "fighter frame step: the gauge boost"));
    f32 b = ld_f(ctx, f + 35272), a = ld_f(ctx, f + 34796), c = ld_f(ctx, f + 35276);
    return fmul(c, fmul(fmul(b, a), factor));
}

static void frame_pass(GuestContext* ctx, u32 f, u32 self) {
    call(ctx, func_001E7BF0, self, f + Fighter::display_part, frame_time_step(ctx, f, self));
}

static void frame_request(GuestContext* ctx, u32 f, u16 state, u32 self) {
    Fighter::requested_state.set(ctx, f, state);
    Fighter::request_plain.set(ctx, f, 1);
    call(ctx, func_002E9980, self, f);
}

static void frame_gauge_width(GuestContext* ctx, u32 f, f32 w, u32 self) {
    call(ctx, func_0031EA90, self, f + Fighter::gauge, w);
}

// From the fighter to its side, from there to the opposing side, then to that side's entry 0.
static u32 frame_opponent(GuestContext* ctx, u32 f, u32 self) {
    u32 side = call(ctx, func_002EC3A0, self, call(ctx, func_002EC980, self, f));
    return call(ctx, func_002EC550, self, side, 0u);
}

static u16 frame_side_index(GuestContext* ctx, u32 f, u32 self) {
    return BattleSide::index.get(ctx, call(ctx, func_002EC980, self, f));
}

// Vector4 +80: the translation less the position at the start of the frame, w = 1.
static void frame_movement(GuestContext* ctx, u32 f) {
    u32 t = Fighter::transform.get(ctx, f) + 48, p = f + FighterBase::vector_a, m = f + FighterBase::vector_b;
    for (u32 i = 0; i < 12; i += 4) st_f(ctx, m + i, fsub(ld_f(ctx, t + i), ld_f(ctx, p + i)));  // no poll: x, y, z
    Vector4::w.set(ctx, m, 1.0f);
}

// The Japanese program numbers the European states 55 to 61 one higher.
static s32 frame_code(s32 eu, bool jp) { return jp && eu >= 55 ? eu + 1 : eu; }

// Runs after the event script, so a state started by the script in this frame is already the one
// handled here.
static void frame_state_work(GuestContext* ctx, u32 f, bool jp, u32 self) {
    s32 state = (s32)Fighter::state.get(ctx, f);
    if (state == frame_code(61, jp)) {
        if (ld<u16>(ctx, f + 35340) != 0) return;
        // Status 7 lies in the range 6 to 8 that frame_tail treats as held, so tracking is
        // switched off later in the same step.
        Fighter::status.set(ctx, f, 7);
        {
            u32 y = Fighter::transform.get(ctx, f) + 52;
            // Adding to y lowers the fighter, by 2.7 units per frame at factor 1.
            st_f(ctx, y, fadd(ld_f(ctx, y), fmul(2.7f, ld_f(ctx, f + 35272))));
        }
        frame_gauge_width(ctx, f, 26.0f, self);
        // The contact flag comes from the previous post-update, so the landing is noticed one
        // frame after the floor handling found it. The damage passes through the common damage
        // rule and is therefore scaled by the opponent's hit count.
        if (ld<u8>(ctx, f + 34992) != 0) {
            call(ctx, func_002E6570, self, f, 1u, eu_ld<f32>(ctx, frame_rise_damage, "fighter frame step: the rise damage"));
            frame_request(ctx, f, (u16)frame_code(55, jp), self);
        }
        return;
    }
    if (state == frame_code(59, jp) || state == frame_code(60, jp)) return frame_gauge_width(ctx, f, 8.0f, self);
    switch (state) {
    case 24: {
        u32 controller = Fighter::controller.get(ctx, f);
        if (controller != 0)
            vcall(ctx, controller, 8, 208, self, eu_ld<f32>(ctx, frame_controller_a, "fighter frame step: controller factor"),
                  eu_ld<f32>(ctx, frame_controller_b, "fighter frame step: controller factor"));
        break;
    }
    case 20: case 21: case 22: case 25: case 27: frame_gauge_width(ctx, f, 32.0f, self); break;
    case 0: case 1: case 4: case 5: case 6: case 7:
        // damage_reaction leaves out the knock-out reaction after a launch, so a fighter can come
        // back to one of these states with no life left; state 50 is requested for it here.
        if (!(ld_f(ctx, f + Fighter::gauge) > 0.0f)) frame_request(ctx, f, 50, self);
        break;
    default: break;
    }
}

// Tells whether the fighter is still in a reaction, during which the opponent's hit counters must
// survive. States 31 to 38 count only while stun is left. State 57 keeps the counters in the
// European program but not in the Japanese one, where that range is 58 to 61.
static bool frame_keeps_counters(s32 state, f32 stun, bool jp) {
    if (state == 3 || (state >= 42 && state <= 50) || (state >= frame_code(57, jp) && state <= frame_code(60, jp))) return true;
    return state >= 31 && state <= 38 && stun != 0.0f;
}

// Steps 14 onward of the frame: the continuation of the state-timer entries. The Japanese step
// also runs the current game mode's slot +84 while the fighter is held, and updates the side's
// display entry for an emptied gauge only during the fight (battle step 4).
static void frame_tail(GuestContext* ctx, u32 f, bool jp, u32 self) {
    call(ctx, func_002E4350, self, f);
    // The linked code and the fighter it came from, as stored by damage_reaction when a hit
    // carries a mode code.
    u16 code = ld<u16>(ctx, f + 35248);
    u32 other = ld<u32>(ctx, f + 35252);
    s32 phase = (s32)Fighter::status.get(ctx, f);
    bool held = phase >= 6 && phase <= 8;
    if (held && code != 0 && other != 0) call(ctx, func_001E7640, self, other + Fighter::display_part, f, (u32)code);
    if (held && jp) call(ctx, func_001E8FC0, self, f + Fighter::display_part);
    // The link ends when the hold ends or life runs out. A held fighter without life gets its hold
    // call above and is released in the same frame.
    if (!held || !(ld_f(ctx, f + Fighter::gauge) > 0.0f)) {
        if (code != 0) {
            if (other != 0) {
                // Released before +35252 is cleared, since the call needs the other fighter; the
                // code is cleared even when there is no other fighter.
                call(ctx, func_001E7600, self, other + Fighter::display_part, f, (u32)code);
                st<u32>(ctx, f + 35252, 0);
            }
            st<u16>(ctx, f + 35248, 0);
        }
    }
    call(ctx, func_002E5910, self, f);
    if (held) {
        call(ctx, func_001584A0, self, f + Fighter::display_part, 0u);
    } else {
        call(ctx, func_001584A0, self, f + Fighter::display_part, 1u);
        u32 opponent = frame_opponent(ctx, f, self);
        u32 part = call(ctx, func_00158A30, self, opponent + Fighter::display_part, 4u);
        // The translation row of the opponent's part 4, refreshed while tracking is on. During a
        // hold the last stored point remains.
        st128(ctx, f + 2336, ld128(ctx, part + 112));
    }
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (!frame_keeps_counters((s32)Fighter::state.get(ctx, f), ld_f(ctx, f + 34804), jp)) {
        u32 opponent = frame_opponent(ctx, f, self);
        // +34808 is the hit count that the damage rule scales by, so the opponent's next hit
        // starts again at full damage. The display entry changed below is the opponent's as well.
        st<u16>(ctx, opponent + 34808, 0);
        st<u16>(ctx, opponent + 34810, 0);
        if (battle != 0) {
            u32 display = call(ctx, func_002F95E0, self, battle);
            call(ctx, func_0031A8C0, self, display, (u32)frame_side_index(ctx, opponent, self));
        }
    }
    // Must precede the test of the gauge's +16 byte, so that a gauge emptied by this decay is
    // shown in the same frame.
    call(ctx, func_0031E7A0, self, f + Fighter::gauge, frame_time_step(ctx, f, self));
    if (ld<u8>(ctx, f + Fighter::gauge + 16) != 0 && (!jp || ld<u16>(ctx, battle) == 4)) {
        u32 display = call(ctx, func_002F95E0, self, battle);
        call(ctx, func_0031AF80, self, display, (u32)frame_side_index(ctx, f, self), 0u);
    }
    if (call(ctx, func_0031E480, self, f + Fighter::gauge, 2u) != 0) {
        u32 c = f + Fighter::colour, t = f + Fighter::target_colour;
        for (u32 i = 0; i < 12; i += 4) {  // no poll: x, y, z
            f32 v = ld_f(ctx, c + i);
            // Closes a fifth of the distance per frame, whatever the time step: from 1.0 towards
            // 0.5 the first frame gives 0.9.
            st_f(ctx, c + i, fadd(v, fmul(0.2f, fsub(ld_f(ctx, t + i), v))));
        }
        Vector4::w.set(ctx, c, 1.0f);
    } else if (battle != 0 && BattleState::stage.get(ctx, battle) != 0) {
        call(ctx, func_002EA430, self, f, (u32)ld<u16>(ctx, BattleState::stage.get(ctx, battle) + 464));
    }
    vcall(ctx, f + Fighter::colour_param, 32, 16, self, f + Fighter::colour);
    Fighter::state_time.set(ctx, f, fadd(Fighter::state_time.get(ctx, f), ld_f(ctx, f + 35272)));
    // Last, so that the vector covers what the script, slide and air motion did to the
    // translation. The floor correction of the post-update comes later and is not in it.
    frame_movement(ctx, f);
}

GUEST_FUNCTION_EU(0x002E3BA0, 0x90, func_002E3BA0) { ret_f(ctx, frame_time_step(ctx, arg<0>(ctx), self)); }

// The fighter state step; the Japanese variant differs in its state numbers and its held and
// gauge steps (frame_state_work, frame_tail).
static void frame_step(GuestContext* ctx, u32 entry, u32 self, bool jp) {
    u32 f = arg<0>(ctx);
    u32 grow = self + 0x768, clear = self + 0x770;
    if (entry == grow || entry == clear) {
        // Same arithmetic as the in-place cases at the end of the function; the two must stay
        // alike, since a jump to either address ends here.
        if (entry == grow) st_f(ctx, f + 35264, fadd(ld_f(ctx, f + 35264), ld_f(ctx, f + 35272)));
        else st_f(ctx, f + 35264, 0.0f);
        return frame_tail(ctx, f, jp, self);
    }
    if (frame_frozen(ctx, f, self)) return frame_movement(ctx, f);
    // In the 50 Hz mode the model advances before the script, and when the call returns 1 it
    // advances after it, so the ordinary pass happens once per frame in either case.
    if (call(ctx, func_002BFA70, self) == 0) frame_pass(ctx, f, self);
    {
        Frame frame(ctx, 0x20);
        u32 result = frame.at(0), spare = frame.at(0x10);
        f32 step = frame_time_step(ctx, f, self);
        // The result block holds a start flag at +0, a plain flag at +1, the code at +2 and a
        // request for one more model pass at +4.
        call(ctx, func_002FB030, self, result, f + Fighter::runner, (u32)ld<u8>(ctx, f + 980), step);
        if (ld<u8>(ctx, result) != 0) {
            u16 code = ld<u16>(ctx, result + 2);
            bool plain = ld<u8>(ctx, result + 1) != 0;
            // A code that is not plain is offset by 1000: code 90 starts 1090, while plain code 90
            // starts 90.
            fighter_start_state(ctx, f, plain ? (s32)code : (s32)code + 1000, plain, code, self);
            // Runs the script of the newly started state at once, with the step taken before the
            // change. Its answer goes to spare and is not read, so one frame starts at most one
            // state here.
            call(ctx, func_002FB030, self, spare, f + Fighter::runner, 0u, step);
            frame_pass(ctx, f, self);
        }
        if (ld<u8>(ctx, result + 4) != 0) frame_pass(ctx, f, self);
    }
    if (call(ctx, func_002BFA70, self) == 1) frame_pass(ctx, f, self);
    frame_state_work(ctx, f, jp, self);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    call(ctx, func_00318BB0, self, f + Fighter::display_part, ld_f(ctx, battle + 632));
    call(ctx, func_002E8660, self, f);
    // The step is computed afresh because the script and state work may have changed its factors.
    call(ctx, func_002E7DD0, self, f, frame_time_step(ctx, f, self));
    s32 state = (s32)Fighter::state.get(ctx, f);
    if (state == 9 || state == 12 || state == 15 || state == 18) {
        f32 t = fadd(ld_f(ctx, f + 35256), ld_f(ctx, f + 35272));
        st_f(ctx, f + 35256, t);
        // Strictly more than 4, with the remainder kept: at factor 1 the timer reads 1, 2, 3, 4,
        // 5, so the first object appears on the fifth frame, leaves 1 behind, and the next follows
        // four frames later.
        if (t > 4.0f) {
            st_f(ctx, f + 35256, fsub(t, 4.0f));
            call(ctx, func_002E5AB0, self, f, 0u, 61u, 0u, 0u, 0u, 0.0f, 0.0f, 0.0f);
        }
    }
    f32 countdown = ld_f(ctx, f + 35260);
    if (countdown != 0.0f) {
        countdown = fsub(countdown, ld_f(ctx, f + 35272));
        // Clamped so that the countdown stops at exactly 0, which the test above takes as not
        // running: 0.5 less 1 gives 0, not -0.5.
        st_f(ctx, f + 35260, countdown < 0.0f ? 0.0f : countdown);
    }
    if (state >= 9 && state <= 19) {
        // State 9 uses word 0 and state 19 word 10; the range test above keeps the index inside
        // the table.
        u32 target = ld<u32>(ctx, eu_data(ctx, frame_timer_table, "fighter frame step: the state-timer table") + 4u * (u32)(state - 9));
        // The two known targets are handled in place; another address gets the jump, and the rest
        // of this function is then not run.
        if (target != grow && target != clear) return jump_ptr(ctx, target);  // an ordinary computed jump
        if (target == grow) st_f(ctx, f + 35264, fadd(ld_f(ctx, f + 35264), ld_f(ctx, f + 35272)));
        else st_f(ctx, f + 35264, 0.0f);
    } else {
        st_f(ctx, f + 35264, 0.0f);
    }
    frame_tail(ctx, f, jp, self);
}

GUEST_FUNCTION_EU(0x002E4AC0, 0xD70, func_002E4AC0) { frame_step(ctx, entry, self, false); }
// These addresses are the function's start plus 0x768 and 0x770, the values frame_step compares
// with entry.
GUEST_ENTRY_EU(0x002E5228, func_002E4AC0);
GUEST_ENTRY_EU(0x002E5230, func_002E4AC0);
GUEST_FUNCTION_JP(0x002E91A0, 0xD70, func_002E4AC0) { frame_step(ctx, entry, self, true); }
GUEST_ENTRY_JP(0x002E9908, func_002E4AC0);
GUEST_ENTRY_JP(0x002E9910, func_002E4AC0);

// The draw transform back to the static identity, which is built on first use.
static void frame_refresh(GuestContext* ctx, u32 f, u32 self) {
    call(ctx, func_001593F0, self, f + Fighter::display_part);
    // Must come before the row copy, which reads the static matrix.
    static_identity_ensure(ctx, self);
    Frame frame(ctx, 0x40);
    u32 m = frame.at(0);
    call(ctx, func_002AC130, self, m);
    // Overwrites the whole matrix, so the virtual call receives a private copy and the shared
    // identity is not exposed to it.
    for (u32 row = 0; row < 64; row += 16) st128(ctx, m + row, ld128(ctx, static_identity_matrix + row));  // no poll: four rows
    call_ptr(ctx, ld<u32>(ctx, Fighter::part_vtable.get(ctx, f) + 176), self, f + Fighter::display_part, m, 0u);
}

// Samples what the rest of the frame relies on: the speed factor, the start of the collision move
// and the base of the movement vector.
GUEST_FUNCTION_EU(0x002E5830, 0xE0, func_002E5830) {
    u32 f = arg<0>(ctx);
    u32 translation = Fighter::transform.get(ctx, f) + 48;
    if (!frame_frozen(ctx, f, self)) {
        for (u32 i = 0; i < 11; ++i) {
            poll(ctx);
            u32 record = f + Fighter::slot_records + 640 * i;
            // The first record with a nonzero busy count wins and the loop stops, so at most one
            // incoming hit is dispatched per frame even if several records are busy.
            if ((call(ctx, func_003199D0, self, record + 128) & 0xFFFF) == 0) continue;
            call(ctx, func_002E7560, self, f, record);
            break;
        }
        // After the hit dispatch, so a state request made by the hit can be picked up in the same
        // frame.
        call(ctx, func_002E9940, self, f);
        st_f(ctx, f + 35272, ld_f(ctx, f + 24));
        // Not refreshed while frozen: the next floor test starts from the position of the last
        // unfrozen frame. vector_a below is refreshed regardless, so a frozen fighter that is not
        // moved shows a movement of 0.
        st128(ctx, f + Fighter::previous_position, ld128(ctx, translation));
    }
    st128(ctx, f + FighterBase::vector_a, ld128(ctx, translation));
}

GUEST_FUNCTION_EU(0x002E4980, 0x140, func_002E4980) {
    u32 f = arg<0>(ctx);
    if (frame_frozen(ctx, f, self)) return;
    u32 translation = Fighter::transform.get(ctx, f) + 48;
    // The floor handling reads and corrects this copy; the transform receives the outcome
    // afterwards, and the draw transform is refreshed last so that it follows the corrected
    // position.
    st128(ctx, f + Fighter::working_position, ld128(ctx, translation));
    call(ctx, func_002E88C0, self, f);
    st128(ctx, Fighter::transform.get(ctx, f) + 48, ld128(ctx, f + Fighter::working_position));
    frame_refresh(ctx, f, self);
    call(ctx, func_00318300, self, f + Fighter::display_part);
    // Reset after the floor handling has used it, so a different radius set during the frame lasts
    // for a single collision test.
    Fighter::body_radius.set(ctx, f, 4.0f);
}

GUEST_FUNCTION_EU(0x002E9E30, 0x150, func_002E9E30) {
    u32 f = arg<0>(ctx), position = arg<1>(ctx), angle = arg<2>(ctx);
    Frame frame(ctx, 0x80);
    u32 m = frame.at(0), copy = frame.at(0x40);
    call(ctx, func_0013AEA0, self, m);
    call(ctx, func_0013AE00, self, m, angle);
    call(ctx, func_0013ADA0, self, copy, m);
    u32 t = Fighter::transform.get(ctx, f);
    // The fourth row is left out because the translation comes from position, including its w.
    for (u32 row = 0; row < 48; row += 16) st128(ctx, t + row, ld128(ctx, copy + row));  // no poll: three rows
    st128(ctx, t + 48, ld128(ctx, position));
    frame_refresh(ctx, f, self);
}

GUEST_FUNCTION_EU(0x002E95E0, 0x130, func_002E95E0) {
    u32 f = arg<0>(ctx);
    call(ctx, func_001E71F0, self, f + Fighter::display_part, arg<1>(ctx));
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle != 0) {
        u32 id = ld<u16>(ctx, BattleState::stage.get(ctx, battle) + 464);
        // Only y is replaced, putting the fighter on the stage's floor. Outside a battle there is
        // no stage record to read, and y keeps its value.
        st_f(ctx, Fighter::transform.get(ctx, f) + 52, cvt_s_w(ld<s16>(ctx, frame_stage_table + 12 * id + 6)));
    }
    frame_refresh(ctx, f, self);
}

GUEST_FUNCTION_EU(0x002E9F80, 0x90, func_002E9F80) { frame_refresh(ctx, arg<0>(ctx), self); }

// Shared by the two motion starters, which differ only in fn. The callee receives the display part
// in place of the fighter; the two flag bytes are written after it returns.
static void frame_motion(GuestContext* ctx, GuestFunction fn, u32 self) {
    u32 f = arg<0>(ctx);
    call(ctx, fn, self, f + Fighter::display_part, arg<1>(ctx), arg<2>(ctx), arg_f<0>(ctx));
    st<u8>(ctx, f + 2240, 1);
    st<u8>(ctx, f + 2241, 0);
}
GUEST_FUNCTION_EU(0x002EA060, 0x40, func_002EA060) { frame_motion(ctx, func_00158F30, self); }
GUEST_FUNCTION_EU(0x002EA0A0, 0x40, func_002EA0A0) { frame_motion(ctx, func_00159190, self); }

}  // namespace guest
