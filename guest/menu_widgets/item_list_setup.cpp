// The item list's set-up and the menu builders: the items, the cursor highlight and looping
// curve, the visible rows and the widget's size for a number of rows.
#include "guest/menu_widgets/menu_widgets.h"
#include "guest/root_object/root_object.h"
#include "port/hooks.h"

namespace guest {

GUEST_DECLARE_EU(func_0022ACB0);   // variant package entry by 16-bit id
GUEST_DECLARE_EU(func_00226C70);   // cursor highlight set-up
GUEST_DECLARE_EU(func_002266A0);   // looping curve start
GUEST_DECLARE_EU(func_001F1A80);   // curve_init
GUEST_DECLARE_EU(func_001F1E00);   // curve reset
GUEST_DECLARE(func_001023D0);      // array construction without header
GUEST_DECLARE_EU(func_00225F70);   // set-up with created items
GUEST_DECLARE_EU(func_00225060);   // sizing step

namespace {
constexpr u32 ils_variant_texts = 0x003E8960;
constexpr u32 ils_highlight_size = 53888, ils_curve_size = 96, ils_sprite_size = 336, ils_sprites = 160;
constexpr u32 ils_slot_size = 136, ils_slot_extent = 140, ils_slot_set_extent = 144, ils_slot_margins = 148;

u32 ils_widget(GuestContext* ctx, u32 w, u32 slot, u32 ra) { return vcall(ctx, w, MenuWidget::vptr.offset, slot, ra); }

void ils_vec4(GuestContext* ctx, u32 at) {
    st_f(ctx, at, 0.0f);
    st_f(ctx, at + 4, 0.0f);
    st_f(ctx, at + 8, 0.0f);
    st_f(ctx, at + 12, 1.0f);
}

// Float to u16 as the list's row counts convert: truncation, a value at or above 2^31 reduced first.
u16 ils_to_u16(f32 v) {
    if (v >= 2147483648.0f) return (u16)cvt_w_s(fsub(v, 2147483648.0f));
    return (u16)cvt_w_s(v);
}

// The visible rows: the fixed request, or the extent's inner height over the row spacing; at least 1.
u16 ils_rows(GuestContext* ctx, u32 w, u32 ra) {
    u16 rows;
    if (ItemListWidget::fixed_rows_asked.get(ctx, w) != 0) {
        rows = ItemListWidget::fixed_rows.get(ctx, w);
    } else {
        f32 my = ld_f(ctx, ils_widget(ctx, w, ils_slot_margins, ra) + 4);
        f32 eh = ld_f(ctx, ils_widget(ctx, w, ils_slot_extent, ra) + 4);
        u16 h = ils_to_u16(fsub(eh, fmul(2.0f, my)));
        rows = ils_to_u16(fdiv(cvt_s_w(h), ld_f(ctx, text_line_height_const)));
    }
    return rows == 0 ? 1 : rows;
}

// Steps 5 to 12 shared by both set-ups; `caller_items` picks the twin that keeps the caller's array.
void ils_finish(GuestContext* ctx, u32 w, u32 port, u32 flag, bool caller_items, u32 ra) {
    using namespace ItemListWidget;
    ItemListWidget::port.set(ctx, w, (u16)port);
    highlight_on.set(ctx, w, (u8)flag);
    if (highlight_on.get(ctx, w) != 0) {
        u32 hl = call(ctx, func_00100670, ra, ils_highlight_size);
        if (hl != 0) {
            call(ctx, func_00141AA0, ra, hl);
            st<u32>(ctx, hl + 16, 0x004D8D20);
            ils_vec4(ctx, hl + 32);
            st<u32>(ctx, hl + 48, 0);
            st<u32>(ctx, hl + 52, 0);
            st<u32>(ctx, hl + 56, 0);
            u32 pool = hl + 64;
            st<u32>(ctx, pool + 53812, 0x004D8D50);
            call(ctx, func_001023D0, ra, pool, 0x00225F30u, 0x00225EC0u, ils_sprite_size, ils_sprites);
            ils_vec4(ctx, pool + 53760);
            ils_vec4(ctx, pool + 53792);
        }
        highlight.set(ctx, w, hl);
        if (hl != 0) {
            call(ctx, func_00226C70, ra, hl);
            st_f(ctx, hl + 48, MenuWidget::widest.get(ctx, w));
            st_f(ctx, hl + 52, ld_f(ctx, text_line_height_const));
        } else {
            log_line("guest", "item list %08X: no memory for the cursor highlight", w);
        }
    }
    u32 c = call(ctx, func_00100670, ra, ils_curve_size);
    if (c != 0) {
        call(ctx, func_001F1A80, ra, c);
        call(ctx, func_001F1E00, ra, c);
        st<u8>(ctx, c + 80, 0);
        st<u8>(ctx, c + 81, 1);
    }
    curve.set(ctx, w, c);
    if (c != 0)
        call(ctx, func_002266A0, ra, c, 3u, 4.0f, 40.0f);
    else
        log_line("guest", "item list %08X: no memory for the looping curve", w);
    u16 r = ils_rows(ctx, w, ra);
    u16 n = MenuWidget::item_count.get(ctx, w);
    count.set(ctx, w, n);
    rows.set(ctx, w, n < r ? n : r);
    cursor.set(ctx, w, 0);
    first.set(ctx, w, 0);
    wrap.set(ctx, w, 0);
    if (caller_items)
        repeat.set(ctx, w, 1);
    else
        wrap.set(ctx, w, 1);
    decided.set(ctx, w, 0);
    size_locked.set(ctx, w, 0);
    fixed_rows_asked.set(ctx, w, 0);
    u32 bytes = call(ctx, func_00100530, ra, (u32)n);
    if (bytes == 0 && n != 0) fatal(ctx, "item list: no memory for the enabled flags (%u bytes)", n);
    enabled.set(ctx, w, bytes);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        st<u8>(ctx, bytes + i, 1);
    }
}

// The sizing step: the widest item and the rows, with the margins on both sides.
void ils_size(GuestContext* ctx, u32 w, u32 n, u32 ra) {
    if (MenuWidget::selector.get(ctx, w) != 1 || ItemListWidget::size_locked.get(ctx, w) != 0) return;
    f32 my = ld_f(ctx, ils_widget(ctx, w, ils_slot_margins, ra) + 4);
    f32 mx = ld_f(ctx, ils_widget(ctx, w, ils_slot_margins, ra));
    Frame f(ctx, 0x20);
    u32 pair = f.at(0x10);
    st_f(ctx, pair, fadd(MenuWidget::widest.get(ctx, w), fmul(2.0f, mx)));
    f32 rows = n >= 0x80000000u ? fadd(cvt_s_w((s32)(n & 0x7FFFFFFF)), 2147483648.0f) : cvt_s_w((s32)n);
    // The Japanese builder reaches this through its shared body.
    f32 spacing = eu_ld<f32>(ctx, text_line_height_const, "text_line_height_const");
    st_f(ctx, pair + 4, fadd(fmul(rows, spacing), fmul(2.0f, my)));
    vcall(ctx, w, MenuWidget::vptr.offset, ils_slot_size, ra, pair);
}

// Steps 3 to 5 of the builders: set-up, extent cleared, sized for n rows.
void ils_build(GuestContext* ctx, u32 w, u32 list, u32 entry, u32 port, u32 flag, u32 n, u32 extra, u32 ra) {
    call(ctx, func_00225F70, ra, w, port, flag, list, 1u, entry, extra);
    Frame f(ctx, 0x20);
    u32 pair = f.at(0x10);
    st_f(ctx, pair, 0.0f);
    st_f(ctx, pair + 4, 0.0f);
    vcall(ctx, w, MenuWidget::vptr.offset, ils_slot_set_extent, ra, pair);
    ils_size(ctx, w, n, ra);
}
}  // namespace

