// The collection screen's quad sprite: one textured quad whose corners follow an offset, size,
// anchor, flips and scale, coloured uniformly or corner by corner, before its keyframe update.
#include "guest/scene_setup/scene_setup.h"

namespace guest {

GUEST_DECLARE2(func_0014BE80, 0x0014BE80, 0x0014C080);  // keyframe update
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // alpha
GUEST_DECLARE2(func_00162CE0, 0x00162CE0, 0x001638E0);  // blue
GUEST_DECLARE2(func_00162CF0, 0x00162CF0, 0x001638F0);  // green
GUEST_DECLARE2(func_00162D00, 0x00162D00, 0x00163900);  // colour red
GUEST_DECLARE_EU(func_002AD150);  // Vector4 multiply in place

namespace {
namespace QuadSprite {
// x and y are results: func_002D23B0 overwrites them with base plus offset whenever it gets past
// its first test, so a value stored here by hand does not last.
constexpr Field<f32, 32> x;
constexpr Field<f32, 36> y;
constexpr Field<u32, 160> vertices;
constexpr Field<u32, 164> colours;
// Bounds the uniform colouring only; positions and per-corner colours are written for four
// vertices whatever it holds.
constexpr Field<u16, 168> vertex_count;
constexpr Field<f32, 196> offset_x;
constexpr Field<f32, 200> offset_y;
constexpr Field<f32, 204> depth_offset;
constexpr Field<f32, 208> width;
constexpr Field<f32, 212> height;
constexpr u32 colour = 216;  // red, green, blue, alpha
constexpr Field<f32, 232> anchor_x;
constexpr Field<f32, 236> anchor_y;
constexpr Field<f32, 240> depth;
constexpr Field<f32, 244> scale_x;
constexpr Field<f32, 248> scale_y;
constexpr u32 factors = 252;  // red, green, blue, alpha
constexpr Field<u32, 268> flags;
constexpr Field<f32, 272> base_x;
constexpr Field<f32, 276> base_y;
// Address of four 16-byte factor sets, read only when per_corner is set.
constexpr Field<u32, 280> corner_factors;
constexpr u32 flip_x = 0x1, flip_y = 0x2, per_corner = 0x100;
}  // namespace QuadSprite
}  // namespace

GUEST_FUNCTION_EU(0x002D23B0, 0x2E0, func_002D23B0) {
    u32 q = arg<0>(ctx);
    // A nonzero answer ends the call before anything is written, and the keyframe update at the
    // end is skipped too.
    if (vcall(ctx, ld<u32>(ctx, q + 12), 16, 32, self) != 0) return;
    QuadSprite::x.set(ctx, q, fadd(QuadSprite::base_x.get(ctx, q), QuadSprite::offset_x.get(ctx, q)));
    QuadSprite::y.set(ctx, q, fadd(QuadSprite::base_y.get(ctx, q), QuadSprite::offset_y.get(ctx, q)));
    // Corners are relative to the base point. With anchor_x 10, base_x 4 and width 20, x0 is 6 and
    // x1 is 26.
    f32 ax = fsub(QuadSprite::anchor_x.get(ctx, q), QuadSprite::base_x.get(ctx, q));
    f32 ay = fsub(QuadSprite::anchor_y.get(ctx, q), QuadSprite::base_y.get(ctx, q));
    f32 w = QuadSprite::width.get(ctx, q), h = QuadSprite::height.get(ctx, q);
    u32 flags = QuadSprite::flags.get(ctx, q);
    f32 x0 = ax, x1 = fadd(ax, w), y0 = ay, y1 = fadd(ay, h);
    // A flip exchanges the two edges, so the quad covers the same area while its vertices trade
    // sides.
    if (flags & QuadSprite::flip_x) {
        x0 = x1;
        x1 = ax;
    }
    if (flags & QuadSprite::flip_y) {
        y0 = y1;
        y1 = ay;
    }
    // Scaling multiplies the relative corners, so the quad grows about the base point: 6 and 26 at
    // scale 2 become 12 and 52.
    f32 sx = QuadSprite::scale_x.get(ctx, q), sy = QuadSprite::scale_y.get(ctx, q);
    x0 = fmul(x0, sx);
    x1 = fmul(x1, sx);
    y0 = fmul(y0, sy);
    y1 = fmul(y1, sy);
    u32 v = QuadSprite::vertices.get(ctx, q);
    // Two floats per vertex, in the order (x0, y0), (x0, y1), (x1, y0), (x1, y1); the per-corner
    // factor sets follow the same order.
    const f32 corners[8] = {x0, y0, x0, y1, x1, y0, x1, y1};
    for (u32 i = 0; i < 8; ++i) {  // no poll: four vertices
        st_f(ctx, v + 4 * i, corners[i]);
    }
    call(ctx, func_0014E7A0, self, q, fadd(QuadSprite::depth.get(ctx, q), QuadSprite::depth_offset.get(ctx, q)));
    u32 colours = QuadSprite::colours.get(ctx, q);
    if (flags & QuadSprite::per_corner) {
        u32 factors = QuadSprite::corner_factors.get(ctx, q);
        for (u32 i = 0; i < 4; ++i) {
            poll(ctx);
            // The sprite's colour is copied afresh before the multiply in place, so factors do not
            // build up from one update to the next.
            for (u32 k = 0; k < 4; ++k) {  // no poll: four components
                st_f(ctx, colours + 16 * i + 4 * k, ld_f(ctx, q + QuadSprite::colour + 4 * k));
            }
            call(ctx, func_002AD150, self, colours + 16 * i, factors + 16 * i);
        }
    } else {
        // The setters must stay in red, green, blue, alpha order, because k also picks the
        // component at factors and colour.
        const GuestFunction setters[4] = {func_00162D00, func_00162CF0, func_00162CE0, func_00162CD0};
        u32 n = QuadSprite::vertex_count.get(ctx, q);
        for (u32 k = 0; k < 4; ++k) {
            poll(ctx);
            // One product serves all n vertices: colour 0.5 with factor 0.5 stores 0.25.
            f32 value = fmul(ld_f(ctx, q + QuadSprite::factors + 4 * k), ld_f(ctx, q + QuadSprite::colour + 4 * k));
            for (u32 i = 0; i < n; ++i) {
                poll(ctx);
                call(ctx, setters[k], self, colours + 16 * i, value);
            }
        }
    }
    // Runs last, once the position, corners, depth and colours are in place.
    call(ctx, func_0014BE80, self, q);
}

}  // namespace guest
