// The scene's picture record: construction, the texture built from a TIM2 image (given, or loaded
// through a resource slot), the quad
// element's set-up, the scheduled removal and the release of texture, quad and resource slot.
#include "guest/scene_setup/scene_setup.h"
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE(func_00100670);     // game heap: allocate
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // render-packet record constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // its texture page and packets
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // TextureImage constructor
GUEST_DECLARE2(func_0014F2D0, 0x0014F2D0, 0x0014FC00);  // a texture from a TIM2 image
GUEST_DECLARE2(func_0014C3D0, 0x0014C3D0, 0x0014C5E0);  // an element's per-vertex storage
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_0014C680, 0x0014C680, 0x0014C890);  // PolygonElement constructor
GUEST_DECLARE_EU(func_003219B0);  // a resource slot's reference dropped
GUEST_DECLARE_EU(func_00321EA0);  // a resource slot for a file
GUEST_DECLARE_EU(func_00321BE0);  // its loader busy
GUEST_DECLARE_EU(func_00321A60);  // its data
GUEST_DECLARE_EU(func_00321930);  // its mark
GUEST_DECLARE_EU(func_00321970);

// Compares the jump table word with each body's address, which is `self` plus that body's offset,
// and returns the index of the match. With self 0x001A97F0 and offset 0x70, the word 0x001A9860
// matches. A word that matches nothing gives -1, and the caller must then leave its state alone.
// The `logged` flag belongs to the caller, so each calling function gets its own single message.
s32 screens_switch_case(u32 word, u32 self, const u32* bodies, u32 count, const char* what, bool& logged) {
    for (u32 i = 0; i < count; ++i)  // no poll: a handful of bodies
        if (word == self + bodies[i]) return (s32)i;
    if (!logged) log_line("guest", "%s (%08X): jump table word %08X names none of its bodies; left as it is", what, self, word);
    logged = true;
    return -1;
}

namespace {
constexpr u32 sprite_kind_table = 0x00495960;
constexpr u32 sprite_quad_constants = 0x004FF95C;  // four floats: +196, +200, +248, +256

// The callers use the returned address without testing it, so a failed allocation has to end in
// fatal here.
u32 sprite_alloc(GuestContext* ctx, u32 bytes, const char* what, u32 self) {
    u32 m = call(ctx, func_00100670, self, bytes);
    if (m == 0) fatal(ctx, "scene sprite (%08X): no memory for a %u-byte %s", self, bytes, what);
    return m;
}

void sprite_vec(GuestContext* ctx, u32 at) {
    st_f(ctx, at, 0.0f);
    st_f(ctx, at + 4, 0.0f);
    st_f(ctx, at + 8, 0.0f);
    st_f(ctx, at + 12, 1.0f);
}

// The quad's construction, which the guest builds in line.
u32 sprite_quad_new(GuestContext* ctx, u32 self) {
    u32 q = sprite_alloc(ctx, SpriteQuad::size, "quad", self);
    u32 root = q + SpriteQuad::root_part;
    // The root pointer goes in before the two constructors run and the quad's own tables go in
    // after them, so whatever tables the constructors leave are replaced.
    SpriteQuad::root.set(ctx, q, root);
    call(ctx, func_00141AA0, self, root);
    call(ctx, func_0014C680, self, q, 0u);
    SpriteQuad::vtable.set(ctx, q, SpriteQuad::vt_main);
    st<u32>(ctx, root + 16, SpriteQuad::vt_root);
    // Distance from the root part to where the root pointer leads: 0 as long as the constructors
    // leave the pointer as set above.
    st<u32>(ctx, root + 20, SpriteQuad::root.get(ctx, q) - root);
    SpriteQuad::set_up.set(ctx, q, 1);
    SpriteQuad::anchor.set(ctx, q, 0);
    SpriteQuad::word284.set(ctx, q, 0);
    SpriteQuad::angle.set(ctx, q, 0.0f);
    for (u32 i = 4; i-- > 0;) st_f(ctx, q + SpriteQuad::rgba + 4 * i, 1.0f);  // no poll: four colours
    return q;
}

// Releases what the sprite holds and zeroes the pointers, so a second call finds nothing to
// release. A borrowed packet record belongs to the owner: it is neither released nor cleared here,
// while the texture goes in both cases.
void sprite_drop_texture(GuestContext* ctx, u32 s, u32 self) {
    if (SceneSprite::borrows.get(ctx, s) == 0) {
        if (u32 r = SceneSprite::packets.get(ctx, s); r != 0) vcall(ctx, r, 28, 8, self, 1u);
        SceneSprite::packets.set(ctx, s, 0);
    }
    if (u32 t = SceneSprite::texture.get(ctx, s); t != 0) vcall(ctx, t, 60, 8, self, 1u);
    SceneSprite::texture.set(ctx, s, 0);
}
}  // namespace

