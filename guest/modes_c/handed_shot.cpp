// The fan shot mode's handed shots: an object an event hands over, kept with a slot from the pool
// as its hit volume; a hit leaves an effect turned like the manager and ends the object.
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_c/modes_c.h"

namespace guest {

namespace {
constexpr u32 handed_parameter = 14;
constexpr u32 handed_manager_matrix = 352;
}  // namespace

void modes_c_handed_stop(GuestContext* ctx, u32 r, u32 ra) {
    if (u32 slot = HandedShotRecord::slot.get(ctx, r)) {
        vcall(ctx, slot, modes_c_slot_vtable, modes_c_slot_stop, ra);
        HandedShotRecord::slot.set(ctx, r, 0);
    }
    if (u32 obj = HandedShotRecord::object.get(ctx, r)) {
        vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_release, ra);
        HandedShotRecord::object.set(ctx, r, 0);
    }
    HandedShotRecord::manager.set(ctx, r, 0);
    HandedShotRecord::active.set(ctx, r, 0);
}

static void handed_start(GuestContext* ctx, const ModesCShotRelease& k, u32 self) {
    u32 r = arg<0>(ctx), obj = arg<1>(ctx), manager = arg<2>(ctx);
    if (HandedShotRecord::active.get(ctx, r) != 0) modes_c_handed_stop(ctx, r, self);
    HandedShotRecord::active.set(ctx, r, 1);
    HandedShotRecord::contact.set(ctx, r, 0);
    HandedShotRecord::unused.set(ctx, r, 0.0f);
    HandedShotRecord::object.set(ctx, r, obj);
    HandedShotRecord::manager.set(ctx, r, manager);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_attach, self, battle + BattleState::second_node);
    if (u32 slot = modes_c_pool_slot(ctx, manager, k, self)) HandedShotRecord::slot.set(ctx, r, slot);
}

// func_00330C60(record, object, manager): the record start; the Japanese start also marks the
// slot's byte +529.
GUEST_FUNCTION_EU(0x00330C60, 0x2C0, func_00330C60) { handed_start(ctx, modes_c_shots_eu, self); }
GUEST_FUNCTION_JP(0x00335C30, 0x2D0, func_00330C60) { handed_start(ctx, modes_c_shots_jp, self); }

static void handed_step(GuestContext* ctx, const ModesCShotRelease& k, u32 self) {
    u32 r = arg<0>(ctx), mode = arg<1>(ctx);
    if (HandedShotRecord::active.get(ctx, r) == 0) return;
    u32 obj = HandedShotRecord::object.get(ctx, r);
    if (obj == 0) return;
    if (vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_busy, self) == 0)
        return modes_c_handed_stop(ctx, r, self);
    Frame f(ctx, 0x90);
    u32 unit = f.at(0x00), m = f.at(0x10), id = f.at(0x50);
    modes_c_vec(ctx, unit, 0.0f, 0.0f, 0.0f, 1.0f);
    vcall(ctx, obj, ModesCObject::vtable_offset, ModesCObject::slot_parameter, self, handed_parameter, unit);
    u32 slot = HandedShotRecord::slot.get(ctx, r);
    if (slot == 0) return;
    call(ctx, k.default_identity, self, id);
    call(ctx, func_00164B80, self, id, unit);
    call(ctx, k.copy, self, slot + HitVolume::transform, id);
    if (k.marks_slot) HitVolume::disabled.set(ctx, slot, 0);
    if (HitVolume::hit_b.get(ctx, slot) != 0) {
        u32 src = HandedShotRecord::manager.get(ctx, r) + handed_manager_matrix;
        for (u32 q = 0; q < 48; q += 16) st128(ctx, m + q, ld128(ctx, src + q));  // no poll: three rows
        modes_c_vec(ctx, m + 48, 0.0f, 0.0f, 0.0f, 1.0f);
        modes_c_impact(ctx, m, self);
        call(ctx, func_001E8040, self, mode, ld<u32>(ctx, k.handed_sound_at));
        call(ctx, func_001E8010, self, mode, ld<u32>(ctx, k.handed_sound));
        return modes_c_handed_stop(ctx, r, self);
    }
    if (call(ctx, func_003199D0, self, slot + HitVolume::records) == 0) return;
    if (k.marks_slot) {
        // The Japanese record switches the slot off on a contact without a hit. It forgets it
        // too, as the record's stop does: a slot switched off goes back to the pool, which may
        // hand it to another user while this record would go on placing it.
        vcall(ctx, slot, modes_c_slot_vtable, modes_c_slot_stop, self);
        HandedShotRecord::slot.set(ctx, r, 0);
    }
    HandedShotRecord::contact.set(ctx, r, 1);
}

// func_00330A20(record, mode): the per-frame step.
GUEST_FUNCTION_EU(0x00330A20, 0x240, func_00330A20) { handed_step(ctx, modes_c_shots_eu, self); }
GUEST_FUNCTION_JP(0x003359C0, 0x270, func_00330A20) { handed_step(ctx, modes_c_shots_jp, self); }

}  // namespace guest
