// Projectiles: an effect object and a sphere attack slot travelling together along a velocity
// with an acceleration, hitting during their hit time, living for their life time and armed
// again after each re-hit interval. Twenty records in every FighterCombat.
#include "guest/battle_commands/battle_state.h"
#include "guest/frame_core/frame_core.h"
#include "guest/modes_a/modes_a.h"

namespace guest {

namespace {
// Scene objects: class table at +144; +88 release, +96 alive query, +116 follow a Matrix4.
constexpr u32 projectile_object_vtable = 144, projectile_release = 88, projectile_alive = 96, projectile_follow = 116;
}  // namespace

static u32 projectile_record(u32 c, u32 k) { return c + FighterCombat::projectiles + ProjectileRecord::size * k; }

static void projectile_copy(GuestContext* ctx, u32 to, u32 from, u32 bytes) {
    for (u32 k = 0; k < bytes; k += 16) st128(ctx, to + k, ld128(ctx, from + k));  // no poll: a few quadwords
}
static void projectile_identity(GuestContext* ctx, u32 m) {
    for (u32 k = 0; k < 16; ++k) st_f(ctx, m + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: sixteen floats
}

GUEST_FUNCTION_EU(0x00319250, 0x80, func_00319250) {
    u32 r = arg<0>(ctx);
    ProjectileRecord::owner.set(ctx, r, 0);
    call(ctx, func_002AC130, self, r + ProjectileRecord::transform);
    vector4_unit_point(ctx, r + ProjectileRecord::start_direction);
    vector4_unit_point(ctx, r + ProjectileRecord::velocity);
    vector4_unit_point(ctx, r + ProjectileRecord::acceleration);
    ProjectileRecord::reversal_stop.set(ctx, r, 1);
    ProjectileRecord::effect.set(ctx, r, 0);
    ProjectileRecord::slot.set(ctx, r, 0);
    ProjectileRecord::vtable.set(ctx, r, ProjectileRecord::vt_record);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x00318FE0, 0x10, func_00318FE0) {}

// Ends the projectile: the slot goes back to its pool, a living effect is released.
GUEST_FUNCTION_EU(0x00318F60, 0x80, func_00318F60) {
    u32 r = arg<0>(ctx);
    if (u32 s = ProjectileRecord::slot.get(ctx, r)) {
        vcall(ctx, s, HitVolume::vtable_offset, HitVolume::slot_deactivate, self);
        ProjectileRecord::slot.set(ctx, r, 0);
    }
    if (u32 e = ProjectileRecord::effect.get(ctx, r)) {
        if (vcall(ctx, e, projectile_object_vtable, projectile_alive, self) != 0)
            vcall(ctx, e, projectile_object_vtable, projectile_release, self);
        ProjectileRecord::effect.set(ctx, r, 0);
    }
    ProjectileRecord::owner.set(ctx, r, 0);
}

// One frame: accelerate, stop the horizontal motion once the velocity turns back, move, carry
// the slot and the effect, re-arm or disarm the slot by its times, end by life or destruction.
GUEST_FUNCTION_EU(0x00318C10, 0x350, func_00318C10) {
    u32 r = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 e = ProjectileRecord::effect.get(ctx, r);
    if (e == 0 || vcall(ctx, e, projectile_object_vtable, projectile_alive, self) == 0) {
        call(ctx, func_00318F60, self, r);
        return;
    }
    u32 s = ProjectileRecord::slot.get(ctx, r);
    bool end = s != 0 && ModeSlot::destroyed.get(ctx, s) != 0;
    Frame f(ctx, 0x40);
    u32 step = f.at(0x00), dir = f.at(0x10), vel = f.at(0x20);
    call(ctx, func_002ACFD0, self, step, r + ProjectileRecord::acceleration, dt);
    for (u32 k = 0; k < 12; k += 4)  // no poll: x, y, z
        st_f(ctx, r + ProjectileRecord::velocity + k, fadd(ld_f(ctx, r + ProjectileRecord::velocity + k), ld_f(ctx, step + k)));
    if (ProjectileRecord::reversal_stop.get(ctx, r) != 0) {
        projectile_copy(ctx, dir, r + ProjectileRecord::start_direction, 16);
        projectile_copy(ctx, vel, r + ProjectileRecord::velocity, 16);
        call(ctx, func_002AD410, self, dir);
        call(ctx, func_002AD410, self, vel);
        call(ctx, func_002AD2E0, self, dir, vel);
        if (ret_f_of(ctx) < 0.0f) {
            const u32 to[] = {ProjectileRecord::velocity, ProjectileRecord::velocity + 8, ProjectileRecord::acceleration,
                              ProjectileRecord::acceleration + 8};
            for (u32 k = 0; k < 4; ++k) st<u32>(ctx, r + to[k], ld<u32>(ctx, ProjectileRecord::stop_values + 4 * k));  // no poll: four values
        }
    }
    for (u32 k = 0; k < 12; k += 4) {  // no poll: x, y, z
        f32 moved = fmul(ld_f(ctx, r + ProjectileRecord::velocity + k), dt);
        st_f(ctx, r + ProjectileRecord::position + k, fadd(ld_f(ctx, r + ProjectileRecord::position + k), moved));
    }
    if (s != 0) {
        projectile_copy(ctx, s + HitVolume::transform, r + ProjectileRecord::transform, 64);
        f32 interval = ProjectileRecord::rehit_interval.get(ctx, r);
        if (HitVolume::disabled.get(ctx, s) != 0 && interval != 0.0f) {
            f32 t = fadd(ProjectileRecord::rehit_timer.get(ctx, r), dt);
            ProjectileRecord::rehit_timer.set(ctx, r, t);
            if (t > interval) {
                ProjectileRecord::rehit_timer.set(ctx, r, fsub(t, interval));
                HitVolume::disabled.set(ctx, s, 0);
            }
        }
    }
    vcall(ctx, e, projectile_object_vtable, projectile_follow, self, r + ProjectileRecord::transform);
    f32 hit = fsub(ProjectileRecord::hit_time.get(ctx, r), dt);
    ProjectileRecord::hit_time.set(ctx, r, hit);
    if (hit < 0.0f && s != 0) HitVolume::disabled.set(ctx, s, 1);
    f32 life = fsub(ProjectileRecord::life_time.get(ctx, r), dt);
    ProjectileRecord::life_time.set(ctx, r, life);
    if (life < 0.0f) end = true;
    if (end) call(ctx, func_00318F60, self, r);
}

// The spawn core: the effect object first (no object, no projectile); the attack slot from the
// pool owner, with slot 24's AttackInfo, and the motion; then one update without time.
GUEST_FUNCTION_EU(0x00318FF0, 0x260, func_00318FF0) {
    u32 r = arg<0>(ctx), c = arg<1>(ctx), m = arg<2>(ctx), v = arg<3>(ctx), a = arg<4>(ctx);
    u32 id = (u16)arg<5>(ctx);
    f32 hit = arg_f<0>(ctx), life = arg_f<1>(ctx), rehit = arg_f<2>(ctx);
    u32 e = modes_create(ctx, c, id, 0, BattleState::time_node, self);
    ProjectileRecord::effect.set(ctx, r, e);
    if (e == 0) return ret(ctx, 0);
    ProjectileRecord::owner.set(ctx, r, c);
    vcall(ctx, e, projectile_object_vtable, projectile_follow, self, m);
    if (u32 pool = vcall(ctx, c, FighterCombat::vtable_offset, FighterCombat::slot_pool_owner, self)) {
        u32 s = call(ctx, func_00318060, self, pool);
        ProjectileRecord::slot.set(ctx, r, s);
        mode_slot_info_copy(ctx, s + ModeSlot::info, c + FighterCombat::template_info);
        projectile_copy(ctx, r + ProjectileRecord::transform, m, 64);
        projectile_copy(ctx, r + ProjectileRecord::velocity, v, 16);
        projectile_copy(ctx, r + ProjectileRecord::start_direction, v, 16);
        projectile_copy(ctx, r + ProjectileRecord::acceleration, a, 16);
        ProjectileRecord::hit_time.set(ctx, r, hit);
        ProjectileRecord::life_time.set(ctx, r, life);
        ProjectileRecord::rehit_interval.set(ctx, r, rehit);
        ProjectileRecord::rehit_timer.set(ctx, r, 0.0f);
        ModeSlot::destroyed.set(ctx, s, 0);
        call(ctx, func_00318C10, self, r, 0.0f);
    }
    ProjectileRecord::reversal_stop.set(ctx, r, 1);
    ret(ctx, 1);
}

// The spawn command: the first free record, set off from the fighter by the spawn parameters
// turned into the fighter's frame, made a sphere of the radius, and told to the current mode.
GUEST_FUNCTION_EU(0x00318930, 0x280, func_00318930) {
    u32 c = arg<0>(ctx);
    f32 radius = arg_f<0>(ctx), hit = arg_f<1>(ctx), life = arg_f<2>(ctx);
    u32 r = 0;
    for (u32 k = 0; k < FighterCombat::projectile_count && r == 0; ++k) {
        poll(ctx);
        if (ProjectileRecord::owner.get(ctx, projectile_record(c, k)) == 0) r = projectile_record(c, k);
    }
    if (r == 0) return;
    Frame f(ctx, 0x140);
    u32 rot = f.at(0x00), s = f.at(0x40), t = f.at(0x80), m = f.at(0xC0);
    u32 vel = f.at(0x100), acc = f.at(0x110), off = f.at(0x120);
    u32 world = FighterCombat::world.get(ctx, c);
    projectile_copy(ctx, rot, world, 64);
    vector4_unit_point(ctx, rot + 48);
    projectile_identity(ctx, s);
    call(ctx, func_00158980, self, s, c + FighterCombat::spawn_rotation);
    call(ctx, func_002ABB90, self, t, s, rot);
    call(ctx, func_002ACE80, self, vel, c + FighterCombat::spawn_velocity, t);
    call(ctx, func_002ACE80, self, acc, c + FighterCombat::spawn_acceleration, t);
    call(ctx, func_002ACE80, self, off, c + FighterCombat::spawn_offset, rot);
    projectile_copy(ctx, m, t, 48);
    for (u32 k = 0; k < 12; k += 4) st_f(ctx, m + 48 + k, fadd(ld_f(ctx, world + 48 + k), ld_f(ctx, off + k)));  // no poll: x, y, z
    st_f(ctx, m + 60, 1.0f);
    u32 id = FighterCombat::spawn_effect.get(ctx, c);
    call(ctx, func_00318FF0, self, r, c, m, vel, acc, id, hit, life, FighterCombat::spawn_rehit.get(ctx, c));
    if (reg(ctx, V0) == 0) return;
    // A pool owner that gave no slot leaves the record without one: no slot steps then.
    if (u32 slot = ProjectileRecord::slot.get(ctx, r)) {
        vcall(ctx, slot, HitVolume::vtable_offset, HitVolume::slot_activate, self);
        HitVolume::type.set(ctx, slot, HitVolume::sphere);
        HitVolume::sphere_radius.set(ctx, slot, radius);
    }
    call(ctx, func_001E76C0, self, c, r, id);
}

GUEST_FUNCTION_EU(0x00318BB0, 0x60, func_00318BB0) {
    u32 c = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    for (u32 k = 0; k < FighterCombat::projectile_count; ++k) {
        poll(ctx);
        u32 r = projectile_record(c, k);
        if (ProjectileRecord::owner.get(ctx, r) != 0) call(ctx, func_00318C10, self, r, dt);
    }
}

// Ends every projectile; the first twenty attack slots are given back first, one by one.
GUEST_FUNCTION_EU(0x00317B00, 0xC0, func_00317B00) {
    u32 c = arg<0>(ctx);
    for (u32 k = 0; k < FighterCombat::projectile_count; ++k) {
        poll(ctx);
        vcall(ctx, c + FighterCombat::slots + ModeSlot::size * k, HitVolume::vtable_offset, HitVolume::slot_deactivate, self);
        call(ctx, func_00318F60, self, projectile_record(c, k));
    }
}

}  // namespace guest
