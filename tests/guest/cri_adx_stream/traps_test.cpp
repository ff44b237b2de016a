// The loop, link and read-end traps and the stall watchdog of an ADXT handle.
#include "tests/guest/cri_adx_stream/adxt_fixture.h"

namespace guest {
GUEST_DECLARE2(func_002594D0, 0x002594D0, 0x0025C420);
}

namespace {

using namespace guest;
using namespace adxt_test;

using AdxtTrapTest = AdxtTest;

TEST_F(AdxtTrapTest, LoopEndDropsTheSectorRestAndGoesBackToTheLoopStart) {
    d.loop_start = 1000;
    d.loop_start_byte = 3000;
    d.loop_end = 9000;
    st<s32>(ctx(), H + 80, 20);
    st<u8>(ctx(), H + 2, 0);  // file playback loops whatever the flag says
    st<u8>(ctx(), H + 108, 0);
    sj.fill(ctx(), sj.at(INPUT), std::vector<u8>(50, 7));
    call(ctx(), adxt_trap_entry, 0, H);
    EXPECT_EQ(sj.at(INPUT).count[1], 30u);
    EXPECT_EQ(d.since_trap, 0);
    EXPECT_EQ(d.trap_position, 8000);
    EXPECT_EQ(ld<s32>(ctx(), H + 144), 8000);
    EXPECT_EQ(d.byte_position, 3000);
    EXPECT_EQ(d.sample_position, 1000);
    EXPECT_EQ(f.count(DEC_RESTORE), 1u);
    EXPECT_EQ(ld<s32>(ctx(), H + 76), 1);
    EXPECT_EQ(f.count(REPORT), 0u);
    // Fewer bytes than the sector's rest: reported, and the shorter chunk dropped all the same.
    call(ctx(), adxt_trap_entry, 0, H);
    call(ctx(), adxt_trap_entry, 0, H);
    EXPECT_EQ(sj.at(INPUT).count[1], 0u);
    EXPECT_EQ(f.calls_to(REPORT).at(0).a[0], 0x004AB960u);
    EXPECT_EQ(ld<s32>(ctx(), H + 76), 3);
}

TEST_F(AdxtTrapTest, MemoryPlaybackLoopsOnlyWithTheLoopFlagAndSkipsToTheLoopStart) {
    d.loop_start = 10;
    d.loop_start_byte = 64;
    d.loop_end = 110;
    st<u8>(ctx(), H + 2, 2);
    st<u8>(ctx(), H + 108, 0);
    sj.fill(ctx(), sj.at(INPUT), std::vector<u8>(200, 1));
    call(ctx(), adxt_trap_entry, 0, H);
    EXPECT_EQ(d.trap_position, -1);
    EXPECT_EQ(ld<s32>(ctx(), H + 76), 0);
    EXPECT_EQ(sj.at(INPUT).count[1], 200u);
    // With the flag: the data are reset and the part before the loop start dropped.
    st<u8>(ctx(), H + 108, 1);
    call(ctx(), adxt_trap_entry, 0, H);
    EXPECT_EQ(sj.at(INPUT).resets, 1u);
    EXPECT_EQ(ld<s32>(ctx(), H + 76), 1);
    EXPECT_EQ(d.trap_position, 100);
}

TEST_F(AdxtTrapTest, ReadEndSendsTheStreamBackOrLetsItRunOut) {
    call(ctx(), func_00258798, 0, H);  // no stream: nothing
    EXPECT_EQ(f.count(ST_SEEK), 0u);
    st<u32>(ctx(), H + 8, STREAM);
    d.loop_start_byte = 4100;
    call(ctx(), func_00258798, 0, H);
    ASSERT_EQ(f.count(ST_SEEK), 1u);
    EXPECT_EQ(f.calls_to(ST_SEEK)[0].a[1], 2u);
    st<u8>(ctx(), H + 108, 0);
    call(ctx(), func_00258798, 0, H);
    EXPECT_EQ(d.trap_position, -1);
    EXPECT_EQ(f.calls_to(ST_READ_END).at(0).a[1], 0x7FFFFFFFu);
}

// The input for a linked stream end: an end block of `size` bytes, filler, then an ADX header.
static std::vector<u8> linked_input(u32 end_size, u32 filler, bool header) {
    std::vector<u8> v = {0x80, 0x01, 0x00, (u8)(end_size - 4)};
    v.resize(end_size, 0);
    v.insert(v.end(), filler, 0x11);
    if (header) v.insert(v.end(), {0x80, 0x00, 0x00, 0x20});
    v.resize(v.size() + 40, 0x22);
    return v;
}

TEST_F(AdxtTrapTest, LinkedPlaybackRestartsTheDecoderAtTheNextHeader) {
    call(ctx(), func_00258890, 0, H);  // link switch off: nothing
    EXPECT_EQ(f.count(END_BLOCK), 0u);
    st<u8>(ctx(), H + 152, 1);
    st<s32>(ctx(), H + 72, 1152);
    st<s32>(ctx(), H + 164, 100);
    d.decoded = 5000;
    d.total = 7777;
    sj.fill(ctx(), sj.at(INPUT), linked_input(20, 12, true));
    u32 before = sj.at(INPUT).count[1];
    call(ctx(), func_00258890, 0, H);
    EXPECT_EQ(sj.at(INPUT).count[1], before - 32);  // the end block and the filler dropped
    EXPECT_EQ(ld<u8>(ctx(), sj.at(INPUT).base + sj.at(INPUT).start[1]), 0x80);
    EXPECT_EQ(ld<s32>(ctx(), H + 164), 5100);
    EXPECT_LT(f.order(DEC_STOP), f.order(DEC_START));
    EXPECT_LT(f.order(DEC_START), f.order(DEC_PASS));
    EXPECT_EQ(f.calls_to(DEC_PER_PASS).at(0).a[1], 1152u);
    EXPECT_EQ(d.trap_position, 7777);
    EXPECT_EQ(ld<u8>(ctx(), H + 152), 1);
}

TEST_F(AdxtTrapTest, LinkedPlaybackStopsLinkingWhenNothingFollows) {
    struct Case {
        std::vector<u8> input;
    } cases[] = {{linked_input(20, 12, false)}, {std::vector<u8>(15, 0)}, {{0x80, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}};
    for (const Case& k : cases) {
        sj.make(ctx(), INPUT, 0x01100000, 0x10000);
        sj.fill(ctx(), sj.at(INPUT), k.input);
        st<u8>(ctx(), H + 152, 1);
        call(ctx(), func_00258890, 0, H);
        EXPECT_EQ(ld<u8>(ctx(), H + 152), 0);
        EXPECT_EQ(sj.at(INPUT).count[1], k.input.size());
        EXPECT_EQ(sj.at(INPUT).start[1], 0u);
    }
    EXPECT_EQ(f.count(DEC_STOP), 0u);
    // A header that does not decode: linking stops, the decoder is left as restarted.
    sj.make(ctx(), INPUT, 0x01100000, 0x10000);
    sj.fill(ctx(), sj.at(INPUT), linked_input(20, 0, true));
    st<u8>(ctx(), H + 152, 1);
    pass_status = 1;
    call(ctx(), func_00258890, 0, H);
    EXPECT_EQ(ld<u8>(ctx(), H + 152), 0);
    EXPECT_EQ(f.count(DEC_PASS), 1u);
}

TEST_F(AdxtTrapTest, LinkedPlaybackFindsAHeaderAfterTheRingsWrap) {
    // A ring of 64 bytes whose data start 40 bytes in: the end block in the first part, the
    // header 6 bytes into the part after the wrap.
    sj.make(ctx(), INPUT, 0x01100000, 64);
    guest_fakes::SjModel& m = sj.at(INPUT);
    m.start[0] = m.start[1] = 40;
    std::vector<u8> v = {0x80, 0x01, 0x00, 20};
    v.resize(24, 0);
    v.insert(v.end(), {1, 2, 3, 4, 5, 6, 0x80, 0x00, 9, 9});
    sj.fill(ctx(), m, v);
    st<u8>(ctx(), H + 152, 1);
    call(ctx(), func_00258890, 0, H);
    EXPECT_EQ(m.count[1], 4u);
    EXPECT_EQ(m.start[1], 6u);
    EXPECT_EQ(ld<u8>(ctx(), m.base + m.start[1]), 0x80);
}

// ---- The watchdog ------------------------------------------------------------------------------

TEST_F(AdxtTrapTest, WatchdogStopsAStalledDecoderAfterFiveSecondsOfPasses) {
    set_state(3);
    d.status = 2;
    d.decoded = 500;
    sj.fill(ctx(), sj.at(INPUT), std::vector<u8>(64));
    int pass = 0;
    for (; pass < 400 && ld<s16>(ctx(), H + 96) == 0 && state() == 3; ++pass)
        call(ctx(), func_002594D0, 0, H);
    // The stop runs in the pass where the count reaches 301 (plus the first pass that saw 500).
    EXPECT_EQ(pass, 302);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(ld<s16>(ctx(), H + 96), 0);
    EXPECT_EQ(ld<s16>(ctx(), H + 104), 0);
    // Recovery mode 0: the code is set and stays, the handle keeps its state.
    set_state(3);
    st<u8>(ctx(), H + 109, 0);
    for (int i = 0; i < 310; ++i) call(ctx(), func_002594D0, 0, H);
    EXPECT_EQ(ld<s16>(ctx(), H + 96), -2);
    EXPECT_EQ(state(), 3);
    // Progress resets the count; a pause resets both counts.
    d.decoded = 501;
    call(ctx(), func_002594D0, 0, H);
    EXPECT_EQ(ld<s16>(ctx(), H + 104), 0);
    st<s16>(ctx(), H + 104, 9);
    st<s16>(ctx(), H + 106, 9);
    st<u8>(ctx(), H + 114, 1);
    call(ctx(), func_002594D0, 0, H);
    EXPECT_EQ(ld<s16>(ctx(), H + 104), 0);
    EXPECT_EQ(ld<s16>(ctx(), H + 106), 0);
}

TEST_F(AdxtTrapTest, WatchdogSeesAStarvedInputAfterTwentySecondsBeforePlaying) {
    set_state(2);
    st<u8>(ctx(), H + 109, 0);
    d.status = 2;
    for (int i = 0; i < 1200; ++i) call(ctx(), func_002594D0, 0, H);
    EXPECT_EQ(ld<s16>(ctx(), H + 96), 0);
    EXPECT_EQ(ld<s16>(ctx(), H + 106), 1200);
    call(ctx(), func_002594D0, 0, H);
    EXPECT_EQ(ld<s16>(ctx(), H + 96), -1);
}

TEST_F(AdxtTrapTest, WatchdogRestartsOnAReadErrorInRecoveryMode2) {
    set_state(3);
    d.status = 2;
    st<u32>(ctx(), H + 8, STREAM);
    st<u8>(ctx(), H + 109, 2);
    sj.fill(ctx(), sj.at(INPUT), std::vector<u8>(100));
    sj.fill(ctx(), sj.at(CH0), std::vector<u8>(100));
    stream_status = 4;
    call(ctx(), func_002594D0, 0, H);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(f.calls_to(OUT_SWITCH).at(0).a[1], 0u);
    EXPECT_EQ(f.calls_to(OUT_PLAY).at(0).a[1], 0u);
    EXPECT_EQ(f.count(DEC_STOP), 1u);
    EXPECT_EQ(f.count(ST_STOP), 1u);
    EXPECT_EQ(sj.at(INPUT).resets, 1u);
    EXPECT_EQ(sj.at(CH0).resets, 1u);
    EXPECT_EQ(sj.at(CH1).resets, 1u);
    EXPECT_EQ(f.calls_to(ST_SEEK).at(0).a[1], 0u);
    EXPECT_EQ(f.count(ST_RESTART), 1u);
    EXPECT_EQ(f.calls_to(H_START).at(0).a[1], INPUT);
    EXPECT_EQ(f.count(ENTER), f.count(LEAVE));
}

}  // namespace
