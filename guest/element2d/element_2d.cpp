// Element2D: the base class of the drawable 2D elements, and the steps every element class
// repeats on its own offsets (construction and destruction levels, reset, the show, removal and
// detach methods).
#include "guest/element2d/element2d.h"

namespace guest {

// Builds, tears down and positions 2D elements held in guest memory, where an object is an address
// and its fields are offsets read and written through ctx. Construction writes the root word, runs
// the element steps, and leaves the draw flags to the reset. Destruction goes from the derived
// level to the base, detaching at each level before that level's packet is destroyed. Setters
// change position or depth and only flag the element; its layer moves it later. Showing and
// removal go through the root object's state, apart from list membership.
void e2d_build_root(GuestContext* ctx, u32 obj, u32 r, u32 flag, u32 self) {
    if (!e2d_builds_bases(flag)) return;
    Element2D::root.set(ctx, obj, obj + r);
    call(ctx, func_00141AA0, self, obj + r);
}

// Leaves resort, once, prim_set, prim_clear and the list links unwritten; e2d_element_reset
// supplies the first four.
void e2d_element_steps(GuestContext* ctx, u32 obj, u32 self) {
    call(ctx, func_002AD4B0, self, obj);
    e2d_level(ctx, obj, Element2D::vt_element, Element2D::vt_element_root, Element2D::root_offset);
    Element2D::stretch.set(ctx, obj, 1);
    Element2D::x.set(ctx, obj, 0.0f);
    Element2D::y.set(ctx, obj, 0.0f);
    Element2D::depth.set(ctx, obj, 0.0f);
    Element2D::w.set(ctx, obj, 1.0f);
    call(ctx, func_002B1080, self, obj + Element2D::blend);
    // With layer 0, e2d_detach returns before it reads the links, which hold nothing valid yet.
    Element2D::layer.set(ctx, obj, 0);
}

void e2d_element_reset(GuestContext* ctx, u32 obj, u32 self) {
    Element2D::resort.set(ctx, obj, 0);
    // Stays pending until e2d_pending_prim hands the bit to the packet's set function.
    Element2D::prim_set.set(ctx, obj, 64);
    Element2D::prim_clear.set(ctx, obj, 0);
    Element2D::once.set(ctx, obj, 0);
    call(ctx, func_002B0FA0, self, obj + Element2D::blend, 0u, 1u, 0u, 1u, 0u);
    call(ctx, func_002B0F90, self, obj + Element2D::blend, 0u);
}

// The level's vtables go back in first, so the detach call dispatches to this level and not to a
// derived class already torn down.
void e2d_destroy_level(GuestContext* ctx, u32 obj, u32 vtable, u32 root_vtable, u32 r, u32 self) {
    e2d_level(ctx, obj, vtable, root_vtable, r);
    vcall(ctx, obj, 8, Element2D::slot_detach, self);
}

// r is where the complete object keeps its root, which differs from Element2D::root_offset in a
// larger class.
void e2d_destroy_element(GuestContext* ctx, u32 obj, u32 r, u32 flags, u32 self) {
    e2d_destroy_level(ctx, obj, Element2D::vt_element, Element2D::vt_element_root, Element2D::root_offset, self);
    call(ctx, func_002B1020, self, obj + Element2D::blend, (u32)-1);
    call(ctx, func_002AD460, self, obj, 0u);
    // With flags 0 the root part stays built, so whoever passes 0 still has it to destroy.
    if (flags != 0) {
        // The part is taken at its complete-object place, not through word +12.
        RootObject::vtable.set(ctx, obj + r, RootObject::vt_root);
        vcall(ctx, obj + r, 16, 12, self);
    }
    e2d_free_by_flags(ctx, obj, flags, self);
}

// The detach slot runs at three levels in turn, so a detach must bear repeats; e2d_detach does,
// because it zeroes layer.
void e2d_destroy_textured(GuestContext* ctx, u32 obj, u32 flags, void (*level)(GuestContext*, u32), GuestFunction packet_destructor,
                          u32 packet, u32 r, u32 self) {
    level(ctx, obj);
    vcall(ctx, obj, 8, Element2D::slot_detach, self);
    call(ctx, packet_destructor, self, obj + packet, 0u);
    e2d_destroy_level(ctx, obj, TexturedElement::vt_textured, TexturedElement::vt_textured_root, TexturedElement::root_offset, self);
    e2d_destroy_element(ctx, obj, r, flags, self);
}

void e2d_colour_white(GuestContext* ctx, u32 colour, u32 self) {
    call(ctx, func_00162D00, self, colour, 1.0f);
    call(ctx, func_00162CF0, self, colour, 1.0f);
    call(ctx, func_00162CE0, self, colour, 1.0f);
    call(ctx, func_00162CD0, self, colour, 1.0f);
}

void e2d_textured_reset(GuestContext* ctx, u32 obj, u32 self) {
    TexturedElement::bottom.set(ctx, obj, 0.0f);
    TexturedElement::right.set(ctx, obj, 0.0f);
    TexturedElement::top.set(ctx, obj, 0.0f);
    TexturedElement::left.set(ctx, obj, 0.0f);
    e2d_colour_white(ctx, obj + TexturedElement::colour, self);
}

// The result wraps instead of clamping: v 1.0 with k 128 gives 128, but v 2.0 gives 256, which the
// mask turns into 0.
u32 e2d_byte(GuestContext* ctx, f32 v, f32 k, u32 ra) {
    call(ctx, floorf, ra, fmul(v, k));
    return e2d_to_unsigned(ret_f_of(ctx)) & 0xFF;
}

bool e2d_stretched(GuestContext* ctx, u32 obj, u32 self) {
    return call(ctx, func_002BFA70, self) == 0 && Element2D::stretch.get(ctx, obj) != 0;
}

// The hook runs even if the state test then refuses the removal. Nothing is unlinked here; the
// root only gets state 2 and the current frame as its stamp.
void e2d_request_removal(GuestContext* ctx, u32 obj, u32 self) {
    vcall(ctx, obj, 8, Element2D::slot_before_removal, self);
    u32 p = Element2D::root.get(ctx, obj);
    if (call(ctx, func_001419B0, self, p) != 1) return;
    RootObject::state.set(ctx, p, 2);
    u32 system = call(ctx, func_00139590, self);
    RootObject::stamp.set(ctx, p, SystemObject::frame_counter.get(ctx, system));
}

void e2d_show_in(GuestContext* ctx, u32 obj, u32 layer, u32 self) {
    vcall(ctx, obj, 8, Element2D::slot_attach, self, layer);
    u32 p = Element2D::root.get(ctx, obj);
    RootObject::hidden.set(ctx, p, 0);
    RootObject::state.set(ctx, p, 1);
}

void e2d_show_in_scene(GuestContext* ctx, u32 obj, u32 self) {
    u32 scene = SystemObject::layout_view.get(ctx, call(ctx, func_00139590, self));
    // A null scene must yield 0, since adding the offset would make a small non-zero address that
    // looks like a layer.
    e2d_show_in(ctx, obj, scene != 0 ? scene + LayoutView::layer : 0, self);
}

// Membership is told by layer alone: next and previous of the detached element keep their old
// values.
void e2d_detach(GuestContext* ctx, u32 obj) {
    u32 layer = Element2D::layer.get(ctx, obj);
    if (layer == 0) return;
    // An element whose layer has emptied its list since (the layer's clear and reset drop the list
    // and leave the elements as they are) is no longer in it: the walk stops at the list's end or
    // after the layer's count, and the element forgets the layer instead of unlinking.
    u32 e = ElementLayer::first.get(ctx, layer);
    // With a count of 3, the last listed element is reached after two steps; the bound also ends
    // the walk if stale links form a ring.
    for (s32 k = ElementLayer::count.get(ctx, layer); e != obj && e != 0 && k > 0; --k) {
        poll(ctx);
        e = Element2D::next.get(ctx, e);
    }
    if (e != obj) {
        static bool logged = false;
        if (!logged) log_line("guest", "element %08X is not in the list of its layer %08X: it forgets the layer", obj, layer);
        logged = true;
        Element2D::layer.set(ctx, obj, 0);
        return;
    }
    u32 n = Element2D::next.get(ctx, obj), q = Element2D::previous.get(ctx, obj);
    if (n != 0) Element2D::previous.set(ctx, n, q);
    // No previous element means obj is the head, so the layer's first has to move on.
    if (q == 0) {
        ElementLayer::first.set(ctx, layer, n);
    } else {
        Element2D::next.set(ctx, q, n);
    }
    s32 count = ElementLayer::count.get(ctx, layer) - 1;
    ElementLayer::count.set(ctx, layer, count);
    if (count == 0) ElementLayer::first.set(ctx, layer, 0);
    Element2D::layer.set(ctx, obj, 0);
}

// Hands out x, y, width and height, not right and bottom edges. Each is converted to an integer on
// its own: x 10.5 at scale 16 gives 168.
void e2d_rectangle(GuestContext* ctx, u32 obj, f32 width, f32 height, f32 scale, u32 out, u32 self) {
    f32 x = Element2D::x.get(ctx, obj), y = Element2D::y.get(ctx, obj);
    s32 rx, ry, rw, rh;
    if (e2d_stretched(ctx, obj, self)) {
        rx = cvt_w_s(fmul(scale, x));
        // The stretch is multiplied in before the scale; another grouping could round differently
        // and change the converted integer.
        ry = cvt_w_s(fmul(scale, fmul(y, k_e2d_stretch)));
        rw = cvt_w_s(fmul(scale, width));
        rh = cvt_w_s(fmul(fmul(height, k_e2d_stretch), scale));
    } else {
        rx = cvt_w_s(fmul(scale, x));
        ry = cvt_w_s(fmul(scale, y));
        rw = cvt_w_s(fmul(scale, width));
        rh = cvt_w_s(fmul(scale, height));
    }
    e2d_put_words(ctx, out, (u32)rx, (u32)ry, (u32)rw, (u32)rh);
}

// Clearing comes before setting, so a bit pending in both words ends up set. Each word is zeroed
// once handed over, so a request is applied one time.
void e2d_pending_prim(GuestContext* ctx, u32 obj, u32 packet, GuestFunction clear, GuestFunction set, u32 self) {
    u32 bits = Element2D::prim_clear.get(ctx, obj);
    if (bits != 0) {
        call(ctx, clear, self, packet, bits);
        Element2D::prim_clear.set(ctx, obj, 0);
    }
    bits = Element2D::prim_set.get(ctx, obj);
    if (bits != 0) {
        call(ctx, set, self, packet, bits);
        Element2D::prim_set.set(ctx, obj, 0);
    }
}

bool e2d_drawn(GuestContext* ctx, u32 obj, u32 self) {
    return call(ctx, func_001419B0, self, Element2D::root.get(ctx, obj)) == 1;
}

// ---- Element2D ----------------------------------------------------------------------------------

GUEST_FUNCTION2(0x0014EA30, 0xB0, 0x0014EC40, 0xB0, func_0014EA30) {
    u32 obj = arg<0>(ctx);
    e2d_build_root(ctx, obj, Element2D::root_offset, arg<1>(ctx), self);
    e2d_element_steps(ctx, obj, self);
    ret(ctx, obj);
}

GUEST_FUNCTION2(0x0014E960, 0xD0, 0x0014EB70, 0xD0, func_0014E960) {
    u32 obj = arg<0>(ctx), flags = arg<1>(ctx);
    // A null obj is passed over and returned as 0; otherwise the address comes back even if the
    // memory was freed.
    if (obj != 0) e2d_destroy_element(ctx, obj, Element2D::root_offset, flags, self);
    ret(ctx, obj);
}

// A depth that differs, or a NaN on either side, marks the element for the layer's re-sort.
GUEST_FUNCTION2(0x0014E770, 0x30, 0x0014E980, 0x30, func_0014E770) {
    u32 obj = arg<0>(ctx), v = arg<1>(ctx);
    // Must precede the store below, whose 16 bytes overwrite the old depth, and w with it.
    if (!(ld_f(ctx, v + 8) == Element2D::depth.get(ctx, obj))) Element2D::resort.set(ctx, obj, 1);
    st128(ctx, obj + Element2D::position, ld128(ctx, v));
}

// Going from 1.0 to 2.0 and back leaves the flag set, since a matching depth doesn't clear it.
GUEST_FUNCTION2(0x0014E7A0, 0x30, 0x0014E9B0, 0x30, func_0014E7A0) {
    u32 obj = arg<0>(ctx);
    f32 depth = arg_f<0>(ctx);
    if (!(depth == Element2D::depth.get(ctx, obj))) Element2D::resort.set(ctx, obj, 1);
    Element2D::depth.set(ctx, obj, depth);
}

// Nothing is unlinked: neighbours in a list would still point here, and a later e2d_detach returns
// at once.
GUEST_FUNCTION2(0x0014E7D0, 0x10, 0x0014E9E0, 0x10, func_0014E7D0) { Element2D::layer.set(ctx, arg<0>(ctx), 0); }

GUEST_FUNCTION2(0x0014E7E0, 0x60, 0x0014E9F0, 0x60, func_0014E7E0) { e2d_element_reset(ctx, arg<0>(ctx), self); }

// The blend setters: the GS ALPHA fields A, B, C, D and FIX of the element's blend packet.
namespace {
// The GS computes (A - B) * C / 128 + D. For A, B and D, 0 is source colour, 1 destination colour,
// 2 zero; for C, 0 is source alpha, 1 destination alpha, 2 FIX.
void element_2d_blend(GuestContext* ctx, u32 a, u32 b, u32 c, u32 d, u32 fix, u32 self) {
    call(ctx, func_002B0FA0, self, arg<0>(ctx) + Element2D::blend, a, b, c, d, fix);
}
}  // namespace

// Source times its alpha, with the destination dropped.
GUEST_FUNCTION2(0x0014E840, 0x30, 0x0014EA50, 0x30, func_0014E840) { element_2d_blend(ctx, 0, 2, 0, 2, 0, self); }
// FIX 128 is a factor of one, so the source replaces the destination.
GUEST_FUNCTION2(0x0014E870, 0x30, 0x0014EA80, 0x30, func_0014E870) { element_2d_blend(ctx, 0, 2, 2, 2, 128, self); }
// Ordinary alpha mix, as set by the reset: source 200, destination 100, alpha 64 give 100 * 64 /
// 128 + 100 = 150.
GUEST_FUNCTION2(0x0014E8A0, 0x30, 0x0014EAB0, 0x30, func_0014E8A0) { element_2d_blend(ctx, 0, 1, 0, 1, 0, self); }
// Pushes the destination away from the source: the same numbers give -100 * 64 / 128 + 100 = 50.
GUEST_FUNCTION2(0x0014E8D0, 0x30, 0x0014EAE0, 0x30, func_0014E8D0) { element_2d_blend(ctx, 1, 0, 0, 1, 0, self); }
GUEST_FUNCTION2(0x0014E900, 0x30, 0x0014EB10, 0x30, func_0014E900) { element_2d_blend(ctx, 0, 1, 0, 1, 0, self); }
// Adds the weighted source to the destination: 200 * 64 / 128 + 100 = 200.
GUEST_FUNCTION2(0x0014E930, 0x30, 0x0014EB40, 0x30, func_0014E930) { element_2d_blend(ctx, 0, 2, 0, 1, 0, self); }

}  // namespace guest
