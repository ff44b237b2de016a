// One frame of drawing: DisplayBuffers and its flush into one master chain, the draw chains with
// their draw environment, scissor and strip clear, the screen's display environments, and the
// frame and depth buffers in GS memory.
#include <algorithm>

#include "runtime/interrupts.h"
#include "tests/guest/render_state/rs_test.h"

namespace {

using namespace guest;
using namespace rs_test;

// Guest global that func_002ADD00 fills with the display buffers' address and func_002ADCC0 sets
// back to zero.
constexpr u32 k_display_buffers_ptr = 0x00500218;
// Start of the 560-byte block of display and draw environments. The display environments are at +0
// and +40; the draw environments are at +96 and +336, each with its GIF tag 16 bytes before it.
constexpr u32 k_pair = 0x00539960;

class Frame : public RenderStateTest {
protected:
    void SetUp() override {
        RenderStateTest::SetUp();
        st<u32>(ctx(), 0x00500210, 0x00700000);  // the engine's GS-interrupt dispatcher
    }
    // The address is read from the global, not from the call's result, because a repeated creation
    // returns 0 while the first object stays in place.
    u32 display_buffers() {
        run(ctx(), func_002ADD00);
        return ld<u32>(ctx(), k_display_buffers_ptr);
    }
    // A new chain has its clear flag at 1, so a test that wants no clear packets sets the flag to
    // 0 before func_002AE390.
    u32 plain_chain(u32 quadwords = 256) {
        u32 chain = mem(DrawChain::size_of);
        run(ctx(), func_002ADF50, chain, quadwords);
        return chain;
    }
    // A chain's closed half from the DMA address a CALL names.
    std::vector<u128> half_at(u32 address, u32 qwords) {
        std::vector<u128> out;
        for (u32 i = 0; i < qwords; ++i) out.push_back(ld128(ctx(), address + 16 * i));
        return out;
    }
    // Sets the count of the EE's timer 0, which the flush stores as its start time and the
    // GS-interrupt callback reads again.
    void set_timer(u32 count) { st<u32>(ctx(), 0x10000000, count); }
};

TEST_F(Frame, DisplayBuffersAreCreatedOnceAndDestroyed) {
    u32 buffers = display_buffers();
    ASSERT_NE(buffers, 0u);
    EXPECT_EQ(ChainBuffer::half_qwords.get(ctx(), buffers), 64u);
    EXPECT_EQ(ChainBuffer::table.get(ctx(), buffers), 0x004DAE40u);
    EXPECT_EQ(DisplayBuffers::callback_table.get(ctx(), buffers), 0x004DAE4Cu);
    EXPECT_EQ(DisplayBuffers::list.get(ctx(), buffers), buffers + 80);
    EXPECT_EQ(DisplayBuffers::list_again.get(ctx(), buffers), buffers + 80);
    EXPECT_EQ(ld<u32>(ctx(), buffers + 72), 0u);
    EXPECT_EQ(DisplayBuffers::vif1_channel.get(ctx(), buffers), 0x10009000u);
    EXPECT_EQ(ld<u32>(ctx(), 0x10009000) & 0x40, 0x40u);  // tag transfer
    std::vector<Call> added = calls_to(0x002A8A80);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].a[0], 0x00700000u);
    // What gets registered is the part at +64, not the object. The callback is therefore called
    // with buffers + 64, and the removal below must name the same address.
    EXPECT_EQ(added[0].a[1], buffers + 64);
    EXPECT_EQ(added[0].a[2], 0u);
    EXPECT_EQ(calls_to(0x002AB2A0)[0].a[1], 64u);
    // A second creation leaves the first alone.
    EXPECT_EQ(run(ctx(), func_002ADD00), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_display_buffers_ptr), buffers);
    run(ctx(), func_002ADCC0);
    EXPECT_EQ(ld<u32>(ctx(), k_display_buffers_ptr), 0u);
    ASSERT_EQ(calls_to(0x002A8A00).size(), 1u);
    EXPECT_EQ(calls_to(0x002A8A00)[0].a[1], buffers + 64);
    EXPECT_EQ(g_freed.back(), buffers);
    size_t freed = g_freed.size();
    run(ctx(), func_002ADCC0);  // nothing left to destroy
    EXPECT_EQ(g_freed.size(), freed);
}

