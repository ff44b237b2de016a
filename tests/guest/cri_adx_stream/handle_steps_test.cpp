// The ADXT handle's step: the state dispatch with its end-of-input and read-error checks, the
// header decoding step's samples per pass, traps and read limits, and the output start, playing
// and drain steps, then one handle driven by server passes from state 1 to 5.
#include "tests/guest/cri_adx_stream/adxt_fixture.h"

namespace guest {
GUEST_DECLARE2(func_00258F88, 0x00258F88, 0x0025BED8);
}

namespace {

using namespace guest;
using namespace adxt_test;

using AdxtStepTest = AdxtTest;

TEST_F(AdxtStepTest, DispatchRunsTheStateStepThenBothChecks) {
    st<u32>(ctx(), H + 8, STREAM);
    // State 5: the empty step, and still the end-of-input check and the error check.
    set_state(5);
    stream_status = 3;
    step();
    EXPECT_EQ(f.count(LOCK), 1u);
    EXPECT_EQ(f.count(UNLOCK), 1u);
    EXPECT_EQ(f.count(DEC_INPUT_END), 1u);  // mode 0: the file has been read to its end
    EXPECT_EQ(state(), 5);
    // State 0 with a read error: state 6, error code -1; the end-of-input check stops early.
    f.calls.clear();
    set_state(0);
    stream_status = 4;
    step();
    EXPECT_EQ(state(), 6);
    EXPECT_EQ(ld<s16>(ctx(), H + 96), -1);
    EXPECT_EQ(f.count(DEC_INPUT_END), 0u);
    // A failed seamless list does the same.
    set_state(3);
    st<s16>(ctx(), H + 96, 0);
    stream_status = 2;
    st<u32>(ctx(), H + 148, LIST);
    list_status = 3;
    d.status = 2;
    step();
    EXPECT_EQ(state(), 6);
    EXPECT_EQ(ld<s16>(ctx(), H + 96), -1);
}

TEST_F(AdxtStepTest, EndOfInputFollowsThePlayModesJumpTableEntry) {
    st<u32>(ctx(), H + 8, STREAM);
    set_state(5);
    struct Case {
        s8 mode;
        s32 stream;
        size_t notices;
    } cases[] = {{0, 2, 0}, {0, 3, 1}, {2, 2, 1}, {3, 3, 0}, {4, 3, 1}, {5, 3, 0}, {-1, 3, 0}};
    for (const Case& k : cases) {
        f.calls.clear();
        st<s8>(ctx(), H + 2, k.mode);
        stream_status = k.stream;
        step();
        EXPECT_EQ(f.count(DEC_INPUT_END), k.notices) << (int)k.mode;
    }
    // A table entry that is no entry of the check is jumped to with the handle in $a0.
    u32 seen = 0;
    f.on(0x00033400, [&](GuestContext* c) { seen = arg<0>(c); });
    st<u32>(ctx(), 0x004AB9D4, 0x00033400);
    st<s8>(ctx(), H + 2, 1);
    step();
    EXPECT_EQ(seen, H);
}

TEST_F(AdxtStepTest, ANullHandleIsReportedAndNothingElseRuns) {
    call(ctx(), adxt_ExecHndl, 0, 0u);
    auto r = f.calls_to(REPORT);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].a[0], 0x004AB9E8u);
    EXPECT_EQ(f.count(H_STATUS), 0u);
    EXPECT_EQ(f.count(ST_STATUS), 0u);
}

TEST_F(AdxtStepTest, StreamByteComesFromTheStreamOrTheSeamlessListsStream) {
    f.on(ST_BYTE2, [](GuestContext* c) { ret(c, arg<0>(c) == STREAM ? 7u : 9u); });
    EXPECT_EQ(call(ctx(), func_00259930, 0, H), 0u);
    EXPECT_EQ(call(ctx(), func_00259930, 0, 0u), 0u);
    st<u32>(ctx(), H + 148, LIST);
    st<u32>(ctx(), LIST + 40, 0x01007000);
    EXPECT_EQ(call(ctx(), func_00259930, 0, H), 9u);
    st<u32>(ctx(), H + 8, STREAM);
    EXPECT_EQ(call(ctx(), func_00259930, 0, H), 7u);
}