// Puts the sprite in its empty state: no texture, image, quad or resource slot. The release method
// relies on these zeros and -1 values to tell what was never made.
GUEST_FUNCTION_EU(0x001A9C40, 0xE0, func_001A9C40) {
    u32 s = arg<0>(ctx), owner = arg<1>(ctx), borrow = arg<2>(ctx);
    static constexpr u32 vectors[4] = {224, 240, 288, 304};
    for (u32 at : vectors) sprite_vec(ctx, s + at);  // no poll: four vectors
    SceneSprite::owner.set(ctx, s, owner);
    // A borrowing sprite starts with the owner's packet record, so sprite_build_texture finds one
    // and makes no other. Otherwise the field stays 0 until the first texture is built.
    SceneSprite::packets.set(ctx, s, borrow != 0 ? ld<u32>(ctx, owner + 140) : 0u);
    SceneSprite::cell_h.set(ctx, s, 0);
    SceneSprite::cell_w.set(ctx, s, 0);
    SceneSprite::texture.set(ctx, s, 0);
    // -1 means the texture is the sprite's own; another value is the id of the listed picture
    // whose count governs it.
    SceneSprite::shares.set(ctx, s, -1);
    SceneSprite::texture_refs.set(ctx, s, 0);
    SceneSprite::image.set(ctx, s, 0);
    SceneSprite::built.set(ctx, s, 0);
    SceneSprite::quad.set(ctx, s, 0);
    SceneSprite::borrows.set(ctx, s, (u8)borrow);
    st<u16>(ctx, s + 32, 0);
    st<u16>(ctx, s + 34, 0);
    st_f(ctx, s + 204, -200.0f);
    st_f(ctx, s + 208, -200.0f);
    st_f(ctx, s + 172, 0.0f);
    st_f(ctx, s + 192, 0.0f);
    st<u8>(ctx, s + 256, 0);
    st_f(ctx, s + 280, 1.0f);
    st_f(ctx, s + 276, 1.0f);
    st<u8>(ctx, s + 320, 0);
    st_f(ctx, s + 348, 1.0f);
    st<u8>(ctx, s + 368, 0);
    st<u8>(ctx, s + 379, 0);
    st<u8>(ctx, s + 380, 0);
    st<u16>(ctx, s + 382, 0);
    SceneSprite::removal.set(ctx, s, 0);
    st<u8>(ctx, s + 392, 0);
    SceneSprite::resource_slot.set(ctx, s, -1);
}

namespace {
// The texture from the sprite's image data (+20): a render-packet record when it has none,
// then the TextureImage and its size.
void sprite_build_texture(GuestContext* ctx, u32 s, u32 self) {
    // Reached with a record already present when it was borrowed or made by an earlier build; only
    // a sprite without one allocates it, and then owns it.
    if (SceneSprite::packets.get(ctx, s) == 0) {
        u32 r = sprite_alloc(ctx, 32, "render-packet record", self);
        call(ctx, func_0014FE60, self, r);
        SceneSprite::packets.set(ctx, s, r);
        call(ctx, func_0014FCE0, self, r, 512u, 512u, 0u, 1u);
    }
    u32 t = sprite_alloc(ctx, 64, "texture", self);
    call(ctx, func_0014F940, self, t);
    SceneSprite::texture.set(ctx, s, t);
    // Reads the image pointer from the sprite, so both callers store it before they build.
    call(ctx, func_0014F2D0, self, t, SceneSprite::image.get(ctx, s), SceneSprite::packets.get(ctx, s), -1, 0u);
    // The texture's size is kept in the sprite, width at +374 and height at +376; the polled load
    // takes its default cell size from there.
    st<u16>(ctx, s + 374, ld<u16>(ctx, t + 52));
    st<u16>(ctx, s + 376, ld<u16>(ctx, t + 54));
}
}  // namespace

// Builds at once from an image already in memory, with no resource slot involved. The count rises
// by one, to be matched by one call of the release method. The cell size is not filled in from the
// texture here, unlike in the polled load.
GUEST_FUNCTION_EU(0x001A84A0, 0xD0, func_001A84A0) {
    u32 s = arg<0>(ctx);
    SceneSprite::built.set(ctx, s, 1);
    SceneSprite::image.set(ctx, s, arg<1>(ctx));
    sprite_build_texture(ctx, s, self);
    SceneSprite::texture_refs.set(ctx, s, SceneSprite::texture_refs.get(ctx, s) + 1);
}

