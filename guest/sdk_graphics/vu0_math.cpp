// The VU0 library's vector and matrix operations. Each runs its macro-mode sequence on host
// values (vu0_lanes.h gives the unit's results): no VU0 register carries anything into or out
// of these functions, so the sequences need not pass through the register file. Every member
// but the three-word copy runs inside the SDK's interrupt bracket.
#include "guest/engine/math_records.h"
#include "guest/sdk_graphics/sdk_graphics.h"
#include "guest/sdk_graphics/vu0_lanes.h"

namespace guest {

namespace {
KV_INLINE void vu0_math_load_matrix(GuestContext* ctx, u32 m, Vf rows[4]) {
    for (u32 i = 0; i < 4; ++i) {  // no poll: four quadwords
        rows[i] = vf_load(ctx, m + Matrix4::row_size * i);
    }
}

// The perspective conversion of one vector: v x M, x y z divided by w, then to fixed point with
// four fraction bits (z and w without them in mode 1).
KV_INLINE Vf vu0_math_perspective(const Vf m[4], const Vf& v, u32 mode) {
    Vf p = vf_transform(m, v);
    const f32 q = vf_div(1.0f, p.f[3]);
    p = vf_merge(p, VF_XYZ, vf_mul(p, vf_splat(q)));
    s32 out[4];
    for (int i = 0; i < 4; ++i) {  // no poll: four lanes
        out[i] = vf_ftoi(p.f[i], 16.0f);
    }
    if (mode != 0) {
        out[2] = vf_ftoi(p.f[2], 1.0f);
        out[3] = vf_ftoi(p.f[3], 1.0f);
    }
    Vf r;
    __builtin_memcpy(r.f, out, 16);
    return r;
}

// The integer conversions: each lane times the scale, or each integer lane as a float times it.
KV_INLINE Vf vu0_math_ftoi(const Vf& v, f32 scale) {
    s32 out[4];
    for (int i = 0; i < 4; ++i) {  // no poll: four lanes
        out[i] = vf_ftoi(v.f[i], scale);
    }
    Vf r;
    __builtin_memcpy(r.f, out, 16);
    return r;
}
KV_INLINE Vf vu0_math_itof(const Vf& v, f32 scale) {
    s32 in[4];
    __builtin_memcpy(in, v.f, 16);
    Vf r;
    for (int i = 0; i < 4; ++i) {  // no poll: four lanes
        r.f[i] = vf_clamp((f32)in[i] * scale);
    }
    return r;
}

// The bracket around a one-vector operation: $a0 out, $a1 the operand, the operation between.
#define KV_VU0_UNARY(op)                                                        \
    const u32 out = arg<0>(ctx), a = arg<1>(ctx);                               \
    const bool on = gfx_interrupts_off(ctx, self);                              \
    const Vf v = vf_load(ctx, a);                                               \
    vf_store(ctx, out, op);                                                     \
    gfx_interrupts_restore(ctx, on, self)
#define KV_VU0_BINARY(op)                                                       \
    const u32 out = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx);              \
    const bool on = gfx_interrupts_off(ctx, self);                              \
    const Vf va = vf_load(ctx, a), vb = vf_load(ctx, b);                        \
    vf_store(ctx, out, op);                                                     \
    gfx_interrupts_restore(ctx, on, self)
}  // namespace

// out = v x M ($a0 out, $a1 M, $a2 v).
GUEST_FUNCTION(0x001064F8, 0x80, func_001064F8) {
    const u32 out = arg<0>(ctx), m = arg<1>(ctx), v = arg<2>(ctx);
    const bool on = gfx_interrupts_off(ctx, self);
    Vf rows[4];
    vu0_math_load_matrix(ctx, m, rows);
    vf_store(ctx, out, vf_transform(rows, vf_load(ctx, v)));
    gfx_interrupts_restore(ctx, on, self);
}

// out = B . A ($a0 out, $a1 A, $a2 B): each row of B transformed by A. A is held and each row
// of B read before the same row of out is written, so out may be either operand.
GUEST_FUNCTION(0x00106578, 0x90, func_00106578) {
    const u32 out = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx);
    const bool on = gfx_interrupts_off(ctx, self);
    Vf rows[4];
    vu0_math_load_matrix(ctx, a, rows);
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        const Vf row = vf_load(ctx, b + Matrix4::row_size * i);
        vf_store(ctx, out + Matrix4::row_size * i, vf_transform(rows, row));
    }
    gfx_interrupts_restore(ctx, on, self);
}

