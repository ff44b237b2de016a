// A frame's chain built by these classes, run through the DMA controller on VIF1 in source-chain
// mode with tag transfer: every CALL returns, every DIRECT reaches the GIF whole, and the GS
// registers end up as the packets set them. These tests run the GS side inline
// (KVORAN_GSTHREAD=0, set in gs_inline_env.cpp).
#include <cstring>
#include <string>

#include "gs/dmac.h"
#include "gs/gif.h"
#include "gs/gs.h"
#include "gs/gs_regs.h"
#include "gs/local_memory.h"
#include "gs/transfer.h"
#include "runtime/log.h"
#include "tests/guest/render_state/rs_test.h"
#include "vu/vif.h"
#include "vu/vu.h"

namespace {

using namespace guest;
using namespace rs_test;

std::vector<std::vector<u8>> g_direct;  // what VIF1 handed the GIF, packet by packet
void capture_direct(const u8* data, u32 qwords) {
    g_direct.emplace_back(data, data + 16 * qwords);
    gif_path2(data, qwords);
}

// The SDK's chain start, as its Part gives it: TADR, QWC 0, then CHCR with DIR, chain mode, STR.
void start_chain(GuestContext* ctx, u32) {
    u32 base = arg<0>(ctx), tag = arg<1>(ctx);
    st<u32>(ctx, base + 0x30, tag);
    st<u32>(ctx, base + 0x20, 0);
    st<u32>(ctx, base, (ld<u32>(ctx, base) & ~0x0Cu) | 0x105);
}

class Dma : public RenderStateTest {
protected:
    void SetUp() override {
        RenderStateTest::SetUp();
        gs_connect();  // the DMA controller's registers and VIF1 on its channel, as start-up wires them
        vu_connect();
        fake(0x00106138, start_chain, "start_chain");
        memset(g_gs_local, 0, GS_LOCAL_BYTES);
        gs_regs_reset();
        memset(g_gif_paths, 0, sizeof g_gif_paths);
        memset(g_dma_channels, 0, sizeof g_dma_channels);
        g_vif[1].pending = 0xFFFFFFFF;
        g_direct.clear();
        vif1_direct = capture_direct;
        st<u32>(ctx(), 0x00500210, 0x00700000);
        // The read-only GIF packet a ConstantPacket sends: TEXFLUSH through A+D.
        st128(ctx(), 0x004B2740, u128{0x1000000000008001ull, 0xE});
        st128(ctx(), 0x004B2750, u128{0, 0x3F});
    }
    void TearDown() override {
        vif1_direct = gif_path2;
        RenderStateTest::TearDown();
    }
};

TEST_F(Dma, AFrameOfPacketsReachesTheGif) {
    u32 buffers = run(ctx(), func_002ADD00);
    ASSERT_NE(buffers, 0u);
    // The draw chain with its clear; the engine's sprite packet holds its one-rectangle GIF packet.
    u32 chain = mem(DrawChain::size_of);
    run(ctx(), func_002ADF50, chain, 512u);
    u32 sprite = chain + DrawChain::sprite;
    st128(ctx(), sprite + 16, u128{0x4400000000008001ull, 0x5150});
    st128(ctx(), sprite + 32, u128{6, 0});
    st128(ctx(), sprite + 48, u128{0x3F80000080808080ull, 0});
    DrawChain::clear_width.set(ctx(), chain, 100);
    DrawChain::clear_height.set(ctx(), chain, 20);
    run(ctx(), func_002AE390, chain);
    // A drawable's state packets, a texture's registers, an upload of 8 x 8 pixels and the flush.
    u32 blend = mem(96), test = mem(48), tex = mem(80), frame = mem(48), upload = mem(128), rect = mem(16);
    run(ctx(), func_002B1080, blend);
    run(ctx(), func_002B0FA0, blend, 0u, 2u, 0u, 1u, 0x40u);
    run(ctx(), func_002B1430, test);
    run(ctx(), func_002B1950, tex);
    run(ctx(), func_002B1880, tex, 0x80u, 1u, 0u, 3u, 3u);
    run(ctx(), func_002B0E70, frame, 0x20u, 10u, 0u, 0u);
    run(ctx(), func_002B0BC0, upload);
    st<u32>(ctx(), rect + 8, 8);
    st<u32>(ctx(), rect + 12, 8);
    u32 pixels = mem(256);
    for (u32 i = 0; i < 64; ++i) st<u32>(ctx(), pixels + 4 * i, 0xFF000000 | i);
    run(ctx(), func_002B09B0, upload, pixels, 0x80u, 1u, 0u, rect);
    for (u32 p : {blend, test, tex, frame, upload}) vcall(ctx(), p, 8, 16, 0u, chain);
    run(ctx(), func_002B19D0, 0x00539BA0u, chain);
    u64 uploads = g_gs_uploads_done;
    ::testing::internal::CaptureStderr();
    run(ctx(), func_002ADBE0, buffers);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("dmac"), std::string::npos) << log;
    EXPECT_EQ(log.find("gif"), std::string::npos) << log;
    EXPECT_EQ(log.find("vif"), std::string::npos) << log;
    // The channel ran to the END tag and stopped.
    EXPECT_EQ(dmac_read(0x10009000) & 0x100, 0u);
    EXPECT_EQ(g_vif[1].pending, 0xFFFFFFFFu);
    for (const GifPathState& p : g_gif_paths) EXPECT_EQ(p.loops, 0);
    // The GS registers as the packets left them: the draw test after the clear, the blend, the
    // texture, the frame, the upload's transfer done, and the FINISH packet last.
    EXPECT_EQ(g_gs_regs.alpha[0], 0x0000004000000048ull);
    EXPECT_EQ(g_gs_regs.test[0], 0x5100Bu);
    EXPECT_EQ(g_gs_regs.frame[0], 0x000A0020u);
    EXPECT_EQ(g_gs_regs.tex0[0] & 0x3FFFFFFFFull, 0x80u | 1u << 14 | 3ull << 26 | 3ull << 30);
    EXPECT_EQ(g_gs_uploads_done, uploads + 1);  // all 16 quadwords of pixels landed
    ASSERT_FALSE(g_direct.empty());
    EXPECT_EQ(g_direct.back().size(), 32u);
    u64 finish;
    memcpy(&finish, g_direct.back().data() + 24, 8);
    EXPECT_EQ(finish, 0x61u);
    // Two strips of the clear (64 and 36 pixels) went by: the sprite packets and the tests around them.
    EXPECT_EQ(g_sprites.size(), 2u);
    EXPECT_EQ(ChainBuffer::half_index.get(ctx(), chain), 1u);
    EXPECT_EQ(ChainBuffer::half_index.get(ctx(), buffers), 1u);
}

}  // namespace
