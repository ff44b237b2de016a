// The "iop-clock" loop: wall-clock pacing without a reader, ring pacing with one, the ring's
// under-run accounting and the raw SPU2 dump.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "audio_test_util.h"
#include "iop/iop_threads.h"
#include "platform/platform.h"

using namespace audio_test;

namespace {

// A running clock loop that ends when the object goes; without a clock it paces by the host's.
class ClockLoop {
public:
    explicit ClockLoop(s64 (*now_ns)() = nullptr) : thread_([this, now_ns] { spu2_clock_run(&stop_, now_ns); }) {}
    ~ClockLoop() { stop(); }
    void stop() {
        __atomic_store_n(&stop_, 1u, __ATOMIC_RELEASE);
        if (thread_.joinable()) thread_.join();
    }

private:
    u32 stop_ = 0;
    std::thread thread_;
};

// Waits for a condition, up to two minutes of the host's time: long enough for a heavily loaded
// machine, where the loop renders its blocks slowly.
template <class F>
bool wait_for(F condition) {
    s64 deadline = platform::monotonic_ns() + 120'000'000'000;
    while (!condition()) {
        if (platform::monotonic_ns() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A clock that moves only when the test moves it.
std::atomic<s64> g_now_ns;
s64 test_now() { return g_now_ns.load(); }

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

// Without a reader the loop renders 48,000 frames per second of its clock, in 64-frame blocks:
// 750 blocks a second, so the IOP clock (0xC000 per block) advances 36,864,000 cycles a second.
// On a clock set by hand the count is exact: it catches up on all the time that passed, however
// late the thread runs, and never renders more than the block that holds the frame now due.
TEST_F(Spu2Clock, WithoutAReaderItRendersAtItsClocksPace) {
    g_now_ns = 5'000'000'000;
    u64 iop0 = iop_clock();
    ClockLoop loop(test_now);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(spu2_clock_stats().rendered, 0u);  // nothing is due at the start

    struct Step {
        s64 advance_ns;
        u64 rendered;
    } steps[] = {
        {600'000'000, 28800},     // 0.6 s: 450 blocks
        {1'000'001, 28864},       // 48 more frames due: one more block, 16 frames ahead
        {2'000'000'000, 124864},  // a long gap is made up in full
    };
    for (const Step& step : steps) {
        g_now_ns += step.advance_ns;
        u64 want = step.rendered;
        // The loop may be between publishing a block and dropping it: wait for both.
        ASSERT_TRUE(wait_for([want] {
            Spu2ClockStats s = spu2_clock_stats();
            return s.rendered >= want && s.ring_start == s.ring_end;
        })) << spu2_clock_stats().rendered;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Spu2ClockStats s = spu2_clock_stats();
        EXPECT_EQ(s.rendered, want);  // and no block ahead of the clock
        EXPECT_EQ(s.ring_in_use, 0u);
        EXPECT_EQ(s.ring_start, s.ring_end);  // blocks are dropped: nobody reads
    }
    loop.stop();
    EXPECT_EQ(iop_clock() - iop0, 124864u / 64 * 0xC000);
}

TEST_F(Spu2Clock, TheFirstTakeSwitchesToRingPacing) {
    constant_source();
    std::vector<f32> buffer(2 * 4096, 0.0f);
    spu2_take_output(buffer.data(), 4096);  // adds nothing, starts the ring
    for (f32 x : buffer) ASSERT_EQ(x, 0.0f);
    EXPECT_EQ(spu2_clock_stats().ring_in_use, 1u);
    EXPECT_EQ(spu2_clock_stats().missing_frames, 0u);

    ClockLoop loop;
    // The loop publishes a block in the ring before it counts it: both, so that the count read
    // here is not one block short.
    ASSERT_TRUE(wait_for([] {
        Spu2ClockStats s = spu2_clock_stats();
        return s.ring_end - s.ring_start >= 1536 && s.rendered == s.ring_end;
    }));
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