TEST_F(Frame, DisplayBuffersWithoutMemory) {
    g_fail_bytes = DisplayBuffers::size_of;
    // With the pointer zeroed first, a nonzero value afterwards could only have been stored by the
    // failed creation.
    st<u32>(ctx(), k_display_buffers_ptr, 0);
    EXPECT_EQ(run(ctx(), func_002ADD00), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_display_buffers_ptr), 0u);
}

TEST_F(Frame, FlushWithNoChainIsTheFinishAlone) {
    u32 buffers = display_buffers();
    u32 master = ChainBuffer::half0.get(ctx(), buffers);
    // The start time lies just below the 16-bit limit, so the later reading of 0x0010 has wrapped:
    // 0x0010 - 0xFFF0 is 0x20 modulo 0x10000.
    set_timer(0xFFF0);
    run(ctx(), func_002ADBE0, buffers);
    std::vector<u128> q = half_at(master, 4);
    // An END tag with two quadwords. Its upper half holds the VIF codes FLUSHA and DIRECT 2, which
    // send the GIF tag and the FINISH write that follow.
    EXPECT_TRUE(qword_is(q[0], 0x0000000070000002ull, 0x5000000213000000ull));
    EXPECT_TRUE(qword_is(q[2], 0, 0x61));
    EXPECT_TRUE(qword_is(q[3], 0x60000000, 0x13000000));  // the flip's RET, never reached
    EXPECT_EQ(ChainBuffer::half_index.get(ctx(), buffers), 1u);
    ASSERT_EQ(calls_to(0x0010F8E0).size(), 1u);
    std::vector<Call> start = calls_to(0x00106138);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].a[0], 0x10009000u);
    // The DMA controller is given the address without its top four bits.
    EXPECT_EQ(start[0].a[1], master & 0x0FFFFFFF);
    EXPECT_EQ(DisplayBuffers::start_ticks.get(ctx(), buffers), 0xFFF0);
    // The GS-interrupt callback, through its part at +64: the 16-bit time of the transfer.
    set_timer(0x0010);
    EXPECT_EQ(run(ctx(), func_002ADE90, buffers + 64), 0u);
    EXPECT_EQ(DisplayBuffers::transfer_ticks.get(ctx(), buffers), 0x20);
}

TEST_F(Frame, FlushCallsTheChainsThatHoldData) {
    u32 buffers = display_buffers();
    u32 empty = plain_chain(), full = plain_chain();
    DrawChain::clear_flag.set(ctx(), empty, 0);
    DrawChain::clear_flag.set(ctx(), full, 0);
    run(ctx(), func_002AE390, empty);
    run(ctx(), func_002AE390, full);
    u32 data = mem(32);
    run(ctx(), func_002AEB60, full, data, 32u, 0u, 0u);
    // The addresses of both halves are taken before the flush, because the flush flips the buffers
    // and the fields then name the other half.
    u32 full_half = ChainBuffer::half_start.get(ctx(), full) & 0x0FFFFFFF;
    u32 master = ChainBuffer::half0.get(ctx(), buffers);
    run(ctx(), func_002ADBE0, buffers);
    std::vector<u128> q = half_at(master, 5);
    EXPECT_TRUE(qword_is(q[0], (u64)full_half << 32 | 0x50000000, 0x13000000));  // CALL, QWC 0
    // The END tag comes straight after a single CALL, which shows that the empty chain was
    // registered but got no tag of its own.
    EXPECT_TRUE(qword_is(q[1], 0x0000000070000002ull, 0x5000000213000000ull));
    // The called half returns to the master's next tag.
    EXPECT_TRUE(qword_is(ld128(ctx(), full_half + 48), 0x60000000, 0x13000000));
    // Both chains flip, the empty one included, and the list is emptied so that the next frame
    // starts with no chains registered.
    for (u32 chain : {empty, full}) EXPECT_EQ(ChainBuffer::half_index.get(ctx(), chain), 1u);
    EXPECT_EQ(PointerArray::count.get(ctx(), buffers + 80), 0);
}

