// The placed and anchored effect records' set-ups, and the placed record's start, refresh, fade
// and release: the effect object comes from the manager's create slot, the slot from the pool
// of the owner the manager names, filled from the owner's slot template.
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_d/modes_d.h"

namespace guest {

namespace {
// Both fades load this into fade_timer when they set phase 2. The start and the set-up put the
// timer back to 0.0.
constexpr f32 effect_records_fade_time = 30.0f;
constexpr u32 effect_records_template_radius = 30272;  // the owner's float: the slot's radius
}  // namespace

GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix

// Writes four consecutive floats to guest memory. Callers pass w as 1.0 for a point, so that a
// matrix's translation applies to it.
void modes_d_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}

// The 0x80-byte frame holds two 0x40-byte matrices: m, worked on with the vector v, and p,
// obtained from m. Only p reaches the object's place slot. Both are guest addresses because the
// called guest functions work on guest memory.
void modes_d_place_at(GuestContext* ctx, u32 obj, u32 v, u32 ra) {
    Frame f(ctx, 0x80);
    u32 m = f.at(0x00), p = f.at(0x40);
    call(ctx, func_0013AEA0, ra, m);
    call(ctx, func_00164B80, ra, m, v);
    call(ctx, func_0013ADA0, ra, p, m);
    vcall(ctx, obj, ModesDObject::vtable_offset, ModesDObject::slot_place, ra, p);
}

static void effect_records_copy_matrix(GuestContext* ctx, u32 to, u32 from) {
    for (u32 k = 0; k < 64; k += 16) st128(ctx, to + k, ld128(ctx, from + k));  // no poll: four rows
}

// The result can be 0, so each caller tests it before reading the slot template from it.
static u32 effect_records_pool_owner(GuestContext* ctx, u32 manager, u32 ra) {
    return vcall(ctx, manager, FighterCombat::vtable_offset, FighterCombat::slot_pool_owner, ra);
}

// Reads the class table through the slot, so callers test the slot for 0 first.
static void effect_records_slot_call(GuestContext* ctx, u32 slot, u32 which, u32 ra) {
    vcall(ctx, slot, modes_d_slot_vtable, which, ra);
}

// func_00337360(record, id, sound, sound, f12 speed, f13 pulse period): the placed record's set-up.
GUEST_FUNCTION_EU(0x00337360, 0x90, func_00337360) {
    // All arguments are read before the identity call further down, because that call passes an
    // argument of its own. A new field taken from an argument must be read above it too.
    u32 r = arg<0>(ctx);
    PlacedEffectRecord::state.set(ctx, r, 0);
    PlacedEffectRecord::fade_timer.set(ctx, r, 0.0f);
    PlacedEffectRecord::pulse_clock.set(ctx, r, 0.0f);
    PlacedEffectRecord::pulse_period.set(ctx, r, arg_f<1>(ctx));
    PlacedEffectRecord::phase.set(ctx, r, 0);
    PlacedEffectRecord::object.set(ctx, r, 0);
    PlacedEffectRecord::manager.set(ctx, r, 0);
    // Only the low 16 bits of the id are kept: 0x12345 would be stored as 0x2345.
    u16 id = (u16)arg<1>(ctx);
    s32 first = arg<2, s32>(ctx), second = arg<3, s32>(ctx);
    f32 speed = arg_f<0>(ctx);
    call(ctx, func_002AC130, self, r + PlacedEffectRecord::placement);
    PlacedEffectRecord::tip.set(ctx, r, 0.0f);
    PlacedEffectRecord::cool_down.set(ctx, r, 0.0f);
    PlacedEffectRecord::object_id.set(ctx, r, id);
    PlacedEffectRecord::speed.set(ctx, r, speed);
    PlacedEffectRecord::first_sound.set(ctx, r, first);
    PlacedEffectRecord::second_sound.set(ctx, r, second);
}

