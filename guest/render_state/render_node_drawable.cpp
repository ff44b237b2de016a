// RenderNodeDrawable: a RootObject draw entry with a RenderNode, blend and test packets, a
// ColourMember and a MeshGroup of the meshes it shows; it joins a parent node and a draw list of
// an owner, and leaves in two steps so that its packets are no longer referenced when released.
#include "guest/engine/engine.h"
#include "guest/render_state/render_state.h"

namespace guest {

GUEST_DECLARE_EU(func_002B7C30);

namespace {
u32 render_node_drawable_owner(GuestContext* ctx, u32 owner, u32 self) {
    return owner != 0 ? owner : ld<u32>(ctx, call(ctx, func_00139590, self) + 12);
}
}  // namespace

GUEST_FUNCTION_EU(0x002B7F10, 0x90, func_002B7F10) {
    u32 drawable = arg<0>(ctx);
    u32 list = rs_alloc_checked(ctx, func_00100670, MeshGroup::allocation, self, "func_002B7F10");
    list = call(ctx, func_002A2950, self, list, 0u);
    RenderNodeDrawable::items.set(ctx, drawable, list);
    call(ctx, func_002B7A10, self, drawable + RenderNodeDrawable::node, list);  // the node owns it now
    u32 member = drawable + RenderNodeDrawable::colour;
    st128(ctx, member, u128{(u64)f2u(1.0f) << 32 | f2u(1.0f), (u64)f2u(1.0f) << 32 | f2u(1.0f)});
    ColourMember::matrix.set(ctx, member, 0);
    MeshGroup::material.set(ctx, list, member);
    RenderNodeDrawable::parent.set(ctx, drawable, 0);
}

GUEST_FUNCTION_EU(0x002B7EB0, 0x60, func_002B7EB0) {
    u32 drawable = arg<0>(ctx);
    u32 list = RenderNodeDrawable::items.get(ctx, drawable);
    if (list != 0) {
        call(ctx, func_002B79D0, self, drawable + RenderNodeDrawable::node, list);
        vcall(ctx, list, MeshGroup::table.offset, 0x08, self, 1u);
        RenderNodeDrawable::items.set(ctx, drawable, 0);
    }
    RenderNodeDrawable::parent.set(ctx, drawable, 0);
    RenderNodeDrawable::source.set(ctx, drawable, 0);
}

// Join: under the parent (or the global root node), into the owner's draw list the selector
// picks (2: list 0, 0: list 1, 1: list 2, any other: none).
GUEST_FUNCTION_EU(0x002B7D70, 0x140, func_002B7D70) {
    u32 drawable = arg<0>(ctx), owner = arg<1>(ctx), parent = arg<2>(ctx);
    u32 node = drawable + RenderNodeDrawable::node;
    if (parent == 0) parent = default_parent_node;
    RenderNodeDrawable::parent.set(ctx, drawable, parent);
    call(ctx, func_00240980, self, parent, node);
    owner = render_node_drawable_owner(ctx, owner, self);
    s32 list = -1;
    switch (RenderNodeDrawable::selector.get(ctx, drawable)) {
    case 2: list = 0; break;
    case 0: list = 1; break;
    case 1: list = 2; break;
    }
    if (list >= 0) {
        u32 block = call(ctx, func_002AAE30, self, owner + 208, list);
        u32 entries = ld<u32>(ctx, block);
        call(ctx, func_002AB090, self, entries, node, PointerArray::count.get(ctx, entries));
    }
    RenderNodeDrawable::hidden.set(ctx, drawable, 0);
    RenderNodeDrawable::state.set(ctx, drawable, 1);
}

// Leave: out of the tree and every list of the owner; a drawable in the scene is stamped with
// the frame counter, and the readiness check releases it two frames later.
GUEST_FUNCTION_EU(0x002B7CC0, 0xB0, func_002B7CC0) {
    u32 drawable = arg<0>(ctx), owner = arg<1>(ctx);
    u32 node = drawable + RenderNodeDrawable::node;
    u32 parent = RenderNodeDrawable::parent.get(ctx, drawable);
    if (parent != 0) {
        call(ctx, func_00240930, self, parent, node);
        RenderNodeDrawable::parent.set(ctx, drawable, 0);
    }
    call(ctx, func_002A3210, self, render_node_drawable_owner(ctx, owner, self), node);
    if (call(ctx, func_001419B0, self, drawable) == 1) {
        RenderNodeDrawable::state.set(ctx, drawable, 2);
        RenderNodeDrawable::stamp.set(ctx, drawable, ld<u32>(ctx, call(ctx, func_00139590, self) + 40));
    }
}

GUEST_FUNCTION_EU(0x002B7C30, 0x90, func_002B7C30) {
    u32 drawable = arg<0>(ctx), chain = arg<1>(ctx), passed = arg<2>(ctx);
    if (RenderNodeDrawable::hidden.get(ctx, drawable) != 0) return;
    u32 source = RenderNodeDrawable::source.get(ctx, drawable);
    if (source != 0) vcall(ctx, source, 60, 0x10, self, chain);
    call(ctx, func_002B0F40, self, drawable + RenderNodeDrawable::blend, chain);
    call(ctx, func_002B12C0, self, drawable + RenderNodeDrawable::test, chain);
    call(ctx, func_002B77B0, self, drawable + RenderNodeDrawable::node, chain, passed);
}

GUEST_FUNCTION2(0x002B7C20, 0x10, 0x002BAB70, 0x10, func_002B7C20) {
    u32 drawable = arg<0>(ctx), source = arg<1>(ctx);
    RenderNodeDrawable::source.set(ctx, drawable, source);
    ColourMember::extra.set(ctx, drawable + RenderNodeDrawable::colour, ld<u32>(ctx, source + 16));
}

GUEST_FUNCTION_EU(0x002B7C00, 0x20, func_002B7C00) {
    call(ctx, func_002A27F0, self, RenderNodeDrawable::items.get(ctx, arg<0>(ctx)), arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x002B7BE0, 0x20, func_002B7BE0) {
    call(ctx, func_002A27A0, self, RenderNodeDrawable::items.get(ctx, arg<0>(ctx)), arg<1>(ctx));
}

// The alpha of the node's VU1 colour.
GUEST_FUNCTION_EU(0x002B7BB0, 0x30, func_002B7BB0) {
    st_f(ctx, arg<0>(ctx) + RenderNodeDrawable::node + RenderNode::colour + 12, arg_f<0>(ctx));
}

GUEST_FUNCTION_EU(0x002B8EE0, 0x10, func_002B8EE0) { rs_thunk(ctx, RenderNodeDrawable::node, func_002B7C30); }
GUEST_FUNCTION_EU(0x002B8EF0, 0x10, func_002B8EF0) { rs_thunk(ctx, RenderNodeDrawable::node, func_00159F90); }
GUEST_FUNCTION_EU(0x002B8F00, 0x10, func_002B8F00) { rs_thunk(ctx, RenderNodeDrawable::blend, func_00159F90); }
GUEST_FUNCTION_EU(0x002B8F10, 0x10, func_002B8F10) { rs_thunk(ctx, RenderNodeDrawable::test, func_00159F90); }

}  // namespace guest
