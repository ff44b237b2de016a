// An attack volume (768 bytes): a HitVolume, its AttackInfo at +640, the model element it follows
// and its binding. A Fighter's own slots and the slot pool's share the layout.
#pragma once
#include "runtime/guest.h"

namespace guest {

// What a hit by an attack volume does (116 bytes): at +640 of a ModeSlot, +8 of a HitRecord, and
// as the attacker's data describes a hit.
namespace AttackInfo {
constexpr Field<f32, 0> damage;
constexpr Field<u8, 4> revival_mark;
constexpr Field<u8, 5> chip;
constexpr Field<u8, 6> guard_high;
constexpr Field<u8, 7> unblockable;
constexpr Field<f32, 8> stun;                 // -1.0 by default
constexpr u32 slide = 12;                      // Float2 (0.0, 1.0): strength, time
constexpr Field<f32, 12> slide_strength;
constexpr Field<f32, 16> slide_time;
constexpr u32 set1_floats = 20;                // Float3 (0.0, 0.0, 1.0)
constexpr u32 set2_floats = 32;                // Float3 and its code
constexpr Field<f32, 32> set2_x;
constexpr Field<f32, 36> set2_y;
constexpr Field<f32, 40> set2_z;
constexpr Field<u16, 44> set2_code;
constexpr u32 effect_pairs = 48;               // four Float2
constexpr Field<u16, 80> set1_code;
constexpr Field<u8, 82> sound_positional;
constexpr Field<u16, 84> sound;
constexpr u32 effect_words = 88;               // KeyedVector
constexpr Field<u16, 90> effect_kind;
constexpr u32 effect_position = 96;
constexpr Field<s16, 108> kind;                // -1 by default
constexpr Field<u16, 110> mode_code;
constexpr Field<f32, 112> value112;            // 5.0 by default
constexpr u32 size = 116;
}  // namespace AttackInfo

namespace ModeSlot {
constexpr Field<u32, 0> running;
constexpr Field<f32, 16> value;
constexpr Field<u8, 528> in_use;
constexpr Field<u8, 529> marked;
constexpr u32 point = 544;
constexpr Field<u32, 624> vtable;
constexpr u32 info = 640;
constexpr Field<u16, 756> element;  // 0xFFFF from the constructor
constexpr Field<u16, 758> binding;
constexpr Field<u8, 760> destroyed;
constexpr u32 size = 768;
constexpr u32 vt_slot = 0x004DE4E0;
constexpr u32 fallback = 0x0053BB40;        // shared by every owner once its pool is full
constexpr u32 fallback_built = 0x00500330;  // gp-29760
}  // namespace ModeSlot

}  // namespace guest
