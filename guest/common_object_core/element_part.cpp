// ElementPart and FacingElementPart: the element parts' reset, rebind, colour, step, restart,
// attachment and texture methods, the world matrix they compose when their parent node updates
// its subtree (the facing part first turning towards the view), and the facing part's destructor.
#include "guest/common_object_core/common_object_core.h"
#include "guest/frame_core/frame_core.h"

namespace guest {

GUEST_DECLARE_EU(func_001EA710);  // additive blend preset
GUEST_DECLARE_EU(func_001EA4D0);  // test preset: alpha NEVER 128, RGB only, depth GEQUAL
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entry state, settling a detached one
GUEST_DECLARE(func_00139590);  // the SystemObject
GUEST_DECLARE_EU(func_001B8870);  // track sample into a colour
GUEST_DECLARE_EU(func_001B8A80);  // track visibility
GUEST_DECLARE2(func_001B8B40, 0x001B8B40, 0x001B9E40);  // track advance
GUEST_DECLARE_EU(func_001B8C20);  // track cursor bind
GUEST_DECLARE_EU(func_001B8C90);  // track cursor rewind
GUEST_DECLARE_EU(func_001E9D20);  // matrix track time 0
GUEST_DECLARE_EU(func_001E9D30);  // matrix track step
GUEST_DECLARE_EU(func_001E9E90);  // matrix track data
GUEST_DECLARE_EU(func_001E9EB0);  // matrix track restart
GUEST_DECLARE_EU(func_001E9970);  // Euler angles of a matrix
GUEST_DECLARE2(func_00150980, 0x00150980, 0x001514D0);  // composite element records from model data
GUEST_DECLARE2(func_001509F0, 0x001509F0, 0x00151540);  // composite element out of the scene
GUEST_DECLARE2(func_00150AA0, 0x00150AA0, 0x001515F0);  // composite element into the scene
GUEST_DECLARE2(func_00150670, 0x00150670, 0x001511C0);  // the current scene object
GUEST_DECLARE2(func_00152BB0, 0x00152BB0, 0x00153700);  // matrix member to the elements
GUEST_DECLARE2(func_00152A10, 0x00152A10, 0x00153560);  // a value to every element
GUEST_DECLARE2(func_00152C10, 0x00152C10, 0x00153760);  // texture to the elements of a slot
GUEST_DECLARE_EU(func_002ABA40);  // rigid inverse
GUEST_DECLARE_EU(func_002AD2E0);  // dot product
GUEST_DECLARE_EU(func_00147530);  // shortest-arc quaternion
GUEST_DECLARE_EU(func_00147860);  // matrix of a quaternion
GUEST_DECLARE_EU(func_001478B0);  // quaternion about an axis
GUEST_DECLARE2(func_001DFA10, 0x001DFA10, 0x001E1340);  // translation matrix of a point
GUEST_DECLARE2(func_001DFB00, 0x001DFB00, 0x001E1430);  // a matrix's translation row
GUEST_DECLARE(func_0013AE00);  // rotate about Y
GUEST_DECLARE(func_0013AEA0);  // identity from the static identity

namespace {


// The track channels the colour sampling may write.
constexpr u32 element_part_channel_mask = 0x004FFB3C;
constexpr u32 element_part_attached = 1, element_part_detached = 2, element_part_settled = 3;
constexpr f32 element_part_pi = 3.14159274f;

KV_INLINE u32 element_part_ready(GuestContext* ctx, u32 part, u32 ra) {
    return call(ctx, func_001419B0, ra, part + RenderStateObject::root);
}
// The virtual RootObject, through the ElementList's word +256.
KV_INLINE u32 element_part_root(GuestContext* ctx, u32 part) {
    return ElementList::root.get(ctx, CompactObjectBase::element_list_ptr.get(ctx, part));
}
KV_INLINE void element_part_quad(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st128(ctx, at, u128{(u64)f2u(y) << 32 | f2u(x), (u64)f2u(w) << 32 | f2u(z)});
}
// Row 3 of a matrix as (0, 0, 0, 1): its rotation alone.
KV_INLINE void element_part_drop_translation(GuestContext* ctx, u32 m) { element_part_quad(ctx, m + 48, 0.0f, 0.0f, 0.0f, 1.0f); }
// The translation matrix of m's row 3; v is a 16-byte scratch.
KV_INLINE void element_part_translation(GuestContext* ctx, u32 out, u32 m, u32 v, u32 ra) {
    call(ctx, func_001DFB00, ra, v, m);
    call(ctx, func_001DFA10, ra, out, v);
}

}  // namespace

void node_world_finish(GuestContext* ctx, u32 node, u32 w, u32 ra) {
    matrix_copy(ctx, node + node_render_matrix, node + Node::world);
    Node::flags.set(ctx, node, Node::flags.get(ctx, node) & ~Node::flag_local_dirty);
    Node::flags.set(ctx, node, Node::flags.get(ctx, node) & ~Node::flag_world_dirty);
    call(ctx, func_002B7860, ra, node, node + Node::world, w);
}

// The current view object, or the current scene object when there is none.
u32 facing_view(GuestContext* ctx, u32 ra) {
    u32 view = ld<u32>(ctx, current_view_ptr);
    if (view != 0) return view;
    return call(ctx, func_00150670, ra, call(ctx, func_00139590, ra));
}

// func_001EBB90(part, key, duration): draw layer 1, additive blending, colour without alpha and
// depth tests, the virtual base's entry word, the key and duration, the part matrix identity.
GUEST_FUNCTION_EU(0x001EBB90, 0x70, func_001EBB90) {
    using namespace CompactObjectBase;
    u32 p = arg<0>(ctx);
    s32 k = arg<1, s32>(ctx);
    f32 d = arg_f<0>(ctx);
    RenderStateObject::root_flag.set(ctx, p, 1);
    call(ctx, func_001EA710, self, p);
    call(ctx, func_001EA4D0, self, p + RenderStateObject::test);
    RootObject::entry_flag.set(ctx, element_part_root(ctx, p), 1);
    key.set(ctx, p, k);
    duration.set(ctx, p, d);
    call(ctx, func_002AC130, self, p + matrix);
}

// func_001EB980(part, table): the members rebound to the table's entry of the part's key.
GUEST_FUNCTION_EU(0x001EB980, 0x80, func_001EB980) {
    using namespace CompactObjectBase;
    u32 p = arg<0>(ctx);
    u32 e = part_table_entry(ctx, p, arg<1>(ctx), key.get(ctx, p), self);
    if (e == 0) return;
    call(ctx, func_00150980, self, p + element, PartKeyEntry::model.get(ctx, e));
    call(ctx, func_001B8C20, self, p + cursor, PartKeyEntry::track.get(ctx, e));
    call(ctx, func_001E9E90, self, p + track, PartKeyEntry::matrix_data.get(ctx, e));
    u32 list = element_list_ptr.get(ctx, p);
    call(ctx, func_00152BB0, self, list, p + track, 0u);
    call(ctx, func_00152A10, self, list, 0u);
}

// func_001EB570(part): white, sampled from the track when there is one (which also tells the part
// whether it shows), times the part's colour, into the VertexStream's render colour.
GUEST_FUNCTION_EU(0x001EB570, 0xC0, func_001EB570) {
    using namespace CompactObjectBase;
    u32 p = arg<0>(ctx);
    Frame f(ctx, 0x20);
    u32 v = f.at(0);
    element_part_quad(ctx, v, 1.0f, 1.0f, 1.0f, 1.0f);
    if (cursor_data.get(ctx, p) != 0) {
        call(ctx, func_001B8870, self, p + cursor, v, element_part_channel_mask);
        u32 on = call(ctx, func_001B8A80, self, p + cursor);
        vcall(ctx, p, RenderStateObject::vtable.offset, slot_visible, self, on == 0 ? 1u : 0u);
    }
    for (u32 i = 0; i < 16; i += 4) st_f(ctx, v + i, fmul(ld_f(ctx, v + i), ld_f(ctx, p + colour + i)));  // no poll: four channels
    st128(ctx, vertex_stream_ptr.get(ctx, p) + 224, ld128(ctx, v));
}

// func_001EB7B0(part, dt): track, colour and matrix animation advanced; 1 once the duration has
// run out or the part is not attached.
GUEST_FUNCTION_EU(0x001EB7B0, 0xB0, func_001EB7B0) {
    using namespace CompactObjectBase;
    u32 p = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    Frame f(ctx, 0x20);
    st_f(ctx, f.at(0), dt);
    if (cursor_data.get(ctx, p) != 0) call(ctx, func_001B8B40, self, p + cursor, f.at(0));
    call(ctx, func_001EB570, self, p);
    call(ctx, func_001E9D30, self, p + track, dt);
    f32 d = duration.get(ctx, p);
    if (d > 0.0f) {
        f32 e = fadd(elapsed.get(ctx, p), dt);
        elapsed.set(ctx, p, e);
        if (!(e < d)) return ret(ctx, 1);
    }
    ret(ctx, element_part_ready(ctx, p, self) == element_part_attached ? 0 : 1);
}

// func_001EB860(part, dt): the step from the start of the track and matrix animation.
GUEST_FUNCTION_EU(0x001EB860, 0x50, func_001EB860) {
    using namespace CompactObjectBase;
    u32 p = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    cursor_time.set(ctx, p, 0.0f);
    call(ctx, func_001E9D20, self, p + track, 0.0f);
    ret(ctx, call(ctx, func_001EB7B0, self, p, dt));
}

// func_001EB8B0(part, ...): slot +188 with the registers as they are.
GUEST_FUNCTION_EU(0x001EB8B0, 0x30, func_001EB8B0) {
    using namespace CompactObjectBase;
    jump_ptr(ctx, ld<u32>(ctx, RenderStateObject::vtable.get(ctx, arg<0>(ctx)) + slot_forward));
}

// func_001EB8E0(part, a, b): track rewound and looping, colour, matrix animation restarted, the
// class told through slot +184, the elapsed time cleared.
GUEST_FUNCTION_EU(0x001EB8E0, 0x80, func_001EB8E0) {
    using namespace CompactObjectBase;
    u32 p = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx);
    if (cursor_data.get(ctx, p) != 0) {
        call(ctx, func_001B8C90, self, p + cursor);
        cursor_loop.set(ctx, p, 1);
    }
    call(ctx, func_001EB570, self, p);
    call(ctx, func_001E9EB0, self, p + track);
    vcall(ctx, p, RenderStateObject::vtable.offset, slot_restarted, self, a, b);
    elapsed.set(ctx, p, 0.0f);
}

