// The seeker mode: it takes over a shot its fighter has just launched (shot code 431) and steers
// it each frame: the shot slows until it touches the ground or almost stops, leaving a ground
// mark, then speeds up and turns at a limited rate toward the opponent at a height above the
// ground. Two trail effects follow the shot's object; a slot contact ends the shot.
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_c/modes_c.h"

namespace guest {

namespace {
namespace Seeker {
constexpr Field<u32, 0> shot;    // the ProjectileRecord steered; its owner ends it
constexpr Field<u32, 4> trail_a;  // effect 421
constexpr Field<u32, 8> trail_b;  // effect 411
constexpr u32 mark = 16;          // Vector4: the last ground mark
constexpr Field<s16, 32> state;   // 0 slowing, 1 seeking
}  // namespace Seeker
namespace SeekerShot = ProjectileRecord;

constexpr u32 seeker_mode_record = 144;
constexpr u32 seeker_vtable = 0x004DEAC0;
constexpr u16 seeker_code = 431, seeker_trail_a = 421, seeker_trail_b = 411, seeker_mark_id = 14,
              seeker_burst_id = 43;
constexpr u32 seeker_floor = 0x004FFF18, seeker_slow_low = 0x004FFF1C, seeker_slow_high = 0x004FFF20,
              seeker_bounce = 0x004FFF24, seeker_fast_low = 0x004FFF28, seeker_fast_high = 0x004FFF2C,
              seeker_turn_limit = 0x004FFF30, seeker_limit_y = 0x004FFF34, seeker_distance_y = 0x004FFF38;
constexpr u32 seeker_turn_rate = 0x004B4188, seeker_hover = 0x004B4190, seeker_mark_spacing = 0x004B4198,
              seeker_speed_up = 0x004B41A0, seeker_slow_down = 0x004B41A8;
constexpr f32 seeker_probe = 100.0f, seeker_stop_speed = 0.5f, seeker_vertical_turn = 0.09f, seeker_lift = 0.01f,
              seeker_lift_per_speed = 0.005f, seeker_no_steer = 35.0f;
constexpr u32 seeker_fighter_of = 212, seeker_fighter_matrix = 44;
}  // namespace

GUEST_DECLARE_EU(func_00318F60);  // end a shot
GUEST_DECLARE2(func_00319D70, 0x00319D70, 0x0031EAB0);  // make a positioned slot
GUEST_DECLARE2(func_00319D60, 0x00319D60, 0x0031EAA0);  // a slot's shape member
GUEST_DECLARE_EU(func_0023C450);  // a scene object of an id at a point
GUEST_DECLARE_EU(func_0023D350);  // floor probe
GUEST_DECLARE_EU(func_0023D570);  // long floor probe
GUEST_DECLARE_EU(func_002AD2E0);  // dot product
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // length of a vector's x, y, z
GUEST_DECLARE2(func_00147BE0, 0x00147BE0, 0x00147DE0);  // look-at matrix
GUEST_DECLARE2(func_002EAF00, 0x002EAF00, 0x002EF6F0);  // a fighter's opponent
GUEST_DECLARE_EU(func_001E8070);  // GameMode hand-over (returns at once)
GUEST_DECLARE_EU(acosf, 0x0011F880);
GUEST_DECLARE_EU(func_0032D620);  // seeker hand-over
GUEST_DECLARE_EU(func_0032CBA0);  // seeker step
GUEST_DECLARE_EU(func_0032CB10);  // ground mark
GUEST_DECLARE_EU(func_0032D7F0);  // mean edge length of a triangle

static f32 seeker_length(GuestContext* ctx, u32 v, u32 ra) {
    call(ctx, func_002AD340, ra, v);
    return ret_f_of(ctx);
}

static void seeker_end(GuestContext* ctx, u32 r, u32 ra) {
    u32 shot = Seeker::shot.get(ctx, r);
    if (shot == 0) return;
    call(ctx, func_00318F60, ra, shot);
    Seeker::shot.set(ctx, r, 0);
    for (u32 o = 4; o <= 8; o += 4) {  // no poll: two trail effects
        if (u32 e = ld<u32>(ctx, r + o)) {
            vcall(ctx, e, ModesCObject::vtable_offset, ModesCObject::slot_release, ra);
            st<u32>(ctx, r + o, 0);
        }
    }
}

// The step's factor, the rate times the step held between its two bounds.
static f32 seeker_factor(GuestContext* ctx, u32 rate, u32 low, u32 high, f32 dt) {
    f32 f = fmul(ld_f(ctx, rate), dt), lo = ld_f(ctx, low), hi = ld_f(ctx, high);
    return lo > f ? lo : (hi >= f ? f : hi);
}

// The length of (a.x - b.x, the data's y, a.z - b.z).
static f32 seeker_flat_distance(GuestContext* ctx, u32 a, u32 b, u32 scratch, u32 ra) {
    modes_c_vec(ctx, scratch, fsub(ld_f(ctx, a), ld_f(ctx, b)), ld_f(ctx, seeker_distance_y),
                fsub(ld_f(ctx, a + 8), ld_f(ctx, b + 8)), 1.0f);
    return seeker_length(ctx, scratch, ra);
}

// func_0032CB10(record, context, -, point): a ground mark (scene object 14) at the point.
GUEST_FUNCTION_EU(0x0032CB10, 0x90, func_0032CB10) {
    u32 r = arg<0>(ctx), context = arg<1>(ctx), point = arg<3>(ctx);
    Frame f(ctx, 0x80);
    u32 m = f.at(0x00), c = f.at(0x40);
    call(ctx, func_0013AEA0, self, m);
    call(ctx, func_00164B80, self, m, point);
    call(ctx, func_0013ADA0, self, c, m);
    u32 obj = call(ctx, func_0023C450, self, context, point, (u32)seeker_mark_id, 0u);
    if (obj != 0) vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_place, self, c);
    st128(ctx, r + Seeker::mark, ld128(ctx, point));
}

