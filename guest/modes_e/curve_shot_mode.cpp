// The curve-shot mode: three lanes, each armed by an event with a source point, emitting bursts
// of shots that fly along three-point curves toward a joint of the fighter's body, fade out after
// the curve's end and burst on contact.
#include "guest/modes_e/modes_e.h"

namespace guest {

GUEST_DECLARE(func_00102360);     // array destroy
GUEST_DECLARE(func_00102580);     // array block construct
GUEST_DECLARE(func_001022C0);     // array delete
GUEST_DECLARE(func_00100530);     // game heap array allocation
GUEST_DECLARE(atan2f, 0x0011F8B0);
GUEST_DECLARE2(func_0014A310, 0x0014A310, 0x0014A510);  // CurvePath constructor
GUEST_DECLARE2(func_0014A2A0, 0x0014A2A0, 0x0014A4A0);  // CurvePath destructor
GUEST_DECLARE2(func_0014A1A0, 0x0014A1A0, 0x0014A3A0);  // CurvePath room for points
GUEST_DECLARE2(func_0014A0E0, 0x0014A0E0, 0x0014A2E0);  // CurvePath open or closed
GUEST_DECLARE2(func_0014A030, 0x0014A030, 0x0014A230);  // CurvePath emptied
GUEST_DECLARE2(func_0014A0F0, 0x0014A0F0, 0x0014A2F0);  // CurvePath add a point
GUEST_DECLARE2(func_0014A040, 0x0014A040, 0x0014A240);  // CurvePath finished
GUEST_DECLARE2(func_00149C50, 0x00149C50, 0x00149E50);  // CurvePath evaluated
GUEST_DECLARE2(func_00158A30, 0x00158A30, 0x00159580);  // element record of a named index
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise x, y, z
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // vector length
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE(func_0013AEA0);  // the default identity
GUEST_DECLARE(func_0013AE00);  // rotation about Y
GUEST_DECLARE(func_0013AD00);  // rotation about Z
GUEST_DECLARE(func_0013ADA0);  // matrix copy through an identity
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // a matrix's translation row set
GUEST_DECLARE2(func_00318060, 0x00318060, 0x0031CDA0);  // a slot from the pool
GUEST_DECLARE2(func_00319D70, 0x00319D70, 0x0031EAB0);  // slot sphere at a position
GUEST_DECLARE2(func_00319D60, 0x00319D60, 0x0031EAA0);  // the slot's shape point member
GUEST_DECLARE2(func_00147BE0, 0x00147BE0, 0x00147DE0);  // look-at matrix
GUEST_DECLARE2(func_0023C3F0, 0x0023C3F0, 0x0023F320);  // scene object of a kind at a matrix
GUEST_DECLARE2(func_001E8040, 0x001E8040, 0x001E9AC0);  // positional sound through the mode's fighter
GUEST_DECLARE2(func_001E8010, 0x001E8010, 0x001E9A90);  // sound through the mode's fighter
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // 32-bit random draw

using namespace modes_e;

namespace {
// The Japanese program keeps the words and floats 0x6860 further on, the angle tables 0x69A0.
constexpr DataAddr k_curve_per_pass{0x004B4388, 0x004BABE8}, k_curve_side_size{0x004B4398, 0x004BABF8},
    k_curve_straight_size{0x004B43A0, 0x004BAC00}, k_curve_sound_a{0x004B45C0, 0x004BAE20},
    k_curve_sound_b{0x004B45C8, 0x004BAE28}, k_curve_bent_time{0x004B4360, 0x004BABC0},
    k_curve_bent_speed{0x004B4368, 0x004BABC8}, k_curve_straight_time{0x004B4370, 0x004BABD0},
    k_curve_straight_speed{0x004B4378, 0x004BABD8}, k_curve_fade{0x004B4380, 0x004BABE0},
    k_curve_interval{0x004B4390, 0x004BABF0}, k_curve_yaw_ranges{0x00413E90, 0x0041A830},
    k_curve_roll_ranges{0x00413EB0, 0x0041A850};
// The record classes' constructors and destructors handed to the array routines.
KV_INLINE u32 curve_lane_ctor() { return rel(0x00340CF0u, 0x00345F10u); }
KV_INLINE u32 curve_lane_dtor() { return rel(0x0033F700u, 0x00344920u); }
KV_INLINE u32 curve_shot_ctor() { return rel(0x00340820u, 0x00345A40u); }
KV_INLINE u32 curve_shot_dtor() { return rel(0x0033F760u, 0x00344980u); }
constexpr u32 k_curve_shot_type = 684, k_curve_body = 34684;
constexpr f32 k_curve_degree = 0.0174532924f;  // 0x3C8EFA35

// The lane step's frame: the emission's vectors and matrices and the lane step's registers, where
// the inner entries find them. $s0 the lane, $s1 the mode, $s2 the record, $s3 the pass limit,
// $s4 the lane index; the converted first random word waits in $f1.
namespace CurveFrame {
constexpr u32 d = 0x00, joint = 0x10, end = 0x20, turn = 0x30, rotation = 0x70, offset = 0xB0, scatter = 0xC0,
              angle = 0xD0, yaw = 0xD4, roll = 0xD8, middle = 0xE0, bend = 0xF0, span = 0x100;
constexpr u32 saved = 0x110, size = 0x140;
constexpr Reg regs[] = {S0, S1, S2, S3, S4, RA};
}  // namespace CurveFrame

// Where an inner entry of the lane step continues one shot's emission.
enum CurveStep { curve_e1, curve_e2, curve_e3, curve_e3_yaw, curve_e4_joint, curve_e5, curve_e5_side };

u32 curve_lane(u32 mode, u32 i) { return GameMode::members(mode) + CurveShotMode::lanes + CurveShotLane::size * i; }
bool g_curve_bound_logged = false, g_curve_alloc_logged = false;

f32 curve_fraction(GuestContext* ctx, u32 ra) { return fdiv((f32)call(ctx, func_00194460, ra), 4294967296.0f); }

void curve_put(GuestContext* ctx, u32 v, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, v, x);
    st_f(ctx, v + 4, y);
    st_f(ctx, v + 8, z);
    st_f(ctx, v + 12, w);
}

// |a - b| through the vector length service.
f32 curve_distance(GuestContext* ctx, u32 scratch, u32 a, u32 b, u32 ra) {
    curve_put(ctx, scratch, fsub(ld_f(ctx, a), ld_f(ctx, b)), fsub(ld_f(ctx, a + 4), ld_f(ctx, b + 4)),
              fsub(ld_f(ctx, a + 8), ld_f(ctx, b + 8)), 1.0f);
    call(ctx, func_002AD340, ra, scratch);
    return ret_f_of(ctx);
}

void curve_shot_release(GuestContext* ctx, u32 shot, u32 ra) {
    modes_e_release_slot_object(ctx, CurveShot::slot.addr(shot), CurveShot::object.addr(shot), ra);
    CurveShot::active.set(ctx, shot, 0);
}

// The translation matrix of a point, built from the default identity.
void curve_translation(GuestContext* ctx, u32 out, u32 scratch, u32 point, u32 ra) {
    call(ctx, func_0013AEA0, ra, scratch);
    call(ctx, func_00164B80, ra, scratch, point);
    call(ctx, func_0013ADA0, ra, out, scratch);
}

// One shot of the lane's burst into the record in $s2, from the given step on.
void curve_emit(GuestContext* ctx, CurveStep from, u32 ra) {
    u32 lane = reg(ctx, S0), rec = reg(ctx, S2), k = reg(ctx, S4), sp = reg(ctx, SP);
    u32 a = lane + CurveShotLane::source, b = lane + CurveShotLane::body_point;
    u32 d = sp + CurveFrame::d, joint = sp + CurveFrame::joint, s = sp + CurveFrame::end;
    if (from <= curve_e1)
        curve_put(ctx, d, fsub(ld_f(ctx, b), ld_f(ctx, a)), 0.0f, fsub(ld_f(ctx, b + 8), ld_f(ctx, a + 8)), 1.0f);
    if (from <= curve_e2) call(ctx, func_002AD410, ra, d);
    if (from <= curve_e3) call(ctx, atan2f, ra, ld_f(ctx, d), ld_f(ctx, d + 8));
    if (from <= curve_e3_yaw) st_f(ctx, sp + CurveFrame::yaw, ret_f_of(ctx));
    if (from <= curve_e4_joint) {
        if (from < curve_e4_joint) set_reg(ctx, V0, call(ctx, func_00158A30, ra, CurveShotLane::joints.get(ctx, lane), 3u));
        st128(ctx, joint, ld128(ctx, reg(ctx, V0) + 112));
    }
    if (from <= curve_e5) st128(ctx, s, ld128(ctx, joint));
    f32 yaw = ld_f(ctx, sp + CurveFrame::yaw);
    u32 third = sp + CurveFrame::bend;  // K for a bent curve, P for the straight one
    f32 duration;
    if (k != 2) {
        if (from <= curve_e5) ctx->fpr[1] = (f32)call(ctx, func_00194460, ra);
        f32 r1 = fdiv(ctx->fpr[1], 4294967296.0f);
        f32 r2 = curve_fraction(ctx, ra);
        f32 lo = ld_f(ctx, k_curve_yaw_ranges + 8 * k), hi = ld_f(ctx, k_curve_yaw_ranges + 8 * k + 4);
        u32 turn = sp + CurveFrame::turn, rot = sp + CurveFrame::rotation, off = sp + CurveFrame::offset,
            scatter = sp + CurveFrame::scatter;
        st_f(ctx, sp + CurveFrame::angle, fadd(yaw, fmul(fadd(lo, fmul(fsub(hi, lo), r2)), k_curve_degree)));
        call(ctx, func_0013AEA0, ra, turn);
        call(ctx, func_0013AE00, ra, turn, sp + CurveFrame::angle);
        call(ctx, func_0013ADA0, ra, rot, turn);
        curve_put(ctx, scatter, 0.0f, 0.0f, fmul(30.0f, r1), 1.0f);
        call(ctx, func_002ACE80, ra, off, scatter, rot);
        for (u32 c = 0; c < 12; c += 4) st_f(ctx, s + c, fadd(ld_f(ctx, joint + c), ld_f(ctx, off + c)));  // no poll: x, y, z
        // The bend: a point off the middle, turned about Z by a random roll and about Y by the yaw.
        u32 mid = sp + CurveFrame::middle, span = sp + CurveFrame::span;
        for (u32 c = 0; c < 12; c += 4) st_f(ctx, mid + c, fdiv(fadd(ld_f(ctx, a + c), ld_f(ctx, s + c)), 2.0f));  // no poll: x, y, z
        st_f(ctx, mid + 12, 1.0f);
        CurveShotLane::distance.set(ctx, lane, fdiv(curve_distance(ctx, span, a, s, ra), 2.0f));
        f32 r3 = curve_fraction(ctx, ra);
        CurveShotLane::distance.set(ctx, lane, fmul(fadd(fmul(0.75f, r3), 0.25f), CurveShotLane::distance.get(ctx, lane)));
        curve_put(ctx, off, 0.0f, fneg(fdiv(CurveShotLane::distance.get(ctx, lane), 2.0f)), 0.0f, 1.0f);
        f32 r4 = curve_fraction(ctx, ra);
        f32 lo2 = ld_f(ctx, k_curve_roll_ranges + 8 * k), hi2 = ld_f(ctx, k_curve_roll_ranges + 8 * k + 4);
        st_f(ctx, sp + CurveFrame::roll, fmul(fadd(lo2, fmul(fsub(hi2, lo2), r4)), k_curve_degree));
        call(ctx, func_0013AEA0, ra, turn);
        call(ctx, func_0013AD00, ra, turn, sp + CurveFrame::roll);
        call(ctx, func_002ACE80, ra, off, off, turn);
        call(ctx, func_0013AEA0, ra, turn);
        call(ctx, func_0013AE00, ra, turn, sp + CurveFrame::yaw);
        call(ctx, func_002ACE80, ra, off, off, turn);
        for (u32 c = 0; c < 12; c += 4) st_f(ctx, third + c, fadd(ld_f(ctx, mid + c), ld_f(ctx, off + c)));  // no poll: x, y, z
        st_f(ctx, third + 12, 1.0f);
        CurveShotLane::distance.set(ctx, lane, curve_distance(ctx, span, a, s, ra));
        duration = fmul(fdiv(CurveShotLane::distance.get(ctx, lane), ld_f(ctx, k_curve_bent_speed)),
                        ld_f(ctx, k_curve_bent_time));
    } else {
        // Straight through the joint and on, three times as far from the source.
        for (u32 c = 0; c < 12; c += 4)  // no poll: x, y, z
            st_f(ctx, third + c, fadd(ld_f(ctx, s + c), fmul(2.0f, fsub(ld_f(ctx, s + c), ld_f(ctx, a + c)))));
        st_f(ctx, third + 12, 1.0f);
        CurveShotLane::distance.set(ctx, lane, curve_distance(ctx, sp + CurveFrame::span, a, third, ra));
        duration = fmul(fdiv(CurveShotLane::distance.get(ctx, lane), ld_f(ctx, k_curve_straight_speed)),
                        ld_f(ctx, k_curve_straight_time));
    }
    u32 curve = rec + CurveShot::curve;
    call(ctx, func_0014A030, ra, curve);
    const u32 points[3] = {a, k != 2 ? third : s, k != 2 ? s : third};
    for (u32 p : points) call(ctx, func_0014A0F0, ra, curve, p, 0.3f, 0.3f);  // no poll: three points
    call(ctx, func_0014A040, ra, curve);
    call(ctx, func_0033FB70, ra, rec, CurveShotLane::manager.get(ctx, lane), (u32)CurveShotLane::type.get(ctx, lane),
         duration, ld_f(ctx, k_curve_fade));
}

// The record of shot k, or 0 past the lane's array (or when it has none).
u32 curve_record(GuestContext* ctx, u32 lane, s32 k) {
    u32 array = CurveShotLane::shots.get(ctx, lane);
    if (array != 0 && k >= 0 && k < CurveShotLane::capacity.get(ctx, lane)) return array + CurveShot::size * (u32)k;
    if (!g_curve_bound_logged) {
        g_curve_bound_logged = true;
        log_line("guest", "curve shot lane %08X: shot %d is past its %d records; not emitted", lane, k,
                 CurveShotLane::capacity.get(ctx, lane));
    }
    return 0;
}

// The rest of the emission pass, the shot steps and the frame's end, from the record after the
// one in $s2 (or from the pass's start when `resumed` is false).
void curve_lane_rest(GuestContext* ctx, bool resumed, u32 ra) {
    u32 lane = reg(ctx, S0);
    if (resumed) {
        CurveShotLane::emitted.set(ctx, lane, CurveShotLane::emitted.get(ctx, lane) + 1);
        CurveShotLane::timer.set(ctx, lane, 0.0f);
    }
    s32 limit = (s32)reg(ctx, S3);
    for (;;) {
        poll(ctx);
        s32 k = CurveShotLane::emitted.get(ctx, lane);
        if (!(k < CurveShotLane::burst.get(ctx, lane) && k < limit)) break;
        u32 rec = curve_record(ctx, lane, k);
        if (rec != 0) {
            set_reg(ctx, S2, rec);
            curve_emit(ctx, curve_e1, ra);
        }
        CurveShotLane::emitted.set(ctx, lane, k + 1);
        CurveShotLane::timer.set(ctx, lane, 0.0f);
    }
    CurveShotLane::timer.set(ctx, lane, fsub(CurveShotLane::timer.get(ctx, lane), ld_f(ctx, k_curve_interval)));
}

void curve_shot_steps(GuestContext* ctx, u32 lane, u32 mode, u32 ra) {
    u32 array = CurveShotLane::shots.get(ctx, lane);
    s32 n = CurveShotLane::capacity.get(ctx, lane);
    if (array == 0) return;  // a failed allocation leaves the lane without records
    for (s32 j = 0; j < n; ++j) {
        poll(ctx);
        call(ctx, func_0033F7C0, ra, array + CurveShot::size * (u32)j, mode,
             ModesEBattle::time_step.get(ctx, ld<u32>(ctx, battle_state_ptr)));
    }
}

void curve_frame_end(GuestContext* ctx) {
    u32 sp = reg(ctx, SP), at = sp + CurveFrame::saved;
    for (Reg r : CurveFrame::regs) {  // no poll: six registers
        set_reg64(ctx, r, ld<u64>(ctx, at));
        at += 8;
    }
    set_reg(ctx, SP, sp + CurveFrame::size);
}

CurveStep curve_step_of(u32 offset) {
    switch (offset) {
    case 0x1D8: return curve_e2;
    case 0x1EC: return curve_e3;
    case 0x1F4: return curve_e3_yaw;
    case 0x204:
    case 0x208: return curve_e4_joint;
    case 0x214: return curve_e5;
    default: return curve_e5_side;  // 0x254, 0x258
    }
}
}  // namespace

