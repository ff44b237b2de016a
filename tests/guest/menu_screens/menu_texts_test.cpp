// Text lists and package-entry look-ups, the button-configuration row cursor and its help text.
#include "guest/menu_screens/menu_screens.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE2(func_002C5D40, 0x002C5D40, 0x002C8DE0);
GUEST_DECLARE2(func_002C5EF0, 0x002C5EF0, 0x002C8F90);
GUEST_DECLARE_EU(func_002C60B0);
GUEST_DECLARE_EU(func_002C6450);
GUEST_DECLARE_EU(func_002C6470);
GUEST_DECLARE_EU(func_002C6480);
GUEST_DECLARE_EU(func_002C6520);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_view_ctor = 0x00157630, k_view_over = 0x001569F0, k_view_close = 0x00156AD0, k_view_dtor = 0x001575C0,
              k_system = 0x00139590, k_sound = 0x001B5FF0, k_slots = 0x00022000;

class MenuTextsTest : public FrontEndTest {};

TEST_F(MenuTextsTest, TextListsAndPackageEntries) {
    u32 list = mem(32);
    // The halfwords after the first are offsets counted in 2-byte units and picked by the low 16
    // bits of the id. Id 0x10003 therefore picks entry 3, whose value 8 gives list + 16.
    st<u16>(ctx(), list + 2 + 2 * 3, 8);
    st<u16>(ctx(), list + 2 + 2 * 1, 0);
    u32 holder = mem(4);
    EXPECT_EQ(run(ctx(), func_002C6470, holder, list), holder);
    EXPECT_EQ(ld<u32>(ctx(), holder), list);
    EXPECT_EQ(run(ctx(), func_002C6450, holder, 0x10003u), list + 16);
    EXPECT_EQ(run(ctx(), func_002C6450, holder, 1u), list) << "offset 0 is the list's start";

    fake({k_view_ctor, k_view_over, k_view_close, k_view_dtor});
    u32 offsets = mem(16), data = mem(64);
    st<u32>(ctx(), offsets + 8, 0x20);
    st<u16>(ctx(), data + 0x20, 0x8001);
    // Plays the opening of the package by filling the view's offset table at +20 and its data base
    // at +24. These offsets are words in bytes, so id 0x10002 reads offsets + 8 and gets 0x20.
    on(k_view_over, [offsets, data](GuestContext* c) {
        st<u32>(c, arg<0>(c) + 20, offsets);
        st<u32>(c, arg<0>(c) + 24, data);
        return 0u;
    });
    u32 package = mem(4);
    st<u32>(ctx(), package, 0x00C40000);
    EXPECT_EQ(run(ctx(), func_002C6480, package, 0x10002u), data + 0x20);
    EXPECT_EQ(calls_to(k_view_over).at(0).a[1], 0x00C40000u);
    EXPECT_EQ(run(ctx(), func_002C6520, package, 2u), 0x8001u) << "no sign extension";
    // Each look-up opens and closes a view of its own, so two look-ups leave two closes.
    EXPECT_EQ(calls_to(k_view_close).size(), 2u);
    EXPECT_EQ(calls_to(k_view_dtor).at(1).a[1], 0u);
    u32 view = calls_to(k_view_ctor).at(0).a[0];
    EXPECT_EQ(view, calls_to(k_view_dtor).at(0).a[0]);
}

