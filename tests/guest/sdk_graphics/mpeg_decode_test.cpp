// The MPEG library's decoding layers at the register level, with scripted IPU registers (no IPU
// is emulated): the bitstream window and waits, the conversion handlers and IPU state restore,
// time-stamp interpolation, picture records, raw output, vectors, prediction entries, kernels
// and packing.
#include "gs/dmac.h"
#include "guest/sdk_graphics/mpeg.h"
#include "tests/guest/sdk_graphics/gfx_fixture.h"

namespace guest {
GUEST_DECLARE(func_0010D4D8);
GUEST_DECLARE(func_0010D930);
GUEST_DECLARE(func_0010CDC0);
GUEST_DECLARE(func_0010E510);
GUEST_DECLARE(func_0010BB88);
GUEST_DECLARE(func_0010A8B0);
GUEST_DECLARE(func_00109C68);
GUEST_DECLARE(func_00108598);
GUEST_DECLARE(func_00107C40);
GUEST_DECLARE(func_00108BD8);
GUEST_DECLARE(func_00108E70);
GUEST_DECLARE(func_00109690);
GUEST_DECLARE(func_00108C50);
GUEST_DECLARE(func_001091D0);
GUEST_DECLARE(func_001098C8);
GUEST_DECLARE(func_0010DB70);
GUEST_DECLARE(func_0010E080);
GUEST_DECLARE(func_0010C7D8);
GUEST_DECLARE(func_0010A018);
GUEST_DECLARE(func_00107E90);
GUEST_DECLARE(func_001089B8);
}  // namespace guest

namespace {

using namespace guest;
using namespace gfx_test;

constexpr u32 D = 0x00400000, AREA = 0x00400100, OWNER = 0x00200000;
u32 g_data_requests;
void owner_callback(GuestContext* ctx, u32) {
    const u32 type = ld<u32>(ctx, arg<1>(ctx));
    if (type == MPEG_CB_DATA && ++g_data_requests == 2) MpegWorkArea::abort.set(ctx, AREA, 1);
    ret(ctx, 1);
}

class MpegDecodeTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        g_data_requests = 0;
        EXPECT_EQ(call(ctx(), func_0010D4D8, 0, D, AREA, 0x40000u), 1u);
        fake(OWNER, owner_callback, "owner");
        call(ctx(), func_0010D930, 0, D, 1u, OWNER, 0u);
        for (u32 i = 0; i < 16; ++i) st<u32>(ctx(), 0x003D6620 + 4 * i, 0);  // no command keeps the window stale
    }
    u32 w() { return AREA; }
};

TEST_F(MpegDecodeTest, PeekServesTheWindowAndRefillsAfterAStop) {
    namespace W = MpegWorkArea;
    W::last_command.set(ctx(), w(), 0);
    W::window.set(ctx(), w(), 0xABCD1234);
    W::window_bits.set(ctx(), w(), 32);
    st<u32>(ctx(), IpuReg::cmd, 0x11111111);
    EXPECT_EQ(call(ctx(), func_0010B1B8, 0, w(), 32u), 0xABCD1234u);
    EXPECT_EQ(call(ctx(), func_0010B1B8, 0, w(), 8u), 0xABu);
    EXPECT_EQ(ld<u32>(ctx(), IpuReg::cmd), 0x11111111u);  // no command issued
    // After the IPU stop the window is stale: the peek issues FDEC 0 (the scripted IPU answers
    // with what its command register holds).
    W::last_command.set(ctx(), w(), 1);
    EXPECT_EQ(call(ctx(), func_0010B1B8, 0, w(), 8u), 0x40u);
    EXPECT_EQ(W::window.get(ctx(), w()), 0x40000000u);
    EXPECT_EQ(W::last_command.get(ctx(), w()), 0u);
    // Extra information: a 1 bit, eight bits skipped, then the 0 bit.
    W::window.set(ctx(), w(), 0x80000000);
    call(ctx(), func_0010BB40, 0, w());
    EXPECT_EQ(ld<u32>(ctx(), IpuReg::cmd), 0x40000001u);  // the last read was the final bit
}

