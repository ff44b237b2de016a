// The DMA library: channel look-ups, address forms, settings, the controller reset, starts in
// every mode, the waits and the stop with its interrupt and suspend brackets.
#include "gs/dmac.h"
#include "tests/guest/sdk_graphics/gfx_fixture.h"

namespace guest {
GUEST_DECLARE(func_00105E08);
GUEST_DECLARE(func_00105E30);
GUEST_DECLARE(func_001060E8);
GUEST_DECLARE(func_00106120);
GUEST_DECLARE(func_00106138);
GUEST_DECLARE(func_001061A0);
GUEST_DECLARE(func_00106218);
GUEST_DECLARE(func_00106290);
GUEST_DECLARE(func_001062D8);
GUEST_DECLARE(func_00106358);
GUEST_DECLARE(func_001063D8);
GUEST_DECLARE(func_00106410);
GUEST_DECLARE(func_001064E0);
}  // namespace guest

namespace {

using namespace guest;
using namespace gfx_test;

constexpr u32 TO_IPU = 0x1000B400;  // a channel that completes at once and moves nothing

class DmaTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        for (u32 i = 0; i < 10; ++i) st<u32>(ctx(), table() + 4 * i, 0x10008000 + 0x1000 * i);
    }
    u32 table() { return is_jp() ? 0x003D6570 + 0x6780 : 0x003D6570; }
    u32 settings(u8 b0, u8 b1, u8 b2, u8 b3) {
        const u32 rec = 0x00300001;  // unaligned, as callers may pass it
        const u8 bytes[20] = {b0, b1, b2, b3, 0x34, 0x12, 0x78, 0x56, 0x22, 0x11, 0x44, 0x33, 1, 2, 3, 4, 5, 6, 7, 8};
        for (u32 i = 0; i < 20; ++i) st<u8>(ctx(), rec + i, bytes[i]);
        return call(ctx(), func_00105F10, 0, rec);
    }
};

TEST_F(DmaTest, ChannelLookUpAndAddressForms) {
    for (int r : {0, 1}) {
        release(r);
        for (u32 i = 0; i < 10; ++i) st<u32>(ctx(), table() + 4 * i, 0x10008000 + 0x1000 * i);
        EXPECT_EQ(call(ctx(), func_00105E08, 0, 9u), 0x10011000u);
        EXPECT_EQ(call(ctx(), func_00105E08, 0, 10u), 0u);
        EXPECT_EQ(call(ctx(), func_00105E08, 0, 0xFFFFFFFFu), 0u);
    }
    call(ctx(), func_00105DA8, 0, 0x70001000u);
    EXPECT_EQ(reg64(ctx(), V0), 0xFFFFFFFF80001000ull);
    EXPECT_EQ(call(ctx(), func_00105DA8, 0, 0x00123450u), 0x00123450u);
    EXPECT_EQ(call(ctx(), func_00105DA8, 0, 0x20123450u), 0x20123450u);
}

TEST_F(DmaTest, SettingsAreCheckedAppliedAndCopied) {
    struct Case {
        u8 b[4];
        s32 result;
    } cases[] = {{{10, 0, 0, 0}, -1}, {{0, 10, 0, 0}, -2}, {{0, 0, 10, 0}, -3}, {{0, 0, 0, 7}, -4}};
    // The controller's control words read 0 here, so what is seen of the settings is the
    // result and the copy kept of those applied.
    for (const Case& c : cases) EXPECT_EQ((s32)settings(c.b[0], c.b[1], c.b[2], c.b[3]), c.result);
    EXPECT_EQ(ld<u32>(ctx(), 0x005005D0), 0u);  // refused: nothing kept
    for (u32 i = 0; i < 10; ++i) {
        st<u8>(ctx(), 0x00415E40 + i, (u8)i);
        st<u8>(ctx(), 0x00415E50 + i, (u8)i);
        st<u8>(ctx(), 0x00415E60 + i, (u8)i);
    }
    EXPECT_EQ(settings(1, 2, 3, 1), 0u);
    EXPECT_EQ(call(ctx(), func_001060E8, 0, 0x00310000u), 0x00310000u);
    for (u32 i = 0; i < 20; ++i) EXPECT_EQ(ld<u8>(ctx(), 0x00310000 + i), ld<u8>(ctx(), 0x00300001 + i));
    EXPECT_EQ(settings(9, 9, 9, 6), 0u);
    EXPECT_EQ(ld<u8>(ctx(), 0x005005D3), 6u);
    EXPECT_EQ(call(ctx(), func_00106120, 0, 0x5678u), 0u);
}

