/*
 * Turns a buffer position, a pixel format and coordinates into a place in the GS's 4 MiB memory,
 * and tracks which pages change. The layout tables are computed at compile time, and the pixel
 * read and write functions index memory through them. gs_page_touch advances the page counters,
 * which gs_page_hash compares to decide which cached page hashes still hold and gs_counter_hash
 * folds without reading memory. Whoever writes pixels has to report the blocks through
 * gs_page_touch, or the cached hashes go stale.
 */
#include "gs/local_memory.h"

#include <cstring>
#include <mutex>

#include "gs/gs_regs.h"

alignas(64) u8 g_gs_local[GS_LOCAL_BYTES];
u32 g_gs_page_counters[GS_PAGES];
// Advances once per gs_page_touch call, however many pages that call covers.
u32 g_gs_write_generation;

// The GS's published arrangement of blocks in a page and of pixels in a block.
constexpr u8 g_gs_block32[4][8] = {
    {0, 1, 4, 5, 16, 17, 20, 21},
    {2, 3, 6, 7, 18, 19, 22, 23},
    {8, 9, 12, 13, 24, 25, 28, 29},
    {10, 11, 14, 15, 26, 27, 30, 31},
};
static constexpr u8 k_block16[8][4] = {
    {0, 2, 8, 10}, {1, 3, 9, 11}, {4, 6, 12, 14}, {5, 7, 13, 15},
    {16, 18, 24, 26}, {17, 19, 25, 27}, {20, 22, 28, 30}, {21, 23, 29, 31},
};
// Same indexing as k_block16, [block row][block column], for the S formats: pixel (32, 0) falls in
// block 16 here and in block 8 there.
static constexpr u8 k_block16s[8][4] = {
    {0, 2, 16, 18}, {1, 3, 17, 19}, {8, 10, 24, 26}, {9, 11, 25, 27},
    {4, 6, 20, 22}, {5, 7, 21, 23}, {12, 14, 28, 30}, {13, 15, 29, 31},
};
// Nibble of each pixel within a 64-byte PSMT4 column of 32 x 4 pixels, [row][x], for columns 0 and
// 2 of a block; columns 1 and 3 take x ^ 4.
static constexpr u8 k_column4[4][32] = {
    {0, 8, 32, 40, 64, 72, 96, 104, 2, 10, 34, 42, 66, 74, 98, 106,
     4, 12, 36, 44, 68, 76, 100, 108, 6, 14, 38, 46, 70, 78, 102, 110},
    {16, 24, 48, 56, 80, 88, 112, 120, 18, 26, 50, 58, 82, 90, 114, 122,
     20, 28, 52, 60, 84, 92, 116, 124, 22, 30, 54, 62, 86, 94, 118, 126},
    {65, 73, 97, 105, 1, 9, 33, 41, 67, 75, 99, 107, 3, 11, 35, 43,
     69, 77, 101, 109, 5, 13, 37, 45, 71, 79, 103, 111, 7, 15, 39, 47},
    {81, 89, 113, 121, 17, 25, 49, 57, 83, 91, 115, 123, 19, 27, 51, 59,
     85, 93, 117, 125, 21, 29, 53, 61, 87, 95, 119, 127, 23, 31, 55, 63},
};

