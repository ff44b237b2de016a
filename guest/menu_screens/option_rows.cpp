// The pieces of the button-configuration screen: textured image elements set up from a texture,
// the option rows (a choice cursor with its label, frame, selection and swinging arrows), the
// pad picture with its button highlights and the title panel with its caption.
#include "guest/element2d/element_2d.h"
#include "guest/element2d/texture_image.h"
#include "guest/element2d/textured_element.h"
#include "guest/factory_methods_a/keyframe_curve.h"
#include "guest/frame_core/frame_core.h"
#include "guest/menu_screens/menu_screens.h"
#include "guest/root_object/clock_tree.h"
#include "guest/root_object/root_object.h"

namespace guest {

// Sets up, places and releases the widgets of a menu row, which are plain guest addresses whose
// fields are reached by offset. func_002C9490 zeroes a new row, so func_002C7EA0 can later tell
// which parts were filled in. func_002C8D50 lays the parts out from one corner position, and
// func_002C8B90 then keeps the label, the selection and the swinging arrows up to date.
// func_002C89F0 moves the cursor through ms_list_step and swaps the label's text. The title panel
// and the pad picture are built on the same placement helpers.
GUEST_DECLARE(func_00100430);     // array release
GUEST_DECLARE(func_001022C0);     // array destruction
GUEST_DECLARE(func_00139590);     // the system object
GUEST_DECLARE2(func_00143100, 0x00143100, 0x001432E0);  // label: show the text at once
GUEST_DECLARE2(func_00143280, 0x00143280, 0x00143460);  // TextLabel constructor
GUEST_DECLARE_EU(func_00144A50);  // label: text width
GUEST_DECLARE2(func_00144A60, 0x00144A60, 0x00144C60);  // label: text by number
GUEST_DECLARE_EU(func_00144D20);  // label initialiser
GUEST_DECLARE_EU(func_00145EF0);  // label part: element group
GUEST_DECLARE2(func_0014E400, 0x0014E400, 0x0014E610);  // ImageElement constructor
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // element position
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // element: normal alpha blending
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);  // sound effect request
GUEST_DECLARE_EU(func_002C94F0);  // element_centre
GUEST_DECLARE_EU(func_002C9580);  // image_element_setup

namespace {
constexpr u32 option_rows_arrow_right = ms_image_element_size;  // the right arrow's offset in the pair
constexpr u32 option_rows_label_part = TextWindow::element;    // the label's drawable part

KV_INLINE f32 el_x(GuestContext* ctx, u32 e) { return Element2D::x.get(ctx, e); }
KV_INLINE f32 el_y(GuestContext* ctx, u32 e) { return Element2D::y.get(ctx, e); }
KV_INLINE f32 el_z(GuestContext* ctx, u32 e) { return Element2D::depth.get(ctx, e); }
KV_INLINE f32 el_w(GuestContext* ctx, u32 e) { return TexturedElement::width.get(ctx, e); }
KV_INLINE f32 el_h(GuestContext* ctx, u32 e) { return TexturedElement::height.get(ctx, e); }

// Positions an element at {x, y, z, 1.0} through a vector in a frame of our own.
void option_rows_place(GuestContext* ctx, u32 element, f32 x, f32 y, f32 z, u32 ra) {
    Frame f(ctx, 0x10);
    u32 v = f.at(0);
    st_f(ctx, v, x);
    st_f(ctx, v + 4, y);
    st_f(ctx, v + 8, z);
    st_f(ctx, v + 12, 1.0f);
    call(ctx, func_0014E770, ra, element, v);
}

// Centres a label's text over its anchor element, 10.0 in front of it.
void option_rows_centre_text(GuestContext* ctx, u32 label, u32 anchor, u32 ra) {
    // The width comes back as a float result held in ctx, so it is read straight away, before
    // another call can replace it.
    call(ctx, func_00144A50, ra, label);
    // The result is doubled here and halved again in x, so it counts as half of the text's extent.
    // With an anchor at x 100 and 200 wide, a result of 40 and 0 in the field at 464, x is 100 +
    // (100 - 40) = 160.
    f32 tw2 = fmul(2.0f, ret_f_of(ctx));
    f32 x = fadd(el_x(ctx, anchor), fsub(fsub(fdiv(el_w(ctx, anchor), 2.0f), fdiv(tw2, 2.0f)), ld_f(ctx, label + 464)));
    // Half the sum of two label fields is taken off the anchor's middle line: 20 and 4 give 12, so
    // a 64 high anchor puts the text 32 - 12 = 20 below its top, less the two offsets at 456 and
    // 460.
    f32 lines = fdiv(fadd(ld_f(ctx, label + 452), ld_f(ctx, label + 436)), 2.0f);
    f32 y = fadd(el_y(ctx, anchor),
                 fsub(fsub(fsub(fdiv(el_h(ctx, anchor), 2.0f), lines), ld_f(ctx, label + 456)), ld_f(ctx, label + 460)));
    option_rows_place(ctx, label + option_rows_label_part, x, y, fadd(10.0f, el_z(ctx, anchor)), ra);
}

// Deletes the element in a field through its slot +8, and clears the field.
void option_rows_delete(GuestContext* ctx, u32 field, u32 vt, u32 slot, u32 ra) {
    // vt is the offset, inside the object, of the word that holds its method table, and slot is
    // the byte offset in that table. The label keeps its table elsewhere than the image elements,
    // hence the two parameters.
    u32 o = ld<u32>(ctx, field);
    // A part that was not created holds 0 and is skipped. Clearing the field afterwards keeps a
    // second pass from deleting the same object again.
    if (o != 0) vcall(ctx, o, vt, slot, ra, 1u);
    st<u32>(ctx, field, 0);
}

}  // namespace

