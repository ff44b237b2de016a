// Level meters over Sj ring buffers, and the ADX error report with its call-back.
#include "tests/guest/cri_adx/adx_fixture.h"

namespace {

using namespace guest;
using namespace adx_test;

// Feeds 16-bit samples through a level meter and reads back its peak records, then drives the
// error report with and without a call-back. The fixture starts the meter module and makes one
// sample ring and one result ring; a test creates a meter over them, starts it, feeds samples,
// runs the server pass and drains the records. The error tests follow a message from the report
// entry into the stored text and on to the registered call-back. Module start-ups are counted, so
// a finish clears state only when it matches the first start-up.
constexpr u32 INPUT = 0x00300000, RESULTS = 0x00340000, SJS = 0x00380000;
constexpr u32 ERROR_CB = 0x01A00000;
std::vector<std::string> g_reported;
// Keeps each report as object:text, so a single string comparison checks both the registered
// object and the message.
void error_cb(GuestContext* ctx, u32) {
    std::string s;
    for (u32 a = arg<1>(ctx); ld<u8>(ctx, a); ++a) s += (char)ld<u8>(ctx, a);
    g_reported.push_back(std::to_string(arg<0>(ctx)) + ":" + s);
}

class MeterTest : public AdxTest {
protected:
    void SetUp() override {
        AdxTest::SetUp();
        call(ctx(), func_00243810, 0);
        in = ring(INPUT, 0x10000, 0);
        out = ring(RESULTS, 64, 0);
        // The two handle arrays lie side by side, inputs at SJS and outputs at SJS + 8. Both
        // channels share one pair of rings, which is enough for creating two-channel meters.
        for (u32 c = 0; c < 2; ++c) {
            st<u32>(ctx(), SJS + 4 * c, in);
            st<u32>(ctx(), SJS + 8 + 4 * c, out);
        }
    }
    u32 create(u32 channels) { return call(ctx(), func_002438B0, 0, channels, SJS, SJS + 8); }
    u32 in = 0, out = 0;
};

TEST_F(MeterTest, WindowsOfPeaksIntoResultRecords) {
    u32 m = create(1);
    ASSERT_NE(m, 0u);
    EXPECT_EQ(g_lock_max, 1);
    EXPECT_EQ(call(ctx(), func_00243F08, 0, m), 44100u);
    call(ctx(), func_00243A38, 0, m);
    EXPECT_EQ((s32)call(ctx(), func_00243A30, 0, m), 2);
    // 20000 bytes of samples, room for 3 records: 2 windows of 4410 samples.
    std::vector<u8> pcm(20000, 0);
    auto put = [&](u32 i, s16 v) {
        pcm[2 * i] = (u8)v;
        pcm[2 * i + 1] = (u8)((u16)v >> 8);
    };
    // The negative extreme shows that a peak is a magnitude wider than 16 bits: -32768 must come
    // out as 32768. The sample at 4410 + 3 belongs to the second window.
    put(10, 100);
    put(11, -32768);
    put(12, 5);
    put(4410 + 3, -1234);
    sj_feed(in, pcm);
    call(ctx(), func_00243E98, 0);
    // 20000 bytes are 10000 samples, which hold two whole windows of 4410; the other 1180 samples
    // (2360 bytes) stay in the input ring.
    EXPECT_EQ(call(ctx(), func_00243EF8, 0, m), 8820u);
    std::vector<u8> records = sj_drain(out);
    ASSERT_EQ(records.size(), 32u);
    // A record is four little-endian words: peak, first sample of the window, sample rate and
    // window length. The second record starts at byte 16.
    auto word = [&](u32 at) { return (s32)(records[at] | records[at + 1] << 8 | records[at + 2] << 16 | records[at + 3] << 24); };
    EXPECT_EQ(word(0), 32768);
    EXPECT_EQ(word(4), 0);
    EXPECT_EQ(word(8), 44100);
    EXPECT_EQ(word(12), 4410);
    EXPECT_EQ(word(16), 1234);
    EXPECT_EQ(word(20), 4410);
    EXPECT_EQ(sj_bytes(in, 1), 20000 - 8820 * 2);
}

TEST_F(MeterTest, ResultRoomLimitsTheWindows) {
    u32 m = create(1);
    call(ctx(), func_00243A38, 0, m);
    sj_feed(in, std::vector<u8>(20000, 1));
    sj_feed(out, std::vector<u8>(48, 0));  // room for one record left
    call(ctx(), func_00243E98, 0);
    EXPECT_EQ(call(ctx(), func_00243EF8, 0, m), 4410u);
}

TEST_F(MeterTest, RefusalsAndTheTable) {
    // Checked while the table is still empty, so the refusal can only come from the channel count.
    EXPECT_EQ(create(3), 0u);  // a meter has slots for two channels
    std::vector<u32> meters;
    for (int i = 0; i < 16; ++i) meters.push_back(create(2));
    EXPECT_EQ(create(1), 0u);
    // A window of 0 samples is refused instead of dividing by it.
    call(ctx(), func_00243A38, 0, meters[0]);
    // Offset 36 holds the float from which the window length is derived.
    st_f(ctx(), meters[0] + 36, 0.0f);
    sj_feed(in, std::vector<u8>(100, 1));
    call(ctx(), func_00243E70, 0, meters[0]);
    EXPECT_EQ(call(ctx(), func_00243EF8, 0, meters[0]), 0u);
    // Destroy clears, finish with the count at 2 keeps the table.
    call(ctx(), func_002439E0, 0, meters[5]);
    EXPECT_EQ(ld<u8>(ctx(), meters[5]), 0u);
    EXPECT_EQ(create(1), meters[5]);
    // The second start-up raises the count to 2, so the first finish leaves meter 6 in use and the
    // second clears it.
    call(ctx(), func_00243810, 0);
    call(ctx(), func_00243860, 0);
    EXPECT_EQ(ld<u8>(ctx(), meters[6]), 1u);
    call(ctx(), func_00243860, 0);
    EXPECT_EQ(ld<u8>(ctx(), meters[6]), 0u);
}

TEST_F(AdxTest, ErrorReportKeepsCallsAndPassesOn) {
    g_reported.clear();
    fake(ERROR_CB, error_cb, "error_cb");
    call(ctx(), func_00248E00, 0);
    std::string long_text(300, 'x');
    call(ctx(), func_00248E98, 0, put_string(long_text));
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_EQ(g_errors[0], std::string(255, 'x'));
    EXPECT_TRUE(g_reported.empty());
    call(ctx(), func_00248E70, 0, ERROR_CB, 7u);
    ASSERT_EQ(count_calls(0x002698E0), 1u);
    EXPECT_EQ(calls_to(0x002698E0)[0].a[0], ERROR_CB);
    call(ctx(), func_00248EF0, 0, put_string(std::string(200, 'a')), put_string(std::string(100, 'b')));
    ASSERT_EQ(g_reported.size(), 1u);
    // The joined text is cut at 255 characters: all 200 of the first string and 55 of the second.
    EXPECT_EQ(g_reported[0], "7:" + std::string(200, 'a') + std::string(55, 'b'));
    EXPECT_EQ(g_errors.back().size(), 255u);
    call(ctx(), func_00248E38, 0);
    EXPECT_EQ(ld<u32>(ctx(), adx_error_cb), 0u);
    EXPECT_EQ(ld<u8>(ctx(), adx_error_text), 0u);
}

TEST_F(AdxTest, CriticalSectionIsTheServerManagersLock) {
    call(ctx(), func_00247970, 0);
    call(ctx(), func_00247970, 0);
    EXPECT_EQ(g_lock_depth, 2);
    call(ctx(), func_00247988, 0);
    call(ctx(), func_00247988, 0);
    EXPECT_EQ(g_lock_depth, 0);
    EXPECT_EQ(count_calls(0x00269118), 2u);
}

}  // namespace
