#include <cstdint>
#include <cstdio>
#include <cstring>

#include "gs/gs_regs.h"
#include "gs/local_memory.h"
#include "gs/texture.h"
#include "platform/platform.h"
#include "runtime/log.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define KV_X86 1
#endif

u32 g_gs_identity_palette;
int g_texture_decode_simd = -1;

// The 16-bit rule without branches on the pixel: decoding random-looking data must not pay a
// mispredicted branch per texel.
static KV_INLINE u32 rgba16(u32 v, u32 ta0, u32 ta1, u32 aem) {
    u32 rgb = (v & 0x1F) << 3 | ((v >> 5) & 0x1F) << 11 | ((v >> 10) & 0x1F) << 19;
    u32 alpha = (v & 0x8000) ? ta1 : ta0;
    u32 transparent = aem & ((v & 0xFFFF) == 0);  // black with AEM; bit 15 keeps TA1
    return (alpha & (transparent - 1)) << 24 | rgb;
}

u32 gs_psm_to_rgba(u32 value, u32 psm) {
    u64 texa = g_gs_regs.texa;
    u32 ta0 = (u32)texa & 0xFF, aem = ((u32)texa >> 15) & 1, ta1 = (u32)(texa >> 32) & 0xFF;
    switch (gs_psm_base(psm)) {
    case PSMCT32: return value;
    case PSMCT24: {
        u32 v = value & 0xFFFFFF;
        return aem && v == 0 ? 0 : ta0 << 24 | v;
    }
    default: return rgba16(value, ta0, ta1, aem);
    }
}

