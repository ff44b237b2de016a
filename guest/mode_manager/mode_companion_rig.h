// A chain's rig of nodes bound to records and the node list under it. The sprite control's chains
// run them; the header stands with the mode manager, whose sprite transform tables hold a rig in
// each entry and take it down, so that both read one set of fields.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

namespace ChainNodeList {
constexpr Field<u32, 0> nodes;
constexpr Field<u16, 4> count;
constexpr Field<u32, 8> vtable;
constexpr DataAddr vt_list = 0x004D08B8;
}  // namespace ChainNodeList
namespace ChainRig {
constexpr Field<u32, 12> owner;
constexpr Field<u32, 16> records;
constexpr u32 root_offset = 32;
constexpr DataAddr vt_rig = 0x004D08C8;
constexpr u32 size = 48;
}  // namespace ChainRig

}  // namespace guest
