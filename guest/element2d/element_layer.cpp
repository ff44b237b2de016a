// ElementLayer: keeps the elements attached to it in one list of ascending depth, re-sorts the
// ones whose depth changed and draws them under its GS TEST state.
#include "guest/element2d/element2d.h"

namespace guest {

namespace {
// The constructor's pointers: the class's vtable, the parts' vtables and displacements.
void element_layer_level(GuestContext* ctx, u32 layer) {
    ElementLayer::vtable.set(ctx, layer, ElementLayer::vt_layer);
    u32 state = ElementLayer::state_part.get(ctx, layer), root = ElementLayer::root.get(ctx, layer);
    StatePacket::table.set(ctx, state, ElementLayer::vt_layer_state);
    RootObject::vtable.set(ctx, root, ElementLayer::vt_layer_root);
    st<s32>(ctx, state + 12, (s32)(layer + ElementLayer::state_offset - state));
    RootObject::adjust.set(ctx, root, (s32)(layer + ElementLayer::root_offset - root));
}

// Unlinks a flagged element for the re-sort: the layer walks to it first, as the guest does.
void element_layer_unlink(GuestContext* ctx, u32 layer, u32 e) {
    for (u32 c = ElementLayer::first.get(ctx, layer); c != e; c = Element2D::next.get(ctx, c)) {
        poll(ctx);
        if (c == 0) fatal(ctx, "element %08X is not in the list of its layer %08X", e, layer);
    }
    u32 n = Element2D::next.get(ctx, e), q = Element2D::previous.get(ctx, e);
    if (n != 0) Element2D::previous.set(ctx, n, q);
    if (q != 0) {
        Element2D::next.set(ctx, q, n);
    } else {
        ElementLayer::first.set(ctx, layer, n);
    }
    s32 count = ElementLayer::count.get(ctx, layer) - 1;
    ElementLayer::count.set(ctx, layer, count);
    if (count == 0) ElementLayer::first.set(ctx, layer, 0);
}

// A layer that goes while elements are still in its list lets them go first: each forgets the
// layer and its links, so that its own detach later finds no layer instead of walking the list
// of a layer that is no more (the owners of the battle's overlay pictures delete the battle's
// screen, and so its layer, before the pictures). The walk is bounded by the layer's count.
void element_layer_let_go(GuestContext* ctx, u32 layer) {
    u32 e = ElementLayer::first.get(ctx, layer);
    for (s32 k = ElementLayer::count.get(ctx, layer); e != 0 && k > 0; --k) {
        poll(ctx);
        const u32 next = Element2D::next.get(ctx, e);
        if (Element2D::layer.get(ctx, e) == layer) Element2D::layer.set(ctx, e, 0);
        Element2D::next.set(ctx, e, 0);
        Element2D::previous.set(ctx, e, 0);
        e = next;
    }
    ElementLayer::first.set(ctx, layer, 0);
    ElementLayer::count.set(ctx, layer, 0);
}

void element_layer_resort(GuestContext* ctx, u32 layer, u32 self) {
    u32 chain = 0;
    for (u32 e = ElementLayer::first.get(ctx, layer); e != 0;) {
        poll(ctx);
        u32 next = Element2D::next.get(ctx, e);
        if (Element2D::resort.get(ctx, e) != 0) {
            element_layer_unlink(ctx, layer, e);
            Element2D::next.set(ctx, e, chain);
            chain = e;
        }
        e = next;
    }
    while (chain != 0) {
        poll(ctx);
        u32 e = chain;
        chain = Element2D::next.get(ctx, e);
        call(ctx, func_0014AD50, self, layer, e);
    }
}
}  // namespace

GUEST_FUNCTION2(0x0014AFB0, 0xB0, 0x0014B1B0, 0xB0, func_0014AFB0) {
    u32 layer = arg<0>(ctx);
    if (e2d_builds_bases(arg<1>(ctx))) {
        ElementLayer::state_part.set(ctx, layer, layer + ElementLayer::state_offset);
        ElementLayer::root.set(ctx, layer, layer + ElementLayer::root_offset);
        call(ctx, func_002AD4B0, self, layer + ElementLayer::state_offset);
        call(ctx, func_00141AA0, self, layer + ElementLayer::root_offset);
    }
    element_layer_level(ctx, layer);
    ElementLayer::first.set(ctx, layer, 0);
    call(ctx, func_002B1430, self, layer + ElementLayer::test);
    ret(ctx, layer);
}

GUEST_FUNCTION2(0x0014AEC0, 0xF0, 0x0014B0C0, 0xF0, func_0014AEC0) {
    u32 layer = arg<0>(ctx), flags = arg<1>(ctx);
    if (layer != 0) {
        element_layer_level(ctx, layer);
        element_layer_let_go(ctx, layer);
        vcall(ctx, layer, ElementLayer::vtable.offset, 12, self);
        call(ctx, func_002B13D0, self, layer + ElementLayer::test, (u32)-1);
        if (flags != 0) {
            RootObject::vtable.set(ctx, layer + ElementLayer::root_offset, RootObject::vt_root);
            vcall(ctx, layer + ElementLayer::root_offset, 16, 12, self);
            call(ctx, func_002AD460, self, layer + ElementLayer::state_offset, 0u);
        }
        e2d_free_by_flags(ctx, layer, flags, self);
    }
    ret(ctx, layer);
}

// Empties the list and sets the test state: alpha test GEQUAL 128 failing into the frame buffer
// only, no destination alpha test, depth test GEQUAL.
GUEST_FUNCTION2(0x0014AE40, 0x70, 0x0014B040, 0x70, func_0014AE40) {
    u32 layer = arg<0>(ctx), test = layer + ElementLayer::test;
    ElementLayer::first.set(ctx, layer, 0);
    ElementLayer::count.set(ctx, layer, 0);
    call(ctx, func_002B1350, self, test, 1u, 5u, 128u, 1u);
    call(ctx, func_002B1310, self, test, 0u, 0u);
    call(ctx, func_002B12E0, self, test, 1u, 2u);
    vcall(ctx, test, 8, 12, self);
}

GUEST_FUNCTION2(0x0014AE30, 0x10, 0x0014B030, 0x10, func_0014AE30) {
    u32 layer = arg<0>(ctx);
    ElementLayer::count.set(ctx, layer, 0);
    ElementLayer::first.set(ctx, layer, 0);
}

// Ascending depth; an element goes before those of equal depth, and flagged elements are passed
// over whatever their depth.
GUEST_FUNCTION2(0x0014AD50, 0xE0, 0x0014AF50, 0xE0, func_0014AD50) {
    u32 layer = arg<0>(ctx), e = arg<1>(ctx);
    Element2D::resort.set(ctx, e, 0);
    u32 c = ElementLayer::first.get(ctx, layer);
    if (c == 0) {
        ElementLayer::first.set(ctx, layer, e);
        Element2D::next.set(ctx, e, 0);
        Element2D::previous.set(ctx, e, 0);
    } else {
        f32 k = Element2D::depth.get(ctx, e);
        for (;;) {
            poll(ctx);
            bool go_on = Element2D::depth.get(ctx, c) < k || Element2D::resort.get(ctx, c) == 1;
            if (!go_on) break;
            u32 n = Element2D::next.get(ctx, c);
            if (n == 0) break;
            c = n;
        }
        bool at_tail = Element2D::depth.get(ctx, c) < k || Element2D::resort.get(ctx, c) == 1;
        if (at_tail) {
            Element2D::next.set(ctx, e, Element2D::next.get(ctx, c));
            Element2D::previous.set(ctx, e, c);
            Element2D::next.set(ctx, c, e);
        } else {
            u32 q = Element2D::previous.get(ctx, c);
            Element2D::next.set(ctx, e, c);
            Element2D::previous.set(ctx, e, q);
            Element2D::previous.set(ctx, c, e);
            if (c == ElementLayer::first.get(ctx, layer)) {
                ElementLayer::first.set(ctx, layer, e);
            } else {
                Element2D::next.set(ctx, q, e);
            }
        }
    }
    ElementLayer::count.set(ctx, layer, ElementLayer::count.get(ctx, layer) + 1);
}

GUEST_FUNCTION2(0x0014AC10, 0x110, 0x0014AE10, 0x110, func_0014AC10) { element_layer_resort(ctx, arg<0>(ctx), self); }

GUEST_FUNCTION2(0x0014AB50, 0xC0, 0x0014AD50, 0xC0, func_0014AB50) {
    u32 layer = arg<0>(ctx), argument = arg<1>(ctx);
    if ((vcall(ctx, ElementLayer::root.get(ctx, layer), 16, 32, self) & 0xFF) != 0) return;
    element_layer_resort(ctx, layer, self);
    vcall(ctx, layer + ElementLayer::test, 8, 16, self, argument);
    for (u32 e = ElementLayer::first.get(ctx, layer); e != 0; e = Element2D::next.get(ctx, e)) {
        poll(ctx);
        if (vcall(ctx, Element2D::root.get(ctx, e), 16, 32, self) == 0) vcall(ctx, e, 8, Element2D::slot_draw, self, argument);
    }
}

GUEST_FUNCTION2(0x0014AD20, 0x10, 0x0014AF20, 0x10, func_0014AD20) {}
GUEST_FUNCTION2(0x0014AD30, 0x10, 0x0014AF30, 0x10, func_0014AD30) {}
GUEST_FUNCTION2(0x0014AD40, 0x10, 0x0014AF40, 0x10, func_0014AD40) {}

GUEST_FUNCTION2(0x0014AEB0, 0x10, 0x0014B0B0, 0x10, func_0014AEB0) { st<u32>(ctx, arg<0>(ctx), 0); }

GUEST_FUNCTION2(0x0014B060, 0x20, 0x0014B260, 0x20, func_0014B060) {
    u32 v = arg<0>(ctx);
    st<u32>(ctx, v, 0);
    st<u32>(ctx, v + 4, 0);
    st<u32>(ctx, v + 8, 0);
    st_f(ctx, v + 12, 1.0f);
    ret(ctx, v);
}

}  // namespace guest
