// The controller settings page's build: eleven setting rows with their pictures, choices and text,
// the row highlight over the pad picture, the title, and the player menu it opens with.
#include "guest/menu_screens/menu_screens.h"
#include "guest/root_object/root_object.h"
#include "guest/sdk_kernel/sdk_kernel.h"

namespace guest {

GUEST_DECLARE(func_00100530);     // game-heap array allocation
GUEST_DECLARE(func_00102580);     // object array construction
GUEST_DECLARE_EU(func_0013BA20);  // list_cursor_move
GUEST_DECLARE2(func_00143100, 0x00143100, 0x001432E0);  // label: show the text at once
GUEST_DECLARE2(func_00143280, 0x00143280, 0x00143460);  // TextLabel constructor
GUEST_DECLARE2(func_00144A60, 0x00144A60, 0x00144C60);  // label: text by number
GUEST_DECLARE_EU(func_00144D20);  // label initialiser
GUEST_DECLARE_EU(func_00145EF0);  // label part: element group
GUEST_DECLARE2(func_0014E400, 0x0014E400, 0x0014E610);  // ImageElement constructor
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // element position
GUEST_DECLARE2(func_0014E930, 0x0014E930, 0x0014EB40);  // element: additive blending
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
GUEST_DECLARE_EU(func_001F1E00);  // curve reset
GUEST_DECLARE_EU(func_00226750);  // curve: set a flag bit
GUEST_DECLARE_EU(func_002267A0);  // curve duration
GUEST_DECLARE_EU(func_002267B0);  // curve elapsed time
GUEST_DECLARE_EU(func_002267C0);  // curve target
GUEST_DECLARE2(func_002C6130, 0x002C6130, 0x002C91D0);  // config_build_player_menu
GUEST_DECLARE_EU(func_002C6480);  // package_entry_address
GUEST_DECLARE2(func_002C6760, 0x002C6760, 0x002C9800);  // config_rows_from_options
GUEST_DECLARE_EU(func_002C8460);  // title_panel_build
GUEST_DECLARE_EU(func_002C8600);  // pad_panel_place
GUEST_DECLARE_EU(func_002C87F0);  // the highlight build
GUEST_DECLARE_EU(func_002C8D50);  // option_row_place
GUEST_DECLARE_EU(func_002C8F40);  // the row build
GUEST_DECLARE_EU(func_002C9580);  // image_element_setup

namespace {
constexpr DataAddr controller_page_rows{0x00411050, 0x004178F0};     // eleven 24-byte row descriptors
constexpr DataAddr controller_page_choices{0x00411030, 0x004178D0};  // ten halfwords, rows 0 to 7
// Rows 8, 9 and 10's own lists: the Japanese ones at gp-31328, gp-31320 and gp-31316 of its gp.
constexpr DataAddr controller_page_row8{0x004FFD08, sdk_gp.jp - 31328}, controller_page_row9{0x004FFD10, sdk_gp.jp - 31320},
    controller_page_row10{0x004FFD14, sdk_gp.jp - 31316};
constexpr u32 controller_page_bounce_period = 0x004FFCE0, controller_page_bounce_distance = 0x004FFCE4;  // f32
constexpr u32 controller_page_row_size = 144, controller_page_sprite = 384, controller_page_text = 848;

KV_INLINE void controller_page_refresh(GuestContext* ctx, u32 e, u32 ra) { vcall(ctx, e, 8, 36, ra); }
KV_INLINE void controller_page_alpha(GuestContext* ctx, u32 e, f32 a, u32 ra) { call(ctx, func_00162CD0, ra, e + 192, a); }
// The drawable's RootObject: slot +28 of the table at +16 of the object its +12 points to.
KV_INLINE void controller_page_root(GuestContext* ctx, u32 e, u32 a1, u32 ra) {
    vcall(ctx, ld<u32>(ctx, e + 12), 16, 28, ra, a1);
}

u32 controller_page_sprite_new(GuestContext* ctx, const char* fn, u32 picture, u32 owner, u32 ra) {
    u32 s = ms_alloc(ctx, fn, controller_page_sprite, ra);
    call(ctx, func_0014E400, ra, s, 1u);
    call(ctx, func_002C9580, ra, s, picture, owner);
    return s;
}

u32 controller_page_sprites_new(GuestContext* ctx, const char* fn, u32 count, u32 ra) {
    u32 bytes = controller_page_sprite * count + 16;
    u32 block = call(ctx, func_00100530, ra, bytes);
    if (block == 0) fatal(ctx, "%s: no memory for %u bytes", fn, bytes);
    return call(ctx, func_00102580, ra, block, 0x0014E400u, ms_image_element_dtor, controller_page_sprite, count);
}

void controller_page_at(GuestContext* ctx, u32 v, f32 x, f32 y, f32 z) {
    st_f(ctx, v, x);
    st_f(ctx, v + 4, y);
    st_f(ctx, v + 8, z);
    st_f(ctx, v + 12, 1.0f);
}

// A picture of the table held at `table_at`, or 0 for a -1 index.
KV_INLINE u32 controller_page_picture(GuestContext* ctx, u32 table_at, s16 index) {
    return index < 0 ? 0u : ld<u32>(ctx, table_at) + 64 * (u32)index;
}
}  // namespace

// The Japanese build (0x2CB060, the European size) clears the page's byte +69 before the player
// menu and restarts the menu's highlight after it; its rows' class functions have no known
// Japanese addresses.
GUEST_FUNCTION2(0x002C7FA0, 0x3D0, 0x002CB060, 0x3D0, func_002C7FA0) {
    u32 page = arg<0>(ctx), text_ref = arg<1>(ctx), table_at = arg<2>(ctx);
    ButtonConfigScreen::texts.set(ctx, page, ld<u32>(ctx, text_ref));
    u32 texts = call(ctx, func_002C6480, self, ButtonConfigScreen::texts.get(ctx, page), (u32)ld<u16>(ctx, variant_index));
    u32 owner = OptionsMenuTask::layout.get(ctx, ButtonConfigScreen::owner.get(ctx, page));
    ButtonConfigScreen::row_count.set(ctx, page, 11);
    ButtonConfigScreen::visible.set(ctx, page, 1);
    ButtonConfigScreen::row.set(ctx, page, 0);
    ButtonConfigScreen::first.set(ctx, page, 0);
    ButtonConfigScreen::wrap.set(ctx, page, 1);
    u32 bytes = controller_page_row_size * ButtonConfigScreen::row_total + 16;
    u32 block = call(ctx, func_00100530, self, bytes);
    const char* fn = is_jp() ? "func_002CB060" : "func_002C7FA0";
    if (block == 0) fatal(ctx, "%s: no memory for %u bytes", fn, bytes);
    u32 ctor = eu_data(ctx, 0x002C9490u, "the setting row constructor"), dtor = eu_data(ctx, 0x002C7EA0u, "the setting row destructor");
    u32 rows = call(ctx, func_00102580, self, block, ctor, dtor, controller_page_row_size, ButtonConfigScreen::row_total);
    ButtonConfigScreen::rows.set(ctx, page, rows);

    Frame f(ctx, 0x180);
    u32 shared = f.at(0x10), row8 = f.at(0x28), row9 = f.at(0x30), row10 = f.at(0x38), desc = f.at(0x40),
        at = f.at(0x150);
    for (u32 i = 0; i < 10; ++i) {  // no poll: ten halfwords
        st<u16>(ctx, shared + 2 * i, ld<u16>(ctx, controller_page_choices + 2 * i));
    }
    for (u32 i = 0; i < 3; ++i) {  // no poll: three halfwords
        st<u16>(ctx, row8 + 2 * i, ld<u16>(ctx, controller_page_row8 + 2 * i));
    }
    for (u32 i = 0; i < 2; ++i) {  // no poll: two halfwords each
        st<u16>(ctx, row9 + 2 * i, ld<u16>(ctx, controller_page_row9 + 2 * i));
        st<u16>(ctx, row10 + 2 * i, ld<u16>(ctx, controller_page_row10 + 2 * i));
    }
    for (u32 w = 0; w < 66; ++w) {  // no poll: the 264-byte descriptor table
        st<u32>(ctx, desc + 4 * w, ld<u32>(ctx, controller_page_rows + 4 * w));
    }
    for (u32 i = 0; i < ButtonConfigScreen::row_total; ++i) {
        poll(ctx);
        u32 d = desc + 24 * i;
        st<u32>(ctx, d + 12, i < 8 ? shared : i == 8 ? row8 : i == 9 ? row9 : row10);
    }
    for (u32 i = 0; i < ButtonConfigScreen::row_total; ++i) {
        poll(ctx);
        u32 d = desc + 24 * i, row = rows + controller_page_row_size * i;
        call(ctx, func_002C8F40, self, row, owner, texts, ld<u32>(ctx, d + 12),
             controller_page_picture(ctx, table_at, ld<s16>(ctx, d + 16)),
             controller_page_picture(ctx, table_at, ld<s16>(ctx, d + 18)),
             controller_page_picture(ctx, table_at, ld<s16>(ctx, d + 20)),
             controller_page_picture(ctx, table_at, ld<s16>(ctx, d + 22)));
        controller_page_at(ctx, at, ld_f(ctx, d), ld_f(ctx, d + 4), ld_f(ctx, d + 8));
        call(ctx, func_002C8D50, self, row, at);
    }

    u32 highlight = ms_alloc(ctx, fn, 16, self);
    for (u32 w = 0; w < 4; ++w) {  // no poll: four words
        st<u32>(ctx, highlight + 4 * w, 0);
    }
    ButtonConfigScreen::pad_panel.set(ctx, page, highlight);
    call(ctx, func_002C87F0, self, highlight, owner, controller_page_picture(ctx, table_at, 18),
         controller_page_picture(ctx, table_at, 21), controller_page_picture(ctx, table_at, 23));
    controller_page_at(ctx, at, 48.0f, 92.0f, 5000.0f);
    call(ctx, func_002C8600, self, highlight, at);

    u32 title = ms_alloc(ctx, fn, 8, self);
    st<u32>(ctx, title, 0);
    st<u32>(ctx, title + 4, 0);
    ButtonConfigScreen::title_panel.set(ctx, page, title);
    call(ctx, func_002C8460, self, title, owner, texts, controller_page_picture(ctx, table_at, 28));
    controller_page_at(ctx, at, 48.0f, 16.0f, 5000.0f);
    u32 sprite = TitlePanel::title.get(ctx, title);
    call(ctx, func_0014E770, self, sprite, at);
    controller_page_refresh(ctx, sprite, self);

    if (is_jp()) st<u8>(ctx, page + 69, 0);  // the Japanese restore-pending byte
    call(ctx, func_002C6760, self, page);
    call(ctx, func_002C6130, self, page);
    if (is_jp()) call(ctx, func_00226EA0, self, OptionsPage::widget.get(ctx, page));
    ButtonConfigScreen::state.set(ctx, page, 1);
}

// func_002C8F40(row, sprite owner, text list, choices ended by -1, pictures a, b, c or 0, d or 0).
GUEST_FUNCTION_EU(0x002C8F40, 0x550, func_002C8F40) {
    u32 r = arg<0>(ctx), owner = arg<1>(ctx), texts = arg<2>(ctx), choices = arg<3>(ctx);
    u32 pic_a = arg<4>(ctx), pic_b = arg<5>(ctx), pic_c = arg<6>(ctx), pic_d = arg<7>(ctx);
    u32 n = 0;
    while (ld<u16>(ctx, choices + 2 * n) != 0xFFFF) {
        poll(ctx);
        ++n;
    }
    OptionRow::count.set(ctx, r, (s16)n);
    OptionRow::visible.set(ctx, r, n > 0 ? 1 : 0);
    OptionRow::cursor.set(ctx, r, 0);
    OptionRow::first.set(ctx, r, 0);
    OptionRow::wrap.set(ctx, r, 0);
    OptionRow::wrap.set(ctx, r, 1);
    OptionRow::frame.set(ctx, r, controller_page_sprite_new(ctx, "func_002C8F40", pic_a, owner, self));
    u32 selection = controller_page_sprite_new(ctx, "func_002C8F40", pic_b, owner, self);
    OptionRow::selection.set(ctx, r, selection);
    controller_page_alpha(ctx, selection, 1.0f, self);
    controller_page_root(ctx, selection, 1, self);
    if (pic_c != 0) OptionRow::marker.set(ctx, r, controller_page_sprite_new(ctx, "func_002C8F40", pic_c, owner, self));
    if (pic_d != 0) {
        u32 arrows = controller_page_sprites_new(ctx, "func_002C8F40", 2, self);
        OptionRow::arrows.set(ctx, r, arrows);
        for (u32 i = 0; i < 2; ++i) {
            poll(ctx);
            u32 a = arrows + controller_page_sprite * i;
            call(ctx, func_002C9580, self, a, pic_d, owner);
            controller_page_root(ctx, a, 1, self);
        }
        // The second arrow draws the picture mirrored: its source x edges swapped.
        u32 right = arrows + controller_page_sprite;
        st<u32>(ctx, right + 172, ld<u32>(ctx, arrows + 180));
        st<u32>(ctx, right + 180, ld<u32>(ctx, arrows + 172));
        u32 curve = r + OptionRow::curve;
        call(ctx, func_001F1E00, self, curve);
        st<u16>(ctx, curve + 2, 3);
        call(ctx, func_002267C0, self, curve, ld_f(ctx, controller_page_bounce_distance), 0.0f);
        call(ctx, func_002267B0, self, curve, 0.0f);
        call(ctx, func_002267A0, self, curve, ld_f(ctx, controller_page_bounce_period));
        call(ctx, func_00226750, self, curve, 1u);
    }
    u32 label = ms_alloc(ctx, "func_002C8F40", controller_page_text, self);
    call(ctx, func_00143280, self, label, 1u);
    OptionRow::label.set(ctx, r, label);
    {
        Frame f(ctx, 0x20);
        u32 pos = f.at(0), rect = f.at(0x10);
        controller_page_at(ctx, pos, 0.0f, 0.0f, 0.0f);
        st_f(ctx, rect, 0.0f);
        st_f(ctx, rect + 4, 0.0f);
        st_f(ctx, rect + 8, 256.0f);
        st_f(ctx, rect + 12, 64.0f);
        call(ctx, func_00144D20, self, label, pos, rect, texts, 0u);
    }
    call(ctx, func_00145EF0, self, label + TextWindow::element, 5u);
    vcall(ctx, label, 768, 172, self, ms_view_member(ctx, owner));
    u32 own = call(ctx, func_00100530, self, 2 * n);
    if (own == 0) fatal(ctx, "func_002C8F40: no memory for %u bytes", 2 * n);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        st<u16>(ctx, own + 2 * i, ld<u16>(ctx, choices + 2 * i));
    }
    OptionRow::texts.set(ctx, r, own);
    call(ctx, func_0013BA20, self, r, 0u);
    call(ctx, func_00144A60, self, label, (u32)ld<u16>(ctx, own), 1u);
    call(ctx, func_00143100, self, label);
    // Hidden until the page shows the rows: the label, the text, the marker, then the arrows.
    const u32 hidden[3] = {OptionRow::frame.get(ctx, r), label + TextWindow::element, OptionRow::marker.get(ctx, r)};
    for (u32 e : hidden) {  // no poll: three elements
        if (e == 0) break;
        controller_page_alpha(ctx, e, 0.0f, self);
        controller_page_refresh(ctx, e, self);
    }
    u32 arrows = OptionRow::arrows.get(ctx, r);
    if (arrows != 0) {
        for (u32 i = 0; i < 2; ++i) {  // no poll: two arrows
            controller_page_alpha(ctx, arrows + controller_page_sprite * i, 0.0f, self);
            controller_page_refresh(ctx, arrows + controller_page_sprite * i, self);
        }
    }
}

