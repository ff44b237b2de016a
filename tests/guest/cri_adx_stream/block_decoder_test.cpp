// The ADX block decoder records: creation over a full table, requests, the step's expander
// arguments, the odd-count word, start and acknowledge, and the history and key round trips.
#include "guest/cri_adx_stream/adxt_handle_steps.h"
#include "tests/guest/cri_adx_stream/guest_fakes.h"

namespace guest {
// The two addresses of a declaration lie 0x2F50 apart, the shift SetUp adds to the filter and
// expander addresses for parameter 1: 0x002599D8 + 0x2F50 = 0x0025C928.
GUEST_DECLARE2(func_002599D8, 0x002599D8, 0x0025C928);
GUEST_DECLARE2(func_00259A28, 0x00259A28, 0x0025C978);
GUEST_DECLARE2(func_00259AF8, 0x00259AF8, 0x0025CA48);
GUEST_DECLARE2(func_00259B20, 0x00259B20, 0x0025CA70);
GUEST_DECLARE2(func_00259B48, 0x00259B48, 0x0025CA98);
GUEST_DECLARE2(func_00259B70, 0x00259B70, 0x0025CAC0);
GUEST_DECLARE2(func_00259B80, 0x00259B80, 0x0025CAD0);
GUEST_DECLARE2(func_00259BA0, 0x00259BA0, 0x0025CAF0);
GUEST_DECLARE2(func_00259BE8, 0x00259BE8, 0x0025CB38);
GUEST_DECLARE2(func_00259C18, 0x00259C18, 0x0025CB68);
GUEST_DECLARE2(func_00259C48, 0x00259C48, 0x0025CB98);
GUEST_DECLARE2(func_00259C78, 0x00259C78, 0x0025CBC8);
GUEST_DECLARE2(func_00259C98, 0x00259C98, 0x0025CBE8);
GUEST_DECLARE2(func_00259CC0, 0x00259CC0, 0x0025CC10);
GUEST_DECLARE2(func_00259DE8, 0x00259DE8, 0x0025CD38);
}  // namespace guest

namespace {

using namespace guest;
using guest_fakes::Fakes;

// Runs the decoder's record functions with the filter and both expanders replaced by fakes, so the
// tests judge the arguments handed over and the record fields left behind, not decoded sound. The
// parameter is the release index; it moves the record table and the odd-count word by 0x6880 and
// the code by 0x2F50.
class BlockDecoderTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        g_release_index = GetParam();
        table = GetParam() == 1 ? 0x003FA1B8 + 0x6880 : 0x003FA1B8;
        odd = GetParam() == 1 ? 0x003FA1B0 + 0x6880 : 0x003FA1B0;
        u32 shift = GetParam() == 1 ? 0x2F50 : 0;
        // The filter routine stores the cutoff and the rate it was given as the two coefficients.
        f.on(0x002479B0 + shift, [](GuestContext* c) {
            // The rate is divided by 10 because 44100 does not fit a signed 16-bit coefficient;
            // 4410 does, and still shows which rate was passed.
            st<s16>(c, arg<2>(c), (s16)arg<0>(c));
            st<s16>(c, arg<3>(c), (s16)(arg<1>(c) / 10));
        });
        // The lambda captures the fixture and reads the result when called, so a test can change
        // the count between steps without registering the fake again.
        f.on(0x002484A0 + shift, [this](GuestContext* c) { ret(c, one_channel_result); });
        f.on(0x00248D90 + shift, [this](GuestContext* c) { ret(c, two_channel_result); });
        // Runs last, when the release index and the fakes are in place, and before a test creates
        // a record.
        call(ctx(), func_002599D8, 0);
    }
    GuestContext* ctx() { return &h.ctx; }
    u32 record(u32 i) { return table + 60 * i; }
    u32 create() { return call(ctx(), func_00259A28, 0); }

    testing_support::GuestHarness h;
    Fakes f{h};
    u32 table = 0, odd = 0;
    u32 one_channel_result = 0, two_channel_result = 0;
};

