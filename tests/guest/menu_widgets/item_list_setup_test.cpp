// The item list's set-up and builders: the training entry the mode menu's call gains, the rows,
// wrap and enabled flags of the two set-ups, the sizing, and a highlight the heap cannot hold.
#include "port/port_internal.h"
#include "tests/guest/front_end/fe_fixture.h"
#include "tests/guest/menu_widgets/mw_functions.h"

namespace guest {
GUEST_DECLARE_EU(func_00225F70);
GUEST_DECLARE_EU(func_002259F0);
// The builder is declared with an address for each release, so one name can run either copy once
// the release is selected; its neighbours are declared for the European release only.
GUEST_DECLARE2(func_00224180, 0x00224180, 0x00225FC0);
GUEST_DECLARE_EU(func_002251C0);
}  // namespace guest

namespace fe_test {
namespace {

// The set-up's calls into other code end at these fakes. SetUp gives three of them real answers:
// the array constructor 0x001023D0, the allocator 0x00100530 and the system object at 0x00139590.
constexpr u32 k_part_setup_fakes[] = {0x0013A040, 0x0013AA20, 0x0013A4F0, 0x00141AA0, 0x0014E400, 0x0014E770,
                                      0x00162CD0, 0x001023D0, 0x0014BAD0, 0x0014B840, 0x001F1A80, 0x001F1E00,
                                      0x00100530, 0x00139590};
constexpr u32 k_widget_vt = 0x00007000, k_slots = 0x00020000, k_item_vt = 0x00006800, k_sprite_vt = 0x00006C00;

class ItemListSetUpTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        for (u32 a : k_part_setup_fakes) fake({a});
        table(k_widget_vt, k_slots);
        table(k_item_vt, 0x00090000);
        table(0x004D8FE0, 0x00040000);  // the frame part's table (its root's at +0x2C is inside)
        table(k_sprite_vt, 0x000A0000);
        // The array constructor's fake walks count elements of the given stride, then returns the
        // array's address as its result, since the set-up goes on to call through the elements'
        // class word at +24.
        on(0x001023D0, [](GuestContext* c) {  // the highlight's sprites: each element gets its table
            for (u32 i = 0; i < arg<4>(c); ++i) st<u32>(c, arg<0>(c) + arg<3>(c) * i + 24, k_sprite_vt);
            return arg<0>(c);
        });
        training_menu_reset();
        st_f(ctx(), 0x0041A4C8, 20.0f);
        extent_ = mem(16);
        margins_ = mem(16);
        st_f(ctx(), extent_ + 4, 100.0f);
        st_f(ctx(), margins_, 5.0f);
        st_f(ctx(), margins_ + 4, 10.0f);
        on(k_slots + 140, [this](GuestContext*) { return extent_; });
        on(k_slots + 148, [this](GuestContext*) { return margins_; });
        // Allocations come from the fixture's heap, which is what lets a test make a request of
        // one chosen size fail through g_fail_bytes.
        on(0x00100530, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        system_ = mem(16);
        on(0x00139590, [this](GuestContext*) { return system_; });
        st<u32>(ctx(), system_, 0x00777000);
        const u32 ids[] = {0x21, 0x22}, offsets[] = {0x21, 0x22};  // id n at 0x00880000 + n
        mw_test::variant_package(ctx(), 0x00777000, mem(16), 0x00880000, ids, offsets, 2);
        // The count comes from the zero word that ends the text list. The same eight items are
        // handed out on each call, so no case may use more than eight texts and item fields
        // written by one case are seen by the next.
        on(k_slots + 180, [this](GuestContext* c) {  // item creation: one item per text
            u32 n = 0;
            while (ld<u32>(c, arg<1>(c) + 4 * n) != 0) ++n;
            st<u16>(c, arg<0>(c) + 148, (u16)n);
            return items_;
        });
        items_ = mem(528 * 8);
        for (u32 i = 0; i < 8; ++i) st<u32>(ctx(), items_ + 528 * i + 8, k_item_vt);
    }
    u32 widget() {
        u32 w = mem(200);
        st<u32>(ctx(), w + 56, k_widget_vt);
        st<u32>(ctx(), w + 48, 2);  // already started
        return w;
    }
    // The room is one word longer than the texts, and that last word is left as the fixture gives
    // it: it has to read zero to end the list.
    u32 list(u32 n) {
        u32 l = mem(4 * (n + 1));
        for (u32 i = 0; i < n; ++i) st<u32>(ctx(), l + 4 * i, 0x00700000 + 0x40 * i);
        return l;
    }
    u32 extent_ = 0, margins_ = 0, system_ = 0, items_ = 0;
};

// The list has five texts in each case and n is the row count passed to the builder. The extra
// entry needs both the mode menu's return address and a count of 5: with 4 rows the same caller
// keeps its five items.
TEST_F(ItemListSetUpTest, ModeMenuCallGainsTheTrainingEntry) {
    struct Case {
        bool mode_menu;
        u32 n;
        u32 items, rows;
    } cases[] = {{true, 5, 6, 6}, {false, 5, 5, 5}, {true, 4, 5, 4}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 w = widget(), l = list(5);
        // The builder tells its caller by the return address alone, so the test passes it
        // explicitly instead of using run.
        u32 ra = c.mode_menu ? g_release_addresses.menu_build_ra : 0x00100008u;
        guest::call(ctx(), func_00224180, ra, w, l, 0x21u, 1u, 0u, c.n, 0x77u);
        SCOPED_TRACE(testing::Message() << c.mode_menu << " " << c.n);
        EXPECT_EQ(ld<u16>(ctx(), w + 148), c.items);
        auto size = calls_to(k_slots + 136);
        ASSERT_EQ(size.size(), 1u);
        // The height is 20 for each row plus 20, matching two margins of 10: six rows give 140,
        // five give 120 and four give 100.
        EXPECT_EQ(ld_f(ctx(), size[0].a[1] + 4), 20.0f * c.rows + 20.0f);
        auto setup = calls_to(0x00040000 + 84);  // the frame part's source is the package entry
        ASSERT_EQ(setup.size(), 1u);
        EXPECT_EQ(setup[0].a[1], 0x00880021u);
        EXPECT_EQ(setup[0].a[2], 0x77u);
        EXPECT_EQ(calls_to(k_slots + 180)[0].a[2], 0x77u);
    }
}

// The Japanese builder (its copy at 0x225FC0, the training entry's hook site there) is the same
// code; the system object after the hook is at the same address in both releases, and the package
// entry it reaches then (the variant package's, European only) ends it.
TEST_F(ItemListSetUpTest, TheJapaneseBuilderStopsAtThePackageEntry) {
    // Both records are checked first, so that the death below can only be blamed on the package
    // entry and not on a missing builder or system object.
    EXPECT_TRUE(testing_support::program_has(1, 0x00225FC0));
    EXPECT_TRUE(testing_support::program_has(1, 0x00139590));
    select(1);
    u32 w = widget(), l = list(5);
    EXPECT_DEATH(guest::call(ctx(), func_00224180, 0x00100008u, w, l, 0x21u, 1u, 0u, 5u, 0x77u),
                 "call to func_0022ACB0, which is not built for the Japanese release");
}

TEST_F(ItemListSetUpTest, RowsWrapAndEnabledFlags) {
    // The rows follow from the height less two margins of 10, in lines of 20: 100 leaves 80 and
    // gives 4, which two items cut to 2. A height of 30 leaves half a line and still gives 1 row;
    // 15 leaves nothing and the row count becomes the item count, 6. A fixed-row request overrides
    // this, and a request for 0 rows gives 1.
    struct Case {
        bool caller_items;
        u32 items;
        f32 height;
        u8 fixed_asked;
        u16 fixed;
        u16 rows;
    } cases[] = {{false, 6, 100.0f, 0, 0, 4}, {false, 2, 100.0f, 0, 0, 2}, {false, 6, 30.0f, 0, 0, 1}, {false, 6, 15.0f, 0, 0, 6},
                 {false, 6, 100.0f, 1, 3, 3}, {true, 6, 100.0f, 0, 0, 4}, {true, 6, 100.0f, 1, 0, 1}};
    for (const Case& c : cases) {
        u32 w = widget();
        st_f(ctx(), extent_ + 4, c.height);
        st<u8>(ctx(), w + 193, c.fixed_asked);
        st<u16>(ctx(), w + 194, c.fixed);
        // The 9 shows who writes the style word: the set-up with the caller's items stores 1 over
        // it, the one from a text list leaves it alone.
        st<u16>(ctx(), w + 178, 9);
        if (c.caller_items) {
            // This set-up takes the address of a word that holds the item array, not the array
            // itself.
            u32 ref = mem(4);
            st<u32>(ctx(), ref, items_);
            run(ctx(), func_002259F0, w, 1u, 0u, ref, c.items, 1u, 0u, 0u);
        } else {
            run(ctx(), func_00225F70, w, 1u, 0u, list(c.items), 1u, 0u, 0u);
        }
        SCOPED_TRACE(testing::Message() << c.caller_items << " " << c.items << " " << c.height);
        EXPECT_EQ(ld<u16>(ctx(), w + 168), c.items);
        EXPECT_EQ(ld<u16>(ctx(), w + 170), c.rows);
        EXPECT_EQ(ld<u8>(ctx(), w + 176), c.caller_items ? 0u : 1u);
        EXPECT_EQ(ld<u16>(ctx(), w + 178), c.caller_items ? 1u : 9u);
        // The byte at +152 marks items that belong to the caller. The clean-up reads it to decide
        // whether to delete the array, so it must be 1 here and 0 for items the widget built.
        EXPECT_EQ(ld<u8>(ctx(), w + 152), c.caller_items ? 1u : 0u);
        EXPECT_EQ(ld<u8>(ctx(), w + 193), 0u);  // the fixed-row request is used once
        u32 enabled = ld<u32>(ctx(), w + 188);
        for (u32 i = 0; i < c.items; ++i) EXPECT_EQ(ld<u8>(ctx(), enabled + i), 1u);
    }
}

TEST_F(ItemListSetUpTest, HighlightAndCurve) {
    for (bool fail : {false, true}) {
        g_calls.clear();
        // 53888 is the size of the highlight's block, so just that request fails and the curve
        // allocated after it still succeeds.
        g_fail_bytes = fail ? 53888 : 0;
        u32 w = widget();
        st_f(ctx(), items_ + 456, 50.0f);
        st_f(ctx(), items_ + 448, 8.0f);
        st_f(ctx(), items_ + 440, 8.0f);
        run(ctx(), func_00225F70, w, 1u, 1u, list(3), 1u, 0u, 0u);
        u32 hl = ld<u32>(ctx(), w + 156);
        SCOPED_TRACE(fail);
        if (fail) {  // skipped: nothing is set up or written through 0
            EXPECT_EQ(hl, 0u);
            EXPECT_TRUE(calls_to(0x0014B840).empty());
        } else {
            ASSERT_NE(hl, 0u);
            EXPECT_EQ(ld<u32>(ctx(), hl + 16), 0x004D8D20u);
            EXPECT_EQ(ld<u32>(ctx(), hl + 64 + 53812), 0x004D8D50u);
            auto pool = calls_to(0x001023D0);
            ASSERT_EQ(pool.size(), 1u);
            // The sprite pool starts 64 bytes into the block: 160 sprites of 336 bytes take 53760,
            // so it ends at 53824, ahead of the class word at 64 + 53812.
            EXPECT_EQ(pool[0].a[0], hl + 64);
            EXPECT_EQ(pool[0].a[3], 336u);
            EXPECT_EQ(pool[0].a[4], 160u);
            EXPECT_EQ(calls_to(0x0014B840)[0].a[0], ld<u32>(ctx(), hl + 56));  // the highlight's set-up ran
            EXPECT_EQ(ld_f(ctx(), hl + 48), 66.0f);  // widest: 50 + 8 + 8 from the text margins
            EXPECT_EQ(ld_f(ctx(), hl + 52), 20.0f);
        }
        // This is checked in both passes: a missing highlight must not keep the curve from being
        // made and started.
        u32 curve = ld<u32>(ctx(), w + 160);
        ASSERT_NE(curve, 0u);
        EXPECT_EQ(ld<u8>(ctx(), curve + 81), 1u);
        EXPECT_EQ(ld<s32>(ctx(), curve + 84), 3);  // started: type 3 toward 4.0 over 40.0
        EXPECT_EQ(ld_f(ctx(), curve + 88), 4.0f);
        EXPECT_EQ(ld_f(ctx(), curve + 92), 40.0f);
    }
}

TEST_F(ItemListSetUpTest, RowRefreshMovesTheWindow) {
    struct Case {
        // With four rows the window moves only as far as the cursor needs: cursor 1 above the
        // window pulls the first row to 1, cursor 7 below it gives 7 - 4 + 1 = 4, and cursor 5
        // already lies within rows 3 to 6.
        u16 cursor, first, first_after;
    } cases[] = {{1, 3, 1}, {7, 3, 4}, {5, 3, 3}};
    for (const Case& c : cases) {
        u32 w = widget();
        u32 part = mem(880);
        // The part carries the real class address that SetUp redirected, so its slot calls are
        // logged from 0x00040000.
        st<u32>(ctx(), part + 36, 0x004D8FE0);
        st<u32>(ctx(), w + 108, part);
        st<u16>(ctx(), w + 106, 1);
        st<u16>(ctx(), w + 168, 10);
        st<u16>(ctx(), w + 172, c.cursor);
        st<u16>(ctx(), w + 174, c.first);
        run(ctx(), func_002251C0, w, 0x1234u);
        EXPECT_EQ(ld<u16>(ctx(), w + 170), 4u);
        EXPECT_EQ(ld<u16>(ctx(), w + 174), c.first_after) << c.cursor;
        EXPECT_EQ(calls_to(0x00040000 + 20).back().a[1], 0x1234u);
    }
}

}  // namespace
}  // namespace fe_test
