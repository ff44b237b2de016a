// The billboard emitter constructors: the drawable base built in place, then the ring; and the
// spray emitter over it with the stream level's defaults and its own.
#include "guest/drawables/drawables.h"

namespace guest {

GUEST_FUNCTION_EU(0x00303FC0, 0x150, func_00303FC0) {
    u32 o = arg<0>(ctx);
    drawable_base_build(ctx, o, self);
    drawable_store_vtables(ctx, o, BillboardEmitter::vt);
    billboard_emitter_defaults(ctx, o);
    ret(ctx, o);
}

GUEST_FUNCTION2(0x00303ED0, 0xF0, 0x00308D90, 0xF0, func_00303ED0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_00303FC0, self, o);
    drawable_store_vtables(ctx, o, BillboardStreamEmitter::vt);
    billboard_stream_emitter_defaults(ctx, o);
    drawable_store_vtables(ctx, o, BillboardSprayEmitter::vt);
    BillboardSprayEmitter::life_low.set(ctx, o, 60.0f);
    BillboardSprayEmitter::life_high.set(ctx, o, 120.0f);
    BillboardSprayEmitter::elapsed.set(ctx, o, 0.0f);
    BillboardSprayEmitter::duration.set(ctx, o, 0.0f);
    drawables_set_vec(ctx, o + BillboardSprayEmitter::position_spread, 0.0f, 0.0f, 0.0f, 1.0f);
    drawables_set_vec(ctx, o + BillboardSprayEmitter::velocity_spread, 0.0f, 0.0f, 0.0f, 1.0f);
    ret(ctx, o);
}

}  // namespace guest
