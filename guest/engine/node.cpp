// Node, the base of the transform hierarchy, and TransformNode: construction, destruction,
// the child list, dirty marking and the per-frame transform update.
#include "guest/engine/engine.h"

namespace guest {

GUEST_DECLARE2(func_00240AE0, 0x00240AE0, 0x00243A30);
GUEST_DECLARE_EU(func_002409D0);
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);
GUEST_DECLARE_EU(func_002A2010);
GUEST_DECLARE_EU(func_002A2380);
GUEST_DECLARE_EU(func_002ABC40);

namespace {
// The PointerArray of a node's child-list block, or 0.
u32 node_children(GuestContext* ctx, u32 node) {
    u32 block = Node::child_list.get(ctx, node);
    return block != 0 ? ld<u32>(ctx, block) : 0;
}

void node_clear_flags(GuestContext* ctx, u32 node, u32 bits) {
    Node::flags.set(ctx, node, Node::flags.get(ctx, node) & ~bits);
}

// world = local x parent's world, through a stack temporary.
void node_world(GuestContext* ctx, u32 node, u32 parent_world, u32 self) {
    Frame f(ctx, 0x40);
    call(ctx, func_002ABB90, self, f.at(0), node + Node::local, parent_world);
    for (u32 i = 0; i < 4; ++i) st_vec(ctx, node + Node::world + 16 * i, ld_vec(ctx, f.at(16 * i)));  // no poll: four rows
    node_clear_flags(ctx, node, Node::flag_world_dirty);
}

// Levels of the transform update that this guest thread is inside: the walk recurses through each
// child's own update slot, which carries no depth of its own.
thread_local u32 node_update_depth;

// Children from the last to the first, each through its update slot +16.
void node_update_children(GuestContext* ctx, u32 node, u32 settings, u32 self) {
    if (Node::child_list.get(ctx, node) == 0) return;
    if (node_update_depth >= node_depth_limit) node_too_deep(ctx, "transform update", node);
    ++node_update_depth;
    s32 n = PointerArray::count.get(ctx, node_children(ctx, node));
    for (s32 i = n - 1; i >= 0; --i) {
        poll(ctx);
        u32 child = call(ctx, func_002A2010, self, Node::child_list.get(ctx, node), i);
        vcall(ctx, child, Node::vtable.offset, 16, self, node + Node::world, settings);
    }
    --node_update_depth;
}

// The dirty mark's walk below a node, `depth` levels below the node it began at.
void node_mark_below(GuestContext* ctx, u32 node, u32 depth, u32 self) {
    if (Node::child_list.get(ctx, node) == 0) return;
    if (depth >= node_depth_limit) node_too_deep(ctx, "dirty mark", node);
    s32 n = PointerArray::count.get(ctx, node_children(ctx, node));
    for (s32 i = n - 1; i >= 0; --i) {
        poll(ctx);
        u32 child = call(ctx, func_002A2010, self, Node::child_list.get(ctx, node), i);
        Node::flags.set(ctx, child, Node::flags.get(ctx, child) | Node::flag_world_dirty);
        node_mark_below(ctx, child, depth + 1, self);
    }
}

// Destroys or releases every child: each leaves the array with its parent link cleared first.
void node_pop_children(GuestContext* ctx, u32 node, bool destroy, u32 self) {
    while (PointerArray::count.get(ctx, node_children(ctx, node)) > 0) {
        poll(ctx);
        u32 child = call(ctx, func_002AAFE0, self, node_children(ctx, node), 0);
        Node::parent.set(ctx, child, 0);
        if (destroy) vcall(ctx, child, Node::vtable.offset, 8, self, 1u);
    }
}
}  // namespace

GUEST_FUNCTION2(0x00240AE0, 0x80, 0x00243A30, 0x80, func_00240AE0) {
    u32 node = arg<0>(ctx);
    Node::vtable.set(ctx, node, eu_data(ctx, Node::vt_node, "Node constructor: the node vtable"));
    call(ctx, func_002AC130, self, node + Node::local);
    call(ctx, func_002AC130, self, node + Node::world);
    Node::parent.set(ctx, node, 0);
    Node::child_list.set(ctx, node, 0);
    Node::view_depth.set(ctx, node, 0.0f);
    Node::flags.set(ctx, node, 0);
    u32 block = call(ctx, func_00100670, self, 28u);
    if (block != 0) {
        st<u32>(ctx, block, block + 4);
        call(ctx, func_002AB2A0, self, block + 4, 16, 0);
    }
    Node::child_list.set(ctx, node, block);
    ret(ctx, node);
}

