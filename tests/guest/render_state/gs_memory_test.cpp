// The GS local-memory allocator against its cases (formats, alignment, remaining-bits blocks,
// merges, refusals), and the image and CLUT buffers that take their memory from it.
#include <algorithm>

#include "tests/guest/render_state/rs_test.h"

// Drives the guest functions that hand out GS local memory and checks the records and the free
// list they leave in guest memory. The GsMemory fixture sets up one manager; allocate takes a
// record out of its free list and release hands it back, and the tests read both as start, size
// and mask. A mask names the bits of each word that are taken, so a range with bits left over
// stays listed for formats that use the others. The Buffers tests construct and destroy image and
// CLUT buffers on the same manager and check the record each one gets.
extern const GuestTableSet RS_GUEST_TABLES;

namespace {

using namespace guest;
using namespace rs_test;

// The manager can be read through the fields of a block: its next field is the head of the free
// list.
constexpr u32 k_manager = 0x00539BC0;

class GsMemory : public RenderStateTest {
protected:
    // Leaves a free list that covers 0x100000 words from 0. The expected remainders are counted
    // from that, such as 0xFE000 after 0x2000 words are taken.
    void SetUp() override {
        RenderStateTest::SetUp();
        gs_manager();
    }
    // The alignment is a power of two in words: 6 means 0x40 and 11 means 0x800. Returns the
    // record's guest address, or 0 when no block fits.
    u32 allocate(u32 words, u32 alignment, u32 psm) { return run(ctx(), func_002B0600, k_manager, words, alignment, psm); }
    void release(u32 record) { run(ctx(), func_002B0560, k_manager, record); }
    // Must read 0 after an allocation or a release, also after a refused one; anything else means
    // a path left without its closing call.
    u32 lock_count() { return ld<u32>(ctx(), 0x00500208); }
    // A free list written by hand: blocks from the game heap, in the order given.
    void list(std::vector<Block> blocks) {
        // Linking starts at the manager because its next field is the head; blocks listed before
        // are dropped, not released.
        u32 prev = k_manager;
        GsMemoryBlock::next.set(ctx(), k_manager, 0);
        for (const Block& b : blocks) {
            u32 at = run(ctx(), func_00100670, (u32)GsMemoryBlock::size_of);
            // The constructor takes the size before the start, the reverse of the order in Block.
            run(ctx(), func_002B04B0, at, (u32)b.size, (u32)b.start, b.mask);
            GsMemoryBlock::next.set(ctx(), prev, at);
            prev = at;
        }
    }
};

TEST_F(GsMemory, UsedBitsOfEachFormat) {
    const struct {
        u32 psm, mask;
    } cases[] = {{0x00, 0xFFFFFFFF}, {0x01, 0x00FFFFFF}, {0x02, 0xFFFFFFFF}, {0x0A, 0xFFFFFFFF}, {0x13, 0xFFFFFFFF},
                 {0x14, 0xFFFFFFFF}, {0x1B, 0xFF000000}, {0x24, 0x0F000000}, {0x2C, 0xF0000000}, {0x30, 0xFFFFFFFF},
                 {0x31, 0x00FFFFFF}, {0x32, 0xFFFFFFFF}, {0x3A, 0xFFFFFFFF}, {0x03, 0}, {0x40, 0}};
    for (auto c : cases) {
        EXPECT_EQ(run(ctx(), func_002AFFB0, c.psm), c.mask) << c.psm;
        // The cast through s32 widens the sign: PSM 0x1B expects 0xFFFFFFFFFF000000, while 0x24
        // expects 0x000000000F000000.
        EXPECT_EQ(reg64(ctx(), V0), (u64)(s64)(s32)c.mask);  // sign-extended
    }
}

TEST_F(GsMemory, EntriesInsideTheMaskChain) {
    struct Case {
        // incoming is the V0 value that the skipped instructions would have left. It decides some
        // entries: at 0x6C, PSM 0x13 with 0x13 in V0 expects 0.
        u32 offset, psm, incoming;
        u32 want;
    };
    const Case cases[] = {
        {0x50, 0x14, 0, ~0u}, {0x50, 0x01, 0, 0},    {0x68, 0x33, 0x33, ~0u}, {0x68, 0x0A, 0, ~0u},
        {0x6C, 0x0A, 0, ~0u}, {0x6C, 0x13, 0x13, 0}, {0x70, 0x21, 0x21, ~0u}, {0x70, 0x0A, 0, 0},
        {0x74, 0x02, 0, ~0u}, {0x78, 0x0A, 0, 0},    {0x7C, 0x05, 0x05, ~0u}, {0x7C, 0x02, 0, 0},
        {0x84, 0x00, 0, ~0u}, {0x84, 0x02, 0, 0},    {0x88, 0x00, 0, 0},      {0x94, 0x77, 0, ~0u},
    };
    for (const Case& c : cases) {
        set_reg(ctx(), V0, c.incoming);
        set_reg(ctx(), A0, c.psm);
        // Called directly, not through run, because the second argument is the guest address at
        // which the body is entered.
        func_002AFFB0(ctx(), 0x002AFFB0 + c.offset);
        EXPECT_EQ(reg(ctx(), V0), c.want) << std::hex << c.offset << " " << c.psm;
    }
}

TEST_F(GsMemory, FitTestAndScore) {
    list({{0x40, 0x1000, 0}});
    u32 b = GsMemoryBlock::next.get(ctx(), k_manager);
    EXPECT_EQ(run(ctx(), func_002B0340, b, 0x800u, 11u, ~0u), 1u);   // 0x1000 - gap 0x7C0 >= 0x800
    // From 0x40 the next multiple of 0x800 is 0x7C0 words on, which leaves 0x840 of 0x1000 words;
    // 0x841 is the first size refused.
    EXPECT_EQ(run(ctx(), func_002B0340, b, 0x841u, 11u, ~0u), 0u);
    EXPECT_EQ(run(ctx(), func_002B0340, b, 0x100u, 6u, 0xFF000000u), 1u);
    EXPECT_EQ(run(ctx(), func_002B0340, b, 0x100u, 6u, 0x0F000000u), 1u);  // 0x100 x 8 words
    // 0x201 x 8 is 0x1008 words, just over the block's 0x1000; the start 0x40 is already aligned
    // to 0x40, so no gap plays a part.
    EXPECT_EQ(run(ctx(), func_002B0340, b, 0x201u, 6u, 0x0F000000u), 0u);
    GsMemoryBlock::mask.set(ctx(), b, 0x00FFFFFF);
    EXPECT_EQ(run(ctx(), func_002B0340, b, 0x10u, 6u, 0x01000000u), 1u);
    EXPECT_EQ(run(ctx(), func_002B0340, b, 0x10u, 6u, 0x00000001u), 0u);  // the bits are taken
    // The score is 32768 for each taken bit plus a term that grows as the block shrinks: 24 x
    // 32768 + 256 = 786688. Taken bits therefore outweigh size.
    EXPECT_EQ(run(ctx(), func_002B02E0, b), 24 * 32768 + 0x100000 / 0x1000u);
    set_reg(ctx(), V1, 3);
    set_reg(ctx(), A1, 7);
    // Enters at the tail of the score function, where V1 holds the count of taken bits and A1 the
    // size term.
    func_002B02E0(ctx(), 0x002B0320);
    EXPECT_EQ(reg(ctx(), V0), 3 * 32768 + 7u);
}

TEST_F(GsMemory, FreshAllocatorGivesThePageAtZero) {
    u32 a = allocate(0x2000, 11, 0x00);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(block(a), (Block{0, 0x2000, 0xFFFFFFFF}));
    EXPECT_EQ(GsMemoryBlock::next.get(ctx(), a), 0u);
    EXPECT_EQ(gs_blocks(), (std::vector<Block>{{0x2000, 0xFE000, 0}}));
    EXPECT_EQ(calls_to(0x002A8700).size(), 1u);
    EXPECT_EQ(calls_to(0x002A86B0).size(), 1u);
    EXPECT_EQ(lock_count(), 0u);
    EXPECT_EQ(calls_to(0x002A8700)[0].a[0], 0x00500208u);
    EXPECT_EQ(run(ctx(), func_002B0520, k_manager), 0xFE000u);
}

TEST_F(GsMemory, HighBitsFormatsShareTheTopOfA24BitBuffer) {
    const u32 n = 0x4000;
    u32 a = allocate(n, 6, 0x01);
    EXPECT_EQ(block(a), (Block{0, (s32)n, 0x00FFFFFF}));
    // The words of a stay in the free list, under a mask saying that only their top byte is still
    // free.
    EXPECT_EQ(gs_blocks(), (std::vector<Block>{{0, (s32)n, 0x00FFFFFF}, {(s32)n, 0x100000 - (s32)n, 0}}));
    // PSMT8H of n / 4 packed words spans n words of top bytes: into the remaining-bits block.
    u32 b = allocate(n / 4, 6, 0x1B);
    EXPECT_EQ(block(b), (Block{0, (s32)n, 0xFF000000}));
    EXPECT_EQ(GsMemoryBlock::next.get(ctx(), b), 0u);  // the combined mask is full: no new block
    EXPECT_EQ(gs_blocks(), (std::vector<Block>{{(s32)n, 0x100000 - (s32)n, 0}}));
    // Released, the two give the words back: AND of the masks, then one free block again.
    release(b);
    EXPECT_EQ(gs_blocks(), (std::vector<Block>{{0, (s32)n, 0x00FFFFFF}, {(s32)n, 0x100000 - (s32)n, 0}}));
    release(a);
    // Mask 0 marks the words as wholly free again. The block is not joined to the free one behind
    // it, so two entries remain.
    EXPECT_EQ(gs_blocks(), (std::vector<Block>{{0, (s32)n, 0}, {(s32)n, 0x100000 - (s32)n, 0}}));
    // The free-space query adds up the entries: 0x4000 + 0xFC000, not the larger of the two.
    EXPECT_EQ(run(ctx(), func_002B0520, k_manager), 0x100000u);
    EXPECT_EQ(lock_count(), 0u);
}

TEST_F(GsMemory, ReleasedRecordMergesWithItsRemainingBitsAndItsPredecessor) {
    u32 x = allocate(0x800, 6, 0x00);
    u32 a = allocate(0x400, 6, 0x31);  // PSMZ24 at 0x800, with its remaining-bits block listed
    EXPECT_EQ(block(a), (Block{0x800, 0x400, 0x00FFFFFF}));
    release(x);
    // x comes back as an entry of its own, since its neighbour at 0x800 still has mask 0x00FFFFFF.
    EXPECT_EQ(gs_blocks(), (std::vector<Block>{{0, 0x800, 0}, {0x800, 0x400, 0x00FFFFFF}, {0xC00, 0xFF400, 0}}));
    release(a);
    // Once the mask of a's words falls to 0 they join the free block in front: 0x800 + 0x400 =
    // 0xC00.
    EXPECT_EQ(gs_blocks(), (std::vector<Block>{{0, 0xC00, 0}, {0xC00, 0xFF400, 0}}));
}

TEST_F(GsMemory, AlignmentGapStaysFreeBeforeTheAllocation) {
    allocate(0x40, 6, 0x00);
    EXPECT_EQ(gs_blocks(), (std::vector<Block>{{0x40, 0xFFFC0, 0}}));
    u32 a = allocate(0x100, 11, 0x00);
    EXPECT_EQ(block(a), (Block{0x800, 0x100, 0xFFFFFFFF}));
    // The free block at 0x40 is split in two: 0x800 - 0x40 = 0x7C0 words stay in front, and the
    // tail starts at 0x800 + 0x100 = 0x900.
    EXPECT_EQ(gs_blocks(), (std::vector<Block>{{0x40, 0x7C0, 0}, {0x900, 0xFF700, 0}}));
}

TEST_F(GsMemory, EqualScoresTakeTheEarlierBlockAndPartlyTakenBlocksWin) {
    // Both blocks score 0x100000 / 0x1000 = 256, so only their order in the list can decide.
    list({{0, 0x1000, 0}, {0x2000, 0x1000, 0}});
    EXPECT_EQ(block(allocate(0x100, 6, 0x00)).start, 0);
    // A smaller free block beats a larger one; a block with taken bits beats both.
    list({{0, 0x4000, 0}, {0x8000, 0x1000, 0}, {0x20000, 0x4000, 0x00FFFFFF}});
    // The scores are 64 for 0x4000 words and 256 for 0x1000. The third block would score highest,
    // but PSM 0x00 needs all 32 bits and 24 of them are taken.
    EXPECT_EQ(block(allocate(0x100, 6, 0x00)).start, 0x8000);
    // PSM 0x1B needs only the top byte, so the third block now fits and wins with 24 x 32768 + 64.
    EXPECT_EQ(block(allocate(0x40, 6, 0x1B)).start, 0x20000);
}

TEST_F(GsMemory, RequestsThatFitNowhereChangeNothing) {
    std::vector<Block> before = gs_blocks();
    EXPECT_EQ(allocate(0x100001, 6, 0x00), 0u);
    // 0x40000 x 8 = 0x200000 words, twice the whole memory, although the packed count alone would
    // fit.
    EXPECT_EQ(allocate(0x40000, 6, 0x24), 0u);  // 8 words per packed word
    EXPECT_EQ(gs_blocks(), before);
    EXPECT_EQ(lock_count(), 0u);
    // One call for each refused request: failure goes through the same closing call as success.
    EXPECT_EQ(calls_to(0x002A86B0).size(), 2u);
}

TEST_F(GsMemory, ReleaseIgnoresRecordsThatAreFreeOrForeign) {
    u32 a = allocate(0x100, 6, 0x00);
    release(a);
    std::vector<Block> before = gs_blocks();
    // The first entry of the free list, a real block record that nobody holds at this point.
    u32 listed = GsMemoryBlock::next.get(ctx(), k_manager);
    ::testing::internal::CaptureStderr();
    release(listed);
    // Twenty bytes on which the block constructor never ran, so they do not carry its class table.
    u32 foreign = mem(20);
    release(foreign);
    release(0);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("already free"), std::string::npos);
    EXPECT_NE(log.find("not a GS memory record"), std::string::npos);
    EXPECT_EQ(gs_blocks(), before);
    EXPECT_EQ(lock_count(), 0u);
}

