// Drawable object classes: the drawable base and the classes built on it. The folder's records
// and the functions of other areas its files call (European addresses only).
#pragma once
#include "guest/drawables/drawable_base.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE_EU(func_00141AA0);  // RootObject constructor
GUEST_DECLARE_EU(func_002A2950);  // DrawRecord constructor
GUEST_DECLARE_EU(func_002B1080);  // BlendStatePacket constructor
GUEST_DECLARE_EU(func_002B1430);  // TestStatePacket constructor
GUEST_DECLARE_EU(func_002B2810);  // ColourMember constructor
GUEST_DECLARE_EU(func_002B7B40);  // RenderNode constructor

}  // namespace guest

namespace guest {

GUEST_DECLARE(func_001004B0);  // game heap release

// The objects the package builders create for a layout owner: owner word +0, vtable +4.
namespace PackageObject {
constexpr Field<u32, 0> owner;
constexpr Field<u32, 4> vtable;
constexpr u32 size_of = 8;
constexpr u32 vt = 0x004CA270;
constexpr u32 slot_delete = 8, slot_attach = 12, slot_release = 16, slot_service = 20, slot_apply = 24,
              slot_detach = 28, slot_hold = 32, slot_ready = 36;
}  // namespace PackageObject

// Deleting destructors free only when the low halfword of the flags is positive.
KV_INLINE bool drawables_frees(u32 flags) { return (s16)(flags & 0xFFFF) > 0; }
// One level of a package object's destruction: its vtable back, then its release slot.
KV_INLINE void package_object_release_level(GuestContext* ctx, u32 object, u32 table, u32 self) {
    PackageObject::vtable.set(ctx, object, table);
    call_ptr(ctx, ld<u32>(ctx, table + PackageObject::slot_release), self, object);
}

}  // namespace guest