// out.xyz = a x b, out.w = 0.
GUEST_FUNCTION(0x00106608, 0x70, func_00106608) {
    KV_VU0_BINARY(([&] {
        const Vf acc = vf_mul(Vf{{va.f[1], va.f[2], va.f[0], 0.0f}}, Vf{{vb.f[2], vb.f[0], vb.f[1], 0.0f}});
        Vf r = vf_msub(acc, Vf{{vb.f[1], vb.f[2], vb.f[0], 0.0f}}, Vf{{va.f[2], va.f[0], va.f[1], 0.0f}});
        r.f[3] = 0.0f;
        return r;
    }()));
}

// $f0 = (a.x b.x + a.y b.y) + a.z b.z.
GUEST_FUNCTION(0x00106678, 0x70, func_00106678) {
    const u32 a = arg<0>(ctx), b = arg<1>(ctx);
    const bool on = gfx_interrupts_off(ctx, self);
    const Vf p = vf_mul(vf_load(ctx, a), vf_load(ctx, b));
    const f32 dot = vf_clamp(vf_clamp(p.f[0] + p.f[1]) + p.f[2]);
    gfx_interrupts_restore(ctx, on, self);
    ret_f(ctx, dot);
}

// out.xyz = v.xyz / |v.xyz| (the root taken, then divided), out.w = 0; a zero vector gives 0.
GUEST_FUNCTION(0x001066E8, 0x80, func_001066E8) {
    KV_VU0_UNARY(([&] {
        const Vf sq = vf_mul(v, v);
        const f32 len2 = vf_clamp(vf_clamp(sq.f[0] + sq.f[1]) + sq.f[2]);
        const f32 len = vf_clamp(0.0f + vf_sqrt(len2));
        const f32 q = vf_div(1.0f, len);
        return vf_merge(vf_zero(), VF_XYZ, vf_mul(v, vf_splat(q)));
    }()));
}

// out = the transpose of M; all of M is read first.
GUEST_FUNCTION(0x00106768, 0x88, func_00106768) {
    const u32 out = arg<0>(ctx), m = arg<1>(ctx);
    const bool on = gfx_interrupts_off(ctx, self);
    Vf rows[4];
    vu0_math_load_matrix(ctx, m, rows);
    for (u32 i = 0; i < 4; ++i) {  // no poll: four quadwords
        vf_store(ctx, out + Matrix4::row_size * i, Vf{{rows[0].f[i], rows[1].f[i], rows[2].f[i], rows[3].f[i]}});
    }
    gfx_interrupts_restore(ctx, on, self);
}

// Rigid inverse: the rotation transposed with a zero w column, row 3 = -(t R^T), M[3].w kept.
GUEST_FUNCTION(0x001067F0, 0xB0, func_001067F0) {
    const u32 out = arg<0>(ctx), m = arg<1>(ctx);
    const bool on = gfx_interrupts_off(ctx, self);
    Vf rows[4];
    vu0_math_load_matrix(ctx, m, rows);
    const Vf t = rows[3];
    const Vf base{{0.0f, 0.0f, 0.0f, t.f[3]}};
    Vf r[3];
    for (u32 j = 0; j < 3; ++j) {  // no poll: three rows
        r[j] = Vf{{rows[0].f[j], rows[1].f[j], rows[2].f[j], 0.0f}};
    }
    Vf acc = vf_mul(r[0], vf_bc(t, 0));
    acc = vf_madd(acc, r[1], vf_bc(t, 1));
    Vf sum = vf_merge(base, VF_XYZ, vf_madd(acc, r[2], vf_bc(t, 2)));
    const Vf row3 = vf_merge(sum, VF_XYZ, vf_sub(base, sum));
    for (u32 j = 0; j < 3; ++j) {  // no poll: three quadwords
        vf_store(ctx, out + Matrix4::row_size * j, r[j]);
    }
    vf_store(ctx, out + Matrix4::row_size * 3, row3);
    gfx_interrupts_restore(ctx, on, self);
}

