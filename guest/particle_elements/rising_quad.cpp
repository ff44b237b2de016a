// The rising quad: a pivoting quad that rises with an ease-out curve, narrows, grows taller and
// fades over its duration, then reports that it has finished.
#include "guest/particle_elements/particle_elements.h"

namespace guest {

namespace {
namespace RQ = RisingQuadElement;
}  // namespace

// Animates one quad from a base point through three eased quantities: height, width and opacity.
// The defaults have to be set before duration, size and rise are stored here, because they
// overwrite all three. The start function then rewinds the clock and puts the base back at the
// origin, so a base position has to be written after it. From then on each step poses the quad for
// the current time, advances the clock and returns 0, until it returns 1.
GUEST_FUNCTION_EU(0x0018FDB0, 0x10, func_0018FDB0) {
    u32 obj = arg<0>(ctx);
    RQ::duration.set(ctx, obj, arg_f<0>(ctx));
    RQ::size.set(ctx, obj, arg_f<1>(ctx));
    RQ::rise.set(ctx, obj, arg_f<2>(ctx));
}

GUEST_FUNCTION_EU(0x0018FDC0, 0x60, func_0018FDC0) {
    u32 obj = arg<0>(ctx);
    element_vector(ctx, obj + RQ::base, 0.0f, 0.0f, 0.0f, 1.0f);
    RQ::duration.set(ctx, obj, 0.0f);
    RQ::rise.set(ctx, obj, 1.0f);
    RQ::elapsed.set(ctx, obj, 0.0f);
    RQ::size.set(ctx, obj, 1.0f);
    element_vector(ctx, obj + QuadParticle::centre, 0.0f, 0.0f, 0.0f, 1.0f);
    QuadParticle::half_width.set(ctx, obj, 0.5f);
    QuadParticle::half_height.set(ctx, obj, 0.5f);
}

GUEST_FUNCTION_EU(0x0018FD20, 0x90, func_0018FD20) {
    u32 obj = arg<0>(ctx);
    Frame f(ctx, 0x20);
    RQ::elapsed.set(ctx, obj, 0.0f);
    element_vector(ctx, obj + RQ::base, 0.0f, 0.0f, 0.0f, 1.0f);
    f32 s = RQ::size.get(ctx, obj);
    vcall(ctx, obj, 0, 72, self, fmul(0.28125f, s), s);
    u32 colour = f.at(0);
    element_vector(ctx, colour, 0.5f, 0.5f, 0.5f, 0.5f);
    vcall(ctx, obj, 0, 88, self, colour);
}

GUEST_FUNCTION_EU(0x0018FBA0, 0x180, func_0018FBA0) {
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    Frame f(ctx, 0x30);
    u32 colour = f.at(0), centre = f.at(0x10);
    f32 l = RQ::duration.get(ctx, obj), t = RQ::elapsed.get(ctx, obj);
    // This also covers the default duration of 0, which finishes at once and never reaches the
    // division below. The quad is left with a zero colour.
    if (!(l > t)) {
        element_vector(ctx, colour, 0.0f, 0.0f, 0.0f, 0.0f);
        vcall(ctx, obj, 0, 88, self, colour);
        return ret(ctx, 1);
    }
    f32 u = fdiv(t, l);
    f32 v = fsub(1.0f, u);
    // Cubic ease-out of the rise: halfway through, v is 0.5 and e is 1 - 0.125 = 0.875. At the
    // same moment the width is down to half and the height up to one and a half times the size.
    f32 e = fsub(1.0f, fmul(fmul(v, v), v));
    u32 b = obj + RQ::base;
    element_vector(ctx, centre, fadd(ld_f(ctx, b), 0.0f),
                  fadd(ld_f(ctx, b + 4), fadd(fmul(e, RQ::rise.get(ctx, obj)), 0.01f)), fadd(0.0f, ld_f(ctx, b + 8)),
                  1.0f);
    vcall(ctx, obj, 0, 68, self, centre);
    f32 s = RQ::size.get(ctx, obj);
    vcall(ctx, obj, 0, 72, self, fmul(fmul(s, 0.28125f), v), fmul(s, fadd(1.0f, u)));
    vcall(ctx, obj, 0, 92, self);
    element_vector(ctx, colour, 0.5f, 0.5f, 0.5f, v);
    vcall(ctx, obj, 0, 88, self, colour);
    // The clock moves after the pose, so the first step shows time 0. With a duration of 1 and
    // steps of 0.25, four steps draw and the fifth reports the end.
    RQ::elapsed.set(ctx, obj, fadd(RQ::elapsed.get(ctx, obj), dt));
    ret(ctx, 0);
}

}  // namespace guest
