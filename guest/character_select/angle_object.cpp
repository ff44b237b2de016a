// The Angle value object as the select's side views and several screens embed it: its constructor
// stores the class table and a value of 0.
#include "guest/frame_core/angle.h"

namespace guest {

// $a0 = the 8-byte object; $v0 = $a0.
GUEST_FUNCTION2(0x00178910, 0x20, 0x00179800, 0x20, func_00178910) {
    u32 cell = arg<0>(ctx);
    Angle::vtable.set(ctx, cell, Angle::vt_angle);
    Angle::value.set(ctx, cell, 0.0f);
    ret(ctx, cell);
}

}  // namespace guest
