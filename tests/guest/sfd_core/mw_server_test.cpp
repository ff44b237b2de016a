// The player server and its entries, the error report and server-manager glue, the audio plug-in
// interface and its work sizes, and the stream-file glue.
#include "tests/guest/sfd_core/mw_fixture.h"

namespace sfd_test {
namespace {

constexpr u32 k_stream = 0x01E00000;
// One guest step address for each player state from 0 to 4. States 0, 3 (play end) and 4 (error)
// share one address, while 1 (preparing) and 2 (playing) have their own.
constexpr u32 k_steps[5] = {0x002816A8, 0x00281690, 0x002816A0, 0x002816A8, 0x002816A8};

// Drives the server pass with the SFD and stream layers replaced by stubs. A test puts a player in
// a state, picks the statuses the stubs return, runs passes and then checks the player's fields
// and the log of guest calls.
class MwServerTest : public MwTest {
public:
    u32 sfd_status = 3, stream_status = 3;
    void SetUp() override {
        MwTest::SetUp();
        for (u32 i = 0; i < 5; ++i) st<u32>(ctx(), mw_state_steps + 4 * i, k_steps[i]);
        // Both status stubs capture the fixture and read the member when they are called, so a
        // test can change sfd_status or stream_status between two passes without installing a stub
        // again.
        on(0x294700, [this](GuestContext* c) { ret(c, sfd_status); });
        on(0x2533C0, [this](GuestContext* c) { ret(c, stream_status); });
        answer(0x291540, 1);  // every SFD handle idle
        answer(0x291518, 1);
        answer(0x269CD0, 1);  // the test-and-set succeeds
    }
    // Returns 1 while an SFD handle is busy and 0 when all are idle. A pass that was refused also
    // returns 0, so tests tell the two apart by counting calls.
    u32 pass() { return run(ctx(), func_00281A68, 0u); }
};

TEST_F(MwServerTest, PreparingWaitsForTheStreamThenStartsDecodingWhenReady) {
    u32 h = create();
    u32 name = MwPlayer::name.get(ctx(), h);
    // The text goes into the buffer the player already points at, which is why the open call
    // further down must receive this same address.
    put_string(name, "A.SFD");
    MwPlayer::state.set(ctx(), h, 1);
    MwPlayer::range_valid.set(ctx(), h, 1);
    MwPlayer::range_length.set(ctx(), h, 0xFFFFF);
    stream_status = 2;  // busy reading: the start waits
    sfd_status = 2;
    pass();
    EXPECT_EQ(MwPlayer::range_valid.get(ctx(), h), 1);
    EXPECT_EQ(count(0x253138), 0u);
    stream_status = 0;
    sfd_status = 3;
    // 1 lets the file start succeed; the failure test below answers -1 at the same address.
    answer(0x2534F0, 1);
    pass();
    // Starting the file uses up the pending range. The flag has to drop here, or the next pass
    // would open the file again.
    EXPECT_EQ(MwPlayer::range_valid.get(ctx(), h), 0);
    auto open = calls(0x253138);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].arg(1), name);
    EXPECT_EQ(open[0].arg(4), 0xFFFFFu);
    EXPECT_EQ(count(0x27C188), 1u);  // SFD status 3: decoding starts
    EXPECT_EQ(calls(0x27C6F8)[0].arg(1), 0u);
    EXPECT_EQ(MwPlayer::stepped.get(ctx(), h), 1);
    EXPECT_EQ(ld<u32>(ctx(), mw_current_player), h);
    // Status 6 at the preparing step: playing now, play end at the next pass.
    sfd_status = 6;
    // A pass moves the player on by one state at most: status 6 is already set here, yet state 1
    // becomes 2 now and 3 only with the following pass.
    pass();
    EXPECT_EQ(MwPlayer::state.get(ctx(), h), 2);
    EXPECT_EQ(count(0x29A9C8), 1u);  // the composition type went to the conversion object
    pass();
    EXPECT_EQ(MwPlayer::state.get(ctx(), h), 3);
}

