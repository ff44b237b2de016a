// ADXT playback handles: creation on a work area, an ADX stream decoded into the channel rings by
// server passes, the start variants, stop, output volume, pan and balance, playback time, reload
// threshold, pause, the server pass, queries and decoder settings.
#include "tests/guest/cri_adx/adx_fixture.h"

namespace {

using namespace guest;
using namespace adx_test;
using namespace AdxtHandle;

constexpr u32 WORK = 0x00600000, FILE_DATA = 0x00900000, SJ_BUF = 0x00A00000, OUT = 0x00370000;
constexpr u32 EXEC = 0x00259838;

u32 work_size(u32 channels, u32 sectors) { return 16576 * channels + 292 + 2048 * sectors + 63; }

class AdxtTest : public AdxTest {
protected:
    void SetUp() override {
        AdxTest::SetUp();
        for (u32 i = 0; i < 16; ++i) st<s32>(ctx(), adxb_nibble_table + 4 * i, i < 8 ? (s32)i : (s32)i - 16);
        st<s32>(ctx(), 0x003F91F8, 16);  // the stream layer's playback range
        call(ctx(), func_00252CD0, 0);
        call(ctx(), func_0024EEB8, 0);
        call(ctx(), func_00256740, 0, 60u);
    }
    u32 create(u32 channels = 2, u32 sectors = 40) { return call(ctx(), func_00254B58, 0, channels, WORK, work_size(channels, sectors)); }
    void passes(int n) {
        for (int i = 0; i < n; ++i) call(ctx(), func_00256E30, 0);
    }
    u32 adxb(u32 h) { return AdxSjDecoder::adxb.get(ctx(), decoder.get(ctx(), h)); }
    std::vector<s16> channel_samples(u32 h, u32 c) {
        std::vector<u8> b = sj_drain(channel_buffer(ctx(), h, c));
        std::vector<s16> s(b.size() / 2);
        for (size_t i = 0; i < s.size(); ++i) s[i] = (s16)(b[2 * i] | b[2 * i + 1] << 8);
        return s;
    }
};

TEST_F(AdxtTest, CreationOnTheWorkArea) {
    u32 h = call(ctx(), func_00254B58, 0, 2u, WORK + 4, work_size(2, 60) + 4);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(work.get(ctx(), h), WORK + 64);
    EXPECT_EQ(read_buffer.get(ctx(), h), WORK + 64 + 33152);
    EXPECT_EQ(read_buffer_size.get(ctx(), h), 60 * 2048);
    EXPECT_EQ(read_buffer_sectors.get(ctx(), h), 60);
    EXPECT_EQ(reload_sectors.get(ctx(), h), 50);  // 60 x 0.85 is 50.999996 in single precision
    EXPECT_EQ(name_buffer.get(ctx(), h), WORK + 64 + 33152 + 60 * 2048 + 36);
    EXPECT_EQ(server_frequency.get(ctx(), h), 60);
    EXPECT_EQ(ld<s16>(ctx(), h + AdxtHandle::pan), -128);
    EXPECT_EQ(loop_flag.get(ctx(), h), 1);
    EXPECT_EQ(output_switch.get(ctx(), h), 1);
    EXPECT_EQ(used.get(ctx(), h), 1);
    u32 ring1 = channel_buffer(ctx(), h, 1);
    EXPECT_EQ(ld<u32>(ctx(), ring1 + 28), WORK + 64 + 16576);
    EXPECT_EQ(ld<s32>(ctx(), ring1 + 36), 192);
    for (u32 sectors : {40u, 32u}) {
        u32 other = call(ctx(), func_00254B58, 0, 1u, WORK + 0x100000, work_size(1, sectors));
        EXPECT_EQ(reload_sectors.get(ctx(), other), sectors == 40 ? 34 : 27);
    }
}

TEST_F(AdxtTest, TableRefusalsAndDestroy) {
    EXPECT_EQ(create(3), 0u);  // two channel slots
    std::vector<u32> handles;
    for (int i = 0; i < 16; ++i) handles.push_back(call(ctx(), func_00254B58, 0, 1u, WORK + 0x20000 * (u32)i, work_size(1, 4)));
    for (u32 h : handles) ASSERT_NE(h, 0u);
    put_bytes(0x004AB0B0, {'f', 'u', 'l', 'l', 0});
    EXPECT_EQ(call(ctx(), func_00254B58, 0, 1u, WORK, work_size(1, 4)), 0u);
    EXPECT_EQ(g_errors.back(), "full");
    g_calls.clear();
    call(ctx(), func_00254FE0, 0, handles[3]);
    EXPECT_EQ(used.get(ctx(), handles[3]), 0);
    EXPECT_EQ(count_calls(0x00261B48), 1u);  // the seamless list destroyed
    EXPECT_EQ(count_calls(0x01DF1000), 2u);  // the input ring and the one channel ring
    EXPECT_EQ(call(ctx(), func_00254B58, 0, 1u, WORK, work_size(1, 4)), handles[3]);
    EXPECT_EQ((s32)call(ctx(), func_002556F8, 0, 0u), -1);
    call(ctx(), func_00254FE0, 0, 0u);
    call(ctx(), func_00255608, 0, 0u);
}

TEST_F(AdxtTest, StartFromAnSjBufferDecodesIntoTheChannelRings) {
    u32 h = create();
    AdxFile file;
    file.channels = 2;
    file.total = 1024;
    file.blocks = random_blocks(64, 21);
    u32 sj = ring(SJ_BUF, 0x10000, 0);
    sj_feed(sj, file.bytes());
    call(ctx(), func_00255470, 0, h, sj);
    EXPECT_EQ(status.get(ctx(), h), STARTED);
    EXPECT_EQ(source.get(ctx(), h), SJ);
    EXPECT_EQ(play_sj.get(ctx(), h), sj);
    EXPECT_EQ(decoder_switch.get(ctx(), h), 1);
    EXPECT_EQ(loop_word.get(ctx(), h), -1);
    passes(4);
    EXPECT_EQ(count_calls(EXEC), 4u);
    EXPECT_EQ(calls_to(EXEC)[0].a[0], h);
    s32 table[16], p1 = 0, p2 = 0, q1 = 0, q2 = 0;
    for (u32 i = 0; i < 16; ++i) table[i] = i < 8 ? (s32)i : (s32)i - 16;
    EXPECT_EQ(channel_samples(h, 0), reference_decode(file.blocks.data(), 32, 36, 7334, -3283, table, &p1, &p2));
    EXPECT_EQ(channel_samples(h, 1), reference_decode(file.blocks.data() + 18, 32, 36, 7334, -3283, table, &q1, &q2));
    // The handle reads the header's facts once past status 1.
    EXPECT_EQ(call(ctx(), func_00255ED0, 0, h), 0u);
    status.set(ctx(), h, BUFFERING);
    EXPECT_EQ(call(ctx(), func_00255ED0, 0, h), 44100u);
    EXPECT_EQ(call(ctx(), func_00255F58, 0, h), 2u);
    EXPECT_EQ(call(ctx(), func_00255FE0, 0, h), 48u);
    EXPECT_EQ(call(ctx(), func_00255E48, 0, h), 1024u);
    EXPECT_EQ(call(ctx(), func_00257900, 0, h), 1024u);
    // Stop: the caller's Sj is left alone.
    g_calls.clear();
    call(ctx(), func_00255608, 0, h);
    EXPECT_EQ(status.get(ctx(), h), STOPPED);
    EXPECT_EQ(play_sj.get(ctx(), h), 0u);
    EXPECT_EQ(count_calls(0x01DF1000), 0u);
}

TEST_F(AdxtTest, MemoryStartsAndTheIndexedContainer) {
    u32 h = create();
    AdxFile file;
    file.blocks = random_blocks(4, 1);
    put_bytes(FILE_DATA, file.bytes());
    call(ctx(), func_00258200, 0, h, FILE_DATA);
    EXPECT_EQ(source.get(ctx(), h), MEMORY);
    EXPECT_EQ(status.get(ctx(), h), STARTED);
    EXPECT_EQ(decoder_switch.get(ctx(), h), 0);
    ASSERT_EQ(count_calls(0x00266110), 1u);
    EXPECT_EQ(calls_to(0x00266110)[0].a[1], 0x40000000u);
    g_calls.clear();
    call(ctx(), func_00255608, 0, h);  // a memory play's own Sj is destroyed
    EXPECT_EQ(count_calls(0x01DF1000), 1u);
    // Container: count 3 (big-endian), entry 1's offset at bytes 16 to 19.
    u32 c = FILE_DATA + 0x10000;
    put_bytes(c, {0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0x01, 0x00, 0, 0, 0, 0});
    g_calls.clear();
    call(ctx(), func_00258388, 0, h, c, 1u);
    ASSERT_EQ(count_calls(0x00266110), 1u);
    EXPECT_EQ(calls_to(0x00266110)[0].a[0], c + 0x100);
    g_calls.clear();
    call(ctx(), func_00258388, 0, h, c, 3u);  // at the count: ignored after the stop
    EXPECT_EQ(count_calls(0x00266110), 0u);
    EXPECT_EQ(status.get(ctx(), h), STOPPED);
    call(ctx(), func_00258258, 0, h, FILE_DATA, 0u);  // length 0 is taken
    EXPECT_EQ(status.get(ctx(), h), STARTED);
}

TEST_F(AdxtTest, FileStartsRecordWhatTheServerOpens) {
    u32 h = create();
    call(ctx(), func_002581A0, 0, h, put_string("VOICE.ADX"));
    EXPECT_EQ(status.get(ctx(), h), STARTED);
    EXPECT_EQ(open_pending.get(ctx(), h), 1);
    EXPECT_EQ(file_start_sector.get(ctx(), h), 0);
    EXPECT_EQ(file_sectors.get(ctx(), h), 0xFFFFF);
    EXPECT_EQ(file_dir.get(ctx(), h), 0u);
    EXPECT_EQ(source.get(ctx(), h), FILE_NAME);
    EXPECT_EQ(get_string(file_name.get(ctx(), h)), "VOICE.ADX");
    EXPECT_EQ(file_name.get(ctx(), h), name_buffer.get(ctx(), h));
    // A name too long for the 256-byte buffer is refused before the stop.
    status.set(ctx(), h, PLAYING);
    call(ctx(), func_00258088, 0, h, put_string(std::string(256, 'n')), 0u, 1u);
    EXPECT_EQ(status.get(ctx(), h), PLAYING);
    EXPECT_EQ(get_string(name_buffer.get(ctx(), h)), "VOICE.ADX");
    // The file read start re-binds the stream and runs the common start on the read ring.
    st<s32>(ctx(), adxt_end_position, -1);
    g_calls.clear();
    call(ctx(), func_002553A0, 0, h, file_name.get(ctx(), h), 0u, 5u, 7u);
    EXPECT_EQ(status.get(ctx(), h), STARTED);
    EXPECT_EQ(play_sj.get(ctx(), h), input_sj.get(ctx(), h));
    u32 s = stream.get(ctx(), h);
    EXPECT_EQ(AdxStreamHandle::reload_bytes.get(ctx(), s), 34 * 2048);
    EXPECT_EQ(AdxStreamHandle::request_bytes.get(ctx(), s), 40 * 2048);
    EXPECT_EQ(AdxStreamHandle::start_sector.get(ctx(), s), 5);
    EXPECT_EQ(AdxStreamHandle::length_sectors.get(ctx(), s), 7);
    EXPECT_EQ(AdxStreamHandle::open_request.get(ctx(), s), 1);
    EXPECT_EQ(AdxStreamHandle::status.get(ctx(), s), AdxStreamHandle::READING);
    // AFS: a rejected entry leaves the handle stopped with its earlier fields.
    call(ctx(), func_00257F40, 0, h, 0u, 0u);
    EXPECT_EQ(status.get(ctx(), h), STOPPED);
    EXPECT_EQ(file_sectors.get(ctx(), h), 0xFFFFF);
}

TEST_F(AdxtTest, PanBalanceAndVolume) {
    u32 h = create();
    u32 b = adxb(h);
    AdxbDecoder::channels.set(ctx(), b, 2);
    auto sent_pan = [&](s32 channel, s32 pan) {
        g_calls.clear();
        call(ctx(), func_002560F0, 0, h, (u32)channel, (u32)pan);
        std::vector<Call> c = calls_to(0x00265AB0);
        return c.empty() ? 999 : (s32)c[0].a[2];
    };
    EXPECT_EQ(sent_pan(0, -128), -15);
    EXPECT_EQ(sent_pan(1, -128), 15);
    AdxbDecoder::channels.set(ctx(), b, 1);  // a mono stream is centred on both channels
    EXPECT_EQ(sent_pan(0, -128), 0);
    EXPECT_EQ(sent_pan(1, -128), 0);
    // AINF pans of a decoded header: added while the output switch is 1.
    AdxbDecoder::channels.set(ctx(), b, 2);
    AdxbDecoder::ainf_length.set(ctx(), b, 24);
    st<s16>(ctx(), b + AdxbDecoder::AINF_PAN, -5);
    st<s16>(ctx(), b + AdxbDecoder::AINF_PAN + 2, 5);
    AdxbDecoder::ainf_volume.set(ctx(), b, -100);
    AdxSjDecoder::state.set(ctx(), decoder.get(ctx(), h), AdxSjDecoder::DECODING);
    EXPECT_EQ(sent_pan(1, -128), 20);
    EXPECT_EQ(sent_pan(1, 3), 8);
    call(ctx(), func_002566B8, 0, h, 0u);
    EXPECT_EQ(sent_pan(1, 3), 3);
    EXPECT_EQ(sent_pan(2, 0), 999);  // outside the handle's channels: refused
    EXPECT_EQ(balance.get(ctx(), h), 0);
    // Volume: the stored value and the sum sent.
    call(ctx(), func_002566B8, 0, h, 1u);
    call(ctx(), func_00256410, 0, h, (u32)-200);
    EXPECT_EQ((s32)calls_to(0x00265A70).back().a[1], -300);
    call(ctx(), func_002566B8, 0, h, 0u);
    call(ctx(), func_00256410, 0, h, (u32)-200);
    EXPECT_EQ((s32)calls_to(0x00265A70).back().a[1], -200);
    EXPECT_EQ((s32)call(ctx(), func_002564C0, 0, h), -200);
    // Balance is clamped when stored; mono mode sends a centred pan and balance -128.
    call(ctx(), func_002562E0, 0, h, 40u);
    EXPECT_EQ(balance.get(ctx(), h), 15);
    call(ctx(), func_002562E0, 0, h, (u32)-16);
    EXPECT_EQ(balance.get(ctx(), h), -15);
    g_calls.clear();
    call(ctx(), func_00257D38, 0, 1u);
    ASSERT_EQ(count_calls(0x00265AB0), 2u);
    EXPECT_EQ(calls_to(0x00265AB0)[1].a[2], 0u);
    EXPECT_EQ((s32)calls_to(0x00265B00)[0].a[1], -128);
    EXPECT_EQ((s32)call(ctx(), func_00256258, 0, h, 1u), 3);
    EXPECT_EQ((s32)call(ctx(), func_00256258, 0, h, 2u), 0);  // outside the slots
    // The AINF identifier of a header in memory.
    EXPECT_EQ(call(ctx(), func_00256638, 0, FILE_DATA), 0u);
}

TEST_F(AdxtTest, PlaybackTime) {
    u32 h = create(1);
    u32 b = adxb(h), d = decoder.get(ctx(), h);
    AdxbDecoder::sample_rate.set(ctx(), b, 48000);
    auto time = [&](s32* count, s32* scale) {
        call(ctx(), func_00255A78, 0, h, OUT, OUT + 4);
        *count = ld<s32>(ctx(), OUT);
        *scale = ld<s32>(ctx(), OUT + 4);
    };
    s32 count, scale;
    status.set(ctx(), h, BUFFERING);
    time_offset.set(ctx(), h, 7);
    time(&count, &scale);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(scale, 1);
    // Playing: decoded, less what the output and the channel buffer still hold.
    status.set(ctx(), h, PLAYING);
    time_offset.set(ctx(), h, 0);
    AdxSjDecoder::decoded_samples.set(ctx(), d, 120000);
    g_results[0x00265650] = 5000;
    sj_feed(channel_buffer(ctx(), h, 0), std::vector<u8>(2000, 0));
    time(&count, &scale);
    EXPECT_EQ(count, 120000 - 5000 - 1000);
    EXPECT_EQ(scale, 48000);
    time_offset.set(ctx(), h, -200000);
    time(&count, &scale);
    EXPECT_EQ(count, 0);
    time_offset.set(ctx(), h, 0);
    AdxSjDecoder::decoded_samples.set(ctx(), d, 126000);  // 2.5 s heard
    EXPECT_EQ(call(ctx(), func_00255DC0, 0, h), 250u);
    // Mode 1: vertical blanks, moved onto the sample time when they drift more than 60 ms.
    call(ctx(), func_00255760, 0, 1u);
    EXPECT_EQ(ld<s32>(ctx(), adxt_vertical_rate), 5994);
    AdxSjDecoder::decoded_samples.set(ctx(), d, 96000 + 6000);  // 2.0 s
    time_count.set(ctx(), h, 0);
    time_tick.set(ctx(), h, 100);
    st<s32>(ctx(), adx_vblank_ticks, 100 + 5994 / 100);
    time(&count, &scale);
    EXPECT_EQ(count, 5900);
    EXPECT_EQ(scale, 5994);
    EXPECT_NEAR(ld_f(ctx(), 0x003FA19C), 1015.68f, 0.1f);
    EXPECT_EQ(time_count.get(ctx(), h), 11988);
    EXPECT_EQ(time_tick.get(ctx(), h), 159);
    paused.set(ctx(), h, 1);
    st<s32>(ctx(), adx_vblank_ticks, 500);
    time(&count, &scale);
    EXPECT_EQ(count, 11988);
    call(ctx(), func_00255760, 0, 3u);  // any mode is stored; the rate stays
    EXPECT_EQ(ld<s32>(ctx(), adxt_time_mode), 3);
    EXPECT_EQ(ld<s32>(ctx(), adxt_vertical_rate), 5994);
}

TEST_F(AdxtTest, ReloadThresholdPauseAndServerPass) {
    u32 h = create(2, 40);
    call(ctx(), func_00256800, 0, h, 2u, 44100u);
    ctx()->fpr[12] = 1.0f;
    call(ctx(), func_00256800, 0, h, 2u, 44100u);
    EXPECT_EQ(reload_sectors.get(ctx(), h), 24);
    u32 s = stream.get(ctx(), h);
    EXPECT_EQ(AdxStreamHandle::reload_bytes.get(ctx(), s), 49152);
    EXPECT_EQ(AdxStreamHandle::request_bytes.get(ctx(), s), 81920);
    ctx()->fpr[12] = 10.0f;
    call(ctx(), func_00256800, 0, h, 2u, 44100u);
    EXPECT_EQ(reload_sectors.get(ctx(), h), 40);
    call(ctx(), func_00256910, 0, h);
    EXPECT_EQ(reload_sectors.get(ctx(), h), 34);
    read_buffer_sectors.set(ctx(), h, 30);
    call(ctx(), func_00256910, 0, h);
    EXPECT_EQ(reload_sectors.get(ctx(), h), 25);
    read_buffer_sectors.set(ctx(), h, 64);
    call(ctx(), func_00256910, 0, h);
    EXPECT_EQ(reload_sectors.get(ctx(), h), 54);
    // Pause: a second pause returns at once; in status 2 only the flag changes.
    status.set(ctx(), h, BUFFERING);
    g_calls.clear();
    call(ctx(), func_00257278, 0, h, 1u);
    call(ctx(), func_00257278, 0, h, 1u);
    EXPECT_EQ(paused.get(ctx(), h), 1);
    EXPECT_EQ(count_calls(0x002654C0), 0u);
    call(ctx(), func_00257278, 0, h, 0u);
    status.set(ctx(), h, PLAYING);
    call(ctx(), func_00257278, 0, h, 1u);
    ASSERT_EQ(count_calls(0x002654C0), 1u);
    EXPECT_EQ(calls_to(0x002654C0)[0].a[1], 0u);
    EXPECT_EQ((s32)call(ctx(), func_002573E8, 0, h), 1);
    // The output's server step runs twice a pass at 50 calls a second or fewer.
    struct Case {
        u32 frequency, steps;
    } cases[] = {{30, 2}, {60, 1}, {50, 2}};
    for (const Case& c : cases) {
        call(ctx(), func_00256788, 0, h, c.frequency);
        g_calls.clear();
        passes(1);
        EXPECT_EQ(count_calls(0x002658D8), c.steps) << c.frequency;
    }
    error_code.set(ctx(), h, -2);
    call(ctx(), func_00256FF0, 0, h);
    EXPECT_EQ((s32)call(ctx(), func_00256F88, 0, h), 0);
    EXPECT_EQ((s32)call(ctx(), func_00257060, 0, 0u), -1);
    EXPECT_EQ((s32)call(ctx(), func_002573E8, 0, 0u), 0);
}

TEST_F(AdxtTest, BufferQueriesAndHeaderTests) {
    u32 h = create(2);
    u32 play = ring(SJ_BUF, 0x20000, 0);
    play_sj.set(ctx(), h, play);
    sj_feed(play, std::vector<u8>(4095, 0));
    EXPECT_EQ(call(ctx(), func_00256A60, 0, h), 1u);
    sj_feed(channel_buffer(ctx(), h, 0), std::vector<u8>(1001, 0));
    EXPECT_EQ(call(ctx(), func_00256AF8, 0, h, 0u), 500u);
    EXPECT_EQ((s32)call(ctx(), func_00256AF8, 0, h, (u32)-1), -1);
    EXPECT_EQ(call(ctx(), func_00256AF8, 0, h, 2u), 0u);
    // Remaining time: 36864 bytes of stereo data at 44100 Hz.
    sj_drain(play);
    sj_feed(play, std::vector<u8>(36864, 0));
    status.set(ctx(), h, PLAYING);
    u32 b = adxb(h);
    AdxbDecoder::channels.set(ctx(), b, 2);
    AdxbDecoder::sample_rate.set(ctx(), b, 44100);
    call(ctx(), func_00256BA8, 0, h);
    EXPECT_FLOAT_EQ(ret_f_of(ctx()), 0.74303854f);
    reload_sectors.set(ctx(), h, 24);
    sj_drain(play);
    sj_feed(play, std::vector<u8>(49151, 0));
    EXPECT_EQ(call(ctx(), func_00256CD0, 0, h), 0u);
    sj_feed(play, {0});
    EXPECT_EQ(call(ctx(), func_00256CD0, 0, h), 1u);
    // Header and end-marker tests of a byte buffer.
    put_bytes(FILE_DATA, {0x80, 0x00, 0x00, 0x1C, 3, 18, 4, 1, 0, 0, 0xAC, 0x44, 0, 0, 0, 1});
    EXPECT_EQ(call(ctx(), func_00257A60, 0, FILE_DATA, 15u, OUT), 0u);
    EXPECT_EQ(call(ctx(), func_00257A60, 0, FILE_DATA, 16u, OUT), 1u);
    EXPECT_EQ(ld<s32>(ctx(), OUT), 32);
    put_bytes(FILE_DATA, {0x80, 0x01});
    EXPECT_EQ(call(ctx(), func_00257AF8, 0, FILE_DATA, 18u, OUT), 1u);
    EXPECT_EQ(ld<s32>(ctx(), OUT), 18);
}

TEST_F(AdxtTest, ZeroBlocksAndTheLoopCallback) {
    u32 h = create(2);
    EXPECT_EQ(call(ctx(), func_00257B38, 0, h, 2u, 100u), 0u);  // stopped: no play buffer
    u32 play = ring(SJ_BUF, 1000, 0);
    play_sj.set(ctx(), h, play);
    EXPECT_EQ(call(ctx(), func_00257B38, 0, h, 2u, 100u), 96u);  // 3 blocks of 36 bytes
    EXPECT_EQ(sj_bytes(play, 1), 108);
    // A free chunk of 40 bytes at the ring's end: 36 put, 4 given back; the second round is handed
    // those 4 bytes again, which hold no whole block: one block only.
    u32 tail = ring(SJ_BUF + 0x1000, 144, 0);
    sj_feed(tail, std::vector<u8>(104, 1));
    sj_drain(tail);
    play_sj.set(ctx(), h, tail);
    EXPECT_EQ(call(ctx(), func_00257B38, 0, h, 2u, 100u), 32u);
    EXPECT_EQ(sj_bytes(tail, 1), 36);
    // The loop call-back re-arms the decoder's end for the loop.
    u32 b = adxb(h), d = decoder.get(ctx(), h);
    AdxbDecoder::loop_start_sample.set(ctx(), b, 1000);
    AdxbDecoder::loop_end_sample.set(ctx(), b, 45100);
    AdxbDecoder::loop_start_byte.set(ctx(), b, 2048);
    call(ctx(), func_00258548, 0, h);
    EXPECT_EQ(AdxSjDecoder::end_position.get(ctx(), d), 44100);
    EXPECT_EQ(loop_word.get(ctx(), h), 44100);
    EXPECT_EQ(AdxSjDecoder::total_count.get(ctx(), d), 1000);
    EXPECT_EQ(AdxSjDecoder::end_count.get(ctx(), d), 0);
    EXPECT_EQ(AdxSjDecoder::end_bytes.get(ctx(), d), 2048);
    EXPECT_EQ(AdxSjDecoder::end_cb.get(ctx(), d), 0x00258600u);
    EXPECT_EQ(AdxSjDecoder::end_cb_arg.get(ctx(), d), h);
    // The decode call-back and the key string reach the decoder's records.
    call(ctx(), func_002579E0, 0, h, 0x1234u, 5u);
    EXPECT_EQ(AdxbDecoder::output_cb.get(ctx(), b), 0x1234u);
    call(ctx(), func_002579E0, 0, 0u, 0u, 0u);
    EXPECT_FALSE(g_errors.empty());
    call(ctx(), func_002577C8, 0, h, (u32)-5);
    EXPECT_EQ(AdxSjDecoder::discard_pending.get(ctx(), d), 5);
}

}  // namespace
