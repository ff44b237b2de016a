// Matrix4 routines: row-major 4x4 floats, translation in row 3, row vectors (v x M). The VU0
// routines run inside the SDK interrupt bracket and leave interrupts on, whatever they were.
#include "guest/engine/engine.h"

namespace guest {

namespace {
void matrix4_load(GuestContext* ctx, u32 m, Vec4 rows[4]) {
    for (u32 i = 0; i < 4; ++i) rows[i] = ld_vec(ctx, m + 16 * i);  // no poll: four rows
}
// The 3x3 transpose moves the six words bit for bit.
void matrix4_transpose3(GuestContext* ctx, u32 m) {
    u32 m01 = ld<u32>(ctx, m + 4), m10 = ld<u32>(ctx, m + 16), m02 = ld<u32>(ctx, m + 8);
    u32 m20 = ld<u32>(ctx, m + 32), m21 = ld<u32>(ctx, m + 36), m12 = ld<u32>(ctx, m + 24);
    st<u32>(ctx, m + 4, m10);
    st<u32>(ctx, m + 16, m01);
    st<u32>(ctx, m + 8, m20);
    st<u32>(ctx, m + 32, m02);
    st<u32>(ctx, m + 36, m12);
    st<u32>(ctx, m + 24, m21);
}
// D = A x B; all of A and B is read before D is written, so D may be either.
void matrix4_product(GuestContext* ctx, u32 d, u32 a, u32 b, u32 self) {
    f32x4 rb[4], ra[4], out[4];
    vu0_begin(ctx, self);
    ld128x4(ctx, b, rb);
    ld128x4(ctx, a, ra);
    vu0_product(ra, rb, out);
    vu0_end(ctx, self);
    st128x4(ctx, d, out);
}
struct Matrix4Sincos {
    f32 s, c;
};
Matrix4Sincos matrix4_sincos(GuestContext* ctx, f32 angle, u32 self) {
    call(ctx, sinf, self, angle);
    f32 s = ret_f_of(ctx);
    call(ctx, cosf, self, angle);
    return {s, ret_f_of(ctx)};
}
}  // namespace

GUEST_FUNCTION2(0x002AC130, 0x50, 0x002AF080, 0x50, func_002AC130) {
    u32 m = arg<0>(ctx);
    static constexpr f32x4 identity[4] = {{1.0f, 0, 0, 0}, {0, 1.0f, 0, 0}, {0, 0, 1.0f, 0}, {0, 0, 0, 1.0f}};
    vu0_begin(ctx, self);
    st128x4(ctx, m, identity);
    vu0_end(ctx, self);
}

GUEST_FUNCTION2(0x002ABB90, 0xB0, 0x002AEAE0, 0xB0, func_002ABB90) { matrix4_product(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), self); }

GUEST_FUNCTION_EU(0x002ABB30, 0x60, func_002ABB30) {
    u32 m = arg<0>(ctx);
    matrix4_product(ctx, m, m, arg<1>(ctx), self);
    ret(ctx, m);
}

GUEST_FUNCTION_EU(0x002ABA00, 0x40, func_002ABA00) {
    matrix4_transpose3(ctx, arg<0>(ctx));
    ret(ctx, arg<0>(ctx));
}

// Rigid inverse: [R 0; t 1] becomes [R^T 0; -t R^T 1]; the negation is a multiplication by -1.
GUEST_FUNCTION_EU(0x002ABA40, 0xF0, func_002ABA40) {
    u32 m = arg<0>(ctx);
    Vec4 r[4];
    f32 dots[3];
    vu0_begin(ctx, self);
    matrix4_load(ctx, m, r);
    for (int i = 0; i < 3; ++i) {  // no poll: three rows
        f32 x = fmul(r[i].v[0], r[3].v[0]), y = fmul(r[i].v[1], r[3].v[1]), z = fmul(r[i].v[2], r[3].v[2]);
        dots[i] = fadd(fadd(x, y), z);
    }
    vu0_end(ctx, self);
    for (int i = 0; i < 3; ++i) st_f(ctx, m + 48 + 4 * (u32)i, fmul(dots[i], -1.0f));  // no poll: three words
    matrix4_transpose3(ctx, m);
    ret(ctx, m);
}

GUEST_FUNCTION_EU(0x002ABC40, 0x20, func_002ABC40) {
    u32 m = arg<0>(ctx);
    u32 s = arg<1>(ctx);
    st<u32>(ctx, m + 0, ld<u32>(ctx, s + 0));
    st<u32>(ctx, m + 20, ld<u32>(ctx, s + 4));
    st<u32>(ctx, m + 40, ld<u32>(ctx, s + 8));
    ret(ctx, m);
}

GUEST_FUNCTION_EU(0x002ABFE0, 0x60, func_002ABFE0) {
    u32 m = arg<0>(ctx);
    Matrix4Sincos sc = matrix4_sincos(ctx, arg_f<0>(ctx), self);
    st_f(ctx, m + 0, sc.c);
    st_f(ctx, m + 20, sc.c);
    st_f(ctx, m + 4, sc.s);
    st_f(ctx, m + 16, fneg(sc.s));
    ret(ctx, m);
}

GUEST_FUNCTION_EU(0x002AC040, 0x60, func_002AC040) {
    u32 m = arg<0>(ctx);
    Matrix4Sincos sc = matrix4_sincos(ctx, arg_f<0>(ctx), self);
    st_f(ctx, m + 0, sc.c);
    st_f(ctx, m + 40, sc.c);
    st_f(ctx, m + 32, sc.s);
    st_f(ctx, m + 8, fneg(sc.s));
    ret(ctx, m);
}

GUEST_FUNCTION_EU(0x002AC0A0, 0x60, func_002AC0A0) {
    u32 m = arg<0>(ctx);
    Matrix4Sincos sc = matrix4_sincos(ctx, arg_f<0>(ctx), self);
    st_f(ctx, m + 20, sc.c);
    st_f(ctx, m + 40, sc.c);
    st_f(ctx, m + 24, sc.s);
    st_f(ctx, m + 36, fneg(sc.s));
    ret(ctx, m);
}

// Column store. A column outside 0..3 would write beside the matrix: it is refused.
GUEST_FUNCTION_EU(0x002AC100, 0x30, func_002AC100) {
    u32 m = arg<0>(ctx);
    u32 v = arg<1>(ctx);
    s32 n = arg<2, s32>(ctx);
    if (n < 0 || n > 3) {
        static bool logged = false;
        if (!logged) log_line("engine", "matrix column %d is outside the matrix: not stored", n);
        logged = true;
        return;
    }
    for (u32 r = 0; r < 4; ++r) st<u32>(ctx, m + 16 * r + 4 * (u32)n, ld<u32>(ctx, v + 4 * r));  // no poll: four words
}

// Sixteen values: eight in $f12-$f19, eight in the caller's 8-byte stack slots.
GUEST_FUNCTION2(0x002AC180, 0x70, 0x002AF0D0, 0x70, func_002AC180) {
    u32 m = arg<0>(ctx);
    for (u32 i = 0; i < 8; ++i) st_f(ctx, m + 4 * i, ctx->fpr[12 + i]);  // no poll: eight words
    u32 sp = reg(ctx, SP);
    for (u32 i = 0; i < 8; ++i) st<u32>(ctx, m + 32 + 4 * i, ld<u32>(ctx, sp + 8 * i));  // no poll: eight words
    ret(ctx, m);
}

}  // namespace guest
