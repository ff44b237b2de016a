// The GS library: mode set-up and display environments per mode and revision, the date check,
// path reset and synchronisation, upload and read-back packets, draw environments.
#include "gs/dmac.h"
#include "gs/gs_thread.h"
#include "tests/guest/sdk_graphics/gfx_fixture.h"

namespace guest {
GUEST_DECLARE(func_00104518);
GUEST_DECLARE(func_001046A8);
GUEST_DECLARE(func_00104720);
GUEST_DECLARE(func_001047D0);
GUEST_DECLARE(func_00104B48);
GUEST_DECLARE(func_00105BC8);
GUEST_DECLARE(func_00104CD0);
GUEST_DECLARE(func_00105C08);
GUEST_DECLARE(func_001051D0);
GUEST_DECLARE(func_001053B8);
GUEST_DECLARE(sceGsSyncPath, 0x00104EB8);
GUEST_DECLARE(sceGsExecStoreImage, 0x00105538);
GUEST_DECLARE(sceGsResetPath);
}  // namespace guest

namespace {

using namespace guest;
using namespace gfx_test;

class GsTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        g_gpu_path = 0;  // display writes close no picture
    }
    u32 state() { return gs_mode_state; }
    void set_mode(u16 interlace, u16 mode, u16 field, u16 revision = 0) {
        st<u16>(ctx(), state(), interlace);
        st<u16>(ctx(), state() + 2, mode);
        st<u16>(ctx(), state() + 4, field);
        st<u16>(ctx(), state() + 6, revision);
    }
    u64 display(u32 format, s32 w, s32 h, s32 dx, s32 dy) {
        call(ctx(), func_001047D0, 0, 0x00300000u, format, w, h, dx, dy);
        return ld<u64>(ctx(), 0x00300018);
    }
    static u32 dx(u64 d) { return d & 0xFFF; }
    static u32 dy(u64 d) { return (d >> 12) & 0x7FF; }
    static u32 magh(u64 d) { return (d >> 23) & 0xF; }
    static u32 dw(u64 d) { return (d >> 32) & 0xFFF; }
    static u32 dh(u64 d) { return (d >> 44) & 0x7FF; }
};

TEST_F(GsTest, DisplayEnvironmentPerModeInBothReleases) {
    for (int r : {0, 1}) {
        release(r);
        set_mode(1, 2, 1);
        u64 d = display(0, 640, 224, 0, 0);
        EXPECT_EQ(dx(d), 636u);
        EXPECT_EQ(dy(d), 50u);
        EXPECT_EQ(magh(d), 3u);
        EXPECT_EQ(dw(d), 2559u);
        EXPECT_EQ(dh(d), 447u);
        EXPECT_EQ(ld<u64>(ctx(), 0x00300000), 0x66u);
        EXPECT_EQ(ld<u64>(ctx(), 0x00300008), 3u);                    // interlaced, frame
        EXPECT_EQ(ld<u64>(ctx(), 0x00300010), (10u << 9) | (0u << 15));  // FBW 10
        EXPECT_EQ(ld<u64>(ctx(), 0x00300020), 0u);
    }
    EXPECT_EQ(state(), 0x003D6520u + 0x6780u);
    release(0);
    set_mode(0, 3, 1);
    u64 d = display(2, 512, 256, 3, 4);
    EXPECT_EQ(magh(d), 4u);
    EXPECT_EQ(dw(d), 2559u);
    EXPECT_EQ(dx(d), 656u + 15u);
    EXPECT_EQ(dy(d), 36u + 4u);
    EXPECT_EQ(dh(d), 255u);
    EXPECT_EQ(ld<u64>(ctx(), 0x00300008), 2u);  // not interlaced, whatever the field flag
    EXPECT_EQ((ld<u64>(ctx(), 0x00300010) >> 15) & 0xF, 2u);
    EXPECT_EQ(calls_to(k_open).size(), 0u);  // modes 2 and 3 need no date check
}

