// The GS local-memory allocator: one free list of blocks in ascending start order, each with the
// bits of its words already taken, so that formats using only some bits of a word share memory.
// Sizes and addresses are in 32-bit words.
#include "guest/engine/engine.h"
#include "guest/render_state/render_state.h"

namespace guest {

GUEST_DECLARE_EU(func_002AFFB0);
GUEST_DECLARE_EU(func_002B0340);
GUEST_DECLARE_EU(func_002B02E0);
GUEST_DECLARE_EU(func_002B0090);
GUEST_DECLARE_EU(func_002B03E0);
GUEST_DECLARE2(func_002B04B0, 0x002B04B0, 0x002B3400);
GUEST_DECLARE_EU(func_002B0080);

namespace {
// Words skipped at the block's start to reach the alignment.
KV_INLINE s32 gs_memory_gap(s32 start, u32 alignment) {
    u32 unit = 1u << alignment;
    u32 off = (u32)start & (unit - 1);
    return off == 0 ? 0 : (s32)(unit - off);
}
// Words a request spans: packed words times 32 / the format's bit count (EE division).
KV_INLINE s32 gs_memory_needed(s32 size, u32 mask) { return size * div32(32, __builtin_popcount(mask)); }

KV_INLINE void gs_memory_lock(GuestContext* ctx, u32 self) { call(ctx, func_002A8700, self, engine_lock_count); }
KV_INLINE void gs_memory_unlock(GuestContext* ctx, u32 self) { call(ctx, func_002A86B0, self, engine_lock_count); }

// Deleting a block deletes its successors: the next pointer is always cleared first.
KV_INLINE void gs_memory_delete(GuestContext* ctx, u32 block, u32 self) {
    GsMemoryBlock::next.set(ctx, block, 0);
    vcall(ctx, block, GsMemoryBlock::table.offset, 0x08, self, 1u);
}

u32 gs_memory_new_block(GuestContext* ctx, s32 size, s32 start, u32 mask, u32 self) {
    u32 block = rs_alloc_checked(ctx, func_00100670, GsMemoryBlock::size_of, self, "func_002B0090");
    return call(ctx, func_002B04B0, self, block, size, start, mask);
}
}  // namespace

// Used-bit mask of a pixel format; the entries inside run the tail of its comparison chain.
GUEST_FUNCTION_EU(0x002AFFB0, 0xD0, func_002AFFB0) {
    u32 psm = arg<0>(ctx), incoming = reg(ctx, V0);
    bool ct = psm == 0x02 || psm == 0x00;  // the tail of the chain: PSMCT16, PSMCT32
    bool all = false;
    if (entry == self + 0x50) all = psm == 0x30 || psm == 0x14 || psm == 0x13 || psm == 0x0A || ct;
    else if (entry == self + 0x68) all = psm == incoming || psm == 0x0A || ct;
    else if (entry == self + 0x6C) all = psm == 0x0A || ct;
    else if (entry == self + 0x70) all = psm == incoming || ct;
    else if (entry == self + 0x74 || entry == self + 0x78) all = ct;
    else if (entry == self + 0x7C) all = psm == incoming || psm == 0x00;
    else if (entry == self + 0x84) all = psm == 0x00;
    else if (entry == self + 0x88) all = false;
    else if (entry == self + 0x94) all = true;
    else {
        u32 mask = 0;
        switch (psm) {
        case 0x00: case 0x02: case 0x0A: case 0x13: case 0x14: case 0x30: case 0x32: case 0x3A: mask = 0xFFFFFFFF; break;
        case 0x01: case 0x31: mask = 0x00FFFFFF; break;  // 24-bit: the low three bytes
        case 0x1B: mask = 0xFF000000; break;             // PSMT8H: the top byte
        case 0x24: mask = 0x0F000000; break;             // PSMT4HL
        case 0x2C: mask = 0xF0000000; break;             // PSMT4HH
        }
        return ret(ctx, mask);
    }
    ret(ctx, all ? 0xFFFFFFFFu : 0u);
}
GUEST_ENTRY_EU(0x002B0000, func_002AFFB0);
GUEST_ENTRY_EU(0x002B0018, func_002AFFB0);
GUEST_ENTRY_EU(0x002B001C, func_002AFFB0);
GUEST_ENTRY_EU(0x002B0020, func_002AFFB0);
GUEST_ENTRY_EU(0x002B0024, func_002AFFB0);
GUEST_ENTRY_EU(0x002B0028, func_002AFFB0);
GUEST_ENTRY_EU(0x002B002C, func_002AFFB0);
GUEST_ENTRY_EU(0x002B0034, func_002AFFB0);
GUEST_ENTRY_EU(0x002B0038, func_002AFFB0);
GUEST_ENTRY_EU(0x002B0044, func_002AFFB0);

// Block constructor: EngineBase, then the block table, no successor, size, start and mask.
GUEST_FUNCTION_EU(0x002B04B0, 0x70, func_002B04B0) {
    u32 block = arg<0>(ctx), size = arg<1>(ctx), start = arg<2>(ctx), mask = arg<3>(ctx);
    call(ctx, func_002AC240, self, block);
    GsMemoryBlock::table.set(ctx, block, rs_gs_block_table);
    GsMemoryBlock::next.set(ctx, block, 0);
    GsMemoryBlock::size.set(ctx, block, (s32)size);
    GsMemoryBlock::start.set(ctx, block, (s32)start);
    GsMemoryBlock::mask.set(ctx, block, mask);
    ret(ctx, block);
}
// The Japanese release's block constructor: its base constructor is empty, its table is its own.
GUEST_FUNCTION_JP(0x002B3400, 0x70, func_002B04B0) {
    u32 block = arg<0>(ctx);
    GsMemoryBlock::size.set(ctx, block, arg<1, s32>(ctx));
    GsMemoryBlock::start.set(ctx, block, arg<2, s32>(ctx));
    GsMemoryBlock::table.set(ctx, block, 0x004CFB48);
    GsMemoryBlock::mask.set(ctx, block, arg<3>(ctx));
    GsMemoryBlock::next.set(ctx, block, 0);
    ret(ctx, block);
}

// The manager's destructor deletes the whole free list through the chain deletion.
GUEST_FUNCTION_EU(0x002B0790, 0x70, func_002B0790) {
    u32 manager = arg<0>(ctx), flags = arg<1>(ctx);
    if (manager != 0) {
        GsMemoryBlock::table.set(ctx, manager, rs_gs_manager_table);
        GsMemoryBlock::table.set(ctx, manager, rs_gs_block_table);
        call(ctx, func_002AB970, self, manager, 0u);
        rs_free_by_flags(ctx, manager, flags, self);
    }
    ret(ctx, manager);
}

GUEST_FUNCTION_EU(0x002B0340, 0xA0, func_002B0340) {
    u32 block = arg<0>(ctx), alignment = arg<2>(ctx), mask = arg<3>(ctx);
    s32 gap = gs_memory_gap(GsMemoryBlock::start.get(ctx, block), alignment);
    s32 needed = gs_memory_needed(arg<1, s32>(ctx), mask);
    ret(ctx, GsMemoryBlock::size.get(ctx, block) - gap >= needed && (GsMemoryBlock::mask.get(ctx, block) & mask) == 0 ? 1 : 0);
}

// Score: more taken bits first, then the smaller block. +0x40 is the last step alone.
GUEST_FUNCTION_EU(0x002B02E0, 0x60, func_002B02E0) {
    s32 bits, share;
    if (entry == self + 0x40) {
        bits = (s32)reg(ctx, V1);
        share = arg<1, s32>(ctx);
    } else {
        u32 block = arg<0>(ctx);
        bits = __builtin_popcount(GsMemoryBlock::mask.get(ctx, block));
        share = div32(0x100000, GsMemoryBlock::size.get(ctx, block));
    }
    ret(ctx, (u32)(((s32)((u32)bits << 20) >> 5) + share));
}
GUEST_ENTRY_EU(0x002B0320, func_002B02E0);

// Carve the allocation record out of a block: a remaining-bits block beside it when the words
// still have free bits, and the rest of the block behind the allocation when it was aligned.
GUEST_FUNCTION_EU(0x002B0090, 0x250, func_002B0090) {
    u32 block = arg<0>(ctx), alignment = arg<2>(ctx), want = arg<3>(ctx);
    s32 from = GsMemoryBlock::start.get(ctx, block), words = GsMemoryBlock::size.get(ctx, block);
    u32 taken = GsMemoryBlock::mask.get(ctx, block);
    s32 gap = gs_memory_gap(from, alignment);
    s32 needed = gs_memory_needed(arg<1, s32>(ctx), want);
    u32 record = gs_memory_new_block(ctx, needed, from + gap, want, self);
    u32 combined = taken | want;
    if (__builtin_popcount(combined) < 32) GsMemoryBlock::next.set(ctx, record, gs_memory_new_block(ctx, needed, from + gap, combined, self));
    if (gap == 0) {
        GsMemoryBlock::start.set(ctx, block, from + needed);
        GsMemoryBlock::size.set(ctx, block, words - needed);
    } else {
        if (gap + needed < words) {
            u32 rest = gs_memory_new_block(ctx, words - gap - needed, from + gap + needed, taken, self);
            call(ctx, func_002AB740, self, block, rest);
        }
        GsMemoryBlock::size.set(ctx, block, gap);
    }
    ret(ctx, record);
}

// Allocate: the best-scoring block that fits (the first of equal scores), carved under the lock.
GUEST_FUNCTION_EU(0x002B0600, 0x190, func_002B0600) {
    u32 manager = arg<0>(ctx), words = arg<1>(ctx), alignment = arg<2>(ctx), psm = arg<3>(ctx);
    gs_memory_lock(ctx, self);
    u32 want = call(ctx, func_002AFFB0, self, psm);
    u32 best = 0;
    s32 best_score = 0;
    for (u32 b = GsMemoryBlock::next.get(ctx, manager); b != 0; b = GsMemoryBlock::next.get(ctx, b)) {
        poll(ctx);
        if (call(ctx, func_002B0340, self, b, words, alignment, want) == 0) continue;
        s32 score = (s32)call(ctx, func_002B02E0, self, b);
        if (best == 0 || score > best_score) {
            best = b;
            best_score = score;
        }
    }
    if (best == 0) {
        gs_memory_unlock(ctx, self);
        return ret(ctx, 0);
    }
    u32 record = call(ctx, func_002B0090, self, best, words, alignment, want);
    if (GsMemoryBlock::size.get(ctx, best) == 0) {
        call(ctx, func_002AB890, self, manager, best);
        gs_memory_delete(ctx, best, self);
    }
    u32 rest_bits = GsMemoryBlock::next.get(ctx, record);
    if (rest_bits != 0) {
        // Linked in ascending start order, behind the last listed block that starts at or before it.
        GsMemoryBlock::next.set(ctx, record, 0);
        s32 at = GsMemoryBlock::start.get(ctx, rest_bits);
        u32 behind = manager;
        for (u32 b = GsMemoryBlock::next.get(ctx, manager); b != 0 && GsMemoryBlock::start.get(ctx, b) <= at; b = GsMemoryBlock::next.get(ctx, b)) {
            poll(ctx);
            behind = b;
        }
        call(ctx, func_002AB740, self, behind, rest_bits);
    }
    gs_memory_unlock(ctx, self);
    ret(ctx, record);
}

// Release: the record's words become free again for exactly the bits it took, merged with a
// listed block of the same range and into an adjacent predecessor of the same mask.
GUEST_FUNCTION_EU(0x002B0560, 0xA0, func_002B0560) {
    u32 manager = arg<0>(ctx), record = arg<1>(ctx);
    if (record == 0 || GsMemoryBlock::table.get(ctx, record) != rs_gs_block_table) {
        log_line("gs", "func_002B0560: %08X is not a GS memory record; not released", record);
        return;
    }
    gs_memory_lock(ctx, self);
    for (u32 b = GsMemoryBlock::next.get(ctx, manager); b != 0; b = GsMemoryBlock::next.get(ctx, b)) {
        poll(ctx);
        if (b == record) {
            gs_memory_unlock(ctx, self);
            log_line("gs", "func_002B0560: GS memory record %08X is already free; not released again", record);
            return;
        }
    }
    s32 from = GsMemoryBlock::start.get(ctx, record);
    u32 prev = manager, node = GsMemoryBlock::next.get(ctx, manager);
    while (node != 0 && GsMemoryBlock::start.get(ctx, node) < from) {
        poll(ctx);
        prev = node;
        node = GsMemoryBlock::next.get(ctx, node);
    }
    call(ctx, func_002B0080, self, record);
    if (node != 0) call(ctx, func_002B03E0, self, record, node);
    call(ctx, func_002B03E0, self, prev, record);
    gs_memory_unlock(ctx, self);
}

// Merge b into a (the same range: the masks AND; adjacent with equal masks: one block), or link.
GUEST_FUNCTION_EU(0x002B03E0, 0xD0, func_002B03E0) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx);
    s32 a_start = GsMemoryBlock::start.get(ctx, a), a_size = GsMemoryBlock::size.get(ctx, a), b_start = GsMemoryBlock::start.get(ctx, b), b_size = GsMemoryBlock::size.get(ctx, b);
    bool same = a_start == b_start && a_size == b_size;
    bool adjacent = a_start + a_size == b_start && GsMemoryBlock::mask.get(ctx, a) == GsMemoryBlock::mask.get(ctx, b);
    if (!same && !adjacent) return GsMemoryBlock::next.set(ctx, a, b);
    if (same) GsMemoryBlock::mask.set(ctx, a, GsMemoryBlock::mask.get(ctx, a) & GsMemoryBlock::mask.get(ctx, b));
    else GsMemoryBlock::size.set(ctx, a, a_size + b_size);
    GsMemoryBlock::next.set(ctx, a, GsMemoryBlock::next.get(ctx, b));
    gs_memory_delete(ctx, b, self);
}

GUEST_FUNCTION_EU(0x002B0080, 0x10, func_002B0080) { GsMemoryBlock::mask.set(ctx, arg<0>(ctx), ~GsMemoryBlock::mask.get(ctx, arg<0>(ctx))); }

// Free words: the blocks no format has a bit of.
GUEST_FUNCTION_EU(0x002B0520, 0x40, func_002B0520) {
    u32 total = 0;
    for (u32 b = GsMemoryBlock::next.get(ctx, arg<0>(ctx)); b != 0; b = GsMemoryBlock::next.get(ctx, b)) {
        poll(ctx);
        if (GsMemoryBlock::mask.get(ctx, b) == 0) total += (u32)GsMemoryBlock::size.get(ctx, b);
    }
    ret(ctx, total);
}

}  // namespace guest
