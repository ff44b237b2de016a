// The player's audio and video switches, channel numbers and channel counts.
#include "guest/sofdec_player/sofdec_player.h"

namespace guest {

// Passes a player's switch and channel requests to its SFD handle and reads stream counts back.
// Switches become numbered parameters of func_00294740: 5 and 6 take the caller's value as it is,
// while 3 and 4 go through func_0027D320, which inverts it. The two count getters share a helper
// that copies a record into a guest stack buffer and picks one word.
GUEST_DECLARE_EU(func_0027D320);

GUEST_UNLISTED_EU(mwPlySetAudioSw) {
    u32 player = arg<0>(ctx), on = arg<1>(ctx);
    if (call(ctx, func_0027D6B0, self, player) == 0) return (void)call(ctx, func_00281110, self, 0x004AFF78u, 6u, on);
    // player and on were read into locals first, because A0 to A2 are overwritten here for the
    // jump, which hands control to func_00294740 without coming back.
    set_reg(ctx, A0, mw_sfd(ctx, player));
    set_reg(ctx, A1, 6);
    set_reg(ctx, A2, on);
    jump(ctx, func_00294740);
}

GUEST_FUNCTION_EU(0x0027D178, 0x20, func_0027D178) {
    u32 player = arg<0>(ctx), on = arg<1>(ctx);
    ret(ctx, call(ctx, func_00294740, self, mw_sfd(ctx, player), 5u, on));
}

GUEST_FUNCTION_EU(0x0027D2F0, 0x18, func_0027D2F0) { ret(ctx, call(ctx, func_0027D320, self, arg<0>(ctx), arg64<1>(ctx), 3u)); }
GUEST_FUNCTION_EU(0x0027D308, 0x18, func_0027D308) { ret(ctx, call(ctx, func_0027D320, self, arg<0>(ctx), arg64<1>(ctx), 4u)); }

// Parameter n := 1 when the switch (the whole register) is not 1, else 0.
GUEST_FUNCTION_EU(0x0027D320, 0xF8, func_0027D320) {
    u32 player = arg<0>(ctx), n = arg<2>(ctx);
    // All 64 bits are compared: 1 gives 0, while 0, 2 and even 0x100000001, whose low word is 1,
    // give 1.
    u32 value = arg64<1>(ctx) != 1 ? 1 : 0;
    if (call(ctx, func_0027D6B0, self, player) == 0) return (void)call(ctx, func_00281110, self, 0x004B0070u, n, value);
    ret(ctx, call(ctx, func_00294740, self, mw_sfd(ctx, player), n, value));
}

GUEST_UNLISTED_EU(mwPlySetAudioCh) {
    u32 player = arg<0>(ctx), channel = arg<1>(ctx);
    if (call(ctx, func_0027D6B0, self, player) == 0) return (void)call(ctx, func_00281110, self, 0x004B00B0u, channel);
    if (call(ctx, func_002913A8, self, mw_sfd(ctx, player), channel) != 0) mw_report(ctx, self, 0x004B00E0);
}

GUEST_UNLISTED_EU(mwPlySetVideoCh) {
    u32 player = arg<0>(ctx), channel = arg<1>(ctx);
    if (call(ctx, func_0027D6B0, self, player) == 0) return (void)call(ctx, func_00281110, self, 0x004B0138u, channel);
    if (call(ctx, func_00291418, self, mw_sfd(ctx, player), channel) != 0) mw_report(ctx, self, 0x004B0168);
}

// A word of the 64-byte stream-count record.
KV_INLINE void mw_channels_count(GuestContext* ctx, u32 self, u32 message, u32 offset) {
    u32 player = arg<0>(ctx);
    if (mw_dead(ctx, self, player, message)) return ret(ctx, (u32)-1);
    Frame f(ctx, 0x50);
    u32 buffer = f.at(0x10);
    call(ctx, memset, self, buffer, 0xFFu, 64u);  // what a failed copy leaves: no count known
    call(ctx, func_0027D590, self, player, buffer);
    // A word the copy left alone still reads 0xFFFFFFFF, the same -1 a dead player gives, so
    // callers have one value to test.
    ret(ctx, ld<u32>(ctx, buffer + offset));
}
GUEST_UNLISTED_EU(mwPlyGetNumAudioCh) { mw_channels_count(ctx, self, 0x004B0108, 36); }
GUEST_UNLISTED_EU(mwPlyGetNumVideoCh) { mw_channels_count(ctx, self, 0x004B0198, 40); }

}  // namespace guest
