// The extended effect drawable's constructor: the drawable base, the effect level's vtables and
// fields, then its own.
#include "guest/drawables/drawables.h"

namespace guest {

GUEST_FUNCTION2(0x00303880, 0xF0, 0x00308740, 0xF0, func_00303880) {
    u32 o = arg<0>(ctx);
    call(ctx, func_00303970, self, o);
    drawable_store_vtables(ctx, o, EffectDrawable::vt);
    EffectDrawable::records.set(ctx, o, 0);
    EffectDrawable::mesh.set(ctx, o, 0);
    EffectDrawable::accumulator.set(ctx, o, 0.0f);
    EffectDrawable::param_c.set(ctx, o, 1.0f);
    EffectDrawable::param_a.set(ctx, o, 1.0f);
    EffectDrawable::param_b.set(ctx, o, 0.0f);
    EffectDrawable::param_d.set(ctx, o, 0.0f);
    EffectDrawable::count.set(ctx, o, 0);
    EffectDrawable::cursor.set(ctx, o, 0);
    EffectDrawable::active.set(ctx, o, 0);
    drawable_store_vtables(ctx, o, EffectDrawableExt::vt);
    EffectDrawableExt::duration.set(ctx, o, 0.0f);
    EffectDrawableExt::object.set(ctx, o, 0);
    drawables_set_vec(ctx, o + EffectDrawableExt::position, 0.0f, 0.0f, 0.0f, 1.0f);
    ret(ctx, o);
}

}  // namespace guest