TEST_F(GsTest, Mode50WidthEvenedTowardZero) {
    g_open_result = -1;  // the date check fails: the kernel's words are used (and stay 0)
    set_mode(0, 0x50, 0);
    struct Case {
        s32 w;
        s32 e;
    } cases[] = {{700, 20}, {701, 18}, {721, 0}, {723, -2}};
    for (const Case& c : cases) {
        u64 d = display(0, c.w, 480, 0, 0);
        EXPECT_EQ(dx(d), (u32)(232 + c.e) & 0xFFF) << c.w;
        EXPECT_EQ(magh(d), 1u);
        EXPECT_EQ(dw(d), (u32)(2 * c.w - 1));
        EXPECT_EQ(dy(d), 35u);
    }
}

TEST_F(GsTest, UnknownModeAndWidthZeroLeaveDisplay) {
    st<u64>(ctx(), 0x00300018, 0x1234);
    set_mode(0, 7, 0);
    display(0, 640, 448, 0, 0);
    EXPECT_EQ(ld<u64>(ctx(), 0x00300018), 0x1234u);
    ASSERT_EQ(calls_to(k_printf).size(), 1u);
    EXPECT_EQ(calls_to(k_printf)[0].a[0], 0x00415900u);
    EXPECT_EQ(calls_to(k_printf)[0].a[1], 7u);
    set_mode(1, 2, 0);
    display(0, 0, 448, 0, 0);
    EXPECT_EQ(ld<u64>(ctx(), 0x00300018), 0x1234u);
    EXPECT_EQ(ld<u64>(ctx(), 0x00300020), 0u);
}

TEST_F(GsTest, DateCheckReadsTheTextsEnd) {
    struct Case {
        std::string text;
        s32 open;
        s32 result;
    } cases[] = {
        {"rom 2.0 20010609", 3, 1}, {"rom 2.0 20010608", 3, 0}, {"20010609", 3, 1},  // short: from the buffer
        {"", -2, -1},
    };
    for (const Case& c : cases) {
        g_file = c.text + std::string(1, '\0');
        g_open_result = c.open;
        EXPECT_EQ((s32)call(ctx(), func_00104720, 0), c.result) << c.text;
    }
    EXPECT_EQ(calls_to(k_open)[0].a[0], 0x004158F0u);
    EXPECT_EQ(calls_to(k_open)[0].a[1], 1u);
    // No zero byte within 256: the conversion still ends at the buffer's guard byte.
    g_file = std::string(247, 'x') + "200106090";
    g_open_result = 3;
    EXPECT_EQ(call(ctx(), func_00104720, 0), 1u);
}

TEST_F(GsTest, ModeSetUpOperations) {
    const u32 s = state();
    st<u32>(ctx(), s + 8, 1);
    st<u32>(ctx(), s + 12, 77);
    call(ctx(), func_00104518, 0x00200000, 0u, 1u, 2u, 1u);
    EXPECT_EQ(ld<u16>(ctx(), s), 1u);
    EXPECT_EQ(ld<u16>(ctx(), s + 2), 2u);
    EXPECT_EQ(ld<u16>(ctx(), s + 4), 1u);
    EXPECT_EQ(ld<u16>(ctx(), s + 6), 0u);  // the emulated CSR reads revision 0
    EXPECT_EQ(ld<u32>(ctx(), s + 8), 0u);
    EXPECT_EQ(ld<u32>(ctx(), s + 12), 0u);
    EXPECT_EQ(g_imr, 0xFF00u);
    ASSERT_EQ(calls_to(k_remove_intc).size(), 1u);
    EXPECT_EQ(calls_to(k_remove_intc)[0].a[1], 77u);
    ASSERT_EQ(calls_to(k_set_gs_crt).size(), 1u);
    Call crt = calls_to(k_set_gs_crt)[0];
    EXPECT_EQ(crt.a[0], 1u);
    EXPECT_EQ(crt.a[1], 2u);
    EXPECT_EQ(crt.a[2], 1u);
    EXPECT_EQ(crt.ra, 0x00200000u);  // a tail call: SetGsCrt returns to our caller

    // Operation 5 sets the mode only; operation 1 flushes; others do nothing.
    g_calls.clear();
    g_imr = 5;
    call(ctx(), func_00104518, 0, 5u, 0u, 3u, 0u);
    EXPECT_EQ(ld<u16>(ctx(), s + 2), 3u);
    EXPECT_EQ(g_imr, 5u);
    EXPECT_EQ(calls_to(k_set_gs_crt).size(), 1u);
    call(ctx(), func_00104518, 0, 1u, 0u, 0u, 0u);
    EXPECT_EQ(ld<u64>(ctx(), GsReg::csr + 4) , 0u);
    call(ctx(), func_00104518, 0, 9u, 1u, 2u, 1u);
    EXPECT_EQ(ld<u16>(ctx(), s + 2), 3u);
    EXPECT_EQ(calls_to(k_set_gs_crt).size(), 1u);
    EXPECT_EQ(call(ctx(), func_001046A8, 0), s);
}