// The Japanese mode (0x344850-0x345F10, each twin where the previous one ends at the European
// sizes) takes the same steps over its lanes at +400, its class table, data and that program's
// callees and record classes; its lane step has no inner entries.
GUEST_FUNCTION2(0x00340C90, 0x60, 0x00345EB0, 0x60, func_00340C90) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E87D0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, CurveShotMode::vt_mode);
    call(ctx, func_001023D0, self, GameMode::members(mode) + CurveShotMode::lanes, curve_lane_ctor(), curve_lane_dtor(),
         CurveShotLane::size, CurveShotMode::lane_count);
    ret(ctx, mode);
}

GUEST_FUNCTION2(0x00340CF0, 0x60, 0x00345F10, 0x60, func_00340CF0) {
    u32 lane = arg<0>(ctx);
    CurveShotLane::burst.set(ctx, lane, 0);
    CurveShotLane::capacity.set(ctx, lane, 0);
    CurveShotLane::armed.set(ctx, lane, 0);
    CurveShotLane::timer.set(ctx, lane, 0.0f);
    CurveShotLane::emitted.set(ctx, lane, 0);
    CurveShotLane::manager.set(ctx, lane, 0);
    CurveShotLane::joints.set(ctx, lane, 0);
    modes_e_unit_point(ctx, lane + CurveShotLane::source);
    modes_e_unit_point(ctx, lane + CurveShotLane::body_point);
    CurveShotLane::type.set(ctx, lane, 0xFFFF);
    CurveShotLane::index.set(ctx, lane, 0);
    CurveShotLane::shots.set(ctx, lane, 0);
    ret(ctx, lane);
}