namespace {

// One entry of a CLUT buffer of width 1 at (x, y): 16-bit through its own table for PSMCT16 and
// PSMCT16S, a 32-bit word otherwise (24 bits for PSMCT24), converted by the CLUT's format.
KV_INLINE u32 clut_entry(u32 cbp, u32 cpsm, u32 x, u32 y) {
    u32 pixel;
    if (cpsm == PSMCT16 || cpsm == PSMCT16S) pixel = ((const u16*)g_gs_local)[gs_half16(cbp, 1, x, y, gs_psm16_variant(cpsm))];
    else pixel = ((const u32*)g_gs_local)[gs_word32(cbp, 1, x, y, 0)] & (cpsm == PSMCT24 ? 0xFFFFFFu : 0xFFFFFFFFu);
    return gs_psm_to_rgba(pixel, cpsm);
}

// The palette of a texture of `bits` per pixel (8 or 4), after the identity switch.
void texture_palette(u32 palette[256], u32 bits, u32 cbp, u32 cpsm, u32 csa) {
    if (bits == 8) {
        gs_clut_load(palette, cbp, cpsm);
    } else {
        for (u32 i = 0; i < 16; ++i) {
            u32 k = 16 * (csa % 16) + i;
            palette[i] = clut_entry(cbp, cpsm, k % 8, k / 8);
        }
    }
    if (g_gs_identity_palette)
        for (u32 i = 0; i < 256; ++i) palette[i] = i;
}

// A pixel's value as the reference decode reads it, converted.
KV_INLINE u32 convert(u32 value, u32 psm, u32 bits, const u32* palette) {
    if (bits > 8) return gs_psm_to_rgba(value, psm);
    return bits == 8 ? palette[value & 0xFF] : palette[value & 0xF];
}

// ---- Row decoders: one row of a page-aligned texture, page span by page span --------------------

void row_ct32(u32* out, u32 bp, u32 bw, u32 y, u32 width) {
    const u32* words = (const u32*)g_gs_local;
    const u16* t = g_gs_layout.t32[0][y & 31];
    for (u32 x0 = 0; x0 < width; x0 += 64) {
        u32 base = ((x0 / 64 + bw * (y / 32)) * 32 + bp) * 64;
        u32 n = width - x0 < 64 ? width - x0 : 64;
        for (u32 x = 0; x < n; ++x) out[x0 + x] = words[(base + t[x]) & 0xFFFFF];
    }
}

// PSMCT24 and the 32-bit-class indexed formats: the word, then a conversion.
template <int kind>  // 0 PSMCT24, 1 PSMT8H, 2 PSMT4HL, 3 PSMT4HH
void row_word(u32* out, u32 bp, u32 bw, u32 y, u32 width, const u32* palette) {
    const u32* words = (const u32*)g_gs_local;
    const u16* t = g_gs_layout.t32[0][y & 31];
    for (u32 x0 = 0; x0 < width; x0 += 64) {
        u32 base = ((x0 / 64 + bw * (y / 32)) * 32 + bp) * 64;
        u32 n = width - x0 < 64 ? width - x0 : 64;
        for (u32 x = 0; x < n; ++x) {
            u32 w = words[(base + t[x]) & 0xFFFFF];
            if (kind == 0) out[x0 + x] = gs_psm_to_rgba(w & 0xFFFFFF, PSMCT24);
            else if (kind == 1) out[x0 + x] = palette[w >> 24];
            else if (kind == 2) out[x0 + x] = palette[(w >> 24) & 0xF];
            else out[x0 + x] = palette[w >> 28];
        }
    }
}

void row_ct16(u32* out, u32 bp, u32 bw, u32 psm, u32 y, u32 width) {
    const u16* halves = (const u16*)g_gs_local;
    const u16* t = g_gs_layout.t16[gs_psm16_variant(psm)][y & 63];
    // gs_psm_to_rgba's 16-bit rule with TEXA read once.
    u64 texa = g_gs_regs.texa;
    u32 ta0 = (u32)texa & 0xFF, aem = ((u32)texa >> 15) & 1, ta1 = (u32)(texa >> 32) & 0xFF;
    for (u32 x0 = 0; x0 < width; x0 += 64) {
        u32 base = ((x0 / 64 + bw * (y / 64)) * 32 + bp) * 128;
        u32 n = width - x0 < 64 ? width - x0 : 64;
        for (u32 x = 0; x < n; ++x) out[x0 + x] = rgba16(halves[(base + t[x]) & 0x1FFFFF], ta0, ta1, aem);
    }
}

void row_t8(u32* out, u32 bp, u32 bw, u32 y, u32 width, const u32* palette) {
    const u16* t = g_gs_layout.t8[y & 63];
    u32 stride = bw / 2;
    for (u32 x0 = 0; x0 < width; x0 += 128) {
        u32 base = ((x0 / 128 + stride * (y / 64)) * 32 + bp) * 256;
        u32 n = width - x0 < 128 ? width - x0 : 128;
        for (u32 x = 0; x < n; ++x) out[x0 + x] = palette[g_gs_local[(base + t[x]) & 0x3FFFFF]];
    }
}

void row_t4(u32* out, u32 bp, u32 bw, u32 y, u32 width, const u32* palette) {
    const u16* t = g_gs_layout.t4[y & 127];
    u32 stride = bw / 2;
    for (u32 x0 = 0; x0 < width; x0 += 128) {
        u32 base = ((x0 / 128 + stride * (y / 128)) * 32 + bp) * 512;
        u32 n = width - x0 < 128 ? width - x0 : 128;
        for (u32 x = 0; x < n; ++x) {
            u32 nib = (base + t[x]) & 0x7FFFFF;
            out[x0 + x] = palette[(g_gs_local[nib >> 1] >> ((nib & 1) * 4)) & 0xF];
        }
    }
}

#if KV_X86
// PSMT8 a block column at a time: a column of a block is 16 x 4 pixels in 64 consecutive bytes.
// Each output row of 16 indices is gathered from the column's four 16-byte chunks by byte
// shuffles built from the 8-bit column table, then the palette is looked up eight at a time.
struct ColumnMasks {
    alignas(16) u8 m[2][4][4][16];  // [column parity][row][chunk][output byte]
    bool ready;
};
ColumnMasks g_column_masks;

void column_masks_build() {
    ColumnMasks& c = g_column_masks;
    memset(c.m, 0x80, sizeof c.m);
    for (u32 parity = 0; parity < 2; ++parity)
        for (u32 row = 0; row < 4; ++row)
            for (u32 x = 0; x < 16; ++x) {
                u32 at = g_gs_layout.column8[parity * 4 + row][x] % 64;  // within the column
                c.m[parity][row][at / 16][x] = (u8)(at % 16);
            }
    c.ready = true;
}

// The addresses the PSMT8 column walks take, in every instruction set: the byte offset of each
// block column in a row of pages for the sixteen rows from y (width <= 1024), the offset of the
// column rows at y, and the chunks of the column at x, the one a few columns ahead asked for (the
// chunks lie apart in memory, beyond the hardware's prefetch).
KV_INLINE void t8_block_columns(u32 (&column_offset)[1024 / 16], u32 y, u32 width) {
    const u8* blocks = g_gs_block32[(y & 63) / 16];
    for (u32 x = 0; x < width; x += 16) column_offset[x / 16] = (x / 128) * 8192 + blocks[(x & 127) / 16] * 256u;
}
KV_INLINE u32 t8_row_base(u32 bp, u32 bw, u32 y) { return (bw / 2 * (y / 64) * 32 + bp) * 256 + 64 * ((y & 15) / 4); }
KV_INLINE const u8* t8_column_at(u32 row_base, const u32 (&column_offset)[1024 / 16], u32 x, u32 width) {
    if (x + 64 < width) _mm_prefetch((const char*)g_gs_local + ((row_base + column_offset[x / 16 + 4]) & 0x3FFFFF), _MM_HINT_T0);
    return g_gs_local + ((row_base + column_offset[x / 16]) & 0x3FFFFF);
}

// The gather's walk: for each block column of 16 x 4 pixels, its four 16-byte chunks, and for
// each of its rows the 16 indices gathered by the column shuffles, handed to `put` with the row's
// first output texel.
template <class Put>
__attribute__((target("avx2"))) KV_INLINE void t8_columns_avx2(u32* out, u32 bp, u32 bw, u32 width, u32 height, Put put) {
    const ColumnMasks& cm = g_column_masks;
    u32 column_offset[1024 / 16];
    for (u32 y = 0; y < height; y += 4) {
        if ((y & 15) == 0) t8_block_columns(column_offset, y, width);
        const __m128i* m = (const __m128i*)cm.m[((y & 15) / 4) & 1];
        u32 row_base = t8_row_base(bp, bw, y);
        u32* rows = out + (u64)y * width;
        for (u32 x = 0; x < width; x += 16) {
            const __m128i* src = (const __m128i*)t8_column_at(row_base, column_offset, x, width);
            __m128i c0 = _mm_load_si128(src), c1 = _mm_load_si128(src + 1);
            __m128i c2 = _mm_load_si128(src + 2), c3 = _mm_load_si128(src + 3);
            for (u32 r = 0; r < 4; ++r) {
                const __m128i* mr = m + r * 4;
                put(rows + (u64)r * width + x,
                    _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(c0, mr[0]), _mm_shuffle_epi8(c1, mr[1])),
                                 _mm_or_si128(_mm_shuffle_epi8(c2, mr[2]), _mm_shuffle_epi8(c3, mr[3]))));
            }
        }
    }
}

