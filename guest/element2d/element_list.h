// ElementList: the element library's list of 2D elements with a draw entry and an opacity,
// the fields used while the library is being built.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace ElementList {
constexpr Field<u32, 0x000> elements;  // PointerArray
constexpr Field<u32, 0x100> root;      // the RootObject
constexpr Field<u16, 0x108> count;
constexpr Field<f32, 0x10C> opacity;
constexpr Field<u32, 0x110> items;
constexpr Field<u32, 0x114> vtable;
}  // namespace ElementList

}  // namespace guest
