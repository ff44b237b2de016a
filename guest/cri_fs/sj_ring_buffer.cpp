// The Sj ring buffer: a ring in the caller's block followed by an extra area, so that a chunk
// near the ring's end can run on past it; data put in is mirrored between the extra area and
// the ring's start.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace SjRingBuffer {
// 256 records of 64 bytes are the 16384 bytes that the class start-up clears.
constexpr u32 pool = 0x00406970, size = 64, count = 256;
constexpr u32 interface_table = 0x00406938, identity_data = 0x004AE788;
constexpr Field<u32, 0> interface;
constexpr Field<u32, 4> in_use;
constexpr Field<u32, 8> identity;
// Bytes pass between the two counts: a writer gets space from free and puts it into data, a reader
// gets from data and puts back into free. Between get and put a chunk is in neither count.
constexpr Field<s32, 12> data;
constexpr Field<s32, 16> free;
// Both positions stay below ring, because get and unget reduce them modulo ring. Each is moved by
// its own line's get and unget, and put leaves both alone.
constexpr Field<s32, 20> write_position;
constexpr Field<s32, 24> read_position;
constexpr Field<u32, 28> buffer;
constexpr Field<s32, 32> ring;
// The caller's block must hold ring + extra bytes.
constexpr Field<s32, 36> extra;
constexpr u32 counters = 40;  // [line][taken, put]
constexpr Field<s32, 52> line1_put;
constexpr Field<u32, 56> callback;
constexpr Field<u32, 60> callback_argument;
}  // namespace SjRingBuffer

namespace {
const SjKind k_ring_kind{func_002669E0, 0x004AE7B8, 0x004AE7E8, 4, false, 56};
constexpr u32 k_ring_zero_size_text = 0x004AE858;

// The three words a line works on: its byte count, its position and its taken counter.
struct RingLine {
    // These are guest addresses rather than values, so get and unget can update either line with
    // the same code.
    u32 bytes, position, taken;
};
KV_INLINE RingLine ring_line(u32 h, s32 line) {
    if (line == 0) return {h + 16, h + 20, h + 40};
    return {h + 12, h + 24, h + 48};
}
// The checks of get and unget: the handle, and a ring that has a size.
bool ring_usable(GuestContext* ctx, u32 h, u32 null_prefix, u32 unused_prefix, u32 zero_prefix, u32 self) {
    if (!sj_check(ctx, k_ring_kind, h, null_prefix, unused_prefix, self)) return false;
    // Get and unget take remainders by ring, so a size of 0 has to stop them here.
    if (SjRingBuffer::ring.get(ctx, h) != 0) return true;
    call(ctx, func_002669E0, self, zero_prefix, k_ring_zero_size_text);
    return false;
}
// Lines 0 and 1 only: any other empties the caller's chunk and calls the error call-back.
bool ring_line_ok(GuestContext* ctx, u32 h, s32 line, u32 chunk, u32 self) {
    if (line == 0 || line == 1) return true;
    sj_chunk_set(ctx, chunk, 0, 0);
    sj_error(ctx, k_ring_kind, h, self);
    return false;
}
// A plain load, add and store, so the lock must be held; a negative v subtracts.
KV_INLINE void ring_add(GuestContext* ctx, u32 address, s32 v) { st<s32>(ctx, address, ld<s32>(ctx, address) + v); }
}  // namespace

GUEST_FUNCTION_EU(0x00266B28, 0x58, func_00266B28) { sj_locked(ctx, func_00266B80, self); }
GUEST_FUNCTION_EU(0x00266B80, 0xD0, func_00266B80) {
    u32 buffer = arg<0>(ctx);
    s32 ring = arg<1, s32>(ctx), extra = arg<2, s32>(ctx);
    u32 h = sj_take_handle(ctx, SjRingBuffer::pool, SjRingBuffer::count, SjRingBuffer::size, 4, false);
    if (h == 0) {
        ret(ctx, 0);
        return;
    }
    SjRingBuffer::interface.set(ctx, h, SjRingBuffer::interface_table);
    SjRingBuffer::buffer.set(ctx, h, buffer);
    SjRingBuffer::ring.set(ctx, h, ring);
    SjRingBuffer::extra.set(ctx, h, extra);
    SjRingBuffer::identity.set(ctx, h, SjRingBuffer::identity_data);
    SjRingBuffer::callback.set(ctx, h, 0x002669C0);
    SjRingBuffer::callback_argument.set(ctx, h, h);
    // Reset copies ring into free, so it has to follow the setting of ring. The block itself is
    // neither allocated nor cleared by create.
    call(ctx, func_00266D50, self, h);
    ret(ctx, h);
}

