// QuadSpriteElement: a textured element drawn as a four-vertex quad: construction, reset, draw
// update and its show, attach and draw methods.
#include "guest/element2d/element2d.h"

namespace guest {

namespace {
// Keeps a textured quad in guest memory, with its draw packet embedded at +208 and the root part
// behind it at +420. The constructor builds root, textured base and packet in that order, then
// writes this class's table addresses over what they left. The update turns the element's float
// fields into packet contents, and the draw method sends them after blend and texture have been
// set up. The methods meet in the texture word, the layer, the blend part and the once flag.
// Attaching needs a texture and runs the prepare slot before func_0014AD50 receives the element.
void quad_sprite_element_level(GuestContext* ctx, u32 obj) {
    e2d_level(ctx, obj, QuadSpriteElement::vt_quad, QuadSpriteElement::vt_quad_root, QuadSpriteElement::root_offset);
    st<u32>(ctx, obj + QuadSpriteElement::packet + 8, QuadSpriteElement::vt_quad_packet);
    st<u32>(ctx, obj + QuadSpriteElement::packet + 12, QuadSpriteElement::vt_quad_packet2);
}
}  // namespace

GUEST_FUNCTION2(0x0014D9D0, 0x100, 0x0014DBE0, 0x100, func_0014D9D0) {
    u32 obj = arg<0>(ctx);
    e2d_build_root(ctx, obj, QuadSpriteElement::root_offset, arg<1>(ctx), self);
    call(ctx, func_0014E670, self, obj, 0u);
    {
        // The packet call takes guest addresses, so its inputs are laid out in a guest frame of
        // three 16-byte slots, which has to live until the call returns.
        Frame f(ctx, 0x30);
        u32 zeros = e2d_put_words(ctx, f.at(0), 0, 0, 0, 0);
        u32 floats = e2d_put_words(ctx, f.at(0x10), f2u(1.0f), 0x3EEF1AA0u, f2u(1.0f), f2u(1.0f));
        u32 bytes = e2d_put_bytes(ctx, f.at(0x20), 128, 128, 128, 128);
        call(ctx, func_002A6D20, self, obj + QuadSpriteElement::packet, zeros, floats, 0u, bytes, 0u);
    }
    // Must follow the packet call: two of the words written here lie inside the packet, at +216
    // and +220, and have to end up holding this class's tables.
    quad_sprite_element_level(ctx, obj);
    ret(ctx, obj);
}

GUEST_FUNCTION2(0x0014D830, 0x180, 0x0014DA40, 0x180, func_0014D830) {
    u32 obj = arg<0>(ctx), flags = arg<1>(ctx);
    // A null object is skipped but still returned. The level function goes along as a callback so
    // that the shared teardown can put this class's tables back.
    if (obj != 0) e2d_destroy_textured(ctx, obj, flags, quad_sprite_element_level, func_002A6CB0, QuadSpriteElement::packet, QuadSpriteElement::root_offset, self);
    ret(ctx, obj);
}

GUEST_FUNCTION2(0x0014D760, 0xD0, 0x0014D970, 0xD0, func_0014D760) {
    u32 obj = arg<0>(ctx);
    {
        Frame f(ctx, 0x10);
        u32 v = e2d_put_words(ctx, f.at(0), f2u(1.0f), f2u(1.0f), 0, f2u(1.0f));
        call(ctx, func_002A6C80, self, obj + QuadSpriteElement::packet, v);
    }
    // This field goes to the packet on every update, so a reset element sends 0.0 until something
    // else is stored.
    QuadSpriteElement::value.set(ctx, obj, 0.0f);
    e2d_element_reset(ctx, obj, self);
    e2d_textured_reset(ctx, obj, self);
}

GUEST_FUNCTION2(0x0014D9C0, 0x10, 0x0014DBD0, 0x10, func_0014D9C0) { Element2D::layer.set(ctx, arg<0>(ctx), 0); }

GUEST_FUNCTION2(0x0014D3E0, 0x380, 0x0014D5F0, 0x380, func_0014D3E0) {
    u32 obj = arg<0>(ctx), packet = obj + QuadSpriteElement::packet, colour = obj + TexturedElement::colour;
    u32 texture = TexturedElement::texture.get(ctx, obj);
    // Without a texture the packet keeps the register object it had before; the rest of the update
    // still runs.
    if (texture != 0) QuadSpriteElement::packet_texture.set(ctx, obj, TextureImage::texture_regs.get(ctx, texture));
    e2d_rectangle(ctx, obj, TexturedElement::width.get(ctx, obj), TexturedElement::height.get(ctx, obj), 1.0f,
                  obj + QuadSpriteElement::rect_x.offset, self);
    f32 left = TexturedElement::left.get(ctx, obj), top = TexturedElement::top.get(ctx, obj);
    {
        Frame f(ctx, 0x10);
        // The packet wants corner and size, not two corners: left 8, top 4, right 72, bottom 36
        // sends 8, 4, 64, 32. The size is subtracted as floats and converted afterwards.
        u32 uv = e2d_put_words(ctx, f.at(0), (u32)cvt_w_s(left), (u32)cvt_w_s(top),
                               (u32)cvt_w_s(fsub(TexturedElement::right.get(ctx, obj), left)),
                               (u32)cvt_w_s(fsub(TexturedElement::bottom.get(ctx, obj), top)));
        call(ctx, func_002A6C20, self, packet, uv);
    }
    // Alpha is scaled to 128 because that is full strength on the GS, while the colours use the
    // whole 255 range.
    u32 a = e2d_byte(ctx, ColourRGBA::alpha.get(ctx, colour), 128.0f, self);
    u32 b = e2d_byte(ctx, ColourRGBA::blue.get(ctx, colour), 255.0f, self);
    u32 g = e2d_byte(ctx, ColourRGBA::green.get(ctx, colour), 255.0f, self);
    u32 r = e2d_byte(ctx, ColourRGBA::red.get(ctx, colour), 255.0f, self);
    {
        Frame f(ctx, 0x10);
        // A colour byte of 128 leaves a texel unchanged under GS modulation, so the three colours
        // are halved. Alpha is already on the 128 scale and goes in as it is.
        call(ctx, func_002A6B90, self, packet, e2d_put_bytes(ctx, f.at(0), e2d_halved(r), e2d_halved(g), e2d_halved(b), a));
    }
    call(ctx, func_002B0F60, self, obj + Element2D::blend, a, 0u, a);
    call(ctx, func_002A6AF0, self, packet, (u32)cvt_w_s(Element2D::depth.get(ctx, obj)));
    call(ctx, func_002A6CA0, self, packet, QuadSpriteElement::value.get(ctx, obj));
    e2d_pending_prim(ctx, obj, packet, func_002A6A10, func_002A6A60, self);
}

GUEST_FUNCTION2(0x0014D120, 0x60, 0x0014D330, 0x60, func_0014D120) { e2d_request_removal(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION2(0x0014D180, 0x60, 0x0014D390, 0x60, func_0014D180) { e2d_show_in_scene(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION2(0x0014D1E0, 0x40, 0x0014D3F0, 0x40, func_0014D1E0) { e2d_show_in(ctx, arg<0>(ctx), arg<1>(ctx), self); }
GUEST_FUNCTION2(0x0014D220, 0x90, 0x0014D430, 0x90, func_0014D220) { e2d_detach(ctx, arg<0>(ctx)); }

GUEST_FUNCTION2(0x0014D2B0, 0x50, 0x0014D4C0, 0x50, func_0014D2B0) {
    u32 obj = arg<0>(ctx);
    // Leaves before anything is written, so a refused element keeps its old layer.
    if (TexturedElement::texture.get(ctx, obj) == 0) return;
    // Stored before the prepare call, which can therefore see the new layer. The value is read
    // back afterwards, so a layer changed during prepare is the one used.
    Element2D::layer.set(ctx, obj, arg<1>(ctx));
    vcall(ctx, obj, 8, Element2D::slot_prepare, self);
    call(ctx, func_0014AD50, self, Element2D::layer.get(ctx, obj), obj);
}

GUEST_FUNCTION2(0x0014D300, 0xA0, 0x0014D510, 0xA0, func_0014D300) {
    u32 obj = arg<0>(ctx), argument = arg<1>(ctx);
    if (!e2d_drawn(ctx, obj, self)) return;
    // The root part keeps its table pointer at +16, not at +8 as the element does. Any answer
    // other than 0 suppresses the draw.
    if (vcall(ctx, Element2D::root.get(ctx, obj), 16, 32, self) != 0) return;
    u32 texture = TexturedElement::texture.get(ctx, obj);
    vcall(ctx, obj + Element2D::blend, 8, 16, self, argument);
    // Blend and upload come before the packet because the quad samples this texture. The element
    // needs a texture here; the attach method above turns away one without.
    vcall(ctx, texture, TextureImage::vtable.offset, TextureImage::slot_upload, self, argument);
    call(ctx, func_002A66D0, self, obj + QuadSpriteElement::packet, argument);
    call(ctx, func_0014EE20, self, texture);
}

GUEST_FUNCTION2(0x0014D3A0, 0x40, 0x0014D5B0, 0x40, func_0014D3A0) {
    u32 obj = arg<0>(ctx);
    if (Element2D::once.get(ctx, obj) != 0) return;
    // Set before the virtual call below, so a nested call returns at once instead of repeating the
    // work.
    Element2D::once.set(ctx, obj, 1);
    QuadSpriteElement::packet_word0.set(ctx, obj, 0);
    vcall(ctx, obj + Element2D::blend, 8, 12, self);
}

}  // namespace guest
