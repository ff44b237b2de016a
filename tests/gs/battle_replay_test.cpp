// The recorded battle frames (the fixture tests/roads makes: the port executable's own GS
// recording of the random battle's fight on the boot's disc) replayed on the software renderer,
// whose fast paths leave GS local memory after every picture as its per-pixel pipeline leaves
// it, and on the GPU renderer's path, which leaves the same GS state but for what it draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gs/frame.h"
#include "gs/gs_thread.h"
#include "gs/gs_regs.h"
#include "gs/gsrec.h"
#include "gs/local_memory.h"
#include "gs/prim.h"
#include "gs/raster.h"
#include "gs/readout.h"
#include "runtime/memory.h"
#include "tests/fixtures/gsrec_player.h"

namespace {

class BattleReplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("KVORAN_GSTHREAD", "0", 1);
        alloc_guest_ram();
        player_ = new fixtures::GsrecPlayer;
        ASSERT_TRUE(player_->open(KVORAN_BATTLE_GSREC)) << "the recording is made by the BattleRecording test";
    }
    static void TearDownTestSuite() {
        delete player_;
        player_ = nullptr;
    }
    void TearDown() override {
        g_raster_fast = 1;
        g_gpu_path = 1;
    }

    // Per picture: the hash of local memory and the page counters, and the displayed picture's.
    struct Picture {
        u64 memory, display;
    };
    std::vector<Picture> software(bool fast) {
        g_gpu_path = 0;
        g_raster_fast = fast ? 1 : 0;
        std::vector<Picture> out;
        static std::vector<u32> shown(1024 * 1024);
        EXPECT_TRUE(player_->play([&](u32) {
            u32 w = 0, h = 0;
            gs_read_display(shown.data(), 1024, 1024, &w, &h);
            u64 memory = gs_hash_bytes(g_gs_local, GS_LOCAL_BYTES, 1) ^ gs_hash_bytes(g_gs_page_counters, sizeof g_gs_page_counters, 2);
            out.push_back({memory, gs_hash_bytes(shown.data(), (u64)w * h * 4 / 32 * 32, w * 65536ull + h)});
            return true;
        }));
        return out;
    }

    static fixtures::GsrecPlayer* player_;
};
fixtures::GsrecPlayer* BattleReplay::player_;

// The recording holds the fight's battle frames: pictures whose primitives cover some 1.4
// million GS pixels each, full-screen fills and composites among them.
TEST_F(BattleReplay, TheRecordingHoldsTheFightsBattleFrames) {
    g_gpu_path = 0;
    u64 primitives = g_gs_primitives[0], pixels = g_raster_pixels;
    u32 frames = 0;
    ASSERT_TRUE(player_->play([&](u32) {
        frames += g_gs_primitives[0] != primitives;
        primitives = g_gs_primitives[0];
        return true;
    }));
    printf("%u pictures, %u battle frames, %.2f M GS pixels a frame\n", player_->pictures, frames,
           (double)(g_raster_pixels - pixels) / frames / 1e6);
    EXPECT_GE(frames, 20u);
    EXPECT_GT((double)(g_raster_pixels - pixels) / frames, 1e6);
}

// Every picture of the replay leaves local memory, the page counters and the displayed picture
// as the generic per-pixel pipeline leaves them.
TEST_F(BattleReplay, TheFastPathsLeaveEveryPictureAsThePerPixelPipeline) {
    const std::vector<Picture> reference = software(false), fast = software(true);
    ASSERT_EQ(reference.size(), player_->pictures);
    ASSERT_EQ(fast.size(), reference.size());
    u32 differing = 0, first = ~0u;
    for (size_t i = 0; i < reference.size(); ++i)
        if (reference[i].memory != fast[i].memory || reference[i].display != fast[i].display) {
            ++differing;
            if (first == ~0u) first = (u32)i;
        }
    EXPECT_EQ(differing, 0u) << "first at picture " << first;
}

// The renderers differ only in what the primitives draw: after every picture both leave the GS
// registers as they are, and every page of local memory that no primitive drew into (its write
// counter moved by the transfers alone, as on the GPU renderer's path, where primitives become
// frame records) holds the same bytes.
TEST_F(BattleReplay, BothRenderersLeaveTheSameRegistersAndUndrawnPages) {
    struct State {
        u64 registers;
        std::vector<u32> counters;
        std::vector<u64> pages;
    };
    auto states = [&](bool gpu) {
        g_gpu_path = gpu ? 1 : 0;
        std::vector<State> out;
        EXPECT_TRUE(player_->play([&](u32) {
            while (FrameRecord* f = frame_queue_pop()) frame_record_free(f);
            u8 registers[(sizeof g_gs_regs + 31) / 32 * 32] = {};  // the hash takes whole 32-byte steps
            memcpy(registers, &g_gs_regs, sizeof g_gs_regs);
            State st{gs_hash_bytes(registers, sizeof registers, 3), std::vector<u32>(g_gs_page_counters, g_gs_page_counters + GS_PAGES),
                     std::vector<u64>(GS_PAGES)};
            for (u32 p = 0; p < GS_PAGES; ++p) st.pages[p] = gs_hash_bytes(g_gs_local + p * 8192, 8192, 4);
            out.push_back(std::move(st));
            return true;
        }));
        return out;
    };
    const std::vector<State> gpu = states(true), soft = states(false);
    ASSERT_EQ(gpu.size(), player_->pictures);
    ASSERT_EQ(soft.size(), gpu.size());
    u32 drawn = 0, compared = 0;
    for (size_t i = 0; i < gpu.size(); ++i) {
        EXPECT_EQ(gpu[i].registers, soft[i].registers) << "picture " << i;
        for (u32 p = 0; p < GS_PAGES; ++p) {
            if (soft[i].counters[p] != gpu[i].counters[p]) {
                ++drawn;
                continue;
            }
            ++compared;
            EXPECT_EQ(gpu[i].pages[p], soft[i].pages[p]) << "picture " << i << " page " << p;
        }
    }
    printf("%u pages compared, %u drawn into (over %zu pictures)\n", compared, drawn, gpu.size());
    // The frames and the depth buffer are drawn into; the textures, their CLUTs and the pages the
    // local copies fill are compared.
    EXPECT_GT(drawn, 0u);
    EXPECT_GE(compared, gpu.size() * 64);
}

}  // namespace
