// Guest float arithmetic as the console FPU does it: no infinities, NaNs or denormals.
// Results beyond the float range become the largest float of their sign, denormal results
// become zero, division by zero gives the largest float with the sign of the operands'
// product, and float-to-integer conversion truncates toward zero.
#pragma once
#include "runtime/types.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Four lanes at once, as VU0 computes its vectors: each lane follows the rules above, without
// the two branches per result that the scalar clamp takes.
typedef f32 f32x4 __attribute__((vector_size(16)));
typedef u32 u32x4 __attribute__((vector_size(16)));
typedef s32 s32x4 __attribute__((vector_size(16)));

KV_INLINE f32x4 fpu_clamp4(f32x4 x) {
#if defined(__SSE2__)
    // On the magnitude: MINPS answers its second operand for a NaN, so infinities and NaNs both
    // become the largest float; below the smallest normal (denormals) the magnitude is cleared.
    const __m128 sign_bit = _mm_castsi128_ps(_mm_set1_epi32((int)0x80000000u));
    __m128 sign = _mm_and_ps((__m128)x, sign_bit), magnitude = _mm_andnot_ps(sign_bit, (__m128)x);
    __m128 tiny = _mm_cmplt_ps(magnitude, _mm_castsi128_ps(_mm_set1_epi32(0x00800000)));
    __m128 limited = _mm_min_ps(magnitude, _mm_castsi128_ps(_mm_set1_epi32(0x7F7FFFFF)));
    return (f32x4)_mm_or_ps(_mm_andnot_ps(tiny, limited), sign);
#else
    u32x4 b = (u32x4)x;
    u32x4 e = b & 0x7F800000u, sign = b & 0x80000000u;
    u32x4 big = (u32x4)(e == 0x7F800000u), tiny = (u32x4)(e == 0u);
    u32x4 replaced = big | tiny;
    return (f32x4)((b & ~replaced) | ((sign | (big & 0x7F7FFFFFu)) & replaced));
#endif
}
// 1 when every lane of the n vectors is zero or of a magnitude in [2^-50, 2^51). The product of
// two such values is zero or lies in [2^-100, 2^102), a multiple of 2^-123; a sum of up to four
// such products is therefore zero or a finite normal float at every step. On such operands no
// product, no sum and no multiply-add of up to four terms meets a result the rules above change,
// and plain IEEE arithmetic gives the clamped results bit for bit.
// Lanes that are zero or of a magnitude in [low, high): all ones, others zero (NaNs never pass).
KV_INLINE u32x4 fpu_lanes_within4(f32x4 v, f32 low, f32 high) {
    f32x4 magnitude = (f32x4)((u32x4)v & 0x7FFFFFFFu);
    return (u32x4)(((magnitude >= low) & (magnitude < high)) | (magnitude == 0.0f));
}
KV_INLINE bool fpu_all_lanes4(u32x4 m) { return (m[0] & m[1] & m[2] & m[3]) != 0; }
KV_INLINE bool fpu_plain_operands4(const f32x4* v, int n) {
    u32x4 all = {~0u, ~0u, ~0u, ~0u};
    for (int i = 0; i < n; ++i) all &= fpu_lanes_within4(v[i], 0x1p-50f, 0x1p51f);  // no poll: a few vectors
    return fpu_all_lanes4(all);
}
KV_INLINE f32x4 fadd4(f32x4 a, f32x4 b) { return fpu_clamp4(a + b); }
KV_INLINE f32x4 fsub4(f32x4 a, f32x4 b) { return fpu_clamp4(a - b); }
KV_INLINE f32x4 fmul4(f32x4 a, f32x4 b) { return fpu_clamp4(a * b); }
KV_INLINE f32x4 fmadd4(f32x4 acc, f32x4 a, f32x4 b) { return fpu_clamp4(acc + fpu_clamp4(a * b)); }
KV_INLINE f32x4 fsplat4(f32 a) { return f32x4{a, a, a, a}; }

// cvt.w.s: truncation toward zero, saturating at the 32-bit limits.
KV_INLINE s32 cvt_w_s(f32 a) {
    if (a >= 2147483648.0f) return 0x7FFFFFFF;
    if (a <= -2147483648.0f) return (s32)0x80000000u;
    if (a != a) return (f2u(a) & 0x80000000u) ? (s32)0x80000000u : 0x7FFFFFFF;
    return (s32)a;
}
// cvt.s.w
KV_INLINE f32 cvt_s_w(s32 a) { return (f32)a; }
