// The homing shot: a scene object and a slot flying straight or from a random spread toward a
// target point, fading in, limited in speed and age, ending with an effect on contact.
#include "guest/modes_e/modes_e.h"

namespace guest {

GUEST_DECLARE(func_0013ADA0);  // matrix copy through an identity
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // translation row of a matrix
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);  // (0, 0, 0, 1.0)
GUEST_DECLARE(func_001064F8);  // vector times matrix (SDK)
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // 32-bit random draw
GUEST_DECLARE(func_0013AEA0);  // the default identity
GUEST_DECLARE(func_0013AD00);  // rotation about Z
GUEST_DECLARE_EU(func_00180B40);  // rotation about X
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // Matrix4 product
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // a matrix's translation row set
GUEST_DECLARE2(func_00319D70, 0x00319D70, 0x0031EAB0);  // slot sphere at a position
GUEST_DECLARE2(func_00319D60, 0x00319D60, 0x0031EAA0);  // the slot's sphere member
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise x, y, z
GUEST_DECLARE2(func_00147BE0, 0x00147BE0, 0x00147DE0);  // look-at matrix
GUEST_DECLARE2(func_0023C3F0, 0x0023C3F0, 0x0023F320);  // scene object of a kind at a matrix
GUEST_DECLARE2(func_001E8040, 0x001E8040, 0x001E9AC0);  // positional sound through the mode's fighter
GUEST_DECLARE2(func_001E8010, 0x001E8010, 0x001E9A90);  // sound through the mode's fighter
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vector scale
GUEST_DECLARE_EU(func_002AD0F0);  // vector sum

using namespace modes_e;

namespace {
// Roles as the code uses them: homing runs from age k1 up to k0, the target is refreshed before
// k2, k3 scales the random launch speed, k4 is both the gain in speed and the rate of turning, and
// k5 is the speed limit.
constexpr DataAddr k_shot_k0{0x004B4300, 0x004BAB60}, k_shot_k1{0x004B42F8, 0x004BAB58}, k_shot_k2{0x004B4308, 0x004BAB68},
    k_shot_k3{0x004B4318, 0x004BAB78}, k_shot_k4{0x004B4310, 0x004BAB70}, k_shot_k5{0x004B4320, 0x004BAB80};
// Small data: gp - 30708 to gp - 30696, in the Japanese program gp - 30644 to gp - 30632.
constexpr DataAddr k_shot_spread_x{0x004FFF7C, 0x00506DBC}, k_shot_spread_y{0x004FFF80, 0x00506DC0},
    k_shot_spread_w{0x004FFF84, 0x00506DC4}, k_shot_directed_w{0x004FFF88, 0x00506DC8};
constexpr f32 k_shot_pi = 3.14159274f;
}  // namespace

// Does nothing for an inactive shot, so repeated calls release once. A new launch, contact and old
// age all end a shot through here.
void modes_e_homing_finish(GuestContext* ctx, u32 shot, u32 ra) {
    if (HomingShot::active.get(ctx, shot) == 0) return;
    modes_e_release_slot_object(ctx, HomingShot::slot.addr(shot), HomingShot::object.addr(shot), ra);
    HomingShot::active.set(ctx, shot, 0);
}

namespace {

// Maps a 32-bit draw onto 0 to 1: 0x40000000 gives 0.25. The largest draws may round up to 1.0 in
// the conversion to float.
f32 homing_fraction(GuestContext* ctx, u32 ra) {
    u32 draw = call(ctx, func_00194460, ra);
    return fdiv((f32)draw, 4294967296.0f);
}

void homing_colour(GuestContext* ctx, u32 object, u32 at, f32 alpha, u32 ra) {
    st_f(ctx, at, 1.0f);
    st_f(ctx, at + 4, 1.0f);
    st_f(ctx, at + 8, 1.0f);
    st_f(ctx, at + 12, alpha);
    vcall(ctx, object, 144, 104, ra, 3u, at);
}

// A copy of the matrix with its translation row set to (0, 0, 0, 1.0).
void homing_rotation(GuestContext* ctx, u32 out, u32 m, u32 ra) {
    // The copy comes first so that the source, which can be the manager's own matrix, keeps its
    // translation.
    call(ctx, func_0013ADA0, ra, out, m);
    call(ctx, func_00147BA0, ra, call(ctx, func_00147BD0, ra, out));
}
}  // namespace