GUEST_FUNCTION2(0x00340820, 0x80, 0x00345A40, 0x80, func_00340820) {
    u32 shot = arg<0>(ctx);
    CurveShot::active.set(ctx, shot, 0);
    CurveShot::elapsed.set(ctx, shot, 0.0f);
    CurveShot::object.set(ctx, shot, 0);
    modes_e_unit_point(ctx, shot + CurveShot::position);
    modes_e_unit_point(ctx, shot + CurveShot::displacement);
    call(ctx, func_0014A310, self, shot + CurveShot::curve);
    CurveShot::duration.set(ctx, shot, 0.0f);
    CurveShot::fade.set(ctx, shot, 0.0f);
    CurveShot::slot.set(ctx, shot, 0);
    CurveShot::sound_a.set(ctx, shot, -1);
    CurveShot::sound_b.set(ctx, shot, -1);
    ret(ctx, shot);
}

// Shots still flying keep their objects and slots.
GUEST_FUNCTION2(0x0033F630, 0xD0, 0x00344850, 0xD0, func_0033F630) {
    u32 mode = arg<0>(ctx), flags = arg<1>(ctx);
    if (mode == 0) return ret(ctx, 0);
    GameMode::vtable.set(ctx, mode, CurveShotMode::vt_mode);
    call(ctx, func_00102360, self, GameMode::members(mode) + CurveShotMode::lanes, curve_lane_dtor(), CurveShotLane::size,
         CurveShotMode::lane_count);
    ret(ctx, modes_e_destroy(ctx, mode, flags, self));
}

