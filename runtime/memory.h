// Guest memory: 32 MiB of main memory, the 16 KiB scratchpad and the slow path that stands
// in for the EE and GS hardware registers. The fast-path rule is inlined here; everything
// else is one call.
#pragma once
#include <stddef.h>

#include "runtime/context.h"

inline constexpr u32 GUEST_RAM_SIZE = 0x2000000;
inline constexpr u32 SCRATCHPAD_BASE = 0x70000000;
inline constexpr u32 SCRATCHPAD_SIZE = 0x4000;

// Main memory. The block is reserved when the program starts and its base never changes: a
// const pointer, so that the compiler keeps it in a register across guest stores instead of
// reloading it after every byte store (which could otherwise alias it).
extern u8* const g_ram;
extern u8 g_scratchpad[SCRATCHPAD_SIZE];

// Zeroes main memory and reports whether it exists: 0, or -1 when it could not be had.
int alloc_guest_ram();

// Slow path: EE registers at 0x10000000, GS privileged registers at 0x12000000; any other
// address ends the program through the fatal dump.
u32 mmio_read(GuestContext* ctx, u32 address, u32 size);
void mmio_write(GuestContext* ctx, u32 address, u32 size, u64 value);
void read128_slow(GuestContext* ctx, u32 address, u128* out);
void write128_slow(GuestContext* ctx, u32 address, const u128* in);

// The register map: the units behind the registers register their windows at start-up. A
// handler gets the address as the guest gave it and the access size (1, 2, 4, or 8 for a write)
// and returns 1 when it served the access, 0 to leave it to the register store, where every
// word reads back as written and the first read and write of each are logged. A null handler
// leaves its direction to the store. Windows lie in the EE or the GS registers and do not overlap.
using MmioRead = int (*)(u32 address, u32 size, u32* value);
using MmioWrite = int (*)(u32 address, u32 size, u64 value);
// Adds the window at base (an address without segment bits), or gives the window already there
// its new size and handlers.
void mmio_map(u32 base, u32 size, MmioRead read, MmioWrite write);
// The store's own handling of a write, for a handler that acts on what the store keeps.
void mmio_store_write(u32 address, u32 size, u64 value);
// The segment bits dropped: the address the register windows are placed at.
KV_INLINE u32 mmio_physical(u32 address) { return address & 0x1FFFFFFFu; }

// 64-bit access to the GS privileged register store, without logging or side effects.
u64 gs_priv_read(u32 address);
void gs_priv_write(u32 address, u64 value);

// Loads a 32-bit little-endian ELF into main memory; 0 with the entry address, or -1 and, when
// `why` is given, the reason in it (the system's error, or which header field or segment is
// wrong). A file refused for what its headers say leaves guest memory as it was.
int load_elf(const char* path, u32* entry, char* why = nullptr, size_t why_size = 0);

// True when an access at a goes to main memory by its segment and offset (its first byte).
KV_INLINE bool guest_is_ram(u32 a) {
    return ((0x70Du >> (a >> 28)) & 1) && (a & 0x0E000000u) == 0;
}

// The fast-path rule for an n-byte access at a (n of 1 to 16). Main memory serves it when a's
// segment is one of main memory's and the whole access lies below 32 MiB: a without its segment
// is then the offset into main memory. An access that starts in the last bytes and runs past
// the end is not main memory's: it takes the slow path, which ends it as unmapped. Most
// accesses are made through segment 0, where a is the offset: one comparison settles them,
// and only the others look at the segment.
KV_INLINE u32 guest_ram_offset(u32 a) { return a & 0x0FFFFFFFu; }
KV_INLINE bool guest_ram_at(u32 a, u32 n, u32& offset) {
    offset = a;
    if (KV_LIKELY(a <= GUEST_RAM_SIZE - n)) return true;
    offset = guest_ram_offset(a);
    return ((0x70Du >> (a >> 28)) & 1) & (offset <= GUEST_RAM_SIZE - n);
}
// The scratchpad serves it when it lies wholly in 0x70000000-0x70003FFF; a XOR its base is then
// the offset into the scratchpad.
KV_INLINE bool guest_scratchpad_holds(u32 a, u32 n) { return (a ^ SCRATCHPAD_BASE) <= SCRATCHPAD_SIZE - n; }

