// The fight display fed from the fighters' gauge records and the clock, and the pause toggle.
#include "guest/battle_main/battle_main.h"

namespace guest {

// Turns the fighters' gauge records into values for the on-screen display, and decides on presses
// of the pause button. display_update clamps life to a ratio from 0 to 1, folds the second gauge
// into a single bar and hands both over by address; then it runs down the display timer and sends
// the remaining time. func_002F65C0 works apart from it: it stores the port that pauses in the
// battle, and during a pause it accepts a press from that port alone.
GUEST_DECLARE_JP(func_00323AE0);  // gauge record: life fraction

static void display_log_stuck_fill(f32 x) {
    // The flag lasts as long as the program, so a gauge that is stuck in every frame writes one
    // line.
    static bool logged = false;
    if (logged) return;
    logged = true;
    log_line("battle", "gauge fill %g cannot be reduced to one bar: shown full", (double)x);
}

static f32 display_clamp01(f32 x) { return x > 1.0f ? 1.0f : x < 0.0f ? 0.0f : x; }

// Float to unsigned integer toward zero, as the compiler's sequence does it.
static u32 display_to_unsigned(f32 x) {
    // The signed conversion covers values below 2 to the power 31. Above that the top bit is taken
    // off and put back: 3000000000 becomes 852516352, and the exclusive or restores 3000000000.
    if (x < 2147483648.0f) return (u32)cvt_w_s(x);
    return (u32)cvt_w_s(fsub(x, 2147483648.0f)) ^ 0x80000000u;
}

// The fight display. The Japanese release takes each side's life ratio from its gauge record.
static void display_update(GuestContext* ctx, u32 b, f32 factor, bool jp, u32 self) {
    Frame frame(ctx, 0x70);
    u32 life_word = frame.at(0x00), gauge_word = frame.at(0x10);
    u32 display = BattleState::display.get(ctx, b);
    f32 g = ld_f(ctx, gauge_scale);
    for (u32 side = 0; side < 2; ++side) {
        poll(ctx);
        u32 f = battle_side_fighter(ctx, b, side, self);
        u32 r = f + Fighter::gauge;
        f32 ratio;
        if (jp) {
            call(ctx, func_00323AE0, self, r);
            ratio = ret_f_of(ctx);
        } else {
            call(ctx, func_0031EDC0, self, r);
            ratio = fdiv(ret_f_of(ctx), ld_f(ctx, life_scale));
        }
        st_f(ctx, life_word, display_clamp01(ratio));
        call(ctx, func_0031B7B0, self, display, side, life_word, 0u);
        call(ctx, func_0031ECF0, self, r);
        // The gauge is worth three bars: half the scale gives 1.5, loses a whole bar and shows
        // 0.5. The strict comparison stops an exact 3.0 at 1.0, so a full gauge shows a full bar,
        // not an empty one.
        f32 x = fdiv(fmul(3.0f, ret_f_of(ctx)), g);
        while (x > 1.0f) {
            poll(ctx);
            f32 less = fsub(x, 1.0f);
            if (less == x) {
                // A fill this large (a zero gauge scale) can no longer lose a whole bar: the
                // loop would never end. It shows a full bar instead.
                display_log_stuck_fill(x);
                break;
            }
            x = less;
        }
        st_f(ctx, gauge_word, display_clamp01(x));
        call(ctx, func_0031B3F0, self, display, side, gauge_word);
        call(ctx, func_0031B540, self, display, side, call(ctx, func_0031E8C0, self, r) & 0xFFFF);
        call(ctx, func_0031AA90, self, display, side, (u32)Fighter::gauge_count.get(ctx, battle_fighter(ctx, b, side)));
    }
    // The timer stands still while func_0031B770 answers 0. On running out it is set to exactly
    // 0.0, so this test fails afterwards and the calls below are not repeated until the timer is
    // set again.
    if (call(ctx, func_0031B770, self, display) != 0 && BattleState::display_timer.get(ctx, b) > 0.0f) {
        BattleState::display_timer.set(ctx, b, fsub(BattleState::display_timer.get(ctx, b), BattleState::frame_step.get(ctx, b)));
        if (BattleState::display_timer.get(ctx, b) <= 0.0f) {
            BattleState::display_timer.set(ctx, b, 0.0f);
            call(ctx, func_0031B790, self, display);
            call(ctx, func_0031A8C0, self, display, 0u);
            call(ctx, func_0031A8C0, self, display, 1u);
        }
    }
    // Without a time limit 0xFFFF is sent in place of a time. Otherwise the fraction is cut off:
    // 59.9 is sent as 59.
    u32 c = MatchRecord::time_limit.get(ctx, b + BattleState::match) == 0
                ? 0xFFFFu
                : display_to_unsigned(BattleState::remaining_time.get(ctx, b)) & 0xFFFF;
    call(ctx, func_0031AB40, self, display, c);
    call(ctx, func_0031B9D0, self, display, factor);
}

GUEST_FUNCTION_EU(0x002F62E0, 0x2E0, func_002F62E0) { display_update(ctx, arg<0>(ctx), arg_f<0>(ctx), false, self); }
GUEST_FUNCTION_JP(0x002FB090, 0x2E0, func_002F62E0) { display_update(ctx, arg<0>(ctx), arg_f<0>(ctx), true, self); }

static u32 display_controller_query(GuestContext* ctx, u32 fighter, u32 self) {
    u32 c = Fighter::controller.get(ctx, fighter);
    // The fighter must have a controller, because the call is made without a null test.
    return vcall(ctx, c, FighterController::vtable, FighterController::slot_query, self) & 0xFFFF;
}

GUEST_FUNCTION_EU(0x002F65C0, 0x1E0, func_002F65C0) {
    u32 b = arg<0>(ctx);
    u32 message = BattleState::message.get(ctx, b);
    if (message != 0 && (call(ctx, func_0035BF10, self, message) & 0xFF) == 0) return;
    s32 p = -1;
    for (u32 port = 0; port < 2; ++port) {
        poll(ctx);
        u32 pads = call(ctx, func_00138DE0, self);
        if ((call(ctx, func_0013E020, self, pads, port) & 0x0008) == 0) continue;
        u32 f = battle_fighter(ctx, b, port);
        // A port may pause when its own fighter's controller answers 0 or the opponent's answers
        // 1. Port 0 is tried first and wins when both qualify.
        if (display_controller_query(ctx, f, self) == 0 ||
            display_controller_query(ctx, call(ctx, func_002EAF00, self, f), self) == 1) {
            p = (s32)port;
            break;
        }
    }
    s16 paused = BattleState::pause_port.get(ctx, b);
    if (paused == -1) {
        if (p < 0) return;
        BattleState::pause_port.set(ctx, b, (s16)p);
        battle_node_set_rate(ctx, default_draw_owner, 0.0f, self);
    } else if (p == paused) {
        BattleState::pause_port.set(ctx, b, -1);
        battle_node_set_rate(ctx, default_draw_owner, 1.0f, self);
    }
}

}  // namespace guest
