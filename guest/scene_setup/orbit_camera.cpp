// The model viewers' orbit camera: the stick update that turns, tilts and zooms it, and the turn
// of a vector by its angles.
#include "guest/scene_setup/scene_setup.h"

namespace guest {

GUEST_DECLARE(func_00138DE0);     // the pad block
GUEST_DECLARE_EU(func_0013DE00);  // left stick x
GUEST_DECLARE_EU(func_0013DDB0);  // left stick y
GUEST_DECLARE_EU(func_0013DD10);  // right stick y
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE(func_0013AEA0);  // static identity
GUEST_DECLARE_EU(func_00158980);  // rotate a matrix by three angles
GUEST_DECLARE_EU(func_002ACE20);  // row vector times matrix
GUEST_DECLARE2(func_0015CEB0, 0x0015CEB0, 0x0015DAB0);  // rebuild a view transform
GUEST_DECLARE_EU(func_002D3C00);

namespace {
constexpr f32 orbit_camera_pi = 3.14159265f, orbit_camera_two_pi = 6.2831853f;
constexpr f32 orbit_camera_pitch_up = 0.5235988f, orbit_camera_pitch_down = -0.7853982f;
constexpr f32 orbit_camera_turn = 1.0f / 12.0f, orbit_camera_zoom = 0.5f, orbit_camera_far = 35.0f;

KV_INLINE f32 orbit_camera_axis(GuestContext* ctx, GuestFunction axis, u32 pad, u32 ra) {
    call(ctx, axis, ra, pad, -1);
    return ret_f_of(ctx);
}

void orbit_camera_copy(GuestContext* ctx, u32 to, u32 from) { st128(ctx, to, ld128(ctx, from)); }
}  // namespace

// func_002D3C00(camera, vector): turns the vector in place by pitch, yaw and roll.
GUEST_LISTED_EU(0x002D3C00, 0xC0, func_002D3C00) {
    u32 cam = arg<0>(ctx), v = arg<1>(ctx);
    Frame f(ctx, 0xD0);
    u32 m = f.at(0x00), r = f.at(0x40), a = f.at(0x80);
    call(ctx, func_002AC130, self, m);
    st_f(ctx, a + 0, OrbitCamera::pitch.get(ctx, cam));
    st_f(ctx, a + 4, OrbitCamera::yaw.get(ctx, cam));
    st_f(ctx, a + 8, OrbitCamera::roll.get(ctx, cam));
    st_f(ctx, a + 12, 1.0f);
    call(ctx, func_0013AEA0, self, r);
    call(ctx, func_00158980, self, r, a);
    for (u32 i = 0; i < 64; i += 16) orbit_camera_copy(ctx, m + i, r + i);  // no poll: four rows
    call(ctx, func_002ACE20, self, v, m);
}

// func_002D3CC0(camera, view transform, f12 frame factor): the sticks turn, tilt and zoom the
// camera; the eye orbits the origin at the distance; the view takes eye and target.
GUEST_FUNCTION2(0x002D3CC0, 0x3A0, 0x002D6FE0, 0x3A0, func_002D3CC0) {
    u32 cam = arg<0>(ctx), view = arg<1>(ctx);
    f32 f = arg_f<0>(ctx);
    u32 pad = call(ctx, func_00138DE0, self);
    // Each axis is queried again for its value after its sign test.
    if (orbit_camera_axis(ctx, func_0013DE00, pad, self) > 0.0f) {
        f32 s = orbit_camera_axis(ctx, func_0013DE00, pad, self);
        f32 yaw = fadd(OrbitCamera::yaw.get(ctx, cam), fmul(f, fmul(s, orbit_camera_turn)));
        if (yaw > orbit_camera_pi) yaw = fsub(yaw, orbit_camera_two_pi);
        OrbitCamera::yaw.set(ctx, cam, yaw);
    } else if (orbit_camera_axis(ctx, func_0013DE00, pad, self) < 0.0f) {
        f32 s = orbit_camera_axis(ctx, func_0013DE00, pad, self);
        f32 yaw = fadd(OrbitCamera::yaw.get(ctx, cam), fmul(f, fmul(s, orbit_camera_turn)));
        if (yaw <= -orbit_camera_pi) yaw = fadd(yaw, orbit_camera_two_pi);
        OrbitCamera::yaw.set(ctx, cam, yaw);
    }
    if (orbit_camera_axis(ctx, func_0013DDB0, pad, self) > 0.0f) {
        f32 s = orbit_camera_axis(ctx, func_0013DDB0, pad, self);
        f32 p = fadd(OrbitCamera::pitch.get(ctx, cam), fmul(f, fmul(s, orbit_camera_turn)));
        OrbitCamera::pitch.set(ctx, cam, p > orbit_camera_pitch_up ? orbit_camera_pitch_up : p);
    } else if (orbit_camera_axis(ctx, func_0013DDB0, pad, self) < 0.0f) {
        f32 s = orbit_camera_axis(ctx, func_0013DDB0, pad, self);
        f32 p = fadd(OrbitCamera::pitch.get(ctx, cam), fmul(f, fmul(s, orbit_camera_turn)));
        OrbitCamera::pitch.set(ctx, cam, p < orbit_camera_pitch_down ? orbit_camera_pitch_down : p);
    }
    const f32 near_limit = is_jp() ? 17.5f : 16.0f;
    if (orbit_camera_axis(ctx, func_0013DD10, pad, self) > 0.0f) {
        f32 s = orbit_camera_axis(ctx, func_0013DD10, pad, self);
        f32 d = fadd(OrbitCamera::distance.get(ctx, cam), fmul(f, fmul(s, orbit_camera_zoom)));
        OrbitCamera::distance.set(ctx, cam, d > orbit_camera_far ? orbit_camera_far : d);
    } else if (orbit_camera_axis(ctx, func_0013DD10, pad, self) < 0.0f) {
        f32 s = orbit_camera_axis(ctx, func_0013DD10, pad, self);
        f32 d = fadd(OrbitCamera::distance.get(ctx, cam), fmul(f, fmul(s, orbit_camera_zoom)));
        OrbitCamera::distance.set(ctx, cam, d < near_limit ? near_limit : d);
    }
    u32 eye = cam + OrbitCamera::eye, target = cam + OrbitCamera::target;
    orbit_camera_copy(ctx, eye, target);
    st_f(ctx, eye + 8, fadd(ld_f(ctx, eye + 8), OrbitCamera::distance.get(ctx, cam)));
    call(ctx, func_002D3C00, self, cam, eye);
    orbit_camera_copy(ctx, view + 16, eye);
    orbit_camera_copy(ctx, view + 32, target);
    call(ctx, func_0015CEB0, self, view);
}

}  // namespace guest

