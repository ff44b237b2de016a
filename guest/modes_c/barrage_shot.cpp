// The barrage mode's shots: the starts of straight and homing shots with a slot from the pool that
// follows their path, the effect they leave where they end, the hit test, and the per-frame steps
// (a straight flight; a homing flight that steers toward its target and pulses its speed).
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_c/modes_c.h"

namespace guest {

namespace {
namespace Shot = BarrageShotRecord;
constexpr u16 barrage_straight_id = 487, barrage_homing_contact_id = 488, barrage_homing_hit_id = 489;
constexpr u16 barrage_impact_id = 43;
constexpr u32 barrage_sound_at = 0x004B4500, barrage_sound = 0x004B4508;
constexpr u32 barrage_template_radius = 30272;  // the pool owner's float: the slot's radius
constexpr f32 barrage_straight_lifetime = 60.0f;
constexpr u32 barrage_period = 0x004B4290, barrage_speed = 0x004B4298, barrage_blend = 0x004B42A0,
              barrage_homing_lifetime = 0x004B4288;
}  // namespace

GUEST_DECLARE2(func_00319D70, 0x00319D70, 0x0031EAB0);  // make a positioned slot
GUEST_DECLARE2(func_00319D60, 0x00319D60, 0x0031EAA0);  // a slot's shape member
GUEST_DECLARE_EU(func_00156670);  // four-vector record
GUEST_DECLARE_EU(func_0023DCD0);  // stage collision query
GUEST_DECLARE_EU(func_002AD0F0);  // vector sum
GUEST_DECLARE2(func_00147BE0, 0x00147BE0, 0x00147DE0);  // look-at matrix

static void barrage_copy_matrix(GuestContext* ctx, u32 to, u32 from) {
    for (u32 k = 0; k < 64; k += 16) st128(ctx, to + k, ld128(ctx, from + k));  // no poll: four rows
}

void modes_c_barrage_stop(GuestContext* ctx, u32 r, bool homing, u32 ra) {
    if (Shot::active.get(ctx, r) == 0) return;
    if (u32 slot = Shot::slot.get(ctx, r)) {
        vcall(ctx, slot, modes_c_slot_vtable, modes_c_slot_stop, ra);
        Shot::slot.set(ctx, r, 0);
    }
    if (u32 obj = Shot::object.get(ctx, r)) {
        vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_parameter, ra, 1u, 0u);
        Shot::object.set(ctx, r, 0);
    }
    Shot::active.set(ctx, r, 0);
    if (homing) {
        Shot::target.set(ctx, r, 0);
        Shot::steer_timer.set(ctx, r, 0.0f);
    }
}

// What both starts share up to the slot: the object's placement, velocity and launch point.
static void barrage_start(GuestContext* ctx, u32 r, u32 obj, u32 manager, u32 velocity, u16 contact, u16 hit, u32 ra) {
    Shot::object.set(ctx, r, obj);
    Shot::age.set(ctx, r, 0.0f);
    Frame f(ctx, 0x40);
    u32 t = f.at(0);
    call(ctx, func_002AC130, ra, t);
    barrage_copy_matrix(ctx, t, obj);
    barrage_copy_matrix(ctx, r + Shot::placement, t);
    st128(ctx, r + Shot::velocity, ld128(ctx, velocity));
    st128(ctx, r + Shot::launch, ld128(ctx, r + Shot::position));
    Shot::manager.set(ctx, r, manager);
    Shot::contact_id.set(ctx, r, contact);
    Shot::hit_id.set(ctx, r, hit);
}

// A type-2 slot from the pool at the shot's position, or 0 without a pool owner.
static u32 barrage_slot(GuestContext* ctx, u32 r, u32 manager, u32 ra) {
    u32 owner = vcall(ctx, manager, FighterCombat::vtable_offset, FighterCombat::slot_pool_owner, ra);
    if (owner == 0) return 0;
    u32 slot = call(ctx, func_00318060, ra, owner);
    Shot::slot.set(ctx, r, slot);
    mode_slot_info_copy(ctx, slot + ModeSlot::info, owner + FighterCombat::template_info);
    Frame f(ctx, 0x10);
    u32 p = f.at(0);
    st128(ctx, p, ld128(ctx, r + Shot::position));
    call(ctx, func_00319D70, ra, slot, p, ld_f(ctx, owner + barrage_template_radius));
    return slot;
}