TEST_F(GsMemory, CarveWithoutHeapEndsInTheFatalDump) {
    // Makes the guest heap refuse requests of exactly this size, so the first block the allocator
    // has to create fails.
    g_fail_bytes = GsMemoryBlock::size_of;
    EXPECT_DEATH(allocate(0x100, 6, 0x00), "func_002B0090: the game heap has no block of 20 bytes");
}

TEST_F(GsMemory, ManagerDestructorDeletesTheWholeList) {
    list({{0, 0x100, 0}, {0x100, 0x100, 0}, {0x200, 0x100, 0}});
    g_freed.clear();
    // Flag 0 destroys the manager without freeing its own storage, while the listed blocks are
    // still deleted one by one.
    EXPECT_EQ(run(ctx(), func_002B0790, k_manager, 0u), k_manager);
    EXPECT_EQ(calls_to(FN_GS_BLOCK_DELETE).size(), 3u);
    EXPECT_EQ(GsMemoryBlock::table.get(ctx(), k_manager), 0x004CAE00u);  // the chain destructor ran last
    EXPECT_EQ(std::count(g_freed.begin(), g_freed.end(), k_manager), 0);
    // Given no object, the destructor returns 0 even when the flag asks for the storage to be
    // freed.
    EXPECT_EQ(run(ctx(), func_002B0790, 0u, 1u), 0u);
}