GUEST_FUNCTION2(0x0033F700, 0x60, 0x00344920, 0x60, func_0033F700) {
    u32 lane = arg<0>(ctx), flags = arg<1>(ctx);
    if (lane == 0) return ret(ctx, 0);
    call(ctx, func_001022C0, self, CurveShotLane::shots.get(ctx, lane), curve_shot_dtor());
    CurveShotLane::shots.set(ctx, lane, 0);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, lane);
    ret(ctx, lane);
}

GUEST_FUNCTION2(0x0033F760, 0x60, 0x00344980, 0x60, func_0033F760) {
    u32 shot = arg<0>(ctx), flags = arg<1>(ctx);
    if (shot == 0) return ret(ctx, 0);
    call(ctx, func_0014A2A0, self, shot + CurveShot::curve, -1);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, shot);
    ret(ctx, shot);
}

// Running it twice allocates new arrays and keeps the old ones, as the game does.
GUEST_FUNCTION2(0x00340BA0, 0xF0, 0x00345DC0, 0xF0, func_00340BA0) {
    u32 mode = arg<0>(ctx);
    s32 n = ld<s32>(ctx, k_curve_side_size), l = ld<s32>(ctx, k_curve_straight_size);
    u32 a = ld<u32>(ctx, k_curve_sound_a), b = ld<u32>(ctx, k_curve_sound_b);
    for (u32 i = 0; i < CurveShotMode::lane_count; ++i) {
        poll(ctx);
        call(ctx, func_003406B0, self, curve_lane(mode, i), k_curve_shot_type, a, b, (u32)(i == 2 ? l : n / 2));
    }
}