// Starts a load and returns 1 when func_001A8260 has something to wait for. It returns 0 for a
// zero file, leaving the old slot number in place, and also when no slot is given, in which case
// -1 is stored. The byte at +392 stays 1 from here until the texture is built.
GUEST_FUNCTION_EU(0x001A8440, 0x60, func_001A8440) {
    u32 s = arg<0>(ctx), file = arg<1>(ctx);
    if (file == 0) return ret(ctx, 0);
    s32 slot = (s32)call(ctx, func_00321EA0, self, file, 1u);
    SceneSprite::resource_slot.set(ctx, s, slot);
    if (slot == -1) return ret(ctx, 0);
    st<u8>(ctx, s + 392, 1);
    ret(ctx, 1);
}

// Polled while the sprite waits for its image: once the slot's file is in, its colour table's
// alpha is halved once per loaded file and the texture is built from it.
GUEST_FUNCTION_EU(0x001A8260, 0x1E0, func_001A8260) {
    u32 s = arg<0>(ctx);
    s32 slot = SceneSprite::resource_slot.get(ctx, s);
    // Without a slot there is nothing to wait for, so the answer is "finished" although no texture
    // was built.
    if (slot == -1) return ret(ctx, 1);
    if ((call(ctx, func_00321BE0, self, slot) & 0xFF) != 0) return ret(ctx, 0);
    u32 data = call(ctx, func_00321A60, self, slot);
    SceneSprite::image.set(ctx, s, data);
    // The mark belongs to the slot, not to the sprite, so data already treated is not halved
    // again: a second pass would take an alpha of 128 to 64 and then to 32.
    if ((call(ctx, func_00321930, self, slot) & 1) == 0) {
        // In a TIM2 file the colour table follows the 16-byte file header, the picture header (its
        // size at +28) and the pixels (their size at +24). With a 48-byte header and 16384 bytes
        // of pixels it starts at data + 16448.
        u32 clut = data + 16 + ld<u16>(ctx, data + 28) + ld<u32>(ctx, data + 24);
        u32 colours = ld<u16>(ctx, data + 30);
        for (u32 i = 0; i < colours; ++i) {
            poll(ctx);
            // Each colour is taken as four bytes with alpha last. Halving rounds down, so 255
            // becomes 127 and 1 becomes 0.
            u32 at = clut + 4 * i + 3;
            if (u8 a = ld<u8>(ctx, at); a != 0) st<u8>(ctx, at, a >> 1);
        }
        call(ctx, func_00321970, self, slot, 1u);
    }
    // The slot number stays set after this, so a further call would build another texture and
    // raise the count again; polling has to stop once 1 is returned.
    sprite_build_texture(ctx, s, self);
    // A cell size set earlier is kept; only a zero width or height takes the texture's own.
    if (SceneSprite::cell_w.get(ctx, s) == 0) SceneSprite::cell_w.set(ctx, s, ld<u16>(ctx, s + 374));
    if (SceneSprite::cell_h.get(ctx, s) == 0) SceneSprite::cell_h.set(ctx, s, ld<u16>(ctx, s + 376));
    SceneSprite::texture_refs.set(ctx, s, SceneSprite::texture_refs.get(ctx, s) + 1);
    st<u8>(ctx, s + 392, 0);
    ret(ctx, 1);
}

