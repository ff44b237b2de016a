// newlib's single-precision math functions: $f12 (and $f13) in, $f0 out. Each is computed in
// double precision by the host's math library and rounded once to single precision, which is
// correctly rounded but for the rare value within a double's rounding error of a tie. Special
// cases are IEEE's, as newlib gives them: NaN in gives NaN; sinf, cosf and tanf of an infinity,
// acosf and asinf beyond [-1, 1], fmodf by zero or of an infinity give NaN; signed zeros keep
// their sign where the function is odd. newlib is built here without errno-setting wrappers
// (acosf is a bare call of its body), so no error number is stored. The guest thread's
// flush-to-zero mode is set aside while they compute, so subnormal arguments count.
#include "guest/libc/libc_internal.h"

namespace guest {

namespace {

template <f64 (*Fn)(f64)>
KV_INLINE f32 mathf_unary(f32 x) {
    IeeeScope ieee;
    fp_barrier(x);
    f32 r = (f32)Fn((f64)x);
    fp_barrier(r);
    return r;
}

f64 mathf_sin(f64 x) { return __builtin_sin(x); }
f64 mathf_cos(f64 x) { return __builtin_cos(x); }
f64 mathf_tan(f64 x) { return __builtin_tan(x); }
f64 mathf_acos(f64 x) { return __builtin_acos(x); }
f64 mathf_asin(f64 x) { return __builtin_asin(x); }

}  // namespace

GUEST_FUNCTION(0x0011F6F0, 0x100, sinf, "func_0011F6F0") { ret_f(ctx, mathf_unary<mathf_sin>(arg_f<0>(ctx))); }

// The European table gives cosf no address; the Japanese one has it at 0x11F450.
GUEST_LISTED_JP(0x0011F450, 0x100, cosf, "func_0011F450") { ret_f(ctx, mathf_unary<mathf_cos>(arg_f<0>(ctx))); }

GUEST_UNLISTED(tanf) { ret_f(ctx, mathf_unary<mathf_tan>(arg_f<0>(ctx))); }

// floorf, exactly, on the bits: the largest integer not above x; -0 stays -0, a negative
// fraction above -1 gives -1.
GUEST_UNLISTED(floorf) {
    u32 b = f2u(arg_f<0>(ctx));
    u32 e = (b >> 23) & 0xFF;
    if (e >= 150) {  // already an integer, an infinity or NaN (made quiet)
        if (e == 255 && (b & 0x7FFFFF)) b |= 0x400000;  // not a data address: the fraction's quiet bit
    } else if (e < 127) {
        if (b & 0x7FFFFFFF) b = (b >> 31) ? 0xBF800000u : 0;
    } else {
        u32 mask = 0x7FFFFFu >> (e - 127);
        if (b & mask) {
            if (b >> 31) b += 0x800000u >> (e - 127);  // one more in magnitude, carrying up
            b &= ~mask;
        }
    }
    ret_f(ctx, u2f(b));
}

// The square root the guest C library gives; sqrtf(-0) is -0, a negative argument NaN.
GUEST_UNLISTED(sqrtf) {
    f32 x = arg_f<0>(ctx);
    IeeeScope ieee;
    fp_barrier(x);
    f32 r = __builtin_sqrtf(x);
    fp_barrier(r);
    ret_f(ctx, r);
}

// The remainder body: x - n*y with n = x / y truncated toward zero (exact; the sign of x).
GUEST_LISTED_EU(0x0011BE78, 0x200, __ieee754_fmodf) {
    f32 x = arg_f<0>(ctx), y = arg_f<1>(ctx);
    IeeeScope ieee;
    fp_barrier(x);
    fp_barrier(y);
    f32 r = __builtin_fmodf(x, y);
    fp_barrier(r);
    ret_f(ctx, r);
}

// fmodf($f12 x, $f13 y): a short entry that forwards to the remainder body.
GUEST_FUNCTION(0x0011F8C8, 0x14, fmodf, "func_0011F8C8") { __ieee754_fmodf(ctx, 0); }

// The arc cosine body: the angle in [0, pi].
GUEST_UNLISTED(__ieee754_acosf) { ret_f(ctx, mathf_unary<mathf_acos>(arg_f<0>(ctx))); }

// acosf: a 20-byte wrapper that calls __ieee754_acosf.
GUEST_LISTED_EU(0x0011F880, 0x14, acosf) { call(ctx, __ieee754_acosf, 0x0011F888, arg_f<0>(ctx)); }

// asinf: the angle in [-pi/2, pi/2].
GUEST_LISTED_EU(0x0011F898, 0x14, asinf) { ret_f(ctx, mathf_unary<mathf_asin>(arg_f<0>(ctx))); }

// atan2f($f12 y, $f13 x): the angle of (x, y) in [-pi, pi], with C's signed-zero cases.
GUEST_FUNCTION(0x0011F8B0, 0x14, atan2f, "func_0011F8B0") {
    f32 y = arg_f<0>(ctx), x = arg_f<1>(ctx);
    IeeeScope ieee;
    fp_barrier(y);
    fp_barrier(x);
    f32 r = (f32)__builtin_atan2((f64)y, (f64)x);
    fp_barrier(r);
    ret_f(ctx, r);
}

}  // namespace guest
