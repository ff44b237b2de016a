// The cri-adxi server against a synthetic EE client: RPC answers, submissions, voice
// commands, completion reports and the wall-clock drain without an audio device.
#include <gtest/gtest.h>

#include <string>

#include "adx_client.h"
#include "audio/audio_internal.h"
#include "platform/platform.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"

using namespace audio_test;

namespace {

// The drain's clock, moved only by the tests: a submission counts no time unless a test says so.
s64 g_now_ns;
s64 test_now() { return g_now_ns; }

class Adxi : public ::testing::Test {
protected:
    void SetUp() override {
        g_verbosity = 0;
        g_now_ns = 1'000'000'000;
        g_adxi_clock = test_now;
    }
    void TearDown() override { g_adxi_clock = console_time_ns; }
    AdxClient client;

    // Buffers registered, one ring (remote id 0x51, tag 0x7A6) and a mono voice on it.
    u32 ring = 0, voice = 0;
    void set_up_stream() {
        client.register_buffer(0, 2144);
        client.register_buffer(1, 2144);
        ring = client.call(1024, 0, 0x51, 0x99, 0x7A6);
        voice = client.call(1032, 0, 0, 0x51, 0x52);
    }
    SjxRing* ring_record() { return &g_adxi.rings[(ring - SJX_RING_ID_BASE) / 16]; }
    AdxVoice* voice_record() {
        for (AdxVoice& v : g_adxi.voices)
            if (v.active && v.handle == voice) return &v;
        return nullptr;
    }
};

}  // namespace

TEST_F(Adxi, RegisteringBuffersAndHandles) {
    EXPECT_EQ(client.call(2, 1, 0x1000, 0x2000, 512), 0x170001u);
    EXPECT_EQ(g_adxi.buffers[1].ee_addr, 0x1000u);
    EXPECT_EQ(g_adxi.buffers[1].iop_addr, 0x2000u);
    EXPECT_EQ(g_adxi.buffers[1].size, 512u);
    EXPECT_EQ(g_adxi.buffers[1].valid, 1u);
    // Slot 4 does not exist: nothing stored, a new handle instead.
    EXPECT_EQ(client.call(2, 4, 0x1000, 0x2000, 512), 0x180000u);
    EXPECT_EQ(client.call(2, 4), 0x180100u);
    EXPECT_EQ(client.call(77), 0x180200u);  // any other function: a handle
    // Without a 4-byte reply area nothing is written and no handle is used up.
    EXPECT_EQ(client.call(77, 0, 0, 0, 0, 8), AdxClient::none);
    EXPECT_EQ(client.call(77), 0x180300u);
}

// The output query answers an output mode, not a handle, and uses none up.
TEST_F(Adxi, TheOutputQueryAnswersModeZero) {
    EXPECT_EQ(client.call(77), 0x180000u);
    EXPECT_EQ(client.call(1036, 48000), 0u);
    EXPECT_EQ(client.call(1036, 44100), 0u);
    EXPECT_EQ(client.call(1036, 48000, 0, 0, 0, 0), AdxClient::none);
    EXPECT_EQ(client.call(77), 0x180100u);
}

TEST_F(Adxi, RingsAreCountedOutToThirtyTwo) {
    for (u32 i = 0; i < 32; ++i) EXPECT_EQ(client.call(1024, 0, 0x100 + i, 7, 9), 0x190000u + 16 * i);
    EXPECT_EQ(client.call(1024, 0, 0x200, 7, 9), 0u);
    EXPECT_EQ(g_adxi.rings[3].remote_id, 0x103u);
    EXPECT_EQ(g_adxi.rings[3].aux_word, 7u);
    EXPECT_EQ(g_adxi.rings[3].report_tag, 9u);
}