// The walks that look each index up straight from its byte of the column, with no row shuffles:
// where each pixel's byte lies within a column is fixed, so every load's offset is a constant of
// the code. SSSE3 puts four texels to a store, AVX2 eight.
constexpr u32 t8_column_byte(u32 parity, u32 row, u32 x) { return k_gs_column8[row][parity ? x ^ 4 : x]; }

#define KV_T8_PAIR(x) \
    _mm_unpacklo_epi32(_mm_cvtsi32_si128((int)palette[src[t8_column_byte(parity, r, x)]]), \
                       _mm_cvtsi32_si128((int)palette[src[t8_column_byte(parity, r, (x) + 1)]]))

template <u32 parity>
__attribute__((target("ssse3"))) KV_INLINE void t8_column_ssse3(u32* __restrict rows, u32 width, const u8* __restrict src,
                                                                 const u32* __restrict palette) {
#pragma GCC unroll 16
    for (u32 i = 0; i < 16; ++i) {
        u32 r = i / 4, x = (i % 4) * 4;
        _mm_storeu_si128((__m128i*)(rows + (u64)r * width + x), _mm_unpacklo_epi64(KV_T8_PAIR(x), KV_T8_PAIR(x + 2)));
    }
}

template <u32 parity>
__attribute__((target("avx2"))) KV_INLINE void t8_column_avx2(u32* __restrict rows, u32 width, const u8* __restrict src,
                                                               const u32* __restrict palette) {
#pragma GCC unroll 8
    for (u32 i = 0; i < 8; ++i) {
        u32 r = i / 2, x = (i % 2) * 8;
        __m128i lo = _mm_unpacklo_epi64(KV_T8_PAIR(x), KV_T8_PAIR(x + 2));
        __m128i hi = _mm_unpacklo_epi64(KV_T8_PAIR(x + 4), KV_T8_PAIR(x + 6));
        _mm256_storeu_si256((__m256i*)(rows + (u64)r * width + x), _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1));
    }
}
#undef KV_T8_PAIR

