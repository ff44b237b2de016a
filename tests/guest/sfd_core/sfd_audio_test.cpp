// The audio track of an SFD handle: set-up and teardown, pause and control, the server pass with
// its input steps (copy, skip, header, start alignment), the status and time, and the sound
// entries and module glue.
#include "tests/guest/sfd_core/sfd_fixture.h"

namespace sfd_test {
namespace {

constexpr u32 k_player = 0x01700000;  // the ADX player handle the fakes hand out
constexpr u32 k_timer_pairs = 0x00297320;

// Every test starts from a fresh handle with condition 6 on, a player creation call that succeeds
// and a usable parameter block. A test that needs a failure changes one of these after SetUp.
// Set-up of the track itself is not run here, so in tests that call a step directly the track's
// step field starts at 0.
class SfdAudioTest : public SfdTest {
public:
    u32 hn = 0, track = 0;
    void SetUp() override {
        SfdTest::SetUp();
        hn = new_handle();
        track = hn + SfdHandle::track;
        // Condition 6 says that the handle has audio. Turned off, the set-up, the server pass and
        // the sound entries return 0 without doing their work.
        condition(hn, 6, 1);
        answer(0x254B58, k_player);
        // A recognisable word at offset 12 of the player, which the set-up has to carry into the
        // first word of the handle's operation table.
        st<u32>(ctx(), k_player + 12, 0xABCD);
        // The words checked later are the ring size (word 0), the ring memory (word 2) and the
        // largest channel count (word 3). The memory sizes fit the words beside them: 0x8000 +
        // 0x800 = 0x8800 bytes for word 2 and 0x4000 for word 6.
        const u32 params[7] = {0x8000, 0x800, mem(0x8800), 2, 9, 0x4000, mem(0x4000)};
        for (u32 i = 0; i < 7; ++i) st<u32>(ctx(), sfd_audio_params + 4 * i, params[i]);
    }
    // The audio streams of module 3: input 2 (a ring of the test), output 6.
    u32 audio_streams(u32 size = 4096) {
        // Just the input gets a ring here. Output 6 is watched through the ready and ended flags
        // of its stream record.
        SfdModuleSlot::input.set(ctx(), sfd_slot(hn, 3), 2);
        SfdModuleSlot::output0.set(ctx(), sfd_slot(hn, 3), 6);
        return byte_stream(hn, 2, size);
    }
    // A parsed header of the given version and a description in a shared holder.
    void version(s32 major, s32 minor) {
        u32 rec = hn + SfdHandle::header;
        SfdHeaderRecord::parsed.set(ctx(), rec, 1);
        // The tests speak of major 1, minor 8 as version 108, which is the boundary: 1, 7 still
        // counts as an older stream for the skip step.
        SfdHeaderRecord::major.set(ctx(), rec, major);
        SfdHeaderRecord::minor.set(ctx(), rec, minor);
    }
    u32 description(s32 channels, s32 rate) {
        // Each call points the handle at a new holder, so a second description in the same test
        // replaces the first instead of editing it.
        u32 holder = mem(0x1000);
        SfdHandle::header_block_owner.set(ctx(), hn, holder);
        u32 info = holder + SfdAudioInfo::in_holder;
        SfdAudioInfo::filled.set(ctx(), info, 1);
        SfdAudioInfo::channels.set(ctx(), info, channels);
        SfdAudioInfo::rate.set(ctx(), info, rate);
        return info;
    }
    // The playback start the picture side gives, in samples, with its flag set.
    void picture_start(s32 samples) {
        // The count is captured by value because the fake runs long after this function has
        // returned.
        on(0x295518, [samples](GuestContext* c) {
            st<u32>(c, arg<2>(c), 1);
            ret(c, (u32)samples);
        });
    }
    u32 consumed = 0;
    u32 step(GuestFunction fn, u32 data, u32 size) {
        // A new cell takes the consumed count of each call, so taken() speaks of the latest step
        // and has no meaning before the first one.
        consumed = mem(4);
        return run(ctx(), fn, hn, data, size, consumed);
    }
    s32 taken() { return ld<s32>(ctx(), consumed); }
};

TEST_F(SfdAudioTest, SetUpMakesThePlayerAndRingAndEndsPaused) {
    EXPECT_EQ(run(ctx(), func_002832F0, hn), 0u);
    EXPECT_EQ(SfdModuleSlot::work.get(ctx(), sfd_slot(hn, 3)), track);
    EXPECT_EQ(SfdAudioTrack::player.get(ctx(), track), k_player);
    u32 ring = SfdAudioTrack::ring.get(ctx(), track);
    ASSERT_NE(ring, 0u);
    EXPECT_EQ(ld<u32>(ctx(), ring + 8), 0x8000u);
    EXPECT_EQ(SfdAudioTrack::step.get(ctx(), track), sfd_copy_step);
    // -1 matches no real frequency, so the first server pass that finds one sees a change and
    // sends it to the player.
    EXPECT_EQ(SfdAudioTrack::server_frequency.get(ctx(), track), -1);
    EXPECT_EQ(SfdAudioTrack::time_count.get(ctx(), track), -1);
    EXPECT_EQ(SfdAudioTrack::pause_request.get(ctx(), track), 1);
    u32 ops = hn + SfdHandle::audio_ops;
    // Module 6 finds the sound operations through its descriptor, which points at the table inside
    // the handle itself.
    EXPECT_EQ(SfdModuleSlot::descriptor.get(ctx(), sfd_slot(hn, 6)), ops);
    EXPECT_EQ(ld<u32>(ctx(), ops), 0xABCDu);
    // Word 5 of the table is the speed setting, the function that
    // SpeedSettingTurnsIntoCentsForThePitchEntry runs directly.
    EXPECT_EQ(ld<u32>(ctx(), ops + 20), 0x002822B8u);
    EXPECT_EQ(calls(0x254B58)[0].arg(0), 2u);  // largest channel count
    EXPECT_EQ(calls(0x256D78)[0].arg(1), 0u);
    EXPECT_EQ(calls(0x255470)[0].arg(1), ring);
    EXPECT_EQ(calls(0x257278)[0].arg(1), 1u);
    EXPECT_EQ(calls(0x295E50)[0].arg(1), sfd_time_query);
    EXPECT_EQ(calls(0x295E50)[0].arg(2), 2u);
    EXPECT_EQ(condition(hn, 15), 2u);
    // The four time pairs of conditions 63..66 each in units of a millionth.
    condition(hn, 63, 11);
    EXPECT_EQ(count(k_timer_pairs), 1u);
}

// The stages are broken one at a time and each is repaired before the next, so every error code
// has a single cause: no ring memory, no player, then a 0 from 0x266B28.
TEST_F(SfdAudioTest, SetUpFailures) {
    condition(hn, 6, 0);
    // The marker 0x55 proves that set-up without audio succeeds and leaves the module slot
    // untouched. The 0x77 in the step field below does the same for the missing ring memory, which
    // is refused before the track is changed.
    SfdModuleSlot::work.set(ctx(), sfd_slot(hn, 3), 0x55);
    EXPECT_EQ(run(ctx(), func_002832F0, hn), 0u);
    EXPECT_EQ(SfdModuleSlot::work.get(ctx(), sfd_slot(hn, 3)), 0x55u);
    condition(hn, 6, 1);
    st<u32>(ctx(), sfd_audio_params + 8, 0);
    SfdAudioTrack::step.set(ctx(), track, 0x77);
    EXPECT_EQ(run(ctx(), func_002832F0, hn), 0xFF000C06u);
    EXPECT_EQ(SfdAudioTrack::step.get(ctx(), track), 0x77u);
    st<u32>(ctx(), sfd_audio_params + 8, mem(0x8800));
    answer(0x254B58, 0);
    EXPECT_EQ(run(ctx(), func_002832F0, hn), 0xFF000C04u);
    answer(0x254B58, k_player);
    on(0x266B28, [](GuestContext* c) { ret(c, 0); });
    EXPECT_EQ(run(ctx(), func_002832F0, hn), 0xFF000C05u);
    EXPECT_EQ(SfdAudioTrack::player.get(ctx(), track), 0u);
    EXPECT_EQ(count(0x254FE0), 0u);
}

// With reuse on, the player lives in the global sfd_kept_player between movies: set-up takes it
// from there instead of creating one, and teardown puts it back instead of destroying it.
TEST_F(SfdAudioTest, ReuseModeKeepsOnePlayerAcrossMovies) {
    st<u32>(ctx(), sfd_reuse_player, 1);
    st<u32>(ctx(), sfd_kept_player, k_player);
    run(ctx(), func_002832F0, hn);
    EXPECT_EQ(count(0x254B58), 0u);
    EXPECT_EQ(SfdAudioTrack::player.get(ctx(), track), k_player);
    // Cleared by hand so that the value found after the teardown can only have been stored by it.
    st<u32>(ctx(), sfd_kept_player, 0);
    // A size unlike the 0x8000 of the parameter block makes it visible that teardown writes the
    // track's ring size back to word 0, where the next set-up reads it.
    SfdAudioTrack::ring_size.set(ctx(), track, 0x1234);
    EXPECT_EQ(run(ctx(), func_00283828, hn), 0u);
    EXPECT_EQ(count(0x255608), 1u);
    EXPECT_EQ(count(0x254FE0), 0u);
    EXPECT_EQ(ld<u32>(ctx(), sfd_kept_player), k_player);
    EXPECT_EQ(ld<u32>(ctx(), sfd_audio_params), 0x1234u);
    EXPECT_EQ(count(0x29C790), 1u);
    // Without reuse the player is destroyed.
    st<u32>(ctx(), sfd_reuse_player, 0);
    run(ctx(), func_00283828, hn);
    EXPECT_EQ(count(0x254FE0), 1u);
}

TEST_F(SfdAudioTest, PauseReleaseWaitsForTheHandlesHoldAndControlKeepsTheCarry) {
    run(ctx(), func_002832F0, hn);
    // Set-up has already paused the player through 0x257278, and that call must not be counted
    // below.
    forget_calls();
    // While the hold is set a new pause request is recorded in the track but not sent. Once the
    // hold is gone, func_00283938 passes the recorded request on.
    SfdHandle::pause_hold.set(ctx(), hn, 1);
    run(ctx(), func_00283A70, hn, 0u);
    EXPECT_EQ(SfdAudioTrack::pause_request.get(ctx(), track), 0);
    EXPECT_EQ(count(0x257278), 0u);
    SfdHandle::pause_hold.set(ctx(), hn, 0);
    run(ctx(), func_00283938, hn);
    ASSERT_EQ(count(0x257278), 1u);
    EXPECT_EQ(calls(0x297390)[0].arg(1), 0u);
    // Control mode 0 while the request holds: the carry is cleared and the player stays paused.
    SfdAudioTrack::pause_request.set(ctx(), track, 1);
    SfdAudioTrack::carry.set(ctx(), track, 5);
    forget_calls();
    run(ctx(), func_00283980, hn, 0u);
    EXPECT_EQ(SfdAudioTrack::carry.get(ctx(), track), 0);
    EXPECT_EQ(count(0x257278), 0u);
    // Mode 2: one frame period of samples, the carry kept for the next frame.
    answer(0x2556F8, 3);
    answer(0x255ED0, 44100);
    // The frame rate arrives as 29970 over 1000, or 29.97 frames a second. One frame at 44100 Hz
    // is 44100 * 1000 / 29970 = 1471.47, cut to 1471 samples.
    on(0x296330, [this](GuestContext* c) {
        st<u32>(c, arg<1>(c), 1000);
        st<u32>(c, arg<2>(c), 29970);
    });
    // The player advances one sample less than the 1471 asked for, so 1 is carried and the next
    // frame asks for 1471 + 1 = 1472.
    answer(0x2575C8, 1470);
    run(ctx(), func_00283980, hn, 2u);
    EXPECT_EQ(calls(0x2575C8)[0].arg(1), 1471u);
    EXPECT_EQ(SfdAudioTrack::carry.get(ctx(), track), 1);
    run(ctx(), func_00283980, hn, 2u);
    EXPECT_EQ(calls(0x2575C8)[1].arg(1), 1472u);
    u32 pair = calls(0x2973A0)[0].arg(1);
    // The time goes out as a count over a rate, 1471 / 44100 of a second, which is about 33.4 ms.
    EXPECT_EQ(ld<s64>(ctx(), pair), 1471);
    EXPECT_EQ(ld<s64>(ctx(), pair + 8), 44100);
}

// The last value sent is remembered in the track and compared on each pass. Three passes with 60,
// 60 and 50 therefore make two calls.
TEST_F(SfdAudioTest, ServerFrequencyGoesToThePlayerOnlyWhenItChanges) {
    run(ctx(), func_002832F0, hn);
    condition(hn, 27, 60);
    run(ctx(), func_00283288, hn);
    run(ctx(), func_00283288, hn);
    condition(hn, 27, 50);
    run(ctx(), func_00283288, hn);
    auto c = calls(0x256788);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].arg(1), 60u);
    EXPECT_EQ(c[1].arg(1), 50u);
}

