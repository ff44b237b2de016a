// LayoutView, LayoutScreen and FlatLayoutView: opening a view with its clear rectangle, the
// viewport clipped to the display, the perspective projection from the field of view, and the
// clear rectangle's colour, depth and test states.
#include "guest/layout/layout.h"

namespace guest {

namespace {
constexpr f32 layout_view_pi = 3.14159274f;           // 0x40490FDB
// Goes into half_fov as it is, without halving, so a screen's whole field of view is 40 degrees.
constexpr f32 layout_view_screen_fov = 0.34906587f;   // 0x3EB2B8C3, 20 degrees
// 640 / 448: a view of that size gets the ratio 1.0 in func_00161FA0.
constexpr f32 layout_view_aspect = 1.42857146f;       // 0x3FB6DB6E
// 2^24 - 1, which an f32 still holds exactly.
constexpr f32 layout_view_depth_range = 16777215.0f;  // 0x4B7FFFFF

// The LayoutView constructor's steps after its base.
void layout_view_steps(GuestContext* ctx, u32 view, u32 self) {
    call(ctx, func_0014AFB0, self, view + LayoutView::layer, 1u);
    // Both tables are written only after the base call made by the constructors; LayoutScreen
    // later puts its own tables over them.
    LayoutView::vtable.set(ctx, view, LayoutView::vt_view);
    LayoutView::part_vtable.set(ctx, view, LayoutView::vt_view_part);
    call(ctx, func_0015CE20, self, view + LayoutView::transform);
    // 0 means no clear rectangle yet; layout_view_destroy_clear tests for it, so the field has to
    // be valid before the view is first opened or destroyed.
    LayoutView::clear_item.set(ctx, view, 0);
    // The first word of the transform record points back to its view, written after func_0015CE20
    // has run on the record.
    st<u32>(ctx, view + LayoutView::transform, view);
    f32 degrees = ld_f(ctx, LayoutView::default_fov);
    // Degrees to radians, then halved: a default of 60 degrees would be stored as about 0.5236.
    LayoutView::half_fov.set(ctx, view, fmul(fdiv(fmul(layout_view_pi, degrees), 180.0f), 0.5f));
}

// The clear rectangle's three packets in drawing order: restore test, sprite, clear test.
void layout_view_append_clear(GuestContext* ctx, u32 view, u32 self) {
    // Needs an attached clear item: the packet addresses are plain offsets from it, with no test
    // for 0. Nothing checks whether the packets are already listed, so a second call lists them
    // again.
    u32 item = LayoutView::clear_item.get(ctx, view), packets = LayoutView::packets.get(ctx, view);
    layout_append(ctx, packets, item + ViewClearItem::restore_test, self);
    layout_append(ctx, packets, item + ViewClearItem::sprite, self);
    layout_append(ctx, packets, item + ViewClearItem::clear_test, self);
}

// Undoes the listing done by the open: both pointer arrays go through func_002AAE80 and active
// drops to 0. The clear item stays allocated; releasing it is the work of
// layout_view_destroy_clear.
void layout_view_detach(GuestContext* ctx, u32 view, u32 self) {
    call(ctx, func_002AAE80, self, LayoutView::packets.get(ctx, view));
    LayoutView::active.set(ctx, view, 0);
    call(ctx, func_002AAE80, self, LayoutView::nodes.get(ctx, view));
    call(ctx, func_002A0330, self, layout_engine(ctx), view + LayoutView::part);
}

// The layer's slot is called even when there is no clear item. The two tests and the sprite are
// parts of one heap block, so each is taken down first and the block is given back once, last.
void layout_view_destroy_clear(GuestContext* ctx, u32 view, u32 self) {
    vcall(ctx, view + LayoutView::layer, ElementLayer::vtable.offset, 12, self);
    u32 item = LayoutView::clear_item.get(ctx, view);
    if (item != 0) {
        call(ctx, func_002B13D0, self, item + ViewClearItem::restore_test, (u32)-1);
        call(ctx, func_002B13D0, self, item + ViewClearItem::clear_test, (u32)-1);
        call(ctx, func_002A76F0, self, item, (u32)-1);
        call(ctx, func_001004B0, self, item);
    }
    // With the field at 0 a second call skips the release, which matters because func_001623C0 is
    // also reached from layout_view_level_destroy.
    LayoutView::clear_item.set(ctx, view, 0);
}

void layout_view_tests(GuestContext* ctx, u32 test, u32 alpha_method, u32 fail, u32 depth_method, u32 self) {
    // The GS alpha method 7 is NOTEQUAL, so reference 0 rejects just the pixels whose alpha is 0;
    // the other method used here, 0, fails whatever the reference is.
    u32 reference = alpha_method == 7 ? 0u : 128u;
    call(ctx, func_002B1350, self, test, 1u, alpha_method, reference, fail);
    call(ctx, func_002B1310, self, test, 0u, 0u);
    call(ctx, func_002B12E0, self, test, 1u, depth_method);
}

// d = (width * aspect factor) / 2 / tan(half field of view): the projection's focal distance.
f32 layout_view_focal(GuestContext* ctx, s32 width, f32 half_fov, u32 self) {
    call(ctx, func_002BF9B0, self);
    // Taken out before the tanf call, whose result comes back through the same return register.
    f32 a = ret_f_of(ctx);
    f32 numerator = fmul(fmul(cvt_s_w(width), a), 0.5f);
    call(ctx, tanf, self, half_fov);
    return fdiv(numerator, ret_f_of(ctx));
}
}  // namespace

void layout_append(GuestContext* ctx, u32 array, u32 entry, u32 self) {
    // The count is read afresh at each call and passed as the position, so entries line up in the
    // order of the calls.
    call(ctx, func_002AB090, self, array, entry, (u32)PointerArray::count.get(ctx, array));
}

GUEST_FUNCTION2(0x001626E0, 0xA0, 0x001632E0, 0xA0, func_001626E0) {
    // The base is built first from the two remaining arguments, then the view's own steps follow.
    // The view has no clear item until func_00162290 opens it.
    u32 view = arg<0>(ctx);
    call(ctx, func_002A11D0, self, view, arg<1>(ctx), arg<2>(ctx));
    layout_view_steps(ctx, view, self);
    ret(ctx, view);
}

// Comes out opened, with its clear packets listed twice and inactive until a screen shows it.
GUEST_FUNCTION2(0x00161C20, 0x200, 0x00162820, 0x200, func_00161C20) {
    // The three counts are cut to 16 bits before they reach the node builder.
    u32 screen = arg<0>(ctx), word = arg<1>(ctx), c1 = arg<2>(ctx) & 0xFFFF, c2 = arg<3>(ctx) & 0xFFFF, c3 = arg<4>(ctx) & 0xFFFF;
    call(ctx, func_002A11D0, self, screen, layout_engine(ctx), word);
    layout_view_steps(ctx, screen, self);
    system_root_node_build(ctx, screen + LayoutScreen::node, c1, c2, c3, self);
    // The screen's tables must be in place before the open below, since the open makes virtual
    // calls on both the view and its part.
    LayoutView::vtable.set(ctx, screen, LayoutScreen::vt_screen);
    LayoutView::part_vtable.set(ctx, screen, LayoutScreen::vt_screen_part);
    Node::vtable.set(ctx, screen + LayoutScreen::node, LayoutScreen::vt_screen_node);
    {
        Frame f(ctx, 0x10);
        u32 rect = f.at(0);
        call(ctx, func_002BF9A0, self);
        // Both display sizes arrive as floats and are converted to s32, because the rectangle
        // holds integer words: x 0, y 0, width, height.
        s32 w = cvt_w_s(ret_f_of(ctx));
        call(ctx, func_002BF970, self);
        s32 h = cvt_w_s(ret_f_of(ctx));
        e2d_put_words(ctx, rect, 0, 0, (u32)w, (u32)h);
        // Opens the view over the whole display. This allocates the clear item that
        // layout_view_append_clear needs a few lines on.
        call(ctx, func_00162290, self, screen, rect);
    }
    st<u8>(ctx, LayoutView::held.get(ctx, screen) + 324, 0);
    layout_view_append_clear(ctx, screen, self);
    // Takes back the 1 that the open has just stored.
    LayoutView::active.set(ctx, screen, 0);
    // The open made its projection with the default angle, so the new angle takes effect only
    // through the projection call that follows.
    LayoutView::half_fov.set(ctx, screen, layout_view_screen_fov);
    vcall(ctx, screen, LayoutView::vtable.offset, LayoutView::slot_projection_changed, self);
    // The screen lists its own node part among the nodes it draws; the node was built above,
    // before the open.
    layout_append(ctx, LayoutView::nodes.get(ctx, screen), screen + LayoutScreen::node, self);
    ret(ctx, screen);
}

GUEST_FUNCTION2(0x00161A80, 0x1A0, 0x00162680, 0x1A0, func_00161A80) {
    u32 screen = arg<0>(ctx), flags = arg<1>(ctx);
    // A null screen is skipped and returned unchanged.
    if (screen != 0) {
        // The three tables go back to the LayoutScreen level first, so that virtual calls during
        // the teardown see this class and not one built on it.
        LayoutView::vtable.set(ctx, screen, LayoutScreen::vt_screen);
        LayoutView::part_vtable.set(ctx, screen, LayoutScreen::vt_screen_part);
        Node::vtable.set(ctx, screen + LayoutScreen::node, LayoutScreen::vt_screen_node);
        layout_view_detach(ctx, screen, self);
        call(ctx, func_002A0330, self, layout_engine(ctx), screen + LayoutView::part);
        // Parts go in reverse order of construction: the node steps down to its root node table
        // and loses its member, array and base, and only then is the view level destroyed.
        Node::vtable.set(ctx, screen + LayoutScreen::node, SystemRootNode::vt_root_node);
        call(ctx, func_002A5950, self, screen + LayoutScreen::node + SystemRootNode::member, (u32)-1);
        call(ctx, func_002AB240, self, screen + LayoutScreen::node + SystemRootNode::array, 0u);
        call(ctx, func_002A3600, self, screen + LayoutScreen::node, 0u);
        layout_view_level_destroy(ctx, screen, self);
        e2d_free_by_flags(ctx, screen, flags, self);
    }
    ret(ctx, screen);
}

// Opens a view on a rectangle. The viewport must be set first, because the clear item copies it;
// the layer's state packet is listed ahead of the clear packets, and active is raised last, when
// the lists are filled.
GUEST_FUNCTION2(0x00162290, 0x130, 0x00162E90, 0x130, func_00162290) {
    u32 view = arg<0>(ctx), rect = arg<1>(ctx);
    // Offset 4 inside the part is part_vtable, the view's +196.
    vcall(ctx, view + LayoutView::part, 4, 16, self);
    // Mode 1 makes the projection from the rectangle as given before the viewport is clipped.
    call(ctx, func_00162130, self, view, rect, 1u);
    st<u8>(ctx, LayoutView::held.get(ctx, view) + 324, 0);
    u32 item = call(ctx, func_00100670, self, ViewClearItem::size);
    if (item == 0) fatal(ctx, "the layout view's clear rectangle: no %u bytes from the game heap", ViewClearItem::size);
    {
        Frame f(ctx, 0x20);
        // Starting values only; func_00162600 below puts in the real viewport and colour.
        u32 zeros = e2d_put_words(ctx, f.at(0), 0, 0, 0, 0);
        u32 bytes = e2d_put_bytes(ctx, f.at(0x10), 128, 128, 128, 128);
        call(ctx, func_002A7760, self, item, zeros, bytes, 0u);
    }
    call(ctx, func_002B1430, self, item + ViewClearItem::clear_test);
    call(ctx, func_002B1430, self, item + ViewClearItem::restore_test);
    // The old pointer is overwritten unread, so an item from an earlier open has to be released by
    // this point.
    LayoutView::clear_item.set(ctx, view, item);
    call(ctx, func_00162600, self, item, view + LayoutView::viewport);
    call(ctx, func_0014AE40, self, view + LayoutView::layer);
    layout_append(ctx, LayoutView::packets.get(ctx, view), ElementLayer::state_part.get(ctx, view + LayoutView::layer), self);
    layout_view_append_clear(ctx, view, self);
    LayoutView::active.set(ctx, view, 1);
}

// The stored viewport is clipped to the display (an empty side gets the coordinate -1); with
// mode set, the projection is first made from the rectangle as given.
GUEST_FUNCTION2(0x00162130, 0x160, 0x00162D30, 0x160, func_00162130) {
    u32 view = arg<0>(ctx), rect = arg<1>(ctx), mode = arg<2>(ctx);
    Frame f(ctx, 0x10);
    u32 copy = f.at(0);
    // Clipping works on a copy, so the caller's rectangle keeps its values.
    st128(ctx, copy, ld128(ctx, rect));
    if (mode != 0) {
        // The unclipped rectangle is stored just for the projection call, so a view hanging over
        // the display edge keeps the perspective of its full size.
        call(ctx, func_002A0780, self, view + LayoutView::part, copy);
        vcall(ctx, view, LayoutView::vtable.offset, LayoutView::slot_projection_changed, self);
    }
    u32 engine_object = layout_engine(ctx);
    s32 dw = EngineObject::display_width.get(ctx, engine_object), dh = EngineObject::display_height.get(ctx, engine_object);
    s32 x = ld<s32>(ctx, copy), y = ld<s32>(ctx, copy + 4), w = ld<s32>(ctx, copy + 8), h = ld<s32>(ctx, copy + 12);
    // Cutting at the left edge shortens the width by the hidden part: x -20, width 100 becomes x
    // 0, width 80.
    if (x < 0) {
        w = add32(w, x);
        x = 0;
    }
    // On a 640-wide display, x 600 with width 100 is cut to width 40.
    if (add32(x, w) > dw) w = sub32(dw, x);
    if (y < 0) {
        h = add32(h, y);
        y = 0;
    }
    if (add32(y, h) > dh) h = sub32(dh, y);
    // A view wholly past the edge, such as x 700 on a 640-wide display, has width -60 by now; it
    // keeps that width and gets x -1.
    if (w <= 0) x = -1;
    if (h <= 0) y = -1;
    e2d_put_words(ctx, copy, (u32)x, (u32)y, (u32)w, (u32)h);
    call(ctx, func_002A0780, self, view + LayoutView::part, copy);
}

GUEST_FUNCTION2(0x00162100, 0x30, 0x00162D00, 0x30, func_00162100) {
    u32 view = arg<0>(ctx);
    // The angle is half the field of view in radians; the projection call must follow the store,
    // as it reads the new value.
    LayoutView::half_fov.set(ctx, view, arg_f<0>(ctx));
    vcall(ctx, view, LayoutView::vtable.offset, LayoutView::slot_projection_changed, self);
}

// The view's projection: its centre offset into the GS's 4096-wide space, focal distance and
// aspect ratio, through the view's slot +44.
GUEST_FUNCTION2(0x00161FA0, 0x160, 0x00162BA0, 0x160, func_00161FA0) {
    u32 view = arg<0>(ctx), engine_object = layout_engine(ctx);
    s32 x = LayoutView::x.get(ctx, view), y = LayoutView::y.get(ctx, view);
    s32 w = LayoutView::width.get(ctx, view), h = LayoutView::height.get(ctx, view);
    s32 dw = EngineObject::display_width.get(ctx, engine_object), dh = EngineObject::display_height.get(ctx, engine_object);
    // A view centred on the display lands at 2048: display width 640, view width 320 and x 160
    // give 160 + 2048 - 160. With x 0 the same view gives 1888.
    s32 ox = sub32(add32(x, 2048), div32(sub32(dw, w), 2)), oy = sub32(add32(y, 2048), div32(sub32(dh, h), 2));
    f32 d = layout_view_focal(ctx, w, LayoutView::half_fov.get(ctx, view), self);
    // Corrects for the view's shape: 640 by 448 gives 1.0, 320 by 448 gives 2.0.
    f32 r = fdiv(layout_view_aspect, fdiv(cvt_s_w(w), cvt_s_w(h)));
    Frame f(ctx, 0x10);
    // The call below fills the eight float argument registers, so this ninth value is passed on
    // the stack, at the bottom of the frame.
    st_f(ctx, f.at(0), 65536.0f);
    vcall(ctx, view, LayoutView::vtable.offset, LayoutView::slot_set_projection, self, d, 1.0f, r, cvt_s_w(ox), cvt_s_w(oy), 1.0f,
          layout_view_depth_range, 1.0f);
}

GUEST_FUNCTION2(0x00161EC0, 0xE0, 0x00162AC0, 0xE0, func_00161EC0) {
    u32 result = arg<0>(ctx), view = arg<1>(ctx);
    s32 w = LayoutView::width.get(ctx, view), h = LayoutView::height.get(ctx, view);
    // Same focal distance as in func_00161FA0, so this matrix and the view's projection follow the
    // same half_fov and width.
    f32 d = layout_view_focal(ctx, w, LayoutView::half_fov.get(ctx, view), self);
    Frame f(ctx, 0x40);
    u32 local = f.at(0);
    call(ctx, func_002A38D0, self, local, d, cvt_s_w(w), cvt_s_w(h), 1.0f, 65536.0f);
    call(ctx, func_002AC130, self, result);
    // The matrix is built in the frame and copied over only after func_002AC130 has run on the
    // result, which would otherwise work on the finished rows.
    for (u32 row = 0; row < 4; ++row) st128(ctx, result + 16 * row, ld128(ctx, local + 16 * row));  // no poll: four rows
}

GUEST_FUNCTION2(0x00162440, 0x50, 0x00163040, 0x50, func_00162440) { layout_view_detach(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION2(0x001623C0, 0x80, 0x00162FC0, 0x80, func_001623C0) { layout_view_destroy_clear(ctx, arg<0>(ctx), self); }

GUEST_FUNCTION2(0x001624B0, 0xB0, 0x001630B0, 0xB0, func_001624B0) {
    u32 view = arg<0>(ctx);
    // Nonzero lists the three clear packets, zero takes them out; either way the clear item itself
    // stays attached to the view.
    if (arg<1>(ctx) != 0) {
        layout_view_append_clear(ctx, view, self);
        return;
    }
    u32 item = LayoutView::clear_item.get(ctx, view), packets = LayoutView::packets.get(ctx, view);
    call(ctx, func_002AAEF0, self, packets, item + ViewClearItem::restore_test);
    call(ctx, func_002AAEF0, self, packets, item + ViewClearItem::sprite);
    call(ctx, func_002AAEF0, self, packets, item + ViewClearItem::clear_test);
}

// On: the sprite writes colour and depth; off: depth only (its alpha test never passes).
GUEST_FUNCTION2(0x00162560, 0xA0, 0x00163160, 0xA0, func_00162560) {
    // Only the clear test changes. func_00162600 sets it to depth only at each open, so colour
    // writing has to be switched on after the open.
    u32 test = LayoutView::clear_item.get(ctx, arg<0>(ctx)) + ViewClearItem::clear_test;
    if (arg<1>(ctx) != 0) {
        call(ctx, func_002B1350, self, test, 1u, 1u, 128u, 0u);
    } else {
        // Method 0 fails each pixel, and fail action 2 of the GS still lets the depth value
        // through.
        call(ctx, func_002B1350, self, test, 1u, 0u, 128u, 2u);
    }
    call(ctx, func_002B1310, self, test, 0u, 0u);
    call(ctx, func_002B12E0, self, test, 1u, 1u);
}

GUEST_FUNCTION2(0x00162490, 0x20, 0x00163090, 0x20, func_00162490) {
    u32 item = LayoutView::clear_item.get(ctx, arg<0>(ctx)), z = arg<1>(ctx);
    // The depth is kept in the item and also handed to the sprite, so the two stay equal.
    ViewClearItem::depth.set(ctx, item, z);
    call(ctx, func_002A7610, self, item, z);
}

GUEST_FUNCTION2(0x00161E80, 0x20, 0x00162A80, 0x20, func_00161E80) {
    // Colour of the clear rectangle, passed as an address of four bytes; the open sets it to 0, 0,
    // 0, 128.
    call(ctx, func_002A7670, self, LayoutView::clear_item.get(ctx, arg<0>(ctx)), arg<1>(ctx));
}
GUEST_FUNCTION2(0x00161EA0, 0x20, 0x00162AA0, 0x20, func_00161EA0) {
    // This is the view's own colour member, separate from the clear rectangle's colour.
    call(ctx, func_002A2070, self, arg<0>(ctx) + LayoutView::colour, arg<1>(ctx));
}

// Black at alpha 128 over the viewport; the clear test writes depth only and always passes the
// depth test, the restore test brings back the content's GEQUAL depth test.
GUEST_FUNCTION2(0x00162600, 0xE0, 0x00163200, 0xE0, func_00162600) {
    u32 item = arg<0>(ctx), viewport = arg<1>(ctx);
    {
        Frame f(ctx, 0x10);
        call(ctx, func_002A7670, self, item, e2d_put_bytes(ctx, f.at(0), 0, 0, 0, 128));
    }
    // The 16 bytes of the viewport go into the sprite in two halves: x and y, then width and
    // height. It is a copy, so a later viewport change does not reach the rectangle.
    st<u64>(ctx, item + 64, ld<u64>(ctx, viewport));
    st<u64>(ctx, item + 72, ld<u64>(ctx, viewport + 8));
    ViewClearItem::depth.set(ctx, item, 0);
    call(ctx, func_002A7610, self, item, 0u);
    layout_view_tests(ctx, item + ViewClearItem::clear_test, 0, 2, 1, self);
    layout_view_tests(ctx, item + ViewClearItem::restore_test, 7, 0, 2, self);
}

GUEST_FUNCTION2(0x00161E20, 0x60, 0x00162A20, 0x60, func_00161E20) {
    u32 layer = arg<0>(ctx), flags = arg<1>(ctx);
    if (layer != 0) {
        call(ctx, func_0014AEC0, self, layer, (u32)-1);
        e2d_free_by_flags(ctx, layer, flags, self);
    }
    ret(ctx, layer);
}

GUEST_FUNCTION2(0x00162840, 0x40, 0x00163440, 0x40, func_00162840) {
    u32 view = arg<0>(ctx);
    call(ctx, func_002A0970, self, view, arg<1>(ctx), arg<2>(ctx));
    // The layer is set up after the base and before the flat table is written.
    call(ctx, func_0014AFB0, self, view + FlatLayoutView::layer, 1u);
    FlatLayoutView::vtable.set(ctx, view, FlatLayoutView::vt_flat);
    ret(ctx, view);
}

GUEST_FUNCTION2(0x001627C0, 0x80, 0x001633C0, 0x80, func_001627C0) {
    u32 view = arg<0>(ctx), parent = arg<1>(ctx);
    // The open of a flat view follows func_00162290 but makes no projection, clips nothing and has
    // no clear rectangle. The second argument goes where func_00162130 passes its rectangle.
    vcall(ctx, view, FlatLayoutView::vtable.offset, 16, self);
    call(ctx, func_002A0780, self, view, parent);
    st<u8>(ctx, FlatLayoutView::held.get(ctx, view) + 324, 0);
    FlatLayoutView::active.set(ctx, view, 1);
    call(ctx, func_0014AE40, self, view + FlatLayoutView::layer);
    layout_append(ctx, FlatLayoutView::packets.get(ctx, view), ld<u32>(ctx, view + FlatLayoutView::layer), self);
}

GUEST_FUNCTION2(0x00162780, 0x40, 0x00163380, 0x40, func_00162780) {
    u32 view = arg<0>(ctx);
    // Same steps as layout_view_detach, without the node list.
    call(ctx, func_002AAE80, self, FlatLayoutView::packets.get(ctx, view));
    FlatLayoutView::active.set(ctx, view, 0);
    call(ctx, func_002A0330, self, layout_engine(ctx), view);
}

// This-adjusting entries from the view part (+192) and the list node part (+928).
GUEST_FUNCTION2(0x00162880, 0x10, 0x00163480, 0x10, func_00162880) {
    // Only the first argument is changed, and the jump replaces a call: the other arguments pass
    // through untouched and the target returns straight to this entry's caller.
    set_reg(ctx, A0, arg<0>(ctx) - LayoutView::part);
    jump(ctx, func_001390A0);
}
GUEST_FUNCTION2(0x00162890, 0x10, 0x00163490, 0x10, func_00162890) {
    set_reg(ctx, A0, arg<0>(ctx) - LayoutView::part);
    jump(ctx, func_002A0CF0);
}
GUEST_FUNCTION2(0x001628A0, 0x10, 0x001634A0, 0x10, func_001628A0) {
    // A delete through the part pointer must reach the destructor with the start of the screen,
    // since all its offsets count from there.
    set_reg(ctx, A0, arg<0>(ctx) - LayoutView::part);
    jump(ctx, func_00161A80);
}
GUEST_FUNCTION2(0x001628B0, 0x10, 0x001634B0, 0x10, func_001628B0) {
    // The node part sits 928 bytes into the screen, so this entry takes off a different amount
    // from the three above.
    set_reg(ctx, A0, arg<0>(ctx) - LayoutScreen::node);
    jump(ctx, func_00161A80);
}

}  // namespace guest