#define KV_T8_DIRECT(name, isa, column)                                                                                \
    __attribute__((target(isa))) void name(u32* out, u32 bp, u32 bw, u32 width, u32 height, const u32* palette) {     \
        u32 column_offset[1024 / 16];                                                                                  \
        for (u32 y = 0; y < height; y += 4) {                                                                          \
            if ((y & 15) == 0) t8_block_columns(column_offset, y, width);                                              \
            u32 row_base = t8_row_base(bp, bw, y);                                                                     \
            u32* rows = out + (u64)y * width;                                                                          \
            bool odd = ((y & 15) / 4) & 1;                                                                             \
            for (u32 x = 0; x < width; x += 16) {                                                                      \
                const u8* src = t8_column_at(row_base, column_offset, x, width);                                       \
                if (odd) column<1>(rows + x, width, src, palette);                                                     \
                else column<0>(rows + x, width, src, palette);                                                         \
            }                                                                                                          \
        }                                                                                                              \
    }
KV_T8_DIRECT(decode_t8_direct_ssse3, "ssse3", t8_column_ssse3)
KV_T8_DIRECT(decode_t8_direct_avx2, "avx2", t8_column_avx2)
#undef KV_T8_DIRECT

// The palette looked up eight indices at a time by AVX2's gather.
struct T8Gather {
    const u32* palette;
    __attribute__((target("avx2"))) KV_INLINE void operator()(u32* o, __m128i idx) const {
        _mm256_storeu_si256((__m256i*)o, _mm256_i32gather_epi32((const int*)palette, _mm256_cvtepu8_epi32(idx), 4));
        _mm256_storeu_si256((__m256i*)(o + 8), _mm256_i32gather_epi32((const int*)palette, _mm256_cvtepu8_epi32(_mm_srli_si128(idx, 8)), 4));
    }
};

__attribute__((target("avx2"))) void decode_t8_avx2_gather(u32* out, u32 bp, u32 bw, u32 width, u32 height,
                                                           const u32* palette) {
    t8_columns_avx2(out, bp, bw, width, height, T8Gather{palette});
}

// PSMT4 a block column at a time: a column of a block is 32 x 4 pixels in 64 consecutive bytes,
// rows 0 and 1 in the low nibbles, rows 2 and 3 in the high ones. Each half row of 16 indices is
// gathered from the column's four 16-byte chunks by byte shuffles built from the 4-bit column
// table; the 16-entry palette is looked up by shuffles too, one byte plane at a time.
struct Column4Masks {
    // [column parity][row][chunk][half row][output byte]: a chunk's two halves side by side, as
    // the 32-byte shuffles of the AVX2 path take them.
    alignas(32) u8 m[2][4][4][2][16];
    u8 high[2][4];                     // the row's pixels are high nibbles
    bool ready, usable;
};
Column4Masks g_column4_masks;

