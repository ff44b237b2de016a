// The widget's item texts: the MenuItemText class, the item array built from a text list, the
// text refresh, and the widget methods that pass a call on to the active part and the items.
#include "guest/menu_widgets/menu_widgets.h"

namespace guest {

namespace {
// Builds the array of text items for a menu widget, replaces single texts, and passes widget calls
// to the active part first and then to the items. func_00227260 counts a zero-terminated list,
// allocates and constructs the array, and returns it without storing it in MenuWidget::items; the
// other methods read that field together with item_count. Items lie back to back, so index times
// size_of finds one. The destructor at the end undoes one item's construction stage by stage.
constexpr u32 mit_item_ctor = 0x00227420, mit_item_dtor = 0x00223D10;

// Calls the given slot of every item's table (vptr at +8), in index order.
void mit_each_item(GuestContext* ctx, u32 w, u32 slot, bool with_second, u32 second, u32 ra) {
    // The array address is read once, while the count is read again on each pass, so an item's
    // slot may change the count but must not move the array. A count of 0 makes no call.
    u32 items = MenuWidget::items.get(ctx, w);
    for (u32 i = 0; i < MenuWidget::item_count.get(ctx, w); ++i) {
        poll(ctx);
        u32 item = items + MenuItemText::size_of * i;
        if (with_second)
            vcall(ctx, item, MenuItemTextFields::vptr.offset, slot, ra, second);
        else
            vcall(ctx, item, MenuItemTextFields::vptr.offset, slot, ra);
    }
}

// The active part's slot with the given second and third arguments; 0 without a part.
u32 mit_part_call(GuestContext* ctx, u32 w, u32 slot, u32 ra, int shape) {
    u32 part = mw_active_part(ctx, w);
    if (part == 0) {
        log_line("guest", "menu widget %08X: no active part for slot +%u", w, slot);
        return 0;
    }
    // Shape 0 passes the part again as the second argument, shape 1 passes the caller's second
    // argument and then the part, and shape 2 the caller's second argument alone. arg<1> is read
    // from the context here, so this has to run before the method makes another guest call.
    if (shape == 0) return vcall(ctx, part, WidgetPart::vptr.offset, slot, ra, part);
    if (shape == 1) return vcall(ctx, part, WidgetPart::vptr.offset, slot, ra, arg<1>(ctx), part);
    return vcall(ctx, part, WidgetPart::vptr.offset, slot, ra, arg<1>(ctx));
}
}  // namespace

GUEST_FUNCTION_EU(0x00227420, 0xA0, func_00227420) {
    using namespace MenuItemTextFields;
    u32 item = arg<0>(ctx);
    // A nonzero second argument means the item is the complete object and builds its own
    // RootObject at +496. With 0 the root pointer must already be set, because it is read below.
    if (arg<1>(ctx) != 0) {
        root.set(ctx, item, item + own_root);
        call(ctx, func_00141AA0, self, item + own_root);
    }
    call(ctx, func_00147190, self, item, 0u);
    // The tables go in after the base constructor has run, so that this class's own tables are the
    // ones that stay.
    vptr.set(ctx, item, 0x004D8B50);
    u32 r = root.get(ctx, item);
    st<u32>(ctx, r + 16, 0x004D8BDC);
    vptr_b.set(ctx, item, 0x004D8B80);
    vptr_c.set(ctx, item, 0x004D8B94);
    // The word holds the distance from the root back to the item's +496. With the item's own root
    // both addresses are equal and the word is 0.
    st<u32>(ctx, r + 20, item + own_root - r);
    layout_flags.set(ctx, item, 0);
    indent.set(ctx, item, 0);
    ret(ctx, item);
}

GUEST_FUNCTION_EU(0x00227260, 0x1C0, func_00227260) {
    u32 w = arg<0>(ctx), texts = arg<1>(ctx), option = arg<2>(ctx);
    MenuWidget::item_count.set(ctx, w, 0);
    for (u32 at = texts; ld<u32>(ctx, at) != 0; at += 4) {
        poll(ctx);
        MenuWidget::item_count.set(ctx, w, MenuWidget::item_count.get(ctx, w) + 1);
    }
    u32 n = MenuWidget::item_count.get(ctx, w);
    // The 16 extra bytes make room for the array header in front of the items: three texts ask for
    // 3 * 528 + 16 = 1600 bytes. An empty list still asks for 16.
    u32 block = call(ctx, func_00100530, self, n * MenuItemText::size_of + 16);
    u32 array = 0;
    if (block != 0)
        array = call(ctx, func_00102580, self, block, mit_item_ctor, mit_item_dtor, MenuItemText::size_of, n);
    if (array == 0) {
        // No items are set up over a missing array.
        log_line("guest", "menu widget %08X: no memory for %u items", w, n);
        ret(ctx, 0);
        return;
    }
    Frame f(ctx, 0x40);
    // The callee takes guest addresses, so both vectors live in the guest stack frame. They are
    // filled again for each item, so nothing a call writes there carries over to the next.
    u32 position = f.at(0x10), rect = f.at(0x20);
    for (u32 i = 0; i < MenuWidget::item_count.get(ctx, w); ++i) {
        poll(ctx);
        u32 item = array + MenuItemText::size_of * i;
        st_f(ctx, position + 0, 0.0f);
        st_f(ctx, position + 4, 0.0f);
        st_f(ctx, position + 8, 0.0f);
        st_f(ctx, position + 12, 1.0f);
        st_f(ctx, rect + 0, 0.0f);
        st_f(ctx, rect + 4, 0.0f);
        st_f(ctx, rect + 8, 512.0f);
        st_f(ctx, rect + 12, 256.0f);
        call(ctx, func_00147070, self, item, position, rect, option);
        u16 id = MenuWidget::text_id.get(ctx, w);
        // Id 0 means that no data block is applied. The id, data and style come from the
        // constructor or func_00227240, which therefore has to run before the items are built.
        if (id != 0)
            call(ctx, func_00145F50, self, item, MenuWidget::text_data.get(ctx, w), MenuWidget::text_style.get(ctx, w),
                 (u32)id);
        call(ctx, func_001467C0, self, item, ld<u32>(ctx, texts + 4 * i), 0u);
        // The constructor cleared this word; bit 0 is added without disturbing bits the calls
        // above may have set.
        MenuItemTextFields::layout_flags.set(ctx, item, MenuItemTextFields::layout_flags.get(ctx, item) | 1);
    }
    ret(ctx, array);
}

GUEST_FUNCTION_EU(0x002271B0, 0x90, func_002271B0) {
    u32 w = arg<0>(ctx), index = arg<1>(ctx), text = arg<2>(ctx), option = arg<3>(ctx);
    // Only the low 16 bits of the index choose the item: 0x10002 gives item 2, at items + 1056.
    // Slot +116 still receives the whole index, and it runs before the text is replaced. The index
    // must be below item_count.
    u32 item = MenuWidget::items.get(ctx, w) + (index & 0xFFFF) * MenuItemText::size_of;
    vcall(ctx, item, MenuItemTextFields::vptr.offset, 116, self, index, text, option);
    MenuItemTextFields::refresh_word.set(ctx, item, 0);
    call(ctx, func_001467C0, self, item, text, option);
}

GUEST_FUNCTION_EU(0x00227240, 0x20, func_00227240) {
    u32 w = arg<0>(ctx);
    // The id is written even when it is 0, while a 0 for data or style keeps the earlier value, so
    // a call with (5, 0, 0) changes the id alone.
    MenuWidget::text_id.set(ctx, w, (u16)arg<1>(ctx));
    if (arg<2>(ctx) != 0) MenuWidget::text_data.set(ctx, w, arg<2>(ctx));
    if (arg<3>(ctx) != 0) MenuWidget::text_style.set(ctx, w, arg<3>(ctx));
}

GUEST_FUNCTION_EU(0x002275A0, 0x50, func_002275A0) { mit_part_call(ctx, arg<0>(ctx), 36, self, 0); }
GUEST_FUNCTION_EU(0x002275F0, 0x50, func_002275F0) { mit_part_call(ctx, arg<0>(ctx), 12, self, 1); }

GUEST_FUNCTION_EU(0x00227640, 0xC0, func_00227640) {
    // Both arguments are taken before the part is called, so the item loop does not depend on what
    // that call leaves in the argument registers. Without an active part the items are still
    // called.
    u32 w = arg<0>(ctx), second = arg<1>(ctx);
    mit_part_call(ctx, w, 100, self, 2);
    mit_each_item(ctx, w, 136, true, second, self);
}

GUEST_FUNCTION_EU(0x00227700, 0xE0, func_00227700) {
    u32 w = arg<0>(ctx);
    // The answer is 0 without an active part, but the items are asked all the same. The first item
    // answering 0 ends the walk with 0; if none does, or there is no array, the part's answer
    // stands.
    u32 result = mit_part_call(ctx, w, 96, self, 0) & 0xFF;
    u32 items = MenuWidget::items.get(ctx, w);
    if (items != 0) {
        for (u32 i = 0; i < MenuWidget::item_count.get(ctx, w); ++i) {
            poll(ctx);
            u32 item = items + MenuItemText::size_of * i;
            if ((vcall(ctx, item, MenuItemTextFields::vptr.offset, 132, self) & 0xFF) == 0) {
                ret(ctx, 0);
                return;
            }
        }
    }
    ret(ctx, result);
}

GUEST_FUNCTION_EU(0x002277E0, 0xB0, func_002277E0) {
    u32 w = arg<0>(ctx);
    mit_part_call(ctx, w, 92, self, 0);
    mit_each_item(ctx, w, 44, false, 0, self);
}

GUEST_FUNCTION_EU(0x00227890, 0xC0, func_00227890) {
    u32 w = arg<0>(ctx), second = arg<1>(ctx);
    mit_part_call(ctx, w, 88, self, 2);
    mit_each_item(ctx, w, 112, true, second, self);
}

}  // namespace guest