TEST_F(MwServerTest, AFailedFileStartIsAnError) {
    u32 h = create();
    MwPlayer::state.set(ctx(), h, 1);
    MwPlayer::range_valid.set(ctx(), h, 1);
    stream_status = 0;
    answer(0x2534F0, (u32)-1);
    pass();
    EXPECT_EQ(MwPlayer::state.get(ctx(), h), 4);
    // The range is used up even though the start failed, so the failed request does not stay
    // pending.
    EXPECT_EQ(MwPlayer::range_valid.get(ctx(), h), 0);
    // Arguments are logged as unsigned words, so the negative error code needs the signed cast to
    // compare with -102.
    EXPECT_EQ((s32)calls(0x27BCE8)[0].arg(0), -102);
    EXPECT_TRUE(reported(0x4B1000));
}

TEST_F(MwServerTest, ReadErrorsAndListErrorsEndInTheErrorState) {
    u32 h = create();
    MwPlayer::state.set(ctx(), h, 2);
    sfd_status = 4;
    stream_status = 4;
    pass();
    EXPECT_EQ(MwPlayer::state.get(ctx(), h), 4);
    // Back to a harmless stream status, so the second error can come only from the answer of 3 at
    // 0x261F30.
    stream_status = 3;
    MwPlayer::state.set(ctx(), h, 2);
    answer(0x261F30, 3);
    pass();
    EXPECT_EQ(MwPlayer::state.get(ctx(), h), 4);
}

TEST_F(MwServerTest, UnlinkWaitsForTheSeamlessListToEmpty) {
    u32 h = create();
    MwPlayer::state.set(ctx(), h, 2);
    sfd_status = 4;
    MwPlayer::unlink_requested.set(ctx(), h, 1);
    // Two entries are still in the list, so the unlink must be put off and the request flag kept
    // for a later pass.
    answer(0x261F60, 2);
    pass();
    EXPECT_EQ(count(0x293288), 0u);
    EXPECT_EQ(MwPlayer::unlink_requested.get(ctx(), h), 1);
    // With the list empty the same request goes through, exactly once, and is then cleared.
    answer(0x261F60, 0);
    pass();
    EXPECT_EQ(count(0x293288), 1u);
    EXPECT_EQ(MwPlayer::unlink_requested.get(ctx(), h), 0);
    // Without the request the end of input follows the stream (Part of the first half).
    pass();
    // The log is not cleared between passes, so a count of 1 means that just one of the three made
    // this call.
    EXPECT_EQ(count(0x27C900), 1u);
}

TEST_F(MwServerTest, PassGatesAndCallBacks) {
    u32 a = create(), b = create();
    MwPlayer::in_server.set(ctx(), a, 1);  // a's step runs elsewhere: skipped
    st<u32>(ctx(), mw_lib_state + MwLibState::pre_pass_arg.offset, 5);  // no function: skipped
    // Registers the all-idle call-back together with its argument 9, which has to come back
    // unchanged when the pass calls it.
    run(ctx(), func_00281A00, k_callback_c, 9u);
    pass();
    auto served = calls(0x2915A8);
    ASSERT_EQ(served.size(), 1u);
    EXPECT_EQ(served[0].arg(0), sfd_of(b));
    EXPECT_EQ(MwPlayer::stepped.get(ctx(), b), 0);  // stopped: its SFD server ran, no step
    EXPECT_EQ(count(k_callback_c), 1u);
    EXPECT_EQ(calls(k_callback_c)[0].arg(0), 9u);
    // Suspended: the all-idle call-back waits.
    MwLibState::suspended.set(ctx(), mw_lib_state, 1);
    // Suspension holds back only the call-back: the handles are idle, so the result is still 0,
    // and the count below stays at 1.
    EXPECT_EQ(pass(), 0u);
    EXPECT_EQ(count(k_callback_c), 1u);
    MwLibState::suspended.set(ctx(), mw_lib_state, 0);
    // A busy SFD handle keeps the pass busy; a taken pass flag or no library does nothing.
    answer(0x291540, 0);
    EXPECT_EQ(pass(), 1u);
    answer(0x269CD0, 0);
    // Earlier passes already served b, so the log must be emptied before a count of 0 can prove
    // that nothing ran.
    forget_calls();
    EXPECT_EQ(pass(), 0u);
    EXPECT_EQ(count(0x2915A8), 0u);
    st<u32>(ctx(), mw_sfd_ready, 0);
    // The test-and-set succeeds again, which leaves the cleared ready word as the only reason for
    // the pass to do nothing.
    answer(0x269CD0, 1);
    EXPECT_EQ(pass(), 0u);
    EXPECT_EQ(count(0x2915A8), 0u);
    // The library is ready again, so the report below is caused by the null handle.
    st<u32>(ctx(), mw_sfd_ready, 1);
    EXPECT_EQ(run(ctx(), mwPlyExecSvrHndl, 0u), 0u);
    EXPECT_TRUE(reported(0x4B1078));
}

