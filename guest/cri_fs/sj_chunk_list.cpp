// The Sj chunk-list buffer: four line queues of chunk descriptors, built from 16-byte items of
// the caller's work area. In mode 1 a chunk may be split on get and joined with its
// neighbour on put and unget; in mode 0 chunks travel whole.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace SjChunkListBuffer {
// Moves descriptors of memory pieces between queues without touching the bytes they describe. An
// item is either in the free list or in one of the four lines, all singly linked through next with
// 0 as the end. Put and unget use up a free item unless the chunk merges with a neighbour, and get
// frees the item when it hands out a whole chunk. Operations come in pairs, an entry that goes
// through sj_locked and a body that does the work. Create ends by calling the reset body directly,
// because the lists are unusable until reset has linked the work area.
constexpr u32 pool = 0x0040A9A8, size = 48, count = 64;
constexpr u32 interface_table = 0x0040A970, identity_data = 0x004AE8E0;
constexpr Field<u32, 0> interface;
constexpr Field<u8, 4> in_use;
constexpr Field<u8, 5> mode;
constexpr Field<u32, 8> identity;
constexpr Field<u32, 12> work;
constexpr Field<s32, 16> items;
constexpr Field<u32, 20> free_head;
constexpr u32 heads = 24;  // four words
constexpr Field<u32, 40> callback;
constexpr Field<u32, 44> callback_argument;
}  // namespace SjChunkListBuffer

namespace SjChunkListItem {
constexpr u32 size = 16;
constexpr Field<u32, 0> next;
// The 8-byte chunk fills the second half of the 16-byte item.
constexpr u32 chunk = 8;
}  // namespace SjChunkListItem

namespace {
// The 4 and the 40 equal the offsets of in_use and callback, so they must follow any change of the
// layout above.
const SjKind k_list_kind{func_002675E8, 0x004AE910, 0x004AE940, 4, true, 40};

KV_INLINE u32 list_head(u32 h, u32 line) { return h + SjChunkListBuffer::heads + 4 * line; }
KV_INLINE u32 list_chunk(u32 item) { return item + SjChunkListItem::chunk; }

// The item at the head of the free list, taken off it; 0 when it is empty.
u32 list_take_free(GuestContext* ctx, u32 h) {
    u32 item = SjChunkListBuffer::free_head.get(ctx, h);
    if (item != 0) SjChunkListBuffer::free_head.set(ctx, h, SjChunkListItem::next.get(ctx, item));
    return item;
}
void list_copy_chunk(GuestContext* ctx, u32 to, u32 from) {
    sj_chunk_set(ctx, to, SjChunk::address.get(ctx, from), SjChunk::count.get(ctx, from));
}
// The checks of put and unget: the handle, the line, and a chunk worth keeping.
bool list_takes(GuestContext* ctx, u32 h, u32 line, u32 chunk, u32 null_prefix, u32 unused_prefix, u32 self) {
    if (!sj_check(ctx, k_list_kind, h, null_prefix, unused_prefix, self)) return false;
    if (line >= 4) {
        sj_error(ctx, k_list_kind, h, self);
        return false;
    }
    // An empty chunk or a null address is dropped silently, while a bad line goes to the error
    // call-back.
    return SjChunk::count.get(ctx, chunk) > 0 && SjChunk::address.get(ctx, chunk) != 0;
}
// A free item holding a copy of the chunk; 0, after the error call-back, when none is free.
u32 list_new_item(GuestContext* ctx, u32 h, u32 chunk, u32 self) {
    u32 item = list_take_free(ctx, h);
    // Put and unget return no result, so the error call-back is the one sign that the chunk was
    // not queued.
    if (item == 0) {
        sj_error(ctx, k_list_kind, h, self);
        return 0;
    }
    list_copy_chunk(ctx, list_chunk(item), chunk);
    return item;
}
u32 list_count(GuestContext* ctx, u32 item) {
    u32 n = 0;
    for (; item != 0; item = SjChunkListItem::next.get(ctx, item)) {
        poll(ctx);
        ++n;
    }
    return n;
}
}  // namespace

