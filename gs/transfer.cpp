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

void gs_local_copy() {
    GsRegisterFile& r = g_gs_regs;
    u64 bb = r.bitbltbuf;
    u32 sbp = gs_field(bb, 0, 14), sbw = gs_field(bb, 16, 6), spsm = gs_field(bb, 24, 6);
    u32 dbp = gs_field(bb, 32, 14), dbw = gs_field(bb, 48, 6), dpsm = gs_field(bb, 56, 6);
    u32 ssax = gs_field(r.trxpos, 0, 11), ssay = gs_field(r.trxpos, 16, 11);
    u32 w = r.rrw, h = r.rrh;
    if ((u64)w * h > 0x100000) return;
    u32 n = w * h;
    if (n > g_copy_capacity) {
        u32* grown = (u32*)realloc(g_copy_buffer, (size_t)n * 4);
        if (!grown) {
            log_line("gs", "no memory for a local-to-local copy of %ux%u pixels", w, h);
            return;
        }
        g_copy_buffer = grown;
        g_copy_capacity = n;
    }
    // The whole source is read before anything is written, so overlapping rectangles copy the
    // source as it was.
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x) g_copy_buffer[y * w + x] = gs_pixel_read(sbp, sbw, spsm, ssax + x, ssay + y);
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x) gs_pixel_write(dbp, dbw, dpsm, r.dsax + x, r.dsay + y, g_copy_buffer[y * w + x]);
    u32 bits = gs_psm_bits(dpsm);
    u64 blocks = ((u64)bits * ((dbw ? dbw : 1) * 64) * (r.dsay + h) / 8 + 255) / 256;
    gs_page_touch(dbp, (u32)blocks);
}
