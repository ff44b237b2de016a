// The HUD's side flare: a sprite owner of 34 additive sprites that plays the rays (eight turning,
// fading ray groups around two growing glows) or the burst (a glow and a ring that swell and
// fade while 28 sparks fly outward along curves), then finishes and is deleted by the HUD.
#include "guest/modes_a/battle_hud.h"
#include "guest/frame_core/angle.h"

namespace guest {

namespace HudFlare {
// 8 bytes each, so they end at +228, where the timers start.
constexpr u32 holders = 164;  // eight AngleHolders {f32 angle, class table}
// The two effects share these bytes, so a value from one means nothing to the other, and each
// set-up writes its own before the first step reads them.
constexpr u32 timers = 228;   // rays: eight group timers; burst: +228 glow, +232 ring
constexpr Field<f32, 228> glow_scale;
constexpr Field<f32, 232> ring_scale;
constexpr Field<f32, 260> rays_glow;
constexpr Field<u32, 264> side;
// A request, not a state: it is set from outside by func_0031AF80 and taken by the flare's next
// step.
constexpr Field<u8, 268> stop;
// One curve for each sprite keeps the index the same for both, though only the sparks, 6 to 33,
// use theirs.
constexpr Field<u32, 272> curves;  // 34 KeyframeCurves
constexpr Field<u32, 160> state;
constexpr u32 size = 276;
constexpr u32 vt_flare = 0x004DE500;
// An effect's first value asks for its set-up, the next means it is running. Either way it goes on
// through finishing and finishing_wait to done, which func_0031B9D0 looks for before it deletes
// the flare.
constexpr u32 idle = 0, rays = 0x100, rays_running = 0x101, burst = 0x200, burst_running = 0x201, finishing = 0xFF00,
              finishing_wait = 0xFF01, done = 0xFFFF;
}  // namespace HudFlare

namespace {
constexpr u32 flare_records = 0x00412300, flare_colours = 0x0053BE40, flare_right_x = 0x004FFF00;  // gp-30832
// Each is a list of signed element ids that ends with a negative one.
constexpr u32 flare_groups[] = {0x00413A00, 0x00413A10};  // the sides' slide groups
// 16-byte rows by element id, with x, y and depth as floats at +4, +8 and +12.
constexpr u32 flare_layout = 0x00413890;
constexpr f32 flare_pi = 3.1415927f, flare_two_pi = 6.2831855f;
constexpr u32 flare_curve_size = 80;
// Sprite slots used beyond the HUD's own.
constexpr u32 flare_sprite_owner_word = 48, flare_sprite_red = 72, flare_sprite_green = 76, flare_sprite_blue = 80,
              flare_sprite_fade = 84, flare_sprite_get_fade = 120, flare_sprite_y = 128, flare_sprite_depth = 132;
}  // namespace

GUEST_DECLARE2(func_0030FEE0, 0x0030FEE0, 0x00314D20);  // SpriteOwner constructor
GUEST_DECLARE2(func_0030FCB0, 0x0030FCB0, 0x00314BA0);  // sprite owner set-up
GUEST_DECLARE(func_00139590);  // the SystemObject
GUEST_DECLARE_EU(func_001F1A80);  // KeyframeCurve constructor
GUEST_DECLARE_EU(func_001F1A30);  // KeyframeCurve destructor
GUEST_DECLARE_EU(func_0030FB30);  // sprite owner step
GUEST_DECLARE_EU(func_0030FBE0);  // sprite owner release
GUEST_DECLARE_EU(func_0030E420);  // frame run
GUEST_DECLARE_EU(func_0030E320);  // blend run
GUEST_DECLARE_EU(func_0030E2A0);  // hide run
GUEST_DECLARE_EU(func_0030DE20);  // colour run
GUEST_DECLARE_EU(func_0030E070);  // slot +196 run
GUEST_DECLARE_EU(func_0030E110);  // rotation run
GUEST_DECLARE_EU(func_0030DFD0);  // scale run
GUEST_DECLARE_EU(func_0030DF30);  // fade run
GUEST_DECLARE2(func_0014E930, 0x0014E930, 0x0014EB40);  // additive blending
GUEST_DECLARE_EU(func_001F1E00);  // curve reset
GUEST_DECLARE_EU(func_001F1AB0);  // curve step
GUEST_DECLARE_EU(func_002267C0);  // curve target
GUEST_DECLARE_EU(func_002267B0);  // curve elapsed
GUEST_DECLARE_EU(func_002267A0);  // curve duration
GUEST_DECLARE_EU(func_00226750);  // set a bit
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entry state
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's MT19937 generator
GUEST_DECLARE(sinf, 0x0011F6F0);
GUEST_DECLARE_JP(cosf, 0x0011F450);
GUEST_DECLARE(fmodf, 0x0011F8C8);

static f32 flare_call_f(GuestContext* ctx) { return ret_f_of(ctx); }

// Brings an angle back into -pi to pi. The two directions need their own branch because fmodf
// keeps the sign of its first argument: 4.0 becomes 7.14, then 0.86, then -2.28, and -4.0 ends at
// 2.28.
static f32 flare_wrap(GuestContext* ctx, f32 w, u32 ra) {
    if (w > flare_pi) {
        call(ctx, fmodf, ra, fadd(w, flare_pi), flare_two_pi);
        return fsub(flare_call_f(ctx), flare_pi);
    }
    if (w < -flare_pi) {
        call(ctx, fmodf, ra, fsub(w, flare_pi), flare_two_pi);
        return fadd(flare_call_f(ctx), flare_pi);
    }
    return w;
}

static u32 flare_random(GuestContext* ctx, u32 ra) { return call(ctx, func_00194460, ra); }
// One of seven colours, 16 bytes apart. Each call takes a number from the game's shared generator,
// so adding, dropping or reordering calls changes every random number after it.
static u32 flare_colour(GuestContext* ctx, u32 ra) { return flare_colours + 16 * remu32(flare_random(ctx, ra), 7); }
static u32 flare_holder(u32 flare, u32 i) { return flare + HudFlare::holders + 8 * i; }
static u32 flare_curve(GuestContext* ctx, u32 flare, u32 i) { return HudFlare::curves.get(ctx, flare) + flare_curve_size * i; }

// A flare for the side: 34 sprites from the record table at y = 416.0, and their curves.
GUEST_FUNCTION_EU(0x0031ACD0, 0x2B0, func_0031ACD0) {
    u32 hud = arg<0>(ctx), side = arg<1>(ctx);
    u32 flare = call(ctx, func_00100670, self, HudFlare::size);
    if (flare == 0) fatal(ctx, "func_0031ACD0: no memory for the %u-byte HUD flare", HudFlare::size);
    call(ctx, func_0030FEE0, self, flare);
    // Set after the base constructor has run, so that the flare's own table is the one that stays.
    SpriteOwner::vtable.set(ctx, flare, HudFlare::vt_flare);
    // The class table has to be in place before flare_rays_setup sets an angle through it.
    for (u32 i = 0; i < 8; ++i) {  // no poll: eight holders
        st<u32>(ctx, flare_holder(flare, i), 0);
        st<u32>(ctx, flare_holder(flare, i) + 4, Angle::vt_angle);
    }
    SpriteOwner::word156.set(ctx, flare, 0);
    // Idle until the sprites and curves exist; the step returns at once in this state.
    HudFlare::state.set(ctx, flare, 0);
    BattleHud::flare0.set(ctx, hud + 4 * side, flare);
    u32 frames = ld<u32>(ctx, ld<u32>(ctx, call(ctx, func_00139590, self)) + 48);
    call(ctx, func_0030FCB0, self, flare, frames, flare_records, 0u, 34u, 0.0f);
    // 34 x 80 + 16 = 2736. The pointer kept below is the one the array call returns, not the start
    // of the block.
    u32 bytes = 34 * flare_curve_size + 16;
    u32 block = call(ctx, func_00100530, self, bytes);
    if (block == 0) fatal(ctx, "func_0031ACD0: no memory for the %u-byte curve array of the HUD flare", bytes);
    HudFlare::curves.set(ctx, flare, call(ctx, func_00102580, self, block, 0x001F1A80u, 0x001F1A30u, flare_curve_size, 34u));
    HudFlare::side.set(ctx, flare, side);
    HudFlare::stop.set(ctx, flare, 0);
    // A new flare is ready to set up the rays at its first step, though flare_of's callers reset
    // it to the effect they want straight away.
    HudFlare::state.set(ctx, flare, HudFlare::rays);
    Frame f(ctx, 0x10);
    u32 at = f.at(0);
    // Side 0 has a fixed x, side 1 reads its own from guest memory.
    st_f(ctx, at, side == 0 ? 120.0f : ld_f(ctx, flare_right_x));
    st_f(ctx, at + 4, 416.0f);
    st_f(ctx, at + 8, 665360.0f);
    st_f(ctx, at + 12, 1.0f);
    call(ctx, func_0030E910, self, flare, at);
    hud_owner_call(ctx, flare, HudSlot::value156, self, BattleHud::value136.get(ctx, hud));
}

// Every sprite whose draw entry is not settled takes the flare's owner word; then the effect's
// state, all sprites hidden until its set-up.
static void flare_reset(GuestContext* ctx, u32 flare, u32 state, u32 ra) {
    s32 n = SpriteOwner::count.get(ctx, flare);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 s = hud_sprite(ctx, flare, (u32)i);
        if (call(ctx, func_001419B0, ra, ld<u32>(ctx, s + 12)) != 1)
            hud_sprite_call(ctx, flare, (u32)i, flare_sprite_owner_word, ra, SpriteOwner::word156.get(ctx, flare));
    }
    hud_owner_call(ctx, flare, HudSlot::hide, ra, (u32)ld<u8>(ctx, SpriteOwner::visibility.get(ctx, flare)), 0xFFFFFFFFu);
    // This replaces whatever effect was running, and the next step begins with the new one's
    // set-up.
    HudFlare::state.set(ctx, flare, state);
    // The index 0xFFFFFFFF addresses the whole flare instead of one sprite.
    hud_owner_call(ctx, flare, HudSlot::hide, ra, 1u, 0xFFFFFFFFu);
    // A stop left over from the effect before would end the new one at its first step.
    HudFlare::stop.set(ctx, flare, 0);
}

