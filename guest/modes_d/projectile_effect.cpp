// The projectile effect record: an effect object handed over by an event, launched from its own
// position along the manager's second and third axes, moved in a straight line with a slot
// following it, and ended when the object finishes, on a slot contact or below the floor.
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_d/modes_d.h"

namespace guest {

namespace {
constexpr u32 projectile_floor_default = 0x004FFF48;  // gp-30760
constexpr u32 projectile_floor_high = 0x004FFF4C;     // gp-30756
constexpr f32 projectile_floor_probe = 100.0f, projectile_landing_drop = 0.5f;
constexpr u32 projectile_battle_slot = 120;
constexpr u32 projectile_template_radius = 30272;
constexpr u32 projectile_frame = 480;  // the launch's frame, which its second entry resumes
}  // namespace

GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // a matrix's row 3
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);  // (0, 0, 0, 1.0) into a row
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vector times a factor
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
GUEST_DECLARE2(func_00319D90, 0x00319D90, 0x0031EAD0);  // make a type-1 slot
GUEST_DECLARE_EU(func_0023D350);  // floor probe
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // mark a node dirty
GUEST_DECLARE2(func_001481D0, 0x001481D0, 0x001483D0);  // heading from a point to a point
GUEST_DECLARE(func_0013AE00);  // rotate a matrix about y

static void projectile_stop(GuestContext* ctx, u32 r, u32 ra) {
    if (ProjectileEffectRecord::active.get(ctx, r) == 0) return;
    if (u32 s = ProjectileEffectRecord::slot.get(ctx, r)) {
        vcall(ctx, s, modes_d_slot_vtable, modes_d_slot_stop, ra);
        ProjectileEffectRecord::slot.set(ctx, r, 0);
    }
    if (u32 o = ProjectileEffectRecord::object.get(ctx, r)) {
        vcall(ctx, o, ModesDObject::vtable_offset, ModesDObject::slot_parameter, ra, 1u, 0u);
        ProjectileEffectRecord::object.set(ctx, r, 0);
    }
    ProjectileEffectRecord::manager.set(ctx, r, 0);
    ProjectileEffectRecord::active.set(ctx, r, 0);
}

// The identity with `point` as its row 3, through the default identity and a copy.
static void projectile_placement(GuestContext* ctx, u32 out, u32 scratch, u32 point, u32 ra) {
    call(ctx, func_0013AEA0, ra, scratch);
    call(ctx, func_00164B80, ra, scratch, point);
    call(ctx, func_0013ADA0, ra, out, scratch);
}

// The launch's end: the slot made a type-1 slot at the position, and the record active.
static void projectile_launch_tail(GuestContext* ctx, u32 r, u32 owner, u32 s, u32 ra) {
    call(ctx, func_00319D90, ra, s, ld_f(ctx, owner + projectile_template_radius));
    Frame f(ctx, 0x80);
    u32 p = f.at(0x00), scratch = f.at(0x40);
    projectile_placement(ctx, p, scratch, r + ProjectileEffectRecord::position, ra);
    for (u32 k = 0; k < 64; k += 16) st128(ctx, s + HitVolume::transform + k, ld128(ctx, p + k));  // no poll: four rows
}

// func_00333200(record, landing id, sound, sound, f12 speed): the set-up; the slot stays.
GUEST_FUNCTION_EU(0x00333200, 0x60, func_00333200) {
    u32 r = arg<0>(ctx);
    ProjectileEffectRecord::landing_id.set(ctx, r, (u16)arg<1>(ctx));
    ProjectileEffectRecord::active.set(ctx, r, 0);
    ProjectileEffectRecord::speed.set(ctx, r, arg_f<0>(ctx));
    ProjectileEffectRecord::object.set(ctx, r, 0);
    ProjectileEffectRecord::manager.set(ctx, r, 0);
    ProjectileEffectRecord::age.set(ctx, r, 0.0f);
    modes_d_vec(ctx, r + ProjectileEffectRecord::position, 0.0f, 0.0f, 0.0f, 1.0f);
    modes_d_vec(ctx, r + ProjectileEffectRecord::velocity, 0.0f, 0.0f, 0.0f, 1.0f);
    ProjectileEffectRecord::first_sound.set(ctx, r, arg<2, s32>(ctx));
    ProjectileEffectRecord::second_sound.set(ctx, r, arg<3, s32>(ctx));
}

