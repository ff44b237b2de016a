// The widget part: its picture, packet record and texture, the row of nine cells, the 2D header
// accessors, the two screen centring functions, and the widget methods of the part's file.
#include "guest/menu_widgets/menu_widgets.h"

namespace guest {

GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);   // render-packet record constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);   // render-packet record texture packets
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);   // TextureImage constructor
GUEST_DECLARE2(func_0014F0A0, 0x0014F0A0, 0x0014F9B0);   // TextureImage from a TIM2 picture
GUEST_DECLARE_EU(func_002BF950);   // screen width
GUEST_DECLARE_EU(func_002BF940);   // screen height
GUEST_DECLARE_EU(func_00229B20);   // the frame part's nine-slice layout
GUEST_DECLARE_EU(func_0022A280);   // picture set-up
GUEST_DECLARE_EU(func_002283C0);   // widget fade step

namespace {
// The constructor and destructor are guest addresses, passed as plain words to the array routines.
// The size is also the stride for walking the cell row.
constexpr u32 wp_element_ctor = 0x0014E400, wp_element_dtor = 0x0014E280, wp_element_size = 384;

// An allocation the part uses at once: a failed one ends here rather than writing through 0.
u32 wp_alloc(GuestContext* ctx, GuestFunction fn, u32 bytes, const char* what, u32 ra) {
    u32 block = call(ctx, fn, ra, bytes);
    if (block == 0) fatal(ctx, "widget part: no memory for the %s (%u bytes)", what, bytes);
    return block;
}

// Centres an object of the 2D header kind on one axis of the screen (0 = x, 1 = y).
void wp_centre(GuestContext* ctx, u32 o, int axis, u32 ra) {
    // Reads the position through slot 16 and the size through slot 24, then hands the changed
    // position back through slot 12. A size of 200 on a screen of 640 gives (640 - 200) * 0.5 =
    // 220.
    u32 at = vcall(ctx, o, WidgetPart::vptr.offset, 16, ra);
    // All four components are copied so that the other axis and the depth go back unchanged.
    f32 v[4] = {ld_f(ctx, at), ld_f(ctx, at + 4), ld_f(ctx, at + 8), ld_f(ctx, at + 12)};
    f32 size = ld_f(ctx, vcall(ctx, o, WidgetPart::vptr.offset, 24, ra) + 4 * axis);
    // The screen functions answer in the float return register, so each is called first and the
    // register read straight after it.
    f32 screen = axis == 0 ? (call(ctx, func_002BF950, ra), ret_f_of(ctx)) : (call(ctx, func_002BF940, ra), ret_f_of(ctx));
    v[axis] = fmul(fsub(screen, size), 0.5f);
    v[3] = 1.0f;
    // The setter takes a guest address, so the vector has to be written to the guest stack before
    // the call.
    Frame f(ctx, 0x20);
    u32 vec = f.at(0x10);
    for (int i = 0; i < 4; ++i) st_f(ctx, vec + 4 * i, v[i]);  // no poll: four stores
    vcall(ctx, o, WidgetPart::vptr.offset, 12, ra, vec);
}

// The flag is tested as stored, in one byte, so 0x100 counts as off. Switching it on centres the
// part on x at once; switching it off leaves the part where it is.
void wp_set_centred(GuestContext* ctx, u32 part, u32 flag, u32 ra) {
    WidgetPart::centred.set(ctx, part, (u8)flag);
    if (WidgetPart::centred.get(ctx, part) != 0) wp_centre(ctx, part, 0, ra);
}

// Copies raw words, so float values keep their exact bits.
void wp_copy4(GuestContext* ctx, u32 to, u32 from, u32 words) {
    for (u32 i = 0; i < words; ++i) st<u32>(ctx, to + 4 * i, ld<u32>(ctx, from + 4 * i));  // no poll: a few words
}

// Forwards a widget method to the same kind of method on its active part, taking the widget from
// the running guest function's first argument and, if second is set, passing on its second one.
// Without an active part the answer is 0.
u32 wp_widget_part_call(GuestContext* ctx, u32 slot, bool second, u32 ra) {
    u32 w = arg<0>(ctx), part = mw_active_part(ctx, w);
    if (part == 0) {
        log_line("guest", "menu widget %08X: no active part for slot +%u", w, slot);
        return 0;
    }
    return second ? vcall(ctx, part, WidgetPart::vptr.offset, slot, ra, arg<1>(ctx))
                  : vcall(ctx, part, WidgetPart::vptr.offset, slot, ra);
}
}  // namespace

