// StripPacket and TexturedStripPacket: the engine's packets of one Gouraud triangle strip, as
// far as the strip elements fill them (their float staging records).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace StripPacket {
constexpr Field<u32, 0x2C> staging;  // n records of 32 bytes {x, y, z, 0, r, g, b, a}
constexpr u32 size = 52;
constexpr u32 record = 32;
constexpr u32 slot_delete = 8, slot_changed = 12, slot_draw = 16, slot_set_prim = 48, slot_clear_prim = 52;
}  // namespace StripPacket

namespace TexturedStripPacket {
constexpr Field<u32, 0x2C> texture_regs;  // the texture register object, 0 = none
constexpr Field<u32, 0x30> staging;       // n records of 48 bytes {x, y, z, 0, r, g, b, a, s, t, 1, 1}
constexpr u32 size = 56;
constexpr u32 record = 48;
}  // namespace TexturedStripPacket

}  // namespace guest
