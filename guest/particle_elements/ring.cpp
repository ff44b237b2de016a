// The ring element: a flat annulus of 33 inner and outer point pairs, built once after
// construction and carried from half to half by the flips of its draw step.
#include "guest/particle_elements/particle_elements.h"

namespace guest {

GUEST_DECLARE(sinf, 0x0011F6F0);
GUEST_DECLARE_JP(cosf, 0x0011F450);

GUEST_FUNCTION2(0x0018AFF0, 0x3C0, 0x0018BF30, 0x3C0, func_0018AFF0) {
    u32 obj = arg<0>(ctx);
    element_construct_66(ctx, obj, self);
    element_set_tables(ctx, obj, k_ring_table);
    vcall(ctx, obj, 0, 56, self, obj);
    vcall(ctx, obj, 0, 28, self, 66u);
    ret(ctx, obj);
}

GUEST_FUNCTION2(0x0018ADF0, 0x200, 0x0018BD30, 0x200, func_0018ADF0) {
    u32 obj = arg<0>(ctx);
    vcall(ctx, obj, 0, 12, self, 88u);
    for (u32 i = 0; i <= 32; ++i) {
        poll(ctx);
        f32 a = fmul(fmul(fdiv(cvt_s_w((s32)i), 32.0f), 3.1415927f), 2.0f);
        f32 c = (call(ctx, cosf, self, a), ret_f_of(ctx));
        f32 s = (call(ctx, sinf, self, a), ret_f_of(ctx));
        const f32 inner[4] = {c, s, 0.0f, 1.0f}, outer[4] = {fmul(1.2f, c), fmul(1.2f, s), 0.0f, 1.0f};
        u32 p = call(ctx, func_002A2BB0, self, obj, 2 * i);
        for (u32 k = 0; k < 4; ++k) st_f(ctx, p + 4 * k, inner[k]);  // no poll: four floats
        p = call(ctx, func_002A2BB0, self, obj, 2 * i + 1);
        for (u32 k = 0; k < 4; ++k) st_f(ctx, p + 4 * k, outer[k]);  // no poll: four floats
    }
    strip_aux(ctx, obj, 0, 0x8000, self);
    strip_aux(ctx, obj, 1, 0x8000, self);
    // Vertices 2 and 3 keep the zero elements of the constructor.
    for (u32 k = 4; k < 66; ++k) {
        poll(ctx);
        strip_aux(ctx, obj, k, 0, self);
    }
}

GUEST_FUNCTION2(0x0018ADB0, 0x40, 0x0018BCF0, 0x40, func_0018ADB0) { element_draw_step(ctx, func_002B64D0, self); }

}  // namespace guest
