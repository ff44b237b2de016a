// The movie library's copy and fill routines: wrappers of the C library's memcpy, a byte and a
// word copy in unrolled blocks, and a byte and a word fill that run from the end of the area.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

GUEST_DECLARE2(func_00271EB0, 0x00271EB0, 0x00274E00);
GUEST_DECLARE2(func_00271EC8, 0x00271EC8, 0x00274E18);
GUEST_DECLARE2(func_00271EE0, 0x00271EE0, 0x00274E30);
GUEST_DECLARE2(func_00271EF8, 0x00271EF8, 0x00274E48);

// The layer's record copies (exact bytes, whatever the alignment).
void sfd_copy(GuestContext* ctx, u32 to, u32 from, u32 n) {
    for (u32 i = 0; i < n; ++i) st<u8>(ctx, to + i, ld<u8>(ctx, from + i));  // no poll: a fixed record
}

static void memory_routines_memcpy(GuestContext* ctx, u32 self) {
    ret(ctx, call(ctx, memcpy, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx)));
}

GUEST_FUNCTION2(0x00271EB0, 20, 0x00274E00, 20, func_00271EB0) { memory_routines_memcpy(ctx, self); }
GUEST_FUNCTION2(0x00271EC8, 20, 0x00274E18, 20, func_00271EC8) { memory_routines_memcpy(ctx, self); }
GUEST_FUNCTION2(0x00271EE0, 20, 0x00274E30, 20, func_00271EE0) { memory_routines_memcpy(ctx, self); }
GUEST_FUNCTION2(0x00271EF8, 20, 0x00274E48, 20, func_00271EF8) { memory_routines_memcpy(ctx, self); }
GUEST_FUNCTION2(0x00271F10, 20, 0x00274E60, 20, func_00271F10) { ret(ctx, call(ctx, func_00271EB0, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx))); }
GUEST_FUNCTION2(0x00271F28, 20, 0x00274E78, 20, func_00271F28) { ret(ctx, call(ctx, func_00271EC8, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx))); }
GUEST_FUNCTION2(0x00271F40, 20, 0x00274E90, 20, func_00271F40) { ret(ctx, call(ctx, func_00271EE0, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx))); }
GUEST_FUNCTION2(0x00271F58, 20, 0x00274EA8, 20, func_00271F58) { ret(ctx, call(ctx, func_00271EF8, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx))); }

// Byte copy: the remainder of 32 one byte at a time, then blocks of 32 in ascending order.
GUEST_FUNCTION2(0x00271F70, 464, 0x00274EC0, 464, func_00271F70) {
    u32 d = arg<0>(ctx), s = arg<1>(ctx), n = arg<2>(ctx);
    for (u32 i = 0; i < (n & 31); ++i) {
        poll(ctx);
        st<u8>(ctx, d++, ld<u8>(ctx, s++));
    }
    for (u32 b = 0; b < (n >> 5); ++b) {
        poll(ctx);
        for (u32 k = 0; k < 32; ++k) st<u8>(ctx, d + k, ld<u8>(ctx, s + k));  // no poll: the guest unrolls the block
        d += 32;
        s += 32;
    }
}

// Word copy: the remainder of 16 one word at a time, then blocks of 16 words.
GUEST_FUNCTION2(0x00272140, 268, 0x00275090, 268, func_00272140) {
    u32 d = arg<0>(ctx), s = arg<1>(ctx), n = arg<2>(ctx);
    for (u32 i = 0; i < (n & 15); ++i) {
        poll(ctx);
        st<u32>(ctx, d, ld<u32>(ctx, s));
        d += 4;
        s += 4;
    }
    for (u32 b = 0; b < (n >> 4); ++b) {
        poll(ctx);
        for (u32 k = 0; k < 64; k += 4) st<u32>(ctx, d + k, ld<u32>(ctx, s + k));  // no poll: the guest unrolls the block
        d += 64;
        s += 64;
    }
}

// Byte fill from the end of the area towards its start.
GUEST_FUNCTION2(0x00272250, 208, 0x002751A0, 208, func_00272250) {
    u32 n = arg<2>(ctx);
    u8 b = (u8)arg<1>(ctx);
    u32 p = arg<0>(ctx) + n;
    for (u32 i = 0; i < (n & 15); ++i) {
        poll(ctx);
        st<u8>(ctx, --p, b);
    }
    for (u32 k = 0; k < (n >> 4); ++k) {
        poll(ctx);
        for (u32 j = 1; j <= 16; ++j) st<u8>(ctx, p - j, b);  // no poll: the guest unrolls the block
        p -= 16;
    }
}

// Word fill from the end; returns the bytes filled.
GUEST_FUNCTION2(0x00272320, 200, 0x00275270, 200, func_00272320) {
    u32 v = arg<1>(ctx), n = arg<2>(ctx);
    u32 p = arg<0>(ctx) + 4 * n;
    for (u32 i = 0; i < (n & 15); ++i) {
        poll(ctx);
        p -= 4;
        st<u32>(ctx, p, v);
    }
    for (u32 k = 0; k < (n >> 4); ++k) {
        poll(ctx);
        for (u32 j = 1; j <= 16; ++j) st<u32>(ctx, p - 4 * j, v);  // no poll: the guest unrolls the block
        p -= 64;
    }
    ret(ctx, 4 * n);
}

}  // namespace guest
