// Geometry routines: homogeneous points, a matrix's forward axis, the look-at matrix,
// quaternions, yaw angles, distance constraints and the contact tests against triangle and
// parallelogram faces.
#include "guest/root_object/root_object.h"
#include "guest/frame_core/angle.h"

namespace guest {

// Works on vectors and matrices in guest memory: arguments are guest addresses, intermediate
// vectors live in a Frame, and a scalar result of a call is fetched with geometry_f. Matrices hold
// their axes in the first three rows and the position in the fourth, at +48. A face is three
// points at +0, +16 and +32 with its normal at +48, which func_00149600 has to fill before a
// contact test reads it. A contact query goes from an entry point through geometry_parallelogram
// to the sphere or segment test, which may run twice, once for each half of the parallelogram.
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE(func_0013AE00);  // rotation about y by a stored angle
GUEST_DECLARE(func_0013AEA0);  // default matrix
GUEST_DECLARE_EU(func_0013E570);  // clamp by reference
GUEST_DECLARE_EU(func_0013E5B0);  // dot product of x, y, z
GUEST_DECLARE_EU(func_0013E5D0);  // normalised copy
GUEST_DECLARE2(func_0013E630, 0x0013E630, 0x0013E810);  // Vector4 from four floats
GUEST_DECLARE2(func_00149A10, 0x00149A10, 0x00149C10);  // segment against sphere
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);
GUEST_DECLARE_EU(func_00147B10);
GUEST_DECLARE2(func_00147BE0, 0x00147BE0, 0x00147DE0);
GUEST_DECLARE_EU(func_00149470);
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);
GUEST_DECLARE_EU(func_00149600);
GUEST_DECLARE_EU(func_001494A0);
GUEST_DECLARE_EU(func_00148990);
GUEST_DECLARE_EU(func_00148F90);
GUEST_DECLARE_EU(func_00148910);
GUEST_DECLARE_EU(func_00148F00);
GUEST_DECLARE_EU(func_002AD0F0);
GUEST_DECLARE_EU(func_002AD1A0);
GUEST_DECLARE_EU(func_002AC9A0);

namespace {
constexpr f32 geometry_pi = 3.14159274f;  // 0x40490FDB

// The float result of the latest call. It must be fetched before another call is made that returns
// a float.
f32 geometry_f(GuestContext* ctx) { return ret_f_of(ctx); }

// (a - b) over x, y, z, w = 1.0, subtracted z first.
Vec4 geometry_sub(GuestContext* ctx, u32 a, u32 b) {
    f32 z = fsub(ld_f(ctx, a + 8), ld_f(ctx, b + 8));
    f32 y = fsub(ld_f(ctx, a + 4), ld_f(ctx, b + 4));
    f32 x = fsub(ld_f(ctx, a), ld_f(ctx, b));
    return {{x, y, z, 1.0f}};
}
// (a.y*b.y + a.x*b.x) + a.z*b.z through the accumulator.
f32 geometry_acc3(f32 ax, f32 ay, f32 az, f32 bx, f32 by, f32 bz) {
    return fmadd(fmadd(fmul(ay, by), ax, bx), az, bz);
}

// The yaw from F to T in the x-z plane (the common part of the heading routines).
f32 geometry_yaw(GuestContext* ctx, f32 fx, f32 fz, f32 tx, f32 tz, u32 low, u32 high, u32 self) {
    // Both x values are negated, so d is (F.x - T.x, T.z - F.z) laid out in x and y. Its cosine
    // against (0, -1, 0) gives an angle of 0 to pi, and the comparison of the x values at the end
    // supplies the sign.
    f32 nf = fneg(fx), nt = fneg(tx);
    // Two points in the same place have no direction to normalise, so the angle is 0.
    if (nf == nt && fz == tz) return 0.0f;
    Frame f(ctx, 0x40);
    u32 d = f.at(0), n = f.at(0x10), r = f.at(0x20), k = f.at(0x30);
    call(ctx, func_0013E630, self, d, fsub(nt, nf), fsub(tz, fz), 0.0f, 1.0f);
    call(ctx, func_0013E5D0, self, n, d);
    call(ctx, func_0013E630, self, r, 0.0f, -1.0f, 0.0f, 1.0f);
    call(ctx, func_0013E5B0, self, n, r);
    st_f(ctx, k, geometry_f(ctx));
    // Rounding in the normalised vector can push the cosine just past 1 or -1, outside the domain
    // of acosf, so it is clamped to the caller's bounds first.
    call(ctx, func_0013E570, self, k, low, high);
    call(ctx, acosf, self, geometry_f(ctx));
    f32 a = geometry_f(ctx);
    call(ctx, func_00121728, self, a);
    if (call(ctx, isnan, self, ret64_of(ctx)) != 0) return 0.0f;
    // The result is the heading from T back to F, measured from +z towards +x. For F at the origin
    // and T at x = 1 it is -pi/2; callers that want the heading from F to T add pi.
    return nf > nt ? fneg(a) : a;
}

void geometry_set_angle(GuestContext* ctx, u32 angle, f32 value, u32 self) {
    // The table has to be in place before the virtual call that stores the value, so the angle may
    // be raw memory until then.
    Angle::vtable.set(ctx, angle, Angle::vt_angle);
    vcall(ctx, angle, 4, 12, self, value);
}

// P += off over x, y, z, each stored before the next.
void geometry_add_xyz(GuestContext* ctx, u32 p, u32 off) {
    for (u32 i = 0; i < 3; ++i) st_f(ctx, p + 4 * i, fadd(ld_f(ctx, p + 4 * i), ld_f(ctx, off + 4 * i)));  // no poll: three components
}
}  // namespace

