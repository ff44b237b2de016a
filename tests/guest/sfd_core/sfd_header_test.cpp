// The SFD header record over a stand-in of the upper modules' header reader, and the stream header
// analysis over hand-made pack streams, video sequence headers, ADX and MPEG audio headers.
#include "tests/guest/sfd_core/sfd_fixture.h"

namespace sfd_test {
namespace {

class SfdHeaderTest : public SfdTest {
public:
    void SetUp() override {
        SfdTest::SetUp();
        install_header_reader();
    }
    // A pack header, then a private-stream-2 packet whose payload is the header block; the
    // packet's start code lies `gap` bytes (6 or 8) in front of the payload. Returns the payload.
    u32 header_packet(const std::vector<u8>& block, u32 gap) {
        u32 base = mem(block.size() + 64);
        std::vector<u8> pack = {0, 0, 1, 0xBA, 0x21, 0, 1, 0, 1, 0x80, 0, 1};
        put_bytes(base, pack);
        put_bytes(base + 12, {0, 0, 1, 0xBF, (u8)((block.size() + gap - 6) >> 8), (u8)(block.size() + gap - 6)});
        u32 payload = base + 12 + gap;
        put_bytes(payload, block);
        return payload;
    }
    u32 record(u32 hn) { return hn + SfdHandle::header; }
};

TEST_F(SfdHeaderTest, HeaderPacketIsParsedIntoTheHandleOnce) {
    u32 hn = new_handle();
    condition(hn, 75, k_callback_a);
    condition(hn, 76, 0x4242);
    u32 payload = header_packet(header_block(200, 1, 2, 77, {0xC1, 0xC0, 0xE0, 0xBF}), 8);
    u32 out = mem(4);
    EXPECT_EQ(run(ctx(), func_00286CD0, hn, 2u, payload, 200u, out), 1u);
    EXPECT_EQ(ld<u32>(ctx(), out), 1u);
    auto seen = calls(k_callback_a);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].arg(0), 0x4242u);
    EXPECT_EQ(seen[0].arg(1), payload - 20);  // the pack header in front of the packet
    EXPECT_EQ(seen[0].arg(2), 220u);
    u32 r = record(hn);
    EXPECT_EQ(SfdHeaderRecord::parsed.get(ctx(), r), 1);
    EXPECT_EQ(SfdHeaderRecord::byte_count.get(ctx(), r), 220);
    EXPECT_EQ(run(ctx(), func_00287718, hn), 102u);
    EXPECT_EQ(SfdHeaderRecord::rate.get(ctx(), r), -77);  // negated below version 1.10
    EXPECT_EQ(SfdHeaderRecord::audio_id.get(ctx(), r), 0xC0);
    EXPECT_EQ(SfdHeaderRecord::video_id.get(ctx(), r), 0xE0);
    EXPECT_EQ(SfdHeaderRecord::private1.get(ctx(), r), 0);
    EXPECT_EQ(SfdHeaderRecord::private2.get(ctx(), r), 0xBF);
    EXPECT_EQ(SfdHeaderRecord::word24.get(ctx(), r), 2);  // a failed accessor's -1 becomes 2
    EXPECT_EQ(SfdHeaderRecord::word16.get(ctx(), r), 0xD78);
    EXPECT_EQ(ld<s32>(ctx(), r + 76), (s32)(0x3F0 + 0xC0));
    EXPECT_EQ(SfdHeaderRecord::width.get(ctx(), r), 320);
    EXPECT_EQ(SfdHeaderRecord::video_value.get(ctx(), r), 5);
    EXPECT_EQ(SfdHeaderRecord::video_word116.get(ctx(), r), (s32)(0x7C8 + 0xE0));
    EXPECT_EQ(run(ctx(), func_00287750, hn), (u32)(0x7C8 + 0xE0));
    EXPECT_EQ(SfdHandle::audio_streams.get(ctx(), hn), 0xFF0);  // mirrored from the record
    // A later packet reaches the callback only.
    u32 second = header_packet(header_block(200, 1, 16, 5, {}), 6);
    EXPECT_EQ(run(ctx(), func_00286CD0, hn, 2u, second, 200u, out), 1u);
    EXPECT_EQ(ld<u32>(ctx(), out), 0u);
    EXPECT_EQ(count(k_callback_a), 2u);
    EXPECT_EQ(run(ctx(), func_00287718, hn), 102u);
}

