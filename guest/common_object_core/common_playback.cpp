// CommonObjectBase playback: start at a time, the per-frame step with its start delay, restart,
// the colour and visibility from the colour track, the texture binding and the draw pass of the
// object's render states and elements.
#include "guest/common_object_core/common_object_core.h"

namespace guest {

GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entry state, settling a detached one
GUEST_DECLARE_EU(func_001B8870);  // track sample into a colour
GUEST_DECLARE_EU(func_001B8A80);  // track visibility
GUEST_DECLARE2(func_001B8B40, 0x001B8B40, 0x001B9E40);  // track advance
GUEST_DECLARE_EU(func_001B8C90);  // track cursor rewind
GUEST_DECLARE_EU(func_001E9D20);  // matrix track time 0
GUEST_DECLARE_EU(func_001E9D30);  // matrix track step
GUEST_DECLARE_EU(func_001E9EB0);  // matrix track restart
GUEST_DECLARE2(func_00151A90, 0x00151A90, 0x001525E0);  // curve player reset
GUEST_DECLARE2(func_00151620, 0x00151620, 0x00152170);  // per-frame layout
GUEST_DECLARE2(func_00152C10, 0x00152C10, 0x00153760);  // texture to the elements of a slot
GUEST_DECLARE2(func_00152C90, 0x00152C90, 0x001537E0);  // element: linked texture drawn
GUEST_DECLARE2(func_00152CF0, 0x00152CF0, 0x00153840);  // element: its state drawn
GUEST_DECLARE_EU(func_002B0F40);  // blend packet send
GUEST_DECLARE_EU(func_002B12C0);  // test packet send

namespace {


// The track channels that are colour channels.
constexpr u32 playback_channel_mask = 0x004FFB38;
// Slots of the family's main table.
constexpr u32 playback_slot_restarted = 308, playback_slot_forward = 312, playback_slot_hide = 320,
              playback_slot_veto = 324;

KV_INLINE void playback_hide(GuestContext* ctx, u32 o, bool hide, u32 ra) {
    vcall(ctx, o, RenderStateObject::vtable.offset, playback_slot_hide, ra, hide ? 1u : 0u);
}

}  // namespace

// func_001ECA70(object): white, sampled from the colour track when there is one (which shows or
// hides the object), times the base colour, into the transform node's colour.
GUEST_FUNCTION_EU(0x001ECA70, 0xC0, func_001ECA70) {
    using namespace CommonObjectBase;
    u32 o = arg<0>(ctx);
    Frame f(ctx, 0x20);
    u32 v = f.at(0);
    st128(ctx, v, u128{(u64)0x3F8000003F800000ull, (u64)0x3F8000003F800000ull});
    if (cursor_data.get(ctx, o) != 0) {
        call(ctx, func_001B8870, self, o + cursor, v, playback_channel_mask);
        playback_hide(ctx, o, call(ctx, func_001B8A80, self, o + cursor) == 0, self);
    }
    for (u32 i = 0; i < 16; i += 4) st_f(ctx, v + i, fmul(ld_f(ctx, v + i), ld_f(ctx, o + colour + i)));  // no poll: four channels
    st128(ctx, o + stream_colour, ld128(ctx, v));
}

// func_001ECCF0(object, dt): the start delay counted down, then the layout, the colour track and
// the transform animation stepped; 1 once finished or not attached.
GUEST_FUNCTION_EU(0x001ECCF0, 0x160, func_001ECCF0) {
    using namespace CommonObjectBase;
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 result = call(ctx, func_001419B0, self, o + RenderStateObject::root) != 1 ? 1 : 0;
    if (delay_left.get(ctx, o) < 0.0f) {
        f32 left = fadd(delay_left.get(ctx, o), dt);
        delay_left.set(ctx, o, left);
        if (left < 0.0f) return ret(ctx, result);
        dt = left;  // what is left of the frame after the delay ran out
        playback_hide(ctx, o, false, self);
    }
    Frame f(ctx, 0x20);
    st_f(ctx, f.at(0), dt);
    if (call(ctx, func_00151620, self, o + element, 0u, dt) != 0 && loop.get(ctx, o) == 0) result = 1;
    u32 data = cursor_data.get(ctx, o);
    if (data != 0) {
        if (cursor_loop.get(ctx, o) == 0 && !(cursor_time.get(ctx, o) < TrackSetData::end.get(ctx, data))) {
            playback_hide(ctx, o, true, self);
        } else {
            call(ctx, func_001B8B40, self, o + cursor, f.at(0));
        }
    }
    call(ctx, func_001ECA70, self, o);
    call(ctx, func_001E9D30, self, o + track, dt);
    ret(ctx, result);
}

// func_001ECC50(object, t): from the start, stepped by t; 1 without a change when t is not before
// the animation's end.
GUEST_FUNCTION_EU(0x001ECC50, 0xA0, func_001ECC50) {
    using namespace CommonObjectBase;
    u32 o = arg<0>(ctx);
    f32 t = arg_f<0>(ctx);
    f32 length = (f32)animation_length.get(ctx, o);  // an unsigned length
    if (!(length > t)) return ret(ctx, 1);
    call(ctx, func_00151A90, self, o + element, o + animation, 0u, 0.0f);
    cursor_time.set(ctx, o, 0.0f);
    call(ctx, func_001E9D20, self, o + track, 0.0f);
    ret(ctx, call(ctx, func_001ECCF0, self, o, t));
}

// func_001ECEE0(object, a, b): everything from time 0, the class told through slot +308, the
// start delay armed again.
GUEST_FUNCTION_EU(0x001ECEE0, 0xE0, func_001ECEE0) {
    using namespace CommonObjectBase;
    u32 o = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx);
    call(ctx, func_00151A90, self, o + element, o + animation, (u32)loop.get(ctx, o), 0.0f);
    call(ctx, func_001B8C90, self, o + cursor);
    cursor_loop.set(ctx, o, loop.get(ctx, o));
    call(ctx, func_001E9EB0, self, o + track);
    call(ctx, func_00151620, self, o + element, 0u, 0.0f);
    call(ctx, func_001ECA70, self, o);
    vcall(ctx, o, RenderStateObject::vtable.offset, playback_slot_restarted, self, a, b);
    f32 left = fneg(start_delay.get(ctx, o));
    delay_left.set(ctx, o, left);
    playback_hide(ctx, o, left < 0.0f, self);
}