// out = v * (1 / s), all four fields ($f12 s).
GUEST_FUNCTION(0x001068A0, 0x70, func_001068A0) {
    const f32 s = arg_f<0>(ctx);
    KV_VU0_UNARY(vf_mul(v, vf_splat(vf_div(1.0f, s))));
}

// out.xyz = v.xyz * (1 / s), out.w = v.w.
GUEST_FUNCTION(0x00106910, 0x70, func_00106910) {
    const f32 s = arg_f<0>(ctx);
    KV_VU0_UNARY(vf_merge(v, VF_XYZ, vf_mul(v, vf_splat(vf_div(1.0f, s)))));
}

// out = a t + b (1 - t), all four fields ($f12 t).
GUEST_FUNCTION(0x00106980, 0x88, func_00106980) {
    const f32 t = arg_f<0>(ctx);
    KV_VU0_BINARY(([&] {
        const f32 rest = vf_clamp(1.0f - t);
        return vf_madd(vf_mul(va, vf_splat(t)), vb, vf_splat(rest));
    }()));
}

GUEST_FUNCTION(0x00106A08, 0x68, func_00106A08) { KV_VU0_BINARY(vf_add(va, vb)); }
GUEST_FUNCTION(0x00106A70, 0x68, func_00106A70) { KV_VU0_BINARY(vf_sub(va, vb)); }
GUEST_FUNCTION(0x00106AD8, 0x68, func_00106AD8) { KV_VU0_BINARY(vf_mul(va, vb)); }

// out = v * s, all four fields ($f12 s).
GUEST_FUNCTION(0x00106B40, 0x68, func_00106B40) {
    const f32 s = arg_f<0>(ctx);
    KV_VU0_UNARY(vf_mul(v, vf_splat(s)));
}

// out = M with v.xyz added to row 3's x, y, z ($a0 out, $a1 M, $a2 v); all of M read first.
// The entry at +0x58 is the epilogue: it releases the 64-byte frame and goes on into the
// interrupt enable, whatever the state before.
GUEST_FUNCTION(0x00106BA8, 0x80, func_00106BA8) {
    if (entry == self + 0x58) {
        set_reg(ctx, SP, reg(ctx, SP) + 64);
        jump(ctx, func_001186F8);
        return;
    }
    const u32 out = arg<0>(ctx), m = arg<1>(ctx), v = arg<2>(ctx);
    const bool on = gfx_interrupts_off(ctx, self);
    u128 rows[3];
    for (u32 i = 0; i < 3; ++i) {  // no poll: three quadwords
        rows[i] = ld128(ctx, m + Matrix4::row_size * i);
    }
    const Vf t = vf_load(ctx, v), row3 = vf_load(ctx, m + Matrix4::row_size * 3);
    for (u32 i = 0; i < 3; ++i) {  // no poll: three quadwords
        st128(ctx, out + Matrix4::row_size * i, rows[i]);
    }
    vf_store(ctx, out + Matrix4::row_size * 3, vf_merge(row3, VF_XYZ, vf_add(row3, t)));
    gfx_interrupts_restore(ctx, on, self);
}
GUEST_ENTRY(0x00106C00, func_00106BA8);

// Copies of a vector and of a matrix.
GUEST_FUNCTION(0x00106C28, 0x50, func_00106C28) {
    const u32 out = arg<0>(ctx), v = arg<1>(ctx);
    const bool on = gfx_interrupts_off(ctx, self);
    st128(ctx, out, ld128(ctx, v));
    gfx_interrupts_restore(ctx, on, self);
}
GUEST_FUNCTION(0x00106C78, 0x68, func_00106C78) {
    const u32 out = arg<0>(ctx), m = arg<1>(ctx);
    const bool on = gfx_interrupts_off(ctx, self);
    u128 rows[4];
    for (u32 i = 0; i < 4; ++i) {  // no poll: four quadwords
        rows[i] = ld128(ctx, m + Matrix4::row_size * i);
    }
    for (u32 i = 0; i < 4; ++i) {  // no poll: four quadwords
        st128(ctx, out + Matrix4::row_size * i, rows[i]);
    }
    gfx_interrupts_restore(ctx, on, self);
}

