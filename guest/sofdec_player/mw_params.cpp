// The player's SFD parameter setters, its decoder conditions and its playback speed.
#include "guest/sofdec_player/sofdec_player.h"

namespace guest {

// param id := value on the player's SFD handle.
KV_INLINE void mw_param(GuestContext* ctx, u32 self, u32 player, u32 id, u32 value) {
    // The looked-up SFD handle goes to func_00294740 together with the id and value, and that
    // call's result becomes the setter's own result.
    ret(ctx, call(ctx, func_00294740, self, mw_sfd(ctx, player), id, value));
}

GUEST_FUNCTION_EU(0x0027D690, 0x20, func_0027D690) { mw_param(ctx, self, arg<0>(ctx), 44, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x0027D7D8, 0x310, func_0027D7D8) {
    u32 player = arg<0>(ctx);
    // Zero stays 0, and any nonzero argument becomes 2 when stream_mode is 1 and 1 otherwise. An
    // argument of 5 in stream mode 1 therefore stores 2.
    u32 v = arg<1>(ctx) == 0 ? 0 : MwPlayer::stream_mode.get(ctx, player) == 1 ? 2 : 1;
    mw_param(ctx, self, player, 15, v);
}
// Only an argument of exactly 1 stores 1; 2 or -1 stores 0.
GUEST_FUNCTION_EU(0x0027DE28, 0x40, func_0027DE28) { mw_param(ctx, self, arg<0>(ctx), 39, arg<1>(ctx) == 1 ? 1 : 0); }
GUEST_FUNCTION_EU(0x0027DE68, 0x38, func_0027DE68) {
    // A null player leaves before the handle lookup, so no parameter is written and no result is
    // set.
    if (arg<0>(ctx) == 0) return;
    mw_param(ctx, self, arg<0>(ctx), 36, arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x0027DEA0, 0x298, func_0027DEA0) {
    if (arg<0>(ctx) == 0) return;
    mw_param(ctx, self, arg<0>(ctx), 37, arg<1>(ctx));
}

GUEST_UNLISTED_EU(mwPlySetEmptyBpicSkip) {
    u32 player = arg<0>(ctx), on = arg<1>(ctx);
    if (mw_dead(ctx, self, player, 0x004B0490)) return;
    u32 h = call(ctx, mwPlyGetSfdHn, self, player);
    // The stored value is the inverse of the argument: 1 writes 0, while 0, 2 or any other value
    // writes 1.
    ret(ctx, call(ctx, func_00294740, self, h, 7u, on == 1 ? 0u : 1u));
}

GUEST_FUNCTION_EU(0x0027E330, 0x20, func_0027E330) { mw_param(ctx, self, arg<0>(ctx), 79, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x0027E350, 0x20, func_0027E350) { mw_param(ctx, self, arg<0>(ctx), 80, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x0027E370, 0x20, func_0027E370) { mw_param(ctx, self, arg<0>(ctx), 73, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x0027E390, 0x20, func_0027E390) { mw_param(ctx, self, arg<0>(ctx), 56, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x0027E3B0, 0x20, func_0027E3B0) { mw_param(ctx, self, arg<0>(ctx), 57, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x0027E3D0, 0x48, func_0027E3D0) {
    u32 player = arg<0>(ctx), first = arg<1>(ctx), second = arg<2>(ctx);
    // The result of this first write is dropped, so the caller gets the one for parameter 94.
    call(ctx, func_00294740, self, mw_sfd(ctx, player), 93u, first);
    mw_param(ctx, self, player, 94, second);
}
GUEST_FUNCTION_EU(0x0027E418, 0x48, func_0027E418) {
    u32 player = arg<0>(ctx), function = arg<1>(ctx), argument = arg<2>(ctx);
    // The argument goes in before the function, so whoever finds the new function in parameter 77
    // also finds its argument in 78.
    call(ctx, func_00294740, self, mw_sfd(ctx, player), 78u, argument);
    mw_param(ctx, self, player, 77, function);
}
GUEST_FUNCTION_EU(0x0027E460, 0x48, func_0027E460) {
    u32 player = arg<0>(ctx), function = arg<1>(ctx), argument = arg<2>(ctx);
    call(ctx, func_00294740, self, mw_sfd(ctx, player), 92u, argument);
    mw_param(ctx, self, player, 91, function);
}
// The reader of parameter 95 gives the hook its own address as first argument: only the function is kept.
GUEST_FUNCTION_EU(0x0027E4A8, 0x48, func_0027E4A8) { mw_param(ctx, self, arg<0>(ctx), 95, arg<1>(ctx)); }

// Parameter 61 of the default table: -1, 0 or 1.
GUEST_FUNCTION_EU(0x0027E508, 0x40, func_0027E508) {
    u32 v = arg<0>(ctx);
    // One unsigned comparison covers the range: -1, 0 and 1 become 0, 1 and 2 and pass, 2 becomes
    // 3 and is refused, and -2 wraps to 0xFFFFFFFF and is refused.
    if (v + 1 >= 3) return mw_report(ctx, self, 0x004B05B8);
    ret(ctx, call(ctx, func_00294740, self, 0u, 61u, v));
}
GUEST_FUNCTION_EU(0x0027E548, 0x28, func_0027E548) {
    Frame f(ctx, 16);
    // The value comes back through a guest address, hence the word in the guest frame; the call's
    // own result is not used.
    call(ctx, func_00294990, self, 0u, 61u, f.at(0));
    ret(ctx, ld<u32>(ctx, f.at(0)));
}

// Decoder conditions: the player's SFD handle, or 0 for the MPEG layer's defaults.
KV_INLINE void mw_condition(GuestContext* ctx, u32 id, u32 value) {
    u32 player = arg<0>(ctx);
    // Player and value are already held in locals here, so overwriting the argument registers
    // loses nothing.
    set_reg(ctx, A0, player == 0 ? 0 : mw_sfd(ctx, player));
    set_reg(ctx, A1, id);
    set_reg(ctx, A2, value);
    jump(ctx, func_00289FF0);
}
GUEST_FUNCTION_EU(0x0027DBC0, 0x30, func_0027DBC0) { mw_condition(ctx, 3, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x0027DBF0, 0x30, func_0027DBF0) { mw_condition(ctx, 5, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x0027DDE0, 0x48, func_0027DDE0) { mw_condition(ctx, 4, arg<1>(ctx) == 1 ? 1 : 0); }

// ---- Speed -------------------------------------------------------------------------------------------------------
GUEST_UNLISTED_EU(mwPlySetSpeed) {
    u32 player = arg<0>(ctx), speed = arg<1>(ctx);
    if (mw_dead(ctx, self, player, 0x004B0558)) return;
    // Speed is in thousandths, the unit mwPlySetFloatSpeed produces for this same call: 1000 is
    // factor 1.0.
    call(ctx, func_00291338, self, call(ctx, mwPlyGetSfdHn, self, player), speed);
}

// The factor rounded to the nearest thousandth, halves upward, saturating at the 32-bit range.
GUEST_UNLISTED_EU(mwPlySetFloatSpeed) {
    u32 player = arg<0>(ctx);
    f32 factor = arg_f<0>(ctx);
    if (mw_dead(ctx, self, player, 0x004B0588)) return;
    f32 v = fadd(fmul(factor, 1000.0f), 0.5f);
    s32 speed = cvt_w_s(v);
    // The conversion truncates toward zero, so negative fractions need one step down to give a
    // floor. For -0.75, v is -749.5, which truncates to -749 and is lowered to -750; for 0.0625, v
    // is 63.0 and stays 63. The range test keeps the decrement away from saturated results, where
    // it could wrap.
    if (v > -2147483648.0f && v < 2147483648.0f && cvt_s_w(speed) > v) --speed;
    call(ctx, func_00291338, self, call(ctx, mwPlyGetSfdHn, self, player), speed);
}

}  // namespace guest
