// The ranking table screen over host fakes for the sprite owners, the view, the picture child's
// steps and the pad: its set-up, the rows of both kinds, the entrance and its skip, the exit
// fade, the release and a run without memory.
#include <gtest/gtest.h>

#include "guest/statistics/statistics.h"
#include "tests/guest/statistics/fake_calls.h"

namespace guest {
// func_0035E700 constructs the screen, func_0035E6F0 stores the kind, the highlighted row and the
// picture, and func_0035DA80 is the update, run once a frame. The tests keep that order, because
// the first update already builds the view and the picture from the stored values. After that they
// steer the screen through guest memory and through the answers of the fakes, and read the result
// from the call log.
GUEST_DECLARE_EU(func_0035E700);
GUEST_DECLARE_EU(func_0035E6F0);
GUEST_DECLARE_EU(func_0035DA80);
}  // namespace guest

namespace {

using namespace guest;
using namespace fake_calls;
namespace RS = RankingScreen;

// These functions are replaced by logging fakes. One without an entry in g_behaviour still records
// its arguments, which is how F_FRAME, F_DIGITS and F_OWNER_SETUP are checked.
const std::vector<u32> k_fakes = {0x00100530, 0x00100670, 0x001022C0, 0x00102580, 0x00138DE0, 0x00139AB0, 0x0013A040,
                                  0x0013A470, 0x0013E020, 0x0014E400, 0x0014FCE0, 0x0014FE60, 0x00162100, 0x00162290,
                                  0x001624B0, 0x001626E0, 0x0017BFE0, 0x002BF970, 0x002BF9A0, 0x0030E580, 0x0030E810,
                                  0x0030E910, 0x0030F310, 0x0030F550, 0x0030FCB0, 0x00321210, 0x0035C810};
constexpr u32 F_OWNER_SETUP = 0x0030FCB0, F_DIGITS = 0x0030E580, F_FRAME = 0x0030F550, F_TIME = 0x0030E810;
constexpr u32 F_PLACE = 0x0030E910, F_PRESSED = 0x0013E020, F_END = 0x00139AB0, F_ARRAY_FREE = 0x001022C0;
constexpr u32 F_NEW = 0x00100670;
constexpr u32 SCREEN = 0x00400000, HEAP = 0x01000000, RECORDS = 0x00600000, FRAMES = 0x00610000;
// VT_ values are guest addresses of function tables, T_ values the fake code addresses put in
// them. A virtual call through slot n of the owner table therefore shows up in the log as T_OWNER
// + n, for example T_OWNER + 116.
constexpr u32 VT_OWNER = 0x00402000, VT_RECORD = 0x00402400, VT_HOLDER = 0x004E0080, VT_IMAGE = 0x004E01A0;
constexpr u32 T_OWNER = 0x00D10000, T_RECORD = 0x00D11000, T_HOLDER = 0x00D12000, T_IMAGE = 0x00D13000;
constexpr u32 T_VIEW = 0x00D14000;

// The fakes read these at call time, so a test can change the pad or the owners' answers between
// two frames.
u32 g_pressed, g_moving, g_left;

class RankingScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        reset(HEAP);
        std::vector<u32> a = k_fakes;
        for (u32 base : {T_OWNER, T_RECORD, T_HOLDER, T_IMAGE, T_VIEW})
            for (u32 s : slot_addresses(base, 0xC0)) a.push_back(s);
        install(h, a);
        g_pressed = g_moving = 0;
        g_left = 1;
        g_behaviour[F_NEW] = heap;
        g_behaviour[0x00100530] = heap;
        // The owners: table, records and time.
        g_behaviour[0x00102580] = [](GuestContext* c) {
            // The block starts with a 16-byte header and the caller gets the address behind it.
            // Owners are 160 bytes apart, with their table at +0 and their records at +144; owner
            // 2 starts at 16 + 320 and has its records at RECORDS + 0x2000.
            u32 first = arg<0>(c) + 16;
            for (u32 i = 0; i < arg<4>(c); ++i) {
                st<u32>(c, first + 160 * i, VT_OWNER);
                st<u32>(c, first + 160 * i + 144, RECORDS + 0x1000 * i);
            }
            ret(c, first);
        };
        g_behaviour[0x0013A040] = [](GuestContext* c) {  // the Task: step and state cleared
            // SetUp fills the screen with 0x5A before construction, so without these two stores
            // the step would start as 0x5A5A and the update would not begin at its first step.
            st<u16>(c, arg<0>(c), 0);
            st<s32>(c, arg<0>(c) + 48, 0);
        };
        g_behaviour[F_TIME] = [](GuestContext* c) { st_f(c, arg<0>(c) + 124, arg_f<0>(c)); };
        // Ids of 44 and more are folded by 44: the time ranking's 45 becomes 1, while the score
        // ranking's 3 stays 3.
        g_behaviour[0x0017BFE0] = [](GuestContext* c) { ret(c, arg<0>(c) >= 44 ? arg<0>(c) - 44 : arg<0>(c)); };
        g_behaviour[F_PRESSED] = [](GuestContext* c) { ret(c, g_pressed); };
        g_behaviour[T_OWNER + 136] = [](GuestContext* c) { ret(c, g_moving); };
        g_behaviour[T_OWNER + 164] = [](GuestContext* c) { ret(c, g_left); };
        g_behaviour[T_RECORD + 100] = [](GuestContext* c) { ret_f(c, 200.0f); };
        g_behaviour[0x002BF970] = [](GuestContext* c) { ret_f(c, 448.0f); };
        g_behaviour[0x002BF9A0] = [](GuestContext* c) { ret_f(c, 512.0f); };
        // The view's table, the holder's (its record holds the frame table) and the child's.
        g_behaviour[0x001626E0] = [](GuestContext* c) { st<u32>(c, arg<0>(c) + 236, 0x00620000); };
        g_behaviour[T_HOLDER + 24] = [](GuestContext* c) {
            // The frames are two loads away, from the holder's +24 to a record and from that
            // record's first word to FRAMES, the value the owner set-up must receive.
            st<u32>(c, arg<0>(c) + 24, 0x00630000);
            st<u32>(c, 0x00630000, FRAMES);
        };
        vtable(ctx(), VT_OWNER, T_OWNER, 0xC0);
        vtable(ctx(), VT_HOLDER, T_HOLDER, 0x20);
        vtable(ctx(), VT_IMAGE, T_IMAGE, 0x40);
        vtable(ctx(), 0x004E0040, T_VIEW, 0x20);
        // Twelve records of 320 bytes take 3840 bytes, so they fit the 0x1000 bytes set aside for
        // an owner.
        for (u32 i = 0; i < 6; ++i)
            for (u32 r = 0; r < 12; ++r) st<u32>(ctx(), RECORDS + 0x1000 * i + 320 * r + 8, VT_RECORD);
        vtable(ctx(), VT_RECORD, T_RECORD, 0xC0);
        // Tables: places, appear entries (two), rankings.
        for (u32 i = 0; i < 6; ++i) {
            // Rows are 16 bytes. The score table's first words start at 0x100 and the time table's
            // at 0x200, so the argument of the owner set-up tells which table was read: 0x101 for
            // scores, 0x203 for times.
            st<u32>(ctx(), 0x004151A0 + 16 * i, 0x100 + i);
            st_f(ctx(), 0x004151A0 + 16 * i + 4, 10.0f * i);
            st_f(ctx(), 0x004151A0 + 16 * i + 8, 20.0f * i);
            st_f(ctx(), 0x004151A0 + 16 * i + 12, 100.0f);
            st<u32>(ctx(), 0x00415210 + 16 * i, 0x200 + i);
        }
        // An entry is 24 bytes: start frame, owner, x, y, a word and the length of the move. Owner
        // 0 is due at frame 0 and owner 1 at frame 5; a start of -1 closes the table.
        for (u32 e = 0; e < 2; ++e) {
            u32 at = 0x00415280 + 24 * e;
            st<s32>(ctx(), at, (s32)(5 * e));
            st<s32>(ctx(), at + 4, (s32)e);
            st_f(ctx(), at + 8, -50.0f);
            st_f(ctx(), at + 12, -60.0f);
            st<s32>(ctx(), at + 16, 7);
            st<s32>(ctx(), at + 20, 12);
        }
        st<s32>(ctx(), 0x00415280 + 48, -1);
        // Times are frames at 60 a second. 59.5 gives 99 hundredths; 360061 is 100 minutes, 1
        // second and 1 frame, so its minutes are held at 99 and its seconds read 1.
        f32 times[5] = {59.5f, 3600.0f * 100.0f + 61.0f, 125.25f, 0.0f, 10.0f};
        for (u32 r = 0; r < 5; ++r) {
            st_f(ctx(), 0x00539D9C + 8 * r, times[r]);
            st<u32>(ctx(), 0x00539D9C + 8 * r + 4, 45 + r);
            st<u32>(ctx(), 0x00539D74 + 8 * r, 1000 - r);
            st<u32>(ctx(), 0x00539D74 + 8 * r + 4, 3 + r);
        }
        // The pattern makes a member that the constructor leaves unset visible, since it would
        // read 0x5A5A5A5A where the tests expect 0.
        std::memset(g_ram + SCREEN, 0x5A, RS::size);
        EXPECT_EQ(call(ctx(), func_0035E700, 0, SCREEN), SCREEN);  // the screen, as at entry
        st_f(ctx(), 0x00523A10, 1.0f);
    }