TEST_F(Adxi, VoicesNeedAFourByteReply) {
    EXPECT_EQ(client.call(1032, 0, 0, 0x51, 0x52, 0), AdxClient::none);
    for (const AdxVoice& v : g_adxi.voices) EXPECT_EQ(v.active, 0u);
    u32 h = client.call(1032, 0, 0, 0x51, 0x52);
    EXPECT_EQ(h, 0x180000u);
    const AdxVoice& v = g_adxi.voices[0];
    EXPECT_EQ(v.active, 1u);
    EXPECT_EQ(v.handle, h);
    EXPECT_EQ(v.left_ring, 0x51u);
    EXPECT_EQ(v.right_ring, 0x52u);
    EXPECT_EQ(v.channels, 2u);
    EXPECT_EQ(v.rate, 48000u);
    EXPECT_EQ(v.volume, 1.0f);
    EXPECT_EQ(v.playing, 0u);
    // All 16 in use: the handle names no voice.
    for (int i = 0; i < 15; ++i) client.call(1032, 0, 0, 1, 2);
    u32 orphan = client.call(1032, 0, 0, 1, 2);
    for (const AdxVoice& w : g_adxi.voices) EXPECT_NE(w.handle, orphan);
    // 1033 releases a voice and answers with a new handle.
    EXPECT_EQ(client.call(1033, h), orphan + 0x100);
    EXPECT_EQ(g_adxi.voices[0].active, 0u);
}

TEST_F(Adxi, SubmissionsQueueAndConsumedRangesAreReported) {
    set_up_stream();
    // Not a ring id, a ring that is not active: skipped without a word.
    g_verbosity = 1;
    testing::internal::CaptureStderr();
    client.submit({AdxClient::chunk(0x190008, 0x1000, 64), AdxClient::chunk(0x190010, 0x1000, 64),
                   AdxClient::chunk(ring, 0x1000, 16), AdxClient::chunk(ring, 0x1010, 16)});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    g_verbosity = 0;
    EXPECT_EQ(ring_record()->pending_count, 2u);
    EXPECT_EQ(client.answer_count(0), 0u);
    EXPECT_EQ(client.answer_sequence(0), client.sequence + 1);

    // All of the chunk at 0x1000 and 4 bytes of the one at 0x1010: adjacent ranges merge.
    int ok = 0;
    std::lock_guard<std::mutex> lock(g_audio_mutex);
    for (int i = 0; i < 8; ++i) adx_queue_pop_sample(ring_record(), &ok);
    for (int i = 0; i < 2; ++i) adx_queue_pop_sample(ring_record(), &ok);
    EXPECT_EQ(ring_record()->done_count, 1u);
    EXPECT_EQ(ring_record()->done[0].address, 0x1000u);
    EXPECT_EQ(ring_record()->done[0].length, 20u);
}

TEST_F(Adxi, AdjacentConsumptionYieldsOneReport) {
    set_up_stream();
    client.submit({AdxClient::chunk(ring, 0x1000, 4), AdxClient::chunk(ring, 0x1004, 4), AdxClient::chunk(ring, 0x2000, 3)});
    AdxClient::put_pcm(0x1000, {100, -200, 300, -400});
    AdxClient::put_pcm(0x2000, {555});
    int ok = 0;
    {
        std::lock_guard<std::mutex> lock(g_audio_mutex);
        EXPECT_EQ(adx_queue_pop_sample(ring_record(), &ok), 100);
        EXPECT_EQ(adx_queue_pop_sample(ring_record(), &ok), -200);
        EXPECT_EQ(adx_queue_pop_sample(ring_record(), &ok), 300);
        EXPECT_EQ(adx_queue_pop_sample(ring_record(), &ok), -400);
        // The odd chunk gives one sample; its last byte is given back unplayed.
        EXPECT_EQ(adx_queue_pop_sample(ring_record(), &ok), 555);
        EXPECT_EQ(ok, 1);
        adx_queue_pop_sample(ring_record(), &ok);
        EXPECT_EQ(ok, 0);
        adx_queue_pop_sample(nullptr, &ok);
        EXPECT_EQ(ok, 0);
    }
    client.submit({});
    std::vector<AdxReport> r = client.reports();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].tag, 0x7A6u);
    EXPECT_EQ(r[0].address, 0x1000u);
    EXPECT_EQ(r[0].length, 8u);
    EXPECT_EQ(r[1].address, 0x2000u);
    EXPECT_EQ(r[1].length, 3u);
    // Reported ranges are gone: the next answer has none.
    client.submit({});
    EXPECT_EQ(client.answer_count(0), 0u);
}

