// Draw layers and layer groups: a layer owns its packet objects and optionally a frame packet; a
// group also holds member layers and issues them after itself, from the last to the first.
#include "guest/engine/engine.h"

namespace guest {

namespace {
// Builds, issues and destroys a chain of layer types, each extending the one before: item, packet
// holder, draw layer, group, and the root and main groups on top. Constructors run the base first
// and then put in their own vtable; destructors go the other way and call the base with flag 0, so
// memory is freed once. A frame starts at a group's frame packet: the scene is updated, the
// group's own packets are issued, then its members through their slot 12. A layer's frame packet,
// if it has one, replaces the target handed down to it.
constexpr u32 vt_layer_item = 0x004DA580;
constexpr u32 vt_packet_holder = 0x004DA610;
constexpr u32 vt_draw_layer = 0x004DA5D0;
constexpr u32 vt_layer_group = 0x004DA590;
constexpr u32 vt_root_layer_group = 0x004DA5B0;
constexpr u32 vt_main_layer_group = 0x004DA5F0;

// A layer without a frame packet draws into the target of the group that issues it.
u32 draw_layers_target(GuestContext* ctx, u32 layer, u32 target) {
    u32 own = LayerItem::frame_packet.get(ctx, layer);
    return own != 0 ? own : target;
}
}  // namespace

GUEST_DECLARE_EU(func_002A0B40);
GUEST_DECLARE_EU(func_002A0720);
GUEST_DECLARE_EU(func_002A0280);
GUEST_DECLARE_EU(func_002A0BC0);
GUEST_DECLARE_EU(func_002A08E0);
GUEST_DECLARE_EU(func_002A0410);

GUEST_FUNCTION_EU(0x002A0230, 0x50, func_002A0230) {
    u32 o = arg<0>(ctx);
    u32 owner = arg<1>(ctx);
    LayerItem::owner.set(ctx, o, owner);
    LayerItem::vtable.set(ctx, o, vt_layer_item);
    // Index -1 appends the item to the owner's members. At this point it still has the base
    // vtable; derived constructors replace it afterwards.
    if (owner != 0) call(ctx, func_002A0380, self, owner, o, -1);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A0CA0, 0x50, func_002A0CA0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_002A0230, self, o, arg<1>(ctx));
    LayerItem::vtable.set(ctx, o, vt_packet_holder);
    LayerItem::packets.set(ctx, o, o + LayerItem::packet_array);
    call(ctx, func_002AB2A0, self, o + LayerItem::packet_array, 32, 0);
    // Layers start disabled, and the issue methods skip them until this is set.
    LayerItem::enabled.set(ctx, o, 0);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A0970, 0x60, func_002A0970) {
    u32 o = arg<0>(ctx);
    s32 size = arg<2, s32>(ctx);
    call(ctx, func_002A0CA0, self, o, arg<1>(ctx));
    // Just recorded here; func_002A0880 uses it when it creates the frame packet.
    LayerItem::packet_size.set(ctx, o, size);
    LayerItem::frame_packet.set(ctx, o, 0);
    LayerItem::vtable.set(ctx, o, vt_draw_layer);
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, o + LayerItem::rectangle + 4 * i, 0);  // no poll: four words
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A0490, 0x60, func_002A0490) {
    u32 o = arg<0>(ctx);
    call(ctx, func_002A0970, self, o, arg<1>(ctx), arg<2>(ctx));
    LayerItem::vtable.set(ctx, o, vt_layer_group);
    LayerItem::members.set(ctx, o, o + LayerItem::member_array);
    // Inserting goes through members and removing through members_remove, so both must point at
    // the same array.
    LayerItem::members_remove.set(ctx, o, o + LayerItem::member_array);
    call(ctx, func_002AB2A0, self, o + LayerItem::member_array, 16, 4);
    LayerItem::cursor.set(ctx, o, 0);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A06D0, 0x50, func_002A06D0) {
    u32 o = arg<0>(ctx);
    // A root group has no owner and, unlike the other layers, is enabled from the start.
    call(ctx, func_002A0490, self, o, 0u, arg<1>(ctx));
    LayerItem::enabled.set(ctx, o, 1);
    LayerItem::vtable.set(ctx, o, vt_root_layer_group);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A0380, 0x90, func_002A0380) {
    u32 group = arg<0>(ctx);
    u32 item = arg<1>(ctx);
    s32 index = arg<2, s32>(ctx);
    u32 array = LayerItem::members.get(ctx, group);
    s32 count = PointerArray::count.get(ctx, array);
    // With three members, -1, 3 and 7 all become 3 and append, while 1 inserts at 1. Members are
    // issued from the last to the first, so an appended one goes first.
    if (index < 0 || index >= count) index = count;
    // An item already in the list keeps its place and owner.
    if (call(ctx, func_002AADE0, self, array, item) != 0) return;
    call(ctx, func_002AB090, self, array, item, index);
    LayerItem::owner.set(ctx, item, group);
}

