// Rotation math: sines and cosines of three angles on VU0, Euler rotation matrices in both
// axis orders, the matrix of a quaternion and the spherical interpolation of two quaternions.
#include "guest/engine/engine.h"

namespace guest {

namespace {
constexpr u32 rotation_sine_table = 0x004B2710;    // factors of r^3, r^5, r^7, r^9
constexpr u32 rotation_cosine_table = 0x004B2720;  // factors of r^2, r^4, r^6, r^8

// The sine and cosine polynomials of r, each step clamped as VU0 does (kClamp) or plain.
template <bool kClamp>
KV_INLINE void rotation_polynomials(f32x4 r, const Vec4& sc, const Vec4& cc, f32x4* sr, f32x4* cr) {
    auto mul = [](f32x4 a, f32x4 b) { return kClamp ? fmul4(a, b) : a * b; };
    auto madd = [](f32x4 acc, f32x4 a, f32 b) { return kClamp ? fmadd4(acc, a, fsplat4(b)) : acc + a * b; };
    f32x4 r2 = mul(r, r), r3 = mul(r2, r), r4 = mul(r2, r2), r5 = mul(r3, r2), r6 = mul(r3, r3);
    f32x4 r7 = mul(r4, r3), r8 = mul(r4, r4), r9 = mul(r5, r4);
    f32x4 acc = madd(fsplat4(1.0f), r2, cc.v[0]);
    acc = madd(acc, r4, cc.v[1]);
    acc = madd(acc, r6, cc.v[2]);
    *cr = madd(acc, r8, cc.v[3]);
    acc = kClamp ? fadd4(r, fsplat4(0.0f)) : r + 0.0f;
    acc = madd(acc, r3, sc.v[0]);
    acc = madd(acc, r5, sc.v[1]);
    acc = madd(acc, r7, sc.v[2]);
    *sr = madd(acc, r9, sc.v[3]);
}
// With every r zero or of a magnitude in [2^-6, 2) and every factor zero or in [2^-30, 4), each
// power up to r^9 and each term is zero or at least 2^-84, so every step is a multiple of 2^-107
// below 5 x 2^11: zero or a finite normal float that no clamp changes (see fpu_plain_operands4).
// The game's angles and tables are nearly always so; the others take the clamped steps.
KV_INLINE bool rotation_plain_polynomials(f32x4 r, const Vec4& sc, const Vec4& cc) {
#if defined(__FMA__)
    return false;  // the compiler may fuse a multiply and an add
#else
    return fpu_all_lanes4(fpu_lanes_within4(r, 0x1p-6f, 2.0f) & fpu_lanes_within4(vec4_lanes(sc), 0x1p-30f, 4.0f) &
                          fpu_lanes_within4(vec4_lanes(cc), 0x1p-30f, 4.0f));
#endif
}

// An identity with one axis rotation written over it, as the Euler routines build them.
void rotation_axis_matrix(GuestContext* ctx, u32 m, u32 self, u32 cos_offsets[2], u32 sin_offset, u32 neg_offset,
                          f32 s, f32 c) {
    call(ctx, func_002AC130, self, m);
    st_f(ctx, m + sin_offset, s);
    st_f(ctx, m + cos_offsets[0], c);
    st_f(ctx, m + cos_offsets[1], c);
    st_f(ctx, m + neg_offset, fneg(s));
}

// The rows 0-2 of M = first x second x third of the three axis matrices, row 3 kept.
void rotation_euler(GuestContext* ctx, u32 self, bool z_first) {
    u32 m = arg<0>(ctx);
    u32 angles = arg<1>(ctx);
    Frame f(ctx, 0x140);
    u32 sines = f.at(0x00), cosines = f.at(0x10);
    u32 rz = f.at(0x40), ry = f.at(0x80), rx = f.at(0xC0), t = f.at(0x100);
    st_vec(ctx, sines, {{0, 0, 0, 1.0f}});
    st_vec(ctx, cosines, {{0, 0, 0, 1.0f}});
    call(ctx, func_002ACA80, self, angles, sines, cosines);
    Vec4 s = ld_vec(ctx, sines), c = ld_vec(ctx, cosines);
    u32 z_cos[2] = {0, 20}, y_cos[2] = {0, 40}, x_cos[2] = {20, 40};
    rotation_axis_matrix(ctx, rz, self, z_cos, 4, 16, s.v[2], c.v[2]);
    rotation_axis_matrix(ctx, ry, self, y_cos, 32, 8, s.v[1], c.v[1]);
    rotation_axis_matrix(ctx, rx, self, x_cos, 24, 36, s.v[0], c.v[0]);
    u32 first = z_first ? rz : rx, last = z_first ? rx : rz;
    call(ctx, func_002ABB90, self, t, first, ry);
    call(ctx, func_002ABB90, self, t, t, last);
    f32x4 rows[4];
    ld128x4(ctx, t, rows);
    rows[3] = ld_lanes(ctx, m + 48);
    st128x4(ctx, m, rows);
    ret(ctx, m);
}
}  // namespace

GUEST_FUNCTION_EU(0x002ACA80, 0x260, func_002ACA80) {
    u32 angles = arg<0>(ctx);
    u32 sines = arg<1>(ctx);
    u32 cosines = arg<2>(ctx);
    s32 k[3];
    vu0_begin(ctx, self);
    Vec4 a = ld_vec(ctx, angles);
    f32x4 quadrants = fmul4(vec4_lanes(a), fsplat4(u2f(0x3FA2F983u)));
    for (int i = 0; i < 3; ++i) k[i] = cvt_w_s(quadrants[i]);  // no poll: three lanes
    vu0_end(ctx, self);
    for (int i = 0; i < 3; ++i) k[i] = k[i] < 0 ? (s32)((u32)k[i] & ~1u) : (s32)(((u32)k[i] + 1u) & ~1u);  // no poll: three lanes
    vu0_begin(ctx, self);
    Vec4 sc = ld_vec(ctx, rotation_sine_table), cc = ld_vec(ctx, rotation_cosine_table);
    a = ld_vec(ctx, angles);
    // The three lanes side by side, as VU0 runs them; the w lane is computed and not used.
    f32x4 kf = {cvt_s_w(k[0]), cvt_s_w(k[1]), cvt_s_w(k[2]), 0.0f};
    f32x4 r = fsub4(vec4_lanes(a), fmul4(kf, fsplat4(u2f(0x3F490FDBu))));
    r[3] = 0.0f;
    f32x4 sr, cr;
    if (KV_LIKELY(rotation_plain_polynomials(r, sc, cc))) rotation_polynomials<false>(r, sc, cc, &sr, &cr);
    else rotation_polynomials<true>(r, sc, cc, &sr, &cr);
    vu0_end(ctx, self);
    for (u32 i = 0; i < 3; ++i) {  // no poll: three lanes
        bool two = (k[i] & 2) != 0, four = (k[i] & 4) != 0;
        f32 s = two ? (four ? fneg(cr[i]) : cr[i]) : (four ? fneg(sr[i]) : sr[i]);
        f32 c = two ? (four ? sr[i] : fneg(sr[i])) : (four ? fneg(cr[i]) : cr[i]);
        st_f(ctx, sines + 4 * i, s);
        st_f(ctx, cosines + 4 * i, c);
    }
    st_f(ctx, cosines + 12, 1.0f);
    st_f(ctx, sines + 12, 1.0f);
}

GUEST_FUNCTION_EU(0x002ABC60, 0x1C0, func_002ABC60) { rotation_euler(ctx, self, true); }
GUEST_FUNCTION_EU(0x002ABE20, 0x1C0, func_002ABE20) { rotation_euler(ctx, self, false); }

// Quaternion to matrix on the FPU; the diagonal is 1 - sum x 2 through the accumulator.
GUEST_FUNCTION_EU(0x002AC890, 0x110, func_002AC890) {
    u32 m = arg<0>(ctx);
    Vec4 q = ld_vec(ctx, arg<1>(ctx));
    f32 x = q.v[0], y = q.v[1], z = q.v[2], w = q.v[3];
    f32 xx = fmul(x, x), yy = fmul(y, y), zz = fmul(z, z), xy = fmul(x, y), zx = fmul(z, x), zy = fmul(z, y);
    f32 wx = fmul(w, x), wy = fmul(w, y), wz = fmul(w, z);
    auto twice = [](f32 v) { return fmul(v, 2.0f); };
    auto diag = [](f32 sum) { return fmsub(fadd(0.0f, 1.0f), sum, 2.0f); };
    st_vec(ctx, m + 48, {{0, 0, 0, 1.0f}});
    st_vec(ctx, m + 32, {{twice(fadd(zx, wy)), twice(fsub(zy, wx)), diag(fadd(xx, yy)), 0}});
    st_vec(ctx, m + 16, {{twice(fsub(xy, wz)), diag(fadd(zz, xx)), twice(fadd(zy, wx)), 0}});
    st_vec(ctx, m + 0, {{diag(fadd(yy, zz)), twice(fadd(xy, wz)), twice(fsub(zx, wy)), 0}});
}

// Spherical interpolation from q1 (t = 0) to q2 (t = 1), through the shorter arc.
GUEST_FUNCTION_EU(0x002AC710, 0x180, func_002AC710) {
    u32 dst = arg<0>(ctx);
    u32 q1 = arg<1>(ctx), q2 = arg<2>(ctx);
    f32 t = arg_f<0>(ctx);
    Frame f(ctx, 0x40);
    u32 a = f.at(0x00), b = f.at(0x10), tmp = f.at(0x20);
    st_vec(ctx, a, {{0, 0, 0, 1.0f}});
    st_vec(ctx, a, ld_vec(ctx, q1));
    st_vec(ctx, b, {{0, 0, 0, 1.0f}});
    st_vec(ctx, b, ld_vec(ctx, q2));
    call(ctx, func_002AD270, self, a, b);
    f32 d = ret_f_of(ctx);
    if (d < 0.0f) {
        call(ctx, func_002ACD50, self, tmp, b, -1.0f);
        st_vec(ctx, b, ld_vec(ctx, tmp));
        call(ctx, func_002AD270, self, a, b);
        d = ret_f_of(ctx);
    }
    if (d < 1.0f) {
        call(ctx, acosf, self, d);
        f32 theta = ret_f_of(ctx);
        f32 u = fmul(theta, t);
        call(ctx, sinf, self, fsub(theta, u));
        call(ctx, func_002ACD50, self, tmp, a, ret_f_of(ctx));
        st_vec(ctx, a, ld_vec(ctx, tmp));
        call(ctx, sinf, self, u);
        call(ctx, func_002ACD50, self, tmp, b, ret_f_of(ctx));
        st_vec(ctx, b, ld_vec(ctx, tmp));
        call(ctx, func_002ACDC0, self, tmp, a, b);
        st_vec(ctx, a, ld_vec(ctx, tmp));
        call(ctx, sinf, self, theta);
        call(ctx, func_002ACCE0, self, tmp, a, ret_f_of(ctx));
        st_vec(ctx, a, ld_vec(ctx, tmp));
    }
    st_vec(ctx, dst, {{0, 0, 0, 1.0f}});
    st_vec(ctx, dst, ld_vec(ctx, a));
}

}  // namespace guest
