// FrameSprite: the 400-byte sprite element that shows a whole display frame buffer through its
// FrameTexturePair; its creator (which also prepares the ScreenEffect), screen set-up, draw,
// rectangle setters, release and destructor; and the full-screen rectangle of both capture
// sprites.
#include "guest/text_archive/text_archive.h"

namespace guest {

// Creates, sets up, draws, resizes and destroys a sprite that covers the screen with the picture
// of a display frame buffer. The creator builds the element and hangs it on the effect; the set-up
// must follow before drawing, since it creates the pair's textures that the draw looks up. Changes
// to position, size or texture are followed by the same virtual call through sprite_changed.
// Release and destruction take down the element part before or together with the pair.
GUEST_DECLARE_EU(func_002BFA70);  // 0 in video mode 2
GUEST_DECLARE_EU(func_002BF940);  // 448.0
GUEST_DECLARE_EU(func_002BF950);  // 512.0

namespace {
// These three are guest addresses whose contents are read at run time, not the values themselves.
constexpr u32 sprite_creator_depth = 0x004FF834;
constexpr u32 sprite_texel_inset = 0x004FF830;
constexpr u32 sprite_element_byte = 0x004FF82C;

// Allocation and construction in one step; the caller becomes responsible for the returned sprite.
u32 sprite_construct(GuestContext* ctx, u32 self) {
    u32 s = ta_alloc(ctx, func_00100670, FrameSprite::size_of, self, "func_0015E0B0");
    frame_sprite_build(ctx, s, self);
    return s;
}
// To be called after the element's fields are written; the setters here all end with it.
void sprite_changed(GuestContext* ctx, u32 s, u32 self) { vcall(ctx, s, 8, 36, self); }
}  // namespace

// (-0.5, -0.59) to (512, 448.065) in video mode 2, else to (W, H + 0.065), the sum formed in
// double precision by the guest's own routines.
void capture_screen_rect(GuestContext* ctx, u32 rect, u32 self) {
    // The rectangle is stored as two corners, left and top first, then right and bottom.
    st_f(ctx, rect, -0.5f);
    st_f(ctx, rect + 4, u2f(0xBF170A3D));
    if (call(ctx, func_002BFA70, self) == 0) {
        call(ctx, func_002BF950, self);
        st_f(ctx, rect + 8, ret_f_of(ctx));
        call(ctx, func_002BF940, self);
        st_f(ctx, rect + 12, fadd(ret_f_of(ctx), u2f(0x3D851EB8)));
        return;
    }
    st_f(ctx, rect + 8, cvt_s_w(ta_screen(ctx, 56)));
    // The routine returns a double as 64 raw bits, so the comma makes the call happen before the
    // result register is read.
    u64 h = (call(ctx, __floatsidf, self, ta_screen(ctx, 60)), ret64_of(ctx));
    // The constant is the double 0.065. Adding in double and converting once at the end can differ
    // in the last bit from a single-precision sum.
    u64 sum = (call(ctx, __adddf3, self, h, (u64)0x3FB0A3D70A3D70A4ull), ret64_of(ctx));
    call(ctx, func_001222E0, self, sum);
    st_f(ctx, rect + 12, ret_f_of(ctx));
}

GUEST_FUNCTION_EU(0x0015E0B0, 0x180, func_0015E0B0) {
    u32 e = arg<0>(ctx);
    u32 s = sprite_construct(ctx, self);
    // The effect holds the sprite from here on, which is how its later calls can find it.
    ScreenEffect::element.set(ctx, e, s);
    vcall(ctx, s, 8, 144, self, 1u);
    call(ctx, func_0014E7A0, self, s, ld_f(ctx, sprite_creator_depth));
    sprite_changed(ctx, s, self);
    // Reserves 16 bytes of guest stack for the one vector, which is handed to the effect by
    // address.
    Frame f(ctx, 0x10);
    ta_set_vec(ctx, f.at(0), 1.0f, 1.0f, 1.0f, 0.9f);
    vcall(ctx, e, 80, 28, self, f.at(0));
    u32 test = e + ScreenEffect::test_state;
    call(ctx, func_002B1350, self, test, 1u, 0u, 128u, 3u);
    call(ctx, func_002B1310, self, test, 0u, 0u);
    call(ctx, func_002B12E0, self, test, 1u, 2u);
    ScreenEffect::draw_count.set(ctx, e, 1);
    ScreenEffect::fade_peak.set(ctx, e, 1.0f);
}

GUEST_FUNCTION_EU(0x0015E7F0, 0x190, func_0015E7F0) {
    u32 s = arg<0>(ctx), format = arg<1>(ctx);
    // Must come first: the texture pointer stored at the end of this method is the pair's array,
    // which this call allocates.
    call(ctx, func_0015E980, self, s + FrameSprite::pair, format);
    call(ctx, func_0014E1C0, self, s);
    SpriteElement::inset.set(ctx, s, ld<u8>(ctx, sprite_element_byte));
    Frame f(ctx, 0x10);
    capture_screen_rect(ctx, f.at(0), self);
    vcall(ctx, s, 8, 148, self, f.at(0));
    // The texture rectangle is drawn in by the same amount on all four sides. With an inset of 0.5
    // and a width of 512 it would run from 0.5 to 511.5.
    f32 c = ld_f(ctx, sprite_texel_inset);
    TexturedElement::left.set(ctx, s, c);
    TexturedElement::top.set(ctx, s, c);
    TexturedElement::right.set(ctx, s, fsub(cvt_s_w(ta_screen(ctx, 56)), c));
    TexturedElement::bottom.set(ctx, s, fsub(cvt_s_w(ta_screen(ctx, 60)), c));
    sprite_changed(ctx, s, self);
    call(ctx, func_0014E7A0, self, s, 100.0f);
    // The start of the array, so the first texture of the pair; the draw replaces the packet's
    // registers with those of the texture it picks.
    TexturedElement::texture.set(ctx, s, FrameTexturePair::textures.get(ctx, s + FrameSprite::pair));
    sprite_changed(ctx, s, self);
}

GUEST_FUNCTION_EU(0x0015E690, 0x80, func_0015E690) {
    u32 s = arg<0>(ctx), a1 = arg<1>(ctx);
    // Nothing is drawn unless the RootObject's state is 1.
    if (call(ctx, func_001419B0, self, Element2D::root.get(ctx, s)) != 1) return;
    // Chosen anew at each draw, since the pair has one texture for each display buffer; it has to
    // be in place before the base draw.
    SpriteElement::packet_texture.set(ctx, s, TextureImage::texture_regs.get(ctx, ta_pair_texture(ctx, s + FrameSprite::pair)));
    call(ctx, func_0014DCC0, self, s, a1);
}

GUEST_FUNCTION_EU(0x0015E710, 0x80, func_0015E710) {
    u32 s = arg<0>(ctx), r = arg<1>(ctx);
    s32 x = ld<s32>(ctx, r), y = ld<s32>(ctx, r + 4), w = ld<s32>(ctx, r + 8), h = ld<s32>(ctx, r + 12);
    Element2D::x.set(ctx, s, cvt_s_w(x));
    Element2D::y.set(ctx, s, cvt_s_w(y));
    // The width and height fields receive the far edges, not the extents: x 10, y 20, w 100, h 50
    // stores 110 and 70. The unsigned sum wraps on overflow.
    TexturedElement::width.set(ctx, s, cvt_s_w((s32)((u32)x + (u32)w)));
    TexturedElement::height.set(ctx, s, cvt_s_w((s32)((u32)y + (u32)h)));
    sprite_changed(ctx, s, self);
}

GUEST_FUNCTION_EU(0x0015E790, 0x60, func_0015E790) {
    u32 s = arg<0>(ctx), r = arg<1>(ctx);
    f32 x0 = ld_f(ctx, r), y0 = ld_f(ctx, r + 4), x1 = ld_f(ctx, r + 8), y1 = ld_f(ctx, r + 12);
    Element2D::x.set(ctx, s, x0);
    Element2D::y.set(ctx, s, y0);
    // Not shortened to x1, because float rounding can make the result differ: with x0 = 1e8 and x1
    // = 1 the sum does not come back to 1.
    TexturedElement::width.set(ctx, s, fadd(fsub(x1, x0), x0));
    TexturedElement::height.set(ctx, s, fadd(fsub(y1, y0), y0));
    sprite_changed(ctx, s, self);
}

GUEST_FUNCTION_EU(0x0015E060, 0x50, func_0015E060) {
    u32 s = arg<0>(ctx), pair = s + FrameSprite::pair;
    call(ctx, func_0014E7D0, self, s);
    // The textures go before the records they were set up with, and each pointer is cleared so
    // that it cannot be used after the release.
    call(ctx, func_001022C0, self, FrameTexturePair::textures.get(ctx, pair), k_texture_image_dtor);
    FrameTexturePair::textures.set(ctx, pair, 0);
    call(ctx, func_001022C0, self, FrameTexturePair::records.get(ctx, pair), k_packet_record_dtor);
    FrameTexturePair::records.set(ctx, pair, 0);
}

GUEST_FUNCTION_EU(0x0015DF00, 0x110, func_0015DF00) {
    u32 s = arg<0>(ctx), flags = arg<1>(ctx);
    if (s == 0) {
        ret(ctx, 0);
        return;
    }
    frame_sprite_tables(ctx, s);
    vcall(ctx, s, 8, 24, self);
    // The pair is taken down at its own level, with its table set before its virtual release, and
    // before the base destructor runs.
    FrameTexturePair::vtable.set(ctx, s + FrameSprite::pair, FrameTexturePair::vt_pair);
    vcall(ctx, s + FrameSprite::pair, 12, 16, self);
    call(ctx, func_0014E280, self, s, 0u);
    if (flags != 0) {
        // Non-zero flags mean a complete object, whose RootObject goes too. Its pointer is read
        // from the sprite, so this must precede the freeing of the memory.
        u32 root = Element2D::root.get(ctx, s);
        RootObject::vtable.set(ctx, root, RootObject::vt_root);
        vcall(ctx, root, 16, 12, self);
    }
    ta_free_by_flags(ctx, s, flags, self);
    ret(ctx, s);
}

}  // namespace guest
