// The corner frame: its build, its opening by mode from the guest table, the settle and follow of
// its pieces, and its drawing-state answers, over recording fakes.
#include "tests/guest/option_classes/prompt_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_003537C0);
GUEST_DECLARE_EU(func_00353740);
GUEST_DECLARE_EU(func_00353D10);
GUEST_DECLARE_EU(func_00353F80);
}  // namespace guest

namespace {

using namespace guest;
using namespace prompt_fixture;

constexpr u32 F = 0x00470000, CENTRE = 0x00470100;
// Pieces lie 464 bytes apart; 0 to 3 are the small ones and 4 to 7 the large ones.
u32 piece(u32 k) { return PIECES + 464 * k; }

class CornerFrameTest : public PromptTest {
protected:
    // The base set-up runs first, and the frame is then laid over it by hand, so a test can open
    // or settle it without going through the build.
    void SetUp() override {
        PromptTest::SetUp();
        std::memset(g_ram + F, 0, 32);
        st<u32>(ctx(), F + 16, ROOT_VT);
        st<u32>(ctx(), F + 20, PIECES);
        // Column and row bytes of pieces 0..3 (and 4..7): a 2 places but does not mirror.
        const s8 open[8] = {0, 0, 1, 0, 0, 1, 2, 1};
        // Both tables are read as column and row pairs: open[6] and open[7] put piece 3 in column
        // 2, row 1. The settle table ends exactly where the open table begins.
        const s8 settle[8] = {0, 0, 2, 0, 0, 2, 2, 2};
        for (u32 i = 0; i < 8; ++i) {
            st<s8>(ctx(), 0x00500010 + i, open[i]);
            st<s8>(ctx(), 0x00500008 + i, settle[i]);
        }
        st_f(ctx(), CENTRE, 100.0f);
        st_f(ctx(), CENTRE + 4, 200.0f);
    }
};

TEST_F(CornerFrameTest, TheBuildOrdersItsPiecesByDepthAndAFailedAllocationLeavesThemOut) {
    // The array starts 16 bytes into its allocation, so the answer lies 16 below PIECES for the
    // frame's pointer to come out as PIECES.
    g_answer[0x00100530] = PIECES - 16;
    call(ctx(), func_003537C0, 0, F, 1u, 0xABCu, 300.0f);
    EXPECT_EQ(ld<u32>(ctx(), F + 20), PIECES);
    EXPECT_EQ(ld<s32>(ctx(), F + 24), 1);
    // Eight pieces of 464 bytes and the 16 bytes in front: 3712 + 16 = 3728.
    EXPECT_EQ(calls_to(0x00100530)[0].a0, 3728u);
    EXPECT_EQ(calls_to(0x00102580)[0].a1, 0x002DDF90u);  // the pieces' constructor and destructor addresses
    EXPECT_EQ(calls_to(0x00102580)[0].a2, 0x002DDE80u);
    auto depth = calls_to(0x0014E7A0);
    auto slot = calls_to(SPRITE_SLOTS + 196);
    ASSERT_EQ(depth.size(), 8u);
    ASSERT_EQ(slot.size(), 8u);
    for (u32 k = 0; k < 8; ++k) {
        EXPECT_EQ(depth[k].a0, piece(k));
        // Each piece lies one unit deeper than the one before, from 300 for piece 0 to 307 for
        // piece 7.
        EXPECT_EQ(depth[k].f0, 300.0f + (f32)k);
        EXPECT_EQ(slot[k].a1, 4u);
        EXPECT_EQ(slot[k].a2, 0u);
        EXPECT_EQ(ld<u32>(ctx(), piece(k) + 160), 0xABCu);
    }
    EXPECT_EQ(objects_of(0x0014E930).size(), 8u);

    g_calls.clear();
    // A failed allocation must leave a null pointer at F + 20 while the mode at F + 24 is still
    // written; the calls that follow rely on that null to skip the pieces.
    g_answer[0x00100530] = 0;
    call(ctx(), func_003537C0, 0, F, 0u, 0u, 0.0f);
    EXPECT_EQ(ld<u32>(ctx(), F + 20), 0u);
    EXPECT_EQ(ld<s32>(ctx(), F + 24), 0);
    EXPECT_TRUE(calls_to(SPRITE_SLOTS + 196).empty());
    EXPECT_TRUE(calls_to(0x00102580).empty());
    // Every method of a frame without pieces stays off them.
    call(ctx(), func_00352F80, 0, F, CENTRE);
    call(ctx(), func_00353500, 0, F, icon(0));
    call(ctx(), func_00353740, 0, F, 1u);
    call(ctx(), func_00353F80, 0, F);
    // Without pieces nothing can object, so the frame answers that it may go.
    EXPECT_EQ(call(ctx(), func_00353D10, 0, F), 1u);
    EXPECT_TRUE(calls_to(0x002DD4C0).empty());
    EXPECT_TRUE(calls_to(SPRITE_SLOTS + 44).empty());
}

// The texture's right and bottom edges follow from left and top. A small piece in mode 1 spans 46
// - 4 = 42, so 105 leads to 147; in the other modes it spans 46, so 57 leads to 103. Large pieces
// span 38 in every mode.
TEST_F(CornerFrameTest, OpeningLaysSmallAndLargePiecesByModeAndTable) {
    const struct {
        s32 mode;
        f32 small_left, small_top, small_d, large_left, large_top;
        u32 fades;
        f32 large_to;
    } cases[] = {{1, 105, 75, -4, 152, 0, 8, 0.0f}, {0, 57, 73, 0, 113, 1, 8, 0.3f}, {2, 57, 73, 0, 113, 1, 4, 0.0f}};
    // The open table split into columns and rows; the large pieces use the same four entries
    // again, hence k % 4.
    const s32 col[4] = {0, 1, 0, 2}, row[4] = {0, 0, 1, 1};
    for (const auto& c : cases) {
        g_calls.clear();
        st<s32>(ctx(), F + 24, c.mode);
        call(ctx(), func_00352F80, 0, F, CENTRE);
        EXPECT_EQ(ld<u8>(ctx(), F + 28), 1u);
        for (u32 k = 0; k < 8; ++k) {
            u32 p = piece(k), e = k % 4;
            bool small = k < 4;
            f32 left = small ? c.small_left : c.large_left, top = small ? c.small_top : c.large_top;
            // Pieces are placed in steps of half their size around the centre. Small piece 3 has
            // column 2, so its x is 100 - 5.75 + 11.5 = 105.75; large piece 7 lands at 100 - 19.5
            // + 39 = 119.5.
            f32 size = small ? 11.5f : 39.0f, half = size / 2.0f;
            EXPECT_EQ(ld_f(ctx(), p + 172), left) << c.mode << " " << k;
            EXPECT_EQ(ld_f(ctx(), p + 176), top);
            EXPECT_EQ(ld_f(ctx(), p + 180), small ? left + 46.0f + c.small_d : left + 38.0f);
            EXPECT_EQ(ld_f(ctx(), p + 184), small ? top + 46.0f + c.small_d : top + 38.0f);
            EXPECT_EQ(ld_f(ctx(), p + 32), 100.0f - half + half * (f32)col[e]);
            EXPECT_EQ(ld_f(ctx(), p + 36), 200.0f - half + half * (f32)row[e]);
            EXPECT_EQ(ld_f(ctx(), p + 164), size);
        }
        // Only a byte of exactly 1 mirrors: column for entry 1, row for entries 2 and 3.
        EXPECT_EQ(objects_of(0x002DD740), (std::vector<u32>{piece(1), piece(5)}));
        EXPECT_EQ(objects_of(0x002DD720), (std::vector<u32>{piece(2), piece(3), piece(6), piece(7)}));
        auto fades = calls_to(0x002DD4C0);
        // Modes 0 and 1 fade all eight pieces, mode 2 only four; in mode 0 the large ones end at
        // 0.3 rather than 0.
        ASSERT_EQ(fades.size(), c.fades) << c.mode;
        for (const Call& f : fades) {
            bool large = f.a0 >= piece(4);
            EXPECT_EQ(f.a1, 3u);
            EXPECT_EQ(f.a2, 2u);
            EXPECT_EQ(f.f0, 1.0f);
            EXPECT_EQ(f.f1, large ? c.large_to : 0.0f);
            EXPECT_EQ(f.f2, 60.0f);
        }
        auto moves = calls_to(0x002DD510);
        ASSERT_EQ(moves.size(), 8u);  // a flight outwards and a growth per small piece
        // Each small piece logs two moves in a row, so entries 2 and 3 belong to piece 1: first
        // its position, then its size.
        EXPECT_EQ(moves[2].a0, piece(1));
        EXPECT_EQ(moves[2].a1, 0u);
        EXPECT_EQ(moves[2].to_x, (100.0f - 5.75f + 5.75f) - 57.5f + 57.5f);
        EXPECT_EQ(moves[2].to_y, (200.0f - 5.75f) - 57.5f);
        EXPECT_EQ(moves[3].a1, 1u);
        // The size grows from 11.5 to 126.5, that is by 115. Half of that, 57.5, is the step the
        // flight above uses, so a piece spreads outwards as it grows.
        EXPECT_EQ(moves[3].to_x, 126.5f);
    }
    // The inner entry resumes after the first piece's texture left.
    st_f(ctx(), piece(0) + 172, 999.0f);
    // Entered here, the code skips storing piece 0's left edge but still derives the right edge
    // from it, giving 999 + 46 = 1045. Piece 1 gets its usual 57, as the mode is still 2 from the
    // last case.
    call_at(ctx(), func_00352F80, 0x00353030, 0, F, CENTRE);
    EXPECT_EQ(ld_f(ctx(), piece(0) + 172), 999.0f);
    EXPECT_EQ(ld_f(ctx(), piece(0) + 180), 999.0f + 46.0f);
    EXPECT_EQ(ld_f(ctx(), piece(1) + 172), 57.0f);
}

TEST_F(CornerFrameTest, SettlingStepsUnfinishedPiecesThenHidesByModeAndTheInsertFrameFollowsItsIcon) {
    u32 a = icon(0);
    st_f(ctx(), a + 32, 50.0f);
    st_f(ctx(), a + 36, 60.0f);
    st_f(ctx(), a + 40, 100.0f);
    st<s32>(ctx(), F + 24, 0);
    st<u8>(ctx(), F + 28, 1);
    // Piece 2 alone reports that it is still moving. It is the only one stepped, and it keeps the
    // animating byte at F + 28 set, so nothing is hidden yet.
    g_answer_by_a0[piece(2)] = 1;
    call(ctx(), func_00353500, 0, F, a);
    EXPECT_EQ(objects_of(SPRITE_SLOTS + 208), (std::vector<u32>{piece(2)}));
    EXPECT_EQ(ld<u8>(ctx(), F + 28), 1u);
    EXPECT_TRUE(calls_to(ROOT_SLOTS + 28).empty());
    for (u32 k = 4; k < 8; ++k) {  // re-placed with the 2.0 offset
        // Settle entries are 0 or 2, so with the icon at 50 and 60 the large pieces land at x 48
        // or 80 and y 58 or 90.
        const s32 col[4] = {0, 2, 0, 2}, row[4] = {0, 0, 2, 2};
        EXPECT_EQ(ld_f(ctx(), piece(k) + 32), 50.0f + 16.0f * (f32)col[k - 4] - 2.0f);
        EXPECT_EQ(ld_f(ctx(), piece(k) + 36), 60.0f + 16.0f * (f32)row[k - 4] - 2.0f);
    }
    auto depth = calls_to(0x0014E7A0);
    ASSERT_EQ(depth.size(), 4u);
    EXPECT_EQ(depth[0].f0, 60.0f);

    // What happens once every piece has finished: mode 0 hides the four small pieces and goes on
    // following the icon with the large ones, mode 1 hides the whole frame, and mode 2 hides
    // nothing and places nothing.
    const struct {
        s32 mode;
        std::vector<u32> hidden;
        u32 placed;
    } cases[] = {{0, {root_of(piece(0)), root_of(piece(1)), root_of(piece(2)), root_of(piece(3))}, 4}, {1, {F}, 0}, {2, {}, 0}};
    // Removing piece 2's answer makes all pieces report that they are done.
    g_answer_by_a0.clear();
    for (const auto& c : cases) {
        g_calls.clear();
        st<s32>(ctx(), F + 24, c.mode);
        st<u8>(ctx(), F + 28, 1);
        call(ctx(), func_00353500, 0, F, a);
        EXPECT_EQ(ld<u8>(ctx(), F + 28), 0u);
        EXPECT_EQ(objects_of(ROOT_SLOTS + 28), c.hidden) << c.mode;
        for (const Call& s : calls_to(ROOT_SLOTS + 28)) EXPECT_EQ(s.a1, 1u);
        EXPECT_EQ(calls_to(0x0014E7A0).size(), c.placed);
    }
    g_calls.clear();
    st<s32>(ctx(), F + 24, 0);
    call(ctx(), func_00353500, 0, F, a);  // not animating: only the re-placement
    EXPECT_TRUE(calls_to(0x002DDB00).empty());
    EXPECT_EQ(calls_to(0x0014E7A0).size(), 4u);
}

TEST_F(CornerFrameTest, FlagLetGoAndRetire) {
    // Only the low byte of the flag counts: 0x101 is passed on and stored as 1.
    call(ctx(), func_00353740, 0, F, 0x101u);
    EXPECT_EQ(calls_to(ROOT_SLOTS + 28).size(), 8u);
    EXPECT_EQ(calls_to(ROOT_SLOTS + 28)[7].a1, 1u);
    EXPECT_EQ(ld<u8>(ctx(), F + 8), 1u);

    g_answer[SPRITE_SLOTS + 204] = 1;
    for (u32 s : {0u, 1u, 2u, 3u}) {
        g_answer[0x001419B0] = s;
        EXPECT_EQ(call(ctx(), func_00353D10, 0, F), s == 0 || s == 3 ? 1u : 0u) << s;
    }
    // One refusing piece is enough to hold the frame back, even in state 3, which otherwise lets
    // it go.
    g_answer_by_a0[piece(5)] = 0;
    g_answer[0x001419B0] = 3;
    EXPECT_EQ(call(ctx(), func_00353D10, 0, F), 0u);

    u32 sys = 0x00471000;
    g_answer[0x00139590] = sys;
    st<s32>(ctx(), sys + 40, 4321);
    for (u32 s : {1u, 3u}) {
        g_calls.clear();
        g_answer[0x001419B0] = s;
        // The 7 makes an untouched word visible: state 1 turns it into 2, state 3 leaves it, and
        // the eight pieces are retired either way.
        st<u32>(ctx(), F, 7);
        call(ctx(), func_00353F80, 0, F);
        EXPECT_EQ(calls_to(SPRITE_SLOTS + 44).size(), 8u);
        EXPECT_EQ(ld<u32>(ctx(), F), s == 1 ? 2u : 7u);
    }
    EXPECT_EQ(ld<u32>(ctx(), F + 12), 4321u);
}

// The Japanese copy of the opening (its single entry at 0x3580B0) reads the open table, whose
// Japanese place no description gives: it stops there, naming it.
TEST_F(CornerFrameTest, TheJapaneseOpeningStopsAtTheOpenTable) {
    // The threadsafe style runs the test again in a fresh process for the death check, so the
    // set-up above is repeated there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_TRUE(testing_support::program_has(1, 0x003580B0));
    g_release_index = 1;
    EXPECT_DEATH(call(ctx(), func_00352F80, 0, F, CENTRE),
                 testing_support::unknown_japanese_datum("corner frame opening: its open table", 0x00500010));
}

}  // namespace
