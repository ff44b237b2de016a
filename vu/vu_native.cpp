// Native VU1 programs: the built-in table, the three caches in front of the walk and hash, and
// the hop loop that follows a microprogram from one native function to the next.
#include <stdlib.h>
#include "platform/platform.h"

#include "gs/run_stats.h"
#include "runtime/host.h"
#include "runtime/log.h"
#include "vu/vu_internal.h"

// Finds the built-in native function for the pair VU1 is about to run and chains such functions
// until the microprogram ends or must be interpreted. A lookup tries the per-pair cache, then a
// table keyed by a digest of the whole micro memory, and only then walks and hashes the program
// and searches the built-in table. Code that changes micro memory has to bump the generation, or
// the per-pair cache keeps returning functions for the old contents.
const Vu1BuiltinTable* g_vu1_builtin = &g_vu1_builtin_table;

namespace {

// Owned by the bucket lists until vu1_native_reset. Programs without a native function get an
// entry too, so the table search is not repeated for them.
struct Vu1ProgramEntry {
    u64 hash;
    u32 start;  // pc & 0x3FF8 of the first start met
    u32 state;  // 1 native function known, 2 none
    int (*fn)(Vu*);
    Vu1ProgramEntry* next;
};

struct PairCacheEntry {
    u32 generation;
    Vu1ProgramEntry* entry;
};

struct PcSlot {
    u64 key;
    Vu1ProgramEntry* entry;
};

s32 s_enabled = -1;
s32 s_miss = -1;
// Starts at 1 so that the zeroed pair cache and digest generation do not match before they are
// filled.
u32 s_generation = 1;
u64 s_digest;
u32 s_digest_generation;
PairCacheEntry s_pair_cache[2048];
PcSlot s_pc_table[16384];
u32 s_pc_filled;
Vu1ProgramEntry* s_buckets[4096];
u32 s_miss_none[2048];
u32 s_miss_left[2048];
u8 s_reach[2048];

// Reads all 16384 bytes as 512 blocks of four 8-byte lanes. The result only keys the slot table;
// the built-in table is keyed by vu1_program_hash.
u64 micro_digest() {
    u64 acc[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
    for (u32 block = 0; block < 512; ++block) {
        for (u32 k = 0; k < 4; ++k) {
            u64 lane;
            memcpy(&lane, vu1_micro + block * 32 + k * 8, 8);
            u64 x = (lane ^ acc[k]) * 0xFF51AFD7ED558CCDull;
            acc[k] = x ^ (x >> 32);
        }
    }
    u64 s = g_vu1_hash_seed;
    for (u32 k = 0; k < 4; ++k) {
        s ^= acc[k];
        s *= 0xC4CEB9FE1A85EC53ull;
        s ^= s >> 29;
    }
    return s;
}

KV_INLINE int (*entry_fn(const Vu1ProgramEntry* e))(Vu*) { return e && e->state == 1 ? e->fn : nullptr; }

}  // namespace

int vujit_miss_enabled() {
    if (s_miss < 0) s_miss = getenv("KVORAN_VUJIT_MISS") != nullptr;
    return s_miss;
}

// Binary search, so the records must be sorted by ascending unsigned hash. With 5 records it
// probes index 2 first, then 0 or 3.
int (*vu1_builtin_lookup(u64 hash))(Vu*) {
    const Vu1BuiltinTable* t = g_vu1_builtin;
    if (!t || t->count <= 0 || !t->records) return nullptr;
    s32 lo = 0, hi = t->count - 1;
    while (lo <= hi) {
        s32 mid = (lo + hi) / 2;
        u64 h = t->records[mid].hash;
        if (h == hash) return t->records[mid].fn;
        if (h < hash) lo = mid + 1;
        else hi = mid - 1;
    }
    return nullptr;
}

int vujit_enabled() {
    const char* env = getenv("KVORAN_VUJIT");
    if (env && atoi(env) == 0) return 0;
    const Vu1BuiltinTable* t = g_vu1_builtin;
    if (!t || t->count <= 0) return 0;
    // Must happen before the first program hash: hashes made with another seed would not match the
    // table's records.
    g_vu1_hash_seed = t->seed;
    log_line("vujit", "%d VU1 programs built in", (int)t->count);
    return 1;
}

int vujit_enabled_cached() {
    if (s_enabled < 0) s_enabled = vujit_enabled();
    return s_enabled;
}

void vu1_generation_bump() { ++s_generation; }

int (*vu1_native_lookup(Vu* v))(Vu*) {
    u32 pc = v->pc;
    u32 p = (pc >> 3) & 0x7FF;
    u32 g = s_generation;
    PairCacheEntry& cached = s_pair_cache[p];
    if (KV_LIKELY(cached.generation == g)) return entry_fn(cached.entry);

    const bool timing = perf_timing == 1;
    u64 t0 = timing ? platform::read_tsc() : 0;
    if (s_digest_generation != g) {
        s_digest = micro_digest();
        s_digest_generation = g;
    }
    u64 key = (s_digest ^ p) * 0x9E3779B97F4A7C15ull;
    // The top 14 bits of the key pick one of the 16384 slots; a null entry ends the probe.
    u32 slot = (u32)(key >> 50);
    while (s_pc_table[slot].entry) {
        if (s_pc_table[slot].key == key) {
            if (timing) {
                ++g_run_stats.lookups;
                g_run_stats.lookup_ns += (u64)((double)(platform::read_tsc() - t0) * g_tsc_scale);
            }
            cached = {g, s_pc_table[slot].entry};
            return entry_fn(cached.entry);
        }
        slot = (slot + 1) & 16383;
    }

    vu1_reach(vu1_micro, p, s_reach);
    u64 h = vu1_program_hash(vu1_micro, p, s_reach);
    if (timing) {
        ++g_run_stats.lookups;
        g_run_stats.lookup_ns += (u64)((double)(platform::read_tsc() - t0) * g_tsc_scale);
    }
    Vu1ProgramEntry* e = s_buckets[h & 0xFFF];
    while (e && e->hash != h) e = e->next;
    if (!e) {
        e = (Vu1ProgramEntry*)calloc(1, sizeof *e);
        if (!e) return nullptr;  // no memory: interpret
        e->hash = h;
        e->start = pc & 0x3FF8;
        e->next = s_buckets[h & 0xFFF];
        s_buckets[h & 0xFFF] = e;
        e->fn = vu1_builtin_lookup(h);
        e->state = e->fn ? 1 : 2;
        if (e->fn) ++g_run_stats.jit_cached;
    }
    // Filling stops at 12288 of the 16384 slots, so a free one remains to end each probe. Programs
    // beyond that are walked and hashed again after a bump.
    if (s_pc_filled < 0x3000) {
        s_pc_table[slot] = {key, e};
        ++s_pc_filled;
    }
    cached = {g, e};
    return entry_fn(e);
}

// Returns 1 when the program ended natively, and 0 when the caller must interpret from v->pc,
// which may by then lie past the start. A native function returns 0 for the end, 2 to hand over to
// the interpreter, and another value to continue at the new pc.
int vu1_run_native(Vu* v) {
    if (!vujit_enabled_cached()) return 0;
    if (v->unit != 1) return 0;
    int miss = vujit_miss_enabled();
    for (long hop = 0; hop < 0x400000; ++hop) {
        u32 start = v->pc & 0x3FFF;
        int (*f)(Vu*) = vu1_native_lookup(v);
        if (!f) {
            if (miss) {
                u32 p = start >> 3;
                if (s_miss_none[p]++ <= 2) {
                    const PairCacheEntry& c = s_pair_cache[p];
                    int state = c.generation == s_generation && c.entry ? (int)c.entry->state : -1;
                    log_line("vujit", "no native code at %03X (hop %ld, state %d)", start, hop, state);
                }
            }
            return 0;
        }
        int r = f(v);
        if (r == 0) return 1;
        if (r == 2) return 0;
        ++g_run_stats.hops;
        if (miss && s_miss_left[(v->pc >> 3) & 0x7FF]++ <= 2)
            log_line("vujit", "program at %03X left at %03X", start, v->pc & 0x3FFF);
    }
    return 0;
}

void vu1_native_reset() {
    s_enabled = -1;
    s_miss = -1;
    // The pair cache still points to the entries freed below; only the generation mismatch keeps
    // them from being used. The slot table has no generation, so it is cleared.
    ++s_generation;
    s_digest_generation = 0;
    memset(s_pc_table, 0, sizeof s_pc_table);
    s_pc_filled = 0;
    for (Vu1ProgramEntry*& bucket : s_buckets) {
        while (bucket) {
            Vu1ProgramEntry* next = bucket->next;
            free(bucket);
            bucket = next;
        }
    }
    memset(s_miss_none, 0, sizeof s_miss_none);
    memset(s_miss_left, 0, sizeof s_miss_left);
}