// ---- Points and the look-at matrix -------------------------------------------------------------------
GUEST_FUNCTION2(0x00147BA0, 0x30, 0x00147DA0, 0x30, func_00147BA0) {
    st_vec(ctx, arg<0>(ctx), {{0, 0, 0, 1.0f}});
    ret(ctx, arg<0>(ctx));
}
GUEST_FUNCTION2(0x00149480, 0x20, 0x00149680, 0x20, func_00149480) {
    u32 a = arg<0>(ctx);
    st<u32>(ctx, a, 0);
    st<u32>(ctx, a + 4, 0);
    st<u32>(ctx, a + 8, 0);
    // 0x3F800000 is the bit pattern of 1.0, which makes the vector (0, 0, 0, 1).
    st<u32>(ctx, a + 12, 0x3F800000);
    ret(ctx, a);
}
GUEST_FUNCTION_EU(0x00149470, 0x10, func_00149470) {
    st_vec(ctx, arg<0>(ctx), ld_vec(ctx, arg<1>(ctx)));
    ret(ctx, arg<0>(ctx));
}
// Address of the fourth row, the position. Passing it to func_00147BA0 turns a matrix into a pure
// rotation.
GUEST_FUNCTION2(0x00147BD0, 0x10, 0x00147DD0, 0x10, func_00147BD0) { ret(ctx, arg<0>(ctx) + 48); }

// Gets the forward axis by transforming (0, 0, 1) with a copy of the matrix whose position is
// cleared. The source keeps its position, and the w of 1 in the input adds nothing to x, y and z.
GUEST_FUNCTION_EU(0x00147B10, 0x90, func_00147B10) {
    u32 out = arg<0>(ctx), src = arg<1>(ctx);
    Frame f(ctx, 0xA0);
    u32 m = f.at(0), m2 = f.at(0x40), v = f.at(0x80), r = f.at(0x90);
    call(ctx, func_0013ADA0, self, m, src);
    call(ctx, func_00147BA0, self, call(ctx, func_00147BD0, self, m));
    call(ctx, func_0013ADA0, self, m2, m);
    st_vec(ctx, v, {{0, 0, 1.0f, 1.0f}});
    call(ctx, func_002ACE80, self, r, v, m2);
    call(ctx, func_00149480, self, out);
    st_vec(ctx, out, ld_vec(ctx, r));
}

GUEST_FUNCTION2(0x00147BE0, 0x270, 0x00147DE0, 0x270, func_00147BE0) {
    u32 m = arg<0>(ctx), e = arg<1>(ctx), t = arg<2>(ctx), u = arg<3>(ctx);
    // Fills the whole matrix first, because the general case below writes just the x, y and z of
    // three rows and leaves their w as set here.
    call(ctx, func_002AC130, self, m);
    Frame f(ctx, 0x80);
    u32 dir = f.at(0), side = f.at(0x10), up2 = f.at(0x20), fixed = f.at(0x40);
    f32 dz = fsub(ld_f(ctx, t + 8), ld_f(ctx, e + 8)), dy = fsub(ld_f(ctx, t + 4), ld_f(ctx, e + 4));
    f32 dx = fsub(ld_f(ctx, t), ld_f(ctx, e));
    st_vec(ctx, dir, {{dx, dy, dz, 1.0f}});
    call(ctx, func_002AD410, self, dir);
    Vec4 d = ld_vec(ctx, dir);
    // The general case needs a direction that is not vertical, since its cross product with a
    // vertical u would be zero and give no side axis. For a direction of +z and u at (0, -1, 0)
    // the rows become +x, +y and +z.
    if (d.v[0] != 0.0f || d.v[2] != 0.0f) {
        call(ctx, func_002AD200, self, side, dir, u);
        call(ctx, func_002AD410, self, side);
        call(ctx, func_002AD200, self, up2, dir, side);
        const u32 rows[3] = {side, up2, dir};
        for (u32 i = 0; i < 9; ++i) st<u32>(ctx, m + 16 * (i / 3) + 4 * (i % 3), ld<u32>(ctx, rows[i / 3] + 4 * (i % 3)));  // no poll: nine words
    } else if (d.v[1] != 0.0f) {
        // Straight up or down takes a fixed rotation. For up, s is -1 and the rows are (1, 0, 0),
        // (0, 0, -1) and (0, 1, 0), so the third row again points along the direction.
        f32 s = d.v[1] > 0.0f ? -1.0f : 1.0f;
        Frame g(ctx, 0x40);
        // The first eight elements travel as float arguments and the last eight through these
        // stack slots, 8 bytes apart. g must therefore stay open across the call.
        for (u32 i = 0; i < 8; ++i) st<u64>(ctx, g.at(8 * i), 0);  // no poll: eight slots
        st_f(ctx, g.at(8), fneg(s));  // m21
        st_f(ctx, g.at(56), 1.0f);   // m33
        call(ctx, func_002AC180, self, fixed, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, s, 0.0f);
        for (u32 i = 0; i < 4; ++i) st_vec(ctx, m + 16 * i, ld_vec(ctx, fixed + 16 * i));  // no poll: four rows
    } else {
        // Eye and target coincide, so there is no direction and the matrix keeps the default
        // orientation.
        call(ctx, func_002AC130, self, m);
    }
    // Done last for all three cases, as the fixed matrix overwrites the fourth row too. The row
    // includes e's w, so e should carry 1 there.
    st_vec(ctx, m + 48, ld_vec(ctx, e));
    ret(ctx, m);
}

