// Fixed-width names used throughout kvoran. Kept free of heavy headers: every guest function
// includes this.
#pragma once
#include <stdint.h>

using u8 = uint8_t;
using u16 = uint16_t;
using u32 = uint32_t;
using u64 = uint64_t;
using s8 = int8_t;
using s16 = int16_t;
using s32 = int32_t;
using s64 = int64_t;
using f32 = float;
using f64 = double;

// A 128-bit register or memory quadword as two little-endian 64-bit halves.
struct alignas(16) u128 {
    u64 lo;
    u64 hi;
};

#if defined(__GNUC__)
#define KV_INLINE inline __attribute__((always_inline))
#define KV_NOINLINE __attribute__((noinline))
#define KV_COLD __attribute__((cold))
#define KV_LIKELY(x) __builtin_expect(!!(x), 1)
#define KV_UNLIKELY(x) __builtin_expect(!!(x), 0)
#define KV_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define KV_INLINE inline
#define KV_NOINLINE
#define KV_COLD
#define KV_LIKELY(x) (x)
#define KV_UNLIKELY(x) (x)
#define KV_PRINTF(f, a)
#endif

// Bit casts without <cstring> or <bit>.
KV_INLINE u32 f2u(f32 f) { return __builtin_bit_cast(u32, f); }
KV_INLINE f32 u2f(u32 u) { return __builtin_bit_cast(f32, u); }
KV_INLINE u64 d2u(f64 d) { return __builtin_bit_cast(u64, d); }
KV_INLINE f64 u2d(u64 u) { return __builtin_bit_cast(f64, u); }
