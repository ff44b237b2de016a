// The sound-driver client's memory arena: a first-fit list of 64-byte aligned blocks over a
// caller-given stretch of memory, taken from the low or the high end, each with a tag word.
#include "guest/game_sound/game_sound.h"

namespace guest {

namespace {
constexpr u32 ssd_arena_head_kind = 0x81, ssd_arena_low_kind = 2, ssd_arena_high_kind = 0x12;
constexpr u32 ssd_arena_magic = 0x504F544D;

u32 ssd_arena_round(u32 v) { return (v + 63) & ~63u; }
// The gap behind a block: to its successor, or to the arena's end for the last.
u32 ssd_arena_top(GuestContext* ctx, u32 block) {
    u32 next = SsdArenaBlock::next.get(ctx, block);
    return next != 0 ? next : SsdClientState::arena_end.get(ctx, k_ssd);
}
u32 ssd_arena_place(GuestContext* ctx, u32 after, u32 head, u32 size, u32 kind, u32 tag, u32 self) {
    u32 data = head + SsdArenaBlock::head;
    SsdArenaBlock::next.set(ctx, head, SsdArenaBlock::next.get(ctx, after));
    SsdArenaBlock::end.set(ctx, head, data + size);
    SsdArenaBlock::kind.set(ctx, head, (u8)kind);
    SsdArenaBlock::zero.set(ctx, head, 0);
    SsdArenaBlock::tag.set(ctx, head, tag);
    call(ctx, func_002426A8, self, data, size);
    SsdArenaBlock::next.set(ctx, after, head);
    return data;
}
// One of the locked wrappers: interrupts off around the body.
u32 ssd_arena_locked(GuestContext* ctx, GuestFunction body, u32 self) {
    u32 a0 = arg<0>(ctx), a1 = arg<1>(ctx);
    call(ctx, func_001186A0, self);
    u32 r = call(ctx, body, self, a0, a1);
    call(ctx, func_001186F8, self);
    return r;
}
}  // namespace

GUEST_FUNCTION_EU(0x00242088, 0x60, func_00242088) {
    u32 start = arg<0>(ctx), size = arg<1>(ctx) & ~63u;
    if (start & 63) {
        start = ssd_arena_round(start);
        size -= 64;
    }
    SsdClientState::arena_head.set(ctx, k_ssd, start);
    SsdClientState::arena_end.set(ctx, k_ssd, start + size);
    SsdClientState::arena_size.set(ctx, k_ssd, size);
    SsdArenaBlock::next.set(ctx, start, 0);
    SsdArenaBlock::end.set(ctx, start, start + SsdArenaBlock::head);
    SsdArenaBlock::kind.set(ctx, start, ssd_arena_head_kind);
    SsdArenaBlock::zero.set(ctx, start, 0);
    SsdArenaBlock::tag.set(ctx, start, ssd_arena_magic);
}

GUEST_FUNCTION_EU(0x002420E8, 0x48, func_002420E8) { ret(ctx, ssd_arena_locked(ctx, func_00242130, self)); }
GUEST_FUNCTION_EU(0x00242210, 0x48, func_00242210) { ret(ctx, ssd_arena_locked(ctx, func_00242258, self)); }
GUEST_FUNCTION_EU(0x00242360, 0x38, func_00242360) { ssd_arena_locked(ctx, func_00242398, self); }

// Low allocation: the first gap that holds the block, from the low end.
GUEST_FUNCTION_EU(0x00242130, 0xE0, func_00242130) {
    u32 size = arg<0>(ctx), tag = arg<1>(ctx);
    u32 need = ssd_arena_round(size) + SsdArenaBlock::head;
    for (u32 b = SsdClientState::arena_head.get(ctx, k_ssd); b != 0; b = SsdArenaBlock::next.get(ctx, b)) {
        poll(ctx);
        u32 from = SsdArenaBlock::end.get(ctx, b), top = ssd_arena_top(ctx, b);
        if (top >= from && top - from >= need)
            return ret(ctx, ssd_arena_place(ctx, b, ssd_arena_round(from), size, ssd_arena_low_kind, tag, self));
    }
    ret(ctx, 0);
}

// High allocation: the last gap that holds the block, placed at its top.
GUEST_FUNCTION_EU(0x00242258, 0x108, func_00242258) {
    u32 size = arg<0>(ctx), tag = arg<1>(ctx);
    u32 need = ssd_arena_round(size) + SsdArenaBlock::head, found = 0;
    for (u32 b = SsdClientState::arena_head.get(ctx, k_ssd); b != 0; b = SsdArenaBlock::next.get(ctx, b)) {
        poll(ctx);
        u32 from = SsdArenaBlock::end.get(ctx, b), top = ssd_arena_top(ctx, b);
        if (top >= from && top - from >= need) found = b;
    }
    if (found == 0) return ret(ctx, 0);
    u32 head = ssd_arena_round(ssd_arena_top(ctx, found) - need);
    ret(ctx, ssd_arena_place(ctx, found, head, size, ssd_arena_high_kind, tag, self));
}

GUEST_FUNCTION_EU(0x00242398, 0x50, func_00242398) {
    u32 head = arg<0>(ctx) - SsdArenaBlock::head;
    for (u32 b = SsdClientState::arena_head.get(ctx, k_ssd); b != 0; b = SsdArenaBlock::next.get(ctx, b)) {
        poll(ctx);
        if (SsdArenaBlock::next.get(ctx, b) == head) {
            SsdArenaBlock::next.set(ctx, b, SsdArenaBlock::next.get(ctx, head));
            return;
        }
    }
}

GUEST_FUNCTION_EU(0x002423E8, 0x10, func_002423E8) {
    u32 data = arg<0>(ctx);
    ret(ctx, SsdArenaBlock::end.get(ctx, data - SsdArenaBlock::head) - data);
}

GUEST_FUNCTION_EU(0x002423F8, 0x90, func_002423F8) {
    call(ctx, func_001186A0, self);
    u32 largest = 0;
    for (u32 b = SsdClientState::arena_head.get(ctx, k_ssd); b != 0; b = SsdArenaBlock::next.get(ctx, b)) {
        poll(ctx);
        u32 from = SsdArenaBlock::end.get(ctx, b), top = ssd_arena_top(ctx, b);
        u32 gap = top > from ? (top - from) & ~63u : 0;
        if (gap > largest) largest = gap;
    }
    call(ctx, func_001186F8, self);
    ret(ctx, largest);
}

GUEST_FUNCTION_EU(0x00242488, 0x60, func_00242488) {
    call(ctx, func_001186A0, self);
    u32 count = 0;
    for (u32 b = SsdArenaBlock::next.get(ctx, SsdClientState::arena_head.get(ctx, k_ssd)); b != 0;
         b = SsdArenaBlock::next.get(ctx, b)) {
        poll(ctx);
        ++count;
    }
    call(ctx, func_001186F8, self);
    ret(ctx, count);
}

// Zero fill: 32-byte passes of four doublewords, a 16-byte group of four words, single bytes.
GUEST_FUNCTION_EU(0x002426A8, 0x90, func_002426A8) {
    u32 p = arg<0>(ctx), n = arg<1>(ctx);
    u32 passes = n / 32;
    if (entry == self + 0x58) {
        p += 16;
        passes = 0;
    } else {
        if (entry == self + 0x20) passes = reg(ctx, V0);
        for (; passes != 0; --passes, p += 32) {
            poll(ctx);
            for (u32 i = 0; i < 32; i += 8) st<u64>(ctx, p + i, 0);  // no poll: four doublewords
        }
        if (n & 16) {
            for (u32 i = 0; i < 16; i += 4) st<u32>(ctx, p + i, 0);  // no poll: four words
            p += 16;
        }
    }
    for (u32 i = 0; i < (n & 15); ++i) {
        poll(ctx);
        st<u8>(ctx, p + i, 0);
    }
}
GUEST_ENTRY_EU(0x002426C8, func_002426A8);
GUEST_ENTRY_EU(0x00242700, func_002426A8);

}  // namespace guest
