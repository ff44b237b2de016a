// The drum menu's computed animation: the two glow effects over the glow stack, the orbiting
// camera of the 3D background and the placement of the seven entries on the drum. Sines,
// cosines and products go through the guest's double routines so the floats match bit for bit.
#include "guest/scene_updaters/scene_updaters.h"

namespace guest {

namespace {
namespace M = DrumMenuTask;

constexpr f32 drum_anim_pi = 3.1415927f;
// Doubles are kept as raw 64-bit patterns because the guest routines take and return them in that
// form.
constexpr u64 drum_anim_d50 = 0x4049000000000000ull;  // 50.0
constexpr u64 drum_anim_d80 = 0x4054000000000000ull;  // 80.0
constexpr u64 drum_anim_d90 = 0x4056800000000000ull;  // 90.0

// The result must be fetched straight after the call, before another guest call replaces it; the
// other wrappers here follow the same pattern.
u64 drum_anim_widen(GuestContext* ctx, f32 x, u32 ra) {
    call(ctx, func_00121728, ra, x);
    return ret64_of(ctx);
}
f32 drum_anim_narrow(GuestContext* ctx, u64 d, u32 ra) {
    call(ctx, func_001222E0, ra, d);
    return ret_f_of(ctx);
}
u64 drum_anim_mul(GuestContext* ctx, u64 a, u64 b, u32 ra) {
    call(ctx, __muldf3, ra, a, b);
    return ret64_of(ctx);
}
// Takes radians as a float and returns the sine as double bits, so callers can multiply before
// narrowing and round to float just once.
u64 drum_anim_sin(GuestContext* ctx, f32 x, u32 ra) {
    call(ctx, sin, ra, drum_anim_widen(ctx, x, ra));
    return ret64_of(ctx);
}
u64 drum_anim_cos(GuestContext* ctx, f32 x, u32 ra) {
    call(ctx, cos, ra, drum_anim_widen(ctx, x, ra));
    return ret64_of(ctx);
}
// The size is an unsigned 16-bit field of the frame that the record points to at +188.
f32 drum_anim_frame_width(GuestContext* ctx, u32 rec) { return cvt_s_w(ld<u16>(ctx, ld<u32>(ctx, rec + 188) + 52)); }
f32 drum_anim_frame_height(GuestContext* ctx, u32 rec) { return cvt_s_w(ld<u16>(ctx, ld<u32>(ctx, rec + 188) + 54)); }
// Multiplies before dividing; the other order could round differently. 90 degrees gives about
// 1.5708.
f32 drum_anim_radians(f32 degrees) { return fdiv(fmul(degrees, drum_anim_pi), 180.0f); }

}  // namespace

namespace {
// Glow effect A over the glow stack; the releases differ in its alpha factor and scale steps.
void drum_glow_burst(GuestContext* ctx, f32 factor, f32 grow_x, f32 grow_y, u32 self) {
    u32 m = arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    // The phase advances by 0.05 times the step, so at step 1 it takes 63 calls to reach the
    // limit.
    f32 phase = fmadd(M::glow_phase.get(ctx, m), 0.05f, step);
    // The float pi lies slightly above the true value, so at the limit the sine is just below zero
    // and the test further down hides each record.
    M::glow_phase.set(ctx, m, phase < drum_anim_pi ? phase : drum_anim_pi);
    u32 owner = scene_owner(ctx, m, 2);
    for (s32 i = 0; i < scene_owner_records(ctx, owner); ++i) {
        poll(ctx);
        s32 n = scene_owner_records(ctx, owner);
        // Alpha weight falls along the stack: with n = 4 and factor 0.5 the records get 0.5,
        // 0.375, 0.25 and 0.125 before the sine is applied.
        f32 f = fmul(fdiv(cvt_s_w(n - i), cvt_s_w(n)), factor);
        u64 s = drum_anim_sin(ctx, M::glow_phase.get(ctx, m), self);
        f32 a = drum_anim_narrow(ctx, drum_anim_mul(ctx, s, drum_anim_widen(ctx, f, self), self), self);
        if (a <= 0.0f) {
            owner_slot(ctx, owner, 168, self, 1u, i);
            continue;
        }
        owner_slot(ctx, owner, 168, self, 0u, i);
        u32 rec = scene_record(ctx, owner, (u32)i);
        record_slot(ctx, rec, 148, self, a);
        // Minus half the frame's width and height puts the frame's centre on the record's origin.
        record_slot(ctx, rec, 124, self, fmul(fneg(drum_anim_frame_width(ctx, rec)), 0.5f));
        record_slot(ctx, rec, 128, self, fmul(fneg(drum_anim_frame_height(ctx, rec)), 0.5f));
        // Steps of 0.01 keep the stacked records at distinct depths.
        record_slot(ctx, rec, 132, self, fmul(0.01f, cvt_s_w(i)));
        // Counting from i + 1 lets the last record reach the full growth. With n = 4 and growth
        // 0.5 by 1.25, the scales run from 1.125 by 1.3125 to 1.5 by 2.25, so the largest record
        // is also the faintest.
        f32 k = cvt_s_w(i + 1), fn = cvt_s_w(n);
        record_slot(ctx, rec, 184, self, fadd(1.0f, fdiv(fmul(k, grow_x), fn)), fadd(1.0f, fdiv(fmul(k, grow_y), fn)));
    }
    // Called once after the loop, even when the records are all hidden.
    owner_slot(ctx, owner, 180, self);
}
}  // namespace

// Glow effect A: the stack bursts out along a sine and stops once the phase reaches pi.
GUEST_FUNCTION_EU(0x002330C0, 0x2A0, func_002330C0) { drum_glow_burst(ctx, 0.5f, 0.5f, 1.25f, self); }
// Fainter but larger than the European burst: the first record peaks at alpha 0.3 and the last
// grows to 1.6 by 2.6.
GUEST_FUNCTION_JP(0x00235F10, 0x2A0, func_002330C0) { drum_glow_burst(ctx, 0.3f, 0.6f, 1.6f, self); }

// Glow effect B: a looping pulse mirrored from both ends of the stack.
GUEST_FUNCTION_EU(0x00233380, 0x200, func_00233380) {
    u32 m = arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    f32 phase = fmadd(M::glow_phase.get(ctx, m), 0.025f, step);
    // Subtracting pi keeps the overshoot, so the pulse restarts smoothly: 3.15 becomes about
    // 0.008. Only one pi is removed, so a step must advance the phase by less than that. The sine
    // stays positive between the two ends.
    M::glow_phase.set(ctx, m, phase < drum_anim_pi ? phase : fsub(phase, drum_anim_pi));
    u32 owner = scene_owner(ctx, m, 2);
    // With an odd count the middle record is not touched: 7 records give half = 3, pairing 0 with
    // 6, 1 with 5 and 2 with 4.
    s32 half = scene_owner_records(ctx, owner) >> 1;
    for (s32 i = 0; i < half; ++i) {
        poll(ctx);
        // Weights rise towards the middle: for half = 4 they are 0, 0.125, 0.25 and 0.375. The
        // outermost pair has weight 0 and so is always hidden.
        f32 f = fmul(fdiv(cvt_s_w(i), cvt_s_w(half)), 0.5f);
        u64 s = drum_anim_sin(ctx, M::glow_phase.get(ctx, m), self);
        f32 a = drum_anim_narrow(ctx, drum_anim_mul(ctx, drum_anim_widen(ctx, f, self), s, self), self);
        s32 j = scene_owner_records(ctx, owner) - (i + 1);
        u32 hide = a <= 0.0f ? 1u : 0u;
        owner_slot(ctx, owner, 168, self, hide, i);
        owner_slot(ctx, owner, 168, self, hide, j);
        if (hide) continue;
        record_slot(ctx, scene_record(ctx, owner, (u32)i), 148, self, a);
        j = scene_owner_records(ctx, owner) - (i + 1);
        record_slot(ctx, scene_record(ctx, owner, (u32)j), 148, self, a);
    }
    owner_slot(ctx, owner, 180, self);
}

// The background camera circles the vertical axis at radius 50, looking through the centre.
GUEST_FUNCTION_EU(0x002335B0, 0x80, func_002335B0) {
    u32 m = arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    f32 angle = fmadd(M::camera_angle.get(ctx, m), 0.175f, step);
    // Degrees, wrapped by one turn: 361 becomes 1, while exactly 360 is kept. At step 1 a full
    // circle takes 2058 calls.
    M::camera_angle.set(ctx, m, angle <= 360.0f ? angle : fsub(angle, 360.0f));
    auto r = [&] { return drum_anim_radians(M::camera_angle.get(ctx, m)); };
    // Flipping the top bit negates a double, which puts the eye diametrically opposite the target.
    // At angle 0 the eye's x is -50 and the target's 50, both at height -11.
    u64 sign = 0x8000000000000000ull;
    f32 s1 = drum_anim_narrow(ctx, drum_anim_mul(ctx, drum_anim_sin(ctx, r(), self) ^ sign, drum_anim_d50, self), self);
    f32 c1 = drum_anim_narrow(ctx, drum_anim_mul(ctx, drum_anim_cos(ctx, r(), self) ^ sign, drum_anim_d50, self), self);
    f32 s2 = drum_anim_narrow(ctx, drum_anim_mul(ctx, drum_anim_sin(ctx, r(), self), drum_anim_d50, self), self);
    f32 c2 = drum_anim_narrow(ctx, drum_anim_mul(ctx, drum_anim_cos(ctx, r(), self), drum_anim_d50, self), self);
    u32 view = M::view.get(ctx, m);
    const f32 eye[4] = {c1, -11.0f, s1, 1.0f}, target[4] = {c2, -11.0f, s2, 1.0f};
    // Each copy holds the eye in its first 16 bytes and the target in the next 16; both must be
    // written together or they would disagree.
    const u32 camera_copies[] = {1440u, 800u};
    for (u32 base : camera_copies) {  // no poll: the two copies of the camera points
        for (u32 k = 0; k < 4; ++k) {  // no poll: four components
            st_f(ctx, view + base + 4 * k, eye[k]);
            st_f(ctx, view + base + 16 + 4 * k, target[k]);
        }
    }
    st<u32>(ctx, view + 832, 0);
    // Called after the points are stored, because the copy at +800 lies 16 bytes into the block
    // passed here.
    call(ctx, func_0015CEB0, self, view + 784);
    st<u32>(ctx, view + 1432, 0);
}

// The seven entries on the drum: depth and alpha from the cosine, height from the sine.
GUEST_FUNCTION_EU(0x002337F0, 0x340, func_002337F0) {
    u32 m = arg<0>(ctx);
    u32 owner = scene_owner(ctx, m, 3);
    for (u32 i = 0; i <= 6; ++i) {
        poll(ctx);
        // Degrees between this entry and the drum's current angle; 0 is the front, and everything
        // placed below derives from it.
        f32 d = fsub(ld_f(ctx, k_drum_angles + 4 * i), M::angle.get(ctx, m));
        // Unless show_all is set, an entry is hidden when comparing the absolute angle with 90
        // returns 1. With show_all, entries at the back stay enabled but their alpha is clamped to
        // 0.
        if (M::show_all.get(ctx, m) == 0) {
            call(ctx, fabs, self, drum_anim_widen(ctx, d, self));
            if (call(ctx, func_00102240, self, ret64_of(ctx), drum_anim_d90) == 1) {
                owner_slot(ctx, owner, 168, self, 1u, i);
                continue;
            }
        }
        owner_slot(ctx, owner, 168, self, 0u, i);
        u32 rec = scene_record(ctx, owner, i);
        f32 k = drum_anim_narrow(ctx, drum_anim_cos(ctx, drum_anim_radians(d), self), self);
        // Depth takes the signed cosine, so the back of the drum still sorts behind the front;
        // only the alpha copy is clamped.
        record_slot(ctx, rec, 132, self, k);
        f32 a = k < 0.0f ? 0.0f : k;
        record_slot(ctx, rec, 148, self, a);
        record_slot(ctx, rec, 208, self, a);
        record_slot(ctx, rec, 124, self, fmul(fneg(drum_anim_frame_width(ctx, rec)), 0.5f));
        auto y = [&] {
            // The conversion drops the fraction, so heights are whole units: at 45 degrees 80
            // times the sine is 56.57 and gives 56. Slot 128 then receives 32 and slot 196
            // receives 56.
            call(ctx, __fixdfsi, self, drum_anim_mul(ctx, drum_anim_d80, drum_anim_sin(ctx, drum_anim_radians(d), self), self));
            return (s32)reg(ctx, V0);
        };
        record_slot(ctx, rec, 128, self, fsub(cvt_s_w(y()), 24.0f));
        record_slot(ctx, rec, 196, self, 0.0f, cvt_s_w(y()));
        // Scale runs from 1 at the front through 0.8 at 60 degrees to 0.6 at 90 and beyond.
        f32 s = fmadd(0.6f, 0.4f, a);
        record_slot(ctx, rec, 184, self, s, s);
    }
    owner_slot(ctx, owner, 180, self);
}

// Float accessors reached only through a class table.
GUEST_FUNCTION_EU(0x00233360, 0x10, func_00233360) {
    // Offsets 244 and 248 are those of QuadSprite's scale_x and scale_y.
    st_f(ctx, arg<0>(ctx) + 244, arg_f<0>(ctx));
    st_f(ctx, arg<0>(ctx) + 248, arg_f<1>(ctx));
}
GUEST_FUNCTION_EU(0x00233370, 0x10, func_00233370) { st_f(ctx, arg<0>(ctx) + 240, arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x00233580, 0x10, func_00233580) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 248)); }
GUEST_FUNCTION_EU(0x00233590, 0x10, func_00233590) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 244)); }
GUEST_FUNCTION_EU(0x002335A0, 0x10, func_002335A0) {
    st_f(ctx, arg<0>(ctx) + 272, arg_f<0>(ctx));
    st_f(ctx, arg<0>(ctx) + 276, arg_f<1>(ctx));
}
GUEST_FUNCTION_EU(0x00233B30, 0x30, func_00233B30) {
    u32 o = arg<0>(ctx);
    // At QuadSprite's offsets this sets the base point to half the width and height, 32 for a
    // width of 64. Width and height must be set first, and a later change of size needs another
    // call.
    st_f(ctx, o + 272, fmul(ld_f(ctx, o + 208), 0.5f));
    st_f(ctx, o + 276, fmul(ld_f(ctx, o + 212), 0.5f));
}
// Offset 264 is the fourth float from +252, the alpha factor in QuadSprite's layout.
GUEST_FUNCTION_EU(0x00235B70, 0x10, func_00235B70) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 264)); }

}  // namespace guest