// ---- Input steps -----------------------------------------------------------------------------------

TEST_F(SfdAudioTest, CopyStepCopiesAtMostOneHundredKilobytesIntoTheRing) {
    u32 data = mem(200000);
    for (u32 i = 0; i < 150000; i += 997) st<u8>(ctx(), data + i, (u8)i);
    // The ring has more room than the data needs, so the limit that shows is the step's own cap of
    // 100 * 1024 = 102400 bytes and not a full ring.
    u32 ring = new_sj(mem(200000), 200000);
    SfdAudioTrack::ring.set(ctx(), track, ring);
    SfdAudioTrack::ring_size.set(ctx(), track, 200000);
    EXPECT_EQ(step(func_002826C8, data, 150000), 102400u);
    EXPECT_EQ(taken(), 102400);
    // Selector 1 counts the bytes held and selector 0 the free room; together they make up the
    // ring's size.
    EXPECT_EQ(sj_count(ring, 1), 102400u);
    EXPECT_EQ(sj_count(ring, 0), 200000u - 102400);
    // The ring was empty, so data offsets and buffer offsets agree. The mark at 997 * 50 = 49850
    // holds the low byte of that offset, 186.
    EXPECT_EQ(ld<u8>(ctx(), ld<u32>(ctx(), ring + 4) + 997 * 50), (u8)(997 * 50));
    // The return value is a running total over the calls, 102400 + 10, and not the size of this
    // copy.
    EXPECT_EQ(step(func_002826C8, data, 10), 102410u);
}

