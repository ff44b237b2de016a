// The text window: number text, message selection, the typing loop and the text codes.
#include <cstdio>

#include "guest/root_object/root_object.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_00143530);
GUEST_DECLARE2(func_00143BF0, 0x00143BF0, 0x00143DD0);
GUEST_DECLARE_EU(func_00144AD0);
GUEST_DECLARE_EU(func_00143470);
GUEST_DECLARE_EU(func_00145100);
GUEST_DECLARE_EU(func_001430F0);
GUEST_DECLARE2(func_00144A60, 0x00144A60, 0x00144C60);
}  // namespace guest

namespace {

using namespace guest;
using namespace engine_test;

class NumberTest : public EngineTest {
protected:
    const u32 b = 0x00600000;
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 d = 0; d < 10; ++d) st<u16>(ctx(), 0x00418A20 + 2 * d, (u16)(0x30 + d));
        st<u16>(ctx(), 0x00418A34, '-');
        st<u16>(ctx(), 0x00418A36, '_');
    }
    std::string text() {
        std::string s;
        u32 p = b;
        for (; ld<u16>(ctx(), p) != 0; p += 2) s += (char)ld<u16>(ctx(), p);
        EXPECT_EQ(ld<u16>(ctx(), p + 2), 0xFFFFu);
        return s;
    }
};

