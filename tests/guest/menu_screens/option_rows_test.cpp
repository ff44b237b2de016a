// The button-configuration screen's pieces: image element set-up, option rows (choice steps,
// layout, per-frame update, release), the pad picture and the title panel.
#include "tests/guest/menu_screens/config_screen_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_002C7EA0);
GUEST_DECLARE_EU(func_002C8370);
GUEST_DECLARE_EU(func_002C8460);
GUEST_DECLARE_EU(func_002C8600);
GUEST_DECLARE2(func_002C89F0, 0x002C89F0, 0x002CBAC0);
GUEST_DECLARE_EU(func_002C8B90);
GUEST_DECLARE_EU(func_002C8D50);
GUEST_DECLARE_EU(func_002C9490);
GUEST_DECLARE_EU(func_002C9580);
}  // namespace guest

namespace fe_test {
namespace {

using OptionRowsTest = ConfigScreenFixture;

// Writes a position as four floats, x, y, z and w 1.0, and returns its address, so the call can
// stand directly as an argument.
u32 vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, 1.0f);
    return at;
}
void expect_at(GuestContext* ctx, u32 e, f32 x, f32 y, f32 z, const char* what) {
    EXPECT_FLOAT_EQ(ld_f(ctx, e + 32), x) << what;
    EXPECT_FLOAT_EQ(ld_f(ctx, e + 36), y) << what;
    EXPECT_FLOAT_EQ(ld_f(ctx, e + 40), z) << what;
    EXPECT_FLOAT_EQ(ld_f(ctx, e + 44), 1.0f) << what;
}

