// Sprite and quad packets: TexturedQuadPacket, TexturedSpritePacket and FlatSpritePacket own a
// fixed GIF packet for one rectangle, patched in place by their setters; the sprites write their
// corners and append themselves to the frame's DMA packet.
#include "guest/engine/engine.h"

namespace guest {

// Builds GIF packets for rectangles inside the objects themselves, from offset 16 on, with the
// rectangle kept behind the packet bytes. Constructors write the tags, colours and depths once,
// and setters patch single words in place. The two sprite classes recompute their corner positions
// at each draw from the rectangle and the DMA packet's offsets, then append the bytes. The quad is
// only built and patched here; its draw is func_002A66D0, which reads the same offsets, so a
// layout change has to be made in both places.
GUEST_DECLARE_EU(func_002AD4B0);
GUEST_DECLARE_EU(func_002AD460);
GUEST_DECLARE_EU(func_002AEB60);

namespace {
// Clears bits 47 to 57, the 11 bits sprite_field reads, and keeps the rest of the doubleword.
constexpr u64 sprite_prim_mask = 0xFC007FFFFFFFFFFFull;

u32 sprite_rgba(GuestContext* ctx, u32 colour) { return ld<u32>(ctx, colour); }  // r, g, b, a bytes in order

// The colour argument is a guest address, not a value. Colour and the float 1.0 fill one
// doubleword, which lets the quad copy both to its other corners at once.
void sprite_colour(GuestContext* ctx, u32 o, u32 at, u32 colour) {
    st<u32>(ctx, o + at, sprite_rgba(ctx, colour));
    st_f(ctx, o + at + 4, 1.0f);
}
// The depth is the upper half of the corner doubleword at this offset; the lower half holds X and
// Y and is left alone.
void sprite_depth(GuestContext* ctx, u32 o, u32 at, u32 depth) { st<u32>(ctx, o + at + 4, depth); }
void sprite_rect(GuestContext* ctx, u32 o, u32 at, u32 r) {
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, o + at + 4 * i, ld<u32>(ctx, r + 4 * i));  // no poll: four words
}
// Packs v above u after shifting both: u 2, v 3 and s 4 give 0x00300020. Nothing is masked, so the
// shifted u has to stay within 0 to 0xFFFF to leave v's bits alone.
u64 sprite_uv(u32 u, u32 v, u32 s) {
    return (u64)(s64)(s32)(u << s) | ((u64)(s64)(s32)(v << s) << 16);
}
u32 sprite_field(GuestContext* ctx, u32 o) { return (u32)(ld<u64>(ctx, o + 16) >> 47) & 0x7FF; }
// The new field is cut to 11 bits so that the complemented masks of the clearing setters cannot
// spill into neighbouring bits.
void sprite_set_field(GuestContext* ctx, u32 o, u32 field) {
    st<u64>(ctx, o + 16, (ld<u64>(ctx, o + 16) & sprite_prim_mask) | ((u64)(field & 0x7FF) << 47));
}
// Fills the 48 bytes from o + 16 to o + 63. The first tag carries the field that sprite_set_field
// patches; corner data starts at o + 64.
void sprite_head(GuestContext* ctx, u32 o, u64 tag1, u64 tag2) {
    st<u64>(ctx, o + 16, tag1);
    st<u64>(ctx, o + 24, 0xE);
    st<u64>(ctx, o + 32, 5);
    st<u64>(ctx, o + 40, 8);
    st<u64>(ctx, o + 48, tag2);
    st<u64>(ctx, o + 56, 0x513);
}

// The corners of a sprite: 16-bit X and Y from the rectangle, shifted, with the draw packet's
// offsets; the depth halves stay.
void sprite_corners(GuestContext* ctx, u32 o, u32 p, u32 rect, u32 c0, u32 c1) {
    u32 s = ld<u32>(ctx, o + 4) & 31;
    u32 ox = ld<u32>(ctx, p + 288), oy = ld<u32>(ctx, p + 292);
    // Sums wrap at 16 bits. With s 4, an offset of 28672 and x 10, x0 is 28672 + 160 = 28832.
    u32 x0 = (ox + (ld<u32>(ctx, o + rect) << s)) & 0xFFFF, y0 = (oy + (ld<u32>(ctx, o + rect + 4) << s)) & 0xFFFF;
    st<u32>(ctx, o + c0, x0 | (y0 << 16));
    // The far corner starts from x0 and y0, which already include the offsets, so these are not
    // added again. A width of 20 in the same example gives 28832 + 320 = 29152.
    u32 x1 = (x0 + (ld<u32>(ctx, o + rect + 8) << s)) & 0xFFFF, y1 = (y0 + (ld<u32>(ctx, o + rect + 12) << s)) & 0xFFFF;
    st<u32>(ctx, o + c1, x1 | (y1 << 16));
}

// The two words a class stores at o + 8 and o + 12; its constructor and destructor write the same
// pair.
struct SpriteClass {
    u32 vt8, vt12;
};
constexpr SpriteClass k_quad = {0x004DA9E0, 0x004DA9F4};
constexpr SpriteClass k_textured = {0x004DAA20, 0x004DAA34};
constexpr SpriteClass k_flat = {0x004DAA60, 0x004DAA74};

// The class words are written after the base constructor so that they are the ones left in place.
void sprite_base(GuestContext* ctx, u32 o, const SpriteClass& c, u32 self) {
    call(ctx, func_002AD4B0, self, o);
    st<u32>(ctx, o + 8, c.vt8);
    st<u32>(ctx, o + 12, c.vt12);
}
// Puts the class's own words back before the base destructor runs. The base gets flag 0, and the
// caller's flag decides afterwards whether the block is freed; a null object is returned
// untouched.
void sprite_destroy(GuestContext* ctx, const SpriteClass& c, u32 self) {
    u32 o = arg<0>(ctx), flag = arg<1>(ctx);
    if (o != 0) {
        st<u32>(ctx, o + 8, c.vt8);
        st<u32>(ctx, o + 12, c.vt12);
        call(ctx, func_002AD460, self, o, 0u);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}
}  // namespace

// ---- TexturedQuadPacket ------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002A6D20, 0x230, func_002A6D20) {
    // Each corner takes 24 bytes from o + 64: texture coordinates, colour, then position with
    // depth. The X and Y halves are not set here; func_002A66D0 computes them at draw time.
    u32 o = arg<0>(ctx), rect = arg<1>(ctx), pos = arg<2>(ctx), attached = arg<3>(ctx), colour = arg<4>(ctx);
    u32 depth = arg<5>(ctx);
    sprite_base(ctx, o, k_quad, self);
    sprite_head(ctx, o, 0x108A400000000001ull, 0x3400000000008004ull);
    st<u64>(ctx, o + 160, ld<u64>(ctx, rect));
    st<u64>(ctx, o + 168, ld<u64>(ctx, rect + 8));
    st_vec(ctx, o + 176, ld_vec(ctx, pos));
    // The vector copy also wrote o + 188, so the fourth component is forced back to 1.0
    // afterwards.
    st_f(ctx, o + 188, 1.0f);
    st<u32>(ctx, o + 196, attached);
    for (u32 i = 0; i < 4; ++i) {  // no poll: four corners
        st<u64>(ctx, o + 64 + 24 * i, 0);
        sprite_depth(ctx, o, 80 + 24 * i, depth);
    }
    sprite_colour(ctx, o, 72, colour);
    // Copies the finished first colour doubleword, so this must follow sprite_colour.
    for (u32 i = 1; i < 4; ++i) st<u64>(ctx, o + 72 + 24 * i, ld<u64>(ctx, o + 72));  // no poll: three corners
    st_f(ctx, o + 192, 0.0f);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A6CB0, 0x70, func_002A6CB0) { sprite_destroy(ctx, k_quad, self); }