// func_002C87F0(highlight, sprite owner, picture 18, picture 21, picture 23).
GUEST_FUNCTION_EU(0x002C87F0, 0x200, func_002C87F0) {
    u32 h = arg<0>(ctx), owner = arg<1>(ctx), main = arg<2>(ctx);
    const u32 pictures[2] = {arg<3>(ctx), arg<4>(ctx)};
    u32 picture = controller_page_sprite_new(ctx, "func_002C87F0", main, owner, self);
    PadPicturePanel::picture.set(ctx, h, picture);
    for (u32 k = 0; k < 2; ++k) {
        poll(ctx);
        u32 sprites = controller_page_sprites_new(ctx, "func_002C87F0", 4, self);
        st<u32>(ctx, h + 4 + 4 * k, sprites);
        for (u32 i = 0; i < 4; ++i) {
            poll(ctx);
            u32 s = sprites + controller_page_sprite * i;
            call(ctx, func_002C9580, self, s, pictures[k], owner);
            call(ctx, func_0014E930, self, s);
            controller_page_alpha(ctx, s, 1.0f, self);
            controller_page_root(ctx, s, 1, self);
        }
    }
    controller_page_alpha(ctx, picture, 0.0f, self);
    controller_page_refresh(ctx, picture, self);
}

}  // namespace guest
