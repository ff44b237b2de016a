// StaticModelElement: a model without a skeleton shown in a scene: an ElementList of its
// materials, a VertexStream node with the list's draw object, and a RootObject draw entry;
// BillboardModelElement, the one that turns toward the viewpoint.
#pragma once
#include "guest/engine/engine.h"
#include "guest/release_layout.h"

namespace guest {

namespace StaticModelElement {
constexpr Field<u32, 0x00> list;    // the ElementList part
constexpr Field<u32, 0x04> stream;  // the VertexStream part (a Node)
constexpr Field<u32, 0x08> parent;  // the node's parent while in a scene
constexpr Field<u32, 0x0C> vtable;
constexpr u32 root_offset = 16, list_offset = 48, stream_offset = 336;
constexpr u32 stream_vtable = 144, stream_adjust = 416;  // in the VertexStream part
constexpr u32 size = 768;
constexpr u32 slot_before_destroy = 20, slot_built = 36;
inline constexpr DataAddr vt_static = 0x004C9330;
inline constexpr DataAddr vt_static_root = 0x004C935C;
inline constexpr DataAddr vt_static_list = 0x004C9380;
inline constexpr DataAddr vt_static_stream = 0x004C93C8;
// The constructor and destructor (func_00150D60, func_00150E60) as the code addresses that array
// builds and teardowns are handed, in the selected release.
KV_INLINE u32 ctor_address() { return rel(0x00150D60u, 0x001518B0u); }
KV_INLINE u32 dtor_address() { return rel(0x00150E60u, 0x001519B0u); }
}  // namespace StaticModelElement

// BillboardModelElement: a StaticModelElement (its words +0 to +15) with an extra matrix at +16
// and its virtual bases further on.
namespace BillboardModelElement {
constexpr u32 matrix = 16;
constexpr u32 root_offset = 80, list_offset = 112, stream_offset = 400;
constexpr u32 size = 832;
inline constexpr DataAddr vt_billboard = 0x004C9270;
inline constexpr DataAddr vt_billboard_root = 0x004C92A0;
inline constexpr DataAddr vt_billboard_list = 0x004C92C4;
inline constexpr DataAddr vt_billboard_stream = 0x004C930C;
}  // namespace BillboardModelElement

}  // namespace guest
