// The "gs" thread: transfers queued in order, busy until completed, pictures closed behind the
// transfers that drew them, a GS recording's pictures with the display registers of their flips,
// and a full queue holding the guest back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "gs/dmac.h"
#include "gs/gsrec.h"
#include "runtime/interrupts.h"
#include "tests/fixtures/gsrec_builder.h"
#include "tests/gs/gs_test_support.h"

namespace {

using fixtures::GifPacket;

constexpr u32 GIF = 0x1000A000, VIF1 = 0x10009000, GIF_STAT = 0x10003020, D_STAT = 0x1000E010;

// Waits for the thread's work by the host's clock, up to two minutes: five thousand 1 ms naps
// were five seconds on an idle machine and could be too few where the thread hardly runs.
template <class F>
bool wait_for(F done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class GsThreadTest : public gs_test::GsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(wait_for([] { return dma_pending() == 0; }));
        GsTest::SetUp();
    }
    // Two sprites with different ALPHA: two draws when it runs.
    static void start_gif_draws() {
        static GifPacket p;
        p.q.clear();
        p.ad_packet({{GS_FRAME_1, fixtures::gs_frame(0, 10)},
                     {GS_PRIM, fixtures::gs_prim(6)},
                     {GS_XYZ2, 0},
                     {GS_XYZ2, fixtures::gs_xyz(16, 16, 0)},
                     {GS_ALPHA_1, 1},
                     {GS_XYZ2, 0},
                     {GS_XYZ2, fixtures::gs_xyz(16, 16, 0)}});
        memcpy(g_ram + 0x10000, p.data(), p.qwords() * 16);
        dmac_write(GIF + 0x10, 0x10000);
        dmac_write(GIF + 0x20, p.qwords());
        dmac_write(GIF + 0x00, 0x100);
    }
};

TEST_F(GsThreadTest, AStartedTransferReadsBusyUntilTheThreadCompletesIt) {
    frame_lock();  // the thread stops at its first draw
    start_gif_draws();
    EXPECT_EQ(dma_pending(), 1);
    EXPECT_EQ(mmio_read(nullptr, GIF_STAT, 4), 0x1F000E00u);
    EXPECT_NE(dmac_read(GIF) & 0x100, 0u);
    frame_unlock();
    ASSERT_TRUE(wait_for([] { return dma_pending() == 0; }));
    EXPECT_EQ(dmac_read(GIF) & 0x100, 0u);
    EXPECT_NE(dmac_read(0x1000E010) & 4, 0u);
    EXPECT_EQ(mmio_read(nullptr, GIF_STAT, 4), 0u);
}

TEST_F(GsThreadTest, AFlipClosesThePictureOnlyAfterTheTransfersBeforeIt) {
    u32 serial = gs_frames_closed();
    frame_lock();
    start_gif_draws();
    dmac_write(VIF1 + 0x20, 0);
    dmac_write(VIF1 + 0x00, 0x100);
    gs_flip();
    EXPECT_EQ(gs_frames_closed(), serial);
    frame_unlock();
    ASSERT_TRUE(wait_for([&] { return gs_frames_closed() == serial + 1; }));
    EXPECT_EQ(dma_pending(), 0);
    FrameRecord* f = frame_queue_pop();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->draw_count, 2u);
    frame_record_free(f);
}

// A GS recording's picture record holds the display registers as the guest's flip left them,
// though the thread reaches the picture's end only after the guest has written the next one's.
TEST_F(GsThreadTest, APictureRecordHoldsTheDisplayRegistersOfItsFlip) {
    const std::string path = ::testing::TempDir() + "flip_registers.gsrec";
    setenv("KVORAN_GSREC", path.c_str(), 1);
    setenv("KVORAN_GSREC_FROM", "0", 1);
    setenv("KVORAN_GSREC_FRAMES", "2", 1);
    gsrec_reset();
    testing::internal::CaptureStderr();
    gs_flip();  // starts the recording
    frame_lock();  // the thread stops at the first draw, before both pictures' ends
    start_gif_draws();
    const u64 pmode[2] = {0x66, 0x67}, dispfb1[2] = {0x1400, 0x1600};
    for (int i = 0; i < 2; ++i) {
        gs_priv_write(0x12000000, pmode[i]);
        gs_priv_write(0x12000070, dispfb1[i]);
        gs_flip();
    }
    frame_unlock();
    ASSERT_TRUE(wait_for([] { return dma_pending() == 0 && gs_pictures_behind() == 0; }));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("recording done"), std::string::npos) << log;
    std::ifstream in(path, std::ios::binary);
    const std::vector<u8> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const fixtures::GsrecFileRecords walked = fixtures::gsrec_file_records(file);
    EXPECT_TRUE(walked.whole);
    std::vector<const fixtures::GsrecFileRecord*> pictures;
    for (const fixtures::GsrecFileRecord& r : walked.records)
        if (r.type == GSREC_PICTURE) pictures.push_back(&r);
    ASSERT_EQ(pictures.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        u64 registers[5];
        memcpy(registers, &file[pictures[i]->at], sizeof registers);
        EXPECT_EQ(registers[0], pmode[i]) << "picture " << i;
        EXPECT_EQ(registers[1], dispfb1[i]) << "picture " << i;
    }
    unsetenv("KVORAN_GSREC");
    unsetenv("KVORAN_GSREC_FROM");
    unsetenv("KVORAN_GSREC_FRAMES");
    gsrec_reset();
    gs_test::drain_frames();
    remove(path.c_str());
}

