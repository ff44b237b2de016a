// The motion-facing part: each frame its node has moved, the node's rotation becomes the one
// that turns +Z toward the direction of the move; its local translation is left alone.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

GUEST_DECLARE_EU(func_001EB7B0);  // the base part's update
GUEST_DECLARE_EU(func_001EB8E0);  // the base part's start
GUEST_DECLARE_EU(func_002AD2E0);  // dot product
GUEST_DECLARE_EU(func_00147530);  // shortest-arc quaternion
GUEST_DECLARE_EU(func_00147860);  // quaternion to matrix
GUEST_DECLARE(func_0013AE00);  // rotate about Y
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product

namespace {

namespace MotionFacingPart {
constexpr Field<u32, 180> node;
constexpr u32 last = 416;
}  // namespace MotionFacingPart
namespace MF = MotionFacingPart;

// The angle of the backward branch's turn about Y (gp - 31948).
constexpr u32 motion_facing_turn = 0x004FFAA4;

u32 motion_facing_position(GuestContext* ctx, u32 obj) { return MF::node.get(ctx, obj) + NodeWorld::translation; }

}  // namespace

GUEST_FUNCTION_EU(0x001D1F50, 0x90, func_001D1F50) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    st128(ctx, obj + MF::last, ld128(ctx, motion_facing_position(ctx, obj)));
    call(ctx, func_001EB8E0, self, obj, a1, a2);
}

GUEST_FUNCTION_EU(0x001D1C30, 0x320, func_001D1C30) {
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 node = MF::node.get(ctx, obj);
    u32 p = motion_facing_position(ctx, obj), last = obj + MF::last;
    bool moved = false;
    for (u32 i = 0; i < 12; i += 4) moved = moved || ld_f(ctx, p + i) != ld_f(ctx, last + i);  // no poll: three axes
    if (moved) {
        Frame f(ctx, 0x140);
        u32 d = f.at(0), axis = f.at(0x10), q = f.at(0x20), r = f.at(0x40), y = f.at(0x80), mq = f.at(0xC0);
        element_vector(ctx, d, fsub(ld_f(ctx, p), ld_f(ctx, last)), fsub(ld_f(ctx, p + 4), ld_f(ctx, last + 4)),
                       fsub(ld_f(ctx, p + 8), ld_f(ctx, last + 8)), 1.0f);
        call(ctx, func_002AD410, self, d);
        element_vector(ctx, axis, 0.0f, 0.0f, 1.0f, 1.0f);
        call(ctx, func_002AD2E0, self, axis, d);
        if (ret_f_of(ctx) < 0.0f) {
            element_vector(ctx, axis, 0.0f, 0.0f, -1.0f, 1.0f);
            call(ctx, func_00147530, self, q, axis, d);
            call(ctx, func_00147860, self, mq, q);
            call(ctx, func_0013AEA0, self, y);
            call(ctx, func_0013AE00, self, y, motion_facing_turn);
            call(ctx, func_002ABB90, self, r, y, mq);
        } else {
            call(ctx, func_00147530, self, q, axis, d);
            call(ctx, func_00147860, self, r, q);
        }
        for (u32 i = 0; i < 48; i += 16) st128(ctx, node + i, ld128(ctx, r + i));  // no poll: three rows
        call(ctx, func_002A1E20, self, node);
        st128(ctx, last, ld128(ctx, p));
    }
    call(ctx, func_001EB7B0, self, obj, dt);
}

}  // namespace guest