TEST_F(GsMemory, BlockConstructorOfBothReleases) {
    u32 b = mem(20);
    run(ctx(), func_002B04B0, b, 0x10u, 0x20u, 0xFFu);
    EXPECT_EQ(GsMemoryBlock::table.get(ctx(), b), 0x004C9228u);
    EXPECT_EQ(block(b), (Block{0x20, 0x10, 0xFF}));
    g_release_index = 1;
    u32 j = mem(20);
    // Junk goes in first, so that a next field reading 0 below must have been stored by the
    // constructor.
    st<u32>(ctx(), j + 4, 0xDEAD);
    run(ctx(), func_002B04B0, j, 0x10u, 0x20u, 0xFFu);
    EXPECT_EQ(GsMemoryBlock::table.get(ctx(), j), 0x004CFB48u);
    EXPECT_EQ(GsMemoryBlock::next.get(ctx(), j), 0u);
    EXPECT_EQ(block(j), (Block{0x20, 0x10, 0xFF}));
}

// The Japanese table holds the functions whose Japanese addresses are known (the GS memory
// pair, the render member's colour-record bind, the texture flush, and the constructors of the
// image buffer, the transfer packet, the blend and test state packets, the colour member and the
// render node, with the destructors of the packets, the colour member and the render node, and the
// kind-0 and kind-1 KindParam constructors); their bodies serve that release. The class tables
// these store have no known Japanese address: there they end in the fatal dump naming the table.
// The KindParam constructors first reach their base constructor, which the program lacks.
TEST_F(GsMemory, JapaneseTableHoldsTheFunctionsWithKnownAddresses) {
    const GuestTableSet& t = RS_GUEST_TABLES;
    std::vector<u32> jp;
    for (s32 i = 0; i < t.count[1]; ++i)
        if (t.table[1][i].address >= 0x002AD000 && t.table[1][i].address < 0x002C0000) jp.push_back(t.table[1][i].address);
    // The comparison covers order as well as content: the addresses have to come out of the table
    // in ascending order.
    EXPECT_EQ(jp, (std::vector<u32>{0x002B2D80, 0x002B3400, 0x002B3900, 0x002B3B10, 0x002B3F70, 0x002B3FD0, 0x002B4320,
                                    0x002B4380, 0x002B4920, 0x002B5710, 0x002B5760, 0x002B5F90, 0x002B6050, 0x002BAA10, 0x002BAA90, 0x002BAB70}));
    g_release_index = 1;
    u32 p = mem(128), rect = mem(16);
    st<u32>(ctx(), rect + 8, 16);
    // Rows of 16 pixels at 8 bits take one quadword each, so this height needs twice the largest
    // loop count that the 15-bit field of a GIF tag can hold.
    st<u32>(ctx(), rect + 12, 2 * 0x7FFF);
    run(ctx(), func_002B09B0, p, 0x00400000u, 0u, 1u, 0x13u, rect);
    EXPECT_EQ(ImageUploadPacket::qwords.get(ctx(), p), 2 * 0x7FFFu);
    EXPECT_EQ(ImageUploadPacket::image_tag.get(ctx(), p) & 0x7FFF, 0x7FFFu);
    const struct {
        GuestFunction fn;
        std::string message;
    } first_stores[] = {
        {func_002B1080, testing_support::unknown_japanese_datum("blend state packet: its class table", 0x004DAF90)},
        {func_002B1430, testing_support::unknown_japanese_datum("test state packet: its class table", 0x004DAFD0)},
        {func_002B2810, testing_support::unknown_japanese_datum("colour member: its class table", 0x004DB0F0)},
        {func_002B0BC0, testing_support::unknown_japanese_datum("image transfer packet: its class table", 0x004DAF30)},
        {func_002AFE30, testing_support::unknown_japanese_datum("image buffer constructor: its class table", 0x004DAF08)},
        {func_002B1020, testing_support::unknown_japanese_datum("blend state packet: its class table", 0x004DAF90)},
        {func_002B27C0, testing_support::unknown_japanese_datum("colour member: its class table", 0x004DB0F0)},
        {func_002B3100, "call to func_002B3190, which is not built for the Japanese release"},
        {func_002B3040, "call to func_002B3190, which is not built for the Japanese release"},
    };
    // Each death test runs the constructor or destructor in a child process, so one fatal dump
    // does not stop the cases after it.
    for (const auto& c : first_stores) EXPECT_DEATH(run(ctx(), c.fn, mem(96)), c.message);
    // A destructor given no object stores nothing, in the Japanese program too.
    EXPECT_EQ(run(ctx(), func_002B1020, 0u, 1u), 0u);
    EXPECT_EQ(run(ctx(), func_002B27C0, 0u, 1u), 0u);
}