static constexpr GsLayoutTables layout_tables() {
    GsLayoutTables t{};
    for (u32 depth = 0; depth < 2; ++depth)
        for (u32 y = 0; y < 32; ++y)
            for (u32 x = 0; x < 64; ++x) {
                // The depth arrangement is the colour one with block bits 3 and 4 flipped, so
                // depth pixel (0, 0) lies in block 24.
                u32 block = g_gs_block32[y / 8][x / 8] ^ (depth ? 24 : 0);
                u32 xi = x % 8, yi = y % 8;
                // A block has 64 words in four columns of 16, each two rows high. Pixel (3, 1)
                // gives 2 + 4 + 1 = word 7 of block 0.
                t.t32[depth][y][x] = (u16)(block * 64 + 16 * (yi / 2) + 2 * (yi % 2) + 4 * (xi / 2) + xi % 2);
            }
    for (u32 variant = 0; variant < 4; ++variant)
        for (u32 y = 0; y < 64; ++y)
            for (u32 x = 0; x < 64; ++x) {
                // Bit 1 of the variant picks the S arrangement and bit 0 the depth flip, the
                // numbering gs_psm16_variant returns.
                const u8(*arr)[4] = variant < 2 ? k_block16 : k_block16s;
                u32 block = arr[y / 8][x / 16] ^ ((variant & 1) ? 24 : 0);
                u32 xi = x % 16, yi = y % 8;
                // Pixels 8 apart in a row share a word: x = 1 is halfword 2 and x = 9 is halfword
                // 3.
                t.t16[variant][y][x] =
                    (u16)(block * 128 + 32 * (yi / 2) + 4 * (yi % 2) + 8 * ((xi % 8) / 2) + 2 * (xi % 2) + xi / 8);
            }
    for (u32 r = 0; r < 16; ++r) {
        // r / 4 is the column within the block. Row 4, x 0 takes entry 4 of the first row: 64 + 32
        // = byte 96.
        u32 odd = (r / 4) & 1;
        for (u32 c = 0; c < 16; ++c) t.column8[r][c] = (u8)(64 * (r / 4) + k_gs_column8[r % 4][odd ? c ^ 4 : c]);
        for (u32 c = 0; c < 32; ++c) t.column4[r][c] = (u16)(128 * (r / 4) + k_column4[r % 4][odd ? c ^ 4 : c]);
    }
    for (u32 y = 0; y < 64; ++y)
        for (u32 x = 0; x < 128; ++x) t.t8[y][x] = (u16)(g_gs_block32[y / 16][x / 16] * 256 + t.column8[y % 16][x % 16]);
    for (u32 y = 0; y < 128; ++y)
        for (u32 x = 0; x < 128; ++x) t.t4[y][x] = (u16)(k_block16[y / 16][x / 32] * 512 + t.column4[y % 16][x % 32]);
    // Each source row fills only 16 of the 64 destination bytes; the rest must yield zero so that
    // the four rows can be combined with OR.
    for (auto& parity : t.shuffle8)
        for (auto& row : parity)
            for (u8& b : row) b = 0x80;
    // The inverse of k_gs_column8, from destination byte to source pixel: in row 0 at parity 0,
    // byte 16 takes pixel 2.
    for (u32 parity = 0; parity < 2; ++parity)
        for (u32 row = 0; row < 4; ++row)
            for (u32 k = 0; k < 16; ++k) t.shuffle8[parity][row][k_gs_column8[row][parity ? k ^ 4 : k]] = (u8)k;
    return t;
}

// Built by the compiler: the GS thread, the game thread and the display all address memory
// through these tables from the program's first instruction on, before any of them could
// build them.
constinit const GsLayoutTables g_gs_layout = layout_tables();

u32 gs_psm_bits(u32 psm) {
    switch (gs_psm_base(psm)) {
    case PSMCT24: return 24;
    case PSMCT16:
    case PSMCT16S: return 16;
    case PSMT8:
    case PSMT8H: return 8;
    case PSMT4:
    case PSMT4HL:
    case PSMT4HH: return 4;
    default: return 32;
    }
}

static KV_INLINE u32* local_words() { return (u32*)g_gs_local; }
static KV_INLINE u16* local_halves() { return (u16*)g_gs_local; }

