// Keyframe curves: a three-component value moved towards a target over a duration, linear or
// with a cubic ease-in, ease-out or ease-in-out, stepped once a frame by its owner.
#include "guest/factory_methods_a/keyframe_curve.h"

namespace guest {

GUEST_DECLARE(func_001004B0);  // heap release

// Destroy: the record carries nothing to take down; only a delete releases it.
GUEST_FUNCTION_EU(0x001F1A30, 0x50, func_001F1A30) {
    u32 curve = arg<0>(ctx);
    if (curve != 0 && (s16)(arg<1>(ctx) & 0xFFFF) > 0) call(ctx, func_001004B0, self, curve);
    ret(ctx, curve);
}

// Initialise: idle at the origin with w = 1.0; type, times and shape values stay.
GUEST_FUNCTION_EU(0x001F1A80, 0x30, func_001F1A80) {
    u32 curve = arg<0>(ctx);
    KeyframeCurve::flags.set(ctx, curve, 0);
    for (u32 v = KeyframeCurve::current; v <= KeyframeCurve::target; v += 16) {  // no poll: the two vectors
        st_f(ctx, curve + v, 0.0f);
        st_f(ctx, curve + v + 4, 0.0f);
        st_f(ctx, curve + v + 8, 0.0f);
        st_f(ctx, curve + v + 12, 1.0f);
    }
    ret(ctx, curve);
}

// Step by dt (f12). The cubic shapes give the value at the elapsed time before this step's dt is
// added, so a move reaches its target through the arrival test alone.
GUEST_FUNCTION_EU(0x001F1AB0, 0x350, func_001F1AB0) {
    u32 curve = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (dt <= 0.0f) return;
    f32 e = KeyframeCurve::elapsed.get(ctx, curve);
    f32 d = KeyframeCurve::duration.get(ctx, curve);
    if (!(e > d)) {
        s16 type = (s16)KeyframeCurve::motion.get(ctx, curve);
        f32 left = fsub(d, e);
        f32 u = fdiv(e, d);
        for (u32 i = 0; i < 3; ++i) {  // no poll: the three components
            u32 ca = curve + KeyframeCurve::current + 4 * i;
            f32 c = ld_f(ctx, ca);
            f32 t = ld_f(ctx, curve + KeyframeCurve::target + 4 * i);
            f32 s = ld_f(ctx, curve + KeyframeCurve::travel + 4 * i);
            f32 delta = 0.0f;
            if (type == 3) {
                f32 h = fdiv(s, 2.0f);
                if (e < fdiv(d, 2.0f)) {
                    f32 w = fadd(u, u);
                    delta = fsub(fmul(fmul(fmul(h, w), w), w), fsub(c, fsub(t, s)));
                } else {
                    f32 w = fmul(2.0f, fsub(1.0f, u));
                    delta = fsub(fsub(t, c), fmul(fmul(fmul(h, w), w), w));
                }
            } else if (type == 2) {
                f32 v = fsub(1.0f, u);
                delta = fsub(fsub(t, c), fmul(fmul(fmul(v, s), v), v));
            } else if (type == 1) {
                delta = fsub(fmul(fmul(fmul(u, s), u), u), fsub(c, fsub(t, s)));
            } else if (type == 0) {
                delta = fmul(fdiv(fsub(t, c), left), dt);
            }
            st_f(ctx, ca, fadd(c, delta));
        }
        KeyframeCurve::elapsed.set(ctx, curve, fadd(e, dt));
    }
    if (KeyframeCurve::elapsed.get(ctx, curve) >= d) {
        for (u32 i = 0; i < 3; ++i) {  // no poll: the three components
            st_f(ctx, curve + KeyframeCurve::current + 4 * i, ld_f(ctx, curve + KeyframeCurve::target + 4 * i));
        }
        KeyframeCurve::flags.set(ctx, curve, KeyframeCurve::flags.get(ctx, curve) & 0xFD);
    }
}

// Reset: idle, linear, no time; values and shape values stay.
GUEST_FUNCTION_EU(0x001F1E00, 0x20, func_001F1E00) {
    u32 curve = arg<0>(ctx);
    KeyframeCurve::flags.set(ctx, curve, 0);
    KeyframeCurve::motion.set(ctx, curve, 0);
    KeyframeCurve::elapsed.set(ctx, curve, 0.0f);
    KeyframeCurve::duration.set(ctx, curve, 0.0f);
}

}  // namespace guest