// Create: a work area without one whole item is refused (reset writes item 0 in any case).
GUEST_FUNCTION_EU(0x00267730, 0x58, func_00267730) { sj_locked(ctx, func_00267788, self); }
GUEST_FUNCTION_EU(0x00267788, 0xE8, func_00267788) {
    u32 mode = arg<0>(ctx), work = arg<1>(ctx);
    s32 bytes = arg<2, s32>(ctx);
    if (bytes < (s32)SjChunkListItem::size) {
        static u32 told;
        if (!told++) log_line("cri", "Sj chunk-list buffer: a work area of %d bytes holds no item; not created", bytes);
        ret(ctx, 0);
        return;
    }
    u32 h = sj_take_handle(ctx, SjChunkListBuffer::pool, SjChunkListBuffer::count, SjChunkListBuffer::size, 4, true);
    if (h == 0) {
        ret(ctx, 0);
        return;
    }
    SjChunkListBuffer::interface.set(ctx, h, SjChunkListBuffer::interface_table);
    SjChunkListBuffer::mode.set(ctx, h, (u8)mode);
    SjChunkListBuffer::identity.set(ctx, h, SjChunkListBuffer::identity_data);
    SjChunkListBuffer::work.set(ctx, h, work);
    // Only whole items count: 100 bytes give 6 items and leave 4 bytes unused.
    SjChunkListBuffer::items.set(ctx, h, div32(bytes, 16));
    SjChunkListBuffer::callback.set(ctx, h, 0x002675C8);
    SjChunkListBuffer::callback_argument.set(ctx, h, h);
    // Reset reads work and items from the handle, so both must be stored before this call.
    call(ctx, func_00267A98, self, h);
    ret(ctx, h);
}

GUEST_FUNCTION_EU(0x00267870, 0x30, func_00267870) { sj_locked(ctx, func_002678A0, self); }
GUEST_FUNCTION_EU(0x002678A0, 0x88, func_002678A0) {
    u32 h = arg<0>(ctx);
    if (!sj_check(ctx, k_list_kind, h, 0x004AE900, 0x004AE930, self)) return;
    // This clears the handle's record alone. The work area is not touched and remains the
    // caller's.
    call(ctx, memset, self, h, 0u, SjChunkListBuffer::size);
    SjChunkListBuffer::in_use.set(ctx, h, 0);
}

GUEST_FUNCTION_EU(0x00267928, 0x38, func_00267928) { sj_locked(ctx, func_00267960, self); }
GUEST_FUNCTION_EU(0x00267960, 0x58, func_00267960) {
    u32 h = arg<0>(ctx);
    if (!sj_check(ctx, k_list_kind, h, 0x004AE960, 0x004AE970, self)) {
        ret(ctx, 0);
        return;
    }
    ret(ctx, SjChunkListBuffer::identity.get(ctx, h));
}