GUEST_FUNCTION2(0x002A0330, 0x50, 0x002A3280, 0x50, func_002A0330) {
    u32 group = arg<0>(ctx);
    u32 item = arg<1>(ctx);
    u32 r = call(ctx, func_002AAEF0, self, LayerItem::members_remove.get(ctx, group), item);
    // The owner is cleared just when it still names this group, so an item that has since joined
    // another group keeps its new owner.
    if (r != 0 && LayerItem::owner.get(ctx, item) == group) LayerItem::owner.set(ctx, item, 0);
}

GUEST_FUNCTION_EU(0x002A0B40, 0x80, func_002A0B40) {
    u32 layer = arg<0>(ctx);
    u32 target = arg<1>(ctx);
    if (LayerItem::enabled.get(ctx, layer) == 0) return;
    u32 array = LayerItem::packets.get(ctx, layer);
    // The count is taken once, so the packet list must not shrink while it is being issued.
    s32 n = PointerArray::count.get(ctx, array);
    for (s32 i = n - 1; i >= 0; --i) {
        poll(ctx);
        u32 packet = call(ctx, func_002AAE30, self, array, i);
        vcall(ctx, packet, 8, 16, self, target);
    }
}

GUEST_FUNCTION_EU(0x002A0720, 0x60, func_002A0720) {
    u32 layer = arg<0>(ctx);
    if (LayerItem::enabled.get(ctx, layer) == 0) return;
    u32 t = draw_layers_target(ctx, layer, arg<1>(ctx));
    // Called on the target before the layer's packets are issued to it.
    call(ctx, func_002AE390, self, t);
    call(ctx, func_002A0B40, self, layer, t);
}

// The cursor lives in the group and is re-read after each member, so a member may leave the
// group during its own issue.
GUEST_FUNCTION_EU(0x002A0280, 0xB0, func_002A0280) {
    u32 group = arg<0>(ctx);
    if (LayerItem::enabled.get(ctx, group) == 0) return;
    u32 t = draw_layers_target(ctx, group, arg<1>(ctx));
    call(ctx, func_002A0720, self, group, t);
    // Set after the group's own packets, so members added or removed during their issue are
    // counted correctly.
    LayerItem::cursor.set(ctx, group, PointerArray::count.get(ctx, LayerItem::members.get(ctx, group)));
    while (LayerItem::cursor.get(ctx, group) > 0) {
        poll(ctx);
        s32 c = LayerItem::cursor.get(ctx, group) - 1;
        LayerItem::cursor.set(ctx, group, c);
        // Counting down makes leaving harmless: if the member at 2 of 3 removes itself, the
        // entries at 1 and 0 stay where they are and come next.
        u32 item = ld<u32>(ctx, PointerArray::data.get(ctx, LayerItem::members.get(ctx, group)) + 4 * (u32)c);
        // An empty entry ends the loop, so members below it are not issued in this pass.
        if (item == 0) break;
        vcall(ctx, item, 4, 12, self, t);
    }
}

GUEST_FUNCTION_EU(0x002A04F0, 0x50, func_002A04F0) {
    u32 group = arg<0>(ctx);
    u32 packet = LayerItem::frame_packet.get(ctx, group);
    if (packet == 0) return;
    // World matrices and render settings of the scene are brought up to date before anything is
    // issued. Without a frame packet even this is skipped.
    call(ctx, func_002A3A90, self, default_parent_node);
    call(ctx, func_002A0280, self, group, LayerItem::frame_packet.get(ctx, group));
}

