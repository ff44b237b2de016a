// DMA controller: register behaviour, source chains, scratchpad channels. These tests run with
// KVORAN_GSTHREAD=0 (set in gs_inline_env.cpp), so every transfer completes inside the write.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gs/dmac.h"
#include "runtime/interrupts.h"
#include "tests/gs/gs_test_support.h"

namespace {

using fixtures::dma_tag;

struct Block {
    u32 channel;
    std::vector<u8> bytes;
};
std::vector<Block> g_blocks;

void tap(u32 channel, const u8* data, u32 qwords) { g_blocks.push_back({channel, std::vector<u8>(data, data + qwords * 16)}); }

constexpr u32 VIF0 = 0x10008000, VIF1 = 0x10009000, GIF = 0x1000A000, TO_IPU = 0x1000B400,
              FROM_SPR = 0x1000D000, TO_SPR = 0x1000D400, D_STAT = 0x1000E010;
constexpr u32 CHCR = 0x00, MADR = 0x10, QWC = 0x20, TADR = 0x30, ASR0 = 0x40, SADR = 0x80;
constexpr u32 STR = 0x100, CHAIN = 1 << 2, TTE = 1 << 6, TIE = 1 << 7;

class DmacTest : public gs_test::GsTest {
protected:
    void SetUp() override {
        GsTest::SetUp();
        memset(g_dma_channels, 0, sizeof g_dma_channels);
        g_dma_stat = 0;
        g_blocks.clear();
        g_dma_block_tap = tap;
        g_interrupt_pending = 0;
    }
    void TearDown() override { g_dma_block_tap = nullptr; }

