// Two helpers that change a Matrix4 in place, the new factor on the left: a turn about X by an
// angle given through a pointer, and a scale by the x, y, z of a vector.
#include "guest/common_object/common_object.h"

namespace guest {

GUEST_FUNCTION_EU(0x00180B40, 0xA0, func_00180B40) {
    u32 m = arg<0>(ctx), angle = arg<1>(ctx);
    Frame f(ctx, 0xF0);
    u32 r = f.at(0), p = f.at(0x40), copy = f.at(0x80);
    call(ctx, func_002AC130, self, r);
    call(ctx, func_002AC0A0, self, r, ld_f(ctx, angle));
    call(ctx, func_002ABB90, self, p, r, m);
    call(ctx, func_002AC130, self, copy);
    matrix_copy(ctx, copy, p);
    matrix_copy(ctx, m, copy);
    ret(ctx, m);
}

GUEST_FUNCTION_EU(0x00180BE0, 0x70, func_00180BE0) {
    u32 m = arg<0>(ctx), s = arg<1>(ctx);
    Frame f(ctx, 0x70);
    u32 scale = f.at(0x10);
    call(ctx, func_002AC130, self, scale);
    call(ctx, func_002AC130, self, scale);
    st_f(ctx, scale, ld_f(ctx, s));
    st_f(ctx, scale + 20, ld_f(ctx, s + 4));
    st_f(ctx, scale + 40, ld_f(ctx, s + 8));
    call(ctx, func_00106578, self, m, m, scale);
    ret(ctx, m);
}

}  // namespace guest