TEST_F(Frame, SixtyOneChainsInOneTransferEndInTheFatalDump) {
    u32 buffers = display_buffers();
    // A master half has 64 quadwords. The finish takes four of them (END tag, two of data, the
    // flip's RET), which leaves 60 for CALL tags, so chain 61 is the first that does not fit.
    for (u32 i = 0; i < 61; ++i) {
        u32 chain = plain_chain(8);
        DrawChain::clear_flag.set(ctx(), chain, 0);
        run(ctx(), func_002AE390, chain);
        // Every chain needs something in it, because the flush skips empty chains and they would
        // not count towards the limit.
        run(ctx(), func_002AEB00, chain, 0x00400000u, 0u, 0u, 0u);
    }
    // The death test runs the flush in a child process, so the dump does not end the test program.
    EXPECT_DEATH(run(ctx(), func_002ADBE0, buffers), "draw chain overflow: more than 60 chains");
}

TEST_F(Frame, DrawChainConstruction) {
    u32 chain = plain_chain(128);
    EXPECT_EQ(ChainBuffer::table.get(ctx(), chain), 0x004DAE60u);
    EXPECT_EQ(ChainBuffer::half_qwords.get(ctx(), chain), 128u);
    // The packet at +64 is the test used while clearing: 0x30003 lets every pixel pass both the
    // alpha and the depth test. The one at +112 is for drawing: 0x5180B wants alpha of at least
    // 0x80 and depth greater or equal, and a pixel that fails on alpha still writes colour but not
    // depth.
    EXPECT_EQ(TestStatePacket::test.get(ctx(), chain + 64), 0x30003u);
    EXPECT_EQ(TestStatePacket::test.get(ctx(), chain + 112), 0x5180Bu);
    EXPECT_EQ(RegisterPacket::value.get(ctx(), chain + 160), 0u);
    EXPECT_EQ(DrawChain::clear_flag.get(ctx(), chain), 1);
    EXPECT_EQ(ld<u32>(ctx(), chain + 320), 0u);
    std::vector<Call> sprite = calls_to(0x002A7760);
    ASSERT_EQ(sprite.size(), 1u);
    EXPECT_EQ(sprite[0].a[0], chain + 208);
    // The colour is passed by address, so the check reads it back through guest memory.
    EXPECT_EQ(ld<u32>(ctx(), sprite[0].a[2]), 0x80808080u);  // the colour bytes it was given
    EXPECT_EQ(calls_to(0x002A7670)[0].a[1], chain + 320);
}

TEST_F(Frame, ClearIsDrawnInStripsOfSixtyFourPixels) {
    struct Case {
        s32 w;
        std::vector<s32> strips;
    };
    // 200 splits into 3 x 64 + 8. Exact multiples must not end in an empty strip, and a zero or
    // negative width draws nothing, though both test packets are still sent.
    const Case cases[] = {{200, {64, 64, 64, 8}}, {128, {64, 64}}, {63, {63}}, {64, {64}}, {0, {}}, {-5, {}}};
    // func_002AE390 registers the chain with the display buffers, so they have to exist before the
    // first case.
    display_buffers();
    for (const Case& c : cases) {
        u32 chain = plain_chain();
        g_sprites.clear();
        DrawChain::clear_x.set(ctx(), chain, 10);
        DrawChain::clear_y.set(ctx(), chain, 20);
        DrawChain::clear_width.set(ctx(), chain, c.w);
        DrawChain::clear_height.set(ctx(), chain, 30);
        run(ctx(), func_002AE390, chain);
        ASSERT_EQ(g_sprites.size(), c.strips.size()) << c.w;
        for (size_t i = 0; i < c.strips.size(); ++i) {
            EXPECT_EQ(g_sprites[i].x, 10 + 64 * (s32)i);
            EXPECT_EQ(g_sprites[i].y, 20);
            EXPECT_EQ(g_sprites[i].w, c.strips[i]);
            EXPECT_EQ(g_sprites[i].h, 30);
        }
        // The clear test, the strips, the drawing test; the rectangle is restored.
        std::vector<u128> q = chain_qwords(chain);
        // Each test packet takes three quadwords with its value in the last, and each strip takes
        // four. A width of 200 gives 3 + 16 + 3 = 22.
        ASSERT_EQ(q.size(), 3 + 4 * c.strips.size() + 3);
        EXPECT_EQ(q[2].lo, 0x30003u);
        EXPECT_EQ(q.back().lo, 0x5180Bu);
        EXPECT_EQ(DrawChain::clear_x.get(ctx(), chain), 10);
        EXPECT_EQ(DrawChain::clear_width.get(ctx(), chain), c.w);
        // Registered and begun.
        EXPECT_EQ(calls_to(FN_RECORDER).back().a[0], chain);
        EXPECT_EQ(calls_to(FN_RECORDER).back().a[1], chain);
    }
    // Clear flag 0: the begin packets alone.
    u32 chain = plain_chain();
    DrawChain::clear_flag.set(ctx(), chain, 0);
    run(ctx(), func_002AE390, chain);
    EXPECT_EQ(chain_used(chain), 0u);
}

