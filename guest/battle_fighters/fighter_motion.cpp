// A fighter thrown into the air: the launch, the air step with its height motion integrated by a
// fourth-order Runge-Kutta step, the landing with its state and ground slide, the slide itself,
// and the slow fall over the ring edge.
#include "guest/battle_fighters/battle_fighters.h"

namespace guest {

namespace {
// Six words of code addresses, one for each state, which func_002E7B30 turns into its landing
// blocks.
constexpr u32 motion_landing_table = 0x004B7230;  // states 42 to 47
constexpr u32 motion_decay_limit = 0x004B7848;
constexpr u32 motion_decay_factor = 0x004B7850;
constexpr u32 motion_x = 48, motion_y = 52, motion_z = 56;  // a Matrix4's translation row
// Byte offsets into the table of a force object, whose pointer is the object's first word.
constexpr u32 motion_force_accel = 8, motion_force_scale = 12;
}  // namespace

// The motion's fields of the Fighter.
namespace FighterMotion {
constexpr Field<u16, 34810> air_count;  // the opponent's count of launches sent
constexpr Field<u8, 34992> floor_contact;
constexpr Field<u8, 35088> ground_mode;
constexpr Field<f32, 35092> ground_speed;
constexpr Field<u8, 35128> sliding;
constexpr Field<u8, 35129> slide_reversed;
constexpr u32 slide_force = 35132;
constexpr Field<f32, 35136> slide_scale;
// The address of a pair of floats, value and rate, that the integrator rewrites in place.
// slide_distance names the first; the rate follows at 35144.
constexpr u32 slide_state = 35140;
constexpr Field<f32, 35140> slide_distance;
constexpr Field<f32, 35148> slide_time;
constexpr Field<f32, 35152> slide_ratio;
constexpr Field<f32, 35156> slide_previous;
constexpr Field<f32, 35160> slide_factor;
constexpr Field<u8, 35168> flying;
constexpr u32 air_force = 35172;
constexpr Field<f32, 35176> air_scale;
// The pair for the flight: height and rise must stay adjacent and in this order, because
// func_002E8120 reads and writes them as y and y + 4.
constexpr u32 air_state = 35180;
constexpr Field<f32, 35180> height;
constexpr Field<f32, 35184> rise;
constexpr Field<f32, 35188> air_time;
constexpr Field<f32, 35192> air_ratio;
constexpr Field<f32, 35196> air_previous;
constexpr Field<f32, 35200> air_factor;
constexpr Field<f32, 35232> fall_speed;
constexpr Field<f32, 35272> speed_factor;
constexpr Field<u8, 2240> motion_byte;
constexpr Field<u8, 2241> motion_byte2;
}  // namespace FighterMotion

GUEST_DECLARE_EU(func_002EA600);  // face the opponent
GUEST_DECLARE_EU(func_00159190);  // ModeManager: start a motion
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // a matrix's translation row
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vector scale
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // vector length
GUEST_DECLARE2(func_002EAF00, 0x002EAF00, 0x002EF6F0);  // the opponent
GUEST_DECLARE_EU(func_002E8120);
GUEST_DECLARE_EU(func_002E7B30);

static f32 motion_force(GuestContext* ctx, u32 object, u32 slot, u32 self) {
    vcall(ctx, object, 0, slot, self);
    return ret_f_of(ctx);
}

// (0, 0, z, 1) turned by the fighter's orientation, into `out`.
static void motion_turned(GuestContext* ctx, u32 f, f32 z, u32 out, u32 self) {
    Frame frame(ctx, 0x90);
    u32 r = frame.at(0x00), r2 = frame.at(0x40), v = frame.at(0x80);
    call(ctx, func_0013ADA0, self, r, Fighter::transform.get(ctx, f));
    // The vector's w is 1.0, so a translation left in the matrix would be added to the result. The
    // row is therefore dealt with in a copy, and the fighter's own transform keeps its position.
    call(ctx, func_00147BA0, self, call(ctx, func_00147BD0, self, r));
    call(ctx, func_0013ADA0, self, r2, r);
    st_f(ctx, v, 0.0f);
    st_f(ctx, v + 4, 0.0f);
    st_f(ctx, v + 8, z);
    st_f(ctx, v + 12, 1.0f);
    call(ctx, func_002ACE80, self, out, v, r2);
}

static void motion_move(GuestContext* ctx, u32 f, u32 by) {
    u32 m = Fighter::transform.get(ctx, f);
    // Twelve bytes cover x, y and z; the fourth value of the row stays as it is.
    for (u32 i = 0; i < 12; i += 4) {
        poll(ctx);
        st_f(ctx, m + motion_x + i, fadd(ld_f(ctx, m + motion_x + i), ld_f(ctx, by + i)));
    }
}

// The derivative's second value, -a: the force object's acceleration, asked with the step's own
// registers ($a1, $f12, $f13) in place as the game leaves them.
static f32 motion_rate(GuestContext* ctx, u32 o, u32 y, f32 t, f32 h, u32 self) {
    vcall(ctx, o, 0, motion_force_accel, self, y, t, h);
    return fneg(ret_f_of(ctx));
}

// Advances the pair (value, rate) by h, where the value changes by the rate and the rate by -a.
// With y = (0, 2), h = 1 and a constant a of 0.5, the value terms are 2, 1.75, 1.75 and 1.5, their
// weighted sum 10.5, and the result (1.75, 1.5).
GUEST_FUNCTION_EU(0x002E8120, 0x2F0, func_002E8120) {
    u32 o = arg<0>(ctx), y = arg<1>(ctx);
    f32 t = arg_f<0>(ctx), h = arg_f<1>(ctx);
    f32 y0 = ld_f(ctx, y), y1 = ld_f(ctx, y + 4);
    // The force object is asked four times with the same y, t and h. The pair in memory is not
    // written until the end, so each call sees the state at the start of the step.
    f32 k1a = fmul(h, y1), k1b = fmul(h, motion_rate(ctx, o, y, t, h, self));
    f32 t1b = fadd(y1, fmul(0.5f, k1b));
    f32 k2a = fmul(h, t1b), k2b = fmul(h, motion_rate(ctx, o, y, t, h, self));
    f32 t2b = fadd(y1, fmul(0.5f, k2b));
    f32 k3a = fmul(h, t2b), k3b = fmul(h, motion_rate(ctx, o, y, t, h, self));
    f32 t3b = fadd(y1, k3b);
    f32 k4a = fmul(h, t3b), k4b = fmul(h, motion_rate(ctx, o, y, t, h, self));
    f32 sa = fadd(fadd(fadd(k1a, fmul(2.0f, k2a)), fmul(2.0f, k3a)), k4a);
    f32 sb = fadd(fadd(fadd(k1b, fmul(2.0f, k2b)), fmul(2.0f, k3b)), k4b);
    st_f(ctx, y, fadd(y0, fdiv(sa, 6.0f)));
    st_f(ctx, y + 4, fadd(y1, fdiv(sb, 6.0f)));
}

// Ends the flight by its flag alone; the air step returns early while it is 0, and the other
// values wait for the next launch to set them.
GUEST_FUNCTION_EU(0x002E8430, 0x10, func_002E8430) { FighterMotion::flying.set(ctx, arg<0>(ctx), 0); }

// Starts a flight: s sets the strength of the rise, speed the push along the ground and factor the
// rate at which the flight's time runs.
GUEST_FUNCTION_EU(0x002E8440, 0x220, func_002E8440) {
    u32 v = arg<0>(ctx);
    f32 s = arg_f<0>(ctx), speed = arg_f<1>(ctx), factor = arg_f<2>(ctx);
    // The floor of 1.0 is applied before the decay, so a decayed strength may still end up below
    // it.
    if (1.0f > s) s = 1.0f;
    u32 a = call(ctx, func_002EAF00, self, v);
    u32 n = FighterMotion::air_count.get(ctx, a), lim = ld<u16>(ctx, motion_decay_limit);
    // The factor is applied once for each launch beyond the limit. With a limit of 3, a count of 5
    // multiplies twice, and a count of exactly 3 leaves s unchanged.
    if (n >= lim) {
        for (u32 d = n - lim; d != 0; --d) {
            poll(ctx);
            s = fmul(s, ld_f(ctx, motion_decay_factor));
        }
    }
    // The turn must precede motion_turned below, which builds the velocity from the current
    // orientation. The negated speed then drives the fighter backwards, away from the opponent.
    call(ctx, func_002EA600, self, v, 0u);
    FighterMotion::flying.set(ctx, v, 1);
    f32 q = motion_force(ctx, v + FighterMotion::air_force, motion_force_scale, self);
    // The scale serves twice: as the starting rise, and as the divisor that turns the height into
    // air_ratio.
    FighterMotion::air_scale.set(ctx, v, fmul(s, q));
    FighterMotion::height.set(ctx, v, 0.0f);
    FighterMotion::rise.set(ctx, v, FighterMotion::air_scale.get(ctx, v));
    FighterMotion::air_time.set(ctx, v, 0.0f);
    FighterMotion::air_ratio.set(ctx, v, 0.0f);
    FighterMotion::air_factor.set(ctx, v, factor);
    motion_turned(ctx, v, fneg(speed), v + Fighter::air_velocity, self);
    FighterMotion::ground_mode.set(ctx, v, 0);
    FighterMotion::ground_speed.set(ctx, v, 0.0f);
}

GUEST_FUNCTION_EU(0x002E7DD0, 0x350, func_002E7DD0) {
    u32 f = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 m = Fighter::transform.get(ctx, f);
    if (Fighter::state.get(ctx, f) == 48) {
        // For the first 30.0 of state 48 the fighter hangs in place before the fall begins.
        if (Fighter::state_time.get(ctx, f) <= 30.0f) return;
        f32 k = FighterMotion::speed_factor.get(ctx, f);
        if (k > 0.0f) {
            // The height value grows downwards, so adding moves the fighter down. The fall speed
            // gains 0.05 per call, not scaled by k; starting from 0 with k = 1 the drops are 0,
            // 0.05 and 0.10.
            st_f(ctx, m + motion_y, fadd(fadd(ld_f(ctx, m + motion_y), 0.0f), fmul(FighterMotion::fall_speed.get(ctx, f), k)));
            FighterMotion::fall_speed.set(ctx, f, fadd(FighterMotion::fall_speed.get(ctx, f), 0.05f));
        }
        if (FighterMotion::floor_contact.get(ctx, f) != 0) call(ctx, func_002E9DD0, self, f, 54u);
        return;
    }
    if (FighterMotion::flying.get(ctx, f) == 0) return;
    {
        Frame frame(ctx, 0x20);
        u32 d = frame.at(0), e = frame.at(0x10);
        // The movement is the velocity times the flight's factor times dt. It is separate from the
        // height, which is integrated below.
        call(ctx, func_002ACFD0, self, d, f + Fighter::air_velocity, FighterMotion::air_factor.get(ctx, f));
        call(ctx, func_002ACFD0, self, e, d, dt);
        motion_move(ctx, f, e);
    }
    Fighter::line_flag.set(ctx, f, 1);
    // With no time passed, e would come out as zero, which the test below treats as no longer
    // rising, and a landing could start.
    if (dt == 0.0f) return;
    FighterMotion::air_previous.set(ctx, f, FighterMotion::air_ratio.get(ctx, f));
    f32 h = fmul(dt, FighterMotion::air_factor.get(ctx, f));
    call(ctx, func_002E8120, self, f + FighterMotion::air_force, f + FighterMotion::air_state, FighterMotion::air_time.get(ctx, f), h);
    FighterMotion::air_time.set(ctx, f, fadd(FighterMotion::air_time.get(ctx, f), h));
    FighterMotion::air_ratio.set(ctx, f, fdiv(FighterMotion::height.get(ctx, f), FighterMotion::air_scale.get(ctx, f)));
    // The change of the height ratio with its sign turned, as up is negative. A ratio going from
    // 0.5 to 0.75 gives -0.25: the fighter rises, and the function returns before the landing
    // checks.
    f32 e = fneg(fsub(FighterMotion::air_ratio.get(ctx, f), FighterMotion::air_previous.get(ctx, f)));
    st_f(ctx, m + motion_y, fadd(ld_f(ctx, m + motion_y), e));
    if (e < 0.0f) return;
    u32 next = 0;
    // From the peak on, three motions are exchanged for their follow-ups; with other entry keys
    // the current motion runs on.
    switch (Fighter::entry_key.get(ctx, f)) {
    case 1170: next = 1180; break;
    case 1120: next = 1130; break;
    case 1100: next = 1110; break;
    default: break;
    }
    if (next != 0) {
        call(ctx, func_00159190, self, f + Fighter::display_part, next, 0u, 8.0f);
        FighterMotion::motion_byte.set(ctx, f, 1);
        FighterMotion::motion_byte2.set(ctx, f, 0);
    }
    if (FighterMotion::floor_contact.get(ctx, f) != 0) {
        // The flag is cleared before the landing runs, so one flight lands once and the next air
        // step returns early.
        FighterMotion::flying.set(ctx, f, 0);
        call(ctx, func_002E7B30, self, f);
    }
}

GUEST_FUNCTION_EU(0x002E7B30, 0x290, func_002E7B30) {
    u32 f = arg<0>(ctx);
    bool slide = true;
    // A nonzero entry is already the address of a landing block, so both the controller's question
    // and the table are skipped.
    u32 block = entry;
    if (block == 0) {
        u32 c = Fighter::controller.get(ctx, f);
        // A fighter with life left whose controller answers nonzero goes to state 23 instead. This
        // way out sets neither the ground mode nor the face flag and starts no slide.
        if (GaugeRecord::life.get(ctx, f + Fighter::gauge) > 0.0f && c != 0 &&
            vcall(ctx, c, FighterController::vtable, 144, self) != 0) {
            call(ctx, func_002E9DD0, self, f, 23u);
            return;
        }
        s32 state = (s32)Fighter::state.get(ctx, f);
        // For states outside 42 to 47 the block stays 0: no new state is set, but the ground mode
        // and the slide below still follow.
        if (state >= 42 && state <= 47) block = ld<u32>(ctx, motion_landing_table + 4u * (u32)(state - 42));
    }
    if (block != 0) {
        // The offset within the function picks the state: 0xC8 and 0xF4 give 53, 0x120 gives 56,
        // and 0x14C gives 55, the one case without a slide.
        switch (block - self) {
        case 0xC8:
        case 0xF4: call(ctx, func_002E9DD0, self, f, 53u); break;
        case 0x120: call(ctx, func_002E9DD0, self, f, 56u); break;
        case 0x14C:
            slide = false;
            call(ctx, func_002E9DD0, self, f, 55u);
            break;
        default: jump_ptr(ctx, block); return;  // no landing block: an ordinary computed jump
        }
    }
    FighterMotion::ground_mode.set(ctx, f, 1);
    Fighter::face_flag.set(ctx, f, 0);
    if (!slide) return;
    call(ctx, func_002AD340, self, f + Fighter::air_velocity);
    // The slide's strength is ten times the flight velocity's length, held to 20.0: a length of
    // 1.5 gives 15, and 3 gives 30, cut to 20.
    f32 m0 = fmul(10.0f, ret_f_of(ctx));
    if (m0 > 20.0f) m0 = 20.0f;
    fighter_slide_start(ctx, f, m0, 1.0f, self);
}
// These addresses are the function's start plus the offsets in the switch above, and the two have
// to agree.
GUEST_ENTRY_EU(0x002E7BF8, func_002E7B30);
GUEST_ENTRY_EU(0x002E7C24, func_002E7B30);
GUEST_ENTRY_EU(0x002E7C50, func_002E7B30);
GUEST_ENTRY_EU(0x002E7C7C, func_002E7B30);

// One step of the ground slide, run through the same integrator as the flight but on the slide's
// own force object and value pair.
GUEST_FUNCTION_EU(0x002E8660, 0x1E0, func_002E8660) {
    u32 f = arg<0>(ctx);
    if (FighterMotion::sliding.get(ctx, f) == 0) return;
    f32 h = fmul(FighterMotion::speed_factor.get(ctx, f), FighterMotion::slide_factor.get(ctx, f));
    FighterMotion::slide_previous.set(ctx, f, FighterMotion::slide_ratio.get(ctx, f));
    call(ctx, func_002E8120, self, f + FighterMotion::slide_force, f + FighterMotion::slide_state,
         FighterMotion::slide_time.get(ctx, f), h);
    FighterMotion::slide_time.set(ctx, f, fadd(FighterMotion::slide_time.get(ctx, f), h));
    FighterMotion::slide_ratio.set(ctx, f, fdiv(FighterMotion::slide_distance.get(ctx, f), FighterMotion::slide_scale.get(ctx, f)));
    f32 e = fneg(fsub(FighterMotion::slide_ratio.get(ctx, f), FighterMotion::slide_previous.get(ctx, f)));
    // The slide ends once the ratio stops growing. That step is not applied, so the fighter does
    // not travel back along the way it came.
    if (!(e < 0.0f)) {
        FighterMotion::sliding.set(ctx, f, 0);
        return;
    }
    // e is negative here, so the fighter moves backwards along its own facing; the reversed flag
    // turns that into a forward slide.
    f32 sign = FighterMotion::slide_reversed.get(ctx, f) != 0 ? -1.0f : 1.0f;
    Frame frame(ctx, 0x10);
    u32 w = frame.at(0);
    motion_turned(ctx, f, fmul(e, sign), w, self);
    motion_move(ctx, f, w);
}

}  // namespace guest