void column4_masks_build() {
    Column4Masks& c = g_column4_masks;
    memset(c.m, 0x80, sizeof c.m);
    c.usable = true;
    for (u32 parity = 0; parity < 2; ++parity)
        for (u32 row = 0; row < 4; ++row)
            for (u32 x = 0; x < 32; ++x) {
                u32 nibble = g_gs_layout.column4[parity * 4 + row][x] % 128;  // within the column
                u32 at = nibble / 2;
                c.m[parity][row][at / 16][x / 16][x % 16] = (u8)(at % 16);
                if (x == 0) c.high[parity][row] = (u8)(nibble & 1);
                else if (c.high[parity][row] != (nibble & 1)) c.usable = false;  // not this layout
            }
    c.ready = true;
}

// The palette's four byte planes: red, green, blue and alpha of entries 0 to 15.
void palette_planes(const u32* palette, u8 planes[4][16]) {
    for (u32 i = 0; i < 16; ++i)
        for (u32 b = 0; b < 4; ++b) planes[b][i] = (u8)(palette[i] >> (8 * b));
}

// The byte offset of the 64-byte block column that holds PSMT4 pixel (x, y), x a multiple of 32
// and y of 4.
KV_INLINE u32 t4_column(u32 bp, u32 stride, u32 x, u32 y) {
    u32 page = x / 128 + stride * (y / 128);
    u32 block = g_gs_layout.t4[y & 127][x & 127] / 512u;
    return ((page * 32 + bp + block) * 256 + 64 * ((y & 15) / 4)) & 0x3FFFFF;
}

__attribute__((target("ssse3"))) void decode_t4_ssse3(u32* out, u32 bp, u32 bw, u32 width, u32 height,
                                                      const u32* palette) {
    const Column4Masks& cm = g_column4_masks;
    u32 stride = bw / 2;
    alignas(16) u8 planes[4][16];
    palette_planes(palette, planes);
    const __m128i pr = _mm_load_si128((const __m128i*)planes[0]), pg = _mm_load_si128((const __m128i*)planes[1]);
    const __m128i pb = _mm_load_si128((const __m128i*)planes[2]), pa = _mm_load_si128((const __m128i*)planes[3]);
    const __m128i low4 = _mm_set1_epi8(0x0F);
    for (u32 y = 0; y < height; y += 4) {
        u32 parity = ((y & 15) / 4) & 1;
        for (u32 x = 0; x < width; x += 32) {
            const __m128i* src = (const __m128i*)(g_gs_local + t4_column(bp, stride, x, y));
            __m128i c0 = _mm_load_si128(src), c1 = _mm_load_si128(src + 1);
            __m128i c2 = _mm_load_si128(src + 2), c3 = _mm_load_si128(src + 3);
            for (u32 r = 0; r < 4; ++r) {
                u32* o = out + (u64)(y + r) * width + x;
                for (u32 half = 0; half < 2; ++half, o += 16) {
                    const u8(*mr)[2][16] = cm.m[parity][r];
                    __m128i bytes = _mm_or_si128(
                        _mm_or_si128(_mm_shuffle_epi8(c0, _mm_load_si128((const __m128i*)mr[0][half])),
                                     _mm_shuffle_epi8(c1, _mm_load_si128((const __m128i*)mr[1][half]))),
                        _mm_or_si128(_mm_shuffle_epi8(c2, _mm_load_si128((const __m128i*)mr[2][half])),
                                     _mm_shuffle_epi8(c3, _mm_load_si128((const __m128i*)mr[3][half]))));
                    if (cm.high[parity][r]) bytes = _mm_srli_epi16(bytes, 4);
                    __m128i idx = _mm_and_si128(bytes, low4);
                    __m128i red = _mm_shuffle_epi8(pr, idx), green = _mm_shuffle_epi8(pg, idx);
                    __m128i blue = _mm_shuffle_epi8(pb, idx), alpha = _mm_shuffle_epi8(pa, idx);
                    __m128i rg_lo = _mm_unpacklo_epi8(red, green), rg_hi = _mm_unpackhi_epi8(red, green);
                    __m128i ba_lo = _mm_unpacklo_epi8(blue, alpha), ba_hi = _mm_unpackhi_epi8(blue, alpha);
                    _mm_storeu_si128((__m128i*)o, _mm_unpacklo_epi16(rg_lo, ba_lo));
                    _mm_storeu_si128((__m128i*)(o + 4), _mm_unpackhi_epi16(rg_lo, ba_lo));
                    _mm_storeu_si128((__m128i*)(o + 8), _mm_unpacklo_epi16(rg_hi, ba_hi));
                    _mm_storeu_si128((__m128i*)(o + 12), _mm_unpackhi_epi16(rg_hi, ba_hi));
                }
            }
        }
    }
}