TEST_F(Adxi, ReportSlotsDependOnTheBufferSize) {
    struct Case {
        u32 size, reports;
    } cases[] = {{2144, 128}, {2400, 128}, {95, 0}, {96, 1}, {111, 1}, {112, 2}};
    for (const Case& c : cases) {
        adxi_reset_for_test();
        client.register_buffer(0, c.size);
        // 130 rings' worth of ranges: one done range on each of 32 rings, 5 on the first.
        for (u32 i = 0; i < 32; ++i) client.call(1024, 0, i, 0, 0x1000 + i);
        {
            std::lock_guard<std::mutex> lock(g_audio_mutex);
            for (u32 i = 0; i < 32; ++i)
                for (u32 k = 0; k < 5; ++k) adx_queue_push(&g_adxi.rings[i], 0x10000 * i + 0x100 * k, 2);
        }
        client.submit({});
        EXPECT_EQ(client.answer_count(0), c.reports) << c.size;
        if (c.reports) {
            std::vector<AdxReport> r = client.reports();
            EXPECT_EQ(r[0].tag, 0x1000u);
            EXPECT_EQ(r[0].address, 0u);
            EXPECT_EQ(r.back().tag, 0x1000u + (c.reports - 1) / 5);
        }
        EXPECT_EQ(client.answer_sequence(0), client.sequence + 1) << c.size;
    }
}

TEST_F(Adxi, AFullQueueDropsTheChunkWithALogLine) {
    set_up_stream();
    for (int batch = 0; batch < 2; ++batch) {
        std::vector<AdxEntry> chunks;
        for (u32 k = 0; k < 128; ++k) chunks.push_back(AdxClient::chunk(ring, 0x10000 + 0x100 * (128 * batch + k), 0x100));
        client.submit(chunks);
    }
    EXPECT_EQ(ring_record()->pending_count, 256u);
    g_verbosity = 1;
    testing::internal::CaptureStderr();
    client.submit({AdxClient::chunk(ring, 0x50000, 16)});
    std::string log = testing::internal::GetCapturedStderr();
    g_verbosity = 0;
    EXPECT_NE(log.find("SJX 00190000: too many chunks"), std::string::npos) << log;
    EXPECT_EQ(ring_record()->pending_count, 256u);
    // More than 128 entries are never read.
    adxi_reset_for_test();
    set_up_stream();
    std::vector<AdxEntry> many;
    for (u32 k = 0; k < 130; ++k) many.push_back(AdxClient::chunk(ring, 0x1000 * k, 2));
    client.register_buffer(0, 16 + 16 * 130 + 4);
    client.submit(many);
    EXPECT_EQ(ring_record()->pending_count, 128u);
}

