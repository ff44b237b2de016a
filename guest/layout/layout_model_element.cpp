// LayoutModelElement: the layout's composite model element with an optional mesh drawable; its
// destructor over the three shared parts, the build from model data, the ready query, the scene
// calls, the flag setter, the drawable's release and entry forwarders, and the entries through
// which the base parts' vtables reach them.
#include "guest/layout/layout.h"

namespace guest {

// Drives a composite element and, when there is one, its mesh drawable, so that both follow the
// same build, scene, flag and release calls. func_0016B950 builds the element first and then may
// create the drawable; later calls test that pointer and skip the drawable when it is 0. The
// element's parts are reached through stored pointers and distance words, which model_level fills
// in. Calls that arrive with a part's address go through model_entry, which turns it back into the
// element's address.
GUEST_DECLARE2(func_00150C60, 0x00150C60, 0x001517B0);  // model data applied to the composite element
GUEST_DECLARE2(func_00150AA0, 0x00150AA0, 0x001515F0);  // element list added to a scene
GUEST_DECLARE2(func_001509F0, 0x001509F0, 0x00151540);  // element list removed from its scene
GUEST_DECLARE2(func_00150BF0, 0x00150BF0, 0x00151740);  // element list step with release
GUEST_DECLARE_EU(func_001EF450);  // mesh drawable entries
GUEST_DECLARE_EU(func_001EF0C0);  // entry byte
GUEST_DECLARE_EU(func_001EF0E0);  // entry word
GUEST_DECLARE_EU(func_00168FE0);
GUEST_DECLARE_EU(func_0016B690);
GUEST_DECLARE_EU(func_0016B6D0);
GUEST_DECLARE_EU(func_0016B820);

namespace {

// One class level: the element's vtable, its parts' vtables and distance words for a RootObject
// expected at `root_at` (the list and stream at their own places).
void model_level(GuestContext* ctx, u32 e, u32 vt, u32 vt_root, u32 vt_list, u32 vt_stream, u32 root_at) {
    StaticModelElement::vtable.set(ctx, e, vt);
    u32 list = StaticModelElement::list.get(ctx, e), stream = StaticModelElement::stream.get(ctx, e);
    u32 root = ElementList::root.get(ctx, list);
    ElementList::vtable.set(ctx, list, vt_list);
    RootObject::vtable.set(ctx, root, vt_root);
    Node::vtable.set(ctx, stream, vt_stream);
    // The distance from where the part is to where this class level expects it, 0 when they agree.
    // With e = 0x1000 and root_at = 0x20, a root at 0x1050 gets 0x1020 - 0x1050 = -0x30.
    RootObject::adjust.set(ctx, root, (s32)(e + root_at - root));
    st<u32>(ctx, list + ElementList::root_offset, e + LayoutModelElement::list - list);
    st<u32>(ctx, stream + 416, e + LayoutModelElement::stream - stream);
}

KV_INLINE u32 model_drawable(GuestContext* ctx, u32 e) { return LayoutModelElement::drawable.get(ctx, e); }
// Replaces the part's address in A0 with the element's and jumps, leaving the other arguments as
// they came. The word at +20 corrects for a displaced part: with n = 24, a part at e + 40 holding
// -16 gives e + 40 - 16 - 24 = e.
KV_INLINE void model_entry(GuestContext* ctx, u32 n, GuestFunction fn) {
    u32 p = arg<0>(ctx);
    set_reg(ctx, A0, p + ld<u32>(ctx, p + 20) - n);
    jump(ctx, fn);
}
}  // namespace

GUEST_FUNCTION_EU(0x00168FE0, 0x210, func_00168FE0) {
    // Two tests read the flags: a nonzero word destroys the shared parts, and a positive low half
    // passes e to func_001004B0 at the end. So 1 does both, 0 does neither, and -1 destroys the
    // parts alone.
    u32 e = arg<0>(ctx), flags = arg<1>(ctx);
    if (e == 0) return ret(ctx, 0);
    model_level(ctx, e, LayoutModelElement::vt_element, LayoutModelElement::vt_root, LayoutModelElement::vt_list,
                LayoutModelElement::vt_stream, LayoutModelElement::root);
    // Taken straight from this class's table, so the call does not depend on the vtable the object
    // holds.
    call_ptr(ctx, ld<u32>(ctx, LayoutModelElement::vt_element + 20), self, e);
    // The object drops to the StaticModelElement level after its own step has run, so the derived
    // class is taken down before its base.
    static_model_element_level(ctx, e);
    call_ptr(ctx, ld<u32>(ctx, StaticModelElement::vt_static + StaticModelElement::slot_before_destroy), self, e);
    if (flags != 0) {
        // The parts go in a fixed order, stream first and root last, because the list's teardown
        // still writes to the root.
        call(ctx, func_002A2540, self, e + LayoutModelElement::stream, 0u);
        u32 root = LayoutModelElement::root_pointer.get(ctx, e);
        st<u32>(ctx, e + 324, ElementList::vt_list);
        RootObject::vtable.set(ctx, root, ElementList::vt_list_root);
        // The root's distance is worked out again for the list standing alone, since the element's
        // levels no longer apply.
        RootObject::adjust.set(ctx, root, (s32)(e + 328 - root));
        call_ptr(ctx, ld<u32>(ctx, ElementList::vt_list + 12), self, e + LayoutModelElement::list);
        call(ctx, func_002A5950, self, e + 80, (u32)-1);
        call(ctx, func_002AB240, self, e + 52, 0u);
        st<u32>(ctx, e + 40, RootObject::vt_root);
        call_ptr(ctx, ld<u32>(ctx, RootObject::vt_root + 12), self, e + LayoutModelElement::root);
    }
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, e);
    ret(ctx, e);
}

