// The spiral flash: three camera-facing spiral bands 120 degrees apart that grow fivefold, turn
// and fade over 40 time units; the expanding ring's sibling.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

GUEST_DECLARE_EU(func_001EA6C0);  // normal alpha blending
GUEST_DECLARE_EU(func_001EA460);  // test-state preset
GUEST_DECLARE_EU(func_0018DA30);  // spiral band layout
GUEST_DECLARE(func_001022C0);     // array deletion
GUEST_DECLARE(func_00106578);     // the SDK's matrix product B x A
GUEST_DECLARE(func_0013AD00);  // rotation about z

namespace {
namespace SPF = SpiralFlash;
namespace SPR = ExpandingRingEmitter;
}  // namespace

GUEST_FUNCTION_EU(0x001D76C0, 0x160, func_001D76C0) {
    u32 obj = arg<0>(ctx);
    call(ctx, func_001ED930, self, obj);
    call(ctx, func_001EA6C0, self, obj);
    call(ctx, func_001EA460, self, obj + 96);
    // The set-up lays out and links the bands at once, and the draw calls the pair.
    u32 block = pe_alloc_checked(ctx, func_00100530, SPF::count * SPF::element_size + 16, self, "func_001D76C0");
    u32 elements = call(ctx, func_00102580, self, block, SPF::element_ctor, SPF::element_dtor, SPF::element_size, SPF::count);
    SPF::elements.set(ctx, obj, elements);
    for (u32 i = 0; i < SPF::count; ++i) {
        poll(ctx);
        u32 element = elements + SPF::element_size * i;
        call(ctx, func_0018DA30, self, element, fmul(fmul(fdiv(cvt_s_w((s32)i), 3.0f), 3.14159274f), 2.0f));
        call(ctx, func_002A27F0, self, SPR::render_owner.get(ctx, obj), element);
    }
    u32 pair = packet_pair_build(ctx, "func_001D76C0", self);
    SPR::pair.set(ctx, obj, pair);
    vcall(ctx, pair, PacketPair::vtable_at, PacketPair::slot_built, self, 1u);
    call(ctx, func_002AC130, self, obj + SPR::screen_matrix);
    SPR::screen_word.set(ctx, obj, obj + SPR::screen_matrix);
}

GUEST_FUNCTION_EU(0x001D7600, 0x20, func_001D7600) {
    u32 obj = arg<0>(ctx);
    SPR::time.set(ctx, obj, 0.0f);
    call(ctx, func_001ED6F0, self, obj, arg<1>(ctx), arg<2>(ctx));
}

GUEST_FUNCTION_EU(0x001D7450, 0x1B0, func_001D7450) {
    u32 obj = arg<0>(ctx);
    u32 done = flash_advance(ctx, obj, arg_f<0>(ctx), 10.0f, self);
    Frame f(ctx, 0x90);
    u32 r = f.at(0), turn = f.at(64), angle = f.at(128);
    st_f(ctx, angle, fneg(fdiv(SPR::time.get(ctx, obj), 13.333333f)));
    call(ctx, func_0013AEA0, self, r);
    call(ctx, func_0013AD00, self, r, angle);
    call(ctx, func_0013ADA0, self, turn, r);
    // A uniform scale commutes with the turn: the product's order does not matter here.
    u32 local = obj + SPR::local_matrix;
    call(ctx, func_00106578, self, local, local, turn);
    flash_colour(ctx, obj, 1.0f, 1.0f, 1.0f, self);
    ret(ctx, done);
}

GUEST_FUNCTION_EU(0x001D7060, 0x3F0, func_001D7060) { camera_facing_draw(ctx, arg<0>(ctx), arg<1>(ctx), 0.9f, self); }

GUEST_FUNCTION_EU(0x001D7620, 0xA0, func_001D7620) {
    u32 obj = arg<0>(ctx);
    if (u32 elements = SPF::elements.get(ctx, obj)) {
        for (u32 i = 0; i < SPF::count; ++i) {
            poll(ctx);
            call(ctx, func_002A27A0, self, SPR::render_owner.get(ctx, obj), elements + SPF::element_size * i);
        }
        call(ctx, func_001022C0, self, elements, SPF::element_dtor);
        SPF::elements.set(ctx, obj, 0);
    }
    if (u32 pair = SPR::pair.get(ctx, obj)) {
        vcall(ctx, pair, PacketPair::vtable_at, PacketPair::slot_destroy, self, 1u);
        SPR::pair.set(ctx, obj, 0);
    }
    call(ctx, func_001ED910, self, obj);
}

}  // namespace guest