// Integer conversions: to fixed point with 4 fraction bits, to integers, and back.
GUEST_FUNCTION(0x00106CE0, 0x50, func_00106CE0) { KV_VU0_UNARY(vu0_math_ftoi(v, 16.0f)); }
GUEST_FUNCTION(0x00106D30, 0x50, func_00106D30) { KV_VU0_UNARY(vu0_math_ftoi(v, 1.0f)); }
GUEST_FUNCTION(0x00106D80, 0x50, func_00106D80) { KV_VU0_UNARY(vu0_math_itof(v, 1.0f / 16)); }
GUEST_FUNCTION(0x00106DD0, 0x50, func_00106DD0) { KV_VU0_UNARY(vu0_math_itof(v, 1.0f)); }

// out = the identity, stored from row 3 up.
GUEST_FUNCTION(0x00106E20, 0x58, func_00106E20) {
    const u32 out = arg<0>(ctx);
    const bool on = gfx_interrupts_off(ctx, self);
    for (u32 i = 0; i < 4; ++i) {  // no poll: four quadwords
        const u32 row = 3 - i;
        Vf v = vf_zero();
        v.f[row] = 1.0f;
        vf_store(ctx, out + Matrix4::row_size * row, v);
    }
    gfx_interrupts_restore(ctx, on, self);
}

// out = min(max(v, lo), hi) in every field ($f12 lo, $f13 hi).
GUEST_FUNCTION(0x00107220, 0x88, func_00107220) {
    const f32 lo = arg_f<0>(ctx), hi = arg_f<1>(ctx);
    KV_VU0_UNARY(vf_mini(vf_max(v, vf_splat(lo)), vf_splat(hi)));
}

// The perspective conversion of $a3 vectors ($a0 out, $a1 M, $a2 vectors, $t0 mode). A count
// of 0 converts nothing (the loop would otherwise run until the count wraps).
GUEST_FUNCTION(0x00107718, 0xC8, func_00107718) {
    const u32 out = arg<0>(ctx), m = arg<1>(ctx), in = arg<2>(ctx), n = arg<3>(ctx), mode = arg<4>(ctx);
    if (n == 0) return;
    const bool on = gfx_interrupts_off(ctx, self);
    Vf rows[4];
    vu0_math_load_matrix(ctx, m, rows);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        vf_store(ctx, out + 16 * i, vu0_math_perspective(rows, vf_load(ctx, in + 16 * i), mode));
    }
    gfx_interrupts_restore(ctx, on, self);
}

// The perspective conversion of one vector ($a0 out, $a1 M, $a2 v, $a3 mode).
GUEST_FUNCTION(0x001077E0, 0xA8, func_001077E0) {
    const u32 out = arg<0>(ctx), m = arg<1>(ctx), v = arg<2>(ctx), mode = arg<3>(ctx);
    const bool on = gfx_interrupts_off(ctx, self);
    Vf rows[4];
    vu0_math_load_matrix(ctx, m, rows);
    vf_store(ctx, out, vu0_math_perspective(rows, vf_load(ctx, v), mode));
    gfx_interrupts_restore(ctx, on, self);
}

// out.xyz = v.xyz by three word moves; out.w untouched, no bracket.
GUEST_FUNCTION(0x00107888, 0x20, func_00107888) {
    const u32 out = arg<0>(ctx), v = arg<1>(ctx);
    for (u32 i = 0; i < 3; ++i) {  // no poll: three words
        st<u32>(ctx, out + 4 * i, ld<u32>(ctx, v + 4 * i));
    }
}

// out.xyz = a.xyz t + b.xyz (1 - t), out.w = a.w ($f12 t).
GUEST_FUNCTION(0x001078A8, 0x90, func_001078A8) {
    const f32 t = arg_f<0>(ctx);
    KV_VU0_BINARY(([&] {
        const f32 rest = vf_clamp(1.0f - t);
        return vf_merge(va, VF_XYZ, vf_madd(vf_mul(va, vf_splat(t)), vb, vf_splat(rest)));
    }()));
}

// out.xyz = v.xyz * s, out.w = v.w ($f12 s).
GUEST_FUNCTION(0x00107938, 0x68, func_00107938) {
    const f32 s = arg_f<0>(ctx);
    KV_VU0_UNARY(vf_merge(v, VF_XYZ, vf_mul(v, vf_splat(s))));
}

}  // namespace guest

#undef KV_VU0_UNARY
#undef KV_VU0_BINARY