// ---- Header decoding -------------------------------------------------------------------------

TEST_F(AdxtStepTest, SamplesPerPassAreThreeOrOneAndAHalfPassesRaisedToTwoBlocks) {
    struct Case {
        s32 rate, loops, block_samples, expect;
    } cases[] = {{44100, 0, 32, 1152}, {44100, 1, 32, 2240}, {46080, 0, 32, 1216}, {32000, 0, 16, 800}};
    for (const Case& k : cases) {
        set_state(1);
        d.status = 2;
        d.rate = k.rate;
        d.loops = k.loops;
        d.block_samples = k.block_samples;
        st<u8>(ctx(), H + 2, 2);  // memory: no read limits
        step();
        EXPECT_EQ(ld<s32>(ctx(), H + 72), k.expect) << k.rate << " " << k.loops;
        EXPECT_EQ(f.calls_to(DEC_PER_PASS).back().a[1], (u32)k.expect);
        EXPECT_EQ(state(), 2);
    }
}

TEST_F(AdxtStepTest, WithoutLoopPointsTheEndTrapIsSetAtTheLastSample) {
    set_state(1);
    d.status = 2;
    d.total = 123456;
    st<u32>(ctx(), H + 8, STREAM);
    st<u32>(ctx(), H + 116, 0x01008000);
    st<s16>(ctx(), H + 64, -30);
    d.mode = 2;
    u32 callback_args[4] = {};
    f.on(0x00033500, [&](GuestContext* c) {
        for (int i = 0; i < 4; ++i) callback_args[i] = (u32)c->gpr[k_arg_regs[i]].lo;
    });
    EXPECT_EQ(call(ctx(), func_00258F88, 0, 0x00033500u), 0u);
    step();
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(f.calls_to(ST_READ_END)[0].a[1], 0x7FFFFFFFu);
    EXPECT_EQ(d.trap_position, 123456);
    EXPECT_EQ(d.byte_position, 0);
    EXPECT_EQ(d.since_trap, 0);
    EXPECT_EQ(d.trap_function, 0x00258890u);
    EXPECT_EQ(d.trap_argument, H);
    // The sound output in order: width, rate, channels, total; then volume, pans, meter, state.
    EXPECT_LT(f.order(OUT_BITS), f.order(OUT_RATE));
    EXPECT_LT(f.order(OUT_RATE), f.order(OUT_CHANNELS));
    EXPECT_LT(f.order(OUT_CHANNELS), f.order(OUT_TOTAL));
    EXPECT_EQ(f.calls_to(OUT_BITS)[0].a[1], 16u);
    EXPECT_EQ((s32)f.calls_to(H_VOLUME)[0].a[1], -30);
    EXPECT_EQ(f.count(H_PAN), 1u);  // one channel
    EXPECT_EQ(f.calls_to(METER_RATE)[0].a[1], 44100u);
    EXPECT_EQ(f.calls_to(OUT_STATE)[0].a[1], DECODER + 88);
    EXPECT_EQ(f.calls_to(OUT_PLAY)[0].a[1], 1u);
    EXPECT_EQ(callback_args[0], H);
    EXPECT_EQ(callback_args[1], 44100u);
    EXPECT_EQ(callback_args[2], 1u);
    EXPECT_EQ(callback_args[3], 123456u);
    EXPECT_EQ(call(ctx(), func_00258F88, 0, 0u), 0x00033500u);
}