TEST_F(MwServerTest, ServersFollowTheAdxManagersSetUp) {
    u32 h = create();
    (void)h;
    answer(0x24D7B8, 0);  // no ADX PS2 manager
    EXPECT_EQ(run(ctx(), func_00281800, 0u), 0u);
    EXPECT_EQ(count(0x291540), 0u);
    run(ctx(), func_00281780, 0u);  // type 5: the v-sync step, then a pass
    // Checks the sequence of these two addresses only: the v-sync step must come before the pass
    // queries the SFD handle.
    EXPECT_EQ(order({0x2914F8, 0x291540}), (std::vector<u32>{0x2914F8, 0x291540}));
    EXPECT_EQ(ld<u32>(ctx(), mw_vsync_count_a), 1u);
    EXPECT_EQ(ld<u32>(ctx(), mw_vsync_count_b), 1u);
    forget_calls();
    answer(0x24D7B8, 1);
    run(ctx(), func_00281738, 0u);  // type 2: the v-sync step only
    EXPECT_EQ(count(0x2914F8), 1u);
    EXPECT_EQ(count(0x291540), 0u);
    run(ctx(), func_00281780, 0u);  // type 5 with selector 0: nothing
    EXPECT_EQ(count(0x291540), 0u);
    run(ctx(), func_00281800, 0u);  // type 6 runs the pass
    EXPECT_EQ(count(0x291540), 1u);
    // With selector 1 the two servers swap roles. Together the next two calls raise the count from
    // 1 to 2, so exactly one of them ran a pass.
    MwLibState::server_type.set(ctx(), mw_lib_state, 1);
    run(ctx(), func_00281800, 0u);
    run(ctx(), func_00281780, 0u);
    EXPECT_EQ(count(0x291540), 2u);
}

TEST_F(MwServerTest, SuspensionWaitsAtMostTenRounds) {
    u32 h = create();
    // Nothing clears this flag during the first call, so the wait can end only through its limit
    // of ten rounds.
    MwPlayer::in_server.set(ctx(), h, 1);
    run(ctx(), func_00281E08, h);
    EXPECT_EQ(count(0x24E260), 10u);
    EXPECT_EQ(count(0x2698A0), 1u);
    EXPECT_EQ(calls(0x2698A0)[0].arg(0), 6u);
    // The suspension is lifted again even when the wait gave up with the handle still in the
    // server.
    EXPECT_EQ(MwLibState::suspended.get(ctx(), mw_lib_state), 0);
    // The step leaves the handle during the second round.
    int rounds = 0;
    // The stub stands for the other thread: it clears the flag in its second call, and the loop
    // must notice that and stop at 2 rounds instead of 10.
    on(0x24E260, [&rounds, h](GuestContext* c) {
        if (++rounds == 2) MwPlayer::in_server.set(c, h, 0);
    });
    run(ctx(), func_00281240, h);
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(run(ctx(), func_00281D30, h), 1u);
    EXPECT_EQ(run(ctx(), func_00281D30, 0u), 0u);
    EXPECT_TRUE(reported(0x4B10A0));
}