// The same with 32-byte shuffles: a whole row of a column, 32 indices, at a time.
__attribute__((target("avx2"))) void decode_t4_avx2(u32* out, u32 bp, u32 bw, u32 width, u32 height,
                                                    const u32* palette) {
    const Column4Masks& cm = g_column4_masks;
    u32 stride = bw / 2;
    alignas(16) u8 planes[4][16];
    palette_planes(palette, planes);
    const __m256i pr = _mm256_broadcastsi128_si256(_mm_load_si128((const __m128i*)planes[0]));
    const __m256i pg = _mm256_broadcastsi128_si256(_mm_load_si128((const __m128i*)planes[1]));
    const __m256i pb = _mm256_broadcastsi128_si256(_mm_load_si128((const __m128i*)planes[2]));
    const __m256i pa = _mm256_broadcastsi128_si256(_mm_load_si128((const __m128i*)planes[3]));
    const __m256i low4 = _mm256_set1_epi8(0x0F);
    for (u32 y = 0; y < height; y += 4) {
        u32 parity = ((y & 15) / 4) & 1;
        for (u32 x = 0; x < width; x += 32) {
            const __m128i* src = (const __m128i*)(g_gs_local + t4_column(bp, stride, x, y));
            __m256i c0 = _mm256_broadcastsi128_si256(_mm_load_si128(src));
            __m256i c1 = _mm256_broadcastsi128_si256(_mm_load_si128(src + 1));
            __m256i c2 = _mm256_broadcastsi128_si256(_mm_load_si128(src + 2));
            __m256i c3 = _mm256_broadcastsi128_si256(_mm_load_si128(src + 3));
            for (u32 r = 0; r < 4; ++r) {
                const u8(*mr)[2][16] = cm.m[parity][r];
                __m256i bytes = _mm256_or_si256(
                    _mm256_or_si256(_mm256_shuffle_epi8(c0, _mm256_load_si256((const __m256i*)mr[0])),
                                    _mm256_shuffle_epi8(c1, _mm256_load_si256((const __m256i*)mr[1]))),
                    _mm256_or_si256(_mm256_shuffle_epi8(c2, _mm256_load_si256((const __m256i*)mr[2])),
                                    _mm256_shuffle_epi8(c3, _mm256_load_si256((const __m256i*)mr[3]))));
                if (cm.high[parity][r]) bytes = _mm256_srli_epi16(bytes, 4);
                __m256i idx = _mm256_and_si256(bytes, low4);
                __m256i red = _mm256_shuffle_epi8(pr, idx), green = _mm256_shuffle_epi8(pg, idx);
                __m256i blue = _mm256_shuffle_epi8(pb, idx), alpha = _mm256_shuffle_epi8(pa, idx);
                __m256i rg_lo = _mm256_unpacklo_epi8(red, green), rg_hi = _mm256_unpackhi_epi8(red, green);
                __m256i ba_lo = _mm256_unpacklo_epi8(blue, alpha), ba_hi = _mm256_unpackhi_epi8(blue, alpha);
                // Each register holds four pixels of the first half row and four of the second.
                __m256i p0 = _mm256_unpacklo_epi16(rg_lo, ba_lo), p1 = _mm256_unpackhi_epi16(rg_lo, ba_lo);
                __m256i p2 = _mm256_unpacklo_epi16(rg_hi, ba_hi), p3 = _mm256_unpackhi_epi16(rg_hi, ba_hi);
                u32* o = out + (u64)(y + r) * width + x;
                _mm256_storeu_si256((__m256i*)o, _mm256_permute2x128_si256(p0, p1, 0x20));
                _mm256_storeu_si256((__m256i*)(o + 8), _mm256_permute2x128_si256(p2, p3, 0x20));
                _mm256_storeu_si256((__m256i*)(o + 16), _mm256_permute2x128_si256(p0, p1, 0x31));
                _mm256_storeu_si256((__m256i*)(o + 24), _mm256_permute2x128_si256(p2, p3, 0x31));
            }
        }
    }
}