GUEST_FUNCTION_EU(0x00225F70, 0x410, func_00225F70) {
    u32 w = arg<0>(ctx), port = arg<1>(ctx), flag = arg<2>(ctx);
    mw_setup_with_items(ctx, w, arg<3>(ctx), arg<4>(ctx), arg<5>(ctx), arg<6>(ctx), self);
    ils_finish(ctx, w, port, flag, false, self);
}

GUEST_FUNCTION_EU(0x002259F0, 0x400, func_002259F0) {
    using namespace MenuWidget;
    u32 w = arg<0>(ctx), port = arg<1>(ctx), flag = arg<2>(ctx), ref = arg<3>(ctx), n = arg<4>(ctx);
    u32 p1 = arg<5>(ctx), p2 = arg<6>(ctx), p3 = arg<7>(ctx);
    call(ctx, func_00228990, self, w, p1, p2, p3);
    item_count.set(ctx, w, (u16)n);
    items_not_owned.set(ctx, w, 1);
    items.set(ctx, w, ld<u32>(ctx, ref));
    widest.set(ctx, w, mw_widest(ctx, w));
    call(ctx, func_00227950, self, w);
    ils_finish(ctx, w, port, flag, true, self);
}

// The Japanese copy lies 0x1E40 higher, as its neighbours' do (the training entry's hook site);
// the next Japanese copy placed is far beyond it, so it keeps its European size.
GUEST_FUNCTION2(0x00224180, 0x180, 0x00225FC0, 0x180, func_00224180) {
    training_menu_insert(ctx);
    u32 w = arg<0>(ctx), list = arg<1>(ctx), id = arg<2>(ctx), port = arg<3>(ctx), flag = arg<4>(ctx);
    u32 n = arg<5>(ctx), extra = arg<6>(ctx);
    u32 system = call(ctx, func_00139590, self);
    u32 part_entry = call(ctx, func_0022ACB0, self, ld<u32>(ctx, system), (u32)(u16)id);
    ils_build(ctx, w, list, part_entry, port, flag, n, extra, self);
}

