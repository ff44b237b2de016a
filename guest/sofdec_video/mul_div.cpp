// Multiply-then-divide with the full 64-bit product, and its rounding variants.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

GUEST_DECLARE2(func_002784E8, 0x002784E8, 0x0027B438);

// (x * y) / d truncated; by 0 the largest value of the product's sign.
GUEST_FUNCTION2(0x002784E8, 108, 0x0027B438, 108, func_002784E8) {
    s32 x = arg<0, s32>(ctx), y = arg<1, s32>(ctx), d = arg<2, s32>(ctx);
    if (d == 0) {
        ret(ctx, ((u32)x ^ (u32)y) >> 31 ? 0x80000000u : 0x7FFFFFFFu);
        return;
    }
    ret(ctx, (u32)div64((s64)x * y, d));
}

GUEST_FUNCTION2(0x002784D0, 20, 0x0027B420, 20, func_002784D0) {
    ret(ctx, call(ctx, func_002784E8, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx)));
}

// x * y / d rounded to nearest, halves away from zero; signs handled apart. d is not 0.
static s64 mul_div_rounded(s64 x, s64 y, s64 d) {
    s64 s = 1;
    if (x < 0) s = -s, x = (s64)(0ull - (u64)x);
    if (y < 0) s = -s, y = (s64)(0ull - (u64)y);
    if (d < 0) s = -s, d = (s64)(0ull - (u64)d);
    s64 q = div64((s64)((u64)x * (u64)y + (u64)(d / 2)), d);
    return s < 0 ? (s64)(0ull - (u64)q) : q;
}

GUEST_FUNCTION2(0x00278558, 176, 0x0027B4A8, 176, func_00278558) {
    s64 x = (s64)arg64<0>(ctx), y = (s64)arg64<1>(ctx), d = (s64)arg64<2>(ctx);
    if (d == 0) {
        ret(ctx, (x ^ y) >= 0 ? 0x7FFFFFFFu : 0x80000000u);
        return;
    }
    ret(ctx, (u32)mul_div_rounded(x, y, d));
}

GUEST_FUNCTION2(0x00278608, 168, 0x0027B558, 168, func_00278608) {
    s64 x = (s64)arg64<0>(ctx), y = (s64)arg64<1>(ctx), d = (s64)arg64<2>(ctx);
    if (d == 0) {
        ret64(ctx, (x ^ y) >= 0 ? 0x7FFFFFFFFFFFFFFFull : 0x8000000000000000ull);
        return;
    }
    ret64(ctx, (u64)mul_div_rounded(x, y, d));
}

}  // namespace guest
