// RenderStateObject: a blend-state packet, a test-state packet and a RootObject under one set of
// three vtable words, the level every drawable class of the game starts from.
#include "guest/common_object_core/common_object_core.h"

namespace guest {

GUEST_FUNCTION2(0x001B3F50, 0x80, 0x001B5380, 0x80, func_001B3F50) {
    u32 o = arg<0>(ctx);
    render_state_object_build(ctx, o, self);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00183290, 0xF0, func_00183290) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        render_state_object_destroy(ctx, o, self);
        object_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

}  // namespace guest
