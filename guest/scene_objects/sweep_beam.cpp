// The sweep beam: a drawable element shown now and then as a beam that sweeps between two fixed
// directions while it is visible, and flickers.
#include "guest/scene_objects/scene_objects.h"

namespace guest {

// Draws a target that stays hidden until its timer reaches 600 units, then swings from one fixed
// direction to another over 120 units. func_002BC780 runs first: it stores the target, clears the
// timer and precomputes the base, placement, jitter and two end rotations. func_002BC460 then adds
// the elapsed time on each call and, inside the visible window, joins those parts into the
// target's matrix. Outside the window it leaves the matrix alone and sends a colour with zero
// alpha. Once the window has passed, it picks a random restart time and a new jitter for the next
// sweep.
GUEST_DECLARE(func_00106578);  // matrix product
GUEST_DECLARE(func_0013AD00);  // matrix_rotate_z
GUEST_DECLARE(func_0013ADA0);  // matrix_copy
GUEST_DECLARE(func_0013AE00);  // matrix_rotate_y
GUEST_DECLARE(func_0013AEA0);  // matrix_identity_static
GUEST_DECLARE_EU(func_00147530);  // quat_from_vectors
GUEST_DECLARE_EU(func_001475E0);  // quat_slerp
GUEST_DECLARE_EU(func_00147860);  // quaternion to matrix
GUEST_DECLARE2(func_00147BE0, 0x00147BE0, 0x00147DE0);  // matrix_look_at
GUEST_DECLARE2(func_001481D0, 0x001481D0, 0x001483D0);  // direction angles
GUEST_DECLARE_EU(func_00180BE0);  // matrix_scale
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // node_mark_dirty
GUEST_DECLARE_EU(func_002ABA40);  // matrix_invert_rigid
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // mtx_mul
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // matrix identity
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // vec_length
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // vec_normalise

namespace {
// The sweep length has to equal the gap between the other two limits, 720 - 600 = 120, so that the
// interpolation fraction runs from 0 to 1 within the window.
constexpr f32 beam_hidden_until = 600.0f, beam_visible_until = 720.0f, beam_sweep = 120.0f;

void beam_vec(GuestContext* ctx, u32 v, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, v, x);
    st_f(ctx, v + 4, y);
    st_f(ctx, v + 8, z);
    st_f(ctx, v + 12, w);
}
// Copies whole 32-bit words, so float bit patterns pass through unchanged; `bytes` should be a
// multiple of 4.
void beam_copy(GuestContext* ctx, u32 to, u32 from, u32 bytes) {
    for (u32 k = 0; k < bytes; k += 4) {
        poll(ctx);
        st<u32>(ctx, to + k, ld<u32>(ctx, from + k));
    }
}
// A static identity turned by `turn` through an angle, copied into `to`.
void beam_turned(GuestContext* ctx, u32 to, u32 work, u32 angle_at, f32 angle, GuestFunction turn, u32 ra) {
    call(ctx, func_0013AEA0, ra, work);
    // The turn routines take the angle by guest address, not in a float register, so it needs a
    // slot in the caller's frame.
    st_f(ctx, angle_at, angle);
    call(ctx, turn, ra, work, angle_at);
    call(ctx, func_0013ADA0, ra, to, work);
}
}  // namespace

