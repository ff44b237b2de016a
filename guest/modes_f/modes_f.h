// Game-mode classes F: further special-move modes of the fighters with their records.
#pragma once
#include "guest/modes_e/modes_e.h"
#include "runtime/guest.h"

namespace guest {

// One shot of the barrage mode: a factory object the fighter creates, placed by a matrix, with a
// slot from the fighter's pool. 144 bytes.
namespace BarrageShot {
constexpr Field<u8, 0> active;
constexpr Field<u32, 4> fighter;
constexpr Field<u32, 8> object;  // class table at +144
constexpr u32 placement = 16;    // Matrix4
constexpr u32 position = 80;     // Vector4
constexpr Field<u32, 96> slot;   // ModeSlot
constexpr Field<f32, 100> distance;
constexpr Field<f32, 104> speed;
constexpr Field<u8, 108> contact;
constexpr Field<u32, 112> contact_time;
constexpr Field<s32, 116> hit_sound_at;
constexpr Field<s32, 120> hit_sound;
constexpr Field<s32, 124> stage_sound_at;
constexpr Field<s32, 128> stage_sound;
constexpr Field<u16, 132> stage_kind;
constexpr Field<u16, 134> second_kind;
constexpr Field<u16, 136> kind;
constexpr u32 size = 144;
}  // namespace BarrageShot

// Fighter fields the modes use.
namespace ModesFFighter {
constexpr u32 vtable_offset = 12, slot_create = 384;
constexpr u32 manager = 128;  // its ModeManager part, class table at its +276
constexpr Field<u32, 1040> world;  // its world Matrix4
}  // namespace ModesFFighter

GUEST_DECLARE_EU(func_00347420);  // BarrageShot constructor
GUEST_DECLARE_EU(func_00346270);  // BarrageShot set-up
GUEST_DECLARE_EU(func_00345F20);  // BarrageShot spawn
GUEST_DECLARE_EU(func_00346B20);  // the barrage mode's single launch

}  // namespace guest
