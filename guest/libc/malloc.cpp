// newlib's allocator over the memory the guest's heap break hands out: a boundary-tag heap of
// 16-byte aligned chunks with exact-size bins for small chunks, one bin per power of two above,
// coalescing on release, and a top chunk that grows (and shrinks back) through the heap break.
// Every public entry runs under the allocation lock, newlib's semaphore at 0x3D6F10, taken and
// released once (the work inside never takes it again, so the semaphore of count 1 suffices).
//
// A chunk at c (c = 8 mod 16) has its size at c+4 (a multiple of 16, at least 16) with bit 0
// set when the chunk before it is in use; the block handed out is c+8. A free chunk links to
// its bin neighbours at c+8 and c+12 and repeats its size in the first word of the next chunk,
// a word that belongs to the block while the chunk is in use. Whether a chunk is in use is the
// bit 0 of the next chunk. The top chunk is never in a bin and always has a header, so the
// allocator writes nothing at or above the break.
#include "guest/libc/libc_internal.h"

namespace guest {

namespace {

constexpr u32 MALLOC_MIN = 16;
constexpr u32 MALLOC_PREV_INUSE = 1;
constexpr u32 MALLOC_FENCE = 2;  // the in-use chunk that closes a region below a gap
constexpr u32 MALLOC_FLAGS = 15;
constexpr u32 MALLOC_SMALL_BINS = 64;  // exact sizes 16 to 1008
constexpr u32 MALLOC_BINS = MALLOC_SMALL_BINS + 22;
constexpr u32 MALLOC_PAGE = 4096;
constexpr u32 MALLOC_TRIM = 128 * 1024;
constexpr u32 MALLOC_LARGEST = 0x7FFFF000;  // above this no request can be met

namespace Chunk {
constexpr Field<u32, 0x0> prev_size;
constexpr Field<u32, 0x4> size;
constexpr Field<u32, 0x8> next;
constexpr Field<u32, 0xC> prev;
}  // namespace Chunk

struct MallocState {
    bool ready;
    u32 top;   // the top chunk, up to end
    u32 end;   // end of the usable heap (8 mod 16)
    u32 brk;   // the heap break after the allocator's last request
    u32 low;   // lowest address the allocator ever got
    u32 bins[MALLOC_BINS];
    u32 map[(MALLOC_BINS + 31) / 32];
    u32 bad_frees;
};
MallocState g_malloc;

KV_INLINE u32 malloc_request(u32 n) {
    u32 need = (n + 4 + 15) & ~15u;
    return need < MALLOC_MIN ? MALLOC_MIN : need;
}

KV_INLINE u32 malloc_bin(u32 size) {
    if (size < MALLOC_SMALL_BINS * 16) return size >> 4;
    return MALLOC_SMALL_BINS + (31 - __builtin_clz(size)) - 10;
}

KV_INLINE u32 malloc_size(GuestContext* ctx, u32 c) { return Chunk::size.get(ctx, c) & ~MALLOC_FLAGS; }

void malloc_link(GuestContext* ctx, u32 c, u32 size) {
    u32 b = malloc_bin(size);
    u32 first = g_malloc.bins[b];
    Chunk::next.set(ctx, c, first);
    Chunk::prev.set(ctx, c, 0);
    if (first) Chunk::prev.set(ctx, first, c);
    g_malloc.bins[b] = c;
    g_malloc.map[b >> 5] |= 1u << (b & 31);
}

void malloc_unlink(GuestContext* ctx, u32 c, u32 size) {
    u32 b = malloc_bin(size);
    u32 next = Chunk::next.get(ctx, c), prev = Chunk::prev.get(ctx, c);
    if (prev) Chunk::next.set(ctx, prev, next);
    else g_malloc.bins[b] = next;
    if (next) Chunk::prev.set(ctx, next, prev);
    if (!g_malloc.bins[b]) g_malloc.map[b >> 5] &= ~(1u << (b & 31));
}

// Marks the chunk free with the given size: its header, the next chunk's copy and bit, its bin.
void malloc_make_free(GuestContext* ctx, u32 c, u32 size, u32 prev_bit) {
    Chunk::size.set(ctx, c, size | prev_bit);
    u32 next = c + size;
    Chunk::prev_size.set(ctx, next, size);
    Chunk::size.set(ctx, next, Chunk::size.get(ctx, next) & ~MALLOC_PREV_INUSE);
    malloc_link(ctx, c, size);
}

void malloc_set_top(GuestContext* ctx, u32 c, u32 size, u32 prev_bit) {
    g_malloc.top = c;
    Chunk::size.set(ctx, c, size | prev_bit);
}

// Gives a chunk that is no longer used back: merged with free neighbours or the top chunk.
void malloc_release(GuestContext* ctx, u32 c, u32 size, u32 reent, u32 ra);

s32 malloc_sbrk(GuestContext* ctx, u32 reent, s32 increment, u32 ra) {
    return libc_sys_call(ctx, reent, func_0010FD60, ra, (u64)(s64)increment, 0, 0);
}

// Makes the top chunk hold at least `want` bytes; false when the heap break refuses.
bool malloc_grow(GuestContext* ctx, u32 reent, u32 want, u32 ra) {
    u32 have = g_malloc.ready ? g_malloc.end - g_malloc.top : 0;
    if (g_malloc.ready && have >= want) return true;
    // Ask for whole pages with room for a new region's alignment; then for just enough.
    u32 exact = want - (g_malloc.ready ? have : 0) + 32;
    u32 paged = (exact + MALLOC_PAGE - 1) & ~(MALLOC_PAGE - 1);
    if (exact > MALLOC_LARGEST || paged > MALLOC_LARGEST) return false;
    u32 amount = paged;
    s32 got = malloc_sbrk(ctx, reent, (s32)amount, ra);
    if (got == -1 && paged != exact) {
        amount = exact;
        got = malloc_sbrk(ctx, reent, (s32)amount, ra);
    }
    if (got == -1) return false;
    u32 start = (u32)got;
    if (g_malloc.ready && start < g_malloc.brk && start + amount > g_malloc.low) {
        // Someone moved the heap break back into the heap: the memory is not free to use.
        log_line("libc", "malloc: the heap break %08X lies inside the heap (%08X-%08X)", start, g_malloc.low,
                 g_malloc.brk);
        return false;
    }
    if (g_malloc.ready && start == g_malloc.brk) {
        g_malloc.brk += amount;
        u32 end = ((g_malloc.brk - 8) & ~15u) + 8;
        u32 top_size = end - g_malloc.top;
        g_malloc.end = end;
        malloc_set_top(ctx, g_malloc.top, top_size, Chunk::size.get(ctx, g_malloc.top) & MALLOC_PREV_INUSE);
        return top_size >= want;
    }
    // A new region (the first, or one above memory someone else took from the heap break).
    u32 c = ((start + 8 + 15) & ~15u) - 8;
    u32 end = ((start + amount - 8) & ~15u) + 8;
    if (g_malloc.ready) {
        // Close the old top below the gap with an in-use fence chunk, the rest freed.
        u32 old = g_malloc.top, old_size = g_malloc.end - old;
        u32 old_bit = Chunk::size.get(ctx, old) & MALLOC_PREV_INUSE;
        if (old_size >= 2 * MALLOC_MIN) {
            u32 fence = old + old_size - MALLOC_MIN;
            Chunk::size.set(ctx, fence, MALLOC_MIN | MALLOC_FENCE);
            malloc_make_free(ctx, old, old_size - MALLOC_MIN, old_bit);
        } else {
            Chunk::size.set(ctx, old, old_size | MALLOC_FENCE | old_bit);
        }
    }
    if (!g_malloc.ready || start < g_malloc.low) g_malloc.low = start;
    g_malloc.ready = true;
    g_malloc.brk = start + amount;
    g_malloc.end = end;
    malloc_set_top(ctx, c, end - c, MALLOC_PREV_INUSE);
    // The request counted on the old top's bytes: extend the new region by the rest.
    return end - c >= want || malloc_grow(ctx, reent, want, ra);
}

// Gives whole pages of a large top chunk back to the heap break, when nobody took the break
// past the heap since.
void malloc_trim(GuestContext* ctx, u32 reent, u32 ra) {
    u32 top_size = g_malloc.end - g_malloc.top;
    if (top_size <= MALLOC_TRIM) return;
    u32 release = (top_size - MALLOC_PAGE) & ~(MALLOC_PAGE - 1);
    if ((u32)malloc_sbrk(ctx, reent, 0, ra) != g_malloc.brk) return;
    if (malloc_sbrk(ctx, reent, -(s32)release, ra) == -1) return;
    g_malloc.brk -= release;
    g_malloc.end -= release;
    malloc_set_top(ctx, g_malloc.top, top_size - release, Chunk::size.get(ctx, g_malloc.top) & MALLOC_PREV_INUSE);
}

void malloc_release(GuestContext* ctx, u32 c, u32 size, u32 reent, u32 ra) {
    u32 prev_bit = Chunk::size.get(ctx, c) & MALLOC_PREV_INUSE;
    if (!prev_bit) {
        u32 prev_size = Chunk::prev_size.get(ctx, c);
        c -= prev_size;
        size += prev_size;
        malloc_unlink(ctx, c, prev_size);
        prev_bit = Chunk::size.get(ctx, c) & MALLOC_PREV_INUSE;
    }
    u32 next = c + size;
    if (next == g_malloc.top) {
        malloc_set_top(ctx, c, size + (g_malloc.end - g_malloc.top), prev_bit);
        malloc_trim(ctx, reent, ra);
        return;
    }
    u32 next_word = Chunk::size.get(ctx, next);
    if (!(next_word & MALLOC_FENCE)) {
        u32 next_size = next_word & ~MALLOC_FLAGS;
        bool next_used = (Chunk::size.get(ctx, next + next_size) & MALLOC_PREV_INUSE) != 0;
        if (!next_used) {
            malloc_unlink(ctx, next, next_size);
            size += next_size;
        }
    }
    malloc_make_free(ctx, c, size, prev_bit);
}

// Uses the first `need` bytes of chunk c (already out of its bin) and frees the rest when it
// can stand as a chunk of its own.
void malloc_split(GuestContext* ctx, u32 c, u32 size, u32 need) {
    u32 prev_bit = Chunk::size.get(ctx, c) & MALLOC_PREV_INUSE;
    if (size - need >= MALLOC_MIN) {
        Chunk::size.set(ctx, c, need | prev_bit);
        malloc_make_free(ctx, c + need, size - need, MALLOC_PREV_INUSE);
    } else {
        u32 next = c + size;
        Chunk::size.set(ctx, next, Chunk::size.get(ctx, next) | MALLOC_PREV_INUSE);
    }
}

// The free chunk that serves `need`: the exact small bin, the best fit of its large bin, or
// the first chunk of the next bin that holds any. Out of its bin on return; 0 when none.
u32 malloc_take(GuestContext* ctx, u32 need, u32* size_out) {
    u32 b = malloc_bin(need);
    if (b < MALLOC_SMALL_BINS) {
        if (u32 c = g_malloc.bins[b]) {
            malloc_unlink(ctx, c, need);
            *size_out = need;
            return c;
        }
    } else {
        u32 best = 0, best_size = 0;
        for (u32 c = g_malloc.bins[b]; c; c = Chunk::next.get(ctx, c)) {
            poll(ctx);
            u32 s = malloc_size(ctx, c);
            if (s >= need && (!best || s < best_size)) {
                best = c;
                best_size = s;
                if (s == need) break;
            }
        }
        if (best) {
            malloc_unlink(ctx, best, best_size);
            *size_out = best_size;
            return best;
        }
    }
    for (u32 i = b + 1; i < MALLOC_BINS;) {  // no poll: the host's map of bins
        u32 word = g_malloc.map[i >> 5] >> (i & 31);
        if (!word) {
            i = (i | 31) + 1;
            continue;
        }
        i += __builtin_ctz(word);
        u32 c = g_malloc.bins[i];
        u32 s = malloc_size(ctx, c);
        malloc_unlink(ctx, c, s);
        *size_out = s;
        return c;
    }
    return 0;
}

// The chunk of a block the guest hands back, when it is one this allocator handed out and is
// still in use; 0 (after a log line) otherwise.
u32 malloc_chunk_of(GuestContext* ctx, u32 block, const char* who) {
    u32 c = block - 8;
    bool ok = g_malloc.ready && (block & 15) == 0 && c >= g_malloc.low && c < g_malloc.top;
    if (ok) {
        u32 word = Chunk::size.get(ctx, c);
        u32 size = word & ~MALLOC_FLAGS;
        ok = !(word & MALLOC_FENCE) && size >= MALLOC_MIN && size <= g_malloc.top - c &&
             (Chunk::size.get(ctx, c + size) & MALLOC_PREV_INUSE);
    }
    if (ok) return c;
    if (g_malloc.bad_frees++ < 8)
        log_line("libc", "%s(%08X): not a block of the heap in use; ignored", who, block);
    return 0;
}

}  // namespace

void libc_malloc_reset() { g_malloc = MallocState{}; }

u32 libc_malloc_locked(GuestContext* ctx, u32 reent, u32 n, u32 ra) {
    if (n > MALLOC_LARGEST) return 0;
    u32 need = malloc_request(n);
    u32 size;
    if (u32 c = g_malloc.ready ? malloc_take(ctx, need, &size) : 0) {
        malloc_split(ctx, c, size, need);
        return c + 8;
    }
    // From the top chunk, which always keeps room for its own header.
    if (!malloc_grow(ctx, reent, need + MALLOC_MIN, ra)) return 0;
    u32 c = g_malloc.top;
    u32 top_size = g_malloc.end - c;
    u32 prev_bit = Chunk::size.get(ctx, c) & MALLOC_PREV_INUSE;
    Chunk::size.set(ctx, c, need | prev_bit);
    malloc_set_top(ctx, c + need, top_size - need, MALLOC_PREV_INUSE);
    return c + 8;
}

void libc_free_locked(GuestContext* ctx, u32 reent, u32 block, u32 ra) {
    if (!block) return;
    u32 c = malloc_chunk_of(ctx, block, "free");
    if (c) malloc_release(ctx, c, malloc_size(ctx, c), reent, ra);
}

u32 libc_realloc_locked(GuestContext* ctx, u32 reent, u32 block, u32 n, u32 ra) {
    if (!block) return libc_malloc_locked(ctx, reent, n, ra);
    u32 c = malloc_chunk_of(ctx, block, "realloc");
    if (!c || n > MALLOC_LARGEST) return 0;
    u32 need = malloc_request(n);
    u32 size = malloc_size(ctx, c);
    u32 prev_bit = Chunk::size.get(ctx, c) & MALLOC_PREV_INUSE;
    if (size >= need) {
        if (size - need >= MALLOC_MIN) {
            Chunk::size.set(ctx, c, need | prev_bit);
            u32 rest = c + need;
            Chunk::size.set(ctx, rest, (size - need) | MALLOC_PREV_INUSE);
            malloc_release(ctx, rest, size - need, reent, ra);
        }
        return block;
    }
    u32 next = c + size;
    if (next == g_malloc.top && malloc_grow(ctx, reent, need - size + MALLOC_MIN, ra) && next == g_malloc.top) {
        u32 top_size = g_malloc.end - next;
        Chunk::size.set(ctx, c, need | prev_bit);
        malloc_set_top(ctx, c + need, top_size - (need - size), MALLOC_PREV_INUSE);
        return block;
    }
    if (next != g_malloc.top) {
        u32 next_word = Chunk::size.get(ctx, next);
        u32 next_size = next_word & ~MALLOC_FLAGS;
        if (!(next_word & MALLOC_FENCE) && size + next_size >= need &&
            !(Chunk::size.get(ctx, next + next_size) & MALLOC_PREV_INUSE)) {
            malloc_unlink(ctx, next, next_size);
            Chunk::size.set(ctx, c, (size + next_size) | prev_bit);
            malloc_split(ctx, c, size + next_size, need);
            return block;
        }
    }
    u32 moved = libc_malloc_locked(ctx, reent, n, ra);
    if (!moved) return 0;
    u32 keep = size - 4;
    libc_move(ctx, moved, block, keep < n ? keep : n);
    libc_free_locked(ctx, reent, block, ra);
    return moved;
}

GUEST_DECLARE(func_0010F6A0);  // WaitSema
GUEST_DECLARE(func_0010F680);  // SignalSema

// newlib's allocation lock: waits on the semaphore whose id is at 0x3D6F10.
GUEST_LISTED_EU(0x00127490, 0x28, func_00127490) {
    call(ctx, func_0010F6A0, self, ld<u32>(ctx, LIBC_MALLOC_SEMA));
}

// Signals that semaphore.
GUEST_UNLISTED(__malloc_unlock) { call(ctx, func_0010F680, self, ld<u32>(ctx, LIBC_MALLOC_SEMA)); }

GUEST_UNLISTED(malloc) {
    u32 n = arg<0>(ctx), reent = libc_reent(ctx);
    call(ctx, func_00127490, self, reent);
    u32 block = libc_malloc_locked(ctx, reent, n, self);
    call(ctx, __malloc_unlock, self, reent);
    ret(ctx, block);
}

GUEST_UNLISTED(free) {
    u32 block = arg<0>(ctx), reent = libc_reent(ctx);
    if (!block) return;
    call(ctx, func_00127490, self, reent);
    libc_free_locked(ctx, reent, block, self);
    call(ctx, __malloc_unlock, self, reent);
}

// realloc(block, n): 0 allocates; a failure returns 0 and leaves the block as it was.
GUEST_UNLISTED(realloc) {
    u32 block = arg<0>(ctx), n = arg<1>(ctx), reent = libc_reent(ctx);
    call(ctx, func_00127490, self, reent);
    u32 result = libc_realloc_locked(ctx, reent, block, n, self);
    call(ctx, __malloc_unlock, self, reent);
    ret(ctx, result);
}

// calloc(count, size): zeroed; 0 when the product does not fit in 32 bits.
GUEST_UNLISTED(calloc) {
    u32 count = arg<0>(ctx), size = arg<1>(ctx), reent = libc_reent(ctx);
    u64 total = (u64)count * size;
    if (total > 0xFFFFFFFFull) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_00127490, self, reent);
    u32 block = libc_malloc_locked(ctx, reent, (u32)total, self);
    call(ctx, __malloc_unlock, self, reent);
    if (block) {
        if (u8* p = libc_span(block, (u32)total)) __builtin_memset(p, 0, (u32)total);
        else for (u32 i = 0; i < (u32)total; ++i) {
            poll(ctx);
            st<u8>(ctx, block + i, 0);
        }
    }
    ret(ctx, block);
}

}  // namespace guest