TEST_P(BlockDecoderTest, CreateTakesTheFirstFreeRecordWithDefaultCoefficients) {
    // Sixteen creations fill the 60-byte records in order, and the seventeenth returns 0.
    for (u32 i = 0; i < 16; ++i) EXPECT_EQ(create(), record(i));
    EXPECT_EQ(create(), 0u);
    // Releasing wipes the whole record, which makes number 5 the lowest free one again; the next
    // creation must return it and write its index back at offset 4.
    call(ctx(), func_00259BA0, 0, record(5));
    for (u32 b = 0; b < 60; ++b) EXPECT_EQ(ld<u8>(ctx(), record(5) + b), 0) << b;
    EXPECT_EQ(create(), record(5));
    EXPECT_EQ(ld<s32>(ctx(), record(5) + 4), 5);
    EXPECT_EQ(ld<s16>(ctx(), record(5) + 48), 500);   // cutoff 500 ...
    EXPECT_EQ(ld<s16>(ctx(), record(5) + 50), 4410);  // ... at 44100 Hz
    call(ctx(), func_00259BA0, 0, 0u);  // a null record is ignored
    // The setter takes the rate first and hands the cutoff first.
    call(ctx(), func_00259AF8, 0, record(5), 32000u, 1000u);
    EXPECT_EQ(ld<s16>(ctx(), record(5) + 48), 1000);
    EXPECT_EQ(ld<s16>(ctx(), record(5) + 50), 3200);
}

TEST_P(BlockDecoderTest, RequestsAreTakenOnlyWhileIdleAndTheStepRunsTheirExpander) {
    u32 r = create();
    EXPECT_EQ(call(ctx(), func_00259BE8, 0, r, 0x100000u, 4u, 0x200000u, 0u), 1u);
    EXPECT_EQ(ld<s32>(ctx(), r + 20), 1);
    // Any state but 0 counts as busy. A refused request returns 0 and must leave the first
    // request's input address and kind as they were.
    for (s32 busy : {1, 2, 3}) {
        st<s32>(ctx(), r + 12, busy);
        EXPECT_EQ(call(ctx(), func_00259C18, 0, r, 0x300000u, 8u, 0x400000u, 0x500000u), 0u);
        EXPECT_EQ(ld<u32>(ctx(), r + 24), 0x100000u);
        EXPECT_EQ(ld<s32>(ctx(), r + 20), 1);
    }
    // Start on a finished record leaves it; acknowledge on a running one leaves it.
    st<s32>(ctx(), r + 16, 77);
    // The loop left the state at 3. Start still returns 1 here, so its return value does not tell
    // that a decode began; the planted 77 shows the result is kept.
    EXPECT_EQ(call(ctx(), func_00259C78, 0, r), 1u);
    EXPECT_EQ(ld<s32>(ctx(), r + 12), 3);
    EXPECT_EQ(ld<s32>(ctx(), r + 16), 77);
    st<s32>(ctx(), r + 12, 2);
    call(ctx(), func_00259CC0, 0, r);
    EXPECT_EQ(ld<s32>(ctx(), r + 12), 2);

    // The doubled-mono request stores kind 1: the step runs the one-channel expander.
    st<s32>(ctx(), r + 12, 0);
    call(ctx(), func_00259B70, 0, r, 0x1111u, 0xFFFEu, 0x3333u);
    // The second output lies 8288 samples of two bytes after the first.
    EXPECT_EQ(call(ctx(), func_00259C48, 0, r, 0x100000u, 4u, 0x200000u, 0x200000u + 2 * 8288), 1u);
    call(ctx(), func_00259C78, 0, r);
    one_channel_result = 128;
    // Drops earlier recorded calls, so the count below covers this one step.
    f.calls.clear();
    call(ctx(), func_00259DE8, 0);  // the step of every record in use
    auto one = f.calls_to(g_release_index == 1 ? 0x002484A0 + 0x2F50 : 0x002484A0);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].a[0], 0x100000u);
    EXPECT_EQ(one[0].a[1], 4u);
    EXPECT_EQ(one[0].a[2], 0x200000u);
    EXPECT_EQ(one[0].a[3], r + 40);
    // The running key goes by address, so the expander can write the advanced key back into the
    // record.
    EXPECT_EQ(one[0].a[6], r + 52);
    EXPECT_EQ((s32)one[0].a[7], -2);  // the second key value, sign-extended
    EXPECT_EQ(ld<s32>(ctx(), r + 16), 128);
    EXPECT_EQ(ld<s32>(ctx(), r + 12), 3);
    call(ctx(), func_00259CC0, 0, r);
    EXPECT_EQ(ld<s32>(ctx(), r + 12), 0);
}