class Buffers : public GsMemory {};

TEST_F(Buffers, ImageGeometryAndItsRequest) {
    struct Case {
        u32 w, h, psm;
        s32 pages, rw, rh, spans;
    };
    // Sizes are rounded up before the request: 100 x 10 in format 0x02 becomes 128 x 64, and 8192
    // pixels of half a word make 4096 words. The row of width 0 asks for 0 words and still has to
    // get a record.
    const Case cases[] = {
        {640, 448, 0x00, 10, 640, 448, 286720},
        {256, 256, 0x13, 2, 256, 256, 16384},
        {256, 256, 0x1B, 2, 256, 256, 65536},  // the allocator widens the top-byte request
        {100, 10, 0x02, 2, 128, 64, 4096},
        {100, 10, 0x14, 1, 128, 128, 2048},
        {0, 10, 0x00, 0, 0, 32, 0},
    };
    for (const Case& c : cases) {
        // Repeats the manager setup for each case, because the buffers of earlier cases are not
        // released.
        gs_manager();
        u32 buffer = mem(28);
        EXPECT_EQ(run(ctx(), func_002AFE30, buffer, c.w, c.h, c.psm, 0u), buffer);
        EXPECT_EQ(ImageBuffer::table.get(ctx(), buffer), 0x004DAF08u);
        EXPECT_EQ(ImageBuffer::psm.get(ctx(), buffer), c.psm);
        EXPECT_EQ(ImageBuffer::pages.get(ctx(), buffer), c.pages);
        EXPECT_EQ(ImageBuffer::width.get(ctx(), buffer), c.rw);
        EXPECT_EQ(ImageBuffer::height.get(ctx(), buffer), c.rh);
        EXPECT_EQ(ImageBuffer::shared.get(ctx(), buffer), 0);
        u32 memory = ImageBuffer::memory.get(ctx(), buffer);
        ASSERT_NE(memory, 0u);
        EXPECT_EQ(GsMemoryBlock::size.get(ctx(), memory), c.spans) << c.w << "x" << c.h << " " << c.psm;
    }
}

