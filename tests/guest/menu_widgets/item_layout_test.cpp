// The widget's item texts and layout: the item array from a text list, the item forwarders and
// the column placement, on fake text elements, parts and widget tables.
#include "tests/guest/front_end/fe_fixture.h"
#include "tests/guest/menu_widgets/mw_functions.h"

namespace fe_test {
namespace {

constexpr u32 k_alloc_array = 0x00100530, k_array_ctor = 0x00102580, k_text_defaults = 0x00147070,
              k_text_parts = 0x00145F50, k_text_set = 0x001467C0, k_set_position = 0x0014E770,
              k_alpha = 0x00162CD0, k_part_setup_free = 0;
// Each class address ending in _vt is what an object stores as its class word, and its partner is
// the base for that class's slots: a call through offset 132 of an item's table is recorded and
// answered at k_item_slots + 132. The tests therefore name a virtual call by adding the table
// offset to the base.
constexpr u32 k_widget_vt = 0x00007000, k_slots = 0x00020000, k_part_vt = 0x00006000, k_part_slots = 0x00030000,
              k_sub_vt = 0x00006400, k_sub_slots = 0x00080000, k_item_vt = 0x00006800, k_item_slots = 0x00090000;

class ItemLayoutTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_alloc_array, k_array_ctor, k_text_defaults, k_text_parts, k_text_set, k_set_position, k_alpha,
              0x00141AA0, 0x00147190});
        table(k_widget_vt, k_slots);
        table(k_part_vt, k_part_slots);
        table(k_sub_vt, k_sub_slots);
        table(k_item_vt, k_item_slots);
        (void)k_part_setup_free;
    }
    // The selector at +106 decides which pointer counts as the active part: 2 uses +112 and the
    // other values store the part at +108. The part carries two class words, its own at +36 and a
    // second object's at +64, because the code under test calls through both tables. part_ holds
    // the latest part, so a test that builds a second widget loses the first one's part.
    u32 widget_with_part(u32 selector = 1) {
        u32 w = mem(200), p = mem(880);
        st<u32>(ctx(), w + 56, k_widget_vt);
        st<u32>(ctx(), p + 36, k_part_vt);
        st<u32>(ctx(), p + 64, k_sub_vt);
        st<u32>(ctx(), w + (selector == 2 ? 112 : 108), p);
        st<u16>(ctx(), w + 106, selector);
        part_ = p;
        return w;
    }
    // Items lie back to back, 528 bytes each, with the class word at +8. Only that word is
    // written, so a test has to fill whatever else its function reads.
    u32 items(u32 n) {
        u32 a = mem(528 * n);
        for (u32 i = 0; i < n; ++i) st<u32>(ctx(), a + 528 * i + 8, k_item_vt);
        return a;
    }
    u32 part_ = 0;
};

// The four cases cover plain texts, texts with a text id, an empty list and an array that could
// not be built. The id decides whether the extra text-parts call is made for each item.
TEST_F(ItemLayoutTest, ItemArrayFromTextList) {
    struct Case {
        u32 texts;
        u16 text_id;
        bool fail;
    } cases[] = {{3, 0, false}, {3, 7, false}, {0, 0, false}, {2, 0, true}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 w = mem(200), list = mem(16), array = mem(528 * 3);
        for (u32 i = 0; i < c.texts; ++i) st<u32>(ctx(), list + 4 * i, 0x00700000 + 0x100 * i);
        st<u16>(ctx(), w + 120, c.text_id);
        st<u32>(ctx(), w + 124, 0x00880000);
        st<u32>(ctx(), w + 128, 0x0041A4D0);
        // The allocator and the array constructor answer different addresses on purpose: the items
        // must be found from the constructor's result, so using the raw block at 0x00A00000 would
        // fail the address checks below.
        on(k_alloc_array, [](GuestContext*) { return 0x00A00000u; });
        on(k_array_ctor, [&](GuestContext*) { return c.fail ? 0u : array; });
        u32 r = run(ctx(), func_00227260, w, list, 0x55u);
        SCOPED_TRACE(testing::Message() << c.texts << " id " << c.text_id);
        // The count is stored even when the array fails, so a reader of +148 must not take a
        // nonzero count as proof that items exist.
        EXPECT_EQ(ld<u16>(ctx(), w + 148), c.texts);
        ASSERT_EQ(calls_to(k_alloc_array).size(), 1u);
        // The block is 528 bytes for each item plus 16 more: three texts ask for 1600 bytes, and
        // an empty list still asks for 16.
        EXPECT_EQ(calls_to(k_alloc_array)[0].a[0], c.texts * 528 + 16);
        auto ctor = calls_to(k_array_ctor)[0];
        // The array constructor receives the item's constructor, which the next test runs
        // directly, and 0x00223D10, the same function the list's clean-up later hands to the array
        // delete. The two must stay a pair.
        EXPECT_EQ(ctor.a[1], 0x00227420u);
        EXPECT_EQ(ctor.a[2], 0x00223D10u);
        EXPECT_EQ(ctor.a[3], 528u);
        EXPECT_EQ(ctor.a[4], c.texts);
        if (c.fail) {  // no items are set up over a missing array
            EXPECT_EQ(r, 0u);
            EXPECT_TRUE(calls_to(k_text_defaults).empty());
            continue;
        }
        EXPECT_EQ(r, array);
        auto defaults = calls_to(k_text_defaults);
        auto sets = calls_to(k_text_set);
        ASSERT_EQ(defaults.size(), c.texts);
        ASSERT_EQ(sets.size(), c.texts);
        EXPECT_EQ(calls_to(k_text_parts).size(), c.text_id ? c.texts : 0u);
        for (u32 i = 0; i < c.texts; ++i) {
            EXPECT_EQ(defaults[i].a[0], array + 528 * i);
            EXPECT_EQ(defaults[i].a[3], 0x55u);
            EXPECT_EQ(sets[i].a[1], 0x00700000 + 0x100 * i);
            // Bit 0 of the word at +488 is set on each new item. The placement code reads this
            // word to choose how a row is positioned, so new items start out centred.
            EXPECT_EQ(ld<u16>(ctx(), array + 528 * i + 488) & 1, 1);
        }
        if (c.text_id) { EXPECT_EQ(calls_to(k_text_parts)[0].a[3], 7u); }
    }
}

