#include "gs/transfer.h"

#include <cstdlib>
#include <cstring>

#include "gs/gs_regs.h"
#include "gs/local_memory.h"
#include "runtime/log.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define KV_X86 1
#endif

GsImageBuffer g_gs_image;
u64 g_gs_uploads_done;
u64 g_gs_uploads_skipped;

int gs_image_append(const u8* data, u32 bytes) {
    GsImageBuffer& b = g_gs_image;
    u64 need = (u64)b.length + bytes;
    if (need > 0x40000000u) {
        log_line("gif", "IMAGE data of %llu bytes without an upload: dropped", (unsigned long long)need);
        return -1;
    }
    if (need > b.capacity) {
        u64 capacity = need * 2;
        u8* grown = (u8*)realloc(b.data, capacity);
        if (!grown) {
            log_line("gif", "no memory for %llu bytes of IMAGE data: dropped", (unsigned long long)capacity);
            return -1;
        }
        b.data = grown;
        b.capacity = (u32)capacity;
    }
    memcpy(b.data + b.length, data, bytes);
    b.length = (u32)need;
    return 0;
}

namespace {

// Repeats of an earlier transfer onto memory nobody wrote since are skipped, which keeps the
// page counters still for the texture caches.
struct DuplicateEntry {
    u64 key;
    u64 data_hash;
    u64 counter_hash;
    u32 valid;
};
DuplicateEntry g_duplicates[1024];
int g_dedup = -1;

struct Destination {
    u32 bp, bw, bw_raw, psm;
    u32 dsax, dsay, rrw, rrh;
};

Destination destination() {
    const GsRegisterFile& r = g_gs_regs;
    Destination d;
    d.bp = gs_field(r.bitbltbuf, 32, 14);
    d.bw_raw = gs_field(r.bitbltbuf, 48, 6);
    d.bw = d.bw_raw ? d.bw_raw : 1;
    d.psm = gs_field(r.bitbltbuf, 56, 6);
    d.dsax = r.dsax;
    d.dsay = r.dsay;
    d.rrw = r.rrw;
    d.rrh = r.rrh;
    return d;
}

KV_INLINE u32 load32(const u8* p) {
    u32 v;
    memcpy(&v, p, 4);
    return v;
}
KV_INLINE u16 load16(const u8* p) {
    u16 v;
    memcpy(&v, p, 2);
    return v;
}

// Pixel i of the data in the format's own bits.
KV_INLINE u32 data_pixel(const u8* data, u32 bits, u64 i) {
    switch (bits) {
    case 32: return load32(data + i * 4);
    case 24: return data[i * 3] | (u32)data[i * 3 + 1] << 8 | (u32)data[i * 3 + 2] << 16;
    case 16: return load16(data + i * 2);
    case 8: return data[i];
    default: return (data[i >> 1] >> ((i & 1) * 4)) & 0xF;
    }
}

// One run of `count` pixels along row y from x, data pixels from index i, in a format with its
// own unit of storage.
void write_run(const Destination& d, const u8* data, u64 i, u32 x, u32 y, u32 count) {
    u32* words = (u32*)g_gs_local;
    u16* halves = (u16*)g_gs_local;
    switch (d.psm) {
    case PSMCT32:
        for (u32 k = 0; k < count; ++k) words[gs_word32(d.bp, d.bw, x + k, y, 0)] = load32(data + (i + k) * 4);
        return;
    case PSMCT16:
    case PSMCT16S: {
        u32 variant = gs_psm16_variant(d.psm);
        for (u32 k = 0; k < count; ++k) halves[gs_half16(d.bp, d.bw, x + k, y, variant)] = load16(data + (i + k) * 2);
        return;
    }
    case PSMT8:
        for (u32 k = 0; k < count; ++k) g_gs_local[gs_byte8(d.bp, d.bw, x + k, y)] = data[i + k];
        return;
    case PSMT4:
        for (u32 k = 0; k < count; ++k) {
            u64 n = i + k;
            u32 value = (data[n >> 1] >> ((n & 1) * 4)) & 0xF;
            u32 a = gs_nibble4(d.bp, d.bw, x + k, y);
            u8& b = g_gs_local[a >> 1];
            b = (a & 1) ? (u8)((b & 0x0F) | (value << 4)) : (u8)((b & 0xF0) | value);
        }
        return;
    default:
        for (u32 k = 0; k < count; ++k) gs_pixel_write(d.bp, d.bw, d.psm, x + k, y, data_pixel(data, gs_psm_bits(d.psm), i + k));
        return;
    }
}

// PSMCT32 in whole two-row, eight-pixel groups: each group is 16 consecutive words of a block.
void write_ct32_blocks(const Destination& d, const u8* data) {
    u32* words = (u32*)g_gs_local;
    for (u32 row = 0; row < d.rrh; row += 2) {
        const u8* r0 = data + (u64)row * d.rrw * 4;
        const u8* r1 = r0 + (u64)d.rrw * 4;
        u32 y = d.dsay + row;
        for (u32 col = 0; col < d.rrw; col += 8) {
            u32* out = words + gs_word32(d.bp, d.bw, d.dsax + col, y, 0);
#if KV_X86
            __m128i a = _mm_loadu_si128((const __m128i*)(r0 + col * 4));
            __m128i b = _mm_loadu_si128((const __m128i*)(r0 + col * 4 + 16));
            __m128i c = _mm_loadu_si128((const __m128i*)(r1 + col * 4));
            __m128i e = _mm_loadu_si128((const __m128i*)(r1 + col * 4 + 16));
            _mm_store_si128((__m128i*)out, _mm_unpacklo_epi64(a, c));
            _mm_store_si128((__m128i*)out + 1, _mm_unpackhi_epi64(a, c));
            _mm_store_si128((__m128i*)out + 2, _mm_unpacklo_epi64(b, e));
            _mm_store_si128((__m128i*)out + 3, _mm_unpackhi_epi64(b, e));
#else
            for (u32 k = 0; k < 8; k += 2) {
                memcpy(out + k * 2, r0 + (col + k) * 4, 8);
                memcpy(out + k * 2 + 2, r1 + (col + k) * 4, 8);
            }
#endif
        }
    }
}

#if KV_X86
// PSMT8 in units of 16 x 4 pixels: the four 16-byte row segments of a unit make up one 64-byte
// column of a block. Word w of the column holds, from its low byte, pixels x, x + 8 of an even
// row (0 or 1) and the same of the odd row below it (2 or 3), x rotated by 4 within each half
// on one pair of rows (which pair depends on the column's parity): interleaving bytes and
// then halfwords of the rows gives the words, quadword unpacks put them in column order.
void write_t8_columns(const Destination& d, const u8* data) {
    for (u32 row = 0; row < d.rrh; row += 4) {
        u32 y = d.dsay + row;
        bool odd = ((y & 15) / 4) & 1;
        const u8* src = data + (u64)row * d.rrw;
        for (u32 col = 0; col < d.rrw; col += 16) {
            u32 x = d.dsax + col;
            u32 page = x / 128 + (d.bw / 2) * (y / 64);
            u32 block = g_gs_block32[(y & 63) / 16][(x & 127) / 16];
            u32 base = ((page * 32 + d.bp + block) * 256 + 64 * ((y & 15) / 4)) & 0x3FFFFF;
            __m128i r0 = _mm_loadu_si128((const __m128i*)(src + col));
            __m128i r1 = _mm_loadu_si128((const __m128i*)(src + d.rrw + col));
            __m128i r2 = _mm_loadu_si128((const __m128i*)(src + 2 * d.rrw + col));
            __m128i r3 = _mm_loadu_si128((const __m128i*)(src + 3 * d.rrw + col));
            if (odd) {
                r0 = _mm_shuffle_epi32(r0, 0xB1);
                r1 = _mm_shuffle_epi32(r1, 0xB1);
            } else {
                r2 = _mm_shuffle_epi32(r2, 0xB1);
                r3 = _mm_shuffle_epi32(r3, 0xB1);
            }
            __m128i a = _mm_unpacklo_epi8(r0, r2), b = _mm_unpackhi_epi8(r0, r2);
            __m128i c = _mm_unpacklo_epi8(r1, r3), e = _mm_unpackhi_epi8(r1, r3);
            __m128i p = _mm_unpacklo_epi16(a, b), q = _mm_unpackhi_epi16(a, b);  // words 0 1 4 5, 8 9 12 13
            __m128i r = _mm_unpacklo_epi16(c, e), t = _mm_unpackhi_epi16(c, e);  // words 2 3 6 7, 10 11 14 15
            __m128i* out = (__m128i*)(g_gs_local + base);
            _mm_store_si128(out, _mm_unpacklo_epi64(p, r));
            _mm_store_si128(out + 1, _mm_unpackhi_epi64(p, r));
            _mm_store_si128(out + 2, _mm_unpacklo_epi64(q, t));
            _mm_store_si128(out + 3, _mm_unpackhi_epi64(q, t));
        }
    }
}
#endif

void write_pixels(const Destination& d, const u8* data, u32 length) {
    u32 first_block, block_count;
    gs_transfer_extent(&first_block, &block_count);
    gs_page_touch(first_block, block_count);

    GsRegisterFile& r = g_gs_regs;
    u32 bits = gs_psm_bits(d.psm);
    u64 available = (u64)length * 8 / bits;
    u64 total = (u64)d.rrw * d.rrh;
    if (r.transfer_pixels == 0 && available >= total) {
#if KV_X86
        if (d.psm == PSMT8 && d.bw_raw && d.bw_raw % 2 == 0 && d.dsax % 16 == 0 && d.rrw % 16 == 0 &&
            d.dsay % 4 == 0 && d.rrh % 4 == 0) {
            write_t8_columns(d, data);
            r.transfer_pixels = (u32)total;
            return;
        }
#endif
        if (d.psm == PSMCT32 && d.dsax % 8 == 0 && d.rrw % 8 == 0 && d.dsay % 2 == 0 && d.rrh % 2 == 0) {
            write_ct32_blocks(d, data);
            r.transfer_pixels = (u32)total;
            return;
        }
    }
    u64 i = 0, p = r.transfer_pixels;
    while (i < available && p < total) {
        u32 column = (u32)(p % d.rrw);
        u64 run = d.rrw - column;
        if (run > available - i) run = available - i;
        write_run(d, data, i, d.dsax + column, d.dsay + (u32)(p / d.rrw), (u32)run);
        i += run;
        p += run;
    }
    r.transfer_pixels = (u32)p;
}

u64 data_hash(const u8* data, u32 length) {
    u32 whole = length & ~31u;
    u64 h = gs_hash_bytes(data, whole, length ^ 0xCBF29CE484222325ull);
    for (u32 k = whole; k < length; ++k) h = (h ^ data[k]) * 0x100000001B3ull;
    return h;
}

}  // namespace

