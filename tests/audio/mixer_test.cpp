// The audio output: ADX voice resampling, passes, the clamp, the WAV header and its size
// limit, the environment switches, and a whole scene through SDL's dummy driver into the dump.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "adx_client.h"
#include "audio/audio_internal.h"
#include "audio_test_util.h"
#include "platform/platform.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "tests/support/poisoned_sdl_memory.h"

using namespace audio_test;

namespace {

std::vector<u32> g_movie_calls;
void record_movie_calls(f32*, u32 frames) { g_movie_calls.push_back(frames); }

class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        reset_spu2();
        spu2_clock_reset_for_test();
        audio_set_movie_source(nullptr);
    }
    void TearDown() override { audio_set_movie_source(nullptr); }

    AdxClient client;

    // A ring with the samples queued and a playing voice on it.
    SjxRing* ring_with(u32 remote_id, u32 address, const std::vector<s16>& samples) {
        client.call(1024, 0, remote_id, 0, remote_id);
        SjxRing* ring = adx_find_ring(remote_id);
        AdxClient::put_pcm(address, samples);
        ring->pending[(ring->pending_head + ring->pending_count++) % SJX_QUEUE] = {address, (u32)samples.size() * 2};
        return ring;
    }
    AdxVoice* voice(u32 left, u32 right, u32 channels, u32 rate) {
        u32 handle = client.call(1032, 0, 0, left, right);
        for (AdxVoice& v : g_adxi.voices)
            if (v.active && v.handle == handle) {
                v.channels = channels;
                v.rate = rate;
                v.playing = 1;
                return &v;
            }
        return nullptr;
    }
    std::vector<f32> pass(u32 frames) {
        std::vector<f32> mix(2 * frames, 99.0f);
        audio_mix_pass(mix.data(), frames);
        return mix;
    }
};

std::vector<s16> ramp(u32 n, s16 step) {
    std::vector<s16> s(n);
    for (u32 i = 0; i < n; ++i) s[i] = (s16)(step * (s32)(i + 1));
    return s;
}

}  // namespace

TEST_F(Mixer, MonoVoicePlaysItsLeftRingOnBothSides) {
    ring_with(0x51, 0x1000, ramp(8, 1000));
    ring_with(0x52, 0x2000, ramp(8, -1000));
    voice(0x51, 0x52, 1, 48000);
    std::vector<f32> mix = pass(4);
    // Input frames one a frame; the output trails by one.
    const f32 expected[4] = {1000, 1000, 2000, 3000};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(mix[2 * i], expected[i] / 32768.0f) << i;
        EXPECT_FLOAT_EQ(mix[2 * i + 1], expected[i] / 32768.0f) << i;
    }
    EXPECT_EQ(adx_find_ring(0x52)->pending_count, 1u);  // the right ring is never read
    EXPECT_EQ(adx_find_ring(0x52)->done_count, 0u);
}

TEST_F(Mixer, StereoVoiceAtHalfRateTakesOneInputFrameInTwo) {
    ring_with(0x51, 0x1000, ramp(8, 1000));
    ring_with(0x52, 0x2000, ramp(8, -1000));
    AdxVoice* v = voice(0x51, 0x52, 2, 24000);
    v->volume = 0.5f;
    std::vector<f32> mix = pass(8);
    const f32 expected[8] = {1000, 1000, 1000, 1500, 2000, 2500, 3000, 3500};
    for (u32 i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(mix[2 * i], expected[i] / 32768.0f * 0.5f) << i;
        EXPECT_FLOAT_EQ(mix[2 * i + 1], -expected[i] / 32768.0f * 0.5f) << i;
    }
    EXPECT_EQ(adx_find_ring(0x51)->done[0].length, 8u);  // four input frames: 8 bytes a side
    EXPECT_EQ(adx_find_ring(0x52)->done[0].length, 8u);
}