TEST_F(NumberTest, DigitsFillGlyphsSignsAndWidths) {
    struct Case {
        s32 value, width;
        u32 mode;
        const char* want;
        u32 n;
    };
    const Case cases[] = {{0, -1, 0, "0", 1},     {0, -1, 2, "", 0},          {42, 5, 0, "00042", 5}, {42, 5, 1, "___42", 5},
                          {0, 3, 1, "__0", 3},    {-5, -1, 1, "-5", 1},       {-5, 3, 1, "__-5", 3},  {1234567, 12, 0, "0001234567", 10},
                          {2147483647, -1, 0, "2147483647", 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(call(ctx(), func_00142EB0, 0, b, c.value, c.width, c.mode), c.n) << c.value;
        EXPECT_EQ(text(), c.want) << c.value << " " << c.width << " " << c.mode;
    }
}

// A window with a cursor, a table of messages, and recorders for its own virtual slots.
class WindowTest : public EngineTest {
protected:
    const u32 w = 0x00600000, cursor = 0x00610000, table = 0x00620000, vt = 0x00630000;
    void SetUp() override {
        EngineTest::SetUp();
        fake(0x00630094, [](GuestContext* c, u32) { record(c, 0x00630094); }, "line break");
        fake(0x006300B4, func_00144AD0, "select");
        fake(0x00630098, func_00143BF0, "codes");
        st<u32>(ctx(), vt + 148, 0x00630094);
        st<u32>(ctx(), vt + 180, 0x006300B4);
        st<u32>(ctx(), vt + 152, 0x00630098);
        TextWindow::vtable.set(ctx(), w, vt);
        TextWindow::cursor.set(ctx(), w, cursor);
        TextWindow::table.set(ctx(), w, table);
        TextWindow::depth.set(ctx(), w, 0);
    }
    void put_table(std::vector<u16> entries) {
        for (size_t i = 0; i < entries.size(); ++i) st<u16>(ctx(), table + 2 * (u32)i, entries[i]);
    }
    void point_at(std::vector<s16> text) {
        const u32 at = 0x00640000;
        for (size_t i = 0; i < text.size(); ++i) st<s16>(ctx(), at + 2 * (u32)i, text[i]);
        st<u32>(ctx(), cursor, at);
        st<s16>(ctx(), cursor + 4, 0);
    }
    s16 index() { return ld<s16>(ctx(), cursor + 4); }
    void code(s16 c) { call(ctx(), func_00143BF0, 0, w, (u32)(s32)c); }
};

TEST_F(WindowTest, MessagesAreFoundThroughTheTable) {
    put_table({9, 3, 5, 0xAAAA, 0xBBBB, 0xCCCC});
    call(ctx(), func_00144AD0, 0, w, 0u);
    EXPECT_EQ(ld<u32>(ctx(), cursor), table + 6);
    call(ctx(), func_00144AD0, 0, w, 1u);
    EXPECT_EQ(ld<u32>(ctx(), cursor), table + 10);
    EXPECT_EQ(index(), 0);
}

TEST_F(WindowTest, CursorWaitAndRegisterCodes) {
    point_at({0, 19, 7, 40, 99});
    st<s16>(ctx(), cursor + 4, 1);
    code(19);
    EXPECT_EQ(ld_f(ctx(), w + 432), 40.0f);
    EXPECT_EQ(index(), 4);

    point_at({0, 3, 7, 30});
    st<s16>(ctx(), cursor + 4, 1);
    st_f(ctx(), w + 432, 12.0f);
    code(3);
    EXPECT_EQ(TextWindow::wait.get(ctx(), w), 30.0f);
    EXPECT_EQ(TextWindow::state.get(ctx(), w), 200u);
    EXPECT_EQ(TextWindow::widest_x.get(ctx(), w), 12.0f);

    point_at({0, 26, 0, 9, 5});
    st<s16>(ctx(), cursor + 4, 1);
    code(26);  // register 9 does not exist: ignored
    EXPECT_EQ(index(), 5);

    // Nesting deeper than the stack is refused; a return at depth 1 resumes the outer text.
    TextWindow::depth.set(ctx(), w, 10);
    point_at({0, 5, 1});
    st<s16>(ctx(), cursor + 4, 1);
    code(5);
    EXPECT_EQ(TextWindow::depth.get(ctx(), w), 10);
    EXPECT_EQ(index(), 3);
    TextWindow::depth.set(ctx(), w, 1);
    st<u32>(ctx(), w + 544, 0x00650000);
    st<s16>(ctx(), w + 584, 7);
    code(-1);
    EXPECT_EQ(ld<u32>(ctx(), cursor), 0x00650000u);
    EXPECT_EQ(index(), 7);
    code(-1);  // at depth 0: the end of the message
    EXPECT_EQ(ld<u8>(ctx(), w + 504) & 1, 1);
    EXPECT_EQ(TextWindow::state.get(ctx(), w), 50u);
}

TEST_F(WindowTest, SelectorListsChooseTheirMessage) {
    put_table({0, 10, 11, 12});
    point_at({0, 29, 3, 0, 1, 2, 77});
    st<s16>(ctx(), cursor + 4, 1);
    TextWindow::selector.set(ctx(), w, 1);
    code(29);
    EXPECT_EQ(ld<u32>(ctx(), cursor), table + 2 * 11);
    EXPECT_EQ(TextWindow::depth.get(ctx(), w), 1);
    EXPECT_EQ(ld<s16>(ctx(), w + 584), 6);  // returns after the list
}

// The Japanese handler (0x143DD0) measures a ruby run through the Japanese program's GlyphSource
// class table, 0x4CF450 (the European one is 0x4C8B50): its glyph setter and width are reached
// there. The width's sum then goes through the text element's width rule, which the Japanese
// program has no record of: the run ends there.
TEST_F(WindowTest, TheJapaneseRubyRunMeasuresThroughTheJapaneseGlyphSource) {
    g_release_index = 1;
    const u32 jp_source = 0x004CF450, glyph = 0x00D00000, width = 0x00D00010;
    fake(glyph, [](GuestContext*, u32) { fprintf(stderr, "the Japanese glyph setter\n"); }, "glyph");
    fake(width, [](GuestContext* c, u32) { ret_f(c, 6.0f); }, "width");
    st<u32>(ctx(), jp_source + 16, glyph);
    st<u32>(ctx(), jp_source + 20, width);
    TextWindow::ruby_block.set(ctx(), w, 0x00660000);
    point_at({0, 27, 1, 0x41, 1, 0x42});
    st<s16>(ctx(), cursor + 4, 1);
    EXPECT_EXIT(code(27), ::testing::ExitedWithCode(1),
                "the Japanese glyph setter.*call to func_00146BE0, which is not built for the Japanese release");
}

TEST_F(WindowTest, TheStateMachineWaitsAndTypesToTheEnd) {
    st_f(ctx(), 0x00523A10, 2.0f);
    TextWindow::wait.set(ctx(), w, 1.0f);
    TextWindow::state.set(ctx(), w, 201);
    point_at({-1});
    TextWindow::owner_hide.set(ctx(), w, 1);
    call(ctx(), func_00143530, 0, w);
    EXPECT_EQ(TextWindow::state.get(ctx(), w), 6000u);
    call(ctx(), func_00143530, 0, w);
    EXPECT_EQ(TextWindow::state.get(ctx(), w), 50u);
    EXPECT_EQ(TextWindow::own_hide.get(ctx(), w), 0);
    TextWindow::state.set(ctx(), w, 0);
    call(ctx(), func_00143530, 0, w);
    EXPECT_EQ(TextWindow::state.get(ctx(), w), 50u);
}

// The start that places the canvas image first: it writes the state word alone (5500; the words
// beside it kept), and the window's next step places the image at the cursor through its text
// element's slot +120, (x + left margin) x 2 and line height + (y + top margin), puts the cursor at
// the origin and types the message, here an empty one, back to rest.
f32 g_placed[2];
int g_placements;
void place_canvas(GuestContext* c, u32) {
    g_placed[0] = c->fpr[12];
    g_placed[1] = c->fpr[13];
    ++g_placements;
}

TEST_F(WindowTest, TheCanvasStartPlacesTheImageAtTheCursorThenTypes) {
    const u32 element_table = 0x00650000, place = 0x00650200;
    fake(place, place_canvas, "place the canvas image");
    st<u32>(ctx(), element_table + 120, place);
    st<u32>(ctx(), w + TextWindow::element + 8, element_table);
    g_placements = 0;
    TextWindow::state.set(ctx(), w, 50);
    st<u16>(ctx(), w + 602, 0xBEEF);
    TextWindow::substate.set(ctx(), w, 0x1234);
    st_f(ctx(), w + 432, 10.0f);  // the cursor
    st_f(ctx(), w + 436, 4.0f);
    st_f(ctx(), w + 464, 3.0f);  // the left and top margins
    st_f(ctx(), w + 456, 2.0f);
    st_f(ctx(), w + 452, 36.0f);  // the line height
    point_at({-1});
    TextWindow::owner_hide.set(ctx(), w, 1);  // its owner shows the text
    call(ctx(), func_001430F0, 0, w);
    EXPECT_EQ(TextWindow::state.get(ctx(), w), 5500u);
    EXPECT_EQ(ld<u16>(ctx(), w + 602), 0xBEEFu);
    EXPECT_EQ(TextWindow::substate.get(ctx(), w), 0x1234u);
    EXPECT_EQ(g_placements, 0);
    call(ctx(), func_00143530, 0, w);
    ASSERT_EQ(g_placements, 1);
    EXPECT_EQ(g_placed[0], 26.0f);
    EXPECT_EQ(g_placed[1], 42.0f);
    EXPECT_EQ(ld_f(ctx(), w + 432), 0.0f);
    EXPECT_EQ(ld_f(ctx(), w + 436), 0.0f);
    EXPECT_EQ(TextWindow::state.get(ctx(), w), 50u);
    call(ctx(), func_00143530, 0, w);
    EXPECT_EQ(g_placements, 1);  // at rest: placed once
}

// The end clear's rectangle, as the text element's slot +124 receives it.
int g_clears;
s32 g_cleared[4];
void end_clear(GuestContext* c, u32) {
    ++g_clears;
    for (int k = 0; k < 4; ++k) g_cleared[k] = (s32)c->gpr[5 + k].lo;  // $a1-$a3, $t0
}

class WindowEndTest : public WindowTest {
protected:
    const u32 element_table = 0x00650000;
    void SetUp() override {
        WindowTest::SetUp();
        fake(0x00650300, end_clear, "the end clear");
        fake(0x00650400, [](GuestContext*, u32) {}, "the canvas clear");
        st<u32>(ctx(), element_table + 124, 0x00650300);
        st<u32>(ctx(), element_table + 116, 0x00650400);
        st<u32>(ctx(), w + TextWindow::element + 8, element_table);
        TextWindow::owner_hide.set(ctx(), w, 1);  // its owner shows the text
        g_clears = 0;
    }
    // A message under way: the cursor at (30, 12) right of a margin of 2, the widest line 10 so
    // far, the canvas 200 x 80, the clear after the text asked for, the ended flag clear.
    void under_way() {
        st_f(ctx(), w + 432, 30.0f);
        st_f(ctx(), w + 436, 12.0f);
        st_f(ctx(), w + 464, 2.0f);
        st<s32>(ctx(), w + 408, 200);
        st<s32>(ctx(), w + 412, 80);
        TextWindow::widest_x.set(ctx(), w, 10.0f);
        TextWindow::ended.set(ctx(), w, 0);
        TextWindow::typing.set(ctx(), w, 0x08);
        TextWindow::state.set(ctx(), w, 6000);
    }
    void expect_ended_as_the_end_code_ends(f32 widest, s32 x, s32 y, const std::string& what) {
        EXPECT_EQ(TextWindow::ended.get(ctx(), w) & 1, 1) << what;
        EXPECT_EQ(TextWindow::state.get(ctx(), w), 50u) << what;
        EXPECT_EQ(TextWindow::depth.get(ctx(), w), 0) << what;
        EXPECT_EQ(TextWindow::widest_x.get(ctx(), w), widest) << what;
        ASSERT_EQ(g_clears, 1) << what;
        EXPECT_EQ(g_cleared[0], x) << what;
        EXPECT_EQ(g_cleared[1], y) << what;
        EXPECT_EQ(g_cleared[2], 200 - 2 * x) << what;
        EXPECT_EQ(g_cleared[3], 80) << what;
    }
};

// Every way a message ends at depth 0 ends it as its end code does: the code -1, an entry -1
// (which the typing loop meets before any code), and a text with no end within the 65,536 entries
// one typing call takes (memory of zeros, as a damaged table's text read past its file finds it,
// each an escape whose code does nothing), nested three deep. Each records the widest cursor, sets
// the ended flag its owners wait for, clears the canvas from the end of the text, leaves depth 0
// and rests; the bound is told once. A message of 30,000 entries that ends within reach types to
// its own end.
TEST_F(WindowEndTest, EveryEndOfAMessageEndsItAsItsEndCodeDoes) {
    const u32 zeros = 0x00700000;
    for (u32 a = zeros - 0x10000; a < zeros + 0x10000; a += 4) st<u32>(ctx(), a, 0);
    struct Case {
        const char* what;
        std::vector<s16> text;  // empty: the zeros
        s16 depth;
        const char* told;
    };
    const Case cases[] = {
        {"the end code", {0, -1}, 0, nullptr},
        {"an entry -1", {-1}, 0, nullptr},
        {"no end within reach", {}, 3,
         "text window 00600000 typed 65536 entries of its text at 00700000 without an end: the text ends there"},
    };
    for (const Case& k : cases) {
        g_clears = 0;
        if (k.text.empty()) {
            st<u32>(ctx(), cursor, zeros);
            st<s16>(ctx(), cursor + 4, 0);
        } else {
            point_at(k.text);
        }
        TextWindow::depth.set(ctx(), w, k.depth);
        under_way();
        ::testing::internal::CaptureStderr();
        call(ctx(), func_00143530, 0, w);
        const std::string told = ::testing::internal::GetCapturedStderr();
        expect_ended_as_the_end_code_ends(30.0f, 32, 12, k.what);
        EXPECT_EQ(told.find(k.told ? k.told : "without an end") != std::string::npos, k.told != nullptr) << k.what << told;
    }

    std::vector<s16> long_message(30000, 0);
    long_message.push_back(-1);
    point_at(long_message);
    under_way();
    g_clears = 0;
    ::testing::internal::CaptureStderr();
    call(ctx(), func_00143530, 0, w);
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("without an end"), std::string::npos);
    EXPECT_EQ(index(), 30000);
    expect_ended_as_the_end_code_ends(30.0f, 32, 12, "a long message");
}