GUEST_FUNCTION_EU(0x002A6A10, 0x50, func_002A6A10) {
    sprite_set_field(ctx, arg<0>(ctx), sprite_field(ctx, arg<0>(ctx)) & ~arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x002A6A60, 0x50, func_002A6A60) {
    sprite_set_field(ctx, arg<0>(ctx), sprite_field(ctx, arg<0>(ctx)) | arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x002A6AB0, 0x20, func_002A6AB0) { ret(ctx, sprite_field(ctx, arg<0>(ctx))); }
// Sets the quad's width and height, which the draw halves to place corners on both sides of the
// centre.
GUEST_FUNCTION_EU(0x002A6AD0, 0x10, func_002A6AD0) {
    st<u32>(ctx, arg<0>(ctx) + 168, arg<1>(ctx));
    st<u32>(ctx, arg<0>(ctx) + 172, arg<2>(ctx));
}
// Sets the quad's centre, unlike the x and y of the sprites, which name their first corner.
GUEST_FUNCTION_EU(0x002A6AE0, 0x10, func_002A6AE0) {
    st<u32>(ctx, arg<0>(ctx) + 160, arg<1>(ctx));
    st<u32>(ctx, arg<0>(ctx) + 164, arg<2>(ctx));
}
GUEST_FUNCTION_EU(0x002A6AF0, 0xA0, func_002A6AF0) {
    const u32 at[4] = {152, 128, 104, 80};
    for (u32 a : at) sprite_depth(ctx, arg<0>(ctx), a, arg<1>(ctx));  // no poll: four corners
}
GUEST_FUNCTION_EU(0x002A6B90, 0x90, func_002A6B90) {
    u32 o = arg<0>(ctx);
    sprite_colour(ctx, o, 72, arg<1>(ctx));
    for (u32 i = 1; i < 4; ++i) st<u64>(ctx, o + 72 + 24 * i, ld<u64>(ctx, o + 72));  // no poll: three corners
}
// Texture rectangle: the quad's corners in triangle-strip order.
GUEST_FUNCTION_EU(0x002A6C20, 0x60, func_002A6C20) {
    u32 o = arg<0>(ctx), r = arg<1>(ctx);
    u32 s = ld<u32>(ctx, o + 4) & 31;
    u32 u = ld<u32>(ctx, r), v = ld<u32>(ctx, r + 4), w = ld<u32>(ctx, r + 8), h = ld<u32>(ctx, r + 12);
    // The order matches the corners func_002A66D0 builds. With u and v 0, w 64, h 32 and s 4, the
    // four words are 0, 0x400, 0x2000000 and 0x2000400.
    st<u64>(ctx, o + 64, sprite_uv(u, v, s));
    st<u64>(ctx, o + 88, sprite_uv(u + w, v, s));
    st<u64>(ctx, o + 112, sprite_uv(u, v + h, s));
    st<u64>(ctx, o + 136, sprite_uv(u + w, v + h, s));
}
GUEST_FUNCTION_EU(0x002A6C80, 0x20, func_002A6C80) {
    u32 o = arg<0>(ctx);
    st_vec(ctx, o + 176, ld_vec(ctx, arg<1>(ctx)));
    st_f(ctx, o + 188, 1.0f);
}
// The rotation about z, read at the next draw.
GUEST_FUNCTION_EU(0x002A6CA0, 0x10, func_002A6CA0) { st_f(ctx, arg<0>(ctx) + 192, arg_f<0>(ctx)); }

// ---- TexturedSpritePacket ------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002A7300, 0x1B0, func_002A7300) {
    // The packet bytes end at o + 111. The attached object at o + 112 and the rectangle at o + 128
    // lie behind them and are never appended.
    u32 o = arg<0>(ctx), rect = arg<1>(ctx), attached = arg<2>(ctx), colour = arg<3>(ctx), depth = arg<4>(ctx);
    sprite_base(ctx, o, k_textured, self);
    sprite_head(ctx, o, 0x108B400000000001ull, 0x3400000000008002ull);
    sprite_rect(ctx, o, 128, rect);
    st<u32>(ctx, o + 112, attached);
    st<u64>(ctx, o + 64, 0);
    st<u64>(ctx, o + 88, 0);
    sprite_colour(ctx, o, 96, colour);
    sprite_depth(ctx, o, 80, depth);
    sprite_depth(ctx, o, 104, depth);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A7290, 0x70, func_002A7290) { sprite_destroy(ctx, k_textured, self); }
GUEST_FUNCTION_EU(0x002A7080, 0x10, func_002A7080) {
    st<u32>(ctx, arg<0>(ctx) + 136, arg<1>(ctx));
    st<u32>(ctx, arg<0>(ctx) + 140, arg<2>(ctx));
}
GUEST_FUNCTION_EU(0x002A7090, 0x10, func_002A7090) {
    st<u32>(ctx, arg<0>(ctx) + 128, arg<1>(ctx));
    st<u32>(ctx, arg<0>(ctx) + 132, arg<2>(ctx));
}
GUEST_FUNCTION_EU(0x002A70A0, 0x50, func_002A70A0) {
    sprite_set_field(ctx, arg<0>(ctx), sprite_field(ctx, arg<0>(ctx)) & ~arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x002A70F0, 0x50, func_002A70F0) {
    sprite_set_field(ctx, arg<0>(ctx), sprite_field(ctx, arg<0>(ctx)) | arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x002A7140, 0x20, func_002A7140) { ret(ctx, sprite_field(ctx, arg<0>(ctx))); }
// Both corners must carry the same depth; sprite_corners keeps these halves when it rewrites X and
// Y.
GUEST_FUNCTION_EU(0x002A7160, 0x60, func_002A7160) {
    sprite_depth(ctx, arg<0>(ctx), 104, arg<1>(ctx));
    sprite_depth(ctx, arg<0>(ctx), 80, arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x002A71C0, 0x80, func_002A71C0) { sprite_colour(ctx, arg<0>(ctx), 96, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x002A7240, 0x50, func_002A7240) {
    u32 o = arg<0>(ctx), r = arg<1>(ctx);
    u32 s = ld<u32>(ctx, o + 4) & 31;
    u32 u = ld<u32>(ctx, r), v = ld<u32>(ctx, r + 4), w = ld<u32>(ctx, r + 8), h = ld<u32>(ctx, r + 12);
    // Two opposite corners are enough for a sprite: the first takes (u, v), the second (u + w, v +
    // h).
    st<u64>(ctx, o + 64, sprite_uv(u, v, s));
    st<u64>(ctx, o + 88, sprite_uv(u + w, v + h, s));
}

GUEST_FUNCTION_EU(0x002A6F50, 0x130, func_002A6F50) {
    u32 o = arg<0>(ctx), p = arg<1>(ctx);
    u32 attached = ld<u32>(ctx, o + 112);
    // The attached object, if there is one, is called with p before this packet is appended to it.
    if (attached != 0) vcall(ctx, attached, 20, 32, self, p);
    sprite_corners(ctx, o, p, 128, 80, 104);
    // Appends 96 bytes, which is the 6 units of 16 bytes in the low bits of the last argument; the
    // two have to change together.
    call(ctx, func_002AEB60, self, p, o + 16, 96, 0x13000000u, 0x50000006u);
}

// ---- FlatSpritePacket -------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002A7760, 0x170, func_002A7760) {
    // Uses a single tag, so the layout is shorter: the attribute word at o + 32, corners at o + 40
    // and o + 56 with the colour between them, and the rectangle at o + 64.
    u32 o = arg<0>(ctx), rect = arg<1>(ctx), colour = arg<2>(ctx), depth = arg<3>(ctx);
    sprite_base(ctx, o, k_flat, self);
    st<u64>(ctx, o + 16, 0x4400000000008001ull);
    st<u64>(ctx, o + 24, 0x5150);
    sprite_rect(ctx, o, 64, rect);
    sprite_colour(ctx, o, 48, colour);
    sprite_depth(ctx, o, 40, depth);
    sprite_depth(ctx, o, 56, depth);
    st<u64>(ctx, o + 32, 6);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A76F0, 0x70, func_002A76F0) { sprite_destroy(ctx, k_flat, self); }
GUEST_FUNCTION_EU(0x002A75A0, 0x20, func_002A75A0) {
    u32 o = arg<0>(ctx);
    // The attributes are a whole doubleword here, not a tag field. The inverted mask is
    // sign-extended, so the upper 32 bits survive as long as bit 31 of the argument is clear.
    st<u64>(ctx, o + 32, ld<u64>(ctx, o + 32) & (u64)(s64)(s32)~arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x002A75C0, 0x20, func_002A75C0) {
    u32 o = arg<0>(ctx);
    st<u64>(ctx, o + 32, ld<u64>(ctx, o + 32) | (u64)(s64)arg<1, s32>(ctx));
}
GUEST_FUNCTION_EU(0x002A75E0, 0x10, func_002A75E0) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 32)); }
GUEST_FUNCTION_EU(0x002A75F0, 0x10, func_002A75F0) {
    st<u32>(ctx, arg<0>(ctx) + 72, arg<1>(ctx));
    st<u32>(ctx, arg<0>(ctx) + 76, arg<2>(ctx));
}
GUEST_FUNCTION_EU(0x002A7600, 0x10, func_002A7600) {
    st<u32>(ctx, arg<0>(ctx) + 64, arg<1>(ctx));
    st<u32>(ctx, arg<0>(ctx) + 68, arg<2>(ctx));
}
GUEST_FUNCTION_EU(0x002A7610, 0x60, func_002A7610) {
    sprite_depth(ctx, arg<0>(ctx), 56, arg<1>(ctx));
    sprite_depth(ctx, arg<0>(ctx), 40, arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x002A7670, 0x80, func_002A7670) { sprite_colour(ctx, arg<0>(ctx), 48, arg<1>(ctx)); }

GUEST_FUNCTION_EU(0x002A74B0, 0xF0, func_002A74B0) {
    u32 o = arg<0>(ctx), p = arg<1>(ctx);
    // Rebuilds both corners at each draw, so rectangle setters need no recalculation of their own.
    sprite_corners(ctx, o, p, 64, 40, 56);
    call(ctx, func_002AEB60, self, p, o + 16, 48, 0x13000000u, 0x50000003u);
}

}  // namespace guest