u32 gs_pixel_read(u32 bp, u32 bw, u32 psm, u32 x, u32 y) {
    if (bw == 0) bw = 1;
    u32 depth = gs_psm_is_depth(psm) ? 1 : 0;
    switch (u32 base = gs_psm_base(psm)) {
    case PSMCT16:
    case PSMCT16S: return local_halves()[gs_half16(bp, bw, x, y, gs_psm16_variant(psm))];
    case PSMT8: return g_gs_local[gs_byte8(bp, bw, x, y)];
    case PSMT4: {
        // An even nibble is the low half of its byte and an odd one the high half: n = 5 is the
        // high half of byte 2.
        u32 n = gs_nibble4(bp, bw, x, y);
        return (g_gs_local[n >> 1] >> ((n & 1) * 4)) & 0xF;
    }
    default: {
        u32 w = local_words()[gs_word32(bp, bw, x, y, depth)];
        switch (base) {
        case PSMCT24: return w & 0xFFFFFF;
        case PSMT8H: return w >> 24;
        case PSMT4HL: return (w >> 24) & 0xF;
        case PSMT4HH: return w >> 28;
        default: return w;
        }
    }
    }
}

// Excess bits of value are cut off. The page counters are not advanced here.
void gs_pixel_write(u32 bp, u32 bw, u32 psm, u32 x, u32 y, u32 value) {
    if (bw == 0) bw = 1;
    u32 depth = gs_psm_is_depth(psm) ? 1 : 0;
    switch (u32 base = gs_psm_base(psm)) {
    case PSMCT16:
    case PSMCT16S: local_halves()[gs_half16(bp, bw, x, y, gs_psm16_variant(psm))] = (u16)value; return;
    case PSMT8: g_gs_local[gs_byte8(bp, bw, x, y)] = (u8)value; return;
    case PSMT4: {
        u32 n = gs_nibble4(bp, bw, x, y);
        u8& b = g_gs_local[n >> 1];
        b = (n & 1) ? (u8)((b & 0x0F) | (value << 4)) : (u8)((b & 0xF0) | (value & 0xF));
        return;
    }
    default: {
        u32& w = local_words()[gs_word32(bp, bw, x, y, depth)];
        switch (base) {
        case PSMCT24: w = (w & 0xFF000000u) | (value & 0xFFFFFF); return;
        case PSMT8H: w = (w & 0x00FFFFFFu) | (value << 24); return;
        case PSMT4HL: w = (w & 0xF0FFFFFFu) | ((value & 0xF) << 24); return;
        case PSMT4HH: w = (w & 0x0FFFFFFFu) | (value << 28); return;
        default: w = value; return;
        }
    }
    }
}

// The page holding the block just past the range counts too: first 0 and count 32 touch pages 0
// and 1. An extra count only costs a rehash.
void gs_page_touch(u32 first_block, u32 block_count) {
    ++g_gs_write_generation;
    u32 start = first_block / 32, end = (u32)(first_block + block_count) / 32;
    if (end < start) return;
    u32 pages = end - start + 1;
    // With the cap, a range that wraps round the memory counts no page twice.
    if (pages > GS_PAGES) pages = GS_PAGES;
    for (u32 i = 0; i < pages; ++i) ++g_gs_page_counters[(start + i) & (GS_PAGES - 1)];
}

static KV_INLINE u64 rotl64(u64 v, int r) { return (v << r) | (v >> (64 - r)); }

u64 gs_hash_bytes(const void* data, u64 length, u64 seed) {
    const u8* p = (const u8*)data;
    u64 m1 = seed, m2 = seed ^ 0xC2B2AE3D27D4EB4Full, m3 = seed ^ 0x165667B19E3779F9ull,
        m4 = seed ^ 0x27D4EB2F165667C5ull;
    // Each step reads a full 32 bytes, hence the multiple-of-32 rule; memcpy lets the data have
    // any alignment.
    for (u64 i = 0; i < length; i += 32) {
        u64 w[4];
        memcpy(w, p + i, 32);
        m1 = rotl64((m1 ^ w[0]) * 0x9E3779B97F4A7C15ull, 31);
        m2 = rotl64((m2 ^ w[1]) * 0xFF51AFD7ED558CCDull, 29);
        m3 = rotl64((m3 ^ w[2]) * 0xC4CEB9FE1A85EC53ull, 31);
        m4 = rotl64((m4 ^ w[3]) * 0x100000001B3ull, 27);
    }
    // Different rotations keep equal lanes from cancelling out in the XOR.
    u64 h = rotl64(m3, 31) ^ rotl64(m2, 17) ^ m1 ^ rotl64(m4, 47);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 29);
}

