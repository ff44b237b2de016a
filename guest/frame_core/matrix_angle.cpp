// Small routines the whole game shares: Matrix4 rotations about Z and Y applied on the left, the
// copy and the default construction from the shared static identity, the Angle value object
// kept in [-pi, pi], and the RootObject destructor.
#include "guest/frame_core/frame_core.h"

namespace guest {

namespace {
constexpr f32 matrix_angle_pi = 3.1415927f;      // 0x40490FDB
constexpr f32 matrix_angle_two_pi = 6.2831855f;  // 0x40C90FDB

void matrix_copy_rows(GuestContext* ctx, u32 to, u32 from) {
    for (u32 i = 0; i < 4; ++i) st128(ctx, to + 16 * i, ld128(ctx, from + 16 * i));  // no poll: four rows
}

// M := R x M, with R the rotation that `setter` writes into an identity.
void matrix_rotate(GuestContext* ctx, GuestFunction setter, u32 self) {
    u32 m = arg<0>(ctx), angle = arg<1>(ctx);
    Frame f(ctx, 0x80);
    u32 r = f.at(0), p = f.at(0x40);
    call(ctx, func_002AC130, self, r);
    call(ctx, setter, self, r, ld_f(ctx, angle));
    call(ctx, func_002ABB90, self, p, r, m);
    matrix_copy_rows(ctx, m, p);
    ret(ctx, m);
}
}  // namespace

// The Angle rule: outside [-pi, pi] an angle is brought back with fmodf by 2 pi.
f32 angle_wrap(GuestContext* ctx, f32 v, u32 self) {
    if (v > matrix_angle_pi) {
        call(ctx, fmodf, self, fadd(v, matrix_angle_pi), matrix_angle_two_pi);
        return fsub(ret_f_of(ctx), matrix_angle_pi);
    }
    if (v < -matrix_angle_pi) {
        call(ctx, fmodf, self, fsub(v, matrix_angle_pi), matrix_angle_two_pi);
        return fadd(ret_f_of(ctx), matrix_angle_pi);
    }
    return v;
}

GUEST_FUNCTION(0x0013AD00, 0xA0, func_0013AD00) { matrix_rotate(ctx, func_002ABFE0, self); }
GUEST_FUNCTION(0x0013AE00, 0xA0, func_0013AE00) { matrix_rotate(ctx, func_002AC040, self); }

GUEST_FUNCTION(0x0013ADA0, 0x60, func_0013ADA0) {
    u32 to = arg<0>(ctx), from = arg<1>(ctx);
    call(ctx, func_002AC130, self, to);
    matrix_copy_rows(ctx, to, from);
    ret(ctx, to);
}

GUEST_FUNCTION(0x0013AEA0, 0xB0, func_0013AEA0) {
    u32 to = arg<0>(ctx);
    static_identity_ensure(ctx, self);
    call(ctx, func_002AC130, self, to);
    matrix_copy_rows(ctx, to, static_identity_matrix);
}

GUEST_FUNCTION_EU(0x0013AF50, 0xB0, func_0013AF50) {
    u32 a = arg<0>(ctx);
    Angle::value.set(ctx, a, angle_wrap(ctx, arg_f<0>(ctx), self));
}

GUEST_FUNCTION_EU(0x0013B000, 0x10, func_0013B000) { ret_f(ctx, Angle::value.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x0013B950, 0x70, func_0013B950) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    RootObject::vtable.set(ctx, o, RootObject::vt_root);
    vcall(ctx, o, RootObject::vtable.offset, 12, self);
    if (frees(flags)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

}  // namespace guest
