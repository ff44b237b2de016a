// The ribbon element: construction, its point array, the camera-facing strip through its path
// points, its colour and its three texture mappings; also the strip helpers the trail shares.
#include "guest/particle_elements/particle_elements.h"

namespace guest {

namespace R = RibbonElement;

// Builds a camera-facing triangle strip along a path of n points. The strip has n + 2 vertex
// pairs, one for each point and one more beyond either end as a cap, which makes 2n + 4 vertices.
// Construction fixes n, set-up allocates the point array, and the update turns the points into
// positions; colour and texture mapping fill separate arrays over the same vertex numbering. The
// update's vectors live in its stack frame: six of 16 bytes from 0x90 up to 0xEF, just above the
// two matrices of strip_viewer, so a frame must hold at least 0xF0 bytes.
StripScratch strip_scratch(Frame& f) { return {f.at(0x90), f.at(0xA0), f.at(0xB0), f.at(0xC0), f.at(0xD0), f.at(0xE0)}; }

// Fills e with the viewer position that the strips are turned towards. The matrix at m is only
// read: its rows are copied to a at 0x10, and the result goes on to b at 0x50, each 64 bytes long,
// so b ends exactly where the scratch vectors begin.
void strip_viewer(GuestContext* ctx, Frame& f, u32 m, u32 e, u32 ra) {
    u32 a = f.at(0x10), b = f.at(0x50);
    call(ctx, func_002AC130, ra, a);
    for (u32 k = 0; k < 64; k += 16) st128(ctx, a + k, ld128(ctx, m + k));  // no poll: four rows
    call(ctx, func_002ABA40, ra, a);
    call(ctx, func_002AC130, ra, b);
    for (u32 k = 0; k < 64; k += 16) st128(ctx, b + k, ld128(ctx, a + k));  // no poll: four rows
    call(ctx, func_002ACE80, ra, e, eu_ld<u32>(ctx, current_camera_ptr, "the view being drawn") + 128, b);
}

// The sign only selects the operation and does not scale: above zero adds, anything else
// subtracts. Both components are read before the result is stored, so out may be the same vector
// as a or b, as the cap code does with t.k.
void strip_add(GuestContext* ctx, u32 out, u32 a, u32 b, f32 sign) {
    for (u32 c = 0; c < 12; c += 4) {  // no poll: three components
        f32 x = ld_f(ctx, a + c), y = ld_f(ctx, b + c);
        st_f(ctx, out + c, sign > 0.0f ? fadd(x, y) : fsub(x, y));
    }
    st_f(ctx, out + 12, 1.0f);
}

void strip_put(GuestContext* ctx, u32 obj, u32 k, u32 v, u32 ra) {
    u32 p = call(ctx, func_002A2BB0, ra, obj, k);
    st_f(ctx, p, ld_f(ctx, v));
    st_f(ctx, p + 4, ld_f(ctx, v + 4));
    st_f(ctx, p + 8, ld_f(ctx, v + 8));
    st_f(ctx, p + 12, 1.0f);
}

// Writes the four halfwords that go with vertex k; only the last one carries the flag. The trail
// uses 0x8000 to hide its spare vertices.
void strip_aux(GuestContext* ctx, u32 obj, u32 k, u16 flag, u32 ra) {
    u32 e = call(ctx, func_002A2B00, ra, obj, k);
    st<u16>(ctx, e, 0);
    st<u16>(ctx, e + 2, 0);
    st<u16>(ctx, e + 4, 0);
    st<u16>(ctx, e + 6, flag);
}

namespace {

// D = normalise(to - from), V = normalise(at - E), S = cross(D, V).
void ribbon_frame(GuestContext* ctx, const StripScratch& t, u32 from, u32 to, u32 at, u32 ra) {
    strip_add(ctx, t.d, to, from, -1.0f);
    call(ctx, func_002AD410, ra, t.d);
    strip_add(ctx, t.v, at, t.e, -1.0f);
    call(ctx, func_002AD410, ra, t.v);
    // S is left at the length the cross product gives, the sine of the angle between D and V, so
    // the strip thins where the path runs along the line of sight. D and S stay in the scratch for
    // the pair and cap that follow.
    call(ctx, func_002AD200, ra, t.s, t.d, t.v);
}

// Puts centre - S at the even vertex k and centre + S at the odd vertex k + 1. ribbon_uv_pair
// relies on this order: even vertices take t1 and odd ones t0.
void ribbon_pair(GuestContext* ctx, u32 obj, u32 k, u32 centre, const StripScratch& t, u32 ra) {
    strip_add(ctx, t.t, centre, t.s, -1.0f);
    strip_put(ctx, obj, k, t.t, ra);
    strip_add(ctx, t.t, centre, t.s, 1.0f);
    strip_put(ctx, obj, k + 1, t.t, ra);
}

struct RibbonTexture {
    f32 s0, s1, t0, t1;
};

// Turns a texel rectangle into coordinates of a 256-texel texture, kept inside the rectangle's
// edges. For x = y = 0 and w = h = 64, s runs from 2/256 to 63/256 and t from 1/256 to 63/256.
RibbonTexture ribbon_texture(GuestContext* ctx) {
    s32 x = (s16)arg<1>(ctx), y = (s16)arg<2>(ctx), w = (s16)arg<3>(ctx), h = (s16)arg<4>(ctx);
    f32 fx = cvt_s_w(x + 1), fy = cvt_s_w(y + 1);
    return {fdiv(fadd(fx, 1.0f), 256.0f), fdiv(fadd(fx, cvt_s_w(w - 2)), 256.0f), fdiv(fy, 256.0f),
            fdiv(fadd(fy, cvt_s_w(h - 2)), 256.0f)};
}

void ribbon_uv_pair(GuestContext* ctx, u32 obj, u32 pair, f32 s, const RibbonTexture& r, u32 ra) {
    u32 a = call(ctx, func_002A2B50, ra, obj, 2 * pair);
    st_f(ctx, a, s);
    st_f(ctx, a + 4, r.t1);
    u32 b = call(ctx, func_002A2B50, ra, obj, 2 * pair + 1);
    st_f(ctx, b, s);
    st_f(ctx, b + 4, r.t0);
}

// The three mappings differ only in s along the points: a step per point from S0 (0 for one
// column in the middle).
void ribbon_map(GuestContext* ctx, u32 obj, const RibbonTexture& r, f32 step, f32 middle, bool stretched, u32 ra) {
    u32 n = R::length.get(ctx, obj);
    ribbon_uv_pair(ctx, obj, 0, r.s0, r, ra);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        // i / n stays below 1, so the points never reach s0 + step; the closing cap pair takes s1
        // itself. With n = 4, s0 = 0.1 and step = 0.4 the points get 0.1, 0.2, 0.3 and 0.4, and
        // the cap 0.5.
        f32 s = stretched ? fmadd(r.s0, step, fdiv(cvt_s_w((s32)i), (f32)n)) : middle;
        ribbon_uv_pair(ctx, obj, 1 + i, s, r, ra);
    }
    ribbon_uv_pair(ctx, obj, n + 1, r.s1, r, ra);
}

// Shared by all ribbons, so the message about a short ribbon appears once per run and not once per
// frame.
bool ribbon_short_logged;

}  // namespace

