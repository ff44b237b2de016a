// The strip elements' vertex updates: each vertex's offset turned by the element's angle, scaled
// and placed at the element's position, with its colour (and texture coordinates) into the float
// staging records of the element's packet; then TEXA from the first vertex's alpha and the
// pending PRIM bits.
#include "guest/element2d/element2d.h"

namespace guest {

namespace {
// The offset of vertex i turned by the angle (none at exactly 0.0, -0.0 included).
void strip_vertices_turned(GuestContext* ctx, u32 obj, u32 i, f32* x, f32* y, u32 self) {
    u32 o = StripElement::offsets.get(ctx, obj) + 8 * i;
    f32 ox = ld_f(ctx, o), oy = ld_f(ctx, o + 4), a = StripElement::angle.get(ctx, obj);
    if (a == 0.0f) {
        *x = ox;
        *y = oy;
        return;
    }
    call(ctx, sinf, self, a);
    f32 sa = ret_f_of(ctx);
    call(ctx, cosf, self, a);
    f32 ca = ret_f_of(ctx);
    *x = fsub(fmul(ox, ca), fmul(oy, sa));
    *y = fadd(fmul(ca, oy), fmul(ox, sa));
}

// X, Y, Z and the word 0 of vertex i at `record`.
void strip_vertices_position(GuestContext* ctx, u32 obj, u32 i, u32 record, u32 self) {
    f32 tx, ty;
    strip_vertices_turned(ctx, obj, i, &tx, &ty, self);
    f32 scale = StripElement::scale.get(ctx, obj);
    f32 x = fadd(Element2D::x.get(ctx, obj), fmul(tx, scale));
    f32 y = fadd(Element2D::y.get(ctx, obj), fmul(fmul(ty, scale), StripElement::y_factor.get(ctx, obj)));
    if (e2d_stretched(ctx, obj, self)) y = fmul(k_e2d_stretch, y);
    st_f(ctx, record, x);
    st_f(ctx, record + 4, y);
    st_f(ctx, record + 8, Element2D::depth.get(ctx, obj));
    st<u32>(ctx, record + 12, 0);
}

// Colour i at `record`, alpha always halved, red, green and blue halved for the textured strip.
void strip_vertices_colour(GuestContext* ctx, u32 obj, u32 i, u32 record, bool halve_rgb) {
    u32 c = StripElement::colours.get(ctx, obj) + ColourRGBA::size * i;
    f32 r = ColourRGBA::red.get(ctx, c), g = ColourRGBA::green.get(ctx, c), b = ColourRGBA::blue.get(ctx, c);
    if (halve_rgb) {
        r = fdiv(r, 2.0f);
        g = fdiv(g, 2.0f);
        b = fdiv(b, 2.0f);
    }
    st_f(ctx, record, r);
    st_f(ctx, record + 4, g);
    st_f(ctx, record + 8, b);
    st_f(ctx, record + 12, fdiv(ColourRGBA::alpha.get(ctx, c), 2.0f));
}

// TEXA from the first vertex's alpha (0 for a strip without vertices, whose colour array holds
// no record), then the pending PRIM bits through the packet's slots.
void strip_vertices_tail(GuestContext* ctx, u32 obj, u32 packet, u32 self) {
    u32 a = 0;
    if (StripElement::count.get(ctx, obj) != 0) {
        a = e2d_byte(ctx, ColourRGBA::alpha.get(ctx, StripElement::colours.get(ctx, obj)), 128.0f, self);
    }
    call(ctx, func_002B0F60, self, obj + Element2D::blend, a, 0u, a);
    u32 bits = Element2D::prim_clear.get(ctx, obj);
    if (bits != 0) {
        vcall(ctx, packet, 8, StripPacket::slot_clear_prim, self, bits);
        Element2D::prim_clear.set(ctx, obj, 0);
    }
    bits = Element2D::prim_set.get(ctx, obj);
    if (bits != 0) {
        vcall(ctx, packet, 8, StripPacket::slot_set_prim, self, bits);
        Element2D::prim_set.set(ctx, obj, 0);
    }
}

// The smallest power of two not below `size`, at least 2, doubled in 16 bits as the guest does.
f32 strip_vertices_extent(GuestContext* ctx, u32 size) {
    u16 v = 2;
    if (size >= 3) {
        for (u32 guard = 0; v < size; ++guard) {
            poll(ctx);
            // A texture is at most 1024 texels a side; 16-bit doubling of a larger one never ends.
            if (guard > 16) fatal(ctx, "texture size %u beyond the strip update's range", size);
            v = (u16)(v * 2);
        }
    }
    return cvt_s_w((s32)v);
}

void strip_vertices_textured(GuestContext* ctx, bool skip_without_staging, u32 self) {
    u32 obj = arg<0>(ctx), packet = StripElement::packet.get(ctx, obj);
    f32 w2 = 1.0f, h2 = 1.0f;
    u32 texture = TexturedStripElement::texture.get(ctx, obj);
    if (texture != 0) {
        TexturedStripPacket::texture_regs.set(ctx, packet, TextureImage::texture_regs.get(ctx, texture));
        w2 = strip_vertices_extent(ctx, TextureImage::width.get(ctx, texture));
        h2 = strip_vertices_extent(ctx, TextureImage::height.get(ctx, texture));
    }
    u32 r = TexturedStripPacket::staging.get(ctx, packet);
    if (!skip_without_staging || r != 0) {
        for (u32 i = 0; i < StripElement::count.get(ctx, obj); ++i, r += TexturedStripPacket::record) {
            poll(ctx);
            strip_vertices_position(ctx, obj, i, r, self);
            strip_vertices_colour(ctx, obj, i, r + 16, true);
            u32 uv = TexturedStripElement::coords.get(ctx, obj) + 8 * i;
            st_f(ctx, r + 32, fdiv(ld_f(ctx, uv), w2));
            st_f(ctx, r + 36, fdiv(ld_f(ctx, uv + 4), h2));
            st_f(ctx, r + 40, 1.0f);
            st_f(ctx, r + 44, 1.0f);
        }
    }
    strip_vertices_tail(ctx, obj, packet, self);
}
}  // namespace

GUEST_FUNCTION2(0x0014B430, 0x3A0, 0x0014B630, 0x3A0, func_0014B430) {
    u32 obj = arg<0>(ctx), packet = StripElement::packet.get(ctx, obj);
    u32 r = StripPacket::staging.get(ctx, packet);
    for (u32 i = 0; i < StripElement::count.get(ctx, obj); ++i, r += StripPacket::record) {
        poll(ctx);
        strip_vertices_position(ctx, obj, i, r, self);
        strip_vertices_colour(ctx, obj, i, r + 16, false);
    }
    strip_vertices_tail(ctx, obj, packet, self);
}

GUEST_FUNCTION_EU(0x0014BE80, 0x4D0, func_0014BE80) { strip_vertices_textured(ctx, false, self); }
// The Japanese variant leaves the vertices alone while the packet has no staging array.
GUEST_FUNCTION_JP(0x0014C080, 0x4E0, func_0014BE80) { strip_vertices_textured(ctx, true, self); }

GUEST_FUNCTION2(0x0014C760, 0xA0, 0x0014C970, 0xA0, func_0014C760) {
    u32 obj = arg<0>(ctx);
    f32 x, y;
    strip_vertices_turned(ctx, obj, arg<1>(ctx) & 0xFFFF, &x, &y, self);
    ret_f(ctx, fmul(fmul(y, StripElement::scale.get(ctx, obj)), StripElement::y_factor.get(ctx, obj)));
}

GUEST_FUNCTION2(0x0014C800, 0xA0, 0x0014CA10, 0xA0, func_0014C800) {
    u32 obj = arg<0>(ctx);
    f32 x, y;
    strip_vertices_turned(ctx, obj, arg<1>(ctx), &x, &y, self);
    ret_f(ctx, fmul(x, StripElement::scale.get(ctx, obj)));
}

}  // namespace guest