// func_001EB960(part, texture): the texture to every element of slot 0.
GUEST_FUNCTION_EU(0x001EB960, 0x20, func_001EB960) {
    using namespace CompactObjectBase;
    ret(ctx, call(ctx, func_00152C10, self, element_list_ptr.get(ctx, arg<0>(ctx)), arg<1>(ctx), 0u));
}

GUEST_FUNCTION_EU(0x001EBA00, 0x10, func_001EBA00) {
    using namespace CompactObjectBase;
    ret(ctx, RootObject::hidden.get(ctx, arg<0>(ctx) + RenderStateObject::root));
}

// func_001EBA10(part, hidden): both hidden bytes, the virtual base's first.
GUEST_FUNCTION_EU(0x001EBA10, 0x20, func_001EBA10) {
    using namespace CompactObjectBase;
    u32 p = arg<0>(ctx);
    u8 h = (u8)arg<1>(ctx);
    RootObject::hidden.set(ctx, element_part_root(ctx, p), h);
    RootObject::hidden.set(ctx, p + RenderStateObject::root, h);
}

// func_001EBA30(part): 1 when the draw entry has settled or was never attached.
GUEST_FUNCTION_EU(0x001EBA30, 0x50, func_001EBA30) {
    using namespace CompactObjectBase;
    u32 r = element_part_ready(ctx, arg<0>(ctx), self);
    ret(ctx, r == element_part_settled || r == 0 ? 1 : 0);
}