TEST_F(SfdHeaderTest, OtherPacketsAndLongHeaders) {
    u32 hn = new_handle();
    u32 out = mem(4);
    u32 payload = header_packet(header_block(200, 1, 10, 77, {}), 6);
    EXPECT_EQ(run(ctx(), func_00286CD0, hn, 1u, payload, 200u, out), 0u);  // not kind 2
    put_bytes(payload - 6, {0, 0, 1, 0xBD});
    EXPECT_EQ(run(ctx(), func_00286CD0, hn, 2u, payload, 200u, out), 0u);  // no private stream 2
    // A 3000-byte block keeps its first 2048 bytes (the reader only sees those).
    u32 block = mem(3000);
    put_bytes(block, header_block(300, 1, 10, 77, {}));
    EXPECT_EQ(run(ctx(), func_00286E38, hn, block, 3000u), 1u);
    EXPECT_EQ(SfdHeaderRecord::byte_count.get(ctx(), record(hn)), 2048);
    EXPECT_EQ(SfdHeaderRecord::rate.get(ctx(), record(hn)), 77);  // kept from version 1.10 on
    // Without video the video values read -1 (and +112 0), and the extras keep what they held.
    u32 h2 = new_handle();
    st<s32>(ctx(), record(h2) + 120, 0x5555);
    run(ctx(), func_00286E38, h2, block, 300u);
    u32 r = record(h2);
    EXPECT_EQ(SfdHeaderRecord::video_id.get(ctx(), r), 0);
    for (u32 off : {92u, 96u, 100u, 104u, 108u}) EXPECT_EQ(ld<s32>(ctx(), r + off), -1) << off;
    EXPECT_EQ(SfdHeaderRecord::video_value.get(ctx(), r), 0);
    EXPECT_EQ(ld<s32>(ctx(), r + 120), 0x5555);
    EXPECT_EQ(run(ctx(), func_00287750, h2), (u32)-1);
    // A block the reader refuses stays unparsed; the version of an unparsed record is 0.
    u32 h3 = new_handle();
    SfdHeaderRecord::major.set(ctx(), record(h3), 3);
    u32 junk = mem(64);
    EXPECT_EQ(run(ctx(), func_00286DE0, junk, 64u), 0u);
    run(ctx(), func_00286E38, h3, junk, 64u);
    EXPECT_EQ(SfdHeaderRecord::parsed.get(ctx(), record(h3)), 0);
    EXPECT_EQ(run(ctx(), func_00287718, h3), 0u);
}

TEST_F(SfdHeaderTest, TheHeaderPassesToTheNextMovieThroughTheSharedHolder) {
    u32 hn = new_handle(), holder = mem(0x1000);
    SfdHandle::header_block_owner.set(ctx(), hn, holder);
    SfdModuleSlot::work.set(ctx(), sfd_slot(hn, 1), hn + SfdHandle::demux);
    u32 block = mem(300);
    put_bytes(block, header_block(300, 1, 10, 9, {0xE0}));
    run(ctx(), func_00286E38, hn, block, 300u);
    EXPECT_EQ(SfdHeaderRecord::parsed.get(ctx(), holder + 12), 1);
    EXPECT_EQ(SfdHeaderRecord::video_id.get(ctx(), holder + 12), 0xE0);
    // The next movie takes it over.
    u32 next = new_handle();
    SfdHandle::header_block_owner.set(ctx(), next, holder);
    SfdModuleSlot::work.set(ctx(), sfd_slot(next, 1), next + SfdHandle::demux);
    run(ctx(), func_00287010, next);
    EXPECT_EQ(run(ctx(), func_00287718, next), 110u);
    EXPECT_EQ(SfdHandle::video_streams.get(ctx(), next), 0x040);
    // After an ISO end code the holder is not used.
    SfdDemuxRecord::end_codes.set(ctx(), next + SfdHandle::demux, 1);
    EXPECT_EQ(run(ctx(), func_00287078, next), 0u);
    // Reset and clear.
    run(ctx(), func_00286CA8, record(next));
    EXPECT_EQ(SfdHeaderRecord::major.get(ctx(), record(next)), 0);
    EXPECT_EQ(SfdHeaderRecord::parsed.get(ctx(), record(next)), 0);
}

// ---- Stream header analysis --------------------------------------------------------------------

