// FlatSpritePacket: the engine's StatePacket subclass that draws one filled rectangle (the
// fields the render-state classes use).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace FlatSpritePacket {
constexpr Field<u32, 0x08> table;
constexpr Field<s32, 0x40> x;  // the rectangle
constexpr Field<s32, 0x44> y;
constexpr Field<s32, 0x48> width;
constexpr Field<s32, 0x4C> height;
}  // namespace FlatSpritePacket

}  // namespace guest
