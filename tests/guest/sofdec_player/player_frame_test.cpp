// The player's frames, header information and attribute ring, status and sync mode, speed,
// channels, the frame conversion descriptor and the Fx settings.
#include "tests/guest/sofdec_player/player_test.h"

namespace sofdec_test {
namespace {

using namespace guest;

// Runs the player's guest functions on a player set up directly in guest memory, mostly with a
// real SFD handle behind it, and compares the words they leave there, their results and the
// messages reported. Steps inside a test build on each other: a later check often relies on a
// value set or refused earlier. Lists of reports are compared whole, so g_reports is cleared just
// before the calls in question. Clearing a player's used field turns it into a freed one, which is
// why that comes at the end of a test.
TEST_F(PlayerTest, AnSfdFrameRecordBecomesTheApplicationsFrameRecord) {
    u32 sfd = create_handle({module_descriptor(0), module_descriptor(1)});
    u32 p = player(0, sfd);
    // Rate code 4 picks word 4 of the table, so the rate is planted there and the handle given the
    // matching code. Rates are in thousandths of a frame per second.
    st<s32>(ctx(), k_picture_rates.eu + 4 * 4, 29970);
    SfdHandle::frame_rate_code.set(ctx(), sfd, 4);
    u32 f = mem(128), o = mem(144), user = mem(16);
    namespace F = SfdFrameRecord;
    F::width.set(ctx(), f, 320);
    F::height.set(ctx(), f, 240);
    F::picture_type.set(ctx(), f, 3);
    F::time_unit.set(ctx(), f, 90000);
    F::picture_format.set(ctx(), f, 0);
    F::buffer.set(ctx(), f, 0x00D00000);
    F::time1.set(ctx(), f, 180000);
    F::header_number.set(ctx(), f, 5);
    F::user_data.set(ctx(), f, user);
    // Each byte holds its own offset, so a copy that is shifted or too short shows up in the
    // comparison with o + 80 onwards.
    for (u32 i = 72; i < 128; ++i) st<u8>(ctx(), f + i, (u8)i);
    run(ctx(), func_0027A810, p, f, o);
    EXPECT_EQ(MwFrameInfo::buffer.get(ctx(), o), 0x00D00000u);
    EXPECT_EQ(MwFrameInfo::format.get(ctx(), o), 3);  // 0 is neither 1 nor 2
    EXPECT_EQ(MwFrameInfo::type.get(ctx(), o), 3);
    EXPECT_EQ(MwFrameInfo::rate.get(ctx(), o), 29970);
    // The exact quotient is 59.94 and is cut, not rounded. The product, 5394600000, does not fit
    // 32 bits; if it wrapped, the result would be 12.
    EXPECT_EQ(MwFrameInfo::frame1.get(ctx(), o), 59);  // 180000 x 29970 / 90000000
    EXPECT_EQ(MwFrameInfo::header.get(ctx(), o), 5);
    for (u32 i = 0; i < 56; ++i) EXPECT_EQ(ld<u8>(ctx(), o + 80 + i), (u8)(72 + i));
    // Picture types outside 1 to 4 are reported and taken as 1.
    g_reports.clear();
    EXPECT_EQ(run(ctx(), mwl_convPtypeFromSFD, 5u), 1u);
    EXPECT_EQ(run(ctx(), mwl_convPtypeToSFD, 0u), 1u);
    EXPECT_EQ(g_reports, (std::vector<u32>{0x004AF710, 0x004AF770}));
    // The 16-byte record of the SFD core for the Fx functions.
    u32 in = mem(16), q = mem(32);
    // The halfwords are widened with their sign: 0xFFFF must come back as -1, in two words, and
    // 0x0010 as 16.
    st<u16>(ctx(), in + 12, 0xFFFF);
    st<u16>(ctx(), in + 14, 0x0010);
    run(ctx(), func_0027AEF8, in, q);
    EXPECT_EQ(ld<s32>(ctx(), q + 16), -1);
    EXPECT_EQ(ld<s32>(ctx(), q + 20), -1);
    EXPECT_EQ(ld<s32>(ctx(), q + 12), 16);
}

// Tries a release with no frame taken, then two after one frame was taken, and expects a single
// call into the module in all.
TEST_F(PlayerTest, OnlyTheFrameTakenLastIsReleasedAndOnlyOnce) {
    std::vector<u32> m;
    // All nine modules are filled because the release goes to module 6.
    for (u32 i = 0; i < 9; ++i) m.push_back(module_descriptor(i));
    u32 sfd = create_handle(m), p = player(0, sfd);
    MwPlayer::frame_sync.set(ctx(), p, 1);
    EXPECT_EQ(run(ctx(), func_0027B0D0, p), 0u);
    run(ctx(), mwPlyRelCurFrm, p);
    // Module 6, entry 12: recorder addresses step by 0x100 for each module and by 4 for each
    // entry.
    EXPECT_TRUE(calls_to(k_test_code + 0x600 + 48).empty());
    MwPlayer::frame.set(ctx(), p, 0x00C80000);
    MwPlayer::taken.set(ctx(), p, 1);
    EXPECT_EQ(run(ctx(), func_0027B0D0, p), 1u);
    run(ctx(), mwPlyRelCurFrm, p);
    // The second release must find nothing left to give back.
    run(ctx(), mwPlyRelCurFrm, p);
    auto releases = calls_to(k_test_code + 0x600 + 48);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].a[1], 0x00C80000u);
    EXPECT_EQ(MwPlayer::released.get(ctx(), p), 1);
    // A freed player: its message and the neutral results.
    MwPlayer::used.set(ctx(), p, 0);
    g_reports.clear();
    EXPECT_EQ(run(ctx(), mwPlyGetFrmSync, p), 0u);
    run(ctx(), mwPlySetFrmSync, p, 0u);
    // The refused call asked for 0, so the 1 set at the start of the test shows that nothing was
    // written.
    EXPECT_EQ(MwPlayer::frame_sync.get(ctx(), p), 1);
    EXPECT_EQ(g_reports, (std::vector<u32>{0x004AF690, 0x004AF660}));
}