TEST_F(AdxtStepTest, WithLoopPointsTheReadEndIsTheSectorHoldingTheLoopEnd) {
    struct Case {
        s32 end_byte, skip, sectors;
    } cases[] = {{6144, 0, 3}, {6145, 2047, 4}, {100, 1948, 1}};
    for (const Case& k : cases) {
        f.calls.clear();
        set_state(1);
        d.status = 2;
        d.loops = 1;
        d.loop_start = 5000;
        d.loop_end_byte = k.end_byte;
        st<u32>(ctx(), H + 8, STREAM);
        step();
        EXPECT_EQ(ld<s32>(ctx(), H + 80), k.skip);
        EXPECT_EQ(ld<s32>(ctx(), H + 140), k.sectors);
        EXPECT_EQ(f.calls_to(ST_READ_END)[0].a[1], (u32)k.sectors);
        auto cb = f.calls_to(ST_READ_END_CB);
        ASSERT_EQ(cb.size(), 1u);
        EXPECT_EQ(cb[0].a[1], 0x00258798u);
        EXPECT_EQ(cb[0].a[2], H);
        EXPECT_EQ(ld<s32>(ctx(), H + 144), 5000);
        EXPECT_EQ(d.trap_position, 5000);
        EXPECT_EQ(d.trap_function, (u32)LOOP_START_TRAP);
    }
    // In memory playback there is no read end.
    f.calls.clear();
    set_state(1);
    st<u8>(ctx(), H + 2, 2);
    st<s32>(ctx(), H + 80, 99);
    step();
    EXPECT_EQ(ld<s32>(ctx(), H + 80), 0);
    EXPECT_EQ(f.count(ST_READ_END), 0u);
}

TEST_F(AdxtStepTest, HeaderStepWaitsRefusesAndFails) {
    // Still decoding the header: nothing changes.
    set_state(1);
    d.status = 1;
    step();
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(f.count(DEC_RATE), 0u);
    // Decoder error: state 6, the error code untouched.
    d.status = 4;
    step();
    EXPECT_EQ(state(), 6);
    EXPECT_EQ(ld<s16>(ctx(), H + 96), 0);
    // Two channels on a handle made for one: the report, then the stop.
    set_state(1);
    st<s8>(ctx(), H + 3, 1);
    d.status = 2;
    d.channels = 2;
    step();
    EXPECT_EQ(f.calls_to(NUMBERS)[0].a[0], 2u);
    EXPECT_EQ(f.calls_to(NUMBERS)[0].a[1], 1u);
    EXPECT_EQ(f.calls_to(REPORT2)[0].a[0], 0x004AB990u);
    EXPECT_EQ(f.calls_to(REPORT2)[0].a[1], f.calls_to(NUMBERS)[0].a[2]);
    EXPECT_EQ(state(), 0);
    // A server frequency of 0 or a stream of 0 samples per block would divide by zero.
    for (int which = 0; which < 2; ++which) {
        set_state(1);
        st<s8>(ctx(), H + 3, 2);
        st<s32>(ctx(), H + 56, which == 0 ? 0 : 60);
        d.block_samples = which == 0 ? 32 : 0;
        step();
        EXPECT_EQ(state(), 6);
    }
}

TEST_F(AdxtStepTest, ARangeReopenWaitsForTheStreamToStopReading) {
    set_state(1);
    st<u32>(ctx(), H + 8, STREAM);
    st<u8>(ctx(), H + 172, 1);
    st<u32>(ctx(), H + 180, 0x01009000);
    st<s32>(ctx(), H + 188, 10);
    st<s32>(ctx(), H + 192, 0xFFFFF);
    d.status = 2;
    stream_status = 2;
    step();
    EXPECT_EQ(f.count(DEC_STATUS), 0u);
    EXPECT_EQ(f.count(H_REOPEN), 0u);
    stream_status = 3;
    step();
    auto r = f.calls_to(H_REOPEN);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].a[1], 0x01009000u);
    EXPECT_EQ(r[0].a[3], 10u);
    EXPECT_EQ(r[0].a[4], 0xFFFFFu);
    EXPECT_EQ(sj.at(INPUT).resets, 1u);
    EXPECT_EQ(ld<u8>(ctx(), H + 172), 0);
    EXPECT_EQ(state(), 2);
}

// ---- Output start, playing, drain ------------------------------------------------------------

