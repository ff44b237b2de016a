// The soft disc: a filled disc or ellipse of n segments, coloured at its centre and clear at
// its rim; also the six-segment variant's reset and set-up.
#include "guest/particle_elements/particle_elements.h"

namespace guest {

// Draws a disc or ellipse as a strip that alternates between the centre and the rim, with n + 1
// pairs for n segments. The constructor fixes the segment count and the vertex count derived from
// it; the set-up prepares the vertex flags, and positions and colours are written by separate
// functions that share the same order, even vertices at the centre and odd ones on the rim. Centre
// and radii are stored in the element, so changing them shows only after the positions are written
// again.
GUEST_DECLARE(sinf, 0x0011F6F0);
GUEST_DECLARE_JP(cosf, 0x0011F450);

namespace {
namespace SD = SoftDiscElement;

void soft_disc_reset(GuestContext* ctx, u32 obj) {
    st_f(ctx, obj + SD::centre, 0.0f);
    st_f(ctx, obj + SD::centre + 4, 0.0f);
    st_f(ctx, obj + SD::centre + 8, 0.0f);
    st_f(ctx, obj + SD::centre + 12, 1.0f);
    SD::radius_x.set(ctx, obj, 0.5f);
    SD::radius_y.set(ctx, obj, 0.5f);
}
}  // namespace

// Holds 6 segments (14 vertices a half): a larger count is cut to 6 instead of overrunning.
GUEST_FUNCTION2(0x00190900, 0xB0, 0x00191840, 0xB0, func_00190900) {
    u32 obj = arg<0>(ctx);
    u32 n = arg<1>(ctx) & 0xFFFF;
    if (n > SD::max_segments) {
        log_line("particles", "soft disc of %u segments holds only %u: cut to %u", n, SD::max_segments, SD::max_segments);
        n = SD::max_segments;
    }
    // n has been limited by now, so the vertex counts here and below agree with the stored segment
    // count: 6 segments give 14 vertices.
    call(ctx, func_00192850, self, obj, (2 * n + 2) & 0xFFFF);
    element_set_tables(ctx, obj, eu_data(ctx, k_soft_disc_table, "soft disc constructor: its class tables"));
    SD::segments.set(ctx, obj, (u16)n);
    soft_disc_reset(ctx, obj);
    vcall(ctx, obj, 0, 56, self, obj);
    vcall(ctx, obj, 0, 28, self, (2 * n + 2) & 0xFFFF);
    ret(ctx, obj);
}

GUEST_FUNCTION_EU(0x00190120, 0x40, func_00190120) { element_draw_step(ctx, func_002B3D00, self); }

GUEST_FUNCTION_EU(0x00190160, 0x1D0, func_00190160) {
    u32 obj = arg<0>(ctx);
    // The loop includes i = n, whose angle is a full turn, so the last rim vertex meets the first
    // and closes the disc.
    for (u32 i = 0; i <= SD::segments.get(ctx, obj); ++i) {
        poll(ctx);
        u32 c = obj + SD::centre;
        // Repeating the centre makes the strip act as a fan: every other triangle has two corners
        // on the centre and no area. Six segments give 12 triangles, of which 6 are visible.
        st128(ctx, call(ctx, func_002A2BB0, self, obj, 2 * i), ld128(ctx, c));
        auto angle = [&] {
            f32 p = fmul(fdiv(cvt_s_w((s32)i), cvt_s_w(SD::segments.get(ctx, obj))), 3.1415927f);
            // The angle is i / n of pi, doubled: for i = 1 of 6 segments it is pi / 3, or 60
            // degrees.
            return fadd(p, p);
        };
        f32 y = fmul(SD::radius_y.get(ctx, obj), (call(ctx, sinf, self, angle()), ret_f_of(ctx)));
        f32 x = fmul(SD::radius_x.get(ctx, obj), (call(ctx, cosf, self, angle()), ret_f_of(ctx)));
        u32 p = call(ctx, func_002A2BB0, self, obj, 2 * i + 1);
        st_f(ctx, p, fadd(ld_f(ctx, c), x));
        st_f(ctx, p + 4, fadd(ld_f(ctx, c + 4), y));
        st_f(ctx, p + 8, fadd(ld_f(ctx, c + 8), 0.0f));
        st_f(ctx, p + 12, 1.0f);
    }
}

GUEST_FUNCTION_EU(0x00190330, 0x3E0, func_00190330) {
    u32 obj = arg<0>(ctx), c = arg<1>(ctx);
    for (u32 i = 0; i <= SD::segments.get(ctx, obj); ++i) {
        poll(ctx);
        st<u32>(ctx, call(ctx, func_002A2B20, self, obj, 2 * i), element_colour_word(ctx, c));
        // The mask clears the top byte, the alpha, and keeps the three colour bytes, so the edge
        // fades out without shifting in hue.
        st<u32>(ctx, call(ctx, func_002A2B20, self, obj, 2 * i + 1), element_colour_word(ctx, c) & 0x00FFFFFFu);
    }
}

GUEST_FUNCTION_EU(0x00190710, 0x40, func_00190710) { soft_disc_reset(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x0018EEB0, 0x40, func_0018EEB0) { soft_disc_reset(ctx, arg<0>(ctx)); }

GUEST_FUNCTION_EU(0x00190750, 0x110, func_00190750) {
    u32 obj = arg<0>(ctx);
    vcall(ctx, obj, 0, 12, self, 72u);
    strip_aux(ctx, obj, 0, 0x8000, self);
    strip_aux(ctx, obj, 1, 0x8000, self);
    // Starts at 1 because pair 0 is the flagged one that opens the strip; the pairs up to n are
    // cleared.
    for (u32 i = 1; i <= SD::segments.get(ctx, obj); ++i) {
        poll(ctx);
        strip_aux(ctx, obj, 2 * i, 0, self);
        strip_aux(ctx, obj, 2 * i + 1, 0, self);
    }
}

GUEST_FUNCTION_EU(0x0018EEF0, 0xA0, func_0018EEF0) {
    u32 obj = arg<0>(ctx), p = arg<1>(ctx);
    Frame f(ctx, 0x20);
    // The base set-up is called directly and comes first; centre and size then go through the
    // element's virtual functions.
    call(ctx, func_00190750, self, obj);
    u32 origin = f.at(0);
    st_f(ctx, origin, 0.0f);
    st_f(ctx, origin + 4, 0.0f);
    st_f(ctx, origin + 8, 0.0f);
    st_f(ctx, origin + 12, 1.0f);
    vcall(ctx, obj, 0, 68, self, origin);
    vcall(ctx, obj, 0, 72, self, 1.0f, 1.0f);
    // The 16 bytes at p are copied into the element and the next call gets the copy, so the
    // address it receives does not depend on the caller's memory.
    st128(ctx, obj + 1040, ld128(ctx, p));
    vcall(ctx, obj, 0, 76, self, obj + 1040);
    vcall(ctx, obj, 0, 80, self);
}

}  // namespace guest