// ---- Quaternions -------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00147530, 0xB0, func_00147530) {
    u32 out = arg<0>(ctx), u = arg<1>(ctx), v = arg<2>(ctx);
    Frame f(ctx, 0x20);
    u32 cr = f.at(0);
    call(ctx, func_002AD200, self, cr, u, v);
    call(ctx, func_002AD2E0, self, u, v);
    f32 s = fsqrt(fmul(fadd(1.0f, geometry_f(ctx)), 2.0f));
    Vec4 c = ld_vec(ctx, cr);
    st_f(ctx, out, fdiv(c.v[0], s));
    st_f(ctx, out + 4, fdiv(c.v[1], s));
    st_f(ctx, out + 8, fdiv(c.v[2], s));
    st_f(ctx, out + 12, fdiv(s, 2.0f));
}

// Spherical interpolation from q0 at t = 0 to q1 at t = 1, with t outside that range held at the
// nearer end.
GUEST_FUNCTION_EU(0x001475E0, 0x280, func_001475E0) {
    u32 out = arg<0>(ctx), q0 = arg<1>(ctx), q1 = arg<2>(ctx);
    f32 t = arg_f<0>(ctx);
    auto copy_of = [&](u32 src) {
        // out is overwritten before the source is read, so it must not share its address with q0
        // or q1.
        call(ctx, func_00149480, self, out);
        st_vec(ctx, out, ld_vec(ctx, src));
    };
    if (!(t < 1.0f)) return copy_of(q1);
    if (t <= 0.0f) return copy_of(q0);
    Vec4 a = ld_vec(ctx, q0), b = ld_vec(ctx, q1);
    if (b.v[3] == a.v[3] && b.v[0] == a.v[0] && b.v[1] == a.v[1] && b.v[2] == a.v[2]) return copy_of(q0);
    f32 cosv = fmadd(fmadd(fmadd(fmul(a.v[1], b.v[1]), a.v[0], b.v[0]), a.v[2], b.v[2]), b.v[3], a.v[3]);
    f32 sign = 1.0f;
    // A quaternion and its negative are the same rotation. A negative cosine means the long way
    // round, so q1's weight is negated to take the shorter arc.
    if (cosv < 0.0f) {
        cosv = fneg(cosv);
        sign = -1.0f;
    }
    f32 w0, w1;
    // The bound is about 0.9999. Above it sin(theta) is too close to 0 to divide by, and plain
    // linear weights differ little. Below it, a cosine of 0 with t = 0.5 gives both weights
    // sin(pi/4) / 1 = 0.707.
    if (cosv <= u2f(0x3F7FF972u)) {
        call(ctx, acosf, self, cosv);
        f32 theta = geometry_f(ctx);
        call(ctx, sinf, self, theta);
        f32 st_ = geometry_f(ctx);
        call(ctx, sinf, self, fmul(fsub(1.0f, t), theta));
        f32 s0 = geometry_f(ctx);
        f32 tt = fmul(t, theta);
        w0 = fdiv(s0, st_);
        call(ctx, sinf, self, tt);
        w1 = fmul(fdiv(geometry_f(ctx), st_), sign);
    } else {
        w1 = fmul(t, sign);
        w0 = fsub(1.0f, t);
    }
    a = ld_vec(ctx, q0);
    b = ld_vec(ctx, q1);
    f32 r[4];
    for (int i = 3; i >= 0; --i) r[i] = fmadd(fmul(w1, b.v[i]), w0, a.v[i]);  // no poll: four components
    for (u32 i = 0; i < 4; ++i) st_f(ctx, out + 4 * i, r[i]);                // no poll: four components
}

GUEST_FUNCTION_EU(0x00147860, 0x50, func_00147860) {
    u32 out = arg<0>(ctx), q = arg<1>(ctx);
    Frame f(ctx, 0x40);
    // The matrix is built in scratch memory, so q has been read before out is first written.
    call(ctx, func_002AC890, self, f.at(0), q);
    call(ctx, func_002AC130, self, out);
    for (u32 i = 0; i < 4; ++i) st_vec(ctx, out + 16 * i, ld_vec(ctx, f.at(16 * i)));  // no poll: four rows
}

// Axis and angle: the angle is reduced modulo pi, as the game does.
GUEST_FUNCTION_EU(0x001478B0, 0x110, func_001478B0) {
    u32 out = arg<0>(ctx), axis = arg<1>(ctx);
    f32 angle = arg_f<0>(ctx);
    call(ctx, func_002AD340, self, axis);
    f32 len = geometry_f(ctx);
    // An axis of length 0 names no rotation, so the result is the identity.
    if (len == 0.0f) {
        st_vec(ctx, out, {{0, 0, 0, 1.0f}});
        return;
    }
    // floorf makes the remainder non-negative for negative angles too: 4.0 gives k = 1 and 0.858,
    // while -1.0 gives k = -1 and 2.142. Half of the remainder goes into sine and cosine.
    call(ctx, floorf, self, fdiv(angle, geometry_pi));
    f32 k = geometry_f(ctx);
    f32 r = fmsub(fadd(0.0f, angle), geometry_pi, k);
    f32 h = fmul(r, 0.5f);
    call(ctx, sinf, self, h);
    // Dividing by the length here normalises the axis as part of the scaling, so the caller's axis
    // may have any length above 0 and is not changed.
    f32 fs = fdiv(geometry_f(ctx), len);
    call(ctx, cosf, self, h);
    f32 c = geometry_f(ctx);
    for (u32 i = 0; i < 3; ++i) st_f(ctx, out + 4 * i, fmul(fs, ld_f(ctx, axis + 4 * i)));  // no poll: three components
    st_f(ctx, out + 12, c);
}

