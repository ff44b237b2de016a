// The item list's broadcasts to its active part, its items and its highlight, two forwarders to
// the active part alone, four part methods that reach the part's RootObject and its two text
// elements, and three small field setters.
#include "guest/menu_widgets/menu_widgets.h"

namespace guest {

namespace {
// The active part, or 0 with a log line (callers only reach widgets whose parts are set up).
u32 ilf_part(GuestContext* ctx, u32 w, u32 slot) {
    u32 part = mw_active_part(ctx, w);
    if (part == 0) log_line("guest", "item list %08X: no active part for slot +%u", w, slot);
    return part;
}

u32 ilf_item(GuestContext* ctx, u32 w, u32 i) { return MenuWidget::items.get(ctx, w) + MenuItemText::size_of * i; }

bool ilf_has_highlight(GuestContext* ctx, u32 w) { return ItemListWidget::highlight_on.get(ctx, w) != 0; }

// A request with one argument (or none) to the part, every item and the highlight.
void ilf_broadcast(GuestContext* ctx, u32 w, u32 part_slot, u32 item_slot, u32 hl_slot, bool with_arg, u32 a1,
                   u32 ra) {
    u32 part = ilf_part(ctx, w, part_slot);
    if (part != 0) {
        if (with_arg)
            vcall(ctx, part, WidgetPart::vptr.offset, part_slot, ra, a1);
        else
            vcall(ctx, part, WidgetPart::vptr.offset, part_slot, ra);
    }
    for (u16 i = 0; i < MenuWidget::item_count.get(ctx, w); ++i) {
        poll(ctx);
        u32 item = ilf_item(ctx, w, i);
        if (with_arg)
            vcall(ctx, item, MenuItemTextFields::vptr.offset, item_slot, ra, a1);
        else
            vcall(ctx, item, MenuItemTextFields::vptr.offset, item_slot, ra);
    }
    if (ilf_has_highlight(ctx, w)) {
        u32 hl = ItemListWidget::highlight.get(ctx, w);
        if (with_arg)
            vcall(ctx, hl, CursorHighlight::vptr.offset, hl_slot, ra, a1);
        else
            vcall(ctx, hl, CursorHighlight::vptr.offset, hl_slot, ra);
    }
}
}  // namespace

GUEST_FUNCTION_EU(0x00225410, 0xE0, func_00225410) {
    ilf_broadcast(ctx, arg<0>(ctx), 100, 136, 28, true, arg<1>(ctx), self);
}

GUEST_FUNCTION_EU(0x00225550, 0x130, func_00225550) {
    u32 w = arg<0>(ctx);
    u32 ok = 1, p = 0;
    u32 part = ilf_part(ctx, w, 96);
    if (part != 0) p = vcall(ctx, part, WidgetPart::vptr.offset, 96, self) & 0xFF;
    if (MenuWidget::items.get(ctx, w) != 0) {
        for (u16 i = 0; i < MenuWidget::item_count.get(ctx, w); ++i) {
            poll(ctx);
            if ((vcall(ctx, ilf_item(ctx, w, i), MenuItemTextFields::vptr.offset, 132, self) & 0xFF) == 0) {
                p = 0;
                break;
            }
        }
    }
    if (p == 0) ok = 0;
    if (ilf_has_highlight(ctx, w) &&
        (vcall(ctx, ItemListWidget::highlight.get(ctx, w), CursorHighlight::vptr.offset, 24, self) & 0xFF) == 0)
        ok = 0;
    ret(ctx, ok);
}

GUEST_FUNCTION_EU(0x00225740, 0xD0, func_00225740) { ilf_broadcast(ctx, arg<0>(ctx), 92, 44, 20, false, 0, self); }

GUEST_FUNCTION_EU(0x00225880, 0xE0, func_00225880) {
    ilf_broadcast(ctx, arg<0>(ctx), 88, 112, 36, true, arg<1>(ctx), self);
}

GUEST_FUNCTION_EU(0x00225160, 0x50, func_00225160) {
    u32 part = ilf_part(ctx, arg<0>(ctx), 36);
    if (part != 0) vcall(ctx, part, WidgetPart::vptr.offset, 36, self, arg_f<0>(ctx), arg_f<1>(ctx));
}

GUEST_FUNCTION_EU(0x002253B0, 0x50, func_002253B0) {
    u32 part = ilf_part(ctx, arg<0>(ctx), 12);
    if (part != 0) vcall(ctx, part, WidgetPart::vptr.offset, 12, self, arg<1>(ctx));
}

// The part methods.
GUEST_FUNCTION_EU(0x002254F0, 0x60, func_002254F0) {
    u32 p = arg<0>(ctx), flag = arg<1>(ctx);
    mw_part_flag(ctx, p, flag, self);
}

GUEST_FUNCTION_EU(0x00225680, 0xC0, func_00225680) {
    u32 p = arg<0>(ctx);
    u32 r = mw_part_ready(ctx, p, self);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x00225810, 0x70, func_00225810) {
    u32 p = arg<0>(ctx);
    mw_part_draw(ctx, p, self);
}

GUEST_FUNCTION_EU(0x00225960, 0x90, func_00225960) {
    u32 p = arg<0>(ctx), a1 = arg<1>(ctx);
    mw_part_reset(ctx, p, a1, self);
}

// Field setters.
GUEST_FUNCTION_EU(0x002251B0, 0x10, func_002251B0) { st_f(ctx, arg<0>(ctx) + 32, arg_f<0>(ctx)); }

GUEST_FUNCTION_EU(0x00225390, 0x20, func_00225390) {
    u32 o = arg<0>(ctx), v = arg<1>(ctx);
    st_f(ctx, o + 16, ld_f(ctx, v));
    st_f(ctx, o + 20, ld_f(ctx, v + 4));
}

GUEST_FUNCTION_EU(0x00225400, 0x10, func_00225400) { st128(ctx, arg<0>(ctx), ld128(ctx, arg<1>(ctx) & ~15u)); }

}  // namespace guest
