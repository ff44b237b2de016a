// Frame records: closing pictures, the pool of 8 and the queue of finished pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>

#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "tests/gs/gs_test_support.h"
#include "tests/support/guest_harness.h"

namespace {

using fixtures::GifPacket;

class FrameTest : public gs_test::GsTest {
protected:
    static void one_draw() {
        GifPacket p;
        p.ad_packet({{GS_FRAME_1, fixtures::gs_frame(0, 10)},
                     {GS_PRIM, fixtures::gs_prim(6)},
                     {GS_XYZ2, 0},
                     {GS_XYZ2, fixtures::gs_xyz(160, 160, 0)}});
        send(p);
    }
};

TEST_F(FrameTest, PicturesGetSerialsInOrderAndKeepTheDisplayRegisters) {
    u32 serial = gs_frames_closed();
    gs_priv_write(0x12000070, 0xABCD);
    gs_priv_write(0x120000A0, 0x1234);
    one_draw();
    gs_flip();  // no GS thread in these tests: closed at once
    one_draw();
    one_draw();
    gs_flip();
    EXPECT_EQ(gs_frames_closed(), serial + 2);
    FrameRecord* a = frame_queue_pop();
    FrameRecord* b = frame_queue_pop();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(frame_queue_pop(), nullptr);
    EXPECT_EQ(a->serial, (s32)serial);
    EXPECT_EQ(b->serial, (s32)serial + 1);
    EXPECT_EQ(a->display[1], 0xABCDu);
    EXPECT_EQ(a->display[4], 0x1234u);
    EXPECT_EQ(a->draw_count, 1u);
    EXPECT_EQ(b->draw_count, 1u);  // the two sprites merged
    EXPECT_EQ(b->vertex_count, 12u);
    frame_record_free(a);
    frame_record_free(b);
}

// The GS privileged registers as the guest reaches them through guest memory's slow path.
TEST_F(FrameTest, CsrFollowsTheVerticalBlankAndADispfbWriteClosesThePicture) {
    testing_support::GuestHarness h;
    // CSR's field bit follows the vertical-blank count.
    ee_kernel_reset();
    for (u32 n = 0; n < 3; ++n) {
        EXPECT_EQ(vblank_count(), n);
        EXPECT_EQ(ld<u32>(&h.ctx, 0xB2001000), (n & 1) ? 0x200Cu : 0x000Cu) << n;
        vblank_tick();
        kernel_poll();
    }
    ee_kernel_reset();
    u32 serial = gs_frames_closed();
    one_draw();
    st<u64>(&h.ctx, 0xB2000090, 0x5678);
    EXPECT_EQ(gs_frames_closed(), serial + 1);
    FrameRecord* f = frame_queue_pop();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->display[3], 0x5678u);  // kept before the picture closed
    frame_record_free(f);
}

// A packet's draws keep the frame mutex from one to the next, a run of them at a time, and give
// it back by the end of the packet: the display side can take it at once after a long packet,
// and every draw of it is in the picture.
TEST_F(FrameTest, APacketOfManyDrawsLeavesTheFrameMutexFree) {
    GifPacket p;
    p.ad_packet({{GS_FRAME_1, fixtures::gs_frame(0, 10)}, {GS_PRIM, fixtures::gs_prim(6)}});
    p.tag(1000, true, GifPacket::PACKED, 2, 0x55, false);
    for (u32 i = 0; i < 1000; ++i) p.xyz2(16 * (i % 600), 16 * (i % 400), 0).xyz2(16 * (i % 600) + 160, 16 * (i % 400) + 160, 0);
    send(p);
    auto taken = std::async(std::launch::async, [] {
        frame_lock();
        u32 n = gs_frame_current()->vertex_count;
        frame_unlock();
        return n;
    });
    ASSERT_EQ(taken.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(taken.get(), 6000u);
}

TEST_F(FrameTest, AFlipWithoutDrawsChangesNothing) {
    u32 serial = gs_frames_closed();
    gs_flip();
    EXPECT_EQ(gs_frames_closed(), serial);
    EXPECT_EQ(frame_queue_pop(), nullptr);
}

TEST_F(FrameTest, WithTheDisplayBehindPicturesMergeInsteadOfBlocking) {
    u32 serial = gs_frames_closed();
    for (int i = 0; i < 10; ++i) {
        one_draw();
        gs_flip();
    }
    // Seven closes empty the free list; the later pictures join the current record.
    EXPECT_EQ(gs_frames_closed(), serial + 7);
    frame_lock();
    EXPECT_EQ(current()->vertex_count, 3u * 6);
    frame_unlock();
    FrameRecord* oldest = frame_queue_pop();
    ASSERT_NE(oldest, nullptr);
    EXPECT_EQ(oldest->serial, (s32)serial);
    frame_record_free(oldest);
    gs_flip();
    EXPECT_EQ(gs_frames_closed(), serial + 8);
    EXPECT_EQ(gs_test::drain_frames(), 7);
}

TEST_F(FrameTest, FreeingReleasesUploadsAndKeepsCapacities) {
    one_draw();
    frame_lock();
    for (int i = 0; i < 3; ++i) frame_upload_append(current())->pixels = (u8*)malloc(64);
    frame_released_append(current(), 5);
    frame_unlock();
    gs_flip();
    FrameRecord* f = frame_queue_pop();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->upload_count, 3u);
    EXPECT_EQ(f->released_count, 1u);
    u32 draws = f->draw_capacity, vertices = f->vertex_capacity, uploads = f->upload_capacity;
    frame_record_free(f);
    EXPECT_EQ(f->upload_count, 0u);
    EXPECT_EQ(f->draw_count, 0u);
    EXPECT_EQ(f->vertex_count, 0u);
    EXPECT_EQ(f->released_count, 0u);
    EXPECT_EQ(f->draw_capacity, draws);
    EXPECT_EQ(f->vertex_capacity, vertices);
    EXPECT_EQ(f->upload_capacity, uploads);
    // A second free of the same record is refused: the pool never holds it twice.
    frame_record_free(f);
    frame_record_free(nullptr);
    for (int i = 0; i < 7; ++i) {
        one_draw();
        gs_flip();
    }
    EXPECT_EQ(gs_test::drain_frames(), 7);
}

