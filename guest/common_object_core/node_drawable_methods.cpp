// NodeDrawable methods: the attach and detach of its leaf node, the attachment query, the resets,
// the texture and render member bindings, the plain and screen-facing draw passes and two
// forwarders.
#include "guest/common_object_core/common_object_core.h"
#include "guest/engine/engine.h"
#include "guest/frame_core/frame_core.h"

namespace guest {

GUEST_DECLARE_EU(func_001EA710);  // additive blend preset
GUEST_DECLARE_EU(func_001EA4D0);  // test preset: alpha NEVER 128, RGB only, depth GEQUAL
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entry state, settling a detached one
GUEST_DECLARE(func_00139590);  // the SystemObject
GUEST_DECLARE_EU(func_002A3210);  // remove a node from every list of an owner
GUEST_DECLARE_EU(func_002B0F40);  // blend packet send
GUEST_DECLARE_EU(func_002B12C0);  // test packet send

namespace {


constexpr u32 node_drawable_leaf_world = NodeDrawable::leaf + Node::world;
constexpr u32 node_drawable_slot_draw = 184, node_drawable_slot_veto = 32, node_drawable_slot_send = 24;

KV_INLINE u32 node_drawable_ready(GuestContext* ctx, u32 o, u32 ra) {
    return call(ctx, func_001419B0, ra, o + RenderStateObject::root);
}
KV_INLINE void node_drawable_set_row(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st128(ctx, at, u128{(u64)f2u(y) << 32 | f2u(x), (u64)f2u(w) << 32 | f2u(z)});
}

// The draw entry's veto of a draw pass.
KV_INLINE bool node_drawable_vetoed(GuestContext* ctx, u32 o, u32 ra) {
    u32 root = o + RenderStateObject::root;
    return vcall(ctx, root, RenderStateObject::vtable_root.offset - RenderStateObject::root, node_drawable_slot_veto, ra) != 0;
}
// The draw pass after its matrix: the class's slot +184, the texture, the render states and the
// render member.
void node_drawable_send(GuestContext* ctx, u32 o, u32 c, u32 ra) {
    vcall(ctx, o, RenderStateObject::vtable.offset, node_drawable_slot_draw, ra, c);
    texture_send(ctx, NodeDrawable::texture.get(ctx, o), c, ra);
    call(ctx, func_002B0F40, ra, o, c);
    call(ctx, func_002B12C0, ra, o + RenderStateObject::test, c);
    vcall(ctx, NodeDrawable::render_mode_record.get(ctx, o), 0, node_drawable_slot_send, ra, c);
}

void node_drawable_state_reset(GuestContext* ctx, u32 o, u32 ra) {
    RenderStateObject::root_flag.set(ctx, o, 1);
    call(ctx, func_001EA710, ra, o);
    call(ctx, func_001EA4D0, ra, o + RenderStateObject::test);
}

}  // namespace

// func_001ED7D0(object, owner, parent): the leaf node into the owner's list of its draw layer, then
// under the parent (the defaults for 0). No test of the state first.
GUEST_FUNCTION_EU(0x001ED7D0, 0x140, func_001ED7D0) {
    using namespace NodeDrawable;
    u32 o = arg<0>(ctx), own = arg<1>(ctx), par = arg<2>(ctx);
    if (own == 0) own = SystemObject::root_node.get(ctx, call(ctx, func_00139590, self));
    if (par == 0) par = default_parent_node;
    owner.set(ctx, o, own);
    parent.set(ctx, o, par);
    draw_layer_append(ctx, own, RenderStateObject::root_flag.get(ctx, o), o + leaf, self);
    call(ctx, func_00240980, self, par, o + leaf);
    u32 root = o + RenderStateObject::root;
    RootObject::hidden.set(ctx, root, 0);
    RootObject::state.set(ctx, root, 1);
}

// func_001ED730(object): detach, when attached: stamped, out of the lists and the tree, owner and
// parent forgotten.
GUEST_FUNCTION_EU(0x001ED730, 0xA0, func_001ED730) {
    using namespace NodeDrawable;
    u32 o = arg<0>(ctx);
    if (node_drawable_ready(ctx, o, self) != 1) return;
    u32 root = o + RenderStateObject::root;
    RootObject::state.set(ctx, root, 2);
    RootObject::stamp.set(ctx, root, SystemObject::frame_counter.get(ctx, call(ctx, func_00139590, self)));
    call(ctx, func_002A3210, self, owner.get(ctx, o), o + leaf);
    call(ctx, func_00240930, self, parent.get(ctx, o), o + leaf);
    owner.set(ctx, o, 0);
    parent.set(ctx, o, 0);
}

GUEST_FUNCTION_EU(0x001ED690, 0x30, func_001ED690) { ret(ctx, node_drawable_ready(ctx, arg<0>(ctx), self) == 1 ? 0 : 1); }

// func_001ED930(object): the render states, its own render member with the colour member white.
GUEST_FUNCTION_EU(0x001ED930, 0x70, func_001ED930) {
    using namespace NodeDrawable;
    u32 o = arg<0>(ctx);
    node_drawable_state_reset(ctx, o, self);
    render_mode_record.set(ctx, o, o + list_item);
    node_drawable_set_row(ctx, o + colour, 1.0f, 1.0f, 1.0f, 1.0f);
    st<u32>(ctx, o + colour + 16, 0);
    st<u32>(ctx, render_mode_record.get(ctx, o) + 32, o + colour);
}

GUEST_FUNCTION_EU(0x001ED9A0, 0x40, func_001ED9A0) { node_drawable_state_reset(ctx, arg<0>(ctx), self); }

// func_001ED720(object, texture): bound, its word +16 into the colour member's +32.
GUEST_FUNCTION_EU(0x001ED720, 0x10, func_001ED720) {
    using namespace NodeDrawable;
    u32 o = arg<0>(ctx), t = arg<1>(ctx);
    texture.set(ctx, o, t);
    st<u32>(ctx, o + colour + 32, ld<u32>(ctx, t + 16));
}

GUEST_FUNCTION_EU(0x001ED910, 0x20, func_001ED910) {
    using namespace NodeDrawable;
    render_mode_record.set(ctx, arg<0>(ctx), 0);
    texture.set(ctx, arg<0>(ctx), 0);
}

// func_001ED570(object, chain): the draw matrix = local draw matrix x the leaf's world matrix.
GUEST_FUNCTION_EU(0x001ED570, 0x120, func_001ED570) {
    using namespace NodeDrawable;
    u32 o = arg<0>(ctx), c = arg<1>(ctx);
    if (node_drawable_vetoed(ctx, o, self)) return;
    Frame f(ctx, 0x80);
    u32 n = f.at(0), product = f.at(0x40);
    matrix_copy(ctx, n, o + node_drawable_leaf_world);
    call(ctx, func_002ABB90, self, product, o + matrix, n);
    matrix_copy(ctx, o + draw_matrix, product);
    node_drawable_send(ctx, o, c, self);
}

// func_001ED330(object, chain): as the plain pass, with the draw matrix turned against the
// orientation of the node being drawn and placed at the translation of placement x leaf world.
GUEST_FUNCTION_EU(0x001ED330, 0x240, func_001ED330) {
    using namespace NodeDrawable;
    u32 o = arg<0>(ctx), c = arg<1>(ctx);
    if (node_drawable_vetoed(ctx, o, self)) return;
    Frame f(ctx, 0x180);
    u32 vt = f.at(0), n = f.at(0x40), d = f.at(0x80), e = f.at(0xC0), m = f.at(0x100), out = f.at(0x140);
    matrix_copy(ctx, vt, ld<u32>(ctx, current_camera_ptr));
    node_drawable_set_row(ctx, vt + 48, 0.0f, 0.0f, 0.0f, 1.0f);
    call(ctx, func_002ABA00, self, vt);
    matrix_copy(ctx, n, o + node_drawable_leaf_world);
    call(ctx, func_002ABB90, self, d, o + PlacedNodeDrawable::placement, n);
    matrix_copy(ctx, e, d);
    node_drawable_set_row(ctx, e, 1.0f, 0.0f, 0.0f, 0.0f);
    node_drawable_set_row(ctx, e + 16, 0.0f, 1.0f, 0.0f, 0.0f);
    node_drawable_set_row(ctx, e + 32, 0.0f, 0.0f, 1.0f, 0.0f);
    call(ctx, func_002ABB90, self, m, o + matrix, vt);
    call(ctx, func_002ABB90, self, out, m, e);
    matrix_copy(ctx, o + draw_matrix, out);
    node_drawable_send(ctx, o, c, self);
}

// The two forwarders: slots +160 and +156 of the main table with the registers as they are.
GUEST_FUNCTION_EU(0x001ED6C0, 0x30, func_001ED6C0) {
    using namespace NodeDrawable;
    jump_ptr(ctx, ld<u32>(ctx, RenderStateObject::vtable.get(ctx, arg<0>(ctx)) + 160));
}
GUEST_FUNCTION_EU(0x001ED6F0, 0x30, func_001ED6F0) {
    using namespace NodeDrawable;
    jump_ptr(ctx, ld<u32>(ctx, RenderStateObject::vtable.get(ctx, arg<0>(ctx)) + 156));
}

}  // namespace guest
