// Free routines on points and angles: a segment that comes within a radius of a point (with the
// closest point of its line), the point of a stored curve segment, and an angle turned toward a
// target along the shorter way.
#include "guest/element2d/element2d.h"

namespace guest {

namespace {
inline constexpr DataAddr segment_routines_closest_w = 0x004FF7D4;  // f32, $gp - 32668
constexpr f32 segment_routines_pi = 3.14159274f, segment_routines_two_pi = 6.28318548f;

f32 segment_routines_dot(GuestContext* ctx, u32 a, u32 b, u32 self) {
    call(ctx, func_002AD2E0, self, a, b);
    return ret_f_of(ctx);
}
// out = a - b in x, y, z with w 1.0.
void segment_routines_diff(GuestContext* ctx, u32 out, u32 a, u32 b) {
    for (u32 i = 0; i < 3; ++i) st_f(ctx, out + 4 * i, fsub(ld_f(ctx, a + 4 * i), ld_f(ctx, b + 4 * i)));  // no poll: x, y, z
    st_f(ctx, out + 12, 1.0f);
}
// v = v + k * normalise(v - w) in x, y, z; v's w stays.
void segment_routines_push(GuestContext* ctx, u32 v, u32 w, f32 k, u32 scratch, u32 self) {
    segment_routines_diff(ctx, scratch, v, w);
    call(ctx, func_002AD410, self, scratch);
    call(ctx, func_002ACFD0, self, scratch, scratch, k);
    f32 keep = ld_f(ctx, v + 12);
    call(ctx, func_002AD0F0, self, v, v, scratch);
    st_f(ctx, v + 12, keep);
}
}  // namespace

// 1 (and the closest point of the segment's line in the output) when the segment comes within r
// of Q, Q lying no farther from P0 than the segment's length.
GUEST_FUNCTION2(0x00149A10, 0x240, 0x00149C10, 0x240, func_00149A10) {
    u32 segment = arg<0>(ctx), q = arg<1>(ctx), out = arg<2>(ctx);
    f32 r = arg_f<0>(ctx);
    Frame f(ctx, 0x40);
    u32 d = f.at(0), w = f.at(0x10), h = f.at(0x20), e = f.at(0x30);
    segment_routines_diff(ctx, d, segment + 16, segment);
    segment_routines_diff(ctx, w, q, segment);
    f32 dw = segment_routines_dot(ctx, d, w, self), dd = segment_routines_dot(ctx, d, d, self);
    f32 t = fdiv(dw, dd);
    call(ctx, func_002ACFD0, self, h, d, t);
    call(ctx, func_002AD0F0, self, h, segment, h);
    st<u32>(ctx, h + 12, ld<u32>(ctx, segment_routines_closest_w));
    segment_routines_diff(ctx, e, q, h);
    f32 rr = fmul(r, r);
    if (segment_routines_dot(ctx, e, e, self) > rr) {
        ret(ctx, 0);
        return;
    }
    f32 ww = segment_routines_dot(ctx, w, w, self);
    f32 disc = fadd(fsub(fmul(dw, dw), ww), rr);
    if (disc < 0.0f) {
        ret(ctx, 0);
        return;
    }
    f32 s = fsqrt(fabs_(disc));
    if (fsub(dw, s) < 0.0f && fadd(dw, s) < 0.0f) {
        ret(ctx, 0);
        return;
    }
    if (!(ww < dd)) {
        ret(ctx, 0);
        return;
    }
    st128(ctx, out, ld128(ctx, h));
    ret(ctx, 1);
}

// The ends lying within r are first pushed 2r farther out along the segment, on copies.
GUEST_FUNCTION2(0x00149700, 0x310, 0x00149900, 0x310, func_00149700) {
    u32 segment = arg<0>(ctx), q = arg<1>(ctx), out = arg<2>(ctx);
    f32 r = arg_f<0>(ctx);
    Frame f(ctx, 0x40);
    u32 a = f.at(0), b = f.at(0x10), v = f.at(0x20), scratch = f.at(0x30);
    st128(ctx, a, ld128(ctx, segment));
    st128(ctx, b, ld128(ctx, segment + 16));
    f32 rr = fmul(r, r), two_r = fmul(2.0f, r);
    segment_routines_diff(ctx, v, a, q);
    if (segment_routines_dot(ctx, v, v, self) <= rr) segment_routines_push(ctx, a, b, two_r, scratch, self);
    segment_routines_diff(ctx, v, b, q);
    if (segment_routines_dot(ctx, v, v, self) <= rr) segment_routines_push(ctx, b, a, two_r, scratch, self);
    ret(ctx, call(ctx, func_00149A10, self, a, q, out, r));
}

// Kind 0 none, 1 a fixed point, 2 a line, 3 a cubic of three points (the middle one twice),
// others a cubic of four.
GUEST_FUNCTION2(0x0014A330, 0x280, 0x0014A530, 0x280, func_0014A330) {
    u32 out = arg<0>(ctx), record = arg<1>(ctx);
    f32 t = arg_f<0>(ctx);
    u32 kind = ld<u16>(ctx, record + 64);
    if (kind == 0 || kind == 1) {
        e2d_put_words(ctx, out, 0, 0, 0, kind == 1 ? f2u(1.0f) : 0);
        return;
    }
    if (kind == 2) {
        for (u32 i = 0; i < 3; ++i) {  // no poll: x, y, z
            f32 p0 = ld_f(ctx, record + 4 * i);
            st_f(ctx, out + 4 * i, fadd(p0, fmul(fsub(ld_f(ctx, record + 16 + 4 * i), p0), t)));
        }
        st_f(ctx, out + 12, 0.0f);
        return;
    }
    f32 s = fsub(1.0f, t);
    f32 c0 = fmul(fmul(s, s), s), c1 = fmul(fmul(3.0f, t), fmul(s, s)), c2 = fmul(fmul(3.0f, fmul(t, t)), s), c3 = fmul(fmul(t, t), t);
    u32 p2 = kind == 3 ? record + 16 : record + 32, p3 = kind == 3 ? record + 32 : record + 48;
    for (u32 i = 0; i < 3; ++i) {  // no poll: x, y, z
        f32 v = fmul(c0, ld_f(ctx, record + 4 * i));
        v = fadd(v, fmul(c1, ld_f(ctx, record + 16 + 4 * i)));
        v = fadd(v, fmul(c2, ld_f(ctx, p2 + 4 * i)));
        v = fadd(v, fmul(c3, ld_f(ctx, p3 + 4 * i)));
        st_f(ctx, out + 4 * i, v);
    }
    st_f(ctx, out + 12, 1.0f);
}

// The current angle turned by at most `step` (itself at most 2 pi) toward the target the
// shorter way, kept within -pi .. pi; a step past the target gives the target as it stands.
GUEST_FUNCTION2(0x0014A5B0, 0x120, 0x0014A7B0, 0x120, func_0014A5B0) {
    f32 current = arg_f<0>(ctx), target = arg_f<1>(ctx), step = arg_f<2>(ctx);
    if (step > segment_routines_two_pi) step = segment_routines_two_pi;
    f32 d = fsub(target, current);
    if (d < -segment_routines_pi) d = fadd(d, segment_routines_two_pi);
    if (d > segment_routines_pi) d = fsub(d, segment_routines_two_pi);
    if (step > fabs_(d)) {
        ret_f(ctx, target);
        return;
    }
    f32 r = d < 0.0f ? fsub(current, step) : fadd(current, step);
    if (r < -segment_routines_pi) r = fadd(r, segment_routines_two_pi);
    if (!(r < segment_routines_pi)) r = fsub(r, segment_routines_two_pi);
    ret_f(ctx, r);
}

}  // namespace guest
