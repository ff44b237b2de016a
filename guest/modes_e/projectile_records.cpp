// The projectile mode's moving records: projectiles launched along a matrix for a lifetime, and
// objects handed over by an event and thrown along the manager's facing.
#include "guest/modes_e/modes_e.h"

namespace guest {

GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vector scale
GUEST_DECLARE2(func_00319D70, 0x00319D70, 0x0031EAB0);  // slot sphere at a position
GUEST_DECLARE2(func_00319D90, 0x00319D90, 0x0031EAD0);  // slot of a radius only
GUEST_DECLARE2(func_001DFB00, 0x001DFB00, 0x001E1430);  // a matrix's translation row
GUEST_DECLARE2(func_001DFA10, 0x001DFA10, 0x001E1340);  // translation matrix of a point
GUEST_DECLARE2(func_001481D0, 0x001481D0, 0x001483D0);  // angles of a direction between two points
GUEST_DECLARE(func_0013AEA0);  // the default identity
GUEST_DECLARE(func_0013AE00);  // rotation about Y
GUEST_DECLARE(func_0013ADA0);  // matrix copy through an identity

using namespace modes_e;
namespace PMRecord = modes_e::ProjectileRecord;

namespace {
// The velocities' w in the small data (gp-30712 and gp-30716, in the Japanese program gp-30648 and
// gp-30652), the speed and the sound words.
constexpr DataAddr k_projectile_w{0x004FFF78, 0x00506DB8}, k_projectile_sound_a{0x004B44B0, 0x004BAD10},
    k_projectile_sound_b{0x004B44B8, 0x004BAD18};
constexpr DataAddr k_thrown_speed{0x004B41D0, 0x004BAA20}, k_thrown_w{0x004FFF74, 0x00506DB4},
    k_thrown_sound_a{0x004B44C0, 0x004BAD20}, k_thrown_sound_b{0x004B44C8, 0x004BAD28};
constexpr f32 k_thrown_limit = 60.0f;

// The position row moved by velocity x dt, its w back at 1.0.
void projectile_move(GuestContext* ctx, u32 position, u32 velocity, f32 dt, u32 ra) {
    Frame f(ctx, 0x10);
    u32 d = f.at(0);
    call(ctx, func_002ACFD0, ra, d, velocity, dt);
    for (u32 k = 0; k < 12; k += 4) st_f(ctx, position + k, fadd(ld_f(ctx, position + k), ld_f(ctx, d + k)));  // no poll: x, y, z
    st_f(ctx, position + 12, 1.0f);
}
}  // namespace

// The slot's shape and matrix at the record's position (the spawner takes the same steps).
void modes_e_slot_at(GuestContext* ctx, u32 slot, u32 pool, u32 matrix, u32 ra) {
    Frame f(ctx, 0x60);
    u32 pos = f.at(0), t = f.at(0x10), m = f.at(0x20);
    st128(ctx, pos, ld128(ctx, matrix + 48));
    call(ctx, func_00319D70, ra, slot, pos, ld_f(ctx, pool + 30272));
    call(ctx, func_001DFB00, ra, t, matrix);
    call(ctx, func_001DFA10, ra, m, t);
    modes_e_copy64(ctx, slot + HitVolume::transform, m);
}

// The Japanese records (0x342720-0x343B90) take the same steps over that program's data.
GUEST_FUNCTION2(0x0033D9A0, 0x380, 0x00342B10, 0x380, func_0033D9A0) {
    u32 rec = arg<0>(ctx), place = arg<1>(ctx), owner = arg<2>(ctx), id = arg<3>(ctx);
    f32 lifetime = arg_f<0>(ctx);
    if (PMRecord::active.get(ctx, rec) != 0) modes_e_record_release(ctx, rec, self);
    Frame f(ctx, 0x50);
    u32 m = f.at(0), fwd = f.at(0x40);
    call(ctx, func_002AC130, self, m);
    modes_e_copy64(ctx, m, place);
    modes_e_forward(ctx, fwd, m, 1.0f, self);
    PMRecord::lifetime.set(ctx, rec, lifetime);
    PMRecord::elapsed.set(ctx, rec, 0.0f);
    modes_e_copy64(ctx, rec + PMRecord::matrix, m);
    call(ctx, func_002ACFD0, self, rec + PMRecord::velocity, fwd, 3.0f);
    st<u32>(ctx, rec + PMRecord::velocity + 12, ld<u32>(ctx, k_projectile_w));
    u32 object = modes_create(ctx, owner, id, 0, BattleState::second_node, self);
    PMRecord::object.set(ctx, rec, object);
    if (object != 0) vcall(ctx, object, 144, 116, self, rec + PMRecord::matrix);
    u32 pool = 0, slot = modes_e_record_slot(ctx, owner, &pool, self);
    if (pool != 0) {
        PMRecord::slot.set(ctx, rec, slot);
        modes_e_slot_at(ctx, slot, pool, rec + PMRecord::matrix, self);
    }
    PMRecord::active.set(ctx, rec, 1);
}

// Contact is tested before the move; the object and the slot take the position from before it.
GUEST_FUNCTION2(0x0033D5B0, 0x3F0, 0x00342720, 0x3F0, func_0033D5B0) {
    u32 rec = arg<0>(ctx), mode = arg<1>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (PMRecord::active.get(ctx, rec) == 0) return;
    u32 object = PMRecord::object.get(ctx, rec);
    if (object == 0) return;
    if (vcall(ctx, object, 144, 96, self) == 0) {
        modes_e_record_release(ctx, rec, self);
        return;
    }
    u32 slot = PMRecord::slot.get(ctx, rec);
    if (slot != 0 && HitVolume::hit_b.get(ctx, slot) != 0) {
        Frame f(ctx, 0xA0);
        u32 angles = f.at(0), origin = f.at(0x10), r = f.at(0x20), m = f.at(0x60);
        modes_e_unit_point(ctx, origin);
        call(ctx, func_001481D0, self, angles, origin, rec + PMRecord::velocity);
        call(ctx, func_0013AEA0, self, r);
        call(ctx, func_0013AE00, self, r, angles);
        call(ctx, func_0013ADA0, self, m, r);
        st128(ctx, m + 48, ld128(ctx, rec + PMRecord::position));
        modes_e_impact_burst(ctx, mode, m, k_projectile_sound_a, k_projectile_sound_b, self);
        if (PMRecord::active.get(ctx, rec) != 0) modes_e_record_release(ctx, rec, self);
        return;
    }
    vcall(ctx, object, 144, 116, self, rec + PMRecord::matrix);
    modes_e_slot_refresh(ctx, slot, rec + PMRecord::position, true, self);
    f32 elapsed = fadd(PMRecord::elapsed.get(ctx, rec), dt);
    PMRecord::elapsed.set(ctx, rec, elapsed);
    projectile_move(ctx, rec + PMRecord::position, rec + PMRecord::velocity, dt, self);
    if (PMRecord::lifetime.get(ctx, rec) > PMRecord::elapsed.get(ctx, rec)) return;
    if (PMRecord::active.get(ctx, rec) != 0) modes_e_record_release(ctx, rec, self);
}

GUEST_FUNCTION2(0x0033E980, 0x2D0, 0x00343B90, 0x2D0, func_0033E980) {
    u32 rec = arg<0>(ctx), object = arg<1>(ctx), owner = arg<2>(ctx), dir = arg<3>(ctx);
    if (ThrownObjectRecord::active.get(ctx, rec) != 0) modes_e_record_release(ctx, rec, self);
    ThrownObjectRecord::active.set(ctx, rec, 1);
    ThrownObjectRecord::object.set(ctx, rec, object);
    ThrownObjectRecord::elapsed.set(ctx, rec, 0.0f);
    Frame f(ctx, 0x40);
    u32 m = f.at(0);
    call(ctx, func_002AC130, self, m);
    modes_e_copy64(ctx, m, object);
    modes_e_copy64(ctx, rec + ThrownObjectRecord::matrix, m);
    call(ctx, func_002ACFD0, self, rec + ThrownObjectRecord::velocity, dir, ld_f(ctx, k_thrown_speed));
    st<u32>(ctx, rec + ThrownObjectRecord::velocity + 12, ld<u32>(ctx, k_thrown_w));
    vcall(ctx, object, 144, 120, self, ld<u32>(ctx, battle_state_ptr) + BattleState::second_node);
    u32 pool = 0, slot = modes_e_record_slot(ctx, owner, &pool, self);
    if (pool == 0) return;
    ThrownObjectRecord::slot.set(ctx, rec, slot);
    call(ctx, func_00319D90, self, slot, ld_f(ctx, pool + 30272));
    modes_e_slot_refresh(ctx, slot, rec + ThrownObjectRecord::position, false, self);
}

// The object is placed at the moved position in the same step.
GUEST_FUNCTION2(0x0033E5F0, 0x390, 0x00343800, 0x390, func_0033E5F0) {
    u32 rec = arg<0>(ctx), mode = arg<1>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (ThrownObjectRecord::active.get(ctx, rec) == 0) return;
    u32 object = ThrownObjectRecord::object.get(ctx, rec);
    if (object == 0) return;
    if (vcall(ctx, object, 144, 96, self) == 0) {
        modes_e_record_release(ctx, rec, self);
        return;
    }
    u32 slot = ThrownObjectRecord::slot.get(ctx, rec);
    if (slot != 0 && HitVolume::hit_b.get(ctx, slot) != 0) {
        modes_e_impact_burst(ctx, mode, rec + ThrownObjectRecord::matrix, k_thrown_sound_a, k_thrown_sound_b, self);
        if (ThrownObjectRecord::active.get(ctx, rec) != 0) modes_e_record_release(ctx, rec, self);
        return;
    }
    ThrownObjectRecord::elapsed.set(ctx, rec, fadd(ThrownObjectRecord::elapsed.get(ctx, rec), dt));
    projectile_move(ctx, rec + ThrownObjectRecord::position, rec + ThrownObjectRecord::velocity, dt, self);
    vcall(ctx, object, 144, 116, self, rec + ThrownObjectRecord::matrix);
    modes_e_slot_refresh(ctx, slot, rec + ThrownObjectRecord::position, false, self);
    if (k_thrown_limit > ThrownObjectRecord::elapsed.get(ctx, rec)) return;
    if (ThrownObjectRecord::active.get(ctx, rec) != 0) modes_e_record_release(ctx, rec, self);
}

}  // namespace guest