// Moves the cursor by one entry whatever the size of dir, and scrolls so that the cursor stays
// among the entries first to first + visible - 1. Both values are worked out in locals and stored
// together at the end.
void ms_list_step(GuestContext* ctx, u32 c, s32 dir) {
    if (dir == 0) return;
    s16 count = OptionRow::count.get(ctx, c), visible = OptionRow::visible.get(ctx, c);
    s16 first = OptionRow::first.get(ctx, c);
    bool wrap = OptionRow::wrap.get(ctx, c) != 0;
    s16 n = (s16)(OptionRow::cursor.get(ctx, c) + (dir > 0 ? 1 : -1));
    // With 10 entries, 4 visible and the cursor at 9, a step down gives n = 10. Wrapping turns
    // that into cursor 0 and first 0; without it the cursor stays at 9 with first at 6.
    if (dir > 0 && n >= count) {
        n = wrap ? 0 : (s16)(count - 1);
        first = wrap ? 0 : (s16)(count - visible);
    } else if (dir < 0 && n < 0) {
        // The mirror case: from cursor 0 a step up wraps to cursor 9 with first 6, so the last
        // entry stands at the bottom of the window.
        n = wrap ? (s16)(count - 1) : 0;
        first = wrap ? (s16)(count - visible) : 0;
    }
    // A single step can leave the window by one entry at most, so a shift of one is enough. With
    // first 2 and 4 visible, moving from 5 to 6 gives 6 - 2 >= 4, and first becomes 3.
    if (n < first) first = n;
    else if (n - first >= visible) first = (s16)(first + 1);
    OptionRow::cursor.set(ctx, c, n);
    OptionRow::first.set(ctx, c, first);
}

// A zero view must stay zero and not become the address 672, so that the receiver can still tell
// that there is no view.
u32 ms_view_member(GuestContext*, u32 view) { return view != 0 ? view + 672 : 0; }

void ms_sound(GuestContext* ctx, u32 n, u32 ra) {
    call(ctx, func_00139590, ra);
    u32 sys = call(ctx, func_00139590, ra);
    call(ctx, func_001B5FF0, ra, SystemObject::sound_bank.get(ctx, sys), n, 127u, 64u);
}

// Values 0 to 3 of k pick from the face array and 4 to 7 from the shoulder array, where k & 3
// starts counting at 0 again: k = 6 is shoulder element 2. The elements lie back to back,
// ms_image_element_size apart.
u32 ms_pad_highlight(GuestContext* ctx, u32 panel, u32 k) {
    u32 array = k < 4 ? PadPicturePanel::highlights_face.get(ctx, panel) : PadPicturePanel::highlights_shoulder.get(ctx, panel);
    return array + ms_image_element_size * (k & 3);
}