TEST_F(GsThreadTest, TheSixtyFifthEntryWaitsForRoom) {
    frame_lock();
    start_gif_draws();
    for (int i = 0; i < 63; ++i) gs_flip();
    std::atomic<bool> pushed{false};
    std::thread late([&] {
        gs_flip();
        pushed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(pushed.load());
    frame_unlock();
    late.join();
    EXPECT_TRUE(pushed.load());
    ASSERT_TRUE(wait_for([] { return dma_pending() == 0 && gs_test::drain_frames() >= 0; }));
}

// On the blanks' clock a read of what the GS side's completions write (VIF1's and the GIF's
// channels and D_STAT) comes after the GS side has run the transfers it was given, whatever the
// host's speed; a read of the other channels (the SIF's status the guest polls, the scratchpad's,
// VIF0's, the IPU's) or of the controller's other registers waits for nothing.
TEST_F(GsThreadTest, OnTheBlanksClockOnlyTheRegistersTheGsSideWritesWaitForItsWork) {
    struct WallClockAgain {
        ~WallClockAgain() { set_console_clock(CLOCK_WALL); }
    } wall_clock_again;
    set_console_clock(CLOCK_BLANKS);
    // A GIF transfer that stops at its first draw while the test holds the frame, a VIF1 one behind it.
    const auto start_held = [] {
        dmac_write(D_STAT, 0x3FF);
        frame_lock();
        start_gif_draws();
        dmac_write(VIF1 + 0x20, 0);
        dmac_write(VIF1 + 0x00, 0x100);
    };

    start_held();
    std::atomic<bool> others_read{false};
    std::thread guest([&] {
        for (u32 a : {0x1000C000u, 0x1000C020u, 0x1000C400u, 0x1000C800u, 0x1000D000u, 0x1000D480u, 0x10008000u,
                      0x1000B000u, 0x1000B400u, 0x1000E000u, 0x1000E020u, 0x1000F000u - 4})
            (void)mmio_read(nullptr, a, 4);
        others_read = true;
    });
    const bool at_once = wait_for([&] { return others_read.load(); });
    EXPECT_TRUE(at_once) << "a read of a register the GS side does not write waited for its work";
    EXPECT_NE(dmac_read(GIF) & 0x100, 0u) << "the GS side ran while the test held it";
    frame_unlock();
    guest.join();
    ASSERT_TRUE(wait_for([] { return dma_pending() == 0; }));

    const struct {
        const char* what;
        u32 address, mask, done;  // the bits of the read that show the GS side's work done
    } reads[] = {
        {"the GIF's CHCR", GIF, 0x100, 0},
        {"the GIF's QWC", GIF + 0x20, 0xFFFF, 0},
        {"VIF1's CHCR", VIF1, 0x100, 0},
        {"D_STAT", D_STAT, 6, 6},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.what);
        start_held();
        std::atomic<bool> read{false};
        u32 value = 0;
        std::thread reader([&] {
            value = mmio_read(nullptr, r.address, 4);
            read = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(read.load()) << "read while the GS side had not run its transfers";
        frame_unlock();
        reader.join();
        EXPECT_EQ(value & r.mask, r.done) << std::hex << value;
        ASSERT_TRUE(wait_for([] { return dma_pending() == 0; }));
    }
}

TEST_F(GsThreadTest, WithoutTheGpuPathAFlipDoesNothing) {
    g_gpu_path = 0;
    u32 serial = gs_frames_closed();
    frame_lock();
    frame_draw_reserve(current());
    ++current()->draw_count;
    frame_unlock();
    gs_flip();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(gs_frames_closed(), serial);
    g_gpu_path = 1;
}

}  // namespace
