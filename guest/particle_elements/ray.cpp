// The ray element: five vertices from a transparent point at the origin through an opaque
// middle to a transparent tip of full width, turned by its angle in the XY plane.
#include "guest/particle_elements/particle_elements.h"

namespace guest {

namespace {
namespace RY = RayElement;

void ray_clear(GuestContext* ctx, u32 obj) {
    st_f(ctx, obj + RY::centre, 0.0f);
    st_f(ctx, obj + RY::centre + 4, 0.0f);
    st_f(ctx, obj + RY::centre + 8, 0.0f);
    st_f(ctx, obj + RY::centre + 12, 1.0f);
}

void ray_put(GuestContext* ctx, u32 obj, u32 i, f32 x, f32 y, u32 ra) {
    u32 p = call(ctx, func_002A2BB0, ra, obj, i);
    st_f(ctx, p, x);
    st_f(ctx, p + 4, y);
    st_f(ctx, p + 8, 0.0f);
    st_f(ctx, p + 12, 1.0f);
}
}  // namespace

GUEST_FUNCTION_EU(0x0018FA90, 0xA0, func_0018FA90) {
    u32 obj = arg<0>(ctx);
    call(ctx, func_00192EF0, self, obj);
    element_set_tables(ctx, obj, RY::table);
    ray_clear(ctx, obj);
    for (u32 off = 512; off <= 528; off += 4) st<u32>(ctx, obj + off, 0);  // no poll: five fields
    vcall(ctx, obj, 0, 56, self, obj);
    vcall(ctx, obj, 0, 28, self, 5u);
    ret(ctx, obj);
}

GUEST_FUNCTION_EU(0x0018EF90, 0x40, func_0018EF90) { element_draw_step(ctx, func_002B3D00, self); }

// The point is white and clear; the middle pair takes the colour, the tip pair without alpha.
GUEST_FUNCTION_EU(0x0018EFD0, 0x880, func_0018EFD0) {
    u32 obj = arg<0>(ctx), c = arg<1>(ctx);
    st<u32>(ctx, call(ctx, func_002A2B20, self, obj, 0u), 0x00FFFFFFu);
    for (u32 i = 1; i < 5; ++i) {
        poll(ctx);
        u32 word = element_colour_word(ctx, c);
        st<u32>(ctx, call(ctx, func_002A2B20, self, obj, i), i < 3 ? word : word & 0x00FFFFFFu);
    }
}

GUEST_FUNCTION_EU(0x0018F850, 0x1D0, func_0018F850) {
    u32 obj = arg<0>(ctx);
    f32 a = RY::half_width.get(ctx, obj), b = RY::length.get(ctx, obj);
    f32 c = RY::cos_angle.get(ctx, obj), s = RY::sin_angle.get(ctx, obj);
    f32 ha = fmul(0.5f, a), hb = fmul(0.5f, b);
    ray_put(ctx, obj, 0, 0.0f, 0.0f, self);
    ray_put(ctx, obj, 1, fadd(fmul(ha, c), fmul(hb, s)), fsub(fmul(hb, c), fmul(ha, s)), self);
    ray_put(ctx, obj, 2, fsub(fmul(hb, s), fmul(ha, c)), fadd(fmul(ha, s), fmul(hb, c)), self);
    ray_put(ctx, obj, 3, fadd(fmul(a, c), fmul(b, s)), fsub(fmul(b, c), fmul(a, s)), self);
    ray_put(ctx, obj, 4, fsub(fmul(b, s), fmul(a, c)), fadd(fmul(a, s), fmul(b, c)), self);
}

GUEST_FUNCTION_EU(0x0018FA20, 0x40, func_0018FA20) {
    u32 obj = arg<0>(ctx);
    ray_clear(ctx, obj);
    RY::half_width.set(ctx, obj, 0.0f);
    RY::length.set(ctx, obj, 0.0f);
    RY::sin_angle.set(ctx, obj, 0.0f);
    RY::cos_angle.set(ctx, obj, 0.0f);
}

GUEST_FUNCTION_EU(0x0018FA60, 0x30, func_0018FA60) { vcall(ctx, arg<0>(ctx), 0, 12, self, 72u); }

}  // namespace guest
