// Shared set-up of the GS tests: a clean GS side before each test, wired to guest memory and the
// DMA controller as start-up wires it.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "gs/frame.h"
#include "gs/gif.h"
#include "gs/gs.h"
#include "gs/gs_regs.h"
#include "gs/gs_thread.h"
#include "gs/local_memory.h"
#include "gs/prim.h"
#include "gs/texture.h"
#include "gs/transfer.h"
#include "runtime/memory.h"
#include "tests/fixtures/gif_builder.h"

namespace gs_test {

// Hands every finished picture back to the pool and returns how many there were.
inline int drain_frames() {
    int n = 0;
    while (FrameRecord* f = frame_queue_pop()) {
        frame_record_free(f);
        ++n;
    }
    return n;
}

class GsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gs_connect();
        ASSERT_EQ(alloc_guest_ram(), 0);
        memset(g_gs_local, 0, GS_LOCAL_BYTES);
        gs_regs_reset();
        memset(g_gif_paths, 0, sizeof g_gif_paths);
        g_gs_image.length = 0;
        memset(g_gs_render_target_pages, 0, sizeof g_gs_render_target_pages);
        g_gpu_path = 1;
        texture_registry_reset();
        // Close whatever an earlier test left open, then start from an empty pool.
        gs_frame_close_locked();
        drain_frames();
        frame_lock();
        FrameRecord* f = gs_frame_current();
        f->draw_count = f->vertex_count = 0;
        for (u32 i = 0; i < f->upload_count; ++i) free(f->uploads[i].pixels);
        f->upload_count = f->released_count = 0;
        frame_unlock();
    }

    // Runs a packet on PATH3.
    static void send(const fixtures::GifPacket& p) { gif_path3(p.data(), p.qwords()); }

    // Draws recorded so far into the current picture.
    static FrameRecord* current() { return gs_frame_current(); }
};

}  // namespace gs_test