GUEST_FUNCTION2(0x003406B0, 0x170, 0x003458D0, 0x170, func_003406B0) {
    u32 lane = arg<0>(ctx), a = arg<2>(ctx), b = arg<3>(ctx);
    s32 capacity = arg<4, s32>(ctx);
    CurveShotLane::armed.set(ctx, lane, 0);
    CurveShotLane::timer.set(ctx, lane, 0.0f);
    CurveShotLane::emitted.set(ctx, lane, 0);
    CurveShotLane::manager.set(ctx, lane, 0);
    CurveShotLane::joints.set(ctx, lane, 0);
    modes_e_unit_point(ctx, lane + CurveShotLane::source);
    CurveShotLane::type.set(ctx, lane, (u16)arg<1>(ctx));
    CurveShotLane::capacity.set(ctx, lane, capacity);
    CurveShotLane::burst.set(ctx, lane, 0);
    u32 block = call(ctx, func_00100530, self, (u32)capacity * CurveShot::size + 16);
    u32 array = 0;
    if (block != 0) {
        array = call(ctx, func_00102580, self, block, curve_shot_ctor(), curve_shot_dtor(), CurveShot::size,
                     (u32)capacity);
    } else if (!g_curve_alloc_logged) {
        g_curve_alloc_logged = true;
        log_line("guest", "curve shot lane %08X: no room for %d shots; the lane runs without them", lane, capacity);
    }
    CurveShotLane::shots.set(ctx, lane, array);
    if (array == 0) return;
    for (s32 j = 0; j < capacity; ++j) {
        poll(ctx);
        u32 rec = array + CurveShot::size * (u32)j;
        CurveShot::active.set(ctx, rec, 0);
        CurveShot::elapsed.set(ctx, rec, 0.0f);
        CurveShot::object.set(ctx, rec, 0);
        modes_e_unit_point(ctx, rec + CurveShot::position);
        modes_e_unit_point(ctx, rec + CurveShot::displacement);
        CurveShot::sound_a.set(ctx, rec, (s32)a);
        CurveShot::sound_b.set(ctx, rec, (s32)b);
        call(ctx, func_0014A1A0, self, rec + CurveShot::curve, 4u);
        call(ctx, func_0014A0E0, self, rec + CurveShot::curve, 0u);
    }
}

