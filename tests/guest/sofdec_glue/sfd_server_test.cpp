// The SFD server: a handle's state machine from stopped through preparing to running and ended,
// the automatic pause, frames taken and released through module 6, pause and speed, the status
// summary, and stop with rebuild at the end.
#include "tests/guest/sofdec_glue/sofdec_test.h"

namespace sofdec_test {
namespace {

using namespace guest;

class SfdServerTest : public SofdecTest {
protected:
    void SetUp() override {
        SofdecTest::SetUp();
        // The program's jump table of the server step: the six entries the handlers' own tests imply.
        const u32 entries[7] = {0x0029172C, 0x002916E0, 0x002916F0, 0x00291700, 0x00291710, 0x00291720, 0x0029172C};
        for (u32 s = 0; s < 7; ++s) st<u32>(ctx(), sfd_state_jump_table + 4 * s, entries[s]);
        std::vector<u32> m;
        for (u32 i = 0; i < 9; ++i) m.push_back(module_descriptor(i));
        h = create_handle(m);
        ASSERT_NE(h, 0u);
    }
    // One server pass over every handle, as the player's decode server makes it.
    u32 pass() {
        SfdHandle::activity.set(ctx(), h, 1);
        return run(ctx(), func_00291600);
    }
    s32 state() { return SfdHandle::state.get(ctx(), h); }
    void set_param(u32 id, s32 v) { st<s32>(ctx(), h + SfdHandle::word_table + 4 * id, v); }
    u32 h = 0;
};

TEST_F(SfdServerTest, AHandleWithoutChannelsRunsAndEndsAtOnce) {
    set_param(5, 0);
    set_param(6, 0);
    set_param(20, -4);
    EXPECT_EQ(run(ctx(), func_00291540), 0u);  // the build left an execution request
    EXPECT_EQ(run(ctx(), func_00292BD0, h), 0u);
    EXPECT_EQ(SfdHandle::requested.get(ctx(), h), 4);
    EXPECT_EQ(pass(), 1u);
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(pass(), 1u);
    EXPECT_EQ(state(), 4);  // ready at once, and the gate lets it run
    EXPECT_EQ(calls_to(k_test_code + 0x700 + 24).size(), 1u);  // module 7 entry 6: started
    // The channel end test fires with both channels off: module 7 allows the stop, requested 6.
    EXPECT_EQ(pass(), 2u);
    EXPECT_EQ(state(), 6);
    EXPECT_EQ(ld<u32>(ctx(), sfd_status_summary), 2u);
    // Ended handles are not stepped; every step counted one sample of the server's time.
    EXPECT_EQ(SfdTimeStats::count.get(ctx(), h + SfdHandle::server_stats), 3);
    EXPECT_EQ(run(ctx(), func_00291518, h), 1u);
    pass();
    EXPECT_EQ(SfdTimeStats::count.get(ctx(), h + SfdHandle::server_stats), 3);
    // Module event 2 ran in the steps of states 2 and 4.
    EXPECT_EQ(calls_to(k_test_code + 8).size(), 2u);
    // A stop in state 6 rebuilds it: stopped again.
    EXPECT_EQ(run(ctx(), func_00292C88, h), 0u);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(run(ctx(), func_002924A8), 1u);
}

TEST_F(SfdServerTest, APreparedStartWaitsInState3UntilAskedToRun) {
    set_param(5, 0);
    set_param(6, 0);
    set_param(47, 1);
    run(ctx(), func_00292BD0, h);
    EXPECT_EQ(SfdHandle::requested.get(ctx(), h), 3);
    pass();
    pass();
    EXPECT_EQ(state(), 3);
    pass();
    EXPECT_EQ(state(), 3);
    SfdHandle::requested.set(ctx(), h, 4);
    pass();
    EXPECT_EQ(state(), 4);
}

TEST_F(SfdServerTest, PreparingWaitsForTheEnabledChannelsAndDropsAnEmptyOne) {
    set_param(5, 1);
    set_param(6, 1);
    set_param(25, 0);
    set_param(15, 2);
    run(ctx(), func_00292BD0, h);
    pass();
    EXPECT_EQ(state(), 2);
    pass();
    EXPECT_EQ(state(), 2);  // neither module 6 nor 7 has a flag yet
    SfdModuleSlot::flag_a.set(ctx(), sfd_slot(h, 6), 1);
    SfdModuleSlot::flag_b.set(ctx(), sfd_slot(h, 7), 1);
    // Stream 1 holds data, stream 2 nothing: the audio channel is dropped before the parameters
    // of the channels are derived.
    st<s32>(ctx(), sfd_stream(h, 1) + 48, 100);
    pass();
    EXPECT_EQ(sfd_param(ctx(), h, 6), 0);
    EXPECT_EQ(sfd_param(ctx(), h, 25), 2);  // first channel only
    EXPECT_EQ(sfd_param(ctx(), h, 15), 1);  // follows the channels left
    EXPECT_EQ(state(), 4);
}

TEST_F(SfdServerTest, TheAutomaticPausePausesAStarvedHandleAndResumesIt) {
    set_param(5, 0);
    set_param(6, 1);
    set_param(20, -4);
    set_param(67, 1);
    set_param(15, 2);
    set_param(25, 1);
    set_param(68, 0);
    set_param(69, 0);
    set_param(54, 1000000);  // no time limit in reach
    SfdHandle::state.set(ctx(), h, 4);
    SfdHandle::requested.set(ctx(), h, 4);
    SfdTimingRecord::now_count.set(ctx(), sfd_timing(h), 500);
    SfdTimingRecord::now_unit.set(ctx(), sfd_timing(h), 1000);
    SfdTimingRecord::pair_count.set(ctx(), sfd_timing(h), 400);  // the data lasts to 0.4 s: the time is past it
    SfdTimingRecord::pair_unit.set(ctx(), sfd_timing(h), 1000);
    g_stream_data[2] = 0;
    pass();
    EXPECT_EQ(SfdHandle::auto_pause.get(ctx(), h), 1);
    EXPECT_EQ(SfdHandle::auto_pause_count.get(ctx(), h), 1);
    EXPECT_EQ(SfdHandle::pause_count.get(ctx(), h), 1);
    EXPECT_EQ(state(), 4);
    // Enough data for the audio stream: 80% of its capacity in its Sj buffer.
    u32 sj = mem(64), table = mem(64);
    st<u32>(ctx(), sj, table);
    fake(k_test_code + 0xA00, [](GuestContext* c, u32) { ret(c, 800); }, "sj_count");
    st<u32>(ctx(), table + 36, k_test_code + 0xA00);
    u32 r = sfd_stream(h, (u32)SfdModuleSlot::input.get(ctx(), sfd_slot(h, 3)));
    SfdStreamRecord::sj.set(ctx(), r, sj);
    SfdStreamRecord::ring_size.set(ctx(), r, 1000);
    pass();
    EXPECT_EQ(SfdHandle::auto_pause.get(ctx(), h), 0);
    EXPECT_EQ(SfdHandle::pause_count.get(ctx(), h), 0);
    // The module that plays was told of both (module 7, entry 8: 1 then 0).
    auto pauses = calls_to(k_test_code + 0x700 + 32);
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0].a[1], 1u);
    EXPECT_EQ(pauses[1].a[1], 0u);
}

