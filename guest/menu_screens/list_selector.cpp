// The multiple-choice selector: one text item per value, the current one shown centred between
// the arrows, with an optional label shown while its row is focused.
#include "guest/frame_core/frame_core.h"
#include "guest/menu_screens/arrow_selector.h"
#include "guest/menu_screens/menu_screens.h"

namespace guest {

// Builds and runs a selector that holds one text item for each entry of a text list and shows the
// item matching the range's current value. func_002CC350 sets up the base, builds and measures the
// items and may add a label; func_002CC960 then shows and centres one item, and func_002CC0D0
// carries fade and focus through an update. The methods share the item array, its count and the
// optional label, with the range's value serving as index into the array. The constructor only
// clears these, so func_002CC350 must run before the methods that use the range or the arrows, and
// func_002CCCA0 releases them at the end.
GUEST_DECLARE(func_00100530);  // game-heap array allocation
GUEST_DECLARE(func_00102580);  // object array construction
GUEST_DECLARE(func_001022C0);  // object array delete
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
GUEST_DECLARE2(func_00143280, 0x00143280, 0x00143460);  // text item constructor
GUEST_DECLARE2(func_00143130, 0x00143130, 0x00143310);  // text item destructor
GUEST_DECLARE_EU(func_00144D20);  // text item set-up
GUEST_DECLARE2(func_00144A60, 0x00144A60, 0x00144C60);  // text item's text number
GUEST_DECLARE2(func_00143100, 0x00143100, 0x001432E0);  // text item's +604
GUEST_DECLARE_EU(func_00144A50);  // text item's half width
GUEST_DECLARE2(func_002265B0, 0x002265B0, 0x00228490);  // MenuWidget constructor
GUEST_DECLARE2(func_00224180, 0x00224180, 0x00225FC0);  // menu text set-up
GUEST_DECLARE2(func_002284F0, 0x002284F0, 0x0022A3D0);  // menu show
GUEST_DECLARE_EU(func_002C6450);  // text of a list
GUEST_DECLARE_EU(func_002C6470);  // bind a list
GUEST_DECLARE_EU(func_002C6480);  // a package entry's address
GUEST_DECLARE2(func_002CD1F0, 0x002CD1F0, 0x002D0470);  // selector init
GUEST_DECLARE_EU(func_002CCDC0);  // selector update
GUEST_DECLARE_EU(func_002CD0E0);  // selector place
GUEST_DECLARE_EU(func_002CD740);  // selector move

namespace {
constexpr u32 list_selector_label_text = 56;

// No bounds check here: callers keep i below count, or use item 0.
KV_INLINE u32 list_item(GuestContext* ctx, u32 s, u32 i) { return ListSelector::items.get(ctx, s) + ListSelector::item_size * i; }
KV_INLINE u32 list_arrow(GuestContext* ctx, u32 s, u32 i) { return ld<u32>(ctx, s + ArrowSelector::arrows()) + 384 * i; }
// An item is called through two method tables: its own at +768, and that of the part at +16, whose
// table pointer sits 8 bytes into the part. This is slot 36 of the latter.
KV_INLINE void list_element_refresh(GuestContext* ctx, u32 item, u32 ra) { vcall(ctx, item + 16, 8, 36, ra); }
// The result is half the text's width, so callers double it to get the full width.
KV_INLINE f32 list_half_width(GuestContext* ctx, u32 item, u32 ra) {
    call(ctx, func_00144A50, ra, item);
    return ret_f_of(ctx);
}
u32 list_draw_context(GuestContext* ctx, u32 ra) {
    return ms_view_member(ctx, SystemObject::layout_view.get(ctx, call(ctx, func_00139590, ra)));
}

// Takes its position from item 0, whichever item is shown, and from the distance between the
// arrows. With item x 100, half width 40, +464 at 0 and arrows at 60 and 220, mid is 140, spread
// is 160 and the label's x is 140 - 80 = 60. Its z is one less than the item's. The items and both
// arrows must exist before the call.
void list_place_label(GuestContext* ctx, u32 s, u32 ra) {
    u32 label = ListSelector::label.get(ctx, s), item = list_item(ctx, s, 0);
    f32 spread = fsub(ld_f(ctx, list_arrow(ctx, s, 1) + 32), ld_f(ctx, list_arrow(ctx, s, 0) + 32));
    f32 mid = fadd(ld_f(ctx, item + 48), fdiv(fmul(list_half_width(ctx, item, ra), 2.0f), 2.0f));
    Frame f(ctx, 0x20);
    u32 v = f.at(0x10);
    st_f(ctx, v + 0, fadd(ld_f(ctx, item + 464), fsub(mid, fdiv(spread, 2.0f))));
    st_f(ctx, v + 4, ld_f(ctx, item + 52));
    st_f(ctx, v + 8, fsub(ld_f(ctx, item + 56), 1.0f));
    st_f(ctx, v + 12, 1.0f);
    vcall(ctx, label, 56, 128, ra, v);
}
}  // namespace

// The vtable is written after the base constructor so that the list's own table is the one left in
// place. Zero count and label let the loops and label tests elsewhere skip them.
void list_selector_construct(GuestContext* ctx, u32 s, u32 ra) {
    arrow_selector_construct(ctx, s, ra);
    ArrowSelector::vtable.set(ctx, s, ListSelector::vt_list);
    ListSelector::items.set(ctx, s, 0);
    ListSelector::label.set(ctx, s, 0);
    ListSelector::count.set(ctx, s, 0);
    ListSelector::centring.set(ctx, s, 1);
}

GUEST_FUNCTION2(0x002CCD20, 0xA0, 0x002CFFA0, 0xA0, func_002CCD20) {
    u32 o = arg<0>(ctx);
    list_selector_construct(ctx, o, self);
    ret(ctx, o);
}

// func_002CC350(selector, row key, texts ended by -1, widget at, package holder at, arrow picture
// at, label, centring, stack: arrows enabled).
GUEST_FUNCTION2(0x002CC350, 0x4F0, 0x002CF5D0, 0x4F0, func_002CC350) {
    u32 s = arg<0>(ctx), key = arg<1>(ctx), texts = arg<2>(ctx), widget_at = arg<3>(ctx), holder_at = arg<4>(ctx);
    u32 pictures_at = arg<5>(ctx), want_label = arg<6>(ctx);
    u8 centring = (u8)arg<7>(ctx);
    u32 enabled = ld<u32>(ctx, reg(ctx, SP)) & 0xFF;  // the ninth argument, on the stack
    ListSelector::centring.set(ctx, s, centring);
    u32 count = 0;
    // The -1 is compared as a full 32-bit word and is not counted: 7, 9, -1 gives a count of 2.
    while (ld<s32>(ctx, texts + 4 * count) != -1) {
        poll(ctx);
        ++count;
    }
    ListSelector::count.set(ctx, s, count);
    // The base set-up comes first because the code below uses the widest width, the arrows and the
    // range.
    call(ctx, func_002CD1F0, self, s, key, count, 0u, pictures_at, enabled);
    u32 bytes = ListSelector::item_size * count + 16;
    u32 block = call(ctx, func_00100530, self, bytes);
    // The arrows' y and the label read item 0: the items are used unchecked.
    if (block == 0) fatal(ctx, "%s: no memory for %u bytes", is_jp() ? "func_002CF5D0" : "func_002CC350", bytes);
    // The address returned here, not block, is the base for list_item and is what func_002CCCA0
    // later hands to the array delete.
    u32 items = call(ctx, func_00102580, self, block, (u32)ListSelector::item_ctor, (u32)ListSelector::item_dtor,
                     ListSelector::item_size, count);
    ListSelector::items.set(ctx, s, items);
    u32 widget = ld<u32>(ctx, widget_at);
    // The low 16 bits of the key pick a 528-byte row record, whose y is at +36. Key 0x10002 picks
    // row 2, so the read is at 2 * 528 + 36 = 1092.
    f32 row_y = ld_f(ctx, ld<u32>(ctx, widget + 140) + 528 * (key & 0xFFFF) + 36);
    u32 package_entry = call(ctx, func_002C6480, self, ld<u32>(ctx, holder_at), (u32)ld<u16>(ctx, variant_index));
    // The 0x40 bytes also serve the label below: pos takes 0x10 to 0x1F, rect 0x20 to 0x2F, holder
    // starts at 0x30 and the two words fill 0x38 to 0x3F.
    Frame f(ctx, 0x40);
    u32 pos = f.at(0x10), rect = f.at(0x20);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 item = items + ListSelector::item_size * i;
        st_f(ctx, pos + 0, 0.0f);
        st_f(ctx, pos + 4, row_y);
        st_f(ctx, pos + 8, 4000.0f);
        st_f(ctx, pos + 12, 1.0f);
        st_f(ctx, rect + 0, 0.0f);
        st_f(ctx, rect + 4, 0.0f);
        st_f(ctx, rect + 8, 256.0f);
        st_f(ctx, rect + 12, 64.0f);
        call(ctx, func_00144D20, self, item, pos, rect, package_entry, 0u);
        // The item starts with 0.0 in the same colour that func_002CC0D0 later sets to the fade.
        ctx->fpr[12] = 0.0f;
        call(ctx, func_00162CD0, self, item + 208);
        list_element_refresh(ctx, item, self);
        // Only the low 16 bits of the list entry are used, sign-extended, although entries are 4
        // bytes apart.
        call(ctx, func_00144A60, self, item, (u32)(s32)ld<s16>(ctx, texts + 4 * i), 1u);
        call(ctx, func_00143100, self, item);
        vcall(ctx, item, 768, 184, self);
        // Measured after the text number is set, since the width depends on the text. A half width
        // of 46 gives 46 * 2 + 8 = 100, and the largest such value is kept for func_002CC960.
        f32 w = fadd(fmul(list_half_width(ctx, item, self), 2.0f), 8.0f);
        if (w > ArrowSelector::widest.get(ctx, s)) ArrowSelector::widest.set(ctx, s, w);
        vcall(ctx, item, 768, 176, self);
    }
    // Both arrows take their y from item 0: its +456 and +52 values plus 16, so 0 and 200 give
    // 216.
    f32 arrow_y = fadd(fadd(ld_f(ctx, items + 456), ld_f(ctx, items + 52)), 16.0f);
    st_f(ctx, list_arrow(ctx, s, 0) + 36, arrow_y);
    st_f(ctx, list_arrow(ctx, s, 1) + 36, arrow_y);
    SelectorRange::wrap.set(ctx, ld<u32>(ctx, s + ArrowSelector::range()), 1);
    if (want_label != 0) {
        u32 label = ms_page_widget_new(ctx, is_jp() ? "func_002CF5D0" : "func_002CC350", self);
        ListSelector::label.set(ctx, s, label);
        u32 list = call(ctx, func_002C6480, self, ld<u32>(ctx, holder_at), (u32)ld<u16>(ctx, variant_index));
        u32 holder = f.at(0x30), words = f.at(0x38);
        call(ctx, func_002C6470, self, holder, list);
        st<u32>(ctx, words, call(ctx, func_002C6450, self, holder, list_selector_label_text));
        st<u32>(ctx, words + 4, 0);
        call(ctx, func_00224180, self, label, words, 1u, 0u, 1u, 1u, 0u);
        st<u8>(ctx, label + 167, 0);
        call(ctx, func_002284F0, self, label, list_draw_context(ctx, self));
        // This is the slot func_002CC0D0 calls when focus is lost, so the label starts in the
        // state of an unfocused row.
        vcall(ctx, label, 56, 116, self);
        if (ListSelector::label.get(ctx, s) != 0) list_place_label(ctx, s, self);
    }
}

