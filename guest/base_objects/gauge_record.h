// A fighter's life and Aurix gauge for one battle: 248 bytes, embedded in every Fighter at
// +34736. The battle code, the record copy and the runtime's training features address these
// fields directly, so the offsets are fixed.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace GaugeRecord {
constexpr Field<f32, 0> life;        // 100.0 is full
constexpr Field<f32, 4> gauge;       // 0.0 to 1000.0
constexpr Field<u16, 8> level;       // 0 to 3 by the gauge's thirds, 4 while locked
constexpr Field<u8, 10> lock;        // non-zero: level 4, gains refused
constexpr Field<f32, 12> gain_hold;  // not 0.0: gains refused
constexpr Field<u8, 16> round_byte;
constexpr Field<f32, 20> round_value;
constexpr Field<f32, 24> round_decay;  // counted down by the per-call decay
constexpr Field<f32, 28> handicap;        // gauge parameter 0, percent of the full life
constexpr Field<f32, 32> start_gauge;     // gauge parameter 1, percent of the full gauge
constexpr Field<f32, 36> attack_bonus;    // gauge parameters 2 to 5, percent
constexpr Field<f32, 40> attack_cut;
constexpr Field<f32, 44> damage_cut;
constexpr Field<f32, 48> damage_bonus;
constexpr Field<f32, 52> gain_bonus;      // gauge parameter 6, percent
constexpr Field<f32, 56> gain_cut;        // gauge parameter 7, percent
constexpr Field<f32, 60> rate;
constexpr Field<f32, 68> floor_value;
constexpr Field<u16, 72> hit_count;
constexpr Field<u16, 74> round_count_74;
constexpr Field<u16, 90> count;           // per-round counter, at most 3
constexpr Field<u8, 92> revival_final;
constexpr Field<u16, 94> round_count_94;
constexpr Field<u32, 96> round_word_96;
constexpr u32 entries = 100;              // 18 x {u8 active, f32 value}
constexpr u32 entry_count = 18;
constexpr u32 entry_size = 8;
constexpr Field<u16, 244> round_count_244;
constexpr u32 size = 248;

constexpr f32 full_life = 100.0f;
constexpr f32 full_gauge = 1000.0f;
constexpr u32 locked_level = 4;
}  // namespace GaugeRecord

GUEST_DECLARE_EU(func_0031EAC0);                        // empty the gauge and unlock
GUEST_DECLARE2(func_0031EB60, 0x0031EB60, 0x003238B0);  // locked and alive
GUEST_DECLARE2(func_0031EB90, 0x0031EB90, 0x003238E0);  // lock
GUEST_DECLARE2(func_0031EBB0, 0x0031EBB0, 0x00323900);  // gauge gain
GUEST_DECLARE2(func_0031ECF0, 0x0031ECF0, 0x00323A40);  // gauge
GUEST_DECLARE2(func_0031ED00, 0x0031ED00, 0x00323A50);  // set the gauge
GUEST_DECLARE_EU(func_0031ED90);                        // life addition
GUEST_DECLARE_JP(func_00323B40);                        // life addition to the round's maximum
GUEST_DECLARE_JP(func_00323AE0);                        // life fraction
GUEST_DECLARE2(func_0031EDC0, 0x0031EDC0, 0x00323B90);  // life
GUEST_DECLARE2(func_0031EDD0, 0x0031EDD0, 0x00323BA0);  // set the life
GUEST_DECLARE2(func_0031EDE0, 0x0031EDE0, 0x00323BB0);  // round reset

}  // namespace guest