// Reuses the side's flare or builds one. The pointer is read again after the build because
// func_0031ACD0 leaves it in the HUD and returns nothing.
static u32 flare_of(GuestContext* ctx, u32 hud, u32 side, u32 ra) {
    u32 fl = BattleHud::flare0.get(ctx, hud + 4 * side);
    if (fl == 0) {
        call(ctx, func_0031ACD0, ra, hud, side);
        fl = BattleHud::flare0.get(ctx, hud + 4 * side);
    }
    return fl;
}

// Starts the rays, from the beginning if they already run. Flare state 1 lets the gauge pulses in
// hud_bars_side go on, unlike the burst's 2.
GUEST_FUNCTION_EU(0x0031B2D0, 0x120, func_0031B2D0) {
    u32 hud = arg<0>(ctx), s = arg<1>(ctx) & 0xFFFF;
    flare_reset(ctx, flare_of(ctx, hud, s, self), HudFlare::rays, self);
    HudSideState::flare_state.set(ctx, hud_side(hud, s), 1);
}

// Mode 0 stops the side's flare and brings its group home; any other starts the burst with the
// side's group put off-screen at once.
GUEST_FUNCTION_EU(0x0031AF80, 0x350, func_0031AF80) {
    u32 hud = arg<0>(ctx), s = arg<1>(ctx) & 0xFFFF, mode = arg<2>(ctx);
    u32 r = hud_side(hud, s);
    u32 list = flare_groups[s == 0 ? 0 : 1];
    // Guards only the moves of the group; the flare and its state change either way.
    bool table = hud_has_table(ctx, hud, "a flare's group move");
    if (mode == 0) {
        // With no flare there is nothing to stop. Otherwise the flare sees the request at its next
        // step and goes on to finish by itself.
        if (u32 fl = BattleHud::flare0.get(ctx, hud + 4 * s)) HudFlare::stop.set(ctx, fl, 1);
        HudSideState::flare_state.set(ctx, r, 0);
        // Without the table the loop is not entered at all, and the list is not read.
        for (u32 n = 0; table; ++n) {
            poll(ctx);
            s32 id = ld<s32>(ctx, list + 4 * n);
            if (id < 0) break;
            u32 row = flare_layout + 16 * (u32)id;
            hud_owner_call(ctx, BattleHud::elements.get(ctx, hud) + BattleHud::element_size * (u32)id, HudSlot::move_to,
                           self, ld_f(ctx, row + 4), ld_f(ctx, row + 8), 30.0f);
        }
        return;
    }
    HudSideState::flare_state.set(ctx, r, 2);
    Frame f(ctx, 0x10);
    u32 at = f.at(0);
    for (u32 n = 0; table; ++n) {
        poll(ctx);
        s32 id = ld<s32>(ctx, list + 4 * n);
        if (id < 0) break;
        u32 row = flare_layout + 16 * (u32)id;
        // Side 0 leaves to the left and side 1 to the right: an element whose home x is 100 goes
        // to -156 or 356. Mode 0 later sends it back to the same row.
        st_f(ctx, at, fadd(ld_f(ctx, row + 4), s == 0 ? -256.0f : 256.0f));
        st_f(ctx, at + 4, fadd(ld_f(ctx, row + 8), 256.0f));
        st_f(ctx, at + 8, ld_f(ctx, row + 12));
        st_f(ctx, at + 12, 1.0f);
        call(ctx, func_0030E910, self, BattleHud::elements.get(ctx, hud) + BattleHud::element_size * (u32)id, at);
    }
    flare_reset(ctx, flare_of(ctx, hud, s, self), HudFlare::burst, self);
}