// func_002CC0D0(selector, current row key, pressed, f12 fade): the base update, the items' and
// label's fade, the shown item's refresh and the label following the focus.
GUEST_FUNCTION2(0x002CC0D0, 0x260, 0x002CF350, 0x260, func_002CC0D0) {
    u32 s = arg<0>(ctx);
    f32 fade = arg_f<0>(ctx);
    // Read before the base update so that a focus change made during that call can be noticed
    // below.
    u8 old = ArrowSelector::focused.get(ctx, s);
    call(ctx, func_002CCDC0, self, s, arg<1>(ctx), arg<2>(ctx));
    u32 count = ListSelector::count.get(ctx, s), label = ListSelector::label.get(ctx, s);
    // A fade of 0 or less, or above 1, leaves the alphas as they were; 0.5 or exactly 1 is
    // applied.
    if (fade > 0.0f && fade <= 1.0f) {
        for (u32 i = 0; i < count; ++i) {
            poll(ctx);
            u32 item = list_item(ctx, s, i);
            // f12 is loaded again for each call because the calls in the loop may overwrite it.
            ctx->fpr[12] = fade;
            call(ctx, func_00162CD0, self, item + 208);
            list_element_refresh(ctx, item, self);
        }
        if (label != 0) {
            ctx->fpr[12] = fade;
            vcall(ctx, label, 56, 152, self);
        }
    }
    // The shown item is refreshed once a frame (the game refreshed it count times over).
    u32 shown = (u32)cvt_w_s(SelectorRange::value.get(ctx, ld<u32>(ctx, s + ArrowSelector::range())));
    // The value was converted to unsigned, so one comparison rejects both ends: with 3 texts, 0 to
    // 2 pass, while 3 and -1 (0xFFFFFFFF) do not.
    if (shown < count) {
        vcall(ctx, list_item(ctx, s, shown), 768, 184, self);
    } else {
        // The flag is shared by all selectors, so one message is logged for the whole run rather
        // than one per frame.
        static bool logged;
        if (!logged) log_line("guest", "func_002CC0D0: value %u lies outside the %u texts; no item refreshed", shown, count);
        logged = true;
    }
    if (label != 0) {
        u8 now = ArrowSelector::focused.get(ctx, s);
        // The label is switched only when focus changes, but it is placed again on each update, so
        // it keeps up with the arrows and item 0.
        if (now != old) {
            if (now == 0) vcall(ctx, label, 56, 116, self);
            else vcall(ctx, label, 56, 112, self, list_draw_context(ctx, self));
        }
        list_place_label(ctx, s, self);
    }
}

