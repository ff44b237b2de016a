// The stamp ring of a stream: 16-byte stamps tying a 64-bit time to the address and size of the
// data in the stream's circular buffer; looked up by buffer position as the data is consumed.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

namespace SfdStamp {
constexpr u32 size_of = 16;
constexpr Field<u32, 8> address;
constexpr Field<u32, 12> size;
}  // namespace SfdStamp

// Append: -1 when the ring was already full.
GUEST_FUNCTION_EU(0x00293670, 0x98, func_00293670) {
    namespace Q = SfdStampRing;
    u32 q = arg<0>(ctx), s = arg<1>(ctx), full = arg<2>(ctx);
    s32 held = Q::held.get(ctx, q), capacity = Q::capacity.get(ctx, q);
    if (held == capacity) {
        st<u32>(ctx, full, 1);
        return ret(ctx, (u32)-1);
    }
    s32 w = Q::write.get(ctx, q);
    u32 slot = Q::array.get(ctx, q) + SfdStamp::size_of * (u32)w;
    st<u64>(ctx, slot, ld<u64>(ctx, s));
    st<u64>(ctx, slot + 8, ld<u64>(ctx, s + 8));
    if (++w == capacity) w -= capacity;
    Q::write.set(ctx, q, w);
    Q::held.set(ctx, q, ++held);
    st<u32>(ctx, full, held >= capacity ? 1 : 0);
    ret(ctx, 0);
}

// Look-up by buffer position in stream i.
GUEST_FUNCTION_EU(0x00293708, 0x78, func_00293708) {
    u32 h = arg<0>(ctx), i = arg<1>(ctx), p = arg<2>(ctx), out = arg<3>(ctx);
    st<s64>(ctx, out, -1);
    u32 r = sfd_stream(h, i);
    if (ld<u32>(ctx, r + SfdStreamRecord::stamps) == 0) return ret(ctx, 0);
    u32 start = SfdStreamRecord::area.get(ctx, r), size = (u32)SfdStreamRecord::ring_size.get(ctx, r);
    if (p >= start + size) p -= size;
    call(ctx, func_00293780, self, r + SfdStreamRecord::stamps, p, out, start, size);
    ret(ctx, 0);
}

// Takes the stamp that contains the position: the stamps before it are dropped.
GUEST_FUNCTION_EU(0x00293780, 0x98, func_00293780) {
    namespace Q = SfdStampRing;
    u32 q = arg<0>(ctx), p = arg<1>(ctx), out = arg<2>(ctx), start = arg<3>(ctx), size = arg<4>(ctx);
    if (Q::held.get(ctx, q) <= 0) return;
    s32 k = (s32)call(ctx, func_00293818, self, q, p, start, size);
    if (k == -1) return;
    s32 capacity = Q::capacity.get(ctx, q);
    s32 read = Q::read.get(ctx, q) + k;
    if (read >= capacity) read -= capacity;
    Q::read.set(ctx, q, read);
    Q::held.set(ctx, q, Q::held.get(ctx, q) - k);
    u32 slot = Q::array.get(ctx, q) + SfdStamp::size_of * (u32)read;
    st<u64>(ctx, out, ld<u64>(ctx, slot));
    st<u64>(ctx, out + 8, ld<u64>(ctx, slot + 8));
}

// Position search: the number of stamps before the one that contains p, or -1.
GUEST_FUNCTION_EU(0x00293818, 0xC8, func_00293818) {
    namespace Q = SfdStampRing;
    u32 q = arg<0>(ctx), p = arg<1>(ctx), start = arg<2>(ctx), size = arg<3>(ctx);
    s32 held = Q::held.get(ctx, q);
    if (held <= 0) return ret(ctx, (u32)-1);
    s32 capacity = Q::capacity.get(ctx, q), read = Q::read.get(ctx, q);
    u32 end = start + size;
    for (s32 k = 0; k < held; ++k) {
        poll(ctx);
        u32 slot = Q::array.get(ctx, q) + SfdStamp::size_of * (u32)rem32(read + k, capacity);
        u32 a = SfdStamp::address.get(ctx, slot), e = a + SfdStamp::size.get(ctx, slot);
        bool in = e > end ? (a <= p && p < end) || (start <= p && p < e - size) : (a <= p && p < e);
        if (in) return ret(ctx, (u32)k);
    }
    ret(ctx, (u32)-1);
}

// Fullness of stream i's ring.
GUEST_FUNCTION_EU(0x002938E0, 0x40, func_002938E0) {
    u32 q = sfd_stream(arg<0>(ctx), arg<1>(ctx)) + SfdStreamRecord::stamps;
    if (SfdStampRing::array.get(ctx, q) == 0) return ret(ctx, 0);
    ret(ctx, SfdStampRing::held.get(ctx, q) >= SfdStampRing::capacity.get(ctx, q) ? 1 : 0);
}

}  // namespace guest