public:
    GuestContext* ctx() { return &h.ctx; }
    void frame() { call(ctx(), func_0035DA80, 0, SCREEN); }
    u16 step() { return RS::step.get(ctx(), SCREEN); }
    // Set-up and rows, with the child shown at once.
    void to_entrance(s32 kind, s32 highlighted) {
        call(ctx(), func_0035E6F0, 0, SCREEN, (u32)kind, (u32)highlighted, 3u);
        frame();
        u32 image = RS::image.get(ctx(), SCREEN);
        ASSERT_NE(image, 0u);
        st<u16>(ctx(), image, 256);
        frame();
        ASSERT_EQ(step(), 256);
    }
    testing_support::GuestHarness h;
};

TEST_F(RankingScreenTest, TheSetUpBuildsTheViewThePictureAndTheArt) {
    EXPECT_EQ(ld<u32>(ctx(), SCREEN + 56), 0x004DFFF0u);
    // These four members are zero in spite of the 0x5A fill, and the release test expects the same
    // four to be zero again at the end.
    for (u32 off : {60u, 64u, 76u, 80u}) EXPECT_EQ(ld<u32>(ctx(), SCREEN + off), 0u);
    call(ctx(), func_0035E6F0, 0, SCREEN, 4u, 2u, 9u);
    EXPECT_EQ(RS::kind.get(ctx(), SCREEN), 4);
    EXPECT_EQ(RS::highlighted.get(ctx(), SCREEN), 2);
    frame();
    u32 view = RS::view.get(ctx(), SCREEN), image = RS::image.get(ctx(), SCREEN);
    ASSERT_NE(view, 0u);
    EXPECT_EQ(RS::owns_view.get(ctx(), SCREEN), 1);
    EXPECT_EQ(ld<u32>(ctx(), view + 176), 0x004E0040u);
    EXPECT_EQ(ld<u8>(ctx(), view + 228), 1);
    EXPECT_EQ(ld<u32>(ctx(), view + 928), 1u);
    EXPECT_NE(ld<u32>(ctx(), view + 932), 0u);
    u32 rect = calls(0x00162290)[0].a[1];
    EXPECT_EQ(ld<u32>(ctx(), rect + 8), 512u);
    EXPECT_EQ(ld<u32>(ctx(), rect + 12), 448u);
    EXPECT_EQ(calls(0x00162100)[0].f[0], 0.34906587f);
    EXPECT_EQ(ScreenImageTask::view.get(ctx(), image), view);
    EXPECT_EQ(ScreenImageTask::image.get(ctx(), image), 9);
    EXPECT_EQ(calls(0x0013A470)[0].a[1], image);
    EXPECT_EQ(calls(T_HOLDER + 24)[0].a[1], ld<u32>(ctx(), view + 932));
    EXPECT_EQ(step(), 1);
    frame();
    EXPECT_EQ(step(), 1);  // until the picture is shown
}