TEST_F(Frame, ViewportSetters) {
    st<s32>(ctx(), 0x00500220, (4096 - 640) >> 1);
    st<s32>(ctx(), 0x00500224, (4096 - 448) >> 1);
    u32 chain = plain_chain(), rect = mem(16);
    run(ctx(), func_002AE590, chain, rect);
    // The GS offset has four fraction bits: (4096 - 640) / 2 = 1728, times 16 is 27648, and
    // likewise 1824 x 16 = 29184. The rectangle is still all zero here, so it adds nothing.
    EXPECT_EQ(DrawChain::offset_x.get(ctx(), chain), 27648);
    EXPECT_EQ(DrawChain::offset_y.get(ctx(), chain), 29184);
    const s32 r[4] = {10, 20, 100, 50};
    for (u32 i = 0; i < 4; ++i) st<s32>(ctx(), rect + 4 * i, r[i]);
    run(ctx(), func_002AE550, chain, rect);
    // The scissor holds inclusive edges in 16-bit fields, in the order x0, x1, y0, y1: 10 + 100 -
    // 1 = 109 and 20 + 50 - 1 = 69. The rectangle itself is kept unchanged at +304.
    EXPECT_EQ(RegisterPacket::value.get(ctx(), chain + 160), 10 | 109ull << 16 | 20ull << 32 | 69ull << 48);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld<s32>(ctx(), chain + 304 + 4 * i), r[i]);
    run(ctx(), func_002AE500, chain, rect);
    // The clear takes just the size from the rectangle; its origin is 0, 0 and not the rectangle's
    // 10, 20.
    EXPECT_EQ(DrawChain::clear_x.get(ctx(), chain), 0);
    EXPECT_EQ(DrawChain::clear_y.get(ctx(), chain), 0);
    EXPECT_EQ(DrawChain::clear_width.get(ctx(), chain), 100);
    EXPECT_EQ(DrawChain::clear_height.get(ctx(), chain), 50);
    EXPECT_EQ(calls_to(0x002A7610).back().a[0], chain + 208);
    EXPECT_EQ(calls_to(0x002A7610).back().a[1], 0u);
}

// The screen's chain: offsets, buffers in GS memory, and display and draw environments that pair
// the buffers crosswise.
class Screen : public Frame {
protected:
    // The GS memory manager must be set up first, because the constructor allocates the depth and
    // colour buffers from it.
    u32 screen() {
        gs_manager();
        // Filling the block with ones shows exactly which bits the constructor changes: the checks
        // on the page fields expect the bits around them to be still set.
        for (u32 a = k_pair; a < k_pair + 560; a += 8) st<u64>(ctx(), a, ~0ull);  // what the SDK fills in
        u32 params = mem(48);
        st<u32>(ctx(), params + 8, 640);
        st<u32>(ctx(), params + 12, 448);
        st<u32>(ctx(), params + 32, 0);     // PSMCT32
        st<u32>(ctx(), params + 36, 0x30);  // PSMZ32
        st<u32>(ctx(), params + 40, 0xFFFF);  // display x -1 as 16 bits
        st<u32>(ctx(), params + 44, 5);
        u32 chain = mem(DrawChain::size_of);
        run(ctx(), func_002AE0E0, chain, params);
        return chain;
    }
};