// func_0032D7F0(corners): the mean edge length of a triangle.
GUEST_FUNCTION_EU(0x0032D7F0, 0x110, func_0032D7F0) {
    u32 p = arg<0>(ctx);
    Frame f(ctx, 0x10);
    u32 e = f.at(0);
    const u32 pairs[3][2] = {{16, 32}, {0, 16}, {32, 0}};
    f32 sum = 0.0f;
    for (const auto& pr : pairs) {  // no poll: three edges
        for (u32 k = 0; k < 12; k += 4) st_f(ctx, e + k, fsub(ld_f(ctx, p + pr[0] + k), ld_f(ctx, p + pr[1] + k)));  // no poll: x, y, z
        st_f(ctx, e + 12, 1.0f);
        sum = fadd(sum, seeker_length(ctx, e, self));
    }
    ret_f(ctx, fdiv(sum, 3.0f));
}

// func_0032D620(record, shot, owner): the hand-over. Without a battle the trails are not made:
// their creation needs the battle's words.
GUEST_FUNCTION_EU(0x0032D620, 0x1D0, func_0032D620) {
    u32 r = arg<0>(ctx), shot = arg<1>(ctx), owner = arg<2>(ctx);
    seeker_end(ctx, r, self);
    Seeker::shot.set(ctx, r, shot);
    Seeker::state.set(ctx, r, 0);
    if (u32 slot = SeekerShot::slot.get(ctx, shot)) {
        Frame f(ctx, 0x10);
        u32 pos = f.at(0);
        st128(ctx, pos, ld128(ctx, shot + SeekerShot::position));
        f32 radius = 1.0f;
        u32 type = HitVolume::type.get(ctx, slot);
        if (type == HitVolume::sphere) {
            radius = HitVolume::sphere_radius.get(ctx, slot);
        } else if (type == HitVolume::capsule) {
            radius = HitVolume::capsule_radius.get(ctx, slot);
        } else if (type == HitVolume::quad_type) {
            call(ctx, func_0032D7F0, self, slot + HitVolume::quad);
            radius = ret_f_of(ctx);
        }
        call(ctx, func_00319D70, self, slot, pos, radius);
    }
    modes_c_vec(ctx, shot + SeekerShot::acceleration, 0.0f, 0.0f, 0.0f, 1.0f);
    SeekerShot::reversal_stop.set(ctx, shot, 0);
    if (ld<u32>(ctx, battle_state_ptr) == 0) return;
    const u16 ids[2] = {seeker_trail_a, seeker_trail_b};
    for (u32 k = 0; k < 2; ++k) {  // no poll: two trail effects
        u32 w = r + 4 + 4 * k;
        if (u32 e = ld<u32>(ctx, w)) vcall(ctx, e, ModesCObject::vtable_offset, ModesCObject::slot_release, self);
        st<u32>(ctx, w, modes_create(ctx, owner, ids[k], 0, BattleState::second_node, self));
    }
}