TEST_F(MpegDecodeTest, VdecWindowAndAbort) {
    namespace W = MpegWorkArea;
    st<u64>(ctx(), IpuReg::top, 1ull << 63 | 0x12345678);
    st<u32>(ctx(), IpuReg::bp, 96);
    call(ctx(), func_0010AF48, 0, w(), 1u);
    EXPECT_EQ(W::window.get(ctx(), w()), 0x12345678u);
    EXPECT_EQ(W::window_bits.get(ctx(), w()), 0);
    EXPECT_EQ(ld<u32>(ctx(), IpuReg::cmd), 0x34000000u);
    // A result that stays busy: the abort flag stops both channels and resets the IPU.
    st<u64>(ctx(), IpuReg::cmd, 1ull << 63);
    g_dma_channels[DMA_FROM_IPU].words[DMA_QWC] = 5;
    g_dma_channels[DMA_TO_IPU].words[DMA_QWC] = 6;
    W::abort.set(ctx(), w(), 1);
    EXPECT_EQ(call(ctx(), func_0010AF48, 0, w(), 2u), 0u);
    EXPECT_EQ(g_dma_channels[DMA_FROM_IPU].words[DMA_QWC], 0u);
    EXPECT_EQ(g_dma_channels[DMA_TO_IPU].words[DMA_QWC], 0u);
    EXPECT_EQ(ld<u32>(ctx(), IpuReg::ctrl), 0x40000000u);
    EXPECT_TRUE(g_interrupts_on);
}

TEST_F(MpegDecodeTest, BusyWaitsAskForDataEvery5002Passes) {
    st<u32>(ctx(), IpuReg::ctrl, 0x80000000);  // busy, no error: until the owner aborts
    call(ctx(), func_0010AC58, 0, w());
    EXPECT_EQ(g_data_requests, 2u);
    EXPECT_EQ(ld<u32>(ctx(), IpuReg::ctrl), 0x40000000u);
}

TEST_F(MpegDecodeTest, ConversionHandlerChunks) {
    const u32 rec = 0x00300000;
    struct Case {
        u32 n;
        std::vector<u32> qwc, cmd;
    } cases[] = {{1024, {64}, {0x70000001}}, {2046, {0xFFC0, 0}, {0x700003FF, 0x70000000}}};
    for (const Case& c : cases) {
        st<u32>(ctx(), rec, 0);
        st<u32>(ctx(), rec + 4, 0);
        st<u32>(ctx(), rec + 8, c.n);
        st<u32>(ctx(), rec + 12, 0x00500000);
        st<s32>(ctx(), rec + 16, (s32)c.n / 1023 + 1);
        for (size_t i = 0; i < c.qwc.size(); ++i) {
            g_dma_channels[DMA_FROM_IPU].words[DMA_CHCR] = 0;
            call(ctx(), func_0010CDC0, 0, 0u, rec);
            EXPECT_EQ(g_dma_channels[DMA_FROM_IPU].words[DMA_MADR], 0x00500000u + 0xFFC00 * (u32)i) << c.n;
            EXPECT_EQ(ld<u32>(ctx(), IpuReg::cmd), c.cmd[i]) << c.n;
        }
        EXPECT_EQ(ld<s32>(ctx(), rec), ld<s32>(ctx(), rec + 16) - 1);
        EXPECT_EQ(ld<u32>(ctx(), rec + 4), 0u);
    }
    // A channel still running when its interrupt comes: the error flag, no further chunk.
    st<u32>(ctx(), rec, 0);
    g_dma_channels[DMA_FROM_IPU].words[DMA_CHCR] = 0x100;
    call(ctx(), func_0010CDC0, 0, 0u, rec);
    EXPECT_EQ(ld<u32>(ctx(), rec + 4), 1u);
}

TEST_F(MpegDecodeTest, RestoreRewindsTheFeedByWhatTheIpuHeld) {
    const u32 a = w() + MpegWorkArea::ipu_save;
    st<u32>(ctx(), a + 0, 0x00600100);
    st<u32>(ctx(), a + 4, 0x00610000);
    st<u32>(ctx(), a + 8, 20);
    st<u32>(ctx(), a + 12, 0x101);  // normal mode, so the restart sends from MADR
    st<u32>(ctx(), a + 16, 0);
    st<u32>(ctx(), a + 28, 0x00030205);
    static u32 fed_qwords;
    static const u8* fed_from;
    fed_qwords = 0, fed_from = nullptr;
    g_dma_block_tap = [](u32 channel, const u8* data, u32 qwords) {
        if (channel == DMA_TO_IPU) fed_qwords = qwords, fed_from = data;
    };
    call(ctx(), func_0010EDA0, 0, a);
    g_dma_block_tap = nullptr;
    EXPECT_EQ(ld<u32>(ctx(), IpuReg::cmd), 5u);  // the bit stream cleared at the saved bit
    // The toIPU channel restarted 80 bytes earlier, with 5 more quadwords.
    EXPECT_EQ(fed_from, g_ram + 0x00600100 - 80);
    EXPECT_EQ(fed_qwords, 25u);
}