GUEST_FUNCTION_EU(0x002BC780, 0x330, func_002BC780) {
    u32 r = arg<0>(ctx), target = arg<1>(ctx), ref = arg<2>(ctx), a = arg<3>(ctx), b = arg<4>(ctx);
    f32 roll = arg_f<0>(ctx);
    SweepBeam::target.set(ctx, r, target);
    SweepBeam::timer.set(ctx, r, 0.0f);
    u32 base = r + SweepBeam::base;
    call(ctx, func_002AC130, self, base);
    Frame f(ctx, 0x140);
    u32 work = f.at(0), copy = f.at(0x40), to = f.at(0x80), up = f.at(0x90), scale = f.at(0xA0), angle = f.at(0xB0);
    u32 d = f.at(0xC0), heading_obj = f.at(0xD0), vn = f.at(0xF0), wn = f.at(0x100), z_axis = f.at(0x110);
    beam_vec(ctx, to, ld_f(ctx, ref + 48), 0.0f, ld_f(ctx, ref + 56), 1.0f);
    beam_vec(ctx, up, 0.0f, -1.0f, 0.0f, 1.0f);
    // The eye argument points into the matrix being built, at its translation row, so the identity
    // call above has to come first. The aim point takes only x and z from `ref`; its height is
    // forced to 0.
    call(ctx, func_00147BE0, self, base, base + 48, to, up);
    st_f(ctx, base + 52, 0.0f);
    call(ctx, func_002ABA40, self, base);

    call(ctx, func_0013AEA0, self, work);
    beam_vec(ctx, scale, 0.3f, 0.3f, 0.3f, 1.0f);
    call(ctx, func_00180BE0, self, work, scale);
    call(ctx, func_0013ADA0, self, copy, work);
    call(ctx, func_00106578, self, base, base, copy);
    beam_turned(ctx, copy, work, angle, roll, func_0013AD00, self);
    call(ctx, func_00106578, self, base, base, copy);

    beam_vec(ctx, d, fsub(ld_f(ctx, b), ld_f(ctx, a)), fsub(ld_f(ctx, b + 4), ld_f(ctx, a + 4)), fsub(ld_f(ctx, b + 8), ld_f(ctx, a + 8)),
             1.0f);
    call(ctx, func_002AD340, self, d);
    // Replaces the whole translation row with the distance from `a` to `b` along z, so it must
    // follow the inversion and products above. With a = (0, 0, 0) and b = (3, 0, 4) the row
    // becomes (0, 0, 5, 1).
    beam_vec(ctx, base + 48, 0.0f, 0.0f, ret_f_of(ctx), 1.0f);

    call(ctx, func_001481D0, self, heading_obj, b, a);
    vcall(ctx, heading_obj, 4, 8, self);
    beam_turned(ctx, copy, work, angle, ret_f_of(ctx), func_0013AE00, self);
    // The placement takes its three rotation rows from the heading turn and its fourth row from
    // `b`, so `b` must supply four readable floats.
    beam_copy(ctx, r + SweepBeam::placement, copy, 48);
    beam_copy(ctx, r + SweepBeam::placement + 48, b, 16);

    beam_vec(ctx, vn, 1600.0f, -1310.0f, 1230.0f, 1.0f);
    call(ctx, func_002AD410, self, vn);
    beam_vec(ctx, wn, -800.0f, 0.0f, 1230.0f, 1.0f);
    call(ctx, func_002AD410, self, wn);
    beam_vec(ctx, z_axis, 0.0f, 0.0f, 1.0f, 1.0f);
    call(ctx, func_00147530, self, r + SweepBeam::start, z_axis, vn);
    call(ctx, func_00147530, self, r + SweepBeam::end, z_axis, wn);
    call(ctx, func_002AC130, self, r + SweepBeam::jitter);
}

GUEST_FUNCTION_EU(0x002BC460, 0x320, func_002BC460) {
    u32 r = arg<0>(ctx);
    u32 target = SweepBeam::target.get(ctx, r);
    // With no target the timer does not advance either.
    if (target == 0) return;
    f32 timer = fadd(SweepBeam::timer.get(ctx, r), arg_f<0>(ctx));
    SweepBeam::timer.set(ctx, r, timer);
    Frame f(ctx, 0x120);
    u32 q = f.at(0), rot = f.at(0x10), m1 = f.at(0x50), m2 = f.at(0x90), colour = f.at(0xD0), angle = f.at(0xE0);
    f32 v;
    if (timer < beam_hidden_until) {
        v = 0.0f;
    } else if (timer < beam_visible_until) {
        // At timer 660 this gives (660 - 600) / 120 = 0.5, halfway through the sweep.
        f32 t = fdiv(fsub(timer, beam_hidden_until), beam_sweep);
        call(ctx, func_001475E0, self, q, r + SweepBeam::start, r + SweepBeam::end, t);
        call(ctx, func_00147860, self, rot, q);
        call(ctx, func_002ABB90, self, m1, r + SweepBeam::base, rot);
        // m1 and m2 take turns as destination, so no product here writes over one of its own
        // operands.
        call(ctx, func_002ABB90, self, m2, m1, r + SweepBeam::jitter);
        call(ctx, func_002ABB90, self, m1, m2, r + SweepBeam::placement);
        beam_copy(ctx, target + 288, m1, 64);
        call(ctx, func_002A1E20, self, target + 288);
        v = 1.0f;
    } else {
        v = 0.0f;
        // Restarting between 0 and 300 leaves a wait of 300 to 600 units before the next sweep,
        // while the first one after set-up waits the full 600.
        SweepBeam::timer.set(ctx, r, fmul(300.0f, so_random_fraction(ctx, self)));
        f32 yaw = fsub(so_random_fraction(ctx, self), 0.5f);
        // The jitter changes only here, while the beam is hidden, so one yaw between -0.5 and 0.5
        // holds for a whole sweep.
        beam_turned(ctx, r + SweepBeam::jitter, m1, angle, yaw, func_0013AE00, self);
    }
    // Alpha falls between 0.5 and 1 while visible and is 0 otherwise. The random draw happens in
    // both cases, so hidden updates also advance the generator.
    beam_vec(ctx, colour, 1.0f, 1.0f, 1.0f, fmul(fadd(0.5f, fmul(0.5f, so_random_fraction(ctx, self))), v));
    vcall(ctx, target, 276, 64, self, colour);
}

}  // namespace guest
