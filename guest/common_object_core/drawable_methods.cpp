// DrawableBase core methods: the draw pass that sends its RenderNode, texture, render states and
// bound render members, the attach and detach of its RenderNode, the texture binding, the
// release, the reset, the attachment query and two forwarders.
#include "guest/common_object_core/common_object_core.h"
#include "guest/engine/engine.h"
#include "guest/frame_core/frame_core.h"

namespace guest {

GUEST_DECLARE_EU(func_001EA710);  // additive blend preset
GUEST_DECLARE_EU(func_001EA4D0);  // test preset: alpha NEVER 128, RGB only, depth GEQUAL
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entry state, settling a detached one
GUEST_DECLARE(func_00139590);  // the SystemObject
GUEST_DECLARE_EU(func_002B0F40);  // blend packet send
GUEST_DECLARE_EU(func_002B12C0);  // test packet send
GUEST_DECLARE_EU(func_002B79D0);  // unbind a render member
GUEST_DECLARE_EU(func_002B7A10);  // bind a render member
GUEST_DECLARE_EU(func_002AAE30);  // PointerArray element
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // PointerArray insert
GUEST_DECLARE_EU(func_002A3210);  // remove a node from every list of an owner

// The drawable base's record names +608 `group` (the draw-list owner) and +620 `colour_record`
// (the bound texture, its table at the texture's +60).
namespace {

constexpr u32 drawable_first_member = 484;  // the RenderNode's first bound render member
constexpr u32 drawable_member_link = 4;
constexpr u32 drawable_member_colour = 32;  // the render member's colour member pointer
constexpr u32 drawable_texture_vtable = 60;
constexpr u32 drawable_owner_lists = 208;
constexpr u32 drawable_slot_send = 24, drawable_slot_veto = 32, drawable_slot_texture_send = 16;

}  // namespace

// The draw list of a layer in the owner's three list records: 2 the first, 0 the second, 1 the
// third, no list for other layers. The node is appended to it.
void draw_layer_append(GuestContext* ctx, u32 owner, u32 layer, u32 node, u32 ra) {
    s32 k = layer == 2 ? 0 : layer == 0 ? 1 : layer == 1 ? 2 : -1;
    if (k < 0) return;
    u32 record = call(ctx, func_002AAE30, ra, ld<u32>(ctx, owner + drawable_owner_lists), (u32)k);
    u32 list = ld<u32>(ctx, record);
    call(ctx, func_002AB090, ra, list, node, ld<u32>(ctx, list + 16));
}

// A bound texture sends itself into the chain through slot +16 of its table.
void texture_send(GuestContext* ctx, u32 texture, u32 chain, u32 ra) {
    if (texture != 0) vcall(ctx, texture, drawable_texture_vtable, drawable_slot_texture_send, ra, chain);
}

// func_001EBC00(object, chain): unless the draw entry vetoes it: the RenderNode, the texture, the
// two render-state packets and the bound render members in link order.
GUEST_FUNCTION_EU(0x001EBC00, 0xC0, func_001EBC00) {
    u32 o = arg<0>(ctx), c = arg<1>(ctx);
    if (vcall(ctx, o + RenderStateObject::root, RenderStateObject::vtable_root.offset - RenderStateObject::root, drawable_slot_veto, self) != 0) return;
    u32 node = o + DrawableBase::render_node;
    vcall(ctx, node, DrawableBase::node_vtable.offset - DrawableBase::render_node, drawable_slot_send, self, c);
    texture_send(ctx, DrawableBase::colour_record.get(ctx, o), c, self);
    call(ctx, func_002B0F40, self, o, c);
    call(ctx, func_002B12C0, self, o + RenderStateObject::test, c);
    for (u32 m = ld<u32>(ctx, o + drawable_first_member); m != 0; m = ld<u32>(ctx, m + drawable_member_link)) {
        poll(ctx);
        vcall(ctx, m, 0, drawable_slot_send, self, c);
    }
}

// func_001EBCC0(object): 0 while attached, else 1.
GUEST_FUNCTION_EU(0x001EBCC0, 0x30, func_001EBCC0) {
    ret(ctx, call(ctx, func_001419B0, self, arg<0>(ctx) + RenderStateObject::root) == 1 ? 0 : 1);
}

// The two forwarders: slots +168 and +164 with (object, a, b).
GUEST_FUNCTION_EU(0x001EBCF0, 0x30, func_001EBCF0) {
    ret(ctx, vcall(ctx, arg<0>(ctx), RenderStateObject::vtable.offset, 168, self, arg<1>(ctx), arg<2>(ctx)));
}
GUEST_FUNCTION_EU(0x001EBD20, 0x30, func_001EBD20) {
    ret(ctx, vcall(ctx, arg<0>(ctx), RenderStateObject::vtable.offset, 164, self, arg<1>(ctx), arg<2>(ctx)));
}

// func_001EBD50(object, texture): bound, its word +16 into the colour member's +32.
GUEST_FUNCTION_EU(0x001EBD50, 0x10, func_001EBD50) {
    u32 o = arg<0>(ctx), t = arg<1>(ctx);
    DrawableBase::colour_record.set(ctx, o, t);
    st<u32>(ctx, o + DrawableBase::colour + 32, ld<u32>(ctx, t + 16));
}

// func_001EBD60(object): detach, when attached.
GUEST_FUNCTION_EU(0x001EBD60, 0x90, func_001EBD60) {
    u32 o = arg<0>(ctx), root = o + RenderStateObject::root, node = o + DrawableBase::render_node;
    if (call(ctx, func_001419B0, self, root) != 1) return;
    call(ctx, func_00240930, self, DrawableBase::parent.get(ctx, o), node);
    call(ctx, func_002A3210, self, DrawableBase::group.get(ctx, o), node);
    if (RootObject::state.get(ctx, root) != 1) return;
    RootObject::state.set(ctx, root, 2);
    RootObject::stamp.set(ctx, root, SystemObject::frame_counter.get(ctx, call(ctx, func_00139590, self)));
}

// func_001EBDF0(object, owner, parent): the RenderNode into the owner's list of its draw layer and
// under the parent (the defaults for 0); nothing when attached already.
GUEST_FUNCTION_EU(0x001EBDF0, 0x160, func_001EBDF0) {
    u32 o = arg<0>(ctx), owner = arg<1>(ctx), parent = arg<2>(ctx), root = o + RenderStateObject::root;
    if (call(ctx, func_001419B0, self, root) == 1) return;
    if (owner == 0) owner = SystemObject::root_node.get(ctx, call(ctx, func_00139590, self));
    if (parent == 0) parent = default_parent_node;
    DrawableBase::group.set(ctx, o, owner);
    DrawableBase::parent.set(ctx, o, parent);
    u32 node = o + DrawableBase::render_node;
    draw_layer_append(ctx, owner, RenderStateObject::root_flag.get(ctx, o), node, self);
    call(ctx, func_00240980, self, parent, node);
    RootObject::hidden.set(ctx, root, 0);
    RootObject::state.set(ctx, root, 1);
}

// func_001EBF50(object): owner, parent and texture forgotten, the render member unbound.
GUEST_FUNCTION_EU(0x001EBF50, 0x40, func_001EBF50) {
    u32 o = arg<0>(ctx);
    DrawableBase::group.set(ctx, o, 0);
    DrawableBase::parent.set(ctx, o, 0);
    DrawableBase::colour_record.set(ctx, o, 0);
    u32 member = DrawableBase::bound_record.get(ctx, o);
    if (member == 0) return;
    call(ctx, func_002B79D0, self, o + DrawableBase::render_node, member);
    DrawableBase::bound_record.set(ctx, o, 0);
}

// func_001EBF90(object): draw layer 1, the two presets, its own render member bound with the
// colour member white.
GUEST_FUNCTION_EU(0x001EBF90, 0x80, func_001EBF90) {
    u32 o = arg<0>(ctx), member = o + DrawableBase::draw_record, colour = o + DrawableBase::colour;
    RenderStateObject::root_flag.set(ctx, o, 1);
    call(ctx, func_001EA710, self, o);
    call(ctx, func_001EA4D0, self, o + RenderStateObject::test);
    DrawableBase::bound_record.set(ctx, o, member);
    st128(ctx, colour, u128{(u64)0x3F8000003F800000ull, (u64)0x3F8000003F800000ull});
    st<u32>(ctx, colour + 16, 0);
    st<u32>(ctx, member + drawable_member_colour, colour);
    call(ctx, func_002B7A10, self, o + DrawableBase::render_node, member);
}

}  // namespace guest