TEST_F(MpegDecodeTest, TimeStampInterpolationAlternatesTheExtraOne) {
    namespace W = MpegWorkArea;
    const u32 r = w() + MpegWorkArea::records;
    W::interpolate.set(ctx(), w(), 1);
    W::interpolate_step.set(ctx(), w(), 3003);
    W::display_length.set(ctx(), w(), 3);
    W::last_pts.set(ctx(), w(), 1000);
    MpegPictureRecord::pts.set(ctx(), r, -1);
    std::vector<s64> stamps;
    for (int i = 0; i < 4; ++i) {
        call(ctx(), func_0010C660, 0, w(), r, 0x00300000u, 0x00300008u, 0x00300010u);
        stamps.push_back(ld<s64>(ctx(), 0x00300000));
        W::last_pts.set(ctx(), w(), (s32)stamps.back());
    }
    EXPECT_EQ(stamps[0] - 1000, 4504);
    EXPECT_EQ(stamps[1] - stamps[0], 4505);
    EXPECT_EQ(stamps[2] - stamps[1], 4504);
    EXPECT_EQ(stamps[3] - stamps[2], 4505);
    // The override, once armed, replaces the next stamp.
    W::override_state.set(ctx(), w(), 2);
    W::override_pts.set(ctx(), w(), 77);
    call(ctx(), func_0010C660, 0, w(), r, 0x00300000u, 0x00300008u, 0x00300010u);
    EXPECT_EQ(ld<s64>(ctx(), 0x00300000), 77);
    EXPECT_EQ(W::override_state.get(ctx(), w()), 0u);
}

TEST_F(MpegDecodeTest, DisplayNumbersAndRecordRoles) {
    namespace W = MpegWorkArea;
    W::display_largest.set(ctx(), w(), 9);
    W::display_base.set(ctx(), w(), 10);  // as the GOP header leaves it
    W::gop_first.set(ctx(), w(), 1);
    const u32 types[3] = {1, 3, 3}, trs[3] = {2, 0, 1};
    const s32 want[3] = {12, 10, 11};
    for (int i = 0; i < 3; ++i) {
        W::coding_type.set(ctx(), w(), types[i]);
        call(ctx(), func_0010BB88, 0, w(), trs[i]);
        EXPECT_EQ(W::display_number.get(ctx(), w()), want[i]);
    }
    EXPECT_EQ(W::display_largest.get(ctx(), w()), 12);
    EXPECT_EQ(W::gop_first.get(ctx(), w()), 0u);
    // I0 P1 B2 in a closed GOP of frame pictures.
    W::picture_structure.set(ctx(), w(), 3);
    W::closed_gop.set(ctx(), w(), 1);
    const u32 f0 = ld<u32>(ctx(), w() + 464), b0 = ld<u32>(ctx(), w() + 468);
    W::coding_type.set(ctx(), w(), 1);
    EXPECT_EQ(call(ctx(), func_0010C050, 0, w(), 0u), 1u);
    EXPECT_EQ(ld<u32>(ctx(), w() + 472), f0);  // the old forward record takes the picture
    MpegPictureRecord::state.set(ctx(), f0, 1);
    W::coding_type.set(ctx(), w(), 2);
    EXPECT_EQ(call(ctx(), func_0010C050, 0, w(), 0u), 1u);
    EXPECT_EQ(ld<u32>(ctx(), w() + 464), f0);
    EXPECT_EQ(ld<u32>(ctx(), w() + 472), b0);
    W::coding_type.set(ctx(), w(), 3);
    EXPECT_EQ(call(ctx(), func_0010C050, 0, w(), 0u), 0u);  // the backward reference is not decoded yet
    MpegPictureRecord::state.set(ctx(), b0, 1);
    EXPECT_EQ(call(ctx(), func_0010C050, 0, w(), 0u), 1u);
    EXPECT_EQ(ld<u32>(ctx(), w() + 472), ld<u32>(ctx(), w() + 476));
}