// A text without an end that pages as it goes takes one page a typing call, and its page changes
// resume the typing frame after frame: here message 0 breaks its line where no further line fits
// (code 1) and jumps to message 0 again (code 2), as a damaged table's text whose jump codes lead
// back into it (every message being one) may. With the game's time standing still (where the bound
// in time never comes) its 4,096 typing calls make 4,096 pages; the next call ends it as its end
// code does (from the top of the last page), told once. An owner's selection of a message starts
// the count again, a jump of the text does not: the same text selected anew after 4,000 pages
// takes another 4,000 without being ended.
TEST_F(WindowEndTest, ATextThatPagesRoundWithoutAnEndIsEndedAfterItsTypingCalls) {
    static size_t line_breaks;
    line_breaks = 0;
    st_f(ctx(), 0x00523A10, 0.0f);
    fake(0x00630094, [](GuestContext*, u32) { ++line_breaks; }, "line break");
    put_table({0, 2, 0, 1, 0, 2, 0});
    st_f(ctx(), w + 452, 10.0f);  // the line height: no further line fits the element's height 0
    call(ctx(), func_00144AD0, 0, w, 0u);
    under_way();
    const auto pages = [&] { return line_breaks; };
    ::testing::internal::CaptureStderr();
    for (int n = 0; n < 40000 && TextWindow::state.get(ctx(), w) != 50; ++n) call(ctx(), func_00143530, 0, w);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(pages(), 4096u);
    expect_ended_as_the_end_code_ends(0.0f, 2, 0, "paged round");
    EXPECT_NE(told.find("text window 00600000 typed its text at 00620004 over 4096 calls without an end: the text ends there"),
              std::string::npos)
        << told;

    line_breaks = 0;
    call(ctx(), func_00144AD0, 0, w, 0u);
    under_way();
    for (int n = 0; n < 40000 && pages() < 4000; ++n) call(ctx(), func_00143530, 0, w);
    call(ctx(), func_00144AD0, 0, w, 0u);
    TextWindow::state.set(ctx(), w, 6000);
    for (int n = 0; n < 40000 && pages() < 8000; ++n) call(ctx(), func_00143530, 0, w);
    EXPECT_EQ(pages(), 8000u);
    EXPECT_EQ(TextWindow::ended.get(ctx(), w) & 1, 0);
    EXPECT_NE(TextWindow::state.get(ctx(), w), 50u);
}