// A glow sprite: its frame at the flare's centre, in front, fully faded in, additive.
static void flare_glow(GuestContext* ctx, u32 flare, u32 i, u32 frame, f32 depth, f32 scale, u32 ra) {
    // Used for both glows of either effect. The rays pass scale 0 and grow them from nothing; the
    // burst starts at 1.
    call(ctx, func_0030F550, ra, flare, frame, i, 1u);
    hud_sprite_call(ctx, flare, i, HudSlot::sprite_x, ra, -8.0f);
    hud_sprite_call(ctx, flare, i, flare_sprite_y, ra, -8.0f);
    hud_sprite_call(ctx, flare, i, flare_sprite_depth, ra, depth);
    hud_sprite_call(ctx, flare, i, flare_sprite_fade, ra, 1.0f);
    hud_sprite_call(ctx, flare, i, HudSlot::sprite_scale, ra, scale, scale);
    call(ctx, func_0014E930, ra, hud_sprite(ctx, flare, i));
}

// One draw colours all four sprites of group i, so a ray group never mixes colours.
static void flare_group_colour(GuestContext* ctx, u32 flare, u32 i, u32 ra) {
    u32 c = flare_colour(ctx, ra);
    call(ctx, func_0030DE20, ra, flare, 4 * i, 4u, ld_f(ctx, c), ld_f(ctx, c + 4), ld_f(ctx, c + 8));
}
// One draw for a single sprite, whose channels are set one by one.
static void flare_sprite_colour(GuestContext* ctx, u32 flare, u32 i, u32 ra) {
    u32 c = flare_colour(ctx, ra);
    hud_sprite_call(ctx, flare, i, flare_sprite_red, ra, ld_f(ctx, c));
    hud_sprite_call(ctx, flare, i, flare_sprite_green, ra, ld_f(ctx, c + 4));
    hud_sprite_call(ctx, flare, i, flare_sprite_blue, ra, ld_f(ctx, c + 8));
}