// Fits an element to a texture: the size and the source rectangle both come from the texture's own
// size, so the whole image shows unscaled. The colour's alpha starts at 0, and the caller has to
// raise it before the element can be seen.
GUEST_FUNCTION_EU(0x002C9580, 0x120, func_002C9580) {
    u32 e = arg<0>(ctx), tex = arg<1>(ctx), view = arg<2>(ctx);
    f32 w = cvt_s_w((s32)TextureImage::width.get(ctx, tex));
    f32 h = cvt_s_w((s32)TextureImage::height.get(ctx, tex));
    vcall(ctx, e, 8, 20, self, tex);
    TexturedElement::texture.set(ctx, e, tex);
    call(ctx, func_00162CD0, self, e + TexturedElement::colour, 0.0f);
    TexturedElement::width.set(ctx, e, w);
    TexturedElement::height.set(ctx, e, h);
    TexturedElement::left.set(ctx, e, 0.0f);
    TexturedElement::top.set(ctx, e, 0.0f);
    TexturedElement::right.set(ctx, e, w);
    TexturedElement::bottom.set(ctx, e, h);
    // Slot 36 runs once size, rectangle and colour are in place. Code that later moves or
    // recolours the element calls it again.
    vcall(ctx, e, 8, 36, self);
    call(ctx, func_0014E900, self, e);
    vcall(ctx, e, 8, 112, self, ms_view_member(ctx, view));
}

// Writes the centre of an element as a vector: one at (100, 50) that is 40 wide and 20 high gives
// (120, 60), with its own depth and 1.0 as the last component.
GUEST_FUNCTION_EU(0x002C94F0, 0x90, func_002C94F0) {
    u32 out = arg<0>(ctx), e = arg<1>(ctx);
    f32 x = fadd(el_x(ctx, e), fdiv(el_w(ctx, e), 2.0f)), y = fadd(el_y(ctx, e), fdiv(el_h(ctx, e), 2.0f));
    f32 z = el_z(ctx, e);
    st_f(ctx, out, x);
    st_f(ctx, out + 4, y);
    st_f(ctx, out + 8, z);
    st_f(ctx, out + 12, 1.0f);
}

GUEST_FUNCTION_EU(0x002C9490, 0x60, func_002C9490) {
    u32 r = arg<0>(ctx);
    // This relies on the fields from frame to texts being adjacent words: anything placed between
    // them is cleared as well. The zeros are what the release function tests before it deletes a
    // part.
    for (u32 off = OptionRow::frame.offset; off <= OptionRow::texts.offset; off += 4) {
        poll(ctx);
        st<u32>(ctx, r + off, 0);
    }
    OptionRow::frozen.set(ctx, r, 0);
    call(ctx, func_001F1A80, self, r + OptionRow::curve);
    OptionRow::active.set(ctx, r, 0);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x002C7EA0, 0x100, func_002C7EA0) {
    u32 r = arg<0>(ctx), flags = arg<1>(ctx);
    if (r == 0) {
        ret(ctx, 0);
        return;
    }
    option_rows_delete(ctx, OptionRow::frame.addr(r), 8, 8, self);
    option_rows_delete(ctx, OptionRow::marker.addr(r), 8, 8, self);
    option_rows_delete(ctx, OptionRow::label.addr(r), TextWindow::vtable.offset, 156, self);
    option_rows_delete(ctx, OptionRow::selection.addr(r), 8, 8, self);
    // The two arrows are one array, so they are destroyed together with the element destructor and
    // not through a delete slot. The texts below are plain 16-bit numbers and need no destructor.
    call(ctx, func_001022C0, self, OptionRow::arrows.get(ctx, r), ms_image_element_dtor);
    OptionRow::arrows.set(ctx, r, 0);
    call(ctx, func_00100430, self, OptionRow::texts.get(ctx, r));
    OptionRow::texts.set(ctx, r, 0);
    // The curve lies inside the row's own block, so it has to be dealt with before the block is
    // freed.
    call(ctx, func_001F1A30, self, r + OptionRow::curve, 0xFFFFFFFFu);
    // The address is returned even when the block has just been freed, so the caller must not read
    // through it in that case.
    if (ms_frees(flags)) call(ctx, func_001004B0, self, r);
    ret(ctx, r);
}

