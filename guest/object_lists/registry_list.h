// The registry lists through which the record-built scenes create and release their effects
// (the fields the record-built objects use; the area of the scene object lists owns the record).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace RegistryList {
constexpr Field<u32, 12> vtable;
constexpr Field<u16, 68> count;
constexpr u32 size = 72;
}  // namespace RegistryList

}  // namespace guest