GUEST_FUNCTION_EU(0x002409D0, 0x110, func_002409D0) {
    u32 node = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (node == 0) {
        ret(ctx, 0);
        return;
    }
    Node::vtable.set(ctx, node, Node::vt_node);
    u32 parent = Node::parent.get(ctx, node);
    if (parent != 0 && Node::child_list.get(ctx, parent) != 0) {
        if (call(ctx, func_002AAEF0, self, node_children(ctx, parent), node) != 0) Node::parent.set(ctx, node, 0);
    }
    u32 block = Node::child_list.get(ctx, node);
    if (block != 0) {
        node_pop_children(ctx, node, true, self);
        call(ctx, func_002AB240, self, Node::child_list.get(ctx, node) + 4, 0u);
        call(ctx, func_001004B0, self, Node::child_list.get(ctx, node));
    }
    Node::child_list.set(ctx, node, 0);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, node);
    ret(ctx, node);
}

GUEST_FUNCTION_EU(0x00240980, 0x50, func_00240980) {
    u32 parent = arg<0>(ctx);
    u32 child = arg<1>(ctx);
    if (child == 0) return;
    // A child that is the parent or lies above it would close a cycle, which every walk of the
    // tree would follow for ever: it stays where it is.
    if (node_is_or_lies_below(ctx, parent, child)) {
        static bool told;
        if (!told) log_line("engine", "node %08X: not linked under %08X, which is the node itself or lies below it", child, parent);
        told = true;
        return;
    }
    u32 children = node_children(ctx, parent);
    call(ctx, func_002AB090, self, children, child, PointerArray::count.get(ctx, children));
    Node::parent.set(ctx, child, parent);
    call(ctx, func_002A1E20, self, parent);
}

GUEST_FUNCTION_EU(0x00240930, 0x50, func_00240930) {
    u32 parent = arg<0>(ctx);
    u32 child = arg<1>(ctx);
    if (Node::child_list.get(ctx, parent) == 0) {
        ret(ctx, 0);
        return;
    }
    if (call(ctx, func_002AAEF0, self, node_children(ctx, parent), child) == 0) {
        ret(ctx, 0);
        return;
    }
    Node::parent.set(ctx, child, 0);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x00240890, 0xA0, func_00240890) {
    u32 node = arg<0>(ctx);
    u32 destroy = arg<1>(ctx);
    if (Node::child_list.get(ctx, node) == 0) {
        ret(ctx, 0);
        return;
    }
    node_pop_children(ctx, node, destroy != 0, self);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002A1FF0, 0x10, func_002A1FF0) { ret(ctx, PointerArray::count.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x002A2000, 0x10, func_002A2000) {
    u32 node = arg<0>(ctx);
    Node::flags.set(ctx, node, Node::flags.get(ctx, node) | arg<1>(ctx));
}

// View depth: column 3 of the view-projection matrix dotted with the world position.
GUEST_FUNCTION_EU(0x002A1DD0, 0x50, func_002A1DD0) {
    u32 node = arg<0>(ctx);
    u32 m = arg<1>(ctx);
    Frame f(ctx, 0x10);
    for (u32 r = 0; r < 4; ++r) st<u32>(ctx, f.at(4 * r), ld<u32>(ctx, m + 16 * r + 12));  // no poll: four words
    call(ctx, func_002AD270, self, f.at(0), node + Node::world_position);
    Node::view_depth.set(ctx, node, ret_f_of(ctx));
}

GUEST_FUNCTION_EU(0x002A2470, 0x70, func_002A2470) {
    u32 node = arg<0>(ctx);
    call(ctx, func_00240AE0, self, node);
    Node::vtable.set(ctx, node, TransformNode::vt_transform_node);
    st_vec(ctx, node + TransformNode::scale, {{1.0f, 1.0f, 1.0f, 1.0f}});
    st_vec(ctx, node + TransformNode::rotation, {{0, 0, 0, 1.0f}});
    st_vec(ctx, node + TransformNode::position, {{0, 0, 0, 1.0f}});
    ret(ctx, node);
}

GUEST_FUNCTION_EU(0x002A2410, 0x60, func_002A2410) {
    u32 node = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (node != 0) {
        Node::vtable.set(ctx, node, TransformNode::vt_transform_node);
        call(ctx, func_002409D0, self, node, 0u);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, node);
    }
    ret(ctx, node);
}