void gs_local_upload() {
    GsImageBuffer& img = g_gs_image;
    if (img.length == 0) return;
    if (g_dedup < 0) {
        const char* v = getenv("KVORAN_UPLOAD_DEDUP");
        g_dedup = v ? (atoi(v) != 0) : 1;
    }
    u32 length = img.length, expected = img.expected;
    img.length = 0;

    GsRegisterFile& r = g_gs_regs;
    Destination d = destination();
    bool writable = r.transfer_active && d.rrw != 0;
    if (!g_dedup || length < expected) {
        if (writable) {
            write_pixels(d, img.data, length);
            ++g_gs_uploads_done;
        }
        return;
    }

    u64 key = ((u64)d.dsax << 48) ^ ((r.bitbltbuf >> 32) * 0x9E3779B97F4A7C15ull) ^ d.rrh ^ ((u64)d.dsay << 32) ^
              ((u64)d.rrw << 16);
    DuplicateEntry& e = g_duplicates[((key >> 29) ^ key) & 1023];
    u32 first_block, block_count;
    gs_transfer_extent(&first_block, &block_count);
    u32 first_page = first_block / 32;
    u32 pages = (first_block + block_count) / 32 - first_page + 1;
    if (pages > GS_PAGES) pages = GS_PAGES;

    u64 hash = data_hash(img.data, length);
    if (e.valid && e.key == key && e.data_hash == hash && e.counter_hash == gs_counter_hash(first_page, first_page + pages)) {
        r.transfer_pixels = d.rrw * d.rrh;
        ++g_gs_uploads_skipped;
        return;
    }
    if (writable) {
        write_pixels(d, img.data, length);
        ++g_gs_uploads_done;
    }
    e.key = key;
    e.data_hash = hash;
    e.counter_hash = gs_counter_hash(first_page, first_page + pages);
    e.valid = 1;
}