class SfdAnalysisTest : public SfdHeaderTest {
public:
    u32 info = 0;
    void SetUp() override {
        SfdHeaderTest::SetUp();
        info = mem(SfdFormatInfo::size_of);
        for (u32 code = 1; code <= 8; ++code) st<u32>(ctx(), sfd_frame_rates + 4 * code, 1000 * code);
        const u32 rates[4] = {44100, 48000, 32000, 0};
        for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), sfd_sample_rates + 4 * i, rates[i]);
        const u32 channels[4] = {2, 2, 2, 1};
        for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), sfd_channel_counts + 4 * i, channels[i]);
        for (u32 i = 0; i < 64; ++i) st<s32>(ctx(), sfd_bit_rates + 4 * i, (s32)(i % 16 == 15 ? -1 : 32 * (i % 16)));
        for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), sfd_frame_samples + 4 * i, i == 3 ? 384 : 1152);
        put_string(sfd_adx_text, "(c)CRI");
        // A parser that knows pack headers and hands out their mux rate.
        answer(0x274878, 0x01F00000);
        on(0x272540, [](GuestContext* c) {
            u32 code = sfd_be32(c, arg<1>(c));
            st<u32>(c, arg<3>(c), code == 0x1BA ? 12 : 7);
            st<u32>(c, arg<4>(c), code == 0x1BA ? 0x10000 : 0x40000);
            ret(c, 0);
        });
        on(0x274298, [](GuestContext* c) { st<u32>(c, arg<1>(c) + 12, 500); });
    }
    std::vector<u8> pack() { return {0, 0, 1, 0xBA, 0x21, 0, 1, 0, 1, 0x80, 0, 1}; }
    std::vector<u8> sequence_header(u8 rate_code) {
        // 352 x 240, aspect 1, bit rate 1000 (units of 400 bit/s), marker, buffer size 20.
        return {0, 0, 1, 0xB3, 0x16, 0x00, 0xF0, (u8)(0x10 | rate_code), 0x00, 0xFA, 0x20 | 0x00, 20 << 3};
    }
    std::vector<u8> adx_header(u8 channels, u32 rate) {
        std::vector<u8> h(300, 0);
        h[0] = 0x80;
        h[7] = channels;
        h[8] = (u8)(rate >> 24);
        h[9] = (u8)(rate >> 16);
        h[10] = (u8)(rate >> 8);
        h[11] = (u8)rate;
        const char t[] = "(c)CRI";
        for (int i = 0; i < 6; ++i) h[282 + i] = (u8)t[i];
        return h;
    }
    void analyse(u32 data, u32 length) {
        for (u32 w = 0; w < 64; w += 4) st<u32>(ctx(), info + w, 0xCCCCCCCC);
        run(ctx(), func_00285F50, data, length, info);
        EXPECT_EQ(lock_depth, 0);
    }
};

TEST_F(SfdAnalysisTest, PackSpacingDecidesThePackSize) {
    struct Case {
        u32 first, second, third;
        s32 pack_size;
        u32 system;
        u8 playable;
    } cases[] = {{0, 2048, 4096, 2048, sfd_system_descriptor, 0}, {100, 2148, 4196, -1, 0, 1}, {0, 2048, 4372, -1, 0, 1}};
    for (const Case& c : cases) {
        u32 data = mem(8192);
        for (u32 off : {c.first, c.second, c.third}) put_bytes(data + off, pack());
        analyse(data, 8192);
        EXPECT_EQ(SfdFormatInfo::pack_size.get(ctx(), info), c.pack_size) << c.first;
        EXPECT_EQ(SfdFormatInfo::system.get(ctx(), info), c.system);
        EXPECT_EQ(SfdFormatInfo::playable.get(ctx(), info), c.playable);
        if (c.pack_size == 2048) {
            EXPECT_EQ(SfdFormatInfo::byte_rate.get(ctx(), info), 25000);  // mux rate 500 x 50
        }
    }
}

