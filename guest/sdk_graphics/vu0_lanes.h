// VU0 macro-mode arithmetic on four lanes, for the VU0 library's sequences: the same results as
// the macro instructions (runtime/vu0.cpp) give, computed on host values. Every result is
// clamped as the unit writes it: no infinities, NaNs or denormals.
#pragma once
#include "runtime/guest.h"

namespace guest {

struct Vf {
    f32 f[4];
};

// Destination fields as the instructions name them.
inline constexpr u32 VF_X = 8, VF_Y = 4, VF_Z = 2, VF_W = 1, VF_XYZ = 14, VF_XYZW = 15;

KV_INLINE f32 vf_clamp(f32 v) {
    u32 b = f2u(v);
    u32 e = b & 0x7F800000u;
    if (KV_UNLIKELY(e == 0)) return u2f(b & 0x80000000u);
    if (KV_UNLIKELY(e == 0x7F800000u)) return u2f((b & 0x80000000u) | 0x7F7FFFFFu);
    return v;
}

// A quadword operand, as lqc2 and sqc2 move it (the low four address bits ignored).
KV_INLINE Vf vf_load(GuestContext* ctx, u32 a) {
    u128 q = ld128(ctx, a);
    Vf v;
    __builtin_memcpy(v.f, &q, 16);
    return v;
}
KV_INLINE void vf_store(GuestContext* ctx, u32 a, const Vf& v) {
    u128 q;
    __builtin_memcpy(&q, v.f, 16);
    st128(ctx, a, q);
}
KV_INLINE Vf vf_from_bits(u128 q) {
    Vf v;
    __builtin_memcpy(v.f, &q, 16);
    return v;
}
KV_INLINE u128 vf_bits(const Vf& v) {
    u128 q;
    __builtin_memcpy(&q, v.f, 16);
    return q;
}

KV_INLINE Vf vf_bc(const Vf& v, u32 lane) { return Vf{{v.f[lane], v.f[lane], v.f[lane], v.f[lane]}}; }
KV_INLINE Vf vf_splat(f32 s) { return Vf{{s, s, s, s}}; }
KV_INLINE Vf vf_zero() { return Vf{{0.0f, 0.0f, 0.0f, 0.0f}}; }
// VF0: (0, 0, 0, 1).
KV_INLINE Vf vf_const0() { return Vf{{0.0f, 0.0f, 0.0f, 1.0f}}; }

// The written fields of r over the old value d.
KV_INLINE Vf vf_merge(const Vf& d, u32 dest, const Vf& r) {
    Vf o = d;
    for (int i = 0; i < 4; ++i) {  // no poll: four lanes
        if (dest & (8u >> i)) o.f[i] = r.f[i];
    }
    return o;
}

KV_INLINE Vf vf_add(const Vf& a, const Vf& b) {
    Vf r;
    for (int i = 0; i < 4; ++i) r.f[i] = vf_clamp(a.f[i] + b.f[i]);  // no poll: four lanes
    return r;
}
KV_INLINE Vf vf_sub(const Vf& a, const Vf& b) {
    Vf r;
    for (int i = 0; i < 4; ++i) r.f[i] = vf_clamp(a.f[i] - b.f[i]);  // no poll: four lanes
    return r;
}
KV_INLINE Vf vf_mul(const Vf& a, const Vf& b) {
    Vf r;
    for (int i = 0; i < 4; ++i) r.f[i] = vf_clamp(a.f[i] * b.f[i]);  // no poll: four lanes
    return r;
}
// MADD: a * b + acc; MSUB: acc - a * b (one rounding of each step, clamped at the write).
KV_INLINE Vf vf_madd(const Vf& acc, const Vf& a, const Vf& b) {
    Vf r;
    for (int i = 0; i < 4; ++i) r.f[i] = vf_clamp(a.f[i] * b.f[i] + acc.f[i]);  // no poll: four lanes
    return r;
}
KV_INLINE Vf vf_msub(const Vf& acc, const Vf& a, const Vf& b) {
    Vf r;
    for (int i = 0; i < 4; ++i) r.f[i] = vf_clamp(acc.f[i] - a.f[i] * b.f[i]);  // no poll: four lanes
    return r;
}
KV_INLINE Vf vf_max(const Vf& a, const Vf& b) {
    Vf r;
    for (int i = 0; i < 4; ++i) r.f[i] = vf_clamp(a.f[i] > b.f[i] ? a.f[i] : b.f[i]);  // no poll: four lanes
    return r;
}
KV_INLINE Vf vf_mini(const Vf& a, const Vf& b) {
    Vf r;
    for (int i = 0; i < 4; ++i) r.f[i] = vf_clamp(a.f[i] < b.f[i] ? a.f[i] : b.f[i]);  // no poll: four lanes
    return r;
}

// The VU0 registers of the context, for the members whose interface is the register file.
KV_INLINE Vf vf_reg(GuestContext* ctx, u32 n) {
    if (n == 0) return vf_const0();
    Vf v;
    __builtin_memcpy(v.f, ctx->vf[n], 16);
    return v;
}
KV_INLINE void vf_set(GuestContext* ctx, u32 n, u32 dest, const Vf& r) {
    if (n == 0) return;
    for (int i = 0; i < 4; ++i) {  // no poll: four lanes
        if (dest & (8u >> i)) ctx->vf[n][i] = r.f[i];
    }
}

// v x M for a row vector: ACC = M0 * v.x; ACC += M1 * v.y; ACC += M2 * v.z; out = ACC + M3 * v.w.
KV_INLINE Vf vf_transform(const Vf m[4], const Vf& v) {
    Vf acc = vf_mul(m[0], vf_bc(v, 0));
    acc = vf_madd(acc, m[1], vf_bc(v, 1));
    acc = vf_madd(acc, m[2], vf_bc(v, 2));
    return vf_madd(acc, m[3], vf_bc(v, 3));
}

// VDIV: a zero divisor gives the largest float with the sign of the quotient.
KV_INLINE f32 vf_div(f32 num, f32 den) {
    if (den == 0.0f) return u2f(((f2u(num) ^ f2u(den)) & 0x80000000u) | 0x7F7FFFFFu);
    return vf_clamp(num / den);
}
// VSQRT: the root of the magnitude.
KV_INLINE f32 vf_sqrt(f32 v) { return __builtin_sqrtf(u2f(f2u(v) & 0x7FFFFFFFu)); }

// VFTOIn: times 2^n, truncated toward zero, saturating at the 32-bit limits.
KV_INLINE s32 vf_ftoi(f32 v, f32 scale) {
    f32 s = v * scale;
    if (s >= 2147483648.0f) return 0x7FFFFFFF;
    if (s <= -2147483648.0f) return (s32)0x80000000u;
    if (s != s) return 0;
    return (s32)s;
}

}  // namespace guest
