// newlib's memory functions over guest memory: whole ranges in main memory or the scratchpad go
// through one host operation, anything else byte by byte through the guest's loads and stores.
#include "guest/libc/libc_internal.h"

namespace guest {

// Host pointer to the bytes from a to the end of the memory view holding it (count in *avail),
// or null when a is not in main memory or the scratchpad.
static u8* memory_run(u32 a, u32* avail) {
    if (guest_is_ram(a)) {
        *avail = (((a >> 25) + 1) << 25) - a;
        return guest_host_ptr(a, 1);
    }
    if (a - SCRATCHPAD_BASE < SCRATCHPAD_SIZE) {
        *avail = SCRATCHPAD_BASE + SCRATCHPAD_SIZE - a;
        return guest_host_ptr(a, 1);
    }
    *avail = 0;
    return nullptr;
}

void libc_to_guest(GuestContext* ctx, u32 dst, const void* src, u32 n) {
    if (u8* d = libc_span(dst, n)) {
        __builtin_memcpy(d, src, n);
        return;
    }
    const u8* s = (const u8*)src;
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        st<u8>(ctx, dst + i, s[i]);
    }
}

void libc_from_guest(GuestContext* ctx, void* dst, u32 src, u32 n) {
    if (const u8* s = libc_span(src, n)) {
        __builtin_memcpy(dst, s, n);
        return;
    }
    u8* d = (u8*)dst;
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        d[i] = ld<u8>(ctx, src + i);
    }
}

u32 libc_strlen(GuestContext* ctx, u32 a) {
    u32 n = 0;
    for (;;) {
        poll(ctx);
        u32 avail;
        if (const u8* p = memory_run(a + n, &avail)) {
            const void* z = __builtin_memchr(p, 0, avail);
            if (z) return n + (u32)((const u8*)z - p);
            n += avail;
            continue;
        }
        // Outside the fast-path memory: the slow path serves the byte or ends the program.
        if (ld<u8>(ctx, a + n) == 0) return n;
        ++n;
    }
}

// The byte-wise copy for ranges outside the fast-path memory, as memmove.
static KV_NOINLINE void memory_move_slow(GuestContext* ctx, u32 dst, u32 src, u32 n) {
    if (dst - src >= n) {  // dst below src, or no overlap: forward
        for (u32 i = 0; i < n; ++i) {
            poll(ctx);
            st<u8>(ctx, dst + i, ld<u8>(ctx, src + i));
        }
    } else {
        for (u32 i = n; i-- > 0;) {
            poll(ctx);
            st<u8>(ctx, dst + i, ld<u8>(ctx, src + i));
        }
    }
}

static KV_NOINLINE void memory_set_slow(GuestContext* ctx, u32 dst, u8 value, u32 n) {
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        st<u8>(ctx, dst + i, value);
    }
}

// As memmove: the result is that of copying through a buffer.
void libc_move(GuestContext* ctx, u32 dst, u32 src, u32 n) {
    if (n == 0) return;
    // The common case first: both ranges in the first view of main memory.
    u32 dl = dst + (n - 1), sl = src + (n - 1);
    if (KV_LIKELY(((dst | src | dl | sl) & 0xFE000000u) == 0 && dl >= dst && sl >= src)) {
        __builtin_memmove(guest_host_ptr(dst, 1), guest_host_ptr(src, 1), n);
        return;
    }
    u8* d = libc_span(dst, n);
    const u8* s = libc_span(src, n);
    if (d && s) {
        __builtin_memmove(d, s, n);
        return;
    }
    memory_move_slow(ctx, dst, src, n);
}

// memcpy($a0 destination, $a1 source, $a2 count) -> $a0. Overlapping ranges are copied as by
// memmove rather than left undefined.
GUEST_FUNCTION(0x00127218, 0x100, memcpy, "func_00127218") {
    u32 dst = arg<0>(ctx);
    ret(ctx, dst);
    libc_move(ctx, dst, arg<1>(ctx), arg<2>(ctx));
}

GUEST_UNLISTED(memmove) {
    u32 dst = arg<0>(ctx);
    libc_move(ctx, dst, arg<1>(ctx), arg<2>(ctx));
    ret(ctx, dst);
}

// memset($a0 address, $a1 byte, $a2 count) -> $a0.
GUEST_UNLISTED(memset) {
    u32 dst = arg<0>(ctx), n = arg<2>(ctx);
    u8 value = (u8)arg<1>(ctx);
    ret(ctx, dst);
    if (u8* d = libc_span(dst, n)) {
        __builtin_memset(d, value, n);
        return;
    }
    memory_set_slow(ctx, dst, value, n);
}

// memcmp($a0, $a1, $a2 count) -> the difference of the first differing bytes as unsigned
// values, 0 when the ranges are equal.
GUEST_FUNCTION(0x00127180, 0x98, memcmp, "func_00127180") {
    u32 a = arg<0>(ctx), b = arg<1>(ctx), n = arg<2>(ctx);
    const u8* p = libc_span(a, n);
    const u8* q = libc_span(b, n);
    s32 result = 0;
    if (p && q) {
        if (__builtin_memcmp(p, q, n) == 0) n = 0;
        for (u32 i = 0; i < n; ++i) {  // no poll: host views of the two ranges
            if (p[i] != q[i]) {
                result = (s32)p[i] - (s32)q[i];
                break;
            }
        }
    } else {
        for (u32 i = 0; i < n; ++i) {
            poll(ctx);
            u8 x = ld<u8>(ctx, a + i), y = ld<u8>(ctx, b + i);
            if (x != y) {
                result = (s32)x - (s32)y;
                break;
            }
        }
    }
    ret(ctx, (u32)result);
}

}  // namespace guest
