// BillboardModelElement: its destructor (the subclass step, then the StaticModelElement step
// and the virtual bases), the inner entries the European table lists in it, and the small part
// accessors the adjusting entries reach; the node transform that turns the model toward the
// viewpoint.
#include "guest/engine/engine.h"
#include "guest/element2d/element2d.h"

namespace guest {

GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product A x B
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // row vector times matrix
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // a matrix's translation row
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);  // a vector made (0, 0, 0, 1.0)
GUEST_DECLARE_EU(func_00147530);  // the shortest-arc rotation between two unit vectors
GUEST_DECLARE(func_0013AEA0);  // matrix identity
GUEST_DECLARE(func_0013AE00);  // matrix turned about y
GUEST_DECLARE_EU(func_002B7860);  // node transform update
GUEST_DECLARE2(func_00150670, 0x00150670, 0x001511C0);  // the current view

inline constexpr DataAddr billboard_turn_angle = 0x004FF7F4;

namespace {
struct BillboardLevel {
    u32 vtable, list_vtable, root_vtable, stream_vtable, r, l, s;
};
BillboardLevel billboard_model_element_level(bool subclass) {
    if (subclass)
        return {BillboardModelElement::vt_billboard, BillboardModelElement::vt_billboard_list, BillboardModelElement::vt_billboard_root,
                BillboardModelElement::vt_billboard_stream, BillboardModelElement::root_offset, BillboardModelElement::list_offset,
                BillboardModelElement::stream_offset};
    return {StaticModelElement::vt_static, StaticModelElement::vt_static_list, StaticModelElement::vt_static_root,
            StaticModelElement::vt_static_stream, StaticModelElement::root_offset, StaticModelElement::list_offset,
            StaticModelElement::stream_offset};
}

// The destructor's steps from `from` on, five a class level (vtables, the RootObject,
// ElementList and VertexStream displacements, slot +20), subclass first, then the virtual
// bases. `call_t9`: the subclass's slot +20 call goes to the function already in $t9.
void billboard_model_element_destroy(GuestContext* ctx, u32 obj, u32 flags, int from, bool call_t9, u32 self) {
    u32 list = StaticModelElement::list.get(ctx, obj), stream = StaticModelElement::stream.get(ctx, obj);
    u32 root = ElementList::root.get(ctx, list);
    for (int step = from; step < 10; ++step) {
        poll(ctx);
        BillboardLevel c = billboard_model_element_level(step < 5);
        switch (step % 5) {
        case 0:
            StaticModelElement::vtable.set(ctx, obj, c.vtable);
            ElementList::vtable.set(ctx, list, c.list_vtable);
            RootObject::vtable.set(ctx, root, c.root_vtable);
            st<u32>(ctx, stream + StaticModelElement::stream_vtable, c.stream_vtable);
            break;
        case 1: RootObject::adjust.set(ctx, root, (s32)(obj + c.r - root)); break;
        case 2: st<s32>(ctx, list + ElementList::root_offset, (s32)(obj + c.l - list)); break;
        case 3: st<s32>(ctx, stream + StaticModelElement::stream_adjust, (s32)(obj + c.s - stream)); break;
        default:
            if (step == 4 && call_t9) {
                call_ptr(ctx, reg(ctx, T9), self, obj);
            } else {
                vcall(ctx, obj, StaticModelElement::vtable.offset, StaticModelElement::slot_before_destroy, self);
            }
            break;
        }
    }
    if (flags != 0) {
        call(ctx, func_002A2540, self, obj + BillboardModelElement::stream_offset, 0u);
        element_list_destroy_part(ctx, obj + BillboardModelElement::list_offset, self);
        RootObject::vtable.set(ctx, obj + BillboardModelElement::root_offset, RootObject::vt_root);
        vcall(ctx, obj + BillboardModelElement::root_offset, 16, 12, self);
    }
    e2d_free_by_flags(ctx, obj, flags, self);
}
}  // namespace

