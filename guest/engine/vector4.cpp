// Vector4 routines on VU0: transform by a Matrix4, scale and divide by a scalar, sums,
// differences, products, cross and dot products, lengths, clamping and normalising. Each runs
// inside the SDK interrupt bracket and leaves interrupts on.
#include "guest/engine/engine.h"

namespace guest {

namespace {
Vec4 vector4_transform(GuestContext* ctx, u32 v, u32 m) {
    Vec4 r[4];
    Vec4 a = ld_vec(ctx, v);
    for (u32 i = 0; i < 4; ++i) r[i] = ld_vec(ctx, m + 16 * i);  // no poll: four rows
    return vu0_row(a, r);
}
Vec4 vector4_scale(const Vec4& a, f32 s) {
    Vec4 out;
    for (int i = 0; i < 4; ++i) out.v[i] = fmul(a.v[i], s);  // no poll: four lanes
    return out;
}
// DIV Q = 1.0 / s, then MULq.
Vec4 vector4_divide(const Vec4& a, f32 s) { return vector4_scale(a, fdiv(1.0f, s)); }

enum Vector4Op { VECTOR4_ADD, VECTOR4_SUB, VECTOR4_MUL };
Vec4 vector4_lanes(const Vec4& a, const Vec4& b, Vector4Op op) {
    Vec4 out;
    for (int i = 0; i < 4; ++i) {  // no poll: four lanes
        out.v[i] = op == VECTOR4_ADD ? fadd(a.v[i], b.v[i]) : op == VECTOR4_SUB ? fsub(a.v[i], b.v[i]) : fmul(a.v[i], b.v[i]);
    }
    return out;
}
f32 vector4_dot(const Vec4& a, const Vec4& b, bool with_w) {
    f32 d = fadd(fadd(fmul(a.v[0], b.v[0]), fmul(a.v[1], b.v[1])), fmul(a.v[2], b.v[2]));
    return with_w ? fadd(d, fmul(a.v[3], b.v[3])) : d;
}

// A destination computed from the operands, stored after the bracket (staged): two vectors in
// $a1 and $a2, or a vector in $a1 and a scalar in $f12; each reads only the registers it takes.
void vector4_staged(GuestContext* ctx, u32 self, u32 dst, Vec4 (*fn)(GuestContext*, u32, u32)) {
    u32 a = arg<1>(ctx), b = arg<2>(ctx);
    vu0_begin(ctx, self);
    Vec4 out = fn(ctx, a, b);
    vu0_end(ctx, self);
    st_vec(ctx, dst, out);
}
void vector4_staged_scalar(GuestContext* ctx, u32 self, u32 dst, Vec4 (*fn)(GuestContext*, u32, f32)) {
    u32 a = arg<1>(ctx);
    f32 s = arg_f<0>(ctx);
    vu0_begin(ctx, self);
    Vec4 out = fn(ctx, a, s);
    vu0_end(ctx, self);
    st_vec(ctx, dst, out);
}
Vec4 vector4_op_transform(GuestContext* ctx, u32 v, u32 m) { return vector4_transform(ctx, v, m); }
Vec4 vector4_op_scale(GuestContext* ctx, u32 v, f32 s) { return vector4_scale(ld_vec(ctx, v), s); }
Vec4 vector4_op_divide(GuestContext* ctx, u32 v, f32 s) { return vector4_divide(ld_vec(ctx, v), s); }
Vec4 vector4_op_add(GuestContext* ctx, u32 a, u32 b) { return vector4_lanes(ld_vec(ctx, a), ld_vec(ctx, b), VECTOR4_ADD); }
Vec4 vector4_op_sub(GuestContext* ctx, u32 a, u32 b) { return vector4_lanes(ld_vec(ctx, a), ld_vec(ctx, b), VECTOR4_SUB); }
Vec4 vector4_op_mul(GuestContext* ctx, u32 a, u32 b) { return vector4_lanes(ld_vec(ctx, a), ld_vec(ctx, b), VECTOR4_MUL); }
Vec4 vector4_op_cross(GuestContext* ctx, u32 u, u32 w) {
    Vec4 a = ld_vec(ctx, u), b = ld_vec(ctx, w);
    return {{fmsub(fmul(a.v[1], b.v[2]), b.v[1], a.v[2]), fmsub(fmul(a.v[2], b.v[0]), b.v[2], a.v[0]),
             fmsub(fmul(a.v[0], b.v[1]), b.v[0], a.v[1]), 1.0f}};
}
// In place (direct): the result is stored inside the bracket, at the vector the caller took from
// $a0 before the bracket's call; $v0 = the vector.
void vector4_direct(GuestContext* ctx, u32 self, u32 dst, Vec4 out) {
    st_vec(ctx, dst, out);
    vu0_end(ctx, self);
}
}  // namespace

GUEST_FUNCTION2(0x002ACE80, 0x80, 0x002AFDD0, 0x80, func_002ACE80) { vector4_staged(ctx, self, arg<0>(ctx), vector4_op_transform); }

GUEST_FUNCTION_EU(0x002ACE20, 0x60, func_002ACE20) {
    u32 v = arg<0>(ctx), m = arg<1>(ctx);
    vu0_begin(ctx, self);
    vector4_direct(ctx, self, v, vector4_transform(ctx, v, m));
    ret(ctx, v);
}

GUEST_FUNCTION2(0x002ACFD0, 0x70, 0x002AFF20, 0x70, func_002ACFD0) { vector4_staged_scalar(ctx, self, arg<0>(ctx), vector4_op_scale); }
GUEST_FUNCTION_EU(0x002ACD50, 0x70, func_002ACD50) { vector4_staged_scalar(ctx, self, arg<0>(ctx), vector4_op_scale); }
GUEST_FUNCTION_EU(0x002ACCE0, 0x70, func_002ACCE0) { vector4_staged_scalar(ctx, self, arg<0>(ctx), vector4_op_divide); }
GUEST_FUNCTION_EU(0x002ACF60, 0x70, func_002ACF60) { vector4_staged_scalar(ctx, self, arg<0>(ctx), vector4_op_divide); }

GUEST_FUNCTION2(0x002ACF00, 0x60, 0x002AFE50, 0x60, func_002ACF00) {
    u32 v = arg<0>(ctx);
    f32 s = arg_f<0>(ctx);
    vu0_begin(ctx, self);
    vector4_direct(ctx, self, v, vector4_divide(ld_vec(ctx, v), s));
    ret(ctx, v);
}

GUEST_FUNCTION_EU(0x002AD0F0, 0x60, func_002AD0F0) { vector4_staged(ctx, self, arg<0>(ctx), vector4_op_add); }
GUEST_FUNCTION_EU(0x002ACDC0, 0x60, func_002ACDC0) { vector4_staged(ctx, self, arg<0>(ctx), vector4_op_add); }

GUEST_FUNCTION_EU(0x002AD0A0, 0x50, func_002AD0A0) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx);
    vu0_begin(ctx, self);
    vector4_direct(ctx, self, a, vector4_lanes(ld_vec(ctx, a), ld_vec(ctx, b), VECTOR4_ADD));
    ret(ctx, a);
}