GUEST_FUNCTION_EU(0x0018D950, 0xA0, func_0018D950) {
    u32 obj = arg<0>(ctx);
    u32 n = arg<1>(ctx) & 0xFFFF;
    call(ctx, func_00191C60, self, obj, (2 * n + 4) & 0xFFFF);
    element_set_tables(ctx, obj, R::table);
    R::length.set(ctx, obj, (u16)n);
    // Zero marks the array as not allocated, which lets the release function run even if set-up
    // never did.
    R::points.set(ctx, obj, 0);
    R::width.set(ctx, obj, 0.5f);
    vcall(ctx, obj, 0, 56, self, obj);
    vcall(ctx, obj, 0, 28, self, (2 * n + 4) & 0xFFFF);
    ret(ctx, obj);
}

GUEST_FUNCTION_EU(0x0018D7E0, 0x170, func_0018D7E0) {
    u32 obj = arg<0>(ctx);
    // Set-up is also registered at 0x0018D800, which is 0x0018D7E0 + 0x20. A jump to that address
    // arrives here and stops, since the body can only run from its start.
    if (entry == self + 0x20) fatal(ctx, "ribbon point array entered at +0x20, where no code of the program enters");
    vcall(ctx, obj, 0, 12, self, 88u);
    u32 n = R::length.get(ctx, obj);
    // The block holds 16 bytes in front of the array and 16 per point: 176 bytes for ten points.
    // The stored address lies past those 16 bytes, which is why the release subtracts them again.
    u32 block = call(ctx, func_00100530, self, 16 * n + 16);
    u32 points = block != 0 ? call(ctx, func_00102580, self, block, 0x00149480u, 0u, 16u, n) : 0u;
    R::points.set(ctx, obj, points);
    // A strip has no triangle until its third vertex, so the first two carry the flag and the rest
    // are cleared.
    strip_aux(ctx, obj, 0, 0x8000, self);
    strip_aux(ctx, obj, 1, 0x8000, self);
    for (u32 k = 2; k < 2 * n + 4; ++k) {
        poll(ctx);
        strip_aux(ctx, obj, k, 0, self);
    }
}
GUEST_ENTRY_EU(0x0018D800, func_0018D7E0);

