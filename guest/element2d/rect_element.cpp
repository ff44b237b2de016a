// RectElement: an untextured rectangle of one colour: construction, reset, draw update and its
// show, attach and draw methods.
#include "guest/element2d/element2d.h"

namespace guest {

namespace {
// Keeps a single-colour rectangle in guest memory, with its draw packet embedded at +160 and the
// root part at +272. The constructor builds root, element and packet, then writes this class's
// table addresses, and the destructor puts those back before it dismantles anything. The update
// converts size, colour and depth into packet contents, which the draw method sends after the
// blend part. No texture is involved, so attaching has no precondition of that kind and the colour
// bytes go out at full range.
void rect_element_level(GuestContext* ctx, u32 obj) {
    e2d_level(ctx, obj, RectElement::vt_rect, RectElement::vt_rect_root, RectElement::root_offset);
    st<u32>(ctx, obj + RectElement::packet + 8, RectElement::vt_rect_packet);
    st<u32>(ctx, obj + RectElement::packet + 12, RectElement::vt_rect_packet2);
}
}  // namespace

GUEST_FUNCTION2(0x0014CFE0, 0x140, 0x0014D1F0, 0x140, func_0014CFE0) {
    u32 obj = arg<0>(ctx);
    e2d_build_root(ctx, obj, RectElement::root_offset, arg<1>(ctx), self);
    e2d_element_steps(ctx, obj, self);
    {
        Frame f(ctx, 0x20);
        u32 zeros = e2d_put_words(ctx, f.at(0), 0, 0, 0, 0);
        u32 bytes = e2d_put_bytes(ctx, f.at(0x10), 128, 128, 128, 128);
        call(ctx, func_002A7760, self, obj + RectElement::packet, zeros, bytes, 0u);
    }
    // Follows the packet call because the table words at +168 and +172 lie inside the packet.
    rect_element_level(ctx, obj);
    // A newly built rectangle is black; the reset method below makes it white, so the colour
    // depends on whether reset has run.
    e2d_colour_black(ctx, obj + RectElement::colour);
    ret(ctx, obj);
}

GUEST_FUNCTION2(0x0014CEA0, 0x140, 0x0014D0B0, 0x140, func_0014CEA0) {
    u32 obj = arg<0>(ctx), flags = arg<1>(ctx);
    if (obj != 0) {
        // Comes first so that the virtual detach on the next line goes through this class's table,
        // even if a derived class had installed its own.
        rect_element_level(ctx, obj);
        vcall(ctx, obj, 8, Element2D::slot_detach, self);
        // The packet is taken down after the detach and before the element that contains it. The
        // caller's flags go only to the last step; the packet gets 0.
        call(ctx, func_002A76F0, self, obj + RectElement::packet, 0u);
        e2d_destroy_element(ctx, obj, RectElement::root_offset, flags, self);
    }
    ret(ctx, obj);
}

GUEST_FUNCTION2(0x0014CE00, 0xA0, 0x0014D010, 0xA0, func_0014CE00) {
    u32 obj = arg<0>(ctx);
    e2d_element_reset(ctx, obj, self);
    e2d_colour_white(ctx, obj + RectElement::colour, self);
}

GUEST_FUNCTION2(0x0014CDF0, 0x10, 0x0014D000, 0x10, func_0014CDF0) { Element2D::layer.set(ctx, arg<0>(ctx), 0); }

// Whole pixels and full colour bytes: (1.0, 1.0, 1.0, 1.0) sends (255, 255, 255, 128).
GUEST_FUNCTION2(0x0014CB10, 0x2E0, 0x0014CD20, 0x2E0, func_0014CB10) {
    u32 obj = arg<0>(ctx), packet = obj + RectElement::packet, colour = obj + RectElement::colour;
    // Scale 1.0 keeps whole pixels. Width and height come from this class's own fields, and the
    // result goes to the packet's integer rectangle starting at +224.
    e2d_rectangle(ctx, obj, RectElement::width.get(ctx, obj), RectElement::height.get(ctx, obj), 1.0f,
                  obj + RectElement::rect_x.offset, self);
    u32 a = e2d_byte(ctx, ColourRGBA::alpha.get(ctx, colour), 128.0f, self);
    u32 b = e2d_byte(ctx, ColourRGBA::blue.get(ctx, colour), 255.0f, self);
    u32 g = e2d_byte(ctx, ColourRGBA::green.get(ctx, colour), 255.0f, self);
    u32 r = e2d_byte(ctx, ColourRGBA::red.get(ctx, colour), 255.0f, self);
    {
        Frame f(ctx, 0x10);
        // The colours are not halved as they are for the textured elements, since there is no
        // texel to modulate and 255 is simply full colour.
        call(ctx, func_002A7670, self, packet, e2d_put_bytes(ctx, f.at(0), r, g, b, a));
    }
    // The blend part gets the same alpha as the packet on every update, so a fade changes both
    // together.
    call(ctx, func_002B0F60, self, obj + Element2D::blend, a, 0u, a);
    call(ctx, func_002A7610, self, packet, (u32)cvt_w_s(Element2D::depth.get(ctx, obj)));
    e2d_pending_prim(ctx, obj, packet, func_002A75A0, func_002A75C0, self);
}

GUEST_FUNCTION2(0x0014C8A0, 0x60, 0x0014CAB0, 0x60, func_0014C8A0) { e2d_request_removal(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION2(0x0014C900, 0x60, 0x0014CB10, 0x60, func_0014C900) { e2d_show_in_scene(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION2(0x0014C960, 0x40, 0x0014CB70, 0x40, func_0014C960) { e2d_show_in(ctx, arg<0>(ctx), arg<1>(ctx), self); }
GUEST_FUNCTION2(0x0014C9A0, 0x90, 0x0014CBB0, 0x90, func_0014C9A0) { e2d_detach(ctx, arg<0>(ctx)); }

GUEST_FUNCTION2(0x0014CA30, 0x40, 0x0014CC40, 0x40, func_0014CA30) {
    u32 obj = arg<0>(ctx);
    Element2D::layer.set(ctx, obj, arg<1>(ctx));
    // Runs with the new layer already stored. The layer is then read back, so a change made during
    // prepare decides where the element goes.
    vcall(ctx, obj, 8, Element2D::slot_prepare, self);
    call(ctx, func_0014AD50, self, Element2D::layer.get(ctx, obj), obj);
}

GUEST_FUNCTION2(0x0014CA70, 0x60, 0x0014CC80, 0x60, func_0014CA70) {
    u32 obj = arg<0>(ctx), argument = arg<1>(ctx);
    // This is the only test here; unlike the textured elements, the rectangle does not ask the
    // root part for permission to draw.
    if (!e2d_drawn(ctx, obj, self)) return;
    vcall(ctx, obj + Element2D::blend, 8, 16, self, argument);
    call(ctx, func_002A74B0, self, obj + RectElement::packet, argument);
}

GUEST_FUNCTION2(0x0014CAD0, 0x40, 0x0014CCE0, 0x40, func_0014CAD0) {
    u32 obj = arg<0>(ctx);
    if (Element2D::once.get(ctx, obj) != 0) return;
    // Marked before the virtual call, so that a call coming back into this method ends at the test
    // above.
    Element2D::once.set(ctx, obj, 1);
    RectElement::packet_word0.set(ctx, obj, 0);
    vcall(ctx, obj + Element2D::blend, 8, 12, self);
}

}  // namespace guest
