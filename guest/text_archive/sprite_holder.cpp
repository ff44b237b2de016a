// SpriteHolder: a 20-byte owner of one textured sprite element, a TextureImage and a packet
// record; its texture and rectangle setters, the two releases and the two destructors.
#include "guest/text_archive/text_archive.h"

namespace guest {

// The holder's element is created by the first texture given to it, and the rectangle setter can
// then move and resize it. Each texture resets the size, so a custom rectangle must be set after
// the texture. The texture setter hands the texture to the element alone and leaves held_texture
// as it was. Both setters end with the element's slot 36 call, after its fields have changed.
GUEST_DECLARE_EU(func_0015EC40);  // set texture
GUEST_DECLARE_EU(func_0015EDF0);  // SpriteHolderBase release

// The first texture makes the element (at (0, 0), depth 99); every texture sizes it.
GUEST_FUNCTION_EU(0x0015EC40, 0x1B0, func_0015EC40) {
    u32 holder = arg<0>(ctx), tex = arg<1>(ctx);
    u32 element = SpriteHolder::held_element.get(ctx, holder);
    if (element == 0) {
        element = ta_alloc(ctx, func_00100670, 384, self, "func_0015EC40");
        call(ctx, func_0014E400, self, element, 1u);
        SpriteHolder::held_element.set(ctx, holder, element);
        vcall(ctx, element, 8, 20, self);
        Element2D::x.set(ctx, element, 0.0f);
        Element2D::y.set(ctx, element, 0.0f);
        call(ctx, func_0014E7A0, self, element, 99.0f);
    } else {
        vcall(ctx, element, 8, 32, self);
    }
    // A 256 by 128 texture gives width 256, height 128 and the bounds 0, 0, 256, 128. The position
    // is left alone here, so a later texture keeps the element where it was.
    f32 w = (f32)TextureImage::width.get(ctx, tex), h = (f32)TextureImage::height.get(ctx, tex);
    TexturedElement::width.set(ctx, element, w);
    TexturedElement::height.set(ctx, element, h);
    TexturedElement::left.set(ctx, element, 0.0f);
    TexturedElement::top.set(ctx, element, 0.0f);
    TexturedElement::right.set(ctx, element, w);
    TexturedElement::bottom.set(ctx, element, h);
    TexturedElement::texture.set(ctx, element, tex);
    vcall(ctx, element, 8, 36, self);
}

GUEST_FUNCTION_EU(0x0015EC20, 0x20, func_0015EC20) { jump(ctx, func_0015EC40); }

// The rectangle of the element; a holder without one has nothing to place.
GUEST_FUNCTION_EU(0x0015EB20, 0x70, func_0015EB20) {
    u32 element = SpriteHolder::held_element.get(ctx, arg<0>(ctx)), r = arg<1>(ctx);
    if (element == 0) {
        log_line("sprite", "sprite holder %08X has no element: its rectangle is not set", arg<0>(ctx));
        return;
    }
    // The rectangle is four signed words: x, y, width, height. The texture bounds stay, so 320
    // here stretches a 256-wide texture.
    Element2D::x.set(ctx, element, cvt_s_w(ld<s32>(ctx, r)));
    Element2D::y.set(ctx, element, cvt_s_w(ld<s32>(ctx, r + 4)));
    TexturedElement::width.set(ctx, element, cvt_s_w(ld<s32>(ctx, r + 8)));
    TexturedElement::height.set(ctx, element, cvt_s_w(ld<s32>(ctx, r + 12)));
    vcall(ctx, element, 8, 36, self);
}

// A record is deleted only when the holder owns it; a borrowed one is just forgotten.
GUEST_FUNCTION_EU(0x0015EDF0, 0x50, func_0015EDF0) {
    u32 holder = arg<0>(ctx);
    if (SpriteHolder::owns_record.get(ctx, holder) != 0) {
        SpriteHolder::owns_record.set(ctx, holder, 0);
        ta_delete(ctx, SpriteHolder::held_record.get(ctx, holder), 28, self);
    }
    SpriteHolder::held_record.set(ctx, holder, 0);
}

// Each pointer is zeroed after its delete, and ta_delete skips zero, so a repeated release does
// nothing.
GUEST_FUNCTION_EU(0x0015EB90, 0x90, func_0015EB90) {
    u32 holder = arg<0>(ctx);
    call(ctx, func_0015EDF0, self, holder);
    ta_delete(ctx, SpriteHolder::held_texture.get(ctx, holder), 60, self);
    SpriteHolder::held_texture.set(ctx, holder, 0);
    ta_delete(ctx, SpriteHolder::held_element.get(ctx, holder), 8, self);
    SpriteHolder::held_element.set(ctx, holder, 0);
}

GUEST_FUNCTION_EU(0x0015EF80, 0x90, func_0015EF80) {
    u32 holder = arg<0>(ctx), flags = arg<1>(ctx);
    if (holder != 0) {
        // The table is set before each slot 12 call so that the call reaches that class level's
        // release, derived first. Flags of 1 then free the block; 0 or 0x8000 keep it.
        SpriteHolder::vtable.set(ctx, holder, SpriteHolder::vt_holder);
        vcall(ctx, holder, 16, 12, self);
        SpriteHolder::vtable.set(ctx, holder, SpriteHolder::vt_base);
        vcall(ctx, holder, 16, 12, self);
        ta_free_by_flags(ctx, holder, flags, self);
    }
    ret(ctx, holder);
}

GUEST_FUNCTION_EU(0x0015F020, 0x70, func_0015F020) {
    u32 holder = arg<0>(ctx), flags = arg<1>(ctx);
    if (holder != 0) {
        SpriteHolder::vtable.set(ctx, holder, SpriteHolder::vt_base);
        vcall(ctx, holder, 16, 12, self);
        ta_free_by_flags(ctx, holder, flags, self);
    }
    ret(ctx, holder);
}

// Returns held_texture, with ownership unchanged.
GUEST_FUNCTION_EU(0x0015F010, 0x10, func_0015F010) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 4)); }

}  // namespace guest