// func_001EBA80(part): detach, when attached.
GUEST_FUNCTION_EU(0x001EBA80, 0x70, func_001EBA80) {
    using namespace CompactObjectBase;
    u32 p = arg<0>(ctx);
    if (element_part_ready(ctx, p, self) != element_part_attached) return;
    call(ctx, func_001509F0, self, p + element, owner.get(ctx, p));
    u32 root = p + RenderStateObject::root;
    if (RootObject::state.get(ctx, root) != element_part_attached) return;
    RootObject::state.set(ctx, root, element_part_detached);
    RootObject::stamp.set(ctx, root, SystemObject::frame_counter.get(ctx, call(ctx, func_00139590, self)));
}

// func_001EBAF0(part, owner, node): attach under the node, in the owner's draw lists (the
// SystemObject's owner when 0); nothing when attached already.
GUEST_FUNCTION_EU(0x001EBAF0, 0x90, func_001EBAF0) {
    using namespace CompactObjectBase;
    u32 p = arg<0>(ctx), o = arg<1>(ctx), node = arg<2>(ctx);
    if (element_part_ready(ctx, p, self) == element_part_attached) return;
    if (o == 0) o = SystemObject::root_node.get(ctx, call(ctx, func_00139590, self));
    owner.set(ctx, p, o);
    call(ctx, func_00150AA0, self, p + element, o, node);
    u32 root = p + RenderStateObject::root;
    RootObject::hidden.set(ctx, root, 0);
    RootObject::state.set(ctx, root, element_part_attached);
}