TEST_F(MpegDecodeTest, VectorsAndDualPrime) {
    struct Case {
        s32 pred;
        u32 r;
        s32 mc, res;
        s32 want;
    } cases[] = {{15, 0, 1, 0, -16}, {-30, 1, -2, 1, 30}, {4, 2, 0, 3, 4}};
    for (const Case& c : cases) {
        st<s32>(ctx(), 0x00300000, c.pred);
        call(ctx(), func_0010A8B0, 0, 0x00300000u, c.r, (u32)c.mc, (u32)c.res, 0u);
        EXPECT_EQ(ld<s32>(ctx(), 0x00300000), c.want) << c.pred;
    }
    st<s32>(ctx(), 0x00300010, 1);
    st<s32>(ctx(), 0x00300014, -1);
    for (u32 structure : {1u, 2u}) {
        MpegWorkArea::picture_structure.set(ctx(), w(), structure);
        call(ctx(), func_00109C68, 0, w(), 0x00300020u, 0x00300010u, (u32)-3, 5u);
        EXPECT_EQ(ld<s32>(ctx(), 0x00300020), -1);
        EXPECT_EQ(ld<s32>(ctx(), 0x00300024), structure == 1 ? 1 : 3);
    }
}

TEST_F(MpegDecodeTest, PictureBuffersBySizeAndAStopWhenThePoolIsShort) {
    namespace W = MpegWorkArea;
    W::mpeg2.set(ctx(), w(), 1);
    W::progressive_sequence.set(ctx(), w(), 0);
    W::horizontal_size.set(ctx(), w(), 720);
    W::vertical_size.set(ctx(), w(), 488);
    call(ctx(), func_0010E510, 0, D);
    EXPECT_EQ(W::mb_width.get(ctx(), w()), 45u);
    EXPECT_EQ(W::mb_height.get(ctx(), w()), 32u);  // interlaced: rounded to 32 lines
    EXPECT_EQ(W::abort.get(ctx(), w()), 1u);       // 45 x 32 macroblocks do not fit this pool
    EXPECT_EQ(ld<u32>(ctx(), w() + 276), 0u);
    // A larger area: 720 x 480 gives three buffers of 518,400 bytes, bottom fields half way.
    const u32 big = 0x00A00000;
    EXPECT_EQ(call(ctx(), func_0010D4D8, 0, D, big, 0x180000u), 1u);
    W::mpeg2.set(ctx(), big, 1);
    W::progressive_sequence.set(ctx(), big, 0);
    W::horizontal_size.set(ctx(), big, 720);
    W::vertical_size.set(ctx(), big, 480);
    call(ctx(), func_0010E510, 0, D);
    EXPECT_EQ(W::abort.get(ctx(), big), 0u);
    const u32 b0 = ld<u32>(ctx(), big + 276), b1 = ld<u32>(ctx(), big + 280);
    EXPECT_EQ(b1 - b0, 518400u);
    EXPECT_EQ(MpegPictureRecord::data.get(ctx(), big + 512), (b0 & 0x0FFFFFFF) | 0x20000000u);
    EXPECT_EQ(MpegPictureRecord::data.get(ctx(), big + 1136), ((b0 + 259200) & 0x0FFFFFFF) | 0x20000000u);
    EXPECT_EQ(MpegPictureRecord::mb_height.get(ctx(), big + 824), 15u);  // a field record
    EXPECT_EQ(ld<u32>(ctx(), D), 720u);
    // The same size again keeps the buffers.
    st<u32>(ctx(), big + 276, 0xDEAD);
    call(ctx(), func_0010E510, 0, D);
    EXPECT_EQ(ld<u32>(ctx(), big + 276), 0xDEADu);
}

class MpegPredictionTest : public MpegDecodeTest {
protected:
    // One entry through its guest function, with its four stack arguments.
    void entry(u32 record, s32 sf, s32 df, s32 yo, s32 h, s32 x, s32 y, s32 vx, s32 vy, s32 f, s32 a) {
        Frame caller(ctx(), 0x20);
        const s32 stack[4] = {vx, vy, f, a};
        for (u32 i = 0; i < 4; ++i) st<u64>(ctx(), caller.at(8 * i), (u64)(s64)stack[i]);
        call(ctx(), func_00108598, 0, w(), record, (u32)sf, (u32)df, (u32)yo, (u32)h, (u32)x, (u32)y);
    }
    u32 slot() { return w() + 1448; }
};