TEST_F(Adxi, VoiceCommandsChangeTheVoice) {
    set_up_stream();
    AdxVoice* v = voice_record();
    ASSERT_NE(v, nullptr);
    client.send(1, {AdxClient::command(2, voice, 1), AdxClient::command(3, voice, 0), AdxClient::command(4, voice, 24000),
                    AdxClient::command(9, voice, 5), AdxClient::command(2, voice + 1, 0)});
    EXPECT_EQ(v->playing, 1u);
    EXPECT_EQ(v->channels, 1u);
    EXPECT_EQ(v->rate, 24000u);
    EXPECT_EQ(client.answer_count(1), 0u);
    EXPECT_EQ(client.answer_sequence(1), client.sequence + 1);

    struct Case {
        s32 value;
        f32 volume;
    } cases[] = {{0, 1.0f}, {-200, 0.1f}, {-959, 1.6032454e-05f}, {-960, 0.0f}, {10, 1.0f}};
    for (const Case& c : cases) {
        client.send(1, {AdxClient::command(5, voice, c.value)});
        EXPECT_NEAR(v->volume, c.volume, c.volume * 1e-5) << c.value;
    }

    // Command 8 stops the voice and gives its queued data back as consumed.
    client.register_buffer(3, 2144);
    client.submit({AdxClient::chunk(ring, 0x3000, 100), AdxClient::chunk(ring, 0x3064, 0), AdxClient::chunk(ring, 0x4000, 10)});
    v->primed = 1;
    client.send(3, {AdxClient::command(8, voice, 0)});
    EXPECT_EQ(v->playing, 1u);
    client.send(3, {AdxClient::command(8, voice, 1)});
    EXPECT_EQ(v->playing, 0u);
    EXPECT_EQ(v->primed, 0u);
    EXPECT_EQ(ring_record()->pending_count, 0u);
    client.submit({});
    std::vector<AdxReport> r = client.reports();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].address, 0x3000u);
    EXPECT_EQ(r[0].length, 100u);
    EXPECT_EQ(r[1].address, 0x4000u);
    EXPECT_EQ(r[1].length, 10u);
}

// Without an audio output every ring with data is drained at 96,000 bytes a second of the host's
// clock, a gap counting at most a quarter of a second.
TEST_F(Adxi, WithoutAnOutputRingsDrainByWallClock) {
    ASSERT_EQ(audio_output_running(), 0);
    set_up_stream();
    u32 ring2 = client.call(1024, 0, 0x61, 0, 0x7A7);
    client.submit({AdxClient::chunk(ring, 0x10000, 100000), AdxClient::chunk(ring2, 0x80000, 100000)});
    EXPECT_EQ(client.answer_count(0), 0u);  // the first time counts no time

    g_now_ns += 100'000'000;
    client.submit({});
    std::vector<AdxReport> r = client.reports();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].address, 0x10000u);
    EXPECT_EQ(r[0].length, 9600u);
    EXPECT_EQ(r[1].tag, 0x7A7u);
    EXPECT_EQ(r[1].address, 0x80000u);
    EXPECT_EQ(r[1].length, 9600u);

    // Less than a sample waits, and what is left over counts towards the next.
    g_now_ns += 15'625;  // 1.5 bytes
    client.submit({});
    EXPECT_EQ(client.answer_count(0), 0u);
    g_now_ns += 5'209;  // 2.0001 bytes in all
    client.submit({});
    r = client.reports();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].address, 0x10000u + 9600);
    EXPECT_EQ(r[0].length, 2u);

    g_now_ns += 400'000'000;
    client.submit({});
    r = client.reports();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].address, 0x10000u + 9602);
    EXPECT_EQ(r[0].length, 24000u);  // 0.25 s, not 0.4
}

// A buffer too small for its sequence word would have its answer written before it.
TEST_F(Adxi, ABufferWithoutRoomForTheSequenceWordIsIgnored) {
    client.register_buffer(1, 2144);
    st<u32>(&client.harness.ctx, client.ee_addr(1) - 4, 0x12345678);
    client.register_buffer(1, 2);
    g_verbosity = 1;
    testing::internal::CaptureStderr();
    memset(iop_ram() + client.iop_addr(1), 0, 16);
    adxi_sif_packet(&client.harness.ctx, client.iop_addr(1), 2);
    adxi_sif_packet(&client.harness.ctx, client.iop_addr(1), 2);
    std::string log = testing::internal::GetCapturedStderr();
    g_verbosity = 0;
    EXPECT_EQ(ld<u32>(&client.harness.ctx, client.ee_addr(1) - 4), 0x12345678u);
    EXPECT_NE(log.find("command buffer 1 of 2 bytes cannot hold the sequence word: ignored"), std::string::npos) << log;
    EXPECT_EQ(log.find("ignored"), log.rfind("ignored"));  // told once
}