// Prepares eight groups of four sprites, 0 to 31, and the glows 32 and 33. The step falls through
// to flare_rays in the same call, so nothing is left in this raw state for a frame.
static void flare_rays_setup(GuestContext* ctx, u32 flare, u32 ra) {
    for (u32 i = 0; i < 8; ++i) {
        poll(ctx);
        call(ctx, func_0030E420, ra, flare, 4 * i, 5u, 0u);
        call(ctx, func_0030E320, ra, flare, 4 * i, 4u, 1u);
        call(ctx, func_0030E2A0, ra, flare, 4 * i, 4u, 0u);
        // Groups stand a fifth of a turn apart: i = 3 gives 3.77, wrapped to -2.51, and groups 5
        // to 7 share the directions of 0 to 2.
        f32 angle = flare_wrap(ctx, fdiv(fmul(cvt_s_w((s32)i), flare_two_pi), 5.0f), ra);
        vcall(ctx, flare_holder(flare, i), 4, 12, ra, angle);
        // Staggers the groups. One stays hidden while its timer is at 5.0 or more, so each starts
        // 1.25 later on the timer, or 10 units of dt, than the one before.
        st_f(ctx, flare + HudFlare::timers + 4 * i, fadd(5.0f, fmul(1.25f, cvt_s_w((s32)i))));
        flare_group_colour(ctx, flare, i, ra);
    }
    flare_glow(ctx, flare, 32, 9, 100000.0f, 0.0f, ra);
    hud_owner_call(ctx, flare, HudSlot::hide, ra, 0u, 32u);
    flare_glow(ctx, flare, 33, 10, 100001.0f, 0.0f, ra);
    HudFlare::rays_glow.set(ctx, flare, 0.0f);
    hud_owner_call(ctx, flare, HudSlot::hide, ra, 0u, 33u);
    // Shows the whole flare; flare_rays then hides the groups that have not started yet.
    hud_owner_call(ctx, flare, HudSlot::hide, ra, 0u, 0xFFFFFFFFu);
    HudFlare::state.set(ctx, flare, HudFlare::rays_running);
}

