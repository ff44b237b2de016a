// The hit effect mode: one placed effect, six anchored effects and six fighter effects started by
// events and by its fighter's hits, two holders and a holder ring, stepped every frame of a
// battle and released by its release steps.
#include "guest/battle_commands/battle_state.h"
#include "guest/battle_fighters/fighter.h"
#include "guest/modes_d/modes_d.h"

namespace guest {

namespace {
// Runs the hit effects of a game mode out of fixed pools of records embedded in the mode's own
// guest memory, so starting an effect fills an idle record and allocates none. The constructor
// leaves the records empty, and the set-up then gives them their object ids, sounds and limits, so
// it has to run before the first event. Events fill records or hand objects to the holders, and
// the per-frame update moves them on with the battle's step time. The fade call only begins an
// ending that later updates finish, while the release step ends the effects at once. The
// destructor releases no effect itself, so the release step belongs before it.
constexpr u32 hit_mode_vtable = 0x004DEE10;
// Byte offsets from the mode, which must agree with the record sizes: 272 + 6 * 128 = 1040 is
// where the fighter records begin, and 1040 + 6 * 20 = 1160 is the burst id behind them. Changing
// a record's size or the count moves what follows.
constexpr u32 hit_mode_placed = 144, hit_mode_anchored = 272, hit_mode_fighter = 1040, hit_mode_records = 6;
constexpr u32 hit_mode_burst_id = 1160, hit_mode_holder_a = 1164, hit_mode_holder_b = 1172, hit_mode_ring = 1180;
// Guest data the set-up reads.
constexpr u32 hit_mode_pulse = 0x004B3FB8, hit_mode_speed = 0x004B3FC0, hit_mode_placed_sounds = 0x004B4420,
              hit_mode_placed_sounds2 = 0x004B4428, hit_mode_anchored_sounds = 0x004B4410,
              hit_mode_anchored_sounds2 = 0x004B4418, hit_mode_lifetime = 0x004B3FE0, hit_mode_turn = 0x004B3FE8;
// The burst id 144 is an object id and only happens to equal the offset hit_mode_placed.
constexpr u16 hit_mode_placed_id = 141, hit_mode_anchored_id = 135, hit_mode_fighter_id = 134, hit_mode_burst = 144;
// Not the same virtual slot as ModesDObject::slot_place, which is 116.
constexpr u32 hit_mode_slot_place = 120;
}  // namespace

GUEST_DECLARE_EU(func_001E73E0);  // holder's object while busy
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix

// The index is not checked: 2 gives mode + 528, but 6 gives mode + 1040, which is already the
// first fighter record.
static u32 hit_mode_anchored_at(u32 mode, u32 i) { return mode + hit_mode_anchored + AnchoredEffectRecord::size * i; }
static u32 hit_mode_fighter_at(u32 mode, u32 i) { return mode + hit_mode_fighter + FighterEffectRecord::size * i; }

// Shared by the mode classes, which pass their own class table. The returned address is the one
// passed in even when the block has just been freed, so a caller may not read through it after
// that.
u32 modes_d_destroy_mode(GuestContext* ctx, u32 mode, u32 flags, u32 vtable, u32 ra) {
    if (mode == 0) return 0;
    GameMode::vtable.set(ctx, mode, vtable);
    mode_destroy_base(ctx, mode, ra);
    // Only the low 16 bits count, with their sign: 1 frees the block, while 0 and 0x8000 (-32768)
    // leave it allocated.
    if ((s16)flags > 0) call(ctx, func_001004B0, ra, mode);
    return mode;
}

// func_003379F0(mode, owner): the constructor.
GUEST_FUNCTION_EU(0x003379F0, 0x3E0, func_003379F0) {
    u32 mode = arg<0>(ctx), owner = arg<1>(ctx);
    call(ctx, func_001E87D0, self, mode, owner);
    // Written after the base constructor, so this class's table is the one that stays.
    GameMode::vtable.set(ctx, mode, hit_mode_vtable);
    placed_effect_record_defaults(ctx, mode + hit_mode_placed, self);
    for (u32 i = 0; i < hit_mode_records; ++i) {
        poll(ctx);
        u32 a = hit_mode_anchored_at(mode, i);
        AnchoredEffectRecord::state.set(ctx, a, 0);
        // These words are the age, phase, object and anchor; zero bits also read as 0.0 for the
        // age.
        for (u32 o = 4; o <= 16; o += 4) st<u32>(ctx, a + o, 0);  // no poll: four words
        call(ctx, func_002AC130, self, a + AnchoredEffectRecord::placement);
        st<u32>(ctx, a + 96, 0);
        // The set-up does not write the slot, so this is where it becomes 0. Lifetime and turn
        // limit are the reverse case: they get their values only in the set-up.
        AnchoredEffectRecord::slot.set(ctx, a, 0);
        AnchoredEffectRecord::object_id.set(ctx, a, 0);
        AnchoredEffectRecord::first_sound.set(ctx, a, -1);
        AnchoredEffectRecord::second_sound.set(ctx, a, -1);
    }
    for (u32 i = 0; i < hit_mode_records; ++i) {
        poll(ctx);
        u32 e = hit_mode_fighter_at(mode, i);
        FighterEffectRecord::active.set(ctx, e, 0);
        FighterEffectRecord::object.set(ctx, e, 0);
        FighterEffectRecord::fighter.set(ctx, e, 0);
        FighterEffectRecord::kind.set(ctx, e, 0);
    }
    // The bound is inclusive and the step is one holder, so the loop takes offsets 1164 and 1172
    // and stops at 1180, where the ring begins.
    for (u32 h = hit_mode_holder_a; h <= hit_mode_holder_b; h += ObjectHolder::size) {  // no poll: two holders
        ObjectHolder::object.set(ctx, mode + h, 0);
        ObjectHolder::keep.set(ctx, mode + h, 0);
    }
    // The ring's holders are emptied before the reset below is given the ring, so it does not meet
    // whatever the memory held before.
    for (u32 k = 0; k < ObjectHolderRing::count; ++k) {
        poll(ctx);
        u32 h = mode + hit_mode_ring + ObjectHolderRing::holders + ObjectHolder::size * k;
        ObjectHolder::object.set(ctx, h, 0);
        ObjectHolder::keep.set(ctx, h, 0);
    }
    call(ctx, func_001E7390, self, mode + hit_mode_ring);
    call(ctx, func_001E75C0, self, mode + hit_mode_holder_a);
    call(ctx, func_001E75C0, self, mode + hit_mode_holder_b);
    call(ctx, func_001E7390, self, mode + hit_mode_ring);
    ret(ctx, mode);
}

// func_003341C0(mode, flags): the deleting destructor; the release step hands the effects back.
GUEST_FUNCTION_EU(0x003341C0, 0xB0, func_003341C0) {
    ret(ctx, modes_d_destroy_mode(ctx, arg<0>(ctx), arg<1>(ctx), hit_mode_vtable, self));
}

// func_003378A0(mode): the records' ids and parameters from guest data.
GUEST_FUNCTION_EU(0x003378A0, 0x150, func_003378A0) {
    // Fields are overwritten, not released. An object still stored in a record would be forgotten
    // without being let go, so this belongs before the first event or after a release step.
    u32 mode = arg<0>(ctx);
    u32 p = mode + hit_mode_placed;
    PlacedEffectRecord::state.set(ctx, p, 0);
    PlacedEffectRecord::fade_timer.set(ctx, p, 0.0f);
    PlacedEffectRecord::pulse_clock.set(ctx, p, 0.0f);
    PlacedEffectRecord::pulse_period.set(ctx, p, ld_f(ctx, hit_mode_pulse));
    PlacedEffectRecord::phase.set(ctx, p, 0);
    PlacedEffectRecord::object.set(ctx, p, 0);
    PlacedEffectRecord::manager.set(ctx, p, 0);
    call(ctx, func_002AC130, self, p + PlacedEffectRecord::placement);
    PlacedEffectRecord::tip.set(ctx, p, 0.0f);
    PlacedEffectRecord::cool_down.set(ctx, p, 0.0f);
    PlacedEffectRecord::object_id.set(ctx, p, hit_mode_placed_id);
    PlacedEffectRecord::speed.set(ctx, p, ld_f(ctx, hit_mode_speed));
    PlacedEffectRecord::first_sound.set(ctx, p, ld<s32>(ctx, hit_mode_placed_sounds));
    PlacedEffectRecord::second_sound.set(ctx, p, ld<s32>(ctx, hit_mode_placed_sounds2));
    for (u32 i = 0; i < hit_mode_records; ++i) {
        poll(ctx);
        u32 a = hit_mode_anchored_at(mode, i);
        AnchoredEffectRecord::state.set(ctx, a, 0);
        for (u32 o = 4; o <= 16; o += 4) st<u32>(ctx, a + o, 0);  // no poll: four words
        call(ctx, func_002AC130, self, a + AnchoredEffectRecord::placement);
        AnchoredEffectRecord::heading.set(ctx, a, 0.0f);
        AnchoredEffectRecord::object_id.set(ctx, a, hit_mode_anchored_id);
        AnchoredEffectRecord::first_sound.set(ctx, a, ld<s32>(ctx, hit_mode_anchored_sounds));
        AnchoredEffectRecord::second_sound.set(ctx, a, ld<s32>(ctx, hit_mode_anchored_sounds2));
        AnchoredEffectRecord::lifetime.set(ctx, a, ld_f(ctx, hit_mode_lifetime));
        AnchoredEffectRecord::turn_limit.set(ctx, a, ld_f(ctx, hit_mode_turn));
        // One loop serves both pools because they have the same count.
        u32 e = hit_mode_fighter_at(mode, i);
        FighterEffectRecord::active.set(ctx, e, 0);
        FighterEffectRecord::age.set(ctx, e, 0.0f);
        FighterEffectRecord::object.set(ctx, e, 0);
        FighterEffectRecord::fighter.set(ctx, e, 0);
        FighterEffectRecord::kind.set(ctx, e, hit_mode_fighter_id);
    }
    st<u16>(ctx, mode + hit_mode_burst_id, hit_mode_burst);
}

// Ends the fighter effects alone; the placed effect, the anchored effects and the holders run on.
// Idle records are passed along too, as no active flag is tested here.
static void hit_mode_fighters_release(GuestContext* ctx, u32 mode, u32 ra) {
    for (u32 i = 0; i < hit_mode_records; ++i) {
        poll(ctx);
        modes_d_fighter_effect_release(ctx, hit_mode_fighter_at(mode, i), ra);
    }
}

// func_003373F0(mode): releases every effect and holder.
GUEST_FUNCTION_EU(0x003373F0, 0x180, func_003373F0) {
    u32 mode = arg<0>(ctx);
    modes_d_placed_release(ctx, mode + hit_mode_placed, self);
    for (u32 i = 0; i < hit_mode_records; ++i) {
        poll(ctx);
        modes_d_anchored_release(ctx, hit_mode_anchored_at(mode, i), self);
        modes_d_fighter_effect_release(ctx, hit_mode_fighter_at(mode, i), self);
    }
    call(ctx, func_001E74C0, self, mode + hit_mode_holder_a);
    call(ctx, func_001E74C0, self, mode + hit_mode_holder_b);
    call(ctx, func_001E7240, self, mode + hit_mode_ring);
    call(ctx, func_001E7100, self, mode);
}

// func_00337570(mode): fades the placed effect and lets the holders go; the object of the first
// holder gets the battle block. A placed record that runs without a slot (no pool owner at its
// start) has none to stop.
GUEST_FUNCTION_EU(0x00337570, 0xA0, func_00337570) {
    u32 mode = arg<0>(ctx);
    u32 p = mode + hit_mode_placed;
    // An idle record is skipped, so its phase and timer stay as they were. A running one keeps its
    // object and is only marked as fading; the per-frame step must go on being called for it to
    // end.
    if (PlacedEffectRecord::state.get(ctx, p) != 0) {
        PlacedEffectRecord::phase.set(ctx, p, 2);
        PlacedEffectRecord::fade_timer.set(ctx, p, 30.0f);
        if (u32 slot = PlacedEffectRecord::slot.get(ctx, p)) vcall(ctx, slot, modes_d_slot_vtable, modes_d_slot_stop, self);
    }
    // Without a battle only the placing is skipped; the second holder and the ring are still
    // released. The first holder is not released here and keeps its object until the release step.
    if (u32 battle = ld<u32>(ctx, battle_state_ptr)) {
        if (u32 o = call(ctx, func_001E73E0, self, mode + hit_mode_holder_a))
            vcall(ctx, o, ModesDObject::vtable_offset, hit_mode_slot_place, self, battle + BattleState::second_node);
    }
    call(ctx, func_001E74C0, self, mode + hit_mode_holder_b);
    call(ctx, func_001E7240, self, mode + hit_mode_ring);
}

// func_00337610(mode, argument, code): the event handler.
GUEST_FUNCTION_EU(0x00337610, 0x1D0, func_00337610) {
    // The meaning of the argument depends on the code: for 133 and 147 it is the address of a
    // 64-byte matrix, for 148 it is not used, and otherwise it is passed on as it came. A code
    // handled here does not reach the base class's hook.
    u32 mode = arg<0>(ctx), a1 = arg<1>(ctx), code = arg<2>(ctx);
    u32 owner = GameMode::owner.get(ctx, mode);
    Frame f(ctx, 0x40);
    u32 m = f.at(0);
    switch (code) {
    case 144: case 145: case 146: call(ctx, func_001E72D0, self, mode + hit_mode_ring, a1, 1u); return;
    case 136: call(ctx, func_001E7530, self, mode + hit_mode_holder_b, a1, 0u); return;
    case 142: case 143: call(ctx, func_001E7530, self, mode + hit_mode_holder_a, a1, 0u); return;
    case 133: {
        u32 record = 0;
        // Takes the first idle record, with 0 standing for none found. If records 0 and 1 are
        // busy, record 2 is used; if all six are busy, the event is dropped and no running effect
        // is replaced.
        for (u32 i = 0; i < hit_mode_records && record == 0; ++i) {
            poll(ctx);
            if (AnchoredEffectRecord::state.get(ctx, hit_mode_anchored_at(mode, i)) == 0) record = hit_mode_anchored_at(mode, i);
        }
        if (record == 0) return;
        // The effect is anchored to the opponent of the mode's fighter, so with no opponent
        // nothing starts and the record stays idle.
        u32 anchor = Fighter::opponent.get(ctx, GameMode::fighter.get(ctx, mode));
        if (anchor == 0) return;
        call(ctx, func_002AC130, self, m);
        // The start routine gets this copy, not the caller's matrix. It lives in the frame, so its
        // address holds only for the length of the call.
        for (u32 k = 0; k < 64; k += 16) st128(ctx, m + k, ld128(ctx, a1 + k));  // no poll: four rows
        call(ctx, func_00335660, self, record, owner, anchor, m);
        return;
    }
    case 148: call(ctx, func_00336EE0, self, mode + hit_mode_placed, owner, 1u); return;
    case 147:
        call(ctx, func_002AC130, self, m);
        for (u32 k = 0; k < 64; k += 16) st128(ctx, m + k, ld128(ctx, a1 + k));  // no poll: four rows
        // There is a single placed record, so no search is made, and the same record is the one
        // code 148 acts on.
        call(ctx, func_003370E0, self, mode + hit_mode_placed, owner, m);
        return;
    default: call(ctx, func_001E8090, self, mode, a1, code);
    }
}

// func_003377E0(mode, f12 step): the overlays with the mode's step, the records with the battle's.
GUEST_FUNCTION_EU(0x003377E0, 0xC0, func_003377E0) {
    u32 mode = arg<0>(ctx);
    // Comes before the battle check, so the overlays advance even when there is no battle; the
    // records, holders and ring then stand still.
    call(ctx, func_001E85F0, self, mode, arg_f<0>(ctx));
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle == 0) return;
    // The step time is loaded afresh for each call, while the battle pointer is read once for the
    // whole update.
    call(ctx, func_00336050, self, mode + hit_mode_placed, mode, BattleState::step_time.get(ctx, battle));
    for (u32 i = 0; i < hit_mode_records; ++i) {
        poll(ctx);
        call(ctx, func_00334A80, self, hit_mode_anchored_at(mode, i), mode, BattleState::step_time.get(ctx, battle));
        call(ctx, func_00334720, self, hit_mode_fighter_at(mode, i), BattleState::step_time.get(ctx, battle));
    }
    call(ctx, func_001E7430, self, mode + hit_mode_holder_a);
    call(ctx, func_001E7430, self, mode + hit_mode_holder_b);
    call(ctx, func_001E7230, self, mode + hit_mode_ring);
}

// func_00334270(mode, fighter): releases the six fighter effects; the fighter is not read.
GUEST_FUNCTION_EU(0x00334270, 0xA0, func_00334270) { hit_mode_fighters_release(ctx, arg<0>(ctx), self); }

// Does nothing and sets no result.
GUEST_FUNCTION_EU(0x00334310, 0x10, func_00334310) {}

}  // namespace guest
