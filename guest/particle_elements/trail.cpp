// The trail: a ribbon whose points are a growing list behind its owner, drawn as a strip of
// constant width with square end caps; hidden vertices fill the rest of the ribbon's capacity.
#include "guest/particle_elements/particle_elements.h"

namespace guest {

namespace {
namespace R = RibbonElement;
namespace T = TrailElement;

u32 trail_point(GuestContext* ctx, u32 obj, u32 i) { return R::points.get(ctx, obj) + 16 * i; }

// Drops the oldest point: P[k - 1] = P[k] for k = 1 .. n.
void trail_slide(GuestContext* ctx, u32 obj, u32 n) {
    for (u32 k = 1; k <= n; ++k) {
        poll(ctx);
        st128(ctx, trail_point(ctx, obj, k - 1), ld128(ctx, trail_point(ctx, obj, k)));
    }
}

// The side vector S, of length h, across the direction from -> to as seen from E.
void trail_side(GuestContext* ctx, const StripScratch& t, u32 from, u32 to, u32 at, f32 h, u32 ra) {
    strip_add(ctx, t.d, to, from, -1.0f);
    call(ctx, func_002AD410, ra, t.d);
    strip_add(ctx, t.v, at, t.e, -1.0f);
    call(ctx, func_002AD410, ra, t.v);
    call(ctx, func_002AD200, ra, t.s, t.d, t.v);
    call(ctx, func_002AD410, ra, t.s);
    call(ctx, func_002ACFD0, ra, t.s, t.s, h);
}

void trail_pair(GuestContext* ctx, u32 obj, u32& k, u32 centre, const StripScratch& t, u16 flag, u32 ra) {
    const f32 sides[2] = {-1.0f, 1.0f};
    for (f32 sign : sides) {  // no poll: the two sides
        strip_add(ctx, t.t, centre, t.s, sign);
        strip_put(ctx, obj, k, t.t, ra);
        strip_aux(ctx, obj, k, flag, ra);
        ++k;
    }
}

}  // namespace

GUEST_FUNCTION2(0x0018C3C0, 0x20, 0x0018D300, 0x20, func_0018C3C0) {
    u32 obj = arg<0>(ctx);
    st128(ctx, trail_point(ctx, obj, T::count.get(ctx, obj)), ld128(ctx, arg<1>(ctx)));
}

GUEST_FUNCTION2(0x0018C2D0, 0xF0, 0x0018D210, 0xF0, func_0018C2D0) {
    u32 obj = arg<0>(ctx);
    u32 n = T::count.get(ctx, obj);
    s32 last = (s32)R::length.get(ctx, obj) - 1;
    // The Japanese table's inner entry skips the test of the mode and commits.
    bool commit = (is_jp() && entry == self + 0x8) || reg64(ctx, A1) != 0;
    if (commit) {
        if ((s32)n < last) {
            st128(ctx, trail_point(ctx, obj, n + 1), ld128(ctx, trail_point(ctx, obj, n)));
            T::count.set(ctx, obj, (u16)(n + 1));
        } else if (n != 0) {
            trail_slide(ctx, obj, n);
        }
    } else if (n != 0) {
        trail_slide(ctx, obj, n);
        T::count.set(ctx, obj, (u16)(n - 1));
    }
}
GUEST_ENTRY_JP(0x0018D218, func_0018C2D0);

GUEST_FUNCTION2(0x0018C3E0, 0x40, 0x0018D320, 0x40, func_0018C3E0) {
    u32 obj = arg<0>(ctx);
    T::count.set(ctx, obj, 0);
    if (u32 p = R::points.get(ctx, obj)) call(ctx, func_00100430, self, p - 16);
    R::points.set(ctx, obj, 0);
}

GUEST_FUNCTION2(0x0018C420, 0xC0, 0x0018D360, 0xC0, func_0018C420) {
    u32 obj = arg<0>(ctx);
    call(ctx, func_0018D7E0, self, obj);
    T::count.set(ctx, obj, 0);
    u32 vertices = 2 * (u32)R::length.get(ctx, obj) + 4;
    for (u32 k = 0; k < vertices; ++k) {
        poll(ctx);
        strip_aux(ctx, obj, k, 0x8000, self);
    }
}

GUEST_FUNCTION2(0x0018B840, 0xA90, 0x0018C780, 0xA90, func_0018B840) {
    u32 obj = arg<0>(ctx), m = arg<1>(ctx);
    if (entry == self + rel(0x1C0, 0x480))
        fatal(ctx, "trail update entered inside at 0x%08X, where no code of the program enters", entry);
    Frame f(ctx, 0x100);
    StripScratch t = strip_scratch(f);
    strip_viewer(ctx, f, m, t.e, self);
    f32 h = fmul(0.5f, R::width.get(ctx, obj));
    u32 n = T::count.get(ctx, obj);
    u32 k = 0;
    if (n != 0) {
        u32 p0 = trail_point(ctx, obj, 0);
        trail_side(ctx, t, p0, p0 + 16, p0, h, self);
        call(ctx, func_002ACFD0, self, t.k, t.d, h);
        strip_add(ctx, t.k, p0, t.k, -1.0f);
        trail_pair(ctx, obj, k, t.k, t, 0x8000, self);
    }
    if (n >= 2) {
        for (u32 i = 0; i < n; ++i) {
            poll(ctx);
            u32 pi = trail_point(ctx, obj, i);
            trail_side(ctx, t, pi, pi + 16, pi, h, self);
            trail_pair(ctx, obj, k, pi, t, 0, self);
        }
    }
    if (n != 0) {
        u32 head = trail_point(ctx, obj, n);
        trail_side(ctx, t, head - 16, head, head, h, self);
        call(ctx, func_002ACFD0, self, t.k, t.d, h);
        trail_pair(ctx, obj, k, head, t, 0, self);
        strip_add(ctx, t.k, head, t.k, 1.0f);
        trail_pair(ctx, obj, k, t.k, t, 0, self);
    }
    u32 vertices = 2 * (u32)R::length.get(ctx, obj) + 4;
    for (; k < vertices; ++k) {
        poll(ctx);
        strip_aux(ctx, obj, k, 0x8000, self);
    }
}
GUEST_ENTRY_EU(0x0018BA00, func_0018B840);
GUEST_ENTRY_JP(0x0018CC00, func_0018B840);

// The draw step of the trail and the ribbon: the packet from the bound half, then the flip.
GUEST_FUNCTION2(0x0018C4E0, 0x40, 0x0018D420, 0x40, func_0018C4E0) { element_draw_step(ctx, func_002B48A0, self); }

}  // namespace guest