TEST_F(GsTest, DisplayWriteByRevision) {
    const u32 env = 0x00300000;
    for (u32 i = 0; i < 5; ++i) st<u64>(ctx(), env + 8 * i, 0x100 + i);
    for (u32 a : {GsReg::pmode, GsReg::smode2, GsReg::dispfb1, GsReg::display1, GsReg::dispfb2, GsReg::display2,
                  GsReg::extbuf_area, GsReg::bgcolor})
        st<u64>(ctx(), a, 0);
    set_mode(1, 2, 1, 0);
    call(ctx(), func_00104B48, 0, env);
    EXPECT_EQ(ld<u64>(ctx(), GsReg::pmode), 0x100u);
    EXPECT_EQ(ld<u64>(ctx(), GsReg::smode2), 0x101u);
    EXPECT_EQ(ld<u64>(ctx(), GsReg::dispfb2), 0x102u);
    EXPECT_EQ(ld<u64>(ctx(), GsReg::display2), 0x103u);
    EXPECT_EQ(ld<u64>(ctx(), GsReg::bgcolor), 0x104u);
    EXPECT_EQ(ld<u64>(ctx(), GsReg::dispfb1), 0u);
    set_mode(1, 2, 1, 1);
    for (u32 i = 0; i < 5; ++i) st<u64>(ctx(), env + 8 * i, 0x200 + i);
    call(ctx(), func_00104B48, 0, env);
    EXPECT_EQ(ld<u64>(ctx(), GsReg::pmode), 0x200u);
    EXPECT_EQ(ld<u64>(ctx(), GsReg::smode2), 0x101u);  // not written
    EXPECT_EQ(ld<u64>(ctx(), GsReg::dispfb1), 0x202u);
    EXPECT_EQ(ld<u64>(ctx(), GsReg::display1), 0x203u);
    EXPECT_EQ(ld<u64>(ctx(), GsReg::extbuf_area), 0x204u);
    EXPECT_EQ(ld<u64>(ctx(), GsReg::bgcolor), 0x104u);
}

TEST_F(GsTest, InterruptMask) {
    g_imr = 0x1234;
    EXPECT_EQ(call(ctx(), func_00105BC8, 0, 0xFF00u), 0x1234u);
    EXPECT_EQ(g_imr, 0xFF00u);
}