// Host pointer for n bytes from a that lie wholly in main memory or wholly in the scratchpad,
// or null when they do not (the slow path, or a range that runs off the end).
KV_INLINE u8* guest_host_ptr(u32 a, u32 n) {
    if (KV_LIKELY(guest_is_ram(a)))
        return (a & 0x01FFFFFFu) + (u64)n <= GUEST_RAM_SIZE ? g_ram + (a & 0x01FFFFFFu) : nullptr;
    if (n <= SCRATCHPAD_SIZE && a - SCRATCHPAD_BASE <= SCRATCHPAD_SIZE - n) return g_scratchpad + (a & 0x3FFFu);
    return nullptr;
}

// The accesses the fast path does not serve: registers and faults. Cold, so that the compiler
// keeps every guest load and store a straight line with these calls out of the way.
KV_NOINLINE KV_COLD u64 guest_read_other(GuestContext* ctx, u32 a, u32 n);
KV_NOINLINE KV_COLD void guest_write_other(GuestContext* ctx, u32 a, u32 n, u64 value);
KV_NOINLINE KV_COLD void guest_read128_other(GuestContext* ctx, u32 a, u128* out);
KV_NOINLINE KV_COLD void guest_write128_other(GuestContext* ctx, u32 a, const u128* in);

// The bytes a typed access moves: T at a host address, and T in the low bytes of the 64-bit
// word that the out-of-line paths take and give.
template <class T>
KV_INLINE T host_load(const u8* p) {
    T v;
    __builtin_memcpy(&v, p, sizeof(T));
    return v;
}
template <class T>
KV_INLINE void host_store(u8* p, T v) { __builtin_memcpy(p, &v, sizeof(T)); }
template <class T>
KV_INLINE T from_word(u64 w) { return host_load<T>((const u8*)&w); }
template <class T>
KV_INLINE u64 to_word(T v) {
    u64 w = 0;
    host_store<T>((u8*)&w, v);
    return w;
}

// Typed guest loads and stores (T of 1, 2, 4 or 8 bytes), for guest functions and runtime code.
template <class T>
KV_INLINE T ld(GuestContext* ctx, u32 a) {
    static_assert(sizeof(T) <= 8, "use ld128 for quadwords");
    u32 offset;
    if (KV_LIKELY(guest_ram_at(a, sizeof(T), offset))) return host_load<T>(g_ram + offset);
    if (KV_UNLIKELY(guest_scratchpad_holds(a, sizeof(T)))) return host_load<T>(g_scratchpad + (a ^ SCRATCHPAD_BASE));
    return from_word<T>(guest_read_other(ctx, a, sizeof(T)));
}

template <class T>
KV_INLINE void st(GuestContext* ctx, u32 a, T v) {
    static_assert(sizeof(T) <= 8, "use st128 for quadwords");
    u32 offset;
    if (KV_LIKELY(guest_ram_at(a, sizeof(T), offset))) host_store<T>(g_ram + offset, v);
    else if (KV_UNLIKELY(guest_scratchpad_holds(a, sizeof(T)))) host_store<T>(g_scratchpad + (a ^ SCRATCHPAD_BASE), v);
    else guest_write_other(ctx, a, sizeof(T), to_word(v));
}

// Quadword accesses ignore the low four bits of the address, so they never run past an end.
KV_INLINE u128 ld128(GuestContext* ctx, u32 a) {
    u128 v;
    a &= ~15u;
    u32 offset;
    if (KV_LIKELY(guest_ram_at(a, 16, offset))) __builtin_memcpy(&v, g_ram + offset, 16);
    else if (KV_UNLIKELY(guest_scratchpad_holds(a, 16))) __builtin_memcpy(&v, g_scratchpad + (a ^ SCRATCHPAD_BASE), 16);
    else guest_read128_other(ctx, a, &v);
    return v;
}

KV_INLINE void st128(GuestContext* ctx, u32 a, u128 v) {
    a &= ~15u;
    u32 offset;
    if (KV_LIKELY(guest_ram_at(a, 16, offset))) __builtin_memcpy(g_ram + offset, &v, 16);
    else if (KV_UNLIKELY(guest_scratchpad_holds(a, 16))) __builtin_memcpy(g_scratchpad + (a ^ SCRATCHPAD_BASE), &v, 16);
    else guest_write128_other(ctx, a, &v);
}