TEST_F(ItemLayoutTest, ItemConstructorAndTextSettings) {
    u32 item = mem(528);
    // The fill makes a field that the constructor skips show up as 0xCDCDCDCD, so the zeros
    // expected below can only come from the constructor's own writes.
    memset(g_ram + item, 0xCD, 528);
    EXPECT_EQ(run(ctx(), func_00227420, item, 1u), item);
    // The item points at a smaller object inside its own last 32 bytes (496 to 528), so a copy of
    // the item's raw bytes would still point into the source item.
    EXPECT_EQ(ld<u32>(ctx(), item + 12), item + 496);
    EXPECT_EQ(ld<u32>(ctx(), item + 8), 0x004D8B50u);
    EXPECT_EQ(ld<u32>(ctx(), item + 496 + 16), 0x004D8BDCu);
    EXPECT_EQ(ld<u32>(ctx(), item + 496 + 20), 0u);
    EXPECT_EQ(ld<u32>(ctx(), item + 216), 0x004D8B80u);
    EXPECT_EQ(ld<u32>(ctx(), item + 220), 0x004D8B94u);
    EXPECT_EQ(ld<u16>(ctx(), item + 488), 0u);
    EXPECT_EQ(ld<u32>(ctx(), item + 492), 0u);

    u32 w = mem(200);
    st<u32>(ctx(), w + 124, 0x1111);
    st<u32>(ctx(), w + 128, 0x2222);
    // A zero argument does not wipe a setting: +124 keeps its earlier 0x1111, while the nonzero
    // last argument replaces 0x2222 at +128.
    run(ctx(), func_00227240, w, 0u, 0u, 0x3333u);
    EXPECT_EQ(ld<u32>(ctx(), w + 124), 0x1111u);
    EXPECT_EQ(ld<u32>(ctx(), w + 128), 0x3333u);
    EXPECT_EQ(ld<u16>(ctx(), w + 120), 0u);
}

// A row's text refresh: the row found by the index's low 16 bits (the widget's rows from +140,
// 528 bytes each), its slot +116 with the whole index, the text and the option, then its word +416
// cleared and its text set with the text and the option; the other rows untouched.
TEST_F(ItemLayoutTest, ARowsTextRefreshFindsItsRowByTheIndexsLowHalf) {
    // The last two indexes carry high bits to show the split use: 0x00010002 & 0xFFFF is 2, so the
    // row is at rows + 1056, yet the row's slot must still receive 0x00010002 unmasked. 0xFFFF0001
    // finds row 1 the same way.
    for (u32 index : {0u, 2u, 0x00010002u, 0xFFFF0001u}) {
        SCOPED_TRACE(testing::Message() << std::hex << index);
        g_calls.clear();
        const u32 w = mem(200), rows = items(3), row = rows + 528 * (index & 0xFFFF);
        st<u32>(ctx(), w + 140, rows);
        // All three rows start with the same nonzero mark, so the last check sees both that the
        // right row was cleared and that its neighbours were not.
        for (u32 i = 0; i < 3; ++i) st<u32>(ctx(), rows + 528 * i + 416, 0x77);
        u32 word_at_the_slot = 0;
        // The word has to be read while the slot call is running, since after the run it is zero
        // whichever order the steps had.
        on(k_item_slots + 116, [&](GuestContext*) {
            word_at_the_slot = ld<u32>(ctx(), row + 416);
            return 0u;
        });
        run(ctx(), func_002271B0, w, index, 0x00700100u, 5u);
        auto slot = calls_to(k_item_slots + 116), set = calls_to(k_text_set);
        ASSERT_EQ(slot.size(), 1u);
        EXPECT_EQ(slot[0].a[0], row);
        EXPECT_EQ(slot[0].a[1], index);
        EXPECT_EQ(slot[0].a[2], 0x00700100u);
        EXPECT_EQ(slot[0].a[3], 5u);
        EXPECT_EQ(word_at_the_slot, 0x77u);  // cleared after the slot
        ASSERT_EQ(set.size(), 1u);
        EXPECT_EQ(set[0].a[0], row);
        EXPECT_EQ(set[0].a[1], 0x00700100u);
        EXPECT_EQ(set[0].a[2], 5u);
        for (u32 i = 0; i < 3; ++i) EXPECT_EQ(ld<u32>(ctx(), rows + 528 * i + 416), rows + 528 * i == row ? 0u : 0x77u) << i;
    }
}

