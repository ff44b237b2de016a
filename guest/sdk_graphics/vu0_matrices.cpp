// The VU0 library's matrix builders: the sine and cosine kernel on VU0's registers, rotations
// about one axis or three, the camera, normal-light, light-colour, view-screen and drop-shadow
// matrices.
#include "guest/engine/math_records.h"
#include "guest/sdk_graphics/sdk_graphics.h"
#include "guest/sdk_graphics/vu0_lanes.h"

namespace guest {

namespace {
constexpr DataAddr vu0_sine_coefficients = 0x003D65B0;  // of r^9, r^7, r^5, r^3
constexpr f32 vu0_half_pi = 1.57079637f;              // 0x3FC90FDB

enum Vu0Axis : u32 { VU0_AXIS_Z, VU0_AXIS_X, VU0_AXIS_Y };

// A rotation of M's rows about one axis ($a0 out, $a1 M, $f12 angle), inside the bracket: the
// angle reduced to [-pi/2, pi/2] with a sign flag, the kernel's cosine and sine, the rows of R,
// then each row of M times R. Each row is read before it is written, so out may be M.
void vu0_rotate(GuestContext* ctx, u32 self, Vu0Axis axis) {
    const u32 out = arg<0>(ctx), m = arg<1>(ctx);
    const f32 angle = arg_f<0>(ctx);
    const bool on = gfx_interrupts_off(ctx, self);
    f32 r;
    u32 flag;
    if (0.0f > angle) {
        r = fadd(angle, vu0_half_pi);
        flag = 1;
    } else {
        r = fsub(vu0_half_pi, angle);
        flag = 0;
    }
    set_reg(ctx, A3, flag);
    ctx->vf[6][0] = r;
    call(ctx, func_00106E78, self);
    const Vf k = vf_reg(ctx, 4);
    const f32 zero = 0.0f;
    const f32 c = vf_clamp(zero + k.f[1]), s = vf_clamp(zero + k.f[0]), ns = vf_clamp(zero - k.f[0]);
    Vf rot[4];
    switch (axis) {
    case VU0_AXIS_Z:
        rot[0] = Vf{{c, s, 0.0f, 0.0f}}, rot[1] = Vf{{ns, c, 0.0f, 0.0f}}, rot[2] = Vf{{0.0f, 0.0f, 1.0f, 0.0f}};
        break;
    case VU0_AXIS_X:
        rot[0] = Vf{{1.0f, 0.0f, 0.0f, 0.0f}}, rot[1] = Vf{{0.0f, c, s, 0.0f}}, rot[2] = Vf{{0.0f, ns, c, 0.0f}};
        break;
    case VU0_AXIS_Y:
        rot[0] = Vf{{c, 0.0f, ns, 0.0f}}, rot[1] = Vf{{0.0f, 1.0f, 0.0f, 0.0f}}, rot[2] = Vf{{s, 0.0f, c, 0.0f}};
        break;
    }
    rot[3] = vf_const0();
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        const Vf row = vf_load(ctx, m + Matrix4::row_size * i);
        vf_store(ctx, out + Matrix4::row_size * i, vf_transform(rot, row));
    }
    gfx_interrupts_restore(ctx, on, self);
}
}  // namespace

