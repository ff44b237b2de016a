// The HUD's numbers: the match timer, the combo counters with their flash, the two-digit
// counters and the win marks.
#include "guest/modes_a/battle_hud.h"

namespace guest {

namespace {
// The same two values as hud_bars_counter_start in hud_bars.cpp, which puts the counter back there
// after its fade.
constexpr u32 hud_counters_start = 0x004FFEE8;  // + 4 x side
constexpr u32 hud_counters_endless = 0xFFFF, hud_counters_endless_frame = 98;
}  // namespace

// The timer belongs to neither side, hence side -1. It is either one sprite with a fixed frame or
// up to three digits.
GUEST_FUNCTION_EU(0x0031AB40, 0x190, func_0031AB40) {
    u32 hud = arg<0>(ctx), t = arg<1>(ctx) & 0xFFFF;
    if (!hud_has_table(ctx, hud, "the timer")) return;
    u32 e = hud_element(ctx, hud, -1, 0);
    // Tested before the limit of 999, which would otherwise turn this value into an ordinary
    // number.
    if (t == hud_counters_endless) {
        call(ctx, func_0030F550, self, e, hud_counters_endless_frame, 0u, 1u);
        hud_sprite_call(ctx, e, 0, HudSlot::sprite_get_width, self);
        // Centred on 0 by the width of the frame just set: 60 gives -30.
        hud_sprite_call(ctx, e, 0, HudSlot::sprite_x, self, fmul(-0.5f, ret_f_of(ctx)));
        // The endless frame needs only sprite 0, so the other two digits are hidden.
        hud_owner_call(ctx, e, HudSlot::hide, self, 1u, 1u);
        hud_owner_call(ctx, e, HudSlot::hide, self, 1u, 2u);
    } else {
        if (t > 999) t = 999;
        call(ctx, func_0030EC50, self, e, 0u);
        s32 n = (s32)call(ctx, func_0030E580, self, e, 0u, 3u, t);
        s32 count = SpriteOwner::count.get(ctx, e);
        // Each digit beyond the first moves the number 6 to the right: three digits give 12, one
        // digit gives 0.
        f32 shift = cvt_s_w(6 * (n - 1));
        for (s32 i = 0; i < count; ++i) {
            poll(ctx);
            hud_sprite_call(ctx, e, (u32)i, HudSlot::sprite_get_x, self);
            // Added to the x just read, so the shift counts from where the calls above left each
            // sprite.
            hud_sprite_call(ctx, e, (u32)i, HudSlot::sprite_x, self, fadd(ret_f_of(ctx), shift));
        }
    }
    hud_owner_call(ctx, e, HudSlot::apply, self);
}

// Shown from 3 on, at most 99; each new multiple of ten starts the flash.
GUEST_FUNCTION_EU(0x0031A920, 0x170, func_0031A920) {
    u32 hud = arg<0>(ctx), s = arg<1>(ctx) & 0xFFFF, n = arg<2>(ctx) & 0xFFFF;
    u32 r = hud_side(hud, s);
    if (n > 99) n = 99;
    // A count below 3 is only stored; a counter still on the screen is not touched.
    if (n >= 3 && hud_has_table(ctx, hud, "a combo count")) {
        u32 e = hud_element(ctx, hud, (s32)s, 0);
        call(ctx, func_0030E580, self, e, 1u, 2u, n);
        // A counter that is fading out (state 2) also starts again here, back at its start x and
        // at full opacity.
        if (HudSideState::counter_state.get(ctx, r) != 1) {
            hud_owner_call(ctx, e, HudSlot::start, self, ld_f(ctx, hud_counters_start + 4 * s));
            call(ctx, func_0030E810, self, e, 1.0f);
            HudSideState::counter_state.set(ctx, r, 1);
        }
        hud_owner_call(ctx, e, HudSlot::apply, self);
        // Compared with the count of the call before, so 20 sent twice flashes once. Only a count
        // that lands on a multiple of ten flashes: 19 to 21 does not, and neither does 100, which
        // became 99.
        if (n != HudSideState::counter_value.get(ctx, r) && n % 10 == 0) {
            HudSideState::flash.set(ctx, r, 1);
            HudSideState::flash_time.set(ctx, r, 0.0f);
        }
    }
    // Must stay after the comparison above, which needs the old count.
    HudSideState::counter_value.set(ctx, r, (u16)n);
}

// The combo ends: the counter plays out, and the opponent's trail starts to drain unless held.
GUEST_FUNCTION_EU(0x0031A8C0, 0x60, func_0031A8C0) {
    u32 hud = arg<0>(ctx), s = arg<1>(ctx) & 0xFFFF;
    // Needs a side of 0 or 1: the opponent is 1 - s.
    u32 r = hud_side(hud, s), other = hud_side(hud, 1 - s);
    // State 2 only asks for the fade; hud_bars_side carries it out over the next frames. A counter
    // that never appeared stays at 0.
    if (HudSideState::counter_state.get(ctx, r) == 1) HudSideState::counter_state.set(ctx, r, 2);
    if (HudSideState::trail_hold.get(ctx, other) == 0) HudSideState::trail_drain.set(ctx, other, 1);
    HudSideState::counter_value.set(ctx, r, 0);
}

// A two-digit counter in element 5, limited to 99. Zero shows nothing at all, not a 0.
GUEST_FUNCTION_EU(0x0031A7B0, 0x110, func_0031A7B0) {
    u32 hud = arg<0>(ctx), s = arg<1>(ctx) & 0xFFFF, v = arg<2>(ctx) & 0xFFFF;
    if (!hud_has_table(ctx, hud, "a counter")) return;
    u32 e = hud_element(ctx, hud, (s32)s, 5);
    if (v > 99) v = 99;
    if (v == 0) {
        for (u32 i = 0; i < 3; ++i) hud_owner_call(ctx, e, HudSlot::hide, self, 1u, i);  // no poll: three sprites
        return;
    }
    // A zero before this hid sprite 0, which the digit call below, starting at sprite 1, does not
    // cover.
    hud_owner_call(ctx, e, HudSlot::hide, self, 0u, 0u);
    call(ctx, func_0030E580, self, e, 1u, 2u, v);
    hud_owner_call(ctx, e, HudSlot::apply, self);
}

// Mark i shows while i is below n: 2 wins show marks 0 and 1 and hide 2, and 3 or more show all
// three.
GUEST_FUNCTION_EU(0x0031AA90, 0xB0, func_0031AA90) {
    u32 hud = arg<0>(ctx), s = arg<1>(ctx) & 0xFFFF, n = arg<2>(ctx) & 0xFFFF;
    if (!hud_has_table(ctx, hud, "the win marks")) return;
    u32 e = hud_element(ctx, hud, (s32)s, 1);
    for (u32 i = 0; i < 3; ++i) hud_owner_call(ctx, e, HudSlot::hide, self, i >= n ? 1u : 0u, i);  // no poll: three marks
    hud_owner_call(ctx, e, HudSlot::apply, self);
}

}  // namespace guest
