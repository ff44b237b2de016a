// The controller settings page's build on fake sprites, text items and curves: the rows' choices,
// pictures, mirrored arrows and hidden parts, the highlight's sprites, and the page's eleven rows,
// highlight, title and opening mode.
#include "guest/element2d/texture_image.h"
#include "guest/menu_screens/menu_screens.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// GUEST_DECLARE2 names a function by its European and its Japanese address, GUEST_DECLARE_EU by
// the European one alone. A test picks the Japanese side with select(1).
GUEST_DECLARE2(func_002C7FA0, 0x002C7FA0, 0x002CB060);
GUEST_DECLARE_EU(func_002C8F40);
GUEST_DECLARE_EU(func_002C87F0);
}  // namespace guest

namespace fe_test {
namespace {

// Each _vt constant is the base of a range of fake code addresses: a call through slot n of the
// matching table is recorded at base + n, so slot 20 of a sprite is k_texture. The bases lie apart
// so that a recorded address also tells which kind of object was called.
constexpr u32 k_sprite_vt = 0x000D0000, k_root_vt = 0x000D0400, k_label_vt = 0x000D0800;
constexpr u32 k_sprite_table = 0x000D1000, k_root_table = 0x000D1200, k_label_table = 0x000D1400;
constexpr u32 k_alpha = 0x00162CD0, k_texture = k_sprite_vt + 20, k_curve_bit = 0x00226750;

// The fakes stand in for allocation and construction, writing just enough into each object for its
// virtual calls to land on recorded addresses. A test runs a build, then reads the fields from
// guest memory and the calls from the log that calls_to searches.
class ControllerPageTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x00100530, 0x00102580, 0x0013BA20, 0x00143100, 0x00143280, 0x00144A60, 0x00144D20, 0x00145EF0,
              0x0014E400, 0x0014E770, 0x0014E930, k_alpha, 0x001F1E00, k_curve_bit, 0x002267A0, 0x002267B0,
              0x002267C0, 0x002265B0, 0x00224050, 0x002284F0, 0x002DC6A0, 0x00139590, 0x0014E900, 0x00157630,
              0x001569F0, 0x00156AD0, 0x001575C0});
        table(k_sprite_table, k_sprite_vt);
        table(k_root_table, k_root_vt);
        table(k_label_table, k_label_vt);
        table(0x004D8A90, 0x000D2000);  // the player menu's widget
        st<u32>(ctx(), k_label_table + 172, k_label_vt + 172);  // the text item's attach slot
        // The address in that slot has to be faked as well, so that the attach calls made through
        // it can be counted and their arguments read.
        fake({k_label_vt + 172});
        on(0x00100530, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        // Sprites get their tables and a RootObject; arrays of them too.
        auto sprite = [this](GuestContext* c, u32 s) {
            // The root is a separate block reached through the pointer at 12, with its own table
            // pointer at 16. Both tables must be in place before the build makes a virtual call on
            // the sprite or its root.
            u32 root = mem(32);
            st<u32>(c, s + 8, k_sprite_table);
            st<u32>(c, s + 12, root);
            st<u32>(c, root + 16, k_root_table);
        };
        on(0x0014E400, [sprite](GuestContext* c) { return sprite(c, arg<0>(c)), 0u; });
        on(0x00102580, [sprite](GuestContext* c) {
            // Elements start 16 bytes into the block, and that address is what the caller gets
            // back. The element size in the fourth argument tells the kinds apart: 384 is a
            // sprite, while others, such as the page's 144-byte rows, are only cleared.
            u32 first = arg<0>(c) + 16;
            if (arg<3>(c) == 384)
                for (u32 i = 0; i < arg<4>(c); ++i) sprite(c, first + 384 * i);
            else
                memset(g_ram + first, 0, arg<3>(c) * arg<4>(c));  // as the row constructor leaves them
            return first;
        });
        on(0x00143280, [](GuestContext* c) {
            // The text item has an element embedded at offset 16, whose table pointer at its own
            // offset 8 falls at 24. The item's own table pointer is at 768.
            st<u32>(c, arg<0>(c) + 768, k_label_table);
            st<u32>(c, arg<0>(c) + 24, k_sprite_table);
            return 0u;
        });
        // The block must reach past offset 672, the part of the owner to which the tests expect
        // labels and sprites to be attached.
        owner_ = mem(800);
    }
    // The alpha the last call gave the element.
    f32 alpha_of(u32 e) {
        // The result stays -1 if the element's alpha was never set, so an untouched element fails
        // a check for 0 as well as one for 1. The call receives the address 192 bytes into the
        // element, hence the offset in the comparison.
        f32 a = -1.0f;
        for (const Call& c : calls_to(k_alpha))
            if (c.a[0] == e + 192) a = c.f12;
        return a;
    }
    u32 choices(std::initializer_list<u16> values) {
        // There is room for 16 values of two bytes. The caller must include the closing 0xFFFF
        // itself, as nothing is appended here.
        u32 at = mem(32);
        u32 i = 0;
        for (u16 v : values) st<u16>(ctx(), at + 2 * i++, v);
        return at;
    }
    // A picture record 29 wide: its sprites' source runs from x 0 to 29.
    u32 picture() {
        u32 p = mem(64);
        TextureImage::width.set(ctx(), p, 29);
        return p;
    }
    u32 owner_ = 0;
};