// Pixel values of a local-to-local copy, reused between copies.
static u32* g_copy_buffer;
static u32 g_copy_capacity;

namespace {

// The fields of a local-to-local transfer.
struct LocalCopy {
    u32 sbp, sbw, spsm, dbp, dbw, dpsm;
    u32 ssax, ssay, dsax, dsay, w, h;
};

LocalCopy local_copy_fields() {
    const GsRegisterFile& r = g_gs_regs;
    u64 bb = r.bitbltbuf;
    LocalCopy c;
    c.sbp = gs_field(bb, 0, 14);
    c.sbw = gs_field(bb, 16, 6);
    c.spsm = gs_field(bb, 24, 6);
    c.dbp = gs_field(bb, 32, 14);
    c.dbw = gs_field(bb, 48, 6);
    c.dpsm = gs_field(bb, 56, 6);
    c.ssax = gs_field(r.trxpos, 0, 11);
    c.ssay = gs_field(r.trxpos, 16, 11);
    c.dsax = r.dsax;
    c.dsay = r.dsay;
    c.w = r.rrw;
    c.h = r.rrh;
    return c;
}

// Room for the copy's w x h pixel values; false (logged) when none could be had.
bool copy_buffer_for(u32 w, u32 h) {
    u32 n = w * h;
    if (n <= g_copy_capacity) return true;
    u32* grown = (u32*)realloc(g_copy_buffer, (size_t)n * 4);
    if (!grown) {
        log_line("gs", "no memory for a local-to-local copy of %ux%u pixels", w, h);
        return false;
    }
    g_copy_buffer = grown;
    g_copy_capacity = n;
    return true;
}

void touch_copy_destination(const LocalCopy& c) {
    u32 bits = gs_psm_bits(c.dpsm);
    u64 blocks = ((u64)bits * ((c.dbw ? c.dbw : 1) * 64) * (c.dsay + c.h) / 8 + 255) / 256;
    gs_page_touch(c.dbp, (u32)blocks);
}

// Storage classes of the layout, and their blocks: 8 x 8 words, 16 x 8 halfwords, 16 x 16 bytes,
// 32 x 16 nibbles. Every block is 256 contiguous bytes whose pixels are arranged alike wherever
// the block lies, so an aligned rectangle is moved a block at a time through one table of where
// each storage unit of a block sits, without any pixel's address.
enum { CLASS32, CLASS16, CLASS8, CLASS4 };
constexpr u32 k_block_w[4] = {8, 16, 16, 32}, k_block_h[4] = {8, 8, 16, 16}, k_block_units[4] = {64, 128, 256, 512};

// (y << 8 | x) of each storage unit within a block, by class.
struct BlockPlaces {
    u16 at[4][512];
};

BlockPlaces make_block_places() {
    BlockPlaces p{};
    const GsLayoutTables& t = g_gs_layout;
    // The first block of a page starts at unit 0 in every class's colour arrangement.
    for (u32 y = 0; y < 8; ++y)
        for (u32 x = 0; x < 8; ++x) p.at[CLASS32][t.t32[0][y][x]] = (u16)(y << 8 | x);
    for (u32 y = 0; y < 8; ++y)
        for (u32 x = 0; x < 16; ++x) p.at[CLASS16][t.t16[0][y][x]] = (u16)(y << 8 | x);
    for (u32 y = 0; y < 16; ++y)
        for (u32 x = 0; x < 16; ++x) p.at[CLASS8][t.t8[y][x]] = (u16)(y << 8 | x);
    for (u32 y = 0; y < 16; ++y)
        for (u32 x = 0; x < 32; ++x) p.at[CLASS4][t.t4[y][x]] = (u16)(y << 8 | x);
    return p;
}

const BlockPlaces& block_places() {
    static const BlockPlaces p = make_block_places();
    return p;
}

// One side of a copy: a buffer in a pixel format.
struct CopySide {
    u32 bp, bw, psm;
    u32 cls;
    u32 depth;    // 32-bit class: the depth block arrangement
    u32 variant;  // 16-bit class: the table variant
    u32 mask, shift;  // 32-bit class: the format's own bits of the word
    // Offsets in the copy buffer (of the rectangle's width) of each unit of a block, from the
    // block's top-left pixel.
    u32 offset[512];
};

void side_for(CopySide& s, u32 bp, u32 bw, u32 psm, u32 stride) {
    s.bp = bp;
    s.bw = bw ? bw : 1;
    s.psm = psm;
    s.depth = gs_psm_is_depth(psm) ? 1 : 0;
    s.variant = 0;
    s.mask = 0xFFFFFFFFu;
    s.shift = 0;
    switch (gs_psm_base(psm)) {
    case PSMCT16:
    case PSMCT16S:
        s.cls = CLASS16;
        s.variant = gs_psm16_variant(psm);
        break;
    case PSMT8: s.cls = CLASS8; break;
    case PSMT4: s.cls = CLASS4; break;
    case PSMCT24: s.cls = CLASS32; s.mask = 0xFFFFFF; break;
    case PSMT8H: s.cls = CLASS32; s.mask = 0xFF; s.shift = 24; break;
    case PSMT4HL: s.cls = CLASS32; s.mask = 0xF; s.shift = 24; break;
    case PSMT4HH: s.cls = CLASS32; s.mask = 0xF; s.shift = 28; break;
    default: s.cls = CLASS32; break;
    }
    const u16* at = block_places().at[s.cls];
    for (u32 u = 0; u < k_block_units[s.cls]; ++u) s.offset[u] = (at[u] >> 8) * stride + (at[u] & 0xFF);
}

// Byte index of the block whose top-left pixel is (x, y).
KV_INLINE u32 block_byte(const CopySide& s, u32 x, u32 y) {
    switch (s.cls) {
    case CLASS32: return gs_word32(s.bp, s.bw, x, y, s.depth) * 4;
    case CLASS16: return gs_half16(s.bp, s.bw, x, y, s.variant) * 2;
    case CLASS8: return gs_byte8(s.bp, s.bw, x, y);
    default: return gs_nibble4(s.bp, s.bw, x, y) >> 1;
    }
}

#if KV_X86
// A 32-bit block holds its rows in pairs of 16 words, each pair's eight columns as four
// quadwords of two columns of the upper row followed by the same two of the lower one (the
// arrangement the CT32 upload builds): quadword unpacks part the rows.
void read_block32(const CopySide& s, const u32* words, u32* out, u32 stride) {
    __m128i shift = _mm_cvtsi32_si128((int)s.shift), mask = _mm_set1_epi32((int)s.mask);
    for (u32 pair = 0; pair < 4; ++pair, words += 16, out += 2 * stride) {
        __m128i a = _mm_load_si128((const __m128i*)words), b = _mm_load_si128((const __m128i*)words + 1);
        __m128i c = _mm_load_si128((const __m128i*)words + 2), d = _mm_load_si128((const __m128i*)words + 3);
        __m128i rows[4] = {_mm_unpacklo_epi64(a, b), _mm_unpacklo_epi64(c, d), _mm_unpackhi_epi64(a, b), _mm_unpackhi_epi64(c, d)};
        for (__m128i& r : rows) r = _mm_and_si128(_mm_srl_epi32(r, shift), mask);
        _mm_storeu_si128((__m128i*)out, rows[0]);
        _mm_storeu_si128((__m128i*)(out + 4), rows[1]);
        _mm_storeu_si128((__m128i*)(out + stride), rows[2]);
        _mm_storeu_si128((__m128i*)(out + stride + 4), rows[3]);
    }
}

void write_block32(const CopySide& s, u32* words, const u32* in, u32 stride) {
    __m128i mask = _mm_set1_epi32((int)s.mask), shift = _mm_cvtsi32_si128((int)s.shift);
    __m128i keep = _mm_set1_epi32((int)~(s.mask << s.shift));
    bool whole = s.mask == 0xFFFFFFFFu;
    for (u32 pair = 0; pair < 4; ++pair, words += 16, in += 2 * stride) {
        __m128i r0 = _mm_loadu_si128((const __m128i*)in), r1 = _mm_loadu_si128((const __m128i*)(in + 4));
        __m128i r2 = _mm_loadu_si128((const __m128i*)(in + stride)), r3 = _mm_loadu_si128((const __m128i*)(in + stride + 4));
        __m128i q[4] = {_mm_unpacklo_epi64(r0, r2), _mm_unpackhi_epi64(r0, r2), _mm_unpacklo_epi64(r1, r3),
                        _mm_unpackhi_epi64(r1, r3)};
        for (u32 k = 0; k < 4; ++k) {
            __m128i* at = (__m128i*)words + k;
            __m128i v = q[k];
            if (!whole) v = _mm_or_si128(_mm_and_si128(_mm_load_si128(at), keep), _mm_sll_epi32(_mm_and_si128(v, mask), shift));
            _mm_store_si128(at, v);
        }
    }
}

// A 4-bit block is four columns of 32 x 4 pixels, 64 bytes each. Word w of a column holds in its
// even nibbles pixels p, p + 8, p + 16, p + 24 of row 0 or 1 and in its odd nibbles the same of the
// row two below, p rotated by 4 within its eight on one pair of rows (which pair depends on the
// column's parity), with w = 4 (p / 2) + p mod 2 + 2 for rows 1 and 3: the CT32 block's order.
void write_block4(u8* block, const u32* in, u32 stride) {
    const __m128i low = _mm_set1_epi32(0xF);
    for (u32 column = 0; column < 4; ++column, in += 4 * stride) {
        __m128i rows[4][2];  // pixels 0-15 and 16-31 of each row as bytes
        for (u32 r = 0; r < 4; ++r) {
            const __m128i* at = (const __m128i*)(in + r * stride);
            __m128i v[8];
            for (u32 k = 0; k < 8; ++k) v[k] = _mm_and_si128(_mm_loadu_si128(at + k), low);
            rows[r][0] = _mm_packus_epi16(_mm_packs_epi32(v[0], v[1]), _mm_packs_epi32(v[2], v[3]));
            rows[r][1] = _mm_packus_epi16(_mm_packs_epi32(v[4], v[5]), _mm_packs_epi32(v[6], v[7]));
        }
        u32 rotated = (column & 1) ? 0 : 2;  // the pair of rows whose pixels turn by 4
        for (u32 r = rotated; r < rotated + 2; ++r)
            for (__m128i& h : rows[r]) h = _mm_shuffle_epi32(h, 0xB1);
        __m128i words[2][2];  // [row pair][p 0-3, p 4-7]
        for (u32 pair = 0; pair < 2; ++pair) {
            __m128i a = _mm_or_si128(rows[pair][0], _mm_slli_epi16(rows[pair + 2][0], 4));
            __m128i b = _mm_or_si128(rows[pair][1], _mm_slli_epi16(rows[pair + 2][1], 4));
            __m128i t0 = _mm_unpacklo_epi8(a, _mm_srli_si128(a, 8)), t1 = _mm_unpacklo_epi8(b, _mm_srli_si128(b, 8));
            words[pair][0] = _mm_unpacklo_epi16(t0, t1);
            words[pair][1] = _mm_unpackhi_epi16(t0, t1);
        }
        __m128i* out = (__m128i*)(block + 64 * column);
        _mm_store_si128(out, _mm_unpacklo_epi64(words[0][0], words[1][0]));
        _mm_store_si128(out + 1, _mm_unpackhi_epi64(words[0][0], words[1][0]));
        _mm_store_si128(out + 2, _mm_unpacklo_epi64(words[0][1], words[1][1]));
        _mm_store_si128(out + 3, _mm_unpackhi_epi64(words[0][1], words[1][1]));
    }
}
#endif

void read_block(const CopySide& s, u32 x, u32 y, u32* out, u32 stride) {
    const u8* block = g_gs_local + block_byte(s, x, y);
    const u32* o = s.offset;
    switch (s.cls) {
    case CLASS32: {
        const u32* words = (const u32*)block;
#if KV_X86
        read_block32(s, words, out, stride);
        return;
#endif
        if (s.mask == 0xFFFFFFFFu)
            for (u32 u = 0; u < 64; ++u) out[o[u]] = words[u];
        else
            for (u32 u = 0; u < 64; ++u) out[o[u]] = (words[u] >> s.shift) & s.mask;
        return;
    }
    case CLASS16: {
        const u16* halves = (const u16*)block;
        for (u32 u = 0; u < 128; ++u) out[o[u]] = halves[u];
        return;
    }
    case CLASS8:
        for (u32 u = 0; u < 256; ++u) out[o[u]] = block[u];
        return;
    default:
        for (u32 k = 0; k < 256; ++k) {
            out[o[2 * k]] = block[k] & 0xF;
            out[o[2 * k + 1]] = block[k] >> 4;
        }
        return;
    }
}

void write_block(const CopySide& s, u32 x, u32 y, const u32* in, u32 stride) {
    u8* block = g_gs_local + block_byte(s, x, y);
    const u32* o = s.offset;
    switch (s.cls) {
    case CLASS32: {
        u32* words = (u32*)block;
#if KV_X86
        write_block32(s, words, in, stride);
        return;
#endif
        if (s.mask == 0xFFFFFFFFu) {
            for (u32 u = 0; u < 64; ++u) words[u] = in[o[u]];
        } else {
            u32 keep = ~(s.mask << s.shift);
            for (u32 u = 0; u < 64; ++u) words[u] = (words[u] & keep) | (in[o[u]] & s.mask) << s.shift;
        }
        return;
    }
    case CLASS16: {
        u16* halves = (u16*)block;
        for (u32 u = 0; u < 128; ++u) halves[u] = (u16)in[o[u]];
        return;
    }
    case CLASS8:
        for (u32 u = 0; u < 256; ++u) block[u] = (u8)in[o[u]];
        return;
    default:
#if KV_X86
        write_block4(block, in, stride);
        return;
#endif
        for (u32 k = 0; k < 256; ++k) block[k] = (u8)((in[o[2 * k]] & 0xF) | (in[o[2 * k + 1]] & 0xF) << 4);
        return;
    }
}

// The part of [from, from + length) made of whole units of `size`: [*a, *b), empty when a >= b.
void whole_units(u32 from, u32 length, u32 size, u32* a, u32* b) {
    *a = (from + size - 1) / size * size;
    *b = (from + length) / size * size;
}

// The source rectangle into the buffer: whole blocks by blocks, the rest pixel by pixel.
void read_rectangle(const CopySide& s, u32 sx, u32 sy, u32 w, u32 h, u32* out) {
    u32 bw = k_block_w[s.cls], bh = k_block_h[s.cls];
    u32 x0, x1, y0, y1;
    whole_units(sx, w, bw, &x0, &x1);
    whole_units(sy, h, bh, &y0, &y1);
    if (x0 >= x1 || y0 >= y1) x0 = x1 = y0 = y1 = sy + h;  // no whole block: every row by pixels
    for (u32 y = y0; y < y1; y += bh)
        for (u32 x = x0; x < x1; x += bw) read_block(s, x, y, out + (size_t)(y - sy) * w + (x - sx), w);
    for (u32 y = sy; y < sy + h; ++y) {
        u32* row = out + (size_t)(y - sy) * w;
        bool blocks = y >= y0 && y < y1;
        for (u32 x = sx; x < sx + w; ++x) {
            if (blocks && x == x0) x = x1;
            if (x >= sx + w) break;
            row[x - sx] = gs_pixel_read(s.bp, s.bw, s.psm, x, y);
        }
    }
}

// The buffer into the destination rectangle. A storage unit can stand for two pixels of the
// rectangle only when they lie in different rows of pages (the buffer's width wraps around the
// memory), so the rows are written in order one band of blocks at a time: within a band no two
// pixels share a unit, and across bands the later row wins as it would pixel by pixel.
void write_rectangle(const CopySide& s, u32 dx, u32 dy, u32 w, u32 h, const u32* in) {
    u32 bw = k_block_w[s.cls], bh = k_block_h[s.cls];
    u32 x0, x1, y0, y1;
    whole_units(dx, w, bw, &x0, &x1);
    whole_units(dy, h, bh, &y0, &y1);
    if (x0 >= x1 || y0 >= y1) x0 = x1 = y0 = y1 = dy + h;
    auto pixels = [&](u32 y, u32 from, u32 to) {
        const u32* row = in + (size_t)(y - dy) * w;
        for (u32 x = from; x < to; ++x) gs_pixel_write(s.bp, s.bw, s.psm, x, y, row[x - dx]);
    };
    for (u32 y = dy; y < y0 && y < dy + h; ++y) pixels(y, dx, dx + w);
    for (u32 band = y0; band < y1; band += bh) {
        for (u32 x = x0; x < x1; x += bw) write_block(s, x, band, in + (size_t)(band - dy) * w + (x - dx), w);
        for (u32 y = band; y < band + bh; ++y) {
            pixels(y, dx, x0);
            pixels(y, x1, dx + w);
        }
    }
    for (u32 y = y1 > dy ? y1 : dy; y < dy + h; ++y) pixels(y, dx, dx + w);
}

}  // namespace