TEST_F(AdxtStepTest, OutputStartsWithTwoPassesQueuedUnlessWaitingOrPaused) {
    st<s32>(ctx(), H + 72, 1152);
    st<u32>(ctx(), 0x003EDBF8, 4321);
    d.status = 2;
    free_samples = 8000;
    set_state(2);
    queued = 2 * 1152 - 1;
    step();
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(ld<u8>(ctx(), H + 113), 0);
    queued = 2 * 1152;
    step();
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(f.calls_to(OUT_SWITCH).at(0).a[1], 1u);
    EXPECT_EQ(ld<s32>(ctx(), H + 160), 4321);
    EXPECT_EQ(ld<u8>(ctx(), H + 113), 1);
    // Paused: state 3 with the output off and the time words untouched.
    f.calls.clear();
    set_state(2);
    st<u8>(ctx(), H + 113, 0);
    st<u8>(ctx(), H + 114, 1);
    st<s32>(ctx(), H + 156, 5);
    step();
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(f.count(OUT_SWITCH), 0u);
    EXPECT_EQ(ld<s32>(ctx(), H + 156), 5);
    EXPECT_EQ(ld<u8>(ctx(), H + 113), 1);
    // Waiting for the start: the state stays 2 with the ready flag set.
    set_state(2);
    st<u8>(ctx(), H + 113, 0);
    st<u8>(ctx(), H + 114, 0);
    st<u8>(ctx(), H + 112, 1);
    step();
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(ld<u8>(ctx(), H + 113), 1);
    EXPECT_EQ(f.count(OUT_SWITCH), 0u);
    // A full transfer buffer or a finished decoder starts it too.
    st<u8>(ctx(), H + 112, 0);
    queued = 0;
    free_samples = 32;
    step();
    EXPECT_EQ(state(), 3);
}

TEST_F(AdxtStepTest, AFinishedDecoderFillsEveryChannelWithSilence) {
    st<s32>(ctx(), H + 72, 100);
    d.status = 3;
    d.channels = 2;
    set_state(2);
    for (u32 i = 0; i < 16384; ++i) st<u8>(ctx(), 0x01200000 + i, 0xAA);
    step();
    EXPECT_EQ(state(), 3);
    // 2 x P x n bytes per channel, cleared and on the data line.
    EXPECT_EQ(sj.at(CH0).count[1], 400u);
    EXPECT_EQ(sj.at(CH1).count[1], 400u);
    EXPECT_EQ(ld<u8>(ctx(), 0x01200000 + 399), 0);
    EXPECT_EQ(ld<u8>(ctx(), 0x01200000 + 400), 0xAA);
}

TEST_F(AdxtStepTest, PlayingEndsWhenEveryOutputBufferRunsNearlyEmpty) {
    set_state(3);
    d.channels = 2;
    d.status = 2;
    step();
    EXPECT_EQ(state(), 3);
    d.status = 3;
    sj.fill(ctx(), sj.at(CH0), std::vector<u8>(63));
    sj.fill(ctx(), sj.at(CH1), std::vector<u8>(64));
    step();
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(ld<u32>(ctx(), 0x003FA1A4), 2u);
    EXPECT_EQ(ld<u32>(ctx(), 0x003FA1A8), 64u);
    sj.make(ctx(), CH1, 0x01300000, 16384);
    step();
    EXPECT_EQ(state(), 4);
}

