// The timed effect record (an object beside a source for 30.0 of the frame step) and the target
// effect record's launch (object 321 dropped onto the floor at a target, with a pool slot that
// starts switched off).
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_d/modes_d.h"

namespace guest {

namespace {
constexpr f32 timed_effect_life = 30.0f;
constexpr u32 timed_effect_parent = 128;  // the source object's parent word
constexpr u32 target_effect_id = 321;
constexpr f32 target_effect_probe = 30.0f, target_effect_sink = 10.0f;
constexpr u32 target_effect_template_radius = 30272;
}  // namespace

GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE_EU(func_0023D350);  // floor probe
GUEST_DECLARE_EU(func_0023D570);  // long floor probe
GUEST_DECLARE2(func_00319D90, 0x00319D90, 0x0031EAD0);  // make a type-1 slot

void modes_d_timed_let_go(GuestContext* ctx, u32 r, u32 ra) {
    if (u32 o = TimedEffectRecord::object.get(ctx, r)) {
        vcall(ctx, o, ModesDObject::vtable_offset, ModesDObject::slot_parameter, ra, 1u, 0u);
        TimedEffectRecord::object.set(ctx, r, 0);
    }
    TimedEffectRecord::active.set(ctx, r, 0);
}

// func_00333AB0(record, id): the reset; a held object is dropped without a call.
GUEST_FUNCTION_EU(0x00333AB0, 0x20, func_00333AB0) {
    u32 r = arg<0>(ctx);
    TimedEffectRecord::object_id.set(ctx, r, (u16)arg<1>(ctx));
    TimedEffectRecord::active.set(ctx, r, 0);
    TimedEffectRecord::object.set(ctx, r, 0);
    TimedEffectRecord::age.set(ctx, r, 0.0f);
}

// func_003339B0(record, manager, source): an object under the source's parent at its matrix.
GUEST_FUNCTION_EU(0x003339B0, 0x100, func_003339B0) {
    u32 r = arg<0>(ctx), m = arg<1>(ctx), src = arg<2>(ctx);
    if (TimedEffectRecord::object.get(ctx, r) != 0 && TimedEffectRecord::active.get(ctx, r) != 0)
        modes_d_timed_let_go(ctx, r, self);
    u32 parent = ld<u32>(ctx, src + timed_effect_parent);
    Frame f(ctx, 0x40);
    u32 l = f.at(0);
    call(ctx, func_002AC130, self, l);
    for (u32 k = 0; k < 64; k += 16) st128(ctx, l + k, ld128(ctx, src + k));  // no poll: four rows
    u32 o = modes_create(ctx, m, TimedEffectRecord::object_id.get(ctx, r), parent, modes_create_unplaced, self);
    TimedEffectRecord::object.set(ctx, r, o);
    TimedEffectRecord::age.set(ctx, r, 0.0f);
    if (o == 0) return;
    vcall(ctx, o, ModesDObject::vtable_offset, ModesDObject::slot_place, self, l);
    TimedEffectRecord::active.set(ctx, r, 1);
}

// func_003338A0(record, f12 step): the object goes once the age reaches 30.0.
GUEST_FUNCTION_EU(0x003338A0, 0xC0, func_003338A0) {
    u32 r = arg<0>(ctx);
    if (TimedEffectRecord::active.get(ctx, r) == 0) return;
    if (TimedEffectRecord::object.get(ctx, r) == 0) return TimedEffectRecord::active.set(ctx, r, 0);
    f32 age = fadd(TimedEffectRecord::age.get(ctx, r), arg_f<0>(ctx));
    TimedEffectRecord::age.set(ctx, r, age);
    if (age < timed_effect_life) return;
    modes_d_timed_let_go(ctx, r, self);
}

// func_00333960(record): the stop.
GUEST_FUNCTION_EU(0x00333960, 0x50, func_00333960) {
    u32 r = arg<0>(ctx);
    if (TimedEffectRecord::active.get(ctx, r) != 0) modes_d_timed_let_go(ctx, r, self);
}

// func_00333510(record, manager, unused, target): the target effect's launch. A launch over an
// active record forgets its old object without a call, as the guest does; only its slot stops.
GUEST_FUNCTION_EU(0x00333510, 0x390, func_00333510) {
    u32 r = arg<0>(ctx), m = arg<1>(ctx), t = arg<3>(ctx);
    if (TargetEffectRecord::active.get(ctx, r) != 0) {
        if (u32 s = TargetEffectRecord::slot.get(ctx, r)) {
            vcall(ctx, s, modes_d_slot_vtable, modes_d_slot_stop, self);
            TargetEffectRecord::slot.set(ctx, r, 0);
        }
        TargetEffectRecord::object.set(ctx, r, 0);
        TargetEffectRecord::active.set(ctx, r, 0);
    }
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    u32 o = modes_create(ctx, m, target_effect_id, 0, BattleState::second_node, self);
    TargetEffectRecord::object.set(ctx, r, o);
    if (o == 0) return;
    TargetEffectRecord::age.set(ctx, r, 0.0f);
    Frame f(ctx, 0x90);
    u32 q = f.at(0x00), p = f.at(0x10), scratch = f.at(0x50);
    st128(ctx, q, ld128(ctx, t));
    u32 stage = BattleState::stage.get(ctx, battle);
    u32 point = t;
    if (call(ctx, func_0023D350, self, stage, t, q, target_effect_probe) != 0 ||
        call(ctx, func_0023D570, self, stage, t, q) != 0) {
        st_f(ctx, q + 4, fsub(ld_f(ctx, q + 4), target_effect_sink));
        point = q;
    }
    call(ctx, func_0013AEA0, self, scratch);
    call(ctx, func_00164B80, self, scratch, point);
    call(ctx, func_0013ADA0, self, p, scratch);
    vcall(ctx, o, ModesDObject::vtable_offset, ModesDObject::slot_place, self, p);
    u32 owner = vcall(ctx, m, FighterCombat::vtable_offset, FighterCombat::slot_pool_owner, self);
    if (owner != 0) {
        u32 s = call(ctx, func_00318060, self, owner);
        TargetEffectRecord::slot.set(ctx, r, s);
        mode_slot_info_copy(ctx, s + ModeSlot::info, owner + FighterCombat::template_info);
        call(ctx, func_00319D90, self, s, ld_f(ctx, owner + target_effect_template_radius));
        for (u32 k = 0; k < 64; k += 16) st128(ctx, s + HitVolume::transform + k, ld128(ctx, p + k));  // no poll: four rows
        vcall(ctx, s, modes_d_slot_vtable, modes_d_slot_stop, self);
    }
    TargetEffectRecord::active.set(ctx, r, 1);
}

}  // namespace guest
