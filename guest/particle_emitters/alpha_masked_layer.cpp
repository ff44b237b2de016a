// The destination-alpha masked layer: a screen rectangle first marks the frame buffer's alpha,
// then the layer's own content is drawn additively only where that alpha is marked.
#include "guest/particle_emitters/particle_emitters.h"
#include "guest/render_state/render_state.h"

namespace guest {

GUEST_DECLARE2(func_001EAC90, 0x001EAC90, 0x001ECAD0);  // part reset
GUEST_DECLARE_EU(func_001EABB0);  // part rebind
GUEST_DECLARE_EU(func_001EA6C0);  // normal alpha blending
GUEST_DECLARE_EU(func_001EA710);  // additive blending
GUEST_DECLARE_EU(func_002A7610);  // rectangle: upper words
GUEST_DECLARE_EU(func_002A7670);  // rectangle: colour
GUEST_DECLARE_EU(func_002B1350);  // test packet: alpha test
GUEST_DECLARE_EU(func_002B1310);  // test packet: destination alpha test
GUEST_DECLARE_EU(func_002B12E0);  // test packet: depth test
GUEST_DECLARE_EU(func_002B0DD0);  // FRAME packet value
GUEST_DECLARE2(func_00152A10, 0x00152A10, 0x00153560);  // composite element: value to every element
GUEST_DECLARE_EU(func_001ECB30);  // common part draw
GUEST_DECLARE2(func_002BF9A0, 0x002BF9A0, 0x002C2A00);  // screen width
GUEST_DECLARE2(func_002BF970, 0x002BF970, 0x002C29D0);  // screen height for the video mode

namespace {
namespace AM = AlphaMaskedLayer;

// The alpha test that never passes and writes the frame buffer only, and the depth test ALWAYS.
void masked_test_state(GuestContext* ctx, u32 packet, u32 dest_alpha, u32 ra) {
    call(ctx, func_002B1350, ra, packet, 1u, 0u, 0u, 1u);
    call(ctx, func_002B1310, ra, packet, dest_alpha, dest_alpha);
    call(ctx, func_002B12E0, ra, packet, 1u, 1u);
}

// The FRAME value of the current draw buffer with the given write mask.
void masked_frame(GuestContext* ctx, u32 packet, u32 mask, u32 ra) {
    u32 t = ld<u32>(ctx, frame_buffer_set_ptr);
    u32 p = ld<u32>(ctx, ld<u32>(ctx, ld<u32>(ctx, display_buffers_ptr) + 40) == 0 ? t + 4 : t);
    u32 fbp = (u32)((s32)ld<u32>(ctx, ld<u32>(ctx, p + 48) + 12) >> 11);
    u32 fbw = (u32)div32(ld<s32>(ctx, p + 56), 64);
    call(ctx, func_002B0DD0, ra, packet, fbp, fbw, ld<u32>(ctx, p + 52), mask);
}

}  // namespace

GUEST_FUNCTION_EU(0x001D5480, 0xF0, func_001D5480) {
    u32 obj = arg<0>(ctx);
    call(ctx, func_001EAC90, self, obj, arg<1>(ctx));
    call(ctx, func_002BF970, self);
    s32 h = cvt_w_s(ret_f_of(ctx));
    call(ctx, func_002BF9A0, self);
    s32 w = cvt_w_s(ret_f_of(ctx));
    u32 r = obj + AM::rect;
    st<u32>(ctx, r, 0);
    st<u32>(ctx, r + 4, 0);
    st<u32>(ctx, r + 8, (u32)w);
    st<u32>(ctx, r + 12, (u32)h);
    u32 prim = obj + AM::rectangle;
    call(ctx, func_002A7610, self, prim, 0xFFFFFFu);
    Frame f(ctx, 0x10);
    u32 bytes = f.at(0);
    st<u32>(ctx, bytes, 0x80000000u);
    call(ctx, func_002A7670, self, prim, bytes);
    call(ctx, func_001EA6C0, self, obj + AM::blend);
    masked_test_state(ctx, obj + AM::test, 0, self);
    vcall(ctx, obj + AM::test, 8, 12, self);
}

GUEST_FUNCTION_EU(0x001D5410, 0x70, func_001D5410) {
    u32 obj = arg<0>(ctx);
    call(ctx, func_001EABB0, self, obj);
    call(ctx, func_001EA710, self, obj);
    masked_test_state(ctx, obj + 96, 1, self);
    call(ctx, func_00152A10, self, obj + AM::composite, 0x8000u);
}

GUEST_FUNCTION_EU(0x001D52B0, 0x160, func_001D52B0) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    masked_frame(ctx, obj + AM::frame_masked, 0xFFFFFFu, self);
    const u32 members[4] = {AM::frame_masked, AM::blend, AM::test, AM::rectangle};
    for (u32 member : members) vcall(ctx, obj + member, 8, 16, self, a1);  // no poll: four members
    masked_frame(ctx, obj + AM::frame_open, 0, self);
    vcall(ctx, obj + AM::frame_open, 8, 16, self, a1);
    call(ctx, func_001ECB30, self, obj, a1, a2);
}

}  // namespace guest