GUEST_FUNCTION_EU(0x00147E50, 0x250, func_00147E50) {
    u32 out = arg<0>(ctx), m = arg<1>(ctx);
    auto e = [&](u32 r, u32 c) { return ld_f(ctx, m + 16 * r + 4 * c); };
    f32 q[4] = {0, 0, 0, 1.0f};
    f32 tr = fadd(fadd(e(0, 0), e(1, 1)), e(2, 2));
    // A positive trace keeps s above 1, so dividing by it is well behaved. The identity has trace
    // 3, s = 2 and w = 1.
    if (tr > 0.0f) {
        f32 s = fsqrt(fadd(tr, 1.0f));
        q[3] = fmul(s, 0.5f);
        f32 r = fdiv(0.5f, s);
        q[0] = fmul(fsub(e(1, 2), e(2, 1)), r);
        q[1] = fmul(fsub(e(2, 0), e(0, 2)), r);
        q[2] = fmul(fsub(e(0, 1), e(1, 0)), r);
    } else {
        // With no positive trace, w may be near 0, so the largest diagonal element picks the
        // component to solve for first. A half turn about x has the diagonal 1, -1, -1, which
        // picks i = 0, s = 2 and x = 1.
        u32 i = e(0, 0) >= e(1, 1) ? 0 : 1;
        if (!(e(i, i) >= e(2, 2))) i = 2;
        // The axis order comes from guest memory, so the entries are reduced modulo 3 below to
        // keep the indices inside q and the matrix. Odd contents are logged once per run.
        u32 next[3] = {ld<u32>(ctx, 0x003DA580), ld<u32>(ctx, 0x003DA584), ld<u32>(ctx, 0x003DA588)};
        if (next[0] > 2 || next[1] > 2 || next[2] > 2) {
            static bool logged = false;
            if (!logged) log_line("geometry", "next-axis table holds %u %u %u: read modulo 3", next[0], next[1], next[2]);
            logged = true;
        }
        u32 j = next[i] % 3, k = next[j] % 3;
        f32 s = fsqrt(fadd(fsub(e(i, i), fadd(e(k, k), e(j, j))), 1.0f));
        q[i] = fmul(s, 0.5f);
        // With s at 0 the remaining components become 0 instead of being divided by zero.
        f32 r = s != 0.0f ? fdiv(0.5f, s) : 0.0f;
        q[3] = fmul(fsub(e(j, k), e(k, j)), r);
        q[j] = fmul(fadd(e(j, i), e(i, j)), r);
        q[k] = fmul(fadd(e(i, k), e(k, i)), r);
    }
    Frame f(ctx, 0x20);
    st_vec(ctx, f.at(0), {{q[0], q[1], q[2], q[3]}});
    // The final scaling happens in scratch memory, and out is written after the last read of the
    // matrix.
    call(ctx, func_002AC9A0, self, f.at(0));
    call(ctx, func_002ACCE0, self, f.at(0x10), f.at(0), geometry_f(ctx));
    st_vec(ctx, f.at(0), ld_vec(ctx, f.at(0x10)));
    call(ctx, func_00149480, self, out);
    st_vec(ctx, out, ld_vec(ctx, f.at(0)));
}

// ---- Yaw angles and distance constraints -------------------------------------------------------------
GUEST_FUNCTION2(0x001481D0, 0x140, 0x001483D0, 0x140, func_001481D0) {
    u32 angle = arg<0>(ctx), fp = arg<1>(ctx), tp = arg<2>(ctx);
    // Only x and z are read, so a height difference does not matter. A target towards +x gives
    // -pi/2 + pi = pi/2, and coinciding points give pi.
    f32 a = geometry_yaw(ctx, ld_f(ctx, fp), ld_f(ctx, fp + 8), ld_f(ctx, tp), ld_f(ctx, tp + 8), DataAddr{0x004FF7EC}, DataAddr{0x004FF7E8}, self);
    geometry_set_angle(ctx, angle, fadd(geometry_pi, a), self);
}

GUEST_FUNCTION_EU(0x001479C0, 0x150, func_001479C0) {
    u32 angle = arg<0>(ctx), m = arg<1>(ctx);
    Frame f(ctx, 0x10);
    call(ctx, func_00147B10, self, f.at(0), m);
    f32 tx = ld_f(ctx, f.at(0)), tz = ld_f(ctx, f.at(8));
    // geometry_yaw negates its x arguments. Negating the stored reference x here lets it arrive
    // there with its own sign, while the axis's tx is passed as it is.
    f32 a = geometry_yaw(ctx, fneg(ld_f(ctx, 0x004FF7C4)), ld_f(ctx, 0x004FF7C8), tx, tz, 0x004FF7D0, 0x004FF7CC, self);
    geometry_set_angle(ctx, angle, fadd(geometry_pi, a), self);
}

