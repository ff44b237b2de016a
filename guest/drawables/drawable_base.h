// The common base of the drawable object classes: a RenderStateObject (a BlendStatePacket, a
// TestStatePacket and a RootObject part, whose fields are its own), a RenderNode that hangs in
// the scene's node tree, the DrawRecord it binds and a ColourMember, with five vtable pointers;
// 624 bytes, subclasses add their fields from +624.
#pragma once
#include "guest/common_object_core/object_protocol.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

namespace DrawableBase {
constexpr u32 render_node = 176;  // RenderNode part
constexpr u32 draw_record = 496;  // DrawRecord part
constexpr u32 colour = 544;       // ColourMember
constexpr Field<u32, 316> node_flags;
constexpr Field<u32, 320> node_vtable;
constexpr Field<u32, 496> record_vtable;
constexpr Field<u32, 608> group;
constexpr Field<u32, 612> parent;
constexpr Field<u32, 616> bound_record;
constexpr Field<u32, 620> colour_record;
constexpr u32 size = 624;
// The five vtable pointers' offsets and the base's final vtables.
constexpr u32 vtable_offsets[5] = {8, 104, 160, 320, 496};
constexpr DataAddr vt[5] = {0x004D12E0, 0x004D12F4, 0x004D1308, 0x004D1348, 0x004D1368};
// Virtual slots through +8.
constexpr u32 slot_delete = 8, slot_release = 76, slot_set_texture = 84, slot_attach = 88, slot_detach = 92,
              slot_step = 96;
// Through +160 (the RenderStateObject's root part): its ready query and flag.
constexpr u32 slot_root_ready = 24, slot_root_flag = 28;
}  // namespace DrawableBase

GUEST_DECLARE2(func_00303970, 0x00303970, 0x00308830);  // constructor
// The constructor's steps, for the subclass constructors that carry them in place.
void drawable_base_build(GuestContext* ctx, u32 object, u32 self);

// Stores a class's five vtables at the drawable's five vtable offsets.
KV_INLINE void drawable_store_vtables(GuestContext* ctx, u32 object, const u32 (&tables)[5]) {
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx, object + DrawableBase::vtable_offsets[i], tables[i]);  // no poll: five words
}
KV_INLINE void drawable_store_vtables(GuestContext* ctx, u32 object, const DataAddr (&tables)[5]) {
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx, object + DrawableBase::vtable_offsets[i], tables[i]);  // no poll: five words
}

}  // namespace guest