// Words 2 and 6 are rounded up to a multiple of 32: 0x1001 becomes 0x1020, while 0x1000 is already
// aligned and stays. The other words are plain values, as word 3 shows.
TEST_F(SfdAudioTest, ParameterBlockAlignsItsTwoAddresses) {
    u32 p = mem(28);
    const u32 in[7] = {1, 2, 0x1001, 4, 5, 6, 0x1000};
    for (u32 i = 0; i < 7; ++i) st<u32>(ctx(), p + 4 * i, in[i]);
    run(ctx(), func_00282370, p);
    EXPECT_EQ(ld<u32>(ctx(), sfd_audio_params + 8), 0x1020u);
    EXPECT_EQ(ld<u32>(ctx(), sfd_audio_params + 24), 0x1000u);
    EXPECT_EQ(ld<u32>(ctx(), sfd_audio_params + 12), 4u);
}

TEST_F(SfdAudioTest, SkipStepDropsPatternFramesOfOlderStreams) {
    std::vector<u8> pattern(18);
    for (u8 i = 0; i < 18; ++i) pattern[i] = (u8)(0x11 * i);
    // The test plants its own pattern, so its values do not matter. What counts is that the first
    // three frames of the data repeat it and the 0xEE bytes after them do not.
    put_bytes(sfd_silence_pattern, pattern);
    u32 data = mem(90);
    for (u32 f = 0; f < 3; ++f) put_bytes(data + 18 * f, pattern);
    put_bytes(data + 54, std::vector<u8>(36, 0xEE));
    version(1, 7);
    description(1, 44100);
    step(func_00282C70, data, 90);
    EXPECT_EQ(taken(), 54);
    EXPECT_EQ(SfdAudioTrack::step.get(ctx(), track), sfd_header_step);
    EXPECT_EQ(SfdAudioTrack::skipped.get(ctx(), track), 96);  // 54 / 18 frames of 32 samples
    // The track counts what was skipped in samples, the handle in bytes, so the same three frames
    // give 96 in one and 54 in the other.
    EXPECT_EQ(SfdHandle::audio_skipped.get(ctx(), hn), 54);
    // Stereo counts frame groups of 36 bytes.
    SfdAudioTrack::skipped.set(ctx(), track, 0);
    description(2, 44100);
    step(func_00282C70, data, 90);
    // The 54 pattern bytes hold one whole 36-byte group, and a group is 32 samples per channel.
    EXPECT_EQ(SfdAudioTrack::skipped.get(ctx(), track), 32);
    // 18 bytes all pattern: nothing examined, the step stays.
    SfdAudioTrack::step.set(ctx(), track, sfd_skip_step);
    step(func_00282C70, data, 18);
    EXPECT_EQ(taken(), 0);
    EXPECT_EQ(SfdAudioTrack::step.get(ctx(), track), sfd_skip_step);
    // Version 108 hands over at once.
    version(1, 8);
    // The count still holds the bytes of the earlier runs. It is cleared so that the last check
    // can show that nothing was added, although the data still begins with the pattern.
    SfdHandle::audio_skipped.set(ctx(), hn, 0);
    step(func_00282C70, data, 90);
    EXPECT_EQ(taken(), 0);
    EXPECT_EQ(SfdAudioTrack::step.get(ctx(), track), sfd_header_step);
    EXPECT_EQ(SfdHandle::audio_skipped.get(ctx(), hn), 0);
}