// Sine and cosine kernel, on the register file: vf6.x the reduced angle r, $a3 the sign flag.
// Leaves vf4 = (+-sqrt|1 - s^2|, s, 0, 0) with s the polynomial sine of r, and vf5 = 0; vf6,
// vf7, vf8, Q and $t0 changed. Its callers hold the bracket.
GUEST_FUNCTION(0x00106E78, 0x78, func_00106E78) {
    const u32 coefficients = vu0_sine_coefficients;
    set_reg(ctx, T0, coefficients);
    const Vf zero = vf_const0();
    Vf v5 = vf_load(ctx, coefficients);
    Vf v6 = vf_reg(ctx, 6), v4 = vf_reg(ctx, 4);
    v6.f[3] = v6.f[0];                                      // VMR32.w vf6, vf6
    v4 = vf_merge(v4, VF_X, vf_add(zero, vf_bc(v6, 0)));    // vf4.x = r
    v6 = vf_merge(v6, VF_X, vf_mul(v6, v6));                // vf6.x = r^2
    v4 = vf_merge(v4, VF_Y | VF_Z | VF_W, vf_mul(v4, vf_bc(zero, 0)));
    const Vf r2 = vf_bc(v6, 0);
    Vf v8 = vf_mul(v5, vf_bc(v6, 3));                       // k * r
    v5 = vf_sub(zero, zero);
    v8 = vf_mul(v8, r2);                                    // k * r^3
    v8 = vf_merge(v8, VF_XYZ, vf_mul(v8, r2));
    v4 = vf_merge(v4, VF_X, vf_add(v4, vf_bc(v8, 3)));      // s = r + k3 r^3
    v8 = vf_merge(v8, VF_X | VF_Y, vf_mul(v8, r2));
    v4 = vf_merge(v4, VF_X, vf_add(v4, vf_bc(v8, 2)));      // + k5 r^5
    v8 = vf_merge(v8, VF_X, vf_mul(v8, r2));
    v4 = vf_merge(v4, VF_X, vf_add(v4, vf_bc(v8, 1)));      // + k7 r^7
    v4 = vf_merge(v4, VF_X, vf_add(v4, vf_bc(v8, 0)));      // + k9 r^9
    v4 = vf_merge(v4, VF_X | VF_Y, vf_add(v5, vf_bc(v4, 0)));
    Vf v7 = vf_reg(ctx, 7);
    v7 = vf_merge(v7, VF_X, vf_mul(v4, v4));                // s^2
    v7 = vf_merge(v7, VF_W, vf_sub(zero, vf_bc(v7, 0)));    // 1 - s^2
    const f32 q = vf_sqrt(v7.f[3]);
    ctx->q = f2u(q);
    v7 = vf_merge(v7, VF_X, vf_add(zero, vf_splat(q)));
    if (arg<3>(ctx) == 0) {
        v4 = vf_merge(v4, VF_X, vf_add(v5, vf_bc(v7, 0)));
    } else {
        v4 = vf_merge(v4, VF_X, vf_sub(v5, vf_bc(v7, 0)));
    }
    vf_set(ctx, 4, VF_XYZW, v4);
    vf_set(ctx, 5, VF_XYZW, v5);
    vf_set(ctx, 6, VF_XYZW, v6);
    vf_set(ctx, 7, VF_XYZW, v7);
    vf_set(ctx, 8, VF_XYZW, v8);
}

// out = M Rz(angle), M Rx(angle), M Ry(angle).
GUEST_FUNCTION(0x00106EF0, 0xF0, func_00106EF0) { vu0_rotate(ctx, self, VU0_AXIS_Z); }
GUEST_FUNCTION(0x00106FE0, 0xF8, func_00106FE0) { vu0_rotate(ctx, self, VU0_AXIS_X); }
GUEST_FUNCTION(0x001070D8, 0xF8, func_001070D8) { vu0_rotate(ctx, self, VU0_AXIS_Y); }

// out = M Rz(z) Ry(y) Rx(x) ($a2 the three angles as a vector).
GUEST_FUNCTION(0x001071D0, 0x50, func_001071D0) {
    const u32 out = arg<0>(ctx), m = arg<1>(ctx), angles = arg<2>(ctx);
    call(ctx, func_00106EF0, self, out, m, Vector4::z.get(ctx, angles));
    call(ctx, func_001070D8, self, out, out, Vector4::y.get(ctx, angles));
    call(ctx, func_00106FE0, self, out, out, Vector4::x.get(ctx, angles));
}

// Camera ($a0 out, $a1 position p, $a2 forward f, $a3 up u): the camera's own frame L (x axis
// from u x f, then normalised, z along f, y = z x x, translated by p) inverted.
GUEST_FUNCTION(0x001072A8, 0xB0, func_001072A8) {
    const u32 out = arg<0>(ctx), p = arg<1>(ctx), f = arg<2>(ctx), u = arg<3>(ctx);
    Frame frame(ctx, 0x60);
    const u32 l = frame.at(0x00), x = frame.at(0x40);
    call(ctx, func_00106E20, self, l);
    call(ctx, func_00106608, self, x, u, f);
    call(ctx, func_001066E8, self, l, x);
    call(ctx, func_001066E8, self, l + 32, f);
    call(ctx, func_00106608, self, l + 16, l + 32, l);
    call(ctx, func_00106BA8, self, l, l, p);
    call(ctx, func_001067F0, self, out, l);
}

// Normal-light matrix ($a0 out, $a1-$a3 the three light directions): column k the reversed,
// normalised direction k; row and column 3 those of the identity.
GUEST_FUNCTION(0x00107358, 0xC0, func_00107358) {
    const u32 out = arg<0>(ctx);
    const u32 lights[3] = {arg<1>(ctx), arg<2>(ctx), arg<3>(ctx)};
    Frame frame(ctx, 0x20);
    const u32 scratch = frame.at(0x00);
    for (u32 k = 0; k < 3; ++k) {
        poll(ctx);
        call(ctx, func_00106B40, self, scratch, lights[k], -1.0f);
        call(ctx, func_001066E8, self, out + Matrix4::row_size * k, scratch);
    }
    st_f(ctx, out + 48, 0.0f);
    st_f(ctx, out + 60, 1.0f);
    st_f(ctx, out + 56, 0.0f);
    st_f(ctx, out + 52, 0.0f);
    call(ctx, func_00106768, self, out, out);
}

