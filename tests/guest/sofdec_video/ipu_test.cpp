// The IPU path at register level: the library link and a decoder record's IPU set-up and
// tear-down, the toIPU input ring with its tags and queueing, the suspend and restart around
// the library's use of the IPU, and the input feed with its start-code watch.
#include <cstdlib>

#include "gs/dmac.h"
#include "gs/gs.h"
#include "runtime/kernel.h"
#include "tests/guest/sofdec_video/sofdec_fixture.h"

namespace guest {
GUEST_DECLARE2(func_002904C0, 0x002904C0, 0x00293410);
GUEST_DECLARE2(func_002904E0, 0x002904E0, 0x00293430);
GUEST_DECLARE2(func_002904D0, 0x002904D0, 0x00293420);
GUEST_DECLARE2(func_00290590, 0x00290590, 0x002934E0);
GUEST_DECLARE2(func_002909B8, 0x002909B8, 0x00293908);
GUEST_DECLARE2(func_002908C0, 0x002908C0, 0x00293810);
GUEST_DECLARE2(func_002907B8, 0x002907B8, 0x00293708);
GUEST_DECLARE2(func_00290528, 0x00290528, 0x00293478);
GUEST_DECLARE2(func_0028FA88, 0x0028FA88, 0x002929D8);
GUEST_DECLARE2(func_0028FC40, 0x0028FC40, 0x00292B90);
GUEST_DECLARE2(func_0028FD80, 0x0028FD80, 0x00292CD0);
GUEST_DECLARE2(func_0028FE00, 0x0028FE00, 0x00292D50);
GUEST_DECLARE2(func_0028F940, 0x0028F940, 0x00292890);
GUEST_DECLARE2(func_00290820, 0x00290820, 0x00293770);
GUEST_DECLARE2(func_00290BB8, 0x00290BB8, 0x00293B08);
GUEST_DECLARE2(func_00290470, 0x00290470, 0x002933C0);
GUEST_DECLARE2(func_00290000, 0x00290000, 0x00292F50);
GUEST_DECLARE2(func_00290100, 0x00290100, 0x00293050);
GUEST_DECLARE2(func_00290A90, 0x00290A90, 0x002939E0);
GUEST_DECLARE2(func_00290B60, 0x00290B60, 0x00293AB0);
GUEST_DECLARE2(func_00290E40, 0x00290E40, 0x00293D90);
GUEST_DECLARE2(func_00290CE8, 0x00290CE8, 0x00293C38);
}  // namespace guest

