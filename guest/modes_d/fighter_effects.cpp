// Effects on a hit fighter: a held effect in a fighter-effect record, two short bursts on random
// bones of the fighter and a timed entry on its gauge record, by the hit code.
#include "guest/base_objects/gauge_record.h"
#include "guest/battle_commands/battle_state.h"
#include "guest/battle_fighters/fighter.h"
#include "guest/modes_a/modes_a.h"
#include "guest/modes_d/modes_d.h"

namespace guest {

namespace {
// These constants are guest addresses, not values; the floats are read with ld_f at each use.
constexpr u32 fighter_effects_end_rate = 0x004B45D0;
constexpr u32 fighter_effects_code1 = 0x004B3FF0;  // also the held effect's age limit
constexpr u32 fighter_effects_code2 = 0x004B3FF8, fighter_effects_code3 = 0x004B4000;
constexpr u32 fighter_effects_colour = 0x004B3FD0;  // 16 bytes
constexpr u32 fighter_effects_bones = 0x004B8D10;   // twelve u16
constexpr u32 fighter_effects_bone_count = 12;
// The records lie inside the mode itself: record i is at mode + 1040 + i *
// FighterEffectRecord::size, with i from 0 to 5.
constexpr u32 fighter_effects_record_count = 6, fighter_effects_records = 1040;
constexpr u32 fighter_effects_burst_id = 1160;  // the mode's u16: the bursts' object id
constexpr u32 fighter_effects_cmd_scale = 12, fighter_effects_cmd_time = 13;
}  // namespace

// Shared by the guest release, the restart and the ageing step. An inactive record is left
// untouched, so calling it before every start is fine.
void modes_d_fighter_effect_release(GuestContext* ctx, u32 r, u32 ra) {
    if (FighterEffectRecord::active.get(ctx, r) == 0) return;
    // The object is told to end through its parameter slot, with command 1 and value 0, and not
    // through slot_release as the placed record does.
    vcall(ctx, FighterEffectRecord::object.get(ctx, r), ModesDObject::vtable_offset, ModesDObject::slot_parameter, ra,
          1u, 0u);
    FighterEffectRecord::object.set(ctx, r, 0);
    // The rate is put back before the fighter field is cleared, since that field is the only link
    // to the gauge.
    if (u32 f = FighterEffectRecord::fighter.get(ctx, r))
        GaugeRecord::rate.set(ctx, f + Fighter::gauge, ld_f(ctx, fighter_effects_end_rate));
    FighterEffectRecord::fighter.set(ctx, r, 0);
    FighterEffectRecord::active.set(ctx, r, 0);
}

// func_00334A60(record, id): the set-up.
GUEST_FUNCTION_EU(0x00334A60, 0x20, func_00334A60) {
    // Writes the fields directly and releases nothing, so it suits a record that holds no effect
    // yet.
    u32 r = arg<0>(ctx);
    FighterEffectRecord::active.set(ctx, r, 0);
    FighterEffectRecord::age.set(ctx, r, 0.0f);
    FighterEffectRecord::object.set(ctx, r, 0);
    FighterEffectRecord::fighter.set(ctx, r, 0);
    FighterEffectRecord::kind.set(ctx, r, (u16)arg<1>(ctx));
}

// func_003348B0(record): the release; the fighter's rate goes back to the end value.
GUEST_FUNCTION_EU(0x003348B0, 0x70, func_003348B0) { modes_d_fighter_effect_release(ctx, arg<0>(ctx), self); }

// func_00334920(record, owner, fighter): starts the held effect on the fighter.
GUEST_FUNCTION_EU(0x00334920, 0x140, func_00334920) {
    u32 r = arg<0>(ctx), owner = arg<1>(ctx), f = arg<2>(ctx);
    // Must come before the new effect is set up. If the record already holds this same fighter,
    // the release writes the end rate, and the boosted rate written below then replaces it; the
    // other way round the boost would be lost.
    modes_d_fighter_effect_release(ctx, r, self);
    u32 obj = modes_create(ctx, owner, FighterEffectRecord::kind.get(ctx, r),
                           f != 0 ? f + Fighter::display_part + ModeManager::second_base : 0,
                           BattleState::second_node, self);
    FighterEffectRecord::object.set(ctx, r, obj);
    // The release above has left the record inactive, so a failed creation changes neither the
    // gauge rate nor the active flag.
    if (obj == 0) return;
    Frame fr(ctx, 0x10);
    u32 v = fr.at(0);
    // The offset is 8 units down the y axis, relative to the node the object was created on.
    modes_d_vec(ctx, v, 0.0f, -8.0f, 0.0f, 1.0f);
    modes_d_place_at(ctx, obj, v, self);
    FighterEffectRecord::fighter.set(ctx, r, f);
    GaugeRecord::rate.set(ctx, f + Fighter::gauge, ld_f(ctx, boosted_gauge_rate));
    Fighter::byte_35128.set(ctx, f, 0);
    FighterEffectRecord::age.set(ctx, r, 0.0f);
    // Set last, once object and fighter are stored, because the step and the release use both when
    // this flag is set.
    FighterEffectRecord::active.set(ctx, r, 1);
}

// func_00334720(record, f12 step): ages the held effect; it ends with its object or past the limit.
GUEST_FUNCTION_EU(0x00334720, 0x190, func_00334720) {
    u32 r = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (FighterEffectRecord::active.get(ctx, r) == 0) return;
    u32 obj = FighterEffectRecord::object.get(ctx, r);
    // An object that is no longer busy ends the record early, before the age is advanced.
    if (vcall(ctx, obj, ModesDObject::vtable_offset, ModesDObject::slot_busy, self) == 0)
        return modes_d_fighter_effect_release(ctx, r, self);
    // Cleared again on every step, not just at the start, so the byte is held at 0 for as long as
    // the effect lasts.
    if (u32 f = FighterEffectRecord::fighter.get(ctx, r)) Fighter::byte_35128.set(ctx, f, 0);
    f32 age = fadd(FighterEffectRecord::age.get(ctx, r), dt);
    FighterEffectRecord::age.set(ctx, r, age);
    // The comparison is strict. If the limit were 60.0, an age of exactly 60.0 would stay and 61.0
    // would be released.
    if (age > ld_f(ctx, fighter_effects_code1)) modes_d_fighter_effect_release(ctx, r, self);
}

// Each of the two passes draws its own bone, so both bursts can land on the same one. The ids
// argument must point to at least twelve u16 values.
void modes_d_random_pair(GuestContext* ctx, u32 owner, u32 f, u32 ids, u32 kind, f32 value, u32 ra) {
    Frame fr(ctx, 0x20);
    u32 scale = fr.at(0x00), time = fr.at(0x04), offset = fr.at(0x10);
    for (u32 pass = 0; pass < 2; ++pass) {
        poll(ctx);
        u32 r = call(ctx, func_00194460, ra);
        // The remainder gives an index from 0 to 11, and each id takes two bytes: a draw of 25
        // gives index 1, read at ids + 2.
        u16 b = ld<u16>(ctx, ids + 2 * (r % fighter_effects_bone_count));
        u32 bone = call(ctx, func_00158A30, ra, f + Fighter::display_part, (u32)b);
        u32 obj = modes_create(ctx, owner, kind & 0xFFFF, bone, BattleState::second_node, ra);
        // Skips this pass only; the other burst is still tried. The three offset draws are skipped
        // too, which shifts the random sequence for whatever draws next.
        if (obj == 0) continue;
        // Scale and time are stored in the frame because the parameter slot is given their guest
        // addresses, not the floats.
        st_f(ctx, scale, 2.0f);
        st_f(ctx, time, value);
        vcall(ctx, obj, ModesDObject::vtable_offset, ModesDObject::slot_parameter, ra, fighter_effects_cmd_scale, scale);
        vcall(ctx, obj, ModesDObject::vtable_offset, ModesDObject::slot_parameter, ra, fighter_effects_cmd_time, time);
        f32 u[3];
        // The factor is about 2 to the power -32, which brings a 32-bit draw into the range 0 to
        // 1. A draw of 0x80000000 becomes 0.5, and -3 + 6 * 0.5 puts that coordinate at 0; the
        // full range is about -3 to 3.
        for (f32& x : u) x = fmul((f32)call(ctx, func_00194460, ra), 2.3283064e-10f);  // no poll: three draws
        // The draws are used in reverse: the first sets z, the last x. Swapping them would place
        // bursts differently for the same random sequence.
        modes_d_vec(ctx, offset, fadd(-3.0f, fmul(6.0f, u[2])), fadd(-3.0f, fmul(6.0f, u[1])),
                    fadd(-3.0f, fmul(6.0f, u[0])), 1.0f);
        modes_d_place_at(ctx, obj, offset, ra);
    }
}

// func_003344B0(mode, owner, fighter, f12 duration): two bursts on random bones.
GUEST_FUNCTION_EU(0x003344B0, 0x270, func_003344B0) {
    u32 mode = arg<0>(ctx);
    modes_d_random_pair(ctx, arg<1>(ctx), arg<2>(ctx), fighter_effects_bones, ld<u16>(ctx, mode + fighter_effects_burst_id),
                        arg_f<0>(ctx), self);
}

static void fighter_effects_gauge_entry(GuestContext* ctx, u32 f, f32 d, u32 ra) {
    // Written as a negated test so that a NaN is turned away along with zero and negative
    // durations; the colour then stays unchanged as well.
    if (!(d > 0.0f)) return;
    st128(ctx, f + Fighter::target_colour, ld128(ctx, fighter_effects_colour));
    call(ctx, func_0031E4A0, ra, f + Fighter::gauge, 2u, d);
}

// func_00334320(mode, victim, code): the hit hook.
GUEST_FUNCTION_EU(0x00334320, 0x190, func_00334320) {
    // Only the low 16 bits select the case, so 0x10002 counts as 2. Codes other than 1, 2 and 3 do
    // nothing.
    u32 mode = arg<0>(ctx), f = arg<1>(ctx), code = arg<2>(ctx) & 0xFFFF;
    u32 owner = GameMode::owner.get(ctx, mode);
    // Takes the first inactive record and returns after it. With all six active the loop runs out,
    // and the hit gets no bursts and no gauge entry either.
    if (code == 1) {
        for (u32 i = 0; i < fighter_effects_record_count; ++i) {
            poll(ctx);
            u32 r = mode + fighter_effects_records + FighterEffectRecord::size * i;
            if (FighterEffectRecord::active.get(ctx, r) != 0) continue;
            // The outcome isn't checked: bursts and gauge entry follow even when the held effect
            // could not be created.
            call(ctx, func_00334920, self, r, owner, f);
            f32 d = ld_f(ctx, fighter_effects_code1);
            call(ctx, func_003344B0, self, mode, owner, f, d);
            fighter_effects_gauge_entry(ctx, f, d, self);
            return;
        }
    } else if (code == 2) {
        // No record is used here, so this case works however many held effects are active. One
        // float serves as both the gauge entry's duration and the bursts' time.
        f32 d = ld_f(ctx, fighter_effects_code2);
        fighter_effects_gauge_entry(ctx, f, d, self);
        call(ctx, func_003344B0, self, mode, owner, f, d);
    } else if (code == 3) {
        // Bursts alone, with no held effect and no gauge entry.
        call(ctx, func_003344B0, self, mode, owner, f, ld_f(ctx, fighter_effects_code3));
    }
}

}  // namespace guest
