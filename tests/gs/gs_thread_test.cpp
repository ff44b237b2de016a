// The "gs" thread: transfers queued in order, busy until completed, pictures closed behind the
// transfers that drew them, and a full queue holding the guest back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "gs/dmac.h"
#include "tests/gs/gs_test_support.h"

namespace {

using fixtures::GifPacket;

constexpr u32 GIF = 0x1000A000, VIF1 = 0x10009000, GIF_STAT = 0x10003020;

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