TEST_F(AdxtStepTest, DrainGivesEveryChannelTheSmallestSilenceOffered) {
    set_state(4);
    d.channels = 2;
    st<s32>(ctx(), H + 72, 1152);
    st<s32>(ctx(), H + 168, 7);
    // 100 free samples in channel 0's buffer, 40 in channel 1's.
    sj.fill(ctx(), sj.at(CH0), std::vector<u8>(16384 - 200, 1));
    sj.fill(ctx(), sj.at(CH1), std::vector<u8>(16384 - 80, 1));
    queued = 5000;
    step();
    EXPECT_EQ(ld<s32>(ctx(), H + 168), 47);
    EXPECT_EQ(sj.at(CH0).count[1], 16384u - 200 + 80);
    EXPECT_EQ(sj.at(CH1).count[1], 16384u);
    EXPECT_EQ(sj.at(CH0).count[0], 120u);  // the remaining 60 samples back on the free line
    EXPECT_EQ(state(), 4);
    EXPECT_EQ(f.count(ENTER), 1u);
    EXPECT_EQ(f.count(LEAVE), 1u);
    // Nothing queued, nothing pending and silence counted: output off and state 5 at once.
    sj.make(ctx(), CH0, 0x01200000, 16384);
    sj.make(ctx(), CH1, 0x01300000, 16384);
    queued = 0;
    step();
    EXPECT_EQ(state(), 5);
    EXPECT_EQ(f.calls_to(OUT_SWITCH).back().a[1], 0u);
    EXPECT_EQ(f.calls_to(OUT_PLAY).back().a[1], 0u);
    EXPECT_EQ(f.calls_to(OUT_FLUSH).back().a[1], 1u);
}

// A handle driven by server passes from its start to its end: header, buffering, playing,
// drain and the end, with a decoder model that produces P samples per pass.
TEST_F(AdxtStepTest, ServerPassesCarryAHandleFromStartToEnd) {
    st<u8>(ctx(), H + 2, 3);
    set_state(1);
    d.channels = 2;
    d.total = 4000;
    int passes = 0;
    int decoded = 0;
    while (state() != 5 && passes < 100) {
        ++passes;
        if (passes == 2) d.status = 2;  // the header arrives
        step();
        if (state() >= 2 && d.status == 2) {
            s32 per_pass = ld<s32>(ctx(), H + 72);
            s32 n = std::min(per_pass, d.total - decoded);
            sj.fill(ctx(), sj.at(CH0), std::vector<u8>((size_t)(2 * n)));
            sj.fill(ctx(), sj.at(CH1), std::vector<u8>((size_t)(2 * n)));
            decoded += n;
            queued += n;
            if (decoded >= d.total) d.status = 3;
        }
        // The sound output takes what is queued once it plays.
        if (state() >= 3) {
            for (u32 obj : {CH0, CH1}) {
                guest_fakes::SjModel& m = sj.at(obj);
                m.start[1] = (m.start[1] + m.count[1]) % m.size;
                m.count[0] += m.count[1];
                m.count[1] = 0;
            }
            queued = 0;
        }
    }
    EXPECT_EQ(state(), 5);
    EXPECT_EQ(decoded, 4000);
    EXPECT_GT(ld<s32>(ctx(), H + 168), 0);
    EXPECT_LT(passes, 20);
}

}  // namespace

namespace {

using namespace guest;
using namespace adxt_test;

// The Japanese program: the same steps 0x2F50 higher, over its own data addresses. (The CRI
// file system's functions are European only so far: the drain and the link trap, which split
// chunks through it, cannot run there yet.)
class AdxtJapaneseTest : public AdxtTest {
protected:
    void SetUp() override { set_up(1); }
};

TEST_F(AdxtJapaneseTest, HeaderDecodingAndOutputStartOverTheJapaneseData) {
    st<u32>(ctx(), H + 8, STREAM);
    u32 seen = 0;
    f.on(0x00033500, [&](GuestContext* c) { seen = arg<0>(c); });
    st<u32>(ctx(), 0x003FA1A0 + 0x6880, 0x00033500);
    set_state(1);
    d.status = 2;
    stream_status = 3;
    step();
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(ld<s32>(ctx(), H + 72), 1152);
    EXPECT_EQ(d.trap_function, 0x00258890u + 0x2F50);
    EXPECT_EQ(seen, H);
    EXPECT_EQ(f.count(code(DEC_INPUT_END)), 1u);  // the jump table's entry of file playback
    queued = 2304;
    st<u32>(ctx(), 0x003EDBF8 + 0x6880, 77);
    step();
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(ld<s32>(ctx(), H + 160), 77);
    call(ctx(), adxt_ExecHndl, 0, 0u);
    EXPECT_EQ(f.calls_to(code(REPORT)).at(0).a[0], 0x004AB9E8u + 0x6840);
}

}  // namespace
