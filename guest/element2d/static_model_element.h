// StaticModelElement: a model without a skeleton shown in a scene: an ElementList of its
// materials, a VertexStream node with the list's draw object, and a RootObject draw entry;
// BillboardModelElement, the one that turns toward the viewpoint.
#pragma once
#include "guest/element2d/element_list.h"
#include "guest/engine/engine.h"
#include "guest/release_layout.h"
#include "guest/root_object/root_object.h"

namespace guest {

namespace StaticModelElement {
constexpr Field<u32, 0x00> list;    // the ElementList part
constexpr Field<u32, 0x04> stream;  // the VertexStream part (a Node)
constexpr Field<u32, 0x08> parent;  // the node's parent while in a scene
constexpr Field<u32, 0x0C> vtable;
constexpr u32 root_offset = 16, list_offset = 48, stream_offset = 336;
constexpr u32 stream_vtable = 144, stream_adjust = 416;  // in the VertexStream part
constexpr u32 size = 768;
// Slots of the table at +12; slot_colour takes a 16-byte colour (the model build passes white).
constexpr u32 slot_delete = 8, slot_build = 12, slot_copy = 16, slot_before_destroy = 20, slot_attach = 24, slot_detach = 28,
              slot_colour = 36;
inline constexpr DataAddr vt_static = 0x004C9330;
inline constexpr DataAddr vt_static_root = 0x004C935C;
inline constexpr DataAddr vt_static_list = 0x004C9380;
inline constexpr DataAddr vt_static_stream = 0x004C93C8;
// The constructor and destructor (func_00150D60, func_00150E60) as the code addresses that array
// builds and teardowns are handed, in the selected release.
KV_INLINE u32 ctor_address() { return rel(0x00150D60u, 0x001518B0u); }
KV_INLINE u32 dtor_address() { return rel(0x00150E60u, 0x001519B0u); }
}  // namespace StaticModelElement

// The element's own tables back in its three virtual bases, with their displacement words, as
// its destructor begins and as the destructors of the classes built on it reach its level.
KV_INLINE void static_model_element_level(GuestContext* ctx, u32 obj) {
    StaticModelElement::vtable.set(ctx, obj, StaticModelElement::vt_static);
    u32 list = StaticModelElement::list.get(ctx, obj), stream = StaticModelElement::stream.get(ctx, obj);
    ElementList::vtable.set(ctx, list, StaticModelElement::vt_static_list);
    u32 root = ElementList::root.get(ctx, list);
    RootObject::vtable.set(ctx, root, StaticModelElement::vt_static_root);
    st<u32>(ctx, stream + StaticModelElement::stream_vtable, StaticModelElement::vt_static_stream);
    RootObject::adjust.set(ctx, root, (s32)(obj + StaticModelElement::root_offset - root));
    st<s32>(ctx, list + ElementList::root_offset, (s32)(obj + StaticModelElement::list_offset - list));
    st<s32>(ctx, stream + StaticModelElement::stream_adjust, (s32)(obj + StaticModelElement::stream_offset - stream));
}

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