// func_0032CBA0(record, owner, opponent part, f12 step): the steering step.
GUEST_FUNCTION_EU(0x0032CBA0, 0xA80, func_0032CBA0) {
    u32 r = arg<0>(ctx), opponent_part = arg<2>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 shot = Seeker::shot.get(ctx, r);
    if (shot == 0) return;
    if (SeekerShot::owner.get(ctx, shot) == 0) return seeker_end(ctx, r, self);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    u32 context = BattleState::attachment.get(ctx, battle), stage = BattleState::stage.get(ctx, battle);
    u32 pos = shot + SeekerShot::position, vel = shot + SeekerShot::velocity;

    if (u32 slot = SeekerShot::slot.get(ctx, shot)) {
        st128(ctx, call(ctx, func_00319D60, self, slot) + 16, ld128(ctx, pos));
        bool hit = HitVolume::hit_b.get(ctx, slot) != 0;
        if (hit) call(ctx, func_0023C450, self, context, pos, (u32)seeker_burst_id, 0u);
        if (hit || call(ctx, func_003199D0, self, slot + HitVolume::records) != 0) return seeker_end(ctx, r, self);
    }

    Frame f(ctx, 0x1A0);
    u32 probe = f.at(0x00), ground = f.at(0x10), d = f.at(0x20), fm = f.at(0x30), target = f.at(0x70),
        dir = f.at(0x80), to = f.at(0x90), n = f.at(0xA0), a = f.at(0xB0), b = f.at(0xC0), s = f.at(0xD0),
        o = f.at(0xE0), origin = f.at(0x120), up = f.at(0x130), p = f.at(0x140), t = f.at(0x150);
    st128(ctx, probe, ld128(ctx, pos));
    st128(ctx, ground, ld128(ctx, pos));
    if (call(ctx, func_0023D350, self, stage, probe, ground, seeker_probe) == 0 &&
        call(ctx, func_0023D570, self, stage, probe, ground) == 0)
        st_f(ctx, ground + 4, ld_f(ctx, seeker_floor));
    f32 hover = ld_f(ctx, seeker_hover);

    if (Seeker::state.get(ctx, r) == 0) {
        f32 k = seeker_factor(ctx, seeker_slow_down, seeker_slow_low, seeker_slow_high, dt);
        call(ctx, func_002ACFD0, self, d, vel, k);
        for (u32 c = 0; c < 12; c += 4) st_f(ctx, vel + c, fsub(ld_f(ctx, vel + c), ld_f(ctx, d + c)));  // no poll: x, y, z
        if (fabs_(fsub(ld_f(ctx, pos + 4), ld_f(ctx, ground + 4))) < hover) {
            call(ctx, func_0032CB10, self, r, context, 0u, ground);
            f32 bounce = ld_f(ctx, seeker_bounce);
            for (u32 c = 0; c < 12; c += 4) st_f(ctx, vel + c, fmul(ld_f(ctx, vel + c), bounce));  // no poll: x, y, z
            Seeker::state.set(ctx, r, 1);
        }
        if (seeker_length(ctx, vel, self) < seeker_stop_speed) {
            call(ctx, func_0032CB10, self, r, context, 0u, ground);
            Seeker::state.set(ctx, r, 1);
        }
    }

    if (Seeker::state.get(ctx, r) == 1) {
        f32 k = seeker_factor(ctx, seeker_speed_up, seeker_fast_low, seeker_fast_high, dt);
        call(ctx, func_002ACFD0, self, d, vel, k);
        for (u32 c = 0; c < 12; c += 4) st_f(ctx, vel + c, fadd(ld_f(ctx, vel + c), ld_f(ctx, d + c)));  // no poll: x, y, z
        u32 fighter = vcall(ctx, opponent_part, FighterCombat::vtable_offset, seeker_fighter_of, self);
        vcall_args(ctx, fighter, 12, seeker_fighter_matrix, self, fm, fighter);
        st128(ctx, target, ld128(ctx, fm + 48));
        st_f(ctx, target + 4, fsub(ld_f(ctx, ground + 4), hover));
        st128(ctx, dir, ld128(ctx, vel));
        call(ctx, func_002AD410, self, dir);
        for (u32 c = 0; c < 12; c += 4) st_f(ctx, to + c, fsub(ld_f(ctx, target + c), ld_f(ctx, pos + c)));  // no poll: x, y, z
        st_f(ctx, to + 12, 1.0f);
        call(ctx, func_002AD410, self, to);
        f32 turn = fmul(ld_f(ctx, seeker_turn_rate), dt);
        f32 dx = ld_f(ctx, dir), dy = ld_f(ctx, dir + 4), dz = ld_f(ctx, dir + 8);
        f32 speed = seeker_length(ctx, vel, self);
        f32 ny = fadd(dy, fmul(fmul(seeker_vertical_turn, dt), fsub(ld_f(ctx, to + 4), dy)));
        ny = fsub(ny, fmul(fadd(seeker_lift, fmul(seeker_lift_per_speed, speed)), dt));
        f32 nx = fadd(dx, fmul(turn, fsub(ld_f(ctx, to), dx)));
        f32 nz = fadd(dz, fmul(turn, fsub(ld_f(ctx, to + 8), dz)));
        // Beyond the turn limit from the launch direction, or close to the target, only the
        // vertical part of the turn applies.
        f32 limit_y = ld_f(ctx, seeker_limit_y);
        st128(ctx, a, ld128(ctx, shot + SeekerShot::start_direction));
        st_f(ctx, a + 4, limit_y);
        call(ctx, func_002AD410, self, a);
        modes_c_vec(ctx, b, nx, limit_y, nz, ld_f(ctx, dir + 12));
        call(ctx, func_002AD410, self, b);
        call(ctx, func_002AD2E0, self, a, b);
        call(ctx, acosf, self, ret_f_of(ctx));
        f32 angle = ret_f_of(ctx);
        if (angle > fdiv(fmul(ld_f(ctx, seeker_turn_limit), 3.1415927f), 180.0f) ||
            seeker_flat_distance(ctx, pos, target, s, self) < seeker_no_steer) {
            nx = dx;
            nz = dz;
        }
        modes_c_vec(ctx, n, nx, ny, nz, ld_f(ctx, dir + 12));
        call(ctx, func_002AD410, self, n);
        call(ctx, func_002AC130, self, o);
        modes_c_vec(ctx, origin, 0.0f, 0.0f, 0.0f, 1.0f);
        modes_c_vec(ctx, up, 0.0f, -1.0f, 0.0f, 1.0f);
        call(ctx, func_00147BE0, self, o, origin, n, up);
        call(ctx, func_001DFB00, self, p, shot + SeekerShot::transform);
        call(ctx, func_001DFA10, self, t, p);
        call(ctx, func_002ABB90, self, shot + SeekerShot::transform, o, t);
        call(ctx, func_002ACFD0, self, vel, n, speed);
        if (fabs_(fsub(ld_f(ctx, pos + 4), ld_f(ctx, ground + 4))) < hover &&
            seeker_flat_distance(ctx, r + Seeker::mark, ground, s, self) > ld_f(ctx, seeker_mark_spacing))
            call(ctx, func_0032CB10, self, r, context, 0u, ground);
    }

    // The trails follow the shot's object; a shot without one leaves them where they are.
    u32 obj = SeekerShot::effect.get(ctx, shot);
    if (obj == 0) return;
    u32 m = f.at(0x160);
    for (u32 k = 0; k < 64; k += 16) st128(ctx, m + k, ld128(ctx, obj + k));  // no poll: four rows
    for (u32 w = r + 4; w <= r + 8; w += 4) {  // no poll: two trail effects
        u32 e = ld<u32>(ctx, w);
        if (e == 0) continue;
        if (vcall(ctx, e, ModesCObject::vtable_offset, ModesCObject::slot_busy, self) == 0) {
            vcall(ctx, e, ModesCObject::vtable_offset, ModesCObject::slot_release, self);
            st<u32>(ctx, w, 0);
        } else {
            vcall(ctx, e, ModesCObject::vtable_offset, ModesCObject::slot_place, self, m);
        }
    }
}

