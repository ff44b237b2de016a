// The path fade sprite: a camera-facing sprite that fades in over a tenth of its life, holds to
// the half and fades out, moving down a fixed path in y; and the disc flash, whose element's rim
// widens from 8 to 16 units while its colour fades over the second half of its life.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

GUEST_DECLARE(sinf, 0x0011F6F0);
GUEST_DECLARE_EU(func_0018E690);  // disc element: prepare the rim for a lifetime
GUEST_DECLARE_EU(func_0018E510);  // disc element: step

namespace {
namespace PF = PathFadeSprite;
namespace DF = DiscFlash;
namespace SE = SpriteElementSlots;

// Scales a stack copy, not the stored colour at base, so each step starts from the full value and
// fades do not compound. Only the fourth float, at byte 12, is multiplied by f.
void path_colour(GuestContext* ctx, u32 obj, u32 base, f32 f, u32 ra) {
    Frame fr(ctx, 0x10);
    u32 colour = fr.at(0);
    st128(ctx, colour, ld128(ctx, base));
    st_f(ctx, colour + 12, fmul(ld_f(ctx, colour + 12), f));
    vcall(ctx, obj, 8, ParticleEmitter::slot_colour, ra, colour);
}

}  // namespace

// Returns 1 once the new age reaches the lifetime, equality included, and stores the age clamped
// to it: 1.9 plus 0.2 against a lifetime of 2 stores 2. The clamp keeps life minus age from going
// negative in the callers' fades.
u32 sprite_age_step(GuestContext* ctx, u32 obj, u32 age_at, u32 life_at, f32 dt) {
    f32 age = fadd(ld_f(ctx, obj + age_at), dt), life = ld_f(ctx, obj + life_at);
    u32 done = 0;
    if (!(age < life)) {
        age = life;
        done = 1;
    }
    st_f(ctx, obj + age_at, age);
    return done;
}

// Zeroing the element field makes a second release skip func_002A27A0, and it is what the step
// methods test before touching the element. func_001ED910 runs either way.
void sprite_part_release(GuestContext* ctx, u32 obj, u32 element_at, u32 ra) {
    if (u32 e = ld<u32>(ctx, obj + element_at)) {
        call(ctx, func_002A27A0, ra, ld<u32>(ctx, obj + 616), e);
        st<u32>(ctx, obj + element_at, 0);
    }
    call(ctx, func_001ED910, ra, obj);
}

GUEST_FUNCTION_EU(0x001D8B10, 0x140, func_001D8B10) {
    u32 obj = arg<0>(ctx);
    f32 life = arg_f<0>(ctx);
    call(ctx, func_001ED930, self, obj);
    PF::word148.set(ctx, obj, 2);
    u32 e = obj != 0 ? obj + PF::element_part : 0;
    // The element is embedded in obj, so this field holds an address inside the object itself, and
    // zero means released.
    PF::element.set(ctx, obj, e);
    Frame f(ctx, 0x20);
    u32 half = f.at(0), texels = f.at(16);
    element_vector(ctx, half, 0.5f, 0.5f, 0.5f, 0.5f);
    element_vector(ctx, texels, 1.0f, 1.0f, 1.0f, 0.5f);
    vcall(ctx, e, 0, SE::slot_colour, self, half);
    vcall(ctx, e, 0, SE::slot_texels, self, texels);
    vcall(ctx, e, 0, SE::slot_cell, self);
    call(ctx, func_002A27F0, self, PF::render_owner.get(ctx, obj), e);
    element_vector(ctx, obj + PF::colour, 1.0f, 1.0f, 1.0f, 1.0f);
    // Stretches the requested life by up to a fifth of the random value: life 2 with a draw of 0.5
    // gives 2.2. func_001D8A50 does not draw again, so a restart keeps this lifetime.
    PF::lifetime.set(ctx, obj, fadd(life, fmul(life, fmul(0.2f, random_unit(ctx, self)))));
}