// A partial set-up: directed, element and slot keep what they held, and the last two arguments
// become the sound numbers. The zero active flag keeps func_00341B20 from reading the rest before
// a launch.
GUEST_FUNCTION2(0x003427E0, 0x70, 0x00347A00, 0x70, func_003427E0) {
    u32 shot = arg<0>(ctx);
    HomingShot::active.set(ctx, shot, 0);
    HomingShot::age.set(ctx, shot, 0.0f);
    HomingShot::object.set(ctx, shot, 0);
    modes_e_unit_point(ctx, shot + HomingShot::target);
    modes_e_unit_point(ctx, shot + HomingShot::position);
    modes_e_unit_point(ctx, shot + HomingShot::velocity);
    HomingShot::sound_at.set(ctx, shot, (s32)arg<1>(ctx));
    HomingShot::sound.set(ctx, shot, (s32)arg<2>(ctx));
}

// The full initialiser's values; the volley mode writes the same into its salvo inline.
void modes_e_homing_clear(GuestContext* ctx, u32 shot) {
    // Nothing is released here: a live object or slot would be forgotten, so a running shot has to
    // go through modes_e_homing_finish first.
    HomingShot::active.set(ctx, shot, 0);
    HomingShot::directed.set(ctx, shot, 0);
    HomingShot::age.set(ctx, shot, 0.0f);
    HomingShot::object.set(ctx, shot, 0);
    HomingShot::element.set(ctx, shot, 0);
    modes_e_unit_point(ctx, shot + HomingShot::target);
    modes_e_unit_point(ctx, shot + HomingShot::position);
    modes_e_unit_point(ctx, shot + HomingShot::velocity);
    HomingShot::slot.set(ctx, shot, 0);
    HomingShot::sound_at.set(ctx, shot, -1);
    HomingShot::sound.set(ctx, shot, -1);
}

GUEST_FUNCTION2(0x00343420, 0x60, 0x00348640, 0x60, func_00343420) {
    modes_e_homing_clear(ctx, arg<0>(ctx));
    ret(ctx, arg<0>(ctx));
}

// Launches a shot, ending any earlier one in the same storage. It sets off either along the
// manager's heading or at random around the launch matrix, to home later. If no object can be
// created, the shot stays inactive.
GUEST_FUNCTION2(0x003421B0, 0x630, 0x003473D0, 0x630, func_003421B0) {
    u32 shot = arg<0>(ctx), manager = arg<1>(ctx), element = arg<2>(ctx), target = arg<3>(ctx), place = arg<4>(ctx);
    u32 kind = arg<5>(ctx) & 0xFFFF, directed = arg<6>(ctx);
    modes_e_homing_finish(ctx, shot, self);
    u32 object = modes_create(ctx, manager, kind, 0, BattleState::second_node, self);
    if (object == 0) return;
    HomingShot::active.set(ctx, shot, 1);
    HomingShot::age.set(ctx, shot, 0.0f);
    HomingShot::object.set(ctx, shot, object);
    HomingShot::element.set(ctx, shot, element);
    st128(ctx, shot + HomingShot::target, ld128(ctx, target));
    st128(ctx, shot + HomingShot::position, ld128(ctx, place + 48));
    HomingShot::directed.set(ctx, shot, (u8)directed);
    Frame f(ctx, 0x1C0);
    u32 r = f.at(0), v = f.at(0x40), rz = f.at(0x50), rx = f.at(0x90), m1 = f.at(0xD0), m = f.at(0x110),
        angles = f.at(0x150), colour = f.at(0x160), t = f.at(0x170), pos = f.at(0x1B0);
    u32 vel = shot + HomingShot::velocity;
    if (directed != 0) {  // the whole register: a flag of 0x100 directs the shot, though its stored byte is 0
        homing_rotation(ctx, r, ModeManager::matrix.get(ctx, manager), self);
        modes_e_unit_point(ctx, v);
        st_f(ctx, v + 8, 1.0f);
        call(ctx, func_001064F8, self, v, r, v);
        // A directed shot sets off at the speed limit at once, along the manager's local z axis.
        f32 k5 = ld_f(ctx, k_shot_k5);
        st_f(ctx, vel, fmul(ld_f(ctx, v), k5));
        st_f(ctx, vel + 4, fmul(ld_f(ctx, v + 4), k5));
        st_f(ctx, vel + 8, fmul(ld_f(ctx, v + 8), k5));
        st<u32>(ctx, vel + 12, ld<u32>(ctx, k_shot_directed_w));
        // Starting at age k0 puts the shot past the homing window, so it flies straight and has
        // only 120 minus k0 of its life left.
        HomingShot::age.set(ctx, shot, ld_f(ctx, k_shot_k0));
    } else {
        homing_rotation(ctx, r, place, self);
        // The order of the draws matters: r1 sets the roll, r2 the tilt and r3 the speed, so
        // swapping them changes the flight that a given random sequence produces.
        f32 r1 = homing_fraction(ctx, self), r2 = homing_fraction(ctx, self), r3 = homing_fraction(ctx, self);
        // Roll between -pi/2 and pi/2: a draw of 0.25 gives about -0.785.
        st_f(ctx, angles, fadd(fmul(r1, k_shot_pi), -k_shot_pi / 2.0f));
        call(ctx, func_0013AEA0, self, rz);
        call(ctx, func_0013AD00, self, rz, angles);
        // Tilt between -0.9 and -1.0 radians: a draw of 0.5 gives -0.95.
        st_f(ctx, angles + 4, fadd(fmul(r2, -0.1f), -0.9f));
        call(ctx, func_0013AEA0, self, rx);
        call(ctx, func_00180B40, self, rx, angles + 4);
        // Tilt comes before roll, so the roll swings the tilted direction around the z axis;
        // rolled first, the z part of the vector would not move.
        call(ctx, func_002ABB90, self, m1, rx, rz);
        call(ctx, func_002ABB90, self, m, m1, r);
        f32 k3 = ld_f(ctx, k_shot_k3);
        f32 low = fmul(k3, 1.5f);
        // Between 1.5 and 2 times k3: with k3 at 2 and a draw of 0.5, low is 3 and s is 3.5. It
        // becomes the negative z part of the launch vector.
        f32 s = fadd(low, fmul(fsub(fmul(k3, 2.0f), low), r3));
        st<u32>(ctx, v, ld<u32>(ctx, k_shot_spread_x));
        st<u32>(ctx, v + 4, ld<u32>(ctx, k_shot_spread_y));
        st_f(ctx, v + 8, fneg(s));
        st<u32>(ctx, v + 12, ld<u32>(ctx, k_shot_spread_w));
        call(ctx, func_002ACE80, self, vel, v, m);
    }
    // Starts fully transparent; func_00341B20 raises the alpha as the shot ages.
    homing_colour(ctx, object, colour, 0.0f, self);
    call(ctx, func_0013AEA0, self, t);
    call(ctx, func_00164B80, self, t, shot + HomingShot::position);
    // The slot is what contact is read from, and without an owner none is taken here.
    u32 owner = vcall(ctx, manager, FighterCombat::vtable_offset, FighterCombat::slot_pool_owner, self);
    if (owner != 0) {
        u32 slot = call(ctx, func_00318060, self, owner);
        HomingShot::slot.set(ctx, shot, slot);
        modes_e_slot_params_copy(ctx, slot + ModeSlot::info, owner + FighterCombat::template_info);
        st128(ctx, pos, ld128(ctx, t + 48));
        call(ctx, func_00319D70, self, slot, pos, ld_f(ctx, owner + 30272));
        // The first step reads this as the previous placement, so it has to be filled at launch.
        modes_e_copy64(ctx, slot + HitVolume::transform, t);
    }
    vcall(ctx, object, 144, 116, self, t);
}

