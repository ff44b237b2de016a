// The sound settings page: the output mode in a list selector and three levels in sliders, written
// into the options record every frame so that a change is heard while the page is open.
#include "guest/frame_core/frame_core.h"
#include "guest/menu_screens/arrow_selector.h"
#include "guest/menu_screens/menu_screens.h"

namespace guest {

GUEST_DECLARE(func_00100530);     // game-heap array allocation
GUEST_DECLARE(func_00102580);     // object array construction
GUEST_DECLARE(func_001022C0);     // object array delete
GUEST_DECLARE(func_00139590);     // the system object
GUEST_DECLARE(func_00138DE0);  // the pad state block
GUEST_DECLARE2(func_0013DFC0, 0x0013DFC0, 0x0013E1A0);  // pad: held directions of a port
GUEST_DECLARE2(func_0013E080, 0x0013E080, 0x0013E260);  // buttons held
GUEST_DECLARE_EU(func_001B73F0);  // stream output mode

namespace {
constexpr DataAddr sound_page_ids{0x00411018, 0x004178B8};  // three words: the output modes' texts
constexpr u32 sound_page_sliders = 3;
constexpr u32 sound_page_vt = 208;

namespace SoundSettingsPage {
constexpr Field<u32, 20> list;
constexpr Field<u32, 24> sliders;
}

KV_INLINE u32 sound_page_slider(GuestContext* ctx, u32 page, u32 i) {
    return SoundSettingsPage::sliders.get(ctx, page) + SliderSelector::size * i;
}
KV_INLINE u32 sound_page_range(GuestContext* ctx, u32 s) { return ld<u32>(ctx, s + ArrowSelector::range()); }
}  // namespace

GUEST_FUNCTION_EU(0x002C9870, 0x60, func_002C9870) {
    static const s32 ids[5] = {52, 53, 54, 55, 48};
    u16 row = PageWidget::row.get(ctx, OptionsPage::widget.get(ctx, arg<0>(ctx)));
    ret(ctx, row < 5 ? ids[row] : -1);
}

// The Japanese build (0x2CC9A0, the European size) restarts the menu's highlight before showing it;
// its sliders' destructor has no known Japanese address.
GUEST_FUNCTION2(0x002C98D0, 0x710, 0x002CC9A0, 0x710, func_002C98D0) {
    u32 page = arg<0>(ctx), text_ref = arg<1>(ctx), pictures_at = arg<2>(ctx);
    static const u32 numbers[5] = {32, 33, 34, 35, 4};
    Frame f(ctx, 0x40);
    u32 texts = f.at(0x10), ids = f.at(0x28);
    const char* fn = is_jp() ? "func_002CC9A0" : "func_002C98D0";
    u32 w = ms_page_open(ctx, page, text_ref, numbers, 5, texts, 6, 5, 80.0f, 352.0f, 224.0f, fn, self);
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        ms_page_item_flag(ctx, w, i, false);
    }
    ms_page_item_flag(ctx, w, 4, true);
    if (is_jp()) call(ctx, func_00226EA0, self, w);
    ms_page_show(ctx, w, self);

    // The selectors are used unchecked from here on.
    u32 list = ms_alloc(ctx, fn, SliderSelector::size, self);
    list_selector_construct(ctx, list, self);
    SoundSettingsPage::list.set(ctx, page, list);
    for (u32 k = 0; k < 3; ++k) {  // no poll: three words
        st<u32>(ctx, ids + 4 * k, ld<u32>(ctx, sound_page_ids + 4 * k));
    }
    st<u32>(ctx, reg(ctx, SP), 1);  // arrows enabled, the ninth argument
    vcall(ctx, list, sound_page_vt, 56, self, 0u, ids, OptionsPage::widget.addr(page), text_ref, pictures_at, 0u, 1u);
    ArrowSelector::largest_step.set(ctx, list, 1.0f);

    u32 bytes = SliderSelector::size * sound_page_sliders + 16;
    u32 block = call(ctx, func_00100530, self, bytes);
    if (block == 0) fatal(ctx, "%s: no memory for %u bytes", fn, bytes);
    u32 dtor = eu_data(ctx, 0x002C9FE0u, "the slider destructor");
    SoundSettingsPage::sliders.set(ctx, page, call(ctx, func_00102580, self, block, rel(0x002CC040u, 0x002CF2C0u), dtor,
                                                   SliderSelector::size, sound_page_sliders));
    for (u32 i = 0; i < sound_page_sliders; ++i) {
        poll(ctx);
        u32 s = sound_page_slider(ctx, page, i);
        vcall(ctx, s, sound_page_vt, 56, self, i, OptionsPage::widget.addr(page), pictures_at);
        ArrowSelector::largest_step.set(ctx, s, 9999.0f);
    }