namespace guest {

GUEST_DECLARE_EU(func_001563B0);   // TextSprite destructor

namespace {
// One stage's tables: the item's three and its virtual RootObject's, whose word +20 finds the
// stage (item + `to` - root).
void mit_stage_tables(GuestContext* ctx, u32 item, u32 vt, u32 root_vt, u32 vt_b, u32 vt_c, u32 to) {
    using namespace MenuItemTextFields;
    vptr.set(ctx, item, vt);
    u32 r = root.get(ctx, item);
    st<u32>(ctx, r + 16, root_vt);
    vptr_b.set(ctx, item, vt_b);
    vptr_c.set(ctx, item, vt_c);
    st<u32>(ctx, r + 20, item + to - r);
}
}  // namespace

GUEST_FUNCTION_EU(0x00223D10, 0x130, func_00223D10) {
    u32 item = arg<0>(ctx), flags = arg<1>(ctx);
    if (item == 0) return ret(ctx, 0);
    mit_stage_tables(ctx, item, 0x004D8B50, 0x004D8BDC, 0x004D8B80, 0x004D8B94, MenuItemTextFields::own_root);
    // No call separates the two stages, so slot +24 below is looked up in this second set of
    // tables. With the item's own root the distance word becomes 488 - 496 = -8.
    mit_stage_tables(ctx, item, 0x004C8D30, 0x004C8DBC, 0x004C8D60, 0x004C8D74, MenuItemTextFields::own_root - 8);
    vcall(ctx, item, MenuItemTextFields::vptr.offset, 24, self);
    call(ctx, func_001563B0, self, item, 0u);
    // Any nonzero low half destroys the item's own root, but only a positive one also frees the
    // block. Flag 1 does both, 0xFFFF reads as -1 and destroys the root without freeing, and 0
    // does neither.
    if ((flags & 0xFFFF) != 0) {
        u32 r = item + MenuItemTextFields::own_root;
        // The root gets its own class table back first, so slot +12 resolves to RootObject's entry
        // and not to one of the item's.
        st<u32>(ctx, r + 16, RootObject::vt_root);
        vcall(ctx, r, 16, 12, self);
    }
    if (mw_frees(flags)) call(ctx, func_001004B0, self, item);
    ret(ctx, item);
}

}  // namespace guest
