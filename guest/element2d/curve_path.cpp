// CurvePath: keys reserved, added and finished by the path's mode, their automatic tangents, and
// the evaluation of a segment or of the whole path.
#include "guest/element2d/element2d.h"

namespace guest {

namespace {
u32 curve_path_key(GuestContext* ctx, u32 path, s32 i) { return CurvePath::keys.get(ctx, path) + CurveKey::size * (u32)i; }

void curve_path_release(GuestContext* ctx, u32 path, u32 self) {
    u32 keys = CurvePath::keys.get(ctx, path);
    if (keys != 0) call(ctx, func_00100430, self, keys - 16);
    CurvePath::keys.set(ctx, path, 0);
    CurvePath::count.set(ctx, path, 0);
    CurvePath::reserved.set(ctx, path, 0);
    CurvePath::mode.set(ctx, path, 0);
    CurvePath::flag.set(ctx, path, 0);
}

// A key's control points from its neighbours (wrapping around whatever the mode).
void curve_path_tangents(GuestContext* ctx, u32 path, s32 i) {
    s32 n = (s32)CurvePath::count.get(ctx, path);
    s32 previous = i - 1 < 0 ? n - 1 : i - 1, next = i + 1 >= n ? 0 : i + 1;
    u32 key = curve_path_key(ctx, path, i);
    u32 p = key + CurveKey::point, a = curve_path_key(ctx, path, previous) + CurveKey::point,
        b = curve_path_key(ctx, path, next) + CurveKey::point;
    f32 in = CurveKey::scale_in.get(ctx, key), out = CurveKey::scale_out.get(ctx, key);
    for (u32 c = 0; c < 3; ++c) {  // no poll: x, y, z
        f32 pc = ld_f(ctx, p + 4 * c), ac = ld_f(ctx, a + 4 * c), bc = ld_f(ctx, b + 4 * c);
        st_f(ctx, key + CurveKey::before + 4 * c, fadd(pc, fmul(fsub(ac, bc), in)));
        st_f(ctx, key + CurveKey::after + 4 * c, fadd(pc, fmul(fsub(bc, ac), out)));
    }
    st_f(ctx, key + CurveKey::before + 12, 1.0f);
    st_f(ctx, key + CurveKey::after + 12, 1.0f);
}

// The key's control points made its point: a zero-length handle.
void curve_path_flat(GuestContext* ctx, u32 key) {
    u128 p = ld128(ctx, key + CurveKey::point);
    st128(ctx, key + CurveKey::after, p);
    st128(ctx, key + CurveKey::before, p);
}
}  // namespace

GUEST_FUNCTION2(0x0014A310, 0x20, 0x0014A510, 0x20, func_0014A310) {
    u32 path = arg<0>(ctx);
    CurvePath::count.set(ctx, path, 0);
    CurvePath::reserved.set(ctx, path, 0);
    CurvePath::mode.set(ctx, path, 0);
    CurvePath::keys.set(ctx, path, 0);
    CurvePath::flag.set(ctx, path, 0);
    ret(ctx, path);
}

GUEST_FUNCTION2(0x0014A2A0, 0x70, 0x0014A4A0, 0x70, func_0014A2A0) {
    u32 path = arg<0>(ctx), flags = arg<1>(ctx);
    if (path != 0) {
        curve_path_release(ctx, path, self);
        e2d_free_by_flags(ctx, path, flags, self);
    }
    ret(ctx, path);
}

GUEST_FUNCTION2(0x0014A250, 0x50, 0x0014A450, 0x50, func_0014A250) { curve_path_release(ctx, arg<0>(ctx), self); }

GUEST_FUNCTION2(0x0014A1A0, 0xB0, 0x0014A3A0, 0xB0, func_0014A1A0) {
    u32 path = arg<0>(ctx), count = arg<1>(ctx);
    curve_path_release(ctx, path, self);
    CurvePath::count.set(ctx, path, 0);
    CurvePath::reserved.set(ctx, path, count);
    u32 block = call(ctx, func_00100530, self, count * CurveKey::size + 16);
    u32 keys = 0;
    if (block != 0) keys = call(ctx, func_00102580, self, block, rel(0x0014A160, 0x0014A360), 0u, CurveKey::size, count);
    CurvePath::keys.set(ctx, path, keys);
}

GUEST_FUNCTION2(0x0014A160, 0x40, 0x0014A360, 0x40, func_0014A160) {
    u32 key = arg<0>(ctx);
    for (u32 p = 0; p < 3; ++p) e2d_put_words(ctx, key + 16 * p, 0, 0, 0, f2u(1.0f));  // no poll: three points
    ret(ctx, key);
}

GUEST_FUNCTION2(0x0014A030, 0x10, 0x0014A230, 0x10, func_0014A030) { CurvePath::count.set(ctx, arg<0>(ctx), 0); }
GUEST_FUNCTION2(0x0014A0E0, 0x10, 0x0014A2E0, 0x10, func_0014A0E0) { CurvePath::mode.set(ctx, arg<0>(ctx), arg<1>(ctx)); }

// A key past the reserved ones would be written beyond the key array: it is refused (logged).
GUEST_FUNCTION2(0x0014A0F0, 0x70, 0x0014A2F0, 0x70, func_0014A0F0) {
    u32 path = arg<0>(ctx), v = arg<1>(ctx);
    u32 n = CurvePath::count.get(ctx, path);
    if (CurvePath::keys.get(ctx, path) == 0 || n >= CurvePath::reserved.get(ctx, path)) {
        static bool told;
        if (!told) log_line("element2d", "curve path %08X: key %u beyond the %u reserved, not added", path, n, CurvePath::reserved.get(ctx, path));
        told = true;
        return;
    }
    u32 key = curve_path_key(ctx, path, (s32)n);
    u128 p = ld128(ctx, v);
    st128(ctx, key + CurveKey::before, p);
    st128(ctx, key + CurveKey::point, p);
    st128(ctx, key + CurveKey::after, p);
    CurveKey::scale_in.set(ctx, key, arg_f<0>(ctx));
    CurveKey::scale_out.set(ctx, key, arg_f<1>(ctx));
    CurvePath::count.set(ctx, path, n + 1);
    if (n >= 2) curve_path_tangents(ctx, path, (s32)n - 1);
    CurvePath::finished.set(ctx, path, 0);
}

// Closed: the tangents of the two keys that meet; open: zero-length handles at both ends.
GUEST_FUNCTION2(0x0014A040, 0xA0, 0x0014A240, 0xA0, func_0014A040) {
    u32 path = arg<0>(ctx);
    s32 n = (s32)CurvePath::count.get(ctx, path);
    if (n > 0) {  // a path without keys has no ends: nothing to write
        u32 mode = CurvePath::mode.get(ctx, path);
        if (mode == 1) {
            curve_path_tangents(ctx, path, 0);
            curve_path_tangents(ctx, path, n - 1);
        } else if (mode == 0) {
            curve_path_flat(ctx, curve_path_key(ctx, path, 0));
            curve_path_flat(ctx, curve_path_key(ctx, path, n - 1));
        }
    }
    CurvePath::finished.set(ctx, path, 1);
}

GUEST_FUNCTION2(0x00149E80, 0x1B0, 0x0014A080, 0x1B0, func_00149E80) { curve_path_tangents(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }

// The point at t of one segment, or with index -1 of the whole path (t at most 1.0).
GUEST_FUNCTION2(0x00149C50, 0x230, 0x00149E50, 0x230, func_00149C50) {
    u32 out = arg<0>(ctx), path = arg<1>(ctx);
    s32 index = arg<2, s32>(ctx);
    f32 t = arg_f<0>(ctx);
    u32 n = CurvePath::count.get(ctx, path);
    if (n == 0) {
        e2d_put_words(ctx, out, 0, 0, 0, f2u(1.0f));
        return;
    }
    if (n == 1) {
        st128(ctx, out, ld128(ctx, curve_path_key(ctx, path, 0) + CurveKey::point));
        return;
    }
    if (t > 1.0f) t = 1.0f;
    f32 u = t;
    if (index == -1) {
        u32 mode = CurvePath::mode.get(ctx, path);
        s32 s = mode == 1 ? (s32)n : mode == 0 ? (s32)n - 1 : 0;
        u = fmul(cvt_s_w(s), t);
        index = 0;
        // u is at most s: the walk stops there (a NaN t would otherwise never leave it).
        while (!(fsub(u, 1.0f) < 0.0f) && index <= s) {
            poll(ctx);
            u = fsub(u, 1.0f);
            ++index;
        }
        if (index >= s) {
            // A mode other than open or closed has no segments to spread t over: segment 0.
            index = s > 0 ? s - 1 : 0;
            u = 1.0f;
        }
    }
    s32 j = index + 1 == (s32)n ? 0 : index + 1;
    u32 ki = curve_path_key(ctx, path, index), kj = curve_path_key(ctx, path, j);
    f32 v = fsub(1.0f, u);
    f32 c[4] = {fmul(fmul(v, v), v), fmul(fmul(3.0f, u), fmul(v, v)), fmul(fmul(3.0f, fmul(u, u)), v), fmul(fmul(u, u), u)};
    u32 points[4] = {ki + CurveKey::point, ki + CurveKey::after, kj + CurveKey::before, kj + CurveKey::point};
    Frame f(ctx, 0x20);
    u32 sum = f.at(0), term = f.at(0x10);
    call(ctx, func_002ACFD0, self, sum, points[0], c[0]);
    for (u32 k = 1; k < 4; ++k) {  // no poll: three more terms
        call(ctx, func_002ACFD0, self, term, points[k], c[k]);
        call(ctx, func_002AD0F0, self, sum, sum, term);
    }
    st128(ctx, out, ld128(ctx, sum));
}

}  // namespace guest
