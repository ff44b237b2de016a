// The widget layout: the extent from the active part's picture, then the item column placed row
// by row, each item shown or hidden by whether its row lies inside the extent.
#include "guest/menu_widgets/menu_widgets.h"
#include "guest/root_object/root_object.h"

namespace guest {

namespace {

// Widget slots of the layout (vptr at +56).
constexpr u32 wl_slot_overflow = 124, wl_slot_extent = 140, wl_slot_set_extent = 144, wl_slot_margins = 148;

// Slot 16 gives the guest address of the part's position, not a copy; the layout reads x at +0, y
// at +4 and the depth at +8 through it.
u32 wl_part_position(GuestContext* ctx, u32 part, u32 ra) {
    return vcall(ctx, part, WidgetPart::vptr.offset, 16, ra);
}
u32 wl_widget(GuestContext* ctx, u32 w, u32 slot, u32 ra) { return vcall(ctx, w, MenuWidget::vptr.offset, slot, ra); }
}  // namespace

// Works from the top down: the extent is set first, then the rows before the first visible one are
// hidden, and the rest are placed with y carried from row to row.
GUEST_FUNCTION_EU(0x00227950, 0x5D0, func_00227950) {
    using namespace MenuWidget;
    using namespace MenuItemTextFields;
    u32 w = arg<0>(ctx);
    u32 part = mw_active_part(ctx, w);
    // Everything below reads through the part, so the widget keeps its earlier extent and item
    // positions when there is none.
    if (part == 0) {
        log_line("guest", "menu widget %08X: layout without an active part skipped", w);
        return;
    }
    Frame f(ctx, 0x40);
    u32 extent = f.at(0x10), position = f.at(0x20);
    // The same u16 fills both components, so the extent is a square: a value of 32 gives (32, 32).
    f32 s = (f32)ld<u16>(ctx, WidgetPart::picture.get(ctx, part) + 38);
    st_f(ctx, extent, s);
    st_f(ctx, extent + 4, s);
    vcall(ctx, w, MenuWidget::vptr.offset, wl_slot_set_extent, self, extent);
    // A widget without items still gets its extent; only the item passes are left out.
    if (items.get(ctx, w) == 0) return;
    f32 depth = fadd(ld_f(ctx, wl_part_position(ctx, part, self) + 8), 3.0f);
    u32 pos = wl_part_position(ctx, part, self);
    u32 margins = wl_widget(ctx, w, wl_slot_margins, self);
    // The first row's y is the part's y plus the widget's margin plus the column offset: 100 + 8 +
    // 20 starts the column at 128. The x below is the same sum on the other axis.
    f32 y = fadd(fadd(ld_f(ctx, pos + 4), ld_f(ctx, margins + 4)), column_y.get(ctx, w));
    pos = wl_part_position(ctx, part, self);
    margins = wl_widget(ctx, w, wl_slot_margins, self);
    f32 x = fadd(column_x.get(ctx, w), fadd(ld_f(ctx, margins), ld_f(ctx, pos)));
    // The rows above the first visible one are hidden; a first visible row past the items (a list
    // scrolled with fewer items than its cursor has rows) hides no item beyond the array.
    u32 hidden = first_visible.get(ctx, w);
    if (hidden > item_count.get(ctx, w)) {
        // The counter is shared by all widgets, so this is logged once per run, not once per
        // widget.
        static u32 told;
        if (!told++)
            log_line("guest", "menu widget %08X: its first visible row %u lies past its %u items; the rows past them are skipped", w,
                     hidden, item_count.get(ctx, w));
        // With a first visible row of 5 and 3 items, the loop below hides rows 0 to 2 and stays
        // inside the array.
        hidden = item_count.get(ctx, w);
    }
    for (u32 i = 0; i < hidden; ++i) {
        poll(ctx);
        vcall(ctx, items.get(ctx, w) + MenuItemText::size_of * i, MenuItemTextFields::vptr.offset, 136, self, 1u);
    }
    f32 mx = ld_f(ctx, wl_widget(ctx, w, wl_slot_margins, self));
    f32 ew = ld_f(ctx, wl_widget(ctx, w, wl_slot_extent, self));
    // The width left between the two side margins, used only to centre items: an extent of 200
    // with margins of 10 leaves 180.
    f32 inner = fsub(ew, fadd(mx, mx));
    // This test comes after the hiding pass, so a list scrolled past its end still has its items
    // hidden.
    if (first_visible.get(ctx, w) >= item_count.get(ctx, w)) return;
    f32 c = ld_f(ctx, text_line_height_const);
    for (u16 i = first_visible.get(ctx, w); i < item_count.get(ctx, w); ++i) {
        poll(ctx);
        u32 item = items.get(ctx, w) + MenuItemText::size_of * i;
        part = mw_active_part(ctx, w);
        // The part's root object is asked with the item's byte offset in the array, not its index.
        // A nonzero answer skips the extent test and calls the widget's own slot instead.
        u32 busy = vcall(ctx, part + WidgetPart::root, 16, 32, self, (u32)i * MenuItemText::size_of);
        if (busy == 0) {
            f32 py = ld_f(ctx, wl_part_position(ctx, part, self) + 4);
            f32 eh = ld_f(ctx, wl_widget(ctx, w, wl_slot_extent, self) + 4);
            // Only the lower edge is tested, and touching it counts as outside. With the part at y
            // 100, an extent of 64 and a line height of 16, a row at 140 ends at 156, below 164,
            // and is shown; a row at 148 ends at exactly 164 and is hidden. A hidden row is still
            // placed and still moves y on.
            u32 outside = fadd(c, y) < fadd(eh, py) ? 0u : 1u;
            vcall(ctx, item, MenuItemTextFields::vptr.offset, 136, self, outside);
        } else {
            vcall(ctx, w, MenuWidget::vptr.offset, wl_slot_overflow, self, 1u);
        }
        f32 a = fmul(2.0f, margin_c.get(ctx, item));
        f32 b = fmul(2.0f, MenuItemText::margin_b.get(ctx, item));
        f32 px = fsub(x, b);
        f32 py = fsub(y, fmul(MenuItemText::margin_a.get(ctx, item), 2.0f));
        // Flag 4 adds the widget's margins once more, on top of those already in x and y.
        if (layout_flags.get(ctx, item) & 4) {
            px = fadd(px, ld_f(ctx, wl_widget(ctx, w, wl_slot_margins, self)));
            py = fadd(py, ld_f(ctx, wl_widget(ctx, w, wl_slot_margins, self) + 4));
        }
        u16 flags = layout_flags.get(ctx, item);
        // Flag 1 wins when flag 2 is set as well. With inner 180, a width of 100 and a and b both
        // 10, t is 80, so px moves right by 50 and back by 10.
        if (flags & 1) {
            f32 t = fsub(MenuItemText::width.get(ctx, item), fadd(b, a));
            px = fsub(fadd(fdiv(fsub(inner, t), 2.0f), px), b);
        } else if (flags & 2) {
            // b is already twice the margin, so half of it leaves px one margin_b left of x
            // instead of two.
            px = fadd(px, fmul(0.5f, b));
        } else {
            px = fadd(px, cvt_s_w(indent.get(ctx, item)));
        }
        st_f(ctx, position + 0, px);
        st_f(ctx, position + 4, py);
        st_f(ctx, position + 8, depth);
        st_f(ctx, position + 12, 1.0f);
        call(ctx, func_0014E770, self, item, position);
        part = mw_active_part(ctx, w);
        // The part's answer is taken from the float return register by ret_f_of in the next
        // statement, so no other call may come between the two.
        vcall(ctx, part, WidgetPart::vptr.offset, 40, self);
        call(ctx, func_00162CD0, self, item + colour, ret_f_of(ctx));
        vcall(ctx, item, MenuItemTextFields::vptr.offset, 36, self);
        // A pitch of 0 means that each row takes its item's own height: from y 128, a height of 18
        // leads to 146, while a pitch of 24 leads to 152 whatever the height.
        f32 pitch = row_pitch.get(ctx, w);
        y = fadd(y, pitch != 0.0f ? pitch : height.get(ctx, item));
    }
}

// Gives the widget an item array built elsewhere. The set-up call runs before the fields are
// stored, and the layout comes last because it reads the items and their count from the widget.
GUEST_FUNCTION_EU(0x002274C0, 0xE0, func_002274C0) {
    using namespace MenuWidget;
    u32 w = arg<0>(ctx), ref = arg<1>(ctx), count = arg<2>(ctx);
    call(ctx, func_00228990, self, w, arg<3>(ctx), arg<4>(ctx), arg<5>(ctx));
    // The count is kept in 16 bits, so 0x10002 would be stored as 2.
    item_count.set(ctx, w, (u16)count);
    items_not_owned.set(ctx, w, 1);
    // The argument is the address of a word that holds the array's address, hence the extra load.
    items.set(ctx, w, ld<u32>(ctx, ref));
    widest.set(ctx, w, mw_widest(ctx, w));
    call(ctx, func_00227950, self, w);
}

}  // namespace guest