// Push P out of Q's reach, horizontally along the heading from Q to P.
GUEST_FUNCTION_EU(0x001486D0, 0x240, func_001486D0) {
    u32 p = arg<0>(ctx), q = arg<1>(ctx);
    f32 r1 = arg_f<0>(ctx), r2 = arg_f<1>(ctx);
    Frame f(ctx, 0xD0);
    u32 v = f.at(0), angle = f.at(0x10), m = f.at(0x20), r = f.at(0x60), off_in = f.at(0xA0), off = f.at(0xB0);
    // The distance is taken in all three dimensions although the push is horizontal. With radii 1
    // and 2 at a distance of 2.5, P moves by 0.5; Q is not moved.
    st_vec(ctx, v, geometry_sub(ctx, p, q));
    f32 s = fadd(r1, r2);
    call(ctx, func_002AD340, self, v);
    f32 d = geometry_f(ctx);
    f32 depth = fsub(s, d);
    // Spheres that just touch do not count as overlapping, and P is left alone.
    if (!(d < s)) {
        ret(ctx, 0);
        return;
    }
    // The raw yaw from P to Q is already the heading from Q to P, so no pi is added here, unlike
    // in the heading routines.
    f32 a = geometry_yaw(ctx, ld_f(ctx, p), ld_f(ctx, p + 8), ld_f(ctx, q), ld_f(ctx, q + 8), 0x004FF7EC, 0x004FF7E8, self);
    geometry_set_angle(ctx, angle, a, self);
    call(ctx, func_0013AEA0, self, m);
    u32 rotated = call(ctx, func_0013AE00, self, m, angle);
    call(ctx, func_0013ADA0, self, r, rotated);
    // The push starts as a vector of the overlap's length along +z and is then turned by the yaw.
    // If P is straight above or below Q the yaw is 0.
    st_vec(ctx, off_in, {{0, 0, depth, 1.0f}});
    call(ctx, func_002ACE80, self, off, off_in, r);
    geometry_add_xyz(ctx, p, off);
    ret(ctx, 1);
}

// Pull P back onto the leash around A.
GUEST_FUNCTION_EU(0x00148310, 0x1A0, func_00148310) {
    u32 p = arg<0>(ctx), anchor = arg<1>(ctx);
    f32 maximum = arg_f<0>(ctx);
    Frame f(ctx, 0x100);
    u32 v = f.at(0), m = f.at(0x10), e = f.at(0x50), u = f.at(0x60), mc = f.at(0x70), m2 = f.at(0xB0), oi = f.at(0xF0);
    st_vec(ctx, v, geometry_sub(ctx, p, anchor));
    call(ctx, func_002AD340, self, v);
    f32 d = geometry_f(ctx);
    // At or inside the maximum distance P is not touched and the result is 0.
    if (!(d > maximum)) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_002AC130, self, m);
    call(ctx, func_002AC130, self, m);
    st_vec(ctx, e, ld_vec(ctx, p));
    st_vec(ctx, u, {{0, -1.0f, 0, 1.0f}});
    // Looks from P towards the anchor, so the matrix's +z is the direction of the pull. An anchor
    // straight above or below is covered by the fixed rotations of func_00147BE0.
    call(ctx, func_00147BE0, self, m, e, anchor, u);
    call(ctx, func_0013ADA0, self, mc, m);
    // The fourth row holds P's position, and the offset's w of 1 would add it to the result. It is
    // cleared on a copy to leave a rotation.
    call(ctx, func_00147BA0, self, call(ctx, func_00147BD0, self, mc));
    call(ctx, func_0013ADA0, self, m2, mc);
    // Only the excess is pulled in: at distance 8 with a maximum of 5, P moves 3 towards the
    // anchor, height included.
    st_vec(ctx, oi, {{0, 0, fsub(d, maximum), 1.0f}});
    call(ctx, func_002ACE80, self, v, oi, m2);
    geometry_add_xyz(ctx, p, v);
    ret(ctx, 1);
}

// Two overlapping spheres move apart around their midpoint.
GUEST_FUNCTION_EU(0x001484B0, 0x220, func_001484B0) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx), da = arg<2>(ctx), db = arg<3>(ctx);
    f32 ra = arg_f<0>(ctx), rb = arg_f<1>(ctx);
    Frame f(ctx, 0x40);
    u32 v = f.at(0), h = f.at(0x10), s = f.at(0x20);
    st_vec(ctx, v, geometry_sub(ctx, a, b));
    call(ctx, func_002AD340, self, v);
    // The sum of the radii must exceed the distance, so touching spheres return 0 and neither
    // centre is written.
    if (!(fadd(ra, rb) > geometry_f(ctx))) {
        ret(ctx, 0);
        return;
    }
    // The midpoint, a + (b - a) / 2, is computed in full before either centre is overwritten.
    st_vec(ctx, v, geometry_sub(ctx, b, a));
    call(ctx, func_002ACFD0, self, h, v, 0.5f);
    Vec4 hv = ld_vec(ctx, h);
    f32 mz = fadd(ld_f(ctx, a + 8), hv.v[2]), my = fadd(ld_f(ctx, a + 4), hv.v[1]), mx = fadd(hv.v[0], ld_f(ctx, a));
    // Each centre is placed at the midpoint plus its direction times its own radius. With opposite
    // unit directions da and db and radii 1 and 2, the centres end 3 apart and the spheres just
    // touch.
    call(ctx, func_002ACFD0, self, s, da, ra);
    Vec4 sv = ld_vec(ctx, s);
    st_vec(ctx, a, {{fadd(mx, sv.v[0]), fadd(my, sv.v[1]), fadd(mz, sv.v[2]), 1.0f}});
    call(ctx, func_002ACFD0, self, s, db, rb);
    sv = ld_vec(ctx, s);
    st_vec(ctx, b, {{fadd(mx, sv.v[0]), fadd(my, sv.v[1]), fadd(mz, sv.v[2]), 1.0f}});
    ret(ctx, 1);
}