// func_0032EA10(record): the homing shot's reset; the slot word stays.
GUEST_FUNCTION_EU(0x0032EA10, 0x80, func_0032EA10) {
    u32 r = arg<0>(ctx);
    Shot::active.set(ctx, r, 0);
    Shot::object.set(ctx, r, 0);
    Shot::age.set(ctx, r, 0.0f);
    call(ctx, func_002AC130, self, r + Shot::placement);
    modes_c_vec(ctx, r + Shot::velocity, 0.0f, 0.0f, 0.0f, 1.0f);
    modes_c_vec(ctx, r + Shot::launch, 0.0f, 0.0f, 0.0f, 1.0f);
    Shot::manager.set(ctx, r, 0);
    Shot::contact_id.set(ctx, r, 0xFFFF);
    Shot::hit_id.set(ctx, r, 0xFFFF);
    Shot::target.set(ctx, r, 0);
    Shot::steer_timer.set(ctx, r, 0.0f);
}

// func_0032F4B0(record, object, manager, velocity): the straight shot's start.
GUEST_FUNCTION_EU(0x0032F4B0, 0x2E0, func_0032F4B0) {
    u32 r = arg<0>(ctx), obj = arg<1>(ctx), manager = arg<2>(ctx), velocity = arg<3>(ctx);
    modes_c_barrage_stop(ctx, r, false, self);
    barrage_start(ctx, r, obj, manager, velocity, barrage_straight_id, barrage_straight_id, self);
    vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_attach, self,
          ld<u32>(ctx, battle_state_ptr) + BattleState::second_node);
    if (u32 slot = barrage_slot(ctx, r, manager, self)) {
        Frame f(ctx, 0x50);
        u32 p = f.at(0), t = f.at(0x10);
        call(ctx, func_001DFB00, self, p, r + Shot::placement);
        call(ctx, func_001DFA10, self, t, p);
        barrage_copy_matrix(ctx, slot + HitVolume::transform, t);
    }
    Shot::active.set(ctx, r, 1);
}

// func_0032E700(record, object, manager, velocity, target): the homing shot's start.
GUEST_FUNCTION_EU(0x0032E700, 0x310, func_0032E700) {
    u32 r = arg<0>(ctx), obj = arg<1>(ctx), manager = arg<2>(ctx), velocity = arg<3>(ctx), target = arg<4>(ctx);
    modes_c_barrage_stop(ctx, r, true, self);
    barrage_start(ctx, r, obj, manager, velocity, barrage_homing_contact_id, barrage_homing_hit_id, self);
    Shot::target.set(ctx, r, target);
    Shot::steer_timer.set(ctx, r, 0.0f);
    vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_attach, self,
          ld<u32>(ctx, battle_state_ptr) + BattleState::second_node);
    if (u32 slot = barrage_slot(ctx, r, manager, self)) barrage_copy_matrix(ctx, slot + HitVolume::transform, r + Shot::placement);
    Shot::active.set(ctx, r, 1);
}

// func_0032EA90(record, id): an effect object at the shot's position.
GUEST_FUNCTION_EU(0x0032EA90, 0x80, func_0032EA90) {
    u32 r = arg<0>(ctx);
    u32 obj = modes_create(ctx, Shot::manager.get(ctx, r), arg<1>(ctx) & 0xFFFF, 0, BattleState::second_node, self);
    if (obj == 0) return;
    Frame f(ctx, 0x50);
    u32 p = f.at(0), t = f.at(0x10);
    call(ctx, func_001DFB00, self, p, r + Shot::placement);
    call(ctx, func_001DFA10, self, t, p);
    vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_place, self, t);
}

