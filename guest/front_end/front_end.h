// The front-end flow: video mode and screen constants, the stage flow and its child tasks.
#pragma once
#include "guest/front_end/stage_flow.h"
#include "guest/release_layout.h"
#include "guest/front_end/texture_set_record.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE(func_001004B0);     // game heap release
GUEST_DECLARE(func_0013A040);     // Task constructor
GUEST_DECLARE(func_00139F30);  // Task destructor

// The video-mode word: 2 = the 50 Hz picture of 512 lines, anything else the 60 Hz one of 448.
constexpr DataAddr fe_video_mode_word{0x0050022C, 0x005070AC};

KV_INLINE bool fe_frees(u32 flags) { return (s16)(flags & 0xFFFF) > 0; }

// A float result as the screen functions give it: its bits in $v0 and the value in $f0.
KV_INLINE void fe_ret_float(GuestContext* ctx, u32 bits) {
    ret(ctx, bits);
    ret_f(ctx, __builtin_bit_cast(f32, bits));
}

}  // namespace guest
