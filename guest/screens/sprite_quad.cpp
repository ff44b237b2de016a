// The textured quad of a scene picture: its four vertices from the anchor point, size,
// texel rectangle and colour; the anchor change that keeps the rectangle in place; its
// destructor and the entries of its RootObject part.
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE(func_001004B0);     // game heap: free
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // an element's depth
GUEST_DECLARE2(func_00162D00, 0x00162D00, 0x00163900);  // ColourRGBA red, green, blue, alpha
GUEST_DECLARE2(func_00162CF0, 0x00162CF0, 0x001638F0);
GUEST_DECLARE2(func_00162CE0, 0x00162CE0, 0x001638E0);
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);
GUEST_DECLARE2(func_0014BE80, 0x0014BE80, 0x0014C080);  // the element's draw packet
GUEST_DECLARE2(func_0014C530, 0x0014C530, 0x0014C740);  // PolygonElement destructor
GUEST_DECLARE2(func_0014BBB0, 0x0014BBB0, 0x0014BDB0);
GUEST_DECLARE2(func_0014BC10, 0x0014BC10, 0x0014BE10);
GUEST_DECLARE2(func_0014C350, 0x0014C350, 0x0014C560);
GUEST_DECLARE_EU(func_001A9B90);

namespace {
constexpr u32 quad_rebuild_table = 0x00495980, quad_to_centre_table = 0x004959E0, quad_from_centre_table = 0x004959B0;
constexpr u32 quad_anchor_count = 9;

// The anchor points: where the stored point sits on the rectangle, as the sign of the half size
// that leads from it to the centre (y grows downwards).
struct QuadAnchor {
    s8 dx, dy;
};
constexpr QuadAnchor quad_anchors[quad_anchor_count] = {
    {0, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0},
};  // centre, top-left, top, top-right, right, bottom-right, bottom, bottom-left, left

f32 quad_half_step(f32 v, f32 size, s8 sign) {
    if (sign == 0) return v;
    f32 half = fmul(size, 0.5f);
    return sign > 0 ? fadd(v, half) : fsub(v, half);
}

// An edge pair from the anchor's side: the near edge at 0 and the far one at the size, or the
// halves about a centred point.
void quad_edges(f32 size, s8 sign, f32& lo, f32& hi) {
    if (sign > 0) lo = 0.0f, hi = size;
    else if (sign < 0) lo = fneg(size), hi = 0.0f;
    else lo = fneg(fmul(size, 0.5f)), hi = fmul(size, 0.5f);
}
}  // namespace

// The corner bodies stand inside the rebuild; the anchor table reaches them. The bottom and
// bottom-left anchors have none.
GUEST_FUNCTION_EU(0x001A9D20, 0x350, func_001A9D20) {
    static constexpr u32 bodies[7] = {0x48, 0x9c, 0xd0, 0x120, 0x158, 0x1ac, 0x1e8};
    static constexpr u8 body_anchor[7] = {0, 1, 2, 3, 4, 5, 8};
    static bool logged;
    if (entry != 0) fatal(ctx, "quad rebuild entered at its corner body %08X", entry);
    u32 q = arg<0>(ctx);
    u32 anchor = SpriteQuad::anchor.get(ctx, q);
    // An anchor outside the table has no corner offsets: the quad stays as it was.
    if (anchor >= quad_anchor_count) return;
    s32 body = screens_switch_case(ld<u32>(ctx, quad_rebuild_table + 4 * anchor), self, bodies, 7, "quad rebuild", logged);
    if (body < 0) return;
    const QuadAnchor& a = quad_anchors[body_anchor[body]];
    f32 left, right, top, bottom;
    quad_edges(SpriteQuad::w.get(ctx, q), a.dx, left, right);
    quad_edges(SpriteQuad::h.get(ctx, q), a.dy, top, bottom);
    SpriteQuad::pos_x.set(ctx, q, SpriteQuad::x.get(ctx, q));
    SpriteQuad::pos_y.set(ctx, q, SpriteQuad::y.get(ctx, q));
    call(ctx, func_0014E7A0, self, q, SpriteQuad::depth.get(ctx, q));
    u32 pos = SpriteQuad::positions.get(ctx, q), uv = SpriteQuad::uvs.get(ctx, q), col = SpriteQuad::colours.get(ctx, q);
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st_f(ctx, pos + 8 * i, (i & 1) ? right : left);
        st_f(ctx, pos + 8 * i + 4, i < 2 ? top : bottom);
        st_f(ctx, uv + 8 * i, (i & 1) ? SpriteQuad::u1.get(ctx, q) : SpriteQuad::u0.get(ctx, q));
        st_f(ctx, uv + 8 * i + 4, i < 2 ? SpriteQuad::v0.get(ctx, q) : SpriteQuad::v1.get(ctx, q));
        u32 c = col + 16 * i;
        call(ctx, func_00162D00, self, c, ld_f(ctx, q + SpriteQuad::rgba));
        call(ctx, func_00162CF0, self, c, ld_f(ctx, q + SpriteQuad::rgba + 4));
        call(ctx, func_00162CE0, self, c, ld_f(ctx, q + SpriteQuad::rgba + 8));
        call(ctx, func_00162CD0, self, c, ld_f(ctx, q + SpriteQuad::rgba + 12));
    }
    SpriteQuad::element_angle.set(ctx, q, SpriteQuad::angle.get(ctx, q));
    call(ctx, func_0014BE80, self, q);
}
GUEST_ENTRY_EU(0x001A9D68, func_001A9D20);
GUEST_ENTRY_EU(0x001A9DBC, func_001A9D20);
GUEST_ENTRY_EU(0x001A9DF0, func_001A9D20);
GUEST_ENTRY_EU(0x001A9E40, func_001A9D20);
GUEST_ENTRY_EU(0x001A9E78, func_001A9D20);
GUEST_ENTRY_EU(0x001A9ECC, func_001A9D20);
GUEST_ENTRY_EU(0x001A9F08, func_001A9D20);

