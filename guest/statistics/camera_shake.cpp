// The battle camera's shake: an amplitude that decays by its rate times the frame step, and an
// offset that flips its sign every frame.
#include "guest/frame_core/frame_core.h"
#include "guest/statistics/statistics.h"

namespace guest {

GUEST_DECLARE(func_00139590);  // the SystemObject

namespace {
constexpr f32 k_shake_floor = 0.1f;  // at or below it the shake ends
}

GUEST_FUNCTION_EU(0x0035C6F0, 0x100, func_0035C6F0) {
    u32 out = arg<0>(ctx), shake = arg<1>(ctx);
    f32 step = arg_f<0>(ctx);
    f32 y = 0.0f;
    if (step != 0.0f) {
        f32 amp = CameraShake::amplitude.get(ctx, shake);
        if (amp <= k_shake_floor) {
            CameraShake::amplitude.set(ctx, shake, 0.0f);
        } else {
            s32 frame = SystemObject::frame_counter.get(ctx, call(ctx, func_00139590, self));
            y = (frame & 1) ? amp : fneg(amp);
            f32 next = fsub(amp, fmul(fmul(amp, CameraShake::decay.get(ctx, shake)), step));
            CameraShake::amplitude.set(ctx, shake, next < 0.0f ? 0.0f : next);
        }
    }
    st_f(ctx, out, 0.0f);
    st_f(ctx, out + 4, y);
    st_f(ctx, out + 8, 0.0f);
    st_f(ctx, out + 12, 1.0f);
}

GUEST_FUNCTION_EU(0x0035C7F0, 0x10, func_0035C7F0) {
    CameraShake::amplitude.set(ctx, arg<0>(ctx), arg_f<0>(ctx));
    CameraShake::decay.set(ctx, arg<0>(ctx), arg_f<1>(ctx));
}

GUEST_FUNCTION_EU(0x0035C800, 0x10, func_0035C800) {
    CameraShake::amplitude.set(ctx, arg<0>(ctx), 0.0f);
    CameraShake::decay.set(ctx, arg<0>(ctx), 0.0f);
}

}  // namespace guest