TEST_F(GsTest, PathSyncReportsAndWaits) {
    EXPECT_EQ(call(ctx(), sceGsSyncPath, 0, 0u, 0u), 0u);
    EXPECT_TRUE(calls_to(k_printf).empty());
    g_dma_channels[DMA_GIF].words[DMA_CHCR] = 0x100;  // STR set, as while a transfer runs
    EXPECT_EQ(call(ctx(), sceGsSyncPath, 0, 1u, 0u), 0x02u);
    g_dma_channels[DMA_GIF].words[DMA_CHCR] = 0;
    // Transfers pending on the GS side stay pending for the rest of the process: in a child.
    EXPECT_EXIT(
        {
            g_dma_channels[DMA_VIF1].words[DMA_CHCR] = 0x100;
            gs_thread_hand_off(DMA_VIF1);
            u32 vif1 = call(ctx(), sceGsSyncPath, 0, 1u, 0u);
            g_dma_channels[DMA_GIF].words[DMA_CHCR] = 0x100;
            gs_thread_hand_off(DMA_GIF);
            u32 both = call(ctx(), sceGsSyncPath, 0, 1u, 0u);
            exit(vif1 == 0x1D && both == 0x1F ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(GsTest, PathSyncTimesOutOnTheSharedBudget) {
    g_dma_channels[DMA_VIF1].words[DMA_CHCR] = 0x100;
    EXPECT_EQ((s32)call(ctx(), sceGsSyncPath, 0, 0u, 0u), -1);
    std::vector<Call> p = calls_to(k_printf);
    ASSERT_EQ(p.size(), 11u);
    EXPECT_EQ(p[0].a[0], 0x00415938u);  // the VIF1 channel's wait
    EXPECT_EQ(p[0].a[1], 0x1000001u);
    EXPECT_EQ(p[1].a[0], 0x00415968u);
    EXPECT_EQ(p[1].a[1], 0x100u);
    EXPECT_EQ(p[10].a[0], 0x00415A00u);
}

TEST_F(GsTest, PathReset) {
    st<u32>(ctx(), 0x003D6530, 0x11);
    st<u32>(ctx(), 0x003D6540, 0x22);
    call(ctx(), sceGsResetPath, 0);
    EXPECT_EQ(ld<u32>(ctx(), HwReg::vif1_fbrst), 1u);
    EXPECT_EQ(ld<u32>(ctx(), HwReg::vif1_err), 2u);
    EXPECT_EQ(ld<u32>(ctx(), HwReg::gif_ctrl), 1u);
    EXPECT_EQ(ld128(ctx(), HwReg::vif1_fifo).lo, 0x22u);  // the second quadword replaces the first
}

class GsImageTest : public GsTest {
protected:
    void SetUp() override {
        GsTest::SetUp();
        // The format tables as the executable has them: PSMCT32 4 bytes, PSMCT24 3, PSMCT16 2,
        // PSMT8 1, PSMT4 a half; every other format the empty case.
        for (u32 f = 0; f < 59; ++f) {
            st<u32>(ctx(), 0x00415B00 + 4 * f, 0x0010527C);
            st<u32>(ctx(), 0x00415D10 + 4 * f, 0x00105714);
        }
        const u32 up[5] = {0x0010523C, 0x00105248, 0x0010525C, 0x00105268, 0x00105274};
        const u32 down[5] = {0x001055D4, 0x0010560C, 0x0010565C, 0x00105694, 0x001056C8};
        const u32 formats[5] = {0x00, 0x01, 0x02, 0x13, 0x14};
        for (int i = 0; i < 5; ++i) {
            st<u32>(ctx(), 0x00415B00 + 4 * formats[i], up[i]);
            st<u32>(ctx(), 0x00415D10 + 4 * formats[i], down[i]);
        }
    }
    u32 packet(u32 format, s32 w, s32 h) {
        return call(ctx(), func_001051D0, 0, 0x00310000u, 0x100u, 10u, format, 8u, 16u, w, h);
    }
};

TEST_F(GsImageTest, UploadPacket) {
    struct Case {
        u32 format;
        s32 w, h;
        u32 nloop;
    } cases[] = {{0x00, 64, 64, 1024}, {0x01, 16, 16, 48}, {0x02, 64, 64, 512}, {0x13, 64, 64, 256},
                 {0x14, 64, 64, 128}, {0x30, 64, 64, 0}, {200, 64, 64, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(packet(c.format, c.w, c.h), 6u);
        u64 tag = ld<u64>(ctx(), 0x00310050);
        EXPECT_EQ(tag & 0x7FFF, c.nloop) << c.format;
        EXPECT_EQ(tag >> 15 & 1, 1u);
        EXPECT_EQ(tag >> 58 & 3, 2u);
    }
    packet(0, 64, 32);
    EXPECT_EQ(ld<u64>(ctx(), 0x00310000), 0x1000000000000004u);
    EXPECT_EQ(ld<u64>(ctx(), 0x00310008), 0xEu);
    EXPECT_EQ(ld<u64>(ctx(), 0x00310010), 0x100ull << 32 | 10ull << 48);
    EXPECT_EQ(ld<u64>(ctx(), 0x00310018), 0x50u);
    EXPECT_EQ(ld<u64>(ctx(), 0x00310020), 8ull << 32 | 16ull << 48);
    EXPECT_EQ(ld<u64>(ctx(), 0x00310030), 64ull | 32ull << 32);
    EXPECT_EQ(ld<u64>(ctx(), 0x00310040), 0u);
    EXPECT_EQ(ld<u64>(ctx(), 0x00310048), 0x53u);
    // Too large: a message, 0, the packet untouched.
    st<u64>(ctx(), 0x00310000, 0xABCD);
    EXPECT_EQ(packet(0, 1024, 512), 0u);
    EXPECT_EQ(calls_to(k_printf).back().a[0], 0x00415AD0u);
    EXPECT_EQ(ld<u64>(ctx(), 0x00310000), 0xABCDu);
}

TEST_F(GsImageTest, UploadSendsThroughTheGifChannel) {
    packet(0, 8, 8);
    for (u32 i = 0; i < 16; ++i) st<u32>(ctx(), 0x00320000 + 4 * i, 0);
    EXPECT_EQ(call(ctx(), func_001053B8, 0, 0x00310000u, 0x00320000u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), HwReg::d2_chcr) & 0x100, 0u);
    EXPECT_TRUE(calls_to(k_printf).empty());
    g_dma_channels[DMA_GIF].words[DMA_CHCR] = 0x100;  // a channel that never finishes
    EXPECT_EQ((s32)call(ctx(), func_001053B8, 0, 0x00310000u, 0x00320000u), -1);
    EXPECT_EQ(calls_to(k_printf).back().a[0], 0x00415BF0u);
}

TEST_F(GsImageTest, ReadBackRaisesTheHeightAndTimesOutOnFinish) {
    // A store packet of VIF NOPs with the TRXREG and BITBLTBUF words the library reads.
    for (u32 i = 0; i < 28; ++i) st<u32>(ctx(), 0x00330000 + 4 * i, 0);
    st<u64>(ctx(), 0x00330040, 10 | 3ull << 32);
    st<u32>(ctx(), 0x003D6550, 0x77);
    g_imr = 0x0F00;
    EXPECT_EQ((s32)call(ctx(), sceGsExecStoreImage, 0, 0x00330000u, 0x00340000u), -1);
    EXPECT_EQ(ld<u64>(ctx(), 0x00330040), 10 | 4ull << 32);  // 10 x 3 of 4 bytes: RRH raised to 4
    EXPECT_EQ(calls_to(k_printf).back().a[0], 0x00415C68u);
    EXPECT_EQ(ld128(ctx(), HwReg::vif1_fifo).lo, 0x77u);
    EXPECT_EQ(g_imr, 0x0F00u | 0x200u);  // a time-out leaves the FINISH bit in the mask
    // 16 x 16 of one byte: no remainder, the packet unchanged.
    st<u64>(ctx(), 0x00330020, 0x13ull << 24);
    st<u64>(ctx(), 0x00330040, 16 | 16ull << 32);
    call(ctx(), sceGsExecStoreImage, 0, 0x00330000u, 0x00340000u);
    EXPECT_EQ(ld<u64>(ctx(), 0x00330040), 16 | 16ull << 32);
}

// Each size case of the upload, entered through the table with the arguments in their registers,
// counts by its own case whatever the format's table word says (format 0x30 names the empty one).
TEST_F(GsImageTest, UploadCaseEntriesCountByTheirOwnCase) {
    struct Case {
        u32 offset, nloop;
    } cases[] = {{0x6c, 1024}, {0x78, 768}, {0x8c, 512}, {0x98, 256}, {0xa4, 128}, {0xac, 0}};
    for (const Case& c : cases) {
        h.add(0x001051D0 + c.offset, func_001051D0, "func_001051D0+case", 0);
        st<u64>(ctx(), 0x00310050, 0xDEAD);
        EXPECT_EQ(call_ptr(ctx(), 0x001051D0 + c.offset, 0, 0x00310000u, 0x100u, 10u, 0x30u, 8u, 16u, 64u, 64u), 6u);
        EXPECT_EQ(ld<u64>(ctx(), 0x00310050) & 0x7FFF, c.nloop) << std::hex << c.offset;
        EXPECT_EQ(ld<u64>(ctx(), 0x00310010), 0x100ull << 32 | 10ull << 48 | 0x30ull << 56);
    }
}

// The read-back's size cases, entered with the packet and the destination in $a0 and $a1: a
// rectangle of 10 x 3 pixels gets its height raised by the entry's own case, not the format's.
TEST_F(GsImageTest, ReadBackCaseEntriesSizeByTheirOwnCase) {
    struct Case {
        u32 offset, format, height;
    } cases[] = {{0x9c, 0x30, 4}, {0xd4, 0x30, 16}, {0x124, 0x30, 8}, {0x15c, 0x30, 8}, {0x190, 0x30, 8}, {0x1dc, 0x00, 3}};
    for (const Case& c : cases) {
        h.add(0x00105538 + c.offset, sceGsExecStoreImage, "sceGsExecStoreImage+case", 0);
        for (u32 i = 0; i < 28; ++i) st<u32>(ctx(), 0x00330000 + 4 * i, 0);
        st<u64>(ctx(), 0x00330020, (u64)c.format << 24);
        st<u64>(ctx(), 0x00330040, 10 | 3ull << 32);
        EXPECT_EQ((s32)call_ptr(ctx(), 0x00105538 + c.offset, 0, 0x00330000u, 0x00340000u), -1);  // FINISH never shows
        EXPECT_EQ(ld<u64>(ctx(), 0x00330040), 10 | (u64)c.height << 32) << std::hex << c.offset;
    }
}

// The entries inside the read-back's sequence go on from the FIFO's turn, the BUSDIR store, the
// bulk transfer or the FIFO reads with what the function keeps ($s0 packet, $s1 destination, $s2
// bulk, $s3 FIFO quadwords, $s4 remainder, $s5 extra, $s6 kept mask, $s7 budget spent), and
// finish: the kept mask goes back, and only those before the FIFO reads start the bulk.
TEST_F(GsImageTest, ReadBackSequenceEntriesFinishOnTheKeptRegisters) {
    struct Case {
        u32 offset;
        bool bulk;
    } cases[] = {{0x348, true}, {0x350, true}, {0x360, true}, {0x368, true}, {0x370, true},
                 {0x380, true}, {0x384, true}, {0x388, true}, {0x39c, true}, {0x4c8, false}};
    for (const Case& c : cases) {
        h.add(0x00105538 + c.offset, sceGsExecStoreImage, "sceGsExecStoreImage+seq", 0);
        for (u32 i = 0; i < 32; ++i) st<u32>(ctx(), 0x00340000 + 4 * i, 0);  // VIF NOPs for the bulk channel
        g_dma_channels[DMA_VIF1] = DmaChannel{};
        g_dma_channels[DMA_VIF1].words[DMA_MADR] = 0x00123450;
        g_imr = 0x0F00 | 0x200;
        const u32 kept[8] = {0x00330000, 0x00340000, 8, 0, 0, 0, 0x0F00, 0};
        const Reg regs[8] = {S0, S1, S2, S3, S4, S5, S6, S7};
        for (u32 i = 0; i < 8; ++i) set_reg(ctx(), regs[i], kept[i]);
        const size_t printed = calls_to(k_printf).size();
        EXPECT_EQ(call_ptr(ctx(), 0x00105538 + c.offset, 0, 0u, 0u), 0u) << std::hex << c.offset;
        EXPECT_EQ(g_imr, 0x0F00u) << std::hex << c.offset;
        EXPECT_EQ(calls_to(k_printf).size(), printed);
        EXPECT_EQ(g_dma_channels[DMA_VIF1].words[DMA_MADR] != 0x00123450, c.bulk) << std::hex << c.offset;
    }
}

TEST_F(GsTest, DrawEnvironment) {
    set_mode(0, 2, 0);
    struct Case {
        u32 f;
        u16 interlace, field;
        s32 pages;
    } pages[] = {{0, 0, 0, 280}, {0, 1, 0, 140}, {0, 1, 1, 280}, {2, 0, 0, 140}, {2, 1, 0, 70}};
    const u32 env = 0x00300000;
    for (const Case& c : pages) {
        set_mode(c.interlace, 2, c.field);
        for (u32 i = 0; i < 32; ++i) st<u32>(ctx(), env + 4 * i, 0);
        st<u64>(ctx(), env + 0x40, 0x10);  // PRMODECONT's other bits are kept
        st<u64>(ctx(), env + 0x60, 0x21);
        EXPECT_EQ(call(ctx(), func_00104CD0, 0, env, c.f, 640u, 448u, 0u, 1u), 8u);
        EXPECT_EQ(ld<u64>(ctx(), env + 0x10) & 0xFFFFFF, (u64)c.pages) << c.f << c.interlace << c.field;
        EXPECT_EQ(ld<u64>(ctx(), env + 0x10) >> 32 & 1, 1u);  // ZMSK for depth test 0
        EXPECT_EQ(ld<u64>(ctx(), env + 0x70), 0x30000u);
        EXPECT_EQ(ld<u64>(ctx(), env + 0x20), 0x0000720000006C00u);
        EXPECT_EQ(ld<u64>(ctx(), env + 0x30), 0x01BF0000027F0000u);
        EXPECT_EQ(ld<u64>(ctx(), env + 0x40), 0x11u);
        EXPECT_EQ(ld<u64>(ctx(), env + 0x60), (c.f & 2) ? 0x21u : 0x20u);
        EXPECT_EQ(ld<u64>(ctx(), env + 0x38), 0x40u);
        EXPECT_EQ(ld<u64>(ctx(), env + 0x78), 0x47u);
    }
    call(ctx(), func_00104CD0, 0, env, 0u, 640u, 448u, 2u, 1u);
    EXPECT_EQ(ld<u64>(ctx(), env + 0x70), 0x50000u);
    EXPECT_EQ(ld<u64>(ctx(), env + 0x10) >> 32 & 1, 0u);
    call(ctx(), func_00105C08, 0, env, 2048u, 2048u, 0u);
    EXPECT_EQ(ld<u64>(ctx(), env + 0x20), 0x0000720000006C00u);
    call(ctx(), func_00105C08, 0, env, 2048u, 2048u, 0x10000u);  // only the low 16 bits count
    EXPECT_EQ(ld<u64>(ctx(), env + 0x20), 0x0000720000006C00u);
    call(ctx(), func_00105C08, 0, env, 2048u, 2048u, 1u);
    EXPECT_EQ(ld<u64>(ctx(), env + 0x20), 0x0000720800006C00u);
    // The entry at +0x130 stores from XYOFFSET_1 on with the record, format, width, height and
    // depth test kept in $s0 to $s4; FRAME_1 and ZBUF_1 stay as they are.
    h.add(0x00104E00, func_00104CD0, "func_00104CD0+0x130", 0);
    for (u32 i = 0; i < 32; ++i) st<u32>(ctx(), env + 4 * i, 0);
    st<u64>(ctx(), env + 0x00, 0x1111);
    st<u64>(ctx(), env + 0x10, 0x2222);
    const u32 kept[5] = {env, 2, 320, 224, 3};
    const Reg regs[5] = {S0, S1, S2, S3, S4};
    for (u32 i = 0; i < 5; ++i) set_reg(ctx(), regs[i], kept[i]);
    EXPECT_EQ(call_ptr(ctx(), 0x00104E00, 0, 0u, 0u, 0u, 0u, 0u, 0u), 8u);
    EXPECT_EQ(ld<u64>(ctx(), env + 0x00), 0x1111u);
    EXPECT_EQ(ld<u64>(ctx(), env + 0x10), 0x2222u);
    EXPECT_EQ(ld<u64>(ctx(), env + 0x20), (u64)((2048 - 160) << 4) | (u64)((2048 - 112) << 4) << 32);
    EXPECT_EQ(ld<u64>(ctx(), env + 0x30), 319ull << 16 | 223ull << 48);
    EXPECT_EQ(ld<u64>(ctx(), env + 0x60), 0x1u);  // format 2: dithering
    EXPECT_EQ(ld<u64>(ctx(), env + 0x70), 0x70000u);
    EXPECT_EQ(ld<u64>(ctx(), env + 0x78), 0x47u);
}

}  // namespace
