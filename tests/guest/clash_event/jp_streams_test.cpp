// The Japanese program's split stream poll and finish step, and its sequence step, over a fake
// stream manager whose busy, playing and paused answers the tests choose.
#include <vector>

#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_JP(func_001BE1D0);
GUEST_DECLARE_JP(func_001BE000);
GUEST_DECLARE_JP(func_001BDAA0);
GUEST_DECLARE_EU(func_001BF6C0);
GUEST_DECLARE_EU(func_001C2280);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;
using engine_test::g_calls;

constexpr u32 E = 0x00600000, SYS = 0x00608000, M = 0x00609000, CH = 0x0060B000, CUT = 0x0060C000, REC = 0x0060D000,
              T = 0x0060E000;
constexpr u32 BUSY = 0x001B9410, PLAYING = 0x001B9590, PAUSED = 0x0029FEA0, UPDATE = 0x001B9600, SET_STEP = 0x00196FD0,
              FADE_DONE = 0x00173A70;

class JpStreamsTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_release_index = 1;
        for (u32 a : {BUSY, PLAYING, PAUSED, UPDATE, SET_STEP, FADE_DONE, 0x001BF8D0u, 0x001B9FA0u}) recorder(a);
        recorder(0x00139590, SYS);
        GuestContext* c = ctx();
        st<u32>(c, SYS + 20, M);
        st<u32>(c, M + 4, M + 64);
        st<u32>(c, M + 64 + 4, CH);  // stream index 1
        st<u32>(c, CH, 0x77);
        st<s32>(c, M + 16 + 4, 9);   // the request id index 1 holds
        for (u32 k = 0; k < 3; ++k) st<s32>(c, clash_stream_slot(E, k), -1);
        st<u32>(c, E + 80, CUT);
        st<u32>(c, CUT + 64, REC);
        st_f(c, REC + 4, 50.0f);
        st_f(c, T, 1.0f);
        st<u32>(c, E + 404, 0);
        st<u32>(c, E + 408, 1);
        st<u32>(c, E + 412, 0);
    }
    // Channel ch holds stream index 1 with request id `id`.
    void hold(u32 ch, s32 id) {
        u32 s = clash_stream_slot(E, ch);
        st<s32>(ctx(), s, 1);
        st<s32>(ctx(), s + 4, id);
        st<s32>(ctx(), s + 8, 7);
        st<u32>(ctx(), s + 12, 0x55);
    }
    u32 run(GuestFunction fn, u32 a1, u32 a2 = 0) {
        g_calls.clear();
        call(ctx(), fn, 0, E, a1, a2);
        return reg(ctx(), V0);
    }
};

TEST_F(JpStreamsTest, ThePollAndTheFinishStep) {
    GuestContext* c = ctx();
    struct Case {
        s32 id;
        u32 busy, playing, paused;
        u32 poll, code;
        bool released;
    };
    const std::vector<Case> cases = {
        {9, 1, 1, 0, 1, 1, false},  // busy: code 1
        {9, 1, 1, 1, 1, 2, false},  // busy and paused: 2
        {9, 0, 1, 0, 0, 3, false},  // playing on: 3
        {9, 0, 1, 1, 0, 4, false},
        {9, 0, 0, 0, 0, 5, true},   // finished: released by the finish step, then code 5
        {8, 0, 0, 0, 0, 5, false},  // another user's request: the finish step answers 1 and leaves it
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.busy * 100 + k.playing * 10 + k.paused);
        hold(1, k.id);
        recorder(BUSY, k.busy);
        recorder(PLAYING, k.playing);
        recorder(PAUSED, k.paused);
        EXPECT_EQ(run(func_001BE1D0, 1), k.poll);
        u32 s = clash_stream_slot(E, 1);
        EXPECT_EQ(ld<u32>(c, s + 8), k.code);
        EXPECT_EQ(ld<s32>(c, s) == -1, k.released);
        EXPECT_EQ(calls_to(UPDATE).size(), k.released ? 1u : 0u);
    }
    // No channel: the poll writes nothing and the finish step answers 1, as for channels past 2.
    st<s32>(c, clash_stream_slot(E, 1), -1);
    st<s32>(c, clash_stream_slot(E, 1) + 8, 7);
    EXPECT_EQ(run(func_001BE1D0, 1), 0u);
    EXPECT_EQ(ld<u32>(c, clash_stream_slot(E, 1) + 8), 7u);
    EXPECT_EQ(run(func_001BE000, 1), 1u);
    EXPECT_EQ(run(func_001BE000, 3), 1u);
    // Busy but no longer playing: released, and the finish step answers 0.
    hold(2, 9);
    recorder(BUSY, 1);
    recorder(PLAYING, 0);
    EXPECT_EQ(run(func_001BDAA0, 1), 0u);  // side 1's channel is 2
    EXPECT_EQ(ld<s32>(c, clash_stream_slot(E, 2)), -1);
    EXPECT_EQ(ld<u32>(c, clash_stream_slot(E, 2) + 8), 0u);
    EXPECT_EQ(ld<u32>(c, clash_stream_slot(E, 2) + 12), 0u);
}

