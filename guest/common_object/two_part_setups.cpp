// Two set-ups of factory classes with two common parts (+384 and +1792): mirrored scales on their
// vertex streams with colours, and fixed transforms of a scale, a turn and a translation.
#include "guest/common_object/common_object.h"

namespace guest {

namespace {

constexpr u32 two_part_turn = 0x004FF870;

// The sixteen values of the mirroring scale, through the element-wise setter (its last eight from
// the outgoing argument slots).
void two_part_mirror(GuestContext* ctx, u32 m, u32 ra) {
    Frame f(ctx, 0x40);
    static constexpr f32 rest[8] = {0.0f, 0.0f, -0.6f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (u32 i = 0; i < 8; ++i) st_f(ctx, f.at(8 * i), rest[i]);  // no poll: eight slots
    call(ctx, func_002AC180, ra, m, 0.6f, 0.0f, 0.0f, 0.0f, 0.0f, 0.6f, 0.0f, 0.0f);
}

void two_part_stream(GuestContext* ctx, u32 node, u32 m, u32 ra) {
    two_part_mirror(ctx, m, ra);
    matrix_copy(ctx, node, m);
    call(ctx, func_002A1E20, ra, node);
}

void two_part_translation(GuestContext* ctx, u32 t, u32 scratch, u32 v, u32 ra) {
    call(ctx, func_0013AEA0, ra, scratch);
    vector_put(ctx, v, 0.0f, -1.0f, 0.0f, 1.0f);
    call(ctx, func_00164B80, ra, scratch, v);
    call(ctx, func_0013ADA0, ra, t, scratch);
}

void two_part_scale(GuestContext* ctx, u32 s, u32 scratch, u32 v, u32 ra) {
    call(ctx, func_0013AEA0, ra, scratch);
    vector_put(ctx, v, 0.25f, 0.25f, 0.25f, 1.0f);
    call(ctx, func_00180BE0, ra, scratch, v);
    call(ctx, func_0013ADA0, ra, s, scratch);
}

// The product into a matrix first set to the identity.
void two_part_product(GuestContext* ctx, u32 to, u32 a, u32 b, u32 tmp, u32 ra) {
    call(ctx, func_002ABB90, ra, tmp, a, b);
    call(ctx, func_002AC130, ra, to);
    matrix_copy(ctx, to, tmp);
}

}  // namespace

GUEST_FUNCTION_EU(0x00182360, 0x1E0, func_00182360) {
    u32 o = arg<0>(ctx);
    Frame f(ctx, 0x80);
    u32 m = f.at(0), c = f.at(0x40);
    call(ctx, func_001B5750, self, o);
    call(ctx, func_001EAC90, self, o + 384, 0u);
    call(ctx, func_001EAC90, self, o + 1792, 0u);
    two_part_stream(ctx, o + 864, m, self);
    vector_put(ctx, c, 0.9f, 0.9f, 0.9f, 0.4f);
    part_slot(ctx, o + 384, 344, self, c);
    two_part_stream(ctx, o + 2272, m, self);
    vector_put(ctx, c, 0.8f, 0.8f, 0.8f, 0.6f);
    part_slot(ctx, o + 1792, 344, self, c);
    part_slot(ctx, o + 1792, 328, self, 7.0f);
    part_append(ctx, o, o + 384, self);
    part_append(ctx, o, o + 1792, self);
}

GUEST_FUNCTION_EU(0x00182640, 0x230, func_00182640) {
    u32 o = arg<0>(ctx);
    Frame f(ctx, 0x460);
    u32 t = f.at(0), s = f.at(0x40), r = f.at(0x80), p = f.at(0xC0), q = f.at(0x100), tmp = f.at(0x140), scratch = f.at(0x180),
        v = f.at(0x1C0);
    call(ctx, func_001B5750, self, o);
    common_part_setup(ctx, o, 384, 4, self);
    common_part_setup(ctx, o, 1792, 4, self);
    two_part_translation(ctx, t, scratch, v, self);
    two_part_scale(ctx, s, scratch, v, self);
    two_part_product(ctx, p, s, t, tmp, self);
    part_slot(ctx, o + 384, 336, self, p);
    two_part_translation(ctx, t, scratch, v, self);
    call(ctx, func_0013AEA0, self, scratch);
    call(ctx, func_0013AE00, self, scratch, two_part_turn);
    call(ctx, func_0013ADA0, self, r, scratch);
    two_part_scale(ctx, s, scratch, v, self);
    two_part_product(ctx, q, s, r, tmp, self);
    two_part_product(ctx, p, q, t, tmp, self);
    part_slot(ctx, o + 1792, 336, self, p);
}

}  // namespace guest
