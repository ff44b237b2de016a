// The SDK kernel library's interrupt pair: the guest program's critical sections. The kernel
// delivers interrupts only inside kernel calls and at kernel polls, whatever bit 16 of Status
// says (see "Interrupts" in guest/README.md); the pair keeps the bit as the guest expects it.
#include "runtime/guest.h"

namespace guest {

// Interrupts off: 1 when they were on, 0 when they were off already (and no `di` runs).
GUEST_FUNCTION(0x001186A0, 0x58, func_001186A0) {
    if (!interrupts_enabled(ctx)) {
        ret(ctx, 0);
        return;
    }
    ee_disable_interrupts(ctx);
    while (interrupts_enabled(ctx)) {
        poll(ctx);
        ee_disable_interrupts(ctx);
    }
    ret(ctx, 1);
}

// Interrupts on: 1 when they were on before the call.
GUEST_FUNCTION(0x001186F8, 0x18, func_001186F8) {
    bool was_on = interrupts_enabled(ctx);
    ee_enable_interrupts(ctx);
    ret(ctx, was_on ? 1 : 0);
}

}  // namespace guest