// Frame and selection must exist before this runs, while the marker with its label, and the
// arrows, are optional.
GUEST_FUNCTION_EU(0x002C8D50, 0x1F0, func_002C8D50) {
    u32 r = arg<0>(ctx), at = arg<1>(ctx);
    f32 px = ld_f(ctx, at), py = ld_f(ctx, at + 4), pz = ld_f(ctx, at + 8);
    u32 frame = OptionRow::frame.get(ctx, r);
    option_rows_place(ctx, frame, px, py, pz, self);
    vcall(ctx, frame, 8, 36, self);
    Frame f(ctx, 0x10);
    u32 ctr = f.at(0);
    // The centre is read back from the frame element, so the frame has to be placed first.
    call(ctx, func_002C94F0, self, ctr, frame);
    f32 cx = ld_f(ctx, ctr), cy = ld_f(ctx, ctr + 4), cz = ld_f(ctx, ctr + 8);
    u32 sel = OptionRow::selection.get(ctx, r);
    // A 200 by 32 frame at (100, 50) has its centre at (200, 66), so a 180 by 24 selection lands
    // at (110, 54), 5.0 deeper in z than the frame.
    option_rows_place(ctx, sel, fsub(cx, fdiv(el_w(ctx, sel), 2.0f)), fsub(cy, fdiv(el_h(ctx, sel), 2.0f)), fadd(cz, 5.0f), self);
    u32 m = OptionRow::marker.get(ctx, r);
    if (m != 0) {
        option_rows_place(ctx, m, fadd(px, 4.0f), fadd(py, 4.0f), fadd(pz, 10.0f), self);
        vcall(ctx, m, 8, 36, self);
        u32 part = OptionRow::label.get(ctx, r) + option_rows_label_part;
        // The label begins 8 short of the marker's right edge and almost a marker's height above
        // it: a 48 by 20 marker at (104, 54) gives (144, 35).
        option_rows_place(ctx, part, fadd(el_x(ctx, m), fsub(el_w(ctx, m), 8.0f)), fadd(el_y(ctx, m), fsub(1.0f, el_h(ctx, m))),
                          fadd(el_z(ctx, m), 15.0f), self);
        vcall(ctx, part, 8, 36, self);
    }
    // Only the height of the arrows is settled here. Their x depends on the swing and is set in
    // func_002C8B90.
    u32 arrows = OptionRow::arrows.get(ctx, r);
    if (arrows != 0) {
        f32 y = fsub(cy, fdiv(el_h(ctx, arrows), 2.0f));
        Element2D::y.set(ctx, arrows, y);
        Element2D::y.set(ctx, arrows + option_rows_arrow_right, y);
    }
}

GUEST_FUNCTION2(0x002C89F0, 0x1A0, 0x002CBAC0, 0x1A0, func_002C89F0) {
    u32 r = arg<0>(ctx);
    s32 dir = arg<1, s32>(ctx);
    u16 old = (u16)OptionRow::cursor.get(ctx, r);
    ms_list_step(ctx, r, dir);
    u16 now = (u16)OptionRow::cursor.get(ctx, r);
    // An unchanged cursor means dir was 0, the end of a list that does not wrap, or a wrapping
    // list with one entry. The text is then left alone and no sound is played.
    if (now == old) return;
    u32 label = OptionRow::label.get(ctx, r);
    // texts holds one 16-bit text number per entry, so entry 3 is read at byte 6.
    call(ctx, func_00144A60, self, label, (u32)ld<u16>(ctx, OptionRow::texts.get(ctx, r) + 2u * now), 1u);
    call(ctx, func_00143100, self, label);
    ms_sound(ctx, 1, self);
}

GUEST_FUNCTION_EU(0x002C8B90, 0x1C0, func_002C8B90) {
    u32 r = arg<0>(ctx);
    u32 label = OptionRow::label.get(ctx, r), frame = OptionRow::frame.get(ctx, r);
    vcall(ctx, label, TextWindow::vtable.offset, 184, self);
    if (OptionRow::frozen.get(ctx, r) == 0) {
        // Centring depends on the width of the current text, so it is redone on this path. With a
        // marker, func_002C8D50 has already given the label its place.
        if (OptionRow::marker.get(ctx, r) == 0) option_rows_centre_text(ctx, label, frame, self);
        vcall(ctx, label + option_rows_label_part, 8, 36, self);
    }
    vcall(ctx, OptionRow::selection.get(ctx, r), 8, 36, self);
    // An inactive row leaves before the curve is stepped, so its swing stands still as well.
    if (OptionRow::active.get(ctx, r) == 0) return;
    u32 arrows = OptionRow::arrows.get(ctx, r);
    f32 off = OptionRow::swing_x.get(ctx, r);
    // Both arrows keep the same gap to the frame. For a frame at x 100 and 200 wide, a swing of 6
    // and arrows 16 wide, the left one goes to 100 - 6 - 16 = 78 and the right one to 100 + 6 +
    // 200 = 306.
    Element2D::x.set(ctx, arrows, fsub(fsub(el_x(ctx, frame), off), el_w(ctx, arrows)));
    Element2D::x.set(ctx, arrows + option_rows_arrow_right, fadd(fadd(el_x(ctx, frame), off), el_w(ctx, frame)));
    vcall(ctx, arrows, 8, 36, self);
    vcall(ctx, arrows + option_rows_arrow_right, 8, 36, self);
    call(ctx, func_001F1AB0, self, r + OptionRow::curve, ld_f(ctx, default_draw_step));
    // The swing starts again from 0 as soon as its position reaches the duration, equality
    // included.
    if (!(OptionRow::swing_duration.get(ctx, r) > ld_f(ctx, r + OptionRow::swing.offset))) st_f(ctx, r + OptionRow::swing.offset, 0.0f);
}