// A message an owner shows while the one before it still types a nested text (two deep here, in
// texts that page on) starts at the top of its own text: its end code ends it at once, as the
// owner waiting for its end needs, where the nesting it inherited would return into the old texts
// and type their pages on. A jump of the text itself (code 2) stays in its nesting, and its end
// code returns into the outer text.
TEST_F(WindowEndTest, AMessageAnOwnerShowsStartsAtTheTopOfItsOwnText) {
    const u32 outer = 0x00700000;
    for (u32 i = 0; i < 8; i += 2) {
        st<s16>(ctx(), outer + 2 * i, 0);
        st<s16>(ctx(), outer + 2 * i + 2, 6);
    }
    put_table({0, 3, 6, 0, 2, 1, 0, 0xFFFF});  // message 0: a jump to message 1; message 1: its end
    for (bool owner : {true, false}) {
        const char* what = owner ? "an owner's show" : "the text's own jump";
        TextWindow::depth.set(ctx(), w, 2);
        for (u32 d = 0; d < 2; ++d) {
            st<u32>(ctx(), w + TextWindow::stack_texts + 4 * d, outer);
            st<s16>(ctx(), w + TextWindow::stack_indices + 2 * d, (s16)(2 * d));
        }
        under_way();
        TextWindow::typing.set(ctx(), w, 0);
        g_clears = 0;
        if (owner) {
            call(ctx(), func_00144A60, 0, w, 1u, 0u);
        } else {
            call(ctx(), func_00144AD0, 0, w, 0u);
        }
        call(ctx(), func_00143530, 0, w);
        if (owner) {
            EXPECT_EQ(TextWindow::state.get(ctx(), w), 50u) << what;
            EXPECT_EQ(TextWindow::ended.get(ctx(), w) & 1, 1) << what;
            EXPECT_EQ(TextWindow::depth.get(ctx(), w), 0) << what;
            EXPECT_EQ(ld<u32>(ctx(), cursor), table + 2 * 6) << what;
        } else {
            EXPECT_EQ(TextWindow::state.get(ctx(), w), 350u) << what;  // the outer text's page change
            EXPECT_EQ(TextWindow::ended.get(ctx(), w) & 1, 0) << what;
            EXPECT_EQ(TextWindow::depth.get(ctx(), w), 1) << what;
            EXPECT_EQ(ld<u32>(ctx(), cursor), outer) << what;
            EXPECT_EQ(index(), 4) << what;
        }
    }
}

