// TexturedElement: the base of the sprite and quad elements: texture, size, source rectangle
// and colour.
#include "guest/element2d/element2d.h"

namespace guest {

// Builds and destroys the level shared by textured elements. Construction goes from the root
// through the element steps to this level's tables, then sets no texture and a black colour;
// destruction takes this level down before the element beneath it.
GUEST_FUNCTION2(0x0014E670, 0x100, 0x0014E880, 0x100, func_0014E670) {
    u32 obj = arg<0>(ctx);
    e2d_build_root(ctx, obj, TexturedElement::root_offset, arg<1>(ctx), self);
    e2d_element_steps(ctx, obj, self);
    e2d_level(ctx, obj, TexturedElement::vt_textured, TexturedElement::vt_textured_root, TexturedElement::root_offset);
    TexturedElement::texture.set(ctx, obj, 0);
    e2d_colour_black(ctx, obj + TexturedElement::colour);
    ret(ctx, obj);
}

GUEST_FUNCTION2(0x0014E550, 0x120, 0x0014E760, 0x120, func_0014E550) {
    u32 obj = arg<0>(ctx), flags = arg<1>(ctx);
    if (obj != 0) {
        e2d_destroy_level(ctx, obj, TexturedElement::vt_textured, TexturedElement::vt_textured_root, TexturedElement::root_offset, self);
        e2d_destroy_element(ctx, obj, TexturedElement::root_offset, flags, self);
    }
    ret(ctx, obj);
}

GUEST_FUNCTION2(0x0014E4E0, 0x70, 0x0014E6F0, 0x70, func_0014E4E0) { e2d_textured_reset(ctx, arg<0>(ctx), self); }

// Only the pointer is cleared; the texture itself is not released, so whoever made it still has to
// destroy it.
GUEST_FUNCTION2(0x0014D9B0, 0x10, 0x0014DBC0, 0x10, func_0014D9B0) { TexturedElement::texture.set(ctx, arg<0>(ctx), 0); }

}  // namespace guest
