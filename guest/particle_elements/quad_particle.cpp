// The four-vertex textured quad: construction, colour, texture coordinates and default state.
#include "guest/particle_elements/particle_elements.h"

namespace guest {

namespace {
namespace Q = QuadParticle;

// Sets up the quad's state and fills its per-vertex colours, texture coordinates and auxiliary
// values. The constructor and two entry points share this reset, which leaves a 1 x 1 quad at the
// origin; corner positions are not written here, so a later build must turn centre and half sizes
// into vertices. The three texture entries reduce their arguments to four edges for quad_uvs.
void quad_reset(GuestContext* ctx, u32 obj) {
    st_f(ctx, obj + Q::centre, 0.0f);
    st_f(ctx, obj + Q::centre + 4, 0.0f);
    st_f(ctx, obj + Q::centre + 8, 0.0f);
    st_f(ctx, obj + Q::centre + 12, 1.0f);
    Q::half_width.set(ctx, obj, 0.5f);
    Q::half_height.set(ctx, obj, 0.5f);
}

// Vertices 0 top left, 1 top right, 2 bottom left, 3 bottom right.
void quad_uvs(GuestContext* ctx, u32 obj, f32 left, f32 top, f32 right, f32 bottom, u32 ra) {
    const f32 s[4] = {left, right, left, right}, t[4] = {top, top, bottom, bottom};
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        u32 e = call(ctx, func_002A2B50, ra, obj, i);
        st_f(ctx, e, s[i]);
        st_f(ctx, e + 4, t[i]);
    }
}

// Texel numbers count on a 256-texel scale, so 64 gives 0.25.
f32 quad_texel(s32 v) { return fdiv(cvt_s_w(v), 256.0f); }

}  // namespace

GUEST_FUNCTION2(0x001918C0, 0x90, 0x00192800, 0x90, func_001918C0) {
    u32 obj = arg<0>(ctx);
    call(ctx, func_00193580, self, obj);
    // Set before the two table calls, so that these go through the quad's own table even while a
    // derived object is being constructed.
    element_set_tables(ctx, obj, eu_data(ctx, Q::table, "quad particle constructor: its class tables"));
    quad_reset(ctx, obj);
    Q::flag.set(ctx, obj, 0);
    vcall(ctx, obj, 0, 56, self, obj);
    vcall(ctx, obj, 0, 28, self, 4u);
    ret(ctx, obj);
}

GUEST_FUNCTION_EU(0x00190C20, 0x6D0, func_00190C20) {
    u32 obj = arg<0>(ctx), c = arg<1>(ctx);
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        // All four vertices get the same word. Channels are not clamped: 1.0 gives 255, but 1.01
        // gives 257, which wraps to 1.
        u32 word = element_colour_word(ctx, c);
        st<u32>(ctx, call(ctx, func_002A2B20, self, obj, i), word);
    }
}

GUEST_FUNCTION_EU(0x001912F0, 0x120, func_001912F0) {
    f32 s = arg_f<0>(ctx), t = arg_f<1>(ctx), ds = arg_f<2>(ctx), dt = arg_f<3>(ctx);
    quad_uvs(ctx, arg<0>(ctx), s, t, fadd(s, ds), fadd(t, dt), self);
}

// t measured from the bottom of the texture.
GUEST_FUNCTION_EU(0x00191410, 0x170, func_00191410) {
    // With v = 0 and h = 64, top is 1 - 1/256 and bottom is 1 - 63/256, so the top edge has the
    // larger t.
    s32 u = arg<1, s32>(ctx), v = arg<2, s32>(ctx), w = arg<3, s32>(ctx), h = arg<4, s32>(ctx);
    quad_uvs(ctx, arg<0>(ctx), quad_texel(u + 1), fsub(1.0f, quad_texel(v + 1)), quad_texel(u + w - 1),
             fsub(1.0f, quad_texel(v + h - 1)), self);
}

// One texel inside each edge; a one-texel rectangle crosses over and samples mirrored.
GUEST_FUNCTION_EU(0x00191580, 0x160, func_00191580) {
    // u = 10 with w = 1 gives left 11/256 and right 10/256; with w = 2 both are 11/256.
    s32 u = arg<1, s32>(ctx), v = arg<2, s32>(ctx), w = arg<3, s32>(ctx), h = arg<4, s32>(ctx);
    quad_uvs(ctx, arg<0>(ctx), quad_texel(u + 1), quad_texel(v + 1), quad_texel(u + w - 1), quad_texel(v + h - 1), self);
}

GUEST_FUNCTION_EU(0x001916E0, 0x40, func_001916E0) { quad_reset(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x0018E280, 0x40, func_0018E280) { quad_reset(ctx, arg<0>(ctx)); }

GUEST_FUNCTION_EU(0x0018E1C0, 0x20, func_0018E1C0) {
    // Takes full sizes, so 4 x 6 is stored as 2 and 3. The sign is kept, and func_00190A60 relies
    // on it to choose its corner order.
    Q::half_width.set(ctx, arg<0>(ctx), fmul(0.5f, arg_f<0>(ctx)));
    Q::half_height.set(ctx, arg<0>(ctx), fmul(0.5f, arg_f<1>(ctx)));
}

GUEST_FUNCTION_EU(0x0018E260, 0x10, func_0018E260) {
    // Copies all 16 bytes, so the source's w replaces the 1.0 set by the reset.
    st128(ctx, arg<0>(ctx) + Q::centre, ld128(ctx, arg<1>(ctx)));
}

GUEST_FUNCTION_EU(0x00191720, 0x100, func_00191720) {
    u32 obj = arg<0>(ctx);
    Frame f(ctx, 0x20);
    vcall(ctx, obj, 0, 12, self, 0x58u);
    // The colour lives in this frame, so its address is good only until the function returns.
    u32 colour = f.at(0);
    st_f(ctx, colour, 1.0f);
    st_f(ctx, colour + 4, 1.0f);
    st_f(ctx, colour + 8, 1.0f);
    st_f(ctx, colour + 12, 0.5f);
    vcall(ctx, obj, 0, 88, self, colour);
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        u32 e = call(ctx, func_002A2B00, self, obj, i);
        st<u16>(ctx, e, 0);
        st<u16>(ctx, e + 2, 0);
        st<u16>(ctx, e + 4, 0);
        // Only vertices 0 and 1 get 0x8000; in a strip, these two complete no triangle.
        st<u16>(ctx, e + 6, i < 2 ? 0x8000 : 0);
    }
}

}  // namespace guest