TEST_F(RankingScreenTest, TimeRowsShowTwoDigitFieldsAndTheNewEntryMark) {
    to_entrance(4, 2);
    auto setups = calls(F_OWNER_SETUP);
    ASSERT_EQ(setups.size(), 6u);
    EXPECT_EQ(setups[0].a[1], FRAMES);
    EXPECT_EQ(setups[3].a[3], 0x203u);  // the time rows' record table
    auto digits = calls(F_DIGITS);
    // Five rows with three fields, logged as hundredths, seconds and minutes, so row r starts at
    // digits[3 * r].
    ASSERT_EQ(digits.size(), 15u);
    // 59.5 frames: 00:00.99.
    EXPECT_EQ(digits[0].a[3], 99u);
    EXPECT_EQ(digits[1].a[3], 0u);
    EXPECT_EQ(digits[2].a[3], 0u);
    // 100 minutes and more show 99; the remainder stays.
    EXPECT_EQ(digits[5].a[3], 99u);
    EXPECT_EQ(digits[4].a[3], 1u);
    std::vector<Call> marks;
    // Frame 95 is the new-entry mark. Owner 0 is not a row, which puts row r on owner r + 1.
    for (const Call& c : calls(F_FRAME))
        if (c.a[1] == 95) marks.push_back(c);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].a[0], RS::owners.get(ctx(), SCREEN) + 160 * 3);  // row 2 is owner 3
    EXPECT_EQ(marks[0].a[2], 11u);
    // The folded character id and its second frame.
    EXPECT_EQ(calls(F_FRAME)[1].a[1], 1u);
    EXPECT_EQ(calls(F_FRAME)[2].a[1], 45u);
}