// The record is stored before the set-up call, which looks at that field to decide whether to
// build one. Record and texture go by address so that the set-up can write them back into the
// part.
GUEST_FUNCTION_EU(0x0022A250, 0x30, func_0022A250) {
    u32 part = arg<0>(ctx), picture = arg<1>(ctx);
    WidgetPart::picture.set(ctx, part, picture);
    WidgetPart::record.set(ctx, part, arg<2>(ctx));
    call(ctx, func_0022A280, self, part, picture, WidgetPart::record.addr(part), WidgetPart::texture.addr(part));
}

// The word at record_at is both input and output: 0 asks for a new record, anything else is used
// as given. The part notes which case it was in record_not_owned.
GUEST_FUNCTION_EU(0x0022A280, 0xF0, func_0022A280) {
    u32 part = arg<0>(ctx), picture = arg<1>(ctx), record_at = arg<2>(ctx), texture_at = arg<3>(ctx);
    if (ld<u32>(ctx, record_at) == 0) {
        u32 block = wp_alloc(ctx, func_00100670, 32, "packet record", self);
        call(ctx, func_0014FE60, self, block);
        st<u32>(ctx, record_at, block);
        // The new record is sized from the picture's two u16 values at +36 and +38.
        call(ctx, func_0014FCE0, self, block, (u32)ld<u16>(ctx, picture + 36), (u32)ld<u16>(ctx, picture + 38), 0u, 1u);
        WidgetPart::record_not_owned.set(ctx, part, 0);
    } else {
        WidgetPart::record_not_owned.set(ctx, part, 1);
    }
    // Unlike the record, the texture is made here in both cases.
    u32 texture = wp_alloc(ctx, func_00100670, 64, "texture", self);
    call(ctx, func_0014F940, self, texture);
    st<u32>(ctx, texture_at, texture);
    // This reads the record through record_at, so it must follow the branch above that may have
    // just filled it.
    call(ctx, func_0014F0A0, self, texture, picture, ld<u32>(ctx, record_at), (u32)-1, 0u);
    vcall(ctx, part + WidgetPart::element_a, 8, 20, self);
    vcall(ctx, part + WidgetPart::element_b, 8, 20, self);
}

GUEST_FUNCTION_EU(0x0022A370, 0x60, func_0022A370) { mw_part_release(ctx, arg<0>(ctx), self); }

// The cells carry the texture's address at +160, so they are destroyed before the rest of the part
// is released. The field is zeroed in between so that the part no longer points at them.
GUEST_FUNCTION_EU(0x00229EF0, 0x90, func_00229EF0) {
    u32 part = arg<0>(ctx);
    call(ctx, func_001022C0, self, WidgetPart::cells.get(ctx, part), wp_element_dtor);
    WidgetPart::cells.set(ctx, part, 0);
    mw_part_release(ctx, part, self);
}