// Hands over to the base method with the argument registers untouched.
GUEST_FUNCTION2(0x002CC330, 0x20, 0x002CF5B0, 0x20, func_002CC330) { jump(ctx, func_002CD0E0); }

GUEST_FUNCTION2(0x002CC840, 0x120, 0x002CFAC0, 0x120, func_002CC840) {
    u32 s = arg<0>(ctx);
    // The base move must come before the label is placed, because list_place_label reads the
    // arrows' x.
    call(ctx, func_002CD740, self, s);  // f12, f13 pass on unchanged
    for (u32 i = 0; i < ListSelector::count.get(ctx, s); ++i) {
        poll(ctx);
        list_element_refresh(ctx, list_item(ctx, s, i), self);
    }
    if (ListSelector::label.get(ctx, s) != 0) list_place_label(ctx, s, self);
}

// func_002CC960(selector): shows the current value's item, centred by its own width or by the
// widest one.
GUEST_FUNCTION2(0x002CC960, 0x150, 0x002CFBE0, 0x150, func_002CC960) {
    u32 s = arg<0>(ctx);
    u32 count = ListSelector::count.get(ctx, s);
    // Slot 176 is called on all items before one is shown, so the previous value's item does not
    // stay up, even when the index is rejected below.
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        vcall(ctx, list_item(ctx, s, i), 768, 176, self);
    }
    u32 index = (u32)cvt_w_s(SelectorRange::value.get(ctx, ld<u32>(ctx, s + ArrowSelector::range())));
    if (index >= count) {
        static bool logged;
        if (!logged) log_line("guest", "func_002CC960: value %u lies outside the %u texts; nothing shown", index, count);
        logged = true;
        return;
    }
    u32 item = list_item(ctx, s, index);
    vcall(ctx, item, 768, 172, self, list_draw_context(ctx, self));
    // The item's +464 and +468 values count twice, so that halving the total below leaves them
    // whole in the offset.
    f32 sum = fmul(fadd(ld_f(ctx, item + 468), ld_f(ctx, item + 464)), 2.0f);
    f32 width = ListSelector::centring.get(ctx, s) == 0 ? ArrowSelector::widest.get(ctx, s)
                                                        : fmul(list_half_width(ctx, item, self), 2.0f);
    f32 centre = ArrowSelector::centre.get(ctx, s);
    // With centre 320, both offsets 0 and a half width of 40, x is 320 - 80 / 2 = 280. With
    // centring 0 and a widest of 120 it is 260 for any value with those offsets, so the left edge
    // stays put as the value changes.
    st_f(ctx, item + 48, ListSelector::centring.get(ctx, s) == 0 ? fsub(centre, fdiv(fadd(sum, width), 2.0f))
                                                                 : fsub(centre, fdiv(fadd(width, sum), 2.0f)));
    // Refreshed last, once the new x is in the item.
    list_element_refresh(ctx, item, self);
}