// The kind's depth bodies stand inside the function; the kind table reaches them.
GUEST_FUNCTION_EU(0x001A97F0, 0x220, func_001A97F0) {
    static constexpr u32 bodies[3] = {0x50, 0x70, 0x90};
    static bool logged;
    u32 s = arg<0>(ctx), w = arg<1>(ctx), h = arg<2>(ctx), kind = arg<3>(ctx);
    s32 body = -1;
    // Entry at one of the inner addresses picks the body directly, and then neither the kind is
    // stored nor the table read.
    for (u32 i = 0; i < 3; ++i)  // no poll: three entries
        if (entry == self + bodies[i]) body = (s32)i;
    if (body < 0) {
        SceneSprite::kind.set(ctx, s, (s32)kind);
        // The table is read for kinds 0 to 5 only. A larger kind, or a word that matches no body,
        // leaves the depth as it was, and the rest of the set-up still runs.
        if (kind < 6) body = screens_switch_case(ld<u32>(ctx, sprite_kind_table + 4 * kind), self, bodies, 3, "sprite element set-up", logged);
    }
    if (body == 0) SceneSprite::depth.set(ctx, s, fsub(ld_f(ctx, fade_depth_base), 2.0f));
    if (body == 1) SceneSprite::depth.set(ctx, s, fsub(ld_f(ctx, fade_depth_base), 3.0f));
    if (body == 2) SceneSprite::depth.set(ctx, s, 0.0f);
    SceneSprite::cell_w.set(ctx, s, (u16)w);
    SceneSprite::cell_h.set(ctx, s, (u16)h);
    // The half size is shifted as an integer before conversion, so an odd width loses its half: 65
    // gives 32.0.
    st_f(ctx, s + 340, cvt_s_w((s32)w >> 1));
    st_f(ctx, s + 344, cvt_s_w((s32)h >> 1));
    u32 q = sprite_quad_new(ctx, self);
    SceneSprite::quad.set(ctx, s, q);
    call(ctx, func_0014C3D0, self, q, 4u);
    // The pointer is copied as it stands now, and is 0 if no texture has been built yet.
    SpriteQuad::texture.set(ctx, q, SceneSprite::texture.get(ctx, s));
    st_f(ctx, q + 196, ld_f(ctx, sprite_quad_constants));
    st_f(ctx, q + 200, ld_f(ctx, sprite_quad_constants + 4));
    SpriteQuad::w.set(ctx, q, cvt_s_w((s32)w));
    SpriteQuad::h.set(ctx, q, cvt_s_w((s32)h));
    SpriteQuad::depth.set(ctx, q, SceneSprite::depth.get(ctx, s));
    SpriteQuad::u0.set(ctx, q, ld_f(ctx, sprite_quad_constants + 8));
    SpriteQuad::v0.set(ctx, q, ld_f(ctx, sprite_quad_constants + 12));
    // The far texture coordinates name the last texel, not the edge after it: a width of 64 gives
    // 63.0.
    SpriteQuad::u1.set(ctx, q, fsub(cvt_s_w((s32)w), 1.0f));
    SpriteQuad::v1.set(ctx, q, fsub(cvt_s_w((s32)h), 1.0f));
    // Comes last because size, depth, coordinates and texture must be in the quad before its own
    // method runs.
    vcall(ctx, q, 8, 36, self);
    ret(ctx, 1);
}
// These three addresses are the function's start plus 0x50, 0x70 and 0x90, and must agree with
// `bodies`.
GUEST_ENTRY_EU(0x001A9840, func_001A97F0);
GUEST_ENTRY_EU(0x001A9860, func_001A97F0);
GUEST_ENTRY_EU(0x001A9880, func_001A97F0);

// Gives up one texture reference, then releases the quad and the resource slot whatever the count
// says. One build followed by one release goes from 1 to 0 and drops the texture; a sprite that
// never built goes to -1 and finds only zero pointers.
GUEST_FUNCTION_EU(0x001A9A10, 0x180, func_001A9A10) {
    u32 s = arg<0>(ctx);
    s32 refs = SceneSprite::texture_refs.get(ctx, s) - 1;
    SceneSprite::texture_refs.set(ctx, s, refs);
    if (refs < 1) {
        s32 shares = SceneSprite::shares.get(ctx, s);
        if (shares == -1) {
            sprite_drop_texture(ctx, s, self);
        } else {
            u32 list = ScriptedScene::pictures.get(ctx, SceneSprite::owner.get(ctx, s));
            u32 end = list + PictureList::sentinel;
            // For a shared texture the count that decides is the one in the listed sprite with the
            // matching id. If it goes from 2 to 1 the texture stays. Without a match nothing is
            // dropped.
            for (u32 n = ld<u32>(ctx, list + 20); n != end && n != 0; n = ld<u32>(ctx, n + 8)) {
                poll(ctx);
                if (ld<u16>(ctx, n + 12) != (u16)shares) continue;
                u32 o = ld<u32>(ctx, n + 16);
                s32 left = SceneSprite::texture_refs.get(ctx, o) - 1;
                SceneSprite::texture_refs.set(ctx, o, left);
                if (left < 1) sprite_drop_texture(ctx, s, self);
                break;
            }
        }
    }
    if (u32 q = SceneSprite::quad.get(ctx, s); q != 0) vcall(ctx, q, 8, 8, self, 1u);
    SceneSprite::quad.set(ctx, s, 0);
    // The slot's reference is given up after the texture is dealt with, and the image pointer is
    // cleared because it may lead into that slot's data.
    call(ctx, func_003219B0, self, SceneSprite::resource_slot.get(ctx, s));
    SceneSprite::image.set(ctx, s, 0);
    SceneSprite::resource_slot.set(ctx, s, -1);
}

// Only records the request with a count of 2; nothing is released here.
GUEST_FUNCTION_EU(0x001A94C0, 0x20, func_001A94C0) {
    SceneSprite::removal.set(ctx, arg<0>(ctx), 1);
    SceneSprite::removal_count.set(ctx, arg<0>(ctx), 2);
}

GUEST_FUNCTION_EU(0x001A94E0, 0x30, func_001A94E0) {
    // The quad is used without a zero test, so the set-up in func_001A97F0 must have run first.
    u32 q = SceneSprite::quad.get(ctx, arg<0>(ctx));
    vcall(ctx, q, 8, 44, self);
}

}  // namespace guest