TEST_F(MpegPredictionTest, EntriesSplitRowsAndFindChromaBlocks) {
    const u32 record = w() + MpegWorkArea::records;
    MpegPictureRecord::data.set(ctx(), record, 0x00800000);
    MpegPictureRecord::mb_height.set(ctx(), record, 30);
    for (u32 i = 0; i < 8; ++i) {
        st<u32>(ctx(), 0x003D65E0 + 4 * i, 0x00108BD8 + i);
        st<u32>(ctx(), 0x003D6600 + 4 * i, 0x00108C50 + i);
    }
    st<u32>(ctx(), slot() + 300, 0);
    entry(record, 0, 0, 0, 16, 0, 16, 0, -1, 0, 0);  // frame prediction, vy = -1 at row 1
    const u32 p = slot() + 72;
    EXPECT_EQ(ld<s32>(ctx(), p + 4), 0);
    EXPECT_EQ(ld<s32>(ctx(), p + 8), 0);
    EXPECT_EQ(ld<s32>(ctx(), p + 12), 16);
    EXPECT_EQ(ld<u32>(ctx(), p + 20), 0x70000000u + 16 * 15);
    EXPECT_EQ(ld<u32>(ctx(), slot() + 40), 0x00108BD8u + 1);  // vertical half-sample kernel
    EXPECT_EQ(ld<u32>(ctx(), slot() + 8), 0x00800000u);     // macroblock (0, 0)
    EXPECT_EQ(ld<u32>(ctx(), slot() + 24), 0x00800000u + 30 * 384);
    // vx = -1 at x = 16: the chrominance block starts in the right half of the region.
    entry(record, 0, 0, 0, 16, 16, 0, -1, 0, 0, 1);
    const u32 q = slot() + 184 + 28;
    EXPECT_EQ(ld<s32>(ctx(), slot() + 72 + 28 + 4), 15);
    EXPECT_EQ(ld<u32>(ctx(), q + 20), 0x70000000u + 1536 + 384 * 2 + 256);
    EXPECT_EQ(ld<u32>(ctx(), slot() + 40 + 4), 0x00108BD8u + 4 + 2);  // average, horizontal
    EXPECT_EQ(ld<u32>(ctx(), slot() + 300), 2u);
    // Field prediction inside a frame picture with yi = 1 and 8 rows: all from the upper one.
    entry(record, 1, 1, 0, 8, 0, 0, 0, 0, 1, 0);
    EXPECT_EQ(ld<s32>(ctx(), slot() + 72 + 56 + 8), 8);
    EXPECT_EQ(ld<s32>(ctx(), slot() + 72 + 56 + 12), 0);
    EXPECT_EQ(ld<s32>(ctx(), slot() + 72 + 56 + 16), 32);
}

TEST_F(MpegPredictionTest, SetUpPlacesTheMacroblock) {
    namespace W = MpegWorkArea;
    W::mb_width.set(ctx(), w(), 45);
    W::picture_structure.set(ctx(), w(), 3);
    const u32 r = ld<u32>(ctx(), w() + 472) ? ld<u32>(ctx(), w() + 472) : w() + MpegWorkArea::records;
    st<u32>(ctx(), w() + 472, r);
    MpegPictureRecord::data.set(ctx(), r, 0x00800000);
    MpegPictureRecord::mb_height.set(ctx(), r, 30);
    EXPECT_EQ(call(ctx(), func_00107C40, 0, w(), 47u, 1u, 1u, 2u, 0x300000u, 0x300040u, 0x300060u), 1u);  // intra
    EXPECT_EQ(ld<u32>(ctx(), slot() + 296), 0x00800000u + (2 * 30 + 1) * 384);
    EXPECT_EQ(ld<u32>(ctx(), slot() + 312), 0u);
    EXPECT_EQ(ld<u32>(ctx(), slot() + 304), 1u);
    EXPECT_EQ(call(ctx(), func_00107C40, 0, w(), 47u, 1u, 0u, 4u, 0x300000u, 0x300040u, 0x300060u), 0u);
    EXPECT_EQ(W::mb_error.get(ctx(), w()), 1u);
}