// An inner entry continues a run begun at the function: $s1 the object, $s0 the flags and the
// 48-byte frame ($ra at +32, $s1 at +16, $s0 at +0), which it closes as the function does.
GUEST_FUNCTION2(0x0014FF80, 0x210, 0x00150AD0, 0x210, func_0014FF80) {
    if (entry == 0) {
        u32 obj = arg<0>(ctx), flags = arg<1>(ctx);
        if (obj != 0) billboard_model_element_destroy(ctx, obj, flags, 0, false, self);
        ret(ctx, obj);
        return;
    }
    u32 obj = reg(ctx, S1), flags = reg(ctx, S0);
    int from = 0;
    bool call_t9 = false;
    switch (entry - self) {
    case 0x80:  // the subclass's ElementList displacement, then on
        st<u32>(ctx, arg<1>(ctx) + ElementList::root_offset, reg(ctx, V1));
        from = 3;
        break;
    case 0x88:  // its VertexStream displacement from the registers, then on
        set_reg(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        st<u32>(ctx, reg(ctx, V1) + StaticModelElement::stream_adjust, reg(ctx, V0));
        from = 4;
        break;
    case 0x8C:
        st<u32>(ctx, reg(ctx, V1) + StaticModelElement::stream_adjust, reg(ctx, V0));
        from = 4;
        break;
    case 0x94:  // $t9 holds the vtable: its slot +20
        set_reg(ctx, T9, ld<u32>(ctx, reg(ctx, T9) + 20));
        from = 4;
        call_t9 = true;
        break;
    case 0x98:
        from = 4;
        call_t9 = true;
        break;
    case 0x9C: from = 5; break;
    case 0xFC: from = 6; break;
    default: fatal(ctx, "the billboard destructor was entered at %08X, where no entry lies", entry);
    }
    if (obj != 0) billboard_model_element_destroy(ctx, obj, flags, from, call_t9, self);
    u32 sp = reg(ctx, SP);
    set_reg64(ctx, RA, ld<u64>(ctx, sp + 32));
    set_reg64(ctx, S1, ld<u64>(ctx, sp + 16));
    set_reg64(ctx, S0, ld<u64>(ctx, sp));
    set_reg(ctx, SP, sp + 48);
    ret(ctx, obj);
}
GUEST_ENTRY_EU(0x00150000, func_0014FF80);
GUEST_ENTRY_EU(0x00150008, func_0014FF80);
GUEST_ENTRY_EU(0x0015000C, func_0014FF80);
GUEST_ENTRY_EU(0x00150014, func_0014FF80);
GUEST_ENTRY_EU(0x00150018, func_0014FF80);
GUEST_ENTRY_EU(0x0015001C, func_0014FF80);
GUEST_ENTRY_EU(0x0015007C, func_0014FF80);

GUEST_FUNCTION2(0x0014FEF0, 0x50, 0x00150A40, 0x50, func_0014FEF0) {
    u32 s = call(ctx, func_001419B0, self, ElementList::root.get(ctx, arg<0>(ctx)));
    ret(ctx, s == 3 || s == 0 ? 1 : 0);
}

GUEST_FUNCTION2(0x0014FF40, 0x30, 0x00150A90, 0x30, func_0014FF40) {
    u32 out = arg<0>(ctx), element = arg<1>(ctx);
    e2d_put_words(ctx, out, 0, 0, 0, f2u(1.0f));
    u32 from = StaticModelElement::stream.get(ctx, element) + 224;
    for (u32 i = 0; i < 16; i += 4) st<u32>(ctx, out + i, ld<u32>(ctx, from + i));  // no poll: four words
}

GUEST_FUNCTION2(0x0014FF70, 0x10, 0x00150AC0, 0x10, func_0014FF70) {
    u32 to = StaticModelElement::stream.get(ctx, arg<0>(ctx)) + 224, from = arg<1>(ctx);
    for (u32 i = 0; i < 16; i += 4) st<u32>(ctx, to + i, ld<u32>(ctx, from + i));  // no poll: four words
}

// The node's world matrix turns the model's z axis toward the viewpoint: from the parent's
// transform and the local matrix, through the extra matrix at +16. An axis pointing away takes
// the negated axis and the fixed turn about y; the node's update then goes on with its world
// matrix set.
GUEST_FUNCTION2(0x00150270, 0x400, 0x00150DC0, 0x400, func_00150270) {
    u32 obj = arg<0>(ctx), parent = arg<1>(ctx), argument = arg<2>(ctx);
    u32 stream = StaticModelElement::stream.get(ctx, obj);
    Frame f(ctx, 1248);
    u32 m = f.at(0x000), r = f.at(0x040), t = f.at(0x080), a = f.at(0x0C0), y = f.at(0x100), w1 = f.at(0x140), w = f.at(0x180);
    u32 d = f.at(0x1C0), axis = f.at(0x1D0), fwd = f.at(0x1E0), q = f.at(0x1F0), back = f.at(0x200);
    call(ctx, func_002ABB90, self, m, stream + Node::local, parent);
    u32 view = ld<u32>(ctx, current_view_ptr);
    if (view == 0) view = call(ctx, func_00150670, self);
    u32 eye = view + 128;
    for (u32 k = 0; k < 12; k += 4) st_f(ctx, d + k, fsub(ld_f(ctx, m + 48 + k), ld_f(ctx, eye + k)));  // no poll: x, y, z
    st_f(ctx, d + 12, 1.0f);
    call(ctx, func_002AD410, self, d);
    e2d_matrix_copy(ctx, r, m);
    call(ctx, func_00147BA0, self, call(ctx, func_00147BD0, self, r));
    e2d_put_words(ctx, axis, 0, 0, f2u(1.0f), f2u(1.0f));
    call(ctx, func_002ACE80, self, fwd, axis, r);
    call(ctx, func_002AD410, self, fwd);
    call(ctx, func_002AD2E0, self, fwd, d);
    if (ret_f_of(ctx) < 0.0f) {
        e2d_put_words(ctx, back, f2u(fneg(ld_f(ctx, fwd))), f2u(fneg(ld_f(ctx, fwd + 4))), f2u(fneg(ld_f(ctx, fwd + 8))), ld<u32>(ctx, fwd + 12));
        call(ctx, func_00147530, self, q, back, d);
        call(ctx, func_00147860, self, a, q);
        call(ctx, func_0013AEA0, self, y);
        call(ctx, func_0013AE00, self, y, (u32)billboard_turn_angle);
        call(ctx, func_002ABB90, self, t, y, a);
    } else {
        call(ctx, func_00147530, self, q, fwd, d);
        call(ctx, func_00147860, self, t, q);
    }
    call(ctx, func_002ABB90, self, w1, obj + BillboardModelElement::matrix, t);
    call(ctx, func_002ABB90, self, w, w1, m);
    e2d_matrix_copy(ctx, stream + Node::world, w);
    e2d_matrix_copy(ctx, stream + 240, w);
    Node::flags.set(ctx, stream, Node::flags.get(ctx, stream) & ~Node::flag_local_dirty);
    Node::flags.set(ctx, stream, Node::flags.get(ctx, stream) & ~Node::flag_world_dirty);
    call(ctx, func_002B7860, self, stream, stream + Node::world, argument);
}

}  // namespace guest