TEST_F(ItemLayoutTest, ItemCheckForwarder) {
    // Items are asked in order until one answers with a zero low byte: with {1, 0x100, 1} the
    // second answer has the low byte 0, so the third item is never asked. When the items all
    // agree, the low byte of the part's answer is the result, so 0x102 gives 2. In the last case
    // the part answers 0 and both items are asked all the same.
    struct Case {
        u32 part_result;
        std::vector<u32> checks;  // empty: no array
        u32 result, asked;
    } cases[] = {{0x102, {1, 1, 1}, 2, 3}, {0, {1, 0x100, 1}, 0, 2}, {0x1FF, {}, 0xFF, 0}, {0, {1, 1}, 0, 2}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 w = widget_with_part();
        if (!c.checks.empty()) {
            u32 a = items((u32)c.checks.size());
            st<u32>(ctx(), w + 140, a);
            st<u16>(ctx(), w + 148, (u16)c.checks.size());
            // The array address is captured by value because its block ends before the run; a
            // reference to it would dangle by the time the slot is called.
            on(k_item_slots + 132, [&, a](GuestContext* x) { return c.checks[(arg<0>(x) - a) / 528]; });
        }
        on(k_part_slots + 96, [&](GuestContext*) { return c.part_result; });
        EXPECT_EQ(run(ctx(), func_00227700, w), c.result);
        EXPECT_EQ(calls_to(k_item_slots + 132).size(), c.asked);
    }
}

