// The MPEG library's frame: initialisation, creation over work areas of every fit, the callback
// table and its $gp, error reports, the pool, the bitstream tags, reset and abort.
#include "gs/dmac.h"
#include "guest/sdk_graphics/mpeg.h"
#include "tests/guest/sdk_graphics/gfx_fixture.h"

namespace guest {
// Drives the guest MPEG library through call() and checks what it leaves in guest memory, DMA
// registers and the recorded call list. Most tests first build a decoder at D with create(), which
// stores the work area's address at D + 64, and then reach the library's state through offsets
// from work(). Callbacks land in fake_callback, which logs into g_seen, while printed errors are
// counted in the fixture's call list. The pool test needs no decoder and works on a bare pool
// record.
GUEST_DECLARE(sceMpegInit, 0x0010D428);
GUEST_DECLARE(func_0010D4D8);
GUEST_DECLARE(func_0010D6F0);
GUEST_DECLARE(func_0010D810);
GUEST_DECLARE(func_0010D930);
GUEST_DECLARE(func_0010D858);
GUEST_DECLARE(func_0010DA88);
GUEST_DECLARE(func_0010DA98);
GUEST_DECLARE(func_0010DB58);
GUEST_DECLARE(func_0010E238);
}  // namespace guest

namespace {

using namespace guest;
using namespace gfx_test;

constexpr u32 D = 0x00400000, AREA = 0x00400100, CALLBACK = 0x00200000;

// What one callback invocation saw. The type and message are copied out of the guest record during
// the call, so later checks do not depend on the record keeping its contents.
struct Seen {
    u32 decoder, record, data, gp, type, message;
};
std::vector<Seen> g_seen;
void fake_callback(GuestContext* ctx, u32) {
    const u32 record = arg<1>(ctx);
    g_seen.push_back({arg<0>(ctx), record, arg<2>(ctx), reg(ctx, GP), ld<u32>(ctx, record), ld<u32>(ctx, record + 4)});
    set_reg(ctx, GP, 0xBAD);  // the library puts its own back
    ret(ctx, 42);
}

class MpegFrameTest : public GfxTest {
protected:
    // g_seen is a global that outlives the fixture, so it has to be emptied here or the size
    // checks would count reports from an earlier test.
    void SetUp() override {
        GfxTest::SetUp();
        g_seen.clear();
        fake(CALLBACK, fake_callback, "owner_callback");
    }
    u32 create(u32 area, u32 size) { return call(ctx(), func_0010D4D8, 0, D, area, size); }
    // Read afresh on each use, because a misaligned area makes it differ from the address given to
    // create(), and a refused creation leaves the old word in place.
    u32 work() { return ld<u32>(ctx(), D + 64); }
};

TEST_F(MpegFrameTest, CreationOverTheWorkArea) {
    EXPECT_EQ(create(AREA, 0x20000), 1u);
    const u32 w = work();
    EXPECT_EQ(w, AREA);
    EXPECT_EQ(ld<u32>(ctx(), w + 96), w + 4288);  // the 2048-byte block, first in the pool
    EXPECT_EQ(ld<u32>(ctx(), w + 288 + 12), w + 4288 + 2048);  // the mark after it
    EXPECT_EQ(ld<s64>(ctx(), D + 16), -1);
    // The default entries for callback types 2 and 3, at 12 bytes per type: 2 * 12 = 24 and 3 * 12
    // = 36. Installing a type-2 callback hands this first address back as the previous one.
    EXPECT_EQ(ld<u32>(ctx(), w + 12 + 24), 0x0010EB78u);
    EXPECT_EQ(ld<u32>(ctx(), w + 12 + 36), 0x0010EBA0u);
    EXPECT_EQ(ld<u32>(ctx(), w + 2160), D);
    EXPECT_EQ(ld<u32>(ctx(), w + 2100), 0x70003600u);
    EXPECT_EQ(ld<u32>(ctx(), w + 464), w + 512);
    EXPECT_EQ(ld<u32>(ctx(), w + 476), w + 720);
    EXPECT_EQ(ld<u32>(ctx(), w + 472), 0u);
    EXPECT_EQ(ld<u32>(ctx(), w + 508), w + 1344);
    EXPECT_EQ(ld<u32>(ctx(), w + 1768), 0x70001B00u);
    EXPECT_EQ(ld<s32>(ctx(), w + 172), -1);
    EXPECT_EQ(ld<u32>(ctx(), w + 200), 1u);
    EXPECT_EQ(ld<u32>(ctx(), IpuReg::ctrl) & 0x800000, 0x800000u);  // MPEG-1 mode
    // Free pool bytes: 131072 less the 4288-byte fixed part and the 2048-byte block is 124736.
    EXPECT_EQ(call(ctx(), func_0010DB58, 0, w + 288), 0x20000u - 4288 - 2048);
    EXPECT_TRUE(calls_to(k_printf).empty());
}

TEST_F(MpegFrameTest, AreasTooSmallOrJustBigEnough) {
    // Misaligned by one: three bytes go to the alignment and the size check sees the rest.
    st<u32>(ctx(), D + 64, 0x1234);
    // 4290 bytes less 3 for alignment leave 4287, one short of the fixed part, so creation is
    // refused.
    EXPECT_EQ(create(AREA + 1, 4288 + 2), 0u);
    EXPECT_EQ(ld<u32>(ctx(), D + 64), 0x1234u);  // not written
    ASSERT_EQ(calls_to(k_printf).size(), 1u);
    EXPECT_EQ(calls_to(k_printf)[0].a[0], 0x00416278u);  // printed: the area has no owner yet
    EXPECT_EQ(calls_to(k_printf)[0].a[1], 0x00416150u);
    g_calls.clear();
    // One byte more leaves exactly 4288. Creation succeeds with an empty pool, and the block that
    // no longer fits is reported by a message rather than by the return value.
    EXPECT_EQ(create(AREA + 1, 4288 + 3), 1u);
    EXPECT_EQ(work(), AREA + 4);
    EXPECT_EQ(ld<u32>(ctx(), work() + 96), 0u);  // the pool holds nothing: no block
    ASSERT_EQ(calls_to(k_printf).size(), 1u);
    EXPECT_EQ(calls_to(k_printf)[0].a[1], 0x00416178u);
}

TEST_F(MpegFrameTest, CallbacksRunWithTheirGp) {
    create(AREA, 0x10000);
    // The $gp at registration is the one the callback must later run with, so it is set before
    // installing and changed before the report.
    set_reg(ctx(), GP, 0x00507770);
    // Installing returns the function it replaces; type 0 had none, hence 0.
    EXPECT_EQ(call(ctx(), func_0010D930, 0, D, 0u, CALLBACK, 0x77u), 0u);
    EXPECT_EQ(call(ctx(), func_0010D930, 0, D, 2u, CALLBACK, 0x55u), 0x0010EB78u);
    // An error report goes to the type-0 callback with the message.
    set_reg(ctx(), GP, 0x00123456);
    call(ctx(), func_0010E270, 0, work(), 0x00416178u);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].decoder, D);
    EXPECT_EQ(g_seen[0].data, 0x77u);
    EXPECT_EQ(g_seen[0].gp, 0x00507770u);
    EXPECT_EQ(g_seen[0].type, 0u);
    EXPECT_EQ(g_seen[0].message, 0x00416178u);
    // The callback left 0xBAD in $gp, so this holds only if the library restores its caller's
    // value.
    EXPECT_EQ(reg(ctx(), GP), 0x00123456u);
    call(ctx(), func_0010D9E0, 0, D);
    EXPECT_EQ(g_seen.size(), 1u);  // no type-1 callback
    // A decoder without a work area calls nothing; its error is printed.
    st<u32>(ctx(), 0x00410000 + 64, 0);
    st<u32>(ctx(), 0x00410100, 0);
    EXPECT_EQ(call(ctx(), func_0010D968, 0, 0x00410000u, 0x00410100u), 0u);
    EXPECT_EQ(g_seen.size(), 1u);
    // A formatted report.
    st<u8>(ctx(), 0x00416198, 0);
    const char* fmt = "at %x";
    // Six bytes: the five characters and the terminating zero.
    for (u32 i = 0; i < 6; ++i) st<u8>(ctx(), 0x00416198 + i, (u8)fmt[i]);
    call(ctx(), func_0010E238, 0, work(), 0x00416198u, 0x20u);
    ASSERT_EQ(g_seen.size(), 2u);
    std::string text;
    // The text is read after the report has returned, so the library's formatting buffer must
    // still hold it by then.
    for (u32 a = g_seen[1].message; ld<u8>(ctx(), a); ++a) text += (char)ld<u8>(ctx(), a);
    EXPECT_EQ(text, "at 20");
}