// Text code 11 waits for an outside release (bit 2 of +505), which nothing of this game gives: the
// wait ends on its own after three seconds of the game's own time (90 units, counted down by half
// the frame time each call as a timed wait is: 180 calls at the console's frame time 1.0, 90 at
// 2.0, none while the game's time stands still), the bit cleared, told once, and the text types on
// to its end. The message's hold counts the same time (with its typing call's), and its typing
// calls the one call that typed it. An owner that clears the bit ends the wait at once, as the
// code has it.
TEST_F(WindowEndTest, AnOutsideReleaseNobodyGivesEndsAfterThreeSecondsOfTheGamesTime) {
    struct Case {
        const char* what;
        f32 frame_time;
        int calls;  // of the state machine in state 700 before it types on; -1: not within 10,000
        bool owner_clears;
    };
    const Case cases[] = {{"at the console's frame time", 1.0f, 180, false},
                          {"at twice the frame time", 2.0f, 90, false},
                          {"with the game's time standing still", 0.0f, -1, false},
                          {"released by an owner", 1.0f, 1, true}};
    bool told_once = false;
    for (const Case& k : cases) {
        st_f(ctx(), 0x00523A10, k.frame_time);
        point_at({0, 11, 0, -1});
        TextCursor::typing_calls.set(ctx(), cursor, 0);  // as an owner's selection leaves them
        TextWindow::held.set(ctx(), w, 0.0f);
        under_way();
        ::testing::internal::CaptureStderr();
        call(ctx(), func_00143530, 0, w);  // the typing call that meets the code
        ASSERT_EQ(TextWindow::state.get(ctx(), w), 700u) << k.what;
        EXPECT_EQ(TextWindow::typing.get(ctx(), w) & 0x04, 0x04) << k.what;
        if (k.owner_clears) TextWindow::typing.set(ctx(), w, (u8)(TextWindow::typing.get(ctx(), w) & ~0x04));
        int n = 0;
        while (n < 10000 && TextWindow::state.get(ctx(), w) == 700) {
            call(ctx(), func_00143530, 0, w);
            ++n;
        }
        const std::string told = ::testing::internal::GetCapturedStderr();
        const bool timed_out = told.find("text window 00600000 waited three seconds for an outside release that nothing gives: "
                                         "typing goes on") != std::string::npos;
        if (k.calls < 0) {
            EXPECT_EQ(TextWindow::state.get(ctx(), w), 700u) << k.what;
            continue;
        }
        EXPECT_EQ(n, k.calls) << k.what;
        EXPECT_EQ(TextWindow::state.get(ctx(), w), 6000u) << k.what;
        EXPECT_EQ(TextWindow::typing.get(ctx(), w) & 0x04, 0) << k.what;
        EXPECT_EQ(TextCursor::typing_calls.get(ctx(), cursor), 1) << k.what;
        EXPECT_EQ(TextWindow::held.get(ctx(), w), 0.5f * k.frame_time * (f32)(1 + k.calls)) << k.what;
        EXPECT_EQ(timed_out, !k.owner_clears && !told_once) << k.what << told;
        told_once = told_once || timed_out;
        g_clears = 0;
        call(ctx(), func_00143530, 0, w);
        expect_ended_as_the_end_code_ends(30.0f, 32, 12, k.what);
    }
    EXPECT_TRUE(told_once);
}

