// The anchor trail: a ribbon whose head follows an anchor node's world position, committing a
// point every 2.0 time units; it never finishes on its own.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

namespace {
namespace A = AnchorTrailEmitter;

// The anchor's world position into a local vector of the frame.
u32 anchor_trail_position(GuestContext* ctx, Frame& f, u32 obj) {
    // The returned address lies in the caller's frame, so it is good only while that Frame lives.
    // The anchor is read without a test, so the start must have stored one before any update or
    // draw.
    u32 at = f.at(0);
    st128(ctx, at, ld128(ctx, A::anchor.get(ctx, obj) + NodeWorld::translation));
    return at;
}

}  // namespace

GUEST_FUNCTION_EU(0x001D2B40, 0x150, func_001D2B40) {
    // The point count is cut to 16 bits here, so the set-up call and the points field get the same
    // number.
    u32 obj = arg<0>(ctx), n = arg<1>(ctx) & 0xFFFF;
    Frame f(ctx, 0x10);
    u32 white = f.at(0);
    element_vector(ctx, white, 1.0f, 1.0f, 1.0f, 1.0f);
    trail_emitter_set_up(ctx, {obj, n, arg<2>(ctx), white, arg_f<0>(ctx), func_0018D2A0, "func_001D2B40"}, self);
    A::step_timer.set(ctx, obj, 0.0f);
    A::points.set(ctx, obj, (u16)n);
}

GUEST_FUNCTION_EU(0x001D2AB0, 0x30, func_001D2AB0) {
    u32 obj = arg<0>(ctx);
    // A restart empties the ribbon by zeroing the element's point count. The anchor arrives as the
    // third argument and goes no further: the call below gets 0 in its place.
    A::step_timer.set(ctx, obj, 0.0f);
    TrailElement::count.set(ctx, A::element.get(ctx, obj), 0);
    A::anchor.set(ctx, obj, arg<2>(ctx));
    call(ctx, func_001ED6F0, self, obj, arg<1>(ctx), 0u);
}

GUEST_FUNCTION_EU(0x001D29B0, 0x100, func_001D29B0) {
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    Frame f(ctx, 0x10);
    u32 position = anchor_trail_position(ctx, f, obj);
    if (dt != 0.0f) {
        A::step_timer.set(ctx, obj, fadd(A::step_timer.get(ctx, obj), dt));
        u32 element = A::element.get(ctx, obj);
        // One call commits at most one point, however long dt is. With the timer at 1.5 and a dt
        // of 1.0 it reaches 2.5 and commits.
        if (A::step_timer.get(ctx, obj) >= 2.0f) {
            call(ctx, func_0018C2D0, self, element, 1u);
            emitter_timer_wrap(ctx, obj + A::step_timer.offset);
        }
        // The head is rewritten on each non-zero step, after any commit, so it keeps to the anchor
        // between commits.
        call(ctx, func_0018C3C0, self, element, position);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x001D28B0, 0x100, func_001D28B0) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    if (vcall(ctx, obj + ParticleEmitter::root, 16, ParticleEmitter::root_slot_hidden, self) != 0) return;
    Frame f(ctx, 0x60);
    u32 element = A::element.get(ctx, obj);
    // The anchor may have moved since the last update, so the head is placed again just before the
    // draw.
    call(ctx, func_0018C3C0, self, element, anchor_trail_position(ctx, f, obj));
    u32 m = f.at(0x20);
    call(ctx, func_002AC130, self, m);
    matrix_copy(ctx, m, obj + ParticleEmitter::world_matrix);
    call(ctx, func_0018B840, self, element, m);
    call(ctx, func_001ED570, self, obj, a1, a2);
}

}  // namespace guest
