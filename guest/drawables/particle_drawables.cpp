// The particle drawable constructors: the drawable base built in place, then the ring; and the
// emitter drawable over it with the timed part's defaults and its own.
#include "guest/drawables/drawables.h"

namespace guest {

GUEST_FUNCTION_EU(0x00303FC0, 0x150, func_00303FC0) {
    u32 o = arg<0>(ctx);
    drawable_base_build(ctx, o, self);
    drawable_store_vtables(ctx, o, ParticleDrawable::vt);
    ParticleDrawable::particles.set(ctx, o, 0);
    ParticleDrawable::mesh.set(ctx, o, 0);
    ParticleDrawable::count.set(ctx, o, 0);
    ParticleDrawable::next.set(ctx, o, 0);
    ParticleDrawable::emitting.set(ctx, o, 0);
    ret(ctx, o);
}

GUEST_FUNCTION2(0x00303ED0, 0xF0, 0x00308D90, 0xF0, func_00303ED0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_00303FC0, self, o);
    drawable_store_vtables(ctx, o, TimedParticleDrawable::vt);
    TimedParticleDrawable::accumulator.set(ctx, o, 0.0f);
    TimedParticleDrawable::interval.set(ctx, o, 1.0f);
    TimedParticleDrawable::one_pass.set(ctx, o, 0);
    TimedParticleDrawable::word.set(ctx, o, 0);
    drawable_store_vtables(ctx, o, EmitterDrawable::vt);
    EmitterDrawable::span_low.set(ctx, o, 60.0f);
    EmitterDrawable::span_high.set(ctx, o, 120.0f);
    EmitterDrawable::elapsed.set(ctx, o, 0.0f);
    EmitterDrawable::duration.set(ctx, o, 0.0f);
    drawables_set_vec(ctx, o + EmitterDrawable::vector_a, 0.0f, 0.0f, 0.0f, 1.0f);
    drawables_set_vec(ctx, o + EmitterDrawable::vector_b, 0.0f, 0.0f, 0.0f, 1.0f);
    ret(ctx, o);
}

}  // namespace guest
