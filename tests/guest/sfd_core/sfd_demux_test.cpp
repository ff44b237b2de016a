// The decoder feed and the system-stream demultiplexer over hand-made MPEG-1 system streams:
// packs, a system header, the SFD header packet, video and audio packets of several channels,
// padding, garbage and the ISO end code, into the handle's byte streams.
#include "tests/guest/sfd_core/sfd_fixture.h"

namespace sfd_test {
namespace {

std::vector<u8> filled(u32 n, u8 first) {
    std::vector<u8> v(n);
    for (u32 i = 0; i < n; ++i) v[i] = (u8)(first + i);
    return v;
}
void append(std::vector<u8>& to, const std::vector<u8>& more) {
    for (u8 b : more) to.push_back(b);
}

class SfdDemuxTest : public SfdTest {
public:
    u32 hn = 0, d = 0, input = 0, video = 0, audio = 0;
    void SetUp() override {
        SfdTest::SetUp();
        install_system_parser();
        install_header_reader();
        st<u32>(ctx(), sfd_sj_ring_type_id, k_sj_ring_type);
        hn = new_handle();
        SfdHandle::picture_end_word.set(ctx(), hn, 32);
        u32 module = sfd_slot(hn, 1);
        SfdModuleSlot::input.set(ctx(), module, 0);
        SfdModuleSlot::output0.set(ctx(), module, 1);  // video
        SfdModuleSlot::output1.set(ctx(), module, 2);  // audio
        input = byte_stream(hn, 0, 16384);
        video = byte_stream(hn, 1, 8192);
        audio = byte_stream(hn, 2, 8192);
        condition(hn, 5, 1);
        condition(hn, 6, 1);
        condition(hn, 29, (u32)-1);
        condition(hn, 30, (u32)-1);
        condition(hn, 22, 100);
        // The video decoder takes every byte offered.
        on(0x290A90, [](GuestContext* c) { ret(c, arg<2>(c)); });
        EXPECT_EQ(run(ctx(), func_00289900, hn), 0u);
        d = hn + SfdHandle::demux;
    }
    std::vector<u8> held(u32 sj) {
        u32 area = ld<u32>(ctx(), sj + 4), size = ld<u32>(ctx(), sj + 8), start = ld<u32>(ctx(), sj + 20);
        std::vector<u8> out;
        for (u32 i = 0; i < sj_count(sj, 1); ++i) out.push_back(ld<u8>(ctx(), area + (start + i) % size));
        return out;
    }
    // Server passes until the decoder step stops taking input.
    void feed(int passes = 3) {
        for (int i = 0; i < passes; ++i) run(ctx(), func_00287F18, hn);
    }
};

TEST_F(SfdDemuxTest, CreateSetsUpTheRecordAndItsParser) {
    EXPECT_EQ(SfdModuleSlot::work.get(ctx(), sfd_slot(hn, 1)), d);
    EXPECT_EQ(SfdDemuxRecord::parser.get(ctx(), d), k_parser);
    EXPECT_EQ(SfdDemuxRecord::audio_stamp.get(ctx(), d), 0x7FFFFFFFFFFFFFFFll);
    EXPECT_EQ(SfdDemuxRecord::video_channel.get(ctx(), d), -1);
    EXPECT_EQ(SfdDemuxRecord::since_end.get(ctx(), d), -1);
    EXPECT_EQ(calls(0x274708)[0].arg(1), 0x00289A50u);
    EXPECT_EQ(calls(0x274708)[0].arg(2), hn);
    // The parser's errors go to the handle's error report.
    run(ctx(), func_00289A50, hn, 0xFF020301u);
    EXPECT_EQ(SfdErrorRecord::code.get(ctx(), hn + SfdHandle::errors), 0xFF020301u);
    // No parser, or one whose call-back cannot be registered.
    answer(0x274878, 0);
    EXPECT_EQ(run(ctx(), func_00289900, new_handle()), 0xFF000D08u);
    answer(0x274878, k_parser);
    answer(0x274708, 1);
    EXPECT_EQ(run(ctx(), func_00289900, new_handle()), 0xFF000D09u);
    EXPECT_EQ(count(0x274A18), 1u);
    answer(0x274A18, 3);
    run(ctx(), func_00289A68, hn);
    EXPECT_EQ(SfdErrorRecord::code.get(ctx(), hn + SfdHandle::errors), 0xFF020301u);  // the first code stays
}

TEST_F(SfdDemuxTest, AWholeMovieIsSplitIntoItsElementaryStreamsUpToTheEndCode) {
    std::vector<u8> stream;
    append(stream, pack_header(1234));
    append(stream, system_header(1, 1));
    append(stream, pack_header(1234));
    append(stream, packet(0xBF, header_block(120, 1, 10, 0, {0xC0, 0xE0})));
    append(stream, packet(0xE0, filled(100, 0x10), 9000));
    append(stream, packet(0xC0, filled(80, 0x80), 4500));
    append(stream, std::vector<u8>(40, 0));  // zero padding of more than a read unit
    append(stream, {'x', 'y', 'z'});        // garbage before the next start code
    append(stream, packet(0xE0, filled(70, 0x40)));
    append(stream, packet(0xC0, filled(64, 0xC0), 3000));
    append(stream, {0, 0, 1, 0xB9});
    sj_write(input, stream);
    SfdStreamRecord::ready.set(ctx(), sfd_stream(hn, 0), 1);
    SfdHandle::state.set(ctx(), hn, 2);
    feed();
    // The payloads of each kind, in order, in their streams.
    std::vector<u8> want_video = filled(100, 0x10), want_audio = filled(80, 0x80);
    append(want_video, filled(70, 0x40));
    append(want_audio, filled(64, 0xC0));
    EXPECT_EQ(held(video), want_video);
    EXPECT_EQ(held(audio), want_audio);
    // The SFD header reached the handle's record.
    EXPECT_EQ(run(ctx(), func_00287718, hn), 110u);
    EXPECT_EQ(SfdHeaderRecord::audio_id.get(ctx(), hn + SfdHandle::header), 0xC0);
    // Channels, the earliest audio stamp and the time-stamp queue entries of the video.
    EXPECT_EQ(SfdDemuxRecord::video_channel.get(ctx(), d), 0);
    EXPECT_EQ(SfdDemuxRecord::audio_channel.get(ctx(), d), 0);
    EXPECT_EQ(SfdDemuxRecord::audio_stamp.get(ctx(), d), 3000);
    ASSERT_EQ(count(0x2935E0), 1u);  // only the first video packet carries a stamp
    EXPECT_EQ(ld<s64>(ctx(), calls(0x2935E0)[0].arg(2)), 9000);
    EXPECT_EQ(count(0x290E40), 2u);
    // Everything up to the end code is consumed; the end code ended the outputs.
    EXPECT_EQ(sj_count(input, 1), 4u);
    EXPECT_EQ(SfdStreamRecord::ended.get(ctx(), sfd_stream(hn, 1)), 1);
    EXPECT_EQ(SfdStreamRecord::ended.get(ctx(), sfd_stream(hn, 2)), 1);
    EXPECT_EQ(calls(0x290B60).back().arg(1), 1u);
    EXPECT_EQ(run(ctx(), func_00289038, hn), 1u);
    // Statistics: bytes consumed, of which packs, system header and padding count as skipped.
    EXPECT_EQ(SfdHandle::demux_consumed.get(ctx(), hn), (s64)stream.size() - 4);
    EXPECT_EQ(SfdHandle::demux_skipped.get(ctx(), hn), 12 + 12 + 12 + 32 + 8 + 3);
    // The preparation step found one stream of each kind and made the outputs ready.
    EXPECT_EQ(SfdDemuxRecord::video_count.get(ctx(), d), 1);
    EXPECT_EQ(SfdDemuxRecord::audio_count.get(ctx(), d), 1);
    EXPECT_EQ(SfdStreamRecord::ready.get(ctx(), sfd_stream(hn, 1)), 1);
    EXPECT_EQ(SfdHandle::rate_word.get(ctx(), hn), 1234);
    // Once every output has ended the decoder step touches nothing.
    forget_calls();
    EXPECT_EQ(run(ctx(), func_00287F18, hn), 0u);
    EXPECT_EQ(count(0x272540), 0u);
}

TEST_F(SfdDemuxTest, APayloadThatDoesNotFitStaysInTheInput) {
    std::vector<u8> stream = packet(0xE0, filled(200, 1));
    append(stream, packet(0xE0, filled(100, 2)));
    sj_write(input, stream);
    // Leave room for 150 bytes only in the video stream.
    sj_write(video, std::vector<u8>(8192 - 150, 0));
    feed(1);
    EXPECT_EQ(sj_count(input, 1), (u32)stream.size());  // nothing consumed
    EXPECT_EQ(count(0x290B00), 1u);  // the decoder hears that the bytes were not stored
    run(ctx(), func_00284C60, hn, 1u, 8192u - 150);  // the decoder drains the video stream
    feed(1);
    EXPECT_EQ(sj_count(input, 1), 0u);
    EXPECT_EQ(sj_count(video, 1), 300u);
}

TEST_F(SfdDemuxTest, AudioChannelSwitchesAtSwitchPointsAndOtherChannelsAreDropped) {
    condition(hn, 30, 1);
    std::vector<u8> stream;
    for (int round = 0; round < 2; ++round) {
        append(stream, packet(0xC0, filled(64, (u8)(0x10 + round))));
        append(stream, packet(0xC1, filled(64, (u8)(0x80 + round))));
    }
    sj_write(input, stream);
    feed(1);
    std::vector<u8> want = filled(64, 0x80);
    append(want, filled(64, 0x81));
    EXPECT_EQ(held(audio), want);
    EXPECT_EQ(SfdDemuxRecord::audio_channel.get(ctx(), d), 1);
    // Audio switched off: every audio payload is consumed and dropped.
    condition(hn, 6, 0);
    sj_write(input, packet(0xC1, filled(64, 0)));
    feed(1);
    EXPECT_EQ(held(audio).size(), 128u);
    EXPECT_EQ(sj_count(input, 1), 0u);
}

TEST_F(SfdDemuxTest, VideoChannelChangesOnlyWhereADecoderCanStart) {
    std::vector<u8> stream = packet(0xE0, filled(64, 0));
    append(stream, packet(0xE1, filled(64, 0x40)));
    sj_write(input, stream);
    feed(1);
    condition(hn, 29, 1);
    // Channel 0 comes round again (a switch point), but channel 1's payload starts no sequence.
    std::vector<u8> more = packet(0xE0, filled(64, 0x10));
    append(more, packet(0xE1, filled(64, 0x50)));
    sj_write(input, more);
    feed(1);
    EXPECT_EQ(SfdDemuxRecord::video_channel.get(ctx(), d), 0);
    std::vector<u8> gop = {0, 0, 1, 0xB8};
    append(gop, filled(60, 0x20));
    std::vector<u8> last = packet(0xE0, gop);
    append(last, packet(0xE1, filled(64, 0x60)));
    sj_write(input, last);
    feed(1);
    EXPECT_EQ(SfdDemuxRecord::video_channel.get(ctx(), d), 1);
    std::vector<u8> want = filled(64, 0);
    append(want, filled(64, 0x10));
    append(want, filled(64, 0x60));
    EXPECT_EQ(held(video), want);
}

TEST_F(SfdDemuxTest, RegisteredTargetsTakeTheirStreamIdsPayloads) {
    EXPECT_EQ(run(ctx(), func_00287D88, hn, 0xBBu, 1u, 0u, 0u), 0u);
    EXPECT_EQ(run(ctx(), func_00287D88, hn, 0x100u, 1u, 0u, 0u), 0u);
    EXPECT_EQ(bytes(d + SfdDemuxRecord::targets, 272), std::vector<u8>(272, 0));
    u32 target = new_sj(mem(1024), 1024);
    run(ctx(), func_00287D88, hn, 0xFFu, 5u, k_callback_a, 0x99u);
    EXPECT_EQ(ld<u32>(ctx(), d + 332), 5u);
    run(ctx(), func_00287D88, hn, 0xC2u, target, k_callback_b, 0x77u);
    EXPECT_EQ(SfdDemuxRecord::callback.get(ctx(), d), k_callback_b);  // one pair for all ids
    sj_write(input, packet(0xC2, filled(64, 0x30)));
    feed(1);
    EXPECT_EQ(held(target), filled(64, 0x30));
    ASSERT_EQ(count(k_callback_b), 1u);
    EXPECT_EQ(calls(k_callback_b)[0].arg(0), 0x77u);
    EXPECT_EQ(calls(k_callback_b)[0].arg(1), 0xC2u);
    EXPECT_EQ(sj_count(audio, 1), 0u);
    SfdHandle::state.set(ctx(), hn, 0);
    EXPECT_EQ(run(ctx(), func_00287D88, hn, 0xC0u, 0u, 0u, 0u), 0xFF000171u);
    EXPECT_EQ(run(ctx(), func_00287E38, 0u), (u32)-1);
}

TEST_F(SfdDemuxTest, EndCodesArePassedWhileTheHandlePlaysOn) {
    condition(hn, 49, 1);
    std::vector<u8> stream = {0, 0, 1, 0xB9};
    append(stream, std::vector<u8>(20, 0));  // padding within one read unit of the end code
    append(stream, packet(0xE0, filled(64, 1)));
    append(stream, {0, 0, 1, 0xB9});
    append(stream, std::vector<u8>(40, 0));
    append(stream, packet(0xE0, filled(64, 2)));
    sj_write(input, stream);
    feed(1);
    EXPECT_EQ(SfdDemuxRecord::end_codes.get(ctx(), d), 2);
    EXPECT_EQ(SfdStreamRecord::ended.get(ctx(), sfd_stream(hn, 1)), 0);
    EXPECT_EQ(sj_count(video, 1), 128u);
    // 20 bytes after the first end code are not counted; of the 40 after the second, 12 are.
    EXPECT_EQ(SfdHandle::demux_skipped.get(ctx(), hn), 12);
    EXPECT_EQ(SfdModuleSlot::source_size.get(ctx(), sfd_slot(hn, 1)), 4);
}

TEST_F(SfdDemuxTest, LastBytesWaitUnlessTheInputEndsThere) {
    std::vector<u8> stream = packet(0xE0, filled(64, 1));
    append(stream, {0x12, 0x34});
    sj_write(input, stream);
    feed(1);
    EXPECT_EQ(sj_count(input, 1), 2u);  // they may begin a start code that is not all there yet
    // Where the input's data ends exactly there, they are skipped.
    u32 h2 = new_handle();
    SfdModuleSlot::input.set(ctx(), sfd_slot(h2, 1), 0);
    SfdModuleSlot::output0.set(ctx(), sfd_slot(h2, 1), 1);
    SfdHandle::picture_end_word.set(ctx(), h2, 32);
    condition(h2, 5, 1);
    u32 in2 = byte_stream(h2, 0, (u32)stream.size());
    byte_stream(h2, 1, 1024);
    run(ctx(), func_00289900, h2);
    sj_write(in2, stream);
    run(ctx(), func_00287F18, h2);
    EXPECT_EQ(sj_count(in2, 1), 0u);
    EXPECT_EQ(SfdHandle::demux_skipped.get(ctx(), h2), 2);
}

TEST_F(SfdDemuxTest, ResyncScanAndZeroTest) {
    u32 data = mem(64), skip = mem(4);
    put_bytes(data, std::vector<u8>(40, 0));
    run(ctx(), func_00288440, hn, data, 40u, skip);
    EXPECT_EQ(ld<u32>(ctx(), skip), 32u);  // a zero-filled read unit at once
    put_bytes(data, {1, 2, 0, 0, 1, 0xBB, 0, 0, 1, 0xE0});
    run(ctx(), func_00288440, hn, data, 10u, skip);
    EXPECT_EQ(ld<u32>(ctx(), skip), 6u);  // system headers are no resync point
    EXPECT_EQ(run(ctx(), func_00288520, data, 0u), 1u);
    EXPECT_EQ(run(ctx(), func_00288520, data, 2u), 0u);
}

TEST_F(SfdDemuxTest, PreparationSwitchesOffAudioTheFileLacksAndKeepsHeaderInformation) {
    condition(hn, 80, 1);
    on(0x297190, [](GuestContext* c) { ret(c, arg<1>(c) == 6 ? 1u : 0u); });
    u32 holder = mem(0x1000);
    SfdHandle::header_block_owner.set(ctx(), hn, holder);
    u32 info = holder + SfdHeaderInfo::in_holder;
    std::vector<u8> stream = system_header(0, 1);
    append(stream, packet(0xE0, filled(64, 1), 100));
    sj_write(input, stream);
    SfdHandle::state.set(ctx(), hn, 2);
    SfdHandle::rate_word.set(ctx(), hn, -1);
    SfdHandle::audio_streams.set(ctx(), hn, -1);
    SfdHandle::video_streams.set(ctx(), hn, -1);
    feed(1);
    EXPECT_EQ(condition(hn, 6), 0u);
    EXPECT_EQ(SfdHandle::audio_streams.get(ctx(), hn), 0);
    EXPECT_EQ(SfdHandle::video_streams.get(ctx(), hn), 1);
    EXPECT_EQ(SfdHeaderInfo::video_length.get(ctx(), info), (s32)stream.size());  // the chunk from the system header on
    EXPECT_EQ(bytes(info + SfdHeaderInfo::video_header, 12), system_header(0, 1));
    // The outputs wait for the input stream's ready flag.
    EXPECT_EQ(SfdStreamRecord::ready.get(ctx(), sfd_stream(hn, 1)), 0);
    SfdStreamRecord::ready.set(ctx(), sfd_stream(hn, 0), 1);
    SfdStreamRecord::consumed.set(ctx(), sfd_stream(hn, 0), 100);
    run(ctx(), func_002892C0, hn);
    EXPECT_EQ(SfdStreamRecord::ready.get(ctx(), sfd_stream(hn, 1)), 1);
    EXPECT_EQ(SfdStreamRecord::ready.get(ctx(), sfd_stream(hn, 2)), 1);
}

TEST_F(SfdDemuxTest, RestartFromTheHeaderInformation) {
    u32 holder = mem(0x1000);
    SfdHandle::header_block_owner.set(ctx(), hn, holder);
    u32 info = holder + SfdHeaderInfo::in_holder;
    SfdHeaderInfo::filled.set(ctx(), info, 1);
    SfdHeaderInfo::first_video_channel.set(ctx(), info, 3);
    SfdHeaderInfo::first_audio_channel.set(ctx(), info, 4);
    SfdHeaderInfo::time_base.set(ctx(), info, 777);
    SfdHeaderInfo::audio_stamp.set(ctx(), info, 555);
    put_bytes(info + SfdHeaderInfo::video_header, system_header(0, 1));
    SfdHeaderInfo::video_length.set(ctx(), info, 12);
    run(ctx(), func_00289B70, hn);
    EXPECT_EQ(count(0x272540), 2u);
    EXPECT_EQ(SfdDemuxRecord::first_video_channel.get(ctx(), d), 3);
    EXPECT_EQ(SfdDemuxRecord::first_audio_channel.get(ctx(), d), 4);
    EXPECT_EQ(SfdDemuxRecord::audio_stamp.get(ctx(), d), 555);
    EXPECT_EQ(SfdTimingRecord::time_base.get(ctx(), hn + SfdHandle::time_block), 777);
    // A kept header the parser refuses is reported and restores nothing.
    answer(0x272540, 1);
    on(0x272540, [](GuestContext* c) { ret(c, 1); });
    SfdHeaderInfo::first_video_channel.set(ctx(), info, 9);
    run(ctx(), func_00289B70, hn);
    EXPECT_EQ(SfdErrorRecord::code.get(ctx(), hn + SfdHandle::errors), 0xFF000D0Du);
    EXPECT_EQ(SfdDemuxRecord::first_video_channel.get(ctx(), d), 3);
}

}  // namespace
}  // namespace sfd_test