namespace {

using namespace guest;
using namespace sofdec_test;

constexpr u32 H = 0x01000000, REC = H + 9120, RING = REC + 4376;
constexpr u32 BASE = 0x01200000, TAGS = 0x01280000, TABLE = 0x01290000;

struct Block {
    u32 channel, address, qwords;
};
std::vector<Block> g_blocks;

class IpuTest : public SofdecTest {
protected:
    void SetUp() override {
        setenv("KVORAN_GSTHREAD", "0", 1);
        ee_kernel_reset();
        gs_connect();  // the DMA controller's registers, as start-up wires them
        SofdecTest::SetUp();
        g_blocks.clear();
        g_dma_block_tap = [](u32 channel, const u8* data, u32 qwords) {
            g_blocks.push_back({channel, (u32)(data - g_ram), qwords});
        };
        f.value(CREATE_SEMA, 7);
        f.value(REUSE, 0);
        f.value(ENTRY49, 0);
        f.value(ENTRY49_57, 0);
        st<u32>(ctx(), H + 8120, REC);
        for (u32 a : {TO_IPU_CHCR, TO_IPU_MADR, TO_IPU_QWC, TO_IPU_TADR, FROM_IPU_CHCR, FROM_IPU_MADR, FROM_IPU_QWC}) st<u32>(ctx(), a, 0);
        st<u32>(ctx(), IPU_CTRL, 0);
        st<u32>(ctx(), IPU_BP, 0);
    }
    void TearDown() override {
        g_dma_block_tap = nullptr;
        SofdecTest::TearDown();
    }
    s32 ring(u32 offset) { return ld<s32>(ctx(), RING + offset); }
    void make_ring() { EXPECT_EQ(call(ctx(), func_0028FA88, 0, RING, BASE, TAGS, 256u, TABLE, 512u), 1u); }
    u64 tag(u32 k) { return ld<u64>(ctx(), TAGS + 16 * k); }
};

TEST_F(IpuTest, SetUpCarvesTheWorkMemoryCreatesTheDecoderAndSuspendsTheRing) {
    call(ctx(), func_00290590, 0, H);
    EXPECT_EQ(call(ctx(), func_002904D0, 0, H), 0u);  // the library flag is 0
    call(ctx(), func_002904C0, 0, 1u);
    call(ctx(), func_002904E0, 0);
    call(ctx(), func_002904E0, 0);
    EXPECT_EQ(f.count(MPEG_INIT), 2u);
    st<s32>(ctx(), REC + 12, 320);
    st<s32>(ctx(), REC + 16, 240);
    st<u32>(ctx(), REC + 20, 0x01100010);
    f.value(REUSE, 2);  // anything but 1 creates the handle's own decoder
    call(ctx(), func_00290590, 0, H);
    EXPECT_EQ(ld<u32>(ctx(), REC + 40), 0x01100040u);
    EXPECT_EQ(ld<u32>(ctx(), REC + 44), 0x01156E40u);
    auto create = f.calls_to(MPEG_CREATE);
    ASSERT_EQ(create.size(), 1u);
    EXPECT_EQ(create[0].a[0], REC + 4304);
    EXPECT_EQ(create[0].a[2], 355840u);
    auto callbacks = f.calls_to(MPEG_CALLBACK);
    ASSERT_EQ(callbacks.size(), 4u);
    const u32 expected[4] = {0x002907B8, 0x002908C0, 0x00290968, 0x00290990};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(callbacks[i].a[1], i);
        EXPECT_EQ(callbacks[i].a[2], expected[i]);
        EXPECT_EQ(callbacks[i].a[3], H);
    }
    EXPECT_EQ(ring(0), 0x01156E40);
    EXPECT_EQ(ring(4), 0x211D6E40);  // the tag list after the ring, uncached
    EXPECT_EQ(ring(80), 0x011D7E80);
    EXPECT_EQ(ring(64), 7);
    EXPECT_EQ(ring(68), 0);  // suspended right away
    EXPECT_EQ(ld<u32>(ctx(), TO_IPU_TADR), 0x011D6E40u);
    EXPECT_EQ(ld<u32>(ctx(), TO_IPU_CHCR) & 0x1FF, 5u);
    EXPECT_EQ(call(ctx(), func_002904D0, 0, H), 1u);
    EXPECT_EQ(ld<s32>(ctx(), REC + 4472), -1);
    // Tear-down without the reuse flag deletes the decoder; with it the context is kept.
    call(ctx(), func_002909B8, 0, H);
    EXPECT_EQ(f.count(MPEG_DELETE), 1u);
    EXPECT_EQ(f.count(DELETE_SEMA), 1u);
    f.value(REUSE, 1);
    for (u32 i = 0; i < 72; ++i) st<u8>(ctx(), 0x005393B0 + i, (u8)i);
    call(ctx(), func_00290590, 0, H);
    EXPECT_EQ(f.count(MPEG_CREATE), 1u);
    EXPECT_EQ(ld<u8>(ctx(), REC + 4304 + 71), 71);
    st<u8>(ctx(), REC + 4304 + 5, 99);
    call(ctx(), func_002909B8, 0, H);
    EXPECT_EQ(f.count(MPEG_RESET), 1u);
    EXPECT_EQ(ld<u8>(ctx(), 0x005393B0 + 5), 99);
}