void gs_local_copy() {
    LocalCopy c = local_copy_fields();
    if ((u64)c.w * c.h > 0x100000) return;
    if (!copy_buffer_for(c.w, c.h)) return;
    // The whole source is read before anything is written, so overlapping rectangles copy the
    // source as it was.
    CopySide source, destination;
    side_for(source, c.sbp, c.sbw, c.spsm, c.w);
    side_for(destination, c.dbp, c.dbw, c.dpsm, c.w);
    read_rectangle(source, c.ssax, c.ssay, c.w, c.h, g_copy_buffer);
    write_rectangle(destination, c.dsax, c.dsay, c.w, c.h, g_copy_buffer);
    touch_copy_destination(c);
}

void gs_local_copy_by_pixels() {
    LocalCopy c = local_copy_fields();
    if ((u64)c.w * c.h > 0x100000) return;
    if (!copy_buffer_for(c.w, c.h)) return;
    for (u32 y = 0; y < c.h; ++y)
        for (u32 x = 0; x < c.w; ++x)
            g_copy_buffer[y * c.w + x] = gs_pixel_read(c.sbp, c.sbw, c.spsm, c.ssax + x, c.ssay + y);
    for (u32 y = 0; y < c.h; ++y)
        for (u32 x = 0; x < c.w; ++x)
            gs_pixel_write(c.dbp, c.dbw, c.dpsm, c.dsax + x, c.dsay + y, g_copy_buffer[y * c.w + x]);
    touch_copy_destination(c);
}
