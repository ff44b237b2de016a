// Float steps kept in guest memory: a value that approaches a limit, and a phase over [0, 2)
// turned into a triangle wave.
#include "guest/sprite_control/sprite_control.h"

namespace guest {

// 1 when the limit is reached (the value then holds the limit exactly).
GUEST_FUNCTION_EU(0x0030CC00, 0x50, func_0030CC00) {
    u32 value = arg<0>(ctx);
    f32 step = arg_f<0>(ctx), limit = arg_f<1>(ctx);
    f32 x = fadd(ld_f(ctx, value), step);
    bool reached = step < 0.0f ? x <= limit : x >= limit;
    st_f(ctx, value, reached ? limit : x);
    ret(ctx, reached ? 1 : 0);
}

// The phase goes on by the step, wraps (or stops at 2.0), and the wave rises to 1 and falls.
GUEST_FUNCTION_EU(0x0030CC50, 0x60, func_0030CC50) {
    u32 phase = arg<0>(ctx);
    u32 wrap = arg<1>(ctx);
    f32 x = fadd(ld_f(ctx, phase), arg_f<0>(ctx));
    if (x >= 2.0f) x = wrap != 0 ? fsub(x, 2.0f) : 2.0f;
    st_f(ctx, phase, x);
    ret_f(ctx, x <= 1.0f ? x : fsub(2.0f, x));
}

}  // namespace guest