// func_0032ECC0(record, mode, f12): the hit test; 1 when the shot met something. The stage query
// tests the whole path from the launch point.
GUEST_FUNCTION_EU(0x0032ECC0, 0x7F0, func_0032ECC0) {
    u32 r = arg<0>(ctx), mode = arg<1>(ctx);
    vcall(ctx, Shot::object.get(ctx, r), ModesCObject::vtable_offset, ModesCObject::slot_place, self, r + Shot::placement);
    u32 slot = Shot::slot.get(ctx, r);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    Frame f(ctx, 0xE0);
    if (slot != 0) {
        // The slot spans the path from last frame's position to this one.
        u32 q = f.at(0x00);
        call(ctx, func_002AC130, self, q);
        barrage_copy_matrix(ctx, q, slot + HitVolume::transform);
        st128(ctx, call(ctx, func_00319D60, self, slot) + 16, ld128(ctx, q + 48));
        st128(ctx, q + 48, ld128(ctx, r + Shot::position));
        barrage_copy_matrix(ctx, slot + HitVolume::transform, q);
        if (HitVolume::hit_b.get(ctx, slot) != 0) {
            call(ctx, func_0023C3F0, self, BattleState::attachment.get(ctx, battle), r + Shot::placement,
                 (u32)barrage_impact_id, 0u);
            call(ctx, func_001E8040, self, mode, ld<u32>(ctx, barrage_sound_at));
            call(ctx, func_001E8010, self, mode, ld<u32>(ctx, barrage_sound));
            return ret(ctx, 1);
        }
        if (call(ctx, func_003199D0, self, slot + HitVolume::records) != 0) {
            call(ctx, func_0032EA90, self, r, (u32)Shot::contact_id.get(ctx, r));
            return ret(ctx, 1);
        }
    }
    u32 segment = f.at(0x40), point = f.at(0x60), hit = f.at(0x70), record = f.at(0x80);
    modes_c_vec(ctx, point, 0.0f, 0.0f, 0.0f, 1.0f);
    call(ctx, func_00156670, self, record, point, point, point);
    st<u32>(ctx, record + 64, 0);
    st<u16>(ctx, record + 68, 0);
    st<u16>(ctx, record + 70, 0);
    for (u32 c = 72; c <= 80; c += 4) st<u32>(ctx, record + c, 0x7F7F7F7F);  // no poll: three colours of 0.5
    st128(ctx, segment, ld128(ctx, r + Shot::launch));
    st128(ctx, segment + 16, ld128(ctx, r + Shot::position));
    modes_c_vec(ctx, hit, 0.0f, 0.0f, 0.0f, 1.0f);
    if (call(ctx, func_0023DCD0, self, BattleState::stage.get(ctx, battle), segment, hit, record) != 0) {
        call(ctx, func_0032EA90, self, r, (u32)Shot::hit_id.get(ctx, r));
        return ret(ctx, 1);
    }
    ret(ctx, 0);
}

// Position += d in x, y and z, w 1.0.
static void barrage_move(GuestContext* ctx, u32 r, u32 d) {
    u32 p = r + Shot::position;
    for (u32 k = 0; k < 12; k += 4) st_f(ctx, p + k, fadd(ld_f(ctx, p + k), ld_f(ctx, d + k)));  // no poll: x, y, z
    st_f(ctx, p + 12, 1.0f);
}

// func_0032EB10(record, mode, f12 step): the straight shot's step: tested where it is, then moved.
GUEST_FUNCTION_EU(0x0032EB10, 0x1B0, func_0032EB10) {
    u32 r = arg<0>(ctx), mode = arg<1>(ctx);
    f32 s = arg_f<0>(ctx);
    if (Shot::active.get(ctx, r) == 0 || Shot::object.get(ctx, r) == 0) return;
    f32 age = fadd(Shot::age.get(ctx, r), s);
    Shot::age.set(ctx, r, age);
    if (call(ctx, func_0032ECC0, self, r, mode, s) != 0) return modes_c_barrage_stop(ctx, r, false, self);
    if (!(age < barrage_straight_lifetime)) return modes_c_barrage_stop(ctx, r, false, self);
    Frame f(ctx, 0x10);
    u32 d = f.at(0);
    call(ctx, func_002ACFD0, self, d, r + Shot::velocity, s);
    barrage_move(ctx, r, d);
}