// The main group: created once with the screen size, disabled until its caller enables it.
// Without 112 bytes for it the display cannot be set up: the program ends.
GUEST_FUNCTION_EU(0x002A0A90, 0xB0, func_002A0A90) {
    u32 size = arg<0>(ctx);
    // A second call changes nothing, and its size is ignored.
    if (ld<u32>(ctx, main_layer_group_ptr) != 0) return;
    u32 o = call(ctx, func_00100670, self, 112u);
    if (o == 0) fatal(ctx, "engine: the heap has no 112 bytes for the main layer group");
    // The engine object becomes the owner, so the main group joins its member list.
    call(ctx, func_002A0490, self, o, ld<u32>(ctx, engine_object_ptr), 4096);
    LayerItem::vtable.set(ctx, o, vt_main_layer_group);
    st<u32>(ctx, main_layer_group_ptr, o);
    vcall(ctx, o, 4, 16, self);
    Frame f(ctx, 0x10);
    u32 r = f.at(0);
    st<u32>(ctx, r, 0);
    st<u32>(ctx, r + 4, 0);
    st<u32>(ctx, r + 8, ld<u32>(ctx, size));
    st<u32>(ctx, r + 12, ld<u32>(ctx, size + 4));
    call(ctx, func_002A0780, self, o, r);
    // This byte lies in the frame packet, so the slot 16 call above must have created one.
    st<u8>(ctx, LayerItem::frame_packet.get(ctx, o) + 324, 0);
    LayerItem::enabled.set(ctx, o, 0);
}

GUEST_FUNCTION_EU(0x002A0A30, 0x60, func_002A0A30) {
    u32 o = ld<u32>(ctx, main_layer_group_ptr);
    if (o == 0) return;
    u32 owner = LayerItem::owner.get(ctx, o);
    // The destructors do not take an item out of its owner's list, so it has to leave before it is
    // deleted.
    if (owner != 0) call(ctx, func_002A0330, self, owner, o);
    vcall(ctx, ld<u32>(ctx, main_layer_group_ptr), 4, 8, self, 1u);
    // Clearing the pointer lets func_002A0A90 create the group again.
    st<u32>(ctx, main_layer_group_ptr, 0);
}

// ---- Destructors -----------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002A01E0, 0x50, func_002A01E0) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o != 0) {
        LayerItem::vtable.set(ctx, o, vt_layer_item);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A0BC0, 0xE0, func_002A0BC0) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    LayerItem::vtable.set(ctx, o, vt_packet_holder);
    u32 array = LayerItem::packets.get(ctx, o);
    s32 n = PointerArray::count.get(ctx, array);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 packet = call(ctx, func_002AAFE0, self, array, 0);
        // The holder owns its packets: each is taken out of the list first and then deleted. The
        // count was read beforehand, so the loop runs once per packet.
        if (packet != 0) vcall(ctx, packet, 8, 8, self, 1u);
    }
    call(ctx, func_002AB240, self, o + LayerItem::packet_array, 0u);
    call(ctx, func_002A01E0, self, o, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A08E0, 0x90, func_002A08E0) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    // Disabled before its frame packet goes, so an issue during the teardown would skip the layer.
    LayerItem::enabled.set(ctx, o, 0);
    LayerItem::vtable.set(ctx, o, vt_draw_layer);
    u32 packet = LayerItem::frame_packet.get(ctx, o);
    if (packet != 0) {
        vcall(ctx, packet, 52, 8, self, 1u);
        LayerItem::frame_packet.set(ctx, o, 0);
    }
    call(ctx, func_002A0BC0, self, o, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A0410, 0x80, func_002A0410) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    LayerItem::vtable.set(ctx, o, vt_layer_group);
    // Just the list is released. Members are not deleted, and their owner fields are not cleared
    // here.
    call(ctx, func_002AB240, self, o + LayerItem::member_array, 0u);
    call(ctx, func_002A08E0, self, o, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A0650, 0x80, func_002A0650) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    LayerItem::vtable.set(ctx, o, vt_root_layer_group);
    // Runs after the vtable is set and before the base teardown, so it reaches the root group's
    // own slot 20 while members and packets still exist. The main group's destructor has no such
    // call.
    vcall(ctx, o, 4, 20, self);
    call(ctx, func_002A0410, self, o, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A09D0, 0x60, func_002A09D0) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    LayerItem::vtable.set(ctx, o, vt_main_layer_group);
    call(ctx, func_002A0410, self, o, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

}  // namespace guest