GUEST_FUNCTION_EU(0x00224050, 0x130, func_00224050) {
    ils_build(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx), arg<5>(ctx), arg<6>(ctx), self);
}

// The Japanese copy takes its European twin's size: no Japanese neighbour of it is placed. The
// language table has no Japanese address, so the Japanese copy ends at its first read.
GUEST_FUNCTION2(0x00223E40, 0x190, 0x00225C80, 0x190, func_00223E40) {
    u32 w = arg<0>(ctx), id = arg<1>(ctx), port = arg<2>(ctx);
    const u32 texts = eu_data(ctx, ils_variant_texts, "the language table of the choice texts");
    u32 e = ld<u32>(ctx, texts + 4 * ld<u16>(ctx, variant_index));
    Frame f(ctx, 0x20);
    u32 list = f.at(0x10);
    st<u32>(ctx, list, e + 2 * ld<u16>(ctx, e + 2));
    st<u32>(ctx, list + 4, e + 2 * ld<u16>(ctx, e + 4));
    st<u32>(ctx, list + 8, 0);
    u32 system = call(ctx, func_00139590, self);
    u32 part_entry = call(ctx, func_0022ACB0, self, ld<u32>(ctx, system), (u32)(u16)id);
    ils_build(ctx, w, list, part_entry, port, 1u, 2u, 0u, self);
}

GUEST_FUNCTION_EU(0x00225060, 0x100, func_00225060) { ils_size(ctx, arg<0>(ctx), arg<1>(ctx), self); }

GUEST_FUNCTION_EU(0x002251C0, 0x1D0, func_002251C0) {
    using namespace ItemListWidget;
    u32 w = arg<0>(ctx);
    u32 part = mw_active_part(ctx, w);
    if (part != 0) {
        vcall(ctx, part, WidgetPart::vptr.offset, 20, self, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx));
    } else {
        log_line("guest", "item list %08X: row refresh without an active part", w);
    }
    u16 r = ils_rows(ctx, w, self);
    u16 n = count.get(ctx, w);
    rows.set(ctx, w, n < r ? n : r);
    u16 c = cursor.get(ctx, w), top = first.get(ctx, w);
    if (c < top)
        first.set(ctx, w, c);
    else if ((u16)(c - top) >= rows.get(ctx, w))
        first.set(ctx, w, top + 1);
}

}  // namespace guest
