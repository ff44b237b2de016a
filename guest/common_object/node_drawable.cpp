// NodeDrawable: the drawable that hangs in the transform tree as a node of its own (a
// RenderStateObject, a LeafNode, a list item record, a ColourMember, a transform record and a
// matrix); PlacedNodeDrawable adds a placement matrix; LeafNode is a Node without a child list.
#include "guest/common_object/common_object.h"

namespace guest {

namespace {

constexpr DataAddr leaf_node_vt = 0x004D0AD0;

void node_drawable_build(GuestContext* ctx, u32 o, u32 ra) {
    using namespace NodeDrawable;
    render_state_object_build(ctx, o, ra);
    call(ctx, func_001E9FD0, ra, o + leaf);
    call(ctx, func_002A2950, ra, o + list_item, 0u);
    node_layout_store(ctx, o, vt);
    call(ctx, func_002B2810, ra, o + colour);
    call(ctx, func_0029F940, ra, o + transform);
    call(ctx, func_002AC130, ra, o + matrix);
    for (u32 w = 608; w <= 620; w += 4) st<u32>(ctx, o + w, 0);  // no poll: four words
}

// Steps 1 to 6 of the destructor: its words, its body, its members and parts, its RenderStateObject.
void node_drawable_destroy(GuestContext* ctx, u32 o, u32 ra) {
    using namespace NodeDrawable;
    node_layout_store(ctx, o, vt);
    object_body(ctx, o, RenderStateObject::vtable.offset, RenderStateObject::slot_body, ra);
    call(ctx, func_002B27C0, ra, o + colour, -1);
    call(ctx, func_002A28D0, ra, o + list_item, 0u);
    call(ctx, func_001E9F70, ra, o + leaf, 0u);
    render_state_object_destroy(ctx, o, ra);
}

}  // namespace

GUEST_FUNCTION2(0x00183640, 0x100, 0x00184580, 0x100, func_00183640) {
    u32 o = arg<0>(ctx);
    node_drawable_build(ctx, o, self);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x0017F030, 0x160, func_0017F030) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        node_drawable_destroy(ctx, o, self);
        object_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

GUEST_FUNCTION2(0x00183140, 0x150, 0x00184080, 0x150, func_00183140) {
    u32 o = arg<0>(ctx);
    node_drawable_build(ctx, o, self);
    node_layout_store(ctx, o, PlacedNodeDrawable::vt);
    call(ctx, func_002AC130, self, o + PlacedNodeDrawable::placement);
    ret(ctx, o);
}

// The placed level has no body: its words go back, then the node drawable's steps.
GUEST_FUNCTION_EU(0x00182C90, 0x1A0, func_00182C90) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        node_layout_store(ctx, o, PlacedNodeDrawable::vt);
        node_drawable_destroy(ctx, o, self);
        object_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

// A Node whose child list is given back at once.
GUEST_FUNCTION_EU(0x001E9FD0, 0x60, func_001E9FD0) {
    u32 n = arg<0>(ctx);
    call(ctx, func_00240AE0, self, n);
    Node::vtable.set(ctx, n, leaf_node_vt);
    u32 list = Node::child_list.get(ctx, n);
    if (list != 0) {
        call(ctx, func_002AB240, self, list + 4, 0u);
        call(ctx, func_001004B0, self, list);
    }
    Node::child_list.set(ctx, n, 0);
    ret(ctx, n);
}

GUEST_FUNCTION_EU(0x001E9F70, 0x60, func_001E9F70) {
    u32 n = arg<0>(ctx), flags = arg<1>(ctx);
    if (n != 0) {
        Node::vtable.set(ctx, n, leaf_node_vt);
        call(ctx, func_002409D0, self, n, 0u);
        object_free_by_flags(ctx, n, flags, self);
    }
    ret(ctx, n);
}

GUEST_FUNCTION2(0x00183610, 0x30, 0x00184550, 0x30, func_00183610) {
    u32 m = arg<0>(ctx);
    call(ctx, func_002AC130, self, m);
    ret(ctx, m);
}

}  // namespace guest
