// The multiple-choice selector on fake text items and label: build, wrap-around steps, value
// display centring, the once-a-frame refresh of the shown item, fade, label focus and release.
#include "guest/menu_screens/arrow_selector.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE2(func_002CCD20, 0x002CCD20, 0x002CFFA0);
GUEST_DECLARE2(func_002CC350, 0x002CC350, 0x002CF5D0);
GUEST_DECLARE2(func_002CC0D0, 0x002CC0D0, 0x002CF350);
GUEST_DECLARE2(func_002CC960, 0x002CC960, 0x002CFBE0);
GUEST_DECLARE2(func_002CCAB0, 0x002CCAB0, 0x002CFD30);
GUEST_DECLARE2(func_002CCB80, 0x002CCB80, 0x002CFE00);
GUEST_DECLARE2(func_002CCCA0, 0x002CCCA0, 0x002CFF20);
GUEST_DECLARE_EU(func_002CD920);
}  // namespace guest

namespace fe_test {
namespace {

// As in a real object, calls go through a table in guest memory to a code address, here base +
// slot. Separate ranges let a test count calls on text items, their inner elements, the label, the
// sprites and their roots independently.
constexpr u32 k_item_vt = 0x000B0000, k_elem_vt = 0x000B1000, k_label_vt = 0x000B2000, k_sprite_vt = 0x000B3000,
              k_root_vt = 0x000B4000;
constexpr u32 k_item_table = 0x000B5000, k_elem_table = 0x000B5200, k_label_table = 0x000B5400,
              k_sprite_table = 0x000B5600, k_root_table = 0x000B5800;
constexpr u32 k_half = 0x00144A50, k_alpha = 0x00162CD0, k_text_no = 0x00144A60;

// The fixture keeps a small model of text width behind the fakes: the text number given to an item
// decides the half width it later reports. Tests can then work out layout numbers by hand, while
// built() runs the constructor and the init in the order the selector needs.
class ListSelectorTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x00100530, 0x00102580, 0x001022C0, 0x001023D0, 0x0014E7A0, 0x0014E900, 0x0014E770, k_alpha,
              0x001F1AB0, 0x001B5FF0, 0x00139590, 0x00144D20, k_text_no, 0x00143100, k_half, 0x002265B0,
              0x00224180, 0x002284F0, 0x00157630, 0x001569F0, 0x00156AD0, 0x001575C0});
        table(k_item_table, k_item_vt);
        table(k_elem_table, k_elem_vt);
        table(k_label_table, k_label_vt);
        table(k_sprite_table, k_sprite_vt);
        table(k_root_table, k_root_vt);
        table(0x004DC580, 0x000B6000);  // the list selector's own table (value display at +44)
        on(0x00100530, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        on(0x00102580, [this](GuestContext* c) {
            u32 first = arg<0>(c) + 16, size = arg<3>(c), count = arg<4>(c);
            for (u32 i = 0; i < count; ++i) {
                u32 o = first + size * i;
                // Elements of 848 bytes are text items, with their own table at 768 and that of
                // the inner element at 24. Other sizes are treated as sprites, which also need a
                // root with a table.
                if (size == 848) {
                    st<u32>(c, o + 768, k_item_table);
                    st<u32>(c, o + 24, k_elem_table);
                } else {
                    u32 root = mem(32);
                    st<u32>(c, o + 8, k_sprite_table);
                    st<u32>(c, o + 12, root);
                    st<u32>(c, root + 16, k_root_table);
                }
            }
            return first;
        });
        // Half widths 10, 30, 20 by the text number the item was given.
        on(k_text_no, [](GuestContext* c) { return st<u32>(c, arg<0>(c) + 600, arg<1>(c)), 0u; });
        // The half width comes back in float register 0, and the 0 after the comma is merely the
        // integer result. Text 7 gives 10, text 8 gives 30 and text 9 gives 20.
        on(k_half, [](GuestContext* c) {
            u32 n = ld<u32>(c, arg<0>(c) + 600);
            return c->fpr[0] = n == 7 ? 10.0f : n == 8 ? 30.0f : 20.0f, 0u;
        });
        on(0x002265B0, [](GuestContext* c) { return arg<0>(c); });
        on(0x002284F0, [](GuestContext* c) { return st<u32>(c, arg<0>(c) + 56, k_label_table), 0u; });
    }
    // Construct first, then init: the init fills fields that the constructor has cleared. The 2
    // passed as the selector's number also picks the widget's record of 528 bytes, whose float at
    // 36 is set to 88 for the tests to find again.
    u32 built(bool label, u8 centring = 1) {
        u32 s = mem(240);
        EXPECT_EQ(run(ctx(), func_002CCD20, s), s);  // the selector, as at entry
        u32 texts = mem(16), widget = mem(256), items = mem(528 * 4), wa = mem(4), ha = mem(4), pa = mem(4), pics = mem(256);
        st<s32>(ctx(), texts, 7);
        st<s32>(ctx(), texts + 4, 8);
        st<s32>(ctx(), texts + 8, 9);
        // The -1 ends the list, so the three numbers before it make three items.
        st<s32>(ctx(), texts + 12, -1);
        st<u32>(ctx(), widget + 140, items);
        st_f(ctx(), items + 528 * 2 + 36, 88.0f);
        st<u32>(ctx(), wa, widget);
        st<u32>(ctx(), pa, pics);
        // Eight arguments are passed by run itself; the ninth has to be on the guest stack before
        // the call.
        u32 sp = (u32)h.ctx.gpr[SP].lo;
        st<u32>(ctx(), sp, 1);  // arrows enabled, the ninth argument
        run(ctx(), func_002CC350, s, 2u, texts, wa, ha, pa, label ? 1u : 0u, (u32)centring);
        return s;
    }
    // Items lie 848 bytes apart in one array, so item(s, 3) is the address just past the last of
    // three.
    u32 item(u32 s, u32 i) { return ld<u32>(ctx(), s + 224) + 848 * i; }
};