// func_0032E1C0(record, mode, f12 step): the homing shot's step.
GUEST_FUNCTION_EU(0x0032E1C0, 0x540, func_0032E1C0) {
    u32 r = arg<0>(ctx), mode = arg<1>(ctx);
    f32 s = arg_f<0>(ctx);
    if (Shot::active.get(ctx, r) == 0 || Shot::object.get(ctx, r) == 0) return;
    f32 period = ld_f(ctx, barrage_period);
    Shot::age.set(ctx, r, fadd(Shot::age.get(ctx, r), s));
    Frame f(ctx, 0x160);
    u32 d = f.at(0x00), o = f.at(0x10), dir = f.at(0x20), tm = f.at(0x30), a = f.at(0x70), origin = f.at(0x80),
        up = f.at(0x90), look = f.at(0xA0), id = f.at(0xE0), m = f.at(0x120);
    u32 vel = r + Shot::velocity, pos = r + Shot::position;
    u32 target = Shot::target.get(ctx, r);
    if (target == 0) {
        call(ctx, func_002ACFD0, self, d, vel, s);
        barrage_move(ctx, r, d);
    } else {
        if (u32 slot = Shot::slot.get(ctx, r)) st128(ctx, call(ctx, func_00319D60, self, slot) + 16, ld128(ctx, pos));
        f32 timer = fadd(Shot::steer_timer.get(ctx, r), s);
        Shot::steer_timer.set(ctx, r, timer);
        if (timer >= fdiv(period, 2.0f) && s > 0.0f) {
            f32 blend = ld_f(ctx, barrage_blend);
            st128(ctx, o, ld128(ctx, vel));
            vcall_args(ctx, target, 12, 40, self, tm, target);
            for (u32 k = 0; k < 12; k += 4) st_f(ctx, dir + k, fsub(ld_f(ctx, tm + 48 + k), ld_f(ctx, pos + k)));  // no poll: x, y, z
            st_f(ctx, dir + 12, 1.0f);
            call(ctx, func_002AD410, self, dir);
            call(ctx, func_002ACFD0, self, o, o, fsub(1.0f, blend));
            call(ctx, func_002ACFD0, self, a, dir, blend);
            call(ctx, func_002AD0F0, self, vel, o, a);
            call(ctx, func_002AD410, self, vel);
        }
        if (timer >= period) {
            timer = fsub(timer, period);
            Shot::steer_timer.set(ctx, r, timer);
        }
        f32 pulse = fadd(0.2f, fdiv(fmul(0.8f, fsub(period, timer)), period));
        call(ctx, func_002ACFD0, self, d, vel, ld_f(ctx, barrage_speed));
        call(ctx, func_002ACFD0, self, d, d, s);
        call(ctx, func_002ACFD0, self, d, d, pulse);
        barrage_move(ctx, r, d);
        modes_c_vec(ctx, origin, 0.0f, 0.0f, 0.0f, 1.0f);
        modes_c_vec(ctx, up, 0.0f, -1.0f, 0.0f, 1.0f);
        call(ctx, func_00147BE0, self, look, origin, vel, up);
        call(ctx, func_0013AEA0, self, id);
        call(ctx, func_00164B80, self, id, pos);
        call(ctx, func_0013ADA0, self, m, id);
        call(ctx, func_002ABB90, self, id, look, m);
        // The product copied over an identity.
        call(ctx, func_002AC130, self, m);
        barrage_copy_matrix(ctx, m, id);
        barrage_copy_matrix(ctx, r + Shot::placement, m);
    }
    if (call(ctx, func_0032ECC0, self, r, mode, s) != 0) return modes_c_barrage_stop(ctx, r, true, self);
    if (Shot::age.get(ctx, r) >= ld_f(ctx, barrage_homing_lifetime)) {
        call(ctx, func_0032EA90, self, r, (u32)Shot::hit_id.get(ctx, r));
        modes_c_barrage_stop(ctx, r, true, self);
    }
}

}  // namespace guest
