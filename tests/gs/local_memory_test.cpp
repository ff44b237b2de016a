// Local-memory layout, page counters and hashes, against a slow reference written from the GS's
// published block and column arrangement (not from the page tables the code builds).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>

#include "gs/gs_regs.h"
#include "gs/local_memory.h"
#include "tests/gs/gs_test_support.h"

namespace {

// ---- The slow reference: one pixel's storage unit, straight from the arrangement -------------

const int kBlock32[4][8] = {{0, 1, 4, 5, 16, 17, 20, 21}, {2, 3, 6, 7, 18, 19, 22, 23},
                            {8, 9, 12, 13, 24, 25, 28, 29}, {10, 11, 14, 15, 26, 27, 30, 31}};
const int kBlock16[8][4] = {{0, 2, 8, 10}, {1, 3, 9, 11}, {4, 6, 12, 14}, {5, 7, 13, 15},
                            {16, 18, 24, 26}, {17, 19, 25, 27}, {20, 22, 28, 30}, {21, 23, 29, 31}};
// The same 32 blocks as kBlock16 with three bits of the number moved around: 4 becomes 8, 8
// becomes 16 and 16 becomes 4. Block 12 of kBlock16 at row 2, column 2 is therefore 24 here.
const int kBlock16S[8][4] = {{0, 2, 16, 18}, {1, 3, 17, 19}, {8, 10, 24, 26}, {9, 11, 25, 27},
                             {4, 6, 20, 22}, {5, 7, 21, 23}, {12, 14, 28, 30}, {13, 15, 29, 31}};
// Byte number within one 64-byte column of 16 x 4 pixels, as laid out in an even column;
// ref_address swaps neighbouring groups of four pixels for the odd ones.
const int kCol8[4][16] = {{0, 4, 16, 20, 32, 36, 48, 52, 2, 6, 18, 22, 34, 38, 50, 54},
                          {8, 12, 24, 28, 40, 44, 56, 60, 10, 14, 26, 30, 42, 46, 58, 62},
                          {33, 37, 49, 53, 1, 5, 17, 21, 35, 39, 51, 55, 3, 7, 19, 23},
                          {41, 45, 57, 61, 9, 13, 25, 29, 43, 47, 59, 63, 11, 15, 27, 31}};
const int kCol4[4][32] = {
    {0, 8, 32, 40, 64, 72, 96, 104, 2, 10, 34, 42, 66, 74, 98, 106, 4, 12, 36, 44, 68, 76, 100, 108, 6, 14, 38, 46, 70, 78, 102, 110},
    {16, 24, 48, 56, 80, 88, 112, 120, 18, 26, 50, 58, 82, 90, 114, 122, 20, 28, 52, 60, 84, 92, 116, 124, 22, 30, 54, 62, 86, 94, 118, 126},
    {65, 73, 97, 105, 1, 9, 33, 41, 67, 75, 99, 107, 3, 11, 35, 43, 69, 77, 101, 109, 5, 13, 37, 45, 71, 79, 103, 111, 7, 15, 39, 47},
    {81, 89, 113, 121, 17, 25, 49, 57, 83, 91, 115, 123, 19, 27, 51, 59, 85, 93, 117, 125, 21, 29, 53, 61, 87, 95, 119, 127, 23, 31, 55, 63}};

// Storage unit index in the whole memory (words, halfwords, bytes or nibbles) and the unit size.
struct RefAddress {
    // Already reduced modulo the 4 MB of memory and counted in the format's own unit, so one place
    // has different numbers: word 1 is halfword 2, byte 4 and nibble 8.
    unsigned long long index;
    int unit_bits;
};

// Finds the page from the coordinates, the block within it from a table and the unit within the
// block from the column layout, then adds them up as (page * 32 + bp + block) * units per block +
// within. For PSMCT32 with bw 2 at (0, 32) the page is 2, giving 2 * 32 * 64 = 4096.
RefAddress ref_address(unsigned bp, unsigned bw, unsigned psm, unsigned x, unsigned y) {
    if (bw == 0) bw = 1;
    // Depth formats have both bits 4 and 5 set. The high-bit formats set just one of them, so they
    // keep their full number, match no case below and end in the 32-bit layout whose words they
    // share.
    bool depth = (psm & 0x30) == 0x30;
    unsigned base = depth ? psm & 0xF : psm;
    unsigned long long blocks_before;
    if (base == 0x02 || base == 0x0A) {
        // 64 x 64 pages of 16 x 8 blocks; 16 x 8 block = 4 columns of 16 x 2.
        unsigned page = x / 64 + bw * (y / 64);
        int block = (base == 0x0A ? kBlock16S : kBlock16)[(y % 64) / 8][(x % 64) / 16];
        // Depth pages hold the same blocks in another order: flipping bits 3 and 4 sends block 0
        // to 24 and block 24 to 0, so the mapping stays one to one.
        if (depth) block ^= 24;
        unsigned bx = x % 16, by = y % 8;
        // Traced on the first row: x = 1 gives 2, x = 2 gives 8 and x = 8 gives 1, so the left and
        // right halves of the block interleave halfword by halfword.
        unsigned column = by / 2, row_in_column = by % 2;
        // Halfwords go in pairs across the two halves of each column's 32 entries.
        unsigned within = column * 32 + row_in_column * 4 + (bx % 8) / 2 * 8 + (bx % 2) * 2 + bx / 8;
        blocks_before = (unsigned long long)page * 32 + bp + block;
        return {(blocks_before * 128 + within) % (2u << 20), 16};
    }
    if (base == 0x13) {
        // Pages are 128 pixels wide while bw counts 64, hence the halving. It rounds down, so bw 1
        // gives a stride of 0 and bw 3 the same stride as bw 2.
        unsigned page = x / 128 + (bw / 2) * (y / 64);
        int block = kBlock32[(y % 64) / 16][(x % 128) / 16];
        unsigned bx = x % 16, by = y % 16, column = by / 4;
        // In odd columns each group of four pixels trades places with its neighbour. At (0, 4) the
        // column is 1 and c is 4, so the byte is 64 + kCol8[0][4] = 64 + 32 = 96.
        unsigned c = (column & 1) ? bx ^ 4 : bx;
        unsigned within = column * 64 + kCol8[by % 4][c];
        blocks_before = (unsigned long long)page * 32 + bp + block;
        return {(blocks_before * 256 + within) % (4u << 20), 8};
    }
    if (base == 0x14) {
        unsigned page = x / 128 + (bw / 2) * (y / 128);
        int block = kBlock16[(y % 128) / 16][(x % 128) / 32];
        unsigned bx = x % 32, by = y % 16, column = by / 4;
        unsigned c = (column & 1) ? bx ^ 4 : bx;
        unsigned within = column * 128 + kCol4[by % 4][c];
        blocks_before = (unsigned long long)page * 32 + bp + block;
        return {(blocks_before * 512 + within) % (8u << 20), 4};
    }
    unsigned page = x / 64 + bw * (y / 32);
    int block = kBlock32[(y % 32) / 8][(x % 64) / 8];
    if (depth) block ^= 24;
    unsigned bx = x % 8, by = y % 8;
    unsigned within = (by / 2) * 16 + (by % 2) * 2 + (bx / 2) * 4 + bx % 2;
    blocks_before = (unsigned long long)page * 32 + bp + block;
    return {(blocks_before * 64 + within) % (1u << 20), 32};
}

// The unit index the code uses for the same pixel.
unsigned long long code_address(unsigned bp, unsigned bw, unsigned psm, unsigned x, unsigned y) {
    if (bw == 0) bw = 1;
    unsigned base = gs_psm_base(psm);
    if (base == PSMCT16 || base == PSMCT16S) return gs_half16(bp, bw, x, y, gs_psm16_variant(psm));
    if (base == PSMT8) return gs_byte8(bp, bw, x, y);
    if (base == PSMT4) return gs_nibble4(bp, bw, x, y);
    return gs_word32(bp, bw, x, y, gs_psm_is_depth(psm));
}

const unsigned kAllPsm[] = {PSMCT32, PSMCT24, PSMCT16, PSMCT16S, PSMT8,  PSMT4,   PSMT8H,
                            PSMT4HL, PSMT4HH, PSMZ32,  PSMZ24,   PSMZ16, PSMZ16S, 0x05};

class LocalMemoryTest : public gs_test::GsTest {};

TEST_F(LocalMemoryTest, EveryFormatAddressesLikeTheReference) {
    std::mt19937 rng(7);
    // 0 exercises the width-1 rule, odd widths the halving for 8-bit and 4-bit pages, and 63 can
    // push the lower rows far beyond 512 pages, where the index has to wrap.
    const unsigned bws[] = {0, 1, 2, 3, 5, 10, 63};
    for (unsigned psm : kAllPsm) {
        for (unsigned bw : bws) {
            for (int i = 0; i < 4000; ++i) {
                unsigned bp = rng() % 0x4000, x = rng() % 2048, y = rng() % 2048;
                RefAddress ref = ref_address(bp, bw, psm, x, y);
                ASSERT_EQ(code_address(bp, bw, psm, x, y), ref.index)
                    << "psm " << std::hex << psm << std::dec << " bw " << bw << " bp " << bp << " at " << x << "," << y;
            }
        }
    }
}

// Worked-out numbers that pass through neither ref_address nor its tables, so a mistake shared by
// the code and the reference still shows. PSMCT16S at (32, 0), for example, lies in block 16, and
// 16 * 128 = 2048.
TEST_F(LocalMemoryTest, GoldenAddresses) {
    struct Case {
        unsigned psm, bw, x, y;
        unsigned long long index;
    } cases[] = {
        {PSMCT32, 1, 1, 0, 1},       {PSMCT32, 1, 2, 0, 4},       {PSMCT32, 1, 0, 1, 2},     {PSMCT32, 1, 8, 0, 64},
        {PSMCT32, 1, 0, 8, 128},     {PSMCT32, 1, 64, 0, 2048},   {PSMCT32, 2, 0, 32, 4096}, {PSMZ32, 1, 0, 0, 24 * 64},
        {PSMCT16, 1, 1, 0, 2},       {PSMCT16, 1, 8, 0, 1},       {PSMCT16, 1, 0, 8, 128},   {PSMCT16, 1, 16, 0, 256},
        {PSMCT16S, 1, 32, 0, 2048},  {PSMZ16S, 1, 0, 0, 24 * 128}, {PSMT8, 1, 1, 0, 4},      {PSMT8, 1, 0, 1, 8},
        {PSMT8, 1, 0, 4, 96},        {PSMT8, 1, 0, 64, 0},        {PSMT8, 2, 0, 64, 8192},   {PSMT4, 1, 1, 0, 8},
        {PSMT4, 1, 0, 1, 16},        {PSMT4, 1, 0, 4, 128 + 64},
    };
    for (const Case& c : cases)
        EXPECT_EQ(code_address(0, c.bw, c.psm, c.x, c.y), c.index)
            << "psm " << std::hex << c.psm << std::dec << " at " << c.x << "," << c.y;
}

TEST_F(LocalMemoryTest, EachPageIsAPermutationOfItsUnits) {
    struct Page {
        unsigned psm, width, height, units;
    } pages[] = {{PSMCT32, 64, 32, 2048}, {PSMZ32, 64, 32, 2048}, {PSMCT16, 64, 64, 4096}, {PSMCT16S, 64, 64, 4096},
                 {PSMZ16, 64, 64, 4096},  {PSMZ16S, 64, 64, 4096}, {PSMT8, 128, 64, 8192}, {PSMT4, 128, 128, 16384}};
    for (const Page& p : pages) {
        // A set drops duplicates, so two pixels landing on one unit leave it smaller than the
        // page.
        std::set<unsigned long long> seen;
        // bp 32 is exactly one page, which puts the PSMCT32 indices at 2048 to 4095.
        for (unsigned y = 0; y < p.height; ++y)
            for (unsigned x = 0; x < p.width; ++x) seen.insert(code_address(32, 1, p.psm, x, y));
        EXPECT_EQ(seen.size(), p.units) << std::hex << p.psm;
        EXPECT_EQ(*seen.begin() / p.units, 1u) << "all within page 1";
    }
}

TEST_F(LocalMemoryTest, PixelAccessKeepsOtherBitsAndWraps) {
    // 24-bit and the high-bit formats share a word and change only their own bits.
    gs_pixel_write(0, 1, PSMCT32, 3, 5, 0xAABBCCDD);
    gs_pixel_write(0, 1, PSMCT24, 3, 5, 0x00112233);
    EXPECT_EQ(gs_pixel_read(0, 1, PSMCT32, 3, 5), 0xAA112233u);
    gs_pixel_write(0, 1, PSMT8H, 3, 5, 0x44);
    EXPECT_EQ(gs_pixel_read(0, 1, PSMCT32, 3, 5), 0x44112233u);
    gs_pixel_write(0, 1, PSMT4HL, 3, 5, 0x7);
    EXPECT_EQ(gs_pixel_read(0, 1, PSMCT32, 3, 5), 0x47112233u);
    gs_pixel_write(0, 1, PSMT4HH, 3, 5, 0x9);
    EXPECT_EQ(gs_pixel_read(0, 1, PSMCT32, 3, 5), 0x97112233u);
    EXPECT_EQ(gs_pixel_read(0, 1, PSMT4HL, 3, 5), 0x7u);
    EXPECT_EQ(gs_pixel_read(0, 1, PSMT8H, 3, 5), 0x97u);

    // Nibbles: neighbours are untouched.
    gs_pixel_write(0, 1, PSMT4, 0, 0, 0xF);
    gs_pixel_write(0, 1, PSMT4, 1, 0, 0x3);
    EXPECT_EQ(gs_pixel_read(0, 1, PSMT4, 0, 0), 0xFu);
    EXPECT_EQ(gs_pixel_read(0, 1, PSMT4, 1, 0), 0x3u);

    // A word index past the end wraps to the start, both ways.
    u32 last_page_block = 511 * 32;
    // x = 64 adds a page to block 16352, giving block 16384, or word 1048576, which is 0 modulo
    // the memory size.
    gs_pixel_write(last_page_block, 1, PSMCT32, 64, 0, 0x12345678);  // one page beyond the last
    u32 at0;
    memcpy(&at0, g_gs_local, 4);
    EXPECT_EQ(at0, 0x12345678u);
    EXPECT_EQ(gs_pixel_read(0, 1, PSMCT32, 0, 0), 0x12345678u);
}

TEST_F(LocalMemoryTest, PsmT8WidthOneHasNoPageStride) {
    // 70 is 64 + 6, one page row further down. With bw 1 the stride bw / 2 is 0, so both rows meet
    // at the same byte.
    EXPECT_EQ(code_address(0, 1, PSMT8, 5, 70), code_address(0, 1, PSMT8, 5, 6));
    EXPECT_NE(code_address(0, 2, PSMT8, 5, 70), code_address(0, 2, PSMT8, 5, 6));
}

TEST_F(LocalMemoryTest, PageTouchCountsEveryPageOfTheRange) {
    u32 before[GS_PAGES];
    memcpy(before, g_gs_page_counters, sizeof before);
    u32 gen = g_gs_write_generation;
    gs_page_touch(32, 32);  // blocks 32-63 end exactly where page 2 begins: pages 1 and 2
    EXPECT_EQ(g_gs_write_generation, gen + 1);
    EXPECT_EQ(g_gs_page_counters[0], before[0]);
    EXPECT_EQ(g_gs_page_counters[1], before[1] + 1);
    EXPECT_EQ(g_gs_page_counters[2], before[2] + 1);
    EXPECT_EQ(g_gs_page_counters[3], before[3]);
    // Wrapping around the memory: the page numbers are taken modulo 512.
    gs_page_touch(511 * 32, 64);
    EXPECT_EQ(g_gs_page_counters[511], before[511] + 1);
    EXPECT_EQ(g_gs_page_counters[0], before[0] + 1);
    // Page 1 is at + 2 because the first call touched it as well; 511 * 32 + 64 again ends on the
    // first block of a page, which is counted.
    EXPECT_EQ(g_gs_page_counters[1], before[1] + 2);
    // An end below the start (32-bit wrap) changes only the generation.
    memcpy(before, g_gs_page_counters, sizeof before);
    // The end wraps to 0x10, so the last page lies below the first and no counter moves.
    gs_page_touch(0xFFFFFFF0u, 0x20);
    EXPECT_EQ(memcmp(before, g_gs_page_counters, sizeof before), 0);
    EXPECT_EQ(g_gs_write_generation, gen + 3);
}

// The byte hash written out from its definition, for comparison.
u64 rotl(u64 v, int r) { return (v << r) | (v >> (64 - r)); }
// n has to be a multiple of 32, since each pass reads four whole 64-bit words, one per lane. With
// n = 0 the loop is skipped and the result is only the seeds mixed together.
u64 ref_hash(const u8* p, u64 n, u64 seed) {
    u64 m[4] = {seed, seed ^ 0xC2B2AE3D27D4EB4Full, seed ^ 0x165667B19E3779F9ull, seed ^ 0x27D4EB2F165667C5ull};
    const u64 mul[4] = {0x9E3779B97F4A7C15ull, 0xFF51AFD7ED558CCDull, 0xC4CEB9FE1A85EC53ull, 0x100000001B3ull};
    const int rot[4] = {31, 29, 31, 27};
    for (u64 i = 0; i < n; i += 32)
        for (int k = 0; k < 4; ++k) {
            u64 w = 0;
            // Takes the highest byte first, which builds a little-endian word whatever the host's
            // byte order.
            for (int b = 7; b >= 0; --b) w = w << 8 | p[i + k * 8 + b];
            m[k] = rotl((m[k] ^ w) * mul[k], rot[k]);
        }
    u64 h = rotl(m[2], 31) ^ rotl(m[1], 17) ^ m[0] ^ rotl(m[3], 47);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 29);
}

