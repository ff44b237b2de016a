// Freed-block poisoning: released game-heap blocks are recorded with the vertical blank and the
// guest call chain that released them and, on request, filled with 0xA5, so that code still
// using them reads an unmistakable pattern and the fatal dump can say who released it.
#include "port/poison.h"

#include <cstdio>
#include <cstring>

#include "port/port_internal.h"
#include "port/training.h"
#include "runtime/functions.h"
#include "runtime/guest.h"
#include "runtime/log.h"

using guest::reg;

namespace {

constexpr u32 HISTORY = 65536;
constexpr u32 CHAIN = 6;
constexpr u8 POISON = 0xA5;
constexpr u32 FILL_LIMIT = 0x400000;  // a fill stops after 4 MiB
constexpr u32 STACK_WALK = 1024;
constexpr u32 LOWEST_CODE = 0x100008;

struct FreedBlockRecord {
    u32 start;
    u32 end;  // exclusive
    u32 vblank;
    u32 chain[CHAIN];  // return addresses, 0 ends the list
};

struct Poison {
    s32 on;  // -1 until read
    u32 count;  // records ever written
    u32 complaints;
    FreedBlockRecord history[HISTORY];
};
Poison g_poison = {-1, 0, 0, {}};

KV_INLINE bool heap_link_ok(u32 address) {
    return (address & 0x1FFFFFFu) == address && address <= GUEST_RAM_SIZE - heap_header_size;
}

// The header of the live, in-use heap block whose payload holds p: found the way the heap's
// own release finds it (down from p - 64 in 16-byte steps to the "MEM" magic) and then
// checked as the heap checks a block, so that nothing but the block's own payload is filled.
// 0 when the pointer is no such payload.
u32 heap_block_of(u32 p, u32* end) {
    if (p < heap_header_size) return 0;
    u32 h = p - heap_header_size;
    for (u32 walked = 0; !ram_is_heap_magic(h); walked += 16, h -= 16)
        if (h < 16 || walked >= FILL_LIMIT) return 0;
    if (h & 63) return 0;
    u32 size = ram32(h + 4);
    u16 flags = (u16)ram32(h + 8);
    u32 prev = ram32(h + 12), next = ram32(h + 16), data = ram32(h + 20);
    if (!(flags & 1) || data != h + heap_header_size || size < heap_header_size || (size & 63) || size > GUEST_RAM_SIZE - h)
        return 0;
    if (p > h + size || (p == h + size && size != heap_header_size)) return 0;
    if (!heap_link_ok(prev) || !heap_link_ok(next) || ram32(next + 12) != h || ram32(prev + 16) != h) return 0;
    *end = h + size;
    return h;
}

KV_INLINE bool is_call(u32 word) { return (word >> 26) == 3 || (word & 0xFC00003Fu) == 9; }

void record_chain(u32 sp, u32* chain) {
    u32 n = 0;
    u32 start = sp & 0x1FFFFFCu;
    for (u32 a = start; a < start + STACK_WALK && a <= GUEST_RAM_SIZE - 4 && n < CHAIN; a += 4) {
        u32 w = ram32(a);
        if (w < LOWEST_CODE || w > 0x1FFFFFF || (w & 3)) continue;
        if (is_call(ram32(w - 8))) chain[n++] = w;
    }
}

}  // namespace

void free_poison_hook(GuestContext* ctx) {
    if (g_poison.on < 0) {
        int v = 0;
        g_poison.on = port_env_int("KVORAN_POISON_FREE", &v) && v != 0 ? 1 : 0;
    }
    u32 p = reg(ctx, A1) & 0x1FFFFFFu;
    if (p == 0) return;
    battle_state_forget(p);
    if (g_poison.on != 1) return;

    u32 end = 0;
    u32 header = heap_block_of(p, &end);
    if (!header) {
        if (g_poison.complaints < 16) {
            ++g_poison.complaints;
            log_line("poison", "release of %08X: not the payload of an in-use heap block, not poisoned", p);
        }
        return;
    }
    FreedBlockRecord* r = &g_poison.history[g_poison.count % HISTORY];
    ++g_poison.count;
    *r = FreedBlockRecord{p, end, g_port_host.vblank(), {0}};
    record_chain(reg(ctx, SP), r->chain);
    u32 fill_end = end - p > FILL_LIMIT ? p + FILL_LIMIT : end;
    if (fill_end > p) memset(g_ram + p, POISON, fill_end - p);
}

void freed_block_report(const char* name, u32 value) {
    if (g_poison.on != 1) return;
    u32 v = value & 0x1FFFFFFu;
    u32 n = g_poison.count < HISTORY ? g_poison.count : HISTORY;
    for (u32 i = 1; i <= n; ++i) {
        const FreedBlockRecord& r = g_poison.history[(g_poison.count - i) % HISTORY];
        if (v < r.start || v >= r.end) continue;
        fprintf(stderr, "%s=%08X is in a block freed at vertical blank %u (%08X..%08X), by:\n", name, v, r.vblank, r.start,
                r.end);
        for (u32 k = 0; k < CHAIN && r.chain[k]; ++k)
            fprintf(stderr, "    %08X in %s\n", r.chain[k], guest_function_name(r.chain[k]));
        return;
    }
}

void poison_reset() {
    g_poison.on = -1;
    g_poison.count = 0;
    g_poison.complaints = 0;
}
