// The options pages: the base operations, the main menu page, the game settings page with its two
// value selectors, the memory card page's commit and release, and the selectors' deleting
// destructors the pages register for their arrays.
#include "guest/character_select/character_select.h"
#include "guest/menu_widgets/menu_widgets.h"
#include "guest/frame_core/frame_core.h"
#include "guest/menu_screens/arrow_selector.h"
#include "guest/menu_screens/menu_screens.h"

namespace guest {

GUEST_DECLARE(func_00100530);     // game-heap array allocation
GUEST_DECLARE(func_00102580);     // object array construction
GUEST_DECLARE(func_001022C0);     // object array delete
GUEST_DECLARE(func_00102360);     // in-place array destruction
GUEST_DECLARE(func_00139590);     // the system object
GUEST_DECLARE(func_00138DE0);  // the pad state block
GUEST_DECLARE2(func_0013DFC0, 0x0013DFC0, 0x0013E1A0);  // pad: held directions of a port
GUEST_DECLARE_EU(func_001B73F0);  // stream output mode
GUEST_DECLARE_EU(func_00224050);  // menu item set-up
GUEST_DECLARE2(func_002265B0, 0x002265B0, 0x00228490);  // MenuWidget constructor
GUEST_DECLARE2(func_002284F0, 0x002284F0, 0x0022A3D0);  // widget: show
GUEST_DECLARE_EU(func_002C6450);  // text_list_entry
GUEST_DECLARE_EU(func_002C6470);  // text_list_bind
GUEST_DECLARE_EU(func_002C6480);  // package_entry_address
GUEST_DECLARE_EU(func_002DC6A0);  // ResourceTable entry data

namespace {
constexpr u32 pages_selector_slot = 208;      // the selectors' vtable pointer
// The ModeMenuWidget's tables at +56, +20, +36 and +72.
constexpr u32 pages_list_ids[2] = {0x00410FE0, 0x00411000};  // five words each
constexpr u32 pages_game_selectors = 2;

namespace GameSettingsPage {
constexpr Field<u32, 20> selectors;
}

KV_INLINE u32 pages_selector(GuestContext* ctx, u32 page, u32 i) {
    return GameSettingsPage::selectors.get(ctx, page) + SliderSelector::size * i;
}

u32 pages_held(GuestContext* ctx, u32 ra) { return call(ctx, func_0013DFC0, ra, call(ctx, func_00138DE0, ra), -1); }

}  // namespace

void selector_destroy(GuestContext* ctx, u32 s, u32 own_vt, bool free, u32 ra) {
    ArrowSelector::vtable.set(ctx, s, own_vt);
    vcall(ctx, s, pages_selector_slot, 16, ra);
    ArrowSelector::vtable.set(ctx, s, ArrowSelector::vt_base);
    vcall(ctx, s, pages_selector_slot, 16, ra);
    call(ctx, func_00102360, ra, s + ArrowSelector::curves, (u32)ArrowSelector::curve_dtor, ArrowSelector::curve_size, 2u);
    if (free) call(ctx, func_001004B0, ra, s);
}

u32 ms_page_widget_new(GuestContext* ctx, const char* fn, u32 ra) {
    u32 w = ms_alloc(ctx, fn, PageWidget::size, ra);
    call(ctx, func_002265B0, ra, w);
    MenuWidget::set_tables(ctx, w, ModeMenuWidget::vt_own);
    return w;
}

void ms_page_texts(GuestContext* ctx, u32 holder_at, const u32* numbers, u32 n, u32 array, u32 slots, u32 ra) {
    for (u32 i = 0; i < slots; ++i) {  // no poll: a few stores
        st<u32>(ctx, array + 4 * i, 0);
    }
    Frame f(ctx, 0x10);
    u32 holder = f.at(0);
    // The text reference holds the holder of the text package, whose word is the package.
    const u32 package_holder = ld<u32>(ctx, holder_at);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 list = call(ctx, func_002C6480, ra, package_holder, (u32)ld<u16>(ctx, variant_index));
        call(ctx, func_002C6470, ra, holder, list);
        st<u32>(ctx, array + 4 * i, call(ctx, func_002C6450, ra, holder, numbers[i]));
    }
}

