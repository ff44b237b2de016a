// The engine's nesting interrupt lock: the outermost acquisition turns interrupts off, the
// matching outermost release turns them on again; inner ones only count. A release without an
// acquisition changes nothing.
#include "guest/engine/engine.h"

namespace guest {

namespace {
void interrupt_lock_acquire(GuestContext* ctx, u32 counter, u32 self) {
    s32 old = ld<s32>(ctx, counter);
    st<s32>(ctx, counter, old + 1);  // counted before interrupts go off
    if (old == 0) call(ctx, func_001186A0, self);
}
void interrupt_lock_release(GuestContext* ctx, u32 counter) {
    s32 n = ld<s32>(ctx, counter);
    if (n == 1) {
        st<s32>(ctx, counter, 0);
        ee_enable_interrupts(ctx);
    } else if (n >= 2) {
        st<s32>(ctx, counter, n - 1);
    }
}
}  // namespace

GUEST_FUNCTION_EU(0x002A8650, 0x40, func_002A8650) { interrupt_lock_acquire(ctx, engine_lock_count, self); }
GUEST_FUNCTION_EU(0x002A8600, 0x50, func_002A8600) { interrupt_lock_release(ctx, engine_lock_count); }
GUEST_FUNCTION_EU(0x002A8700, 0x40, func_002A8700) { interrupt_lock_acquire(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x002A86B0, 0x50, func_002A86B0) { interrupt_lock_release(ctx, arg<0>(ctx)); }

// Marks of an engine interrupt handler's entry and exit; the exit turns interrupts on whatever
// the lock's depth.
GUEST_FUNCTION_EU(0x002A86A0, 0x10, func_002A86A0) { st<u8>(ctx, arg<0>(ctx) + 4, 1); }
GUEST_FUNCTION_EU(0x002A8690, 0x10, func_002A8690) {
    st<u8>(ctx, arg<0>(ctx) + 4, 0);
    ee_enable_interrupts(ctx);
}

}  // namespace guest