// Plants the reference data that header parsing reads from fixed guest addresses, and builds
// header blocks to match it. The entries of the composition table are addresses, not the results
// themselves: code 1 leads to 0x0027B340, code 2 to 0x0027B330 and the other seven to 0x0027B348.
class HeaderTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        for (u32 i = 0; i < 24; ++i) st<u8>(ctx(), 0x004B1928 + i, (u8)('A' + i));
        put_string(0x004B1948, "Ver.");
        run(ctx(), func_002984F0, 32u, mem(512));
        // The composition table: code 1 gives 97, code 2 gives 33, every other 17.
        for (u32 c = 0; c < 9; ++c) st<u32>(ctx(), 0x004AF870 + 4 * c, 0x0027B2E0 + (c == 1 ? 0x60 : c == 2 ? 0x50 : 0x68));
    }
    // A header block of version 2.10 with a video stream of composition code c.
    u32 header(u32 at, u8 code) {
        // The same 24 bytes, A to X, that SetUp puts at 0x004B1928; change both together.
        for (u32 i = 0; i < 24; ++i) st<u8>(ctx(), at + 32 + i, (u8)('A' + i));
        // The version stands in the block twice, as the bytes 2 and 10 here and as text at + 96,
        // whose "Ver." prefix SetUp also plants.
        st<u8>(ctx(), at + 56, 2);
        st<u8>(ctx(), at + 57, 10);
        put_string(at + 96, "Ver.2.10");
        st<u32>(ctx(), at + 192, 0x192);
        st<u8>(ctx(), at + 177, 7);
        // The stream's entry starts 384 bytes into the block, which puts the composition code at +
        // 423.
        u32 e = at + 384;
        st<u8>(ctx(), e + 24, 0xE0);
        st<u8>(ctx(), e + 32, 1);
        st<u8>(ctx(), e + 33, 3);
        st<u8>(ctx(), e + 39, code);
        return at;
    }
};

TEST_F(HeaderTest, TheHeaderInformationOfAMovie) {
    // Room for three blocks of 2048 bytes; the test places its header in the second, then in the
    // third.
    u32 buffer = mem(6144), info = mem(48);
    header(buffer + 2048, 1);
    // Takes the place of the plain fake at this address for this test and fills in the record
    // passed as third argument, as a parser would.
    fake(0x00285F50, [](GuestContext* c, u32) {
        u32 h = arg<2>(c);
        st<u8>(c, h, 1);
        st<u8>(c, h + 1, 1);
        st<u32>(c, h + 4, 1);
        st<u32>(c, h + 12, 1);
        st<u32>(c, h + 44, 44100);
        // A byte of 0xFF, to come back sign-extended as the -1 expected at info + 40.
        st<u8>(c, h + 40, 0xFF);
    }, "parse");
    run(ctx(), mwPlyGetHdrInf, buffer, 6144u, info);
    EXPECT_EQ(ld<s32>(ctx(), info + 4), 1);   // kind: audio and video
    EXPECT_EQ(ld<s32>(ctx(), info + 0), 0);   // 44100 is not one of the rates
    EXPECT_EQ(ld<s32>(ctx(), info + 20), 0x192);
    EXPECT_EQ(ld<s32>(ctx(), info + 24), 97);
    EXPECT_EQ(ld<s32>(ctx(), info + 32), 7);
    EXPECT_EQ(ld<s32>(ctx(), info + 40), -1);
    // A header found only at B + 4096: the failed check at B + 2048 is overwritten.
    memset(g_ram + buffer + 2048, 0, 2048);
    // info still holds the first run's results and 0x192 is the same in both headers, so the
    // different code matters: only the change from 97 to 17 shows that this block was read.
    header(buffer + 4096, 0);
    run(ctx(), mwPlyGetHdrInf, buffer, 6144u, info);
    EXPECT_EQ(ld<s32>(ctx(), info + 20), 0x192);
    EXPECT_EQ(ld<s32>(ctx(), info + 24), 17);
    run(ctx(), mwPlyGetHdrInf, 0u, 6144u, info);
    EXPECT_EQ(g_reports.back(), 0x004AF5D8u);
}

