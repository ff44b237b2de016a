// DoubleBufferedBlock: four channels of per-element data, two buffers each. Writes go to the
// producer buffers; the first write to a channel after a draw switches its producer buffer and
// copies the published contents into it, so that data the last packets refer to stays as it was.
#include "guest/render_state/render_state.h"

namespace guest {

namespace {
// Channel c: its bit, element size, the distance between its two buffers and the bytes a switch copies.
struct DoubleBufferedChannel {
    // The two buffers lie distance bytes apart from base, while copy covers just the elements in
    // use. In channels 2 and 3 these differ because the capacity is rounded up: with n = 5,
    // channel 2 has a distance of 8 * 4 = 32 bytes and copies 5 * 4 = 20.
    u32 bit, element, distance, copy, base;
};
DoubleBufferedChannel double_buffered_channel(GuestContext* ctx, u32 block, u32 c) {
    u32 n = DoubleBufferedBlock::count.get(ctx, block), q = DoubleBufferedBlock::qwords.get(ctx, block);
    switch (c) {
    // An element is q quadwords long. The setters below write bytes 0-11, 16-31 and 32-47 of it,
    // so a block used with all three needs q of at least 3, or the last ones run into the next
    // element.
    case 0: return {1, q * 16, n * q * 16, n * q * 16, DoubleBufferedBlock::base0.get(ctx, block)};
    case 1: return {2, 16, n * 16, n * 16, DoubleBufferedBlock::base1.get(ctx, block)};
    case 2: return {4, 4, DoubleBufferedBlock::capacity2.get(ctx, block) * 4u, n * 4, DoubleBufferedBlock::base2.get(ctx, block)};
    default: return {8, 8, DoubleBufferedBlock::capacity3.get(ctx, block) * 8u, n * 8, DoubleBufferedBlock::base3.get(ctx, block)};
    }
}

// The compare is unsigned, so a negative index is refused too, and a block with count 0 refuses
// every index. The counter is shared by all callers: after one refusal has been logged, the
// following ones are dropped quietly.
bool double_buffered_index_ok(GuestContext* ctx, u32 block, u32 index, const char* who) {
    if (index < DoubleBufferedBlock::count.get(ctx, block)) return true;
    static u32 told;
    if (!told++) log_line("render", "%s: element %u of a block of %u; ignored", who, index, (u32)DoubleBufferedBlock::count.get(ctx, block));
    return false;
}

// The element's address in the producer buffer after the channel's sync.
u32 double_buffered_write_at(GuestContext* ctx, u32 block, u32 c, u32 index, u32 self) {
    DoubleBufferedChannel ch = double_buffered_channel(ctx, block, c);
    u16 published = DoubleBufferedBlock::published.get(ctx, block), producer = DoubleBufferedBlock::producer.get(ctx, block);
    // Equal bits mean that nothing was written to the channel since its buffer was published. With
    // both masks 0, a write to channel 2 (bit 4) makes producer 4 and copies from base to base +
    // distance; the next write finds 0 against 4 and goes straight to the element.
    if ((published & ch.bit) == (producer & ch.bit)) {
        producer ^= (u16)ch.bit;
        DoubleBufferedBlock::producer.set(ctx, block, producer);
        u32 from = ch.base + (published & ch.bit ? ch.distance : 0);
        u32 to = ch.base + (producer & ch.bit ? ch.distance : 0);
        // The whole channel is copied, not just the element asked for: elements left alone must
        // carry over, and several setters change only part of an element.
        call(ctx, memcpy, self, to, from, ch.copy);
    }
    return ch.base + (producer & ch.bit ? ch.distance : 0) + index * ch.element;
}
// Reading never switches buffers. It follows the producer bit, so a getter sees a value as soon as
// a setter has stored it, published or not.
u32 double_buffered_read_at(GuestContext* ctx, u32 block, u32 c, u32 index) {
    DoubleBufferedChannel ch = double_buffered_channel(ctx, block, c);
    return ch.base + (DoubleBufferedBlock::producer.get(ctx, block) & ch.bit ? ch.distance : 0) + index * ch.element;
}
}  // namespace

// The producer buffer of a channel (the buffered meshes point their streams at it).
u32 rs_buffered_producer(GuestContext* ctx, u32 block, u32 channel) { return double_buffered_read_at(ctx, block, channel, 0); }

GUEST_FUNCTION_EU(0x002B8D70, 0x150, func_002B8D70) {
    u32 block = arg<0>(ctx);
    // Both counts are kept in 16-bit fields, so the sizes below are worked out from the same cut
    // values that later calls read back.
    u32 n = arg<1>(ctx) & 0xFFFF, q = arg<2>(ctx) & 0xFFFF;
    DoubleBufferedBlock::allocation.set(ctx, block, 0);
    DoubleBufferedBlock::count.set(ctx, block, (u16)n);
    DoubleBufferedBlock::qwords.set(ctx, block, (u16)q);
    DoubleBufferedBlock::published.set(ctx, block, 0);
    DoubleBufferedBlock::producer.set(ctx, block, 0);
    // Rounding to 4 and 2 elements makes each buffer of channels 2 and 3 a whole number of
    // quadwords. For n = 5 the capacities are 8 and 6, giving buffers of 32 and 48 bytes.
    u32 capacity2 = (n + 3) & ~3u, capacity3 = (n + 1) & ~1u;
    DoubleBufferedBlock::capacity2.set(ctx, block, (u16)capacity2);
    DoubleBufferedBlock::capacity3.set(ctx, block, (u16)capacity3);
    // Each size covers both buffers of its channel. With n = 5 and q = 3 they are 480, 160, 64 and
    // 96 bytes, 800 in one allocation; the bases below must follow the same order.
    u32 s0 = n * q * 32, s1 = n * 32, s2 = capacity2 * 8, s3 = capacity3 * 16;
    u32 all = rs_alloc_checked(ctx, func_00100530, s0 + s1 + s2 + s3, self, "func_002B8D70");
    DoubleBufferedBlock::allocation.set(ctx, block, all);
    DoubleBufferedBlock::base0.set(ctx, block, all);
    DoubleBufferedBlock::base1.set(ctx, block, all + s0);
    DoubleBufferedBlock::base2.set(ctx, block, all + s0 + s1);
    DoubleBufferedBlock::base3.set(ctx, block, all + s0 + s1 + s2);
    // Every element starts off: bit 15 of its halfword +6 in both channel-3 buffers.
    for (u32 b = 0; b < 2; ++b) {
        poll(ctx);
        for (u32 e = 0; e < n; ++e) {
            poll(ctx);
            u32 at = all + s0 + s1 + s2 + b * capacity3 * 8 + e * 8 + 6;
            // The OR leaves the other fifteen bits as they were. The store goes round the sync on
            // purpose of covering both buffers, so the published and producer masks stay equal at
            // 0.
            st<u16>(ctx, at, ld<u16>(ctx, at) | 0x8000);
        }
    }
}

GUEST_FUNCTION_EU(0x002B8BB0, 0xF0, func_002B8BB0) {
    u32 block = arg<0>(ctx);
    u32 index = arg<1>(ctx), from = arg<2>(ctx);
    if (!double_buffered_index_ok(ctx, block, index, "func_002B8BB0")) return;
    u32 at = double_buffered_write_at(ctx, block, 0, index, self);
    // Three words are stored; the fourth word of the element's first quadword keeps its value.
    for (u32 k = 0; k < 12; k += 4) {
        poll(ctx);
        st<u32>(ctx, at + k, ld<u32>(ctx, from + k));
    }
}

// Corner offsets of a w x h quad: (-w / 2, -h / 2, w / 2, h / 2).
GUEST_FUNCTION_EU(0x002B88F0, 0x120, func_002B88F0) {
    u32 block = arg<0>(ctx);
    u32 index = arg<1>(ctx), from = arg<2>(ctx);
    if (!double_buffered_index_ok(ctx, block, index, "func_002B88F0")) return;
    u32 at = double_buffered_write_at(ctx, block, 0, index, self) + 16;
    f32 w = ld_f(ctx, from), h = ld_f(ctx, from + 4);
    // A 10 x 4 quad gives (-5, -2, 5, 2) in the element's second quadword.
    st_f(ctx, at, fdiv(fneg(w), 2.0f));
    st_f(ctx, at + 4, fdiv(fneg(h), 2.0f));
    st_f(ctx, at + 8, fdiv(w, 2.0f));
    st_f(ctx, at + 12, fdiv(h, 2.0f));
}

// Rotation: (cos a, sin a, -sin a, cos a).
GUEST_FUNCTION_EU(0x002B8620, 0x110, func_002B8620) {
    u32 block = arg<0>(ctx);
    u32 index = arg<1>(ctx), from = arg<2>(ctx);
    if (!double_buffered_index_ok(ctx, block, index, "func_002B8620")) return;
    u32 at = double_buffered_write_at(ctx, block, 0, index, self) + 32;
    f32 angle = ld_f(ctx, from);
    // The angle is in radians, as cosf and sinf take it. Each result is fetched before the next
    // call, which returns its own in the same place.
    call(ctx, cosf, self, angle);
    f32 c = ret_f_of(ctx);
    call(ctx, sinf, self, angle);
    f32 s = ret_f_of(ctx);
    st_f(ctx, at, c);
    st_f(ctx, at + 4, s);
    st_f(ctx, at + 8, fneg(s));
    st_f(ctx, at + 12, c);
}

GUEST_FUNCTION_EU(0x002B8820, 0xD0, func_002B8820) {
    u32 block = arg<0>(ctx);
    u32 index = arg<1>(ctx), from = arg<2>(ctx);
    if (!double_buffered_index_ok(ctx, block, index, "func_002B8820")) return;
    // An element of channel 1 is exactly one quadword, so it is replaced whole.
    rs_copy_qword(ctx, double_buffered_write_at(ctx, block, 1, index, self), from);
}

GUEST_FUNCTION_EU(0x002B8A90, 0xE0, func_002B8A90) {
    u32 block = arg<0>(ctx);
    u32 index = arg<1>(ctx), from = arg<2>(ctx);
    if (!double_buffered_index_ok(ctx, block, index, "func_002B8A90")) return;
    st<u32>(ctx, double_buffered_write_at(ctx, block, 2, index, self), ld<u32>(ctx, from));
}

// Visible flag: bit 15 of the vertex record's halfword +6 marks the element off.
GUEST_FUNCTION_EU(0x002B8730, 0xF0, func_002B8730) {
    u32 block = arg<0>(ctx);
    u32 index = arg<1>(ctx), from = arg<2>(ctx);
    if (!double_buffered_index_ok(ctx, block, index, "func_002B8730")) return;
    u32 at = double_buffered_write_at(ctx, block, 3, index, self) + 6;
    // Read only after the sync, so the bits that are kept come from the buffer about to be
    // changed.
    u16 v = ld<u16>(ctx, at);
    // A zero byte hides the element and any other value shows it: 0x1234 becomes 0x9234 when
    // hidden and 0x1234 again when shown.
    st<u16>(ctx, at, ld<u8>(ctx, from) == 0 ? (u16)(v | 0x8000) : (u16)(v & 0x7FFF));
}

GUEST_FUNCTION_EU(0x002B8CA0, 0x50, func_002B8CA0) {
    u32 out = arg<0>(ctx), index = arg<2>(ctx);
    u32 block = arg<1>(ctx);
    bool ok = double_buffered_index_ok(ctx, block, index, "func_002B8CA0");
    // The address 0 for a refused index is never read: the loop stores zeros instead, so the
    // caller's three words are always filled.
    u32 at = ok ? double_buffered_read_at(ctx, block, 0, index) : 0;
    for (u32 k = 0; k < 12; k += 4) {
        poll(ctx);
        st<u32>(ctx, out + k, ok ? ld<u32>(ctx, at + k) : 0);
    }
}

// The half width and height back from the corner offsets.
GUEST_FUNCTION_EU(0x002B8A10, 0x80, func_002B8A10) {
    u32 out = arg<0>(ctx), index = arg<2>(ctx);
    u32 block = arg<1>(ctx);
    if (!double_buffered_index_ok(ctx, block, index, "func_002B8A10")) {
        // One 64-bit store clears both floats of the result.
        st<u64>(ctx, out, 0);
        return;
    }
    u32 at = double_buffered_read_at(ctx, block, 0, index) + 16;
    // For the corners (-5, -2, 5, 2) this gives 5 and 2, half of the 10 x 4 that func_002B88F0 was
    // given.
    st_f(ctx, out, fdiv(fsub(ld_f(ctx, at + 8), ld_f(ctx, at)), 2.0f));
    st_f(ctx, out + 4, fdiv(fsub(ld_f(ctx, at + 12), ld_f(ctx, at + 4)), 2.0f));
}

GUEST_FUNCTION_EU(0x002B8B70, 0x40, func_002B8B70) {
    u32 out = arg<0>(ctx), index = arg<2>(ctx);
    u32 block = arg<1>(ctx);
    bool ok = double_buffered_index_ok(ctx, block, index, "func_002B8B70");
    st<u32>(ctx, out, ok ? ld<u32>(ctx, double_buffered_read_at(ctx, block, 2, index)) : 0);
}

namespace {
void double_buffered_destroy(GuestContext* ctx, u32 self) {
    u32 block = arg<0>(ctx);
    u32 flags = arg<1>(ctx);
    if (block != 0) {
        DoubleBufferedBlock::base0.set(ctx, block, 0);
        DoubleBufferedBlock::base1.set(ctx, block, 0);
        DoubleBufferedBlock::base2.set(ctx, block, 0);
        DoubleBufferedBlock::base3.set(ctx, block, 0);
        // The four bases point into this one allocation, so they are only cleared and a single
        // free releases all channels. It must come before the field is zeroed.
        call(ctx, func_001004B0, self, DoubleBufferedBlock::allocation.get(ctx, block));
        DoubleBufferedBlock::allocation.set(ctx, block, 0);
        // With count 0 the index check turns away every element access that would use the cleared
        // bases.
        DoubleBufferedBlock::count.set(ctx, block, 0);
        DoubleBufferedBlock::qwords.set(ctx, block, 0);
        DoubleBufferedBlock::published.set(ctx, block, 0);
        DoubleBufferedBlock::producer.set(ctx, block, 0);
        // This comes last because the block itself may be freed here; only its address is used
        // afterwards, as the result.
        rs_free_by_flags(ctx, block, flags, self);
    }
    ret(ctx, block);
}
}  // namespace

GUEST_FUNCTION_EU(0x002B82A0, 0x80, func_002B82A0) { double_buffered_destroy(ctx, self); }
GUEST_FUNCTION_EU(0x002B8CF0, 0x80, func_002B8CF0) { double_buffered_destroy(ctx, self); }

}  // namespace guest
