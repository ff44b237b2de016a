// ElementList and its material records (the fields the layered model and the material groups
// use; the 2D element library owns the records).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace ElementList {
constexpr Field<u32, 256> root;
constexpr Field<u16, 264> count;
constexpr Field<u32, 272> elements;
constexpr Field<u32, 276> vtable;
}  // namespace ElementList

namespace MaterialRecord {
constexpr Field<u32, 0> vtable;  // slot +24 draws the record
constexpr Field<u16, 48> flags;
constexpr Field<u16, 50> id;
constexpr u32 blend = 144;  // BlendStatePacket, vtable pointer at +152
constexpr u32 test = 240;   // TestStatePacket, vtable pointer at +248
}  // namespace MaterialRecord

}  // namespace guest
