// Finding a draw's texture slot without decoding: a cache that holds while nothing at all was
// written to local memory, one that holds while the texture's own pages were not written, and a
// table by content hash for textures whose pages were rewritten with the same bytes.
#include "gs/frame.h"
#include "gs/local_memory.h"
#include "gs/texture.h"

TextureLookupStats g_texture_lookup_stats;

namespace {

struct FastEntry {
    u64 tex0, texa;
    u64 key[3];  // the slot's key when the entry was filled
    u32 generation;
    s32 slot;  // 0 empty
};
struct CounterEntry {
    u64 tex0, texa, counter_hash;
    u64 key[3];
    s32 slot;
};
FastEntry g_fast[1024];
CounterEntry g_counter[8192];
s32 g_content[16384];

KV_INLINE bool slot_matches(s32 id, const u64 key[3]) {
    const TextureSlot& s = g_texture_slots[id];
    return s.in_use && s.tex0 == key[0] && s.texa == key[1] && s.content_hash == key[2];
}

KV_INLINE void copy_key(u64 out[3], s32 id) {
    const TextureSlot& s = g_texture_slots[id];
    out[0] = s.tex0;
    out[1] = s.texa;
    out[2] = s.content_hash;
}

// Pages of a texture's memory, from page TBP0 / 32.
u32 texture_pages(u32 psm, u32 tbp0, u32 tbw, u32 w, u32 h) {
    u32 bw = tbw ? tbw : 1, extra = tbp0 % 32 == 0 ? 1 : 2;
    u32 half = tbw / 2 ? tbw / 2 : 1;
    u32 n;
    switch (psm) {
    case PSMCT16:
    case PSMCT16S:
    case PSMZ16:
    case PSMZ16S: n = ((h - 1) / 64) * bw + (w - 1) / 64 + extra; break;
    case PSMT8: return ((h - 1) / 64) * half + (w - 1) / 128 + extra;
    case PSMT4: return ((h - 1) / 128) * half + (w - 1) / 128 + extra;
    default: n = ((h - 1) / 32) * bw + (w - 1) / 64 + extra; break;
    }
    return n < GS_PAGES ? n : GS_PAGES;
}

}  // namespace

s32 gs_texture_lookup(u64 tex0, u64 texa, u32 width, u32 height) {
    TextureLookupStats& stats = g_texture_lookup_stats;
    u64 t0 = tex0 & 0x1FFFFFFFFFFFFFFFull;  // CLD does not change the texture
    u32 now = gs_frames_closed();

    FastEntry& f = g_fast[((t0 ^ texa * 7) * 0x9E3779B97F4A7C15ull) >> 54];
    if (f.slot && f.generation == g_gs_write_generation && f.tex0 == t0 && f.texa == texa && slot_matches(f.slot, f.key)) {
        g_texture_slots[f.slot].last_use = now;
        ++stats.fast_hits;
        return f.slot;
    }

    u32 tbp0 = (u32)t0 & 0x3FFF, tbw = (u32)(t0 >> 14) & 0x3F, psm = (u32)(t0 >> 20) & 0x3F;
    u32 cbp = (u32)(t0 >> 37) & 0x3FFF, cpsm = (u32)(t0 >> 51) & 0xF, csa = (u32)(t0 >> 56) & 0x1F;
    u32 first = tbp0 / 32, pages = texture_pages(psm, tbp0, tbw, width, height);
    bool clut = gs_psm_bits(psm) <= 8;
    u32 clut_first = cbp / 32, clut_pages = cbp % 32 == 0 ? 1 : 2;

    u64 counters = gs_counter_hash(first, first + pages) * 31;
    if (clut) counters += gs_counter_hash(clut_first, clut_first + clut_pages);
    CounterEntry& c = g_counter[((counters * 13) ^ t0 ^ texa * 7) & 0x1FFF];
    s32 id;
    if (c.slot && c.tex0 == t0 && c.texa == texa && c.counter_hash == counters && slot_matches(c.slot, c.key)) {
        id = c.slot;
        ++stats.counter_hits;
    } else {
        u64 content = gs_page_hash(first, pages) * 31;
        if (clut) content += gs_page_hash(clut_first, clut_pages);
        s32& at = g_content[(texa * 7 ^ t0 ^ content * 13) & 0x3FFF];
        const u64 key[3] = {t0, texa, content};
        if (at && slot_matches(at, key)) {
            id = at;
            ++stats.content_hits;
        } else {
            id = (s32)gs_texture_upload(key, tbp0, tbw, psm, width, height, cbp, cpsm, csa);
            if (id == 0) {
                ++stats.failures;
                return -1;
            }
            at = id;
            ++stats.uploads;
        }
        c.tex0 = t0;
        c.texa = texa;
        c.counter_hash = counters;
        copy_key(c.key, id);
        c.slot = id;
    }
    g_texture_slots[id].last_use = now;
    f.tex0 = t0;
    f.texa = texa;
    copy_key(f.key, id);
    f.generation = g_gs_write_generation;
    f.slot = id;
    return id;
}