static void flare_rays(GuestContext* ctx, u32 flare, f32 dt, u32 ra) {
    bool left = HudFlare::side.get(ctx, flare) == 0;
    for (u32 i = 0; i < 8; ++i) {
        poll(ctx);
        u32 at = flare + HudFlare::timers + 4 * i;
        call(ctx, func_0030E070, ra, flare, 4 * i, 4u, 0.0f, 0.0f);
        // A cycle runs from 5.0 down to 0 and takes 40 units of dt.
        f32 t = fsub(ld_f(ctx, at), fdiv(dt, 8.0f));
        if (t < 0.0f) {
            // Adding a cycle instead of setting 5.0 keeps the overshoot, so the groups stay evenly
            // spaced. The group comes back in a new colour.
            t = fadd(t, 5.0f);
            flare_group_colour(ctx, flare, i, ra);
        }
        st_f(ctx, at, t);
        // Rises from 0 to 1 as the timer falls; it is 0 or less for a group still waiting.
        f32 p = fsub(1.0f, fdiv(t, 5.0f));
        vcall(ctx, flare_holder(flare, i), 4, 8, ra);
        // A full turn in 90 units of dt, 4 degrees each. Waiting groups turn too, since this comes
        // before they are skipped.
        f32 angle = flare_wrap(ctx, fsub(ret_f_of(ctx), fdiv(fmul(dt, flare_two_pi), 90.0f)), ra);
        vcall(ctx, flare_holder(flare, i), 4, 12, ra, angle);
        if (p <= 0.0f) {
            call(ctx, func_0030E2A0, ra, flare, 4 * i, 4u, 1u);
            continue;
        }
        // The two sides turn in opposite directions.
        call(ctx, func_0030E110, ra, flare, 4 * i, 4u, left ? fneg(angle) : angle);
        // The rays shrink as they fade in: at t = 2 the scale is 2 by 0.5 and the fade 0.6.
        call(ctx, func_0030DFD0, ra, flare, 4 * i, 4u, t, fmul(0.25f, t));
        call(ctx, func_0030DF30, ra, flare, 4 * i, 4u, p);
        call(ctx, func_0030E2A0, ra, flare, 4 * i, 4u, 0u);
    }
    // Glow 32 changes colour at every step; glow 33 keeps its own.
    flare_sprite_colour(ctx, flare, 32, ra);
    // Both glows reach their limit of 6 after 90 units of dt and stay there.
    f32 g = fadd(HudFlare::rays_glow.get(ctx, flare), fdiv(fmul(dt, 6.0f), 90.0f));
    if (g > 6.0f) g = 6.0f;
    HudFlare::rays_glow.set(ctx, flare, g);
    hud_sprite_call(ctx, flare, 32, HudSlot::sprite_scale, ra, g, g);
    hud_sprite_call(ctx, flare, 33, HudSlot::sprite_scale, ra, g, g);
}