TEST_F(SfdAnalysisTest, PackStreamWithTheSfdHeaderAndVideoAndAdxAudio) {
    u32 data = mem(3 * 2048);
    for (u32 p = 0; p < 3; ++p) put_bytes(data + 2048 * p, pack());
    std::vector<u8> block = header_block(200, 1, 10, 12345, {0xE0});
    put_bytes(data + 12, {0, 0, 1, 0xBF, 0, 206});
    put_bytes(data + 18, block);  // the header the reader finds at the first pack position
    put_bytes(data + 2048 + 12, {0, 0, 1, 0xE0, 0, 20});
    put_bytes(data + 2048 + 19, sequence_header(4));
    put_bytes(data + 4096 + 12, {0, 0, 1, 0xC0, 1, 50});
    put_bytes(data + 4096 + 19, adx_header(2, 44100));
    analyse(data, 3 * 2048);
    EXPECT_EQ(SfdFormatInfo::pack_size.get(ctx(), info), 2048);
    EXPECT_EQ(SfdFormatInfo::byte_rate.get(ctx(), info), 12345);  // the header's value
    EXPECT_EQ(SfdFormatInfo::width.get(ctx(), info), 352);  // the video recogniser runs last
    EXPECT_EQ(SfdFormatInfo::video.get(ctx(), info), sfd_video_descriptor);
    EXPECT_EQ(SfdFormatInfo::frame_rate.get(ctx(), info), 4000);  // from the sequence header
    EXPECT_EQ(SfdFormatInfo::audio.get(ctx(), info), sfd_adx_text);
    EXPECT_EQ(SfdFormatInfo::channels.get(ctx(), info), 2);
    EXPECT_EQ(SfdFormatInfo::sample_rate.get(ctx(), info), 44100);
    EXPECT_EQ(SfdFormatInfo::playable.get(ctx(), info), 1);
    EXPECT_EQ(SfdFormatInfo::has_stream.get(ctx(), info), 1);
}

TEST_F(SfdAnalysisTest, BareVideoSequenceHeader) {
    u32 data = mem(64);
    put_bytes(data + 5, sequence_header(3));
    analyse(data, 64);
    EXPECT_EQ(SfdFormatInfo::width.get(ctx(), info), 352);
    EXPECT_EQ(SfdFormatInfo::height.get(ctx(), info), 240);
    EXPECT_EQ(SfdFormatInfo::byte_rate.get(ctx(), info), 1000 * 50);
    EXPECT_EQ(SfdFormatInfo::frame_rate.get(ctx(), info), 3000);
    EXPECT_EQ(SfdFormatInfo::buffer_size.get(ctx(), info), 20 * 2048);
    EXPECT_EQ(SfdFormatInfo::has_stream.get(ctx(), info), 1);
    // Frame rate code 9 gives no video values, and nothing else is found.
    u32 bad = mem(64);
    put_bytes(bad + 5, sequence_header(9));
    analyse(bad, 64);
    EXPECT_EQ(bytes(info, 64), std::vector<u8>(64, 0));
}

TEST_F(SfdAnalysisTest, AudioAloneAndTinyBuffers) {
    // An ADX header at offset 1 is found on the third try (offsets 0, 2, 1).
    u32 adx = mem(400);
    put_bytes(adx + 1, adx_header(1, 22050));
    analyse(adx, 400);
    EXPECT_EQ(SfdFormatInfo::audio.get(ctx(), info), sfd_adx_text);
    EXPECT_EQ(SfdFormatInfo::sample_rate.get(ctx(), info), 22050);
    EXPECT_EQ(SfdFormatInfo::playable.get(ctx(), info), 1);
    // MPEG audio alone: no descriptor, so the two flag bytes stay 0.
    u32 mp = mem(64);
    put_bytes(mp + 3, {0xFF, 0xFD, 0x94, 0xC0});  // layer code 2, bitrate 9, 48 kHz, mono
    analyse(mp, 64);
    EXPECT_EQ(SfdFormatInfo::audio.get(ctx(), info), 0u);
    EXPECT_EQ(SfdFormatInfo::channels.get(ctx(), info), 1);
    EXPECT_EQ(SfdFormatInfo::sample_rate.get(ctx(), info), 48000);
    EXPECT_EQ(SfdFormatInfo::playable.get(ctx(), info), 0);
    EXPECT_EQ(bytes(sfd_mpeg_audio_fields, 11), (std::vector<u8>{2, 1, 9, 1, 0, 0, 3, 0, 0, 0, 0}));
    EXPECT_EQ(run(ctx(), func_002867E0, mp, 64u), 288000u);
    EXPECT_EQ(run(ctx(), func_00286858, mp, 64u), (u32)(1152 * 288 * 1000 / (48000 * 8)));
    // Three bytes give all zeros.
    u32 tiny = mem(4);
    put_bytes(tiny, {0, 0, 1});
    analyse(tiny, 3);
    EXPECT_EQ(bytes(info, 64), std::vector<u8>(64, 0));
}

}  // namespace
}  // namespace sfd_test