TEST_F(ListSelectorTest, BuildMakesOneItemPerTextAndWraps) {
    u32 s = built(false);
    EXPECT_EQ(ld<u32>(ctx(), s + 208), 0x004DC580u);
    EXPECT_EQ(ld<u32>(ctx(), s + 232), 3u);
    u32 r = ld<u32>(ctx(), s + 32);
    // The range counts from 0, so three texts give a maximum of 2.
    EXPECT_EQ(SelectorRange::maximum.get(ctx(), r), 2.0f);
    EXPECT_EQ(SelectorRange::wrap.get(ctx(), r), 1u);
    EXPECT_EQ(ld_f(ctx(), s + 12), 68.0f);  // the widest: 30 x 2 + 8
    auto setups = calls_to(0x00144D20);
    ASSERT_EQ(setups.size(), 3u);
    EXPECT_EQ(ld_f(ctx(), setups[0].a[1] + 4), 88.0f);
    EXPECT_EQ(ld_f(ctx(), setups[0].a[1] + 8), 4000.0f);
    EXPECT_EQ(calls_to(k_text_no).at(1).a[1], 8u);
    EXPECT_EQ(calls_to(k_item_vt + 176).size(), 3u);
    // With no label asked for, the label's constructor must not have been called.
    EXPECT_TRUE(calls_to(0x002265B0).empty());
    // Stepping right from the last text shows the first.
    SelectorRange::value.set(ctx(), r, 2.0f);
    st_f(ctx(), 0x00523A10, 1.0f);
    run(ctx(), func_002CD920, s);
    EXPECT_EQ(SelectorRange::value.get(ctx(), r), 0.0f);
}

TEST_F(ListSelectorTest, ValueDisplayCentresByOwnWidthOrByTheWidest) {
    struct Case {
        u8 centring;
        // With centring on, the shown text's own width counts: 2 x 10 gives x 187 and 2 x 30 gives
        // 167. With it off, the stored 68 is used whichever text is shown, giving 163 both times.
        f32 value, x;
    } cases[] = {{1, 0.0f, 200.0f - (20.0f + 6.0f) / 2}, {1, 1.0f, 200.0f - (60.0f + 6.0f) / 2},
                 {0, 0.0f, 200.0f - (6.0f + 68.0f) / 2}, {0, 2.0f, 200.0f - (6.0f + 68.0f) / 2}};
    for (const Case& k : cases) {
        u32 s = built(false, k.centring);
        ArrowSelector::centre.set(ctx(), s, 200.0f);
        for (u32 i = 0; i < 3; ++i) {
            // Every item gets the same two values, so the width of the text and the centring flag
            // are what make the expected x differ between cases.
            st_f(ctx(), item(s, i) + 464, 1.0f);
            st_f(ctx(), item(s, i) + 468, 2.0f);
        }
        SelectorRange::value.set(ctx(), ld<u32>(ctx(), s + 32), k.value);
        // The build already calls slot 176 on each item, so the log is emptied to count only the
        // calls that the value display makes.
        g_calls.clear();
        run(ctx(), func_002CC960, s);
        u32 shown = item(s, (u32)k.value);
        EXPECT_EQ(calls_to(k_item_vt + 176).size(), 3u);
        ASSERT_EQ(calls_to(k_item_vt + 172).size(), 1u);
        EXPECT_EQ(calls_to(k_item_vt + 172)[0].a[0], shown);
        EXPECT_FLOAT_EQ(ld_f(ctx(), shown + 48), k.x) << (int)k.centring << " " << k.value;
    }
}