// ---- Error report and glue ---------------------------------------------------------------------------

TEST_F(MwServerTest, ErrorReportFormatsIntoItsBufferAndCutsLongTexts) {
    u32 format = mem(64);
    put_string(format, "file %s not found (%d)");
    u32 name = mem(16);
    put_string(name, "X.SFD");
    // Fills the whole buffer with a non-zero byte, so any part the report fails to clear shows up
    // in the check below.
    for (u32 i = 0; i < 256; ++i) st<u8>(ctx(), mw_message_buffer + i, 0x55);
    run(ctx(), func_00281110, format, name, 42u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "file X.SFD not found (42)");
    // The text has 25 characters and its terminator sits at offset 25. Offsets 26 to 255 are the
    // remaining 230 bytes, and they must be zero as well.
    EXPECT_EQ(bytes(mw_message_buffer + 26, 230), std::vector<u8>(230, 0));
    // 300 characters: 255 of them are formatted, the buffer's last byte stays 0.
    u32 longer = mem(320);
    put_string(longer, std::string(300, 'q'));
    // A marker word outside the message buffer; formatting 300 characters must not overwrite it.
    st<u32>(ctx(), 0x00533800, 0x12345678);
    run(ctx(), func_00281110, longer);
    EXPECT_EQ(messages[1], std::string(255, 'q'));
    EXPECT_EQ(ld<u32>(ctx(), 0x00533800), 0x12345678u);
}

TEST_F(MwServerTest, ServerManagerGlue) {
    answer(0x269558, 3);
    run(ctx(), func_00280EF0, 0x00281800u, 0u);
    // A second registration gets id 4, and the stored id must be this latest one, because
    // func_00280F20 passes it on.
    answer(0x269558, 4);
    run(ctx(), func_00280EF0, 0x00281800u, 0u);
    EXPECT_EQ(ld<u32>(ctx(), mw_server_id_type6), 4u);
    run(ctx(), func_00280F20);
    EXPECT_EQ(calls(0x269660)[0].arg(1), 4u);
    run(ctx(), func_00280E90, 2u, 0x00281738u, 0u);
    EXPECT_EQ(ld<u32>(ctx(), mw_server_id_type2), 2u);
    EXPECT_EQ(calls(0x269720)[0].arg(0), 2u);
    run(ctx(), func_00280F90);
    EXPECT_EQ(calls(0x269D78)[0].arg(0), 0x00280FE8u);
    EXPECT_EQ(calls(0x269D90)[0].arg(0), 0x00281000u);
    EXPECT_EQ(run(ctx(), func_00281088), 1u);
    EXPECT_EQ(count(0x269178), 1u);
    // Each of the next two entries returns 0 when the call it depends on gives the unfavourable
    // answer: non-zero here, a failed test-and-set below.
    answer(0x2946E8, 1);
    EXPECT_EQ(run(ctx(), func_002811F0), 0u);
    answer(0x269CD0, 0);
    EXPECT_EQ(run(ctx(), func_002810F8, 0x01000000u), 0u);
    run(ctx(), func_00280DB8);
    EXPECT_EQ(ld<u32>(ctx(), mw_server_id_type6), 0u);
}

// ---- Audio plug-in interface ----------------------------------------------------------------------

constexpr u32 k_plugin_table = 0x01D00000;
constexpr u32 k_slot = 0x00001200;  // test addresses of the table's slots: k_slot + slot

