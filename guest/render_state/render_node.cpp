// RenderNode: a transform node with its VU1 constants (world matrix and colour), the engine
// LightSet it inherits or owns, and a chain of bound draw items drawn right after it.
#include "guest/render_state/render_state.h"

namespace guest {

GUEST_FUNCTION2(0x002B7B40, 0x70, 0x002BAA90, 0x70, func_002B7B40) {
    u32 node = arg<0>(ctx), owns = arg<1>(ctx);
    call(ctx, func_002A2470, self, node);
    Node::vtable.set(ctx, node, eu_data(ctx, rs_render_node_table, "render node constructor: the node vtable"));
    call(ctx, func_0029F940, self, node + RenderNode::constants);
    RenderNode::light_set.set(ctx, node, 0);
    RenderNode::items.set(ctx, node, 0);
    if (owns != 0) Node::flags.set(ctx, node, Node::flags.get(ctx, node) | RenderNode::flag_owns_items);
    ret(ctx, node);
}

GUEST_FUNCTION2(0x002B7AC0, 0x80, 0x002BAA10, 0x80, func_002B7AC0) {
    u32 node = arg<0>(ctx), flags = arg<1>(ctx);
    if (node == 0) return ret(ctx, 0);
    Node::vtable.set(ctx, node, eu_data(ctx, rs_render_node_table, "render node destructor: the node vtable"));
    vcall(ctx, node, Node::vtable.offset, RenderNode::slot_release, self);
    call(ctx, func_002A2410, self, node, 0u);
    rs_free_by_flags(ctx, node, flags, self);
    ret(ctx, node);
}

// Transform update: local matrix, world matrix (and its copy for VU1), the LightSet, then the
// children from the last to the first with this node's world matrix and LightSet.
GUEST_FUNCTION_EU(0x002B7860, 0x140, func_002B7860) {
    u32 node = arg<0>(ctx), parent_world = arg<1>(ctx), light_set = arg<2>(ctx);
    if (Node::flags.get(ctx, node) & Node::flag_local_dirty) {
        call(ctx, func_002A2380, self, node);
        Node::flags.set(ctx, node, Node::flags.get(ctx, node) & ~Node::flag_local_dirty);
    }
    if (Node::flags.get(ctx, node) & Node::flag_world_dirty) {
        call(ctx, func_002ABB90, self, node + Node::world, node + Node::local, parent_world);
        for (u32 q = 0; q < 64; q += 16) {
            poll(ctx);
            rs_copy_qword(ctx, node + RenderNode::matrix + q, node + Node::world + q);
        }
        Node::flags.set(ctx, node, Node::flags.get(ctx, node) & ~Node::flag_world_dirty);
    }
    if (Node::flags.get(ctx, node) & RenderNode::flag_own_light_set) call(ctx, func_002A56C0, self, RenderNode::light_set.get(ctx, node));
    else RenderNode::light_set.set(ctx, node, light_set);
    u32 block = Node::child_list.get(ctx, node);
    if (block == 0) return;  // a node whose child list could not be allocated has no children
    u32 children = ld<u32>(ctx, block);
    s32 count = PointerArray::count.get(ctx, children);
    for (s32 i = count - 1; i >= 0; --i) {
        poll(ctx);
        u32 child = call(ctx, func_002AAE30, self, children, i);
        vcall(ctx, child, Node::vtable.offset, RenderNode::slot_update, self, node + Node::world, RenderNode::light_set.get(ctx, node));
    }
}

GUEST_FUNCTION_EU(0x002B79A0, 0x30, func_002B79A0) {
    u32 node = arg<0>(ctx), light_set = arg<1>(ctx);
    RenderNode::light_set.set(ctx, node, light_set);
    u32 flags = Node::flags.get(ctx, node);
    Node::flags.set(ctx, node, light_set != 0 ? flags | RenderNode::flag_own_light_set : flags & ~RenderNode::flag_own_light_set);
}

GUEST_FUNCTION_EU(0x002B7A10, 0x40, func_002B7A10) {
    u32 node = arg<0>(ctx), item = arg<1>(ctx);
    u32 first = RenderNode::items.get(ctx, node);
    if (first == 0) RenderNode::items.set(ctx, node, item);
    else call(ctx, func_002AB920, self, first, item);
}

GUEST_FUNCTION_EU(0x002B79D0, 0x40, func_002B79D0) {
    u32 node = arg<0>(ctx), item = arg<1>(ctx);
    u32 first = RenderNode::items.get(ctx, node);
    if (first != 0) RenderNode::items.set(ctx, node, call(ctx, func_002AB890, self, first, item));
}

// Release of the bound items: deleted one by one when the node owns them.
GUEST_FUNCTION_EU(0x002B7A50, 0x70, func_002B7A50) {
    u32 node = arg<0>(ctx);
    if ((Node::flags.get(ctx, node) & RenderNode::flag_owns_items) == 0) return;
    u32 item = RenderNode::items.get(ctx, node);
    if (item == 0) return;
    while (item != 0) {
        poll(ctx);
        u32 next = ld<u32>(ctx, item + 4);
        st<u32>(ctx, item + 4, 0);  // deleting a linked item would delete its successors too
        vcall(ctx, item, 0, 0x08, self, 1u);
        item = next;
    }
    RenderNode::items.set(ctx, node, 0);
}

GUEST_FUNCTION_EU(0x002B7820, 0x40, func_002B7820) {
    u32 node = arg<0>(ctx), chain = arg<1>(ctx);
    call(ctx, func_0029F990, self, RenderNode::light_set.get(ctx, node), chain);
    call(ctx, func_0029F8B0, self, node + RenderNode::constants, chain);
}

GUEST_FUNCTION_EU(0x002B77B0, 0x70, func_002B77B0) {
    u32 node = arg<0>(ctx), chain = arg<1>(ctx), passed = arg<2>(ctx);
    vcall(ctx, node, Node::vtable.offset, RenderNode::slot_draw, self, chain, passed);
    for (u32 item = RenderNode::items.get(ctx, node); item != 0; item = ld<u32>(ctx, item + 4)) {
        poll(ctx);
        vcall(ctx, item, 0, RenderNode::slot_draw, self, chain);
    }
}

}  // namespace guest
