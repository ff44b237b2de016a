// The free camera: a task that flies a 3D view with the pads. Each frame it moves its point with
// the sticks relative to its heading, turns its heading and pitch, and writes a pair of look-at
// points into a view record. While it runs, both ports' stick-as-d-pad switches are off.
#include "guest/frame_core/frame_core.h"

namespace guest {

// Start and stop bracket a camera session: start saves both ports' switch bytes in the camera and
// clears the live ones, and stop writes the saved bytes back. Between them, one step turns pad
// readings into position, yaw and pitch, and another turns those into the eye point and a second
// point 10 units away. The steps meet only in the camera object, so the view shows whatever the
// movement step last left there.
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix

namespace {
constexpr u32 camera_start_yaw = 0x004FF780, camera_start_pitch = 0x004FF784;
// p1 and p3 are the pitch limits tested, p2 and p4 the values written when one is crossed. All are
// guest addresses, loaded at each use.
constexpr u32 camera_p1 = 0x004FF788, camera_p2 = 0x004FF78C, camera_p3 = 0x004FF790, camera_p4 = 0x004FF794;
constexpr u32 camera_heading_offset = 0x004FF798;
constexpr u32 camera_name = 0x00418910;

KV_INLINE f32 camera_angle_get(GuestContext* ctx, u32 angle, u32 self) {
    vcall(ctx, angle, Angle::vtable.offset, Angle::slot_get, self);
    return ret_f_of(ctx);
}
KV_INLINE void camera_angle_set(GuestContext* ctx, u32 angle, f32 v, u32 self) {
    vcall(ctx, angle, Angle::vtable.offset, Angle::slot_set, self, v);
}
KV_INLINE f32 camera_wrapped(GuestContext* ctx, u32 constant, u32 self) { return angle_wrap(ctx, ld_f(ctx, constant), self); }

// A default-constructed matrix rotated by the angle at `angle`, copied into `out`.
void camera_rotation(GuestContext* ctx, u32 out, u32 scratch, GuestFunction rotate, u32 angle, u32 self) {
    // The scratch matrix is set up afresh on each call, so the view step can use one scratch for
    // heading and then pitch without the first rotation carrying over.
    call(ctx, func_0013AEA0, self, scratch);
    call(ctx, rotate, self, scratch, angle);
    call(ctx, func_0013ADA0, self, out, scratch);
}

void camera_store_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at + 0, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}

f32 camera_pad_axis(GuestContext* ctx, GuestFunction query, u32 pad, u32 self) {
    call(ctx, query, self, pad, -1);
    return ret_f_of(ctx);
}
}  // namespace

GUEST_FUNCTION_EU(0x0013B700, 0x250, func_0013B700) {
    u32 cam = arg<0>(ctx), parent = arg<1>(ctx), view = arg<2>(ctx), reset = arg<3>(ctx);
    // A second start must change nothing: the live switches are already 0 by then, and saving them
    // again would make stop restore 0 instead of the original settings.
    if (FreeCamera::started.get(ctx, cam) != 0) return;
    if (reset != 0) {
        camera_store_vec(ctx, cam + FreeCamera::position, 0.0f, 0.0f, 0.0f, 1.0f);
        camera_angle_set(ctx, cam + FreeCamera::yaw, camera_wrapped(ctx, camera_start_yaw, self), self);
        camera_angle_set(ctx, cam + FreeCamera::pitch, camera_wrapped(ctx, camera_start_pitch, self), self);
    }
    FreeCamera::view.set(ctx, cam, view);
    FreeCamera::started.set(ctx, cam, 1);
    s32 state = Task::state.get(ctx, cam);
    // Only a newly constructed or ended task is linked; in any other state the parent argument
    // goes unused.
    if (state == Task::ended || state == Task::constructed) {
        if (parent == 0) {
            call(ctx, func_0013A4F0, self, call(ctx, func_0013AA20, self), cam);
        } else {
            call(ctx, func_0013A470, self, parent, cam);
        }
    }
    u32 pad = call(ctx, func_00138DE0, self);
    for (u32 p = 0; p < 2; ++p) {  // no poll: two ports
        st<u8>(ctx, cam + FreeCamera::saved_switch0.offset + p, PadPortRecord::stick_dpad.get(ctx, pad_record(pad, (s32)p)));
        call(ctx, func_0013DCD0, self, pad, 0u, p);
    }
}

