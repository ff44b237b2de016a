// The compiler runtime's soft-float double routines: doubles as their 64 bits in one register
// ($a0, $a1 in; $v0 out), IEEE results in round-to-nearest-even, subnormals included. The host's
// double arithmetic gives exactly those results, except that guest threads run with flush-to-
// zero and denormals-are-zero; when an operand or the result is zero or subnormal, the operation
// is done again with IEEE's handling (a zero result can hide a flushed one).
#include "guest/libc/libc_internal.h"

namespace guest {

namespace {

KV_INLINE bool soft_tiny(u64 bits) { return (bits & 0x7FF0000000000000ull) == 0; }
KV_INLINE bool soft_nan(u64 bits) { return (bits & 0x7FFFFFFFFFFFFFFFull) > 0x7FF0000000000000ull; }

enum SoftOp { SOFT_ADD, SOFT_SUB, SOFT_MUL, SOFT_DIV };

template <SoftOp Op>
KV_INLINE f64 soft_apply(f64 x, f64 y) {
    if constexpr (Op == SOFT_ADD) return x + y;
    else if constexpr (Op == SOFT_SUB) return x - y;
    else if constexpr (Op == SOFT_MUL) return x * y;
    else return x / y;
}

template <SoftOp Op>
KV_INLINE u64 soft_binary(u64 a, u64 b) {
    f64 x = u2d(a), y = u2d(b);
    f64 r = soft_apply<Op>(x, y);
    if (KV_UNLIKELY(soft_tiny(a) || soft_tiny(b) || soft_tiny(d2u(r)))) {
        IeeeScope ieee;
        fp_barrier(x);
        fp_barrier(y);
        r = soft_apply<Op>(x, y);
        fp_barrier(r);
    }
    return d2u(r);
}

// a <=> b as -1, 0, 1 on the bits (so that subnormals compare right whatever the thread's
// mode); `unordered` when either is a NaN.
KV_INLINE s32 soft_compare(u64 a, u64 b, s32 unordered) {
    if (soft_nan(a) || soft_nan(b)) return unordered;
    if (((a | b) << 1) == 0) return 0;  // +0 and -0
    bool na = (a >> 63) != 0, nb = (b >> 63) != 0;
    if (na != nb) return na ? -1 : 1;
    if (a == b) return 0;
    return ((a < b) != na) ? -1 : 1;
}

}  // namespace

GUEST_UNLISTED(__adddf3) { ret64(ctx, soft_binary<SOFT_ADD>(arg64<0>(ctx), arg64<1>(ctx))); }
GUEST_UNLISTED(__subdf3) { ret64(ctx, soft_binary<SOFT_SUB>(arg64<0>(ctx), arg64<1>(ctx))); }
GUEST_UNLISTED(__muldf3) { ret64(ctx, soft_binary<SOFT_MUL>(arg64<0>(ctx), arg64<1>(ctx))); }
// Division by zero gives the infinity of the operands' signs, 0/0 a NaN, as IEEE has it.
GUEST_UNLISTED(__divdf3) { ret64(ctx, soft_binary<SOFT_DIV>(arg64<0>(ctx), arg64<1>(ctx))); }

// __cmpdf2: -1 when a < b, 0 when equal, 1 when a > b, and 1 when either is a NaN.
GUEST_UNLISTED(__cmpdf2) { ret(ctx, (u32)soft_compare(arg64<0>(ctx), arg64<1>(ctx), 1)); }

// 1 when a > b, else 0 (also when either is a NaN).
GUEST_LISTED_EU(0x00102240, 0x20, func_00102240) {
    ret(ctx, soft_compare(arg64<0>(ctx), arg64<1>(ctx), -1) > 0 ? 1u : 0u);
}

// __floatsidf: the 32-bit signed integer in $a0 as a double (always exact).
GUEST_UNLISTED(__floatsidf) { ret64(ctx, d2u((f64)arg<0, s32>(ctx))); }

// __fixdfsi: truncation toward zero; beyond the 32-bit range (infinities included) the limit
// of the sign, NaN 0.
GUEST_UNLISTED(__fixdfsi) {
    u64 bits = arg64<0>(ctx);
    f64 x = u2d(bits);
    s32 r;
    if (soft_nan(bits)) r = 0;
    else if (x >= 2147483648.0) r = 0x7FFFFFFF;
    else if (x <= -2147483648.0) r = (s32)0x80000000u;
    else r = (s32)x;  // a subnormal truncates to 0 in either mode
    ret(ctx, (u32)r);
}

// Single to double precision ($f12 -> $v0), exact; a signalling NaN comes out quiet.
GUEST_FUNCTION(0x00121728, 0x60, func_00121728) {
    f32 x = arg_f<0>(ctx);
    f64 r = x;
    if (KV_UNLIKELY((f2u(x) & 0x7F800000u) == 0)) {
        IeeeScope ieee;
        fp_barrier(x);
        r = x;
        fp_barrier(r);
    }
    ret64(ctx, d2u(r));
}

// Double to single precision ($a0 -> $f0), the nearest value (ties to even); beyond the float
// range an infinity, below it a subnormal or zero.
GUEST_FUNCTION(0x001222E0, 0xF8, func_001222E0) {
    u64 bits = arg64<0>(ctx);
    f64 x = u2d(bits);
    f32 r = (f32)x;
    if (KV_UNLIKELY(soft_tiny(bits) || (f2u(r) & 0x7F800000u) == 0)) {
        IeeeScope ieee;
        fp_barrier(x);
        r = (f32)x;
        fp_barrier(r);
    }
    ret_f(ctx, r);
}

// "A double routine of the run-time range" that the SDK's float printer applies to a double
// before its integer conversion; what it computes is not described. It answers with its
// argument unchanged.
GUEST_FUNCTION(0x00121328, 0x100, func_00121328) {
    static u32 told;
    if (!told++) log_line("libc", "func_00121328: not implemented; the double is returned unchanged");
    ret64(ctx, arg64<0>(ctx));
}

// ---- 64-bit integers: operands in one 64-bit register each, the result in $v0 ----------------
// A zero divisor traps in the compiler runtime (its deliberate division by zero meets the
// compiler's zero-divisor check, a break): the program ends, as a guest break does here.

// The caller is named by self, the return address these unlisted routines were entered with.
[[noreturn]] static void int64_divide_by_zero(GuestContext* ctx, const char* who, u32 caller) {
    fatal(ctx, "%s: integer division by zero (break 7), called from %s", who, guest_function_name(caller));
}

// The most negative value over -1 wraps, as the EE's division gives it.
GUEST_UNLISTED(__divdi3) {
    s64 a = (s64)arg64<0>(ctx), b = (s64)arg64<1>(ctx);
    if (b == 0) int64_divide_by_zero(ctx, "__divdi3", self);
    ret64(ctx, (u64)div64(a, b));
}

GUEST_UNLISTED(__moddi3) {
    s64 a = (s64)arg64<0>(ctx), b = (s64)arg64<1>(ctx);
    if (b == 0) int64_divide_by_zero(ctx, "__moddi3", self);
    ret64(ctx, (u64)rem64(a, b));
}

GUEST_UNLISTED(__udivdi3) {
    u64 a = arg64<0>(ctx), b = arg64<1>(ctx);
    if (b == 0) int64_divide_by_zero(ctx, "__udivdi3", self);
    ret64(ctx, divu64(a, b));
}

GUEST_UNLISTED(__umoddi3) {
    u64 a = arg64<0>(ctx), b = arg64<1>(ctx);
    if (b == 0) int64_divide_by_zero(ctx, "__umoddi3", self);
    ret64(ctx, remu64(a, b));
}

GUEST_UNLISTED(__muldi3) { ret64(ctx, arg64<0>(ctx) * arg64<1>(ctx)); }

}  // namespace guest