TEST_F(DmaTest, ControllerResetClearsTheFlaggedChannels) {
    st<u32>(ctx(), 0x00415E18 + 4 * 3, 1);  // fromIPU reset, toIPU not
    g_dma_channels[DMA_FROM_IPU].words[DMA_MADR] = 0x111;
    g_dma_channels[DMA_FROM_IPU].words[DMA_QWC] = 7;
    g_dma_channels[DMA_TO_IPU].words[DMA_MADR] = 0x222;
    g_dma_stat = 0x00050003;
    EXPECT_EQ(call(ctx(), func_00105E30, 0, 1u), 0u);
    EXPECT_EQ(g_dma_channels[DMA_FROM_IPU].words[DMA_MADR], 0u);
    EXPECT_EQ(g_dma_channels[DMA_FROM_IPU].words[DMA_QWC], 7u);  // QWC is not written
    EXPECT_EQ(g_dma_channels[DMA_TO_IPU].words[DMA_MADR], 0x222u);
    EXPECT_EQ(g_dma_stat, 0u);  // status cleared, the mask bits that were on turned off
    EXPECT_EQ(call(ctx(), func_00105E30, 0, 0u), 0u);  // D_CTRL reads 0 here
}

TEST_F(DmaTest, StartsInEveryModeAndDirection) {
    struct Case {
        GuestFunction fn;
        u32 address_word;
        u32 chcr;
        u32 qwc;
    } cases[] = {
        {func_00106138, DMA_TADR, 0x105, 0}, {func_001061A0, DMA_MADR, 0x101, 9}, {func_00106218, DMA_MADR, 0x109, 9},
        {func_00106290, 0, 0x104, 0},        {func_001062D8, DMA_MADR, 0x100, 9}, {func_00106358, DMA_MADR, 0x108, 9},
    };
    DmaChannel& ch = g_dma_channels[DMA_TO_IPU];
    g_dma_block_tap = [](u32, const u8*, u32) {};
    for (const Case& c : cases) {
        ch = DmaChannel{};
        ch.words[DMA_CHCR] = 0xC0F1;  // MOD bits set and other bits that are kept
        st<u64>(ctx(), TO_IPU, 0);  // (64-bit stores start nothing)
        call(ctx(), c.fn, 0, TO_IPU, 0x70000400u, 9u);
        if (c.address_word) { EXPECT_EQ(ch.words[c.address_word], 0x80000400u); }
        // The start was seen: the controller completed the channel, leaving the bits written.
        const u32 want = ((0xC0F1u & ~0xCu) | c.chcr) & ~((c.chcr & 1) ? 0u : 1u);
        EXPECT_EQ(ch.words[DMA_CHCR] | 0x100, want) << std::hex << c.chcr;
    }
    // A channel whose address register reads all ones keeps it.
    ch = DmaChannel{};
    ch.words[DMA_MADR] = 0xFFFFFFFFu;
    call(ctx(), func_001061A0, 0, TO_IPU, 0x00100000u, 4u);
    EXPECT_EQ(ch.words[DMA_MADR], 0xFFFFFFFFu);
    EXPECT_EQ(ch.words[DMA_CHCR] | 0x100, 0x101u);
    g_dma_block_tap = nullptr;
}

TEST_F(DmaTest, StateQueriesNeverWaitInMode1) {
    DmaChannel& ch = g_dma_channels[DMA_TO_IPU];
    ch.words[DMA_CHCR] = 0x100;
    ch.words[DMA_MADR] = 0x1000;
    EXPECT_EQ(call(ctx(), func_001063D8, 0, TO_IPU, 1u), 1u);
    EXPECT_EQ(call(ctx(), func_00106410, 0, TO_IPU, 0x2000u, 1u, 0u), 1u);
    EXPECT_EQ(call(ctx(), func_00106410, 0, TO_IPU, 0x1000u, 1u, 0u), 0u);
    EXPECT_TRUE(calls_to(k_printf).empty());
    st<u32>(ctx(), 0x00300000, 0x1FF);
    EXPECT_EQ(call(ctx(), func_001064E0, 0, 0x00300000u, 7u), 1u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00300000), 7u);
}

TEST_F(DmaTest, WaitsReportAndStopABusyChannel) {
    DmaChannel& ch = g_dma_channels[DMA_TO_IPU];
    ch.words[DMA_CHCR] = 0x145;
    st<u32>(ctx(), HwReg::d_enabler, 0x1201);
    g_interrupts_on = true;
    EXPECT_EQ(call(ctx(), func_001063D8, 0, TO_IPU, 0u), 0u);
    EXPECT_EQ(ch.words[DMA_CHCR], 0x45u);
    ASSERT_EQ(calls_to(k_printf).size(), 1u);
    EXPECT_EQ(calls_to(k_printf)[0].a[0], 0x00415E00u);
    EXPECT_EQ(ld<u32>(ctx(), HwReg::d_enablew), 0x1201u);  // suspended, then restored
    EXPECT_TRUE(g_interrupts_on);
    // The address wait: its budget spent, the channel is stopped and the wait ends.
    g_calls.clear();
    ch.words[DMA_CHCR] = 0x100;
    ch.words[DMA_MADR] = 0x10;
    g_interrupts_on = false;
    EXPECT_EQ(call(ctx(), func_00106410, 0, TO_IPU, 0x20u, 0u, 5u), 0u);
    EXPECT_EQ(calls_to(k_printf).size(), 1u);
    EXPECT_EQ(ch.words[DMA_CHCR], 0u);
    EXPECT_FALSE(g_interrupts_on);  // the stop left them off, as it found them
    EXPECT_TRUE(calls_to(k_ei).empty());
}

}  // namespace