GUEST_FUNCTION_EU(0x002C8600, 0x1F0, func_002C8600) {
    u32 panel = arg<0>(ctx), at = arg<1>(ctx);
    u32 pic = PadPicturePanel::picture.get(ctx, panel);
    call(ctx, func_0014E770, self, pic, at);
    vcall(ctx, pic, 8, 36, self);
    // Offsets of the highlights from the picture: SQUARE, CROSS, CIRCLE, TRIANGLE, R1, R2, L1, L2.
    static const f32 k_offsets[8][2] = {{126.0f, 63.0f}, {143.0f, 86.0f}, {159.0f, 63.0f}, {143.0f, 41.0f},
                                        {147.0f, 17.0f}, {144.0f, 2.0f},  {29.0f, 17.0f},  {32.0f, 2.0f}};
    f32 px = ld_f(ctx, at), py = ld_f(ctx, at + 4), pz = ld_f(ctx, at + 8);
    // The table's order must match ms_pad_highlight's numbering. With the picture at (200, 100,
    // 0), k = 4 is placed at (347, 117, 5).
    for (u32 k = 0; k < 8; ++k) {
        poll(ctx);
        option_rows_place(ctx, ms_pad_highlight(ctx, panel, k), fadd(px, k_offsets[k][0]), fadd(py, k_offsets[k][1]), fadd(pz, 5.0f),
                          self);
    }
}

GUEST_FUNCTION_EU(0x002C8460, 0x1A0, func_002C8460) {
    u32 panel = arg<0>(ctx), view = arg<1>(ctx), text = arg<2>(ctx), tex = arg<3>(ctx);
    u32 title = ms_alloc(ctx, "func_002C8460", ms_image_element_size, self);
    call(ctx, func_0014E400, self, title, 1u);
    TitlePanel::title.set(ctx, panel, title);
    call(ctx, func_002C9580, self, title, tex, view);
    // 256 is half of the 512 wide caption area below, so a 300 wide title starts at 256 - 150 =
    // 106.
    Element2D::x.set(ctx, title, fsub(256.0f, fdiv(el_w(ctx, title), 2.0f)));
    u32 label = ms_alloc(ctx, "func_002C8460", ms_text_label_size, self);
    call(ctx, func_00143280, self, label, 1u);
    TitlePanel::caption.set(ctx, panel, label);
    Frame f(ctx, 0x20);
    u32 pos = f.at(0), rect = f.at(0x10);
    // p is only a starting position for the caption: func_002C8370 later centres it over the
    // title.
    const f32 p[4] = {0.0f, 256.0f, 0.0f, 1.0f}, q[4] = {0.0f, 0.0f, 512.0f, 64.0f};
    for (u32 i = 0; i < 4; ++i) {  // no poll: four stores of constants
        st_f(ctx, pos + 4 * i, p[i]);
        st_f(ctx, rect + 4 * i, q[i]);
    }
    call(ctx, func_00144D20, self, label, pos, rect, text, 0u);
    call(ctx, func_00145EF0, self, label + option_rows_label_part, 5u);
    vcall(ctx, label, TextWindow::vtable.offset, 172, self, ms_view_member(ctx, view));
    // Title and caption both get alpha 0, so the panel stays invisible until its alpha is raised.
    call(ctx, func_00162CD0, self, title + TexturedElement::colour, 0.0f);
    vcall(ctx, title, 8, 36, self);
    call(ctx, func_00162CD0, self, label + 208, 0.0f);
    vcall(ctx, label + option_rows_label_part, 8, 36, self);
}

// Needs the title and caption that func_002C8460 stores, as neither is tested for 0. The text is
// centred first, and only then is the label's slot 184 called.
GUEST_FUNCTION_EU(0x002C8370, 0xF0, func_002C8370) {
    u32 panel = arg<0>(ctx);
    u32 label = TitlePanel::caption.get(ctx, panel);
    option_rows_centre_text(ctx, label, TitlePanel::title.get(ctx, panel), self);
    vcall(ctx, label, TextWindow::vtable.offset, 184, self);
}

}  // namespace guest