namespace guest {

// ---- Draw targets: the packet object and the viewport ------------------------------------------
GUEST_DECLARE_EU(func_002AEA10);

GUEST_FUNCTION_EU(0x002A0780, 0xB0, func_002A0780) {
    u32 t = arg<0>(ctx);
    u32 r = arg<1>(ctx);
    st<u32>(ctx, t + 48, ld<u32>(ctx, r));
    st<u32>(ctx, t + 52, ld<u32>(ctx, r + 4));
    // Called when just the new position is stored, and given the caller's rectangle; the two calls
    // below get the layer's copy and need all four words in place.
    if (LayerItem::frame_packet.get(ctx, t) != 0) call(ctx, func_002AE590, self, LayerItem::frame_packet.get(ctx, t), r);
    st<u32>(ctx, t + 56, ld<u32>(ctx, r + 8));
    st<u32>(ctx, t + 60, ld<u32>(ctx, r + 12));
    // Read again, because the call above may have changed it. Without a packet the rectangle is
    // just stored.
    u32 packet = LayerItem::frame_packet.get(ctx, t);
    if (packet != 0) {
        call(ctx, func_002AE550, self, packet, t + 48);
        call(ctx, func_002AE500, self, LayerItem::frame_packet.get(ctx, t), t + 48);
    }
}

GUEST_FUNCTION_EU(0x002A0880, 0x60, func_002A0880) {
    u32 t = arg<0>(ctx);
    // An existing packet is kept. A new one is not given the stored rectangle here, so
    // func_002A0780 has to run after this, as func_002A0A90 does.
    if (LayerItem::frame_packet.get(ctx, t) != 0) return;
    u32 packet = call(ctx, func_00100670, self, 336u);
    if (packet != 0) packet = call(ctx, func_002ADF50, self, packet, (u32)LayerItem::packet_size.get(ctx, t));
    // If the allocation fails, 0 is stored and the layer goes on using the target handed to it.
    LayerItem::frame_packet.set(ctx, t, packet);
}

// The engine object's packet starts with the upload of the resident VU1 microcode.
GUEST_FUNCTION_EU(0x002A05D0, 0x80, func_002A05D0) {
    u32 t = arg<0>(ctx);
    if (LayerItem::frame_packet.get(ctx, t) != 0) return;
    u32 packet = call(ctx, func_00100670, self, 336u);
    // Without memory there is no packet and no microcode upload; a later call tries again.
    if (packet == 0) return;
    call(ctx, func_002AE0E0, self, packet, ld<u32>(ctx, engine_object_ptr) + EngineObject::display_record);
    LayerItem::frame_packet.set(ctx, t, packet);
    call(ctx, func_002AEA10, self, packet, ld<u32>(ctx, 0x005000F0), ld<u32>(ctx, 0x004B2120), ld<u32>(ctx, 0x004B2318));
}

namespace {
// Disables the layer first, then deletes the packet and clears the field, so a repeated call does
// not delete it twice.
void draw_layers_release_packet(GuestContext* ctx, u32 t, u32 self) {
    LayerItem::enabled.set(ctx, t, 0);
    u32 packet = LayerItem::frame_packet.get(ctx, t);
    if (packet != 0) {
        vcall(ctx, packet, 52, 8, self, 1u);
        LayerItem::frame_packet.set(ctx, t, 0);
    }
}
}  // namespace

// Two guest addresses share this helper, so a change to it affects both.
GUEST_FUNCTION_EU(0x002A0830, 0x50, func_002A0830) { draw_layers_release_packet(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x002A0580, 0x50, func_002A0580) { draw_layers_release_packet(ctx, arg<0>(ctx), self); }

GUEST_FUNCTION_EU(0x002A0540, 0x40, func_002A0540) {
    u32 t = arg<0>(ctx);
    u32 packet = LayerItem::frame_packet.get(ctx, t);
    if (packet != 0) call(ctx, func_002ADF90, self, packet);
    // Returns the packet, or 0 if there is none, not the result of the call above.
    ret(ctx, packet);
}

}  // namespace guest
