// The three-piece stretch class: a start piece, a middle piece stretched to the length along z,
// and an end piece that moves with the length.
#include "guest/factory_methods_a/factory_parts.h"

namespace guest {

GUEST_DECLARE(func_0013AEA0);  // identity
GUEST_DECLARE_EU(func_00180BE0);  // scale in place by three floats at an address
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // translation into row 3
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE_EU(func_001B55D0);  // every listed part's slot +80 with a value
GUEST_DECLARE2(func_00152A10, 0x00152A10, 0x00153560);  // a value to an element object's pointer list
GUEST_DECLARE_EU(func_001F2920);  // the stretch

namespace {

constexpr u16 stretch_pieces[3] = {352, 1616, 2880};
constexpr u32 stretch_matrix = 416, stretch_elements = 176, stretch_slot_vector = 220;

void stretch_store(GuestContext* ctx, u32 to, u32 m) { fma_copy_words(ctx, to, m, 16); }
void stretch_vec(GuestContext* ctx, u32 v, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, v, x);
    st_f(ctx, v + 4, y);
    st_f(ctx, v + 8, z);
    st_f(ctx, v + 12, w);
}

}  // namespace

GUEST_FUNCTION_EU(0x001F2870, 0xB0, func_001F2870) {
    u32 o = arg<0>(ctx);
    u64 code = reg64(ctx, A1);
    if (code == 3) {
        Frame f(ctx, 0x10);
        factory_origin(ctx, f.at(0));
        for (u16 piece : stretch_pieces) {
            poll(ctx);
            vcall(ctx, o + piece, factory_part_vtable, stretch_slot_vector, self, f.at(0));
        }
    } else if (code == 5) {
        vcall(ctx, o, FactoryObject::vtable.offset, factory_slot_length, self, ld_f(ctx, arg<2>(ctx)));
    }
}

GUEST_FUNCTION_EU(0x001F2920, 0x1D0, func_001F2920) {
    u32 o = arg<0>(ctx);
    f32 length = arg_f<0>(ctx);
    Frame f(ctx, 0x160);
    u32 m = f.at(0), t = f.at(0x40), s = f.at(0x80), out = f.at(0xC0), v = f.at(0x100), scale = f.at(0x110);
    // The start piece: identity, scaled by one.
    call(ctx, func_0013AEA0, self, m);
    stretch_vec(ctx, scale, 1.0f, 1.0f, 1.0f, 0.0f);
    call(ctx, func_00180BE0, self, m, scale);
    call(ctx, func_0013ADA0, self, out, m);
    stretch_store(ctx, o + stretch_pieces[0] + stretch_matrix, out);
    // The middle piece: scaled along z by the length, moved to start at 0.5.
    f32 h = fmul(0.5f, length), z2 = fadd(0.5f, h);
    call(ctx, func_0013AEA0, self, t);
    stretch_vec(ctx, v, 0.0f, 0.0f, z2, 1.0f);
    call(ctx, func_00164B80, self, t, v);
    call(ctx, func_0013AEA0, self, s);
    stretch_vec(ctx, scale, 1.0f, 1.0f, length, 0.0f);
    call(ctx, func_00180BE0, self, s, scale);
    call(ctx, func_002ABB90, self, out, s, t);
    stretch_store(ctx, o + stretch_pieces[1] + stretch_matrix, out);
    // The end piece: moved with the length.
    f32 z3 = fadd(1.0f, fmul(2.0f, h));
    call(ctx, func_0013AEA0, self, m);
    stretch_vec(ctx, v, 0.0f, 0.0f, z3, 1.0f);
    call(ctx, func_00164B80, self, m, v);
    stretch_store(ctx, o + stretch_pieces[2] + stretch_matrix, m);
}

GUEST_FUNCTION_EU(0x001F2AF0, 0x50, func_001F2AF0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B55D0, self, o, arg<1>(ctx));
    for (u16 piece : stretch_pieces) {
        poll(ctx);
        call(ctx, func_00152A10, self, ld<u32>(ctx, o + piece + stretch_elements), 1u);
    }
}

GUEST_FUNCTION_EU(0x001F2B40, 0x60, func_001F2B40) { factory_release(ctx, arg<0>(ctx), stretch_pieces, self); }

GUEST_FUNCTION_EU(0x001F2BA0, 0x250, func_001F2BA0) {
    u32 o = arg<0>(ctx);
    static constexpr u8 ids[3] = {31, 30, 29};
    static constexpr f32 d[3] = {0, 0, 1}, r[3] = {-1, 0, 0};
    call(ctx, func_001B5750, self, o);
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        factory_drawable_setup(ctx, o, stretch_pieces[i], ids[i], self);
    }
    for (u16 piece : stretch_pieces) {
        poll(ctx);
        factory_drawable_axis(ctx, o + piece, 512, 480, 496, d, r, self);
    }
    vcall(ctx, o, FactoryObject::vtable.offset, factory_slot_length, self, 0.1f);
}

}  // namespace guest