// func_00332E60(record): the stop.
GUEST_FUNCTION_EU(0x00332E60, 0x80, func_00332E60) { projectile_stop(ctx, arg<0>(ctx), self); }

// func_00332EE0(record, manager, object): the launch. Its second entry resumes inside the
// template copy with the launch's registers and frame.
GUEST_FUNCTION_EU(0x00332EE0, 0x320, func_00332EE0) {
    if (entry == self + 0x294) {
        u32 owner = reg(ctx, S0), r = reg(ctx, S1), s = reg(ctx, V0);
        st_f(ctx, s + 744, ret_f_of(ctx));  // $f0 holds the template word
        st<u16>(ctx, s + 748, ld<u16>(ctx, owner + 30268));
        st<u16>(ctx, s + 750, ld<u16>(ctx, owner + 30270));
        st<u32>(ctx, s + 752, ld<u32>(ctx, owner + 30272));
        projectile_launch_tail(ctx, r, owner, s, self);
        ProjectileEffectRecord::active.set(ctx, r, 1);
        u32 sp = reg(ctx, SP);
        set_reg64(ctx, S0, ld<u64>(ctx, sp + 0));
        set_reg64(ctx, S1, ld<u64>(ctx, sp + 16));
        set_reg64(ctx, S2, ld<u64>(ctx, sp + 32));
        set_reg64(ctx, RA, ld<u64>(ctx, sp + 48));
        set_reg(ctx, SP, sp + projectile_frame);
        return;
    }
    u32 r = arg<0>(ctx), m = arg<1>(ctx), o = arg<2>(ctx);
    projectile_stop(ctx, r, self);
    ProjectileEffectRecord::object.set(ctx, r, o);
    ProjectileEffectRecord::manager.set(ctx, r, m);
    ProjectileEffectRecord::age.set(ctx, r, 0.0f);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    vcall(ctx, o, ModesDObject::vtable_offset, projectile_battle_slot, self, battle + BattleState::second_node);
    st128(ctx, r + ProjectileEffectRecord::position, ld128(ctx, o + 48));
    Frame f(ctx, 0xA0);
    u32 a = f.at(0x00), b = f.at(0x40), v = f.at(0x80), out = f.at(0x90);
    call(ctx, func_0013ADA0, self, a, ld<u32>(ctx, m + FighterCombat::world.offset));
    call(ctx, func_00147BA0, self, call(ctx, func_00147BD0, self, a));
    call(ctx, func_0013ADA0, self, b, a);
    modes_d_vec(ctx, v, 0.0f, 1.0f, 1.0f, 1.0f);
    call(ctx, func_002ACE80, self, out, v, b);
    call(ctx, func_002AD410, self, out);
    st128(ctx, r + ProjectileEffectRecord::velocity, ld128(ctx, out));
    f32 sp = ProjectileEffectRecord::speed.get(ctx, r);
    for (u32 k = 0; k < 12; k += 4) st_f(ctx, r + ProjectileEffectRecord::velocity + k, fmul(ld_f(ctx, r + ProjectileEffectRecord::velocity + k), sp));  // no poll: x, y, z
    u32 owner = vcall(ctx, m, FighterCombat::vtable_offset, FighterCombat::slot_pool_owner, self);
    if (owner != 0) {
        u32 s = call(ctx, func_00318060, self, owner);
        ProjectileEffectRecord::slot.set(ctx, r, s);
        mode_slot_info_copy(ctx, s + ModeSlot::info, owner + FighterCombat::template_info);
        projectile_launch_tail(ctx, r, owner, s, self);
    }
    ProjectileEffectRecord::active.set(ctx, r, 1);
}
GUEST_ENTRY_EU(0x00333174, func_00332EE0);

