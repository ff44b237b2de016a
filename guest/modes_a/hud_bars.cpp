// The HUD's bars (three sprites for any fraction), the life, gauge and gauge-level displays, and
// the per-frame update: trail drain, pulses, counter slide and flash, element and flare steps.
#include "guest/modes_a/battle_hud.h"

namespace guest {

namespace {
// Five levels a side, so a side's row is 20 bytes: side 1 at level 2 is read from +28.
constexpr u32 hud_bars_level_tables = 0x00413A30;  // [side][level] record tables for element (s, 6)
// One row of five for both sides, indexed by level alone.
constexpr u32 hud_bars_mark_tables = 0x00413A60;   // [level] record tables for element (s, 7)
// The x where a side's combo counter is placed and the x it then slides towards.
constexpr u32 hud_bars_counter_start = 0x004FFEE8, hud_bars_counter_target = 0x004FFEF8;  // + 4 x side
// Amounts for one unit of dt: 1/60, 1/30, 1/15, 2/15 and 1/5. The first also drives the trail, the
// others only pulses.
constexpr f32 hud_bars_rates[] = {0.016666668f, 0.033333335f, 0.06666667f, 0.13333334f, 0.2f};
// The same value as HudFlare::done, which the flare's own step writes at +160 once it has
// finished.
constexpr u32 hud_bars_flare_done = 0xFFFF;
// The longest the middle sprite of a bar gets; the two caps come on top of it.
constexpr u32 hud_bars_life_width = 132, hud_bars_gauge_width = 96;
}  // namespace

GUEST_DECLARE_EU(func_0030F4A0);  // record table change
GUEST_DECLARE2(func_0030F310, 0x0030F310, 0x00314200);  // size reset
GUEST_DECLARE_EU(func_0030CC50);  // triangle wave

// The resting x of sprite i, a signed integer in a 16-byte layout row. Bars are placed from it and
// not from the sprite's current x, so repeated calls don't drift.
static f32 hud_bars_layout_x(GuestContext* ctx, u32 owner, u32 i) {
    return cvt_s_w(ld<s32>(ctx, SpriteOwner::layout.get(ctx, owner) + 16 * i + 4));
}

// Caps k and k+2 around the body k+1; below 0.05 the body is hidden and the caps shrink.
GUEST_FUNCTION_EU(0x0031A4E0, 0x2D0, func_0031A4E0) {
    u32 owner = arg<1>(ctx), k = arg<2>(ctx);
    s32 width = arg<3, s32>(ctx);
    bool mirrored = arg<4>(ctx) != 0;
    f32 v = arg_f<0>(ctx);
    // Only the upper end is limited here.
    if (!(v < 1.0f)) v = 1.0f;
    if (v < 0.05f) {
        // The caps carry the whole value in this range: v = 0.02 scales them to 0.4.
        f32 s = fdiv(v, 0.05f);
        hud_sprite_call(ctx, owner, k, HudSlot::sprite_scale, self, s, s);
        hud_sprite_call(ctx, owner, k, HudSlot::sprite_x, self, hud_bars_layout_x(ctx, owner, k));
        hud_owner_call(ctx, owner, HudSlot::hide, self, 1u, k + 1);
        hud_sprite_call(ctx, owner, k + 2, HudSlot::sprite_scale, self, s, s);
        // With the body gone, the end cap takes the body's own resting x and so closes up to the
        // first cap.
        hud_sprite_call(ctx, owner, k + 2, HudSlot::sprite_x, self, hud_bars_layout_x(ctx, owner, k + 1));
        return;
    }
    // An earlier call may have left the caps shrunk and the body hidden, so both are restored each
    // time.
    hud_sprite_call(ctx, owner, k, HudSlot::sprite_scale, self, 1.0f, 1.0f);
    hud_sprite_call(ctx, owner, k + 2, HudSlot::sprite_scale, self, 1.0f, 1.0f);
    hud_owner_call(ctx, owner, HudSlot::hide, self, 0u, k + 1);
    // The body starts at nothing at 0.05, where the caps reach full size, and the trip through an
    // integer keeps whole pixels: v = 0.6 with width 132 gives 0.55 / 0.95 x 132 = 76.4, so 76.
    f32 f = cvt_s_w(cvt_w_s(fmul(cvt_s_w(width), fdiv(fsub(v, 0.05f), 0.95f))));
    if (!mirrored) {
        // The bar grows to the right: the first cap stays, and the end cap sits at the body's far
        // edge.
        hud_sprite_call(ctx, owner, k + 1, HudSlot::sprite_width, self, f);
        hud_sprite_call(ctx, owner, k + 2, HudSlot::sprite_x, self, f);
    } else {
        // The bar grows to the left: with f = 76 the first cap moves 76 left of its resting x and
        // the body runs from -76 to 0, so its right edge and the end cap stay put.
        hud_sprite_call(ctx, owner, k, HudSlot::sprite_x, self, fsub(hud_bars_layout_x(ctx, owner, k), f));
        hud_sprite_call(ctx, owner, k + 1, HudSlot::sprite_x, self, fneg(f));
        hud_sprite_call(ctx, owner, k + 1, HudSlot::sprite_width, self, f);
    }
}

static f32 hud_bars_unit(f32 v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

// Two bars of three sprites, 0 to 2 and 3 to 5, set to the same value. The caller still has to
// call apply on the element.
static void hud_bars_pair(GuestContext* ctx, u32 hud, u32 e, u32 width, bool mirrored, f32 v, u32 ra) {
    call(ctx, func_0031A4E0, ra, hud, e, 0u, width, mirrored ? 1u : 0u, v);
    call(ctx, func_0031A4E0, ra, hud, e, 3u, width, mirrored ? 1u : 0u, v);
}

// The life shown; the trail follows a rise at once, and a change during a drain stops the trail
// at the life shown before it.
GUEST_FUNCTION_EU(0x0031B7B0, 0x220, func_0031B7B0) {
    u32 hud = arg<0>(ctx), side = arg<1>(ctx) & 0xFFFF;
    // The value comes through a guest address, not in a float register.
    f32 v = ld_f(ctx, arg<2>(ctx));
    bool force = arg<3>(ctx) != 0;
    u32 r = hud_side(hud, side);
    // Read before the record is overwritten below, since both the comparison and a stopped drain
    // need the old life.
    f32 shown = HudSideState::life.get(ctx, r);
    if (v != shown) {
        // A fall leaves the trail behind: going from 0.8 to 0.5 keeps the trail at 0.8 until
        // func_0031A8C0 starts the drain.
        if (v > shown) force = true;
        // For example, a trail on its way from 0.9 to 0.8 jumps to 0.8 when a hit brings life to
        // 0.6, and then waits there for the next drain.
        if (HudSideState::trail_drain.get(ctx, r) == 1) {
            HudSideState::trail.set(ctx, r, shown);
            HudSideState::trail_drain.set(ctx, r, 0);
        }
    }
    // The record is written before the table test, so the life is kept even when nothing can be
    // drawn.
    HudSideState::life.set(ctx, r, hud_bars_unit(v));
    if (force) HudSideState::trail.set(ctx, r, v);
    if (!hud_has_table(ctx, hud, "a life change")) return;
    u32 e = hud_element(ctx, hud, (s32)side, 2);
    hud_bars_pair(ctx, hud, e, hud_bars_life_width, side == 0, v, self);
    // The trail is a third bar in the same element, sprites 6 to 8. It is redrawn even when only
    // the life changed.
    call(ctx, func_0031A4E0, self, hud, e, 6u, hud_bars_life_width, side == 0 ? 1u : 0u, HudSideState::trail.get(ctx, r));
    hud_owner_call(ctx, e, HudSlot::apply, self);
}

// The gauge is shown like the life, from a value behind a guest address and with the record
// written first, but it has no trail and needs no comparison with the old value.
GUEST_FUNCTION_EU(0x0031B3F0, 0x150, func_0031B3F0) {
    u32 hud = arg<0>(ctx), side = arg<1>(ctx) & 0xFFFF;
    f32 v = ld_f(ctx, arg<2>(ctx));
    HudSideState::gauge.set(ctx, hud_side(hud, side), hud_bars_unit(v));
    if (!hud_has_table(ctx, hud, "a gauge change")) return;
    u32 e = hud_element(ctx, hud, (s32)side, 7);
    // The gauge is mirrored on side 1, the life on side 0, so on either side the two grow in
    // opposite directions.
    hud_bars_pair(ctx, hud, e, hud_bars_gauge_width, side == 1, v, self);
    hud_owner_call(ctx, e, HudSlot::apply, self);
}

// The level display rebuilt from the level's record tables; the marks from sprite 6 hidden where
// the level's table says.
GUEST_FUNCTION_EU(0x0031B540, 0x230, func_0031B540) {
    u32 hud = arg<0>(ctx), side = arg<1>(ctx) & 0xFFFF, level = arg<2>(ctx) & 0xFFFF;
    // Kept before the table test, because the pulse rate and element 8 in hud_bars_side follow
    // this level.
    HudSideState::level.set(ctx, hud_side(hud, side), (u16)level);
    if (!hud_has_table(ctx, hud, "a gauge level change")) return;
    u32 levels = ld<u32>(ctx, hud_bars_level_tables + 20 * side + 4 * level);
    u32 marks = ld<u32>(ctx, hud_bars_mark_tables + 4 * level);
    call(ctx, func_0030EC50, self, hud_element(ctx, hud, (s32)side, 6), levels);
    u32 e = hud_element(ctx, hud, (s32)side, 7);
    s32 n = SpriteOwner::count.get(ctx, e);
    // Sprites 0 to 5 are the two gauge bars drawn by func_0031B3F0, so their visibility is left
    // alone.
    for (s32 i = 6; i < n; ++i) {
        poll(ctx);
        // Byte +14 of a 16-byte row is the flag, and only the value 1 hides the sprite.
        u32 hidden = ld<u8>(ctx, marks + 16 * (u32)i + 14) == 1 ? 1u : 0u;
        hud_owner_call(ctx, e, HudSlot::hide, self, hidden, (u32)i);
    }
    call(ctx, func_0030F4A0, self, e, marks);
    hud_owner_call(ctx, e, HudSlot::apply, self);
}

// A level beyond the five rates pulses at the fastest one (logged once).
static f32 hud_bars_level_rate(const f32* rates, u32 level) {
    if (level < 5) return rates[level];
    // One flag for both sides, since the function is called for each of them every frame.
    static bool logged = false;
    if (!logged) {
        logged = true;
        log_line("guest", "battle HUD: gauge level %u is beyond level 4; pulsed as level 4", level);
    }
    return rates[4];
}

// One side's work for a frame: the trail drain, the life and gauge pulses, the counter's slide and
// fade, and the flash. The rates arrive already multiplied by dt.
static void hud_bars_side(GuestContext* ctx, u32 hud, u32 s, f32 dt, const f32* rates, u32 ra) {
    u32 r = hud_side(hud, s);
    // The hold only pauses: a drain already requested goes on when the hold is lifted.
    if (HudSideState::trail_hold.get(ctx, r) == 0 && HudSideState::trail_drain.get(ctx, r) == 1) {
        f32 life = HudSideState::life.get(ctx, r), trail = HudSideState::trail.get(ctx, r);
        if (trail > life) {
            // At dt = 1 a trail of 0.8 over a life of 0.5 takes about 18 steps, 0.3 x 60.
            trail = fsub(trail, rates[0]);
            HudSideState::trail.set(ctx, r, trail);
            // The last step usually overshoots, so the trail is set exactly to the life and the
            // drain ends.
            if (trail <= life) {
                HudSideState::trail.set(ctx, r, life);
                HudSideState::trail_drain.set(ctx, r, 0);
            }
        } else {
            // This branch also takes a trail equal to the life: it rises one step, is set back to
            // the life and ends the drain.
            trail = fadd(trail, rates[0]);
            HudSideState::trail.set(ctx, r, trail);
            if (trail >= life) {
                HudSideState::trail.set(ctx, r, life);
                HudSideState::trail_drain.set(ctx, r, 0);
            }
        }
        u32 e = hud_element(ctx, hud, (s32)s, 2);
        call(ctx, func_0031A4E0, ra, hud, e, 6u, hud_bars_life_width, s == 0 ? 1u : 0u, HudSideState::trail.get(ctx, r));
        hud_owner_call(ctx, e, HudSlot::apply, ra);
    }
    f32 life = HudSideState::life.get(ctx, r);
    // The lower the life, the faster the pulse: 1/60 from half up, 1/30 below half, 1/15 below
    // 0.05, each times dt.
    f32 rate = life < 0.05f ? rates[2] : life < 0.5f ? rates[1] : rates[0];
    call(ctx, func_0030CC50, ra, HudSideState::life_phase.addr(r), 1u, rate);
    // Turns a wave value of -1 into 0 and of 1 into 1.
    f32 p = fadd(0.5f, fmul(0.5f, ret_f_of(ctx)));
    u32 e = hud_element(ctx, hud, (s32)s, 2);
    for (u32 i = 0; i < 3; ++i) hud_sprite_call(ctx, e, i, HudSlot::sprite_pulse, ra, p);  // no poll: three sprites
    // func_0031AF80 sets state 2 when a burst starts and moves the side's group away. The gauge
    // pulses rest until the state is 0 or 1 again.
    if (HudSideState::flare_state.get(ctx, r) < 2) {
        u32 level = HudSideState::level.get(ctx, r);
        call(ctx, func_0030CC50, ra, HudSideState::level_phase.addr(r), 1u, hud_bars_level_rate(rates, level));
        p = fadd(0.5f, fmul(0.5f, ret_f_of(ctx)));
        hud_sprite_call(ctx, hud_element(ctx, hud, (s32)s, 6), 0, HudSlot::sprite_pulse, ra, p);
        e = hud_element(ctx, hud, (s32)s, 7);
        for (u32 i = 0; i < 3; ++i) hud_sprite_call(ctx, e, i, HudSlot::sprite_pulse, ra, p);  // no poll: three sprites
        e = hud_element(ctx, hud, (s32)s, 8);
        // Element 8 shows at exactly level 4 and pulses in step with the gauge.
        if (level == 4) {
            hud_sprite_call(ctx, e, 0, HudSlot::sprite_pulse, ra, p);
            hud_owner_call(ctx, e, HudSlot::hide, ra, 0u, 0u);
        } else {
            hud_owner_call(ctx, e, HudSlot::hide, ra, 1u, 0u);
        }
    }
    // Read once: a counter whose fade ends below, going from 2 to 0, still takes its last slide
    // step in this call.
    u32 state = HudSideState::counter_state.get(ctx, r);
    e = hud_element(ctx, hud, (s32)s, 0);
    if (state == 2) {
        // The fade does not depend on dt. From 1.0 it lasts 30 steps, and the 31st falls below 0,
        // puts the counter back at its start x and ends it.
        f32 t = fsub(SpriteOwner::opacity.get(ctx, e), 0.033f);
        if (t < 0.0f) {
            hud_owner_call(ctx, e, HudSlot::start, ra, ld_f(ctx, hud_bars_counter_start + 4 * s));
            HudSideState::counter_state.set(ctx, r, 0);
        } else {
            call(ctx, func_0030E810, ra, e, t);
        }
    }
    if (state == 1 || state == 2) {
        hud_owner_call(ctx, e, HudSlot::x, ra);
        // Each result has to be taken before the next call, which returns its own in the same
        // place.
        f32 x = ret_f_of(ctx);
        hud_owner_call(ctx, e, HudSlot::y, ra);
        f32 y = ret_f_of(ctx);
        hud_owner_call(ctx, e, HudSlot::depth, ra);
        f32 z = ret_f_of(ctx);
        Frame f(ctx, 0x10);
        u32 at = f.at(0);
        // A quarter of the remaining way each step, so the slide slows as it nears: from 0 towards
        // 100 it goes to 25, then 43.75. The y and depth are passed back unchanged because the
        // call takes a whole point.
        st_f(ctx, at, fadd(x, fmul(0.25f, fsub(ld_f(ctx, hud_bars_counter_target + 4 * s), x))));
        st_f(ctx, at + 4, y);
        st_f(ctx, at + 8, z);
        st_f(ctx, at + 12, 1.0f);
        call(ctx, func_0030E910, ra, e, at);
    }
    if (HudSideState::flash.get(ctx, r) != 0) {
        // The flash time counts animation frames, a third of one for each unit of dt; at dt = 1
        // the eight frames are over at the 25th step.
        f32 t = fadd(HudSideState::flash_time.get(ctx, r), fmul(dt, 0.33f));
        HudSideState::flash_time.set(ctx, r, t);
        s32 m = cvt_w_s(t);
        if (m >= 8) {
            hud_owner_call(ctx, e, HudSlot::hide, ra, 1u, 3u);
            HudSideState::flash.set(ctx, r, 0);
        } else {
            hud_owner_call(ctx, e, HudSlot::hide, ra, 0u, 3u);
            // Frames 36 to 43 in turn on sprite 3 of the counter element.
            call(ctx, func_0030F550, ra, e, (u32)(36 + m), 3u, 0u);
        }
    }
}

// The order matters: both sides set their pulses and positions first, then the 19 elements step
// with those values, and the flares step last so that one that finishes can be deleted in the same
// frame.
GUEST_FUNCTION_EU(0x0031B9D0, 0x930, func_0031B9D0) {
    u32 hud = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    f32 rates[5];
    for (u32 i = 0; i < 5; ++i) rates[i] = fmul(dt, hud_bars_rates[i]);  // no poll: five rates
    if (!hud_has_table(ctx, hud, "the frame update")) return;
    // The call is made only while a refresh is wanted. A non-zero result leaves the flag set, so
    // the next frame tries again.
    if (BattleHud::portrait_refresh.get(ctx, hud) != 0 && call(ctx, func_0031CF50, self, hud) == 0) {
        for (u32 s = 0; s < 2; ++s) {  // no poll: two sides
            u32 e = hud_element(ctx, hud, (s32)s, 4);
            call(ctx, func_0030F550, self, e, 2u, 0u, 0u);
            call(ctx, func_0030F310, self, e, 0u);
            // Sprite 0 takes frame 2 on both sides, while sprite 1 takes the frame numbered like
            // its side, 0 or 1.
            call(ctx, func_0030F550, self, e, s, 1u, 0u);
            call(ctx, func_0030F310, self, e, 1u);
            if (s == 1) {
                u32 frame = SpriteRecord::frame.get(ctx, hud_sprite(ctx, e, 0));
                // Side 1 is set left of -76 by the halfword at +52 of the frame: 64 there gives
                // -140.
                hud_sprite_call(ctx, e, 0, HudSlot::sprite_x, self, fsub(-76.0f, cvt_s_w((s32)ld<u16>(ctx, frame + 52))));
            }
            hud_owner_call(ctx, e, HudSlot::apply, self);
        }
        BattleHud::portrait_refresh.set(ctx, hud, 0);
    }
    hud_bars_side(ctx, hud, 0, dt, rates, self);
    hud_bars_side(ctx, hud, 1, dt, rates, self);
    for (u32 i = 0; i < 19; ++i) {
        poll(ctx);
        hud_owner_call(ctx, BattleHud::elements.get(ctx, hud) + BattleHud::element_size * i, HudSlot::step, self, dt);
    }
    for (u32 s = 0; s < 2; ++s) {  // no poll: two flares
        // The two flare pointers lie side by side from flare0; zero means the side has no flare.
        u32 fl = BattleHud::flare0.get(ctx, hud + 4 * s);
        if (fl == 0) continue;
        hud_owner_call(ctx, fl, HudSlot::step, self, dt);
        if (ld<u32>(ctx, fl + 160) == hud_bars_flare_done) {
            hud_owner_call(ctx, fl, HudSlot::release, self, 1u);
            // Cleared with the release, so that flare_of builds a new flare next time instead of
            // using the deleted one.
            BattleHud::flare0.set(ctx, hud + 4 * s, 0);
        }
    }
}

}  // namespace guest
