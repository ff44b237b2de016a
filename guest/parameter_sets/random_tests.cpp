// Two yes/no answers of the computer fighter: a chance that grows with the reactivity, and a rare
// trigger while tendency 3 stays below tendency 1.
#include "guest/parameter_sets/parameter_sets.h"

namespace guest {

GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's random generator

GUEST_FUNCTION2(0x003B4860, 0x40, 0x003BABC0, 0x40, func_003B4860) {
    u32 d = arg<0>(ctx);
    if (ComputerDecider::tendency3.get(ctx, d) >= ComputerDecider::tendency1.get(ctx, d)) {
        ret(ctx, 0);
        return;
    }
    ret(ctx, remu32(call(ctx, func_00194460, self), 3500) < 2 ? 1 : 0);
}

// The band of the reactivity picks the factor; the draw is made in every band.
GUEST_FUNCTION_EU(0x003B48A0, 0x420, func_003B48A0) {
    u32 d = arg<0>(ctx);
    f32 l = ComputerDecider::activity.get(ctx, d);
    f32 k = l < 0.2f ? 0.1f : l < 0.4f ? 0.3f : l < 0.6f ? 0.5f : l < 0.8f ? 0.7f : 0.88f;
    f32 u = decider_unit_draw(ctx, self);
    ret(ctx, u < unit_rule(fmul(l, k)) ? 1 : 0);
}

}  // namespace guest
