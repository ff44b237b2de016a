// The set-up and release procedure the factory classes share: the part list reset, each part reset
// with its id and appended right after, in the member's order; the release of the listed parts
// through their slot +76 and the list cleared. Also the placement steps some set-ups add.
#pragma once
#include "guest/common_object_core/common_object_core.h"
#include "guest/factory_methods_a/factory_methods_a.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE_EU(func_001B5750);  // part list reset: parent word and flags, not the count
GUEST_DECLARE_EU(func_001B56D0);  // part list clear
GUEST_DECLARE_EU(func_001EAC90);  // CommonPart reset with its id
GUEST_DECLARE_EU(func_001ED2A0);  // common base reset
GUEST_DECLARE_EU(func_001EBB90);  // NodeDrawable reset with its id and a float
GUEST_DECLARE_EU(func_0013E630);  // Vector4 from four floats
GUEST_DECLARE_EU(func_001811E0);  // axis record set
GUEST_DECLARE_EU(func_002AD200);  // cross product
GUEST_DECLARE_EU(func_002AD410);  // normalise xyz in place
GUEST_DECLARE_EU(func_00222680);  // particle field set-up with a fifth float

// The kinds of part a set-up resets, by where each keeps its id.
enum FactoryPartKind : u8 {
    factory_common,     // CommonPart: func_001EAC90 stores the id at +1336
    factory_common_ext, // CommonPartExt: id at +1512, then the base reset
    factory_base_1472,  // the 1472-byte common-base part: id at +1412, then the base reset
};
struct FactorySetupPart {
    u16 offset;
    FactoryPartKind kind;
    u8 id;
};

// Virtual slots of a part's table (at part + 8) and of the object's own (at +144).
constexpr u32 factory_part_vtable = 8;
constexpr u32 factory_slot_release = 76, factory_slot_phase = 328, factory_slot_placement = 336;
constexpr u32 factory_slot_length = 128;

// One part reset with its id and appended.
void factory_part_setup(GuestContext* ctx, u32 object, FactorySetupPart part, u32 ra);
// The list reset, then every part of the row in order.
void factory_setup(GuestContext* ctx, u32 object, const FactorySetupPart* parts, u32 count, u32 ra);
// Slot +76 of each listed part in order, then the list cleared.
void factory_release(GuestContext* ctx, u32 object, const u16* offsets, u32 count, u32 ra);
template <u32 N>
KV_INLINE void factory_setup(GuestContext* ctx, u32 object, const FactorySetupPart (&parts)[N], u32 ra) {
    factory_setup(ctx, object, parts, N, ra);
}
template <u32 N>
KV_INLINE void factory_release(GuestContext* ctx, u32 object, const u16 (&offsets)[N], u32 ra) {
    factory_release(ctx, object, offsets, N, ra);
}
// A NodeDrawable-layout part reset with its id (and -1.0) and appended.
void factory_drawable_setup(GuestContext* ctx, u32 object, u32 offset, u32 id, u32 ra);
// The axis record of a NodeDrawable-layout part written in place: flag, direction, and the
// direction's normalised cross product with the reference.
void factory_drawable_axis(GuestContext* ctx, u32 part, u32 flag_at, u32 direction_at, u32 axis_at, const f32 d[3],
                           const f32 r[3], u32 ra);
// A particle field member set up from a rectangle and five floats, then appended.
void factory_particle_field(GuestContext* ctx, u32 object, u32 count, const f32 rect[4], const f32 floats[5], u32 ra);

// The point (0, 0, 0, 1.0) at v.
KV_INLINE void factory_origin(GuestContext* ctx, u32 v) {
    st_f(ctx, v, 0.0f);
    st_f(ctx, v + 4, 0.0f);
    st_f(ctx, v + 8, 0.0f);
    st_f(ctx, v + 12, 1.0f);
}

}  // namespace guest