TEST_F(SfdAudioTest, HeaderStepSkipsTheHeaderOrWaitsForIt) {
    u32 data = mem(400);
    // The step needs at least 288 bytes before it looks for a header. One byte less leaves the
    // step field at the 0 it started with.
    step(func_00282A90, data, 287);
    EXPECT_EQ(SfdAudioTrack::step.get(ctx(), track), 0u);  // too short: waits
    on(0x257A60, [](GuestContext* c) {
        // The header reader returns 1 for a header found and gives its length as 16 bits through
        // its third argument. The 0x120 used here is 288, the whole of what is offered.
        st<u16>(c, arg<2>(c), 0x120);
        ret(c, 1);
    });
    step(func_00282A90, data, 288);
    EXPECT_EQ(taken(), 0x120);
    EXPECT_EQ(SfdAudioTrack::step.get(ctx(), track), sfd_align_step);
    EXPECT_EQ(SfdHandle::audio_skipped.get(ctx(), hn), 0x120);
    // No header, version 108: nothing consumed, the alignment follows.
    on(0x257A60, [](GuestContext* c) { ret(c, 0); });
    version(1, 8);
    // The run before left the alignment step in this field, so without the reset the check below
    // would pass even if the step did nothing.
    SfdAudioTrack::step.set(ctx(), track, 0);
    step(func_00282A90, data, 288);
    EXPECT_EQ(taken(), 0);
    EXPECT_EQ(SfdAudioTrack::step.get(ctx(), track), sfd_align_step);
}

TEST_F(SfdAudioTest, FrameAlignmentSearchPrefersAStartWhoseWalkReachesTheEnd) {
    // Frames of 18 bytes from offset 4; the walks from 0 and 2 meet bytes of 0x80 or more.
    u32 data = mem(200);
    for (u32 f = 0; f < 10; ++f) st<u8>(ctx(), data + 4 + 18 * f, 0x10);
    st<u8>(ctx(), data + 0, 0x90);
    st<u8>(ctx(), data + 2, 0x85);
    // Everything outside the frame starts is made 0x90, which cannot begin a frame, so a walk from
    // any wrong offset fails at its first byte.
    for (u32 i = 0; i < 200; ++i)
        if (i % 18 != 4 && i != 0 && i != 2) st<u8>(ctx(), data + i, 0x90);
    for (u32 f = 0; f < 10; ++f) st<u8>(ctx(), data + 4 + 18 * f, 0x10);
    // Ten frames of 18 bytes from offset 4 end at 4 + 180 = 184, exactly the size passed in, so
    // this walk reaches the end.
    EXPECT_EQ(run(ctx(), func_00282B50, hn, data, 184u), data + 4);
    // No start reaches the end and no end mark: reported, the data itself.
    u32 bad = mem(100);
    put_bytes(bad, std::vector<u8>(100, 0xA0));
    EXPECT_EQ(run(ctx(), func_00282B50, hn, bad, 100u), bad);
    EXPECT_EQ(SfdErrorRecord::code.get(ctx(), hn + SfdHandle::errors), 0xFF000C0Au);
}

