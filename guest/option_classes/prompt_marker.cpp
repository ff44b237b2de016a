// The prompt marker: built from a texture as four mirrored quads, launched from a start to an end
// point, and animated in three phases (grow while spinning, fly while spinning, shrink).
#include "guest/option_classes/clash_panels.h"
#include "guest/root_object/clock_tree.h"

namespace guest {

GUEST_DECLARE(func_00100530);                           // array allocation
GUEST_DECLARE(func_00102580);                           // array construction
GUEST_DECLARE2(func_0014C680, 0x0014C680, 0x0014C890);                        // the 224-byte element's constructor
GUEST_DECLARE2(func_0014C530, 0x0014C530, 0x0014C740);  // its destructor
GUEST_DECLARE2(func_0014C3D0, 0x0014C3D0, 0x0014C5E0);                        // per-vertex arrays
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // normal alpha blending
GUEST_DECLARE2(func_0014E930, 0x0014E930, 0x0014EB40);                        // additive blending
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // element position
GUEST_DECLARE_EU(func_00352EC0);
GUEST_DECLARE_EU(func_00352EF0);
GUEST_DECLARE_EU(func_00352F20);
GUEST_DECLARE_EU(func_00352F60);

namespace {

using namespace PromptMarker;
// Byte offsets inside one quad element. Positions and texture coordinates take 8 bytes per vertex
// and colours 16; the vertex count is read as a u16.
constexpr u32 el_positions = 160, el_colours = 164, el_count = 168, el_angle = 172, el_scale = 176, el_texture = 188,
              el_uvs = 192;
// Three floats indexed by phase (grow, fly, shrink), with the spin period as the next float. They
// are in the same time unit as the draw step.
constexpr u32 durations = 0x004BB3F0, spin_period = 0x004BB3FC;
constexpr f32 two_pi = 6.28318548f;

// Does not test for a missing array, so callers check quads for zero first.
u32 quad(GuestContext* ctx, u32 m, u32 i) { return quads.get(ctx, m) + quad_size * i; }

// Each quad sits a quarter of the width and half the height on from the marker's position.
void place_quads(GuestContext* ctx, u32 m, u32 ra) {
    // All four quads get this same point; only their vertex offsets tell them apart. With
    // half_width 54 and half_height 38 it lies 13.5 and 19 from the marker's position.
    Frame f(ctx, 0x20);
    u32 v = f.at(0x10);
    st_f(ctx, v, fadd(ld_f(ctx, m + position), fdiv(half_width.get(ctx, m), 4.0f)));
    st_f(ctx, v + 4, fadd(ld_f(ctx, m + position + 4), fdiv(half_height.get(ctx, m), 2.0f)));
    st_f(ctx, v + 8, ld_f(ctx, m + position + 8));
    st_f(ctx, v + 12, 1.0f);
    for (u32 i = 0; i < quad_count; ++i) {
        poll(ctx);
        call(ctx, func_0014E770, ra, quad(ctx, m, i), v);
    }
}

// Changes the marker only; the quads follow when place_quads runs afterwards.
void set_position(GuestContext* ctx, u32 m, f32 x, f32 y, f32 z) {
    st_f(ctx, m + position, x);
    st_f(ctx, m + position + 4, y);
    st_f(ctx, m + position + 8, z);
    st_f(ctx, m + position + 12, 1.0f);
}

void set_scales(GuestContext* ctx, u32 m, f32 s) {
    for (u32 i = 0; i < quad_count; ++i) {
        poll(ctx);
        st_f(ctx, quad(ctx, m, i) + el_scale, s);
    }
}

void spin(GuestContext* ctx, u32 m, f32 s) {
    // Quad 0 holds the reference angle and the sum goes to all four, so they cannot drift apart.
    // The angle is not wrapped at a full turn.
    f32 a = fadd(ld_f(ctx, quad(ctx, m, 0) + el_angle), s);
    for (u32 i = 0; i < quad_count; ++i) {
        poll(ctx);
        st_f(ctx, quad(ctx, m, i) + el_angle, a);
    }
}

// Texture coordinates and positions of the four quads' vertices 0 to 3: one picture, each quad
// mirrored its own way.
constexpr f32 k_uv[4][4][2] = {{{1, 73}, {1, 111}, {55, 73}, {55, 111}},
                               {{1, 111}, {1, 73}, {55, 111}, {55, 73}},
                               {{55, 73}, {55, 111}, {1, 73}, {1, 111}},
                               {{55, 111}, {55, 73}, {1, 111}, {1, 73}}};
// The four 54 by 38 rectangles meet at (0, 0) and form a 108 by 76 picture, so sharing one
// position, angle and scale makes them turn and grow as one.
constexpr f32 k_xy[4][4][2] = {{{-54, -38}, {-54, 0}, {0, -38}, {0, 0}},
                               {{-54, 0}, {-54, 38}, {0, 0}, {0, 38}},
                               {{0, -38}, {0, 0}, {54, -38}, {54, 0}},
                               {{0, 0}, {0, 38}, {54, 0}, {54, 38}}};

}  // namespace

// $a0 the marker, $a1 the TextureImage.
GUEST_FUNCTION_EU(0x003529A0, 0x40, func_003529A0) {
    u32 m = arg<0>(ctx), texture = arg<1>(ctx);
    Frame f(ctx, 0x30);
    u32 colour = f.at(0x10);
    // Room for four 224-byte quads, 896 bytes, plus 16 more.
    u32 block = call(ctx, func_00100530, self, 912u);
    u32 first = block != 0 ? call(ctx, func_00102580, self, block, 0x0014C680u, 0x0014C530u, quad_size, quad_count) : 0;
    // Stored before the loops because quad() reads it back from the marker. A zero is stored too,
    // and it is what the launch, flag and step functions test.
    quads.set(ctx, m, first);
    if (first == 0) {
        log_line("guest", "prompt marker 0x%08X: no memory for its four quads; it stays idle", m);
    } else {
        for (u32 i = 0; i < quad_count; ++i) {
            poll(ctx);
            u32 q = quad(ctx, m, i);
            // Must come before the colour, texture coordinate and position writes, which go
            // through the array pointers held in the element.
            call(ctx, func_0014C3D0, self, q, 4u);
            call(ctx, func_0014E900, self, q);
            call(ctx, func_00352F60, self, colour, 1.0f, 1.0f, 1.0f, 1.0f);
            call(ctx, func_00352F20, self, q, colour);
        }
        for (u32 i = 0; i < quad_count; ++i) {
            poll(ctx);
            st<u32>(ctx, quad(ctx, m, i) + el_texture, texture);
        }
        for (u32 i = 0; i < quad_count; ++i) {
            poll(ctx);
            for (u32 v = 0; v < 4; ++v) call(ctx, func_00352EF0, self, quad(ctx, m, i), v, k_uv[i][v][0], k_uv[i][v][1]);  // no poll: four vertices
        }
        for (u32 i = 0; i < quad_count; ++i) {
            poll(ctx);
            for (u32 v = 0; v < 4; ++v) call(ctx, func_00352EC0, self, quad(ctx, m, i), v, k_xy[i][v][0], k_xy[i][v][1]);  // no poll: four vertices
        }
    }
    // Position and half sizes are set even without quads, and before place_quads, which reads
    // them.
    set_position(ctx, m, 0.0f, 0.0f, 0.0f);
    half_width.set(ctx, m, 54.0f);
    half_height.set(ctx, m, 38.0f);
    if (first != 0) {
        place_quads(ctx, m, self);
        for (u32 i = 0; i < quad_count; ++i) {
            poll(ctx);
            call(ctx, func_0014E930, self, quad(ctx, m, i));
        }
    }
    phase.set(ctx, m, idle);
}

// $a0 the marker, $a1 and $a2 the addresses of the start and end Vector4s.
GUEST_FUNCTION_EU(0x00352410, 0xB0, func_00352410) {
    u32 m = arg<0>(ctx), from = arg<1>(ctx), to = arg<2>(ctx);
    set_position(ctx, m, ld_f(ctx, from), ld_f(ctx, from + 4), ld_f(ctx, from + 8));
    // Without quads the rest of the launch still records its state, but the step function returns
    // early and nothing moves.
    if (quads.get(ctx, m) != 0) {
        place_quads(ctx, m, self);
        set_scales(ctx, m, 0.0f);
    }
    vcall(ctx, m, PromptMarker::vt_root.offset, 28, self, 0u);
    phase.set(ctx, m, 0);
    time.set(ctx, m, 0.0f);
    // Copied as raw words, fourth component included. The stored end point is read again when
    // other landings are predicted and when the landed prompt joins the column.
    for (u32 k = 0; k < 16; k += 4) {  // no poll: two vectors
        st<u32>(ctx, m + start + k, ld<u32>(ctx, from + k));
        st<u32>(ctx, m + end + k, ld<u32>(ctx, to + k));
    }
}

GUEST_FUNCTION_EU(0x00352540, 0x80, func_00352540) {
    u32 m = arg<0>(ctx), flag = arg<1>(ctx) & 0xFF;
    PromptMarker::shown.set(ctx, m, (u8)flag);
    if (quads.get(ctx, m) == 0) return;
    for (u32 i = 0; i < quad_count; ++i) {
        poll(ctx);
        vcall(ctx, ld<u32>(ctx, quad(ctx, m, i) + 12), 16, 28, self, flag);
    }
}

GUEST_FUNCTION_EU(0x003525C0, 0x230, func_003525C0) {
    u32 m = arg<0>(ctx);
    u32 p = phase.get(ctx, m);
    // Phase 3 means finished. Rejecting values above 2 also keeps the index into the three
    // durations in range.
    if (p > 2 || quads.get(ctx, m) == 0) return;
    f32 g = ld_f(ctx, default_draw_step);
    f32 t = fadd(time.get(ctx, m), g);
    time.set(ctx, m, t);
    // One full turn per spin period: a step of 1 with a period of 60 would add about 0.105
    // radians.
    f32 s = fmul(g, fdiv(two_pi, ld_f(ctx, spin_period)));
    f32 d = ld_f(ctx, durations + 4 * p);
    f32 k = fdiv(1.0f, d);
    if (p == 0) {
        set_scales(ctx, m, fmul(t, k));
        spin(ctx, m, s);
        if (!(t < d)) {
            // The excess time carries into the next phase, so the whole flight lasts the sum of
            // the three durations, the lead time the landing prediction uses. With a duration of
            // 10 and a time of 12, flying starts at 2.
            time.set(ctx, m, fsub(t, d));
            phase.set(ctx, m, 1);
            // Replaces the overshoot, 1.2 in that example, before the quads are updated below.
            set_scales(ctx, m, 1.0f);
        }
    } else if (p == 1) {
        f32 u = fmul(t, k);
        f32 sx = ld_f(ctx, m + start), sy = ld_f(ctx, m + start + 4);
        // Linear from start to end: from 100 to 300 with u at 0.25 gives 150. Depth keeps its
        // launch value.
        f32 x = fmadd(sx, fsub(ld_f(ctx, m + end), sx), u);
        f32 y = fmadd(sy, fsub(ld_f(ctx, m + end + 4), sy), u);
        set_position(ctx, m, x, y, ld_f(ctx, m + position + 8));
        place_quads(ctx, m, self);
        spin(ctx, m, s);
        if (!(t < d)) {
            time.set(ctx, m, fsub(t, d));
            phase.set(ctx, m, 2);
            // u may have passed 1, so the marker is put exactly on the end point and the quads are
            // placed again.
            set_position(ctx, m, ld_f(ctx, m + end), ld_f(ctx, m + end + 4), ld_f(ctx, m + position + 8));
            place_quads(ctx, m, self);
        }
    } else {
        set_scales(ctx, m, fsub(1.0f, fmul(t, k)));
        if (!(t < d)) {
            time.set(ctx, m, fsub(t, d));
            phase.set(ctx, m, 3);
            // Past the end of the phase the formula above gives a negative scale, so it is set to
            // zero.
            set_scales(ctx, m, 0.0f);
        }
    }
    // Runs after any phase change, so the quads get the corrected values, including the zero scale
    // of the last step.
    for (u32 i = 0; i < quad_count; ++i) {
        poll(ctx);
        vcall(ctx, quad(ctx, m, i), 8, 36, self);
    }
}

GUEST_FUNCTION_EU(0x00352EC0, 0x30, func_00352EC0) {
    // Only the low 16 bits of the vertex index count, and there is no bounds check. Vertex 3 lies
    // 24 bytes into the array.
    u32 at = ld<u32>(ctx, arg<0>(ctx) + el_positions) + 8 * (arg<1>(ctx) & 0xFFFF);
    st_f(ctx, at, arg_f<0>(ctx));
    st_f(ctx, at + 4, arg_f<1>(ctx));
}

GUEST_FUNCTION_EU(0x00352EF0, 0x30, func_00352EF0) {
    u32 at = ld<u32>(ctx, arg<0>(ctx) + el_uvs) + 8 * (arg<1>(ctx) & 0xFFFF);
    st_f(ctx, at, arg_f<0>(ctx));
    st_f(ctx, at + 4, arg_f<1>(ctx));
}

// Gives every vertex of the element the same colour, so the vertex count must already be set.
GUEST_FUNCTION_EU(0x00352F20, 0x40, func_00352F20) {
    u32 e = arg<0>(ctx), v = arg<1>(ctx);
    u32 colours = ld<u32>(ctx, e + el_colours);
    for (u32 i = 0; i < ld<u16>(ctx, e + el_count); ++i) {
        poll(ctx);
        for (u32 k = 0; k < 16; k += 4) st<u32>(ctx, colours + 16 * i + k, ld<u32>(ctx, v + k));  // no poll: four words
    }
}

GUEST_FUNCTION_EU(0x00352F60, 0x20, func_00352F60) {
    u32 at = arg<0>(ctx);
    // The four components arrive in $f12 to $f15 and are stored in that order.
    for (u32 k = 0; k < 4; ++k) st_f(ctx, at + 4 * k, ctx->fpr[12 + k]);  // no poll: four floats
}

}  // namespace guest