TEST_F(OptionRowsTest, ImageElementTakesTheTextureSizeAndStartsTransparent) {
    // Runs once with a view and once with none, because the set-up turns the view into an address
    // inside it.
    for (u32 with_view : {1u, 0u}) {
        g_calls.clear();
        u32 e = element(0, 0, 0, 0, 0), tex = mem(64), view = with_view ? mem(16) : 0;
        st<u16>(ctx(), tex + 52, 96);
        st<u16>(ctx(), tex + 54, 32);
        run(ctx(), func_002C9580, e, tex, view);
        EXPECT_EQ(ld<u32>(ctx(), e + 160), tex);
        // The six floats from +164 are the texture's width and height, then 0, 0, then the width
        // and height again.
        const f32 want[6] = {96.0f, 32.0f, 0.0f, 0.0f, 96.0f, 32.0f};
        for (u32 i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(ld_f(ctx(), e + 164 + 4 * i), want[i]) << i;
        EXPECT_FLOAT_EQ(ld_f(ctx(), e + 204), 0.0f);
        ASSERT_EQ(calls_on(k_el_slot + 20, e), 1u);
        EXPECT_EQ(first_call(k_el_slot + 20).a[1], tex);
        EXPECT_EQ(calls_on(k_el_slot + 36, e), 1u);
        EXPECT_EQ(calls_on(0x0014E900, e), 1u);
        ASSERT_EQ(calls_to(k_el_slot + 112).size(), 1u);
        // The offset 672 is added only to a real view. A null view has to arrive as 0, since 672
        // would look like a valid pointer.
        EXPECT_EQ(first_call(k_el_slot + 112).a[1], with_view ? view + 672 : 0u);
    }
}

TEST_F(OptionRowsTest, StepMovesTheChoiceWithWrapOrStop) {
    // The window shows `visible` choices starting at `first`. From cursor 1 a step down reaches 2:
    // a window of one must move its first to 2, while a window of two starting at 1 already covers
    // 2 and stays.
    struct Case {
        s16 count, visible, cursor, first;
        bool wrap;
        s32 dir;
        s16 cursor_after, first_after;
    } cases[] = {
        {4, 1, 3, 3, true, 1, 0, 0},    // past the end with wrap: the first choice
        {4, 1, 3, 3, false, 1, 3, 3},   // without wrap it stays, silently
        {4, 1, 0, 0, true, -1, 3, 3},   // before the start with wrap: the last
        {4, 1, 0, 0, false, -1, 0, 0},  // without wrap it stays
        {4, 1, 1, 1, false, 1, 2, 2},   // the window follows the cursor down
        {4, 2, 2, 1, false, -1, 1, 1},  // and up
        {4, 2, 1, 1, false, 1, 2, 1},   // still inside a window of two
        {4, 1, 2, 2, true, 0, 2, 2},    // no direction
    };
    for (const Case& c : cases) {
        g_calls.clear();
        u32 r = row(mem(144), c.count, c.wrap, false, false);
        st<s16>(ctx(), r + 2, c.visible);
        st<s16>(ctx(), r + 4, c.cursor);
        st<s16>(ctx(), r + 6, c.first);
        // Direction -1 goes into the register as 0xFFFFFFFF, so the step has to read it as signed.
        run(ctx(), func_002C89F0, r, (u32)c.dir);
        EXPECT_EQ(ld<s16>(ctx(), r + 4), c.cursor_after) << c.cursor << " " << c.dir;
        EXPECT_EQ(ld<s16>(ctx(), r + 6), c.first_after) << c.cursor << " " << c.dir;
        // Only a changed cursor may set the label's text and play the sound. The blocked steps and
        // direction 0 expect neither call.
        bool moved = c.cursor_after != c.cursor;
        auto texts = calls_to(k_label_text);
        ASSERT_EQ(texts.size(), moved ? 1u : 0u) << c.cursor << " " << c.dir;
        ASSERT_EQ(calls_to(k_sound).size(), moved ? 1u : 0u);
        if (!moved) continue;
        EXPECT_EQ(texts[0].a[0], ld<u32>(ctx(), r + 28));
        // The row's text ids run from 100 in choice order, so a step from choice 1 to choice 2
        // must show text 102.
        EXPECT_EQ(texts[0].a[1], 100u + (u32)c.cursor_after);
        EXPECT_EQ(texts[0].a[2], 1u);
        EXPECT_EQ(calls_on(k_label_show, ld<u32>(ctx(), r + 28)), 1u);
        auto s = first_call(k_sound);
        EXPECT_EQ(s.a[0], 0x00777000u);
        EXPECT_EQ(s.a[1], 1u);
        EXPECT_EQ(s.a[2], 127u);
        EXPECT_EQ(s.a[3], 64u);
    }
}

TEST_F(OptionRowsTest, LayoutCentresTheSelectionAndPlacesMarkerLabelAndArrows) {
    // With `parts` false the row has no marker and no arrows, and the layout must get past the
    // null pointers.
    for (bool parts : {true, false}) {
        g_calls.clear();
        u32 r = row(mem(144), 2, true, parts, parts);
        u32 frame = ld<u32>(ctx(), r + 12), sel = ld<u32>(ctx(), r + 20), label = ld<u32>(ctx(), r + 28);
        run(ctx(), func_002C8D50, r, vec(ctx(), mem(16), 40.0f, 60.0f, 2.0f));
        expect_at(ctx(), frame, 40.0f, 60.0f, 2.0f, "frame");
        EXPECT_EQ(calls_on(k_el_slot + 36, frame), 1u);
        // The frame's centre is (140, 72); the 180 x 20 selection sits on it, 5.0 in front.
        expect_at(ctx(), sel, 50.0f, 62.0f, 7.0f, "selection");
        // Depth grows with each layer: frame 2, selection 7, marker 12, label 27. The label is
        // expected 24 to the right of the marker with its y 15 less. Its position is that of the
        // element inside it at +16.
        if (parts) {
            u32 m = ld<u32>(ctx(), r + 16), arrows = ld<u32>(ctx(), r + 24);
            expect_at(ctx(), m, 44.0f, 64.0f, 12.0f, "marker");
            expect_at(ctx(), label + 16, 44.0f + 24.0f, 64.0f - 15.0f, 27.0f, "label");
            EXPECT_EQ(calls_on(k_el_slot + 36, label + 16), 1u);
            // The two arrows are elements 384 bytes apart, so +36 and +420 are the y of the first
            // and of the second. Their x belongs to the per-frame update, which swings them.
            EXPECT_FLOAT_EQ(ld_f(ctx(), arrows + 36), 67.0f);
            EXPECT_FLOAT_EQ(ld_f(ctx(), arrows + 420), 67.0f);
        } else {
            // The label gets no position here either. For a row without a marker the per-frame
            // update centres it.
            EXPECT_EQ(calls_to(k_place).size(), 2u);  // frame and selection only
        }
    }
}

TEST_F(OptionRowsTest, UpdateCentresTheTextAndSwingsTheArrowsOfTheActiveRow) {
    struct Case {
        bool marker, frozen, arrows, active;
        f32 elapsed, duration;
    } cases[] = {
        {false, false, true, true, 0.5f, 1.0f},
        {false, false, true, true, 1.0f, 1.0f},  // the swing repeats
        {true, false, false, false, 0.0f, 0.0f},
        {false, true, false, false, 0.0f, 0.0f},
    };
    // The update must hand this frame step to the curve, which is checked below as its float
    // argument.
    st_f(ctx(), default_draw_step, 1.5f);
    for (const Case& c : cases) {
        g_calls.clear();
        u32 r = row(mem(144), 2, true, c.marker, c.arrows);
        u32 frame = ld<u32>(ctx(), r + 12), label = ld<u32>(ctx(), r + 28), arrows = ld<u32>(ctx(), r + 24);
        st<u8>(ctx(), r + 36, c.frozen ? 1 : 0);
        st<u8>(ctx(), r + 128, c.active ? 1 : 0);
        // +64 is the swing's present offset, +96 its elapsed time and +100 its duration. The curve
        // step is a fake, so the offset stays 6.0 for the arrow checks.
        st_f(ctx(), r + 64, 6.0f);
        st_f(ctx(), r + 96, c.elapsed);
        st_f(ctx(), r + 100, c.duration);
        // The label fields that enter the centring are cleared first, so that only the three
        // values set next can shift the text.
        for (u32 off : {436u, 452u, 456u, 460u, 464u}) st_f(ctx(), label + off, 0.0f);
        st_f(ctx(), label + 436, 4.0f);
        st_f(ctx(), label + 452, 12.0f);
        st_f(ctx(), label + 464, 1.0f);
        on(k_label_width, [](GuestContext* g) {
            ret_f(g, 30.0f);
            return 0u;
        });
        run(ctx(), func_002C8B90, r);
        EXPECT_EQ(calls_on(k_label_slot + 184, label), 1u);
        // A marker row keeps the label where the layout put it, so it is not placed again but
        // still gets its slot +36 call. A frozen row gets neither.
        bool centred = !c.marker && !c.frozen;
        EXPECT_EQ(calls_on(k_place, label + 16), centred ? 1u : 0u);
        EXPECT_EQ(calls_on(k_el_slot + 36, label + 16), c.frozen ? 0u : 1u);
        // The frame is 200 x 24 at (40, 60). Half its width less the text's 30 and the label's 1
        // gives x 40 + 69 = 109, and half its height less 8 gives y 64.
        if (centred) expect_at(ctx(), label + 16, 40.0f + (100.0f - 30.0f - 1.0f), 60.0f + (12.0f - 8.0f), 12.0f, "text");
        EXPECT_EQ(calls_on(k_el_slot + 36, ld<u32>(ctx(), r + 20)), 1u);
        EXPECT_EQ(calls_to(k_curve_step).size(), c.active ? 1u : 0u);
        if (!c.active) continue;
        EXPECT_FLOAT_EQ(first_call(k_curve_step).f12, 1.5f);
        // The arrows swing apart by the same 6.0: the first stands at 40 - 6 - 12 = 22, the second
        // at 40 + 200 + 6 = 246, just beyond the frame's right edge.
        EXPECT_FLOAT_EQ(ld_f(ctx(), arrows + 32), 40.0f - 6.0f - 12.0f);
        EXPECT_FLOAT_EQ(ld_f(ctx(), arrows + 416), 40.0f + 6.0f + 200.0f);
        EXPECT_EQ(calls_on(k_el_slot + 36, arrows), 1u);
        EXPECT_EQ(calls_on(k_el_slot + 36, arrows + 384), 1u);
        // Elapsed time that has reached the duration goes back to 0, so the swing starts over: 1.0
        // of 1.0 becomes 0, while 0.5 of 1.0 stays.
        EXPECT_FLOAT_EQ(ld_f(ctx(), r + 96), c.elapsed < c.duration ? c.elapsed : 0.0f);
        (void)frame;
    }
}

TEST_F(OptionRowsTest, ConstructAndDestructReleaseThePartsAndFreeOnlyOnAPositiveFlag) {
    u32 r = mem(144);
    // The filler makes sure that the zeros checked below were written by the constructor and were
    // not there already.
    memset(g_ram + r, 0xCD, 144);
    EXPECT_EQ(run(ctx(), func_002C9490, r), r);
    // The six words from +12 to +32 hold frame, marker, selection, arrows, label and texts. They
    // must start null, because the destructor releases what they point to.
    for (u32 off = 12; off <= 32; off += 4) EXPECT_EQ(ld<u32>(ctx(), r + off), 0u) << off;
    EXPECT_EQ(ld<u8>(ctx(), r + 36), 0u);
    EXPECT_EQ(ld<u8>(ctx(), r + 128), 0u);
    EXPECT_EQ(calls_on(0x001F1A80, r + 48), 1u);

    // The flags count as signed here: 0xFFFFFFFF is -1 and must destroy without freeing, just like
    // 0.
    for (u32 flags : {0u, 0xFFFFFFFFu, 1u}) {
        g_calls.clear();
        g_freed.clear();
        // The same block is filled with new parts for each flag, which works because the row's
        // memory stays usable in the test after the destructor.
        row(r, 2, true, true, true);
        u32 frame = ld<u32>(ctx(), r + 12), marker = ld<u32>(ctx(), r + 16), sel = ld<u32>(ctx(), r + 20);
        u32 arrows = ld<u32>(ctx(), r + 24), label = ld<u32>(ctx(), r + 28), texts = ld<u32>(ctx(), r + 32);
        EXPECT_EQ(run(ctx(), func_002C7EA0, r, flags), r);
        // In the order: frame, marker, label, selection, arrows, texts, curve.
        std::vector<std::pair<u32, u32>> want = {{k_el_slot + 8, frame}, {k_el_slot + 8, marker}, {k_label_slot + 156, label},
                                                 {k_el_slot + 8, sel},   {0x001022C0, arrows},   {0x00100430, texts},
                                                 {0x001F1A30, r + 48}};
        // Exactly seven releases are allowed, and flag 1 adds one more recorded call for the block
        // itself. A part released twice would show up in the count.
        ASSERT_EQ(g_calls.size(), want.size() + (flags == 1 ? 1u : 0u));
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(g_calls[i].address, want[i].first) << i;
            EXPECT_EQ(g_calls[i].a[0], want[i].second) << i;
        }
        EXPECT_EQ(g_calls[0].a[1], 1u);
        EXPECT_EQ(g_calls[4].a[1], 0x0014E280u);
        // The curve lies inside the row's own block at +48, so it is destroyed with -1 and must
        // not be freed separately.
        EXPECT_EQ(g_calls[6].a[1], 0xFFFFFFFFu);
        // The pointers are cleared even when the block is kept, so a second destruction would find
        // nothing to release.
        for (u32 off = 12; off <= 32; off += 4) EXPECT_EQ(ld<u32>(ctx(), r + off), 0u) << off;
        EXPECT_EQ(g_freed, flags == 1 ? std::vector<u32>{r} : std::vector<u32>{}) << flags;
    }
    g_calls.clear();
    // A null row is accepted: the result is 0 and nothing is called.
    EXPECT_EQ(run(ctx(), func_002C7EA0, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(OptionRowsTest, PadPictureHighlightsSitOverTheirButtons) {
    // The panel is three pointers: the pad picture, then two arrays of four highlights each.
    u32 panel = mem(16);
    st<u32>(ctx(), panel, element(0, 0, 0, 256, 128));
    st<u32>(ctx(), panel + 4, elements(4));
    st<u32>(ctx(), panel + 8, elements(4));
    u32 at = vec(ctx(), mem(16), 100.0f, 200.0f, 3.0f);
    run(ctx(), func_002C8600, panel, at);
    expect_at(ctx(), ld<u32>(ctx(), panel), 100.0f, 200.0f, 3.0f, "pad");
    EXPECT_EQ(calls_on(k_el_slot + 36, ld<u32>(ctx(), panel)), 1u);
    const f32 off[8][2] = {{126, 63}, {143, 86}, {159, 63}, {143, 41}, {147, 17}, {144, 2}, {29, 17}, {32, 2}};
    // Highlights 0 to 3 are in the first array and 4 to 7 in the second. For k = 5 that is element
    // 1 of the second array, at 384 bytes, expected at (100 + 144, 200 + 2) and 5.0 in front of
    // the pad.
    for (u32 k = 0; k < 8; ++k)
        expect_at(ctx(), ld<u32>(ctx(), panel + (k < 4 ? 4 : 8)) + 384 * (k & 3), 100.0f + off[k][0], 200.0f + off[k][1], 8.0f,
                  "highlight");
}

TEST_F(OptionRowsTest, TitlePanelCentresItsTitleAndItsCaption) {
    u32 tex = mem(64);
    st<u16>(ctx(), tex + 52, 128);
    st<u16>(ctx(), tex + 54, 48);
    u32 title = 0, label = 0;
    fake({0x0014E400, 0x00143280, 0x00144D20, 0x00145EF0});
    // The panel allocates its parts itself, so the fake constructors record the addresses they are
    // given for the checks below.
    on(0x0014E400, [&](GuestContext* g) {
        title = arg<0>(g);
        // The element starts with size 0 at y 10 and depth 4, so the 128 x 48 used later can only
        // come from the texture.
        init_element(title, 0, 10.0f, 4.0f, 0, 0);
        return title;
    });
    on(0x00143280, [&](GuestContext* g) {
        label = arg<0>(g);
        // The label's own class table is at +768. The element inside it begins at +16 and keeps
        // its table at its +8, hence +24.
        st<u32>(g, label + 768, k_label_vt);
        st<u32>(g, label + 24, k_el_vt);
        return label;
    });
    u32 panel = mem(8), view = mem(16), text = 0x00123450;
    run(ctx(), func_002C8460, panel, view, text, tex);
    ASSERT_EQ(ld<u32>(ctx(), panel), title);
    ASSERT_EQ(ld<u32>(ctx(), panel + 4), label);
    EXPECT_EQ(first_call(0x0014E400).a[1], 1u);
    EXPECT_EQ(first_call(0x00143280).a[1], 1u);
    // (512 - 128) / 2 = 192 is the x that centres a 128 wide title across 512.
    EXPECT_FLOAT_EQ(ld_f(ctx(), title + 32), 192.0f);
    auto init = calls_to(0x00144D20);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].a[3], text);
    EXPECT_EQ(first_call(0x00145EF0).a[0], label + 16);
    EXPECT_EQ(first_call(0x00145EF0).a[1], 5u);
    ASSERT_EQ(calls_to(k_label_slot + 172).size(), 1u);
    EXPECT_EQ(first_call(k_label_slot + 172).a[1], view + 672);
    EXPECT_FLOAT_EQ(ld_f(ctx(), title + 204), 0.0f);
    // +220 is +204 of the element inside the label, the same field that is 0 in the title.
    EXPECT_FLOAT_EQ(ld_f(ctx(), label + 220), 0.0f);

    g_calls.clear();
    // With these label fields at 0, the caption's place depends only on the title and on the width
    // answered below.
    for (u32 off : {436u, 452u, 456u, 460u, 464u}) st_f(ctx(), label + off, 0.0f);
    on(k_label_width, [](GuestContext* g) {
        ret_f(g, 20.0f);
        return 0u;
    });
    run(ctx(), func_002C8370, panel);
    // 128 x 48 title at (192, 10): the caption 40 wide, centred, 10.0 in front.
    expect_at(ctx(), label + 16, 192.0f + 64.0f - 20.0f, 10.0f + 24.0f, 14.0f, "caption");
    EXPECT_EQ(calls_on(k_label_slot + 184, label), 1u);
}

}  // namespace
}  // namespace fe_test