    static void put(u32 address, u128 q) { memcpy(g_ram + address, &q, 16); }
    static void spr_put(u32 offset, u128 q) { memcpy(g_scratchpad + offset, &q, 16); }
    // A quadword of data whose low word says which it is.
    static void data(u32 address, u32 n) {
        for (u32 i = 0; i < n; ++i) put(address + 16 * i, u128{0xD000 + (address + 16 * i), 0});
    }
    static u32 first_word(const Block& b, u32 qword = 0) {
        u32 v;
        memcpy(&v, b.bytes.data() + qword * 16, 4);
        return v;
    }
    static u32 reg(u32 base, u32 offset) { return dmac_read(base + offset); }
    static void start_chain(u32 base, u32 tadr, u32 extra = 0) {
        dmac_write(base + TADR, tadr);
        dmac_write(base + CHCR, STR | CHAIN | extra);
    }
};

TEST_F(DmacTest, EmptyNormalTransferCompletesAtOnce) {
    EXPECT_EQ(dmac_write(VIF0 + CHCR, 0x101), 1);
    EXPECT_EQ(reg(VIF0, QWC), 0u);
    EXPECT_EQ(reg(VIF0, CHCR) & STR, 0u);
    EXPECT_EQ(reg(VIF0, CHCR), 0x001u);
    EXPECT_EQ(dmac_read(D_STAT) & 1, 1u);
    EXPECT_EQ(g_interrupt_pending, 1u);
    EXPECT_TRUE(g_blocks.empty());
    EXPECT_EQ(dma_pending(), 0);
}

TEST_F(DmacTest, RegistersReadBackAndDStatClearsAndToggles) {
    dmac_write(GIF + 0x60, 0xCAFE);  // a word the controller does not use
    EXPECT_EQ(reg(GIF, 0x60), 0xCAFEu);
    EXPECT_EQ(dmac_read(0x1000E000), 0u);  // D_CTRL is not handled here
    EXPECT_EQ(dmac_write(0x1000E000, 1), 0);
    EXPECT_EQ(dmac_channel_of(0x1000B4FC), 4);
    EXPECT_EQ(dmac_channel_of(0x1000B500), -1);
    g_dma_stat = 0x4;
    dmac_write(D_STAT, 0x00010004);
    EXPECT_EQ(dmac_read(D_STAT), 0x00010000u);
    dmac_write(D_STAT, 0x00010004);
    EXPECT_EQ(dmac_read(D_STAT), 0u);
}

TEST_F(DmacTest, NormalModeHandsOneBlockAndLeavesTheAddresses) {
    data(0x1000, 3);
    dmac_write(GIF + MADR, 0x1000);
    dmac_write(GIF + TADR, 0x5550);
    dmac_write(GIF + QWC, 3);
    dmac_write(GIF + CHCR, STR);
    ASSERT_EQ(g_blocks.size(), 1u);
    EXPECT_EQ(g_blocks[0].bytes.size(), 48u);
    EXPECT_EQ(first_word(g_blocks[0], 2), 0xD000u + 0x1020);
    EXPECT_EQ(reg(GIF, MADR), 0x1000u);
    EXPECT_EQ(reg(GIF, TADR), 0x5550u);
    EXPECT_EQ(reg(GIF, QWC), 0u);
    EXPECT_EQ(dmac_read(D_STAT), 1u << 2);
}

TEST_F(DmacTest, CntCntEndDeliversInOrderAndStopsAtTheEndTag) {
    put(0x2000, dma_tag(1, 1));
    data(0x2010, 1);
    put(0x2020, dma_tag(1, 2));
    data(0x2030, 2);
    put(0x2050, dma_tag(7, 1));
    data(0x2060, 1);
    start_chain(TO_IPU, 0x2000);
    ASSERT_EQ(g_blocks.size(), 3u);
    EXPECT_EQ(first_word(g_blocks[0]), 0xD000u + 0x2010);
    EXPECT_EQ(first_word(g_blocks[1], 1), 0xD000u + 0x2040);
    EXPECT_EQ(first_word(g_blocks[2]), 0xD000u + 0x2060);
    EXPECT_EQ(reg(TO_IPU, TADR), 0x2050u);
    EXPECT_EQ(reg(TO_IPU, CHCR) >> 16, 0x7000u);  // bits 16-31 of the end tag
    EXPECT_EQ(dmac_read(D_STAT), 1u << 4);
}

TEST_F(DmacTest, RefAndRefeTakeTheirDataFromAddr) {
    data(0x8000, 2);
    for (u32 i = 0; i < 2; ++i) memcpy(g_scratchpad + 0x100 + 16 * i, "SPRDATA.........", 16);
    put(0x3000, dma_tag(3, 2, 0x8000));
    put(0x3010, dma_tag(4, 1, 0x100, false, true));
    put(0x3020, dma_tag(0, 1, 0x8010));
    start_chain(GIF, 0x3000);
    ASSERT_EQ(g_blocks.size(), 3u);
    EXPECT_EQ(first_word(g_blocks[0], 1), 0xD000u + 0x8010);
    EXPECT_EQ(memcmp(g_blocks[1].bytes.data(), "SPRD", 4), 0);
    EXPECT_EQ(first_word(g_blocks[2]), 0xD000u + 0x8010);
    EXPECT_EQ(reg(GIF, TADR), 0x3020u);
}

TEST_F(DmacTest, CallAndRetUseTheTwoEntryStack) {
    // call A -> (call B -> (call C: not pushed at depth 2) ...) ; ret pops B's return, then A's.
    put(0x4000, dma_tag(5, 0, 0x5000));  // depth 0 -> 1, return 0x4010
    put(0x4010, dma_tag(7, 1));
    data(0x4020, 1);
    put(0x5000, dma_tag(5, 0, 0x6000));  // depth 1 -> 2, return 0x5010
    put(0x5010, dma_tag(6, 0));          // pops 0x4010
    put(0x6000, dma_tag(5, 1, 0x7000));  // depth 2: jumps without pushing
    data(0x6010, 1);
    put(0x7000, dma_tag(6, 0));  // pops 0x5010
    start_chain(GIF, 0x4000);
    ASSERT_EQ(g_blocks.size(), 2u);
    EXPECT_EQ(first_word(g_blocks[0]), 0xD000u + 0x6010);
    EXPECT_EQ(first_word(g_blocks[1]), 0xD000u + 0x4020);
    EXPECT_EQ(reg(GIF, TADR), 0x4010u);

    // A ret with nothing on the stack ends the chain after its data.
    put(0x9000, dma_tag(6, 1));
    data(0x9010, 1);
    g_blocks.clear();
    start_chain(GIF, 0x9000);
    ASSERT_EQ(g_blocks.size(), 1u);
    EXPECT_EQ(reg(GIF, TADR), 0x9000u);

    // ASR0 seeds the stack when CHCR.ASP says so; ASP 3 counts as 2 and never pops garbage.
    dmac_write(GIF + ASR0, 0x4010);
    g_blocks.clear();
    start_chain(GIF, 0x9000, 1 << 4);
    EXPECT_EQ(g_blocks.size(), 2u);
    g_blocks.clear();
    dmac_write(GIF + 0x50, 0x9000);  // ASR1: ret -> 0x9000 -> ret -> 0x4010 -> end
    start_chain(GIF, 0x9000, 3 << 4);
    EXPECT_EQ(g_blocks.size(), 3u);
}

TEST_F(DmacTest, NextWithAddressZeroAndIrqWithTie) {
    put(0x2000, dma_tag(2, 1, 0));
    data(0x2010, 1);
    start_chain(GIF, 0x2000);
    EXPECT_EQ(g_blocks.size(), 1u);
    EXPECT_EQ(reg(GIF, TADR), 0x2000u);

    put(0x3000, dma_tag(1, 1, 0, true));
    data(0x3010, 1);
    put(0x3020, dma_tag(7, 1));
    g_blocks.clear();
    start_chain(GIF, 0x3000);
    EXPECT_EQ(g_blocks.size(), 2u);  // IRQ alone does not stop the chain
    g_blocks.clear();
    start_chain(GIF, 0x3000, TIE);
    EXPECT_EQ(g_blocks.size(), 1u);
    EXPECT_EQ(reg(GIF, TADR), 0x3000u);
}

TEST_F(DmacTest, ATagLoopStopsAfterTheTagLimit) {
    put(0x2000, dma_tag(2, 0, 0x2000));
    start_chain(GIF, 0x2000);
    EXPECT_EQ(reg(GIF, TADR), 0x2000u);
    EXPECT_EQ(dmac_read(D_STAT), 1u << 2);
    EXPECT_EQ(reg(GIF, CHCR) & STR, 0u);
}

TEST_F(DmacTest, BlocksPastTheEndOfMemoryAreCutAndStopTheChain) {
    put(0x1000, dma_tag(3, 100, 0x1FFFFE0));  // ref of 100 quadwords two before the end
    put(0x1010, dma_tag(7, 1));
    start_chain(GIF, 0x1000);
    ASSERT_EQ(g_blocks.size(), 1u);
    EXPECT_EQ(g_blocks[0].bytes.size(), 32u);
    EXPECT_EQ(reg(GIF, TADR), 0x1000u);
    // cnt data after a tag in the scratchpad's last quadword but one.
    spr_put(0x3FE0, dma_tag(1, 8));
    g_blocks.clear();
    start_chain(GIF, 0x80003FE0);
    ASSERT_EQ(g_blocks.size(), 1u);
    EXPECT_EQ(g_blocks[0].bytes.size(), 16u);
    EXPECT_EQ(dmac_read(D_STAT) & 4, 4u);
    // A normal-mode block running off main memory.
    dmac_write(GIF + MADR, 0x1FFFF00);
    dmac_write(GIF + QWC, 0xFFFF);
    g_blocks.clear();
    dmac_write(GIF + CHCR, STR);
    ASSERT_EQ(g_blocks.size(), 1u);
    EXPECT_EQ(g_blocks[0].bytes.size(), 256u);
}

TEST_F(DmacTest, ToSprNormalWrapsTheScratchpadSide) {
    data(0x100000, 4);
    dmac_write(TO_SPR + MADR, 0x00100000);
    dmac_write(TO_SPR + SADR, 0x3FE0);
    dmac_write(TO_SPR + QWC, 4);
    dmac_write(TO_SPR + CHCR, STR);
    const u32 offsets[4] = {0x3FE0, 0x3FF0, 0x0000, 0x0010};
    for (u32 i = 0; i < 4; ++i) {
        u32 v;
        memcpy(&v, g_scratchpad + offsets[i], 4);
        EXPECT_EQ(v, 0xD000u + 0x100000 + 16 * i);
    }
    EXPECT_EQ(reg(TO_SPR, MADR), 0x00100040u);
    EXPECT_EQ(reg(TO_SPR, SADR), 0x4020u);
    EXPECT_EQ(dmac_read(D_STAT), 1u << 9);

    // fromSPR normal: back into main memory.
    dmac_write(FROM_SPR + MADR, 0x200000);
    dmac_write(FROM_SPR + SADR, 0x3FF0);
    dmac_write(FROM_SPR + QWC, 2);
    dmac_write(FROM_SPR + CHCR, STR);
    u32 v;
    memcpy(&v, g_ram + 0x200010, 4);
    EXPECT_EQ(v, 0xD000u + 0x100020);
}

TEST_F(DmacTest, ScratchpadChains) {
    // toSPR: cnt, ref, end; the data lands back to back from SADR.
    put(0x1000, dma_tag(1, 1));
    data(0x1010, 1);
    put(0x1020, dma_tag(3, 2, 0x8000));
    data(0x8000, 2);
    put(0x1030, dma_tag(7, 1));
    data(0x1040, 1);
    dmac_write(TO_SPR + SADR, 0x200);
    start_chain(TO_SPR, 0x1000);
    u32 v[4];
    for (u32 i = 0; i < 4; ++i) memcpy(&v[i], g_scratchpad + 0x200 + 16 * i, 4);
    EXPECT_EQ(v[0], 0xD000u + 0x1010);
    EXPECT_EQ(v[1], 0xD000u + 0x8000);
    EXPECT_EQ(v[2], 0xD000u + 0x8010);
    EXPECT_EQ(v[3], 0xD000u + 0x1040);
    EXPECT_EQ(reg(TO_SPR, SADR), 0x240u);

    // fromSPR: tags in the scratchpad say where each run goes; end stops it.
    spr_put(0x1000, dma_tag(0, 1, 0x300000));
    memcpy(g_scratchpad + 0x1010, "first...........", 16);
    spr_put(0x1020, dma_tag(7, 1, 0x300100));
    memcpy(g_scratchpad + 0x1030, "second..........", 16);
    dmac_write(FROM_SPR + SADR, 0x1000);
    start_chain(FROM_SPR, 0);
    EXPECT_EQ(memcmp(g_ram + 0x300000, "first", 5), 0);
    EXPECT_EQ(memcmp(g_ram + 0x300100, "second", 6), 0);
    EXPECT_EQ(reg(FROM_SPR, SADR), 0x1040u);

    // A fromSPR chain without an end tag stops at the tag limit.
    memset(g_scratchpad, 0, sizeof g_scratchpad);
    dmac_write(FROM_SPR + SADR, 0);
    start_chain(FROM_SPR, 0);
    EXPECT_EQ(dmac_read(D_STAT) & (1u << 8), 1u << 8);
}

TEST_F(DmacTest, GifChannelFeedsPath3AndVif1CompletesInline) {
    fixtures::GifPacket p;
    p.ad_packet({{GS_TEXA, 0x55}});
    memcpy(g_ram + 0x10000, p.data(), p.qwords() * 16);
    dmac_write(GIF + MADR, 0x10000);
    dmac_write(GIF + QWC, p.qwords());
    dmac_write(GIF + CHCR, STR);
    EXPECT_EQ(g_gs_regs.texa, 0x55u);

    put(0x2000, dma_tag(7, 0, 0, false, false, 0x1234));
    dmac_write(VIF1 + TADR, 0x2000);
    EXPECT_EQ(dmac_write(VIF1 + CHCR, STR | CHAIN | TTE), 1);
    EXPECT_EQ(dma_pending(), 0);
    EXPECT_EQ(reg(VIF1, CHCR) & STR, 0u);
    EXPECT_EQ(dmac_read(D_STAT) & 2, 2u);
}

}  // namespace