// Does the plain part's set-up first, because the cells and both elements need the texture it
// makes, then builds the cell row, gives the two elements their areas of the picture and lays out
// the frame.
GUEST_FUNCTION_EU(0x00229F80, 0x1D0, func_00229F80) {
    using namespace WidgetPart;
    u32 part = arg<0>(ctx), pic = arg<1>(ctx);
    picture.set(ctx, part, pic);
    record.set(ctx, part, arg<2>(ctx));
    call(ctx, func_0022A280, self, part, pic, record.addr(part), texture.addr(part));
    // 9 * 384 + 16 = 3472 bytes. The cells start at the address the array constructor returns,
    // which is what the part keeps, not at the block itself.
    u32 block = wp_alloc(ctx, func_00100530, 9 * wp_element_size + 16, "cell row", self);
    cells.set(ctx, part, call(ctx, func_00102580, self, block, wp_element_ctor, wp_element_dtor, wp_element_size, 9u));
    for (u32 i = 0; i < 9; ++i) {
        poll(ctx);
        u32 e = cells.get(ctx, part) + wp_element_size * i;
        vcall(ctx, e, 8, 20, self);
        // Stored after the slot 20 call, and shared: all nine cells point at the part's one
        // texture.
        st<u32>(ctx, e + 160, texture.get(ctx, part));
    }
    // The areas are squares of side h in one row. For h = 16, element_a covers 144 to 159 and
    // element_b 160 to 175 across, both 0 to 15 down; the 1 is taken off because the end
    // coordinate is inclusive.
    f32 h = (f32)ld<u16>(ctx, pic + 38);
    u32 a = part + element_a, b = part + element_b;
    st_f(ctx, a + 172, fmul(9.0f, h));
    st_f(ctx, a + 180, fsub(fmul(10.0f, h), 1.0f));
    st_f(ctx, b + 172, fmul(10.0f, h));
    st_f(ctx, b + 180, fsub(fmul(11.0f, h), 1.0f));
    const u32 pair[2] = {a, b};
    for (u32 e : pair) {  // no poll: the two elements
        st<u32>(ctx, e + 160, texture.get(ctx, part));
        st_f(ctx, e + 176, 0.0f);
        st_f(ctx, e + 184, fsub(h, 1.0f));
        st_f(ctx, e + 164, h);
        st_f(ctx, e + 168, h);
        vcall(ctx, ld<u32>(ctx, e + 12), 16, 28, self, 1u);
        // Called once the element's texture, size and area are all in place.
        vcall(ctx, e, 8, 36, self);
    }
    // Comes last, when the cells, the texture and both elements are set up.
    call(ctx, func_00229B20, self, part);
}

GUEST_FUNCTION_EU(0x0022A150, 0xD0, func_0022A150) { wp_set_centred(ctx, arg<0>(ctx), arg<1>(ctx), self); }

// The frame is laid out again after the flag is stored, whether or not the part was moved.
GUEST_FUNCTION_EU(0x0022A8C0, 0xE0, func_0022A8C0) {
    const u32 in0 = arg<0>(ctx);
    wp_set_centred(ctx, arg<0>(ctx), arg<1>(ctx), self);
    call(ctx, func_00229B20, self, in0);
}

GUEST_FUNCTION2(0x0022A4B0, 0xC0, 0x0022C390, 0xC0, func_0022A4B0) { wp_centre(ctx, arg<0>(ctx), 0, self); }
// Centres on y. Like the x version above, it neither reads nor changes the part's centred flag.
GUEST_FUNCTION2(0x0022A3F0, 0x60, 0x0022C2D0, 0x60, func_0022A3F0) { wp_centre(ctx, arg<0>(ctx), 1, self); }