TEST_F(LocalMemoryTest, ByteHashMatchesItsDefinition) {
    std::vector<u8> data(4096);
    std::mt19937 rng(3);
    for (u8& b : data) b = (u8)rng();
    for (u64 n : {0ull, 32ull, 64ull, 4096ull})
        for (u64 seed : {0ull, 1ull, 0x9E3779B97F4A7C15ull}) EXPECT_EQ(gs_hash_bytes(data.data(), n, seed), ref_hash(data.data(), n, seed));
    u8 zeros[64] = {};
    // Under seed 0 the first lane stays 0 on zero bytes, but the others start from non-zero
    // constants and are multiplied and rotated once more per block, which is how the length shows
    // in the hash.
    EXPECT_NE(gs_hash_bytes(zeros, 32, 0), gs_hash_bytes(zeros, 64, 0));
    u64 before = gs_hash_bytes(data.data(), 4096, 5);
    data[100] ^= 1;
    EXPECT_NE(gs_hash_bytes(data.data(), 4096, 5), before);
}

TEST_F(LocalMemoryTest, PageHashFollowsTheCountersNotTheBytes) {
    EXPECT_EQ(gs_page_hash(7, 0), 0x9E3779B97F4A7C15ull);
    // The page count enters first, which also explains the value for zero pages above: 0 XOR the
    // constant is the constant.
    u64 expected = 2 ^ 0x9E3779B97F4A7C15ull;
    for (u32 p = 10; p < 12; ++p)
        expected = ((expected ^ ref_hash(g_gs_local + p * 8192, 8192, 0x9E3779B97F4A7C15ull)) * 0x9E3779B97F4A7C15ull) ^ p;
    EXPECT_EQ(gs_page_hash(10, 2), expected);
    // A write without a touch is not seen (the page is cached); after the touch it is.
    g_gs_local[10 * 8192] ^= 0xFF;
    EXPECT_EQ(gs_page_hash(10, 2), expected);
    gs_page_touch(10 * 32, 1);
    EXPECT_NE(gs_page_hash(10, 2), expected);
    // Page numbers past 511 hash page p mod 512 but mix in the unreduced number.
    EXPECT_NE(gs_page_hash(512 + 10, 2), gs_page_hash(10, 2));
}