// func_00335FC0(record, id, sound, sound, f12 lifetime, f13 turn limit): the anchored record's set-up.
GUEST_FUNCTION_EU(0x00335FC0, 0x90, func_00335FC0) {
    u32 r = arg<0>(ctx);
    u16 id = (u16)arg<1>(ctx);
    s32 first = arg<2, s32>(ctx), second = arg<3, s32>(ctx);
    f32 lifetime = arg_f<0>(ctx), turn = arg_f<1>(ctx);
    AnchoredEffectRecord::state.set(ctx, r, 0);
    AnchoredEffectRecord::age.set(ctx, r, 0.0f);
    AnchoredEffectRecord::phase.set(ctx, r, 0);
    AnchoredEffectRecord::object.set(ctx, r, 0);
    AnchoredEffectRecord::anchor.set(ctx, r, 0);
    call(ctx, func_002AC130, self, r + AnchoredEffectRecord::placement);
    AnchoredEffectRecord::heading.set(ctx, r, 0.0f);
    AnchoredEffectRecord::object_id.set(ctx, r, id);
    AnchoredEffectRecord::first_sound.set(ctx, r, first);
    AnchoredEffectRecord::second_sound.set(ctx, r, second);
    AnchoredEffectRecord::lifetime.set(ctx, r, lifetime);
    AnchoredEffectRecord::turn_limit.set(ctx, r, turn);
}

// func_003370E0(record, manager, placement): starts the placed record. An active record's object
// is released, but its slot is left to itself and replaced, as the guest does.
GUEST_FUNCTION_EU(0x003370E0, 0x280, func_003370E0) {
    // The order is: release the old object, store manager and placement, create, reset the timers,
    // place, then fit out a slot. The object has to exist before the record counts as started, and
    // the slot comes last because it depends on an owner that may be absent.
    u32 r = arg<0>(ctx), manager = arg<1>(ctx), m = arg<2>(ctx);
    if (PlacedEffectRecord::state.get(ctx, r) != 0) {
        if (u32 old = PlacedEffectRecord::object.get(ctx, r)) {
            vcall(ctx, old, ModesDObject::vtable_offset, ModesDObject::slot_release, self);
            PlacedEffectRecord::object.set(ctx, r, 0);
        }
    }
    PlacedEffectRecord::manager.set(ctx, r, manager);
    // The record keeps its own copy of the matrix; the calls below still read the caller's m.
    effect_records_copy_matrix(ctx, r + PlacedEffectRecord::placement, m);
    // Created with 0 as its node and the unplaced mode, so the object gets its position only from
    // the slot_place call below.
    u32 obj = modes_create(ctx, manager, PlacedEffectRecord::object_id.get(ctx, r), 0, modes_create_unplaced, self);
    PlacedEffectRecord::object.set(ctx, r, obj);
    // A failed creation must clear the state, since a restarted record still has the old non-zero
    // one while its object is already gone. With state 0 the fades and the release return at once.
    if (obj == 0) {
        PlacedEffectRecord::state.set(ctx, r, 0);
        return;
    }
    // Set only after a non-zero object is stored. The release relies on this, as it calls through
    // the object without testing it.
    PlacedEffectRecord::state.set(ctx, r, 1);
    PlacedEffectRecord::fade_timer.set(ctx, r, 0.0f);
    PlacedEffectRecord::phase.set(ctx, r, 1);
    PlacedEffectRecord::tip.set(ctx, r, 0.0f);
    PlacedEffectRecord::cool_down.set(ctx, r, 0.0f);
    PlacedEffectRecord::pulse_clock.set(ctx, r, 0.0f);
    PlacedEffectRecord::length.set(ctx, r, 0.0f);
    vcall(ctx, obj, ModesDObject::vtable_offset, ModesDObject::slot_place, self, m);
    // Asked for after the object is placed, so a manager without an owner still gets a visible
    // start: the function returns with the state at 1 and the object in position.
    u32 owner = effect_records_pool_owner(ctx, manager, self);
    if (owner == 0) return;
    u32 slot = call(ctx, func_00318060, self, owner);
    PlacedEffectRecord::slot.set(ctx, r, slot);
    // The template's info goes in before the position and radius are passed to func_00319D70.
    mode_slot_info_copy(ctx, slot + ModeSlot::info, owner + FighterCombat::template_info);
    // m + 48 is the matrix's fourth row, 3 * 16 bytes in, which holds the position. The radius
    // comes from the owner, not from the record.
    call(ctx, func_00319D70, self, slot, m + 48, ld_f(ctx, owner + effect_records_template_radius));
    effect_records_copy_matrix(ctx, slot + HitVolume::transform, m);
}