TEST_F(SfdServerTest, TheUsersPauseAndTheAutomaticPauseOverlap) {
    SfdHandle::requested.set(ctx(), h, 4);
    SfdHandle::state.set(ctx(), h, 4);
    EXPECT_EQ(run(ctx(), func_00291130, h, 1u), 0u);
    EXPECT_EQ(SfdHandle::pause_count.get(ctx(), h), 1);
    run(ctx(), func_002911C0, h, 1u);  // the automatic pause on top
    EXPECT_EQ(SfdHandle::pause_count.get(ctx(), h), 2);
    run(ctx(), func_00291130, h, 0u);
    EXPECT_EQ(SfdHandle::pause_count.get(ctx(), h), 1);
    EXPECT_EQ(calls_to(k_test_code + 0x700 + 32).size(), 1u);  // only the first pause was told
    EXPECT_EQ(run(ctx(), func_002910E0, h), 0u);
    EXPECT_EQ(run(ctx(), func_002910E0, 0u), 0u);
    EXPECT_EQ(library_error(), 0xFF000141u);
}

TEST_F(SfdServerTest, FramesAreTakenAndReleasedThroughModule6) {
    u32 frame = mem(128), word = mem(16);
    // Module 6 entry 11 stores the frame in the word it is given.
    fake(k_test_code + 0x600 + 44, [](GuestContext* c, u32) {
        st<u32>(c, arg<1>(c), 0x00C80000);
        ret(c, 0);
    }, "get_frame");
    EXPECT_EQ(run(ctx(), func_00293338, h, word), 0u);
    EXPECT_EQ(ld<u32>(ctx(), word), 0x00C80000u);
    EXPECT_EQ(SfdHandle::frame_mark.get(ctx(), h), 1);
    EXPECT_EQ(run(ctx(), func_002933F0, h, frame), 0u);
    EXPECT_EQ(SfdHandle::frame_mark.get(ctx(), h), 0);
    auto releases = calls_to(k_test_code + 0x600 + 48);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].a[1], frame);
    // A bad handle leaves the word 0 and calls no hook.
    st<u32>(ctx(), sfd_frame_hook, k_test_code + 0xB00);
    EXPECT_EQ(run(ctx(), func_00293338, 0u, word), 0xFF000136u);
    EXPECT_EQ(ld<u32>(ctx(), word), 0u);
}