GUEST_FUNCTION_EU(0x0013B6E0, 0x20, func_0013B6E0) { call(ctx, func_00139AB0, self, arg<0>(ctx)); }

// Gives the pads back but does not itself unlink the task. The started test keeps a stop without a
// start from writing stale saved bytes into the switches.
GUEST_FUNCTION_EU(0x0013B660, 0x80, func_0013B660) {
    u32 cam = arg<0>(ctx);
    if (FreeCamera::started.get(ctx, cam) == 0) return;
    FreeCamera::started.set(ctx, cam, 0);
    u32 pad = call(ctx, func_00138DE0, self);
    for (u32 p = 0; p < 2; ++p)  // no poll: two ports
        call(ctx, func_0013DCD0, self, pad, (u32)ld<u8>(ctx, cam + FreeCamera::saved_switch0.offset + p), p);
}

GUEST_FUNCTION_EU(0x0013B010, 0x650, func_0013B010) {
    u32 cam = arg<0>(ctx);
    f32 dt = ld_f(ctx, tree_root_step);
    // Both rates scale with the step: at dt 1 an axis reading of 0.5 moves the point 1.5 units or
    // turns the yaw by 0.03.
    f32 k_move = fmul(3.0f, dt), k_turn = fmul(0.06f, dt);
    u32 pad = call(ctx, func_00138DE0, self);
    u32 held = call(ctx, func_0013E080, self, pad, -1);
    f32 a1 = camera_pad_axis(ctx, func_0013DE00, pad, self), a2 = camera_pad_axis(ctx, func_0013DDB0, pad, self);
    f32 a3 = camera_pad_axis(ctx, func_0013DD60, pad, self), a4 = camera_pad_axis(ctx, func_0013DD10, pad, self);
    Frame f(ctx, 0xA0);
    u32 m = f.at(0), scratch = f.at(0x40), d = f.at(0x80), v = f.at(0x90);
    camera_rotation(ctx, m, scratch, func_0013AE00, cam + FreeCamera::yaw, self);
    // w is 0, so this is a direction that a translation in the matrix would not shift. It is
    // rotated by the yaw from before this frame's turn.
    camera_store_vec(ctx, v, fmul(a1, k_move), 0.0f, fmul(fneg(a2), k_move), 0.0f);
    call(ctx, func_002ACE80, self, d, v, m);
    u32 pos = cam + FreeCamera::position;
    st_f(ctx, pos + 0, fadd(ld_f(ctx, pos + 0), ld_f(ctx, d + 0)));
    st_f(ctx, pos + 4, fadd(ld_f(ctx, pos + 4), ld_f(ctx, d + 4)));
    st_f(ctx, pos + 8, fadd(ld_f(ctx, pos + 8), ld_f(ctx, d + 8)));
    // Added after the rotation, so this axis moves straight along y whatever the heading.
    st_f(ctx, pos + 4, fadd(ld_f(ctx, pos + 4), fmul(a4, k_move)));
    u32 yaw = cam + FreeCamera::yaw, pitch = cam + FreeCamera::pitch;
    camera_angle_set(ctx, yaw, fadd(camera_angle_get(ctx, yaw, self), fmul(a3, k_turn)), self);
    // Pitch changes at half the yaw rate, 0.03 per unit of step. With both buttons held, the two
    // changes cancel apart from rounding.
    f32 half = fmul(0.5f, k_turn);
    if (held & 0x400) camera_angle_set(ctx, pitch, fadd(camera_angle_get(ctx, pitch, self), half), self);
    if (held & 0x800) camera_angle_set(ctx, pitch, fsub(camera_angle_get(ctx, pitch, self), half), self);
    if (camera_angle_get(ctx, pitch, self) < camera_wrapped(ctx, camera_p1, self))
        camera_angle_set(ctx, pitch, camera_wrapped(ctx, camera_p2, self), self);
    if (camera_angle_get(ctx, pitch, self) > camera_wrapped(ctx, camera_p3, self))
        camera_angle_set(ctx, pitch, camera_wrapped(ctx, camera_p4, self), self);
}

