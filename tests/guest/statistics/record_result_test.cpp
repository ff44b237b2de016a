// The record result screen over host fakes for the sprite owners, the holders, the picture
// child's steps and the pad: the place mark and its trail, the character, portrait and value,
// the path without a place, and the exit's slides.
#include <gtest/gtest.h>

#include "guest/statistics/statistics.h"
#include "tests/guest/statistics/fake_calls.h"

namespace guest {
// func_0035FD00 constructs the screen, func_0035FCE0 stores the result to show, func_0035EC80 is
// the frame update and func_0035E7E0 draws the trail of the place mark for a given size. The two
// with a second address are also run with g_release_index 1, where the tests expect them to stop
// at the first address that has no Japanese counterpart.
GUEST_DECLARE2(func_0035FD00, 0x0035FD00, 0x00365D10);
GUEST_DECLARE_EU(func_0035FCE0);
GUEST_DECLARE2(func_0035EC80, 0x0035EC80, 0x00364C90);
GUEST_DECLARE_EU(func_0035E7E0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fake_calls;
namespace RR = RecordResultScreen;

const std::vector<u32> k_fakes = {0x00100530, 0x00100670, 0x001022C0, 0x00102580, 0x00138DE0, 0x00139AB0, 0x0013A040,
                                  0x0013A470, 0x0013E020, 0x0014E400, 0x0014FCE0, 0x0014FE60, 0x00162100, 0x00162290,
                                  0x001624B0, 0x001626E0, 0x0017BFE0, 0x002BF970, 0x002BF9A0, 0x0030E580, 0x0030E810,
                                  0x0030E910, 0x0030F310, 0x0030F550, 0x0030FCB0, 0x00321210, 0x0035C810};
constexpr u32 F_DIGITS = 0x0030E580, F_FRAME = 0x0030F550, F_TIME = 0x0030E810, F_PRESSED = 0x0013E020;
constexpr u32 F_END = 0x00139AB0, F_NEW = 0x00100670;
constexpr u32 SCREEN = 0x00400000, HEAP = 0x01000000, RECORDS = 0x00600000, FRAMES = 0x00610000, SFRAME = 0x00640000;
constexpr u32 VT_OWNER = 0x00402000, VT_RECORD = 0x00402400;
constexpr u32 T_OWNER = 0x00D10000, T_RECORD = 0x00D11000, T_HOLDER = 0x00D12000, T_PORTRAIT = 0x00D13000;
constexpr u32 T_IMAGE = 0x00D14000, T_VIEW = 0x00D15000;

u32 g_pressed;

class RecordResultTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        reset(HEAP);
        std::vector<u32> a = k_fakes;
        for (u32 base : {T_OWNER, T_RECORD, T_HOLDER, T_PORTRAIT, T_IMAGE, T_VIEW})
            for (u32 s : slot_addresses(base, 0xC0)) a.push_back(s);
        install(h, a);
        g_pressed = 0;
        g_behaviour[F_NEW] = heap;
        g_behaviour[0x00100530] = heap;
        g_behaviour[0x0013A040] = [](GuestContext* c) {
            st<u16>(c, arg<0>(c), 0);
            st<s32>(c, arg<0>(c) + 48, 0);
        };
        g_behaviour[0x00102580] = [](GuestContext* c) {
            u32 first = arg<0>(c) + 16;
            for (u32 i = 0; i < arg<4>(c); ++i) {
                st<u32>(c, first + 160 * i, VT_OWNER);
                st<u32>(c, first + 160 * i + 144, RECORDS + 0x1000 * i);
                st<s32>(c, first + 160 * i + 148, 3);
            }
            ret(c, first);
        };
        g_behaviour[F_TIME] = [](GuestContext* c) { st_f(c, arg<0>(c) + 124, arg_f<0>(c)); };
        g_behaviour[0x0017BFE0] = [](GuestContext* c) { ret(c, arg<0>(c) >= 44 ? arg<0>(c) - 44 : arg<0>(c)); };
        g_behaviour[F_PRESSED] = [](GuestContext* c) { ret(c, g_pressed); };
        g_behaviour[T_OWNER + 164] = [](GuestContext* c) { ret(c, 1); };
        g_behaviour[T_OWNER + 96] = [](GuestContext* c) { ret_f(c, 100.0f); };
        g_behaviour[T_RECORD + 100] = [](GuestContext* c) { ret_f(c, 40.0f); };
        g_behaviour[T_RECORD + 104] = [](GuestContext* c) { ret_f(c, 20.0f); };
        g_behaviour[0x002BF970] = [](GuestContext* c) { ret_f(c, 448.0f); };
        g_behaviour[0x002BF9A0] = [](GuestContext* c) { ret_f(c, 512.0f); };
        g_behaviour[0x001626E0] = [](GuestContext* c) { st<u32>(c, arg<0>(c) + 236, 0x00620000); };
        // The two holders get separate records and frame tables, FRAMES and FRAMES + 0x100, so a
        // test can tell which of them an owner took its frames from.
        for (u32 base : {T_HOLDER, T_PORTRAIT})
            g_behaviour[base + 24] = [base](GuestContext* c) {
                u32 rec = base == T_HOLDER ? 0x00630000 : 0x00630100;
                st<u32>(c, arg<0>(c) + 24, rec);
                st<u32>(c, rec, base == T_HOLDER ? FRAMES : FRAMES + 0x100);
            };
        vtable(ctx(), VT_OWNER, T_OWNER, 0xC0);
        vtable(ctx(), 0x004E00F0, T_HOLDER, 0x20);
        vtable(ctx(), 0x004E0160, T_PORTRAIT, 0x20);
        vtable(ctx(), 0x004E01A0, T_IMAGE, 0x40);
        vtable(ctx(), 0x004E0040, T_VIEW, 0x20);
        vtable(ctx(), VT_RECORD, T_RECORD, 0xC0);
        // The records share one sprite frame of 64 by 32. The trail's widths are multiples of that
        // 64, which makes the scale readable from the logged value.
        st<u16>(ctx(), SFRAME + 52, 64);
        st<u16>(ctx(), SFRAME + 54, 32);
        for (u32 i = 0; i < 5; ++i)
            for (u32 r = 0; r < 8; ++r) {
                st<u32>(ctx(), RECORDS + 0x1000 * i + 320 * r + 8, VT_RECORD);
                st<u32>(ctx(), RECORDS + 0x1000 * i + 320 * r + 188, SFRAME);
            }
        for (u32 i = 0; i < 5; ++i) {
            st<u32>(ctx(), 0x00414E70 + 16 * i, 0x100 + i);
            st_f(ctx(), 0x00414E70 + 16 * i + 4, 10.0f * i);
            st_f(ctx(), 0x00414E70 + 16 * i + 8, 20.0f * i);
            st<u32>(ctx(), 0x00414ED0 + 16 * i, 0x200 + i);
        }
        // A single timeline entry moves owner 4 from frame 0 with length 10, and the -1 that
        // follows ends the table.
        st<s32>(ctx(), 0x00414F30, 0);
        st<s32>(ctx(), 0x00414F30 + 4, 4);
        st<s32>(ctx(), 0x00414F30 + 20, 10);
        st<s32>(ctx(), 0x00414F30 + 24, -1);
        std::memset(g_ram + SCREEN, 0x5A, RR::size);
        EXPECT_EQ(call(ctx(), func_0035FD00, 0, SCREEN), SCREEN);  // the screen, as at entry
        st_f(ctx(), 0x00523A10, 1.0f);
    }
    GuestContext* ctx() { return &h.ctx; }
    void frame() { call(ctx(), func_0035EC80, 0, SCREEN); }
    u16 step() { return RR::step.get(ctx(), SCREEN); }
    void to_entrance(s32 kind, s32 position) {
        // The score 4321 and the time 150.0 are both passed; the kind decides which one is shown.
        // Position 0 has a place, 5 has none. 45 is the character's tag and 6 the picture.
        call(ctx(), func_0035FCE0, 0, SCREEN, (u32)kind, (u32)position, 4321u, 45u, 6u, 150.0f);
        frame();
        st<u16>(ctx(), RR::image.get(ctx(), SCREEN), 256);
        frame();
        ASSERT_EQ(step(), 256);
    }
    // Good only after the second update has built the owners; before that the base read from the
    // screen is not an array.
    u32 owner(u32 i) { return RR::owners.get(ctx(), SCREEN) + 160 * i; }
    testing_support::GuestHarness h;
};