TEST_F(Screen, ConstructionPairsTheBuffers) {
    u32 chain = screen();
    EXPECT_EQ(ChainBuffer::table.get(ctx(), chain), 0x004DAE70u);
    EXPECT_EQ(ChainBuffer::half_qwords.get(ctx(), chain), 4096u);
    EXPECT_EQ(ld<s32>(ctx(), 0x00500220), 1728);
    EXPECT_EQ(ld<s32>(ctx(), 0x00500224), 1824);
    std::vector<Call> display = calls_to(0x001047D0);
    ASSERT_EQ(display.size(), 2u);
    EXPECT_EQ(display[1].a[0], k_pair + 40);
    EXPECT_EQ(display[1].a[4], 0xFFFFFFFFu);  // the low 16 bits, signed
    EXPECT_EQ(display[1].a[5], 5u);
    std::vector<Call> draw = calls_to(0x00104CD0);
    ASSERT_EQ(draw.size(), 2u);
    EXPECT_EQ(draw[0].a[0], 0x005399C0u);
    EXPECT_EQ(draw[1].a[0], 0x00539AB0u);
    EXPECT_EQ(draw[0].a[4], 2u);
    EXPECT_EQ(draw[0].a[5], 0x30u);
    // Each GIF tag announces eight register writes through A+D and ends the packet; the registers
    // follow in the draw environment 16 bytes further on.
    for (u32 tag : {0x005399B0u, 0x00539AA0u}) EXPECT_TRUE(qword_is(ld128(ctx(), tag), 0x1000000000008008ull, 0xE));
    // This is the eighth register of draw environment 0 (0x005399C0 + 7 x 16), and it holds the
    // same drawing test as a plain chain.
    EXPECT_EQ(ld<u64>(ctx(), 0x00539A30), 0x5180Bu);
    EXPECT_EQ(ld<u64>(ctx(), 0x00539B20), 0x5180Bu);
    // Depth first at page 0, then A (page 140) and B (page 280): 640 x 448 words each.
    u32 set = ld<u32>(ctx(), 0x00500228);
    ASSERT_NE(set, 0u);
    // Start addresses are in words and a GS page has 2048 of them, hence the shift by 11. One 640
    // x 448 buffer at 32 bits is 286720 words, or 140 pages.
    auto page = [&](u32 image) { return (u32)GsMemoryBlock::start.get(ctx(), FrameBufferImage::memory.get(ctx(), image)) >> 11; };
    EXPECT_EQ(page(FrameBufferSet::depth.get(ctx(), set)), 0u);
    EXPECT_EQ(page(FrameBufferSet::colour_a.get(ctx(), set)), 140u);
    EXPECT_EQ(page(FrameBufferSet::colour_b.get(ctx(), set)), 280u);
    // The page number occupies the low nine bits. The other bits keep the ones written by
    // screen(), so the constructor must merge its value in and not overwrite the whole register.
    EXPECT_EQ(ld<u64>(ctx(), k_pair + 16), 0xFFFFFFFFFFFFFE00ull | 140);  // display 0 shows A
    EXPECT_EQ(ld<u64>(ctx(), k_pair + 56), 0xFFFFFFFFFFFFFE00ull | 280);  // display 1 shows B
    EXPECT_EQ(ld<u64>(ctx(), k_pair + 96), 0xFFFFFFFFFFFFFE00ull | 280);  // draw 0 into B
    EXPECT_EQ(ld<u64>(ctx(), k_pair + 336), 0xFFFFFFFFFFFFFE00ull | 140); // draw 1 into A
    EXPECT_EQ(ld<u64>(ctx(), k_pair + 112), 0xFFFFFFFFFFFFFE00ull);       // both on Z
    EXPECT_EQ(ld<u64>(ctx(), k_pair + 352), 0xFFFFFFFFFFFFFE00ull);
}