GUEST_FUNCTION_EU(0x0018D7A0, 0x40, func_0018D7A0) {
    u32 obj = arg<0>(ctx);
    if (u32 p = R::points.get(ctx, obj)) call(ctx, func_00100430, self, p - 16);
    R::points.set(ctx, obj, 0);
}

GUEST_FUNCTION_EU(0x0018C520, 0x880, func_0018C520) {
    u32 obj = arg<0>(ctx), m = arg<1>(ctx);
    if (entry == self + 0x6E0) fatal(ctx, "ribbon update entered at +0x6e0, where no code of the program enters");
    u32 n = R::length.get(ctx, obj);
    // With fewer than two points the strip would read before the array: leave it as it is.
    if (n < 2) {
        if (!ribbon_short_logged) log_line("particles", "ribbon of %u points left unchanged: a strip needs two", n);
        ribbon_short_logged = true;
        return;
    }
    Frame f(ctx, 0x100);
    StripScratch t = strip_scratch(f);
    strip_viewer(ctx, f, m, t.e, self);
    u32 p = R::points.get(ctx, obj);
    f32 w = R::width.get(ctx, obj);
    ribbon_frame(ctx, t, p, p + 16, p, self);
    call(ctx, func_002ACFD0, self, t.k, t.d, w);
    strip_add(ctx, t.k, p, t.k, -1.0f);
    ribbon_pair(ctx, obj, 0, t.k, t, self);
    // Each point but the last takes its direction from the segment ahead of it. With n = 3 the
    // pairs start at vertex 0 for the cap, 2 and 4 here, 6 for the last point and 8 for the
    // closing cap, ten vertices in all.
    for (u32 i = 0; i + 1 < n; ++i) {
        poll(ctx);
        u32 pi = p + 16 * i;
        ribbon_frame(ctx, t, pi, pi + 16, pi, self);
        ribbon_pair(ctx, obj, 2 * i + 2, pi, t, self);
    }
    u32 last = p + 16 * (n - 1);
    // The last point has no successor, so it uses the segment that leads to it. The cap below
    // reuses this D and S, so nothing may overwrite them in between.
    ribbon_frame(ctx, t, last - 16, last, last, self);
    ribbon_pair(ctx, obj, 2 * n, last, t, self);
    call(ctx, func_002ACFD0, self, t.k, t.d, w);
    strip_add(ctx, t.k, last, t.k, 1.0f);
    ribbon_pair(ctx, obj, 2 * n + 2, t.k, t, self);
}
GUEST_ENTRY_EU(0x0018CC00, func_0018C520);

GUEST_FUNCTION_EU(0x0018CDA0, 0x270, func_0018CDA0) {
    u32 obj = arg<0>(ctx);
    u32 word = element_colour_word(ctx, arg<1>(ctx));
    u32 n = R::length.get(ctx, obj);
    for (u32 k = 0; k < 2 * n + 4; ++k) {
        poll(ctx);
        st<u32>(ctx, call(ctx, func_002A2B20, self, obj, k), word);
    }
}

GUEST_FUNCTION_EU(0x0018D010, 0x290, func_0018D010) {
    if (entry == self + 0x208) fatal(ctx, "ribbon mapping entered at +0x208, where no code of the program enters");
    RibbonTexture r = ribbon_texture(ctx);
    ribbon_map(ctx, arg<0>(ctx), r, fsub(r.s1, r.s0), 0.0f, true, self);
}
GUEST_ENTRY_EU(0x0018D218, func_0018D010);

GUEST_FUNCTION_EU(0x0018D2A0, 0x2B0, func_0018D2A0) {
    if (entry == self + 0x160) fatal(ctx, "ribbon mapping entered at +0x160, where no code of the program enters");
    RibbonTexture r = ribbon_texture(ctx);
    f32 middle = fadd(r.s0, fdiv(fsub(r.s1, r.s0), 2.0f));
    // The step covers only half the width, so the points stay in the first half of the texture and
    // the stretch from the last point to the cap spans the remainder.
    ribbon_map(ctx, arg<0>(ctx), r, fsub(middle, r.s0), 0.0f, true, self);
}
GUEST_ENTRY_EU(0x0018D400, func_0018D2A0);

GUEST_FUNCTION_EU(0x0018D550, 0x250, func_0018D550) {
    RibbonTexture r = ribbon_texture(ctx);
    // All points share the middle column, so the s range is spent on the two caps and the body
    // between them shows one unchanging column.
    ribbon_map(ctx, arg<0>(ctx), r, 0.0f, fadd(r.s0, fdiv(fsub(r.s1, r.s0), 2.0f)), false, self);
}

}  // namespace guest