u32 ms_page_layout(GuestContext* ctx, u32 page, u32 ra) {
    Frame f(ctx, 0x10);
    u32 holder = f.at(0);
    u32 resources = OptionsMenuTask::resources.get(ctx, OptionsPage::owner.get(ctx, page));
    st<u32>(ctx, holder, call(ctx, func_002DC6A0, ra, resources, 0u));
    return call(ctx, func_002C6480, ra, holder, 31u);
}

void ms_page_menu(GuestContext* ctx, u32 w, u32 texts, u32 layout, u32 rows, f32 x, f32 width, f32 height, u32 ra) {
    call(ctx, func_00224050, ra, w, texts, layout, -1, 1u, rows, 0u);
    st<u8>(ctx, w + 192, 1);
    st<u8>(ctx, w + 193, 1);
    PageWidget::first_copy.set(ctx, w, PageWidget::first_row.get(ctx, w));
    PageWidget::level.set(ctx, w, ld_f(ctx, ms_menu_level));
    Frame f(ctx, 0x20);
    u32 place = f.at(0), size = f.at(0x10);
    st_f(ctx, place, x);
    st_f(ctx, place + 4, 74.0f);
    st_f(ctx, place + 8, 1000.0f);
    st_f(ctx, place + 12, 1.0f);
    vcall(ctx, w, 56, PageWidget::slot_place, ra, place);
    st_f(ctx, size, width);
    st_f(ctx, size + 4, height);
    vcall(ctx, w, 56, PageWidget::slot_size, ra, size);
    PageWidget::placed.set(ctx, w, 1);
}

u32 ms_page_open(GuestContext* ctx, u32 page, u32 holder_at, const u32* numbers, u32 n, u32 texts, u32 slots, u32 rows, f32 x,
                 f32 width, f32 height, const char* fn, u32 ra) {
    ms_page_texts(ctx, holder_at, numbers, n, texts, slots, ra);
    u32 w = ms_page_widget_new(ctx, fn, ra);
    OptionsPage::widget.set(ctx, page, w);
    ms_page_menu(ctx, w, texts, ms_page_layout(ctx, page, ra), rows, x, width, height, ra);
    return w;
}

void ms_page_show(GuestContext* ctx, u32 w, u32 ra) {
    call(ctx, func_002284F0, ra, w, ms_view_member(ctx, SystemObject::layout_view.get(ctx, call(ctx, func_00139590, ra))));
    vcall(ctx, w, 56, PageWidget::slot_68, ra);
    vcall(ctx, w, 56, PageWidget::slot_124, ra, 0u);
}

f32 ms_page_level(GuestContext* ctx, u32 w, u32 ra) {
    vcall(ctx, w, 56, PageWidget::slot_level, ra);
    return ret_f_of(ctx);
}

void ms_page_mark_active(GuestContext* ctx, u32 page) {
    u32 w = OptionsPage::widget.get(ctx, page);
    if (w != 0) PageWidget::active.set(ctx, w, PageWidget::state.get(ctx, w) == 3 ? 1 : 0);
}

u32 ms_page_widget_finished(GuestContext* ctx, u32 page, u32 ra) {
    u32 w = OptionsPage::widget.get(ctx, page);
    return w == 0 ? 1u : vcall(ctx, w, 56, PageWidget::slot_finished, ra);
}

void ms_page_item_flag(GuestContext* ctx, u32 w, u32 i, bool set) {
    u32 flags = PageWidget::items.get(ctx, w) + PageWidget::item_size * i + 488;
    u16 v = ld<u16>(ctx, flags);
    st<u16>(ctx, flags, set ? (u16)(v | 1) : (u16)(v & ~1u));
}

// ---- The base operations ------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x002CB360, 0x30, func_002CB360) { ms_page_mark_active(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x002CB770, 0x10, func_002CB770) {}
GUEST_FUNCTION_EU(0x002CB780, 0x10, func_002CB780) {
    ret(ctx, (s32)PageWidget::decided.get(ctx, OptionsPage::widget.get(ctx, arg<0>(ctx))));
}
GUEST_FUNCTION_EU(0x002CB790, 0x40, func_002CB790) { ret(ctx, ms_page_widget_finished(ctx, arg<0>(ctx), self)); }
GUEST_FUNCTION_EU(0x002CB7D0, 0x10, func_002CB7D0) {}

