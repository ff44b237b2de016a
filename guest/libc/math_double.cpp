// newlib's double-precision math functions, as the soft-double convention passes doubles: the
// argument's 64 bits in $a0 ($a1), the result's in $v0. Computed by the host's math library
// with IEEE special cases (sqrt is exact; sin and cos of an infinity and sqrt of a negative
// number are NaN), outside the guest thread's flush-to-zero mode.
#include "guest/libc/libc_internal.h"

namespace guest {

namespace {

template <f64 (*Fn)(f64)>
KV_INLINE u64 math_unary(u64 bits) {
    f64 x = u2d(bits);
    IeeeScope ieee;
    fp_barrier(x);
    f64 r = Fn(x);
    fp_barrier(r);
    return d2u(r);
}

f64 math_sin(f64 x) { return __builtin_sin(x); }
f64 math_cos(f64 x) { return __builtin_cos(x); }
f64 math_sqrt(f64 x) { return __builtin_sqrt(x); }

}  // namespace

GUEST_LISTED_EU(0x0011F048, 0x100, sin) { ret64(ctx, math_unary<math_sin>(arg64<0>(ctx))); }

GUEST_LISTED_EU(0x0011EA60, 0x100, cos) { ret64(ctx, math_unary<math_cos>(arg64<0>(ctx))); }

GUEST_LISTED_EU(0x0011F868, 0x14, sqrt) { ret64(ctx, math_unary<math_sqrt>(arg64<0>(ctx))); }

// atan2($a0 y, $a1 x).
GUEST_LISTED_EU(0x0011F850, 0x14, atan2) {
    f64 y = u2d(arg64<0>(ctx)), x = u2d(arg64<1>(ctx));
    IeeeScope ieee;
    fp_barrier(y);
    fp_barrier(x);
    f64 r = __builtin_atan2(y, x);
    fp_barrier(r);
    ret64(ctx, d2u(r));
}

// fabs: the double with its sign bit cleared (NaN included).
GUEST_UNLISTED(fabs) { ret64(ctx, arg64<0>(ctx) & 0x7FFFFFFFFFFFFFFFull); }

// isnan: 1 for a NaN of either sign, else 0.
GUEST_LISTED_EU(0x0011EE20, 0x20, isnan) {
    u64 b = arg64<0>(ctx) & 0x7FFFFFFFFFFFFFFFull;
    ret(ctx, b > 0x7FF0000000000000ull ? 1u : 0u);
}

}  // namespace guest