// func_0032DA80(mode, owner): the constructor.
GUEST_FUNCTION_EU(0x0032DA80, 0x60, func_0032DA80) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E87D0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, seeker_vtable);
    u32 r = mode + seeker_mode_record;
    for (u32 o = 0; o <= 8; o += 4) st<u32>(ctx, r + o, 0);  // no poll: three words
    modes_c_vec(ctx, r + Seeker::mark, 0.0f, 0.0f, 0.0f, 1.0f);
    ret(ctx, mode);
}

// func_0032DAE0(mode, flags): the deleting destructor; the release step ends the record.
GUEST_FUNCTION_EU(0x0032DAE0, 0xB0, func_0032DAE0) {
    ret(ctx, modes_c_destroy_mode(ctx, arg<0>(ctx), arg<1>(ctx), seeker_vtable, self));
}

// func_0032D900(mode, shot, code): the shot hand-over: code 431 only.
GUEST_FUNCTION_EU(0x0032D900, 0x50, func_0032D900) {
    u32 mode = arg<0>(ctx), shot = arg<1>(ctx), code = arg<2>(ctx);
    if ((code & 0xFFFF) == seeker_code) {
        call(ctx, func_0032D620, self, mode + seeker_mode_record, shot, GameMode::owner.get(ctx, mode));
    } else {
        call(ctx, func_001E8070, self, mode, shot, code);
    }
}