TEST_F(ListSelectorTest, UpdateRefreshesTheShownItemOnceAndFadesUpToOne) {
    u32 s = built(false);
    SelectorRange::value.set(ctx(), ld<u32>(ctx(), s + 32), 1.0f);
    // Both ends of the range are tried: 0 and 2 must leave the items' alpha alone, while 0.5 and
    // exactly 1 must set it on all three.
    for (f32 fade : {0.0f, 1.0f, 0.5f, 2.0f}) {
        g_calls.clear();
        // The fade travels in a float register, apart from the integer arguments of run, and is
        // set again before every call.
        ctx()->fpr[12] = fade;
        run(ctx(), func_002CC0D0, s, 2u, 0u);
        auto refresh = calls_to(k_item_vt + 184);
        ASSERT_EQ(refresh.size(), 1u);
        EXPECT_EQ(refresh[0].a[0], item(s, 1));
        u32 item_fades = 0;
        for (const Call& c : calls_to(k_alpha))
            if (c.a[0] >= item(s, 0) && c.a[0] < item(s, 3)) ++item_fades;
        EXPECT_EQ(item_fades, fade > 0 && fade <= 1 ? 3u : 0u) << fade;
    }
}

// The Japanese list selector: its constructor over the Japanese layout and tables, its release
// with the Japanese destructors, and its build, whose arrows' curve start has no Japanese record.
TEST_F(ListSelectorTest, TheJapaneseListKeepsItsLayoutAndTables) {
    fake({0x0014E9B0, 0x0014EB10, 0x001638D0});  // the arrows' Japanese depth, blending and alpha
    select(1);
    u32 s = mem(240);
    // The fill makes untouched bytes recognisable: a 0 or 1 found afterwards must have been
    // written by the constructor, while 0xCD shows a field it left alone.
    memset(g_ram + s, 0xCD, 240);
    EXPECT_EQ(run(ctx(), func_002CCD20, s), s);
    EXPECT_EQ(ld<u32>(ctx(), s + 208), 0x004E2F50u);
    EXPECT_EQ(ld<u32>(ctx(), s + 20), 0xCDCDCDCDu);  // the picture width is the init's to set
    // In this layout the arrows and the range are at 32 and 36, four bytes further on than the
    // European 28 and 32.
    for (u32 at : {24u, 28u, 32u, 36u, 224u, 228u, 232u}) EXPECT_EQ(ld<u32>(ctx(), s + at), 0u) << at;
    EXPECT_EQ(ld<u8>(ctx(), s + 236), 1u);
    Call curves = calls_to(0x001023D0).at(0);
    EXPECT_EQ(curves.a[0], s + 48);
    EXPECT_EQ(curves.a[1], 0x001F38C0u);
    EXPECT_EQ(curves.a[2], 0x001F3870u);

    // These blocks are put in by hand to test the release without a build. The label pointer at
    // 228 stays 0, so the release must also cope with a selector that has no label.
    u32 range = mem(16), arrows = mem(784), items = mem(848);
    st<u32>(ctx(), s + 36, range);
    st<u32>(ctx(), s + 32, arrows);
    st<u32>(ctx(), s + 224, items);
    g_calls.clear();
    g_freed.clear();
    run(ctx(), func_002CCCA0, s);
    // The range is a plain block and is freed directly, whereas the arrows and items are arrays
    // that go through the array delete with a destructor each.
    EXPECT_EQ(g_freed, std::vector<u32>{range});
    auto dels = calls_to(0x001022C0);
    ASSERT_EQ(dels.size(), 2u);
    EXPECT_EQ(dels[0].a[0], arrows);
    EXPECT_EQ(dels[0].a[1], 0x0014E490u);
    EXPECT_EQ(dels[1].a[0], items);
    EXPECT_EQ(dels[1].a[1], 0x00143310u);
    // The pointers are cleared after the release, so the selector keeps no address of freed
    // memory.
    for (u32 at : {32u, 36u, 224u, 228u}) EXPECT_EQ(ld<u32>(ctx(), s + at), 0u) << at;

    // The released selector is constructed again before the init, as a new one would be.
    run(ctx(), func_002CCD20, s);
    u32 texts = mem(8), widget = mem(256), wa = mem(4), pa = mem(4);
    st<s32>(ctx(), texts, 7);
    st<s32>(ctx(), texts + 4, -1);
    st<u32>(ctx(), wa, widget);
    st<u32>(ctx(), pa, mem(256));
    EXPECT_DEATH(run(ctx(), func_002CC350, s, 2u, texts, wa, mem(4), pa, 0u, 1u),
                 "call to func_002CD640, which is not built for the Japanese release");
}

