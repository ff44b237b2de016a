// LayeredModel: a model element over an ElementList with its own transform node and three
// MaterialGroups, into which it sorts its materials by blend class. The layout's package
// builders construct it inline, and its destructor and the groups' constructor are the
// layout's; its other methods are this folder's.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// One render group of a LayeredModel: a VertexStream with its materials and its own test and
// blend states.
namespace MaterialGroup {
constexpr Field<u32, 144> vtable;
constexpr u32 tint = 224;  // four floats of its render member, (1, 1, 1, 1) when built
constexpr Field<u16, 416> capacity;
constexpr Field<u16, 418> count;
constexpr Field<u32, 420> materials;
constexpr u32 test = 432;   // TestStatePacket, vtable pointer at +440
constexpr u32 blend = 480;  // BlendStatePacket, vtable pointer at +488
constexpr Field<u16, 576> flags;
constexpr Field<u8, 578> hidden;
constexpr u32 size = 592;
inline constexpr DataAddr vt_group = 0x004CD380;
}  // namespace MaterialGroup

// The ElementList part's word +256 (ElementList::root) points to the RootObject at +2236.
namespace LayeredModel {
constexpr Field<u32, 276> vtable;
constexpr u32 node = 288;
constexpr Field<u32, 432> node_vtable;
constexpr u32 groups = 448;  // three MaterialGroups, 592 bytes apart
constexpr u32 group_count = 3;
constexpr u32 group(u32 k) { return groups + MaterialGroup::size * k; }
constexpr Field<u32, 2224> owner;
constexpr Field<u32, 2228> parent;
constexpr Field<u16, 2232> flag_override;
constexpr Field<u8, 2234> mark;
constexpr u32 root = 2236;
constexpr u32 size = 2272;
inline constexpr DataAddr vt_model = 0x004CD2E0;
inline constexpr DataAddr vt_node = 0x004CD328;
inline constexpr DataAddr vt_root = 0x004CD35C;
// Slots of the vtable at +276. slot_attach starts ($a1 argument, $a2 parent node), slot_detach
// stops, slot_ready answers 0 while busy, slot_visible takes the hide flag.
constexpr u32 slot_delete = 8, slot_attach = 20, slot_detach = 24, slot_ready = 28, slot_texture = 32, slot_f44 = 44,
              slot_f48 = 48, slot_flags = 52, slot_colour = 64, slot_build = 100, slot_visible = 108, slot_opacity = 112,
              slot_copy = 120;
}  // namespace LayeredModel

KV_INLINE u32 layered_group(u32 model, u32 g) { return model + LayeredModel::group(g); }

}  // namespace guest