TEST_F(SfdAudioTest, StartAlignmentDropsWholeFrameGroupsBeforeThePictureStart) {
    description(2, 44100);
    // Condition 5 stands for the picture track. Without it the audio's own first sample is taken
    // as the start, as the plain cases show.
    condition(hn, 5, 1);
    answer(0x2954B8, 1000);  // the audio's first sample
    picture_start(1100);  // the picture starts 100 samples later
    u32 data = mem(200);
    step(func_00282780, data, 200);
    // The gap is 1100 - 1000 = 100 samples. Only whole groups of 32 can go, so 100 / 32 gives 3
    // groups, which are 3 * 36 = 108 bytes and 96 samples.
    EXPECT_EQ(taken(), 108);  // three frame groups of 2 x 18 bytes; the 4 leftover samples stay
    EXPECT_EQ(SfdAudioTrack::skipped.get(ctx(), track), 96);
    EXPECT_EQ(SfdAudioTrack::step.get(ctx(), track), sfd_copy_step);
    EXPECT_EQ(SfdHandle::audio_skipped.get(ctx(), hn), 108);
    EXPECT_EQ(calls(0x295590)[0].arg(1), 1100u);
}

// The opposite case to dropping: the gap of 2000 - 1900 = 100 samples is cut to 96, three whole
// frames, and filled with silence. No input is consumed meanwhile, and inserted samples count as
// negative in the skipped field.
TEST_F(SfdAudioTest, StartAlignmentInsertsSilenceWhenTheAudioStartsLater) {
    description(1, 48000);
    condition(hn, 5, 1);
    answer(0x2954B8, 2000);
    picture_start(1900);
    answer(0x257B38, 64);  // the player takes 64 of the 96 samples
    u32 data = mem(64);
    step(func_00282780, data, 64);
    EXPECT_EQ(taken(), 0);
    EXPECT_EQ(calls(0x257B38)[0].arg(2), 96u);
    EXPECT_EQ(SfdAudioTrack::skipped.get(ctx(), track), -64);
    // The step field is left alone until the rest has been inserted, so a later pass comes back to
    // the alignment instead of starting to copy too early.
    EXPECT_EQ(SfdAudioTrack::step.get(ctx(), track), 0u);  // 32 still to insert
}

TEST_F(SfdAudioTest, StartAlignmentPlainCases) {
    u32 data = mem(64);
    // No description: the copy step at once.
    step(func_00282780, data, 64);
    EXPECT_EQ(SfdAudioTrack::step.get(ctx(), track), sfd_copy_step);
    // No picture track: the first sample is the start.
    SfdAudioTrack::step.set(ctx(), track, 0);
    description(1, 32000);
    answer(0x2954B8, 500);
    step(func_00282780, data, 64);
    EXPECT_EQ(calls(0x295590)[0].arg(1), 500u);
    EXPECT_EQ(SfdAudioTrack::step.get(ctx(), track), sfd_copy_step);
    // A description without channels cannot count frames: the copy step instead of a division by 0.
    SfdAudioTrack::step.set(ctx(), track, 0);
    description(0, 32000);
    condition(hn, 5, 1);
    step(func_00282780, data, 64);
    EXPECT_EQ(SfdAudioTrack::step.get(ctx(), track), sfd_copy_step);
    // A negative first stamp waits.
    SfdAudioTrack::step.set(ctx(), track, 0);
    description(1, 32000);
    // -1 means that the first time stamp is not known yet. The start cannot be worked out, so the
    // step neither aligns nor moves on to copying.
    answer(0x2954B8, (u32)-1);
    step(func_00282780, data, 64);
    EXPECT_EQ(SfdAudioTrack::step.get(ctx(), track), 0u);
}

TEST_F(SfdAudioTest, EndMarkBeforeTheStartSwitchesTheTrackOff) {
    description(1, 44100);
    condition(hn, 5, 1);
    answer(0x2954B8, 0);
    // At 18 bytes a frame the drop would need 1800 bytes, far more than the 90 offered, so only
    // the end mark can stop the walk early.
    picture_start(3200);  // 100 frames to drop
    on(0x257AF8, [](GuestContext* c) { ret(c, ld<u8>(c, arg<0>(c)) == 0x80 && ld<u8>(c, arg<0>(c) + 1) == 0x01 ? 1u : 0u); });
    u32 data = mem(90);
    // The mark sits at 2 * 18 = 36, on a frame start, where the walk looks for it. The two frames
    // before it are consumed, and condition 6 is then turned off because no sound is left to play.
    put_bytes(data + 36, {0x80, 0x01});
    step(func_00282780, data, 90);
    EXPECT_EQ(taken(), 36);
    EXPECT_EQ(condition(hn, 6), 0u);
}