GUEST_FUNCTION_EU(0x0016B950, 0xE0, func_0016B950) {
    u32 e = arg<0>(ctx);
    call(ctx, func_00150C60, self, e, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx));
    // Tested after the model data has been applied, so a value set by that step counts.
    if (LayoutModelElement::drawable_wanted.get(ctx, e) == 0) return;
    u32 d = layout_new_mesh_drawable(ctx, e, self);
    // Stored even when 0, which later calls read as having no drawable.
    LayoutModelElement::drawable.set(ctx, e, d);
    if (d != 0) call(ctx, func_001EF450, self, d, StaticModelElement::list.get(ctx, e), 2u, 0u);
}

GUEST_FUNCTION_EU(0x0016B6D0, 0xA0, func_0016B6D0) {
    u32 e = arg<0>(ctx);
    u32 state = call(ctx, func_001419B0, self, ElementList::root.get(ctx, StaticModelElement::list.get(ctx, e)));
    // States 0 and 3 let the check go on; another state answers 0 without asking the drawable.
    if (state != 3 && state != 0) return ret(ctx, 0);
    u32 d = model_drawable(ctx, e);
    // With no drawable the element's own state is enough. Otherwise the drawable decides, and its
    // answer is reduced to 0 or 1.
    if (d == 0) return ret(ctx, 1);
    ret(ctx, vcall(ctx, d, LayoutMeshDrawable::vtable.offset, LayoutMeshDrawable::slot_ready, self) != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x0016B7C0, 0x60, func_0016B7C0) {
    // The third argument is for the drawable; the second and fourth go to the element list. It is
    // read before the first call, which may overwrite the argument registers.
    u32 e = arg<0>(ctx), a2 = arg<2>(ctx);
    call(ctx, func_00150AA0, self, e, arg<1>(ctx), arg<3>(ctx));
    u32 d = model_drawable(ctx, e);
    if (d != 0) vcall(ctx, d, LayoutMeshDrawable::vtable.offset, LayoutMeshDrawable::slot_add, self, a2, e != 0 ? StaticModelElement::stream.get(ctx, e) : 0u);
}

GUEST_FUNCTION_EU(0x0016B770, 0x50, func_0016B770) {
    u32 e = arg<0>(ctx), a2 = arg<2>(ctx);
    // The element list leaves the scene before the drawable does, the same order in which
    // func_0016B7C0 adds them.
    call(ctx, func_001509F0, self, e, arg<1>(ctx));
    u32 d = model_drawable(ctx, e);
    if (d != 0) vcall(ctx, d, LayoutMeshDrawable::vtable.offset, LayoutMeshDrawable::slot_remove, self, a2);
}

GUEST_FUNCTION_EU(0x0016B690, 0x40, func_0016B690) {
    u32 e = arg<0>(ctx), flag = arg<1>(ctx);
    // The element keeps the low byte while the drawable gets the full word: 0x100 stores 0 here
    // but passes 0x100 on.
    RootObject::hidden.set(ctx, ElementList::root.get(ctx, StaticModelElement::list.get(ctx, e)), (u8)flag);
    u32 d = model_drawable(ctx, e);
    if (d != 0) vcall(ctx, d, LayoutMeshDrawable::vtable.offset, LayoutMeshDrawable::slot_flag, self, flag);
}

GUEST_FUNCTION_EU(0x0016B820, 0x50, func_0016B820) {
    u32 e = arg<0>(ctx);
    u32 d = model_drawable(ctx, e);
    if (d != 0) vcall(ctx, d, LayoutMeshDrawable::vtable.offset, LayoutMeshDrawable::slot_delete, self, 1u);
    // Cleared before the element list's own step, so a forwarder called from there or later finds
    // no drawable to use.
    LayoutModelElement::drawable.set(ctx, e, 0);
    call(ctx, func_00150BF0, self, e);
}

// Does nothing when there is no drawable, as do the two forwarders below.
GUEST_FUNCTION_EU(0x0016B660, 0x30, func_0016B660) {
    u32 d = model_drawable(ctx, arg<0>(ctx));
    if (d != 0) vcall(ctx, d, LayoutMeshDrawable::vtable.offset, LayoutMeshDrawable::slot_step, self);
}

GUEST_FUNCTION_EU(0x0016B600, 0x30, func_0016B600) {
    u32 d = model_drawable(ctx, arg<0>(ctx));
    if (d != 0) call(ctx, func_001EF0C0, self, d, arg<1>(ctx), arg<2>(ctx));
}

GUEST_FUNCTION_EU(0x0016B630, 0x30, func_0016B630) {
    u32 d = model_drawable(ctx, arg<0>(ctx));
    if (d != 0) call(ctx, func_001EF0E0, self, d, arg<1>(ctx), arg<2>(ctx));
}

// The number is the offset inside the element of the part whose address the caller holds, so it
// must match the vtable that the entry sits in.
GUEST_FUNCTION_EU(0x0016D290, 0x10, func_0016D290) { model_entry(ctx, 24, func_0016B690); }
GUEST_FUNCTION_EU(0x0016D2A0, 0x10, func_0016D2A0) { model_entry(ctx, 24, func_0016B6D0); }
GUEST_FUNCTION_EU(0x0016D2B0, 0x10, func_0016D2B0) { model_entry(ctx, 24, func_0016B820); }
GUEST_FUNCTION_EU(0x0016D2C0, 0x10, func_0016D2C0) { model_entry(ctx, 24, func_00168FE0); }
GUEST_FUNCTION_EU(0x0016D2D0, 0x10, func_0016D2D0) { model_entry(ctx, 48, func_0016B6D0); }
GUEST_FUNCTION_EU(0x0016D2E0, 0x10, func_0016D2E0) { model_entry(ctx, 48, func_0016B820); }
GUEST_FUNCTION_EU(0x0016D2F0, 0x10, func_0016D2F0) { model_entry(ctx, 48, func_00168FE0); }
GUEST_FUNCTION_EU(0x0016D300, 0x10, func_0016D300) { model_entry(ctx, 336, func_00168FE0); }

}  // namespace guest