TEST_F(LocalMemoryTest, CounterHashOfARange) {
    u64 f = 0x14650FB0739D0383ull;
    // The upper bound is exclusive. Pages 512 and 513 read counters 0 and 1, while the unreduced
    // number is mixed in.
    for (u32 p = 510; p < 514; ++p) f = ((f ^ g_gs_page_counters[p % 512]) * 0x100000001B3ull) ^ p;
    EXPECT_EQ(gs_counter_hash(510, 514), f);
    EXPECT_EQ(gs_counter_hash(5, 5), 0x14650FB0739D0383ull);
    u64 before = gs_counter_hash(0, 4);
    gs_page_touch(3 * 32, 1);
    EXPECT_NE(gs_counter_hash(0, 4), before);
}

TEST_F(LocalMemoryTest, TransferExtent) {
    struct Case {
        // first is dbp plus the blocks of the whole page rows skipped by dsay; count is the size
        // of dsay + rrh + 64 rows, rounded up to blocks, less the skipped ones. PSMT8 with width 3
        // needs two 128-pixel pages per row, so 64 blocks are skipped and 144 - 64 = 80 remain.
        u32 dbp, dbw, dpsm, dsay, rrh, first, count;
    } cases[] = {
        // 32 bits: (0 + 32 + 64) rows x 64 px x 4 bytes / 256 = 96 blocks, no page row skipped.
        {0, 1, PSMCT32, 0, 32, 0, 96},
        // DSAY 64 skips two page rows of one page each: 64 blocks.
        {0, 1, PSMCT32, 64, 32, 64, 96},
        {100, 2, PSMCT16, 64, 8, 100 + 64, (u32)((64 + 8 + 64) * 2 * 16 * 64 / 8 + 255) / 256 - 64},
        {0, 3, PSMT8, 64, 64, 2 * 32, (u32)((64 + 64 + 64) * 3 * 8 * 64 / 8 + 255) / 256 - 2 * 32},
        {0, 0, PSMT4, 0, 16, 0, (u32)((16 + 64) * 1 * 4 * 64 / 8 + 255) / 256},
    };
    for (const Case& c : cases) {
        g_gs_regs.bitbltbuf = fixtures::gs_bitbltbuf(0, 0, 0, c.dbp, c.dbw, c.dpsm);
        g_gs_regs.dsay = c.dsay;
        g_gs_regs.rrh = c.rrh;
        u32 first, count;
        gs_transfer_extent(&first, &count);
        EXPECT_EQ(first, c.first) << std::hex << c.dpsm;
        EXPECT_EQ(count, c.count) << std::hex << c.dpsm;
    }
}


}  // namespace