// ---- Contact tests -------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00149600, 0x100, func_00149600) {
    u32 tri = arg<0>(ctx);
    Frame f(ctx, 0x30);
    u32 a = f.at(0), b = f.at(0x10), x = f.at(0x20);
    // The normal is the cross product of the first two edges, so the order of the corners decides
    // which way it faces: (0,0,0), (1,0,0), (1,1,0) gives +z. It has to be computed again whenever
    // a corner moves.
    Vec4 av = geometry_sub(ctx, tri + 16, tri), bv = geometry_sub(ctx, tri + 32, tri + 16);
    st_vec(ctx, a, av);
    st_vec(ctx, b, bv);
    call(ctx, func_002AD200, self, x, a, b);
    call(ctx, func_002AD410, self, x);
    st_vec(ctx, tri + 48, ld_vec(ctx, x));
}

GUEST_FUNCTION_EU(0x001494A0, 0x160, func_001494A0) {
    u32 dst = arg<0>(ctx), src = arg<1>(ctx);
    Frame f(ctx, 0x30);
    u32 e = f.at(0), h = f.at(0x10), k = f.at(0x20);
    st_vec(ctx, e, geometry_sub(ctx, src + 32, src + 16));
    call(ctx, func_002ACFD0, self, h, e, 0.5f);
    Vec4 hv = ld_vec(ctx, h);
    u32 p1 = src + 16;
    f32 mz = fadd(ld_f(ctx, p1 + 8), hv.v[2]), my = fadd(ld_f(ctx, p1 + 4), hv.v[1]), mx = fadd(hv.v[0], ld_f(ctx, p1));
    // Mirrors the first corner through the midpoint of the other two, which gives p1 + p2 - p0.
    // Corners (0,0), (2,0) and (0,2) yield (2,2).
    f32 kz = fsub(mz, fsub(ld_f(ctx, src + 8), mz)), ky = fsub(my, fsub(ld_f(ctx, src + 4), my));
    f32 kx = fsub(mx, fsub(ld_f(ctx, src), mx));
    st_vec(ctx, k, {{kx, ky, kz, 1.0f}});
    for (u32 i = 0; i < 4; ++i) call(ctx, func_00149480, self, dst + 16 * i);  // no poll: four vectors
    // Starting with p2 and then p1 reverses the shared edge, which makes the new normal face the
    // same way as the original one.
    call(ctx, func_00149470, self, dst, src + 32);
    call(ctx, func_00149470, self, dst + 16, src + 16);
    call(ctx, func_00149470, self, dst + 32, k);
    call(ctx, func_00149600, self, dst);
}