// A spark sprite centred on its curve's current point.
static void flare_centre(GuestContext* ctx, u32 flare, u32 i, u32 ra) {
    // Sprites are placed by their corner, so half the size comes off: a spark of 24 on the point
    // (50, 20) goes to (38, 8). The size is asked for each time because every spark has its own.
    u32 curve = flare_curve(ctx, flare, i);
    hud_sprite_call(ctx, flare, i, HudSlot::sprite_get_width, ra);
    f32 w = ret_f_of(ctx);
    hud_sprite_call(ctx, flare, i, HudSlot::sprite_get_height, ra);
    f32 h = ret_f_of(ctx);
    hud_sprite_call(ctx, flare, i, HudSlot::sprite_x, ra, fsub(ld_f(ctx, curve + 16), fmul(0.5f, w)));
    hud_sprite_call(ctx, flare, i, flare_sprite_y, ra, fsub(ld_f(ctx, curve + 20), fmul(0.5f, h)));
}

static void flare_burst_setup(GuestContext* ctx, u32 flare, u32 ra) {
    // The same 34 sprites may still carry the colours of the rays.
    call(ctx, func_0030DE20, ra, flare, 0u, 34u, 1.0f, 1.0f, 1.0f);
    call(ctx, func_0030E2A0, ra, flare, 0u, 34u, 0u);
    flare_glow(ctx, flare, 0, 9, 100000.0f, 1.0f, ra);
    flare_glow(ctx, flare, 1, 10, 100001.0f, 1.0f, ra);
    HudFlare::glow_scale.set(ctx, flare, 1.0f);
    call(ctx, func_0030E2A0, ra, flare, 0u, 2u, 1u);
    call(ctx, func_0030E420, ra, flare, 2u, 8u, 2u);
    call(ctx, func_0030E110, ra, flare, 2u, 4u, 0.0f);
    call(ctx, func_0030DE20, ra, flare, 2u, 4u, 0.75f, 1.0f, 1.0f);
    call(ctx, func_0030DF30, ra, flare, 2u, 4u, 1.0f);
    // The ring starts at a negative scale and passes through 0 on its way up; flare_burst fades it
    // by its distance from 0.
    HudFlare::ring_scale.set(ctx, flare, -2.0f);
    for (u32 i = 6; i < 34; ++i) {
        poll(ctx);
        call(ctx, func_0030F550, ra, flare, 17u, i, 1u);
        // A square of 16 to 32, in whole pixels.
        f32 size = cvt_s_w((s32)(remu32(flare_random(ctx, ra), 17) + 16));
        hud_sprite_call(ctx, flare, i, HudSlot::sprite_width, ra, size);
        hud_sprite_call(ctx, flare, i, HudSlot::sprite_height, ra, size);
        u32 curve = flare_curve(ctx, flare, i);
        // The curve may hold an earlier burst, so it is reset before its points are written.
        call(ctx, func_001F1E00, ra, curve);
        st<u16>(ctx, curve + 2, 2);
        // A direction in tenths of a degree, from 0 up to just under a full turn.
        f32 a = fdiv(fmul(cvt_s_w((s32)remu32(flare_random(ctx, ra), 3600)), flare_two_pi), 3600.0f);
        // A distance of 1 to 15, which sets the start, the reach and the tilt of the spark.
        f32 d = cvt_s_w((s32)(remu32(flare_random(ctx, ra), 15) + 1));
        call(ctx, cosf, ra, a);
        // Taken before sinf is called, which returns its result in the same place.
        f32 c = ret_f_of(ctx);
        call(ctx, sinf, ra, a);
        f32 s = ret_f_of(ctx);
        st_f(ctx, curve + 16, fmul(d, c));
        st_f(ctx, curve + 20, fmul(d, s));
        // The target lies in the same direction, 25 times as far: d = 4 runs from 4 to 100. All
        // sparks have the same duration, so those that start further out fly faster.
        call(ctx, func_002267C0, ra, curve, fmul(fmul(25.0f, d), c), fmul(fmul(25.0f, d), s));
        call(ctx, func_002267B0, ra, curve, 0.0f);
        // As long as the fade in flare_burst, which loses 1/60 for each unit of dt.
        call(ctx, func_002267A0, ra, curve, 60.0f);
        call(ctx, func_00226750, ra, curve, 1u);
        // Needs both the size and the start point set above.
        flare_centre(ctx, flare, i, ra);
        // The tilt is d in degrees, 1 to 15, turned into radians.
        SpriteRecord::angle.set(ctx, hud_sprite(ctx, flare, i), fdiv(fmul(d, flare_pi), 180.0f));
        hud_sprite_call(ctx, flare, i, HudSlot::sprite_scale, ra, 1.0f, 1.0f);
        call(ctx, func_0014E930, ra, hud_sprite(ctx, flare, i));
    }
    // Only now is the flare shown, with the two glows that were hidden above.
    hud_owner_call(ctx, flare, HudSlot::hide, ra, 0u, 0xFFFFFFFFu);
    HudFlare::state.set(ctx, flare, HudFlare::burst_running);
}