// The placement runs twice over the same numbers: the positions must not depend on the busy
// answer, only the way the rows are shown or hidden.
TEST_F(ItemLayoutTest, LayoutPlacesTheColumn) {
    for (bool busy : {false, true}) {
        g_calls.clear();
        u32 w = widget_with_part();
        u32 picture = mem(64), extent = mem(16), margins = mem(16), position = mem(16);
        st<u16>(ctx(), picture + 38, 100);
        st<u32>(ctx(), part_ + 68, picture);
        st_f(ctx(), extent, 100.0f);
        st_f(ctx(), extent + 4, 100.0f);
        st_f(ctx(), margins, 4.0f);
        st_f(ctx(), margins + 4, 6.0f);
        st_f(ctx(), position, 10.0f);
        st_f(ctx(), position + 4, 20.0f);
        st_f(ctx(), position + 8, 5.0f);
        st_f(ctx(), 0x0041A4C8, 16.0f);
        st_f(ctx(), w + 132, 1.0f);
        st_f(ctx(), w + 136, 2.0f);
        u32 a = items(4);
        st<u32>(ctx(), w + 140, a);
        st<u16>(ctx(), w + 148, 4);
        // The first visible row is item 1, so item 0 gets no position and the three placed rows
        // are items 1 to 3.
        st<u16>(ctx(), w + 150, 1);
        // Each visible item carries a different flag bit, so the three expected x values come from
        // three different placement rules.
        const u16 flags[4] = {0, 1, 2, 4};
        for (u32 i = 0; i < 4; ++i) {
            u32 it = a + 528 * i;
            st_f(ctx(), it + 440, 1.0f);
            st_f(ctx(), it + 448, 2.0f);
            st_f(ctx(), it + 452, 3.0f);
            st_f(ctx(), it + 456, 40.0f);
            st_f(ctx(), it + 460, 40.0f);
            st<u16>(ctx(), it + 488, flags[i]);
            st<s32>(ctx(), it + 492, 5);
        }
        on(k_slots + 140, [&](GuestContext*) { return extent; });
        on(k_slots + 148, [&](GuestContext*) { return margins; });
        on(k_part_slots + 16, [&](GuestContext*) { return position; });
        // The float result is set apart from the integer one, and 0.5 is the level that must reach
        // the alpha call of each placed row.
        on(k_part_slots + 40, [](GuestContext* x) {
            ret_f(x, 0.5f);
            return 0u;
        });
        on(k_sub_slots + 32, [&](GuestContext*) { return busy ? 1u : 0u; });
        std::vector<std::array<f32, 4>> placed;
        // The call log keeps only the vector's guest address, so the four floats are copied here,
        // before the caller can reuse that memory for the next row.
        on(k_set_position, [&](GuestContext* x) {
            u32 v = arg<1>(x);
            placed.push_back({ld_f(x, v), ld_f(x, v + 4), ld_f(x, v + 8), ld_f(x, v + 12)});
            return 0u;
        });
        run(ctx(), func_00227950, w);
        SCOPED_TRACE(busy);
        ASSERT_EQ(calls_to(k_slots + 144).size(), 1u);  // the extent is square from the picture's +38
        ASSERT_EQ(placed.size(), 3u);
        // The first row's y is the position's 20 plus the margin's 6, and the next lies 40 lower
        // at 66. The third is at 112, so with its size of 40 it reaches past the extent's end at
        // 20 + 100 = 120.
        const f32 want[3][2] = {{38.0f, 26.0f}, {13.0f, 66.0f}, {20.0f, 112.0f}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(placed[i][0], want[i][0]) << i;
            EXPECT_FLOAT_EQ(placed[i][1], want[i][1]) << i;
            EXPECT_FLOAT_EQ(placed[i][2], 8.0f);
            EXPECT_FLOAT_EQ(placed[i][3], 1.0f);
        }
        auto flagged = calls_to(k_item_slots + 136);
        std::vector<std::pair<u32, u32>> got;
        for (const Call& c : flagged) got.push_back({(c.a[0] - a) / 528, c.a[1]});
        // When the object at the part's +64 answers 1, only the item above the window gets a
        // direct hide, and the three rows go through the widget's own slot +124. Otherwise each
        // item is told itself: 1 hides, 0 shows, and item 3 is hidden because it does not fit.
        if (busy) {
            EXPECT_EQ(got, (std::vector<std::pair<u32, u32>>{{0, 1}}));
            EXPECT_EQ(calls_to(k_slots + 124).size(), 3u);
        } else {
            EXPECT_EQ(got, (std::vector<std::pair<u32, u32>>{{0, 1}, {1, 0}, {2, 0}, {3, 1}}));
            EXPECT_TRUE(calls_to(k_slots + 124).empty());
        }
        auto alpha = calls_to(k_alpha);
        ASSERT_EQ(alpha.size(), 3u);
        // The alpha goes to the element at +192 inside the item, starting with item 1, so the
        // skipped item 0 gets none.
        EXPECT_EQ(alpha[0].a[0], a + 528 + 192);
        EXPECT_EQ(alpha[0].f12, 0.5f);
        EXPECT_EQ(calls_to(k_item_slots + 36).size(), 3u);
    }
    // A first visible row past the items (a yes/no list without its texts, its cursor scrolled to
    // the second row) hides the items there are and reads no item past the array.
    for (u16 count : {0, 1}) {
        g_calls.clear();
        u32 w = widget_with_part();
        u32 picture = mem(64), extent = mem(16), margins = mem(16), position = mem(16);
        st<u32>(ctx(), part_ + 68, picture);
        on(k_slots + 140, [&](GuestContext*) { return extent; });
        on(k_slots + 148, [&](GuestContext*) { return margins; });
        on(k_part_slots + 16, [&](GuestContext*) { return position; });
        // The array's room ends with its items: the word after them is no item's class.
        u32 a = items(count + 1);
        // A loop that ran up to the first visible row, 2, without looking at the count would take
        // this word for a class address and call through it.
        st<u32>(ctx(), a + 528 * count + 8, 0x0000000E);
        st<u32>(ctx(), w + 140, a);
        st<u16>(ctx(), w + 148, count);
        st<u16>(ctx(), w + 150, 2);
        run(ctx(), func_00227950, w);
        auto hidden = calls_to(k_item_slots + 136);
        ASSERT_EQ(hidden.size(), count) << count;
        for (const Call& c : hidden) EXPECT_EQ(c.a[0], a) << count;
        EXPECT_TRUE(calls_to(k_item_slots + 36).empty()) << count;
    }
    // Without an active part the layout is skipped.
    g_calls.clear();
    // The part pointer at +108 is still filled here, so the early exit has to come from the
    // selector 3 and not from a null pointer.
    u32 w = widget_with_part(3);
    run(ctx(), func_00227950, w);
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
}  // namespace fe_test