TEST_F(IpuTest, FreeSpaceKeepsTwoSectorsAndWrapsAtTheRingsEnd) {
    make_ring();
    EXPECT_EQ(tag(0), (u64)BASE << 32 | 0x30000080u);
    EXPECT_EQ(tag(255), (u64)(BASE + 255 * 2048) << 32 | 0x30000080u);
    EXPECT_EQ(tag(256), (u64)TAGS << 32 | 0x20000000u);
    u32 out = 0x00200000;
    call(ctx(), func_0028FC40, 0, RING, out, out + 4, out + 8, out + 12);
    EXPECT_EQ(ld<s32>(ctx(), out + 4), 520192);
    EXPECT_EQ(ld<u32>(ctx(), out + 8), 0u);
    st<s32>(ctx(), RING + 12, 250);
    st<s32>(ctx(), RING + 16, 4);
    st<s32>(ctx(), RING + 20, 100);
    call(ctx(), func_0028FC40, 0, RING, out, out + 4, out + 8, out + 12);
    EXPECT_EQ(ld<u32>(ctx(), out), BASE + 520292);
    EXPECT_EQ(ld<s32>(ctx(), out + 4), 3996);
    EXPECT_EQ(ld<u32>(ctx(), out + 8), BASE);
    EXPECT_EQ(ld<s32>(ctx(), out + 12), 507904);
    EXPECT_EQ(f.count(WAIT_SEMA), f.count(SIGNAL_SEMA));
    u32 query = 0x00200100;
    call(ctx(), func_00290528, 0, H, query, query + 4, query + 8, query + 12);
    EXPECT_EQ(ld<s32>(ctx(), query), 524288);
    EXPECT_EQ(ld<s32>(ctx(), query + 4), 520292);
    EXPECT_EQ(ld<s32>(ctx(), query + 8), 250 * 2048);
    EXPECT_EQ(ld<s32>(ctx(), query + 12), 100 + 4 * 2048);
}