TEST_F(Screen, BeginSendsTheCurrentDrawEnvironmentByReference) {
    u32 chain = screen();
    u32 buffers = display_buffers();
    // The display buffers' half index picks the draw environment; 1 selects the second, whose GIF
    // tag is at 0x00539AA0.
    ChainBuffer::half_index.set(ctx(), buffers, 1);
    u32 target = new_chain(16);
    run(ctx(), func_002AE300, chain, target);
    std::vector<u128> q = chain_qwords(target);
    ASSERT_EQ(q.size(), 1u);
    // A REF tag of nine quadwords with FLUSHA and DIRECT 9. The environment is not copied into the
    // chain, so it must keep its contents until the transfer has read it.
    EXPECT_TRUE(qword_is(q[0], 0x00539AA030000009ull, 0x5000000913000000ull));  // tag and 8 registers
    // The scissor goes into the screen chain itself.
    std::vector<u128> own = chain_qwords(chain);
    ASSERT_EQ(own.size(), 3u);
    // 0x40 is the GS address of SCISSOR_1, paired with the value in the low half of the same
    // quadword.
    EXPECT_EQ(own[2].hi, 0x40u);
}

TEST_F(Screen, DisplaySetUpMovesTheSecondFieldHalfALineInFrameMode) {
    screen();
    u32 buffers = display_buffers();
    // The GS CSR's FIELD bit follows the vertical blanks (odd: the second field).
    u32 field = vblank_count() & 1;
    struct Case {
        u32 index;
        u64 smode2;
        u32 half;
    };
    // Bit 1 of SMODE2 alone decides: 2 and 3 ask for frame mode and follow the field, while 0 and
    // 1 give no half line, even though 1 has the interlace bit set.
    const Case cases[] = {{0, 2, field ^ 1}, {1, 0, 0}, {1, 3, field ^ 1}, {0, 1, 0}};
    for (Case c : cases) {
        g_calls.clear();
        ChainBuffer::half_index.set(ctx(), buffers, c.index);
        st<u64>(ctx(), k_pair + 40 * c.index + 8, c.smode2);
        run(ctx(), func_002ADF90);
        std::vector<Call> offset = calls_to(0x00105C08);
        ASSERT_EQ(offset.size(), 1u);
        EXPECT_EQ(offset[0].a[0], c.index == 0 ? 0x005399C0u : 0x00539AB0u);
        EXPECT_EQ(offset[0].a[1], 2048u);
        EXPECT_EQ(offset[0].a[2], 2048u);
        EXPECT_EQ(offset[0].a[3], c.half);
        EXPECT_EQ(calls_to(0x0010FF58)[0].a[0], k_pair);
        EXPECT_EQ(calls_to(0x0010FF58)[0].a[1], 0x00539B90u);
        EXPECT_EQ(calls_to(0x00104B48)[0].a[0], k_pair + 40 * c.index);
    }
}

TEST_F(Screen, DestructorsReleaseTheirParts) {
    u32 chain = screen();
    u32 set = ld<u32>(ctx(), 0x00500228);
    // The image addresses are read before the destructor runs, since the set that holds them is
    // released with the chain.
    u32 images[3] = {FrameBufferSet::depth.get(ctx(), set), FrameBufferSet::colour_a.get(ctx(), set), FrameBufferSet::colour_b.get(ctx(), set)};
    g_freed.clear();
    // The second argument of 1 asks for the object's own memory to be freed too, which happens
    // after its parts have gone.
    EXPECT_EQ(run(ctx(), func_002AE030, chain, 1u), chain);
    EXPECT_EQ(ld<u32>(ctx(), 0x00500228), 0u);
    for (u32 image : images) EXPECT_NE(std::find(g_freed.begin(), g_freed.end(), image), g_freed.end());
    EXPECT_EQ(g_freed.back(), chain);
    EXPECT_EQ(calls_to(0x002A76F0)[0].a[1], 0xFFFFFFFFu);
    // All GS memory came back: the free list is whole again.
    std::vector<Block> blocks = gs_blocks();
    // 0x100000 words are the GS's full 4 MB, so no block was left allocated.
    u32 free_words = run(ctx(), func_002B0520, 0x00539BC0u);
    EXPECT_EQ(free_words, 0x100000u) << blocks.size();
    // Both destructors take a null object and return 0.
    EXPECT_EQ(run(ctx(), func_002AE6D0, 0u, 1u), 0u);
    EXPECT_EQ(run(ctx(), func_002ADEA0, 0u, 1u), 0u);
}

