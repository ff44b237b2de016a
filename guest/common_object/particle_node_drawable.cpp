// ParticleNodeDrawable and ParticleNodeDrawableEx: a ParticleElement on a PlacedNodeDrawable.
#include "guest/common_object/common_object.h"

namespace guest {

namespace {

// Builds and destroys a node drawable that carries a particle element, in a plain and an extended
// form. Construction goes from the base to the element, then stores the level's table words and
// clears the fields; the extended form adds its own level and two more words on top. Destruction
// runs the other way, with each level's tables stored before its body is called. Two functions can
// also be entered part-way, with their state in registers.
void particle_node_drawable_fields(GuestContext* ctx, u32 o) {
    using namespace ParticleNodeDrawable;
    word1184.set(ctx, o, 0);
    word1188.set(ctx, o, 0);
}

// The ParticleNodeDrawable level's body, its element and its placed base, with flags 0.
void particle_node_drawable_destroy(GuestContext* ctx, u32 o, u32 ra) {
    // The caller must have stored the ParticleNodeDrawable tables first, as the body is found
    // through them.
    object_body(ctx, o, RenderStateObject::vtable.offset, RenderStateObject::slot_body, ra);
    call(ctx, func_00191820, ra, o + ParticleNodeDrawable::element, 0u);
}

}  // namespace

// Entered at +0x100, its return: it pops its 32-byte frame.
GUEST_FUNCTION_EU(0x00183500, 0x110, func_00183500) {
    using namespace ParticleNodeDrawable;
    // This test comes before any argument is read, because at the return nothing but the stack
    // pointer is still to be changed.
    if (entry == self + 0x100) {
        set_reg64(ctx, SP, reg64(ctx, SP) + 32);
        return;
    }
    u32 o = arg<0>(ctx);
    call(ctx, func_00183640, self, o);
    node_layout_store(ctx, o, PlacedNodeDrawable::vt);
    call(ctx, func_00183610, self, o + PlacedNodeDrawable::placement);
    call(ctx, func_001918C0, self, o + element);
    // Stored after the base and element constructors, so that table words they set do not replace
    // those of this level.
    particle_layout_store(ctx, o, vt, element);
    particle_node_drawable_fields(ctx, o);
    for (u32 p = point0; p <= point2; p += 16) vector_put(ctx, o + p, 0.0f, 0.0f, 0.0f, 1.0f);  // no poll: three points
    word1248.set(ctx, o, 0);
    ret(ctx, o);
}
GUEST_ENTRY_EU(0x00183600, func_00183500);

GUEST_FUNCTION_EU(0x00182F20, 0x110, func_00182F20) {
    using namespace ParticleNodeDrawable;
    u32 o = arg<0>(ctx);
    call(ctx, func_00183140, self, o);
    call(ctx, func_001918C0, self, o + element);
    particle_layout_store(ctx, o, vt, element);
    particle_node_drawable_fields(ctx, o);
    for (u32 p = point0; p <= point2; p += 16) call(ctx, func_00149480, self, o + p);  // no poll: three points
    word1248.set(ctx, o, 0);
    // The extended level goes in last and overrides the plain one stored above; only its two extra
    // words remain to be cleared.
    particle_layout_store(ctx, o, ParticleNodeDrawableEx::vt, element);
    ParticleNodeDrawableEx::word1264.set(ctx, o, 0);
    ParticleNodeDrawableEx::word1268.set(ctx, o, 0);
    ret(ctx, o);
}

// Entered at +0x28 inside its frame, after the null test, with $s1 = the object, $s0 = the flags,
// $v0 = 0x4CFF90 and $v1 = 0x4D0000.
GUEST_FUNCTION_EU(0x00183030, 0x110, func_00183030) {
    using namespace ParticleNodeDrawable;
    bool inner = entry == self + 0x28;
    u32 o = inner ? reg(ctx, S1) : arg<0>(ctx), flags = inner ? reg(ctx, S0) : arg<1>(ctx);
    if (inner) {
        st<u32>(ctx, o + 8, reg(ctx, V0));
        // With $v1 = 0x4D0000 this is 0x4D0000 - 92 = 0x4CFFA4.
        st<u32>(ctx, o + 104, reg(ctx, V1) - 92);
    }
    if (o != 0) {
        particle_layout_store(ctx, o, vt, element);
        particle_node_drawable_destroy(ctx, o, self);
        // The placed level gets its tables back without a body call, mirroring the constructor,
        // which stored them straight after the base was built.
        node_layout_store(ctx, o, PlacedNodeDrawable::vt);
        call(ctx, func_0017F030, self, o, 0u);
        object_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
    if (inner) destructor_frame_leave(ctx);
}
GUEST_ENTRY_EU(0x00183058, func_00183030);

GUEST_FUNCTION_EU(0x00182B50, 0x140, func_00182B50) {
    using namespace ParticleNodeDrawable;
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        particle_layout_store(ctx, o, ParticleNodeDrawableEx::vt, element);
        object_body(ctx, o, RenderStateObject::vtable.offset, RenderStateObject::slot_body, self);
        // Switching the tables here makes the next body call reach the plain level. Without it the
        // extended body would run twice.
        particle_layout_store(ctx, o, vt, element);
        particle_node_drawable_destroy(ctx, o, self);
        call(ctx, func_00182C90, self, o, 0u);
        object_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

}  // namespace guest