TEST_F(SfdServerTest, TheStatusSummaryOfTheHandles) {
    u32 other = mem(0x100);
    st<u32>(ctx(), sfd_handle_slots + 4, other);
    g_calls.clear();
    struct Case {
        s32 first, second;
        u32 summary;
    } cases[] = {{6, 1, 1}, {6, 0, 2}, {-3, 0, 2}, {0, 0, 0}, {5, 0, 1}};
    for (const Case& c : cases) {
        SfdHandle::state.set(ctx(), h, c.first);
        SfdHandle::state.set(ctx(), other, c.second);
        EXPECT_EQ(run(ctx(), func_002924A8), c.summary) << c.first << " " << c.second;
    }
    EXPECT_EQ(calls_to(k_lock).size(), 5u);
}

TEST_F(SfdServerTest, SpeedAndChannelSetters) {
    run(ctx(), func_00291338, h, 1500u);
    EXPECT_EQ(SfdTimingRecord::speed.get(ctx(), sfd_timing(h)), 1500);
    EXPECT_EQ(calls_to(0x00283ED0).back().a[1], 1500u);
    run(ctx(), func_002913A8, h, 1u);
    run(ctx(), func_00291418, h, 0u);
    EXPECT_EQ(sfd_param(ctx(), h, 30), 1);
    EXPECT_EQ(sfd_param(ctx(), h, 29), 0);
    EXPECT_EQ(run(ctx(), func_00291338, 0u, 1000u), 0xFF000144u);
}

TEST_F(SfdServerTest, TheBufferOfAHandleAndTheStampRingOfAStream) {
    EXPECT_EQ(run(ctx(), func_002934D8, 0u, 0u, 100u), 0u);  // no buffer: not even the handle is checked
    u32 buffer = mem(256) + 3;
    for (u32 i = 0; i < 100; ++i) st<u8>(ctx(), buffer + i, 0xEE);
    EXPECT_EQ(run(ctx(), func_002934D8, h, buffer, 100u), 0u);
    EXPECT_EQ(SfdHandle::buffer_address.get(ctx(), h), buffer + 5);
    EXPECT_EQ(SfdHandle::buffer_units.get(ctx(), h), 5);
    EXPECT_EQ(ld<u8>(ctx(), buffer + 5), 0);
    EXPECT_EQ(ld<u8>(ctx(), buffer + 99), 0);
    // A ring of 4 stamps on stream 2, over a circular buffer of 1000 bytes at 0x10000.
    u32 r = sfd_stream(h, 2), q = r + SfdStreamRecord::stamps, stamps = mem(64), s = mem(16), full = mem(16);
    SfdStreamRecord::area.set(ctx(), r, 0x10000);
    SfdStreamRecord::ring_size.set(ctx(), r, 1000);
    SfdStampRing::array.set(ctx(), q, stamps);
    SfdStampRing::capacity.set(ctx(), q, 4);
    const u32 where[4][2] = {{0x10100, 200}, {0x101C8, 200}, {0x10290, 200}, {0x10358, 300}};  // the last wraps
    for (u32 i = 0; i < 4; ++i) {
        st<s64>(ctx(), s, 1000 * (i + 1));
        st<u32>(ctx(), s + 8, where[i][0]);
        st<u32>(ctx(), s + 12, where[i][1]);
        EXPECT_EQ(run(ctx(), func_002935E0, h, 2u, s, full), 0u);
    }
    EXPECT_EQ(ld<u32>(ctx(), full), 1u);
    EXPECT_EQ(run(ctx(), func_002935E0, h, 2u, s, full), 0xFF000421u);
    EXPECT_LT(SfdHandle::state.get(ctx(), h), 0);  // reported on the handle
    // The look-up of a position in the wrapped stamp's continuation finds the fourth stamp and
    // drops the three before it.
    u32 out = mem(16);
    EXPECT_EQ(run(ctx(), func_00293708, h, 2u, 0x10050u, out), 0u);
    EXPECT_EQ(ld<s64>(ctx(), out), 4000);
    EXPECT_EQ(SfdStampRing::held.get(ctx(), q), 1);
    run(ctx(), func_00293708, h, 2u, 0x10150u, out);  // the first stamp is not held any more
    EXPECT_EQ(ld<s64>(ctx(), out), -1);
}

