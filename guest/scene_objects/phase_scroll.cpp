// The phase scroll record: bound to an element list, advanced once per frame.
#include "guest/common_object_core/object_protocol.h"
#include "guest/scene_objects/scene_objects.h"

namespace guest {

GUEST_DECLARE2(func_00152B60, 0x00152B60, 0x001536B0);  // every element of a list points at a record

GUEST_FUNCTION_EU(0x002BCE90, 0x60, func_002BCE90) {
    u32 r = arg<0>(ctx);
    f32 timer = fadd(PhaseScroll::timer.get(ctx, r), arg_f<0>(ctx));
    f32 period = PhaseScroll::period.get(ctx, r);
    if (!(timer < period)) timer = fsub(timer, period);  // once, also for a NaN
    PhaseScroll::timer.set(ctx, r, timer);
    st_f(ctx, r + PhaseScroll::phase + 0, 0.0f);
    st_f(ctx, r + PhaseScroll::phase + 4, fdiv(timer, period));
    st_f(ctx, r + PhaseScroll::phase + 8, 0.0f);
    st_f(ctx, r + PhaseScroll::phase + 12, 1.0f);
}

GUEST_FUNCTION_EU(0x002BCEF0, 0xE0, func_002BCEF0) {
    u32 r = arg<0>(ctx), list = arg<1>(ctx);
    f32 period = arg_f<0>(ctx);
    static_identity_ensure(ctx, self);
    Frame f(ctx, 0x50);
    u32 local = f.at(0x10);
    call(ctx, func_002AC130, self, local);
    matrix_copy(ctx, local, static_identity_matrix);
    PhaseScroll::list.set(ctx, r, list);
    call(ctx, func_00152B60, self, list, r);
    PhaseScroll::timer.set(ctx, r, 0.0f);
    PhaseScroll::period.set(ctx, r, period);
}

}  // namespace guest
