// GS local memory: 4 MiB in 512 pages of 8 KiB, addressed per pixel format through the GS's
// page, block and column arrangement; per-page write counters and the hashes built on them.
#pragma once
#include "runtime/types.h"

inline constexpr u32 GS_LOCAL_BYTES = 4u << 20;
inline constexpr u32 GS_PAGES = 512;

// Pixel storage modes.
enum : u32 {
    PSMCT32 = 0x00,
    PSMCT24 = 0x01,
    PSMCT16 = 0x02,
    PSMCT16S = 0x0A,
    PSMT8 = 0x13,
    PSMT4 = 0x14,
    PSMT8H = 0x1B,
    PSMT4HL = 0x24,
    PSMT4HH = 0x2C,
    PSMZ32 = 0x30,
    PSMZ24 = 0x31,
    PSMZ16 = 0x32,
    PSMZ16S = 0x3A,
};

extern u8 g_gs_local[GS_LOCAL_BYTES];

// The GS-side transfers (VIF1 and GIF chains) and the readouts of a whole picture exclude each
// other: a readout never sees the next picture half drawn over the one it reads.
void gs_memory_lock();
void gs_memory_unlock();
extern u32 g_gs_page_counters[GS_PAGES];
extern u32 g_gs_write_generation;

// Each entry is the pixel's storage unit within its page: words (32-bit class), halfwords
// (16-bit), bytes (8-bit) or nibbles (4-bit).
struct GsLayoutTables {
    u16 t32[2][32][64];  // colour, depth
    u16 t16[4][64][64];  // PSMCT16, PSMZ16, PSMCT16S, PSMZ16S
    u16 t8[64][128];
    u16 t4[128][128];
    u8 column8[16][16];
    u16 column4[16][32];
    // Fast 8-bit upload: [column parity][source row][destination byte]; 0x80 yields zero.
    alignas(16) u8 shuffle8[2][4][64];
};
// Byte of each pixel within a PSMT8 column of 16 x 4 pixels, [row][x], for columns 0 and 2 of a
// block; columns 1 and 3 take x ^ 4.
inline constexpr u8 k_gs_column8[4][16] = {
    {0, 4, 16, 20, 32, 36, 48, 52, 2, 6, 18, 22, 34, 38, 50, 54},
    {8, 12, 24, 28, 40, 44, 56, 60, 10, 14, 26, 30, 42, 46, 58, 62},
    {33, 37, 49, 53, 1, 5, 17, 21, 35, 39, 51, 55, 3, 7, 19, 23},
    {41, 45, 57, 61, 9, 13, 25, 29, 43, 47, 59, 63, 11, 15, 27, 31},
};
// Constant from the program's start: there is nothing to build before threads use them.
extern const GsLayoutTables g_gs_layout;
// Block arrangement of a page for the 32- and 8-bit classes, [block row][block column].
extern const u8 g_gs_block32[4][8];

// A depth format (bits 4 and 5 set) is used by its low 4 bits with the depth arrangement.
KV_INLINE bool gs_psm_is_depth(u32 psm) { return (psm & 0x30) == 0x30; }
KV_INLINE u32 gs_psm_base(u32 psm) { return gs_psm_is_depth(psm) ? psm & 0xF : psm; }
u32 gs_psm_bits(u32 psm);

// Storage unit indices of pixel (x, y) of a buffer at bp (blocks), bw (64-pixel units, already
// 1 when the register said 0). Each result is reduced to its unit's range of the memory.
KV_INLINE u32 gs_word32(u32 bp, u32 bw, u32 x, u32 y, u32 depth) {
    u32 page = x / 64 + bw * (y / 32);
    return ((page * 32 + bp) * 64 + g_gs_layout.t32[depth][y & 31][x & 63]) & 0xFFFFF;
}
KV_INLINE u32 gs_half16(u32 bp, u32 bw, u32 x, u32 y, u32 variant) {
    u32 page = x / 64 + bw * (y / 64);
    return ((page * 32 + bp) * 128 + g_gs_layout.t16[variant][y & 63][x & 63]) & 0x1FFFFF;
}
KV_INLINE u32 gs_byte8(u32 bp, u32 bw, u32 x, u32 y) {
    u32 page = x / 128 + (bw / 2) * (y / 64);
    return ((page * 32 + bp) * 256 + g_gs_layout.t8[y & 63][x & 127]) & 0x3FFFFF;
}
KV_INLINE u32 gs_nibble4(u32 bp, u32 bw, u32 x, u32 y) {
    u32 page = x / 128 + (bw / 2) * (y / 128);
    return ((page * 32 + bp) * 512 + g_gs_layout.t4[y & 127][x & 127]) & 0x7FFFFF;
}
// 16-bit table variant of a PSM: PSMCT16 0, PSMZ16 1, PSMCT16S 2, PSMZ16S 3.
KV_INLINE u32 gs_psm16_variant(u32 psm) { return ((psm & 0x8) ? 2 : 0) + (gs_psm_is_depth(psm) ? 1 : 0); }

// One pixel in the format's own bits (a 24-bit pixel is the low 24 bits of its word, PSMT8H
// bits 24-31 shifted down, ...); bw of 0 counts as 1. Any unknown code reads as 32 bits.
u32 gs_pixel_read(u32 bp, u32 bw, u32 psm, u32 x, u32 y);
// Changes only the format's own bits of the pixel's storage.
void gs_pixel_write(u32 bp, u32 bw, u32 psm, u32 x, u32 y, u32 value);

// Advances the write generation and the counters of every page the blocks cover.
void gs_page_touch(u32 first_block, u32 block_count);
// 64-bit hash of `length` bytes (a multiple of 32).
u64 gs_hash_bytes(const void* data, u64 length, u64 seed);
// Hash of the content of `count` pages from `first`, rehashing only pages written since.
u64 gs_page_hash(u32 first, u32 count);
// Hash of the write counters of pages first to end - 1.
u64 gs_counter_hash(u32 first, u32 end);
// Block range that the current host-to-local transfer can write.
void gs_transfer_extent(u32* first_block, u32* block_count);