TEST_F(RankingScreenTest, ScoreRowsAndAMissedRankingPlaceNoMark) {
    // The rows are 0 to 4, so a highlighted row of 5 matches none and no mark is set.
    to_entrance(3, 5);
    auto digits = calls(F_DIGITS);
    ASSERT_EQ(digits.size(), 5u);
    EXPECT_EQ(digits[0].a[2], 3u);
    EXPECT_EQ(digits[0].a[3], 1000u);
    for (const Call& c : calls(F_FRAME)) EXPECT_NE(c.a[1], 95u);
    EXPECT_EQ(calls(F_OWNER_SETUP)[1].a[3], 0x101u);
}

// The rankings come from the memory card: a value no run stores and a tag that is no character
// show the default ranking's at their place (the review's odd values ended the screens in a read
// past the frames); values and tags a run stores show as they are; the ranking keeps what it holds.
struct OddRanking {
    // Values are kept as raw words, so that one array can hold scores, float times and bit
    // patterns that are not numbers.
    s32 kind;
    u32 table, values[5], tags[5];
    u32 shown[5], ids[5];  // the digits' value (the minutes for the times) and the folded tag
};
// Both default tables are filled with values that differ by place, so a default taken from the
// wrong place would show. The ranking under test is then written and the screen run up to its
// rows.
void expect_defaults_for_odd_places(RankingScreenTest& t, GuestContext* ctx, const OddRanking& k) {
    for (u32 r = 0; r < 5; ++r) {
        st<u32>(ctx, 0x00411EC0 + 8 * r, 8 - 2 * r);
        st<u32>(ctx, 0x00411EC0 + 8 * r + 4, 10 + r);
        st_f(ctx, 0x00411EF0 + 8 * r, 3600.0f * (f32)(r + 1));  // r + 1 minutes
        st<u32>(ctx, 0x00411EF0 + 8 * r + 4, 20 + r);
        st<u32>(ctx, k.table + 8 * r, k.values[r]);
        st<u32>(ctx, k.table + 8 * r + 4, k.tags[r]);
    }
    t.to_entrance(k.kind, 5);
    auto digits = calls(F_DIGITS);
    ASSERT_EQ(digits.size(), k.kind == 3 ? 5u : 15u);
    std::vector<u32> ids, second_ids;
    for (const Call& c : calls(F_FRAME)) {
        if (c.a[2] == 1) ids.push_back(c.a[1]);
        if (c.a[2] == 2) second_ids.push_back(c.a[1]);
    }
    ASSERT_EQ(ids.size(), 5u);
    ASSERT_EQ(second_ids.size(), 5u);
    for (u32 r = 0; r < 5; ++r) {
        // A score has one field per row; for a time the third of the row's three fields, the
        // minutes, is compared.
        EXPECT_EQ(digits[k.kind == 3 ? r : 3 * r + 2].a[3], k.shown[r]) << "place " << r;
        EXPECT_EQ(ids[r], k.ids[r]) << "place " << r;
        EXPECT_EQ(second_ids[r], k.ids[r] + 44) << "place " << r;
        EXPECT_EQ(ld<u32>(ctx, k.table + 8 * r), k.values[r]) << "the ranking keeps its value";
        EXPECT_EQ(ld<u32>(ctx, k.table + 8 * r + 4), k.tags[r]) << "the ranking keeps its tag";
    }
}

TEST_F(RankingScreenTest, OddWinsAndTagsShowTheDefaultRankingsAtTheirPlace) {
    // The edges are tested from both sides: 65535 is shown as it is, while 65536 gives way to the
    // default 2 of place 3. Tag 88 is replaced by 11, and tag 0 stays 0.
    expect_defaults_for_odd_places(*this, ctx(),
                                   {3, 0x00539D74, {0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, 65536, 65535},
                                    {0xDEADBEEF, 88, 0xFFFFFFFF, 1000, 0}, {8, 6, 4, 2, 65535}, {10, 11, 12, 13, 0}});
}