TEST_F(ListSelectorTest, TheLabelFollowsTheFocusAndGoesWithTheRelease) {
    u32 s = built(true);
    u32 label = ld<u32>(ctx(), s + 228);
    ASSERT_NE(label, 0u);
    EXPECT_EQ(ld<u32>(ctx(), label + 72), 0x004D8AE0u);
    Call text = calls_to(0x00224180).at(0);
    EXPECT_EQ(text.a[0], label);
    EXPECT_EQ(ld<u32>(ctx(), text.a[1] + 4), 0u);
    EXPECT_EQ(text.a[2], 1u);
    EXPECT_EQ(text.a[5], 1u);
    EXPECT_EQ(calls_to(k_label_vt + 116).size(), 1u);  // hidden after the build
    EXPECT_EQ(calls_to(k_label_vt + 128).size(), 1u);
    struct Step {
        u32 key;
        // The second argument of the update is compared with the selector's own number, 2. Moving
        // to 5 hides the label once, coming back shows it once, and a repeated 2 does nothing, so
        // the label is called only when the focus changes.
        size_t shows, hides;
    } steps[] = {{2, 0, 0}, {5, 0, 1}, {2, 1, 0}, {2, 0, 0}};  // init leaves the selector marked focused
    for (const Step& k : steps) {
        g_calls.clear();
        ctx()->fpr[12] = 1.0f;
        run(ctx(), func_002CC0D0, s, k.key, 0u);
        EXPECT_EQ(calls_to(k_label_vt + 112).size(), k.shows) << k.key;
        EXPECT_EQ(calls_to(k_label_vt + 116).size(), k.hides) << k.key;
        // This slot is called on every update, whether or not the focus changed.
        EXPECT_EQ(calls_to(k_label_vt + 152).size(), 1u);
    }
    g_calls.clear();
    // The value is nonzero as a whole word, so the test fails if the result is judged by more than
    // its low byte. The arrows and label answer 1, which leaves the items as the sole reason for
    // the 0.
    on(k_elem_vt + 132, [](GuestContext*) { return 0x100u; });  // low byte 0: not ready
    on(k_root_vt + 24, [](GuestContext*) { return 1u; });
    on(k_label_vt + 120, [](GuestContext*) { return 1u; });
    EXPECT_EQ(run(ctx(), func_002CCB80, s), 0u);
    EXPECT_EQ(calls_to(k_elem_vt + 132).size(), 1u);
    EXPECT_EQ(calls_to(k_root_vt + 24).size(), 2u);  // the arrows are asked all the same
    on(k_elem_vt + 132, [](GuestContext*) { return 1u; });
    // Once the items answer 1 as well, nothing is left to wait for and the result becomes 1.
    EXPECT_EQ(run(ctx(), func_002CCB80, s), 1u);
    g_calls.clear();
    run(ctx(), func_002CCAB0, s);
    EXPECT_EQ(calls_to(k_item_vt + 176).size(), 3u);
    EXPECT_EQ(calls_to(k_label_vt + 116).size(), 1u);
    g_calls.clear();
    run(ctx(), func_002CCCA0, s);
    // The two array deletes are for the arrows and the items, in that order, and the second
    // carries the text item's European destructor. The label is a single object and goes through
    // its own slot 44 instead.
    EXPECT_EQ(calls_to(0x001022C0).size(), 2u);
    EXPECT_EQ(calls_to(0x001022C0).at(1).a[1], 0x00143130u);
    EXPECT_EQ(calls_to(k_label_vt + 44).at(0).a[1], 1u);
    for (u32 at : {28u, 32u, 224u, 228u}) EXPECT_EQ(ld<u32>(ctx(), s + at), 0u);
}

}  // namespace
}  // namespace fe_test