// Sphere against a triangle: the face, then its edges in order, then its corners.
GUEST_FUNCTION_EU(0x00148990, 0x570, func_00148990) {
    u32 tri = arg<0>(ctx), o = arg<1>(ctx), out = arg<2>(ctx);
    f32 r = arg_f<0>(ctx);
    u32 n = tri + 48;
    call(ctx, func_002AD2E0, self, n, tri);
    f32 d0 = geometry_f(ctx);
    call(ctx, func_002AD2E0, self, o, n);
    // The signed distance of the centre from the plane, positive on the side the normal points to.
    // A sphere that only touches the plane is rejected by the strict comparison below.
    f32 dist = fadd(fneg(d0), geometry_f(ctx));
    if (!(fabs_(dist) < r)) {
        ret(ctx, 0);
        return;
    }
    Frame f(ctx, 0x80);
    u32 e = f.at(0), en = f.at(0x30), dv = f.at(0x40), tmp = f.at(0x50), tmp2 = f.at(0x60);
    f32 lengths[3];
    for (u32 i = 0; i < 3; ++i) st_vec(ctx, e + 16 * i, {{0, 0, 0, 1.0f}});  // no poll: three vectors
    bool outside = false;
    for (u32 i = 0; i < 3; ++i) {  // no poll: three edges
        u32 a = tri + 16 * i, b = tri + 16 * ((i + 1) % 3), ei = e + 16 * i;
        st_vec(ctx, ei, geometry_sub(ctx, b, a));
        // Edge cross normal points out of the triangle, so a centre with a negative product for
        // all three edges lies over the face. Only the sign counts, hence the unnormalised edge.
        call(ctx, func_002AD200, self, en, ei, n);
        st_vec(ctx, dv, geometry_sub(ctx, o, a));
        call(ctx, func_002AD2E0, self, en, dv);
        if (!(geometry_f(ctx) < 0.0f)) outside = true;
        Vec4 ev = ld_vec(ctx, ei);
        f32 q = geometry_acc3(ev.v[0], ev.v[1], ev.v[2], ev.v[0], ev.v[1], ev.v[2]);
        // The bound is about 0.0001 for the squared length. A triangle with an edge of roughly
        // 0.01 or shorter is refused as a whole, before the division by the length.
        if (q <= u2f(0x38D1B717u)) {
            ret(ctx, 0);
            return;
        }
        lengths[i] = fsqrt(q);
        // The unit edge and its length are kept for the edge pass, where they turn a projection
        // into a position along the edge.
        call(ctx, func_002ACFD0, self, ei, ei, fdiv(1.0f, lengths[i]));
    }
    if (!outside) {
        // Over the face, the contact is the foot of the perpendicular: the centre minus the normal
        // times the signed distance.
        call(ctx, func_002ACFD0, self, tmp, n, dist);
        Vec4 t = ld_vec(ctx, tmp);
        f32 z = fsub(ld_f(ctx, o + 8), t.v[2]), y = fsub(ld_f(ctx, o + 4), t.v[1]), x = fsub(ld_f(ctx, o), t.v[0]);
        st_vec(ctx, out, {{x, y, z, 0.0f}});
        // The w of the contact is not a coordinate. It receives a word from guest data that
        // differs in address for a face, an edge and a corner hit.
        st<u32>(ctx, out + 12, ld<u32>(ctx, 0x004FF7DC));
        ret(ctx, 1);
        return;
    }
    f32 r2 = fmul(r, r);
    for (u32 i = 0; i < 3; ++i) {  // no poll: three edges
        u32 pi = tri + 16 * i, ei = e + 16 * i;
        st_vec(ctx, dv, geometry_sub(ctx, o, pi));
        call(ctx, func_002AD2E0, self, dv, ei);
        f32 t = geometry_f(ctx);
        // A foot beyond either end does not belong to this edge and is left to the other edges or
        // to the corners.
        if (!(t >= 0.0f && lengths[i] >= t)) continue;
        call(ctx, func_002ACFD0, self, tmp, ei, t);
        Vec4 s = ld_vec(ctx, tmp);
        f32 vx = fsub(fsub(ld_f(ctx, o), s.v[0]), ld_f(ctx, pi));
        f32 vy = fsub(fsub(ld_f(ctx, o + 4), s.v[1]), ld_f(ctx, pi + 4));
        f32 vz = fsub(fsub(ld_f(ctx, o + 8), s.v[2]), ld_f(ctx, pi + 8));
        // Squared distances avoid a square root. The first edge within reach is taken, even if a
        // later one is nearer.
        if (geometry_acc3(vx, vy, vz, vx, vy, vz) <= r2) {
            call(ctx, func_002ACFD0, self, tmp, ei, t);
            call(ctx, func_002AD0F0, self, tmp2, tmp, pi);
            st_vec(ctx, out, ld_vec(ctx, tmp2));
            st<u32>(ctx, out + 12, ld<u32>(ctx, 0x004FF7E0));
            ret(ctx, 1);
            return;
        }
    }
    for (u32 i = 0; i < 3; ++i) {  // no poll: three corners
        u32 pi = tri + 16 * i;
        f32 x = fsub(ld_f(ctx, o), ld_f(ctx, pi)), y = fsub(ld_f(ctx, o + 4), ld_f(ctx, pi + 4));
        f32 z = fsub(ld_f(ctx, o + 8), ld_f(ctx, pi + 8));
        if (geometry_acc3(x, y, z, x, y, z) <= r2) {
            st_vec(ctx, out, ld_vec(ctx, pi));
            st<u32>(ctx, out + 12, ld<u32>(ctx, 0x004FF7E4));
            ret(ctx, 1);
            return;
        }
    }
    ret(ctx, 0);
}

// Segment against a triangle: the crossing with the plane, inside all three edges within 0.01.
GUEST_FUNCTION_EU(0x00148F90, 0x4E0, func_00148F90) {
    u32 tri = arg<0>(ctx), s = arg<1>(ctx), q = arg<2>(ctx), out = arg<3>(ctx), dir = arg<4>(ctx);
    Frame f(ctx, 0x80);
    u32 d = f.at(0), x = f.at(0x10), tmp = f.at(0x20), vv = f.at(0x30), ev = f.at(0x40), cr = f.at(0x50), mm = f.at(0x60);
    // A given dir replaces q - s. It has to span the whole segment, not be a unit vector, since t
    // is checked against 0..1.
    st_vec(ctx, d, dir != 0 ? ld_vec(ctx, dir) : geometry_sub(ctx, q, s));
    Vec4 n = ld_vec(ctx, tri + 48), p0 = ld_vec(ctx, tri), sv = ld_vec(ctx, s);
    // The negated dot product of the normal and the first corner, the plane's constant term; the
    // factors are merely passed in a mixed order.
    f32 nd = fmul(geometry_acc3(n.v[0], n.v[1], p0.v[2], p0.v[0], p0.v[1], n.v[2]), -1.0f);
    f32 sn = geometry_acc3(sv.v[0], sv.v[1], sv.v[2], n.v[0], n.v[1], n.v[2]);
    call(ctx, func_002AD2E0, self, tri + 48, d);
    // Where the segment meets the plane. From height 2 to height -2 over the plane y = 0 with
    // normal +y, t = -2 / -4 = 0.5. Both end points count as hits.
    f32 t = fdiv(fneg(fadd(sn, nd)), geometry_f(ctx));
    if (t < 0.0f || !(t <= 1.0f)) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_002ACFD0, self, tmp, d, t);
    call(ctx, func_002AD0F0, self, x, tmp, s);
    for (u32 i = 0; i < 3; ++i) {  // no poll: three edges
        u32 a = tri + 16 * i, b = tri + 16 * ((i + 1) % 3);
        st_vec(ctx, vv, geometry_sub(ctx, x, a));
        st_vec(ctx, ev, geometry_sub(ctx, b, a));
        call(ctx, func_002AD200, self, cr, ev, vv);
        call(ctx, func_002AD1A0, self, mm, cr, tri + 48);
        Vec4 m = ld_vec(ctx, mm);
        // The bound is -0.01. It is not a distance: the edge is not normalised, so the value
        // tested grows with the edge's length.
        const f32 limit = u2f(0xBC23D70Au);
        if (m.v[0] < limit || m.v[1] < limit || m.v[2] < limit) {
            ret(ctx, 0);
            return;
        }
    }
    // Here, unlike in the sphere test, an out of 0 is allowed and just drops the point.
    if (out != 0) {
        st_vec(ctx, out, ld_vec(ctx, x));
        st<u32>(ctx, out + 12, ld<u32>(ctx, 0x004FF7D8));
    }
    ret(ctx, 1);
}