// ---- The main menu page -------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x002CB390, 0x60, func_002CB390) {
    static const s32 ids[5] = {39, 38, 40, 41, 42};
    u16 row = PageWidget::row.get(ctx, OptionsPage::widget.get(ctx, arg<0>(ctx)));
    ret(ctx, row < 5 ? ids[row] : -1);
}

// The Japanese main page restarts the menu's highlight before showing it.
GUEST_FUNCTION2(0x002CB3F0, 0x380, 0x002CE660, 0x380, func_002CB3F0) {
    u32 page = arg<0>(ctx), text_ref = arg<1>(ctx);
    static const u32 numbers[5] = {0, 1, 2, 3, 4};
    Frame f(ctx, 0x20);
    u32 texts = f.at(0);
    u32 w = ms_page_open(ctx, page, text_ref, numbers, 5, texts, 6, 5, 128.0f, 256.0f, 224.0f,
                         is_jp() ? "func_002CE660" : "func_002CB3F0", self);
    if (is_jp()) call(ctx, func_00226EA0, self, w);
    ms_page_show(ctx, w, self);
}

// ---- The game settings page ---------------------------------------------------------------------

GUEST_FUNCTION_EU(0x002CABB0, 0x40, func_002CABB0) {
    static const s32 ids[3] = {43, 44, 45};
    u16 row = PageWidget::row.get(ctx, OptionsPage::widget.get(ctx, arg<0>(ctx)));
    ret(ctx, row < 3 ? ids[row] : -1);
}
// The Japanese page has the third setting row (text 64) before its last.
GUEST_FUNCTION_JP(0x002CDCD0, 0x50, func_002CABB0) {
    static const s32 ids[4] = {43, 44, 64, 45};
    u16 row = PageWidget::row.get(ctx, OptionsPage::widget.get(ctx, arg<0>(ctx)));
    ret(ctx, row < 4 ? ids[row] : -1);
}

// The settings page's selector array: allocated, constructed, and each selector built over a stack
// copy of its id list.
static void pages_game_selectors_new(GuestContext* ctx, u32 page, u32 count, u32 ctor, u32 dtor, const u32* lists,
                                     const u32* words, u32 text_ref, u32 pictures_at, u32 ids, const char* fn, u32 ra) {
    u32 bytes = SliderSelector::size * count + 16;
    u32 block = call(ctx, func_00100530, ra, bytes);
    if (block == 0) fatal(ctx, "%s: no memory for %u bytes", fn, bytes);
    GameSettingsPage::selectors.set(ctx, page, call(ctx, func_00102580, ra, block, ctor, dtor, SliderSelector::size, count));
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        for (u32 k = 0; k < words[i]; ++k) {  // no poll: a few words
            st<u32>(ctx, ids + 4 * k, ld<u32>(ctx, lists[i] + 4 * k));
        }
        st<u32>(ctx, reg(ctx, SP), 1);  // arrows enabled, the ninth argument
        vcall(ctx, pages_selector(ctx, page, i), pages_selector_slot, 56, ra, i, ids, OptionsPage::widget.addr(page),
              text_ref, pictures_at, 0u, 1u);
    }
}

// The right edge of the page's widget: its position x plus its width.
static f32 pages_widget_right(GuestContext* ctx, u32 w, u32 ra) {
    f32 right = ld_f(ctx, vcall(ctx, w, 56, PageWidget::slot_position, ra));
    return fadd(right, ld_f(ctx, vcall(ctx, w, 56, PageWidget::slot_extent, ra)));
}

// Each selector placed at x with the width, its largest step 1.0 and its value from the option words.
static void pages_game_selectors_set(GuestContext* ctx, u32 page, u32 count, f32 x, f32 width, u32 ra) {
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        vcall(ctx, pages_selector(ctx, page, i), pages_selector_slot, 48, ra, x, width);
    }
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 s = pages_selector(ctx, page, i);
        ArrowSelector::largest_step.set(ctx, s, 1.0f);
        vcall(ctx, s, pages_selector_slot, 40, ra, ms_selector_word(ctx, s, i));
    }
}