GUEST_FUNCTION_EU(0x002AD040, 0x60, func_002AD040) { vector4_staged(ctx, self, arg<0>(ctx), vector4_op_sub); }
GUEST_FUNCTION_EU(0x002AD1A0, 0x60, func_002AD1A0) { vector4_staged(ctx, self, arg<0>(ctx), vector4_op_mul); }

GUEST_FUNCTION_EU(0x002AD150, 0x50, func_002AD150) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx);
    vu0_begin(ctx, self);
    vector4_direct(ctx, self, a, vector4_lanes(ld_vec(ctx, a), ld_vec(ctx, b), VECTOR4_MUL));
    ret(ctx, a);
}

GUEST_FUNCTION2(0x002AD200, 0x70, 0x002B0150, 0x70, func_002AD200) { vector4_staged(ctx, self, arg<0>(ctx), vector4_op_cross); }

GUEST_FUNCTION_EU(0x002AD2E0, 0x60, func_002AD2E0) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx);
    vu0_begin(ctx, self);
    f32 d = vector4_dot(ld_vec(ctx, a), ld_vec(ctx, b), false);
    vu0_end(ctx, self);
    ret_f(ctx, d);
}

GUEST_FUNCTION_EU(0x002AD270, 0x70, func_002AD270) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx);
    vu0_begin(ctx, self);
    f32 d = vector4_dot(ld_vec(ctx, a), ld_vec(ctx, b), true);
    vu0_end(ctx, self);
    ret_f(ctx, d);
}

// Lengths: SQRT of the sum into Q, then 0 + Q.
namespace {
void vector4_length(GuestContext* ctx, bool with_w, u32 self) {
    u32 a = arg<0>(ctx);
    vu0_begin(ctx, self);
    Vec4 v = ld_vec(ctx, a);
    f32 l = fadd(0.0f, fsqrt(vector4_dot(v, v, with_w)));
    vu0_end(ctx, self);
    ret_f(ctx, l);
}
}  // namespace

GUEST_FUNCTION2(0x002AD340, 0x60, 0x002B0290, 0x60, func_002AD340) { vector4_length(ctx, false, self); }
GUEST_FUNCTION_EU(0x002AC9A0, 0x60, func_002AC9A0) { vector4_length(ctx, true, self); }

// Normalise x, y, z: RSQRT Q = 1.0 / sqrt(sum), with the largest float for a zero length; w is kept.
GUEST_FUNCTION2(0x002AD410, 0x50, 0x002B0360, 0x50, func_002AD410) {
    u32 a = arg<0>(ctx);
    vu0_begin(ctx, self);
    Vec4 v = ld_vec(ctx, a);
    f32 q = fdiv(1.0f, fsqrt(vector4_dot(v, v, false)));
    for (int i = 0; i < 3; ++i) v.v[i] = fmul(v.v[i], q);  // no poll: three lanes
    vector4_direct(ctx, self, a, v);
    ret(ctx, a);
}

// Clamp: MAX with the low bound first, then MINI with the high one.
GUEST_FUNCTION_EU(0x002AD3A0, 0x70, func_002AD3A0) {
    u32 a = arg<0>(ctx);
    f32 lo = arg_f<0>(ctx), hi = arg_f<1>(ctx);
    vu0_begin(ctx, self);
    Vec4 v = ld_vec(ctx, a);
    for (int i = 0; i < 4; ++i) v.v[i] = fmin_(fmax_(v.v[i], lo), hi);  // no poll: four lanes
    vector4_direct(ctx, self, a, v);
    ret(ctx, a);
}

}  // namespace guest