// func_003329E0(record, mode, f12 step): the flight. The Japanese copy takes the European size,
// which is also the distance its Japanese neighbours keep.
GUEST_FUNCTION2(0x003329E0, 0x480, 0x003379E0, 0x480, func_003329E0) {
    u32 r = arg<0>(ctx), mode = arg<1>(ctx);
    f32 step = arg_f<0>(ctx);
    u32 o = ProjectileEffectRecord::object.get(ctx, r);
    if (ProjectileEffectRecord::active.get(ctx, r) == 0 || o == 0) return;
    if (vcall(ctx, o, ModesDObject::vtable_offset, ModesDObject::slot_busy, self) == 0) return projectile_stop(ctx, r, self);
    ProjectileEffectRecord::age.set(ctx, r, fadd(ProjectileEffectRecord::age.get(ctx, r), step));
    Frame f(ctx, 0x120);
    u32 d = f.at(0x00), p = f.at(0x10), scratch = f.at(0x50), g = f.at(0x90), angles = f.at(0xA0), point = f.at(0xB0),
        q = f.at(0xC0);
    call(ctx, func_002ACFD0, self, d, r + ProjectileEffectRecord::velocity, step);
    for (u32 k = 0; k < 12; k += 4) st_f(ctx, r + ProjectileEffectRecord::position + k, fadd(ld_f(ctx, r + ProjectileEffectRecord::position + k), ld_f(ctx, d + k)));  // no poll: x, y, z
    projectile_placement(ctx, p, scratch, r + ProjectileEffectRecord::position, self);
    vcall(ctx, o, ModesDObject::vtable_offset, ModesDObject::slot_place, self, p);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (u32 s = ProjectileEffectRecord::slot.get(ctx, r)) {
        for (u32 k = 0; k < 64; k += 16) st128(ctx, s + HitVolume::transform + k, ld128(ctx, p + k));  // no poll: four rows
        if (HitVolume::hit_b.get(ctx, s) != 0) {
            modes_d_vec(ctx, point, 0.0f, 0.0f, 0.0f, 1.0f);
            call(ctx, func_001481D0, self, angles, point, r + ProjectileEffectRecord::velocity);
            call(ctx, func_0013AEA0, self, scratch);
            call(ctx, func_0013AE00, self, scratch, angles);
            call(ctx, func_0013ADA0, self, q, scratch);
            st128(ctx, q + 48, ld128(ctx, r + ProjectileEffectRecord::position));
            modes_d_impact(ctx, q, self);
            call(ctx, func_001E8040, self, mode, (u32)ProjectileEffectRecord::first_sound.get(ctx, r));
            call(ctx, func_001E8010, self, mode, (u32)ProjectileEffectRecord::second_sound.get(ctx, r));
            return projectile_stop(ctx, r, self);
        }
        if (call(ctx, func_003199D0, self, s + HitVolume::records) != 0) return projectile_stop(ctx, r, self);
    }
    const u32 pos = r + ProjectileEffectRecord::position;
    modes_d_vec(ctx, g, ld_f(ctx, pos), eu_ld<f32>(ctx, projectile_floor_default, "the projectile's floor probe height"), ld_f(ctx, pos + 8), 1.0f);
    call(ctx, func_0023D350, self, BattleState::stage.get(ctx, battle), pos, g, projectile_floor_probe);
    f32 h = ld_f(ctx, g + 4);
    if (h > projectile_floor_probe) h = eu_ld<f32>(ctx, projectile_floor_high, "the projectile's floor above the probe");
    if (h >= ld_f(ctx, pos + 4)) return;
    u32 landing = modes_create(ctx, ProjectileEffectRecord::manager.get(ctx, r), ProjectileEffectRecord::landing_id.get(ctx, r), 0,
                               BattleState::second_node, self);
    if (landing != 0) {
        modes_d_vec(ctx, point, ld_f(ctx, g), fsub(h, projectile_landing_drop), ld_f(ctx, g + 8), 1.0f);
        projectile_placement(ctx, q, scratch, point, self);
        for (u32 k = 0; k < 64; k += 16) st128(ctx, landing + k, ld128(ctx, q + k));  // no poll: four rows
        call(ctx, func_002A1E20, self, landing);
    }
    projectile_stop(ctx, r, self);
}

}  // namespace guest
