// The synthetic guest program: guest functions in the guest form, registered in the test
// build's table. Its entry checks the start-up state it was given, then stops at a guest
// `break`, which ends the run through the fatal dump.
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_00100040);

GUEST_FUNCTION(0x00100000, 0x40, entry) {
    // The loaded data segment is in guest memory, and thread 1 starts on the stack that
    // start-up gives it.
    u32 ok = ld<u32>(ctx, 0x00400000) == 0x726F766B /* "kvor" */ && reg(ctx, SP) == 0x1FFFFE0;
    call(ctx, func_00100040_ref, 0x00100010, ok);
    guest_break(ctx, 0x00100020);
}

GUEST_FUNCTION(0x00100040, 0x10, func_00100040) {
    if (!arg<0>(ctx)) fatal(ctx, "start-up state is wrong");
}

}  // namespace guest