GUEST_FUNCTION_EU(0x00266C50, 0x30, func_00266C50) { sj_locked(ctx, func_00266C80, self); }
GUEST_FUNCTION_EU(0x00266C80, 0x88, func_00266C80) {
    u32 h = arg<0>(ctx);
    if (!sj_check(ctx, k_ring_kind, h, 0x004AE7A8, 0x004AE7D8, self)) return;
    call(ctx, memset, self, h, 0u, SjRingBuffer::size);
    SjRingBuffer::in_use.set(ctx, h, 0);
}

GUEST_FUNCTION_EU(0x00266D08, 0x8, func_00266D08) { ret(ctx, SjRingBuffer::identity.get(ctx, arg<0>(ctx))); }
// Unlike the memory kind, this setter and the identity getter above it use neither the lock nor a
// handle check, so the handle must be valid.
GUEST_FUNCTION_EU(0x00266D10, 0x10, func_00266D10) {
    u32 h = arg<0>(ctx);
    SjRingBuffer::callback_argument.set(ctx, h, arg<2>(ctx));
    SjRingBuffer::callback.set(ctx, h, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x00266D20, 0x30, func_00266D20) { sj_locked(ctx, func_00266D50, self); }
GUEST_FUNCTION_EU(0x00266D50, 0x80, func_00266D50) {
    u32 h = arg<0>(ctx);
    if (!sj_check(ctx, k_ring_kind, h, 0x004AE808, 0x004AE818, self)) return;
    SjRingBuffer::line1_put.set(ctx, h, 0);
    // After a reset the whole ring is free and both lines start at position 0.
    SjRingBuffer::free.set(ctx, h, SjRingBuffer::ring.get(ctx, h));
    SjRingBuffer::data.set(ctx, h, 0);
    SjRingBuffer::write_position.set(ctx, h, 0);
    SjRingBuffer::read_position.set(ctx, h, 0);
    // Clears the words at 40, 44 and 48; the fourth counter, at 52, was cleared above as
    // line1_put.
    for (u32 k = 0; k < 3; ++k) st<s32>(ctx, h + SjRingBuffer::counters + 4 * k, 0);  // no poll: three words
}

GUEST_FUNCTION_EU(0x00266DD0, 0x50, func_00266DD0) {
    u32 h = arg<0>(ctx);
    s32 line = arg<1, s32>(ctx);
    if (line == 1) {
        ret(ctx, (u32)SjRingBuffer::data.get(ctx, h));
    } else if (line == 0) {
        ret(ctx, (u32)SjRingBuffer::free.get(ctx, h));
    } else {
        sj_error(ctx, k_ring_kind, h, self);
        ret(ctx, 0);
    }
}

GUEST_FUNCTION_EU(0x00266E20, 0x60, func_00266E20) { sj_locked(ctx, func_00266E80, self); }
GUEST_FUNCTION_EU(0x00266E80, 0x1A0, func_00266E80) {
    u32 h = arg<0>(ctx), chunk = arg<3>(ctx);
    s32 line = arg<1, s32>(ctx), wanted = arg<2, s32>(ctx);
    if (!ring_usable(ctx, h, 0x004AE828, 0x004AE838, 0x004AE848, self)) return;
    s32 ring = SjRingBuffer::ring.get(ctx, h);
    if (!ring_line_ok(ctx, h, line, chunk, self)) return;
    RingLine l = ring_line(h, line);
    s32 position = ld<s32>(ctx, l.position);
    s32 n = ld<s32>(ctx, l.bytes);
    // A chunk must be contiguous, so it may run through the extra area but not beyond it. With
    // ring 100, extra 20, position 90, 50 bytes in the line and 40 wanted, room is 30 and so is
    // the chunk.
    s32 room = ring + SjRingBuffer::extra.get(ctx, h) - position;
    if (room < n) n = room;
    if (wanted < n) n = wanted;
    sj_chunk_set(ctx, chunk, SjRingBuffer::buffer.get(ctx, h) + (u32)position, n);
    // In that example 90 + 30 wraps to position 20, just past the bytes at 0 to 19 that the extra
    // area mirrors.
    st<s32>(ctx, l.position, rem32(position + n, ring));
    // The bytes leave this line at once; they come back through unget, or reach the other line
    // when the chunk is put there.
    ring_add(ctx, l.bytes, -n);
    ring_add(ctx, l.taken, n);
}

// Put: into line 1 the chunk's bytes are mirrored (the ring's start into the extra area, the
// part past the ring's end back to its start). A chunk that does not lie inside the block is
// refused: it would make those copies read or write outside it.
GUEST_FUNCTION_EU(0x00267020, 0x50, func_00267020) { sj_locked(ctx, func_00267070, self); }
GUEST_FUNCTION_EU(0x00267070, 0x180, func_00267070) {
    u32 h = arg<0>(ctx), chunk = arg<2>(ctx);
    s32 line = arg<1, s32>(ctx);
    if (!sj_check(ctx, k_ring_kind, h, 0x004AE870, 0x004AE880, self)) return;
    s32 count = SjChunk::count.get(ctx, chunk);
    u32 address = SjChunk::address.get(ctx, chunk);
    if (count <= 0 || address == 0) return;
    u32 buffer = SjRingBuffer::buffer.get(ctx, h);
    s32 ring = SjRingBuffer::ring.get(ctx, h), extra = SjRingBuffer::extra.get(ctx, h);
    if (line == 1) {
        u32 offset = address - buffer;
        // The address is compared first because the subtraction would wrap below the buffer, and
        // the sum is taken in 64 bits so that a huge count cannot wrap. With ring 100 and extra
        // 20, offset 90 with count 30 just fits, and count 31 is refused. A refused chunk adds
        // nothing to the line.
        if (address < buffer || (u64)offset + (u32)count > (u64)(u32)(ring + extra)) {
            static u32 told;
            // Logged the first time only, while the call-back runs for each refused chunk.
            if (!told++) log_line("cri", "Sj ring buffer: a chunk outside the ring is put into its data line: refused");
            sj_error(ctx, k_ring_kind, h, self);
            return;
        }
        s32 o = (s32)offset;
        // Bytes at the ring's start are repeated behind its end, for a reader whose chunk runs on
        // into the extra area. With ring 100 and extra 20, a chunk at offset 5 with count 30 has
        // its first 15 bytes copied to offset 105.
        if (o < extra) {
            s32 n = extra - o < count ? extra - o : count;
            call(ctx, memcpy, self, buffer + (u32)ring + offset, SjChunk::address.get(ctx, chunk), (u32)n);
        }
        count = SjChunk::count.get(ctx, chunk);
        // The other direction: a chunk at offset 90 with count 30 ran 20 bytes past the end, so
        // the bytes at 100 to 119 are copied to 0 to 19, where the next read continues.
        if (o + count > ring) {
            s32 m = o + count - ring < count ? o + count - ring : count;
            call(ctx, memcpy, self, buffer, buffer + offset + (u32)count - (u32)m, (u32)m);
        }
        // data rises only after the copies, so the count function, which reads it without the
        // lock, does not announce bytes still to be mirrored. Only the amount is recorded, so
        // chunks must be put in the order they were got.
        ring_add(ctx, h + 12, count);
        ring_add(ctx, h + SjRingBuffer::counters + 12, count);
    } else if (line == 0) {
        // Returning space needs no copy and no position change: only the amount counts, and the
        // address was merely tested for 0.
        ring_add(ctx, h + 16, count);
        ring_add(ctx, h + SjRingBuffer::counters + 4, count);
    } else {
        sj_chunk_set(ctx, chunk, 0, 0);
        sj_error(ctx, k_ring_kind, h, self);
    }
}

// Unget: accepted only for the chunk that ends at the line's position (the last one got).
GUEST_FUNCTION_EU(0x002671F0, 0x50, func_002671F0) { sj_locked(ctx, func_00267240, self); }
GUEST_FUNCTION_EU(0x00267240, 0x1E0, func_00267240) {
    u32 h = arg<0>(ctx), chunk = arg<2>(ctx);
    s32 line = arg<1, s32>(ctx);
    if (!ring_usable(ctx, h, 0x004AE890, 0x004AE8A0, 0x004AE8B0, self)) return;
    s32 ring = SjRingBuffer::ring.get(ctx, h);
    s32 count = SjChunk::count.get(ctx, chunk);
    u32 address = SjChunk::address.get(ctx, chunk);
    if (count <= 0 || address == 0) return;
    if (!ring_line_ok(ctx, h, line, chunk, self)) return;
    RingLine l = ring_line(h, line);
    s32 position = ld<s32>(ctx, l.position);
    // Adding ring keeps the dividend from going negative when the chunk wrapped: with ring 100,
    // position 20 and count 30, the result is 90.
    s32 expected = rem32(ring + position - count, ring);
    // The remainder makes a start in the extra area equal to its place in the ring. If a 30-byte
    // chunk got at 90 is split after 10, the rest starts at 100, which becomes 0 and matches (100
    // + 20 - 20) mod 100.
    s32 start = rem32((s32)(address - SjRingBuffer::buffer.get(ctx, h)), ring);
    if (expected == start) {
        st<s32>(ctx, l.position, expected);
        ring_add(ctx, l.bytes, count);
    } else {
        sj_error(ctx, k_ring_kind, h, self);
    }
    // The taken counter goes down in both cases, while position and byte count change only on a
    // match.
    ring_add(ctx, l.taken, -count);
}

GUEST_FUNCTION_EU(0x00267420, 0x68, func_00267420) { sj_locked(ctx, func_00267488, self); }
// Applies the same three limits as get but moves nothing: with 50 bytes in the line, room for 30
// and 40 wanted, it stores 30 and returns 0. A line with enough bytes can therefore still answer 0
// near the ring's end.
GUEST_FUNCTION_EU(0x00267488, 0xF8, func_00267488) {
    u32 h = arg<0>(ctx), out = arg<3>(ctx);
    s32 line = arg<1, s32>(ctx), wanted = arg<2, s32>(ctx);
    if (!sj_check(ctx, k_ring_kind, h, 0x004AE8C0, 0x004AE8D0, self)) {
        ret(ctx, 0);
        return;
    }
    s32 n = 0;
    if (line == 0 || line == 1) {
        RingLine l = ring_line(h, line);
        n = ld<s32>(ctx, l.bytes);
        s32 room = SjRingBuffer::extra.get(ctx, h) + SjRingBuffer::ring.get(ctx, h) - ld<s32>(ctx, l.position);
        if (room < n) n = room;
        if (wanted < n) n = wanted;
    } else {
        sj_error(ctx, k_ring_kind, h, self);
    }
    st<s32>(ctx, out, n);
    ret(ctx, n == wanted ? 1 : 0);
}

GUEST_FUNCTION_EU(0x00267580, 0x8, func_00267580) { ret(ctx, SjRingBuffer::buffer.get(ctx, arg<0>(ctx))); }
// The ring's size without the extra area, which has its own getter below.
GUEST_FUNCTION_EU(0x00267588, 0x8, func_00267588) { ret(ctx, (u32)SjRingBuffer::ring.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00267590, 0x8, func_00267590) { ret(ctx, (u32)SjRingBuffer::extra.get(ctx, arg<0>(ctx))); }

// The counters: [line][0 taken, 1 put]; the setter keeps to the record's four words.
GUEST_FUNCTION_EU(0x00267598, 0x18, func_00267598) {
    u32 h = arg<0>(ctx), line = arg<1>(ctx), k = arg<2>(ctx);
    if (line > 1 || k > 1) {
        static u32 told;
        if (!told++) log_line("cri", "Sj ring buffer: counter [%d][%d] is outside the record; not written", (s32)line, (s32)k);
        return;
    }
    st<u32>(ctx, h + SjRingBuffer::counters + 8 * line + 4 * k, arg<3>(ctx));
}
GUEST_FUNCTION_EU(0x002675B0, 0x18, func_002675B0) {
    u32 h = arg<0>(ctx), line = arg<1>(ctx), k = arg<2>(ctx);
    ret(ctx, ld<u32>(ctx, h + SjRingBuffer::counters + 8 * line + 4 * k));
}

}  // namespace guest