TEST_F(JpStreamsTest, TheSequenceStepWaitsOnTheFlaggedChannels) {
    GuestContext* c = ctx();
    // Flags 0: the record set's answer as it stands.
    recorder(SET_STEP, 1);
    EXPECT_EQ(run(func_001BF6C0, T, 0), 1u);
    recorder(SET_STEP, 0);
    EXPECT_EQ(run(func_001BF6C0, T, 0), 0u);
    EXPECT_EQ(ld_f(c, CUT + 112), 0.0f);
    // A playing stream on channel 0 (flag 0x1) holds the sequence, with the cut kept at its end.
    hold(0, 9);
    recorder(PLAYING, 1);
    EXPECT_EQ(run(func_001BF6C0, T, 1), 1u);
    EXPECT_EQ(ld_f(c, CUT + 112), 49.9375f);
    // Paused: code 4, and it does not hold by itself.
    recorder(PAUSED, 1);
    EXPECT_EQ(run(func_001BF6C0, T, 1), 0u);
    EXPECT_EQ(ld<u32>(c, clash_stream_slot(E, 0) + 8), 4u);
    // A finished stream is released by the channel test and does not hold; an unflagged channel is not looked at.
    recorder(PLAYING, 0);
    EXPECT_EQ(run(func_001BF6C0, T, 0x4), 0u);
    EXPECT_EQ(ld<s32>(c, clash_stream_slot(E, 0)), 1);
    EXPECT_EQ(run(func_001BF6C0, T, 1), 0u);
    EXPECT_EQ(ld<s32>(c, clash_stream_slot(E, 0)), -1);
    // The channel test cleared a busy channel and answered 0: the cleared channel holds (r = 1).
    hold(2, 9);  // the defender (side 1) speaks on channel 2
    recorder(BUSY, 1);
    EXPECT_EQ(run(func_001BF6C0, T, 0x4), 1u);
    EXPECT_EQ(ld<s32>(c, clash_stream_slot(E, 2)), -1);
    // An open fade that is done ends the sequence whatever else.
    recorder(SET_STEP, 1);
    st<u32>(c, E + 1904, 0x00610000);
    st<u8>(c, E + 1908, 1);
    recorder(FADE_DONE, 1);
    EXPECT_EQ(run(func_001BF6C0, T, 0), 0u);
}

// The Japanese set-up steps the mode managers of characters 48, 14, 9 and 4 after the record set's
// start, only while the load parameter +184 is 0.0.
TEST_F(JpStreamsTest, TheSetUpStepsFourCharactersWithoutALoadParameter) {
    GuestContext* c = ctx();
    constexpr u32 F0 = 0x00700000, F1 = 0x00710000, MODE = 0x00720000, POSE = 0x00730000;
    constexpr u32 START = 0x00195FA0, PASS = 0x001E9610;
    recorder(START);
    recorder(PASS);
    st<s32>(c, E + 416, 35);  // no display step, no side lists
    st<u32>(c, E + 280, F0);
    st<u32>(c, E + 284, F1);
    st<u32>(c, F0 + 860, MODE);
    st<u16>(c, MODE + 16, 1);
    st<u32>(c, F0 + 900, POSE);
    st<u32>(c, F1 + 860, MODE);
    struct Case {
        u16 id0, id1;
        f32 param;
        std::vector<u32> stepped;
    };
    for (const Case& k : {Case{48, 5, 0.0f, {F0 + 128}}, Case{14, 4, 0.0f, {F0 + 128, F1 + 128}}, Case{9, 9, 1.0f, {}},
                          Case{3, 47, 0.0f, {}}}) {
        SCOPED_TRACE(k.id0 * 100 + k.id1);
        st<u16>(c, F0 + 1046, k.id0);
        st<u16>(c, F1 + 1046, k.id1);
        st_f(c, E + 184, k.param);
        st<u32>(c, POSE + 28, 0x99);
        g_calls.clear();
        call(c, func_001C2280, 0, E, 0x11u, 0x22u);
        ASSERT_EQ(calls_to(START).size(), 1u);
        EXPECT_EQ(calls_to(START)[0].a[1], 0x11u);
        EXPECT_EQ(g_calls.front().address, START);  // the start comes first
        std::vector<u32> stepped;
        for (const auto& p : calls_to(PASS)) stepped.push_back(p.a[0]);
        EXPECT_EQ(stepped, k.stepped);
        bool f0 = !k.stepped.empty() && k.stepped[0] == F0 + 128;
        EXPECT_EQ(ld<u32>(c, POSE + 28), f0 ? 0u : 0x99u);  // side 0's pose word cleared with its step
    }
}

}  // namespace
