// The drifting piece: a factory class with one drawable part that, once started with a random
// size, drift, spin and heading, falls along -Y with the square of the time, spins about its X
// axis, fades in and out, and finishes when it has fallen 20.0 units.
#include "guest/common_object/common_object.h"

namespace guest {

namespace {

constexpr f32 drifting_two_pi = 6.2831855f;

// M := A x B through a temporary copied with the identity-first copy.
void drifting_product(GuestContext* ctx, u32 m, u32 a, u32 b, u32 tmp, u32 ra) {
    call(ctx, func_002ABB90, ra, tmp, a, b);
    call(ctx, func_0013ADA0, ra, m, tmp);
}

// The identity with the translation row (0, y, 0, 1).
void drifting_translation(GuestContext* ctx, u32 m, u32 v, f32 y, u32 ra) {
    call(ctx, func_0013AEA0, ra, m);
    vector_put(ctx, v, 0.0f, y, 0.0f, 1.0f);
    call(ctx, func_00164B80, ra, m, v);
}

// The identity scaled by the piece's size.
void drifting_scale(GuestContext* ctx, u32 m, u32 v, f32 s, u32 ra) {
    call(ctx, func_0013AEA0, ra, m);
    vector_put(ctx, v, s, s, s, 1.0f);
    call(ctx, func_00180BE0, ra, m, v);
}

void drifting_place(GuestContext* ctx, u32 o, u32 m, u32 ra) {
    u32 node = DriftingPiece::node.get(ctx, o);
    matrix_copy(ctx, node, m);
    call(ctx, func_002A1E20, ra, node);
}

void drifting_colour(GuestContext* ctx, u32 o, u32 v, f32 alpha, u32 ra) {
    vector_put(ctx, v, 1.0f, 1.0f, 1.0f, alpha);
    part_slot(ctx, o + DriftingPiece::part, 216, ra, v);
}

}  // namespace

GUEST_FUNCTION_EU(0x00180C50, 0x320, func_00180C50) {
    using namespace DriftingPiece;
    u32 o = arg<0>(ctx), parent = arg<1>(ctx), owner = arg<2>(ctx), parts_matrix = arg<3>(ctx);
    time.set(ctx, o, 0.0f);
    f32 g = fadd(0.2f, fmul(0.8f, random_unit(ctx, self)));
    scale.set(ctx, o, fadd(0.25f, fmul(3.0f, fmul(g, g))));
    drift.set(ctx, o, fmul(fadd(0.1f, fmul(0.1f, random_unit(ctx, self))), 0.2f));
    spin.set(ctx, o, fadd(0.01f, fmul(0.09f, random_unit(ctx, self))));
    heading.set(ctx, o, fmul(drifting_two_pi, random_unit(ctx, self)));
    {
        Frame f(ctx, 0x120);
        u32 s = f.at(0), t = f.at(0x40), m = f.at(0x80), tmp = f.at(0xC0), v = f.at(0x100);
        drifting_scale(ctx, s, v, scale.get(ctx, o), self);
        drifting_translation(ctx, t, v, fneg(fmul(drift.get(ctx, o), time.get(ctx, o))), self);
        drifting_product(ctx, m, t, s, tmp, self);
        drifting_place(ctx, o, m, self);
        drifting_colour(ctx, o, v, 0.0f, self);
    }
    call(ctx, func_001B53B0, self, o, parent, owner, parts_matrix);
}

GUEST_FUNCTION_EU(0x00180880, 0x2A0, func_00180880) {
    using namespace DriftingPiece;
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    call(ctx, func_001B5170, self, o, dt);
    f32 t = fadd(time.get(ctx, o), dt);
    time.set(ctx, o, t);
    f32 kt = fmul(drift.get(ctx, o), t);
    f32 d = fmul(5.0f, fmul(kt, kt));
    Frame f(ctx, 0x200);
    u32 tr = f.at(0), s = f.at(0x40), y = f.at(0x80), x = f.at(0xC0), m = f.at(0x100), tmp = f.at(0x140), v = f.at(0x180),
        angle = f.at(0x190);
    drifting_translation(ctx, tr, v, fneg(d), self);
    drifting_scale(ctx, s, v, scale.get(ctx, o), self);
    call(ctx, func_0013AEA0, self, y);
    call(ctx, func_0013AE00, self, y, heading.addr(o));
    call(ctx, func_0013AEA0, self, x);
    st_f(ctx, angle, fmul(spin.get(ctx, o), t));
    call(ctx, func_00180B40, self, x, angle);
    drifting_product(ctx, m, x, y, tmp, self);
    drifting_product(ctx, m, m, s, tmp, self);
    drifting_product(ctx, m, m, tr, tmp, self);
    drifting_place(ctx, o, m, self);
    if (!(d < 20.0f)) return ret(ctx, 1);
    f32 fade = d < 2.0f ? fmul(0.5f, d) : d < 16.0f ? 1.0f : fmul(fsub(20.0f, d), 0.25f);
    drifting_colour(ctx, o, v, fmul(0.5f, fade), self);
    ret(ctx, 0);
}

}  // namespace guest