TEST_P(BlockDecoderTest, AnOddTwoChannelCountSetsTheBurstWord) {
    u32 r = create();
    for (u32 result : {8u, 7u}) {
        // Cleared before each round, so the 8 shows that an even count does not set the word, and
        // the 7 that an odd one does.
        st<u32>(ctx(), odd, 0);
        two_channel_result = result;
        call(ctx(), func_00259C18, 0, r, 0x100000u, 8u, 0x200000u, 0x210000u);
        call(ctx(), func_00259C78, 0, r);
        call(ctx(), func_00259DE8, 0);
        EXPECT_EQ(ld<u32>(ctx(), odd), result == 7 ? 1u : 0u);
        EXPECT_EQ(ld<s32>(ctx(), r + 16), (s32)result);
        // Acknowledging returns the record to idle; without it the second round's request would be
        // refused.
        call(ctx(), func_00259CC0, 0, r);
    }
    auto two = f.calls_to(g_release_index == 1 ? 0x00248D90 + 0x2F50 : 0x00248D90);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].a[4], 0x210000u);
    // The second channel's history starts four bytes after the first's, at offset 40.
    EXPECT_EQ(two[0].a[5], r + 44);
}

TEST_P(BlockDecoderTest, HistoryAndKeysRoundTripAndResetClearsTheHistory) {
    u32 r = create();
    u32 p1 = 0x00300000, p2 = 0x00300010;
    st<s16>(ctx(), p1, 11);
    st<s16>(ctx(), p1 + 2, -12);
    st<s16>(ctx(), p2, 21);
    st<s16>(ctx(), p2 + 2, -22);
    // The pairs are stored transposed: the first values of p1 and p2 become the first channel's
    // history, their second values the other channel's.
    call(ctx(), func_00259B20, 0, r, p1, p2);
    EXPECT_EQ(ld<s16>(ctx(), r + 40), 11);
    EXPECT_EQ(ld<s16>(ctx(), r + 42), 21);
    EXPECT_EQ(ld<s16>(ctx(), r + 44), -12);
    EXPECT_EQ(ld<s16>(ctx(), r + 46), -22);
    u32 q1 = 0x00300020, q2 = 0x00300030;
    call(ctx(), func_00259B48, 0, r, q1, q2);
    // One 32-bit load compares both 16-bit values of a pair.
    EXPECT_EQ(ld<u32>(ctx(), q1), ld<u32>(ctx(), p1));
    EXPECT_EQ(ld<u32>(ctx(), q2), ld<u32>(ctx(), p2));
    // Keys are kept in 16 bits, so 0x12345 comes back as 0x2345.
    call(ctx(), func_00259B70, 0, r, 0x12345u, 2u, 3u);
    call(ctx(), func_00259B80, 0, r, 0x300040u, 0x300042u, 0x300044u);
    EXPECT_EQ(ld<u16>(ctx(), 0x300040), 0x2345);
    EXPECT_EQ(ld<u16>(ctx(), 0x300042), 2);
    EXPECT_EQ(ld<u16>(ctx(), 0x300044), 3);
    st<s32>(ctx(), r + 12, 3);
    call(ctx(), func_00259C98, 0, r);
    EXPECT_EQ(ld<s32>(ctx(), r + 12), 0);
    // The 64-bit load covers both channels' histories, offsets 40 to 47.
    EXPECT_EQ(ld<u64>(ctx(), r + 40), 0u);
}

INSTANTIATE_TEST_SUITE_P(Releases, BlockDecoderTest, ::testing::Values(0, 1));

}  // namespace