// Adds an audio plug-in made of stubs. Each table slot gets its own fake address, so a call
// through slot 16, for example, is logged as k_slot + 16, and the tests can check which slot was
// used and in what order.
class MwPluginTest : public MwServerTest {
public:
    u32 h = 0, record = 0;
    void SetUp() override {
        MwServerTest::SetUp();
        for (u32 s = 0; s <= 44; s += 4) {
            st<u32>(ctx(), k_plugin_table + s, k_slot + s);
            fake_at(k_slot + s);
        }
        // Slot 8 reports three work sizes and returns their sum, 1000 + 4096 + 512 = 5608. That is
        // why 5608 is the smallest work area the create accepts in these tests.
        on(k_slot + 8, [](GuestContext* c) {
            st<u32>(c, arg<0>(c), 1000);
            st<u32>(c, arg<1>(c), 4096);
            st<u32>(c, arg<2>(c), 512);
            ret(c, 1000 + 4096 + 512);
        });
        // The create slot returns this value as the plug-in's handle; later slot calls must
        // receive it as their first argument.
        answer(k_slot + 12, 0x01D10000);
        st<u32>(ctx(), mw_plugin_table_ptr, k_plugin_table);
        h = create();
        record = h + MwPlayer::audio_out;
    }
};

TEST_F(MwPluginTest, CreateCarvesTheRingAfterThePluginsOwnWorkAndTargetsItsStreamId) {
    u32 work = mem(5608);
    EXPECT_EQ(run(ctx(), func_00280AD8, h, work, 5608u, 3u), 0x01D10000u);
    EXPECT_EQ(ld<u32>(ctx(), mw_plugin_in_use), 1u);
    EXPECT_EQ(count(k_slot + 0), 1u);
    EXPECT_EQ(MwPluginRecord::active.get(ctx(), record), 1);
    u32 ring = MwPluginRecord::ring.get(ctx(), record);
    // The first 1000 bytes belong to the plug-in itself, so the ring's data starts at work + 1000
    // and is 4096 bytes long.
    EXPECT_EQ(ld<u32>(ctx(), ring + 4), work + 1000);
    EXPECT_EQ(ld<u32>(ctx(), ring + 8), 4096u);
    // The target table starts at stream id 0xBC (188). Subtracting 4 * 188 lets the full id serve
    // as index: condition 3 means id 192 + 3 = 195, the table's eighth word.
    u32 targets = sfd_of(h) + SfdHandle::demux + SfdDemuxRecord::targets - 4 * 0xBC;
    EXPECT_EQ(ld<u32>(ctx(), targets + 4 * 195), ring);
    EXPECT_EQ(run(ctx(), func_00280D78, record), 1u);
    // A second create on the active record is refused and changes nothing.
    EXPECT_EQ(run(ctx(), func_00280AD8, h, mem(5608), 5608u, 7u), 0u);
    EXPECT_EQ(MwPluginRecord::ring.get(ctx(), record), ring);
    EXPECT_EQ(MwPluginRecord::condition.get(ctx(), record), 3);
    EXPECT_EQ(count(k_slot + 12), 1u);
    // The ring moves to another stream id.
    run(ctx(), func_002805C8, h, 5u);
    // The old id must lose its target when the ring moves from 195 to 197, or both streams would
    // feed the same ring.
    EXPECT_EQ(ld<u32>(ctx(), targets + 4 * 195), 0u);
    EXPECT_EQ(ld<u32>(ctx(), targets + 4 * 197), ring);
    EXPECT_EQ(MwPluginRecord::condition.get(ctx(), record), 5);
    EXPECT_EQ(run(ctx(), func_00280648, h), ring);
    EXPECT_EQ(run(ctx(), func_00280650, h), 0x01D10000u);
}