TEST_F(Screen, FrameAndDepthBufferGeometry) {
    gs_manager();
    struct Case {
        GuestFunction build;
        u32 w, h, psm;
        s32 rw, rh;
        u32 words;
        u64 reg;
    };
    // A GS page is 64 x 32 pixels at 32 bits and 64 x 64 at 16 bits. So 600 x 450 grows to 640 x
    // 480 or to 640 x 512, and the 16-bit buffer needs half a word per pixel: 640 x 512 / 2 =
    // 163840. The colour register holds the width divided by 64 from bit 16, here 10; the depth
    // register has no width.
    const Case cases[] = {
        {func_002AF130, 640, 448, 0, 640, 448, 286720, 10ull << 16},
        {func_002AF130, 640, 448, 2, 640, 448, 143360, 10ull << 16 | 2ull << 24},
        {func_002AF130, 600, 450, 0, 640, 480, 307200, 10ull << 16},
        {func_002AF130, 600, 450, 2, 640, 512, 163840, 10ull << 16 | 2ull << 24},
        {func_002AEF80, 640, 448, 0x31, 640, 448, 286720, 0x31ull << 24},
        {func_002AEF80, 600, 450, 0x02, 600, 450, 270000, 0x02ull << 24},  // not a depth code: no rounding
    };
    for (const Case& c : cases) {
        gs_manager();
        u32 image = mem(80);
        run(ctx(), c.build, image, c.w, c.h, c.psm);
        EXPECT_EQ(FrameBufferImage::width.get(ctx(), image), c.rw);
        EXPECT_EQ(FrameBufferImage::height.get(ctx(), image), c.rh);
        u32 memory = FrameBufferImage::memory.get(ctx(), image);
        EXPECT_EQ((u32)GsMemoryBlock::size.get(ctx(), memory), c.words);
        u32 start = (u32)GsMemoryBlock::start.get(ctx(), memory);
        // The registers can name nothing finer than a page, so a buffer has to start on a multiple
        // of 2048 words.
        EXPECT_EQ(start % 2048, 0u);
        EXPECT_EQ(RegisterPacket::value.get(ctx(), image), c.reg | start >> 11);
        EXPECT_EQ(FrameBufferImage::table.get(ctx(), image), c.build == func_002AF130 ? 0x004DAEB0u : 0x004DAEA0u);
        // 0x4C and 0x4E are the GS addresses of FRAME_1 and ZBUF_1.
        EXPECT_EQ(ld<u64>(ctx(), image + 40), c.build == func_002AF130 ? 0x4Cu : 0x4Eu);
        // Sending the image sends its packet.
        u32 chain = new_chain(8);
        run(ctx(), c.build == func_002AF130 ? func_002AF0A0 : func_002AEEF0, image, chain);
        EXPECT_EQ(chain_qwords(chain)[2].lo, c.reg | start >> 11);
    }
}

TEST_F(Screen, FrameBufferWithoutGsMemoryEndsInTheFatalDump) {
    gs_manager();
    u32 image = mem(80);
    // 4096 x 4096 pixels at 32 bits are 16 times the 0x100000 words the GS has.
    EXPECT_DEATH(run(ctx(), func_002AF130, image, 4096u, 4096u, 0u), "GS local memory has no room");
}

TEST_F(Screen, FrameBufferSetOnceAndReleasedOnce) {
    gs_manager();
    run(ctx(), func_002AEE00, 64u, 64u, 0u, 0x30u);
    u32 set = ld<u32>(ctx(), 0x00500228);
    run(ctx(), func_002AEE00, 64u, 64u, 0u, 0x30u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00500228), set);
    // Requests in the order depth, A, B.
    std::vector<Call> requests = calls_to(0x002A8700);
    // Three requests after two calls: the second call found the set in place and allocated
    // nothing.
    EXPECT_EQ(requests.size(), 3u);
    u32 images[3] = {FrameBufferSet::depth.get(ctx(), set), FrameBufferSet::colour_a.get(ctx(), set), FrameBufferSet::colour_b.get(ctx(), set)};
    EXPECT_LT(GsMemoryBlock::start.get(ctx(), FrameBufferImage::memory.get(ctx(), images[0])),
              GsMemoryBlock::start.get(ctx(), FrameBufferImage::memory.get(ctx(), images[1])));
    g_freed.clear();
    run(ctx(), func_002AED70);
    // The second release finds the global already zero; a repeated free would show up as extra
    // entries in the order below.
    run(ctx(), func_002AED70);
    // The buffers in the order +8, +0, +4 (each with its GS memory record), then the set.
    std::vector<u32> order;
    // The GS memory records are freed in between, so the list is reduced to the three images and
    // the set before the order is compared.
    for (u32 f : g_freed)
        if (f == images[0] || f == images[1] || f == images[2] || f == set) order.push_back(f);
    EXPECT_EQ(order, (std::vector<u32>{images[0], images[1], images[2], set}));
}