GUEST_FUNCTION_EU(0x001EBB80, 0x10, func_001EBB80) { CompactObjectBase::owner.set(ctx, arg<0>(ctx), 0); }

// func_001EB630(part, parent, w): world = part matrix x local x parent, into the VertexStream's
// world and render matrices, both dirty bits cleared, then its subtree updated.
GUEST_FUNCTION_EU(0x001EB630, 0x180, func_001EB630) {
    using namespace CompactObjectBase;
    u32 p = arg<0>(ctx), parent = arg<1>(ctx), w = arg<2>(ctx);
    u32 n = vertex_stream_ptr.get(ctx, p);
    Frame f(ctx, 0x100);
    u32 s = f.at(0), l = f.at(0x40), ml = f.at(0x80), world = f.at(0xC0);
    matrix_copy(ctx, s, parent);
    matrix_copy(ctx, l, n + Node::local);
    call(ctx, func_002ABB90, self, ml, p + matrix, l);
    call(ctx, func_002ABB90, self, world, ml, s);
    matrix_copy(ctx, n + Node::world, world);
    node_world_finish(ctx, n, w, self);
}

// func_001EAD20(part, parent, w): the VertexStream's world matrix turned towards the view by the
// facing mode, then composed with the part's own matrices as the parent.
GUEST_FUNCTION_EU(0x001EAD20, 0x7E0, func_001EAD20) {
    using namespace CompactObjectBase;
    using namespace FacingElementPart;
    u32 p = arg<0>(ctx), parent = arg<1>(ctx), w = arg<2>(ctx);
    u32 n = vertex_stream_ptr.get(ctx, p);
    Frame f(ctx, 0x300);
    u32 wm = f.at(0), t1 = f.at(0x40), t2 = f.at(0x80), r = f.at(0xC0), t = f.at(0x100), ra_m = f.at(0x140),
        rb_m = f.at(0x180);
    u32 v1 = f.at(0x1C0), v2 = f.at(0x1D0), q1 = f.at(0x1E0), q2 = f.at(0x1F0), e = f.at(0x200), yaw = f.at(0x210);
    // The unfaced placement: part matrix x local x parent.
    matrix_copy(ctx, t1, n + Node::local);
    call(ctx, func_002ABB90, self, t2, p + matrix, t1);
    call(ctx, func_002ABB90, self, wm, t2, parent);
    s32 m = FacingElementPart::mode.get(ctx, p);
    u32 world = n + Node::world;
    if (m == 0 && axis_flag.get(ctx, p) != 0) {
        // About the axis: the facing vector turned onto the view direction's normal in the part's frame.
        u32 view = facing_view(ctx, self);
        for (u32 i = 0; i < 12; i += 4) st_f(ctx, v1 + i, fsub(ld_f(ctx, view + 128 + i), ld_f(ctx, wm + 48 + i)));  // no poll: x, y, z
        st_f(ctx, v1 + 12, ld_f(ctx, view + 140));
        call(ctx, func_002AD410, self, v1);
        matrix_copy(ctx, t1, wm);
        element_part_drop_translation(ctx, t1);
        call(ctx, func_002ABA40, self, t1);
        call(ctx, func_002ACE80, self, v2, v1, t1);
        call(ctx, func_002AD200, self, v1, p + axis, v2);
        call(ctx, func_002AD410, self, v1);
        call(ctx, func_002AD2E0, self, p + facing, v1);
        if (ret_f_of(ctx) < 0.0f) {
            for (u32 i = 0; i < 12; i += 4) st_f(ctx, v2 + i, fneg(ld_f(ctx, p + facing + i)));  // no poll: x, y, z
            st_f(ctx, v2 + 12, ld_f(ctx, p + facing + 12));
            call(ctx, func_00147530, self, q1, v2, v1);
            call(ctx, func_00147860, self, rb_m, q1);
            call(ctx, func_001478B0, self, q2, p + axis, element_part_pi);
            call(ctx, func_00147860, self, ra_m, q2);
            call(ctx, func_002ABB90, self, r, ra_m, rb_m);
        } else {
            call(ctx, func_00147530, self, q1, p + facing, v1);
            call(ctx, func_00147860, self, r, q1);
        }
        call(ctx, func_002ABB90, self, t2, p + facing_matrix, r);
        call(ctx, func_002ABB90, self, world, t2, wm);
    } else {
        u32 view = facing_view(ctx, self);
        matrix_copy(ctx, r, view);
        element_part_drop_translation(ctx, r);
        call(ctx, func_002ABA40, self, r);
        if (m == 0 || m == 2) {  // other modes: no facing, the world matrix stays
            if (m == 2) {
                // Upright: only the view's turn about Y.
                call(ctx, func_001E9970, self, e, r, 4u);
                st_f(ctx, yaw, ld_f(ctx, e + 4));
                call(ctx, func_0013AEA0, self, r);
                call(ctx, func_0013AE00, self, r, yaw);
            }
            element_part_translation(ctx, t, wm, v1, self);
            call(ctx, func_002ABB90, self, t2, p + facing_matrix, r);
            call(ctx, func_002ABB90, self, world, t2, t);
        }
    }
    matrix_copy(ctx, n + node_render_matrix, world);
    Node::flags.set(ctx, n, Node::flags.get(ctx, n) & ~(Node::flag_local_dirty | Node::flag_world_dirty));
    call(ctx, func_001EB630, self, p, world, w);
}

