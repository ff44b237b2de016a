// The streak quad: a pivoting quad at a random orientation that narrows and fades over its
// lifetime and then reports that it has finished.
#include "guest/particle_elements/particle_elements.h"

namespace guest {

// Runs a thin quad that is turned to a random orientation once and then shrinks in width and
// opacity with age. Set-up picks the orientation and the base colour; lifetime and size come from
// a separate setter, which must run before the start function because that reads the size. The
// start function resets the age, and each step poses the quad from it and returns 0 while it lives
// or 1 once it is over.
GUEST_DECLARE_EU(func_00191720);  // the quad's default set-up
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's random generator

namespace {
namespace S = StreakQuadElement;
}  // namespace

// A random float in [0, 1]: the 32-bit value taken as unsigned, times 2^-32.
f32 element_random(GuestContext* ctx, u32 ra) {
    u32 r = call(ctx, func_00194460, ra);
    // The upper end is really reached: 0xFFFFFFFF rounds to 2^32 as a float and gives exactly 1.
    return fmul((f32)r, 2.3283064e-10f);
}

GUEST_FUNCTION_EU(0x0018E2C0, 0x210, func_0018E2C0) {
    u32 obj = arg<0>(ctx);
    Frame f(ctx, 0x20);
    call(ctx, func_00191720, self, obj);
    element_vector(ctx, obj + S::colour, 1.0f, 1.0f, 1.0f, 0.25f);
    u32 origin = f.at(0);
    element_vector(ctx, origin, 0.0f, 0.0f, 0.0f, 1.0f);
    vcall(ctx, obj, 0, 68, self, origin);
    element_vector(ctx, obj + PivotQuadElement::pivot, 0.5f, 0.0f, 0.0f, 1.0f);
    vcall(ctx, obj, 0, 72, self, 1.0f, 0.2f);
    vcall(ctx, obj, 0, 76, self, 80u, 64u, 48u, 64u);
    // Separate initialisers fix the order of the three draws, which an argument list would leave
    // open. The first draw ends up in the third angle.
    f32 r1 = element_random(ctx, self), r2 = element_random(ctx, self), r3 = element_random(ctx, self);
    // Maps the draw to radians from -pi to pi, with 0.5 giving 0.
    auto angle = [](f32 r) { return fsub(fmul(6.2831855f, r), 3.1415927f); };
    element_vector(ctx, obj + PivotQuadElement::angles, angle(r3), angle(r2), angle(r1), 1.0f);
}

GUEST_FUNCTION_EU(0x0018E1E0, 0x80, func_0018E1E0) {
    u32 obj = arg<0>(ctx);
    Frame f(ctx, 0x20);
    S::age.set(ctx, obj, 0.0f);
    u32 origin = f.at(0);
    element_vector(ctx, origin, 0.0f, 0.0f, 0.0f, 1.0f);
    vcall(ctx, obj, 0, 68, self, origin);
    f32 size = S::size.get(ctx, obj);
    vcall(ctx, obj, 0, 72, self, fmul(0.2f, size), size);
    vcall(ctx, obj, 0, 88, self, obj + S::colour);
}

GUEST_FUNCTION_EU(0x0018E090, 0x130, func_0018E090) {
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    Frame f(ctx, 0x20);
    f32 age = S::age.get(ctx, obj), life = S::lifetime.get(ctx, obj), size = S::size.get(ctx, obj);
    f32 q = fdiv(age, life);
    // Only the width shrinks; the other dimension stays at size. With size 1, lifetime 2 and age
    // 0.5 the width is 0.75 * 0.2 = 0.15.
    vcall(ctx, obj, 0, 72, self, fmul(fsub(1.0f, q), fmul(0.2f, size)), size);
    u32 c = obj + S::colour, local = f.at(0);
    f32 alpha = age < life ? fdiv(fmul(ld_f(ctx, c + 12), fsub(life, age)), life) : 0.0f;
    // The faded alpha goes into a local copy, so each step starts from the stored 0.25 and the
    // fade does not compound.
    element_vector(ctx, local, ld_f(ctx, c), ld_f(ctx, c + 4), ld_f(ctx, c + 8), alpha);
    vcall(ctx, obj, 0, 88, self, local);
    vcall(ctx, obj, 0, 92, self);
    age = S::age.get(ctx, obj);
    life = S::lifetime.get(ctx, obj);
    if (age < life) {
        S::age.set(ctx, obj, fadd(age, dt));
        return ret(ctx, 0);
    }
    // With the age held at the lifetime, further steps give zero width and zero alpha and return 1
    // again, until the start function resets it.
    S::age.set(ctx, obj, life);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x0018E270, 0x10, func_0018E270) {
    S::lifetime.set(ctx, arg<0>(ctx), arg_f<0>(ctx));
    S::size.set(ctx, arg<0>(ctx), arg_f<1>(ctx));
}

}  // namespace guest
