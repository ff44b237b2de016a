// MeshItem: the engine base of every VU1-drawn mesh object, a VertexStream followed by its
// ChainLink part and its Vu1ProgramCall (the fields the render-state mesh classes use).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace MeshItem {
constexpr u32 size_of = 112;
constexpr u32 link = 0x40;  // the ChainLink part: vtable, then the next item's +64
constexpr Field<u32, 0x40> link_table;
constexpr Field<u32, 0x44> next;
constexpr Field<u32, 0x48> program_a;  // Vu1ProgramCall: first program
constexpr Field<u32, 0x4C> program_b;  // mesh program, also its image's load address
constexpr Field<s32, 0x50> batch_size;
constexpr Field<u32, 0x54> image_address;
constexpr Field<u32, 0x58> image_size;
constexpr u32 program_call = 0x60;  // MSCAL A, MSCAL common, MSCAL B, NOP
}  // namespace MeshItem

}  // namespace guest
