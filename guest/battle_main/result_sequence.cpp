// The result sequence after a knock-out (its clock, the repeating sound and the camera
// element's fade-in), the pending sound setters and the white screen fade.
#include "guest/battle_main/battle_main.h"
#include "guest/object_lists/screen_fade.h"

namespace guest {

// Maps a level of 0.0 to 1.0 onto the volume range 0 to 127.
static s32 result_volume(f32 v) { return cvt_w_s(fmul(127.0f, v)); }

// Advances the sequence by one frame step and returns 1 once the clock has passed t1, otherwise 0.
// All four limits are scaled by the same result_rate, so their proportions hold when it changes.
GUEST_FUNCTION_EU(0x002F5D20, 0x240, func_002F5D20) {
    u32 b = arg<0>(ctx);
    f32 k0 = ld_f(ctx, result_rate);
    f32 t1 = fmul(ld_f(ctx, 0x004B7930), k0), t2 = fmul(ld_f(ctx, 0x004B7950), k0);
    f32 t3 = fmul(ld_f(ctx, 0x004B7938), k0), t4 = fmul(ld_f(ctx, 0x004B7940), k0);
    f32 step = BattleState::frame_step.get(ctx, b);
    BattleState::result_clock.set(ctx, b, fadd(BattleState::result_clock.get(ctx, b), step));
    f32 clock = BattleState::result_clock.get(ctx, b);
    // The call that passes the limit neither plays a sound nor updates the fade. A clock exactly
    // equal to t1 still does both.
    if (clock > t1) return ret(ctx, 1);
    BattleState::repeat_clock.set(ctx, b, fadd(BattleState::repeat_clock.get(ctx, b), step));
    if (BattleState::repeat_clock.get(ctx, b) > t2) {
        // Subtracting the period keeps the overshoot, so the repeats do not drift: with a period
        // of 20, a clock of 20.5 goes on from 0.5. At most one repeat is played per call.
        BattleState::repeat_clock.set(ctx, b, fsub(BattleState::repeat_clock.get(ctx, b), t2));
        // The level falls in a straight line from 1.0 at the start to 0.5 at t1; halfway through
        // it is 0.75.
        f32 v = fadd(0.5f, fmul(0.5f, fsub(1.0f, fdiv(clock, t1))));
        s32 volume = result_volume(v);
        u32 f = BattleState::sound_fighter.get(ctx, b), n = BattleState::sound_fighter_number.get(ctx, b);
        if (f != 0 && n != 0 && Fighter::sound_bank.get(ctx, f) != 0)
            call(ctx, func_001B5FF0, self, Fighter::sound_bank.get(ctx, f), n, volume, 64u);
        u32 own = BattleState::sound_number.get(ctx, b);
        if (own != 0) call(ctx, func_001B5FF0, self, BattleState::sound_bank.get(ctx, b), own, volume, 64u);
    }
    if (clock >= t3 || clock >= t4) {
        f32 a = ld_f(ctx, 0x004B7948);
        // Alpha rises from 0 at t3 to a at t4, and midway it is half of a. Testing t4 first also
        // guards the division: it is reached only with t3 <= clock < t4, so the divisor is above
        // zero.
        f32 alpha = clock >= t4 ? a : fdiv(fmul(a, fsub(clock, t3)), fsub(t4, t3));
        u32 holder = BattleState::camera_holder.get(ctx, b);
        u32 e = ScreenEffect::element.get(ctx, holder);
        call(ctx, func_00162CD0, self, e + TexturedElement::colour, alpha);
        vcall(ctx, e, Element2D::vtable.offset, 36, self);
        vcall(ctx, effect_list_root(ctx, holder), 16, 28, self, 0u);
    }
    ret(ctx, 0);
}

// Both setters below clear everything first, so setting a fighter's sound drops the battle's own
// pending sound and the other way round. func_002F5D20 reads a zero as nothing to play.
static void result_sound_clear(GuestContext* ctx, u32 b) {
    BattleState::sound_fighter.set(ctx, b, 0);
    BattleState::sound_fighter_number.set(ctx, b, 0);
    BattleState::sound_number.set(ctx, b, 0);
}

GUEST_FUNCTION_EU(0x002F5CE0, 0x20, func_002F5CE0) {
    result_sound_clear(ctx, arg<0>(ctx));
    BattleState::sound_number.set(ctx, arg<0>(ctx), arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x002F5D00, 0x20, func_002F5D00) {
    u32 b = arg<0>(ctx);
    result_sound_clear(ctx, b);
    BattleState::sound_fighter.set(ctx, b, arg<1>(ctx));
    BattleState::sound_fighter_number.set(ctx, b, arg<2>(ctx));
}

static void result_colour(GuestContext* ctx, u32 at, f32 alpha) {
    // Four floats are packed with the first in the lowest 32 bits, so alpha ends up in the last
    // word, at byte 12.
    st128(ctx, at, u128{(u64)f2u(1.0f) | ((u64)f2u(1.0f) << 32), (u64)f2u(1.0f) | ((u64)f2u(alpha) << 32)});
}

// Starts a fade from opaque white to transparent white. The caller chooses the step, and progress
// goes back to 0 so that a fade already under way begins again.
GUEST_FUNCTION_EU(0x002F5F60, 0xB0, func_002F5F60) {
    u32 b = arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    u32 holder = BattleState::fade_holder.get(ctx, b);
    u32 r = ld<u32>(ctx, holder);
    result_colour(ctx, r + ScreenFade::current_colour, 1.0f);
    st128(ctx, r + ScreenFade::start_colour, ld128(ctx, r + ScreenFade::current_colour));
    ScreenFade::progress.set(ctx, r, 0.0f);
    result_colour(ctx, r + ScreenFade::target_colour, 0.0f);
    ScreenFade::step.set(ctx, r, step);
    // A null view is passed on as 0; adding 672 to it would give a non-null address that points at
    // no view.
    u32 view = SystemObject::layout_view.get(ctx, call(ctx, func_00139590, self));
    vcall(ctx, holder, 12, 16, self, view != 0 ? view + 672 : 0u);
}

}  // namespace guest