GUEST_FUNCTION_EU(0x002CABF0, 0x5A0, func_002CABF0) {
    u32 page = arg<0>(ctx), text_ref = arg<1>(ctx), pictures_at = arg<2>(ctx);
    static const u32 numbers[3] = {7, 8, 4};
    static const u32 words[2] = {5, 5};
    Frame f(ctx, 0x40);
    u32 texts = f.at(0x10), ids = f.at(0x20);
    u32 w = ms_page_open(ctx, page, text_ref, numbers, 3, texts, 4, 4, 96.0f, 320.0f, 160.0f, "func_002CABF0", self);
    ms_page_item_flag(ctx, w, 0, false);
    ms_page_item_flag(ctx, w, 1, false);
    ms_page_item_flag(ctx, w, 2, true);
    ms_page_show(ctx, w, self);
    pages_game_selectors_new(ctx, page, pages_game_selectors, 0x002CCD20u, 0x002CB190u, pages_list_ids, words, text_ref,
                             pictures_at, ids, "func_002CABF0", self);
    f32 right = pages_widget_right(ctx, w, self);
    f32 widest = 1.0f;
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        f32 item = ld_f(ctx, PageWidget::items.get(ctx, w) + PageWidget::item_size * i + 456);
        if (item > widest) widest = item;
    }
    pages_game_selectors_set(ctx, page, pages_game_selectors, fsub(fsub(right, 64.0f), widest), fadd(widest, 16.0f), self);
}

// The Japanese page has a third setting row (text 9) with a three-value selector, and lays the
// selectors out by their own value widths and arrow pictures rather than by the item texts.
// Size: its European twin's (the next Japanese neighbour given lies past the selector destructor,
// whose Japanese place is not known).
GUEST_FUNCTION_JP(0x002CDD20, 0x5A0, func_002CABF0) {
    u32 page = arg<0>(ctx), text_ref = arg<1>(ctx), pictures_at = arg<2>(ctx);
    static const u32 numbers[4] = {7, 8, 9, 4};
    static const u32 lists[3] = {0x00417870, 0x00417890, 0x004178A8};
    static const u32 words[3] = {5, 5, 3};
    constexpr u32 count = 3;
    Frame f(ctx, 0x50);
    u32 texts = f.at(0x10), ids = f.at(0x30);
    u32 w = ms_page_open(ctx, page, text_ref, numbers, 4, texts, 5, 5, 96.0f, 320.0f, 192.0f, "func_002CDD20", self);
    for (u32 i = 0; i < count; ++i) ms_page_item_flag(ctx, w, i, false);  // no poll: three rows
    ms_page_item_flag(ctx, w, count, true);
    call(ctx, func_00226EA0, self, w);
    ms_page_show(ctx, w, self);
    // The list selector's deleting destructor has no known Japanese place.
    u32 dtor = eu_data(ctx, 0x002CB190, "game settings page build: the list selector's destructor");
    pages_game_selectors_new(ctx, page, count, 0x002CFFA0u, dtor, lists, words, text_ref, pictures_at, ids, "func_002CDD20",
                             self);
    f32 right = pages_widget_right(ctx, w, self);
    f32 widest = 1.0f;
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        f32 v = ArrowSelector::widest.get(ctx, pages_selector(ctx, page, i));
        if (v > widest) widest = v;
    }
    f32 width = fadd(widest, 16.0f);
    f32 arrows = fadd(ArrowSelector::picture_width_jp.get(ctx, pages_selector(ctx, page, 0)), ld_f(ctx, ArrowSelector::arrow_distance));
    f32 x = fsub(fsub(fsub(right, width), fmul(2.0f, arrows)), 8.0f);
    pages_game_selectors_set(ctx, page, count, x, width, self);
}

// The page's selectors: two in the European release, three in the Japanese.
static KV_INLINE u32 pages_game_count() { return rel(pages_game_selectors, 3u); }

static void pages_game_update(GuestContext* ctx, u32 self) {
    u32 page = arg<0>(ctx);
    ms_page_mark_active(ctx, page);
    u32 w = OptionsPage::widget.get(ctx, page);
    if (PageWidget::closing.get(ctx, w) != 0 && vcall(ctx, w, 56, PageWidget::slot_finished, self) != 0) {
        for (u32 i = 0; i < pages_game_count(); ++i) {
            poll(ctx);
            vcall(ctx, pages_selector(ctx, page, i), pages_selector_slot, 28, self);
        }
        return;
    }
    u32 buttons = pages_held(ctx, self);
    u32 row = PageWidget::row.get(ctx, w);
    f32 level = ms_page_level(ctx, w, self);
    if (PageWidget::closing.get(ctx, w) != 0) buttons = 0;
    for (u32 i = 0; i < pages_game_count(); ++i) {
        poll(ctx);
        vcall(ctx, pages_selector(ctx, page, i), pages_selector_slot, 12, self, row, buttons, level);
    }
}

