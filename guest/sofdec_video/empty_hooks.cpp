// Fixed hook points of the movie library's upper modules that do nothing, and the comparison
// of two times given as (number, rate) pairs by cross-multiplication.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

GUEST_FUNCTION2(0x00269EE0, 8, 0x0026CE30, 8, func_00269EE0) {}
GUEST_FUNCTION2(0x00269EE8, 8, 0x0026CE38, 8, func_00269EE8) {}
GUEST_FUNCTION2(0x00269EF0, 8, 0x0026CE40, 8, func_00269EF0) {}
GUEST_FUNCTION2(0x00269EF8, 8, 0x0026CE48, 8, func_00269EF8) {}
GUEST_FUNCTION2(0x00269F00, 8, 0x0026CE50, 8, func_00269F00) {}
GUEST_FUNCTION2(0x00269F08, 8, 0x0026CE58, 8, func_00269F08) {}
GUEST_FUNCTION2(0x00269F10, 8, 0x0026CE60, 8, func_00269F10) {}
GUEST_FUNCTION2(0x00269F18, 8, 0x0026CE68, 8, func_00269F18) {}
GUEST_FUNCTION2(0x00269F20, 8, 0x0026CE70, 8, func_00269F20) {}
GUEST_FUNCTION2(0x00269F28, 8, 0x0026CE78, 8, func_00269F28) {}
GUEST_FUNCTION2(0x00269F30, 8, 0x0026CE80, 8, func_00269F30) {}

// 1 when a1 * a2 >= a0 * a3 as 64-bit products: time (a0 / a1) is not after time (a2 / a3).
GUEST_FUNCTION2(0x0026BF08, 68, 0x0026EE58, 68, func_0026BF08) {
    s64 first = (s64)arg<0, s32>(ctx) * arg<3, s32>(ctx);
    s64 second = (s64)arg<1, s32>(ctx) * arg<2, s32>(ctx);
    ret(ctx, second >= first ? 1u : 0u);
}

}  // namespace guest
