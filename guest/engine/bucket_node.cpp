// The BucketNode: a TransformNode with three buckets of drawable nodes, drawn in order with the
// middle one sorted by view depth, and the render-setting object handed down its subtree. The
// scene root default_parent_node is one.
#include "guest/engine/engine.h"

namespace guest {

namespace {
// Keeps three lists of drawables on a scene node, draws them and updates the node's matrices. The
// constructor allocates one block per bucket, and the draw and removal methods reach the buckets
// through the pointer at +208. The update pass is separate from the draw: it starts at the root,
// refreshes dirty matrices and passes world matrix and render settings to the children through
// their slot 16. The draw reads neither of these itself; it passes its target and third argument
// on to the entries.
constexpr u32 vt_bucket_node = 0x004DA730;
constexpr u32 vt_scene_root = 0x004DA760;

namespace BucketNode {
constexpr Field<u32, 208> buckets;  // the PointerArray at +212 of the three bucket blocks
constexpr u32 bucket_array = 212;
constexpr Field<u32, 236> settings;
}  // namespace BucketNode

u32 bucket_node_bucket(GuestContext* ctx, u32 node, s32 k, u32 self) {
    return call(ctx, func_002AAE30, self, BucketNode::buckets.get(ctx, node), k);
}
// A bucket block's array; a bucket the heap had no room for reads as empty.
u32 bucket_node_array(GuestContext* ctx, u32 block) { return block != 0 ? ld<u32>(ctx, block) : 0; }
s32 bucket_node_count(GuestContext* ctx, u32 block) {
    return block != 0 ? PointerArray::count.get(ctx, ld<u32>(ctx, block)) : 0;
}
}  // namespace

GUEST_DECLARE_EU(func_002A3600);
GUEST_DECLARE_EU(func_002A2010);
GUEST_DECLARE_EU(func_002A34A0);
GUEST_DECLARE_EU(func_002A2380);
GUEST_DECLARE_EU(func_002A2410);
GUEST_DECLARE_EU(func_002A2470);
GUEST_DECLARE_EU(func_002A56C0);  // the render settings' modifier pass
GUEST_DECLARE_EU(func_002AC260);

GUEST_FUNCTION2(0x002A36E0, 0x140, 0x002A6630, 0x140, func_002A36E0) {
    u32 o = arg<0>(ctx);
    // The capacities are read before the base constructor runs, because that call may reuse the
    // argument registers.
    s32 capacity[3] = {arg<1, s32>(ctx), arg<2, s32>(ctx), arg<3, s32>(ctx)};
    call(ctx, func_002A2470, self, o);
    Node::vtable.set(ctx, o, eu_data(ctx, vt_bucket_node, "bucket node constructor: the node vtable"));
    BucketNode::buckets.set(ctx, o, o + BucketNode::bucket_array);
    call(ctx, func_002AB2A0, self, o + BucketNode::bucket_array, 3, 0);
    BucketNode::settings.set(ctx, o, 0);
    for (s32 c : capacity) {  // no poll: three buckets
        // 28 bytes are one pointer word plus a 24-byte array, the same layout as +208 to +236 in
        // the node.
        u32 block = call(ctx, func_00100670, self, 28u);
        if (block != 0) {
            st<u32>(ctx, block, block + 4);
            call(ctx, func_002AB2A0, self, block + 4, c, 0);
        } else {
            log_line("engine", "bucket node %08X: no memory for a bucket; it stays empty", o);
        }
        u32 buckets = BucketNode::buckets.get(ctx, o);
        // A block of 0 is inserted as well, so the positions hold: if the second allocation fails,
        // the third bucket still has index 2.
        call(ctx, func_002AB090, self, buckets, block, PointerArray::count.get(ctx, buckets));
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A3600, 0xE0, func_002A3600) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    Node::vtable.set(ctx, o, vt_bucket_node);
    u32 buckets = BucketNode::buckets.get(ctx, o);
    while (PointerArray::count.get(ctx, buckets) > 0) {
        poll(ctx);
        u32 block = call(ctx, func_002AAFE0, self, buckets, 0);
        if (block != 0) {
            // Releases the bucket's array and then its block; the drawables listed in it are not
            // deleted.
            call(ctx, func_002AB240, self, block + 4, 0u);
            call(ctx, func_001004B0, self, block);
        }
    }
    call(ctx, func_002AB240, self, o + BucketNode::bucket_array, 0u);
    // Flag 0 keeps the base destructor from freeing the node, which is done once below if the flag
    // asks for it.
    call(ctx, func_002A2410, self, o, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A3AD0, 0x60, func_002A3AD0) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o != 0) {
        Node::vtable.set(ctx, o, vt_scene_root);
        call(ctx, func_002A3600, self, o, 0u);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A3210, 0xC0, func_002A3210) {
    u32 node = arg<0>(ctx);
    u32 e = arg<1>(ctx);
    for (s32 k = 0; k < PointerArray::count.get(ctx, BucketNode::buckets.get(ctx, node)); ++k) {
        poll(ctx);
        u32 array = bucket_node_array(ctx, bucket_node_bucket(ctx, node, k, self));
        // Removal ends at the first bucket that holds the entry. An entry found in no bucket
        // changes nothing.
        if (array != 0 && call(ctx, func_002AADE0, self, array, e) != 0) {
            call(ctx, func_002AAEF0, self, array, e);
            return;
        }
    }
}

// The draw: bucket 1 is prepared and sorted (larger view depth first), then the buckets are drawn
// in order, each from its first entry.
GUEST_FUNCTION_EU(0x002A32D0, 0x1B0, func_002A32D0) {
    u32 node = arg<0>(ctx);
    u32 target = arg<1>(ctx);
    u32 m = arg<2>(ctx);
    s32 total = 0;
    // Blocks of 0 count as empty, and a node with no entries returns before any preparation or
    // sorting.
    for (s32 k = 2; k >= 0; --k) total += bucket_node_count(ctx, bucket_node_bucket(ctx, node, k, self));  // no poll: three buckets
    if (total <= 0) return;
    u32 b1 = bucket_node_bucket(ctx, node, 1, self);
    u32 a1 = bucket_node_array(ctx, b1);
    if (a1 != 0) {
        for (s32 j = PointerArray::count.get(ctx, a1) - 1; j >= 0; --j) {
            poll(ctx);
            u32 e = call(ctx, func_002AAE30, self, a1, j);
            // Slot 12 has to run on the entries before the sort, which compares their view_depth.
            vcall(ctx, e, Node::vtable.offset, 12, self, m);
        }
        Frame f(ctx, 0x10);
        // The comparator goes in as a guest address, so this number must match the one
        // func_002A3480 is registered under.
        call(ctx, func_002AC260, self, f.at(0), PointerArray::data.get(ctx, a1), PointerArray::count.get(ctx, a1), 0x002A3480u);
    }
    for (s32 k = 0; k < PointerArray::count.get(ctx, BucketNode::buckets.get(ctx, node)); ++k) {
        poll(ctx);
        u32 array = bucket_node_array(ctx, bucket_node_bucket(ctx, node, k, self));
        if (array == 0) continue;
        // The count is read again on each pass, so the loop stays within the list if a draw call
        // shortens it.
        for (s32 j = 0; j < PointerArray::count.get(ctx, array); ++j) {
            poll(ctx);
            u32 e = call(ctx, func_002AAE30, self, array, j);
            vcall(ctx, e, Node::vtable.offset, 20, self, target, m);
        }
    }
}

// The comparator of the bucket sort: the second key minus the first, truncated.
GUEST_FUNCTION_EU(0x002A3480, 0x20, func_002A3480) {
    // Depths 5 and 9 give 9 - 5 = 4, positive, so 9 goes first. Depths less than 1 apart, such as
    // 5.0 and 5.9, truncate to 0 and compare as equal.
    ret(ctx, (u32)cvt_w_s(fsub(Node::view_depth.get(ctx, arg<1>(ctx)), Node::view_depth.get(ctx, arg<0>(ctx)))));
}

GUEST_FUNCTION_EU(0x002A34A0, 0x130, func_002A34A0) {
    u32 node = arg<0>(ctx);
    u32 parent_world = arg<1>(ctx);
    u32 settings = arg<2>(ctx);
    if (Node::flags.get(ctx, node) & Node::flag_local_dirty) {
        call(ctx, func_002A2380, self, node);
        // The flags are read again after the call, so other bits it may have changed are kept.
        Node::flags.set(ctx, node, Node::flags.get(ctx, node) & ~Node::flag_local_dirty);
    }
    if (Node::flags.get(ctx, node) & Node::flag_world_dirty) {
        Frame f(ctx, 0x40);
        // The product is built in a temporary and then copied to the node. The node's own dirty
        // flag decides: a different parent_world alone leaves the old world matrix in place.
        call(ctx, func_002ABB90, self, f.at(0), node + Node::local, parent_world);
        for (u32 i = 0; i < 4; ++i) st_vec(ctx, node + Node::world + 16 * i, ld_vec(ctx, f.at(16 * i)));  // no poll: four rows
        Node::flags.set(ctx, node, Node::flags.get(ctx, node) & ~Node::flag_world_dirty);
    }
    // A node without the attached flag takes over its parent's settings. An attached one keeps its
    // own, runs the modifier pass on them and hands those down instead.
    if ((Node::flags.get(ctx, node) & Node::flag_attached) == 0) {
        BucketNode::settings.set(ctx, node, settings);
    } else {
        call(ctx, func_002A56C0, self, BucketNode::settings.get(ctx, node));
    }
    u32 block = Node::child_list.get(ctx, node);
    if (block == 0) return;
    s32 n = PointerArray::count.get(ctx, ld<u32>(ctx, block));
    for (s32 i = n - 1; i >= 0; --i) {
        poll(ctx);
        u32 child = call(ctx, func_002A2010, self, Node::child_list.get(ctx, node), i);
        // Children receive this node's world matrix and settings, so both must be final before
        // this loop.
        vcall(ctx, child, Node::vtable.offset, 16, self, node + Node::world, BucketNode::settings.get(ctx, node));
    }
}


GUEST_FUNCTION_EU(0x002A3A90, 0x40, func_002A3A90) {
    u32 node = arg<0>(ctx);
    Frame f(ctx, 0x40);
    // The root has no parent, so a matrix set up here stands in for the parent's world matrix.
    call(ctx, func_002AC130, self, f.at(0));
    call(ctx, func_002A34A0, self, node, f.at(0), default_render_settings);
}

}  // namespace guest
