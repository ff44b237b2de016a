// The staggered flare: twenty elements that start one after another, half a time unit apart,
// each fed two values that fall linearly to zero over its 20 time units.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

// Drives twenty elements from one time step by giving each its own timer inside the object. A
// restart sets the timers to staggered values at or below zero, and the update advances them all,
// works out two values per element and hands them over before calling its frame slot. Set-up
// creates the elements and registers them with the render owner; tear-down takes them out again
// before deleting the array.
GUEST_DECLARE(func_001022C0);  // array deletion

namespace {
namespace SF = StaggeredFlareEmitter;

u32 flare_element(GuestContext* ctx, u32 obj, u32 i) { return SF::elements.get(ctx, obj) + SF::element_size * i; }
u32 flare_timer(u32 obj, u32 i) { return obj + SF::timers + 4 * i; }

}  // namespace

GUEST_FUNCTION_EU(0x001D5140, 0x170, func_001D5140) {
    u32 obj = arg<0>(ctx);
    f32 k = arg_f<0>(ctx);
    call(ctx, func_001ED930, self, obj);
    // Every element's slots are called at once: without the array the set-up cannot go on.
    u32 block = pe_alloc_checked(ctx, func_00100530, SF::count * SF::element_size + 16, self, "func_001D5140");
    SF::elements.set(ctx, obj, call(ctx, func_00102580, self, block, SF::element_ctor, SF::element_dtor, SF::element_size, SF::count));
    Frame f(ctx, 0x10);
    u32 colour = f.at(0);
    element_vector(ctx, colour, 1.0f, 0.8f, 0.5f, 0.3f);
    for (u32 i = 0; i < SF::count; ++i) {
        poll(ctx);
        u32 e = flare_element(ctx, obj, i);
        vcall(ctx, e, 0, SF::slot_init, self);
        vcall(ctx, e, 0, SF::slot_colour, self, colour);
        // The factor spreads the random angle over one full turn in radians.
        vcall(ctx, e, 0, SF::slot_angle, self, fmul(random_unit(ctx, self), 6.2831855f));
        call(ctx, func_002A27F0, self, ParticleEmitter::render_owner.get(ctx, obj), e);
    }
    SF::scale.set(ctx, obj, k);
}

GUEST_FUNCTION_EU(0x001D4FC0, 0xE0, func_001D4FC0) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    for (u32 i = 0; i < SF::count; ++i) {
        poll(ctx);
        // Element 19 starts at 0 and element 0 at -9.5, so the last element lights first. Element
        // 0 reaches 20 after 29.5 time units, which is the length of the whole effect.
        st_f(ctx, flare_timer(obj, i), fmul(cvt_s_w((s32)i - 19), 0.5f));
        u32 e = flare_element(ctx, obj, i);
        // Zero values wipe what an earlier run left in the element.
        vcall(ctx, e, 0, SF::slot_values, self, 0.0f, 0.0f);
        vcall(ctx, e, 0, SF::slot_frame, self);
    }
    call(ctx, func_001ED6F0, self, obj, a1, a2);
}

GUEST_FUNCTION_EU(0x001D4E60, 0x160, func_001D4E60) {
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    f32 s = fmul(0.2f, SF::scale.get(ctx, obj));
    u32 finished = 1;
    for (u32 i = 0; i < SF::count; ++i) {
        poll(ctx);
        f32 t = fadd(ld_f(ctx, flare_timer(obj, i)), dt);
        st_f(ctx, flare_timer(obj, i), t);
        u32 e = flare_element(ctx, obj, i);
        f32 a = 0.0f, b = 0.0f;
        if (t < 20.0f) {
            // A waiting element gets zeros but still counts as unfinished. With scale 1 and t = 5,
            // rest is 0.75, a is 0.75 * 0.2 = 0.15 and b is 15.
            if (!(t <= 0.0f)) {
                f32 rest = fsub(1.0f, fdiv(t, 20.0f));
                a = fmul(rest, s);
                b = fmul(rest, 20.0f);
            }
            finished = 0;
        }
        vcall(ctx, e, 0, SF::slot_values, self, a, b);
        vcall(ctx, e, 0, SF::slot_frame, self);
    }
    ret(ctx, finished);
}

GUEST_FUNCTION_EU(0x001D50A0, 0xA0, func_001D50A0) {
    u32 obj = arg<0>(ctx);
    u32 array = SF::elements.get(ctx, obj);
    if (array != 0) {
        for (u32 i = 0; i < SF::count; ++i) {
            poll(ctx);
            u32 e = flare_element(ctx, obj, i);
            // Each element leaves the render owner while it still exists; the array deletion comes
            // after the loop.
            call(ctx, func_002A27A0, self, ParticleEmitter::render_owner.get(ctx, obj), e);
            vcall(ctx, e, 0, SF::slot_leave, self);
        }
    }
    call(ctx, func_001022C0, self, array, SF::element_dtor);  // it ignores a null array
    SF::elements.set(ctx, obj, 0);
    call(ctx, func_001ED910, self, obj);
}

}  // namespace guest