// PSMCT32 two rows at a time: the 16 words of two rows of eight pixels of a block follow each
// other, the even row in quadwords 0, 2, 4, 6 and the odd one in 1, 3, 5, 7.
void decode_ct32_sse2(u32* out, u32 bp, u32 bw, u32 width, u32 height) {
    const u32* words = (const u32*)g_gs_local;
    for (u32 y = 0; y < height; y += 2) {
        u32* o0 = out + (u64)y * width;
        u32* o1 = o0 + width;
        for (u32 x = 0; x < width; x += 8) {
            const __m128i* s = (const __m128i*)(words + gs_word32(bp, bw, x, y, 0));
            __m128i a = _mm_load_si128(s), b = _mm_load_si128(s + 1), c = _mm_load_si128(s + 2), d = _mm_load_si128(s + 3);
            _mm_storeu_si128((__m128i*)(o0 + x), _mm_unpacklo_epi64(a, b));
            _mm_storeu_si128((__m128i*)(o0 + x + 4), _mm_unpacklo_epi64(c, d));
            _mm_storeu_si128((__m128i*)(o1 + x), _mm_unpackhi_epi64(a, b));
            _mm_storeu_si128((__m128i*)(o1 + x + 4), _mm_unpackhi_epi64(c, d));
        }
    }
}

void decode_t8_rows(u32* out, u32 bp, u32 bw, u32 width, u32 height, const u32* palette) {
    for (u32 y = 0; y < height; ++y) row_t8(out + (u64)y * width, bp, bw, y, width, palette);
}

// The PSMT8 paths: each writes the same texels, but which is fastest differs from processor to
// processor (AVX2's gather is fast on some and slow on others). Forcing 0, 1 or 2 takes the
// path of that vector level (1 and 2 the direct walk), 3 the AVX2 gather.
using T8Path = void (*)(u32* out, u32 bp, u32 bw, u32 width, u32 height, const u32* palette);
const T8Path k_t8_paths[4] = {decode_t8_rows, decode_t8_direct_ssse3, decode_t8_direct_avx2, decode_t8_avx2_gather};
const char* const k_t8_names[4] = {"scalar", "SSSE3", "AVX2", "AVX2 gather"};
int g_t8_measured = -1;

// The vector instructions this processor has, or the level a test or benchmark forced.
int vector_level() {
    if (g_texture_decode_simd >= 0) return g_texture_decode_simd;
    static const int level = __builtin_cpu_supports("avx2") ? 2 : __builtin_cpu_supports("ssse3") ? 1 : 0;
    return level;
}

// Times each PSMT8 path the processor has on a 128 x 128 texture and keeps the fastest: the
// best of seven runs each, the paths taking turns, so that a busy moment of the machine weighs
// on all of them alike.
int measure_t8_paths() {
    static u32 scratch[128 * 128];
    alignas(32) u32 palette[256];
    for (u32 i = 0; i < 256; ++i) palette[i] = i * 0x01010101u;
    int level = vector_level(), top = level >= 2 ? 3 : level, best = 0;
    s64 ns[4] = {INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX};
    for (int run = 0; run < 7; ++run)
        for (int path = 0; path <= top; ++path) {
            s64 t0 = platform::monotonic_ns();
            k_t8_paths[path](scratch, 0, 2, 128, 128, palette);
            s64 t = platform::monotonic_ns() - t0;
            if (t < ns[path]) ns[path] = t;
        }
    // This small texture stays in the cache, where near ties mislead: the gather only where it is
    // clearly ahead (a tie turns into a loss on large textures), and AVX2 over SSSE3 unless it is
    // clearly behind (on large textures the wider stores keep it ahead).
    for (int path = 1; path <= top; ++path) {
        bool ahead = path == 3 ? ns[path] * 10 < ns[best] * 9 : path == 2 ? ns[path] * 9 < ns[best] * 10 : ns[path] < ns[best];
        if (ahead) best = path;
    }
    char times[128];
    int n = 0;
    for (int path = 0; path <= top; ++path)
        n += snprintf(times + n, sizeof times - (size_t)n, "%s%s %lld ns", path ? ", " : "", k_t8_names[path], (long long)ns[path]);
    log_line("gs", "PSMT8 textures decode through the %s path (128 x 128: %s)", k_t8_names[best], times);
    return best;
}