TEST_F(ControllerPageTest, RowsCountTheirChoicesAndBuildOnlyTheirPictures) {
    struct Case {
        u32 c, d;
        // The third picture decides whether the marker exists and the fourth whether the arrows
        // do. The four cases cover each combination, so neither part can depend on the other
        // unnoticed.
        bool marker, arrows;
    } cases[] = {{1, 1, true, true}, {0, 1, false, true}, {1, 0, true, false}, {0, 0, false, false}};
    u32 a = picture(), b = picture(), c = picture(), d = picture();
    for (const Case& k : cases) {
        // The log is emptied for each case because the checks below use at(0), which would
        // otherwise return a call from the first case.
        g_calls.clear();
        u32 r = mem(144), texts = 0x00440000;
        // Nine values come before the 0xFFFF, so the row must report a count of 9 and leave the
        // end mark out.
        u32 list = choices({7, 3, 5, 1, 2, 4, 6, 8, 9, 0xFFFF});
        run(ctx(), func_002C8F40, r, owner_, texts, list, a, b, k.c ? c : 0u, k.d ? d : 0u);
        EXPECT_EQ(OptionRow::count.get(ctx(), r), 9);
        EXPECT_EQ(OptionRow::visible.get(ctx(), r), 1);
        EXPECT_EQ(OptionRow::wrap.get(ctx(), r), 1u);
        EXPECT_EQ(OptionRow::marker.get(ctx(), r) != 0, k.marker);
        u32 arrows = OptionRow::arrows.get(ctx(), r);
        EXPECT_EQ(arrows != 0, k.arrows);
        EXPECT_EQ(calls_to(k_curve_bit).size(), k.arrows ? 1u : 0u);  // the bounce starts only with arrows
        if (k.arrows) {
            // Offsets 172 and 180 hold the left and right x of the source. The first arrow runs
            // from 0 to 29; the second has the two swapped, 29 to 0, which flips the picture.
            EXPECT_EQ(ld_f(ctx(), arrows + 384 + 172), 29.0f);  // the second arrow mirrored
            EXPECT_EQ(ld_f(ctx(), arrows + 384 + 180), 0.0f);
            EXPECT_EQ(ld_f(ctx(), arrows + 180), 29.0f);
            EXPECT_EQ(alpha_of(arrows), 0.0f);
            EXPECT_EQ(alpha_of(arrows + 384), 0.0f);
        }
        // The row keeps a copy of the list. Its ninth value lies at 8 x 2 = 16 bytes and must be
        // the 9 that ends the list passed in.
        u32 own = OptionRow::texts.get(ctx(), r);
        EXPECT_NE(own, list);
        EXPECT_EQ(ld<u16>(ctx(), own + 16), 9u);
        EXPECT_EQ(calls_to(0x00144A60).at(0).a[1], 7u);  // the first choice shown
        u32 label = OptionRow::label.get(ctx(), r);
        EXPECT_EQ(calls_to(0x00144D20).at(0).a[3], texts);
        EXPECT_EQ(calls_to(k_label_vt + 172).at(0).a[1], owner_ + 672);
        // Everything hidden but the selection sprite.
        EXPECT_EQ(alpha_of(OptionRow::frame.get(ctx(), r)), 0.0f);
        EXPECT_EQ(alpha_of(label + 16), 0.0f);
        EXPECT_EQ(alpha_of(OptionRow::selection.get(ctx(), r)), 1.0f);
        // Without a marker the pointer is 0 and alpha_of would return -1, so the check applies
        // only where one was built.
        if (k.marker) {
            EXPECT_EQ(alpha_of(OptionRow::marker.get(ctx(), r)), 0.0f);
        }
        auto pictures = calls_to(k_texture);
        EXPECT_EQ(pictures.at(0).a[1], a);
        EXPECT_EQ(pictures.at(1).a[1], b);
        EXPECT_EQ(calls_to(k_sprite_vt + 112).at(0).a[1], owner_ + 672);
    }
}