// func_001EB500(part): part and facing matrices identity, no axis, (0, 0, 0, 1) vectors, no owner;
// the facing mode is kept.
GUEST_FUNCTION_EU(0x001EB500, 0x70, func_001EB500) {
    using namespace CompactObjectBase;
    using namespace FacingElementPart;
    u32 p = arg<0>(ctx);
    call(ctx, func_002AC130, self, p + matrix);
    call(ctx, func_002AC130, self, p + facing_matrix);
    axis_flag.set(ctx, p, 0);
    element_part_quad(ctx, p + axis, 0.0f, 0.0f, 0.0f, 1.0f);
    element_part_quad(ctx, p + facing, 0.0f, 0.0f, 0.0f, 1.0f);
    owner.set(ctx, p, 0);
}

// func_001EDBE0(part, flags): the facing part's destructor: its own stage, the element part's,
// the non-virtual bases with flags 0, the virtual bases for a complete object.
GUEST_FUNCTION_EU(0x001EDBE0, 0x2C0, func_001EDBE0) {
    using namespace CompactObjectBase;
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p == 0) return ret(ctx, 0);
    compact_level_store(ctx, p, FacingElementPart::level);
    object_body(ctx, p, RenderStateObject::vtable.offset, RenderStateObject::slot_body, self);
    compact_level_store(ctx, p, CompactObjectBase::level);
    object_body(ctx, p, RenderStateObject::vtable.offset, RenderStateObject::slot_body, self);
    call(ctx, func_00185270, self, p + track, 0u);
    call(ctx, func_00185200, self, p + cursor, 0u);
    call(ctx, func_00150E60, self, p + element, 0u);
    call(ctx, func_00183290, self, p, 0u);
    const CompactObjectBase::Level& l = FacingElementPart::level;
    if (flags != 0) compact_bases_destroy(ctx, p + l.list_at, p + l.stream_at, p + l.root_at, self);
    object_free_by_flags(ctx, p, flags, self);
    ret(ctx, p);
}

}  // namespace guest