// The Japanese constructor runs the Task constructor (a fake here) and ends at the screen's class
// tables, which have no Japanese address.
TEST_F(RecordResultTest, TheJapaneseConstructorStopsAtItsClassTables) {
    // SetUp has already built the screen with index 0. EXPECT_DEATH runs its call in a child
    // process, so the stop does not end the test program.
    g_release_index = 1;
    EXPECT_DEATH(call(ctx(), func_0035FD00, 0, SCREEN),
                 testing_support::unknown_japanese_datum("the record result screen's class tables", 0x004E00A0));
}

// The Japanese time screen's update opens its view through the Japanese layout view constructor,
// which this test program leaves out, so the run ends at its call.
TEST_F(RecordResultTest, TheJapaneseUpdateOpensItsViewThroughTheJapaneseLayoutView) {
    g_release_index = 1;
    EXPECT_DEATH(call(ctx(), func_0035EC80, 0, SCREEN), "call to 001632E0, which is not a known function");
}

// Past the Japanese layout view constructor the update stores the view's class tables, which have
// no Japanese address: the run ends there, naming them, rather than storing the European ones.
TEST_F(RecordResultTest, TheJapaneseViewEndsAtItsClassTables) {
    g_release_index = 1;
    // With these two faked, the run gets past the point where the test above stops. The allocator
    // has the same address in both releases; the view constructor does not.
    install(h, {F_NEW, 0x001632E0});  // the heap and the Japanese LayoutView constructor
    EXPECT_DEATH(call(ctx(), func_0035EC80, 0, SCREEN),
                 testing_support::unknown_japanese_datum("the ranking screens' view class tables", 0x004E0040));
}