// Text code 3 waits its argument in units of half a frame: 32,767, its largest, would be some 18
// minutes. A wait longer than a minute (1,800) waits a minute, told once. The code itself counts
// nothing toward the message's bounds: its wait counts toward the hold as the game's time passes.
TEST_F(WindowEndTest, ATimedWaitLongerThanAMinuteWaitsAMinute) {
    struct Case {
        s16 wait;
        f32 waits;
        bool told;
    };
    const Case cases[] = {{30, 30.0f, false},      {1800, 1800.0f, false}, {1801, 1800.0f, true},
                          {32767, 1800.0f, false}, {-5, -5.0f, false},     {0, 0.0f, false}};
    for (const Case& k : cases) {
        point_at({0, 3, 0, k.wait, 0, -1});
        st<s16>(ctx(), cursor + 4, 1);
        TextCursor::typing_calls.set(ctx(), cursor, 5);
        TextWindow::held.set(ctx(), w, 7.5f);
        ::testing::internal::CaptureStderr();
        code(3);
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(TextWindow::wait.get(ctx(), w), k.waits) << k.wait;
        EXPECT_EQ(TextWindow::state.get(ctx(), w), 200u) << k.wait;
        EXPECT_EQ(index(), 4) << k.wait;
        EXPECT_EQ(TextCursor::typing_calls.get(ctx(), cursor), 5) << k.wait;
        EXPECT_EQ(TextWindow::held.get(ctx(), w), 7.5f) << k.wait;
        EXPECT_EQ(told.find("text window 00600000 waits 1801, longer than a minute: it waits a minute") != std::string::npos,
                  k.told)
            << k.wait << told;
    }
}

// Texts that hold their window by themselves, as damaged tables' texts may, each at the console's
// frame time 1.0: three of code 3's longest waits in a row (a minute each), that wait with a jump
// back into its own message, an outside release (code 11, three seconds) with a jump back, and a
// page change (code 1 where no further line fits) with a jump back. Every call that types them,
// waits or pages counts half the frame time toward the message's hold, and the call that brings
// it to a minute and a half (2,700 units: 5,400 calls) ends the text as its end code does, where
// it stands, whatever it waited for, the text element shown again, told once. An owner's selection
// of the message starts the time again: the looping wait selected anew after 5,000 calls takes
// another 5,400. Texts whose waits stay within the bound type to their own end, and a wait for a
// press, which is the player's, holds the window as long as the player takes, the time standing.
void press_nothing(GuestContext* c, u32) { ret(c, 0); }
u32 g_pressed;
void pressed_buttons(GuestContext* c, u32) { ret(c, g_pressed); }