GUEST_FUNCTION_EU(0x001D8880, 0x1D0, func_001D8880) {
    u32 obj = arg<0>(ctx);
    u32 done = sprite_age_step(ctx, obj, PF::age.offset, PF::lifetime.offset, arg_f<0>(ctx));
    f32 age = PF::age.get(ctx, obj), life = PF::lifetime.get(ctx, obj);
    // After a release only the colour is still set.
    if (u32 e = PF::element.get(ctx, obj)) {
        f32 u = fdiv(age, life);
        u32 row = obj + PF::path_row;
        // Starts again from the fixed base row each step, so the y offset below depends on u alone
        // and does not accumulate.
        st128(ctx, row, ld128(ctx, obj + PF::path_base));
        f32 y = ld_f(ctx, row + 4), w = PF::width.get(ctx, obj);
        // With width up to 1 the offset follows the sine of u in radians, from about +11.0 at u =
        // 0 to about -7.5 at u = 1. Wider sprites move linearly from 0 to -3.
        if (w <= 1.0f) {
            call(ctx, sinf, self, u);
            y = fsub(y, fmul(7.0f, fsub(fmul(3.14159274f, ret_f_of(ctx)), 1.57079637f)));
        } else {
            y = fsub(y, fmul(3.0f, u));
        }
        st_f(ctx, row + 4, y);
        vcall(ctx, e, 0, SE::slot_size, self, w, PF::height.get(ctx, obj));
        vcall(ctx, e, 0, SE::slot_cell, self);
    }
    // The three pieces meet at their joins. For life 2: age 0.1 gives 0.5, ages 0.2 to 1 give 1,
    // age 1.5 gives 0.5 and age 2 gives 0.
    f32 f = age < fmul(0.1f, life) ? fdiv(age, fmul(0.1f, life))
            : age <= fmul(0.5f, life) ? 1.0f
                                      : fdiv(fsub(life, age), fmul(0.5f, life));
    path_colour(ctx, obj, obj + PF::colour, f, self);
    ret(ctx, done);
}

GUEST_FUNCTION_EU(0x001D8A50, 0x80, func_001D8A50) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    PF::age.set(ctx, obj, 0.0f);
    // Factor 0 matches the start of the fade-in, so a restart in mid-life does not keep the old
    // opacity until the next step.
    path_colour(ctx, obj, obj + PF::colour, 0.0f, self);
    call(ctx, func_001ED6F0, self, obj, a1, a2);
}

GUEST_FUNCTION_EU(0x001D8AD0, 0x40, func_001D8AD0) { sprite_part_release(ctx, arg<0>(ctx), PF::element.offset, self); }

GUEST_FUNCTION_EU(0x001D8470, 0x80, func_001D8470) {
    u32 obj = arg<0>(ctx);
    f32 life = arg_f<0>(ctx);
    call(ctx, func_001ED930, self, obj);
    DF::lifetime.set(ctx, obj, life);
    u32 e = obj != 0 ? obj + DF::element_part : 0;
    DF::element.set(ctx, obj, e);
    // The element gets the same unstretched life as the fade, so both run over one span.
    call(ctx, func_0018E690, self, e, life);
    call(ctx, func_002A27F0, self, DF::render_owner.get(ctx, obj), e);
    element_vector(ctx, obj + DF::colour, 1.0f, 1.0f, 1.0f, 0.5f);
}

GUEST_FUNCTION_EU(0x001D82C0, 0x100, func_001D82C0) {
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 done = sprite_age_step(ctx, obj, DF::age.offset, DF::lifetime.offset, dt);
    f32 age = DF::age.get(ctx, obj), life = DF::lifetime.get(ctx, obj), h = fdiv(life, 2.0f);
    // Up to the half no colour is sent, so the one set by func_001D83C0 stands. For life 2, age
    // 1.5 gives k = 0.5, which takes the fourth float from 0.5 to 0.25.
    if (age > h) {
        f32 k = fdiv(fsub(life, age), h);
        path_colour(ctx, obj, obj + DF::colour, k < 0.0f ? 0.0f : k, self);
    }
    // After a release there is no element to step.
    if (u32 e = DF::element.get(ctx, obj)) call(ctx, func_0018E510, self, e, dt);
    ret(ctx, done);
}

GUEST_FUNCTION_EU(0x001D83C0, 0x70, func_001D83C0) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    if (u32 e = DF::element.get(ctx, obj)) vcall(ctx, e, 0, DF::slot_element_restart, self);
    DF::age.set(ctx, obj, 0.0f);
    // Sends the unscaled colour, because the step would not replace a faded one until the age
    // passes half the life.
    vcall(ctx, obj, 8, ParticleEmitter::slot_colour, self, obj + DF::colour);
    call(ctx, func_001ED6F0, self, obj, a1, a2);
}

GUEST_FUNCTION_EU(0x001D8430, 0x40, func_001D8430) { sprite_part_release(ctx, arg<0>(ctx), DF::element.offset, self); }

}  // namespace guest