TEST_F(RecordResultTest, ThePlacedScoreAndItsCharacter) {
    to_entrance(3, 0);
    u32 portrait = RR::portrait.get(ctx(), SCREEN);
    ASSERT_NE(portrait, 0u);
    EXPECT_EQ(ArtHolder::id.get(ctx(), portrait), 1);  // 45 folded
    std::vector<u32> mark_frames;
    for (const Call& c : calls(F_FRAME))
        if (c.a[0] == owner(0)) mark_frames.push_back(c.a[1]);
    // The mark's owner gets frame 48 three times: for the two trail copies and for the real mark.
    // The frame is 48 plus the position, so position 5 gives 53 in the time test.
    EXPECT_EQ(mark_frames, (std::vector<u32>{48, 48, 48}));
    EXPECT_EQ(calls(F_DIGITS)[0].a[1], 1u);
    EXPECT_EQ(calls(F_DIGITS)[0].a[3], 4321u);
    EXPECT_EQ(ld<u32>(ctx(), owner(4) + 132), FRAMES + 0x100u);  // the portrait's frames
    EXPECT_EQ(RR::time.get(ctx(), SCREEN), 150.0f);
}

TEST_F(RecordResultTest, ATimeUsesTheValueOwnersOddRecords) {
    to_entrance(4, 5);
    // Hundredths, seconds and minutes go to records 1, 3 and 5. 150 frames are 2 seconds and 30
    // frames, so the middle field reads 2.
    auto digits = calls(F_DIGITS);
    ASSERT_EQ(digits.size(), 3u);
    EXPECT_EQ(digits[0].a[1], 1u);
    EXPECT_EQ(digits[1].a[1], 3u);
    EXPECT_EQ(digits[2].a[1], 5u);
    EXPECT_EQ(digits[1].a[3], 2u);  // 150 frames: 2 seconds
    for (const Call& c : calls(F_FRAME))
        if (c.a[0] == owner(0)) {
            EXPECT_EQ(c.a[1], 53u);
        }
}

