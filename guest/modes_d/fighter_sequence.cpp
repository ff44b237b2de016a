// The fighter sequence record: a held victim taken through three timed phases (gauge rate and
// the manager's value at the first, held in place at the second, let go into state 61 with a
// burst and damage at the third).
#include "guest/base_objects/gauge_record.h"
#include "guest/battle_commands/battle_state.h"
#include "guest/battle_fighters/fighter.h"
#include "guest/modes_a/modes_a.h"
#include "guest/modes_d/modes_d.h"

namespace guest {

namespace {
constexpr DataAddr sequence_t1{0x004B40C0, 0x004BA910}, sequence_t2{0x004B40C8, 0x004BA918},
    sequence_t3{0x004B40D0, 0x004BA920}, sequence_hold_offset{0x004B40D8, 0x004BA928}, sequence_damage{0x004B40E0, 0x004BA930};
constexpr DataAddr sequence_final_rate{0x004B45D0, 0x004BAE30};
constexpr u32 sequence_manager_value = 232;  // the ModeManager part's slot taking a float
constexpr u32 sequence_burst_id = 22;
}  // namespace

GUEST_DECLARE_EU(func_001E71F0);  // the current mode's marker and overlay hand-over
GUEST_DECLARE_EU(func_002E8430);  // clears the fighter's byte +35168
GUEST_DECLARE2(func_002E3B00, 0x002E3B00, 0x002E81F0);  // requests fighter state 61 (Japanese: 62)
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_0031EA90, 0x0031EA90, 0x00323880);  // GaugeRecord float +20
GUEST_DECLARE2(func_002EBA40, 0x002EBA40, 0x002F0230);  // a state that a let-go victim rises from
GUEST_DECLARE_EU(func_002E6570);  // fighter damage

static void sequence_manager_value_set(GuestContext* ctx, u32 f, f32 v, u32 ra) {
    vcall(ctx, f + Fighter::display_part, FighterCombat::vtable_offset, sequence_manager_value, ra, v);
}

// The victim's position: the held one moved by the hold offset along y.
static void sequence_hold(GuestContext* ctx, u32 r, u32 f) {
    u32 pos = Fighter::transform.get(ctx, f) + 48;
    u32 held = r + FighterSequenceRecord::held;
    modes_d_vec(ctx, pos, ld_f(ctx, held), fadd(ld_f(ctx, held + 4), ld_f(ctx, sequence_hold_offset)),
                ld_f(ctx, held + 8), ld_f(ctx, held + 12));
}

// The per-frame step; the thresholds are passed strictly. Whether the third phase was reached.
static bool sequence_step(GuestContext* ctx, u32 r, u32 f, u32 self) {
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    f32 t = fadd(FighterSequenceRecord::timer.get(ctx, r), BattleState::step_time.get(ctx, battle));
    FighterSequenceRecord::timer.set(ctx, r, t);
    const u32 rate = f + Fighter::gauge + GaugeRecord::rate.offset;
    if ((FighterSequenceRecord::phases.get(ctx, r) & 1) == 0 && t > ld_f(ctx, sequence_t1)) {
        FighterSequenceRecord::phases.set(ctx, r, FighterSequenceRecord::phases.get(ctx, r) | 1);
        st_f(ctx, rate, ld_f(ctx, boosted_gauge_rate));
        call(ctx, func_001E71F0, self, f + Fighter::display_part);
        sequence_manager_value_set(ctx, f, 0.0f, self);
        call(ctx, func_002E8430, self, f);
    }
    if (FighterSequenceRecord::phases.get(ctx, r) & 1) Fighter::body_flag.set(ctx, f, 0);
    u32 bits = FighterSequenceRecord::phases.get(ctx, r);
    if ((bits & 2) == 0) {
        if (!(t > ld_f(ctx, sequence_t2))) return false;
        FighterSequenceRecord::phases.set(ctx, r, bits | 2);
        st128(ctx, r + FighterSequenceRecord::held, ld128(ctx, Fighter::transform.get(ctx, f) + 48));
        st_f(ctx, rate, ld_f(ctx, boosted_gauge_rate));
        sequence_hold(ctx, r, f);
        Fighter::byte_35128.set(ctx, f, 0);
        Fighter::body_flag.set(ctx, f, 1);
        return false;
    }
    if (bits & 4) return false;
    sequence_hold(ctx, r, f);
    Fighter::byte_35128.set(ctx, f, 0);
    if (!(t > ld_f(ctx, sequence_t3))) return false;
    FighterSequenceRecord::phases.set(ctx, r, bits | 4);
    call(ctx, func_002E3B00, self, f);
    Frame fr(ctx, 0x40);
    u32 p = fr.at(0);
    call(ctx, func_002AC130, self, p);
    st128(ctx, p + 48, ld128(ctx, Fighter::transform.get(ctx, f) + 48));
    modes_d_impact_id(ctx, p, sequence_burst_id, self);
    st_f(ctx, rate, ld_f(ctx, sequence_final_rate));
    sequence_manager_value_set(ctx, f, 1.0f, self);
    call(ctx, func_0031EA90, self, f + Fighter::gauge, 0.0f);
    call(ctx, func_002E6570, self, f, 1u, ld_f(ctx, sequence_damage));
    return true;
}

void modes_d_sequence_clear(GuestContext* ctx, u32 r) {
    FighterSequenceRecord::phases.set(ctx, r, 0);
    FighterSequenceRecord::timer.set(ctx, r, 0.0f);
    modes_d_vec(ctx, r + FighterSequenceRecord::held, 0.0f, 0.0f, 0.0f, 1.0f);
    FighterSequenceRecord::own.set(ctx, r, 0);
}

void modes_d_sequence_let_go(GuestContext* ctx, u32 r, u32 ra) {
    modes_d_sequence_clear(ctx, r);
    u32 v = FighterSequenceRecord::victim.get(ctx, r);
    if (v == 0) return;
    call(ctx, func_0031EA90, ra, v + Fighter::gauge, 0.0f);
    st_f(ctx, v + Fighter::gauge + GaugeRecord::rate.offset, ld_f(ctx, sequence_final_rate));
    sequence_manager_value_set(ctx, v, 1.0f, ra);
    if (call(ctx, func_002EBA40, ra, v + Fighter::state.offset) != 0) call(ctx, func_002E3B00, ra, v);
    FighterSequenceRecord::victim.set(ctx, r, 0);
}

// func_00333260(record): the per-frame step.
GUEST_FUNCTION_EU(0x00333260, 0x2B0, func_00333260) {
    u32 r = arg<0>(ctx);
    if (u32 f = FighterSequenceRecord::victim.get(ctx, r)) sequence_step(ctx, r, f, self);
}

// The Japanese step clears the record and lets the victim go right after the third phase's damage,
// as the mode's victim release does. Its size is the distance to the Japanese target step after it.
GUEST_FUNCTION_JP(0x00338260, 0x360, func_00333260) {
    u32 r = arg<0>(ctx);
    u32 f = FighterSequenceRecord::victim.get(ctx, r);
    if (f == 0 || !sequence_step(ctx, r, f, self)) return;
    modes_d_sequence_let_go(ctx, r, self);
}

}  // namespace guest
