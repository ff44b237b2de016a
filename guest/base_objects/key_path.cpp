// Key paths: natural cubic splines through timed keys of one to three components, solved once at
// the set-up (second derivatives / 6 per key) and evaluated at any time.
#include "guest/base_objects/base_objects.h"

namespace guest {

namespace {

KV_INLINE f32 key_path_time(GuestContext* ctx, u32 keys, s32 i) {
    return ld_f(ctx, keys + KeyPath::key_size * (u32)i + KeyPath::key_time);
}
KV_INLINE f32 key_path_value(GuestContext* ctx, u32 keys, s32 i, u32 g) {
    return ld_f(ctx, keys + KeyPath::key_size * (u32)i + 4 * g);
}

// The back substitution of a plane from row k down to row 1.
void key_path_back_substitute(GuestContext* ctx, u32 plane, u32 h, u32 d, s32 k) {
    for (; k >= 1; --k) {
        poll(ctx);
        u32 p = plane + 4 * (u32)k;
        st_f(ctx, p, fdiv(fsub(ld_f(ctx, p), fmul(ld_f(ctx, h + 4 * (u32)k), ld_f(ctx, p + 4))), ld_f(ctx, d + 4 * (u32)k)));
    }
}

// One plane g of the tridiagonal system, with the scratch arrays H and D.
void key_path_solve_plane(GuestContext* ctx, s32 n, u32 keys, u32 plane, u32 g, u32 h, u32 d) {
    auto P = [&](s32 i) { return plane + 4 * (u32)i; };
    auto H = [&](s32 i) { return h + 4 * (u32)i; };
    auto D = [&](s32 i) { return d + 4 * (u32)i; };
    st_f(ctx, P(0), 0.0f);
    st_f(ctx, P(n - 1), 0.0f);
    for (s32 i = 0; i <= n - 2; ++i) {
        poll(ctx);
        f32 hi = fsub(key_path_time(ctx, keys, i + 1), key_path_time(ctx, keys, i));
        st_f(ctx, H(i), hi);
        st_f(ctx, D(i + 1), fdiv(fsub(key_path_value(ctx, keys, i + 1, g), key_path_value(ctx, keys, i, g)), hi));
    }
    if (n < 3) return;  // two keys: the straight line
    st_f(ctx, P(1), fsub(fsub(ld_f(ctx, D(2)), ld_f(ctx, D(1))), fmul(ld_f(ctx, H(0)), ld_f(ctx, P(0)))));
    st_f(ctx, D(1), fmul(2.0f, fsub(key_path_time(ctx, keys, 2), key_path_time(ctx, keys, 0))));
    for (s32 j = 2; j <= n - 2; ++j) {
        poll(ctx);
        f32 f = fdiv(ld_f(ctx, H(j - 1)), ld_f(ctx, D(j - 1)));
        st_f(ctx, P(j), fsub(fsub(ld_f(ctx, D(j + 1)), ld_f(ctx, D(j))), fmul(f, ld_f(ctx, P(j - 1)))));
        f32 span = fsub(key_path_time(ctx, keys, j + 1), key_path_time(ctx, keys, j - 1));
        st_f(ctx, D(j), fsub(fmul(2.0f, span), fmul(f, ld_f(ctx, H(j - 1)))));
    }
    key_path_back_substitute(ctx, plane, h, d, n - 2);
}

u32 key_path_alloc(GuestContext* ctx, u32 bytes, const char* function, u32 self) {
    return base_objects_need(ctx, call(ctx, func_00100530, self, bytes), function, bytes);
}

}  // namespace

// Evaluate at time t: the segment by a lower-bound search, then the segment's cubic per
// component. Fewer than two keys make no path and write nothing.
GUEST_FUNCTION_EU(0x0031F9C0, 0x230, func_0031F9C0) {
    u32 path = arg<0>(ctx);
    f32 t = arg_f<0>(ctx);
    ret(ctx, path);
    s32 n = KeyPath::count.get(ctx, path);
    s32 kind = KeyPath::kind.get(ctx, path);
    if (n < 2 || kind < 0 || kind > 2) return;
    u32 keys = KeyPath::keys.get(ctx, path);
    u32 planes = KeyPath::planes.get(ctx, path);
    s32 lo = 0, hi = n - 1;
    while (lo < hi) {
        poll(ctx);
        s32 mid = (lo + hi) / 2;
        if (key_path_time(ctx, keys, mid) < t) lo = mid + 1;
        else hi = mid;
    }
    s32 i = lo >= 1 ? lo - 1 : 0;
    f32 t0 = key_path_time(ctx, keys, i);
    f32 u = fsub(t, t0);
    f32 h = fsub(key_path_time(ctx, keys, i + 1), t0);
    for (s32 g = kind; g >= 0; --g) {
        poll(ctx);
        u32 plane = planes + 4 * (u32)n * (u32)g;
        f32 m0 = ld_f(ctx, plane + 4 * (u32)i), m1 = ld_f(ctx, plane + 4 * (u32)(i + 1));
        f32 y0 = key_path_value(ctx, keys, i, (u32)g), y1 = key_path_value(ctx, keys, i + 1, (u32)g);
        f32 c2 = fadd(fdiv(fmul(fsub(m1, m0), u), h), fmul(3.0f, m0));
        f32 b = fsub(fdiv(fsub(y1, y0), h), fmul(h, fadd(m1, fmul(2.0f, m0))));
        st_f(ctx, path + 4 * (u32)g, fadd(y0, fmul(u, fadd(b, fmul(u, c2)))));
    }
}

// Spline solve: planes z, y, x as the kind has them. Fewer than two keys give no path and two
// keys the straight line; neither reads past the keys or the scratch arrays.
// Its eleven inner entries lie in the back substitution of the z plane: a caller entering there
// supplies the key count, kind, keys, planes and the scratch arrays H and D in $s0 to $s5 and the
// row to go on with in $s6; the solve then finishes that plane, solves the others and frees H and D.
constexpr u32 key_path_inner[11] = {0x420, 0x42C, 0x430, 0x434, 0x438, 0x43C, 0x444, 0x448, 0x454, 0x458, 0x460};

GUEST_FUNCTION_EU(0x0031FBF0, 0xF30, func_0031FBF0) {
    for (u32 e : key_path_inner) {  // no poll: eleven entries
        if (entry != self + e) continue;
        s32 n = (s32)reg(ctx, S0), kind = (s32)reg(ctx, S1);
        u32 keys = reg(ctx, S2), planes = reg(ctx, S3), h = reg(ctx, S4), d = reg(ctx, S5), bytes = 4 * (u32)n;
        key_path_back_substitute(ctx, planes + 2 * bytes, h, d, (s32)reg(ctx, S6));
        for (s32 g = kind < 2 ? kind : 1; g >= 0; --g) {
            poll(ctx);
            key_path_solve_plane(ctx, n, keys, planes + bytes * (u32)g, (u32)g, h, d);
        }
        call(ctx, func_00100430, self, h);
        call(ctx, func_00100430, self, d);
        return;
    }
    s32 n = arg<0, s32>(ctx);
    s32 kind = arg<1, s32>(ctx);
    u32 keys = arg<2>(ctx);
    u32 planes = arg<3>(ctx);
    if (n < 2) {
        log_line("guest", "key path of %d keys: no path", n);
        return;
    }
    u32 bytes = 4 * (u32)n;
    u32 h = key_path_alloc(ctx, bytes, "func_0031FBF0", self);
    u32 d = key_path_alloc(ctx, bytes, "func_0031FBF0", self);
    if (kind >= 0 && kind <= 2) {
        for (s32 g = kind; g >= 0; --g) {
            poll(ctx);
            key_path_solve_plane(ctx, n, keys, planes + bytes * (u32)g, (u32)g, h, d);
        }
    }
    call(ctx, func_00100430, self, h);
    call(ctx, func_00100430, self, d);
}

GUEST_ENTRY_EU(0x00320010, func_0031FBF0);
GUEST_ENTRY_EU(0x0032001C, func_0031FBF0);
GUEST_ENTRY_EU(0x00320020, func_0031FBF0);
GUEST_ENTRY_EU(0x00320024, func_0031FBF0);
GUEST_ENTRY_EU(0x00320028, func_0031FBF0);
GUEST_ENTRY_EU(0x0032002C, func_0031FBF0);
GUEST_ENTRY_EU(0x00320034, func_0031FBF0);
GUEST_ENTRY_EU(0x00320038, func_0031FBF0);
GUEST_ENTRY_EU(0x00320044, func_0031FBF0);
GUEST_ENTRY_EU(0x00320048, func_0031FBF0);
GUEST_ENTRY_EU(0x00320050, func_0031FBF0);

GUEST_FUNCTION_EU(0x00320B20, 0x60, func_00320B20) {
    u32 path = arg<0>(ctx);
    u32 owns = KeyPath::owns.get(ctx, path);
    if (owns & KeyPath::owns_planes) {
        call(ctx, func_001004B0, self, KeyPath::planes.get(ctx, path));
        KeyPath::planes.set(ctx, path, 0);
    }
    if (owns & KeyPath::owns_keys) {
        call(ctx, func_001004B0, self, KeyPath::keys.get(ctx, path));
        KeyPath::keys.set(ctx, path, 0);
    }
    KeyPath::owns.set(ctx, path, 0);
    KeyPath::count.set(ctx, path, 0);
}

// Set-up: keys borrowed or copied, second derivatives borrowed or allocated by kind, then solved.
GUEST_FUNCTION_EU(0x00320B80, 0x170, func_00320B80) {
    u32 path = arg<0>(ctx);
    s32 kind = arg<1, s32>(ctx);
    s32 n = arg<2, s32>(ctx);
    u32 keys = arg<3>(ctx);
    u32 planes = arg<4>(ctx);
    u32 copy = arg<5>(ctx);
    st_f(ctx, path + 0, 0.0f);
    st_f(ctx, path + 4, 0.0f);
    st_f(ctx, path + 8, 0.0f);
    st_f(ctx, path + 12, 1.0f);
    KeyPath::owns.set(ctx, path, 0);
    KeyPath::count.set(ctx, path, n);
    KeyPath::kind.set(ctx, path, kind);
    u32 count = n > 0 ? (u32)n : 0;
    if (copy == 0) {
        KeyPath::keys.set(ctx, path, keys);
    } else {
        u32 own = key_path_alloc(ctx, KeyPath::key_size * count, "func_00320B80", self);
        for (u32 w = 0; w < 4 * count; ++w) {
            poll(ctx);
            st<u32>(ctx, own + 4 * w, ld<u32>(ctx, keys + 4 * w));
        }
        KeyPath::keys.set(ctx, path, own);
        KeyPath::owns.set(ctx, path, KeyPath::owns_keys);
    }
    if (planes != 0) {
        KeyPath::planes.set(ctx, path, planes);
    } else {
        // A kind without planes gets none: the release then frees nothing stale.
        u32 own = 0;
        if (kind >= 0 && kind <= 2) own = key_path_alloc(ctx, 4 * count * (u32)(kind + 1), "func_00320B80", self);
        KeyPath::planes.set(ctx, path, own);
        KeyPath::owns.set(ctx, path, KeyPath::owns.get(ctx, path) | KeyPath::owns_planes);
    }
    call(ctx, func_0031FBF0, self, n, kind, KeyPath::keys.get(ctx, path), KeyPath::planes.get(ctx, path));
}

}  // namespace guest