// func_0032D950(mode): the release step.
GUEST_FUNCTION_EU(0x0032D950, 0x90, func_0032D950) {
    u32 mode = arg<0>(ctx);
    seeker_end(ctx, mode + seeker_mode_record, self);
    call(ctx, func_001E7100, self, mode);
}

GUEST_FUNCTION_EU(0x0032D9E0, 0x10, func_0032D9E0) {}

// func_0032D9F0(mode, object, code): no codes of its own.
GUEST_FUNCTION_EU(0x0032D9F0, 0x20, func_0032D9F0) {
    call(ctx, func_001E8090, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx));
}

// func_0032DA10(mode, step): the per-frame update; the record runs on the battle's step.
GUEST_FUNCTION_EU(0x0032DA10, 0x70, func_0032DA10) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E85F0, self, mode, arg_f<0>(ctx));
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle == 0) return;
    u32 owner = GameMode::owner.get(ctx, mode);
    u32 fighter = vcall(ctx, owner, FighterCombat::vtable_offset, seeker_fighter_of, self);
    u32 opponent = call(ctx, func_002EAF00, self, fighter);
    call(ctx, func_0032CBA0, self, mode + seeker_mode_record, owner, opponent + FighterCombat::fighter_offset,
         BattleState::step_time.get(ctx, battle));
}

}  // namespace guest