int t8_path() {
    if (!g_column_masks.ready) column_masks_build();
    if (g_texture_decode_simd >= 0) return g_texture_decode_simd < 3 ? g_texture_decode_simd : 3;
    int path = __atomic_load_n(&g_t8_measured, __ATOMIC_RELAXED);
    if (path < 0) {
        path = measure_t8_paths();
        __atomic_store_n(&g_t8_measured, path, __ATOMIC_RELAXED);
    }
    return path;
}
#endif

}  // namespace

void gs_clut_load(u32 palette[256], u32 cbp, u32 cpsm) {
    for (u32 i = 0; i < 256; ++i) {
        u32 x = (i & 7) + ((i & 16) ? 8 : 0);
        u32 y = 2 * (i / 32) + ((i & 8) ? 1 : 0);
        palette[i] = clut_entry(cbp, cpsm, x, y);
    }
}

void gs_texture_decode_reference(u32* out, u32 tbp0, u32 tbw, u32 psm, u32 width, u32 height, u32 cbp, u32 cpsm,
                                 u32 csa) {
    u32 bits = gs_psm_bits(psm);
    u32 palette[256] = {};
    if (bits <= 8) texture_palette(palette, bits, cbp, cpsm, csa);
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < width; ++x)
            out[(u64)y * width + x] = convert(gs_pixel_read(tbp0, tbw, psm, x, y), psm, bits, palette);
}

void gs_texture_decode(u32* out, u32 tbp0, u32 tbw, u32 psm, u32 width, u32 height, u32 cbp, u32 cpsm, u32 csa) {
    u32 bits = gs_psm_bits(psm);
    alignas(32) u32 palette[256] = {};
    if (bits <= 8) texture_palette(palette, bits, cbp, cpsm, csa);
    u32 bw = tbw ? tbw : 1;
#if KV_X86
    if (psm == PSMT8 && width % 16 == 0 && height % 4 == 0 && width <= 1024) {
        k_t8_paths[t8_path()](out, tbp0, bw, width, height, palette);
        return;
    }
    if (psm == PSMT4 && width % 32 == 0 && height % 4 == 0 && vector_level() >= 1) {
        if (!g_column4_masks.ready) column4_masks_build();
        if (g_column4_masks.usable) {
            if (vector_level() >= 2) decode_t4_avx2(out, tbp0, bw, width, height, palette);
            else decode_t4_ssse3(out, tbp0, bw, width, height, palette);
            return;
        }
    }
    if (psm == PSMCT32 && width % 8 == 0 && height % 2 == 0) {
        decode_ct32_sse2(out, tbp0, bw, width, height);
        return;
    }
#endif
    for (u32 y = 0; y < height; ++y) {
        u32* row = out + (u64)y * width;
        switch (psm) {
        case PSMCT32: row_ct32(row, tbp0, bw, y, width); break;
        case PSMCT24: row_word<0>(row, tbp0, bw, y, width, palette); break;
        case PSMCT16:
        case PSMCT16S: row_ct16(row, tbp0, bw, psm, y, width); break;
        case PSMT8: row_t8(row, tbp0, bw, y, width, palette); break;
        case PSMT4: row_t4(row, tbp0, bw, y, width, palette); break;
        case PSMT8H: row_word<1>(row, tbp0, bw, y, width, palette); break;
        case PSMT4HL: row_word<2>(row, tbp0, bw, y, width, palette); break;
        case PSMT4HH: row_word<3>(row, tbp0, bw, y, width, palette); break;
        default:
            // Depth formats and codes no game uses: the per-pixel rules.
            for (u32 x = 0; x < width; ++x) row[x] = convert(gs_pixel_read(tbp0, tbw, psm, x, y), psm, bits, palette);
            break;
        }
    }
}