TEST_F(MenuTextsTest, RowCursorAndHelpText) {
    fake({k_system, k_sound});
    table(0x00C90000, k_slots);
    on(k_system, [](GuestContext*) { return 0x00C80000u; });
    // All eleven 144-byte rows share one element, whose link at +12 leads back to itself, so each
    // show or hide lands on the same faked slot. Row 10 alone has arrows, two records 384 bytes
    // apart, hence the links at +12 and +396.
    u32 s = mem(80), rows = mem(144 * 11), element = mem(16), arrows = mem(768);
    st<u32>(ctx(), element + 12, element);
    st<u32>(ctx(), element + 16, 0x00C90000);
    st<u32>(ctx(), arrows + 12, element);
    st<u32>(ctx(), arrows + 396, element);
    for (u32 i = 0; i < 11; ++i) {
        st<u32>(ctx(), rows + 144 * i + 20, element);
        if (i == 10) st<u32>(ctx(), rows + 144 * i + 24, arrows);
    }
    ButtonConfigScreen::rows.set(ctx(), s, rows);
    ButtonConfigScreen::row_count.set(ctx(), s, 11);
    ButtonConfigScreen::visible.set(ctx(), s, 1);
    struct Case {
        // Row 10 has two arrows besides its element, so wrapping up from row 0 hides 1 and shows
        // 3, and the way back hides 3 and shows 1. Without wrap the cursor stays put, yet its row
        // is still hidden and shown again. With one visible row, first follows row.
        bool down, wrap;
        s16 from, to, first;
        u32 hides, shows;
    } cases[] = {{false, true, 0, 10, 10, 1, 3}, {true, true, 10, 0, 0, 3, 1}, {false, false, 0, 0, 0, 1, 1},
                 {true, false, 10, 10, 10, 3, 3}, {true, true, 4, 5, 5, 1, 1}};
    for (const Case& c : cases) {
        g_calls.clear();
        ButtonConfigScreen::wrap.set(ctx(), s, c.wrap ? 1 : 0);
        ButtonConfigScreen::row.set(ctx(), s, c.from);
        ButtonConfigScreen::first.set(ctx(), s, c.from);
        // Seeded with 7 so that the 0 expected on arrival at row 10 must have been written by the
        // move.
        st<u32>(ctx(), rows + 144 * 10 + 96, 7);
        run(ctx(), c.down ? func_002C5EF0 : func_002C5D40, s);
        EXPECT_EQ(ButtonConfigScreen::row.get(ctx(), s), c.to) << c.from << (c.down ? " down" : " up");
        EXPECT_EQ(ButtonConfigScreen::first.get(ctx(), s), c.first);
        u32 hides = 0, shows = 0;
        for (const Call& k : calls_to(k_slots + 28)) (k.a[1] == 1 ? hides : shows)++;
        EXPECT_EQ(hides, c.hides);
        EXPECT_EQ(shows, c.shows);
        if (c.to == 10) {
            EXPECT_EQ(ld<u8>(ctx(), rows + 144 * 10 + 128), 1u);
            EXPECT_EQ(ld<u32>(ctx(), rows + 144 * 10 + 96), 0u);
        }
        // The sound is requested even when the cursor cannot move.
        EXPECT_EQ(calls_to(k_sound).at(0).a[1], 1u);
    }

    u32 widget = mem(176);
    ButtonConfigScreen::player_menu.set(ctx(), s, widget);
    struct Help {
        // State 1 chooses by the widget's cursor at +172, state 3 by the row. Cursor 3 in state 1,
        // and state 4, leave the seeded 77 in place.
        s32 state;
        u16 widget_cursor;
        s16 row;
        s32 help;
    } helps[] = {{1, 2, 0, 51}, {1, 1, 0, 60}, {1, 0, 0, 59}, {1, 3, 0, 77}, {2, 0, 9, 51}, {3, 0, 8, 50},
                 {3, 0, 2, 48}, {4, 0, 9, 77}};
    for (const Help& c : helps) {
        ButtonConfigScreen::state.set(ctx(), s, c.state);
        ButtonConfigScreen::help_text.set(ctx(), s, 77);
        st<u16>(ctx(), widget + 172, c.widget_cursor);
        ButtonConfigScreen::row.set(ctx(), s, c.row);
        // Junk in V0 beforehand proves that the function loads the text itself, even where it
        // stays 77.
        set_reg(ctx(), V0, 0xDEAD);
        run(ctx(), func_002C60B0, s);
        EXPECT_EQ(ButtonConfigScreen::help_text.get(ctx(), s), c.help) << c.state << " " << c.widget_cursor << " " << c.row;
        EXPECT_EQ(reg(ctx(), V0), (u32)c.help) << "the caption's text the menu reads";
    }
}

}  // namespace
}  // namespace fe_test
