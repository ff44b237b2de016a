// The transform-hierarchy records: Node and the TransformNode that adds scale, rotation and
// position.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace Node {
constexpr u32 local = 0x00;                 // Matrix4
constexpr u32 world = 0x40;                 // Matrix4; row 3 (+112) the world position
constexpr u32 world_position = 0x70;
constexpr Field<u32, 0x80> parent;
constexpr Field<u32, 0x84> child_list;     // the 28-byte PointerArrayBlock, or 0
constexpr Field<f32, 0x88> view_depth;
constexpr Field<u32, 0x8C> flags;
constexpr Field<u32, 0x90> vtable;
constexpr u32 vt_node = 0x004DA330;
constexpr u32 flag_local_dirty = 0x1;
constexpr u32 flag_world_dirty = 0x2;
constexpr u32 flag_quaternion = 0x4;
constexpr u32 flag_render_option = 0x8;
constexpr u32 flag_attached = 0x40;      // an attachment is stored; on a BucketNode: its own render settings
}  // namespace Node

namespace TransformNode {
constexpr u32 scale = 0xA0;     // Vector4
constexpr u32 rotation = 0xB0;  // Vector4: Euler angles, or a quaternion with flag 0x4
constexpr u32 position = 0xC0;  // Vector4
constexpr u32 vt_transform_node = 0x004DA6A0;
}  // namespace TransformNode

// How deep the dirty mark and the transform update go below the node they start at, and the named
// nodes' inverse chains above it: far above any tree the game builds (a skeleton of 105 bones
// under a few scene nodes), far below what a guest thread's host stack holds. A walk that goes
// deeper ends in the fatal dump naming the node.
constexpr u32 node_depth_limit = 1024;

// The fatal dump of a node walk that reached `node` `node_depth_limit` levels `side` ("below",
// "above") the node it began at.
[[noreturn]] inline void node_too_deep(GuestContext* ctx, const char* walk, u32 node, const char* side = "below") {
    fatal(ctx, "node %08X: the %s reached it %u levels %s where it began, deeper than any tree the game builds", node, walk,
          node_depth_limit, side);
}

// Whether `node` is `other` or lies below it (`other` among its parents): a link of `other` under
// `node` would close a cycle. The walk up stops past the depth limit, where the walks end anyway.
KV_INLINE bool node_is_or_lies_below(GuestContext* ctx, u32 node, u32 other) {
    u32 depth = 0;
    for (u32 n = node; n != 0 && depth <= node_depth_limit; n = Node::parent.get(ctx, n)) {
        poll(ctx);
        if (n == other) return true;
        ++depth;
    }
    return false;
}

}  // namespace guest
