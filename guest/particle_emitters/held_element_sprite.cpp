// The held element sprite: a drawable that shows the whole texel page on one element of its own,
// allocated on the game heap and destroyed on release.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

GUEST_DECLARE2(func_001918C0, 0x001918C0, 0x00192800);  // particle element constructor
GUEST_DECLARE_EU(func_001EA6C0);  // normal alpha blending
GUEST_DECLARE_EU(func_001EA4D0);  // test-state preset

namespace {
namespace HE = HeldElementSprite;
namespace HSE = SpriteElementSlots;
}  // namespace

GUEST_FUNCTION_EU(0x001D8550, 0x110, func_001D8550) {
    u32 obj = arg<0>(ctx);
    call(ctx, func_001ED930, self, obj);
    call(ctx, func_001EA6C0, self, obj);
    call(ctx, func_001EA4D0, self, obj + 96);
    // The set-up itself configures the element at once.
    u32 e = pe_alloc_checked(ctx, func_00100670, HE::element_size, self, "func_001D8550");
    call(ctx, func_001918C0, self, e);
    element_set_tables(ctx, e, k_flat_quad_table);
    HE::element.set(ctx, obj, e);
    vcall(ctx, e, 0, HSE::slot_init, self);
    vcall(ctx, e, 0, HSE::slot_texels, self, 0u, 0u, 256u, 256u);
    Frame f(ctx, 0x10);
    u32 half = f.at(0);
    element_vector(ctx, half, 0.5f, 0.5f, 0.5f, 0.5f);
    vcall(ctx, e, 0, HSE::slot_colour, self, half);
    vcall(ctx, e, 0, HSE::slot_size, self, 10.0f, 10.0f);
    vcall(ctx, e, 0, HSE::slot_commit, self);
    call(ctx, func_002A27F0, self, HE::render_owner.get(ctx, obj), e);
}

GUEST_FUNCTION_EU(0x001D84F0, 0x60, func_001D84F0) {
    u32 obj = arg<0>(ctx);
    if (u32 e = HE::element.get(ctx, obj)) {
        call(ctx, func_002A27A0, self, HE::render_owner.get(ctx, obj), e);
        if (u32 still = HE::element.get(ctx, obj)) vcall(ctx, still, 0, 24, self, 1u);
        HE::element.set(ctx, obj, 0);
    }
    call(ctx, func_001ED910, self, obj);
}

}  // namespace guest