TEST_F(HeaderTest, TheAttributeRingKeepsTheLastEightHeaders) {
    u32 p = player(0), block = mem(2048);
    header(block, 1);
    run(ctx(), func_0027B3B8, p);
    // With no header recorded yet, both functions fall back to 17.
    EXPECT_EQ(run(ctx(), func_0027B728, p), 17u);
    EXPECT_EQ(run(ctx(), func_0027B2A0, p), 17u);
    // Nine headers, numbered 0 to 8, go into eight entries: header 8 overwrites entry 0 and the
    // next free entry is 1.
    for (int i = 0; i < 9; ++i) run(ctx(), func_0027B488, p, block, 2048u);
    EXPECT_EQ(MwPlayer::ring_next.get(ctx(), p), 1);
    EXPECT_EQ(ld<s32>(ctx(), p + MwPlayer::ring + 4), 8);  // entry 0 holds header 8
    // The frame names its header by number, so 8 has to be found in entry 0.
    MwPlayer::frame_header.set(ctx(), p, 8);
    EXPECT_EQ(run(ctx(), func_0027B728, p), 97u);
    // The same header gives 97 through func_0027B728 but 65 here; the two agree only on the
    // fallback.
    EXPECT_EQ(run(ctx(), func_0027B2A0, p), 65u);
    EXPECT_EQ(run(ctx(), func_0027B628, p), 1u);
    EXPECT_EQ(run(ctx(), func_0027B6A8, p), 0x192u);
    // A block too short is counted, not recorded.
    run(ctx(), func_0027B488, p, block, 2047u);
    // The count goes from 9 to 10 while ring_next stays at 1, so a header's number and its entry
    // no longer move in step.
    EXPECT_EQ(MwPlayer::headers.get(ctx(), p), 10);
    EXPECT_EQ(MwPlayer::ring_next.get(ctx(), p), 1);
}

TEST_F(PlayerTest, StatusSyncModeAndLimitTime) {
    u32 sfd = create_handle({module_descriptor(0), module_descriptor(1)});
    u32 p = player(0, sfd);
    // The first case is decided by the player's state alone. In the others the player is in state
    // 2 and the handle's state decides: 4 and 6 keep 2, 5 gives 1 and -3 gives 4.
    struct Case {
        s32 player_state, sfd_state;
        u32 status;
    } cases[] = {{3, 0, 3}, {2, 4, 2}, {2, 6, 2}, {2, 5, 1}, {2, -3, 4}};
    for (const Case& c : cases) {
        MwPlayer::state.set(ctx(), p, c.player_state);
        // 0 means leave the handle as it is; storing it would make the handle fail its test, as
        // the end of this test does on purpose.
        if (c.sfd_state != 0) SfdHandle::state.set(ctx(), sfd, c.sfd_state);
        EXPECT_EQ(run(ctx(), func_0027D750, p), c.status) << c.player_state << " " << c.sfd_state;
    }
    // The loop leaves the handle in state -3, so it is put back before its parameters are set.
    SfdHandle::state.set(ctx(), sfd, 1);
    MwPlayer::stream_mode.set(ctx(), p, 0);
    run(ctx(), mwPlySetSyncMode, p, 2u);
    // With stream_mode 0, a request for mode 2 ends up as 1, and the getter reports 1 as well.
    EXPECT_EQ(sfd_param(ctx(), sfd, 15), 1);
    EXPECT_EQ(run(ctx(), mwPlyGetSyncMode, p), 1u);
    run(ctx(), mwPlySetSyncMode, p, 3u);
    // Mode 3 is kept as 5 in parameter 15, together with a 1 in parameter 71; the getter turns the
    // 5 back into 3.
    EXPECT_EQ(sfd_param(ctx(), sfd, 15), 5);
    EXPECT_EQ(sfd_param(ctx(), sfd, 71), 1);
    EXPECT_EQ(run(ctx(), mwPlyGetSyncMode, p), 3u);
    run(ctx(), mwPlySetSyncMode, p, 4u);
    // Mode 4 is not accepted, so the 5 from mode 3 remains.
    EXPECT_EQ(sfd_param(ctx(), sfd, 15), 5);
    // Byte offset 60 is word 15, the sync parameter, set here to a value that stands for no mode.
    st<s32>(ctx(), sfd + SfdHandle::word_table + 60, -2);
    EXPECT_EQ(run(ctx(), mwPlyGetSyncMode, p), (u32)-1);
    run(ctx(), mwPlySetLimitTime, p, 30u);
    // The limit is stored times 1000.
    EXPECT_EQ(sfd_param(ctx(), sfd, 54), 30000);
    // A player whose SFD handle fails its test: -1 rather than an unset word.
    SfdHandle::state.set(ctx(), sfd, 0);
    EXPECT_EQ(run(ctx(), mwPlyGetSyncMode, p), (u32)-1);
    MwPlayer::used.set(ctx(), p, 0);
    EXPECT_EQ(run(ctx(), func_0027D750, p), 0u);
    EXPECT_EQ(MwLibState::last_error.get(ctx(), mw_lib_state), -12);
}