TEST_F(Buffers, ClutGeometryAndItsRequest) {
    struct Case {
        u32 selector, csm, psm;
        s32 w, h, words;
    };
    // The words depend on the shape as well as the entry count: 8 x 2 entries still take 64 words,
    // and format 0x0A takes 256 words as 256 x 1 but 128 as 16 x 16.
    const Case cases[] = {
        {1, 0, 0x00, 16, 16, 256}, {0, 0, 0x00, 8, 2, 64}, {0, 0, 0x02, 8, 2, 64},
        {1, 1, 0x00, 256, 1, 256}, {1, 1, 0x02, 256, 1, 128}, {1, 1, 0x0A, 256, 1, 256}, {1, 0, 0x0A, 16, 16, 128},
    };
    for (const Case& c : cases) {
        gs_manager();
        u32 buffer = mem(24);
        run(ctx(), func_002AFC80, buffer, c.selector, c.csm, c.psm, 0u);
        EXPECT_EQ(ClutBuffer::table.get(ctx(), buffer), 0x004DAEF8u);
        EXPECT_EQ(ClutBuffer::width.get(ctx(), buffer), c.w);
        EXPECT_EQ(ClutBuffer::height.get(ctx(), buffer), c.h);
        EXPECT_EQ(GsMemoryBlock::size.get(ctx(), ClutBuffer::memory.get(ctx(), buffer)), c.words);
    }
}