// Four quadwords from a, as a 4x4 matrix is moved: each address's low four bits cleared as a
// quadword access clears them, and one range check when all 64 bytes lie in main memory.
KV_INLINE void ld128x4(GuestContext* ctx, u32 a, void* out) {
    u32 offset;
    if (KV_LIKELY(guest_ram_at(a & ~15u, 64, offset))) {
        __builtin_memcpy(out, g_ram + offset, 64);
        return;
    }
    for (u32 i = 0; i < 4; ++i) {
        u128 v = ld128(ctx, a + 16 * i);
        __builtin_memcpy((u8*)out + 16 * i, &v, 16);
    }
}
KV_INLINE void st128x4(GuestContext* ctx, u32 a, const void* in) {
    u32 offset;
    if (KV_LIKELY(guest_ram_at(a & ~15u, 64, offset))) {
        __builtin_memcpy(g_ram + offset, in, 64);
        return;
    }
    for (u32 i = 0; i < 4; ++i) {
        u128 v;
        __builtin_memcpy(&v, (const u8*)in + 16 * i, 16);
        st128(ctx, a + 16 * i, v);
    }
}

// Main memory through the uncached segment (0x20000000 to 0x21FFFFFF), the view the SDK gives
// the buffers that the DMA controller and the IOP read and write. The general rule settles
// segment 0 with its first comparison and reaches every other segment off the straight line;
// guest code that forms an uncached address itself reaches it through these instead, with one
// comparison of its own. Any other address takes the general rule, so that what these read and
// write is always what ld and st would.
inline constexpr u32 UNCACHED_BASE = 0x20000000;
KV_INLINE bool guest_uncached_at(u32 a, u32 n, u32& offset) {
    offset = a - UNCACHED_BASE;
    return offset <= GUEST_RAM_SIZE - n;
}
// The general rule for the accesses that are not the uncached segment's.
KV_NOINLINE KV_COLD u64 guest_read_not_uncached(GuestContext* ctx, u32 a, u32 n);
KV_NOINLINE KV_COLD void guest_write_not_uncached(GuestContext* ctx, u32 a, u32 n, u64 value);
KV_NOINLINE KV_COLD void guest_read128_not_uncached(GuestContext* ctx, u32 a, u128* out);
KV_NOINLINE KV_COLD void guest_write128_not_uncached(GuestContext* ctx, u32 a, const u128* in);

template <class T>
KV_INLINE T ld_uncached(GuestContext* ctx, u32 a) {
    static_assert(sizeof(T) <= 8, "use ld128_uncached for quadwords");
    u32 offset;
    if (KV_LIKELY(guest_uncached_at(a, sizeof(T), offset))) return host_load<T>(g_ram + offset);
    return from_word<T>(guest_read_not_uncached(ctx, a, sizeof(T)));
}

template <class T>
KV_INLINE void st_uncached(GuestContext* ctx, u32 a, T v) {
    static_assert(sizeof(T) <= 8, "use st128_uncached for quadwords");
    u32 offset;
    if (KV_LIKELY(guest_uncached_at(a, sizeof(T), offset))) host_store<T>(g_ram + offset, v);
    else guest_write_not_uncached(ctx, a, sizeof(T), to_word(v));
}

KV_INLINE u128 ld128_uncached(GuestContext* ctx, u32 a) {
    u128 v;
    a &= ~15u;
    u32 offset;
    if (KV_LIKELY(guest_uncached_at(a, 16, offset))) __builtin_memcpy(&v, g_ram + offset, 16);
    else guest_read128_not_uncached(ctx, a, &v);
    return v;
}

KV_INLINE void st128_uncached(GuestContext* ctx, u32 a, u128 v) {
    a &= ~15u;
    u32 offset;
    if (KV_LIKELY(guest_uncached_at(a, 16, offset))) __builtin_memcpy(g_ram + offset, &v, 16);
    else guest_write128_not_uncached(ctx, a, &v);
}

KV_INLINE f32 ld_f(GuestContext* ctx, u32 a) { return u2f(ld<u32>(ctx, a)); }
KV_INLINE void st_f(GuestContext* ctx, u32 a, f32 v) { st<u32>(ctx, a, f2u(v)); }