TEST_F(RecordResultTest, WithoutAPlaceTheEntranceGoesStraightToRest) {
    to_entrance(3, 5);
    for (int i = 0; i < 20 && step() != 513; ++i) {
        // Step 258 belongs to the place mark, so without a place it must be passed over on the way
        // to rest.
        frame();
        EXPECT_NE(step(), 258);
    }
    EXPECT_EQ(step(), 513);
}

TEST_F(RecordResultTest, ThePlaceMarkTrailShrinksOverNinetyFrames) {
    to_entrance(3, 0);
    int n = 0;
    for (; n < 200 && step() != 512 && step() != 513; ++n) frame();
    // The trail takes ninety frames, and the upper bound leaves a few for the steps around it.
    EXPECT_GE(n, 90);
    EXPECT_LE(n, 100);
    // The last trail call is 1.0: every copy hidden and the real mark shown.
    g_log.clear();
    call(ctx(), func_0035E7E0, 0, SCREEN, 1.0f);
    auto hides = calls(T_OWNER + 168);
    ASSERT_EQ(hides.size(), 3u);
    EXPECT_EQ(hides[0].a[1], 1u);
    // The second argument is the hide flag and the third the record: copies 0 and 1 are hidden,
    // and record 2, the real mark, is shown.
    EXPECT_EQ(hides[1].a[1], 1u);
    EXPECT_EQ(hides[2].a[1], 0u);
    EXPECT_EQ(hides[2].a[2], 2u);
    // At 4.0 copy 0 is the largest: 1 + 3 * 3 / 3 = 4 times the frame.
    g_log.clear();
    call(ctx(), func_0035E7E0, 0, SCREEN, 4.0f);
    // Two copies are resized and the real mark is not. Copy 1 gets 1 + 3 * 2 / 3 = 3 times the
    // 64-wide frame, which is 192.
    auto widths = calls(T_RECORD + 64);
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_EQ(widths[0].f[0], 256.0f);
    EXPECT_EQ(widths[1].f[0], 192.0f);
}

TEST_F(RecordResultTest, TheExitSlidesAllButTheHeaderAndReleasesInOneFrame) {
    to_entrance(3, 5);
    for (int i = 0; i < 20 && step() != 513; ++i) frame();
    g_pressed = 0x4000;
    frame();
    g_pressed = 0;
    g_log.clear();
    frame();  // the first exit frame
    auto xs = calls(T_OWNER + 116);
    ASSERT_EQ(xs.size(), 4u);
    // Slot 96 answers x = 100, and one frame moves an owner by 512 / 60, about 8.53: to about
    // 108.53 on the right and 91.47 on the left.
    EXPECT_FLOAT_EQ(xs[0].f[0], 100.0f + 512.0f / 60.0f);
    EXPECT_FLOAT_EQ(xs[3].f[0], 100.0f - 512.0f / 60.0f);
    EXPECT_EQ(xs[3].a[0], owner(4));
    // The picture is marked as ended early, so the release waits for the slide alone; the owners
    // answer from the start that they are gone.
    st<s32>(ctx(), RR::image.get(ctx(), SCREEN) + 48, 4);
    for (int i = 0; i < 40 && count(F_END) == 0; ++i) frame();
    EXPECT_EQ(count(F_END), 1u);
    EXPECT_EQ(count(T_PORTRAIT + 8), 1u);
    EXPECT_EQ(count(T_HOLDER + 8), 1u);
}

}  // namespace