// The pass looks at the input stream, calls whichever step the track holds and releases just the
// bytes that step reports as consumed. Set-up chose the copy step, so the input goes straight into
// the player's ring.
TEST_F(SfdAudioTest, ServerPassOffersTheInputToTheStepAndReleasesWhatItTook) {
    u32 sj = audio_streams();
    sj_write(sj, std::vector<u8>(500, 7));
    run(ctx(), func_002832F0, hn);
    u32 ring = SfdAudioTrack::ring.get(ctx(), track);
    // The ring's fill is compared with its level after set-up, so the check does not depend on the
    // ring being empty at this point.
    u32 before = sj_count(ring, 1);
    answer(0x2556F8, 3);
    run(ctx(), func_002824D8, hn);
    EXPECT_EQ(sj_count(sj, 1), 0u);  // the copy step took everything offered
    EXPECT_EQ(sj_count(ring, 1), before + 500);
    EXPECT_EQ(SfdAudioTrack::written.get(ctx(), track), 500);
    EXPECT_EQ(SfdStreamRecord::consumed.get(ctx(), sfd_stream(hn, 2)), 500);
    // Without audio or with an ended output the pass does nothing.
    condition(hn, 6, 0);
    sj_write(sj, std::vector<u8>(10, 7));
    EXPECT_EQ(run(ctx(), func_002824D8, hn), 0u);
    EXPECT_EQ(sj_count(sj, 1), 10u);
}

TEST_F(SfdAudioTest, StatusStepReportsPlayerErrorsAndEndsTheOutput) {
    audio_streams();
    run(ctx(), func_002832F0, hn);
    condition(hn, 26, 1);
    // A negative answer is a player error. It is kept in sfd_player_error, and with condition 26
    // on it is also reported on the handle and ends the output.
    answer(0x256F88, (u32)-2);
    run(ctx(), func_00282EA8, hn, 100u);
    EXPECT_EQ(SfdErrorRecord::code.get(ctx(), hn + SfdHandle::errors), 0xFF000C09u);
    EXPECT_EQ(SfdStreamRecord::ended.get(ctx(), sfd_stream(hn, 6)), 1);
    EXPECT_EQ(ld<s32>(ctx(), sfd_player_error), -2);
    // Condition 26 off: the error is not reported and does not end the output.
    u32 h2 = hn;
    // Clears the handle's error record. Without this the code from the first part would still be
    // there and the check for 0 would fail.
    run(ctx(), func_00287990, h2 + SfdHandle::errors);
    SfdStreamRecord::ended.set(ctx(), sfd_stream(hn, 6), 0);
    condition(hn, 26, 0);
    run(ctx(), func_00282EA8, hn, 100u);
    EXPECT_EQ(SfdErrorRecord::code.get(ctx(), hn + SfdHandle::errors), 0u);
    EXPECT_EQ(SfdStreamRecord::ended.get(ctx(), sfd_stream(hn, 6)), 0);
    // Input ended, nothing offered, nothing ever written: the player hears of it, the output ends.
    answer(0x256F88, 0);
    SfdStreamRecord::ended.set(ctx(), sfd_stream(hn, 2), 1);
    run(ctx(), func_00282EA8, hn, 0u);
    // The count of 1 also shows that the two earlier runs, with 100 bytes offered and the input
    // still open, did not tell the player of an end.
    EXPECT_EQ(count(0x257538), 1u);
    EXPECT_EQ(SfdStreamRecord::ended.get(ctx(), sfd_stream(hn, 6)), 1);
}

TEST_F(SfdAudioTest, DescriptionReadyAndDecodingChain) {
    audio_streams();
    run(ctx(), func_002832F0, hn);
    u32 info = description(0, 0);
    // Marked as not filled so that func_002831A8 has to complete it from what the player reports.
    SfdAudioInfo::filled.set(ctx(), info, 0);
    answer(0x2556F8, 3);
    answer(0x255ED0, 48000);
    answer(0x255F58, 2);
    answer(0x255E48, 123456);
    run(ctx(), func_002831A8, hn);
    // A frame packs 32 samples into 18 bytes for each channel, so 48000 * 2 * 18 / 32 = 54000
    // bytes a second.
    EXPECT_EQ(SfdAudioInfo::byte_rate.get(ctx(), info), 54000);
    EXPECT_EQ(SfdAudioInfo::samples.get(ctx(), info), 123456);
    EXPECT_EQ(SfdAudioInfo::filled2.get(ctx(), info), 1);
    run(ctx(), func_00283C18, hn);
    // The second run must do nothing: the decoding starts once. From here the steps follow one
    // another as skip, header, alignment and copy, each storing its successor in the track.
    run(ctx(), func_00283C18, hn);
    EXPECT_EQ(count(0x24C150), 1u);
    EXPECT_EQ(SfdAudioTrack::step.get(ctx(), track), sfd_skip_step);
    // A withheld description reads as none.
    SfdAudioTrack::withhold.set(ctx(), track, 1);
    EXPECT_EQ(run(ctx(), func_00283CA8, hn), 0u);
    u32 out = mem(8);
    EXPECT_EQ(run(ctx(), func_00282D88, hn, out, out + 4), (u32)-1);
    // Ready propagates from the input once the player plays.
    SfdStreamRecord::ready.set(ctx(), sfd_stream(hn, 2), 1);
    // Player status 3 is taken as playing. With status 2 the ready flag of the input is held back
    // from the output.
    answer(0x2556F8, 2);
    run(ctx(), func_00282DD8, hn);
    EXPECT_EQ(SfdStreamRecord::ready.get(ctx(), sfd_stream(hn, 6)), 0);
    answer(0x2556F8, 3);
    run(ctx(), func_00282DD8, hn);
    EXPECT_EQ(SfdStreamRecord::ready.get(ctx(), sfd_stream(hn, 6)), 1);
}

