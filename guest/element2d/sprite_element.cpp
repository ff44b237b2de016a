// SpriteElement: a textured element drawn as one GS sprite in 1/16 pixel: construction,
// reset, draw update and its show, attach and draw methods.
#include "guest/element2d/element2d.h"

namespace guest {

namespace {
// Keeps a textured sprite in guest memory, with its draw packet embedded at +208 and the root part
// at +356. Construction runs from root through textured base to packet and ends with this class's
// table addresses. The update converts position, size and texture coordinates to sixteenths, and
// the draw method sends the packet once blend and texture are in place. An inset byte, loaded from
// a global default at reset, shifts the first texture corner. Attaching needs a texture and runs
// the prepare slot before the layer is stored.
void sprite_element_level(GuestContext* ctx, u32 obj) {
    e2d_level(ctx, obj, SpriteElement::vt_sprite, SpriteElement::vt_sprite_root, SpriteElement::root_offset);
    st<u32>(ctx, obj + SpriteElement::packet + 8, SpriteElement::vt_sprite_packet);
    st<u32>(ctx, obj + SpriteElement::packet + 12, SpriteElement::vt_sprite_packet2);
}
}  // namespace

GUEST_FUNCTION2(0x0014E400, 0xE0, 0x0014E610, 0xE0, func_0014E400) {
    u32 obj = arg<0>(ctx);
    e2d_build_root(ctx, obj, SpriteElement::root_offset, arg<1>(ctx), self);
    call(ctx, func_0014E670, self, obj, 0u);
    {
        // Both inputs are passed by guest address, so the frame with its two 16-byte slots has to
        // outlast the call.
        Frame f(ctx, 0x20);
        u32 zeros = e2d_put_words(ctx, f.at(0), 0, 0, 0, 0);
        u32 bytes = e2d_put_bytes(ctx, f.at(0x10), 128, 128, 128, 128);
        call(ctx, func_002A7300, self, obj + SpriteElement::packet, zeros, 0u, bytes, 0u);
    }
    // Has to come after the packet call, since the words at +216 and +220 belong to the packet and
    // must finish with the sprite's tables.
    sprite_element_level(ctx, obj);
    ret(ctx, obj);
}

GUEST_FUNCTION2(0x0014E280, 0x180, 0x0014E490, 0x180, func_0014E280) {
    u32 obj = arg<0>(ctx), flags = arg<1>(ctx);
    // Null is passed over and returned unchanged. The helper receives the packet's own teardown
    // routine and offset, because the packet type differs between the textured elements.
    if (obj != 0) e2d_destroy_textured(ctx, obj, flags, sprite_element_level, func_002A7290, SpriteElement::packet, SpriteElement::root_offset, self);
    ret(ctx, obj);
}

GUEST_FUNCTION2(0x0014E1C0, 0xC0, 0x0014E3D0, 0xC0, func_0014E1C0) {
    u32 obj = arg<0>(ctx);
    SpriteElement::packet_shift.set(ctx, obj, 0);
    e2d_element_reset(ctx, obj, self);
    e2d_textured_reset(ctx, obj, self);
    // The default is read from guest memory at each reset, so a changed default reaches an
    // existing sprite only when it is reset again.
    SpriteElement::inset.set(ctx, obj, ld<u8>(ctx, SpriteElement::default_inset));
}

// 1/16 pixel; colours halved for the texture modulation: (1.0, 1.0, 1.0, 1.0) sends 128 each.
GUEST_FUNCTION2(0x0014DDB0, 0x410, 0x0014DFC0, 0x410, func_0014DDB0) {
    u32 obj = arg<0>(ctx), packet = obj + SpriteElement::packet, colour = obj + TexturedElement::colour;
    // Worked out ahead of the other colour bytes because the blend call below already needs it.
    u32 a = e2d_byte(ctx, ColourRGBA::alpha.get(ctx, colour), 128.0f, self);
    u32 texture = TexturedElement::texture.get(ctx, obj);
    if (texture != 0) {
        SpriteElement::packet_texture.set(ctx, obj, TextureImage::texture_regs.get(ctx, texture));
        // With a = 128, a texture whose clut_psm is 2 sends 0, 0, 128 to the blend part, and other
        // textures send 128, 0, 128. Without a texture both the blend values and the packet's
        // register object stay as they were.
        u32 ta0 = TextureImage::clut_psm.get(ctx, texture) == 2 ? 0 : a;
        call(ctx, func_002B0F60, self, obj + Element2D::blend, ta0, 0u, a);
    }
    e2d_rectangle(ctx, obj, TexturedElement::width.get(ctx, obj), TexturedElement::height.get(ctx, obj), 16.0f,
                  obj + SpriteElement::rect_x.offset, self);
    f32 left = TexturedElement::left.get(ctx, obj), top = TexturedElement::top.get(ctx, obj);
    s32 s = SpriteElement::inset.get(ctx, obj);
    {
        Frame f(ctx, 0x10);
        // The inset is added to the corner and taken off the size, so the far edge stays put. With
        // left 8, right 72 and inset 8, the corner is 128 + 8 = 136 and the width 1024 - 8 = 1016;
        // together they give 1152, which is 72 * 16.
        u32 uv = e2d_put_words(ctx, f.at(0), (u32)add32(cvt_w_s(fmul(16.0f, left)), s), (u32)add32(cvt_w_s(fmul(16.0f, top)), s),
                               (u32)sub32(cvt_w_s(fmul(16.0f, fsub(TexturedElement::right.get(ctx, obj), left))), s),
                               (u32)sub32(cvt_w_s(fmul(16.0f, fsub(TexturedElement::bottom.get(ctx, obj), top))), s));
        call(ctx, func_002A7240, self, packet, uv);
    }
    u32 b = e2d_byte(ctx, ColourRGBA::blue.get(ctx, colour), 255.0f, self);
    u32 g = e2d_byte(ctx, ColourRGBA::green.get(ctx, colour), 255.0f, self);
    u32 r = e2d_byte(ctx, ColourRGBA::red.get(ctx, colour), 255.0f, self);
    {
        Frame f(ctx, 0x10);
        // Alpha is not halved with the colours, because its scale already ends at 128.
        call(ctx, func_002A71C0, self, packet, e2d_put_bytes(ctx, f.at(0), e2d_halved(r), e2d_halved(g), e2d_halved(b), a));
    }
    call(ctx, func_002A7160, self, packet, (u32)cvt_w_s(Element2D::depth.get(ctx, obj)));
    e2d_pending_prim(ctx, obj, packet, func_002A70A0, func_002A70F0, self);
}

GUEST_FUNCTION2(0x0014DAD0, 0x60, 0x0014DCE0, 0x60, func_0014DAD0) { e2d_request_removal(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION2(0x0014DB30, 0x60, 0x0014DD40, 0x60, func_0014DB30) { e2d_show_in_scene(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION2(0x0014DB90, 0x40, 0x0014DDA0, 0x40, func_0014DB90) { e2d_show_in(ctx, arg<0>(ctx), arg<1>(ctx), self); }
GUEST_FUNCTION2(0x0014DBD0, 0x90, 0x0014DDE0, 0x90, func_0014DBD0) { e2d_detach(ctx, arg<0>(ctx)); }

GUEST_FUNCTION2(0x0014DC60, 0x60, 0x0014DE70, 0x60, func_0014DC60) {
    u32 obj = arg<0>(ctx), layer = arg<1>(ctx);
    // Refuses an element without a texture before prepare runs, leaving its layer untouched.
    if (TexturedElement::texture.get(ctx, obj) == 0) return;
    vcall(ctx, obj, 8, Element2D::slot_prepare, self);
    // Stored after prepare, unlike in the quad and the rectangle: prepare still sees the old
    // layer, and anything it writes there is replaced by the argument.
    Element2D::layer.set(ctx, obj, layer);
    call(ctx, func_0014AD50, self, layer, obj);
}

// Drawn while shown and while the RootObject part's draw gate answers 0.
GUEST_FUNCTION2(0x0014DCC0, 0xA0, 0x0014DED0, 0xA0, func_0014DCC0) {
    u32 obj = arg<0>(ctx), argument = arg<1>(ctx);
    if (!e2d_drawn(ctx, obj, self)) return;
    if (vcall(ctx, Element2D::root.get(ctx, obj), 16, 32, self) != 0) return;
    // Read once, so the upload and the closing call after the packet are given the same texture
    // whatever the blend call does.
    u32 texture = TexturedElement::texture.get(ctx, obj);
    vcall(ctx, obj + Element2D::blend, 8, 16, self, argument);
    // Must precede the packet, whose sprite samples the uploaded texture.
    vcall(ctx, texture, TextureImage::vtable.offset, TextureImage::slot_upload, self, argument);
    call(ctx, func_002A6F50, self, obj + SpriteElement::packet, argument);
    call(ctx, func_0014EE20, self, texture);
}

GUEST_FUNCTION2(0x0014DD60, 0x50, 0x0014DF70, 0x50, func_0014DD60) {
    u32 obj = arg<0>(ctx);
    if (Element2D::once.get(ctx, obj) != 0) return;
    // The flag goes up before the calls below, so re-entry stops at the test and the texture is
    // handed to func_0014EE30 once per clearing of the flag.
    Element2D::once.set(ctx, obj, 1);
    vcall(ctx, obj + Element2D::blend, 8, 12, self);
    call(ctx, func_0014EE30, self, TexturedElement::texture.get(ctx, obj));
    // Cleared last here, after the blend and texture calls, whereas the quad clears its word
    // before the blend call.
    SpriteElement::packet_word0.set(ctx, obj, 0);
}

}  // namespace guest
