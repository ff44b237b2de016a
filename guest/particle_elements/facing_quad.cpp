// The camera-facing quad: the four corners of a quad particle turned into the plane across the
// line from the viewer to its centre.
#include "guest/particle_elements/particle_elements.h"

namespace guest {

GUEST_DECLARE_EU(func_00147530);  // shortest-arc rotation
GUEST_DECLARE_EU(func_00147860);  // rotation matrix of a quaternion

namespace {
constexpr DataAddr facing_quad_order{0x004FF898, 0x00506698};  // gp - 32472
}

GUEST_FUNCTION2(0x0018B420, 0x420, 0x0018C360, 0x420, func_0018B420) {
    u32 obj = arg<0>(ctx), m = arg<1>(ctx);
    Frame f(ctx, 0x140);
    StripScratch t = strip_scratch(f);
    strip_viewer(ctx, f, m, t.e, self);
    u32 p = obj + QuadParticle::centre;
    strip_add(ctx, t.d, p, t.e, -1.0f);
    call(ctx, func_002AD410, self, t.d);
    u32 z = t.v, q = t.s, r = f.at(0x100);
    st_f(ctx, z, 0.0f);
    st_f(ctx, z + 4, 0.0f);
    st_f(ctx, z + 8, 1.0f);
    st_f(ctx, z + 12, 1.0f);
    call(ctx, func_00147530, self, q, z, t.d);
    call(ctx, func_00147860, self, r, q);
    u8 order[8];
    for (u32 k = 0; k < 8; ++k) order[k] = ld<u8>(ctx, facing_quad_order + k);  // no poll: eight bytes
    f32 wh = fmul(QuadParticle::half_width.get(ctx, obj), QuadParticle::half_height.get(ctx, obj));
    u32 row = wh < 0.0f ? 4 : 0;
    for (u32 j = 0; j < 4; ++j) {
        poll(ctx);
        f32 w = QuadParticle::half_width.get(ctx, obj), h = QuadParticle::half_height.get(ctx, obj);
        st_f(ctx, t.k, (j & 1) ? w : fneg(w));
        st_f(ctx, t.k + 4, (j & 2) ? h : fneg(h));
        st_f(ctx, t.k + 8, 0.0f);
        st_f(ctx, t.k + 12, 1.0f);
        call(ctx, func_002ACE80, self, t.t, t.k, r);
        strip_add(ctx, t.t, p, t.t, 1.0f);
        // The table is game data: an index past the four vertices is skipped.
        if (order[row + j] > 3) {
            log_line("particles", "quad corner order names vertex %u of 4: corner skipped", order[row + j]);
            continue;
        }
        strip_put(ctx, obj, order[row + j], t.t, self);
    }
}

}  // namespace guest
