// The extended effect drawable's constructor: the drawable base, the particle field level's
// vtables and fields, then its own.
#include "guest/drawables/drawables.h"

namespace guest {

GUEST_FUNCTION2(0x00303880, 0xF0, 0x00308740, 0xF0, func_00303880) {
    u32 o = arg<0>(ctx);
    call(ctx, func_00303970, self, o);
    drawable_store_vtables(ctx, o, ParticleField::vt);
    particle_field_defaults(ctx, o);
    drawable_store_vtables(ctx, o, EffectDrawableExt::vt);
    EffectDrawableExt::duration.set(ctx, o, 0.0f);
    EffectDrawableExt::object.set(ctx, o, 0);
    drawables_set_vec(ctx, o + EffectDrawableExt::position, 0.0f, 0.0f, 0.0f, 1.0f);
    ret(ctx, o);
}

}  // namespace guest