// Shots already flying go on until their own end.
GUEST_FUNCTION2(0x003408A0, 0x50, 0x00345AC0, 0x50, func_003408A0) {
    u32 mode = arg<0>(ctx);
    for (u32 i = 0; i < CurveShotMode::lane_count; ++i) {
        poll(ctx);
        u32 lane = curve_lane(mode, i);
        if (CurveShotLane::armed.get(ctx, lane) == 0) continue;
        CurveShotLane::manager.set(ctx, lane, 0);
        CurveShotLane::joints.set(ctx, lane, 0);
        CurveShotLane::armed.set(ctx, lane, 0);
    }
    call(ctx, func_001E7100, self, mode);
}

GUEST_FUNCTION2(0x003408F0, 0x10, 0x00345B10, 0x10, func_003408F0) {}

// A lane event for a mode without its fighter, or a fighter without its body, changes nothing.
GUEST_FUNCTION2(0x00340900, 0x220, 0x00345B20, 0x220, func_00340900) {
    u32 mode = arg<0>(ctx), data = arg<1>(ctx), code = arg<2>(ctx);
    u32 k;
    switch (code) {
    case 673: return;
    case 685:
    case 687: k = 0; break;
    case 688: k = 1; break;
    case 689: k = 2; break;
    default: call(ctx, func_001E8090, self, mode, data, code); return;
    }
    u32 fighter = GameMode::fighter.get(ctx, mode);
    if (fighter == 0) return;
    u32 body = ld<u32>(ctx, fighter + k_curve_body);
    if (body == 0) return;
    Frame f(ctx, 0x40);
    u32 m = f.at(0);
    u128 body_point = ld128(ctx, ld<u32>(ctx, body + 44) + 48);
    call(ctx, func_002AC130, self, m);
    modes_e_copy64(ctx, m, data);
    s32 n = k == 2 ? ld<s32>(ctx, k_curve_straight_size) : ld<s32>(ctx, k_curve_side_size) / 2;
    u32 lane = curve_lane(mode, k);
    if (CurveShotLane::armed.get(ctx, lane) != 0) {
        CurveShotLane::manager.set(ctx, lane, 0);
        CurveShotLane::joints.set(ctx, lane, 0);
        CurveShotLane::armed.set(ctx, lane, 0);
    }
    CurveShotLane::armed.set(ctx, lane, 1);
    CurveShotLane::burst.set(ctx, lane, n);
    CurveShotLane::timer.set(ctx, lane, ld_f(ctx, k_curve_interval));  // the first shot leaves at the next step
    CurveShotLane::emitted.set(ctx, lane, 0);
    CurveShotLane::manager.set(ctx, lane, GameMode::owner.get(ctx, mode));
    CurveShotLane::joints.set(ctx, lane, body + 128);
    st128(ctx, lane + CurveShotLane::source, ld128(ctx, m + 48));
    st128(ctx, lane + CurveShotLane::body_point, body_point);
    CurveShotLane::distance.set(ctx, lane, ld_f(ctx, k_curve_bent_speed));
    CurveShotLane::index.set(ctx, lane, (s32)k);
}

GUEST_FUNCTION2(0x00340B20, 0x80, 0x00345D40, 0x80, func_00340B20) {
    u32 mode = arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    call(ctx, func_001E85F0, self, mode, step);
    if (ld<u32>(ctx, battle_state_ptr) == 0) return;
    for (u32 i = 0; i < CurveShotMode::lane_count; ++i) {
        poll(ctx);
        call(ctx, func_0033FE40, self, curve_lane(mode, i), mode, step);
    }
}