TEST_F(SfdServerTest, Module8KeepsItsEntryTableAndItsStreamsCopy) {
    run(ctx(), func_00298068, h);
    u32 slot = sfd_slot(h, 8);
    EXPECT_EQ(SfdModuleSlot::work.get(ctx(), slot), h + 13808);
    s32 stream = SfdModuleSlot::input.get(ctx(), slot);  // record 7 in the full graph
    ASSERT_EQ(stream, 7);
    EXPECT_EQ(run(ctx(), func_00297DE8, h, 2u, 0x1234u, 0u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), h + 13808 + 4 + 32), 0x1234u);
    EXPECT_EQ(ld<u32>(ctx(), h + 4888 + 116 * 7 + 32), 0x1234u);
    // An entry outside the three is refused; no stream record is an error on the handle.
    EXPECT_EQ(run(ctx(), func_00297CC0, h, 3u, 9u, 9u, 9u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), h + 13808 + 4 + 48), 0u);
    SfdModuleSlot::input.set(ctx(), slot, 8);
    EXPECT_EQ(run(ctx(), func_00297DE8, h, 0u, 1u, 0u), 0xFF000602u);
    // Its server step moves the stream record's flags into the slot, once.
    SfdModuleSlot::input.set(ctx(), slot, 7);
    st<u32>(ctx(), h + 4884 + 116 * 7, 1);
    run(ctx(), func_00297F08, h);
    EXPECT_EQ(SfdModuleSlot::flag_b.get(ctx(), slot), 1);
    EXPECT_EQ(SfdModuleSlot::flag_a.get(ctx(), slot), 0);
}

TEST_F(SfdServerTest, Module6HoldsBackAFrameWhoseTimeHasNotCome) {
    u32 word = mem(16);
    SfdHandle::state.set(ctx(), h, 2);
    EXPECT_EQ(run(ctx(), func_00298430, h, word), 0u);
    EXPECT_TRUE(calls_to(k_test_code + 0x400 + 44).empty());  // the feeding module is not asked
    // In state 4 the feeding module gives a picture; its time decides.
    SfdHandle::state.set(ctx(), h, 4);
    u32 picture = mem(32);
    st<s32>(ctx(), picture + 20, 2);
    st<s32>(ctx(), picture + 24, 1);  // at 2 s
    static u32 given;
    given = picture;
    fake(k_test_code + 0x400 + 44, [](GuestContext* c, u32) {
        st<u32>(c, arg<1>(c), given);
        ret(c, 0);
    }, "module4_request");
    set_param(14, 0);
    set_param(15, 1);
    SfdTimingRecord::now_count.set(ctx(), sfd_timing(h), 60000);
    SfdTimingRecord::now_unit.set(ctx(), sfd_timing(h), 60000);  // 1 s
    EXPECT_EQ(run(ctx(), func_00298430, h, word), 0u);
    EXPECT_EQ(ld<u32>(ctx(), word), 0u);
    SfdTimingRecord::now_count.set(ctx(), sfd_timing(h), 150000);
    EXPECT_EQ(run(ctx(), func_00298430, h, word), 0u);
    EXPECT_EQ(ld<u32>(ctx(), word), picture);
}

TEST_F(SfdServerTest, TheStateOfANullHandleIsReportedAsZero) {
    st<u32>(ctx(), 0x48, 0x77);
    EXPECT_EQ(run(ctx(), func_00294700, 0u), 0u);
    EXPECT_EQ(library_error(), 0xFF000111u);
    EXPECT_EQ(run(ctx(), func_00294700, h), 1u);
}

}  // namespace
}  // namespace sofdec_test