TEST_F(SfdAudioTest, TimeQueryNeverGoesBackWhilePlaying) {
    run(ctx(), func_002832F0, hn);
    // Stands in for the state check of the time query: 1 for states 4 and 6 and their negatives,
    // otherwise 0 with the time set to -1 over 1, which means no time.
    on(0x295A48, [](GuestContext* c) {
        s32 s = SfdHandle::state.get(c, arg<0>(c));
        if (s == 4 || s == -4 || s == 6 || s == -6) return ret(c, 1);
        st<s32>(c, arg<1>(c), -1);
        st<s32>(c, arg<2>(c), 1);
        ret(c, 0);
    });
    s32 player_time = 300;
    // The variable is captured by reference, so the test can move the player's clock between
    // queries. The fake writes the count and the rate as two 64-bit words.
    on(0x2973F8, [&player_time](GuestContext* c) {
        st<s64>(c, arg<3>(c), player_time);
        st<s64>(c, arg<3>(c) + 8, 44100);
    });
    u32 out = mem(8);
    SfdHandle::state.set(ctx(), hn, 4);
    run(ctx(), func_002836C0, hn, out, out + 4);
    EXPECT_EQ(ld<s32>(ctx(), out), 300);
    EXPECT_EQ(ld<s32>(ctx(), out + 4), 44100);
    player_time = 200;
    run(ctx(), func_002836C0, hn, out, out + 4);
    // The player fell back to 200, but the last time given was 300 and is repeated, so a caller
    // never sees time run backwards during playback.
    EXPECT_EQ(ld<s32>(ctx(), out), 300);
    SfdHandle::state.set(ctx(), hn, 6);
    player_time = 900;
    run(ctx(), func_002836C0, hn, out, out + 4);
    // In state 6 the player is no longer followed: its 900 is ignored and the last time of the
    // playback stands.
    EXPECT_EQ(ld<s32>(ctx(), out), 300);
    SfdHandle::state.set(ctx(), hn, 3);
    run(ctx(), func_002836C0, hn, out, out + 4);
    EXPECT_EQ(ld<s32>(ctx(), out), -1);
    EXPECT_EQ(ld<s32>(ctx(), out + 4), 1);
}

// The final parts of the peek and of the player time, entered through the table, store what the
// frame holds through the pointers kept in saved registers: the peek's region at $sp + 0 through
// $s1 and $s2, the time's result pair at $sp + 48 through $s2 and $s3; neither calls anything.
TEST_F(SfdAudioTest, FinalPartsStoreWhatTheFrameHolds) {
    // The 64 bytes cover both layouts used below: the region at offset 0 and the two 64-bit words
    // at 48, which end at 48 + 16 = 64.
    const u32 sp = (u32)reg(ctx(), SP) - 64, out = mem(16);
    set_reg(ctx(), SP, sp);
    st<u32>(ctx(), sp + 0, 0x00654320);
    st<s32>(ctx(), sp + 4, 96);
    set_reg(ctx(), S1, out);
    set_reg(ctx(), S2, out + 4);
    forget_calls();
    EXPECT_EQ(call_ptr(ctx(), 0x00283068, 0x00100008u, 0u, 0u, 0u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), out), 0x00654320u);
    EXPECT_EQ(ld<s32>(ctx(), out + 4), 96);
    st<u64>(ctx(), sp + 48, 1234);
    st<u64>(ctx(), sp + 56, 44100);
    set_reg(ctx(), S2, out + 8);
    set_reg(ctx(), S3, out + 12);
    call_ptr(ctx(), 0x00283800, 0x00100008u, 0u, 0u, 0u, 0u);
    EXPECT_EQ(ld<u32>(ctx(), out + 8), 1234u);
    EXPECT_EQ(ld<u32>(ctx(), out + 12), 44100u);
    EXPECT_EQ(count(0x284B88) + count(0x2556F8) + count(0x2973F8), 0u);
}

TEST_F(SfdAudioTest, SpeedSettingTurnsIntoCentsForThePitchEntry) {
    run(ctx(), func_002832F0, hn);
    // 1000 is normal speed, which gives a pitch change of 0.
    run(ctx(), func_002822B8, hn, 1000u);
    run(ctx(), func_002822B8, hn, 2000u);
    auto c = calls(0x2574E8);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].arg(1), 0u);
    EXPECT_EQ(c[0].arg(2), 0u);
    // The pitch goes out as semitones of 100 cents and a remainder, so a doubling gives 12
    // semitones. The remainder may be 0 or -1, which leaves room for rounding in the conversion.
    EXPECT_EQ(c[1].arg(1), 12u);  // a doubling is about 1200 cents
    EXPECT_LE((s32)c[1].arg(2), 0);
    EXPECT_GE((s32)c[1].arg(2), -1);
}