// The centre bodies and the point bodies stand inside the anchor change; the two anchor tables
// reach them.
GUEST_FUNCTION_EU(0x001AA070, 0x350, func_001AA070) {
    static constexpr u32 to_centre[quad_anchor_count] = {0x34, 0x40, 0x74, 0x9c, 0xd0, 0xf8, 0x12c, 0x154, 0x188};
    static constexpr u32 from_centre[quad_anchor_count] = {0x1d4, 0x1e0, 0x214, 0x238, 0x26c, 0x294, 0x2c8, 0x2ec, 0x320};
    static bool logged_to, logged_from;
    if (entry != 0) fatal(ctx, "quad anchor change entered at its body %08X", entry);
    u32 q = arg<0>(ctx), next = arg<1>(ctx);
    u32 was = SpriteQuad::anchor.get(ctx, q);
    if (was == next) return;
    f32 w = SpriteQuad::w.get(ctx, q), h = SpriteQuad::h.get(ctx, q);
    f32 cx = 0.0f, cy = 0.0f;
    bool centred = false;
    if (was < quad_anchor_count) {
        s32 b = screens_switch_case(ld<u32>(ctx, quad_to_centre_table + 4 * was), self, to_centre, quad_anchor_count, "quad anchor change", logged_to);
        if (b >= 0) {
            cx = quad_half_step(SpriteQuad::x.get(ctx, q), w, quad_anchors[b].dx);
            cy = quad_half_step(SpriteQuad::y.get(ctx, q), h, quad_anchors[b].dy);
            centred = true;
        }
    }
    SpriteQuad::anchor.set(ctx, q, next);
    // Without a centre from the old anchor the point stays where it is.
    if (next >= quad_anchor_count || !centred) return;
    s32 b = screens_switch_case(ld<u32>(ctx, quad_from_centre_table + 4 * next), self, from_centre, quad_anchor_count, "quad anchor change", logged_from);
    if (b < 0) return;
    SpriteQuad::x.set(ctx, q, quad_half_step(cx, w, (s8)-quad_anchors[b].dx));
    SpriteQuad::y.set(ctx, q, quad_half_step(cy, h, (s8)-quad_anchors[b].dy));
}
GUEST_ENTRY_EU(0x001AA0A4, func_001AA070);
GUEST_ENTRY_EU(0x001AA0B0, func_001AA070);
GUEST_ENTRY_EU(0x001AA0E4, func_001AA070);
GUEST_ENTRY_EU(0x001AA10C, func_001AA070);
GUEST_ENTRY_EU(0x001AA140, func_001AA070);
GUEST_ENTRY_EU(0x001AA168, func_001AA070);
GUEST_ENTRY_EU(0x001AA19C, func_001AA070);
GUEST_ENTRY_EU(0x001AA1C4, func_001AA070);
GUEST_ENTRY_EU(0x001AA1F8, func_001AA070);
GUEST_ENTRY_EU(0x001AA244, func_001AA070);
GUEST_ENTRY_EU(0x001AA250, func_001AA070);
GUEST_ENTRY_EU(0x001AA284, func_001AA070);
GUEST_ENTRY_EU(0x001AA2A8, func_001AA070);
GUEST_ENTRY_EU(0x001AA2DC, func_001AA070);
GUEST_ENTRY_EU(0x001AA304, func_001AA070);
GUEST_ENTRY_EU(0x001AA338, func_001AA070);
GUEST_ENTRY_EU(0x001AA35C, func_001AA070);
GUEST_ENTRY_EU(0x001AA390, func_001AA070);

GUEST_FUNCTION_EU(0x001A9B90, 0xB0, func_001A9B90) {
    u32 q = arg<0>(ctx), flags = arg<1>(ctx);
    if (q == 0) return ret(ctx, 0);
    u32 root = q + SpriteQuad::root_part;
    SpriteQuad::vtable.set(ctx, q, SpriteQuad::vt_main);
    st<u32>(ctx, root + 16, SpriteQuad::vt_root);
    st<u32>(ctx, root + 20, q + SpriteQuad::root_part - root);
    call(ctx, func_0014C530, self, q, 0u);
    if (flags != 0) {
        st<u32>(ctx, root + 16, RootObject::vt_root);
        vcall(ctx, root, 16, 12, self);
    }
    if ((s16)flags > 0) call(ctx, func_001004B0, self, q);
    ret(ctx, q);
}

namespace {
// The RootObject part's entries: the adjustment at +20 finds the quad.
KV_INLINE void quad_root_entry(GuestContext* ctx, GuestFunction fn) {
    u32 base = arg<0>(ctx);
    set_reg(ctx, A0, base + ld<u32>(ctx, base + 20) - SpriteQuad::root_part);
    jump(ctx, fn);
}
}  // namespace

GUEST_FUNCTION_EU(0x001AA4B0, 0x10, func_001AA4B0) { quad_root_entry(ctx, func_0014BBB0); }
GUEST_FUNCTION_EU(0x001AA4C0, 0x10, func_001AA4C0) { quad_root_entry(ctx, func_0014BC10); }
GUEST_FUNCTION_EU(0x001AA4D0, 0x10, func_001AA4D0) { quad_root_entry(ctx, func_0014C350); }
GUEST_FUNCTION_EU(0x001AA4E0, 0x10, func_001AA4E0) { quad_root_entry(ctx, func_001A9B90); }

}  // namespace guest