namespace {
// A face record also stands for its parallelogram: the complementary triangle is tried second.
void geometry_parallelogram(GuestContext* ctx, GuestFunction test, bool sphere, u32 self) {
    // The sphere test takes ($a0-$a2, $f12), the segment test ($a0-$t0): each reads its own only.
    u32 triangle = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx);
    u32 c = sphere ? 0u : arg<3>(ctx), d = sphere ? 0u : arg<4>(ctx);
    f32 r = sphere ? arg_f<0>(ctx) : 0.0f;
    auto run = [&](u32 t) { return sphere ? call(ctx, test, self, t, a, b, r) : call(ctx, test, self, t, a, b, c, d); };
    // On a hit the contact is already in the caller's vector and the second half is not tried.
    if (run(triangle) != 0) {
        ret(ctx, 1);
        return;
    }
    // Room for the second triangle's three corners and normal, which must stay valid until the
    // second test has run.
    Frame f(ctx, 0x40);
    call(ctx, func_001494A0, self, f.at(0), triangle);
    ret(ctx, run(f.at(0)));
}
}  // namespace

GUEST_FUNCTION_EU(0x00148910, 0x80, func_00148910) { geometry_parallelogram(ctx, func_00148990, true, self); }
GUEST_FUNCTION_EU(0x00148F00, 0x90, func_00148F00) { geometry_parallelogram(ctx, func_00148F90, false, self); }

namespace {
// The dispatcher's entry points: a contact point of 0 becomes a scratch vector of their own.
u32 geometry_point_or_scratch(GuestContext* ctx, Frame& f, u32 point) {
    // The scratch vector lies in the caller's Frame because it has to outlive this helper and last
    // through the test that writes to it.
    if (point != 0) return point;
    st_vec(ctx, f.at(0), {{0, 0, 0, 1.0f}});
    return f.at(0);
}
}  // namespace

GUEST_FUNCTION_EU(0x001480F0, 0x50, func_001480F0) {
    u32 sphere = arg<0>(ctx), tri = arg<1>(ctx), point = arg<2>(ctx);
    Frame f(ctx, 0x10);
    point = geometry_point_or_scratch(ctx, f, point);
    // The sphere record is a centre followed by its radius at +16. The face goes first in the
    // call, and the two zeros fill arguments that the sphere path does not read.
    ret(ctx, call(ctx, func_00148910, self, tri, sphere, point, 0u, 0u, ld_f(ctx, sphere + 16)));
}

GUEST_FUNCTION_EU(0x001480A0, 0x50, func_001480A0) {
    u32 seg = arg<0>(ctx), tri = arg<1>(ctx), point = arg<2>(ctx);
    Frame f(ctx, 0x10);
    point = geometry_point_or_scratch(ctx, f, point);
    // The segment record is two points, at +0 and +16. A direction of 0 makes the test derive it
    // from them.
    ret(ctx, call(ctx, func_00148F00, self, tri, seg, seg + 16, point, 0u));
}

GUEST_FUNCTION_EU(0x00148140, 0x50, func_00148140) {
    u32 sphere = arg<0>(ctx), seg = arg<1>(ctx), point = arg<2>(ctx);
    f32 margin = arg_f<0>(ctx);
    Frame f(ctx, 0x10);
    point = geometry_point_or_scratch(ctx, f, point);
    // The margin widens the sphere: a radius of 1.5 with a margin of 0.5 is tested as 2.
    ret(ctx, call(ctx, func_00149A10, self, seg, sphere, point, fadd(ld_f(ctx, sphere + 16), margin)));
}

GUEST_FUNCTION_EU(0x00148190, 0x40, func_00148190) {
    u32 seg = arg<0>(ctx), centre = arg<1>(ctx), point = arg<2>(ctx);
    f32 r = arg_f<0>(ctx);
    Frame f(ctx, 0x10);
    point = geometry_point_or_scratch(ctx, f, point);
    // The same test as func_00148140 for a bare centre, with the radius given directly instead of
    // read from +16.
    ret(ctx, call(ctx, func_00149A10, self, seg, centre, point, r));
}

}  // namespace guest