GUEST_FUNCTION2(0x0033FE40, 0x870, 0x00345060, 0x870, func_0033FE40) {
    if (entry != 0) {
        // An inner entry: the frame and registers are those of a shot's emission in progress.
        curve_emit(ctx, curve_step_of(entry - self), self);
        curve_lane_rest(ctx, true, self);
        curve_shot_steps(ctx, reg(ctx, S0), reg(ctx, S1), self);
        curve_frame_end(ctx);
        return;
    }
    u32 lane = arg<0>(ctx), mode = arg<1>(ctx);
    f32 step = arg_f<0>(ctx);
    set_reg(ctx, SP, reg(ctx, SP) - CurveFrame::size);
    u32 sp = reg(ctx, SP), at = sp + CurveFrame::saved;
    for (Reg r : CurveFrame::regs) {  // no poll: six registers
        st<u64>(ctx, at, reg64(ctx, r));
        at += 8;
    }
    set_reg(ctx, S0, lane);
    set_reg(ctx, S1, mode);
    set_reg(ctx, S4, (u32)CurveShotLane::index.get(ctx, lane));
    if (CurveShotLane::armed.get(ctx, lane) != 0) {
        if (CurveShotLane::emitted.get(ctx, lane) >= CurveShotLane::burst.get(ctx, lane)) {
            CurveShotLane::armed.set(ctx, lane, 0);
        } else {
            f32 timer = fadd(CurveShotLane::timer.get(ctx, lane), step);
            CurveShotLane::timer.set(ctx, lane, timer);
            if (!(ld_f(ctx, k_curve_interval) > timer)) {
                set_reg(ctx, S3, (u32)(CurveShotLane::emitted.get(ctx, lane) + ld<s32>(ctx, k_curve_per_pass)));
                curve_lane_rest(ctx, false, self);
            }
        }
    } else {
        CurveShotLane::armed.set(ctx, lane, 0);
    }
    curve_shot_steps(ctx, lane, mode, self);
    curve_frame_end(ctx);
}
GUEST_ENTRY_EU(0x00340018, func_0033FE40);
GUEST_ENTRY_EU(0x0034002C, func_0033FE40);
GUEST_ENTRY_EU(0x00340034, func_0033FE40);
GUEST_ENTRY_EU(0x00340044, func_0033FE40);
GUEST_ENTRY_EU(0x00340048, func_0033FE40);
GUEST_ENTRY_EU(0x00340054, func_0033FE40);
GUEST_ENTRY_EU(0x00340094, func_0033FE40);
GUEST_ENTRY_EU(0x00340098, func_0033FE40);

GUEST_FUNCTION2(0x0033FB70, 0x2D0, 0x00344D90, 0x2D0, func_0033FB70) {
    u32 shot = arg<0>(ctx), owner = arg<1>(ctx), type = arg<2>(ctx);
    f32 duration = arg_f<0>(ctx), fade = arg_f<1>(ctx);
    if (CurveShot::active.get(ctx, shot) != 0) curve_shot_release(ctx, shot, self);
    u32 object = modes_create(ctx, owner, type, 0, BattleState::second_node, self);
    CurveShot::duration.set(ctx, shot, duration);
    CurveShot::fade.set(ctx, shot, fade);
    if (object == 0) return;
    CurveShot::active.set(ctx, shot, 1);
    CurveShot::elapsed.set(ctx, shot, 0.0f);
    CurveShot::object.set(ctx, shot, object);
    Frame f(ctx, 0xD0);
    u32 v = f.at(0), scratch = f.at(0x10), t = f.at(0x50), t2 = f.at(0x90);
    call(ctx, func_00149C50, self, v, shot + CurveShot::curve, -1, 0.0f);
    st128(ctx, shot + CurveShot::position, ld128(ctx, v));
    curve_translation(ctx, t, scratch, shot + CurveShot::position, self);
    u32 pool = 0, slot = modes_e_record_slot(ctx, owner, &pool, self);
    if (pool != 0) {
        CurveShot::slot.set(ctx, shot, slot);
        call(ctx, func_00319D70, self, slot, shot + CurveShot::position, ld_f(ctx, pool + 30272));
        modes_e_copy64(ctx, slot + HitVolume::transform, t);
    }
    curve_translation(ctx, t2, scratch, shot + CurveShot::position, self);
    vcall(ctx, object, 144, 116, self, t2);
}