// Puts away both arrows, the items and the label, using the same slots that hide an item in
// func_002CC960 and an unfocused label in func_002CC0D0. Nothing is freed.
GUEST_FUNCTION2(0x002CCAB0, 0xC0, 0x002CFD30, 0xC0, func_002CCAB0) {
    u32 s = arg<0>(ctx);
    vcall(ctx, list_arrow(ctx, s, 0), 8, 44, self);
    vcall(ctx, list_arrow(ctx, s, 1), 8, 44, self);
    for (u32 i = 0; i < ListSelector::count.get(ctx, s); ++i) {
        poll(ctx);
        vcall(ctx, list_item(ctx, s, i), 768, 176, self);
    }
    if (ListSelector::label.get(ctx, s) != 0) vcall(ctx, ListSelector::label.get(ctx, s), 56, 116, self);
}

GUEST_FUNCTION2(0x002CCB70, 0x10, 0x002CFDF0, 0x10, func_002CCB70) {}

// Returns 1 when the items, both arrows and the label, if there is one, report ready. The item
// loop stops at the first that is not, but the arrows and label are still asked. With no items the
// loop leaves ready true.
GUEST_FUNCTION2(0x002CCB80, 0x120, 0x002CFE00, 0x120, func_002CCB80) {
    u32 s = arg<0>(ctx);
    bool ready = true;
    for (u32 i = 0; i < ListSelector::count.get(ctx, s); ++i) {
        poll(ctx);
        // Only the low byte of the item's answer counts, whereas the arrows and label are tested
        // as full words.
        if ((vcall(ctx, list_item(ctx, s, i) + 16, 8, 132, self) & 0xFF) == 0) {
            ready = false;
            break;
        }
    }
    bool arrows = vcall(ctx, ld<u32>(ctx, list_arrow(ctx, s, 0) + 12), 16, 24, self) != 0 &&
                  vcall(ctx, ld<u32>(ctx, list_arrow(ctx, s, 1) + 12), 16, 24, self) != 0;
    u32 label = ListSelector::label.get(ctx, s);
    bool label_ready = label == 0 || vcall(ctx, label, 56, 120, self) != 0;
    ret(ctx, ready && arrows && label_ready ? 1 : 0);
}

// Frees the range, the arrows, the items and the label, clearing each pointer after its release.
// The count keeps its old value, so methods that loop over the items must not run again until
// func_002CC350 has rebuilt them.
GUEST_FUNCTION2(0x002CCCA0, 0x80, 0x002CFF20, 0x80, func_002CCCA0) {
    u32 s = arg<0>(ctx);
    call(ctx, func_001004B0, self, ld<u32>(ctx, s + ArrowSelector::range()));
    st<u32>(ctx, s + ArrowSelector::range(), 0);
    call(ctx, func_001022C0, self, ld<u32>(ctx, s + ArrowSelector::arrows()), (u32)ArrowSelector::arrow_dtor);
    st<u32>(ctx, s + ArrowSelector::arrows(), 0);
    call(ctx, func_001022C0, self, ListSelector::items.get(ctx, s), (u32)ListSelector::item_dtor);
    ListSelector::items.set(ctx, s, 0);
    if (ListSelector::label.get(ctx, s) != 0) vcall(ctx, ListSelector::label.get(ctx, s), 56, 44, self, 1u);
    ListSelector::label.set(ctx, s, 0);
}

}  // namespace guest