static void flare_burst(GuestContext* ctx, u32 flare, f32 dt, u32 ra) {
    // From 1 at the start to about 31 when the fade ends after 60 units of dt.
    f32 g = fadd(HudFlare::glow_scale.get(ctx, flare), fmul(0.5f, dt));
    HudFlare::glow_scale.set(ctx, flare, g);
    hud_sprite_call(ctx, flare, 0, HudSlot::sprite_scale, ra, g, g);
    hud_sprite_call(ctx, flare, 1, HudSlot::sprite_scale, ra, g, g);
    hud_sprite_call(ctx, flare, 0, flare_sprite_get_fade, ra);
    // The fade is kept nowhere but in sprite 0, which flare_glow set to 1.0; changing that
    // sprite's fade elsewhere would change the length of the burst.
    f32 fade = fsub(ret_f_of(ctx), fdiv(dt, 60.0f));
    if (fade <= 0.0f) {
        fade = 0.0f;
        // The rest of this step still runs, so the sprites end fully faded.
        HudFlare::state.set(ctx, flare, HudFlare::finishing);
    }
    call(ctx, func_0030DF30, ra, flare, 0u, 2u, fade);
    flare_sprite_colour(ctx, flare, 0, ra);
    for (u32 i = 6; i < 34; ++i) {
        poll(ctx);
        // The curve moves first, so the spark is centred on this frame's point.
        call(ctx, func_001F1AB0, ra, flare_curve(ctx, flare, i), dt);
        flare_centre(ctx, flare, i, ra);
        hud_sprite_call(ctx, flare, i, flare_sprite_fade, ra, fade);
    }
    f32 ring = HudFlare::ring_scale.get(ctx, flare);
    // Covers 1/24 of the way to 7 for each unit of dt: from -2 at dt = 1 it goes to -1.625, then
    // ever more slowly.
    ring = fadd(ring, fdiv(fmul(fsub(7.0f, ring), dt), 24.0f));
    HudFlare::ring_scale.set(ctx, flare, ring);
    call(ctx, func_0030DFD0, ra, flare, 2u, 4u, ring, ring);
    // Strongest as the ring passes through 0: -2 gives 0.6, 0 gives 1 and 5 gives 0. The ring
    // grows on towards 7, so the result is kept from going negative below.
    f32 ring_fade = fsub(1.0f, fdiv(fabs_(ring), 5.0f));
    call(ctx, func_0030DF30, ra, flare, 2u, 4u, ring_fade < 0.0f ? 0.0f : ring_fade);
}