TEST_F(WindowEndTest, ATextThatHoldsItsWindowAMinuteAndAHalfOfTheGamesTimeIsEnded) {
    fake(0x00138DE0, press_nothing, "the pad task");
    fake(0x0013E020, pressed_buttons, "the pressed buttons of a port");
    fake(0x00630094, [](GuestContext*, u32) {}, "line break");
    st_f(ctx(), 0x00523A10, 1.0f);
    struct Case {
        const char* what;
        std::vector<u16> table;  // message 0's offset, then its text
        f32 widest;
        s32 x, y;  // where the end clear starts
        int calls;  // of the state machine until the text has ended
        bool bounded;  // ended by the bound, or by its own end code
    };
    const Case cases[] = {
        {"three of code 3's longest waits", {0, 2, 0, 3, 0, 32767, 0, 3, 0, 32767, 0, 3, 0, 32767, 0, 0xFFFF}, 30.0f, 32, 12,
         5400, true},
        {"the longest wait and a jump back", {0, 2, 0, 3, 0, 32767, 0, 2, 0}, 30.0f, 32, 12, 5400, true},
        {"an outside release and a jump back", {0, 2, 0, 11, 0, 2, 0}, 30.0f, 32, 12, 5400, true},
        {"a page change and a jump back", {0, 2, 0, 1, 0, 2, 0}, 0.0f, 2, 0, 5400, true},
        // waits of twenty, twenty and thirty seconds: each its typing call, 200 and the wait's calls
        {"waits within the bound", {0, 2, 0, 3, 0, 600, 0, 3, 0, 600, 0, 3, 0, 900, 0, 0xFFFF}, 30.0f, 32, 12,
         3 * 2 + 1200 + 1200 + 1800 + 1, false},
    };
    int told_in = 0;
    for (const Case& k : cases) {
        put_table(k.table);
        st_f(ctx(), w + 452, 10.0f);  // the line height: no further line fits the element's height 0
        call(ctx(), func_00144AD0, 0, w, 0u);
        under_way();
        g_clears = 0;
        TextWindow::own_hide.set(ctx(), w, 1);
        ::testing::internal::CaptureStderr();
        int n = 0;
        while (n < 20000 && TextWindow::state.get(ctx(), w) != 50) {
            call(ctx(), func_00143530, 0, w);
            ++n;
        }
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(n, k.calls) << k.what;
        expect_ended_as_the_end_code_ends(k.widest, k.x, k.y, k.what);
        EXPECT_EQ(TextWindow::typing.get(ctx(), w) & 0x04, 0) << k.what;
        EXPECT_EQ(TextWindow::own_hide.get(ctx(), w), 0) << k.what;
        EXPECT_EQ(TextWindow::held.get(ctx(), w), 0.0f) << k.what;
        if (told.find("text window 00600000 held its text at ") != std::string::npos) {
            ++told_in;
            EXPECT_NE(told.find(" a minute and a half of the game's time, its waits and pages counted, without an end: the text "
                                "ends there"),
                      std::string::npos)
                << told;
            EXPECT_TRUE(k.bounded) << k.what;
        }
    }
    EXPECT_EQ(told_in, 1);

    // An owner's selection anew.
    put_table({0, 2, 0, 3, 0, 32767, 0, 2, 0});
    call(ctx(), func_00144AD0, 0, w, 0u);
    under_way();
    for (int k = 0; k < 5000; ++k) call(ctx(), func_00143530, 0, w);
    call(ctx(), func_00144AD0, 0, w, 0u);
    TextWindow::state.set(ctx(), w, 6000);
    int n = 0;
    while (n < 20000 && TextWindow::state.get(ctx(), w) != 50) {
        call(ctx(), func_00143530, 0, w);
        ++n;
    }
    EXPECT_EQ(n, 5400);

    // A press the text waits for: the time stands while the player takes it.
    put_table({0, 2, 0, 4, 0, 0xFFFF});
    call(ctx(), func_00144AD0, 0, w, 0u);
    under_way();
    TextWindow::button_mask.set(ctx(), w, 0xF000);
    g_pressed = 0;
    for (int k = 0; k < 20000; ++k) call(ctx(), func_00143530, 0, w);
    EXPECT_EQ(TextWindow::state.get(ctx(), w), 251u);
    EXPECT_EQ(TextWindow::held.get(ctx(), w), 0.5f);  // its typing call's
    g_pressed = 0xF000;
    call(ctx(), func_00143530, 0, w);
    call(ctx(), func_00143530, 0, w);
    EXPECT_EQ(TextWindow::state.get(ctx(), w), 50u);
    EXPECT_EQ(TextWindow::ended.get(ctx(), w) & 1, 1);
}

// A text whose jump leads back to a wait of code 3's largest argument chains waits, each a minute
// of the game's frames: the message's hold reaches its minute and a half in the second, which the
// call that reaches it ends as its end code ends the text (where the cursor stands), at the
// console's frame time after 5,400 calls, at twice it after 2,700 and at half it after 10,800:
// the same game time, where the count of typing calls would take 4,096 waits.
TEST_F(WindowEndTest, ATextThatChainsItsLongestWaitsIsEndedByItsBound) {
    struct Case {
        f32 frame_time;
        int calls, waits;
    };
    // each wait: its typing call, 200, then 201 until the wait or the hold is done
    const Case cases[] = {{1.0f, 5400, 2}, {2.0f, 2700, 2}, {0.5f, 10800, 2}};
    for (const Case& k : cases) {
        st_f(ctx(), 0x00523A10, k.frame_time);
        put_table({0, 2, 0, 3, 0, 32767, 0, 2, 0});
        call(ctx(), func_00144AD0, 0, w, 0u);
        under_way();
        g_clears = 0;
        int n = 0;
        int waits = 0;
        while (n < 100000 && TextWindow::state.get(ctx(), w) != 50) {
            call(ctx(), func_00143530, 0, w);
            if (TextWindow::state.get(ctx(), w) == 200) ++waits;
            ++n;
        }
        EXPECT_EQ(waits, k.waits) << k.frame_time;
        EXPECT_EQ(n, k.calls) << k.frame_time;
        expect_ended_as_the_end_code_ends(30.0f, 32, 12, "chained waits");
    }
}

}  // namespace

