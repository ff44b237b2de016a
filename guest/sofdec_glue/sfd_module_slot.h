// The nine module slots of an SFD handle (at handle +7976, 68 bytes each), as far as the SFD
// core reads them.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace SfdModuleSlot {
constexpr u32 size_of = 68;
constexpr Field<u32, 0x00> flag_a;
constexpr Field<u32, 0x04> flag_b;
constexpr Field<u32, 0x08> work;        // the module's own record
constexpr Field<u32, 0x0C> descriptor;  // its function table; 0: no module
constexpr Field<s32, 0x10> input;       // stream record indexes, 8 for none
constexpr Field<s32, 0x14> output0;
constexpr Field<s32, 0x18> output1;
constexpr Field<s32, 0x1C> output2;
constexpr Field<s32, 0x20> end_position;
}  // namespace SfdModuleSlot

}  // namespace guest