// The flare's step, driven by its state. A set-up falls through to its running case, so an effect
// is prepared and drawn in one call, while a stop or a finished burst hands over to the finishing
// cases at the next.
GUEST_FUNCTION_EU(0x0031D4F0, 0xF30, func_0031D4F0) {
    u32 flare = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 state = HudFlare::state.get(ctx, flare);
    // An idle flare skips the base step at the end as well.
    if (state == HudFlare::idle) return;
    switch (state) {
    case HudFlare::finishing:
        hud_owner_call(ctx, flare, HudSlot::value160, self);
        HudFlare::state.set(ctx, flare, HudFlare::finishing_wait);
        // The finished test below is thus made in this step too, then again each frame until it
        // succeeds.
        [[fallthrough]];
    case HudFlare::finishing_wait:
        if (hud_owner_call(ctx, flare, HudSlot::finished, self) != 0) {
            hud_owner_call(ctx, flare, 12, self);
            // func_0031B9D0 reads this word right after the step and deletes the flare in the same
            // frame.
            HudFlare::state.set(ctx, flare, HudFlare::done);
        }
        break;
    case HudFlare::rays:
        flare_rays_setup(ctx, flare, self);
        [[fallthrough]];
    case HudFlare::rays_running:
        // Tested after any set-up, so a stop that arrives before the first step still finds
        // prepared sprites. It is cleared once taken.
        if (HudFlare::stop.get(ctx, flare) != 0) {
            HudFlare::state.set(ctx, flare, HudFlare::finishing);
            HudFlare::stop.set(ctx, flare, 0);
        } else {
            flare_rays(ctx, flare, dt, self);
        }
        break;
    case HudFlare::burst:
        flare_burst_setup(ctx, flare, self);
        [[fallthrough]];
    case HudFlare::burst_running:
        if (HudFlare::stop.get(ctx, flare) != 0) {
            HudFlare::state.set(ctx, flare, HudFlare::finishing);
            HudFlare::stop.set(ctx, flare, 0);
        } else {
            flare_burst(ctx, flare, dt, self);
        }
        break;
    default:
        break;
    }
    // The base step follows in every state but idle, so the sprites go on being stepped while the
    // flare finishes.
    call(ctx, func_0030FB30, self, flare, dt);
}

// The release hook: harmless a second time.
GUEST_FUNCTION_EU(0x0031E420, 0x40, func_0031E420) {
    u32 flare = arg<0>(ctx);
    call(ctx, func_0030FBE0, self, flare);
    // The curves belong to the flare and not to the base, so they are freed here.
    if (u32 curves = HudFlare::curves.get(ctx, flare)) call(ctx, func_001022C0, self, curves, 1u);
    // The zero makes the test above skip the free when the hook runs again, as it does when the
    // flare is deleted after finishing.
    HudFlare::curves.set(ctx, flare, 0);
}

GUEST_FUNCTION_EU(0x00319EC0, 0x90, func_00319EC0) {
    u32 flare = arg<0>(ctx), flags = arg<1>(ctx);
    if (flare == 0) return ret(ctx, 0);
    // The table decides which hook slot 12 reaches: first the flare's own, then, with the base
    // table set, the base's.
    SpriteOwner::vtable.set(ctx, flare, HudFlare::vt_flare);
    hud_owner_call(ctx, flare, 12, self);
    SpriteOwner::vtable.set(ctx, flare, SpriteOwner::vt_owner);
    hud_owner_call(ctx, flare, 12, self);
    // Only the low 16 bits count, as a signed number: 1 also frees the memory, while 0 or a
    // negative value only takes the flare down.
    if ((s16)flags > 0) call(ctx, func_001004B0, self, flare);
    ret(ctx, flare);
}

}  // namespace guest
