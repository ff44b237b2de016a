#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>
#include <thread>
#include <vector>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
}

#include "audio/audio_internal.h"
#include "devices/devices.h"
#include "devices/disc.h"
#include "devices/movie.h"
#include "devices/movie_input.h"
#include "platform/platform.h"
#include "runtime/interrupts.h"
#include "runtime/release.h"
#include "tests/fixtures/iso_builder.h"
#include "tests/support/guest_harness.h"
#include "tests/support/temp_files.h"

namespace {

using testing_support::remove_temp_files;
using testing_support::temp_prefix;

using Clock = std::chrono::steady_clock;

constexpr u32 TASK = 0x00200000, NAMES = 0x00300000, NAME_TEXT = 0x00300100;
constexpr u32 RING_SAMPLES = 384000;

std::vector<u8> fixture(const char* name) {
    std::ifstream in(std::string(KVORAN_MOVIE_FIXTURES) + "/" + name, std::ios::binary);
    return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

bool wait_for(const std::function<bool()>& done, double seconds, const std::function<void()>& each = {}) {
    auto start = Clock::now();
    while (!done()) {
        if (ms_since(start) > seconds * 1000) return false;
        if (each) each();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The movie clock, moved by the tests that pace a playback by hand.
std::atomic<s64> g_movie_now_ns;
s64 movie_test_now() { return g_movie_now_ns.load(); }
constexpr s64 MS = 1000000;
// The movie clock goes on by 2 ms at every look of a test: however slowly the machine runs, the
// playback and the looks keep step.
void advance_the_movie_clock() { g_movie_now_ns += 2 * MS; }

// Runs `action` with the movie clock standing still, so that a playback can only end by being
// stopped, never by playing out. Should it not end, pacing is switched off after a minute, the
// playback runs to its end, and the answer is false instead of a test that never ends.
bool ends_with_the_clock_still(const std::function<void()>& action) {
    std::atomic<bool> done{false}, let_go{false};
    std::thread watchdog([&] {
        for (auto start = Clock::now(); !done.load() && ms_since(start) < 60000;)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!done.load()) {
            let_go = true;
            movie_set_paced(0);
        }
    });
    action();
    done = true;
    watchdog.join();
    return !let_go.load();
}

u32 g_task_ends;
u16 g_pad_bits;
u64 g_pad_a0, g_pad_a1;
void fake_task_end(GuestContext*, u32) { ++g_task_ends; }
void fake_field28(GuestContext* ctx, u32) { ctx->gpr[V0].lo = (u64)(s64)(s32)0x80400000u; }
void fake_pad_pressed(GuestContext* ctx, u32) {
    g_pad_a0 = ctx->gpr[A0].lo;
    g_pad_a1 = ctx->gpr[A1].lo;
    ctx->gpr[V0].lo = g_pad_bits;
}

class MovieTest : public ::testing::Test {
protected:
    testing_support::GuestHarness h;
    std::string log;
    bool capturing = false;

    void SetUp() override {
        if (fixture("av.mpg").empty()) GTEST_SKIP() << "no movie streams (ffmpeg missing at build time)";
        g_release_addresses = g_release_address_rows[0];
        g_release_addresses.movie_name_table = NAMES;
        h.add(g_release_addresses.task_end_fn, fake_task_end, "task_end");
        h.add(g_release_addresses.system_field28_fn, fake_field28, "field28");
        h.add(g_release_addresses.pad_pressed_fn, fake_pad_pressed, "pad_pressed");
        g_task_ends = 0;
        g_pad_bits = 0;
        movie_set_paced(1);
        g_movie_now_ns = 1000 * MS;
        g_movie_clock = movie_test_now;
        // The output stream a playback opens would drain the ring at its own pace: the tests
        // read the ring themselves.
        audio_set_movie_source([](f32*, u32) {});
        ::testing::internal::CaptureStderr();
        capturing = true;
    }
    void TearDown() override {
        movie_set_paced(0);  // a playback still running ends, stopped or not
        movie_stop();
        g_movie_clock = console_time_ns;
        movie_set_paced(1);
        devices_connect();  // the movie's own sound again, as start-up wires it
        cdvd_close_image();
        remove_temp_files();
        if (capturing) ::testing::internal::GetCapturedStderr();
    }
    std::string take_log() {
        log += ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
        return log;
    }

    // An image holding the movies under MOVIE/, and movie 0 of the name table naming `name`.
    void disc(const std::vector<fixtures::IsoFile>& files, const char* name = "MOVIE/AV.MPG") {
        std::string path = temp_prefix() + "movie.iso";
        ASSERT_TRUE(fixtures::write_file(path, fixtures::build_iso(files)));
        ASSERT_EQ(cdvd_open_image(path.c_str()), 0);
        memcpy(g_ram + NAME_TEXT, name, strlen(name) + 1);
        u32 address = NAME_TEXT;
        memcpy(g_ram + NAMES, &address, 4);
        memset(g_ram + TASK, 0, 76);
    }
    u16 step() { return (u16)(g_ram[TASK] | g_ram[TASK + 1] << 8); }
    void hook() {
        h.ctx.gpr[A0].lo = TASK;
        movie_play_hook(&h.ctx);
    }
    u32 serial_now() {
        static std::vector<u8> picture(1 << 22);
        s32 w = 0, ht = 0;
        u32 serial = 0;
        return movie_frame_get(picture.data(), 1 << 20, &w, &ht, &serial) ? serial : 0;
    }
};

TEST_F(MovieTest, InputReadsAndSeeksInsideTheFile) {
    std::vector<u8> data(100000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = (u8)(i * 7 + i / 4096);
    disc({{"MOVIE/DATA.BIN", data}});
    MovieInput* in = new MovieInput{};
    ASSERT_EQ(cdvd_find_file("MOVIE/DATA.BIN", &in->lsn, &in->size), 1);
    std::vector<u8> got;
    u8 buffer[3000];
    for (int n; (n = movie_avio_read(in, buffer, sizeof buffer)) > 0;) got.insert(got.end(), buffer, buffer + n);
    EXPECT_EQ(got, data);  // across the chunk at 65536 and the short last chunk
    EXPECT_EQ(movie_avio_read(in, buffer, sizeof buffer), AVERROR_EOF);
    EXPECT_EQ(movie_avio_read(in, buffer, 0), AVERROR_EOF);

    struct Seek {
        s64 offset;
        int whence;
        s64 answer;
        u64 position;  // afterwards
    } seeks[] = {
        {65530, SEEK_SET, 65530, 65530},   {10, SEEK_CUR, 65540, 65540},     {-40, SEEK_CUR, 65500, 65500},
        {0, SEEK_END, 100000, 100000},     {1, SEEK_END, -1, 100000},        {-1, SEEK_SET, -1, 100000},
        {5, 3, -1, 100000},                {7, SEEK_SET | AVSEEK_FORCE, 7, 7}, {0, AVSEEK_SIZE, 100000, 7},
        {-100000, SEEK_END, 0, 0},
    };
    for (const Seek& s : seeks) {
        EXPECT_EQ(movie_avio_seek(in, s.offset, s.whence), s.answer) << s.offset << " " << s.whence;
        EXPECT_EQ(in->position, s.position) << s.offset << " " << s.whence;
    }
    movie_avio_seek(in, 65530, SEEK_SET);
    ASSERT_EQ(movie_avio_read(in, buffer, 12), 12);
    EXPECT_EQ(memcmp(buffer, &data[65530], 12), 0);
    movie_avio_seek(in, 0, SEEK_END);
    EXPECT_EQ(movie_avio_read(in, buffer, 10), AVERROR_EOF);

    // A disc that cannot be read is an I/O error; what was already served still arrives.
    movie_avio_seek(in, 65536 - 100, SEEK_SET);
    ASSERT_EQ(movie_avio_read(in, buffer, 1), 1);
    cdvd_close_image();
    EXPECT_EQ(movie_avio_read(in, buffer, 1000), 99);
    EXPECT_EQ(movie_avio_read(in, buffer, 1000), AVERROR(EIO));
    delete in;
}

TEST_F(MovieTest, PlaysPicturesAndSoundToTheEnd) {
    disc({{"MOVIE/AV.MPG", fixture("av.mpg")}});
    hook();
    EXPECT_EQ(step(), 1);
    EXPECT_TRUE(movie_active());
    EXPECT_EQ(serial_now(), 0u);  // no picture yet at the start

    std::vector<u8> picture(1 << 22, 0);
    s32 w = 0, ht = 0;
    u32 serial = 0, pictures = 0, last = 0;
    bool increasing = true, sound = false;
    std::vector<f32> mix(2 * 1024);
    u32 most_fill = 0;
    s64 start = g_movie_now_ns;
    bool ended = wait_for([&] { return step() == 2; }, 60, [&] {
        advance_the_movie_clock();
        hook();
        if (movie_frame_get(picture.data(), 1 << 20, &w, &ht, &serial) && serial != last) {
            increasing &= serial > last;
            last = serial;
            ++pictures;
        }
        u32 fill = movie_audio_fill();
        most_fill = fill > most_fill ? fill : most_fill;
        // The mixer's callback: the movie's samples add to what the buffer holds.
        std::fill(mix.begin(), mix.end(), 0.25f);
        movie_audio_mix(mix.data(), 1024);
        for (f32 v : mix) sound |= std::fabs(v - 0.25f) > 0.01f;
    });
    ASSERT_TRUE(ended);
    EXPECT_GE(g_movie_now_ns - start, 1000 * MS);  // paced: the last picture is due at 0.96 s and stands 0.04 s
    EXPECT_TRUE(increasing);
    EXPECT_GE(pictures, 10u);
    EXPECT_GE(last, 24u);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(ht, 112);
    EXPECT_EQ(picture[3], 255);  // opaque RGBA
    EXPECT_GT(most_fill, 0u);
    EXPECT_TRUE(sound);
    EXPECT_EQ(g_pad_a0, 0x80400000u);  // the pad block, zero-extended
    EXPECT_EQ(g_pad_a1, ~0ull);        // both ports

    memset(g_ram + TASK + 68, 0xEE, 4);
    hook();
    EXPECT_EQ(g_task_ends, 1u);
    EXPECT_EQ(g_ram[TASK + 68], 0);
    EXPECT_EQ(g_ram[TASK + 72], 0);  // not skipped
    EXPECT_FALSE(movie_active());
    EXPECT_EQ(serial_now(), 0u);
    std::string text = take_log();
    EXPECT_NE(text.find("playing MOVIE/AV.MPG\n"), std::string::npos) << text;
    EXPECT_NE(text.find("160x112 mpeg2video, with sound\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ended at 1.0 s\n"), std::string::npos) << text;
}

TEST_F(MovieTest, StartSkipsAndTheThreadEndsAtOnce) {
    disc({{"MOVIE/VIDEO.MPG", fixture("video.mpg")}}, "MOVIE/VIDEO.MPG");
    hook();
    ASSERT_TRUE(wait_for([&] { return serial_now() >= 3; }, 60, advance_the_movie_clock));
    EXPECT_EQ(movie_audio_fill(), 0u);
    hook();
    EXPECT_EQ(step(), 1);
    g_pad_bits = 0x0008;
    // START stops the thread: the step returns while the movie's time stands still.
    EXPECT_TRUE(ends_with_the_clock_still([&] { hook(); }));
    EXPECT_EQ(g_ram[TASK + 72], 1);
    EXPECT_EQ(step(), 2);
    EXPECT_FALSE(movie_active());
    EXPECT_EQ(serial_now(), 0u);  // the last picture is not shown after a stop
    EXPECT_EQ(g_task_ends, 0u);
    hook();
    EXPECT_EQ(g_task_ends, 1u);
    std::string text = take_log();
    EXPECT_NE(text.find("160x112 mpeg2video\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("ended at"), std::string::npos) << text;
}

// The Japanese movie task is 72 bytes: a skip ends the movie without writing past the task.
TEST_F(MovieTest, TheJapaneseTaskIsSkippedWithoutAByteAfterIt) {
    memset(g_ram + TASK, 0, 80);
    g_ram[TASK] = 1;  // playing, with no movie running
    g_pad_bits = 0x0008;
    g_release_index = 1;
    hook();
    g_release_index = 0;
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(g_ram[TASK + 72], 0);
    hook();
    EXPECT_EQ(g_task_ends, 1u);
}

// A stop is seen while the thread waits for a picture's time, not at the movie's end (how soon
// is measured by the movie benchmark).
TEST_F(MovieTest, StopEndsAPlaybackWithoutPlayingItOut) {
    disc({{"MOVIE/LONG.MPG", fixture("long.mpg")}});
    u32 lsn, size;
    ASSERT_EQ(cdvd_find_file("MOVIE/LONG.MPG", &lsn, &size), 1);
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(movie_start(lsn, size), 0);
        ASSERT_TRUE(wait_for([&] { return serial_now() >= 2; }, 60, advance_the_movie_clock));
        EXPECT_TRUE(ends_with_the_clock_still([] { movie_stop(); })) << round;
        EXPECT_FALSE(movie_active());
        EXPECT_EQ(movie_audio_fill(), 0u);
    }
}

TEST_F(MovieTest, FullRingDropsSoundWhilePicturesGoOn) {
    // Unpaced, six seconds of sound arrive at once: the ring keeps its four.
    movie_set_paced(0);
    disc({{"MOVIE/LONG.MPG", fixture("long.mpg")}}, "MOVIE/LONG.MPG");
    hook();
    ASSERT_TRUE(wait_for([] { return movie_finished() != 0; }, 60));
    EXPECT_EQ(movie_audio_fill(), RING_SAMPLES);
    EXPECT_GE(serial_now(), 140u);
    // A picture larger than the caller's room is not copied, but there is one.
    std::vector<u8> small(64, 0xEE);
    s32 w = -1, ht = -1;
    u32 serial = 0;
    EXPECT_EQ(movie_frame_get(small.data(), 16, &w, &ht, &serial), 1);
    EXPECT_EQ(serial, 0u);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(small[0], 0xEE);
    hook();
    EXPECT_EQ(step(), 2);
    hook();
    EXPECT_EQ(g_task_ends, 1u);
    EXPECT_EQ(movie_audio_fill(), 0u);
}

TEST_F(MovieTest, SoundAloneIsNotPlayed) {
    disc({{"MOVIE/SOUND.MPG", fixture("sound.mpg")}}, "MOVIE/SOUND.MPG");
    hook();
    ASSERT_TRUE(wait_for([] { return movie_finished() != 0; }, 60));
    EXPECT_EQ(serial_now(), 0u);
    EXPECT_EQ(movie_audio_fill(), 0u);
    hook();
    EXPECT_EQ(step(), 2);
    hook();
    EXPECT_EQ(g_task_ends, 1u);
    std::string text = take_log();
    EXPECT_EQ(text.find("ended at"), std::string::npos) << text;
    EXPECT_EQ(text.find("mpeg2video"), std::string::npos) << text;
}

TEST_F(MovieTest, BrokenMoviesEndWithALogLine) {
    movie_set_paced(0);
    std::vector<u8> av = fixture("av.mpg");
    std::vector<u8> cut(av.begin(), av.begin() + (long)(av.size() * 6 / 10 + 777));
    std::vector<u8> text_file = fixtures::bytes(std::string(30000, 'z'));
    struct Case {
        const char* name;
        std::vector<u8> data;
        const char* line;
        bool pictures;
    } cases[] = {
        {"MOVIE/CUT.MPG", cut, "ended at", true},
        {"MOVIE/ZERO.MPG", std::vector<u8>(20000, 0), "not a video FFmpeg can read", false},
        {"MOVIE/TEXT.MPG", text_file, "not a video FFmpeg can read", false},
        {"MOVIE/EMPTY.MPG", {}, "not a video FFmpeg can read", false},
    };
    for (const Case& c : cases) {
        disc({{c.name, c.data}}, c.name);
        log.clear();
        take_log();
        hook();
        ASSERT_TRUE(wait_for([] { return movie_finished() != 0; }, 60)) << c.name;
        EXPECT_EQ(serial_now() > 0, c.pictures) << c.name;
        hook();
        hook();
        std::string text = take_log();
        EXPECT_NE(text.find(c.line), std::string::npos) << c.name << "\n" << text;
        cdvd_close_image();
    }

    // The disc image itself ends inside the movie, after its first chunk: a read error ends
    // it like its end.
    std::string path = temp_prefix() + "movie_cut.iso";
    std::vector<u8> image = fixtures::build_iso({{"MOVIE/LONG.MPG", fixture("long.mpg")}});
    ASSERT_TRUE(fixtures::write_file(path, image));
    ASSERT_EQ(cdvd_open_image(path.c_str()), 0);
    u32 lsn, size;
    ASSERT_EQ(cdvd_find_file("MOVIE/LONG.MPG", &lsn, &size), 1);
    ASSERT_GT(size, 41u * 2048);
    cdvd_close_image();
    image.resize((size_t)(lsn + 40) * 2048);
    ASSERT_TRUE(fixtures::write_file(path, image));
    ASSERT_EQ(cdvd_open_image(path.c_str()), 0);
    log.clear();
    take_log();
    ASSERT_EQ(movie_start(lsn, size), 0);
    ASSERT_TRUE(wait_for([] { return movie_finished() != 0; }, 60));
    EXPECT_GT(serial_now(), 0u);
    movie_stop();
    std::string text = take_log();
    EXPECT_NE(text.find("ended at"), std::string::npos) << text;
}

TEST_F(MovieTest, NameTableEntries) {
    disc({{"MOVIE/AV.MPG", fixture("av.mpg")}}, "MOVIE/NOPE.MPG");
    hook();
    EXPECT_EQ(step(), 1);
    EXPECT_FALSE(movie_active());
    hook();
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(g_task_ends, 0u);
    hook();
    EXPECT_EQ(g_task_ends, 1u);
    std::string text = take_log();
    EXPECT_NE(text.find("\\MOVIE/NOPE.MPG;1 not on the disc\n"), std::string::npos) << text;

    // No name: the task ends at once, without a word.
    memset(g_ram + TASK, 0, 76);
    g_ram[TASK + 64] = 1;  // entry 1 of the table is 0
    memset(g_ram + NAMES + 4, 0, 4);
    log.clear();
    take_log();
    hook();
    EXPECT_EQ(g_task_ends, 2u);
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(take_log(), "");
    // Steps other than 0, 1 and 2 do nothing.
    g_ram[TASK] = 3;
    hook();
    EXPECT_EQ(g_task_ends, 2u);
}

}  // namespace