// Light-colour matrix: rows 0-3 = the four vectors $a1, $a2, $a3, $t0.
GUEST_FUNCTION(0x00107418, 0x68, func_00107418) {
    const u32 out = arg<0>(ctx);
    const u32 rows[4] = {arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx)};
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        call(ctx, func_00106C28, self, out + Matrix4::row_size * i, rows[i]);
    }
}

// View-screen matrix ($a0 out; $f12 d, $f13 kx, $f14 ky, $f15 ox, $f16 oy, $f17 zlo, $f18 zhi,
// $f19 dn and df in the caller's first stack word): depth zhi at distance dn, zlo at df.
GUEST_FUNCTION(0x00107480, 0x108, func_00107480) {
    const u32 out = arg<0>(ctx);
    const f32 d = arg_f<0>(ctx), kx = arg_f<1>(ctx), ky = arg_f<2>(ctx), ox = arg_f<3>(ctx);
    const f32 oy = arg_f<4>(ctx), zlo = arg_f<5>(ctx), zhi = arg_f<6>(ctx), dn = arg_f<7>(ctx);
    const f32 df = ld_f(ctx, reg(ctx, SP));
    const f32 e = fadd(fneg(zlo), zhi);
    f32 zs = fmul(df, dn);
    f32 zt = fmul(fneg(zhi), dn);
    const f32 t = fmul(zlo, df);
    zs = fmul(zs, e);
    zt = fadd(zt, t);
    const f32 g = fadd(fneg(dn), df);
    zs = fdiv(zs, g);
    zt = fdiv(zt, g);

    Frame frame(ctx, 0x50);
    const u32 s = frame.at(0x00);
    call(ctx, func_00106E20, self, out);
    st_f(ctx, out + Matrix4::element(1, 1), d);
    st_f(ctx, out + Matrix4::element(0, 0), d);
    st_f(ctx, out + Matrix4::element(2, 2), 0.0f);
    st_f(ctx, out + Matrix4::element(3, 3), 0.0f);
    st_f(ctx, out + Matrix4::element(2, 3), 1.0f);
    st_f(ctx, out + Matrix4::element(3, 2), 1.0f);
    call(ctx, func_00106E20, self, s);
    st_f(ctx, s + Matrix4::element(0, 0), kx);
    st_f(ctx, s + Matrix4::element(1, 1), ky);
    st_f(ctx, s + Matrix4::element(2, 2), zs);
    st_f(ctx, s + Matrix4::element(3, 0), ox);
    st_f(ctx, s + Matrix4::element(3, 1), oy);
    st_f(ctx, s + Matrix4::element(3, 2), zt);
    call(ctx, func_00106578, self, out, s, out);
}

// Drop-shadow matrix ($a0 out, $a1 light l, $f12-$f14 the plane n.x = 1, $a2 kind: 0 parallel
// light along l, else a point light at l), on the EE FPU with word stores.
GUEST_FUNCTION(0x00107588, 0x190, func_00107588) {
    const u32 out = arg<0>(ctx), l = arg<1>(ctx), kind = arg<2>(ctx);
    const f32 n[3] = {arg_f<0>(ctx), arg_f<1>(ctx), arg_f<2>(ctx)};
    const f32 lv[3] = {Vector4::x.get(ctx, l), Vector4::y.get(ctx, l), Vector4::z.get(ctx, l)};
    const f32 m = fadd(fadd(fmul(n[0], lv[0]), fmul(n[1], lv[1])), fmul(n[2], lv[2]));
    f32 rows[4][4];
    if (kind == 0) {
        const f32 w = fdiv(-1.0f, m);
        for (u32 i = 0; i < 3; ++i) {  // no poll: the three plane rows
            for (u32 j = 0; j < 3; ++j) {  // no poll: three columns
                f32 v = fmul(n[i], lv[j]);
                if (i == j) v = fsub(v, m);
                rows[i][j] = fmul(v, w);
            }
            rows[i][3] = 0.0f;
        }
        for (u32 j = 0; j < 3; ++j) {  // no poll: three columns
            rows[3][j] = fmul(fneg(lv[j]), w);
        }
        rows[3][3] = fmul(fneg(m), w);
    } else {
        const f32 k = fsub(1.0f, m);
        for (u32 i = 0; i < 3; ++i) {  // no poll: the three plane rows
            for (u32 j = 0; j < 3; ++j) {  // no poll: three columns
                f32 v = fmul(n[i], lv[j]);
                rows[i][j] = i == j ? fadd(v, k) : v;
            }
            rows[i][3] = n[i];
        }
        for (u32 j = 0; j < 3; ++j) {  // no poll: three columns
            rows[3][j] = fneg(lv[j]);
        }
        rows[3][3] = fsub(k, 1.0f);
    }
    for (u32 i = 0; i < 4; ++i) {  // no poll: sixteen word stores
        for (u32 j = 0; j < 4; ++j) {  // no poll: four words
            st_f(ctx, out + Matrix4::element(i, j), rows[i][j]);
        }
    }
}

}  // namespace guest