TEST_F(Mixer, RateZeroPlaysAt48kHzAndAnEmptyRingSilencesTheVoice) {
    ring_with(0x51, 0x1000, ramp(3, 1000));
    AdxVoice* v = voice(0x51, 0, 1, 0);
    std::vector<f32> mix = pass(6);
    const f32 expected[6] = {1000, 1000, 2000, 0, 0, 0};
    for (u32 i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(mix[2 * i], expected[i] / 32768.0f) << i;
    EXPECT_EQ(v->primed, 0u);
    // Fresh data: it starts again, unprimed.
    AdxClient::put_pcm(0x3000, {-500, -600});
    SjxRing* ring = adx_find_ring(0x51);
    ring->pending[(ring->pending_head + ring->pending_count++) % SJX_QUEUE] = {0x3000, 4};
    mix = pass(2);
    EXPECT_FLOAT_EQ(mix[0], -500.0f / 32768.0f);
    EXPECT_FLOAT_EQ(mix[2], -500.0f / 32768.0f);
}

TEST_F(Mixer, StoppedOrRinglessVoicesAddNothingAndTouchNothing) {
    ring_with(0x51, 0x1000, ramp(8, 1000));
    AdxVoice* stopped = voice(0x51, 0x51, 1, 48000);
    stopped->playing = 0;
    AdxVoice* ringless = voice(0x99, 0x98, 2, 48000);
    std::vector<f32> mix = pass(16);
    for (f32 x : mix) ASSERT_EQ(x, 0.0f);
    EXPECT_EQ(adx_find_ring(0x51)->pending_count, 1u);
    EXPECT_EQ(adx_find_ring(0x51)->done_count, 0u);
    EXPECT_EQ(ringless->primed, 0u);
}

TEST_F(Mixer, SumsAreClampedToFullScale) {
    ring_with(0x51, 0x1000, std::vector<s16>(16, 32000));
    ring_with(0x52, 0x2000, std::vector<s16>(16, -32000));
    for (int k = 0; k < 2; ++k) voice(0x51, 0x52, 2, 48000);  // two voices share the rings
    audio_set_movie_source([](f32* b, u32 n) {
        for (u32 i = 0; i < n; ++i) b[2 * i] += 0.75f;
    });
    std::vector<f32> mix = pass(4);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(mix[2 * i], 1.0f);
        EXPECT_EQ(mix[2 * i + 1], -1.0f);
    }
}

TEST_F(Mixer, TheCallbackServesPassesOfAtMost4096Frames) {
    g_movie_calls.clear();
    audio_set_movie_source(record_movie_calls);
    audio_callback(nullptr, nullptr, 100004, 100004);
    EXPECT_EQ(g_movie_calls, (std::vector<u32>{4096, 4096, 4096, 212}));
    g_movie_calls.clear();
    audio_callback(nullptr, nullptr, 7, 7);
    EXPECT_TRUE(g_movie_calls.empty());
}

