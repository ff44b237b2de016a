// Guest float arithmetic as the console FPU does it: no infinities, NaNs or denormals.
// Results beyond the float range become the largest float of their sign, denormal results
// become zero, division by zero gives the largest float with the sign of the operands'
// product, and float-to-integer conversion truncates toward zero.
#pragma once
#include "runtime/types.h"

KV_INLINE f32 fpu_clamp(f32 x) {
    u32 b = f2u(x);
    u32 e = b & 0x7F800000u;
    if (KV_UNLIKELY(e == 0x7F800000u)) return u2f((b & 0x80000000u) | 0x7F7FFFFFu);
    if (KV_UNLIKELY(e == 0)) return u2f(b & 0x80000000u);
    return x;
}

KV_INLINE f32 fadd(f32 a, f32 b) { return fpu_clamp(a + b); }
KV_INLINE f32 fsub(f32 a, f32 b) { return fpu_clamp(a - b); }
KV_INLINE f32 fmul(f32 a, f32 b) { return fpu_clamp(a * b); }
KV_INLINE f32 fdiv(f32 a, f32 b) {
    if (KV_UNLIKELY(b == 0.0f)) return u2f(((f2u(a) ^ f2u(b)) & 0x80000000u) | 0x7F7FFFFFu);
    return fpu_clamp(a / b);
}
KV_INLINE f32 fneg(f32 a) { return u2f(f2u(a) ^ 0x80000000u); }
KV_INLINE f32 fabs_(f32 a) { return u2f(f2u(a) & 0x7FFFFFFFu); }
KV_INLINE f32 fsqrt(f32 a) { return __builtin_sqrtf(fabs_(a)); }
// madd.s / msub.s: ACC-style multiply-add, each step clamped as the unit does.
KV_INLINE f32 fmadd(f32 acc, f32 a, f32 b) { return fpu_clamp(acc + fpu_clamp(a * b)); }
KV_INLINE f32 fmsub(f32 acc, f32 a, f32 b) { return fpu_clamp(acc - fpu_clamp(a * b)); }
KV_INLINE f32 fmax_(f32 a, f32 b) { return a > b ? a : b; }
KV_INLINE f32 fmin_(f32 a, f32 b) { return a < b ? a : b; }

// cvt.w.s: truncation toward zero, saturating at the 32-bit limits.
KV_INLINE s32 cvt_w_s(f32 a) {
    if (a >= 2147483648.0f) return 0x7FFFFFFF;
    if (a <= -2147483648.0f) return (s32)0x80000000u;
    if (a != a) return (f2u(a) & 0x80000000u) ? (s32)0x80000000u : 0x7FFFFFFF;
    return (s32)a;
}
// cvt.s.w
KV_INLINE f32 cvt_s_w(s32 a) { return (f32)a; }