GUEST_FUNCTION_EU(0x002CAA80, 0x130, func_002CAA80) { pages_game_update(ctx, self); }
GUEST_FUNCTION_JP(0x002CDB60, 0x170, func_002CAA80) { pages_game_update(ctx, self); }

static void pages_game_finished(GuestContext* ctx, u32 self) {
    u32 page = arg<0>(ctx);
    if ((ms_page_widget_finished(ctx, page, self) & 0xFF) == 0) {
        ret(ctx, 0);
        return;
    }
    for (u32 i = 0; i < pages_game_count(); ++i) {
        poll(ctx);
        if (vcall(ctx, pages_selector(ctx, page, i), pages_selector_slot, 20, self) == 0) {
            ret(ctx, 0);
            return;
        }
    }
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002CB230, 0x90, func_002CB230) { pages_game_finished(ctx, self); }
GUEST_FUNCTION_JP(0x002CE480, 0xB0, func_002CB230) { pages_game_finished(ctx, self); }

// The commit truncates each selector's value into the option words +0, +4 (and +8 in the
// Japanese release, whose selectors keep their range at +36).
static void pages_game_commit(GuestContext* ctx) {
    u32 page = arg<0>(ctx);
    for (u32 i = 0; i < pages_game_count(); ++i) {
        poll(ctx);
        u32 range = ld<u32>(ctx, pages_selector(ctx, page, i) + ArrowSelector::range());
        st<s32>(ctx, OptionsRecord::at + 4 * i, cvt_w_s(SelectorRange::value.get(ctx, range)));
    }
}
GUEST_FUNCTION_EU(0x002CB2C0, 0x60, func_002CB2C0) { pages_game_commit(ctx); }
GUEST_FUNCTION_JP(0x002CE530, 0x60, func_002CB2C0) { pages_game_commit(ctx); }

GUEST_FUNCTION_EU(0x002CB320, 0x40, func_002CB320) {
    u32 page = arg<0>(ctx);
    call(ctx, func_001022C0, self, GameSettingsPage::selectors.get(ctx, page), 0x002CB190u);
    GameSettingsPage::selectors.set(ctx, page, 0);
}

// ---- The memory card page's commit and release ------------------------------------------------

GUEST_FUNCTION_EU(0x002CA9E0, 0x50, func_002CA9E0) {
    u32 page = arg<0>(ctx);
    if (MemoryCardPage::reapply_sound.get(ctx, page) == 0) return;
    MemoryCardPage::reapply_sound.set(ctx, page, 0);
    call(ctx, func_001B73F0, self, SystemObject::stream_manager.get(ctx, call(ctx, func_00139590, self)));
}

GUEST_FUNCTION_EU(0x002CAA30, 0x50, func_002CAA30) {
    u32 page = arg<0>(ctx);
    u32 task = MemoryCardPage::task.get(ctx, page);
    if (task != 0) vcall(ctx, task, 56, 44, self, 1u);
    MemoryCardPage::task.set(ctx, page, 0);
    MemoryCardPage::texts.set(ctx, page, 0);
}

// ---- The selectors' deleting destructors --------------------------------------------------------

GUEST_FUNCTION_EU(0x002CB190, 0xA0, func_002CB190) {
    u32 s = arg<0>(ctx);
    if (s != 0) selector_destroy(ctx, s, ListSelector::vt_list, ms_frees(arg<1>(ctx)), self);
    ret(ctx, s);
}
GUEST_FUNCTION_EU(0x002C9FE0, 0xA0, func_002C9FE0) {
    u32 s = arg<0>(ctx);
    if (s != 0) selector_destroy(ctx, s, SliderSelector::vt_slider, ms_frees(arg<1>(ctx)), self);
    ret(ctx, s);
}

}  // namespace guest