TEST_F(RankingScreenTest, OddTimesAndTagsShowTheDefaultRankingsAtTheirPlace) {
    // The times are a NaN, a huge number, infinity, a negative and seven minutes; just the last is
    // kept. Its tag 87 is the highest taken and folds to 43.
    expect_defaults_for_odd_places(*this, ctx(),
                                   {4, 0x00539D9C, {0x7FC00000, f2u(1e30f), 0x7F800000, f2u(-1.0f), f2u(3600.0f * 7)},
                                    {0x80000000, 0xFFFFFFFF, 88, 0xDEADBEEF, 87}, {1, 2, 3, 4, 7}, {20, 21, 22, 23, 43}});
}

TEST_F(RankingScreenTest, TheEntranceAndItsSkip) {
    to_entrance(3, 0);
    g_log.clear();
    frame();  // placing, then the first entry's move at once
    EXPECT_EQ(step(), 257);
    EXPECT_EQ(calls(T_OWNER + 116)[0].f[0], -50.0f);
    EXPECT_EQ(calls(T_OWNER + 28)[0].a[1], 7u);
    EXPECT_EQ(count(T_OWNER + 156), 6u);
    ASSERT_EQ(count(T_OWNER + 40), 1u);
    EXPECT_EQ(calls(T_OWNER + 40)[0].f[2], 12.0f);
    // Entry 1 starts at frame 5 and the screen has run one entrance frame, so the button finds the
    // table unfinished and goes to 512 without that move.
    g_pressed = 0x4000;  // the second entry is still due: skipped
    frame();
    EXPECT_EQ(step(), 512);
    g_pressed = 0;
    g_log.clear();
    frame();
    EXPECT_EQ(step(), 513);
    EXPECT_EQ(count(F_PLACE), 6u);
    for (const Call& c : calls(F_TIME)) EXPECT_EQ(c.f[0], 1.0f);
}

TEST_F(RankingScreenTest, TheExitFadeThenTheReleaseAfterThePicture) {
    to_entrance(3, 0);
    // The bound stops a screen that gets stuck, and the ASSERT below then reports it.
    for (int i = 0; i < 20 && step() != 513; ++i) frame();
    ASSERT_EQ(step(), 513);
    g_pressed = 0x4000;
    int n = 0;
    for (; n < 40 && step() != 0xFF00; ++n) frame();
    EXPECT_NEAR(n, 30, 1);
    g_pressed = 0;
    u32 image = RS::image.get(ctx(), SCREEN);
    frame();
    EXPECT_EQ(ScreenImageTask::close.get(ctx(), image), 1);
    EXPECT_EQ(count(T_OWNER + 160), 6u);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(count(F_END), 0u);  // the picture has not ended
    st<s32>(ctx(), image + 48, 4);
    // The release needs two things together: the picture in state 4 and the owners answering that
    // they are gone. Here the first holds and the second does not, so the end must still wait.
    g_left = 0;
    frame();
    EXPECT_EQ(count(F_END), 0u);
    g_left = 1;
    frame();
    EXPECT_EQ(count(F_END), 1u);
    EXPECT_EQ(count(T_IMAGE + 44), 1u);
    EXPECT_EQ(calls(F_ARRAY_FREE)[0].a[1], 0x00177920u);
    EXPECT_EQ(count(T_HOLDER + 8), 1u);
    EXPECT_EQ(count(T_VIEW + 8), 1u);
    for (u32 off : {60u, 64u, 76u, 80u}) EXPECT_EQ(ld<u32>(ctx(), SCREEN + off), 0u);
}

TEST_F(RankingScreenTest, WithoutMemoryTheScreenStillRunsToItsEnd) {
    // Both the single and the array allocation fail, so there is no picture to wait for and there
    // are no owners to call. The steps must still advance to the end, with no set-up or step call
    // on a null owner.
    g_behaviour[F_NEW] = [](GuestContext* c) { ret(c, 0); };
    g_behaviour[0x00100530] = [](GuestContext* c) { ret(c, 0); };
    call(ctx(), func_0035E6F0, 0, SCREEN, 3u, 0u, 0u);
    g_pressed = 0x4000;
    for (int i = 0; i < 20 && count(F_END) == 0; ++i) frame();
    EXPECT_EQ(count(F_END), 1u);
    EXPECT_EQ(count(F_OWNER_SETUP), 0u);
    EXPECT_EQ(count(T_OWNER + 176), 0u);
}

}  // namespace