// A contact bursts before the time advances; past the curve's end the last displacement repeats.
GUEST_FUNCTION2(0x0033F7C0, 0x3B0, 0x003449E0, 0x3B0, func_0033F7C0) {
    u32 shot = arg<0>(ctx), mode = arg<1>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (CurveShot::active.get(ctx, shot) == 0) return;
    u32 object = CurveShot::object.get(ctx, shot);
    if (object == 0) return;
    u32 slot = CurveShot::slot.get(ctx, shot);
    u32 pos = shot + CurveShot::position, disp = shot + CurveShot::displacement;
    Frame f(ctx, 0x150);
    if (slot != 0 && HitVolume::hit_b.get(ctx, slot) != 0) {
        u32 d = f.at(0), origin = f.at(0x10), up = f.at(0x20), l = f.at(0x30), w = f.at(0x70);
        st128(ctx, d, ld128(ctx, disp));
        call(ctx, func_002AD410, self, d);
        modes_e_unit_point(ctx, origin);
        curve_put(ctx, up, 0.0f, -1.0f, 0.0f, 1.0f);
        call(ctx, func_002AC130, self, l);
        call(ctx, func_00147BE0, self, l, origin, d, up);
        call(ctx, func_002AC130, self, w);
        modes_e_copy64(ctx, w, l);
        st128(ctx, w + 48, ld128(ctx, pos));
        u32 battle = ld<u32>(ctx, battle_state_ptr);
        call(ctx, func_0023C3F0, self, BattleState::attachment.get(ctx, battle), w, 43u, 0u);
        call(ctx, func_001E8040, self, mode, (u32)CurveShot::sound_a.get(ctx, shot));
        call(ctx, func_001E8010, self, mode, (u32)CurveShot::sound_b.get(ctx, shot));
        if (CurveShot::active.get(ctx, shot) != 0) curve_shot_release(ctx, shot, self);
        return;
    }
    f32 elapsed = fadd(CurveShot::elapsed.get(ctx, shot), dt);
    CurveShot::elapsed.set(ctx, shot, elapsed);
    f32 duration = CurveShot::duration.get(ctx, shot), fade = CurveShot::fade.get(ctx, shot);
    if (!(fadd(duration, fade) > elapsed)) {
        if (CurveShot::active.get(ctx, shot) != 0) curve_shot_release(ctx, shot, self);
        return;
    }
    u32 col = f.at(0), v = f.at(0x10), scratch = f.at(0x20), t = f.at(0x60);
    curve_put(ctx, col, 1.0f, 1.0f, 1.0f, 1.0f);
    if (elapsed > duration) st_f(ctx, col + 12, fsub(1.0f, fdiv(fsub(elapsed, duration), fade)));
    vcall(ctx, object, 144, 104, self, 3u, col);
    if (duration >= elapsed) {
        u128 old = ld128(ctx, pos);
        call(ctx, func_00149C50, self, v, shot + CurveShot::curve, -1, fdiv(elapsed, duration));
        st128(ctx, pos, ld128(ctx, v));
        u32 o = f.at(0xA0);
        st128(ctx, o, old);
        for (u32 c = 0; c < 12; c += 4) st_f(ctx, disp + c, fsub(ld_f(ctx, pos + c), ld_f(ctx, o + c)));  // no poll: x, y, z
        st_f(ctx, disp + 12, 1.0f);
    } else {
        for (u32 c = 0; c < 12; c += 4) st_f(ctx, pos + c, fadd(ld_f(ctx, pos + c), ld_f(ctx, disp + c)));  // no poll: x, y, z
    }
    curve_translation(ctx, t, scratch, pos, self);
    vcall(ctx, object, 144, 116, self, t);
    if (slot != 0) {
        // The shape keeps the placement from before this step.
        u32 shape = call(ctx, func_00319D60, self, slot);
        st128(ctx, shape + 16, ld128(ctx, slot + HitVolume::position));
        if (CurveShot::slot.get(ctx, shot) != 0) modes_e_copy64(ctx, slot + HitVolume::transform, t);
    }
}

namespace {
constexpr DataAddr k_layout_loop_names{LayoutLoopCompanion::names, 0x0041A7D0};
// Its destructor reads the class table alone.
constexpr ModesECompanion k_layout_loop_companion = {LayoutLoopCompanion::vt_companion, {0, 0}, {0, 0}, nullptr};
}  // namespace

// The Japanese companion (0x345F70-0x346030) is the same over that program's class table, name
// table and callees.
GUEST_FUNCTION2(0x00340D80, 0x90, 0x00345FA0, 0x90, func_00340D80) {
    u32 c = arg<0>(ctx);
    call(ctx, func_001E8730, self, c, arg<1>(ctx));
    st<u32>(ctx, c + 20, LayoutLoopCompanion::vt_companion);
    LayoutLoopCompanion::time.set(ctx, c, 0.0f);
    modes_e_companion_names(ctx, c, k_layout_loop_names, LayoutLoopCompanion::element_count, self);
    ret(ctx, c);
}

GUEST_FUNCTION2(0x00340D50, 0x30, 0x00345F70, 0x30, func_00340D50) {
    u32 c = arg<0>(ctx);
    call(ctx, func_00157950, self, ld<u32>(ctx, c + 4), c + LayoutLoopCompanion::elements,
         LayoutLoopCompanion::element_count, c + LayoutLoopCompanion::time.offset, 0u, arg_f<0>(ctx));
}

GUEST_FUNCTION2(0x00340E10, 0xA0, 0x00346030, 0xA0, func_00340E10) {
    ret(ctx, modes_e_companion_destroy(ctx, arg<0>(ctx), arg<1>(ctx), k_layout_loop_companion, self));
}

}  // namespace guest