TEST(WavDump, HeaderFieldsAndTheSizeLimit) {
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(wav_write_header(f, 0x12345678), 0);
    u8 h[44];
    rewind(f);
    ASSERT_EQ(fread(h, 1, 44, f), 44u);
    fclose(f);
    auto u32_at = [&](int o) { return (u32)h[o] | h[o + 1] << 8 | h[o + 2] << 16 | (u32)h[o + 3] << 24; };
    auto u16_at = [&](int o) { return (u32)(h[o] | h[o + 1] << 8); };
    EXPECT_EQ(memcmp(h, "RIFF", 4), 0);
    EXPECT_EQ(u32_at(4), 0x12345678u + 36);
    EXPECT_EQ(memcmp(h + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(u32_at(16), 16u);
    EXPECT_EQ(u16_at(20), 1u);
    EXPECT_EQ(u16_at(22), 2u);
    EXPECT_EQ(u32_at(24), 48000u);
    EXPECT_EQ(u32_at(28), 192000u);
    EXPECT_EQ(u16_at(32), 4u);
    EXPECT_EQ(u16_at(34), 16u);
    EXPECT_EQ(memcmp(h + 36, "data", 4), 0);
    EXPECT_EQ(u32_at(40), 0x12345678u);

    // The data size never passes the point where data + 36 would wrap.
    const u32 limit = 0xFFFFFFFFu - 36 - 3;  // 0xFFFFFFD8: whole frames
    EXPECT_EQ(wav_bytes_allowed(0, 16384), 16384u);
    EXPECT_EQ(wav_bytes_allowed(limit - 16384, 16384), 16384u);
    EXPECT_EQ(wav_bytes_allowed(limit - 100, 16384), 100u);
    EXPECT_EQ(wav_bytes_allowed(limit, 16384), 0u);
    EXPECT_EQ(wav_bytes_allowed(0xFFFFFFFCu, 4), 0u);
    EXPECT_EQ((u64)limit + 36, 0xFFFFFFFCull);
}

TEST(AudioEnvironment, NumbersReadAsTheSoundReadsThem) {
    struct Case {
        const char* text;
        s64 value;
    } cases[] = {{"0", 0}, {"1", 1}, {"  12x", 12}, {"-3", -3}, {"+7", 7}, {"", 0}, {"off", 0}, {"99999999999", 0x7FFFFFFF}};
    for (const Case& c : cases) {
        setenv("KVORAN_TEST_NUMBER", c.text, 1);
        int set = 0;
        EXPECT_EQ(audio_env_number("KVORAN_TEST_NUMBER", &set), c.value) << c.text;
        EXPECT_EQ(set, 1);
    }
    unsetenv("KVORAN_TEST_NUMBER");
    int set = 1;
    EXPECT_EQ(audio_env_number("KVORAN_TEST_NUMBER", &set), 0);
    EXPECT_EQ(set, 0);
}

// One-time start-up paths run in a fresh process each.
TEST(AudioStart, SwitchedOffMakesNoSdlCall) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("KVORAN_AUDIO", "0", 1);
            audio_start();
            audio_start();
            exit(SDL_WasInit(SDL_INIT_AUDIO) == 0 && !audio_output_running() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

namespace {

struct WavFile {
    u32 riff_size = 0, data_size = 0;
    u64 file_size = 0;
    std::vector<s16> samples;
};

WavFile read_wav(const char* path) {
    WavFile w;
    FILE* f = fopen(path, "rb");
    if (!f) return w;
    u8 h[44] = {};
    size_t got = fread(h, 1, 44, f);
    if (got == 44) {
        memcpy(&w.riff_size, h + 4, 4);
        memcpy(&w.data_size, h + 40, 4);
        w.samples.resize(w.data_size / 2);
        w.samples.resize(fread(w.samples.data(), 2, w.samples.size(), f));
    }
    fseek(f, 0, SEEK_END);
    w.file_size = (u64)ftell(f);
    fclose(f);
    return w;
}

// Amplitude of the tone at `hz` in one channel over [start, start + n) frames.
f64 tone(const WavFile& w, u32 channel, u32 start, u32 n, f64 hz) {
    std::complex<f64> sum = 0;
    for (u32 i = 0; i < n; ++i) {
        f64 x = w.samples[2 * (start + i) + channel] / 32767.0;
        sum += x * std::polar(1.0, -2.0 * M_PI * hz * (start + i) / 48000.0);
    }
    return 2.0 * std::abs(sum) / n;
}

// A dump path that the child process shares: it runs the test body again from the start, so
// the parent hands its path down through the environment.
std::string shared_dump_path(const char* variable) {
    if (const char* inherited = getenv(variable)) return inherited;
    std::string path = ::testing::TempDir() + "dump-XXXXXX";
    int fd = mkstemp(path.data());
    if (fd >= 0) close(fd);
    setenv(variable, path.c_str(), 1);
    return path;
}

// The movie source of the scene: a tone of 3 kHz on the right. The mixer calls it once a pass,
// after the SPU2 ring was read, so it also counts the frames passed (the dump's position) and
// notes the end of the last pass that found the SPU2 ring short.
std::atomic<u64> g_movie_frame, g_short_end;
u64 g_missing_seen;  // the callback's own
void movie_tone(f32* buffer, u32 frames) {
    u64 at = g_movie_frame.load();
    u64 missing = spu2_clock_stats().missing_frames;
    if (missing != g_missing_seen) {
        g_missing_seen = missing;
        g_short_end.store(at + frames);
    }
    for (u32 i = 0; i < frames; ++i) buffer[2 * i + 1] += 0.2f * (f32)std::sin(2 * M_PI * 3000.0 * (f64)(at + i) / 48000.0);
    g_movie_frame.store(at + frames);
}

constexpr u32 k_window = 4800;  // 0.1 s: whole periods of every tone

// The scene, in the child: an SPU2 tone of 1 kHz on the left, an ADX sine of 440 Hz (24 kHz
// mono) on both sides, a movie tone of 3 kHz on the right, through SDL's dummy driver. It plays
// until the dump holds a window of 0.1 s, from 0.5 s on, with every source in full: the ADX
// voice playing and no shortfall of the SPU2 ring, which a loaded machine can starve. The
// window's first frame goes to `dump_path`.window.
void play_scene(const char* dump_path) {
    setenv("KVORAN_AUDIO", "1", 1);
    setenv("KVORAN_AUDIO_DUMP", dump_path, 1);
    setenv("SDL_AUDIO_DRIVER", "dummy", 0);
    reset_spu2();
    // 12 blocks holding 7 periods of 48 samples: 1 kHz at pitch 0x1000.
    for (u32 b = 0; b < 12; ++b) {
        u8 n[28];
        for (u32 j = 0; j < 28; ++j) n[j] = (u8)((s32)std::lround(7.0 * std::sin(2 * M_PI * (28 * b + j) / 48.0)) & 15);
        u8 flags = b == 0 ? LOOP_START : b == 11 ? LOOP_END | LOOP_REPEAT : 0;
        put_block(0x10000 + 16 * b, adpcm_block(0x02, flags, n));
    }
    full_voice(0, 0, 0x10000);
    spu2_set_param(sd_id(0, 0, 0), 0x2000);  // 0.5
    for (u32 c = 0; c < 2; ++c)
        for (u32 reg : {9u, 10u}) spu2_set_param(sd_id(reg, c), 0x8000);
    spu2_set_switch(sd_id(24, 0), 1);
    spu2_set_switch(sd_id(21, 0), 1);
    u32 stop = 0;
    std::thread clock([&] { spu2_clock_run(&stop, nullptr); });
    audio_set_movie_source(movie_tone);
    u64 window = 0;
    {
        AdxClient client;
        client.register_buffer(0, 16 + 16 * 128 + 4);
        client.register_buffer(1, 2144);
        u32 ring = client.call(1024, 0, 0x51, 0, 0x7A6);
        u32 voice = client.call(1032, 0, 0, 0x51, 0x51);  // opens the output
        if (!audio_output_running()) _exit(3);
        // 1.5 s of the sine (660 whole periods), queued over and over: 256 chunks, the whole queue.
        std::vector<s16> pcm(36000);
        for (u32 i = 0; i < pcm.size(); ++i) pcm[i] = (s16)std::lround(8000.0 * std::sin(2 * M_PI * 440.0 * i / 24000.0));
        AdxClient::put_pcm(0x40000, pcm);
        for (u32 batch = 0; batch < 2; ++batch) {
            std::vector<AdxEntry> chunks;
            for (u32 k = 128 * batch; k < 128 * batch + 128; ++k) chunks.push_back(AdxClient::chunk(ring, 0x40000 + 2000 * (k % 36), 2000));
            client.submit(chunks);
        }
        u64 sent_at = g_movie_frame.load();
        client.send(1, {AdxClient::command(3, voice, 1), AdxClient::command(4, voice, 24000), AdxClient::command(2, voice, 1)});
        // The pass under way may have mixed the voices before the play command.
        u64 playing_from = g_movie_frame.load() + AUDIO_MAX_FRAMES;
        u64 queued_to = sent_at + 256 * 1000 * 2;  // 1000 samples at 24 kHz a chunk
        s64 deadline = platform::monotonic_ns() + 60'000'000'000;
        for (;;) {
            u64 passed = g_movie_frame.load();
            u64 from = std::max<u64>({24000, playing_from, g_short_end.load()});
            if (passed >= from + k_window) {
                window = from;
                break;
            }
            if (from + k_window > queued_to || platform::monotonic_ns() > deadline) _exit(4);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    __atomic_store_n(&stop, 1u, __ATOMIC_RELEASE);
    clock.join();
    FILE* f = fopen((std::string(dump_path) + ".window").c_str(), "w");
    if (!f || fprintf(f, "%llu\n", (unsigned long long)window) < 0 || fclose(f) != 0) _exit(5);
    exit(0);  // the exit handler completes the header
}

}  // namespace

TEST(AudioScene, ThreeSourcesReachTheWavDumpThroughTheRealMixer) {
    std::string path = shared_dump_path("KVORAN_TEST_SCENE_DUMP");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(play_scene(path.c_str()), testing::ExitedWithCode(0), "");
    unsetenv("KVORAN_TEST_SCENE_DUMP");
    WavFile w = read_wav(path.c_str());
    unlink(path.c_str());
    unsigned long long start = 0;
    std::string window_path = path + ".window";
    FILE* f = fopen(window_path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fscanf(f, "%llu", &start), 1);
    fclose(f);
    unlink(window_path.c_str());
    ASSERT_GE(start, 24000u);
    ASSERT_GE(w.data_size, (start + k_window) * 4) << "the dump ends before the window";
    EXPECT_EQ(w.riff_size, w.data_size + 36);
    EXPECT_EQ(w.file_size, 44u + w.data_size);
    ASSERT_EQ(w.samples.size(), w.data_size / 2);

    const u32 n = k_window;
    f64 spu2_expected = 7.0 * 1024 / 32768 * 0.5 * 32767 / 32768;  // voice volume 0.5, full envelope
    f64 adx_expected = 8000.0 / 32768;
    EXPECT_NEAR(tone(w, 0, (u32)start, n, 1000), spu2_expected, spu2_expected * 0.05);
    EXPECT_NEAR(tone(w, 0, (u32)start, n, 440), adx_expected, adx_expected * 0.05);
    EXPECT_LT(tone(w, 0, (u32)start, n, 3000), 0.01);
    EXPECT_NEAR(tone(w, 1, (u32)start, n, 440), adx_expected, adx_expected * 0.05);
    EXPECT_NEAR(tone(w, 1, (u32)start, n, 3000), 0.2, 0.2 * 0.05);
    EXPECT_LT(tone(w, 1, (u32)start, n, 1000), 0.01);
}

// Sums beyond full scale reach the dump as exactly +-32767.
TEST(AudioScene, ClampedSamplesDumpAsFullScale) {
    std::string path = shared_dump_path("KVORAN_TEST_CLAMP_DUMP");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("KVORAN_AUDIO", "1", 1);
            setenv("KVORAN_AUDIO_DUMP", path.c_str(), 1);
            setenv("SDL_AUDIO_DRIVER", "dummy", 0);
            audio_set_movie_source([](f32* b, u32 frames) {
                for (u32 i = 0; i < frames; ++i) b[2 * i] += 5.0f, b[2 * i + 1] -= 5.0f;
            });
            audio_start();
            if (!audio_output_running()) _exit(3);
            // A tenth of a second of sound, however long a loaded machine takes to pass it.
            for (s64 deadline = platform::monotonic_ns() + 60'000'000'000; audio_dump_bytes() < 4800 * 4;) {
                if (platform::monotonic_ns() > deadline) _exit(4);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            exit(0);
        },
        testing::ExitedWithCode(0), "");
    unsetenv("KVORAN_TEST_CLAMP_DUMP");
    WavFile w = read_wav(path.c_str());
    unlink(path.c_str());
    ASSERT_GT(w.samples.size(), 0u);
    EXPECT_EQ(w.riff_size, w.data_size + 36);
    for (size_t i = 0; i < w.samples.size(); i += 2) {
        ASSERT_EQ(w.samples[i], 32767) << i;
        ASSERT_EQ(w.samples[i + 1], -32767) << i;
    }
}

namespace {

// A window's run ends by quitting SDL, which destroys the device's stream, and then by the quick
// exit, whose handler completes the WAV dump: it must do so without the stream SDL freed.
[[noreturn]] void dump_then_quit_sdl(const char* path) {
    if (!testing_support::poison_sdl_frees(SDL_SetMemoryFunctions)) _exit(2);
    setenv("KVORAN_AUDIO", "1", 1);
    setenv("KVORAN_AUDIO_DUMP", path, 1);
    setenv("SDL_AUDIO_DRIVER", "dummy", 0);
    audio_start();
    if (!audio_output_running()) _exit(3);
    for (s64 deadline = platform::monotonic_ns() + 60'000'000'000; audio_dump_bytes() < 4800 * 4;) {
        if (platform::monotonic_ns() > deadline) _exit(4);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    SDL_Quit();
    fprintf(stderr, "SDL has quit\n");
    platform::end_process(0, "the test's end");
}

}  // namespace

TEST(AudioScene, TheDumpIsCompletedAfterSdlHasQuitWithoutTheStreamItFreed) {
    std::string path = shared_dump_path("KVORAN_TEST_QUIT_DUMP");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(dump_then_quit_sdl(path.c_str()), testing::ExitedWithCode(0), "SDL has quit\n");
    unsetenv("KVORAN_TEST_QUIT_DUMP");
    WavFile w = read_wav(path.c_str());
    unlink(path.c_str());
    EXPECT_GE(w.data_size, 4800u * 4);
    EXPECT_EQ(w.riff_size, w.data_size + 36);
    EXPECT_EQ(w.file_size, 44u + w.data_size);
}

namespace {

// Frames of the ring's submitted samples not yet taken by a mix (mono, one sample a frame).
u32 pending_frames(u32 remote_id) {
    std::lock_guard<std::mutex> lock(g_audio_mutex);
    SjxRing* ring = adx_find_ring(remote_id);
    u32 bytes = 0;
    for (u32 k = 0; ring && k < ring->pending_count; ++k) bytes += ring->pending[(ring->pending_head + k) % SJX_QUEUE].length;
    return bytes / 2;
}

// A one-second mono stream at 48 kHz, played on the blanks' clock: its frames are taken as the
// blanks taken reach them, with the device or without one, and however long the host waits
// between blanks, none beyond them.
void play_on_the_blanks_clock(const char* audio) {
    setenv("KVORAN_AUDIO", audio, 1);
    unsetenv("KVORAN_AUDIO_DUMP");
    setenv("SDL_AUDIO_DRIVER", "dummy", 0);
    ee_kernel_reset();
    set_console_clock(CLOCK_BLANKS);
    constexpr u32 BLANK = 960, FRAMES = 48000;  // frames of a 50 Hz blank, of the stream
    AdxClient client;
    client.register_buffer(0, 16 + 16 * 128 + 4);
    client.register_buffer(1, 2144);
    const u32 ring = client.call(1024, 0, 0x51, 0, 0x7A6);
    const u32 voice = client.call(1032, 0, 0, 0x51, 0x51);  // opens the output and starts the mixer
    if (strcmp(audio, "0") != 0 && !audio_output_running()) _exit(3);
    AdxClient::put_pcm(0x40000, std::vector<s16>(FRAMES, 1000));
    std::vector<AdxEntry> chunks;
    for (u32 k = 0; k < 96; ++k) chunks.push_back(AdxClient::chunk(ring, 0x40000 + 1000 * k, 1000));
    client.submit(chunks);
    client.send(1, {AdxClient::command(3, voice, 1), AdxClient::command(4, voice, 48000), AdxClient::command(2, voice, 1)});
    platform::sleep_ns(200000000);  // ten blanks of the host's time, none delivered
    if (FRAMES - pending_frames(0x51) > BLANK + 1) _exit(4);
    // Ten blanks taken: the mixer is at rest at each before the next comes, so ten blanks' worth
    // is taken, and no more however long the host then waits.
    for (int i = 0; i < 10; ++i) kernel_wait();
    const u32 taken = FRAMES - pending_frames(0x51);
    if (taken < 10 * BLANK || taken > 10 * BLANK + 1) _exit(5);
    platform::sleep_ns(200000000);
    if (FRAMES - pending_frames(0x51) != taken) _exit(6);
    exit(0);
}

}  // namespace

TEST(AudioScene, OnTheBlanksClockAStreamIsConsumedByTheBlanksTakenWithOrWithoutADevice) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* audio : {"0", "1"}) {
        SCOPED_TRACE(std::string("KVORAN_AUDIO=") + audio);
        EXPECT_EXIT(play_on_the_blanks_clock(audio), testing::ExitedWithCode(0), "");
    }
}
