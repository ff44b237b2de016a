// The text element's glyph lookup, drawing and measuring, and its icon parts.
#include "guest/root_object/root_object.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
// Checks how text codes become glyph blits, cursor movement and measured sizes. The fixture lays
// out a small font in guest memory, reached through the faked system object, fills two code tables
// and gives one text element known margins and spacing. Drawing is judged by the recorded blit
// arguments and the element's fields, measuring by the two floats it writes, and the layout
// queries by their return values.
GUEST_DECLARE_EU(func_00146540);
GUEST_DECLARE_EU(func_00147340);
GUEST_DECLARE_EU(func_00146A10);
GUEST_DECLARE_EU(func_001469E0);
}  // namespace guest

namespace {

using namespace guest;
using namespace engine_test;

const u32 k_system = 0x00700000, k_data = 0x00700100, k_font = 0x00700200, k_offsets = 0x00700300, k_glyphs = 0x00710000;

void fake_system(GuestContext* ctx, u32) { ret(ctx, k_system); }

class TextTest : public EngineTest {
protected:
    const u32 e = 0x00600000;
    void SetUp() override {
        EngineTest::SetUp();
        fake(0x00139590, fake_system, "func_00139590");
        recorder(0x00155E40);  // the glyph blit
        // The font is found by following pointers: the system object's first word, then +4 to the
        // font, whose +20 and +24 lead to the glyph offsets and the glyph data.
        st<u32>(ctx(), k_system, k_data);
        st<u32>(ctx(), k_data + 4, k_font);
        st<u32>(ctx(), k_font + 20, k_offsets);
        st<u32>(ctx(), k_font + 24, k_glyphs);
        // Glyph i: width 20 + 2i, height 30; the first table maps code 100 + i to index i.
        for (u32 i = 0; i < 8; ++i) {
            st<u32>(ctx(), k_offsets + 4 * i, 0x40 * i);
            st<u16>(ctx(), k_glyphs + 0x40 * i + 28, 8);
            st<u16>(ctx(), k_glyphs + 0x40 * i + 36, (u16)(20 + 2 * i));
            st<u16>(ctx(), k_glyphs + 0x40 * i + 38, 30);
        }
        // A table opens with its count; the entries start 4 bytes in, each a halfword code
        // followed by a halfword glyph index.
        st<u16>(ctx(), glyph_table_first, 5);
        for (u32 i = 1; i <= 5; ++i) {
            st<u16>(ctx(), glyph_table_first + 4 * i, (u16)(100 + i));
            st<s16>(ctx(), glyph_table_first + 4 * i + 2, (s16)i);
        }
        st<u16>(ctx(), glyph_table_small, 1);
        st<u16>(ctx(), glyph_table_small + 4, 200);
        st<s16>(ctx(), glyph_table_small + 6, 2);
        st_f(ctx(), 0x0041A4C8, 36.0f);
        TextElement::spacing.set(ctx(), e, -1.0f);
        TextElement::line_height.set(ctx(), e, 36.0f);
        TextElement::top_margin.set(ctx(), e, 8.0f);
        TextElement::left_margin.set(ctx(), e, 8.0f);
        TextElement::cursor_x.set(ctx(), e, 0.0f);
        TextElement::cursor_y.set(ctx(), e, 0.0f);
    }
    void put_codes(u32 at, std::vector<s16> codes) {
        for (size_t i = 0; i < codes.size(); ++i) st<s16>(ctx(), at + 2 * (u32)i, codes[i]);
    }
};

TEST_F(TextTest, GlyphsAreFoundDrawnOnTheBaselineAndAdvanceByHalfTheirWidth) {
    const u32 codes = 0x00620000;
    // 22, 0 and 7 draw nothing and do not move the cursor, so only 101, 103 and 999 reach the
    // blit.
    put_codes(codes, {101, 22, 0, 7, 103, 999, -1});
    call(ctx(), func_001467C0, 0, e, codes, 3u);
    auto blits = calls_to(0x00155E40);
    ASSERT_EQ(blits.size(), 3u);
    EXPECT_EQ(blits[0].a[1], k_glyphs + 0x40 + 24);  // the image of glyph 1
    EXPECT_EQ(blits[0].a[2], 8u);                    // x = cursor + left margin
    EXPECT_EQ(blits[0].a[3], 14u);                   // y = (0 + 8 + 36) - 30
    // 11 + (-1) after glyph 1 (width 22), then 13 - 1 after glyph 3, then glyph 0 (a missing code).
    EXPECT_EQ(TextElement::cursor_x.get(ctx(), e), 10.0f + 12.0f + 9.0f);
    // Twice the final cursor: 2 * (10 + 12 + 9) = 62.
    EXPECT_EQ(TextElement::widest.get(ctx(), e), 62.0f);
    EXPECT_EQ(TextElement::text_height.get(ctx(), e), 36.0f);
}

TEST_F(TextTest, MeasuringCountsFullWidthsAndStopsAfter512Codes) {
    const u32 codes = 0x00620000, out = 0x00630000;
    // Code 1 after 102 starts the second line. The 1 after 25 and 0 does not start a third, since
    // the height below is 72, two lines of 36. The first line measures (22 + 24) * 2 = 92, less
    // than the second's 132.
    put_codes(codes, {101, 102, 1, 103, 19, 0, 5, 25, 0, 1, -1});
    call(ctx(), func_00146540, 0, out, codes);
    // The second line is the widest: 103, then 19 and 5 measured as glyphs (index 0, width 20).
    EXPECT_EQ(ld_f(ctx(), out), (26.0f + 20.0f + 20.0f) * 2);
    EXPECT_EQ(ld_f(ctx(), out + 4), 72.0f);
    // The zeros also overwrite the -1 left by the first text, so only the limit on codes can end
    // the run.
    for (u32 i = 0; i < 600; ++i) st<s16>(ctx(), codes + 2 * i, 0);
    call(ctx(), func_00146540, 0, out, codes);
    EXPECT_EQ(ld_f(ctx(), out), 0.0f);
    g_calls.clear();
    call(ctx(), func_001467C0, 0, e, codes, 0u);  // no end code: drawing stops too
    EXPECT_TRUE(calls_to(0x00155E40).empty());
}

TEST_F(TextTest, LayoutQueries) {
    TextElement::shown_width.set(ctx(), e, 36.0f);
    TextElement::shown_height.set(ctx(), e, 44.0f);
    // The line ends at 0 + 8 + 36 = 44, exactly the shown height, and still fits; moving the
    // cursor down by 1 makes it 45, and the answer turns to 1.
    EXPECT_EQ(call(ctx(), func_001469E0, 0, e), 0u);
    TextElement::cursor_y.set(ctx(), e, 1.0f);
    EXPECT_EQ(call(ctx(), func_001469E0, 0, e), 1u);
    EXPECT_EQ(call(ctx(), func_00146A10, 0, e, 101u), 1u);  // 8 + 11 >= 18
    // Without the margin the same glyph reaches only 11, short of 18, half the shown width.
    TextElement::left_margin.set(ctx(), e, 0.0f);
    EXPECT_EQ(call(ctx(), func_00146A10, 0, e, 101u), 0u);
}

}  // namespace