TEST_F(MpegPredictionTest, KernelsAndPacking) {
    const u32 params = 0x00300000, left = 0x70000000, dst = 0x70003600;
    for (u32 i = 0; i < 1536; ++i) st<u8>(ctx(), left + i, (u8)(i & 0xFF));
    auto setup = [&](u32 o, s32 up, s32 low, u32 step) {
        st<u32>(ctx(), params, dst);
        st<u32>(ctx(), params + 4, o);
        st<s32>(ctx(), params + 8, up);
        st<s32>(ctx(), params + 12, low);
        st<u32>(ctx(), params + 16, step);
        st<u32>(ctx(), params + 20, left);
        st<u32>(ctx(), params + 24, left + 768);
    };
    setup(0, 16, 0, 16);
    call(ctx(), func_00108BD8, 0, params);
    EXPECT_EQ(ld<u16>(ctx(), dst + 32 * 3 + 2 * 5), 3 * 16 + 5);  // row 3, sample 5, widened
    setup(15, 1, 0, 16);
    call(ctx(), func_00108E70, 0, params);
    EXPECT_EQ(ld<u16>(ctx(), dst), (15 + ((768) & 0xFF) + 1) >> 1);  // byte 15 left, byte 0 right
    // Index 7 over all-255 rows into a block of 255 stays 255.
    for (u32 i = 0; i < 1536; ++i) st<u8>(ctx(), left + i, 255);
    for (u32 i = 0; i < 512; i += 2) st<u16>(ctx(), dst + i, 255);
    setup(3, 8, 8, 16);
    call(ctx(), func_00109690, 0, params);
    for (u32 i = 0; i < 512; i += 2) ASSERT_EQ(ld<u16>(ctx(), dst + i), 255u) << i;
    // Chrominance: 4 Cb rows, then the same rows of Cr 128 bytes on.
    for (u32 i = 0; i < 768; i += 2) st<u16>(ctx(), dst + i, 0);
    setup(0, 4, 0, 8);
    call(ctx(), func_00108C50, 0, params);
    EXPECT_EQ(ld<u16>(ctx(), dst + 16 * 3), 255u);
    EXPECT_EQ(ld<u16>(ctx(), dst + 128 + 16 * 3), 255u);
    EXPECT_EQ(ld<u16>(ctx(), dst + 16 * 4), 0u);
    // Averaging: destination 10 with source 11 gives 11.
    for (u32 i = 0; i < 1536; ++i) st<u8>(ctx(), left + i, 11);
    for (u32 i = 0; i < 512; i += 2) st<u16>(ctx(), dst + i, 10);
    setup(0, 16, 0, 16);
    call(ctx(), func_001091D0, 0, params);
    EXPECT_EQ(ld<u16>(ctx(), dst + 40), 11u);
    // Packing: sums wrapped to 16 bits, clamped to 0 and the lane limits.
    for (u32 lane = 0; lane < 8; ++lane) st<u16>(ctx(), 0x00109970 + 2 * lane, 255);
    for (u32 i = 0; i < 768; i += 2) {
        st<u16>(ctx(), 0x00310000 + i, (u16)(i < 4 ? 200 : 5));
        st<u16>(ctx(), 0x00320000 + i, (u16)(i < 2 ? 100 : (i < 4 ? (u16)-300 : 1)));
    }
    call(ctx(), func_001098C8, 0, 0x00330000u, 0x00310000u, 0x00320000u);
    EXPECT_EQ(ld<u8>(ctx(), 0x00330000), 255u);
    EXPECT_EQ(ld<u8>(ctx(), 0x00330001), 0u);
    EXPECT_EQ(ld<u8>(ctx(), 0x00330002), 6u);
    EXPECT_EQ(ld<u8>(ctx(), 0x0033017F), 6u);
}

// The decode loop's dispatch targets, entered through the table with the work area in $s0 and
// the decoder in $s1, run their handler and go on in the loop: here the abort flag ends it after
// the handler, with the abort message, and the handler's counters show which target ran.
TEST_F(MpegDecodeTest, DispatchTargetsRunTheirHandlerAndGoOnInTheLoop) {
    namespace W = MpegWorkArea;
    struct Case {
        u32 offset;
        s32 counters[3];
    } cases[] = {{0xfc, {1, 0, 0}}, {0x12c, {5, 6, 5}}, {0x150, {5, 5, 6}}};
    for (const Case& c : cases) {
        h.add(0x0010DB70 + c.offset, func_0010DB70, "func_0010DB70+target", 0);
        for (u32 k = 0; k < 3; ++k) {
            st<s32>(ctx(), w() + 184 + 4 * k, 5);
            st<s32>(ctx(), w() + 172 + 4 * k, 0);  // beyond every limit: the record only prepared
        }
        W::picture_structure.set(ctx(), w(), 3);
        W::abort.set(ctx(), w(), 1);
        g_calls.clear();
        set_reg(ctx(), S0, w());
        set_reg(ctx(), S1, D);
        EXPECT_EQ((s32)call_ptr(ctx(), 0x0010DB70 + c.offset, 0, D), -1);
        for (u32 k = 0; k < 3; ++k) EXPECT_EQ(ld<s32>(ctx(), w() + 184 + 4 * k), c.counters[k]) << std::hex << c.offset << k;
        ASSERT_FALSE(calls_to(k_printf).empty());
        EXPECT_EQ(calls_to(k_printf).back().a[0], 0x00416218u) << std::hex << c.offset;
    }
    // The sequence end: nothing to flush, W+0 set, the loop returns 1.
    h.add(0x0010DC58, func_0010DB70, "func_0010DB70+0xe8", 0);
    W::abort.set(ctx(), w(), 0);
    W::since_flush.set(ctx(), w(), 0);
    W::sequence_end.set(ctx(), w(), 0);
    set_reg(ctx(), S0, w());
    set_reg(ctx(), S1, D);
    EXPECT_EQ(call_ptr(ctx(), 0x0010DC58, 0, 0u), 1u);
    EXPECT_EQ(W::sequence_end.get(ctx(), w()), 1u);
}