TEST_F(PlayerTest, SpeedChannelsAndParameterSetters) {
    u32 sfd = create_handle({module_descriptor(0), module_descriptor(1)});
    u32 p = player(0, sfd);
    // Speeds are stored in thousandths. -0.0004 becomes -0.4 and then 0, while 3.0e6 would be
    // 3000000000, beyond a signed 32-bit word, and has to stop at the largest value; the negative
    // case stops at the smallest.
    struct Case {
        f32 factor;
        s32 speed;
    } cases[] = {{2.0f, 2000}, {0.25f, 250}, {0.0f, 0}, {-1.0f, -1000}, {0.3f, 300}, {-0.0004f, 0}, {3.0e6f, 0x7FFFFFFF},
                 {-3.0e6f, (s32)0x80000000}};
    for (const Case& c : cases) {
        run(ctx(), mwPlySetFloatSpeed, p, c.factor);
        EXPECT_EQ(SfdTimingRecord::speed.get(ctx(), sfd_timing(sfd)), c.speed) << c.factor;
    }
    // Unlike the float setter, this one takes thousandths directly.
    run(ctx(), mwPlySetSpeed, p, 1000u);
    EXPECT_EQ(SfdTimingRecord::speed.get(ctx(), sfd_timing(sfd)), 1000);
    run(ctx(), func_0027D2F0, p, 1u);
    EXPECT_EQ(sfd_param(ctx(), sfd, 3), 0);
    run(ctx(), func_0027D2F0, p, 2u);
    EXPECT_EQ(sfd_param(ctx(), sfd, 3), 1);
    run(ctx(), mwPlySetEmptyBpicSkip, p, 1u);
    // Switching the skip on stores 0, not 1.
    EXPECT_EQ(sfd_param(ctx(), sfd, 7), 0);
    run(ctx(), func_0027E418, p, 0x111u, 0x222u);
    EXPECT_EQ(sfd_param(ctx(), sfd, 77), 0x111);
    EXPECT_EQ(sfd_param(ctx(), sfd, 78), 0x222);
    run(ctx(), func_0027E508, (u32)-1);
    EXPECT_EQ(run(ctx(), func_0027E548), (u32)-1);
    run(ctx(), func_0027E508, 2u);
    // The 2 is refused with a report, so the -1 set before it is still there.
    EXPECT_EQ(run(ctx(), func_0027E548), (u32)-1);
    EXPECT_EQ(g_reports.back(), 0x004B05B8u);
    // Channel counts: -1 while the decoder does not know them, and for a freed player.
    st<s32>(ctx(), sfd + 2316 + 36, 2);
    EXPECT_EQ(run(ctx(), mwPlyGetNumAudioCh, p), 2u);
    // Only the audio count was planted, so the video count is still unknown.
    EXPECT_EQ(run(ctx(), mwPlyGetNumVideoCh, p), 0xFFFFFFFFu);
    MwPlayer::used.set(ctx(), p, 0);
    EXPECT_EQ(run(ctx(), mwPlyGetNumVideoCh, p), 0xFFFFFFFFu);
    EXPECT_EQ(g_reports.back(), 0x004B0198u);
}