// ---- Dirty marking and the transform update ---------------------------------------------------
// Pre-order over the whole subtree, each child list from its last entry to its first.
GUEST_FUNCTION2(0x002A1E20, 0x1D0, 0x002A4D70, 0x1D0, func_002A1E20) {
    u32 node = arg<0>(ctx);
    Node::flags.set(ctx, node, Node::flags.get(ctx, node) | Node::flag_world_dirty);
    node_mark_below(ctx, node, 0, self);
}

GUEST_FUNCTION_EU(0x002A2010, 0x10, func_002A2010) {
    set_reg(ctx, A0, ld<u32>(ctx, arg<0>(ctx)));
    jump(ctx, func_002AAE30);
}

// local = scale diagonal x (rotation with the translation as row 3).
GUEST_FUNCTION_EU(0x002A2380, 0x90, func_002A2380) {
    u32 node = arg<0>(ctx);
    Frame f(ctx, 0x40);
    u32 r = f.at(0);
    call(ctx, func_002AC130, self, node + Node::local);
    call(ctx, func_002ABC40, self, node + Node::local, node + TransformNode::scale);
    if ((Node::flags.get(ctx, node) & Node::flag_quaternion) == 0) {
        call(ctx, func_002AC130, self, r);
        call(ctx, func_002ABE20, self, r, node + TransformNode::rotation);
    } else {
        call(ctx, func_002AC890, self, r, node + TransformNode::rotation);
    }
    st_vec(ctx, r + 48, ld_vec(ctx, node + TransformNode::position));
    call(ctx, func_002ABB30, self, node + Node::local, r);
}

GUEST_FUNCTION_EU(0x002A1CF0, 0xE0, func_002A1CF0) {
    u32 node = arg<0>(ctx);
    u32 parent_world = arg<1>(ctx);
    u32 settings = arg<2>(ctx);
    if (Node::flags.get(ctx, node) & Node::flag_world_dirty) node_world(ctx, node, parent_world, self);
    node_update_children(ctx, node, settings, self);
}

GUEST_FUNCTION_EU(0x002A2210, 0x170, func_002A2210) {
    u32 node = arg<0>(ctx);
    u32 parent_world = arg<1>(ctx);
    u32 settings = arg<2>(ctx);
    if (Node::flags.get(ctx, node) & Node::flag_local_dirty) {
        call(ctx, func_002A2380, self, node);
        node_clear_flags(ctx, node, Node::flag_local_dirty);
    }
    if (Node::flags.get(ctx, node) & Node::flag_world_dirty) node_world(ctx, node, parent_world, self);
    node_update_children(ctx, node, settings, self);
}

// ---- Intrusive item lists and the render link ------------------------------------------------
// The owner's +36 names the first item; items chain through their link at +64.
GUEST_FUNCTION_EU(0x002A27F0, 0x70, func_002A27F0) {
    u32 owner = arg<0>(ctx);
    u32 item = arg<1>(ctx);
    vcall(ctx, item, 0, 32, self, ld<u32>(ctx, owner + 16));
    u32 first = ld<u32>(ctx, owner + 36);
    if (first == 0) {
        st<u32>(ctx, owner + 36, item);
        return;
    }
    call(ctx, func_002AB920, self, first + 64, item + 64);
}

GUEST_FUNCTION_EU(0x002A27A0, 0x50, func_002A27A0) {
    u32 owner = arg<0>(ctx);
    u32 item = arg<1>(ctx);
    u32 first = ld<u32>(ctx, owner + 36);
    if (first == 0) return;
    u32 head = call(ctx, func_002AB890, self, first + 64, item != 0 ? item + 64 : 0u);
    st<u32>(ctx, owner + 36, head != 0 ? head - 64 : 0);
}

GUEST_FUNCTION_EU(0x002A28D0, 0x80, func_002A28D0) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    ChainNode::vtable.set(ctx, o, 0x004DA6E0);
    vcall(ctx, o, 0, 12, self);
    call(ctx, func_002AB970, self, o, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

}  // namespace guest