// The 2D header accessors of the part classes' tables.
GUEST_FUNCTION_EU(0x0022A220, 0x10, func_0022A220) { wp_copy4(ctx, arg<0>(ctx), arg<1>(ctx), 4); }
// The getters return an address inside the object, not a copy, so a caller sees later changes
// through it.
GUEST_FUNCTION_EU(0x0022A230, 0x10, func_0022A230) { ret(ctx, arg<0>(ctx) + 16); }
GUEST_FUNCTION_EU(0x0022A240, 0x10, func_0022A240) { ret(ctx, arg<0>(ctx)); }
// Two words only: a third would run into the pair at +24.
GUEST_FUNCTION_EU(0x0022A570, 0x20, func_0022A570) { wp_copy4(ctx, arg<0>(ctx) + 16, arg<1>(ctx), 2); }
GUEST_FUNCTION_EU(0x0022A590, 0x10, func_0022A590) { ret(ctx, arg<0>(ctx) + 24); }
GUEST_FUNCTION_EU(0x0022A5A0, 0x20, func_0022A5A0) { wp_copy4(ctx, arg<0>(ctx) + 24, arg<1>(ctx), 2); }
GUEST_FUNCTION_EU(0x0022A5C0, 0x10, func_0022A5C0) { ret_f(ctx, WidgetPart::scale.get(ctx, arg<0>(ctx))); }
// The scale comes as the first float argument, which is counted apart from the object in integer
// argument 0.
GUEST_FUNCTION_EU(0x0022A5D0, 0x10, func_0022A5D0) { WidgetPart::scale.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
// From here the same eight accessors follow once more under their own guest addresses.
GUEST_FUNCTION_EU(0x0022A5E0, 0x10, func_0022A5E0) { ret(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x0022A5F0, 0x10, func_0022A5F0) { wp_copy4(ctx, arg<0>(ctx), arg<1>(ctx), 4); }
GUEST_FUNCTION_EU(0x0022A600, 0x10, func_0022A600) { ret(ctx, arg<0>(ctx) + 16); }
GUEST_FUNCTION_EU(0x0022A610, 0x20, func_0022A610) { wp_copy4(ctx, arg<0>(ctx) + 16, arg<1>(ctx), 2); }
GUEST_FUNCTION_EU(0x0022A630, 0x10, func_0022A630) { ret(ctx, arg<0>(ctx) + 24); }
GUEST_FUNCTION_EU(0x0022A640, 0x20, func_0022A640) { wp_copy4(ctx, arg<0>(ctx) + 24, arg<1>(ctx), 2); }
GUEST_FUNCTION_EU(0x0022A660, 0x10, func_0022A660) { ret_f(ctx, WidgetPart::scale.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0022A670, 0x10, func_0022A670) { WidgetPart::scale.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x0022A820, 0x10, func_0022A820) { ret(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x0022A830, 0x10, func_0022A830) { ret(ctx, arg<0>(ctx) + 16); }
// Stands where the sets above store the pair at +16; here that pair is left as it is.
GUEST_FUNCTION_EU(0x0022A840, 0x10, func_0022A840) {}
GUEST_FUNCTION_EU(0x0022A850, 0x10, func_0022A850) { ret(ctx, arg<0>(ctx) + 24); }
GUEST_FUNCTION_EU(0x0022A860, 0x20, func_0022A860) { wp_copy4(ctx, arg<0>(ctx) + 24, arg<1>(ctx), 2); }
GUEST_FUNCTION_EU(0x0022A880, 0x10, func_0022A880) { ret(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x0022A890, 0x10, func_0022A890) { ret(ctx, arg<0>(ctx) + 16); }
GUEST_FUNCTION_EU(0x0022A8A0, 0x10, func_0022A8A0) { ret(ctx, arg<0>(ctx) + 24); }
GUEST_FUNCTION_EU(0x0022A8B0, 0x10, func_0022A8B0) {}

// The widget methods of this file.
GUEST_FUNCTION_EU(0x0022A680, 0x30, func_0022A680) {
    // The widget is kept before the layout call so that the fade step gets the same one.
    const u32 in0 = arg<0>(ctx);
    call(ctx, func_00227950, self, arg<0>(ctx));
    call(ctx, func_002283C0, self, in0);
}
// Answers 0 when the widget has no active part, so callers must test it before reading through it.
GUEST_FUNCTION_EU(0x0022A6B0, 0x50, func_0022A6B0) { ret(ctx, wp_widget_part_call(ctx, 16, false, self)); }
GUEST_FUNCTION_EU(0x0022A700, 0x50, func_0022A700) { wp_widget_part_call(ctx, 20, true, self); }
// The integer result is dropped; the layout takes this slot's answer from the float return
// register.
GUEST_FUNCTION_EU(0x0022A750, 0x50, func_0022A750) { wp_widget_part_call(ctx, 40, false, self); }

// Hide, twice over.
GUEST_FUNCTION_EU(0x0022A7A0, 0x40, func_0022A7A0) { mw_hide(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x0022A7E0, 0x40, func_0022A7E0) { mw_hide(ctx, arg<0>(ctx), self); }

}  // namespace guest