TEST_F(MpegFrameTest, PoolAllocation) {
    const u32 p = 0x00410000;
    call(ctx(), func_0010DAB0, 0, p, 0x00500000u, 0x1000u);
    // Takes 0x41 bytes from the base, which leaves the next free address off a 64-byte boundary.
    call(ctx(), func_0010DAE8, 0, 0u, p, 0x41u, 8u);
    // Rounded up to 64 the address is 0x00500080, and 0x10 bytes from there end at 0x00500090.
    EXPECT_EQ(call(ctx(), func_0010DAE8, 0, 0u, p, 0x10u, 64u), 0x00500080u);
    EXPECT_EQ(call(ctx(), func_0010DAE8, 0, 0u, p, 0x30u, 16u), 0x00500090u);  // aligned already
    // Marks the current position, 0x005000C0 after the 0x30 bytes taken at 0x00500090.
    call(ctx(), func_0010DAC8, 0, p);
    EXPECT_EQ(call(ctx(), func_0010DAE8, 0, 0u, p, 0x2000u, 8u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), p + 8), 0x005000C0u);  // unchanged by the failure
    call(ctx(), func_0010DAE8, 0, 0u, p, 0x100u, 8u);
    // Rewinds to the mark, giving back the 0x100 bytes taken since.
    call(ctx(), func_0010DAD8, 0, p);
    EXPECT_EQ(ld<u32>(ctx(), p + 8), 0x005000C0u);
}