namespace guest {
GUEST_DECLARE_EU(func_001457B0);
GUEST_DECLARE_EU(func_001454D0);
GUEST_DECLARE_EU(func_00145680);
GUEST_DECLARE_EU(func_00145350);
GUEST_DECLARE_EU(func_00145480);
}  // namespace guest

namespace {

using namespace guest;
using namespace engine_test;

void texture_record(GuestContext* ctx, u32) { ret(ctx, arg<0>(ctx)); }
void record_delete(GuestContext* ctx, u32) { record(ctx, 0x00660008); }

class IconTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {0x0014E400u, 0x0014F940u, 0x0014F0A0u, 0x0014E1C0u, 0x0014E770u, 0x0014FCE0u, 0x0014F8D0u, 0x0014E280u})
            recorder(a);
        fake(0x0014FE60, texture_record, "texture record");
        fake(0x00660008, record_delete, "record delete");
        fake(0x00660024, [](GuestContext*, u32) {}, "draw update");
        st<u32>(ctx(), 0x004C8C70 + 36, 0x00660024);
        st<u32>(ctx(), 0x005000B4, 0);
        st<u32>(ctx(), 0x005000B8, 0);
        for (u32 i = 0; i < 4; ++i) {
            st_f(ctx(), 0x0041A700 + 8 * i, 24.0f * (f32)i);
            st_f(ctx(), 0x0041A704 + 8 * i, 48.0f);
        }
    }
    u32 sprite(u32 i, u32 own_record) {
        u32 o = 0x00600000 + 0x200 * i;
        call(ctx(), func_001457B0, 0, o, 1u);
        put_vec(0x00650000, 5, 6, 7, 1);
        call(ctx(), func_001454D0, 0, o, 0x00640000u, 0x00650000u, own_record);
        return o;
    }
};

TEST_F(IconTest, SpritesShareOneTextureRecordAndAnimateThroughTheirCells) {
    u32 a = sprite(0, 0), b = sprite(1, 0), c = sprite(2, 0x00670000);
    u32 shared = ld<u32>(ctx(), 0x005000B4);
    ASSERT_NE(shared, 0u);
    EXPECT_EQ(ld<s32>(ctx(), 0x005000B8), 2);
    EXPECT_EQ(calls_to(0x0014FCE0).size(), 1u);
    EXPECT_EQ(RootObject::hidden.get(ctx(), a + 448), 1);
    EXPECT_EQ(vec(a + 172), (std::vector<f32>{0, 48, 24, 72}));
    st<u32>(ctx(), shared + 28, 0x00660000);
    st<u32>(ctx(), 0x00660000 + 8, 0x00660008);
    call(ctx(), func_00145680, 0, c, 0u);
    call(ctx(), func_00145680, 0, a, 0u);
    EXPECT_TRUE(calls_to(0x00660008).empty());
    call(ctx(), func_00145680, 0, b, 0u);
    EXPECT_EQ(calls_to(0x00660008).size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), 0x005000B4), 0u);

    u32 s = sprite(3, 0x00670000);
    st_f(ctx(), s + 424, 0.70f);
    call(ctx(), func_00145350, 0, s, 1.0f);  // 0.7333: cell 2
    EXPECT_EQ(ld_f(ctx(), s + 172), 48.0f);
    st_f(ctx(), s + 424, 0.99f);
    call(ctx(), func_00145350, 0, s, 1.0f);  // reaches 1.0: back to 0 and cell 0
    EXPECT_EQ(ld_f(ctx(), s + 424), 0.0f);
    st_f(ctx(), s + 424, 0.5f);
    call(ctx(), func_00145480, 0, s, 1u);  // hidden: shown from time 0
    EXPECT_EQ(ld_f(ctx(), s + 424), 0.0f);
    st_f(ctx(), s + 424, 0.5f);
    call(ctx(), func_00145480, 0, s, 1u);  // shown: keeps its time
    EXPECT_EQ(ld_f(ctx(), s + 424), 0.5f);
}

TEST_F(IconTest, NoMemoryForTheSharedRecordMeansNoPackets) {
    g_heap_fails = true;
    sprite(0, 0);
    EXPECT_TRUE(calls_to(0x0014FCE0).empty());
    EXPECT_EQ(ld<u32>(ctx(), 0x005000B4), 0u);
}

}  // namespace
