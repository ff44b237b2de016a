// LayoutSlot: construction, the build of its display objects, their release, the detach, the
// blackout of the attached item and the poll of its end; the LayoutItem's constructor and
// destructor; the LayerNode's destructor. A member the heap did not give stays 0 and every step
// that would use it is skipped.
#include "guest/engine/engine.h"
#include "guest/layout/layout.h"

namespace guest {

// Manages a layout slot from construction to release and plays an attached item to its end. The
// constructor zeroes the members, func_0015F500 allocates and links the views, element, nodes and
// texture holder, and func_0015F7F0 undoes that. While an item is attached, func_0015F450 blacks
// it out and sets a flag, and func_0015F380, called repeatedly, uses that flag to step the item
// until it reports its end. func_0015F290 drops the item and detaches the views without freeing
// them.
GUEST_DECLARE_EU(func_0022ABA0);  // the held texture holder released
GUEST_DECLARE_EU(func_0022ABE0);  // a texture holder held
GUEST_DECLARE_EU(func_002A08E0);  // engine node class destructor
GUEST_DECLARE_EU(func_002A7670);  // a RectPacket's colour
GUEST_DECLARE2(func_00162840, 0x00162840, 0x00163440);  // flat view constructor
GUEST_DECLARE2(func_001627C0, 0x001627C0, 0x001633C0);  // flat view viewport
GUEST_DECLARE2(func_00162780, 0x00162780, 0x00163380);  // flat view detach
GUEST_DECLARE2(func_001626E0, 0x001626E0, 0x001632E0);  // LayoutView constructor
GUEST_DECLARE2(func_00162440, 0x00162440, 0x00163040);  // LayoutView detach
GUEST_DECLARE2(func_0014CFE0, 0x0014CFE0, 0x0014D1F0);  // RectElement constructor
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // texture holder constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // its area
GUEST_DECLARE2(func_0015F450, 0x0015F450, 0x00160050);
GUEST_DECLARE2(func_0015F7F0, 0x0015F7F0, 0x001603F0);

namespace {

// The members as the release takes them: the word and the offset of each one's vtable.
struct LayoutSlotMember {
    u32 word, vtable;
};
// The table's order is the order of release. The vtable offset differs by class: {24, 4} is a flat
// view whose pointer is at slot + 24 and whose vtable word is at +4 in the view.
constexpr LayoutSlotMember layout_slot_members[] = {{36, 28}, {8, 144}, {12, 144}, {24, 4}, {28, 4}, {16, 176}, {20, 8}};

// A 496-byte scene node with its own pointer array and draw object attached.
u32 layout_slot_node(GuestContext* ctx, u32 b, u32 self) {
    u32 n = call(ctx, func_00100670, self, 496u);
    if (n == 0) return 0;
    system_root_node_build(ctx, n, 64u, b, 64u, self);
    return n;
}

KV_INLINE u32 layout_slot_item_call(GuestContext* ctx, u32 item, u32 slot, u32 self) {
    return vcall(ctx, item, LayoutItem::vtable.offset, slot, self);
}
}  // namespace

GUEST_FUNCTION2(0x0015F9E0, 0x40, 0x001605E0, 0x40, func_0015F9E0) {
    u32 s = arg<0>(ctx);
    LayoutSlot::item.set(ctx, s, 0);
    // Zeroed words let func_0015F7F0 run on a slot that was not built, since it skips members that
    // are 0.
    for (u32 w = 8; w <= 28; w += 4) st<u32>(ctx, s + w, 0);  // no poll: six words
    LayoutSlot::blackout.set(ctx, s, 0);
    LayoutSlot::textures.set(ctx, s, 0);
    LayoutSlot::vtable.set(ctx, s, LayoutSlot::vt_slot);
    ret(ctx, s);
}

GUEST_FUNCTION2(0x0015F980, 0x60, 0x00160580, 0x60, func_0015F980) {
    u32 s = arg<0>(ctx), flags = arg<1>(ctx);
    if (s != 0) {
        // The slot's own table is put back before the release. A null slot skips all of this and
        // is returned as 0.
        LayoutSlot::vtable.set(ctx, s, LayoutSlot::vt_slot);
        call(ctx, func_0015F7F0, self, s);
        e2d_free_by_flags(ctx, s, flags, self);
    }
    ret(ctx, s);
}

GUEST_FUNCTION2(0x0015F7F0, 0x110, 0x001603F0, 0x110, func_0015F7F0) {
    u32 s = arg<0>(ctx);
    // Cleared before the members are destroyed, so the global does not point at a view that is
    // being taken down.
    st<u32>(ctx, current_view_ptr, 0);
    call(ctx, func_0022ABA0, self, SystemObject::text_holder.get(ctx, call(ctx, func_00139590, self)));
    for (const LayoutSlotMember& m : layout_slot_members) {
        poll(ctx);
        u32 member = ld<u32>(ctx, s + m.word);
        if (member != 0) vcall(ctx, member, m.vtable, 8, self, 1u);
        // Zeroing the word after the destroy call makes a second release skip this member.
        st<u32>(ctx, s + m.word, 0);
    }
    ret(ctx, s);
}

GUEST_FUNCTION2(0x0015F500, 0x2F0, 0x00160100, 0x2F0, func_0015F500) {
    // The two offsets match the entries declared after this function: 0x00160194 and 0x001601CC
    // are 0x94 and 0xCC past 0x00160100. A start there would lack the values that the earlier
    // steps work out, so it stops.
    if (entry == self + 0x94 || entry == self + 0xCC) fatal(ctx, "the layout slot build was entered at %08X, inside its body", entry);
    u32 s = arg<0>(ctx);
    call(ctx, func_002BF970, self);
    // Height is fetched before width, and each result is converted before the next call replaces
    // the register.
    s32 h = cvt_w_s(ret_f_of(ctx));
    call(ctx, func_002BF9A0, self);
    s32 w = cvt_w_s(ret_f_of(ctx));
    Frame f(ctx, 0x10);
    // One rectangle (0, 0, w, h) in guest memory serves both flat views and the main view.
    u32 viewport = e2d_put_words(ctx, f.at(0), 0, 0, (u32)w, (u32)h);
    const u32 flat_views[] = {24, 28};
    for (u32 word : flat_views) {
        poll(ctx);
        u32 v = call(ctx, func_00100670, self, 176u);
        if (v != 0) call(ctx, func_00162840, self, v, layout_engine(ctx), 4096u);
        // Stored whether or not the heap gave memory, so a failed allocation leaves 0 for the
        // release to skip.
        st<u32>(ctx, s + word, v);
        if (v != 0) call(ctx, func_001627C0, self, v, viewport);
    }
    u32 view = call(ctx, func_00100670, self, 928u);
    if (view != 0) call(ctx, func_001626E0, self, view, layout_engine(ctx), 0xE000u);
    LayoutSlot::view.set(ctx, s, view);
    if (view != 0) call(ctx, func_00162290, self, view, viewport);

    u32 e = call(ctx, func_00100670, self, 304u);
    if (e != 0) call(ctx, func_0014CFE0, self, e, 1u);
    LayoutSlot::element.set(ctx, s, e);
    if (e != 0) {
        vcall(ctx, e, Element2D::vtable.offset, 20, self);
        Element2D::x.set(ctx, e, 0.0f);
        Element2D::y.set(ctx, e, 0.0f);
        call(ctx, func_0014E7A0, self, e, 0.0f);
        e2d_put_words(ctx, e + 256, 0, 0, 0, 0);
        // The element starts at (0, 0) and takes the full width and height, so it covers the
        // viewport set above.
        LayoutItemElement::width.set(ctx, e, cvt_s_w(w));
        LayoutItemElement::height.set(ctx, e, cvt_s_w(h));
        vcall(ctx, e, Element2D::vtable.offset, 36, self);
        // The view is tested first because adding the layer's offset to 0 would give a small
        // address that is not null.
        vcall(ctx, e, Element2D::vtable.offset, 112, self, view != 0 ? view + LayoutView::layer : 0u);
    }
    // Both nodes are made even when there is no view to append them to; the slot keeps their
    // pointers.
    LayoutSlot::node_a.set(ctx, s, layout_slot_node(ctx, 128, self));
    LayoutSlot::node_b.set(ctx, s, layout_slot_node(ctx, 64, self));
    if (view != 0) {
        // Node B is appended before node A, which fixes their order in the view's list.
        const u32 nodes[] = {LayoutSlot::node_b.get(ctx, s), LayoutSlot::node_a.get(ctx, s)};
        for (u32 n : nodes) {
            poll(ctx);
            if (n != 0) layout_append(ctx, LayoutView::nodes.get(ctx, view), n, self);
        }
    }
    u32 t = call(ctx, func_00100670, self, 32u);
    if (t != 0) call(ctx, func_0014FE60, self, t);
    LayoutSlot::textures.set(ctx, s, t);
    if (t != 0) call(ctx, func_0014FCE0, self, t, 512u, 512u, 0u, 1u);
    // Set after the view has its viewport, element and nodes. It is 0 when the view could not be
    // allocated.
    st<u32>(ctx, current_view_ptr, view);
    // Hands the new holder to the system object's text holder; func_0015F7F0 releases it there
    // before destroying the holder.
    if (t != 0) call(ctx, func_0022ABE0, self, SystemObject::text_holder.get(ctx, call(ctx, func_00139590, self)), t);
}
GUEST_ENTRY_JP(0x00160194, func_0015F500);
GUEST_ENTRY_JP(0x001601CC, func_0015F500);

GUEST_FUNCTION2(0x0015F290, 0xF0, 0x0015FE90, 0xF0, func_0015F290) {
    u32 s = arg<0>(ctx);
    u32 item = LayoutSlot::item.get(ctx, s);
    if (item != 0) {
        layout_slot_item_call(ctx, item, LayoutItem::slot_step, self);
        // The item is told first and then forgotten; it is not destroyed here.
        LayoutSlot::item.set(ctx, s, 0);
    }
    u32 view = LayoutSlot::view.get(ctx, s);
    // The view stands for the whole build: when it is present, the element and both flat views are
    // used without a test of their own.
    if (view != 0) {
        vcall(ctx, LayoutSlot::element.get(ctx, s), Element2D::vtable.offset, 44, self);
        call(ctx, func_00162440, self, view);
        call(ctx, func_00162780, self, LayoutSlot::view_a.get(ctx, s));
        call(ctx, func_00162780, self, LayoutSlot::view_b.get(ctx, s));
    }
    // With the item just cleared, this returns at its first test unless one of the calls above has
    // attached another.
    call(ctx, func_0015F450, self, s);
}

// The attached item's colour B made opaque black, once until the flag is cleared.
GUEST_FUNCTION2(0x0015F450, 0xA0, 0x00160050, 0xA0, func_0015F450) {
    // The entry at 0x00160058 is 0x8 past this function's start at 0x00160050.
    if (entry == self + 0x8) fatal(ctx, "the layout slot blackout was entered at %08X, inside its body", entry);
    u32 s = arg<0>(ctx);
    u32 item = LayoutSlot::item.get(ctx, s);
    if (item == 0 || LayoutSlot::blackout.get(ctx, s) != 0) return;
    u32 b = item + LayoutItem::colour_b;
    call(ctx, func_00162D00, self, b, 0.0f);
    call(ctx, func_00162CF0, self, b, 0.0f);
    call(ctx, func_00162CE0, self, b, 0.0f);
    call(ctx, func_00162CD0, self, b, 1.0f);
    // The item is notified once the four components are set, so it does not see a half-changed
    // colour.
    layout_slot_item_call(ctx, item, LayoutItem::slot_changed, self);
    // This flag also lets func_0015F380 go past its waiting stage.
    LayoutSlot::blackout.set(ctx, s, 1);
}
GUEST_ENTRY_JP(0x00160058, func_0015F450);

// Clears the flag alone: the item's colour stays black, but func_0015F450 may run again.
GUEST_FUNCTION2(0x0015F4F0, 0x10, 0x001600F0, 0x10, func_0015F4F0) { LayoutSlot::blackout.set(ctx, arg<0>(ctx), 0); }

// 1 once the attached item has finished (or there is none).
GUEST_FUNCTION2(0x0015F380, 0xD0, 0x0015FF80, 0xD0, func_0015F380) {
    if (entry == self + 0x9C || entry == self + 0xB4 || entry == self + 0xB8)
        fatal(ctx, "the layout slot poll was entered at %08X, inside its body", entry);
    u32 s = arg<0>(ctx);
    u32 item = LayoutSlot::item.get(ctx, s);
    // The null test comes first, so slot_done is not called without an item. Either case drops the
    // item and clears the flag.
    if (item == 0 || layout_slot_item_call(ctx, item, LayoutItem::slot_done, self) != 0) {
        LayoutSlot::item.set(ctx, s, 0);
        LayoutSlot::blackout.set(ctx, s, 0);
        return ret(ctx, 1);
    }
    // Until the blackout has been made, the poll just reports that the item is still running.
    if (LayoutSlot::blackout.get(ctx, s) == 0) return ret(ctx, 0);
    if (layout_slot_item_call(ctx, item, LayoutItem::slot_ready, self) == 0) return ret(ctx, 0);
    if (layout_slot_item_call(ctx, item, LayoutItem::slot_finished, self) != 0) {
        // Unlike the slot_done case, the item stays attached, so the next poll asks it slot_done
        // again.
        LayoutSlot::blackout.set(ctx, s, 0);
        return ret(ctx, 1);
    }
    // Reached when the item is blacked out and ready but not finished: it gets one step per poll.
    layout_slot_item_call(ctx, item, LayoutItem::slot_step, self);
    ret(ctx, 0);
}
GUEST_ENTRY_JP(0x0016001C, func_0015F380);
GUEST_ENTRY_JP(0x00160034, func_0015F380);
GUEST_ENTRY_JP(0x00160038, func_0015F380);

// Passes the address 160 bytes into the element without testing the pointer, so the slot must have
// been built with an element.
GUEST_FUNCTION2(0x0015F270, 0x20, 0x0015FE70, 0x20, func_0015F270) {
    ret(ctx, call(ctx, func_002A7670, self, LayoutSlot::element.get(ctx, arg<0>(ctx)) + 160, arg<1>(ctx)));
}

GUEST_FUNCTION2(0x00160730, 0xB0, 0x00161330, 0xB0, func_00160730) {
    u32 item = arg<0>(ctx);
    // A separate table is in place while slot_built runs, so that call goes to the building
    // version of the slot; the final table follows.
    LayoutItem::vtable.set(ctx, item, LayoutItem::vt_item_building);
    LayoutItem::flag.set(ctx, item, 1);
    LayoutItem::waiting.set(ctx, item, 0);
    LayoutItem::word.set(ctx, item, 0);
    const u32 vectors[] = {LayoutItem::vector, LayoutItem::origin, LayoutItem::colour_b, LayoutItem::colour_a};
    for (u32 v : vectors) e2d_put_words(ctx, item + v, 0, 0, 0, f2u(1.0f));  // no poll: four vectors
    layout_slot_item_call(ctx, item, LayoutItem::slot_built, self);
    LayoutItem::vtable.set(ctx, item, LayoutItem::vt_item);
    // Cleared after slot_built, so values that call might leave in these two fields do not
    // survive.
    LayoutItem::element.set(ctx, item, 0);
    LayoutItem::items.set(ctx, item, 0);
    ret(ctx, item);
}

GUEST_FUNCTION2(0x001606C0, 0x70, 0x001612C0, 0x70, func_001606C0) {
    u32 item = arg<0>(ctx), flags = arg<1>(ctx);
    if (item != 0) {
        // Put back first, so slot_destroy is looked up in LayoutItem's own table even if a derived
        // class had set another.
        LayoutItem::vtable.set(ctx, item, LayoutItem::vt_item);
        layout_slot_item_call(ctx, item, LayoutItem::slot_destroy, self);
        e2d_free_by_flags(ctx, item, flags, self);
    }
    ret(ctx, item);
}

GUEST_FUNCTION2(0x0015F900, 0x80, 0x00160500, 0x80, func_0015F900) {
    u32 n = arg<0>(ctx), flags = arg<1>(ctx);
    if (n != 0) {
        LayerNode::vtable.set(ctx, n, LayerNode::vt_layer_node);
        // The layer is destroyed before the node class around it, and the memory goes last because
        // both calls still use n.
        call(ctx, func_0014AEC0, self, n + LayerNode::layer, (u32)-1);
        call(ctx, func_002A08E0, self, n, 0u);
        e2d_free_by_flags(ctx, n, flags, self);
    }
    ret(ctx, n);
}

}  // namespace guest