TEST_F(ControllerPageTest, TheHighlightShowsItsEightAdditiveSpritesOverAHiddenPicture) {
    u32 h = mem(16), p18 = picture(), p21 = picture(), p23 = picture();
    run(ctx(), func_002C87F0, h, owner_, p18, p21, p23);
    u32 main = PadPicturePanel::picture.get(ctx(), h);
    EXPECT_EQ(alpha_of(main), 0.0f);
    EXPECT_EQ(calls_to(0x0014E930).size(), 8u);
    for (u32 k = 0; k < 2; ++k) {
        // The panel holds two pointers, at offsets 4 and 8, each to an array of four sprites 384
        // bytes apart.
        u32 sprites = ld<u32>(ctx(), h + 4 + 4 * k);
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(alpha_of(sprites + 384 * i), 1.0f);
    }
    // Counting by picture checks that each is used four times without fixing the order of the
    // calls or which array uses which picture.
    u32 with_21 = 0, with_23 = 0;
    for (const Call& c : calls_to(k_texture)) {
        with_21 += c.a[1] == p21;
        with_23 += c.a[1] == p23;
    }
    EXPECT_EQ(with_21, 4u);
    EXPECT_EQ(with_23, 4u);
}

TEST_F(ControllerPageTest, ThePageBuildsElevenRowsHighlightAndTitleAndOpensThePlayerMenu) {
    u32 page = mem(80), menu = mem(232), text_ref = mem(4), table_at = mem(4);
    st<u32>(ctx(), page + 12, menu);
    OptionsMenuTask::layout.set(ctx(), menu, owner_);
    // The page gets the address of a cell holding the text pointer, and the picture table is
    // passed the same way. The value in the cell must end up at page + 44.
    st<u32>(ctx(), text_ref, 0x00450000);
    u32 pictures = mem(64 * 32);
    for (u32 i = 0; i < 32; ++i) TextureImage::width.set(ctx(), pictures + 64 * i, 16);
    st<u32>(ctx(), table_at, pictures);
    // The shared list has nine values, 10 to 18, before its end mark. Its 20 bytes stop short of
    // the descriptors at 0x00411050.
    for (u32 i = 0; i < 10; ++i) st<u16>(ctx(), 0x00411030 + 2 * i, i == 9 ? 0xFFFF : (u16)(10 + i));
    // Row 8 contains a 0 that counts as a choice, giving it two; only 0xFFFF ends a list.
    const u16 row8[3] = {1, 0, 0xFFFF}, row9[2] = {5, 0xFFFF}, row10[2] = {6, 0xFFFF};
    for (u32 i = 0; i < 3; ++i) st<u16>(ctx(), 0x004FFD08 + 2 * i, row8[i]);
    for (u32 i = 0; i < 2; ++i) {
        st<u16>(ctx(), 0x004FFD10 + 2 * i, row9[i]);
        st<u16>(ctx(), 0x004FFD14 + 2 * i, row10[i]);
    }
    for (u32 i = 0; i < 11; ++i) {
        u32 d = 0x00411050 + 24 * i;
        st_f(ctx(), d, 10.0f * (f32)i);
        st_f(ctx(), d + 4, 20.0f);
        st<s16>(ctx(), d + 16, (s16)i);
        st<s16>(ctx(), d + 18, 12);
        // A picture number of -1 means that the part is left out: row 3 gets no marker, and rows 8
        // to 10 get no arrows. The other numbers index the 32 picture records above.
        st<s16>(ctx(), d + 20, i == 3 ? -1 : 13);
        st<s16>(ctx(), d + 22, i >= 8 ? -1 : 14);
    }
    std::map<u32, std::vector<f32>> placed_at;  // the x of each placement, read at the call
    on(0x0014E770, [&placed_at](GuestContext* c) { return placed_at[arg<0>(c)].push_back(ld_f(c, arg<1>(c))), 0u; });
    run(ctx(), func_002C7FA0, page, text_ref, table_at);
    EXPECT_EQ(ld<u32>(ctx(), page + 44), 0x00450000u);
    EXPECT_EQ(ButtonConfigScreen::row_count.get(ctx(), page), 11);
    EXPECT_EQ(ButtonConfigScreen::wrap.get(ctx(), page), 1u);
    EXPECT_EQ(ButtonConfigScreen::state.get(ctx(), page), 1);
    u32 rows = ButtonConfigScreen::rows.get(ctx(), page);
    EXPECT_EQ(OptionRow::count.get(ctx(), rows + 144 * 0), 9);  // the shared list
    EXPECT_EQ(OptionRow::count.get(ctx(), rows + 144 * 7), 9);
    EXPECT_EQ(OptionRow::count.get(ctx(), rows + 144 * 8), 2);
    EXPECT_EQ(OptionRow::count.get(ctx(), rows + 144 * 10), 1);
    EXPECT_EQ(OptionRow::marker.get(ctx(), rows + 144 * 3), 0u);
    EXPECT_EQ(OptionRow::arrows.get(ctx(), rows + 144 * 8), 0u);
    EXPECT_NE(OptionRow::arrows.get(ctx(), rows + 144 * 7), 0u);
    // Each row's descriptor gives its place: the row's label sprite goes there.
    EXPECT_EQ(placed_at[OptionRow::frame.get(ctx(), rows + 144 * 4)], std::vector<f32>{40.0f});
    EXPECT_NE(PadPicturePanel::picture.get(ctx(), ButtonConfigScreen::pad_panel.get(ctx(), page)), 0u);
    u32 title = TitlePanel::title.get(ctx(), ButtonConfigScreen::title_panel.get(ctx(), page));
    ASSERT_NE(title, 0u);
    // Only the last placement counts here, so the title may be moved more than once during the
    // build.
    EXPECT_EQ(placed_at[title].back(), 48.0f);
    // The player's values shown in the rows, then the player menu (texts 62, 63 and 4).
    EXPECT_GE(calls_to(0x00144A60).size(), 11u + 9u);
    EXPECT_NE(ButtonConfigScreen::player_menu.get(ctx(), page), 0u);
    EXPECT_EQ(calls_to(0x00224050).at(0).a[5], 3u);
}

// The Japanese build (0x2CB060) starts with the options text list, whose look-up has no Japanese
// record.
TEST_F(ControllerPageTest, TheJapaneseBuildStopsAtTheTextList) {
    select(1);
    u32 page = mem(80), text_ref = mem(4), table_at = mem(4);
    // The death test runs the call in a child process and matches the text against its error
    // output, so the stop doesn't end the test program.
    EXPECT_DEATH(run(ctx(), func_002C7FA0, page, text_ref, table_at),
                 "call to func_002C6480, which is not built for the Japanese release");
}

}  // namespace
}  // namespace fe_test
