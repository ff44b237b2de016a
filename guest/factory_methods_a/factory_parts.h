// The set-up and release procedure the factory classes share: the part list reset, each part reset
// with its id and appended right after, in the member's order; the release of the listed parts
// through their slot +76 and the list cleared. Also the placement steps some set-ups add.
#pragma once
#include "guest/common_object_core/common_object_core.h"
#include "guest/factory_methods_a/factory_methods_a.h"
#include "guest/sdk_kernel/sdk_kernel.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE2(func_001B5750, 0x001B5750, 0x001B6B80);  // part list reset: parent word and flags, not the count
GUEST_DECLARE2(func_001B50F0, 0x001B50F0, 0x001B6520);  // part list append
GUEST_DECLARE_EU(func_001B56D0);  // part list clear
GUEST_DECLARE2(func_001EAC90, 0x001EAC90, 0x001ECAD0);  // CommonPart reset with its id
GUEST_DECLARE2(func_001ED2A0, 0x001ED2A0, 0x001EF0E0);  // common base reset
GUEST_DECLARE_EU(func_001EBB90);  // NodeDrawable reset with its id and a float
GUEST_DECLARE2(func_0013E630, 0x0013E630, 0x0013E810);  // Vector4 from four floats
GUEST_DECLARE_EU(func_001811E0);  // axis record set
GUEST_DECLARE2(func_002AD200, 0x002AD200, 0x002B0150);  // cross product
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise xyz in place
GUEST_DECLARE_EU(func_00222680);  // particle field set-up with a fifth float
GUEST_DECLARE_EU(func_001B55D0);  // every listed part's slot +80 with a value
GUEST_DECLARE_EU(func_001B5170);  // every listed part's slot +96 with the time step
GUEST_DECLARE_EU(func_001B53B0);  // FactoryObject attach
GUEST_DECLARE2(func_00152A10, 0x00152A10, 0x00153560);  // a value to every element of a list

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

// A placement: a translation, or a rotation about one axis by the float at a guest address.
// (placement_s scales by x, y, z.)
enum PlacementKind : u8 { placement_t, placement_rx, placement_ry, placement_rz, placement_s };
struct Placement {
    PlacementKind kind;
    f32 x, y, z;
    u32 angle;
};
KV_INLINE Placement placements_t(f32 x, f32 y, f32 z) { return {placement_t, x, y, z, 0}; }
KV_INLINE Placement placements_r(PlacementKind kind, u32 angle) { return {kind, 0, 0, 0, angle}; }
KV_INLINE Placement placements_s(f32 x, f32 y, f32 z) { return {placement_s, x, y, z, 0}; }
// The placement matrix at m from the static identity; `scratch` is 16 bytes for a translation.
void placements_matrix(GuestContext* ctx, u32 m, u32 scratch, const Placement& p, u32 ra);
// The matrix copied and handed to the part's slot +336.
void placements_local(GuestContext* ctx, u32 part, const Placement& p, u32 ra);
// The matrix stored into the extended part's own matrix (+1408), no call.
void placements_second(GuestContext* ctx, u32 part, const Placement& p, u32 ra);
// The matrix built, copied, and the copy handed to the part's slot `slot` (+336, or a drawable's +208).
void placements_to_slot(GuestContext* ctx, u32 part, u32 slot, const Placement& p, u32 ra);
// The matrix built, copied, and the copy stored at `matrix` (a part's own matrix), no call.
void placements_store(GuestContext* ctx, u32 matrix, const Placement& p, u32 ra);
// Two placements, each built and copied (the right one first), multiplied left by right into a
// fresh identity at q.
void placements_product_at(GuestContext* ctx, u32 q, const Placement& left, const Placement& right, u32 ra);
// That product handed to the part's slot +336.
void placements_product(GuestContext* ctx, u32 part, const Placement& left, const Placement& right, u32 ra);
// An orientation written in place: the flag byte 1, the direction a, and the normalised cross
// product of a and b through a stack vector; a and b are guest addresses.
void factory_orient_inline(GuestContext* ctx, u32 part, u32 flag_at, u32 direction_at, u32 normal_at, u32 a, u32 b, u32 ra);
// The same from two constant vectors (w = 1.0) built on the stack.
void factory_orient_const(GuestContext* ctx, u32 part, u32 flag_at, u32 direction_at, u32 normal_at, const f32 a[3],
                          const f32 b[3], u32 ra);
