// The spiral arm: one turn of a band widening from a point on the unit circle, at a phase that
// sets three arms of an emitter 120 degrees apart.
#include "guest/particle_elements/particle_elements.h"

namespace guest {

GUEST_DECLARE(sinf, 0x0011F6F0);
GUEST_DECLARE_JP(cosf, 0x0011F450);

GUEST_FUNCTION_EU(0x0018DC60, 0x3C0, func_0018DC60) {
    u32 obj = arg<0>(ctx);
    element_construct_66(ctx, obj, self);
    element_set_tables(ctx, obj, k_spiral_arm_table);
    vcall(ctx, obj, 0, 56, self, obj);
    vcall(ctx, obj, 0, 28, self, 66u);
    ret(ctx, obj);
}

GUEST_FUNCTION_EU(0x0018DA30, 0x230, func_0018DA30) {
    u32 obj = arg<0>(ctx);
    f32 phase = arg_f<0>(ctx);
    vcall(ctx, obj, 0, 12, self, 88u);
    for (u32 i = 0; i <= 32; ++i) {
        poll(ctx);
        f32 t = fmul(cvt_s_w((s32)i), 0.03125f);
        f32 theta = fadd(phase, fmul(fmul(t, 3.1415927f), 2.0f));
        f32 c = (call(ctx, cosf, self, theta), ret_f_of(ctx));
        f32 s = (call(ctx, sinf, self, theta), ret_f_of(ctx));
        f32 r1 = fadd(1.0f, t), r2 = fadd(1.0f, fmul(2.0f, t));
        const f32 inner[4] = {fmul(c, r1), fmul(s, r1), 0.0f, 1.0f}, outer[4] = {fmul(c, r2), fmul(s, r2), 0.0f, 1.0f};
        u32 p = call(ctx, func_002A2BB0, self, obj, 2 * i);
        for (u32 k = 0; k < 4; ++k) st_f(ctx, p + 4 * k, inner[k]);  // no poll: four floats
        p = call(ctx, func_002A2BB0, self, obj, 2 * i + 1);
        for (u32 k = 0; k < 4; ++k) st_f(ctx, p + 4 * k, outer[k]);  // no poll: four floats
    }
    for (u32 k = 0; k < 66; ++k) {
        poll(ctx);
        strip_aux(ctx, obj, k, k < 2 ? 0x8000 : 0, self);
    }
}

GUEST_FUNCTION_EU(0x0018D9F0, 0x40, func_0018D9F0) { element_draw_step(ctx, func_002B64D0, self); }

}  // namespace guest
