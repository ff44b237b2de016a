// The "iop-clock" loop: wall-clock pacing without a reader, ring pacing with one, the ring's
// under-run accounting and the raw SPU2 dump.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "audio_test_util.h"
#include "platform/platform.h"

using namespace audio_test;

namespace {

// A running clock loop that ends when the object goes.
class ClockLoop {
public:
    ClockLoop() : thread_([this] { spu2_clock_run(&stop_); }) {}
    ~ClockLoop() { stop(); }
    void stop() {
        __atomic_store_n(&stop_, 1u, __ATOMIC_RELEASE);
        if (thread_.joinable()) thread_.join();
    }

private:
    u32 stop_ = 0;
    std::thread thread_;
};

// Waits up to two seconds for a condition.
template <class F>
bool wait_for(F condition) {
    for (int i = 0; i < 2000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

u64 waiting() {
    Spu2ClockStats s = spu2_clock_stats();
    return s.ring_end - s.ring_start;
}

// Both cores play a constant from the block-transfer input at full volume: 1000 / 32768.
void constant_source() {
    u8* ram = iop_ram();
    for (u32 i = 0; i < 4096; i += 2) {
        ram[0x10000 + i] = 1000 & 0xFF;
        ram[0x10000 + i + 1] = 1000 >> 8;
    }
    for (u32 reg : {9u, 10u, 15u, 16u}) spu2_set_param(sd_id(reg, 0), 0x8000);
    for (u32 reg : {9u, 10u}) spu2_set_param(sd_id(reg, 1), 0x8000);
    spu2_block_trans(0, 0x10, 0x10000, 4096);
}

class Spu2Clock : public ::testing::Test {
protected:
    void SetUp() override {
        reset_spu2();
        spu2_clock_reset_for_test();
        unsetenv("KVORAN_SPU_DUMP");
    }
    void TearDown() override { spu2_clock_reset_for_test(); }
};

}  // namespace

// Without a reader the loop renders 48,000 frames per wall-clock second: 750 blocks, so the
// IOP clock (0xC000 per block) advances 36,864,000 cycles a second.
TEST_F(Spu2Clock, WithoutAReaderItRendersAtWallClockPace) {
    s64 t0 = platform::monotonic_ns();
    ClockLoop loop;
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    s64 t_stop = platform::monotonic_ns();
    loop.stop();
    s64 t_end = platform::monotonic_ns();
    Spu2ClockStats s = spu2_clock_stats();
    f64 low = (f64)(t_stop - t0) / 1e9 * 48000.0 - 2400.0;  // 50 ms of scheduling slack
    f64 high = (f64)(t_end - t0) / 1e9 * 48000.0 + 64.0;
    EXPECT_GE((f64)s.rendered, low);
    EXPECT_LE((f64)s.rendered, high);
    EXPECT_EQ(s.rendered % 64, 0u);
    EXPECT_EQ(s.ring_in_use, 0u);
    EXPECT_EQ(s.ring_start, s.ring_end);  // blocks are dropped: nobody reads
}

TEST_F(Spu2Clock, TheFirstTakeSwitchesToRingPacing) {
    constant_source();
    std::vector<f32> buffer(2 * 4096, 0.0f);
    spu2_take_output(buffer.data(), 4096);  // adds nothing, starts the ring
    for (f32 x : buffer) ASSERT_EQ(x, 0.0f);
    EXPECT_EQ(spu2_clock_stats().ring_in_use, 1u);
    EXPECT_EQ(spu2_clock_stats().missing_frames, 0u);

    ClockLoop loop;
    ASSERT_TRUE(wait_for([] { return waiting() >= 1536; }));
    // It keeps 1536 to 1599 frames ahead and renders no further while nobody reads.
    u64 rendered = spu2_clock_stats().rendered;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(spu2_clock_stats().rendered, rendered);
    EXPECT_GE(waiting(), 1536u);
    EXPECT_LE(waiting(), 1599u);

    // Reading frees room: it tops the ring up again.
    spu2_take_output(buffer.data(), 512);
    EXPECT_FLOAT_EQ(buffer[0], 1000.0f / 32768.0f);
    EXPECT_FLOAT_EQ(buffer[2 * 511 + 1], 1000.0f / 32768.0f);
    EXPECT_EQ(buffer[2 * 512], 0.0f);
    ASSERT_TRUE(wait_for([] { return waiting() >= 1536; }));
    EXPECT_GT(spu2_clock_stats().rendered, rendered);
}

TEST_F(Spu2Clock, AShortRingIsCountedAsMissingFrames) {
    constant_source();
    std::vector<f32> buffer(2 * 4096, 0.25f);
    spu2_take_output(buffer.data(), 4096);
    {
        ClockLoop loop;
        ASSERT_TRUE(wait_for([] { return waiting() >= 1536; }));
    }
    u64 held = waiting();
    spu2_take_output(buffer.data(), 4096);
    Spu2ClockStats s = spu2_clock_stats();
    EXPECT_EQ(s.missing_frames, 4096 - held);
    EXPECT_EQ(s.ring_start, s.ring_end);
    EXPECT_EQ(s.take_calls, 2u);
    // The frames found are added; the rest of the buffer keeps what it held.
    EXPECT_FLOAT_EQ(buffer[2 * (held - 1)], 0.25f + 1000.0f / 32768.0f);
    EXPECT_EQ(buffer[2 * held], 0.25f);
    EXPECT_EQ(buffer[2 * 4095 + 1], 0.25f);

    // At -v the shortfall is told every 2000 calls.
    g_verbosity = 2;
    testing::internal::CaptureStderr();
    for (int i = 2; i < 2000; ++i) spu2_take_output(buffer.data(), 1);
    std::string log = testing::internal::GetCapturedStderr();
    g_verbosity = 0;
    std::string expected = "sound: " + std::to_string(4096 - held + 1998) + " frames missing so far";
    EXPECT_NE(log.find(expected), std::string::npos) << log;
}

TEST_F(Spu2Clock, RawDumpHoldsEveryRenderedFrame) {
    constant_source();
    std::string name = ::testing::TempDir() + "spu-dump-XXXXXX";
    char* path = name.data();
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("KVORAN_SPU_DUMP", path, 1);
    {
        ClockLoop loop;
        ASSERT_TRUE(wait_for([] { return spu2_clock_stats().rendered >= 4800; }));
    }
    EXPECT_EQ(spu2_dump_open(), 1);
    u64 rendered = spu2_clock_stats().rendered;
    spu2_clock_reset_for_test();  // closes the dump
    FILE* f = fopen(path, "rb");
    ASSERT_NE(f, nullptr);
    std::vector<s16> pcm(rendered * 2 + 16);
    size_t n = fread(pcm.data(), 2, pcm.size(), f);
    fclose(f);
    unlink(path);
    EXPECT_EQ(n, rendered * 2);
    // 1000 / 32768 * 32767, truncated.
    EXPECT_EQ(pcm[0], 999);
    EXPECT_EQ(pcm[1], 999);
    EXPECT_EQ(pcm[n - 1], 999);
}

TEST_F(Spu2Clock, AnUnwritableDumpIsSkipped) {
    // A folder that cannot exist: a path through a plain file.
    std::string file = ::testing::TempDir() + "plain-file";
    fclose(fopen(file.c_str(), "w"));
    setenv("KVORAN_SPU_DUMP", (file + "/spu.raw").c_str(), 1);
    ClockLoop loop;
    ASSERT_TRUE(wait_for([] { return spu2_clock_stats().rendered >= 1024; }));
    EXPECT_EQ(spu2_dump_open(), 0);
}
