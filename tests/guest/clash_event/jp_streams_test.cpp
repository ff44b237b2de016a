// The Japanese program's split stream poll and finish step, and its sequence step, over a fake
// stream manager whose busy, playing and paused answers the tests choose.
#include <vector>

#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_JP(func_001BE1D0);
GUEST_DECLARE_JP(func_001BE000);
GUEST_DECLARE_JP(func_001BDAA0);
GUEST_DECLARE2(func_001BF6C0, 0x001BF6C0, 0x001C0E00);
GUEST_DECLARE2(func_001C2280, 0x001C2280, 0x001C3950);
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
        for (u32 a : {BUSY, PLAYING, PAUSED, UPDATE, SET_STEP, FADE_DONE}) recorder(a);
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
    // An open fade: the end-fade step's fade step has no Japanese address in the descriptions, so the
    // Japanese sequence step ends there in the fatal dump.
    recorder(SET_STEP, 1);
    st<u32>(c, E + 1904, 0x00610000);
    st<u8>(c, E + 1908, 1);
    recorder(FADE_DONE, 1);
    EXPECT_DEATH(run(func_001BF6C0, T, 0), "call to func_00172DE0");
}

// The Japanese set-up starts the record set (then steps the mode managers of characters 48, 14, 9
// and 4 while the load parameter +184 is 0.0); the record set start's Japanese copy at 0x195FA0 is
// not built, so the set-up ends there in the fatal dump.
TEST_F(JpStreamsTest, TheSetUpEndsAtTheRecordSetStartsCopy) {
    st<s32>(ctx(), E + 416, 35);  // no display step, no side lists
    EXPECT_DEATH(call(ctx(), func_001C2280, 0, E, 0x11u, 0x22u), "call to 00195FA0");
}

}  // namespace
