// The two classes of three drawables laid out along z from one length, and a common part: the
// colour and length parameter, the layout, the broadcast to the drawables' lists, the release
// and the set-ups that give every drawable its basis and then the length 0.1.
#include "guest/factory_methods_a/factory_parts.h"

namespace guest {

namespace {

constexpr u32 layout_drawables[] = {352, 1616, 2880};
constexpr u32 layout_matrix = 416, layout_list = 176;

void layout_setup(GuestContext* ctx, u32 first_id, u32 ra);

}  // namespace

GUEST_FUNCTION2(0x001FCD50, 0xA8, 0x001FEB90, 0xA8, func_001FCD50) {
    static constexpr ColourTarget to[] = {{352, 220}, {1616, 220}, {2880, 220}};
    u32 o = arg<0>(ctx), id = arg<1>(ctx);
    if (id == 3)
        factory_colour_copy(ctx, o, arg<2>(ctx), to, self);
    else if (id == 5)
        vcall(ctx, o, 144, factory_slot_length, self, ld_f(ctx, arg<2>(ctx)));
}

// Up to 1.0 the first drawable stretches; beyond it the second grows by half the excess and the
// third moves out with the whole length.
GUEST_FUNCTION2(0x001FCE00, 0x1DC, 0x001FEC40, 0x1DC, func_001FCE00) {
    u32 o = arg<0>(ctx);
    f32 t = arg_f<0>(ctx);
    f32 s = 1.0f, e = 0.0f;
    if (t < 1.0f)
        s = t;
    else
        e = fmul(fsub(t, 1.0f), 0.5f);
    placements_store(ctx, o + 352 + layout_matrix, placements_s(1.0f, 1.0f, s), self);
    Frame f(ctx, 0x40);
    placements_product_at(ctx, f.at(0), placements_s(1.0f, 1.0f, e), placements_t(0, 0, fadd(1.0f, e)), self);
    fma_copy_words(ctx, o + 1616 + layout_matrix, f.at(0), 16);
    placements_store(ctx, o + 2880 + layout_matrix, placements_t(0, 0, fadd(1.0f, t)), self);
}

GUEST_FUNCTION2(0x001FCFE0, 0x48, 0x001FEE20, 0x48, func_001FCFE0) {
    u32 o = arg<0>(ctx);
    factory_broadcast(ctx, o, arg<1>(ctx), 0, 0, self);
    for (u32 d : layout_drawables) {
        poll(ctx);
        call(ctx, func_00152A10, self, ld<u32>(ctx, o + d + layout_list), 1u);
    }
}

GUEST_FUNCTION2(0x001FD030, 0x68, 0x001FEE70, 0x68, func_001FD030) {
    static constexpr u16 offsets[] = {352, 1616, 2880, 4160};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001FD0A0, 0x254, 0x001FEEE0, 0x254, func_001FD0A0) { layout_setup(ctx, 11, self); }
GUEST_FUNCTION2(0x001F3B00, 0x254, 0x001F5940, 0x254, func_001F3B00) { layout_setup(ctx, 28, self); }

namespace {

void layout_setup(GuestContext* ctx, u32 first_id, u32 ra) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, ra, o);
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        factory_drawable_setup(ctx, o, layout_drawables[i], first_id + i, ra);
    }
    factory_part_setup(ctx, o, {4160, factory_common, 17}, ra);
    static constexpr f32 left[3] = {-1.0f, 0, 0}, forward[3] = {0, 0, 1.0f};
    for (u32 d : layout_drawables) {
        poll(ctx);
        factory_orient_const(ctx, o + d, 512, 480, 496, forward, left, ra);
    }
    call(ctx, func_001FCE00, ra, o, 0.1f);
}

}  // namespace

}  // namespace guest