GUEST_FUNCTION_EU(0x002679B8, 0x50, func_002679B8) { sj_locked(ctx, func_00267A08, self); }
GUEST_FUNCTION_EU(0x00267A08, 0x60, func_00267A08) {
    u32 h = arg<0>(ctx);
    if (!sj_check(ctx, k_list_kind, h, 0x004AE980, 0x004AE990, self)) return;
    SjChunkListBuffer::callback_argument.set(ctx, h, arg<2>(ctx));
    SjChunkListBuffer::callback.set(ctx, h, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x00267A68, 0x30, func_00267A68) { sj_locked(ctx, func_00267A98, self); }
// Links the items in address order: with three, item 0 points to item 1, item 1 to item 2, and
// item 2 ends the list. Chunks still queued in the lines are forgotten, because their items become
// free ones.
GUEST_FUNCTION_EU(0x00267A98, 0xD8, func_00267A98) {
    u32 h = arg<0>(ctx);
    if (!sj_check(ctx, k_list_kind, h, 0x004AE9A0, 0x004AE9B0, self)) return;
    u32 work = SjChunkListBuffer::work.get(ctx, h);
    s32 n = SjChunkListBuffer::items.get(ctx, h);
    SjChunkListBuffer::free_head.set(ctx, h, work);
    for (s32 i = 0; i < n - 1; ++i) {
        poll(ctx);
        u32 item = work + SjChunkListItem::size * (u32)i;
        sj_chunk_set(ctx, list_chunk(item), 0, 0);
        SjChunkListItem::next.set(ctx, item, item + SjChunkListItem::size);
    }
    // With a single item the loop above does not run, and item 0 is both the head and the end of
    // the free list.
    u32 last = work + SjChunkListItem::size * (u32)(n < 2 ? 0 : n - 1);
    SjChunk::count.set(ctx, list_chunk(last), 0);
    SjChunkListItem::next.set(ctx, last, 0);
    SjChunk::address.set(ctx, list_chunk(last), 0);
    for (s32 line = 3; line >= 0; --line) st<u32>(ctx, list_head(h, (u32)line), 0);  // no poll: four words
}

GUEST_FUNCTION_EU(0x00267B70, 0x48, func_00267B70) { sj_locked(ctx, func_00267BB8, self); }
// Returns the bytes of a line, not its number of chunks, by walking all its items; func_00268280
// counts the chunks.
GUEST_FUNCTION_EU(0x00267BB8, 0xB8, func_00267BB8) {
    u32 h = arg<0>(ctx), line = arg<1>(ctx);
    if (!sj_check(ctx, k_list_kind, h, 0x004AE9C0, 0x004AE9D0, self)) {
        ret(ctx, 0);
        return;
    }
    if (line >= 4) {
        sj_error(ctx, k_list_kind, h, self);
        ret(ctx, 0);
        return;
    }
    s32 sum = 0;
    for (u32 item = ld<u32>(ctx, list_head(h, line)); item != 0; item = SjChunkListItem::next.get(ctx, item)) {
        poll(ctx);
        sum += SjChunk::count.get(ctx, list_chunk(item));
    }
    ret(ctx, (u32)sum);
}

GUEST_FUNCTION_EU(0x00267C70, 0x60, func_00267C70) { sj_locked(ctx, func_00267CD0, self); }
// Serves from the head alone, so the result can be shorter than wanted although more is queued:
// with chunks of 40 and 40 and 64 wanted, it hands out 40. An empty line gives address 0 and count
// 0. When the handle check fails, the caller's chunk is left as it was.
GUEST_FUNCTION_EU(0x00267CD0, 0x150, func_00267CD0) {
    u32 h = arg<0>(ctx), line = arg<1>(ctx), chunk = arg<3>(ctx);
    s32 wanted = arg<2, s32>(ctx);
    if (!sj_check(ctx, k_list_kind, h, 0x004AE9E0, 0x004AE9F0, self)) return;
    if (line >= 4) {
        sj_error(ctx, k_list_kind, h, self);
        sj_chunk_set(ctx, chunk, 0, 0);
        return;
    }
    u32 head = ld<u32>(ctx, list_head(h, line));
    if (head == 0) {
        sj_chunk_set(ctx, chunk, 0, 0);
        return;
    }
    s32 count = SjChunk::count.get(ctx, list_chunk(head));
    if (count <= wanted) {
        list_copy_chunk(ctx, chunk, list_chunk(head));
        // The line must move on to the next item before the following step reuses the head's next
        // word for the free list.
        st<u32>(ctx, list_head(h, line), SjChunkListItem::next.get(ctx, head));
        SjChunkListItem::next.set(ctx, head, SjChunkListBuffer::free_head.get(ctx, h));
        SjChunkListBuffer::free_head.set(ctx, h, head);
    } else if (SjChunkListBuffer::mode.get(ctx, h) == 1) {
        // With 100 bytes at the head and 64 wanted, the chunk is split. The head's own descriptor
        // is passed as the source and again as the last argument, and its item stays in the line,
        // so no free item is needed.
        call(ctx, func_002683C8, self, list_chunk(head), (u32)wanted, chunk, list_chunk(head));
    } else {
        // In mode 0 a head larger than wanted stays queued and the caller gets an empty chunk.
        sj_chunk_set(ctx, chunk, 0, 0);
    }
}

GUEST_FUNCTION_EU(0x00267E20, 0x50, func_00267E20) { sj_locked(ctx, func_00267E70, self); }
GUEST_FUNCTION_EU(0x00267E70, 0x128, func_00267E70) {
    u32 h = arg<0>(ctx), line = arg<1>(ctx), chunk = arg<2>(ctx);
    if (!list_takes(ctx, h, line, chunk, 0x004AEA00, 0x004AEA10, self)) return;
    s32 count = SjChunk::count.get(ctx, chunk);
    u32 address = SjChunk::address.get(ctx, chunk);
    u32 last = 0;
    // The handle keeps no tail, so the last item is found by walking the line; a put takes longer
    // as the line grows.
    for (u32 item = ld<u32>(ctx, list_head(h, line)); item != 0; item = SjChunkListItem::next.get(ctx, item)) {
        poll(ctx);
        last = item;
    }
    if (SjChunkListBuffer::mode.get(ctx, h) == 1 && last != 0 &&
        SjChunk::address.get(ctx, list_chunk(last)) + (u32)SjChunk::count.get(ctx, list_chunk(last)) == address) {
        // A tail at 0x1000 with 0x100 bytes and a new chunk at 0x1100 with 0x80 become one chunk
        // of 0x180. This uses no item, so it works even when the free list is empty.
        SjChunk::count.set(ctx, list_chunk(last), SjChunk::count.get(ctx, list_chunk(last)) + count);
        return;
    }
    u32 item = list_new_item(ctx, h, chunk, self);
    if (item == 0) return;
    SjChunkListItem::next.set(ctx, item, 0);
    if (last != 0) {
        SjChunkListItem::next.set(ctx, last, item);
    } else {
        st<u32>(ctx, list_head(h, line), item);
    }
}

GUEST_FUNCTION_EU(0x00267F98, 0x50, func_00267F98) { sj_locked(ctx, func_00267FE8, self); }
// Puts the chunk before everything queued, so that bytes taken by get but not used are served
// first again.
GUEST_FUNCTION_EU(0x00267FE8, 0x120, func_00267FE8) {
    u32 h = arg<0>(ctx), line = arg<1>(ctx), chunk = arg<2>(ctx);
    if (!list_takes(ctx, h, line, chunk, 0x004AEA20, 0x004AEA30, self)) return;
    s32 count = SjChunk::count.get(ctx, chunk);
    u32 address = SjChunk::address.get(ctx, chunk);
    u32 head = ld<u32>(ctx, list_head(h, line));
    if (SjChunkListBuffer::mode.get(ctx, h) == 1 && head != 0 &&
        SjChunk::address.get(ctx, list_chunk(head)) == address + (u32)count) {
        // The join works in the other direction than in put: a chunk at 0x1000 with 0x40 bytes
        // before a head at 0x1040 with 0xC0 moves the head to 0x1000 with 0x100.
        SjChunk::address.set(ctx, list_chunk(head), address);
        SjChunk::count.set(ctx, list_chunk(head), SjChunk::count.get(ctx, list_chunk(head)) + count);
        return;
    }
    u32 item = list_new_item(ctx, h, chunk, self);
    if (item == 0) return;
    SjChunkListItem::next.set(ctx, item, head);
    st<u32>(ctx, list_head(h, line), item);
}

GUEST_FUNCTION_EU(0x00268108, 0x68, func_00268108) { sj_locked(ctx, func_00268170, self); }
// Asks, without taking anything, whether a get of the wanted size would be met exactly by the head
// chunk. The head's byte count goes to out even when the answer is 0; an empty line or a bad one
// leaves 0 there.
GUEST_FUNCTION_EU(0x00268170, 0xC8, func_00268170) {
    u32 h = arg<0>(ctx), line = arg<1>(ctx), out = arg<3>(ctx);
    s32 wanted = arg<2, s32>(ctx);
    if (!sj_check(ctx, k_list_kind, h, 0x004AEA40, 0x004AEA50, self)) {
        ret(ctx, 0);
        return;
    }
    st<s32>(ctx, out, 0);
    if (line >= 4) {
        sj_error(ctx, k_list_kind, h, self);
        ret(ctx, 0);
        return;
    }
    u32 head = ld<u32>(ctx, list_head(h, line));
    if (head == 0) {
        ret(ctx, 0);
        return;
    }
    s32 count = SjChunk::count.get(ctx, list_chunk(head));
    st<s32>(ctx, out, count);
    // With 64 wanted, a head of 100 is ready in mode 1, which can split it, but not in mode 0; a
    // head of 40 is ready in neither.
    bool ready = SjChunkListBuffer::mode.get(ctx, h) == 1 ? count >= wanted : count == wanted;
    ret(ctx, ready ? 1 : 0);
}

// Chunks in a line: a line outside the four answers 0 rather than reading another field.
GUEST_FUNCTION_EU(0x00268238, 0x48, func_00268238) { sj_locked(ctx, func_00268280, self); }
GUEST_FUNCTION_EU(0x00268280, 0x90, func_00268280) {
    u32 h = arg<0>(ctx), line = arg<1>(ctx);
    if (!sj_check(ctx, k_list_kind, h, 0x004AEA60, 0x004AEA70, self)) {
        ret(ctx, 0);
        return;
    }
    ret(ctx, line < 4 ? list_count(ctx, ld<u32>(ctx, list_head(h, line))) : 0);
}

GUEST_FUNCTION_EU(0x00268310, 0x38, func_00268310) { sj_locked(ctx, func_00268348, self); }
// Counts the free items, which is how many more chunks can be queued without a join. Right after a
// reset it equals items.
GUEST_FUNCTION_EU(0x00268348, 0x80, func_00268348) {
    u32 h = arg<0>(ctx);
    if (!sj_check(ctx, k_list_kind, h, 0x004AEA80, 0x004AEA90, self)) {
        ret(ctx, 0);
        return;
    }
    ret(ctx, list_count(ctx, SjChunkListBuffer::free_head.get(ctx, h)));
}

}  // namespace guest