// The axis record through the extended base's setter: flag 1, direction d, reference r.
void placements_axis(GuestContext* ctx, u32 part, const f32 d[3], const f32 r[3], u32 ra);

// The guest program's small-data floats (the angles) by their offset below $gp, which is the
// same in both releases.
KV_INLINE u32 factory_gp_less(u32 n) { return sdk_gp - n; }

constexpr u32 factory_slot_broadcast = 80, factory_slot_step = 96, factory_slot_colour = 348;

// A part's colour slot: the offset of the part in the object and the slot of its table.
struct ColourTarget {
    u16 offset;
    u16 slot;
};
// The colour setter: (0, 0, 0, 1.0) on the stack overwritten by the 16 bytes at `from`, handed to
// every target in order; nothing is kept in the object.
void factory_colour_copy(GuestContext* ctx, u32 object, u32 from, const ColourTarget* to, u32 n, u32 ra);
// One colour built on the stack and handed to every target in order.
void factory_colour_parts(GuestContext* ctx, u32 object, const f32 rgba[4], const ColourTarget* to, u32 n, u32 ra);
template <u32 N>
KV_INLINE void factory_colour_copy(GuestContext* ctx, u32 object, u32 from, const ColourTarget (&to)[N], u32 ra) {
    factory_colour_copy(ctx, object, from, to, N, ra);
}
template <u32 N>
KV_INLINE void factory_colour_parts(GuestContext* ctx, u32 object, const f32 rgba[4], const ColourTarget (&to)[N], u32 ra) {
    factory_colour_parts(ctx, object, rgba, to, N, ra);
}
// The part broadcast: the value to every listed part, then `flag` to the element list at
// object + list (0: none).
void factory_broadcast(GuestContext* ctx, u32 object, u32 value, u32 list, u32 flag, u32 ra);
// The step: every listed part's slot +96 with the time step; 1 once all have finished.
u32 factory_step_parts(GuestContext* ctx, u32 object, f32 dt, u32 ra);
// The four arguments an attach method received, read at its entry (its own calls change them).
struct AttachArgs {
    u32 object, parent, owner, matrix;
};
KV_INLINE AttachArgs factory_attach_args(GuestContext* ctx) { return {arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx)}; }
// The attach: those arguments passed on unchanged.
void factory_attach(GuestContext* ctx, const AttachArgs& a, u32 ra);

// Four emitters at +352 + 672 * i set up from one rectangle of words and one colour, all before
// any is listed; then listed in order.
void factory_four_emitters(GuestContext* ctx, u32 object, const u32 rect[4], const f32 colour[4], const f32 floats[3], u32 ra);
// The sparks emitter at object + at from its texture rectangle, then listed.
void factory_sparks(GuestContext* ctx, u32 object, u32 at, u32 count, u32 ra);
// The emitter values by parameter: 13 and 12 copy the float at $a2 to +1020 and +996, 1 stops
// the emitter (+988); the attach puts 1.0 and `last` back before attaching.
void factory_emitter_values(GuestContext* ctx);
void factory_emitter_attach(GuestContext* ctx, f32 last, u32 ra);

// A half-size common part at +384 with its id, marked, and the glow emitter at +1792.
void factory_half_part_glow(GuestContext* ctx, u32 id, u32 ra);

// A piece of five drawables (near +352 and +5696, far +1616 and +6960, tip +2880) stretched to x:
// below `knee` the near ones scale along z to x / knee; beyond it the far ones scale by
// (x - knee) / far_div and start at knee + far_rate times that; the tip stands at x - tip_back.
struct Stretch {
    f32 knee, far_div, far_rate, tip_back;
};
void factory_stretch(GuestContext* ctx, u32 object, f32 x, const Stretch& s, u32 ra);

// The point (0, 0, 0, 1.0) at v.
KV_INLINE void factory_origin(GuestContext* ctx, u32 v) {
    st_f(ctx, v, 0.0f);
    st_f(ctx, v + 4, 0.0f);
    st_f(ctx, v + 8, 0.0f);
    st_f(ctx, v + 12, 1.0f);
}

}  // namespace guest