// Advances the shot by dt. Contact ends it first, then age; after that come fading, steering, the
// speed limit and the move, so the position is advanced by the velocity settled in the same step.
GUEST_FUNCTION2(0x00341B20, 0x690, 0x00346D40, 0x690, func_00341B20) {
    u32 shot = arg<0>(ctx), mode = arg<1>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 object = HomingShot::object.get(ctx, shot);
    if (HomingShot::active.get(ctx, shot) == 0 || object == 0) return;
    u32 slot = HomingShot::slot.get(ctx, shot);
    u32 vel = shot + HomingShot::velocity, pos = shot + HomingShot::position;
    Frame f(ctx, 0x140);
    u32 d = f.at(0), origin = f.at(0x10), up = f.at(0x20), o0 = f.at(0x30), o = f.at(0x70), a = f.at(0xB0),
        b = f.at(0xC0), colour = f.at(0xD0), t = f.at(0xE0);
    // Tested before anything moves, so the effect appears at the position the last step left.
    if (slot != 0 && HitVolume::hit_b.get(ctx, slot) != 0) {
        st128(ctx, d, ld128(ctx, vel));
        call(ctx, func_002AD410, self, d);
        modes_e_unit_point(ctx, origin);
        modes_e_unit_point(ctx, up);
        st_f(ctx, up + 4, -1.0f);
        // Built at the origin, so the matrix holds only the turn toward the flight direction; the
        // position goes into its translation row afterwards.
        call(ctx, func_00147BE0, self, o0, origin, d, up);
        call(ctx, func_002AC130, self, o);
        modes_e_copy64(ctx, o, o0);
        st128(ctx, o + 48, ld128(ctx, pos));
        u32 battle = ld<u32>(ctx, battle_state_ptr);
        call(ctx, func_0023C3F0, self, BattleState::attachment.get(ctx, battle), o, 43u, 0u);
        call(ctx, func_001E8040, self, mode, (u32)HomingShot::sound_at.get(ctx, shot));
        call(ctx, func_001E8010, self, mode, (u32)HomingShot::sound.get(ctx, shot));
        modes_e_homing_finish(ctx, shot, self);
        return;
    }
    f32 age = fadd(HomingShot::age.get(ctx, shot), dt);
    HomingShot::age.set(ctx, shot, age);
    // Age counts in units of dt: with dt at 1, a shot launched at age 0 ends on its 120th step.
    if (age >= 120.0f) {
        modes_e_homing_finish(ctx, shot, self);
        return;
    }
    f32 k0 = ld_f(ctx, k_shot_k0), k1 = ld_f(ctx, k_shot_k1), k4 = ld_f(ctx, k_shot_k4), k5 = ld_f(ctx, k_shot_k5);
    f32 alpha = 1.0f;
    if (HomingShot::directed.get(ctx, shot) != 0) {
        // The fade lasts 30 units from launch, which is age k0 for a directed shot: alpha is 0.5
        // at k0 + 15, and at 15 for the others.
        if (fadd(k0, 30.0f) > age) alpha = fdiv(fsub(age, k0), 30.0f);
    } else if (30.0f > age) {
        alpha = fdiv(age, 30.0f);
    }
    homing_colour(ctx, object, colour, alpha, self);
    // Outside the homing window the shot keeps its heading and gains k4 times dt in speed: with a
    // gain of 0.5, (0, 0, 4) becomes (0, 0, 4.5).
    if (age < k1 || age >= k0) {
        st128(ctx, a, ld128(ctx, vel));
        call(ctx, func_002AD410, self, a);
        call(ctx, func_002ACFD0, self, a, a, k4);
        call(ctx, func_002ACFD0, self, a, a, dt);
        for (u32 k = 0; k < 12; k += 4) {
            poll(ctx);
            st_f(ctx, vel + k, fadd(ld_f(ctx, vel + k), ld_f(ctx, a + k)));
        }
    } else {
        // Before k2 the target follows the element, whose address must still be valid; from k2 on
        // the last stored point is kept and the element's moves no longer count.
        if (age < ld_f(ctx, k_shot_k2)) {
            st128(ctx, shot + HomingShot::target, ld128(ctx, HomingShot::element.get(ctx, shot) + 112));
        }
        for (u32 k = 0; k < 12; k += 4) {
            poll(ctx);
            st_f(ctx, b + k, fsub(ld_f(ctx, shot + HomingShot::target + k), ld_f(ctx, pos + k)));
        }
        st_f(ctx, b + 12, 1.0f);
        call(ctx, func_002AD410, self, b);
        f32 turn = fmul(k4, dt);
        // Blends the velocity with a direction of length 1, not of the shot's speed: a turn of 0.1
        // takes (10, 0, 0), with the target along y, to (9, 0.1, 0).
        call(ctx, func_002ACFD0, self, a, vel, fsub(1.0f, turn));
        call(ctx, func_002ACFD0, self, b, b, turn);
        call(ctx, func_002AD0F0, self, vel, a, b);
    }
    f32 vx = ld_f(ctx, vel), vy = ld_f(ctx, vel + 4), vz = ld_f(ctx, vel + 8);
    f32 sq = fadd(fadd(fmul(vx, vx), fmul(vy, vy)), fmul(vz, vz));
    // Compares squares, which needs no root: with k5 at 3, a velocity of (3, 4, 0) gives 25
    // against 9 and is cut to (1.8, 2.4, 0).
    if (fmul(k5, k5) < sq) {
        st128(ctx, a, ld128(ctx, vel));
        call(ctx, func_002AD410, self, a);
        call(ctx, func_002ACFD0, self, vel, a, k5);
    }
    for (u32 k = 0; k < 12; k += 4) {
        poll(ctx);
        st_f(ctx, pos + k, fadd(ld_f(ctx, pos + k), fmul(ld_f(ctx, vel + k), dt)));
    }
    // The placement holds a translation alone, so the object is not turned toward its heading.
    call(ctx, func_0013AEA0, self, t);
    call(ctx, func_00164B80, self, t, pos);
    vcall(ctx, object, 144, 116, self, t);
    if (slot != 0) {
        // The sphere trails one step behind: it takes the previous placement's translation.
        u32 sphere = call(ctx, func_00319D60, self, slot);
        // Has to stay ahead of the copy below, which overwrites the slot's placement; swapped, the
        // sphere would get the new position and no longer trail.
        st128(ctx, sphere + 16, ld128(ctx, slot + HitVolume::position));
        modes_e_copy64(ctx, slot + HitVolume::transform, t);
    }
}

}  // namespace guest