TEST_F(MwPluginTest, CreateFailuresLeaveTheRecordInactive) {
    u32 work = mem(8192);
    // One byte less than the required 5608. The size is still stored in the record although the
    // create is refused.
    EXPECT_EQ(run(ctx(), func_00280AD8, h, work, 5607u, 1u), 0u);
    EXPECT_TRUE(reported(0x4B0F48));
    EXPECT_EQ(MwPluginRecord::work_size.get(ctx(), record), 5607);
    on(0x266B28, [](GuestContext* c) { ret(c, 0); });
    EXPECT_EQ(run(ctx(), func_00280AD8, h, work, 5608u, 1u), 0u);
    EXPECT_TRUE(reported(0x4B0F78));
    answer(0x266B28, 0);
    SetUp();
    // Must follow SetUp, which puts the working answer back in slot 12 and makes a new player and
    // record.
    answer(k_slot + 12, 0);
    EXPECT_EQ(run(ctx(), func_00280AD8, h, mem(8192), 8192u, 1u), 0u);
    EXPECT_TRUE(reported(0x4B0FA0));
    EXPECT_EQ(MwPluginRecord::active.get(ctx(), record), 0);
    // The in-use word stays at 1 after a failed create, although the record itself is inactive.
    EXPECT_EQ(ld<u32>(ctx(), mw_plugin_in_use), 1u);
    // Without a table nothing happens at all.
    st<u32>(ctx(), mw_plugin_table_ptr, 0);
    forget_calls();
    EXPECT_EQ(run(ctx(), func_00280AD8, h, mem(8192), 8192u, 1u), 0u);
    EXPECT_EQ(count(k_slot + 8), 0u);
}

TEST_F(MwPluginTest, RestartUseAndDestroy) {
    run(ctx(), func_00280AD8, h, mem(5608), 5608u, 0u);
    u32 ring = MwPluginRecord::ring.get(ctx(), record);
    u32 targets = sfd_of(h) + SfdHandle::demux + SfdDemuxRecord::targets - 4 * 0xBC;
    // Removes the ring from id 192 (condition 0), so the check after the restart proves that the
    // restart put it back.
    st<u32>(ctx(), targets + 4 * 192, 0);
    forget_calls();
    run(ctx(), func_00280BF8, h);
    EXPECT_EQ(order({k_slot + 24, 0x00001020}), (std::vector<u32>{k_slot + 24, 0x00001020}));
    EXPECT_EQ(ld<u32>(ctx(), targets + 4 * 192), ring);
    answer(k_slot + 28, 2);
    EXPECT_EQ(run(ctx(), func_002808D8, record), 2u);
    // An empty slot is allowed here: the entry returns 0 instead of calling through a null
    // address.
    st<u32>(ctx(), k_plugin_table + 44, 0);
    EXPECT_EQ(run(ctx(), func_00280A70, record), 0u);
    run(ctx(), func_002809B0, record, 1u);
    EXPECT_EQ(calls(k_slot + 36)[0].arg(0), 0x01D10000u);
    EXPECT_EQ(calls(k_slot + 36)[0].arg(1), 1u);
    run(ctx(), func_00280CA8, record);
    EXPECT_EQ(MwPluginRecord::active.get(ctx(), record), 0);
    EXPECT_EQ(MwPluginRecord::handle.get(ctx(), record), 0u);
    EXPECT_EQ(calls(k_slot + 16)[0].arg(0), 0x01D10000u);
    // Destroying the plug-in also destroys its ring, which leaves this mark in the ring's word at
    // offset 28.
    EXPECT_EQ(ld<u32>(ctx(), ring + 28), 0xDEADu);
    EXPECT_EQ(ld<u32>(ctx(), mw_plugin_in_use), 0u);
    EXPECT_EQ(count(k_slot + 4), 1u);
    forget_calls();
    run(ctx(), func_00280CA8, record);  // an inactive record: nothing
    EXPECT_EQ(count(k_slot + 16), 0u);
}

TEST_F(MwPluginTest, StartWhenReadyWaitsForThePluginOrAnEmptyRing) {
    run(ctx(), func_00280AD8, h, mem(5608), 5608u, 0u);
    u32 ring = MwPluginRecord::ring.get(ctx(), record);
    MwPlayer::state.set(ctx(), h, 1);
    sfd_status = 3;
    // Ten bytes in the ring and a plug-in that is not ready hold decoding back, even though SFD
    // status 3 would otherwise start it. The ring keeps its data, so the later start is due to the
    // plug-in's status 2 alone.
    sj_write(ring, std::vector<u8>(10, 0));
    pass();
    EXPECT_EQ(count(0x27C188), 0u);
    answer(k_slot + 28, 2);
    pass();
    EXPECT_EQ(count(0x27C188), 1u);
    EXPECT_EQ(calls(k_slot + 36).back().arg(1), 0u);  // resumed
}

