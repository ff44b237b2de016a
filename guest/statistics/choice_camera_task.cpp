// The battle choice's camera: an orbit around the fighter along two Bezier segments that close
// a loop, a follow shot and a pull-back, each written into the battle camera's view record.
#include "guest/battle_fighters/fighter.h"
#include "guest/factory_methods_a/stepped_task.h"
#include "guest/frame_core/frame_core.h"
#include "guest/statistics/statistics.h"

namespace guest {

// Moves a view's eye and look-at point each frame in one of three ways, chosen by the task's step.
// func_00363AD0 constructs the task with an empty path, and func_00362FE0 then dispatches to the
// orbit, follow or pull-back routine. Each reads the fighter's position through its virtual table,
// works out new points and hands them to camera_view, which writes the view and rebuilds it. The
// three share the eye, distance, timer and phase fields, so what one leaves there is what the next
// starts from. func_003639B0 takes the task apart again.
GUEST_DECLARE(func_001004B0);     // release
GUEST_DECLARE(func_00102360);     // in-place array destruction
GUEST_DECLARE(func_001023D0);     // in-place array construction
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE2(func_0014A330, 0x0014A330, 0x0014A530);  // Bezier point
GUEST_DECLARE2(func_0015CEB0, 0x0015CEB0, 0x0015DAB0);  // view rebuild
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vector scale
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // vector normalise

namespace {
namespace CC = ChoiceCameraTask;

// Addresses of func_00363BF0 and func_00363A80 below, which the array helpers receive to construct
// and destroy the two segments.
constexpr u32 k_segment_ctor = 0x00363BF0, k_segment_dtor = 0x00363A80;
// Distance grows by dt and is divided by this length to give the curve parameter: 1800 of 3600 is
// 0.5.
constexpr f32 k_segment_length = 3600.0f, k_orbit_delay = 75.0f;
// Slots of the fighter's table (+12): its placement and its look-at matrices.
constexpr u32 k_fighter_slot_place = 40, k_fighter_slot_look = 44;

struct Vec {
    f32 x, y, z, w;
};

// The orbit's control points, offsets from the fighter: V1 to V6.
constexpr Vec k_orbit[6] = {{-40.0f, -13.9f, 0.0f, 1.0f}, {-32.0f, -13.0f, -38.0f, 1.0f}, {32.0f, -13.0f, -45.0f, 1.0f},
                            {40.0f, -13.9f, 0.0f, 1.0f},  {47.0f, -14.7f, 38.0f, 1.0f},   {-47.0f, -14.7f, 45.0f, 1.0f}};

// Segment 0 runs V1 to V4, segment 1 from V4 back to V1.
constexpr u32 k_orbit_first[4] = {0, 1, 2, 3}, k_orbit_second[4] = {3, 4, 5, 0};

Vec camera_load(GuestContext* ctx, u32 at) {
    return {ld_f(ctx, at), ld_f(ctx, at + 4), ld_f(ctx, at + 8), ld_f(ctx, at + 12)};
}
void camera_store(GuestContext* ctx, u32 at, const Vec& v) {
    st_f(ctx, at, v.x);
    st_f(ctx, at + 4, v.y);
    st_f(ctx, at + 8, v.z);
    st_f(ctx, at + 12, v.w);
}

// The translation row of the matrix one of the fighter's slots returns.
Vec camera_fighter_point(GuestContext* ctx, u32 fighter, u32 slot, u32 ra) {
    // The matrix is written to a scratch area on the guest stack, valid only while this frame
    // lives, so the point is copied out before returning. Offset 48 is the fourth row of four
    // floats.
    Frame f(ctx, 0x40);
    u32 m = f.at(0);
    vcall_args(ctx, fighter, Fighter::vtable, slot, ra, m, fighter);
    return camera_load(ctx, m + 48);
}

Vec camera_bezier(GuestContext* ctx, u32 segment, f32 u, u32 ra) {
    Frame f(ctx, 0x10);
    u32 out = f.at(0);
    call(ctx, func_0014A330, ra, out, segment, u);
    return camera_load(ctx, out);
}

void camera_append(GuestContext* ctx, u32 segment, const Vec& v) {
    // The constructor lays out four points, and n is not checked here, so a segment must be empty
    // before its four points are appended.
    u16 n = CameraPathSegment::count.get(ctx, segment);
    camera_store(ctx, segment + CameraPathSegment::points + 16 * n, v);
    CameraPathSegment::count.set(ctx, segment, (u16)(n + 1));
}

// point += t * gain * (target - point), per component; w stays.
f32 camera_smooth1(f32 p, f32 target, f32 t, f32 gain) { return fadd(p, fmul(fmul(t, gain), fsub(target, p))); }
Vec camera_smooth(const Vec& p, const Vec& target, f32 t, const Vec& gain) {
    // A component moves by a fraction of what is left: from 0 towards 10 with t = 1 and gain 0.013
    // it goes to 0.13. A t * gain above 1 would overshoot the target.
    return {camera_smooth1(p.x, target.x, t, gain.x), camera_smooth1(p.y, target.y, t, gain.y),
            camera_smooth1(p.z, target.z, t, gain.z), p.w};
}

void camera_next_phase(GuestContext* ctx, u32 t, u32 ra) {
    vcall(ctx, t, Task::vtable.offset, k_task_slot_set_phase, ra, (u32)CC::phase.get(ctx, t) + 1);
}

void camera_view(GuestContext* ctx, u32 t, const Vec& eye, const Vec& look, u32 ra) {
    u32 view = CC::view.get(ctx, t);
    camera_store(ctx, view + 16, eye);
    camera_store(ctx, view + 32, look);
    st_f(ctx, view + 48, 0.0f);
    // The rebuild has to follow the writes, since it works from the view they have just changed.
    call(ctx, func_0015CEB0, ra, view);
}

void camera_orbit(GuestContext* ctx, u32 t, f32 dt, u32 ra) {
    u32 fighter = CC::fighter.get(ctx, t), segs = t + CC::segments;
    // The refill mark is set by the constructor and replaced here by 1, so the points are appended
    // only once. The orbit starts halfway along segment 1, at 1800 / 3600 = 0.5.
    if (CC::segment.get(ctx, t) == CC::refill) {
        for (u32 i : k_orbit_first) camera_append(ctx, segs, k_orbit[i]);                          // no poll: four points
        for (u32 i : k_orbit_second) camera_append(ctx, segs + CameraPathSegment::size, k_orbit[i]);  // no poll: four
        CC::segment.set(ctx, t, 1);
        CC::distance.set(ctx, t, 1800.0f);
        CC::timer.set(ctx, t, 0.0f);
    }
    CC::pulling_back.set(ctx, t, 0);
    // The timer runs only while the fighter's byte at +980 is nonzero; until then the camera stays
    // in the waiting branch below.
    if (ld<u8>(ctx, fighter + 980) != 0) CC::timer.set(ctx, t, fadd(CC::timer.get(ctx, t), dt));

    u32 segment = segs + CameraPathSegment::size * CC::segment.get(ctx, t);
    Vec eye_target, look_target, eye_gain, look_gain;
    // Up to and including 75 the distance stands still, so the eye settles towards one point of
    // the path with the larger gains. After that the distance advances and the smaller gains make
    // the eye trail the moving point.
    if (CC::timer.get(ctx, t) > k_orbit_delay) {
        CC::distance.set(ctx, t, fadd(CC::distance.get(ctx, t), dt));
        Vec p = camera_bezier(ctx, segment, fdiv(CC::distance.get(ctx, t), k_segment_length), ra);
        Vec q = camera_fighter_point(ctx, fighter, k_fighter_slot_place, ra);
        look_target = camera_fighter_point(ctx, fighter, k_fighter_slot_place, ra);
        eye_target = {fadd(p.x, q.x), fadd(p.y, q.y), fadd(p.z, q.z), 1.0f};
        eye_gain = look_gain = {0.003f, 0.001f, 0.003f, 0.0f};
    } else {
        Vec p = camera_bezier(ctx, segment, fdiv(CC::distance.get(ctx, t), k_segment_length), ra);
        Vec q = camera_fighter_point(ctx, fighter, k_fighter_slot_place, ra);
        eye_target = {fadd(q.x, p.x), fadd(fadd(q.y, p.y), 8.0f), fadd(fadd(q.z, p.z), 7.0f), 1.0f};
        look_target = camera_fighter_point(ctx, fighter, k_fighter_slot_look, ra);
        eye_gain = {0.013f, 0.008f, 0.013f, 0.0f};
        look_gain = {0.015f, 0.02f, 0.015f, 0.0f};
    }
    // In phase 0 the eye and look points are set outright, because the smoothing below starts from
    // the stored values and would otherwise drift in from wherever they were.
    if (CC::phase.get(ctx, t) == 0) {
        Vec m = camera_fighter_point(ctx, fighter, k_fighter_slot_look, ra);
        camera_store(ctx, t + CC::eye, {m.x, fadd(m.y, 3.0f), fadd(m.z, 11.0f), 1.0f});
        camera_store(ctx, t + CC::look, camera_fighter_point(ctx, fighter, k_fighter_slot_look, ra));
        camera_next_phase(ctx, t, ra);
    }
    Vec eye = camera_smooth(camera_load(ctx, t + CC::eye), eye_target, dt, eye_gain);
    Vec look = camera_smooth(camera_load(ctx, t + CC::look), look_target, dt, look_gain);
    camera_store(ctx, t + CC::eye, eye);
    camera_store(ctx, t + CC::look, look);
    // Tested after the curve was evaluated, so the parameter can pass 1 slightly for one frame.
    // The excess is kept: 3600.5 becomes 0.5 on the other segment.
    if (CC::distance.get(ctx, t) > k_segment_length) {
        CC::distance.set(ctx, t, fsub(CC::distance.get(ctx, t), k_segment_length));
        CC::segment.set(ctx, t, CC::segment.get(ctx, t) == 0 ? 1 : 0);
    }
    camera_view(ctx, t, eye, look, ra);
}

void camera_follow(GuestContext* ctx, u32 t, f32 dt, u32 ra) {
    u32 fighter = CC::fighter.get(ctx, t);
    CC::pulling_back.set(ctx, t, 0);
    if (CC::phase.get(ctx, t) == 0) {
        Vec m = camera_fighter_point(ctx, fighter, k_fighter_slot_look, ra);
        camera_store(ctx, t + CC::eye, {m.x, fadd(m.y, -6.5f), fadd(m.z, 25.0f), 1.0f});
        camera_next_phase(ctx, t, ra);
    }
    Vec m = camera_fighter_point(ctx, fighter, k_fighter_slot_look, ra);
    // Here the eye field holds the smoothed look-at point, not the eye. The real eye is derived
    // from it at y - 1.5 and z + 12, so the two move together and the viewing angle stays fixed.
    Vec e = camera_smooth(camera_load(ctx, t + CC::eye), m, dt, {0.011f, 0.024f, 0.011f, 0.0f});
    camera_store(ctx, t + CC::eye, e);
    camera_view(ctx, t, {e.x, fsub(e.y, 1.5f), fadd(e.z, 12.0f), 1.0f}, e, ra);
}

void camera_pull_back(GuestContext* ctx, u32 t, f32 dt, u32 ra) {
    u32 fighter = CC::fighter.get(ctx, t);
    CC::pulling_back.set(ctx, t, 1);
    if (CC::phase.get(ctx, t) == 1) {
        // In phase 1 the retreat speeds up with the square of the time: with dt = 1, a timer of 90
        // adds (1.2 + 1) * 0.02 = 0.044 and one of 180 adds 0.104. Other phases add a steady 0.02
        // * dt. Distance and timer carry on from the values they already hold.
        CC::timer.set(ctx, t, fadd(CC::timer.get(ctx, t), dt));
        f32 r = fdiv(CC::timer.get(ctx, t), 90.0f);
        CC::distance.set(ctx, t, fadd(CC::distance.get(ctx, t), fmul(fmul(fadd(1.2f, fmul(r, r)), dt), 0.02f)));
    } else {
        CC::distance.set(ctx, t, fadd(CC::distance.get(ctx, t), fmul(dt, 0.02f)));
    }
    Vec m1 = camera_fighter_point(ctx, fighter, k_fighter_slot_look, ra);
    Vec m2 = camera_fighter_point(ctx, fighter, k_fighter_slot_look, ra);
    Frame f(ctx, 0x20);
    u32 dir = f.at(0), o = f.at(0x10);
    // Normalised, the direction is about (0, -0.707, -0.707). A distance of 10 therefore puts the
    // eye about 22.07 below the fighter's point in y and 12.07 in z, the fixed 15 and 5 included.
    camera_store(ctx, dir, {0.0f, -1.0f, -1.0f, 0.0f});
    call(ctx, func_002AD410, ra, dir);
    call(ctx, func_002ACFD0, ra, o, dir, CC::distance.get(ctx, t));
    Vec off = camera_load(ctx, o);
    camera_view(ctx, t,
                {fadd(m1.x, off.x), fadd(fsub(m1.y, 15.0f), off.y), fadd(fsub(m1.z, 5.0f), off.z), 1.0f}, m2, ra);
}
}  // namespace

GUEST_FUNCTION_EU(0x00362FE0, 0x8F0, func_00362FE0) {
    u32 t = arg<0>(ctx);
    f32 dt = ld_f(ctx, default_draw_step);
    switch (CC::step.get(ctx, t)) {
    case 0:
        camera_orbit(ctx, t, dt, self);
        break;
    case 1:
        camera_follow(ctx, t, dt, self);
        break;
    case 2:
        camera_pull_back(ctx, t, dt, self);
        break;
    // Any other step leaves the view as it was.
    default:
        break;
    }
}

GUEST_FUNCTION_EU(0x00363AD0, 0x120, func_00363AD0) {
    u32 t = arg<0>(ctx), view = arg<1>(ctx), fighter = arg<2>(ctx);
    call(ctx, func_0013A040, self, t, MenuScreenTask::priority);
    stepped_task_tables(ctx, t);
    CC::phase.set(ctx, t, 0);
    // The class's own tables replace the base ones before the virtual call at the end, which would
    // otherwise go through the base table.
    Task::vtable.set(ctx, t, CC::vt_main);
    Task::vt_items.set(ctx, t, CC::vt_second);
    Task::vt_links.set(ctx, t, CC::vt_third);
    CC::view.set(ctx, t, view);
    CC::fighter.set(ctx, t, fighter);
    CC::distance.set(ctx, t, 0.0f);
    CC::segment.set(ctx, t, CC::refill);
    call(ctx, func_001023D0, self, t + CC::segments, k_segment_ctor, k_segment_dtor, CameraPathSegment::size, 2u);
    camera_store(ctx, t + CC::eye, {0.0f, 0.0f, 0.0f, 1.0f});
    camera_store(ctx, t + CC::look, {0.0f, 0.0f, 0.0f, 1.0f});
    CC::distance.set(ctx, t, 0.0f);
    CC::timer.set(ctx, t, 0.0f);
    CC::segment.set(ctx, t, CC::refill);
    CC::pulling_back.set(ctx, t, 0);
    // Both counts have to be 0, because the first orbit frame appends four points to each segment.
    CameraPathSegment::count.set(ctx, t + CC::segments, 0);
    CameraPathSegment::count.set(ctx, t + CC::segments + CameraPathSegment::size, 0);
    vcall(ctx, t, Task::vtable.offset, k_task_slot_set_step, self, 0u);
    ret(ctx, t);
}

// Undoes the constructor in reverse: segments first, then the base tables and the base destructor.
// The view and fighter are only forgotten, not released. The memory is freed when the low 16 bits
// of flags are positive as a signed number: 1 frees it, 0 and 0xFFFF do not.
GUEST_FUNCTION_EU(0x003639B0, 0xD0, func_003639B0) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    Task::vtable.set(ctx, t, CC::vt_main);
    Task::vt_items.set(ctx, t, CC::vt_second);
    Task::vt_links.set(ctx, t, CC::vt_third);
    CC::view.set(ctx, t, 0);
    CC::fighter.set(ctx, t, 0);
    call(ctx, func_00102360, self, t + CC::segments, k_segment_dtor, CameraPathSegment::size, 2u);
    stepped_task_tables(ctx, t);
    call(ctx, func_00139F30, self, t, 0u);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}

// A segment owns nothing, so only the optional free is left to do, under the same flag rule as the
// task's destructor.
GUEST_FUNCTION_EU(0x00363A80, 0x50, func_00363A80) {
    u32 s = arg<0>(ctx), flags = arg<1>(ctx);
    if (s != 0 && (s16)flags > 0) call(ctx, func_001004B0, self, s);
    ret(ctx, s);
}

// Gives the four points w = 1 and a count of 0, so the segment is empty though its points are
// already defined.
GUEST_FUNCTION_EU(0x00363BF0, 0x60, func_00363BF0) {
    u32 s = arg<0>(ctx);
    for (u32 i = 0; i < 4; ++i) camera_store(ctx, s + 16 * i, {0.0f, 0.0f, 0.0f, 1.0f});  // no poll: four points
    CameraPathSegment::count.set(ctx, s, 0);
    ret(ctx, s);
}

}  // namespace guest