TEST_F(PlayerTest, TheFrameConversionDescriptorAndTheFxSettings) {
    run(ctx(), func_0027E570);
    u32 work = mem(6400);
    u32 fx = run(ctx(), func_0027E5D0, work, 6175u, 320u, 240u);
    // Stops the test here on failure, since everything below works through this handle.
    ASSERT_NE(fx, 0u);
    u32 p = player(0);
    MwPlayer::fx.set(ctx(), p, fx);
    MwPlayer::attr_a.set(ctx(), p, 2);
    MwPlayer::attr_b.set(ctx(), p, 3);
    MwPlayer::attr_f.set(ctx(), p, 2);  // out of range: reported, taken as 1
    u32 frame = mem(64), d = mem(128);
    MwFrameInfo::buffer.set(ctx(), frame, 0x00D00000);
    MwFrameInfo::format.set(ctx(), frame, 1);
    MwFrameInfo::width.set(ctx(), frame, 320);
    MwFrameInfo::height.set(ctx(), frame, 240);
    st<s32>(ctx(), frame + 48, 9);
    // Test memory starts zeroed, so a marker is needed to tell a word left alone from one written
    // as 0.
    st<u32>(ctx(), d + 20, 0xAAAA);
    g_reports.clear();
    run(ctx(), func_0027E628, p, frame, d);
    EXPECT_EQ(ld<s32>(ctx(), d), 1);
    EXPECT_EQ(ld<u32>(ctx(), d + 4), 0x00D00000u);
    EXPECT_EQ(ld<s32>(ctx(), d + 8), 320);
    EXPECT_EQ(ld<u32>(ctx(), d + 20), 0xAAAAu);  // one plane only
    EXPECT_EQ(ld<s32>(ctx(), d + 76), 9);
    EXPECT_EQ(ld<s32>(ctx(), d + 96), 2);
    EXPECT_EQ(ld<s32>(ctx(), d + 116), 1);
    EXPECT_EQ(g_reports, (std::vector<u32>{0x004B0660}));
    // A Z conversion of a frame without a picture is refused.
    run(ctx(), mwPlyFxCnvFrmZ32, p, frame, 0x00E00000u);
    MwFrameInfo::buffer.set(ctx(), frame, 0);
    run(ctx(), mwPlyFxCnvFrmZ16, p, frame, 0x00E00000u);
    EXPECT_EQ(g_reports.back(), 0x004B06B0u);
    // Composition modes: 257 needs the compositing object; 0 asks the player's table.
    u32 table = mem(64);
    // The table holds guest addresses of functions, and the slot used here is at + 32; the fake
    // below is registered at the same address.
    st<u32>(ctx(), table + 32, 0x00F02000);
    MwPlayer::table.set(ctx(), p, table);
    fake(0x00F02000, [](GuestContext* c, u32) { ret(c, 2); }, "player_slot32");
    run(ctx(), mwPlyFxSetCompoMode, p, 17u);
    EXPECT_EQ(run(ctx(), mwPlyFxGetCompoMode, p), 17u);
    run(ctx(), mwPlyFxSetCompoMode, p, 257u);
    EXPECT_EQ(g_reports.back(), 0x004B0778u);
    // The refused 257 must leave the mode set before it.
    EXPECT_EQ(run(ctx(), mwPlyFxGetCompoMode, p), 17u);
    MwPlayer::compositor.set(ctx(), p, mem(16));
    run(ctx(), mwPlyFxSetCompoMode, p, 0u);  // the slot answers 2: the mode of the current header, 17
    EXPECT_EQ(run(ctx(), mwPlyFxGetCompoMode, p), 17u);
    // Pitch and height.
    run(ctx(), func_0027ED50, p, 640u, 448u);
    u32 out = mem(16);
    // The pitch goes to the first pointer and the height to the second.
    run(ctx(), mwPlyFxGetOutBufPitchHeight, p, out, out + 4);
    EXPECT_EQ(ld<s32>(ctx(), out), 640);
    EXPECT_EQ(ld<s32>(ctx(), out + 4), 448);
    EXPECT_EQ(FxHandle::geometry_word.get(ctx(), fx), 0);
    // The Fx layer's error report reaches the player's report with its message.
    g_reports.clear();
    // The third argument is the message's guest address, and it alone is expected in the player's
    // report.
    run(ctx(), func_0029A928, 0u, 0u, 0x004B1DB0u);
    EXPECT_EQ(g_reports, (std::vector<u32>{0x004B1DB0}));
}

}  // namespace
}  // namespace sofdec_test