    f32 x = fadd(160.0f, ld_f(ctx, vcall(ctx, w, 56, PageWidget::slot_position, self)));
    u32 selectors[4] = {list, sound_page_slider(ctx, page, 0), sound_page_slider(ctx, page, 1),
                        sound_page_slider(ctx, page, 2)};
    f32 width = 0.0f;
    for (u32 s : selectors) {  // no poll: four selectors
        if (ArrowSelector::widest.get(ctx, s) > width) width = ArrowSelector::widest.get(ctx, s);
    }
    for (u32 i = 1; i < 4; ++i) {  // no poll: three sliders
        ArrowSelector::step_speed.set(ctx, selectors[i], 2.0f);
    }
    for (u32 s : selectors) {  // no poll: four selectors
        vcall(ctx, s, sound_page_vt, 48, self, x, width);
    }
    const u32 first_word = OptionsRecord::output_mode.offset / 4;
    for (u32 i = 0; i < 4; ++i) {  // no poll: four selectors
        vcall(ctx, selectors[i], sound_page_vt, 40, self, ms_selector_word(ctx, selectors[i], first_word + i));
    }
}

GUEST_FUNCTION_EU(0x002C96A0, 0x1D0, func_002C96A0) {
    u32 page = arg<0>(ctx);
    ms_page_mark_active(ctx, page);
    u32 w = OptionsPage::widget.get(ctx, page), list = SoundSettingsPage::list.get(ctx, page);
    if (PageWidget::closing.get(ctx, w) != 0 && vcall(ctx, w, 56, PageWidget::slot_finished, self) != 0) {
        vcall(ctx, list, sound_page_vt, 28, self);
        for (u32 i = 0; i < sound_page_sliders; ++i) {
            poll(ctx);
            vcall(ctx, sound_page_slider(ctx, page, i), sound_page_vt, 28, self);
        }
    } else {
        u32 pad = call(ctx, func_00138DE0, self);
        u32 levels = call(ctx, func_0013E080, self, pad, -1);
        u32 presses = call(ctx, func_0013DFC0, self, pad, -1);
        u32 row = PageWidget::row.get(ctx, w);
        f32 level = ms_page_level(ctx, w, self);
        if (PageWidget::closing.get(ctx, w) != 0) levels = presses = 0;
        vcall(ctx, list, sound_page_vt, 12, self, row, presses, level);
        for (u32 i = 0; i < sound_page_sliders; ++i) {
            poll(ctx);
            vcall(ctx, sound_page_slider(ctx, page, i), sound_page_vt, 12, self, row, levels, level);
        }
    }
    vcall(ctx, page, OptionsPage::vtable.offset, OptionsPage::slot_accept, self);
}

GUEST_FUNCTION_EU(0x002CA080, 0xD0, func_002CA080) {
    u32 page = arg<0>(ctx);
    if ((ms_page_widget_finished(ctx, page, self) & 0xFF) == 0) {
        ret(ctx, 0);
        return;
    }
    if (vcall(ctx, SoundSettingsPage::list.get(ctx, page), sound_page_vt, 20, self) == 0) {
        ret(ctx, 0);
        return;
    }
    for (u32 i = 0; i < sound_page_sliders; ++i) {
        poll(ctx);
        if (vcall(ctx, sound_page_slider(ctx, page, i), sound_page_vt, 20, self) == 0) {
            ret(ctx, 0);
            return;
        }
    }
    ret(ctx, 1);
}

// A level that shows any fraction above 0 is stored as at least 1, never 0.
GUEST_FUNCTION_EU(0x002CA150, 0x110, func_002CA150) {
    u32 page = arg<0>(ctx), record = OptionsRecord::address;
    OptionsRecord::output_mode.set(
        ctx, record, cvt_w_s(SelectorRange::value.get(ctx, sound_page_range(ctx, SoundSettingsPage::list.get(ctx, page)))));
    for (u32 i = 0; i < sound_page_sliders; ++i) {
        poll(ctx);
        f32 v = SelectorRange::value.get(ctx, sound_page_range(ctx, sound_page_slider(ctx, page, i)));
        s32 n = cvt_w_s(v);
        if (n == 0 && v > 0.0f) n = 1;
        st<s32>(ctx, OptionsRecord::stream_volume_1.addr(record) + 4 * i, n);
    }
    call(ctx, func_001B73F0, self, SystemObject::stream_manager.get(ctx, call(ctx, func_00139590, self)));
}

GUEST_FUNCTION_EU(0x002CA260, 0xB0, func_002CA260) {
    u32 page = arg<0>(ctx);
    u32 list = SoundSettingsPage::list.get(ctx, page);
    if (list != 0) {
        selector_destroy(ctx, list, ListSelector::vt_list, true, self);
        SoundSettingsPage::list.set(ctx, page, 0);
    }
    call(ctx, func_001022C0, self, SoundSettingsPage::sliders.get(ctx, page), 0x002C9FE0u);
    SoundSettingsPage::sliders.set(ctx, page, 0);
}

}  // namespace guest
