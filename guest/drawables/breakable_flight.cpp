// Breaking, flight and effects of breakable stage parts: the break loosens a part and its
// ancestors with a push, a tilt and a spin; the step lets it sink, fly and land; moving parts
// leave effect objects at their ground point every 61.0 time units.
#include "guest/battle_support/stage_part.h"
#include "guest/drawables/drawables.h"
#include "guest/frame_core/frame_core.h"

namespace guest {

namespace {

// Read from memory at each break: the push's y component and the spin's y and w.
constexpr u32 flight_push_y = 0x004FFE74, flight_spin_y = 0x004FFE78, flight_spin_w = 0x004FFE7C;
// Offset of the 4 x 4 matrix in an element; its fourth row, at +48, is the position.
constexpr u32 flight_node = 288;

// The part stores only an index; the pointer comes from its owner's table of 4-byte entries.
u32 flight_element(GuestContext* ctx, u32 part) {
    return ld<u32>(ctx, LayoutOwner::first_objects.get(ctx, StagePart::owner.get(ctx, part)) + 4 * StagePart::index.get(ctx, part));
}
// Scales a 32-bit random number to the range 0 to 1: 0x80000000 gives 0.5. Callers turn it into a
// symmetric range with an offset, e.g. -20 + 40 * 0.5 = 0.
f32 flight_random(GuestContext* ctx, u32 self) { return fdiv((f32)call(ctx, func_00194460, self), 4294967296.0f); }
void flight_copy_matrix(GuestContext* ctx, u32 to, u32 from) {
    for (u32 row = 0; row < 4; ++row) {
        poll(ctx);
        drawables_copy_vec(ctx, to + 16 * row, from + 16 * row);
    }
}
// m = m x R(angle), R made by the turn from a fresh identity and copied.
void flight_turn(GuestContext* ctx, u32 m, f32 angle, GuestFunction turn, u32 scratch, u32 self) {
    // The scratch area holds two matrices of 64 bytes and then the angle, which the turn takes by
    // address.
    u32 r = scratch, copy = scratch + 64, a = scratch + 128;
    st_f(ctx, a, angle);
    call(ctx, func_0013AEA0, self, r);
    call(ctx, turn, self, r, a);
    call(ctx, func_0013ADA0, self, copy, r);
    call(ctx, func_002ABB90, self, m, m, copy);
}
// The element and its companion told whether the part is down (element) and moving (companion).
void flight_show(GuestContext* ctx, u32 part, u32 element_arg, u32 self) {
    u32 owner = StagePart::owner.get(ctx, part);
    vcall(ctx, flight_element(ctx, part), 276, 108, self, element_arg);
    // Not every part has a companion; no_index marks one without.
    u16 c = StagePart::attachment.get(ctx, part);
    if (c != StagePart::no_index) vcall(ctx, ld<u32>(ctx, LayoutOwner::third_objects.get(ctx, owner) + 4 * c), 144, 92, self, 1u);
}
// Leaves the effect word set; the caller clears or replaces it.
void flight_stop_effect(GuestContext* ctx, u32 part, u32 self) {
    u32 e = StagePart::effect.get(ctx, part);
    if (e != 0) vcall(ctx, e, 144, 104, self, 1u, 0u);
}

}  // namespace

GUEST_FUNCTION_EU(0x00305E40, 0x250, func_00305E40) {
    u32 part = arg<0>(ctx);
    f32 t = fadd(StagePart::effect_timer.get(ctx, part), arg_f<0>(ctx));
    StagePart::effect_timer.set(ctx, part, t);
    if (t <= 60.0f) return;
    // Takes off 61.0 until the timer is at 60.0 or below. From 130 it goes to 69 and then 8, yet
    // only one effect is made for the call; from 60.5 it goes to -0.5, so the next wait is a
    // little longer.
    while (StagePart::effect_timer.get(ctx, part) > 60.0f) {
        poll(ctx);
        f32 before = StagePart::effect_timer.get(ctx, part);
        StagePart::effect_timer.set(ctx, part, fsub(before, 61.0f));
        // A very large float does not change when 61.0 is taken off, and the loop would then never
        // end.
        if (KV_UNLIKELY(StagePart::effect_timer.get(ctx, part) == before))
            fatal(ctx, "func_00305E40: the effect timer %g no longer falls by 61.0", before);
    }
    u32 bs = ld<u32>(ctx, battle_state_ptr);
    u32 obj = call(ctx, func_0016F410, self, ld<u32>(ctx, bs + 692), 14u, 0u, ld<u32>(ctx, bs + 660), 0u);
    // The timer has already been lowered, so an effect that could not be made is skipped, not
    // retried on the next step.
    if (obj == 0) return;
    Frame f(ctx, 0x40);
    u32 n = f.at(0);
    // The effect takes the element's orientation, but its position is replaced by the part's
    // ground point.
    flight_copy_matrix(ctx, n, flight_element(ctx, part) + flight_node);
    drawables_copy_vec(ctx, n + 48, part + StagePart::ground);
    // Scatters the effect by up to 20 either way in x and z. In y it moves by 0 to 5 towards
    // smaller values, which is upwards here, since sinking parts gain y.
    st_f(ctx, n + 48, fadd(ld_f(ctx, n + 48), fmadd(-20.0f, 40.0f, flight_random(ctx, self))));
    st_f(ctx, n + 56, fadd(ld_f(ctx, n + 56), fmadd(-20.0f, 40.0f, flight_random(ctx, self))));
    st_f(ctx, n + 52, fmadd(ld_f(ctx, n + 52), -5.0f, flight_random(ctx, self)));
    vcall(ctx, obj, 144, 116, self, n);
}

GUEST_FUNCTION_EU(0x00306090, 0x520, func_00306090) {
    u32 part = arg<0>(ctx);
    f32 t = arg_f<0>(ctx);
    u32 element = flight_element(ctx, part);
    Frame f(ctx, 0x100);
    // cam lies over the second matrix of scratch; that works because it is filled only after both
    // turns are done.
    u32 m = f.at(0), scratch = f.at(0x40), q = f.at(0xD0), cam = f.at(0x80);
    // The step works on a copy and writes it back once complete; states other than 2 and 3 leave
    // the element's matrix alone.
    flight_copy_matrix(ctx, m, element + flight_node);
    u16 state = StagePart::state.get(ctx, part);
    if (state == 4) {
        flight_show(ctx, part, 1u, self);
    } else if (state == 3) {
        flight_show(ctx, part, 0u, self);
        u32 v = part + StagePart::velocity, a = part + StagePart::acceleration;
        f32 p[4];
        for (u32 c = 0; c < 4; ++c) p[c] = ld_f(ctx, m + 48 + 4 * c);  // no poll: one vector
        for (u32 c = 0; c < 3; ++c) {
            poll(ctx);
            // Position moves by the velocity from before this step, and only then does the
            // velocity change. With v = 1, a = 0.5 and t = 2, the part moves by 2 and v becomes 2.
            p[c] = fmadd(p[c], ld_f(ctx, v + 4 * c), t);
            st_f(ctx, v + 4 * c, fmadd(ld_f(ctx, v + 4 * c), ld_f(ctx, a + 4 * c), t));
        }
        // The sideways push fades by a tenth on each call, whatever t is. The y part is left out,
        // so the downward pull stays constant.
        st_f(ctx, a, fmul(ld_f(ctx, a), 0.9f));
        st_f(ctx, a + 8, fmul(ld_f(ctx, a + 8), 0.9f));
        call(ctx, func_00305E40, self, part, t);
        drawables_set_vec(ctx, m + 48, p[0], p[1], p[2], p[3]);
        // Only the first and third spin components turn the part; the second and fourth are not
        // used here.
        flight_turn(ctx, m, fmul(ld_f(ctx, part + StagePart::spin), t), func_00180B40, scratch, self);
        flight_turn(ctx, m, fmul(ld_f(ctx, part + StagePart::spin + 8), t), func_0013AD00, scratch, self);
        // Set again because multiplying by a turn also changes the fourth row, which would swing
        // the part about the origin instead of about itself.
        drawables_set_vec(ctx, m + 48, p[0], p[1], p[2], p[3]);
        flight_copy_matrix(ctx, element + flight_node, m);
        call(ctx, func_002A1E20, self, element + flight_node);
        // y grows downwards, so passing 20.0 is the landing. State 4 ends the motion, which makes
        // the block below run once per flight.
        if (p[1] > 20.0f) {
            StagePart::state.set(ctx, part, 4);
            if (StagePart::effect.get(ctx, part) != 0) {
                flight_stop_effect(ctx, part, self);
                // Forgotten after the stop, so nothing later addresses an effect that has ended.
                StagePart::effect.set(ctx, part, 0);
            }
            u32 bs = ld<u32>(ctx, battle_state_ptr);
            // The landing point is taken through the matrix at bs + 668, and the result q goes to
            // func_001EE950 in place of the raw position.
            flight_copy_matrix(ctx, cam, ld<u32>(ctx, bs + 668));
            call(ctx, func_002ACE80, self, q, m + 48, cam);
            call(ctx, func_001EE950, self, ld<u32>(ctx, bs + 684), 45u, q);
        }
    } else if (state == 2) {
        flight_show(ctx, part, 0u, self);
        // Sinks at a fixed 0.1 per time unit; velocity and acceleration play no part until state
        // 3.
        st_f(ctx, m + 52, fmadd(ld_f(ctx, m + 52), 0.1f, t));
        flight_copy_matrix(ctx, element + flight_node, m);
        call(ctx, func_002A1E20, self, element + flight_node);
        call(ctx, func_00305E40, self, part, t);
        // The change to flight needs a value below 0: a countdown of 9 with t = 1 reaches 0 after
        // nine steps and flies after the tenth.
        f32 left = fsub(StagePart::countdown.get(ctx, part), t);
        StagePart::countdown.set(ctx, part, left);
        if (left < 0.0f) StagePart::state.set(ctx, part, 3);
    }
}

// Break: a part in state 1 that can break is loosened with its push, tilt and spin; every part
// that reacts gets its faces marked and its companion told; up the chain to the root.
GUEST_FUNCTION_EU(0x00306620, 0x730, func_00306620) {
    u32 hit = arg<1>(ctx);
    Frame f(ctx, 0x1A0);
    u32 e = f.at(0x00), l = f.at(0x40), d = f.at(0x80), src = f.at(0x90), up = f.at(0xA0), pos = f.at(0xB0),
        scratch = f.at(0xC0), target = f.at(0x150);
    // Each ancestor is handled with the same hit point, so a break low in the chain loosens
    // everything above it that can react.
    for (u32 part = arg<0>(ctx); part != 0; part = StagePart::parent.get(ctx, part)) {
        poll(ctx);
        u16 flags = StagePart::flags.get(ctx, part);
        if (flags & 0x6) {
            // A part already loosened or landed is not pushed again, though it still gets its
            // faces marked below.
            if (StagePart::state.get(ctx, part) == 1) {
                StagePart::state.set(ctx, part, 2);
                // Flight begins from rest; all its motion comes from the acceleration built up
                // below.
                drawables_set_vec(ctx, part + StagePart::velocity, 0.0f, 0.0f, 0.0f, 1.0f);
                u32 element = flight_element(ctx, part);
                // e keeps the matrix from before the tilt and supplies the position for the rest
                // of the break.
                flight_copy_matrix(ctx, e, element + flight_node);
                u32 acc = part + StagePart::acceleration;
                drawables_set_vec(ctx, acc, 0.0f, 0.0f, 0.0f, 1.0f);
                // A downward pull between 0.003 and 0.006, different for each part so that they do
                // not fall in step.
                st_f(ctx, acc + 4, fmadd(0.003f, 0.003f, flight_random(ctx, self)));
                call(ctx, func_0013AEA0, self, l);
                drawables_copy_vec(ctx, pos, hit);
                drawables_copy_vec(ctx, target, e + 48);
                drawables_set_vec(ctx, up, 0.0f, -1.0f, 0.0f, 1.0f);
                // l is built from the hit point and the part's position, with -y as up. Sending
                // (0, 0, 1) through it gives d, the direction of the push.
                call(ctx, func_00147BE0, self, l, pos, target, up);
                drawables_set_vec(ctx, src, 0.0f, 0.0f, 1.0f, 1.0f);
                call(ctx, func_002ACE80, self, d, src, l);
                // The y is replaced before the next two calls, so they work on the direction with
                // this y in it.
                st_f(ctx, d + 4, ld_f(ctx, flight_push_y));
                call(ctx, func_002AD410, self, d);
                call(ctx, func_002ACFD0, self, d, d, 0.004f);
                // Up to 0.0006 either way in x and z, so parts struck from the same point do not
                // fly alike.
                st_f(ctx, d, fadd(ld_f(ctx, d), fmadd(-0.0006f, 0.0012f, flight_random(ctx, self))));
                st_f(ctx, d + 8, fadd(ld_f(ctx, d + 8), fmadd(-0.0006f, 0.0012f, flight_random(ctx, self))));
                u32 tm = f.at(0x110);
                flight_copy_matrix(ctx, tm, e);
                flight_turn(ctx, tm, fmadd(-0.07f, 0.14f, flight_random(ctx, self)), func_00180B40, scratch, self);
                flight_turn(ctx, tm, fmadd(-0.07f, 0.14f, flight_random(ctx, self)), func_0013AD00, scratch, self);
                for (u32 row = 0; row < 3; ++row) {
                    poll(ctx);
                    drawables_copy_vec(ctx, element + flight_node + 16 * row, tm + 16 * row);
                }
                // The tilt must not shift the part, so the position row comes from e and not from
                // the turned matrix.
                drawables_copy_vec(ctx, element + flight_node + 48, e + 48);
                call(ctx, func_002A1E20, self, element + flight_node);
                u32 spin = part + StagePart::spin;
                // Random between -0.01 and 0.01 about two axes, multiplied by the time step during
                // flight.
                f32 sx = fmadd(-0.01f, 0.02f, flight_random(ctx, self));
                f32 sz = fmadd(-0.01f, 0.02f, flight_random(ctx, self));
                drawables_set_vec(ctx, spin, sx, ld_f(ctx, flight_spin_y), sz, ld_f(ctx, flight_spin_w));
                u32 bs = ld<u32>(ctx, battle_state_ptr);
                call(ctx, func_002F5F60, self, bs, 0.04f);
                // The push joins the acceleration, not the velocity. Its x and z therefore fade
                // during flight, while its y stays for good.
                for (u32 c = 0; c < 3; ++c) {
                    poll(ctx);
                    st_f(ctx, acc + 4 * c, fadd(ld_f(ctx, acc + 4 * c), ld_f(ctx, d + 4 * c)));
                }
                drawables_copy_vec(ctx, part + StagePart::break_point, hit);
                // The further the hit height is from the part's, up to 100, the sooner it flies: a
                // difference of 40 gives 0.9 * 60 = 54 time units of sinking. Beyond 100 the wait
                // grows again, e.g. 18 for 120.
                f32 rise = fabs_(fsub(ld_f(ctx, hit + 4), ld_f(ctx, e + 52)));
                StagePart::countdown.set(ctx, part, fmul(0.9f, fabs_(fsub(100.0f, rise))));
                // An effect still held by the part is stopped before the new one overwrites its
                // word.
                flight_stop_effect(ctx, part, self);
                element = flight_element(ctx, part);
                u32 made = call(ctx, func_0016F410, self, ld<u32>(ctx, bs + 692), 25u, element != 0 ? element + flight_node : 0u,
                                ld<u32>(ctx, bs + 660), 0u);
                // This can be 0 if no effect was made; later uses test for that.
                StagePart::effect.set(ctx, part, made);
            }
            // Done for every part with either flag, whatever its state.
            call(ctx, func_0023E830, self, StagePart::owner.get(ctx, part), (u32)StagePart::index.get(ctx, part), 1u);
            u16 c = StagePart::attachment.get(ctx, part);
            if (c != StagePart::no_index)
                vcall(ctx, ld<u32>(ctx, LayoutOwner::third_objects.get(ctx, StagePart::owner.get(ctx, part)) + 4 * c), 144, 92,
                      self, 1u);
        }
        // Overrides the state 2 set above: a part with this flag is marked and given its effect,
        // but goes straight to state 4 and neither sinks nor flies.
        if (flags & 0x4) StagePart::state.set(ctx, part, 4);
    }
}

}  // namespace guest