// func_00336EE0(record, manager): the fade, with the slot refilled from the template and restarted.
GUEST_FUNCTION_EU(0x00336EE0, 0x180, func_00336EE0) {
    // The owner is looked up through the manager argument here, not through the manager kept in
    // the record.
    u32 r = arg<0>(ctx), manager = arg<1>(ctx);
    if (PlacedEffectRecord::state.get(ctx, r) == 0) return;
    PlacedEffectRecord::phase.set(ctx, r, 2);
    PlacedEffectRecord::fade_timer.set(ctx, r, effect_records_fade_time);
    u32 owner = effect_records_pool_owner(ctx, manager, self);
    u32 slot = PlacedEffectRecord::slot.get(ctx, r);
    // The refill needs both owner and slot, the restart below only the slot. Without an owner the
    // slot is therefore restarted with the info it already holds. The refill has to come first for
    // the restart to see the new info.
    if (owner != 0 && slot != 0) mode_slot_info_copy(ctx, slot + ModeSlot::info, owner + FighterCombat::template_info);
    if (slot != 0) effect_records_slot_call(ctx, slot, modes_d_slot_start, self);
}

// func_00336E90(record): the fade, with the slot stopped.
GUEST_FUNCTION_EU(0x00336E90, 0x50, func_00336E90) {
    // Phase and timer change as in func_00336EE0, but no owner is needed because nothing is
    // copied. The slot stays in the record after the stop, and so does the object; both are let go
    // in modes_d_placed_release.
    u32 r = arg<0>(ctx);
    if (PlacedEffectRecord::state.get(ctx, r) == 0) return;
    PlacedEffectRecord::phase.set(ctx, r, 2);
    PlacedEffectRecord::fade_timer.set(ctx, r, effect_records_fade_time);
    if (u32 slot = PlacedEffectRecord::slot.get(ctx, r)) effect_records_slot_call(ctx, slot, modes_d_slot_stop, self);
}

// Undoes the start: slot first, then object, then the fields. The ra argument is handed on to the
// calls made here.
void modes_d_placed_release(GuestContext* ctx, u32 r, u32 ra) {
    // Makes a repeated release harmless: the first one ends by setting state to 0, so the second
    // stops here and doesn't call through a cleared object.
    if (PlacedEffectRecord::state.get(ctx, r) == 0) return;
    if (u32 slot = PlacedEffectRecord::slot.get(ctx, r)) {
        effect_records_slot_call(ctx, slot, modes_d_slot_stop, ra);
        PlacedEffectRecord::slot.set(ctx, r, 0);
    }
    // No zero test is needed, because func_003370E0 leaves a non-zero state only together with a
    // created object.
    vcall(ctx, PlacedEffectRecord::object.get(ctx, r), ModesDObject::vtable_offset, ModesDObject::slot_release, ra);
    PlacedEffectRecord::object.set(ctx, r, 0);
    PlacedEffectRecord::manager.set(ctx, r, 0);
    PlacedEffectRecord::phase.set(ctx, r, 0);
    PlacedEffectRecord::tip.set(ctx, r, 0.0f);
    PlacedEffectRecord::length.set(ctx, r, 0.0f);
    PlacedEffectRecord::state.set(ctx, r, 0);
}

// func_00337060(record): the release.
GUEST_FUNCTION_EU(0x00337060, 0x80, func_00337060) { modes_d_placed_release(ctx, arg<0>(ctx), self); }

}  // namespace guest
