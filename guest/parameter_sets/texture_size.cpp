// The Japanese program's two texture-size helpers for its TIM2 handling.
#include "guest/parameter_sets/parameter_sets.h"

namespace guest {

// func_003CD640($a0 TIM2 file image): 1 when the header's format version byte is 192 or more.
GUEST_FUNCTION_JP(0x003CD640, 20, func_003CD640) { ret(ctx, ld<u8>(ctx, arg<0>(ctx) + 4) >= 192 ? 1u : 0u); }

// func_003CD660($a0 value): n when the value is exactly 2^n (n from 1 to 30), else 0. The value is
// shifted arithmetically, so a negative one ends at -1, which is not 1.
GUEST_FUNCTION_JP(0x003CD660, 96, func_003CD660) {
    s32 v = arg<0, s32>(ctx);
    u32 n = 0;
    if (v == 0) {
        ret(ctx, 0);
        return;
    }
    while ((v & 1) == 0) {
        poll(ctx);
        v >>= 1;
        ++n;
    }
    ret(ctx, (v & ~1) == 0 ? n : 0u);
}

}  // namespace guest