// func_001ECE50(object, delay): the delay and its countdown (the sign flipped), hidden while it
// is positive.
GUEST_FUNCTION_EU(0x001ECE50, 0x60, func_001ECE50) {
    using namespace CommonObjectBase;
    u32 o = arg<0>(ctx);
    f32 d = arg_f<0>(ctx);
    start_delay.set(ctx, o, d);
    delay_left.set(ctx, o, fneg(d));
    playback_hide(ctx, o, d > 0.0f, self);
}

// func_001ECFC0(object, texture): bound, and given to every element of slot 0.
GUEST_FUNCTION_EU(0x001ECFC0, 0x30, func_001ECFC0) {
    using namespace CommonObjectBase;
    u32 o = arg<0>(ctx), t = arg<1>(ctx);
    texture.set(ctx, o, t);
    ret(ctx, call(ctx, func_00152C10, self, o + element, t, 0u));
}

// func_001ECEB0(object, ...): slot +312 with the registers as they are.
GUEST_FUNCTION_EU(0x001ECEB0, 0x30, func_001ECEB0) {
    using namespace CommonObjectBase;
    jump_ptr(ctx, ld<u32>(ctx, RenderStateObject::vtable.get(ctx, arg<0>(ctx)) + playback_slot_forward));
}

// func_001ECB30(object, chain): unless vetoed: the transform node, the texture, the two
// render-state packets, then each element of the list (its state first when asked).
GUEST_FUNCTION_EU(0x001ECB30, 0x120, func_001ECB30) {
    using namespace CommonObjectBase;
    u32 o = arg<0>(ctx), c = arg<1>(ctx);
    if (vcall(ctx, o, RenderStateObject::vtable.offset, playback_slot_veto, self, c) != 0) return;
    vcall(ctx, o + vertex_stream, vtable_stream.offset - vertex_stream, 24, self, c);
    texture_send(ctx, texture.get(ctx, o), c, self);
    call(ctx, func_002B0F40, self, o, c);
    call(ctx, func_002B12C0, self, o + RenderStateObject::test, c);
    for (u16 i = 0; i < element_count.get(ctx, o); ++i) {  // the count is read again each time
        poll(ctx);
        u32 e = ld<u32>(ctx, elements.get(ctx, o) + 4u * i);
        if (e == 0) continue;
        if (element_state.get(ctx, o) != 0) call(ctx, func_00152CF0, self, e, c);
        call(ctx, func_00152C90, self, e, c);
        vcall(ctx, e, 0, 24, self, c);
    }
}

}  // namespace guest
