// KeyframedFrameSprite: a display frame buffer shown as a four-corner polygon of the keyframed
// element class, with its FrameTexturePair at +196; screen set-up, draw, rectangles, release
// and destructor (the draw pass that derives from it builds it inline).
#include "guest/text_archive/text_archive.h"

namespace guest {

GUEST_DECLARE2(func_0014C3D0, 0x0014C3D0, 0x0014C5E0);  // keyframed element vertex storage
GUEST_DECLARE2(func_0014C350, 0x0014C350, 0x0014C560);  // keyframed element release
GUEST_DECLARE2(func_0014C530, 0x0014C530, 0x0014C740);  // keyframed element destructor
GUEST_DECLARE2(func_0014BE80, 0x0014BE80, 0x0014C080);  // keyframe update
GUEST_DECLARE2(func_0014BD90, 0x0014BD90, 0x0014BF90);  // keyframed draw through the RootObject

namespace {
void keyframed_vtables(GuestContext* ctx, u32 s) {
    Element2D::vtable.set(ctx, s, KeyframedFrameSprite::vt_sprite);
    u32 root = Element2D::root.get(ctx, s);
    RootObject::vtable.set(ctx, root, KeyframedFrameSprite::vt_root);
    FrameTexturePair::vtable.set(ctx, s + KeyframedFrameSprite::pair, KeyframedFrameSprite::vt_pair);
    RootObject::adjust.set(ctx, root, (s32)(s + KeyframedFrameSprite::own_root - root));
}
void keyframed_release_pair(GuestContext* ctx, u32 s, u32 self) {
    u32 pair = s + KeyframedFrameSprite::pair;
    call(ctx, func_001022C0, self, FrameTexturePair::textures.get(ctx, pair), k_texture_image_dtor);
    FrameTexturePair::textures.set(ctx, pair, 0);
    call(ctx, func_001022C0, self, FrameTexturePair::records.get(ctx, pair), k_packet_record_dtor);
    FrameTexturePair::records.set(ctx, pair, 0);
}
}  // namespace

GUEST_FUNCTION_EU(0x0015E550, 0x140, func_0015E550) {
    u32 s = arg<0>(ctx), format = arg<1>(ctx);
    call(ctx, func_0015E980, self, s + KeyframedFrameSprite::pair, format);
    call(ctx, func_0014C3D0, self, s, 4u);
    Frame f(ctx, 0x10);
    capture_screen_rect(ctx, f.at(0), self);
    vcall(ctx, s, 8, 84, self, f.at(0));
    call(ctx, func_0014E7A0, self, s, 100.0f);
    KeyframedFrameSprite::texture.set(ctx, s, FrameTexturePair::textures.get(ctx, s + KeyframedFrameSprite::pair));
    vcall(ctx, s, 8, 36, self);
}

GUEST_FUNCTION_EU(0x0015E3D0, 0x80, func_0015E3D0) {
    u32 s = arg<0>(ctx), a1 = arg<1>(ctx);
    if (call(ctx, func_001419B0, self, Element2D::root.get(ctx, s)) != 1) return;
    KeyframedFrameSprite::texture.set(ctx, s, ta_pair_texture(ctx, s + KeyframedFrameSprite::pair));
    call(ctx, func_0014BE80, self, s);
    call(ctx, func_0014BD90, self, s, a1);
}

// The rectangle as a centre and four corner offsets.
GUEST_FUNCTION_EU(0x0015E4A0, 0xB0, func_0015E4A0) {
    u32 s = arg<0>(ctx), r = arg<1>(ctx);
    f32 x0 = ld_f(ctx, r), y0 = ld_f(ctx, r + 4), x1 = ld_f(ctx, r + 8), y1 = ld_f(ctx, r + 12);
    f32 hw = fdiv(fsub(x1, x0), 2.0f), hh = fdiv(fsub(y1, y0), 2.0f);
    Element2D::x.set(ctx, s, fadd(x0, hw));
    Element2D::y.set(ctx, s, fadd(y0, hh));
    u32 corners = KeyframedFrameSprite::corners.get(ctx, s);
    const f32 xy[8] = {fneg(hw), fneg(hh), fneg(hw), hh, hw, fneg(hh), hw, hh};
    for (u32 i = 0; i < 8; ++i) st_f(ctx, corners + 4 * i, xy[i]);  // no poll: four corners
    vcall(ctx, s, 8, 36, self);
}

// The integer rectangle entry reads (x, y, width, height), as the FrameSprite's does, and hands
// on the corners (x, y) and (x + width, y + height).
GUEST_FUNCTION_EU(0x0015E450, 0x50, func_0015E450) {
    u32 s = arg<0>(ctx), r = arg<1>(ctx);
    s32 x = ld<s32>(ctx, r), y = ld<s32>(ctx, r + 4), w = ld<s32>(ctx, r + 8), h = ld<s32>(ctx, r + 12);
    Frame f(ctx, 0x10);
    u32 rect = f.at(0);
    ta_set_vec(ctx, rect, cvt_s_w(x), cvt_s_w(y), cvt_s_w((s32)((u32)x + (u32)w)), cvt_s_w((s32)((u32)y + (u32)h)));
    vcall(ctx, s, 8, 84, self, rect);
}

GUEST_FUNCTION_EU(0x0015EE40, 0x50, func_0015EE40) {
    u32 s = arg<0>(ctx);
    call(ctx, func_0014C350, self, s);
    keyframed_release_pair(ctx, s, self);
}

GUEST_FUNCTION_EU(0x0015EE90, 0xF0, func_0015EE90) {
    u32 s = arg<0>(ctx), flags = arg<1>(ctx);
    if (s == 0) {
        ret(ctx, 0);
        return;
    }
    keyframed_vtables(ctx, s);
    call(ctx, func_0014C350, self, s);
    FrameTexturePair::vtable.set(ctx, s + KeyframedFrameSprite::pair, FrameTexturePair::vt_pair);
    vcall(ctx, s + KeyframedFrameSprite::pair, 12, 16, self);
    call(ctx, func_0014C530, self, s, 0u);
    if (flags != 0) {
        RootObject::vtable.set(ctx, s + KeyframedFrameSprite::own_root, RootObject::vt_root);
        vcall(ctx, s + KeyframedFrameSprite::own_root, 16, 12, self);
    }
    ta_free_by_flags(ctx, s, flags, self);
    ret(ctx, s);
}

}  // namespace guest
