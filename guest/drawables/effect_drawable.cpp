// The extended effect drawable's constructor: the drawable base, the particle field level's
// vtables and fields, then its own.
#include "guest/drawables/drawables.h"

namespace guest {

GUEST_FUNCTION2(0x00303880, 0xF0, 0x00308740, 0xF0, func_00303880) {
    u32 o = arg<0>(ctx);
    call(ctx, func_00303970, self, o);
    drawable_store_vtables(ctx, o, ParticleField::vt);
    ParticleField::records.set(ctx, o, 0);
    ParticleField::mesh.set(ctx, o, 0);
    ParticleField::accumulator.set(ctx, o, 0.0f);
    ParticleField::interval.set(ctx, o, 1.0f);
    ParticleField::scale.set(ctx, o, 1.0f);
    ParticleField::drift.set(ctx, o, 0.0f);
    ParticleField::life.set(ctx, o, 0.0f);
    ParticleField::count.set(ctx, o, 0);
    ParticleField::slot.set(ctx, o, 0);
    ParticleField::spawning.set(ctx, o, 0);
    drawable_store_vtables(ctx, o, EffectDrawableExt::vt);
    EffectDrawableExt::duration.set(ctx, o, 0.0f);
    EffectDrawableExt::object.set(ctx, o, 0);
    drawables_set_vec(ctx, o + EffectDrawableExt::position, 0.0f, 0.0f, 0.0f, 1.0f);
    ret(ctx, o);
}

}  // namespace guest