TEST_F(Buffers, ClutLayoutOutsideTheTableAllocatesNothing) {
    // One past the last valid value, and -1 when read as signed, which a check of the upper bound
    // alone would let through.
    for (u32 bad : {2u, 0xFFFFFFFFu}) {
        g_calls.clear();
        u32 buffer = mem(24);
        st<u32>(ctx(), buffer, 0xDEAD);
        run(ctx(), func_002AFC80, buffer, bad, 0u, 0u, 0u);
        EXPECT_EQ(ClutBuffer::memory.get(ctx(), buffer), 0u);
        run(ctx(), func_002AFC80, buffer, 0u, bad, 0u, 0u);
        EXPECT_EQ(ClutBuffer::memory.get(ctx(), buffer), 0u);
        // The layout is rejected before the allocator is entered, so its opening call is missing
        // too.
        EXPECT_TRUE(calls_to(0x002A8700).empty());
    }
}

TEST_F(Buffers, SharedAndFailedBuffersLeaveTheAllocatorAlone) {
    u32 owner = mem(28);
    run(ctx(), func_002AFE30, owner, 64u, 64u, 0u, 0u);
    u32 record = ImageBuffer::memory.get(ctx(), owner);
    u32 shared = mem(28), shared_clut = mem(24);
    g_calls.clear();
    // A non-zero last argument is a record to borrow: it is stored as it is and the buffer is
    // marked shared.
    run(ctx(), func_002AFE30, shared, 64u, 64u, 0u, record);
    run(ctx(), func_002AFC80, shared_clut, 1u, 0u, 0u, record);
    EXPECT_EQ(ImageBuffer::memory.get(ctx(), shared), record);
    EXPECT_EQ(ImageBuffer::shared.get(ctx(), shared), 1);
    EXPECT_EQ(ClutBuffer::shared.get(ctx(), shared_clut), 1);
    run(ctx(), func_002AFDB0, shared, 1u);
    run(ctx(), func_002AFC00, shared_clut, 1u);
    EXPECT_TRUE(calls_to(0x002A8700).empty());
    // A buffer the allocator had no room for: destroyed without a release.
    u32 failed = mem(28);
    // 8192 x 8192 words is 64 times the 0x100000 available, so the request is refused and the
    // buffer keeps a null record.
    run(ctx(), func_002AFE30, failed, 8192u, 8192u, 0u, 0u);
    EXPECT_EQ(ImageBuffer::memory.get(ctx(), failed), 0u);
    g_calls.clear();
    run(ctx(), func_002AFDB0, failed, 0u);
    EXPECT_TRUE(calls_to(0x002A8700).empty());
    // The owner gives its memory back.
    run(ctx(), func_002AFDB0, owner, 1u);
    // The full count proves that the owner's record was released and that the shared buffers had
    // not already given it back.
    EXPECT_EQ(run(ctx(), func_002B0520, k_manager), 0x100000u);
    EXPECT_EQ(g_freed.back(), owner);
}

}  // namespace
