// The quad builds: the quad particle's corners in its XY plane, the flat quad's in XZ, and the
// pivoting quad moved onto its pivot and turned by its three angles; the quad's draw step.
#include "guest/particle_elements/particle_elements.h"

namespace guest {

// Computes the corner positions of the quads and writes them into their vertex arrays.
// func_00190A60 and func_0018ED60 derive each corner from the centre and the half sizes, with bit
// 0 of the corner number choosing the side in x and bit 1 the side in y or z. func_0018FFC0 first
// runs func_00190A60, then shifts and turns the stored corners in place, using the pivot and
// angles that func_0018FE20 sets.
GUEST_DECLARE_EU(func_00191720);  // the quad's default set-up
GUEST_DECLARE_EU(func_00190A60);
GUEST_DECLARE(func_0013AEA0);  // identity
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE_EU(func_00158980);  // rotation by three angles

namespace {
namespace Q = QuadParticle;
// Two rows of four vertex numbers, the second for a quad mirrored in one axis.
constexpr u32 quad_build_order = 0x004FF890;

// w is 1.0 because the pivoting build reads it back and sends it through the matrix with x, y and
// z.
void quad_store(GuestContext* ctx, u32 obj, u32 index, f32 x, f32 y, f32 z, u32 ra) {
    u32 p = call(ctx, func_002A2BB0, ra, obj, index);
    st_f(ctx, p, x);
    st_f(ctx, p + 4, y);
    st_f(ctx, p + 8, z);
    st_f(ctx, p + 12, 1.0f);
}
f32 quad_x(GuestContext* ctx, u32 obj) { return ld_f(ctx, obj + Q::centre); }
f32 quad_y(GuestContext* ctx, u32 obj) { return ld_f(ctx, obj + Q::centre + 4); }
f32 quad_z(GuestContext* ctx, u32 obj) { return ld_f(ctx, obj + Q::centre + 8); }
}  // namespace

GUEST_FUNCTION_EU(0x00190A20, 0x40, func_00190A20) { element_draw_step(ctx, func_002B48A0, self); }

GUEST_FUNCTION_EU(0x00190A60, 0x1C0, func_00190A60) {
    u32 obj = arg<0>(ctx);
    u8 order[8];
    for (u32 k = 0; k < 8; ++k) order[k] = ld<u8>(ctx, quad_build_order + k);  // no poll: eight bytes
    // The product is negative when just one half size is, which mirrors the quad and reverses its
    // corner order: 2 x -3 takes the second row, while -2 x -3 or a zero size stays on the first.
    u32 row = 0.0f > fmul(Q::half_width.get(ctx, obj), Q::half_height.get(ctx, obj)) ? 4 : 0;
    for (u32 j = 0; j < 4; ++j) {
        poll(ctx);
        f32 hx = Q::half_width.get(ctx, obj), hy = Q::half_height.get(ctx, obj);
        // Centre (10, 20) with halves 2 and 3 gives (8, 17), (12, 17), (8, 23), (12, 23) for j = 0
        // to 3.
        f32 x = (j & 1) ? fadd(quad_x(ctx, obj), hx) : fsub(quad_x(ctx, obj), hx);
        f32 y = (j & 2) ? fadd(quad_y(ctx, obj), hy) : fsub(quad_y(ctx, obj), hy);
        // The table is game data: an index past the four vertices is skipped.
        if (order[row + j] > 3) {
            log_line("particles", "quad corner order names vertex %u of 4: corner skipped", order[row + j]);
            continue;
        }
        quad_store(ctx, obj, order[row + j], x, y, quad_z(ctx, obj), self);
    }
}

// No order table here: corner j goes to vertex j. The half height serves as depth, and vertices 0
// and 1 take the larger z when it is positive.
GUEST_FUNCTION_EU(0x0018ED60, 0x150, func_0018ED60) {
    u32 obj = arg<0>(ctx);
    for (u32 j = 0; j < 4; ++j) {
        poll(ctx);
        f32 hx = Q::half_width.get(ctx, obj), hy = Q::half_height.get(ctx, obj);
        f32 x = (j & 1) ? fadd(quad_x(ctx, obj), hx) : fsub(quad_x(ctx, obj), hx);
        f32 z = (j & 2) ? fsub(quad_z(ctx, obj), hy) : fadd(quad_z(ctx, obj), hy);
        quad_store(ctx, obj, j, x, quad_y(ctx, obj), z, self);
    }
}

GUEST_FUNCTION_EU(0x0018FE20, 0x1A0, func_0018FE20) {
    u32 obj = arg<0>(ctx);
    call(ctx, func_00191720, self, obj);
    vcall(ctx, obj, 0, 76, self, 64u, 64u, 16u, 64u);
    u32 pivot = obj + PivotQuadElement::pivot, angles = obj + PivotQuadElement::angles;
    st_f(ctx, pivot, 0.5f);
    st_f(ctx, pivot + 4, 0.0f);
    st_f(ctx, pivot + 8, 0.0f);
    st_f(ctx, pivot + 12, 1.0f);
    // The draws are stored in reverse, the first one in the third angle, so reordering them
    // changes which angle gets which number.
    f32 u1 = element_random(ctx, self), u2 = element_random(ctx, self), u3 = element_random(ctx, self);
    // Maps [0, 1] to -pi to pi; 0.25 gives about -1.5708.
    auto angle = [](f32 u) { return fadd(fadd(-3.1415927f, 0.0f), fmul(6.2831855f, u)); };
    st_f(ctx, angles, angle(u3));
    st_f(ctx, angles + 4, angle(u2));
    st_f(ctx, angles + 8, angle(u1));
    st_f(ctx, angles + 12, 1.0f);
}

GUEST_FUNCTION_EU(0x0018FFC0, 0x160, func_0018FFC0) {
    u32 obj = arg<0>(ctx);
    if (entry > self && entry < self + 0x160)
        fatal(ctx, "pivot quad build entered inside at 0x%08X, where no code of the program enters", entry);
    Frame f(ctx, 0x100);
    // Must come first: the loop below overwrites the corners, so without a fresh build each call
    // would add its turn to the last one.
    call(ctx, func_00190A60, self, obj);
    f32 px = ld_f(ctx, obj + PivotQuadElement::pivot), py = ld_f(ctx, obj + PivotQuadElement::pivot + 4);
    // The pivot is a fraction of the quad's size, and the shift brings that point onto the centre.
    // Pivot y 0 with half height 3 gives dy = 3, so the lower edge moves to the centre's height.
    f32 dx = fmul(fmul(fsub(px, 0.5f), fneg(Q::half_width.get(ctx, obj))), 2.0f);
    f32 dy = fmul(2.0f, fmul(fsub(py, 0.5f), fneg(Q::half_height.get(ctx, obj))));
    // Three 64-byte matrices and one vector, back to back, ending at 0xE0 inside the 0x100 frame.
    u32 t = f.at(0x10), m = f.at(0x50), c = f.at(0x90), v = f.at(0xD0);
    call(ctx, func_002AC130, self, t);
    call(ctx, func_0013AEA0, self, m);
    call(ctx, func_00158980, self, m, obj + PivotQuadElement::angles);
    call(ctx, func_0013ADA0, self, c, m);
    for (u32 k = 0; k < 64; k += 16) st128(ctx, t + k, ld128(ctx, c + k));  // no poll: four rows
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        u32 p = call(ctx, func_002A2BB0, self, obj, i);
        // The shifted corner goes into v, so the multiply does not read the vertex it is writing.
        st_f(ctx, v, fadd(ld_f(ctx, p), dx));
        st_f(ctx, v + 4, fadd(ld_f(ctx, p + 4), dy));
        st_f(ctx, v + 8, fadd(ld_f(ctx, p + 8), 0.0f));
        st_f(ctx, v + 12, ld_f(ctx, p + 12));
        call(ctx, func_002ACE80, self, call(ctx, func_002A2BB0, self, obj, i), v, t);
    }
}
// These nine addresses lie inside func_0018FFC0's 0x160 bytes, so arriving by one ends in its
// fatal check.
GUEST_ENTRY_EU(0x00190010, func_0018FFC0);
GUEST_ENTRY_EU(0x00190020, func_0018FFC0);
GUEST_ENTRY_EU(0x00190030, func_0018FFC0);
GUEST_ENTRY_EU(0x00190038, func_0018FFC0);
GUEST_ENTRY_EU(0x0019003C, func_0018FFC0);
GUEST_ENTRY_EU(0x00190044, func_0018FFC0);
GUEST_ENTRY_EU(0x0019004C, func_0018FFC0);
GUEST_ENTRY_EU(0x00190054, func_0018FFC0);
GUEST_ENTRY_EU(0x0019006C, func_0018FFC0);

}  // namespace guest
