// The video mode: the screen height, frame rate and 60 Hz flag of the chosen picture, the display
// set-up, the word's setter (the port's choice) and the fixed screen constants.
#include "guest/front_end/front_end.h"
#include "port/hooks.h"

namespace guest {

// Answers guest queries about the picture by reading one mode word in guest memory afresh on each
// call, so nothing is cached here and a change of the word shows at the next query. The height,
// rate, flag and display set-up all go through one 50 Hz test and so agree on the mode. The
// remaining getters return constants that ignore the word.
GUEST_DECLARE_EU(func_002A8520);  // display set-up of the graphics library

namespace {
// IEEE single bit patterns, not integers: 512.0, 448.0, 50.0 and 60.0 in this order.
constexpr u32 video_512 = 0x44000000, video_448 = 0x43E00000, video_50 = 0x42480000, video_60 = 0x42700000;

// Also hands the raw word back, because two callers leave it in V1.
KV_INLINE bool video_is_50hz(GuestContext* ctx, s32* word) {
    *word = ld<s32>(ctx, fe_video_mode_word);
    // Only 2 means 50 Hz; any other value, 0 included, counts as 60 Hz.
    return *word == 2;
}
}  // namespace

GUEST_FUNCTION_EU(0x002BF920, 0x10, func_002BF920) { fe_ret_float(ctx, video_512); }
GUEST_FUNCTION_EU(0x002BF930, 0x10, func_002BF930) { fe_ret_float(ctx, video_512); }
GUEST_FUNCTION_EU(0x002BF940, 0x10, func_002BF940) { fe_ret_float(ctx, video_448); }
GUEST_FUNCTION_EU(0x002BF950, 0x10, func_002BF950) { fe_ret_float(ctx, video_512); }
GUEST_FUNCTION_EU(0x002BF960, 0x10, func_002BF960) { fe_ret_float(ctx, video_448); }

GUEST_FUNCTION2(0x002BF970, 0x30, 0x002C29D0, 0x30, func_002BF970) {
    s32 word;
    fe_ret_float(ctx, video_is_50hz(ctx, &word) ? video_512 : video_448);
    set_reg(ctx, V1, (u32)word);
}

GUEST_FUNCTION2(0x002BF9A0, 0x10, 0x002C2A00, 0x10, func_002BF9A0) { fe_ret_float(ctx, video_512); }
// The bits of 0.7 as a single.
GUEST_FUNCTION_EU(0x002BF9B0, 0x20, func_002BF9B0) { fe_ret_float(ctx, 0x3F333333); }

GUEST_FUNCTION_EU(0x002BF9D0, 0x70, func_002BF9D0) {
    Frame f(ctx, 32);
    f.save(RA, 0);
    s32 word;
    u32 standard = video_is_50hz(ctx, &word) ? 3 : 2;
    // The four words fill bytes 16 to 31 of the 32-byte frame, clear of the saved RA at 0; a
    // larger record needs a larger frame.
    u32 rect = f.at(16);
    st<s32>(ctx, rect + 0, 0);
    st<s32>(ctx, rect + 4, 0);
    st<s32>(ctx, rect + 8, 512);
    st<s32>(ctx, rect + 12, 512);
    call(ctx, func_002A8520, self, arg<0>(ctx), rect, 0u, 1u, standard, 0u, 0u, 49u);
}

GUEST_FUNCTION_EU(0x002BFA40, 0x30, func_002BFA40) {
    s32 word;
    fe_ret_float(ctx, video_is_50hz(ctx, &word) ? video_50 : video_60);
    set_reg(ctx, V1, (u32)word);
}

GUEST_FUNCTION_EU(0x002BFA70, 0x10, func_002BFA70) {
    s32 word;
    // Inverted test: word 2 gives 0, anything else 1.
    ret(ctx, video_is_50hz(ctx, &word) ? 0 : 1);
}

GUEST_FUNCTION2(0x002BFA80, 0x40, 0x002C2AE0, 0x40, func_002BFA80) { video_mode_hook(ctx); }

}  // namespace guest