// The report's delay slot of 0x10E080 reports with $a0 and $a1 as they stand and clears W+312 of
// the work area kept in $s0.
TEST_F(MpegDecodeTest, ReportDelaySlotReportsWithTheRegistersAsTheyAre) {
    h.add(0x0010E098, func_0010E080, "func_0010E080+0x18", 0);
    st<u32>(ctx(), w() + 312, 1);
    MpegWorkArea::picture_structure.set(ctx(), w(), 3);
    g_calls.clear();
    set_reg(ctx(), S0, w());
    call_ptr(ctx(), 0x0010E098, 0, w(), 0x00305000u);
    ASSERT_EQ(calls_to(k_printf).size(), 1u);
    EXPECT_EQ(calls_to(k_printf)[0].a[1], 0x00305000u);
    EXPECT_EQ(ld<u32>(ctx(), w() + 312), 0u);
}

// The delay slots of the frame output's two calls: the first adds 24 to $a3 before the time
// stamps' call (the second stamp lands there), the second stores $v0 as the last offset word;
// both go on with the work area and the record kept in $s0 and $s1.
TEST_F(MpegDecodeTest, FrameOutputDelaySlotsGoOnFromTheirInstruction) {
    namespace W = MpegWorkArea;
    const u32 r = w() + W::records, stamps = 0x00306000;
    MpegPictureRecord::state.set(ctx(), r, 0);  // nothing decoded: nothing written or marked
    st<u64>(ctx(), r + 24, 100);
    st<u64>(ctx(), r + 32, 0x1234);
    for (u32 i = 0; i < 6; ++i) st<u32>(ctx(), r + 68 + 4 * i, 0x50 + i);
    for (u32 i = 0; i < 6; ++i) st<u32>(ctx(), w() + 204 + 4 * i, 0);
    h.add(0x0010C800, func_0010C7D8, "func_0010C7D8+0x28", 0);
    h.add(0x0010C880, func_0010C7D8, "func_0010C7D8+0xa8", 0);
    set_reg(ctx(), S0, w());
    set_reg(ctx(), S1, r);
    EXPECT_EQ(call_ptr(ctx(), 0x0010C800, 0, w(), r, stamps + 16, stamps, stamps + 32), 1u);
    EXPECT_EQ(ld<u64>(ctx(), stamps + 24), 0x1234u);  // the second stamp at $a3 + 24
    EXPECT_EQ(ld<u32>(ctx(), w() + 224), 0x55u);
    for (u32 i = 0; i < 6; ++i) st<u32>(ctx(), w() + 204 + 4 * i, 0);
    set_reg(ctx(), V0, 0x77);
    EXPECT_EQ(call_ptr(ctx(), 0x0010C880, 0, w(), r), 1u);
    EXPECT_EQ(ld<u32>(ctx(), w() + 224), 0x77u);
    EXPECT_EQ(ld<u32>(ctx(), w() + 204), 0u);  // the first five are not copied again
}

