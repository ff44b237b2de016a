// VertexStream: up to five vertex streams and the GIF tag that sends them.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace VertexStream {
constexpr Field<u32, 0x00> vtable;
constexpr Field<u32, 0x04> owned;
constexpr u32 streams = 0x08;     // five pointers
constexpr Field<u16, 0x1C> vertex_count;
constexpr u32 unit_counts = 0x1E;  // five u16
constexpr u32 units_per_element = 0x28;  // five u8
constexpr u32 gif_tag = 0x30;
// The same words as fields.
constexpr Field<u32, 0x08> stream0;
constexpr Field<u32, 0x0C> stream1;
constexpr Field<u32, 0x10> stream2;
constexpr Field<u32, 0x14> stream3;
constexpr Field<u32, 0x18> stream4;
constexpr Field<u8, 0x28> units0;  // units per element of streams 0-3
constexpr Field<u8, 0x29> units1;
constexpr Field<u8, 0x2A> units2;
constexpr Field<u8, 0x2B> units3;
constexpr Field<u64, 0x30> gif_tag_bits;  // NLOOP bits 0-14, PRIM bits 47-57
constexpr Field<u32, 0x34> gif_tag_high;
constexpr Field<u64, 0x38> gif_regs;
}  // namespace VertexStream

}  // namespace guest