TEST_F(FrameTest, ArraysGrowPastTheirFirstCapacity) {
    GifPacket p;
    p.ad_packet({{GS_FRAME_1, fixtures::gs_frame(0, 10)}, {GS_PRIM, fixtures::gs_prim(6)}});
    // 1500 sprites with alternating ALPHA: 1500 entries and 9000 vertices.
    for (u32 i = 0; i < 1500; ++i) p.ad_packet({{GS_ALPHA_1, i & 1}, {GS_XYZ2, 0}, {GS_XYZ2, fixtures::gs_xyz(16, 16, 0)}});
    send(p);
    frame_lock();
    EXPECT_EQ(current()->draw_count, 1500u);
    EXPECT_EQ(current()->vertex_count, 9000u);
    EXPECT_GE(current()->draw_capacity, 2048u);
    EXPECT_EQ(current()->draws[1499].first_vertex, 1499u * 6);
    frame_unlock();
}

TEST_F(FrameTest, TextureRegistryIsEmpty) {
    texture_registry_reset();
    u64 bytes = 1;
    EXPECT_EQ(texture_registry_usage(&bytes), 0u);
    EXPECT_EQ(bytes, 0u);
}

}  // namespace

#include <fstream>
#include <string>

#include "gs/run_stats.h"
#include "tests/gs/gs_inline_env.h"

namespace {

TEST_F(FrameTest, FrameLogHasAHeaderAndOneLinePerCloseAfterTheFirst) {
    for (int i = 0; i < 3; ++i) {
        one_draw();
        g_run_stats.gs_ns += 2500000;  // 2.5 ms of GS time per picture
        gs_flip();
        gs_test::drain_frames();
    }
    std::ifstream log(gs_test_frame_log_path());
    std::string header, line, last;
    ASSERT_TRUE(std::getline(log, header));
    EXPECT_EQ(header, "vblank,ms,vu_ms,vu_interp_ms,gs_ms,jit_queued,jit_cached,pipes,pipe_ms,lookups,lookup_ms,hops");
    int lines = 0;
    while (std::getline(log, line)) last = line, ++lines;
    EXPECT_GE(lines, 2);
    int commas = 0;
    for (char c : last) commas += c == ',';
    EXPECT_EQ(commas, 11);
    EXPECT_NE(last.find(",2.50,0,"), std::string::npos) << last;
    remove(gs_test_frame_log_path());
}

// The software path has no frame records: its frame log has a line for each picture that drew
// anything (after the first, as for records), when the GS side reaches the picture's end, and
// none for a picture with no draw. A process of its own, whose first picture opens the log.
TEST_F(FrameTest, TheSoftwarePathLogsALineForEachPictureThatDrew) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = ::testing::TempDir() + "software_frames_" + std::to_string(getpid()) + ".csv";
    EXPECT_EXIT(
        {
            setenv("KVORAN_FRAME_LOG", path.c_str(), 1);
            g_gpu_path = 0;
            for (int picture : {1, 1, 0, 1}) {  // drawn, drawn, empty, drawn
                if (picture) one_draw();
                gs_flip();
            }
            std::ifstream log(path);
            std::string line;
            int lines = 0;
            while (std::getline(log, line)) ++lines;
            exit(lines == 3 && frame_queue_length() == 0 ? 0 : 10 + lines);
        },
        ::testing::ExitedWithCode(0), "");
    remove(path.c_str());
}

}  // namespace

#include <sys/stat.h>

namespace {

// A frame log that cannot be written (a full disk, as /dev/full is) or opened (a folder of that
// name) says so with the reason, once, and the pictures go on closing without it. Each run is a
// process of its own, whose first close opens the log.
TEST_F(FrameTest, AFrameLogThatCannotBeWrittenSaysWhyOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string folder = ::testing::TempDir() + "frames.csv";
    mkdir(folder.c_str(), 0755);  // each run's process runs the test again, in this folder
    struct stat st;
    ASSERT_TRUE(stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    auto pattern = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            if (strchr(".[]()*+?{}|^$\\", c)) out += '\\';
            out += c;
        }
        return "^\\[gs +[0-9]+\\] " + out + "\n$";
    };
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/full", "frame log /dev/full: cannot be written (No space left on device), no frame log from here on"},
        {folder, "frame log " + folder + ": cannot be opened (Is a directory), no frame log from here on"},
    };
    for (const auto& [path, told] : cases) {
        EXPECT_EXIT(
            {
                setenv("KVORAN_FRAME_LOG", path.c_str(), 1);
                u32 closed = gs_frames_closed();
                for (int i = 0; i < 4; ++i) {
                    one_draw();
                    gs_flip();
                    gs_test::drain_frames();
                }
                exit(gs_frames_closed() == closed + 4 ? 0 : 2);
            },
            ::testing::ExitedWithCode(0), pattern(told));
    }
}

}  // namespace
