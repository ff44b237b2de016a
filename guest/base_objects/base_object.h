// BaseObject: the small polymorphic base of the owners' assistant objects (loaders, resource
// holders, the select's pieces): 28 bytes, its class table at +8.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

namespace BaseObject {
constexpr Field<u32, 0> word;
constexpr Field<u32, 8> vtable;
constexpr u32 size_of = 28;
constexpr u32 vt_part = 0x004DE600, vt = 0x004DE5E0;
}  // namespace BaseObject

// The BaseObject's two levels of a destructor, as every class built on it ends: each stores its
// table at +8 and calls that table's slot +12. No description gives their Japanese places, so
// the Japanese release ends at the first through the fatal dump.
KV_INLINE void base_object_levels_destroy(GuestContext* ctx, u32 o, u32 ra) {
    BaseObject::vtable.set(ctx, o, eu_data(ctx, BaseObject::vt, "the BaseObject class table"));
    vcall(ctx, o, BaseObject::vtable.offset, 12, ra);
    BaseObject::vtable.set(ctx, o, eu_data(ctx, BaseObject::vt_part, "the BaseObject base class table"));
    vcall(ctx, o, BaseObject::vtable.offset, 12, ra);
}

}  // namespace guest