// The slice start's entry after the vertical position: steps 6 and 7 from $v0, with the work
// area, index, skip count (holding the first increment) and PMV kept in $s0 to $s3.
TEST_F(MpegDecodeTest, SliceStartEntryFinishesFromTheVerticalPosition) {
    namespace W = MpegWorkArea;
    h.add(0x0010A0D0, func_0010A018, "func_0010A018+0xb8", 0);
    W::mb_width.set(ctx(), w(), 45);
    const u32 index = 0x00307000, skip = 0x00307004, pmv = 0x00307010;
    st<u32>(ctx(), skip, 5);
    for (u32 i = 0; i < 8; ++i) st<u32>(ctx(), pmv + 4 * i, 9);
    st<u32>(ctx(), w() + 456, 0);
    const Reg regs[4] = {S0, S1, S2, S3};
    const u32 kept[4] = {w(), index, skip, pmv};
    for (u32 i = 0; i < 4; ++i) set_reg(ctx(), regs[i], kept[i]);
    set_reg(ctx(), V0, 3);
    EXPECT_EQ(call_ptr(ctx(), 0x0010A0D0, 0, 0u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), index), 2u * 45 + 5 - 1);
    EXPECT_EQ(ld<u32>(ctx(), skip), 1u);
    EXPECT_EQ(ld<u32>(ctx(), w() + 456), 1u);
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld<u32>(ctx(), pmv + 4 * i), 0u);
}

// The planning's entry in the 16x8 branch of field pictures makes the two halves' entries after
// those the slot has, then the backward ones, from the arguments kept in $s0 to $s7.
TEST_F(MpegPredictionTest, FieldHalvesEntryPlansFromTheKeptArguments) {
    namespace W = MpegWorkArea;
    h.add(0x00108200, func_00107E90, "func_00107E90+0x370", 0);
    const u32 record = w() + W::records;
    MpegPictureRecord::data.set(ctx(), record, 0x00800000);
    MpegPictureRecord::mb_height.set(ctx(), record, 15);
    for (u32 off : {480u, 484u, 496u, 500u}) st<u32>(ctx(), w() + off, record);
    W::picture_structure.set(ctx(), w(), 1);
    W::coding_type.set(ctx(), w(), 3);
    W::current_slot.set(ctx(), w(), 0);
    st<u32>(ctx(), slot() + 300, 1);
    const u32 pmv = 0x00308000, msel = 0x00308040, dmv = 0x00308060;
    for (u32 i = 0; i < 24; ++i) st<u32>(ctx(), pmv + 4 * i, 0);
    const Reg regs[8] = {S0, S1, S2, S3, S4, S5, S6, S7};
    const u32 kept[8] = {w(), 16, 32, 8 | 4, 2, pmv, msel, dmv};  // forward and backward, 16x8
    for (u32 i = 0; i < 8; ++i) set_reg(ctx(), regs[i], kept[i]);
    call_ptr(ctx(), 0x00108200, 0, w(), 0u, 0u, 1u, 1u, pmv, msel, dmv);
    EXPECT_EQ(ld<u32>(ctx(), slot() + 300), 4u);  // after the one it had: two halves, one backward (the fifth refused)
    EXPECT_EQ(ld<s32>(ctx(), slot() + 72 + 28 * 2 + 0), ld<s32>(ctx(), slot() + 72 + 28 * 1 + 0) + 32 * 8);  // lower half at row 8
}

// The completion's entry after the motion test runs the slot's kernels whatever its flag says,
// on the work area and slot kept in $s0 and $s1.
TEST_F(MpegPredictionTest, CompletionEntryRunsTheKernels) {
    std::vector<u32> kernels;
    static std::vector<u32>* seen;
    seen = &kernels;
    fake(0x00108BD8, [](GuestContext* c, u32) { seen->push_back(arg<0>(c)); }, "func_00108BD8");
    fake(0x00108C50, [](GuestContext* c, u32) { seen->push_back(arg<0>(c)); }, "func_00108C50");
    h.add(0x00108A00, func_001089B8, "func_001089B8+0x48", 0);
    st<u32>(ctx(), slot() + 312, 0);
    st<u32>(ctx(), slot() + 300, 1);
    st<u32>(ctx(), slot() + 40, 0x00108BD8);
    st<u32>(ctx(), slot() + 56, 0x00108C50);
    st<u32>(ctx(), slot() + 304, 1);
    st<u32>(ctx(), slot() + 316, 0);
    st<u32>(ctx(), slot() + 296, 0x00309000);
    st<u32>(ctx(), slot() + 4, 0x0030A000);
    set_reg(ctx(), S0, w());
    set_reg(ctx(), S1, slot());
    call_ptr(ctx(), 0x00108A00, 0, w(), 1u);
    EXPECT_EQ(kernels, (std::vector<u32>{slot() + 72, slot() + 184}));
}

}  // namespace