TEST_F(IpuTest, WritesCommitAndQueueingHandsWholeSectorsToTheChain) {
    make_ring();
    std::vector<u8> bytes(5000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (u8)(i * 3);
    put(0x00300000, bytes);
    EXPECT_EQ(call(ctx(), func_00290820, 0, RING, 0x00300000u, 5000u), 5000u);
    EXPECT_EQ(ring(20), 5000);
    EXPECT_EQ(ld<u64>(ctx(), RING + 72), 5000u);
    EXPECT_EQ(get(BASE, 5000), bytes);
    EXPECT_EQ(call(ctx(), func_0028FE00, 0, RING), 1u);
    EXPECT_EQ(ring(16), 2);
    EXPECT_EQ(ring(20), 904);
    EXPECT_EQ(tag(0) & 0xFFFFFFFF, 0x30000080u);
    EXPECT_EQ(tag(1) & 0xFFFFFFFF, 0x00000080u);  // the last queued sector ends the chain
    EXPECT_EQ(tag(255) & 0xFFFFFFFF, 0x30000080u);
    // The chain ran from the tag list's start through the two sectors and stopped.
    ASSERT_EQ(g_blocks.size(), 2u);
    EXPECT_EQ(g_blocks[0].channel, 4u);
    EXPECT_EQ(g_blocks[0].address, BASE);
    EXPECT_EQ(g_blocks[1].address, BASE + 2048);
    EXPECT_EQ(g_blocks[1].qwords, 128u);
    // Too many bytes for the free space: nothing written.
    EXPECT_EQ(call(ctx(), func_00290820, 0, RING, 0x00300000u, 600000u), 0u);
    EXPECT_EQ(ring(20), 904);
    // Taking back no more than is uncommitted.
    EXPECT_EQ(call(ctx(), func_0028FD80, 0, RING, 1000u), 1000u);
    EXPECT_EQ(ring(20), 0);
    EXPECT_EQ(ld<u64>(ctx(), RING + 72), 4096u);
    // A queueing call while suspended changes nothing.
    call(ctx(), func_00290000, 0, RING);
    st<s32>(ctx(), RING + 20, 4096);
    g_blocks.clear();
    EXPECT_EQ(call(ctx(), func_0028FE00, 0, RING), 0u);
    EXPECT_EQ(ring(16), 2);
    EXPECT_TRUE(g_blocks.empty());
}

TEST_F(IpuTest, PadsScatterCopiesAndSectorIndexes) {
    make_ring();
    struct Pad {
        s32 before, after;
    } pads[] = {{0, 2048}, {2044, 2048}, {2045, 4096}};
    for (const Pad& p : pads) {
        st<s32>(ctx(), RING + 20, p.before);
        call(ctx(), func_00290470, 0, RING);
        EXPECT_EQ(ring(20), p.after);
    }
    put(0x00300000, std::vector<u8>(15, 0x5A));
    put(0x00310000, std::vector<u8>(10, 0));
    put(0x00320000, std::vector<u8>(10, 0));
    EXPECT_EQ(call(ctx(), func_00290BB8, 0, 0x00310000u, 10u, 0x00320000u, 10u, 0x00300000u, 15u, 0u, 0u), 15u);
    EXPECT_EQ(get(0x00310000, 10), std::vector<u8>(10, 0x5A));
    EXPECT_EQ(get(0x00320000, 6), std::vector<u8>({0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0}));
    EXPECT_EQ(call(ctx(), func_00290BB8, 0, 0x00310000u, 5u, 0x00320000u, 5u, 0x00300000u, 15u, 0u, 0u), 0u);
    EXPECT_EQ(call(ctx(), func_0028F940, 0, RING, (TAGS + 256 * 16 + 16) & 0x0FFFFFFF), 0u);
    EXPECT_EQ(call(ctx(), func_0028F940, 0, RING, BASE + 7 * 2048 + 5), 7u);
}

TEST_F(IpuTest, RestartRewindsByTheBytesInTheIpusInputFifo) {
    make_ring();
    // Rewind into the previous sector: MADR 64 bytes into sector 7, 12 quadwords held.
    st<u64>(ctx(), TAGS + 16 * 6, (u64)(BASE + 6 * 2048) << 32 | 0x00000080u);  // stop the chain there
    st<u32>(ctx(), TO_IPU_MADR, BASE + 7 * 2048 + 64);
    st<u32>(ctx(), TO_IPU_QWC, 124);
    st<u32>(ctx(), TO_IPU_TADR, TAGS + 16 * 8);
    st<u32>(ctx(), IPU_BP, 0x00020A05);
    st<s32>(ctx(), RING + 12, 7);
    st<s32>(ctx(), RING + 16, 3);
    call(ctx(), func_00290000, 0, RING);
    EXPECT_EQ(ring(68), 0);
    EXPECT_EQ((u32)ring(28), BASE + 7 * 2048 + 64);
    EXPECT_EQ((u32)ring(56), 0x00020A05u);
    call(ctx(), func_00290100, 0, RING);
    EXPECT_EQ(ring(12), 6);
    EXPECT_EQ(ring(16), 4);
    EXPECT_EQ(ring(68), 1);
    EXPECT_EQ(ld<u32>(ctx(), IPU_CMD), 5u);
    EXPECT_EQ(ld<u32>(ctx(), TO_IPU_MADR), BASE + 7 * 2048 - 128);
    // Within one sector and nothing queued: the registers as programmed, toIPU left stopped.
    st<u32>(ctx(), TO_IPU_MADR, BASE + 5 * 2048 + 1024);
    st<u32>(ctx(), TO_IPU_QWC, 20);
    st<u32>(ctx(), TO_IPU_TADR, TAGS + 16 * 6);
    st<s32>(ctx(), RING + 12, 5);
    st<s32>(ctx(), RING + 16, 0);
    call(ctx(), func_00290000, 0, RING);
    g_blocks.clear();
    call(ctx(), func_00290100, 0, RING);
    EXPECT_EQ(ld<u32>(ctx(), TO_IPU_MADR), BASE + 5 * 2048 + 1024 - 192);
    EXPECT_EQ(ld<u32>(ctx(), TO_IPU_QWC), 32u);
    EXPECT_EQ(ld<u32>(ctx(), TO_IPU_TADR), TAGS + 16 * 6);
    EXPECT_TRUE(g_blocks.empty());
    EXPECT_EQ(ring(12), 5);
    EXPECT_EQ(ring(16), 0);
    // Across the ring's start with nothing queued: the last sector is queued again.
    st<u32>(ctx(), TO_IPU_MADR, BASE + 64);
    st<s32>(ctx(), RING + 12, 0);
    st<s32>(ctx(), RING + 16, 0);
    st<u64>(ctx(), TAGS, (u64)BASE << 32 | 0x00000080u);
    call(ctx(), func_00290000, 0, RING);
    call(ctx(), func_00290100, 0, RING);
    EXPECT_EQ(ld<u32>(ctx(), TO_IPU_MADR), BASE + 524288 - 128);
    EXPECT_EQ(ring(12), 255);
    EXPECT_EQ(ring(16), 1);
    // The same with r = 0 and q = 2: the distance is inside the queued sectors, r and q stay.
    st<u64>(ctx(), TAGS, (u64)BASE << 32 | 0x00000080u);
    st<u32>(ctx(), TO_IPU_MADR, BASE + 64);
    st<s32>(ctx(), RING + 12, 0);
    st<s32>(ctx(), RING + 16, 2);
    call(ctx(), func_00290000, 0, RING);
    g_blocks.clear();
    call(ctx(), func_00290100, 0, RING);
    EXPECT_EQ(ring(12), 0);
    EXPECT_EQ(ring(16), 2);
    EXPECT_EQ(ld<u32>(ctx(), TO_IPU_TADR), TAGS);  // the chain restarted at tag 0
    ASSERT_FALSE(g_blocks.empty());
    EXPECT_EQ(g_blocks[0].channel, 4u);
    for (const Block& b : g_blocks) EXPECT_NE(b.channel, 3u);  // fromIPU had no transfer to resume
}

// The restart's entry at the store of the read index and queued count goes on with the ring,
// both counts and the toIPU registers kept in $s0 to $s6: it stores them, puts the bit position
// back and restarts nothing when no sector is queued.
TEST_F(IpuTest, RestartEntryGoesOnFromTheCountsStore) {
    make_ring();
    st<u32>(ctx(), IPU_BP, 0x00000A15);
    call(ctx(), func_00290000, 0, RING);
    g_blocks.clear();
    const Reg regs[7] = {S0, S1, S2, S3, S4, S5, S6};
    const u32 kept[7] = {RING, 9, 0, BASE + 2048, 77, TAGS + 16, 0x10000105};
    for (u32 i = 0; i < 7; ++i) set_reg(ctx(), regs[i], kept[i]);
    EXPECT_EQ(call_ptr(ctx(), 0x0029020C, 0, 0u), 1u);
    EXPECT_EQ(ring(12), 9);
    EXPECT_EQ(ring(16), 0);
    EXPECT_EQ(ring(68), 1);
    EXPECT_EQ(ld<u32>(ctx(), IPU_CMD), 0x15u);
    EXPECT_EQ(ld<u32>(ctx(), TO_IPU_MADR), BASE + 2048);
    EXPECT_EQ(ld<u32>(ctx(), TO_IPU_QWC), 77u);
    EXPECT_EQ(ld<u32>(ctx(), TO_IPU_TADR), TAGS + 16);
    EXPECT_TRUE(g_blocks.empty());
}

TEST_F(IpuTest, RestartResumesASuspendedFromIpuTransfer) {
    make_ring();
    st<u32>(ctx(), FROM_IPU_MADR, 0x00700000);
    st<u32>(ctx(), FROM_IPU_QWC, 32);
    call(ctx(), func_00290000, 0, RING);
    g_blocks.clear();
    call(ctx(), func_00290100, 0, RING);
    ASSERT_EQ(g_blocks.size(), 1u);
    EXPECT_EQ(g_blocks[0].channel, 3u);
    EXPECT_EQ(g_blocks[0].address, 0x00700000u);
    EXPECT_EQ(g_blocks[0].qwords, 32u);
}

TEST_F(IpuTest, FeedWatchesPictureStartsAndClosesTheInputAtTheSequenceEnd) {
    h.clobber_arguments_after_calls();  // the arguments are read before any callee can change them
    call(ctx(), func_002904C0, 0, 1u);
    st<s32>(ctx(), REC + 12, 320);
    st<s32>(ctx(), REC + 16, 240);
    st<u32>(ctx(), REC + 20, 0x01100010);
    call(ctx(), func_00290590, 0, H);
    u32 carried = REC + 4280, buf = 0x00300000;
    auto watch = [&](std::vector<u8> carry, std::vector<u8> chunk) {
        put(carried, carry);
        put(buf, chunk);
        put(buf + (u32)chunk.size(), {0xEE, 0xEE, 0xEE});
        st<u32>(ctx(), REC + 4272, 0);
        call(ctx(), func_00290E40, 0, H, buf, (u32)chunk.size());
        return ld<s32>(ctx(), REC + 4272);
    };
    EXPECT_EQ(watch({0, 0, 1}, {0x00, 0x11, 0x22, 0x33}), 1);
    EXPECT_EQ(watch({0xFF, 0xFF, 0xFF}, {0, 0, 1, 0}), 1);
    EXPECT_EQ(get(carried, 3), std::vector<u8>({0, 1, 0}));
    EXPECT_EQ(watch({0xAA, 0xBB, 0xCC}, {1, 2}), 0);
    EXPECT_EQ(get(carried, 3), std::vector<u8>({0xCC, 1, 2}));
    // The sequence end closes the input (once) unless a follow-on stream is set.
    f.value(ENTRY49, 1);
    watch({0, 0}, {0, 1, 0xB7, 0});
    EXPECT_EQ(ld<u32>(ctx(), REC + 4292), 0u);
    f.value(ENTRY49, 0);
    watch({0, 0}, {0, 1, 0xB7, 0});
    EXPECT_EQ(ld<u32>(ctx(), REC + 4292), 1u);
    EXPECT_EQ(ld<u32>(ctx(), REC + 4296), 1u);
    EXPECT_EQ(ring(20), 2048);
    call(ctx(), func_00290B60, 0, H, 5u);
    EXPECT_EQ(ld<u32>(ctx(), REC + 4296), 1u);
    // The counters move on: three calls with one picture start each.
    st<s32>(ctx(), REC + 4268, 0);
    st<s32>(ctx(), REC + 4276, 0);
    for (int i = 0; i < 3; ++i) {
        put(buf, {0, 0, 1, 0, 9, 9});
        call(ctx(), func_00290E40, 0, H, buf, 6u);
    }
    EXPECT_EQ(ld<s32>(ctx(), REC + 4276), 1);
    EXPECT_EQ(ld<s32>(ctx(), REC + 4268), 1);
    EXPECT_EQ(ld<s32>(ctx(), REC + 4272), 1);
    // An inactive path takes any count.
    st<u32>(ctx(), REC + 4264, 0);
    EXPECT_EQ(call(ctx(), func_00290A90, 0, H, buf, 999999u), 999999u);
}

TEST_F(IpuTest, NoDataCallBackSendsTheEndMarkerOnceAndDecodesEndWithMinus3) {
    call(ctx(), func_002904C0, 0, 1u);
    st<s32>(ctx(), REC + 12, 320);
    st<s32>(ctx(), REC + 16, 240);
    st<u32>(ctx(), REC + 20, 0x01100010);
    call(ctx(), func_00290590, 0, H);
    st<u32>(ctx(), RING + 68, 1);
    st<u32>(ctx(), REC + 4284, 1);
    put(0x004B1448, std::vector<u8>(16, 0xE7));
    EXPECT_EQ(call(ctx(), func_002908C0, 0, REC + 4304, 0u, H), 1u);
    EXPECT_EQ(ld<u32>(ctx(), REC + 4288), 1u);
    EXPECT_EQ(ld<u8>(ctx(), ring(0)), 0xE7);
    EXPECT_EQ(call(ctx(), func_002908C0, 0, REC + 4304, 0u, H), 1u);
    EXPECT_EQ(f.count(MPEG_END), 1u);
    // The error call-back keeps the record and reports on the handle.
    put(0x00200000, {1, 0, 0, 0, 0x44, 0x33, 0x22, 0x11});
    EXPECT_EQ(call(ctx(), func_002907B8, 0, REC + 4304, 0x00200000u, H), 1u);
    EXPECT_EQ(ld<u32>(ctx(), 0x005393F8), 1u);
    EXPECT_EQ(ld<u32>(ctx(), REC + 4476), 0x11223344u);
    EXPECT_EQ(last_error(), 0xFF000F40u);
    // A decode after the marker: the layout chooses the library entry, the result is -3.
    st<u32>(ctx(), 0x00200100 + 32, 0x00900000);
    st<s32>(ctx(), H + 56, 2);
    f.value(0x00275B20, 0);
    EXPECT_EQ((s32)call(ctx(), func_00290CE8, 0, 0u, 0u, 0x00200100u, H), -3);
    auto decode = f.calls_to(MPEG_DECODE32);
    ASSERT_EQ(decode.size(), 1u);
    EXPECT_EQ(decode[0].a[1], 0x00900000u);
    EXPECT_EQ(decode[0].a[2], 300u);
    EXPECT_EQ(f.count(PICTURE_TAKEN), 1u);
    EXPECT_EQ(ld<u32>(ctx(), REC + 4284), 0u);
}

}  // namespace
