// LayoutItem routines: the main element's position, angle, corners, colours and boxes, the row of
// item elements that follow it, and the notifications after each change. The row's length is the
// game's item count, read again by every loop.
#include "guest/layout/layout.h"

namespace guest {

// Reads and changes one item through guest addresses: setters store into the main element or its
// row and then notify, while getters build boxes and sums from the same arrays. The main element
// has two sets of points: offsets, relative to its position, and corners, which are used as they
// stand. func_00160450 loads origin and offsets from pairs, func_001601E0 derives corners from
// offsets, and func_00160910 shifts corners in place. Notifications go to an element's
// slot_changed, or to the item's own slots when points or rotated corners are reported.
GUEST_DECLARE2(func_0014C800, 0x0014C800, 0x0014CA10);  // rotated corner x
GUEST_DECLARE2(func_0014C760, 0x0014C760, 0x0014C970);  // rotated corner y

namespace {
// The count is a signed word at one fixed address, not a field of the item, so zero or a negative
// value skips the loops. It also decides how many point pairs the loops write, while
// layout_item_box reads four pairs whatever the count is.
KV_INLINE s32 layout_item_count(GuestContext* ctx) { return ld<s32>(ctx, LayoutItem::item_count); }
KV_INLINE u32 layout_item_element(GuestContext* ctx, u32 item) { return LayoutItem::element.get(ctx, item); }
// No bounds check here: the caller keeps i below the item count.
KV_INLINE u32 layout_item_row(GuestContext* ctx, u32 item, u32 i) { return LayoutItem::items.get(ctx, item) + LayoutItem::item_size * i; }
void layout_item_notify(GuestContext* ctx, u32 e, u32 self) { vcall(ctx, e, Element2D::vtable.offset, LayoutItemElement::slot_changed, self); }
// The FPU's conversion, saturated at the ends of the integer range.
KV_INLINE s32 layout_item_int(f32 v) {
    // 2147483648.0f is one above the largest s32, so it must be caught before the conversion:
    // 3000000000.0f gives 0x7FFFFFFF.
    if (v >= 2147483648.0f) return 0x7FFFFFFF;
    if (v <= -2147483648.0f) return (s32)0x80000000;
    return cvt_w_s(v);
}
// The index counts floats, not pairs: point k has its x at 2k and its y at 2k + 1.
KV_INLINE f32 layout_item_f(GuestContext* ctx, u32 base, u32 i) { return ld_f(ctx, base + 4 * i); }

// Item slot +12 with the pairs and the negated origin.
void layout_item_corners_changed(GuestContext* ctx, u32 item, u32 pairs, u32 self) {
    Frame f(ctx, 0x10);
    // The slot takes the two values by address, so they need guest memory that lasts through the
    // call.
    st_f(ctx, f.at(0), fneg(LayoutItem::origin_x.get(ctx, item)));
    st_f(ctx, f.at(4), fneg(LayoutItem::origin_y.get(ctx, item)));
    vcall(ctx, item, LayoutItem::vtable.offset, LayoutItem::slot_corners, self, pairs, f.at(0), f.at(4));
}
// The negated origin as the first pair of the array gives it.
void layout_item_points_changed(GuestContext* ctx, u32 item, u32 pairs, u32 self) {
    vcall(ctx, item, LayoutItem::vtable.offset, LayoutItem::slot_points, self, pairs);
    Frame f(ctx, 0x10);
    // Read after slot_points returns, so a change that call makes to the array is seen here. The
    // stored origin is not used: a first pair of (100, 50) sends (-100, -50).
    st_f(ctx, f.at(0), fneg(cvt_s_w(ld<s16>(ctx, pairs))));
    st_f(ctx, f.at(4), fneg(cvt_s_w(ld<s16>(ctx, pairs + 2))));
    vcall(ctx, item, LayoutItem::vtable.offset, LayoutItem::slot_corners, self, pairs, f.at(0), f.at(4));
}

// After an angle or transform change: the four rotated corners as s16 pairs to item slot +12.
void layout_item_corner_report(GuestContext* ctx, u32 item, u32 self) {
    u32 e = layout_item_element(ctx, item);
    Frame f(ctx, 0x10);
    for (u32 k = 0; k < 4; ++k) {
        poll(ctx);
        call(ctx, func_0014C800, self, e, k);
        // The result register must be read before the next call replaces it. The low 16 bits of
        // the integer are kept, so 70000 is stored as 4464.
        st<u16>(ctx, f.at(4 * k), (u16)layout_item_int(ret_f_of(ctx)));
        call(ctx, func_0014C760, self, e, k);
        st<u16>(ctx, f.at(4 * k + 2), (u16)layout_item_int(ret_f_of(ctx)));
    }
    layout_item_corners_changed(ctx, item, f.at(0), self);
}

// left, top, right, bottom of the corner points (top-left, top-right, bottom-left, bottom-right).
struct LayoutItemBox {
    f32 left, top, right, bottom;
};
LayoutItemBox layout_item_box(GuestContext* ctx, u32 p) {
    auto v = [&](u32 i) { return layout_item_f(ctx, p, i); };
    // Compares just the two points that belong to each side, so the points must keep the order
    // above. If left and right points were swapped, left would come out greater than right.
    return {v(0) < v(4) ? v(0) : v(4), v(1) < v(3) ? v(1) : v(3), v(2) > v(6) ? v(2) : v(6), v(5) > v(7) ? v(5) : v(7)};
}
}  // namespace

// The new value comes by address. It is stored before the element is notified and before the
// rotated corners are asked for, so both steps run on an element that already holds it.
GUEST_FUNCTION2(0x0015FA20, 0xE0, 0x00160620, 0xE0, func_0015FA20) {
    u32 item = arg<0>(ctx), e = layout_item_element(ctx, item);
    LayoutItemElement::second.set(ctx, e, ld_f(ctx, arg<1>(ctx)));
    layout_item_notify(ctx, e, self);
    layout_item_corner_report(ctx, item, self);
}
GUEST_FUNCTION2(0x0015FB00, 0xE0, 0x00160700, 0xE0, func_0015FB00) {
    u32 item = arg<0>(ctx), e = layout_item_element(ctx, item);
    LayoutItemElement::angle.set(ctx, e, ld_f(ctx, arg<1>(ctx)));
    layout_item_notify(ctx, e, self);
    layout_item_corner_report(ctx, item, self);
}
GUEST_FUNCTION2(0x001608F0, 0x10, 0x001614F0, 0x10, func_001608F0) { ret_f(ctx, LayoutItemElement::angle.get(ctx, layout_item_element(ctx, arg<0>(ctx)))); }
GUEST_FUNCTION2(0x00160900, 0x10, 0x00161500, 0x10, func_00160900) { ret_f(ctx, LayoutItemElement::second.get(ctx, layout_item_element(ctx, arg<0>(ctx)))); }

// Each value is made an integer before the extent is taken.
GUEST_FUNCTION2(0x0015FBE0, 0xD0, 0x001607E0, 0xD0, func_0015FBE0) {
    u32 out = arg<0>(ctx);
    LayoutItemBox b = layout_item_box(ctx, LayoutItemElement::corners.get(ctx, layout_item_element(ctx, arg<1>(ctx))));
    // The output is x, y, width and height as integer words. The extents are differences of
    // converted edges, so x plus width gives exactly the converted right edge.
    s32 l = layout_item_int(b.left), t = layout_item_int(b.top), r = layout_item_int(b.right), d = layout_item_int(b.bottom);
    e2d_put_words(ctx, out, (u32)l, (u32)t, (u32)(r - l), (u32)(d - t));
}
GUEST_FUNCTION2(0x0015FCB0, 0xF0, 0x001608B0, 0xF0, func_0015FCB0) {
    u32 out = arg<0>(ctx);
    LayoutItemBox b = layout_item_box(ctx, LayoutItemElement::corners.get(ctx, layout_item_element(ctx, arg<1>(ctx))));
    // Going through an integer drops the fraction, then the float's bits are stored. The output is
    // four edges as floats, unlike the integer position and size of func_0015FBE0.
    auto whole = [](f32 v) { return f2u(cvt_s_w(layout_item_int(v))); };
    e2d_put_words(ctx, out, whole(b.left), whole(b.top), whole(b.right), whole(b.bottom));
}
GUEST_FUNCTION2(0x0015FDA0, 0x90, 0x001609A0, 0x90, func_0015FDA0) {
    u32 out = arg<0>(ctx), e = layout_item_element(ctx, arg<1>(ctx));
    LayoutItemBox b = layout_item_box(ctx, LayoutItemElement::offsets.get(ctx, e));
    f32 x = Element2D::x.get(ctx, e), y = Element2D::y.get(ctx, e);
    // Offsets are relative to the element, so its position is added: x = 100 with offsets from -32
    // to 32 gives edges 68 and 132.
    e2d_put_words(ctx, out, f2u(fadd(x, b.left)), f2u(fadd(y, b.top)), f2u(fadd(x, b.right)), f2u(fadd(y, b.bottom)));
}

// The main element at the point less the origin; the row at the point itself.
GUEST_FUNCTION2(0x0015FE30, 0x100, 0x00160A30, 0x100, func_0015FE30) {
    u32 item = arg<0>(ctx), p = arg<1>(ctx), e = layout_item_element(ctx, item);
    // Read once before the calls below, so the row gets the same point even if one of them changes
    // the memory at p.
    f32 px = ld_f(ctx, p), py = ld_f(ctx, p + 4);
    // With origin x 64, a point at 320 puts the element at 256; func_00160860 adds the origin back
    // and returns 320.
    Element2D::x.set(ctx, e, fsub(px, LayoutItem::origin_x.get(ctx, item)));
    Element2D::y.set(ctx, e, fsub(py, LayoutItem::origin_y.get(ctx, item)));
    call(ctx, func_0014E7A0, self, e, 2048.0f);
    layout_item_notify(ctx, e, self);
    for (s32 i = 0; i < layout_item_count(ctx); ++i) {
        poll(ctx);
        u32 r = layout_item_row(ctx, item, (u32)i);
        // The row items share one position; the offsets written by func_001602B0 are what set them
        // apart.
        Element2D::x.set(ctx, r, px);
        Element2D::y.set(ctx, r, py);
        call(ctx, func_0014E7A0, self, r, 2032.0f);
        layout_item_notify(ctx, r, self);
    }
}

// Places the corners from a record of two s16 coordinates and an f32 scale at +4. The offsets are
// read but not changed, so repeated calls do not add up.
GUEST_FUNCTION2(0x001601E0, 0xD0, 0x00160DE0, 0xD0, func_001601E0) {
    u32 item = arg<0>(ctx), a = arg<1>(ctx), e = layout_item_element(ctx, item);
    f32 x = cvt_s_w(ld<s16>(ctx, a)), y = cvt_s_w(ld<s16>(ctx, a + 2)), s = ld_f(ctx, a + 4);
    u32 o = LayoutItemElement::offsets.get(ctx, e), c = LayoutItemElement::corners.get(ctx, e);
    for (s32 i = 0; i < layout_item_count(ctx); ++i) {
        poll(ctx);
        u32 k = 8 * (u32)i;
        // Scaling is around the first offset, so corner 0 lands on (x, y). With x = 200, scale
        // 0.5, first offset x 10 and another at 110, that corner's x is 200 + 0.5 * 100 = 250.
        st_f(ctx, c + k, fadd(x, fmul(s, fsub(ld_f(ctx, o + k), ld_f(ctx, o)))));
        st_f(ctx, c + k + 4, fadd(y, fmul(s, fsub(ld_f(ctx, o + k + 4), ld_f(ctx, o + 4)))));
    }
    layout_item_notify(ctx, e, self);
}

// The row items become the top, left, bottom and right edges of a frame around four points.
GUEST_FUNCTION2(0x001602B0, 0x1A0, 0x00160EB0, 0x1A0, func_001602B0) {
    u32 item = arg<0>(ctx), points = arg<1>(ctx);
    // With the negated origin as dx and dy, the edges become relative to the first point, which
    // fits a row that func_0015FE30 places at the point itself.
    f32 dx = ld_f(ctx, arg<2>(ctx)), dy = ld_f(ctx, arg<3>(ctx));
    for (s32 i = 0; i < layout_item_count(ctx); ++i) {
        poll(ctx);
        u32 r = layout_item_row(ctx, item, (u32)i), o = LayoutItemElement::offsets.get(ctx, r);
        bool odd = (i & 1) != 0;
        for (u32 k = 0; k < 4; ++k) {
            poll(ctx);
            // Bit 0 of k is the right side and bit 1 the lower side of the edge's quad. Items 0
            // and 2 run between points 0-1 and 2-3, items 1 and 3 between points 0-2 and 1-3.
            u32 n = odd ? ((u32)i >> 1) + (k & 2) : (u32)i + (k & 1);
            f32 x = fadd(cvt_s_w(ld<s16>(ctx, points + 4 * n)), dx);
            // Upright edges start as a line with no width; one unit each way makes them 2 wide.
            if (odd) x = (k & 1) == 0 ? fsub(x, 1.0f) : fadd(x, 1.0f);
            f32 y = fadd(cvt_s_w(ld<s16>(ctx, points + 4 * n + 2)), dy);
            // Applied to both kinds of edge: flat ones become 4 high, and upright ones reach 2
            // past their end points to cover the frame's corners. Points at y 0 and 50 give an
            // upright edge from -2 to 52.
            y = (k & 2) == 0 ? fsub(y, 2.0f) : fadd(y, 2.0f);
            st_f(ctx, o + 8 * k, x);
            st_f(ctx, o + 8 * k + 4, y);
        }
        call(ctx, func_0014E7A0, self, r, 2032.0f);
        layout_item_notify(ctx, r, self);
    }
}

GUEST_FUNCTION2(0x00160450, 0xC0, 0x00161050, 0xC0, func_00160450) {
    u32 item = arg<0>(ctx), pairs = arg<1>(ctx), e = layout_item_element(ctx, item);
    // The first pair becomes the origin and also stays in the offsets, so the two cancel: pair x
    // 64 and a point at 320 put the element at 256, and 256 + 64 is 320 again.
    LayoutItem::origin_x.set(ctx, item, cvt_s_w(ld<s16>(ctx, pairs)));
    LayoutItem::origin_y.set(ctx, item, cvt_s_w(ld<s16>(ctx, pairs + 2)));
    u32 o = LayoutItemElement::offsets.get(ctx, e);
    for (s32 i = 0; i < layout_item_count(ctx); ++i) {
        poll(ctx);
        st_f(ctx, o + 8 * (u32)i, cvt_s_w(ld<s16>(ctx, pairs + 4 * (u32)i)));
        st_f(ctx, o + 8 * (u32)i + 4, cvt_s_w(ld<s16>(ctx, pairs + 4 * (u32)i + 2)));
    }
    layout_item_notify(ctx, e, self);
}

GUEST_FUNCTION2(0x00160510, 0x100, 0x00161110, 0x100, func_00160510) {
    u32 item = arg<0>(ctx), first = arg<1>(ctx), second = arg<2>(ctx), e = layout_item_element(ctx, item);
    // The second array is optional and replaces the first for the corners alone; the item's slots
    // below are still given the first.
    u32 from = second != 0 ? second : first, c = LayoutItemElement::corners.get(ctx, e);
    for (s32 i = 0; i < layout_item_count(ctx); ++i) {
        poll(ctx);
        st_f(ctx, c + 8 * (u32)i, cvt_s_w(ld<s16>(ctx, from + 4 * (u32)i)));
        st_f(ctx, c + 8 * (u32)i + 4, cvt_s_w(ld<s16>(ctx, from + 4 * (u32)i + 2)));
    }
    layout_item_points_changed(ctx, item, first, self);
}

// The points are reported before the word, so slot_word runs after both point slots have returned.
GUEST_FUNCTION2(0x00160610, 0xB0, 0x00161210, 0xB0, func_00160610) {
    u32 item = arg<0>(ctx), pairs = arg<1>(ctx), word = arg<2>(ctx);
    layout_item_points_changed(ctx, item, pairs, self);
    vcall(ctx, item, LayoutItem::vtable.offset, LayoutItem::slot_word, self, word);
}

// Adds to the stored corners, so repeated calls accumulate, unlike func_001601E0, which computes
// them afresh.
GUEST_FUNCTION2(0x00160910, 0x90, 0x00161510, 0x90, func_00160910) {
    u32 item = arg<0>(ctx), e = layout_item_element(ctx, item);
    f32 dx = ld_f(ctx, arg<1>(ctx)), dy = ld_f(ctx, arg<2>(ctx));
    u32 c = LayoutItemElement::corners.get(ctx, e);
    for (s32 i = 0; i < layout_item_count(ctx); ++i) {
        poll(ctx);
        st_f(ctx, c + 8 * (u32)i, fadd(ld_f(ctx, c + 8 * (u32)i), dx));
        st_f(ctx, c + 8 * (u32)i + 4, fadd(ld_f(ctx, c + 8 * (u32)i + 4), dy));
    }
    layout_item_notify(ctx, e, self);
}

GUEST_FUNCTION2(0x001607E0, 0x50, 0x001613E0, 0x50, func_001607E0) {
    u32 item = arg<0>(ctx);
    const u32 vectors[] = {LayoutItem::origin, LayoutItem::colour_b, LayoutItem::colour_a};
    // Sets each vector to (0, 0, 0, 1). Nothing is notified, so the elements keep their present
    // colours until func_0015FF30 copies the new ones.
    for (u32 v : vectors) e2d_put_words(ctx, item + v, 0, 0, 0, f2u(1.0f));  // no poll: three vectors
}

GUEST_FUNCTION2(0x00160860, 0x60, 0x00161460, 0x60, func_00160860) {
    u32 out = arg<0>(ctx), item = arg<1>(ctx), e = layout_item_element(ctx, item);
    e2d_put_words(ctx, out, f2u(fadd(Element2D::x.get(ctx, e), LayoutItem::origin_x.get(ctx, item))),
                  f2u(fadd(Element2D::y.get(ctx, e), LayoutItem::origin_y.get(ctx, item))),
                  f2u(fadd(Element2D::depth.get(ctx, e), LayoutItem::origin_z.get(ctx, item))), f2u(1.0f));
}

GUEST_FUNCTION2(0x001608C0, 0x30, 0x001614C0, 0x30, func_001608C0) {
    u32 e = layout_item_element(ctx, arg<0>(ctx));
    // The argument itself is stored as a word, not read through an address as in the angle setter.
    LayoutItemElement::parameter.set(ctx, e, arg<1>(ctx));
    layout_item_notify(ctx, e, self);
}

GUEST_FUNCTION2(0x00160830, 0x30, 0x00161430, 0x30, func_00160830) {
    u32 e = layout_item_element(ctx, arg<0>(ctx));
    ret(ctx, call(ctx, func_001419B0, self, Element2D::root.get(ctx, e)) == 1 ? 1 : 0);
}

// At least 512 by 448.
GUEST_FUNCTION2(0x001609A0, 0x60, 0x001615A0, 0x60, func_001609A0) {
    u32 o = LayoutItemElement::offsets.get(ctx, layout_item_element(ctx, arg<0>(ctx)));
    // Floats at +24 and +28 are point 3, and those at +0 and +4 are point 0, so this is the span
    // from first to last corner.
    f32 width = fsub(ld_f(ctx, o + 24), ld_f(ctx, o)), height = fsub(ld_f(ctx, o + 28), ld_f(ctx, o + 4));
    // Both limits must be met: exactly 512 by 448 gives 1, while 640 by 400 gives 0.
    ret(ctx, width < 512.0f || height < 448.0f ? 0 : 1);
}

GUEST_FUNCTION2(0x00160A00, 0x10, 0x00161600, 0x10, func_00160A00) { ret(ctx, LayoutItem::waiting.get(ctx, arg<0>(ctx)) == 0 ? 1 : 0); }

// Colour A to the element's colour of each item, colour B to the item's four corners.
GUEST_FUNCTION2(0x0015FF30, 0xD0, 0x00160B30, 0xD0, func_0015FF30) {
    u32 item = arg<0>(ctx), e = layout_item_element(ctx, item);
    for (s32 i = 0; i < layout_item_count(ctx); ++i) {
        poll(ctx);
        u32 r = layout_item_row(ctx, item, (u32)i);
        st128(ctx, LayoutItemElement::colours.get(ctx, e) + 16 * (u32)i, ld128(ctx, item + LayoutItem::colour_a));
        for (u32 k = 0; k < 4; ++k) st128(ctx, LayoutItemElement::colours.get(ctx, r) + 16 * k, ld128(ctx, item + LayoutItem::colour_b));  // no poll: four corners
        layout_item_notify(ctx, r, self);
    }
    layout_item_notify(ctx, e, self);
    // Runs after the copies, so the row keeps colour B's earlier alpha until the next call, which
    // copies B with A's alpha in it.
    call(ctx, func_00162CD0, self, item + LayoutItem::colour_b, ColourRGBA::alpha.get(ctx, item + LayoutItem::colour_a));
}

GUEST_FUNCTION2(0x00160000, 0x10, 0x00160C00, 0x10, func_00160000) { ret(ctx, 1); }
GUEST_FUNCTION2(0x00160010, 0x10, 0x00160C10, 0x10, func_00160010) {}
GUEST_FUNCTION2(0x00160020, 0x10, 0x00160C20, 0x10, func_00160020) {}

}  // namespace guest
