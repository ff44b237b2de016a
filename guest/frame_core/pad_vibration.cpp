// Pad vibration: each port record runs its two motors through its PadActuator for a time that the
// per-frame update counts down, all of it gated by the port's vibration setting in the options.
#include "guest/frame_core/frame_core.h"

namespace guest {

namespace {
// Starts, times and stops the two motors of a port. func_0013E860 and func_0013E7B0 store a time
// in the record and command the small or large motor; vibration_countdown lowers that time each
// frame and switches the motor off when it runs out, while func_0013E650 stops both at once. The
// option is asked again on each call, and only an answer of 1 counts as on.
bool vibration_on(GuestContext* ctx, u32 r, u32 self) {
    u32 options = call(ctx, func_002C5110, self);
    return call(ctx, func_002C52D0, self, options, (s32)PadPortRecord::port.get(ctx, r)) == 1;
}
}  // namespace

// One motor's countdown step of the per-frame update.
void vibration_countdown(GuestContext* ctx, u32 r, bool large, u32 self) {
    u32 at = r + (large ? PadPortRecord::large_time.offset : PadPortRecord::small_time.offset);
    f32 t = ld_f(ctx, at);
    // A time of 0 means nothing is being counted, so a motor started with time 0 is not stopped
    // from here.
    if (!(t > 0.0f)) return;
    t = fsub(t, ld_f(ctx, vibration_node_step));
    st_f(ctx, at, t);
    u32 a = PadPortRecord::actuator.get(ctx, r);
    // The option is looked up only once the time has run out. From 1.5 with a step of 1, the first
    // call leaves 0.5 and the second reaches -0.5, which is stored as 0 when the motor is stopped.
    if (!(t <= 0.0f) || !vibration_on(ctx, r, self) || a == 0) return;
    st_f(ctx, at, 0.0f);
    call(ctx, large ? func_002B2960 : func_002B29C0, self, a, 0u);
    call(ctx, func_002B2A20, self, a);
}

GUEST_FUNCTION2(0x0013E860, 0xB0, 0x0013EA40, 0xB0, func_0013E860) {
    u32 r = arg<0>(ctx);
    f32 t = arg_f<0>(ctx);
    u32 a = PadPortRecord::actuator.get(ctx, r);
    if (!vibration_on(ctx, r, self) || a == 0) return;
    PadPortRecord::small_time.set(ctx, r, t);
    if (t <= 0.0f) {
        call(ctx, func_002B29C0, self, a, 0u);
        call(ctx, func_002B2A20, self, a);
    } else if (vibration_on(ctx, r, self)) {
        call(ctx, func_002B29C0, self, a, 1u);
        call(ctx, func_002B2A80, self, a);
    }
}

// Unlike the small motor, where the time decides between on and off, here the level decides and
// the time only feeds the countdown.
GUEST_FUNCTION_EU(0x0013E7B0, 0xB0, func_0013E7B0) {
    u32 r = arg<0>(ctx), level = arg<1>(ctx);
    f32 t = arg_f<0>(ctx);
    u32 a = PadPortRecord::actuator.get(ctx, r);
    if (!vibration_on(ctx, r, self) || a == 0) return;
    PadPortRecord::large_time.set(ctx, r, t);
    call(ctx, func_002B2960, self, a, level);
    if (level == 0) {
        call(ctx, func_002B2A20, self, a);
    } else if (vibration_on(ctx, r, self)) {
        call(ctx, func_002B2A80, self, a);
    }
}

GUEST_FUNCTION2(0x0013E650, 0x100, 0x0013E830, 0x100, func_0013E650) {
    u32 r = arg<0>(ctx);
    if (!vibration_on(ctx, r, self)) return;
    u32 a = PadPortRecord::actuator.get(ctx, r);
    if (a != 0) {
        // Clearing the time keeps the countdown from stopping this motor a second time.
        PadPortRecord::small_time.set(ctx, r, 0.0f);
        call(ctx, func_002B29C0, self, a, 0u);
        call(ctx, func_002B2A20, self, a);
    }
    a = PadPortRecord::actuator.get(ctx, r);
    if (vibration_on(ctx, r, self) && a != 0) {
        PadPortRecord::large_time.set(ctx, r, 0.0f);
        call(ctx, func_002B2960, self, a, 0u);
        call(ctx, func_002B2A20, self, a);
    }
}

GUEST_FUNCTION2(0x0013E750, 0x60, 0x0013E930, 0x60, func_0013E750) {
    u32 r = arg<0>(ctx);
    if (!vibration_on(ctx, r, self)) {
        ret(ctx, 0);
        return;
    }
    u32 a = PadPortRecord::actuator.get(ctx, r);
    ret(ctx, a != 0 ? call(ctx, func_002B2950, self, a) : 0u);
}

}  // namespace guest
