// CommonObjectBase attachment: its transform node hung into the scene and registered in a draw
// list of its owner, detached again, the settled query and the hidden flag.
#include "guest/common_object_core/common_object_core.h"
#include "guest/engine/engine.h"
#include "guest/frame_core/frame_core.h"

namespace guest {

GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entry state, settling a detached one
GUEST_DECLARE(func_00139590);  // the SystemObject
GUEST_DECLARE_EU(func_00240980);  // hang a node under a parent
GUEST_DECLARE_EU(func_00240930);  // take a node from its parent
GUEST_DECLARE_EU(func_002AAE30);  // PointerArray element
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // PointerArray insert
GUEST_DECLARE_EU(func_002A3210);  // remove a node from every list of an owner
GUEST_DECLARE2(func_00152AF0, 0x00152AF0, 0x00153640);  // composite element attached
GUEST_DECLARE2(func_00152AA0, 0x00152AA0, 0x001535F0);  // composite element detached

namespace {

constexpr u32 attach_state_attached = 1, attach_state_detached = 2, attach_state_settled = 3;

KV_INLINE u32 attach_ready(GuestContext* ctx, u32 object, u32 ra) {
    return call(ctx, func_001419B0, ra, object + RenderStateObject::root);
}


}  // namespace

// func_001ECFF0(object): the hidden byte.
GUEST_FUNCTION_EU(0x001ECFF0, 0x10, func_001ECFF0) {
    ret(ctx, RootObject::hidden.get(ctx, arg<0>(ctx) + RenderStateObject::root));
}

// func_001ED000(object, hidden): both hidden bytes, the virtual base's first.
GUEST_FUNCTION_EU(0x001ED000, 0x10, func_001ED000) {
    u32 o = arg<0>(ctx);
    u8 hidden = (u8)arg<1>(ctx);
    RootObject::hidden.set(ctx, CommonObjectBase::root_ptr.get(ctx, o), hidden);
    RootObject::hidden.set(ctx, o + RenderStateObject::root, hidden);
}

// func_001ED010(object): 1 when the draw entry has settled or was never attached.
GUEST_FUNCTION_EU(0x001ED010, 0x50, func_001ED010) {
    u32 r = attach_ready(ctx, arg<0>(ctx), self);
    ret(ctx, r == attach_state_settled || r == 0 ? 1 : 0);
}

// func_001ED060(object): detach, when attached.
GUEST_FUNCTION_EU(0x001ED060, 0x90, func_001ED060) {
    u32 o = arg<0>(ctx);
    if (attach_ready(ctx, o, self) != attach_state_attached) return;
    u32 node = o + CommonObjectBase::vertex_stream;
    call(ctx, func_00240930, self, CommonObjectBase::parent.get(ctx, o), node);
    u32 owner = CommonObjectBase::attach_word.get(ctx, o);
    call(ctx, func_002A3210, self, owner, node);
    call(ctx, func_00152AA0, self, o + CommonObjectBase::element, owner);
    if (attach_ready(ctx, o, self) != attach_state_attached) return;
    u32 root = o + RenderStateObject::root;
    RootObject::state.set(ctx, root, attach_state_detached);
    RootObject::stamp.set(ctx, root, SystemObject::frame_counter.get(ctx, call(ctx, func_00139590, self)));
}

// func_001ED0F0(object, owner, parent): attach under the parent (the default node when 0) and in
// the owner's list of the draw layer (the SystemObject's owner when 0).
GUEST_FUNCTION_EU(0x001ED0F0, 0x160, func_001ED0F0) {
    u32 o = arg<0>(ctx), owner = arg<1>(ctx), parent = arg<2>(ctx);
    if (attach_ready(ctx, o, self) == attach_state_attached) return;
    if (owner == 0) owner = SystemObject::root_node.get(ctx, call(ctx, func_00139590, self));
    if (parent == 0) parent = default_parent_node;
    CommonObjectBase::attach_word.set(ctx, o, owner);
    CommonObjectBase::parent.set(ctx, o, parent);
    u32 node = o + CommonObjectBase::vertex_stream;
    call(ctx, func_00240980, self, parent, node);
    draw_layer_append(ctx, owner, RenderStateObject::root_flag.get(ctx, o), node, self);
    call(ctx, func_00152AF0, self, o + CommonObjectBase::element, owner, 0u);
    u32 root = o + RenderStateObject::root;
    RootObject::hidden.set(ctx, root, 0);
    RootObject::state.set(ctx, root, attach_state_attached);
}

}  // namespace guest