TEST_F(MwServerTest, WorkSizesOfThePluginSlot) {
    u32 p = mem(12);
    EXPECT_EQ(run(ctx(), func_00280548, p, p + 4, p + 8), 192036u);
    EXPECT_EQ(ld<u32>(ctx(), p), 149988u);
    EXPECT_EQ(ld<u32>(ctx(), p + 8), 2048u);
    EXPECT_EQ(run(ctx(), func_00280578, p, p + 4, p + 8), 520596u);
    EXPECT_EQ(ld<u32>(ctx(), p + 4), 81000u);
    EXPECT_EQ(run(ctx(), func_002804D0), 192036u);
    EXPECT_EQ(run(ctx(), func_002804F8), 192036u);
    EXPECT_EQ(run(ctx(), func_00280520), 520596u);
    u32 h = create();
    // No plug-in was created for this player, so both its ring and its handle read as 0.
    EXPECT_EQ(run(ctx(), func_00280648, h), 0u);
    EXPECT_EQ(run(ctx(), func_00280650, h), 0u);
}

// ---- Stream-file glue -------------------------------------------------------------------------------

TEST_F(MwServerTest, SeekByOriginAndTheStreamsSmallEntries) {
    // 20480 bytes / 2048 per sector = 10 sectors, and the current position is answered as 4.
    // Origin 2 counts from the end, 10 - 1 = 9; origin 1 from the position, 4 + 3 = 7; origin 0
    // from the start, 3.
    answer(0x254090, 20480);  // a region of 10 sectors
    answer(0x253468, 4);
    run(ctx(), func_00281EA8, k_stream, (u32)-1, 2u);
    EXPECT_EQ(calls(0x253400)[0].arg(1), 9u);
    run(ctx(), func_00281EA8, k_stream, 3u, 1u);
    EXPECT_EQ(calls(0x253400)[1].arg(1), 7u);
    run(ctx(), func_00281EA8, k_stream, 3u, 0u);
    EXPECT_EQ(calls(0x253400)[2].arg(1), 3u);
    // An unknown origin returns 0 without seeking, so the count stays at the three seeks above.
    EXPECT_EQ(run(ctx(), func_00281EA8, k_stream, 3u, 3u), 0u);
    EXPECT_EQ(count(0x253400), 3u);
    // A null stream must be caught in the glue: neither entry may reach the stream layer.
    run(ctx(), func_00281F98, 0u, 1u, 2u);
    run(ctx(), func_00281E78, 0u, 1u);
    EXPECT_EQ(count(0x253FC8), 0u);
    EXPECT_EQ(count(0x254030), 0u);
    stream_status = 3;
    EXPECT_EQ(run(ctx(), BtlSeq_IsFinish, k_stream), 0u);
    stream_status = 4;
    EXPECT_EQ(run(ctx(), BtlSeq_IsFinish, k_stream), 1u);
    run(ctx(), func_00282048, k_stream, 0x01000000u);
    auto open = calls(0x253138);
    ASSERT_EQ(open.size(), 1u);
    // Opening by name alone gives no range, so the length passed is the same 0xFFFFF the player
    // test uses.
    EXPECT_EQ(open[0].arg(4), 0xFFFFFu);
    EXPECT_EQ(calls(0x253770)[0].arg(1), 0xFFFFFu);
    u32 out = mem(4);
    run(ctx(), func_00281FD8, k_stream, out);
    EXPECT_EQ(ld<u32>(ctx(), out), 20480u);
}

}  // namespace
}  // namespace sfd_test