// ---- Sound entries and glue --------------------------------------------------------------------------

TEST_F(SfdAudioTest, SoundEntriesCallTheOperationTableOnlyWithAnAudioTrack) {
    run(ctx(), func_002832F0, hn);
    u32 ops = hn + SfdHandle::audio_ops;
    // Replaces words 1 and 4 of the table that set-up filled, so the calls made through it can be
    // recorded.
    st<u32>(ctx(), ops + 4, k_callback_a);
    st<u32>(ctx(), ops + 16, k_callback_b);
    run(ctx(), func_00283CD8, hn, 1u, 33u);
    ASSERT_EQ(count(k_callback_a), 1u);
    EXPECT_EQ(calls(k_callback_a)[0].arg(2), 33u);
    run(ctx(), func_00283E60, hn);
    EXPECT_EQ(count(k_callback_b), 1u);
    // An empty table word is allowed: the entry returns 0 instead of calling through a null
    // pointer.
    st<u32>(ctx(), ops + 20, 0);
    EXPECT_EQ(run(ctx(), func_00283ED0, hn, 500u), 0u);
    condition(hn, 6, 0);
    EXPECT_EQ(run(ctx(), func_00283CD8, hn, 1u, 33u), 0u);
    EXPECT_EQ(count(k_callback_a), 1u);
    // A handle in state 0 is refused, even before the audio condition matters. func_00283D68
    // returns a value rather than a code, so it gives 0, and the error is found in the library's
    // own record.
    SfdHandle::state.set(ctx(), hn, 0);
    EXPECT_EQ(run(ctx(), func_00283CD8, hn, 1u, 33u), 0xFF0001A1u);
    EXPECT_EQ(run(ctx(), func_00283D68, hn, 1u), 0u);
    EXPECT_EQ(SfdErrorRecord::code.get(ctx(), sfd_library_errors), 0xFF0001A1u);
    EXPECT_EQ(run(ctx(), func_00284208, hn), 0xFF000A01u);
    EXPECT_EQ(run(ctx(), func_00283BF8, hn), 0xFF000C03u);
}

TEST_F(SfdAudioTest, FlagCopiesIntoModuleSevenAreSetOnce) {
    SfdModuleSlot::input.set(ctx(), sfd_slot(hn, 7), 3);
    u32 slot = sfd_slot(hn, 7);
    // These fakes back the flag calls with the slot's real fields. The function under test then
    // reads what it wrote earlier, without which its set-once behaviour could not show.
    on(0x297190, [slot](GuestContext* c) { ret(c, SfdModuleSlot::flag_a.get(c, slot)); });
    on(0x297178, [slot](GuestContext* c) { SfdModuleSlot::flag_a.set(c, slot, arg<2>(c)); });
    on(0x2971C0, [slot](GuestContext* c) { ret(c, SfdModuleSlot::flag_b.get(c, slot)); });
    on(0x2971A8, [slot](GuestContext* c) { SfdModuleSlot::flag_b.set(c, slot, arg<2>(c)); });
    run(ctx(), func_00283F38, hn);
    EXPECT_EQ(SfdModuleSlot::flag_a.get(ctx(), slot), 0u);
    SfdStreamRecord::ready.set(ctx(), sfd_stream(hn, 3), 1);
    run(ctx(), func_00283F38, hn);
    EXPECT_EQ(SfdModuleSlot::flag_a.get(ctx(), slot), 1u);
    // Ready is taken away again to show that the copied flag is not: flag_a stays 1, and the end
    // of the stream sets flag_b beside it.
    SfdStreamRecord::ready.set(ctx(), sfd_stream(hn, 3), 0);
    SfdStreamRecord::ended.set(ctx(), sfd_stream(hn, 3), 1);
    run(ctx(), func_00283F38, hn);
    EXPECT_EQ(SfdModuleSlot::flag_a.get(ctx(), slot), 1u);
    EXPECT_EQ(SfdModuleSlot::flag_b.get(ctx(), slot), 1u);
    // One setter call in three passes, because a flag that already reads 1 is not written again.
    EXPECT_EQ(count(0x297178), 1u);
    // Module events of the audio module, only with audio.
    answer(0x297128, 5);
    EXPECT_EQ(run(ctx(), func_002841B0, hn, 7u), 5u);
    auto e = calls(0x297128);
    // The event is sent to module 3 as event 8 with the caller's value 7, and the answer 5 comes
    // back unchanged.
    EXPECT_EQ(e[0].arg(1), 3u);
    EXPECT_EQ(e[0].arg(2), 8u);
    EXPECT_EQ(e[0].arg(3), 7u);
    condition(hn, 6, 0);
    // The fake would still answer 5, so the 0 shows that without audio the event is not passed on.
    EXPECT_EQ(run(ctx(), func_002840D8, hn), 0u);
}

}  // namespace
}  // namespace sfd_test
