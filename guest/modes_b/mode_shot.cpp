// Mode shots: a scene object and a capsule attack slot flying in a straight line until the object
// ends, the slot reports a hit or a record, or the owner releases them; a hit places an impact
// object and requests the shot's two sounds.
#include "guest/modes_b/modes_b.h"

namespace guest {

namespace {
// The shots' speed and the velocity's w (gp-30816); where the Japanese program keeps them is not known.
constexpr u32 mode_shot_speed = 0x004B3F80;
constexpr u32 mode_shot_velocity_w = 0x004FFF10;
constexpr u32 mode_shot_impact = 43;
constexpr f32 mode_shot_tail = 15.0f;  // the capsule runs from this far behind the shot
}  // namespace

void modes_b_translation(GuestContext* ctx, u32 out, u32 scratch, u32 v, u32 ra) {
    call(ctx, func_0013AEA0, ra, scratch);
    call(ctx, func_00164B80, ra, scratch, v);
    call(ctx, func_0013ADA0, ra, out, scratch);
}

f32 modes_b_random(GuestContext* ctx, u32 ra) {
    return fmul((f32)call(ctx, func_00194460, ra), 2.3283064e-10f);  // the word as unsigned over 2^32
}

// The Japanese program's copies of the mode shot and of the shot volley lie 0x4F10 further on, in
// the same order and at the European sizes; they run over that program's battle state pointer.
static void mode_shot_reset(GuestContext* ctx, u32 s, s32 first, s32 second, u32 ra) {
    ModeShot::object.set(ctx, s, 0);
    ModeShot::slot.set(ctx, s, 0);
    vector4_unit_point(ctx, s + ModeShot::velocity);
    vector4_unit_point(ctx, s + ModeShot::position);
    call(ctx, func_002AC130, ra, s + ModeShot::orientation);
    ModeShot::first_sound.set(ctx, s, first);
    ModeShot::second_sound.set(ctx, s, second);
}

GUEST_FUNCTION2(0x00328CB0, 0x70, 0x0032DBC0, 0x70, func_00328CB0) {
    u32 o = arg<0>(ctx);
    mode_shot_reset(ctx, o, -1, -1, self);
    ret(ctx, o);
}
GUEST_FUNCTION2(0x003284C0, 0x90, 0x0032D3D0, 0x90, func_003284C0) {
    u32 o = arg<0>(ctx);
    mode_shot_reset(ctx, o, arg<1, s32>(ctx), arg<2, s32>(ctx), self);
    ret(ctx, o);
}

GUEST_FUNCTION2(0x00327EC0, 0x60, 0x0032CDD0, 0x60, func_00327EC0) {
    u32 s = arg<0>(ctx);
    u32 o = ModeShot::object.get(ctx, s);
    if (o == 0) return;
    if (u32 slot = ModeShot::slot.get(ctx, s)) {
        vcall(ctx, slot, HitVolume::vtable_offset, HitVolume::slot_deactivate, self);
        ModeShot::slot.set(ctx, s, 0);
    }
    vcall(ctx, o, SceneObject::vtable_offset, SceneObject::slot_release, self);
    ModeShot::object.set(ctx, s, 0);
}

// Fire along the launch transform (with a random yaw and a small pitch when scattered), from one
// unit behind it, with a capsule slot from the manager's pool owner.
GUEST_FUNCTION2(0x00327F20, 0x5A0, 0x0032CE30, 0x5A0, func_00327F20) {
    u32 s = arg<0>(ctx), manager = arg<1>(ctx), key = arg<2>(ctx) & 0xFFFF, l = arg<3>(ctx);
    bool scatter = arg<4>(ctx) != 0;
    call(ctx, func_00327EC0, self, s);
    u32 o = modes_create(ctx, manager, key, 0, BattleState::time_node, self);
    ModeShot::object.set(ctx, s, o);
    if (o == 0) return;
    vcall(ctx, o, SceneObject::vtable_offset, SceneObject::slot_follow, self, l);
    Frame f(ctx, 0x1C0);
    u32 r = f.at(0x000), rz = f.at(0x040), rx = f.at(0x080), p = f.at(0x0C0), t = f.at(0x100), scratch = f.at(0x140);
    u32 point = f.at(0x180), z = f.at(0x190), angle = f.at(0x1A0);
    call(ctx, func_0013ADA0, self, r, l);
    call(ctx, func_00147BA0, self, call(ctx, func_00147BD0, self, r));
    if (!scatter) {
        for (u32 k = 0; k < 64; k += 16) st128(ctx, s + ModeShot::orientation + k, ld128(ctx, r + k));  // no poll: four rows
    } else {
        st_f(ctx, angle, fmul(modes_b_random(ctx, self), 6.2831855f));
        call(ctx, func_0013AEA0, self, rz);
        call(ctx, func_0013AD00, self, rz, angle);
        st_f(ctx, angle, fmul(modes_b_random(ctx, self), 0.1f));
        call(ctx, func_0013AEA0, self, rx);
        call(ctx, func_00180B40, self, rx, angle);
        call(ctx, func_002ABB90, self, p, rx, rz);
        call(ctx, func_002ABB90, self, s + ModeShot::orientation, p, r);
    }
    st_f(ctx, point, 0.0f);
    st_f(ctx, point + 4, 0.0f);
    st_f(ctx, point + 8, 1.0f);
    st_f(ctx, point + 12, 1.0f);
    u32 v = s + ModeShot::velocity;
    call(ctx, func_002ACE80, self, v, point, s + ModeShot::orientation);
    call(ctx, func_002AD410, self, v);
    call(ctx, func_002ACFD0, self, v, v, eu_ld<f32>(ctx, mode_shot_speed, "the mode shots' speed"));
    st<u32>(ctx, v + 12, eu_ld<u32>(ctx, mode_shot_velocity_w, "the mode shots' velocity w"));
    call(ctx, func_00147B10, self, z, r);
    u32 pos = s + ModeShot::position;
    for (u32 k = 0; k < 12; k += 4) st_f(ctx, pos + k, fsub(ld_f(ctx, l + 48 + k), ld_f(ctx, z + k)));  // no poll: x, y, z
    st_f(ctx, pos + 12, 1.0f);
    u32 owner = vcall(ctx, manager, FighterCombat::vtable_offset, FighterCombat::slot_pool_owner, self);
    if (owner == 0) return;
    modes_b_translation(ctx, t, scratch, pos, self);
    u32 slot = call(ctx, func_00318060, self, owner);
    ModeShot::slot.set(ctx, s, slot);
    mode_slot_info_copy(ctx, slot + ModeSlot::info, owner + FighterCombat::template_info);
    call(ctx, func_00319D70, self, slot, t + 48, ld_f(ctx, owner + FighterCombat::template_info + 112));
    for (u32 k = 0; k < 64; k += 16) st128(ctx, slot + HitVolume::transform + k, ld128(ctx, t + k));  // no poll: four rows
}

// One frame: place the object and the capsule (from 15.0 behind the shot to it), end on a hit or
// a record, else move by the velocity.
GUEST_FUNCTION2(0x00327B90, 0x330, 0x0032CAA0, 0x330, func_00327B90) {
    u32 s = arg<0>(ctx), mode = arg<1>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 o = ModeShot::object.get(ctx, s);
    if (o == 0) return;
    if (vcall(ctx, o, SceneObject::vtable_offset, SceneObject::slot_alive, self) == 0) {
        call(ctx, func_00327EC0, self, s);
        return;
    }
    Frame f(ctx, 0x100);
    u32 m = f.at(0x00), t = f.at(0x40), scratch = f.at(0x80), d = f.at(0xC0), q = f.at(0xD0);
    u32 pos = s + ModeShot::position;
    call(ctx, func_002AC130, self, m);
    for (u32 k = 0; k < 48; k += 16) st128(ctx, m + k, ld128(ctx, s + ModeShot::orientation + k));  // no poll: three rows
    st128(ctx, m + 48, ld128(ctx, pos));
    vcall(ctx, o, SceneObject::vtable_offset, SceneObject::slot_follow, self, m);
    u32 slot = ModeShot::slot.get(ctx, s);
    if (slot != 0) {
        st128(ctx, d, ld128(ctx, s + ModeShot::velocity));
        call(ctx, func_002AD410, self, d);
        call(ctx, func_002ACFD0, self, d, d, mode_shot_tail);
        for (u32 k = 0; k < 12; k += 4) st_f(ctx, q + k, fsub(ld_f(ctx, pos + k), ld_f(ctx, d + k)));  // no poll: x, y, z
        st_f(ctx, q + 12, 1.0f);
        modes_b_translation(ctx, t, scratch, q, self);
        for (u32 k = 0; k < 64; k += 16) st128(ctx, slot + HitVolume::transform + k, ld128(ctx, t + k));  // no poll: four rows
        st128(ctx, call(ctx, func_00319D60, self, slot) + 16, ld128(ctx, pos));
        if (HitVolume::hit_b.get(ctx, slot) == 0) {
            if (call(ctx, func_003199D0, self, slot + HitVolume::records) != 0) {
                call(ctx, func_00327EC0, self, s);
                return;
            }
        } else {
            u32 battle = ld<u32>(ctx, battle_state_ptr);
            call(ctx, func_0023C3F0, self, BattleState::attachment.get(ctx, battle), m, mode_shot_impact, 0u);
            call(ctx, func_001E8040, self, mode, (u32)ModeShot::first_sound.get(ctx, s));
            call(ctx, func_001E8010, self, mode, (u32)ModeShot::second_sound.get(ctx, s));
            call(ctx, func_00327EC0, self, s);
            return;
        }
    }
    for (u32 k = 0; k < 12; k += 4)  // no poll: x, y, z
        st_f(ctx, pos + k, fadd(ld_f(ctx, pos + k), fmul(ld_f(ctx, s + ModeShot::velocity + k), dt)));
}

// Two keyed objects placed at a transform, the second tried whatever the first gave.
GUEST_FUNCTION2(0x003271B0, 0xC0, 0x0032C0C0, 0xC0, func_003271B0) {
    u32 manager = arg<0>(ctx), m = arg<1>(ctx);
    const u32 keys[] = {arg<2>(ctx), arg<3>(ctx)};
    for (u32 key : keys) {  // no poll: two keys
        if (u32 o = modes_create(ctx, manager, key & 0xFFFF, 0, BattleState::time_node, self))
            vcall(ctx, o, SceneObject::vtable_offset, SceneObject::slot_follow, self, m);
    }
}

}  // namespace guest
