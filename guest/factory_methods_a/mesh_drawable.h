// The layout library's mesh drawable: a root object with a vertex stream, blend and test packets
// and an array of mesh parts, each gathering every record of a model into one drawable list.
#pragma once
#include "guest/engine/engine.h"
#include "runtime/guest.h"

namespace guest {

namespace MeshDrawable {
constexpr Field<u32, 0> state;
constexpr Field<u32, 4> layer_kind;
constexpr Field<u8, 8> skip;
constexpr Field<u32, 12> stamp;
constexpr u32 root_vtable = 16;
constexpr u32 stream = 32, stream_vtable = 144;  // the VertexStream part; its vptr at +176
constexpr u32 vector = 256;
constexpr Field<s32, 448> part_count;
constexpr Field<u32, 452> parts;
constexpr u32 blend = 464, test = 560, packet_vtable = 8;
constexpr Field<u32, 608> parent;
constexpr Field<u32, 612> holder;
constexpr u32 size = 624;
}  // namespace MeshDrawable

namespace MeshPart {
constexpr Field<u32, 0> vtable;
constexpr Field<u32, 32> colour_link;
constexpr Field<u16, 48> record_count;
constexpr Field<u32, 52> records;
constexpr Field<u8, 56> hidden;
constexpr Field<u32, 60> attached;
constexpr u32 colour = 64;
constexpr Field<u32, 80> colour_word80;
constexpr Field<u32, 96> colour_word96;
constexpr u32 size = 128;
constexpr u32 vt = 0x004D1AD0;
constexpr u32 record_size = 28;  // ModelPartRecord
}  // namespace MeshPart

GUEST_DECLARE_EU(func_001EF450);  // part builder
GUEST_DECLARE_EU(func_001EF080);  // part alpha
GUEST_DECLARE_EU(func_001EF0C0);  // part hidden
GUEST_DECLARE_EU(func_001EF0E0);  // part colour word
GUEST_DECLARE_EU(func_001EF100);  // part broadcast word
GUEST_DECLARE_EU(func_001EF130);  // part attached object
GUEST_DECLARE_EU(func_001EEFA0);  // vector
GUEST_DECLARE_EU(func_001EF210);  // attach
GUEST_DECLARE_EU(func_001EF170);  // detach
GUEST_DECLARE_EU(func_001EF380);  // release the parts
GUEST_DECLARE_EU(func_001EEFB0);  // broadcast
GUEST_DECLARE_EU(func_001EF580);  // MeshPart constructor
GUEST_DECLARE_EU(func_001EF3D0);  // MeshPart destructor
GUEST_DECLARE_EU(func_001EF630);  // gather a model's records
GUEST_DECLARE_EU(func_001EF8A0);  // empty a part
GUEST_DECLARE_EU(func_001EF5D0);  // draw a part

}  // namespace guest