TEST_F(MpegFrameTest, BitstreamTagsAndChannel) {
    create(AREA, 0x10000);
    // DMA tags must lie on a quadword boundary, so the list address is rounded up to 16.
    const u32 list = (work() + 2176 + 15) & ~15u;
    call(ctx(), func_0010D6F0, 0, D, 0x00600000u, 0u);
    EXPECT_EQ(ld<u64>(ctx(), list), 0x00600000ull << 32 | 0 << 28 | 1);  // one quadword, end
    call(ctx(), func_0010D6F0, 0, D, 0x00600000u, 1048384u);
    // The size gives size / 16 + 1 quadwords. 1048384 / 16 is 0xFFF4, which goes into a reference
    // tag (id 3) that continues the chain; the one extra quadword follows in an end tag at base +
    // 0xFFF40.
    EXPECT_EQ(ld<u64>(ctx(), list), 0x00600000ull << 32 | 3ull << 28 | 0xFFF4);
    EXPECT_EQ(ld<u64>(ctx(), list + 16), (u64)(0x00600000 + 0xFFF40) << 32 | 1);
    // OR-ing in 0x100 lets the comparison pass whether the start bit is still set or already
    // cleared.
    EXPECT_EQ(g_dma_channels[DMA_TO_IPU].words[DMA_CHCR] | 0x100, 0x105u);  // chain from memory, started
    EXPECT_EQ(calls_to(k_cache).size(), 2u);
}

TEST_F(MpegFrameTest, InitResetAndAbort) {
    // A stale count, so that the zero read after initialisation must have been written by it.
    g_dma_channels[DMA_FROM_IPU].words[DMA_QWC] = 9;
    st<u32>(ctx(), 0x003D67B0, 0x5A);
    EXPECT_EQ(call(ctx(), sceMpegInit, 0), 1u);
    EXPECT_EQ(g_dma_channels[DMA_FROM_IPU].words[DMA_QWC], 0u);
    EXPECT_EQ(g_dma_channels[DMA_TO_IPU].words[DMA_CHCR], 1u);
    EXPECT_EQ(ld<u32>(ctx(), IpuReg::cmd), 0u);
    EXPECT_EQ(ld128(ctx(), IpuReg::in_fifo).lo, 0x5Au);  // the colour table's second quadword last
    EXPECT_TRUE(g_interrupts_on);

    create(AREA, 0x10000);
    call(ctx(), func_0010D810, 0, D);
    EXPECT_EQ(ld<u32>(ctx(), work() + 4256), 1u);
    // Set by hand, since nothing is decoded here. The query func_0010D858 must answer 1 before
    // func_0010D878 runs and 0 after it.
    st<u32>(ctx(), work() + 0, 1);
    EXPECT_EQ(call(ctx(), func_0010D858, 0, D), 1u);
    EXPECT_EQ(call(ctx(), func_0010D878, 0, D), 1u);
    EXPECT_EQ(ld<u32>(ctx(), work() + 4256), 0u);
    EXPECT_EQ(call(ctx(), func_0010D858, 0, D), 0u);
    EXPECT_EQ(ld<u32>(ctx(), work() + 2096), 1u);
    // Swaps in a new value and returns the old one: first 0, then the 5 stored here.
    EXPECT_EQ(call(ctx(), func_0010DA88, 0, D, 5u), 0u);
    EXPECT_EQ(call(ctx(), func_0010DA88, 0, D, 6u), 5u);
    call(ctx(), func_0010DA98, 0, D, (u64)0x123456789ull);
    EXPECT_EQ(ld<u64>(ctx(), work() + 264), 0x123456789ull);
    EXPECT_EQ(ld<u32>(ctx(), work() + 272), 1u);
}

}  // namespace