GUEST_FUNCTION_EU(0x0013AB80, 0x180, func_0013AB80) {
    u32 cam = arg<0>(ctx);
    Frame f(ctx, 0x160);
    u32 a = f.at(0), b = f.at(0x40), p = f.at(0x80), scratch = f.at(0xC0), heading = f.at(0x100), unit = f.at(0x110),
        o = f.at(0x120);
    f32 y = camera_angle_get(ctx, cam + FreeCamera::yaw, self);
    // This Angle lies in the stack frame and no constructor has run on it, so its vtable must be
    // set before camera_angle_set dispatches through it. The stored yaw keeps its value without
    // the offset.
    Angle::value.set(ctx, heading, 0.0f);
    Angle::vtable.set(ctx, heading, Angle::vt_angle);
    camera_angle_set(ctx, heading, fsub(y, ld_f(ctx, camera_heading_offset)), self);
    camera_rotation(ctx, a, scratch, func_0013AE00, heading, self);
    camera_rotation(ctx, b, scratch, func_0013AD00, cam + FreeCamera::pitch, self);
    call(ctx, func_002ABB90, self, p, b, a);
    camera_store_vec(ctx, unit, 10.0f, 0.0f, 0.0f, 1.0f);
    call(ctx, func_002ACE80, self, o, unit, p);
    u32 pos = cam + FreeCamera::position, view = FreeCamera::view.get(ctx, cam);
    st128(ctx, view + 16, ld128(ctx, pos));
    // x, y and z are summed, but w comes from the rotated point alone; adding the position's w of
    // 1 would count it twice.
    camera_store_vec(ctx, view + 32, fadd(ld_f(ctx, pos), ld_f(ctx, o)), fadd(ld_f(ctx, pos + 4), ld_f(ctx, o + 4)),
                     fadd(ld_f(ctx, pos + 8), ld_f(ctx, o + 8)), ld_f(ctx, o + 12));
    st_f(ctx, view + 48, 0.0f);
    call(ctx, func_0015CEB0, self, view);
}

GUEST_FUNCTION_EU(0x0013AA90, 0x80, func_0013AA90) {
    u32 cam = arg<0>(ctx), flags = arg<1>(ctx);
    if (cam == 0) {
        ret(ctx, 0);
        return;
    }
    // The class's own vtables go back in before the task teardown that the item menu's task also
    // uses, and the memory is released last, if flags asks for it.
    Task::vtable.set(ctx, cam, FreeCamera::vt_main);
    Task::vt_items.set(ctx, cam, FreeCamera::vt_items);
    Task::vt_links.set(ctx, cam, FreeCamera::vt_links);
    call(ctx, func_00139F30, self, cam, 0u);
    if (frees(flags)) call(ctx, func_001004B0, self, cam);
    ret(ctx, cam);
}

GUEST_FUNCTION_EU(0x0013AB40, 0x40, func_0013AB40) {
    u32 cam = arg<0>(ctx);
    vcall(ctx, cam, Task::vtable.offset, 80, self);
    vcall(ctx, cam, Task::vtable.offset, 84, self);
}

GUEST_FUNCTION_EU(0x0013AB10, 0x10, func_0013AB10) { ret(ctx, camera_name); }
GUEST_FUNCTION_EU(0x0013AB20, 0x10, func_0013AB20) {}
GUEST_FUNCTION_EU(0x0013AB30, 0x10, func_0013AB30) {}

}  // namespace guest