// A buffer the heap has no room for is a null entry of the set (no constructor runs, no GS memory
// is asked), and the release skips it; without room for the set itself nothing is kept.
TEST_F(Screen, FrameBufferSetWithoutHeapKeepsNullEntries) {
    gs_manager();
    // 80 bytes is the size of one buffer image, while the set takes 12 (three pointers). This
    // makes the images fail and lets the set succeed; further down, 12 makes the set itself fail.
    g_fail_bytes = 80;
    run(ctx(), func_002AEE00, 64u, 64u, 0u, 0x30u);
    u32 set = ld<u32>(ctx(), 0x00500228);
    ASSERT_NE(set, 0u);
    EXPECT_EQ(FrameBufferSet::depth.get(ctx(), set), 0u);
    EXPECT_EQ(FrameBufferSet::colour_a.get(ctx(), set), 0u);
    EXPECT_EQ(FrameBufferSet::colour_b.get(ctx(), set), 0u);
    EXPECT_TRUE(calls_to(0x002A8700).empty());
    g_freed.clear();
    run(ctx(), func_002AED70);
    EXPECT_EQ(g_freed, (std::vector<u32>{set}));
    EXPECT_EQ(ld<u32>(ctx(), 0x00500228), 0u);
    g_fail_bytes = 12;
    run(ctx(), func_002AEE00, 64u, 64u, 0u, 0x30u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00500228), 0u);
    EXPECT_TRUE(calls_to(0x002A8700).empty());
}

TEST_F(Frame, GsSetUpClearsAllOfGsMemory) {
    run(ctx(), func_002AE5C0);
    std::vector<Call> prepare = calls_to(0x001051D0);
    ASSERT_EQ(prepare.size(), 16u);
    for (u32 i = 0; i < 16; ++i) {
        // The destination counts in units of 64 words, so a step of 1024 is 65536 words, exactly
        // one block of 64 x 1024 pixels at 32 bits. Sixteen of them cover the 4 MB.
        EXPECT_EQ(prepare[i].a[1], i * 1024);
        EXPECT_EQ(prepare[i].a[2], 1u);
        EXPECT_EQ(prepare[i].a[3], 0u);
        EXPECT_EQ(prepare[i].a[6], 64u);
        EXPECT_EQ(prepare[i].a[7], 1024u);
    }
    std::vector<Call> sent = calls_to(0x001053B8);
    ASSERT_EQ(sent.size(), 16u);
    u32 buffer = sent[0].a[1];
    // One block is 64 x 1024 x 4 = 0x40000 bytes, and the whole source buffer has to be zero.
    for (u32 a = buffer; a < buffer + 0x40000; a += 4) ASSERT_EQ(ld<u32>(ctx(), a), 0u);
    EXPECT_EQ(calls_to(0x00104EB8).size(), 16u);
    EXPECT_EQ(calls_to(0x00100430).back().a[0], buffer);
    EXPECT_EQ(calls_to(0x00105E30)[0].a[0], 1u);
    EXPECT_EQ(calls_to(0x00107BC0).size(), 1u);
    EXPECT_EQ(calls_to(0x00104000).size(), 1u);  // the path reset came first
    EXPECT_EQ(g_calls[0].address, 0x00104000u);
}

}  // namespace

// The SDK's path reset has no address of its own: reached by name.
namespace guest {
// Adds its entry straight to the shared call list with no arguments, so the set-up test can check
// its place among the other calls; 0x00104000 serves there as the key.
GUEST_UNLISTED(sceGsResetPath) { rs_test::g_calls.push_back({0x00104000, {}, 0}); }
}  // namespace guest