namespace {
struct PageHashEntry {
    u32 counter;
    // Tells a page never hashed from one hashed at counter 0, as both start with counter 0.
    u32 valid;
    u64 hash;
};
PageHashEntry g_page_hashes[GS_PAGES];
}  // namespace

u64 gs_page_hash(u32 first, u32 count) {
    u64 h = count ^ 0x9E3779B97F4A7C15ull;
    for (u32 p = first; p < first + count; ++p) {
        u32 q = p & (GS_PAGES - 1);
        PageHashEntry& e = g_page_hashes[q];
        if (!e.valid || e.counter != g_gs_page_counters[q]) {
            e.hash = gs_hash_bytes(g_gs_local + q * 8192, 8192, 0x9E3779B97F4A7C15ull);
            e.counter = g_gs_page_counters[q];
            e.valid = 1;
        }
        // The unmasked page number is mixed in, so equal content at another position hashes
        // differently.
        h = ((h ^ e.hash) * 0x9E3779B97F4A7C15ull) ^ p;
    }
    return h;
}

// Changes even when a page is rewritten with the same bytes; an empty range gives the starting
// constant.
u64 gs_counter_hash(u32 first, u32 end) {
    u64 f = 0x14650FB0739D0383ull;
    for (u32 p = first; p < end; ++p) f = ((f ^ g_gs_page_counters[p & (GS_PAGES - 1)]) * 0x100000001B3ull) ^ p;
    return f;
}

// For dbp 0, dbw 10, PSMCT32, dsay 64 and rrh 32, total is 1600 blocks and skip 640, giving blocks
// 640 to 1599.
void gs_transfer_extent(u32* first_block, u32* block_count) {
    const GsRegisterFile& r = g_gs_regs;
    u32 dbp = gs_field(r.bitbltbuf, 32, 14), dbw = gs_field(r.bitbltbuf, 48, 6), dpsm = gs_field(r.bitbltbuf, 56, 6);
    if (dbw == 0) dbw = 1;
    u32 dsay = r.dsay, rrh = r.rrh;  // the rectangle the TRXDIR write took
    u32 bits = gs_psm_bits(dpsm);
    u32 page_height = 32, width_factor = dbw;
    if (bits == 16) page_height = 64;
    else if (bits == 8) page_height = 64, width_factor = (dbw + 1) / 2;
    else if (bits == 4) page_height = 128, width_factor = (dbw + 1) / 2;
    // The 64 extra rows widen the range because a page's rows are scattered over its blocks; + 255
    // rounds up to whole 256-byte blocks.
    u64 total = ((u64)(dsay + rrh + 64) * dbw * bits * 64 / 8 + 255) / 256;
    // Only whole page rows above the rectangle are skipped.
    u64 skip = (u64)(dsay / page_height) * width_factor * 32;
    // Keeps total - skip from wrapping below zero.
    if (skip > total) skip = total;
    *first_block = dbp + (u32)skip;
    *block_count = (u32)(total - skip);
}

namespace {
// Never destroyed: the GS thread may still hold it while the process exits.
std::mutex& g_gs_memory_mutex = *new std::mutex;
}  // namespace

// Not recursive: a thread holding it must not lock again, and the same thread has to unlock.
void gs_memory_lock() { g_gs_memory_mutex.lock(); }
void gs_memory_unlock() { g_gs_memory_mutex.unlock(); }