namespace guest {

GUEST_DECLARE_EU(func_002AD040);  // Vector4 subtract
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // Vector4 length of x, y, z
GUEST_DECLARE_EU(atan2, 0x0011F850);
GUEST_DECLARE_EU(sqrt, 0x0011F868);

namespace {
// atan2 of two singles in the guest C library's double precision, back to single.
f32 orbit_camera_atan2(GuestContext* ctx, f32 y, f32 x, u32 ra) {
    call(ctx, atan2, ra, d2u((f64)y), d2u((f64)x));
    return (f32)u2d(ret64_of(ctx));
}
}  // namespace

void orbit_camera_reset(GuestContext* ctx, u32 cam, s32 pan_x, s32 pan_y, u32 ra) {
    static const f32 eye[4] = {0.0f, -10.0f, 35.0f, 1.0f}, target[4] = {0.0f, -10.0f, 0.0f, 1.0f};
    for (u32 i = 0; i < 4; ++i) {  // no poll: four components
        st_f(ctx, cam + OrbitCamera::eye + 4 * i, eye[i]);
        st_f(ctx, cam + OrbitCamera::target + 4 * i, target[i]);
    }
    Frame f(ctx, 0x10);
    u32 d = f.at(0);
    call(ctx, func_002AD040, ra, d, cam + OrbitCamera::target, cam + OrbitCamera::eye);
    call(ctx, func_002AD340, ra, d);
    OrbitCamera::distance.set(ctx, cam, ret_f_of(ctx));
    OrbitCamera::roll.set(ctx, cam, 0.0f);
    f32 dx = ld_f(ctx, d), dy = ld_f(ctx, d + 4), dz = ld_f(ctx, d + 8);
    OrbitCamera::pitch.set(ctx, cam, orbit_camera_atan2(ctx, dy, fneg(dz), ra));
    f32 sum = fadd(fmul(dy, dy), fmul(dz, dz));
    call(ctx, sqrt, ra, d2u((f64)sum));
    f32 root = (f32)u2d(ret64_of(ctx));
    OrbitCamera::yaw.set(ctx, cam, orbit_camera_atan2(ctx, dx, root, ra));
    OrbitCamera::pan_x.set(ctx, cam, pan_x);
    OrbitCamera::pan_y.set(ctx, cam, pan_y);
}

}  // namespace guest
