// RenderMember: the scene updaters' 624-byte drawable over the render-state area's
// RenderNodeDrawable, the fields its own level adds as the character model builds it.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace RenderMember {
constexpr Field<u8, 0x250> byte592;
constexpr Field<u32, 0x254> owner;
constexpr Field<u32, 0x258> word600;
constexpr Field<u32, 0x25C> entries;
constexpr Field<u16, 0x260> half608;
constexpr Field<u16, 0x262> entry_count;
constexpr u32 size_of = 624;
}  // namespace RenderMember

}  // namespace guest
