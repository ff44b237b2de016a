// The player's binding to the frame-conversion layer: the Fx library for the player layer, the Fx
// handle of a player and its accessors, the frame conversion descriptor with the Z conversions, and
// the Fx settings the game sets on a player.
#include "guest/sofdec_player/sofdec_player.h"

namespace guest {

// Ties a player to its Fx handle, from which the settings and conversions reach the Fx library. A
// conversion first turns away a dead player or a frame without a buffer, then builds a fresh
// descriptor on the guest stack from the frame, the Fx handle and the player's attributes, and
// passes it to the converter with the output address. The settings skip the descriptor: they fetch
// the handle and forward the value. The composition mode also depends on the player's compositing
// object and, for mode 0, on the attributes kept from the stream's headers.
GUEST_DECLARE_EU(func_0027E6A0);
GUEST_DECLARE_EU(func_0027E700);
GUEST_DECLARE_EU(func_0027E7B8);
GUEST_DECLARE_EU(func_0027E7D8);
GUEST_DECLARE_EU(func_0027E820);
GUEST_DECLARE_EU(func_0027E898);
GUEST_DECLARE_EU(func_0027E908);
GUEST_DECLARE_EU(func_0027E978);
GUEST_DECLARE_EU(func_0027EE18);
GUEST_DECLARE(IVec3_Set);
GUEST_DECLARE(mwPlyFxGetOutBufPitchHeight);

// ---- The Fx library and the player's Fx handle -------------------------------------------------------------
GUEST_FUNCTION_EU(0x0027E570, 0x28, func_0027E570) {
    call(ctx, func_0029A578, self);
    // The callback is passed by its guest address, 0x0027E598, which is func_0027E598 below. If
    // that function's address changes, this constant must change with it.
    call(ctx, func_0029A6A0, self, 0x0027E598u, 0u);
}

// The Fx error callback: the message to the player-layer report.
GUEST_FUNCTION_EU(0x0027E598, 0x18, func_0027E598) {
    // The message is the callback's second argument, but func_00281110 takes it as its first, so
    // it moves to A0 before the tail jump.
    set_reg64(ctx, A0, reg64(ctx, A1));
    jump(ctx, func_00281110);
}

// These tail jumps leave the argument registers untouched, so the Fx function gets exactly what
// the caller passed.
GUEST_FUNCTION_EU(0x0027E5B0, 0x18, func_0027E5B0) { jump(ctx, func_0029A648); }
GUEST_FUNCTION_EU(0x0027E5C8, 0x8, func_0027E5C8) { ret(ctx, (u32)FxHandle::min_work); }
GUEST_FUNCTION_EU(0x0027E5D0, 0x18, func_0027E5D0) { jump(ctx, func_0029A6B8); }
GUEST_FUNCTION_EU(0x0027E5E8, 0x18, func_0027E5E8) { jump(ctx, func_0029A8D8); }
GUEST_FUNCTION_EU(0x0027E600, 0x8, func_0027E600) { ret(ctx, MwPlayer::fx.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0027E608, 0x8, func_0027E608) { MwPlayer::fx.set(ctx, arg<0>(ctx), arg<1>(ctx)); }

GUEST_FUNCTION_EU(0x0027EC48, 0x90, func_0027EC48) { mw_fx_forward(ctx, func_0029A9C8); }
GUEST_FUNCTION_EU(0x0027ECD8, 0x30, func_0027ECD8) { mw_fx_forward(ctx, func_0029A9D8); }
GUEST_FUNCTION_EU(0x0027ED08, 0x18, func_0027ED08) { mw_fx_forward(ctx, func_0029AC48); }
GUEST_FUNCTION_EU(0x0027ED20, 0x18, func_0027ED20) { jump(ctx, func_0027ED08); }
GUEST_FUNCTION_EU(0x0027ED38, 0x18, func_0027ED38) { mw_fx_forward(ctx, func_0029AC50); }
GUEST_FUNCTION_EU(0x0027E9C8, 0x18, func_0027E9C8) { mw_fx_forward(ctx, func_0029AA18); }
GUEST_FUNCTION_EU(0x0027E9E0, 0x268, func_0027E9E0) { mw_fx_forward(ctx, func_0029AA68); }

// Answers 1 for modes 0 and 257, the same two that mwPlyFxSetCompoMode refuses when the player has
// no compositing object.
GUEST_FUNCTION_EU(0x0027F050, 0x28, func_0027F050) {
    s32 mode = MwCreateParams::compo_mode.get(ctx, arg<0>(ctx));
    ret(ctx, mode == 0 || mode == 257 ? 1 : 0);
}
GUEST_FUNCTION_EU(0x0027F040, 0x10, func_0027F040) { ret(ctx, ld<s32>(ctx, arg<0>(ctx) + 12) == 2 ? 1 : 0); }

// The compositing object released through slot +12 of its table.
GUEST_FUNCTION_EU(0x0027F0D8, 0x30, func_0027F0D8) {
    u32 object = MwPlayer::compositor.get(ctx, arg<0>(ctx));
    // A player without a compositing object is normal here, and the call then does nothing.
    if (object != 0) vcall(ctx, object, 0, 12, self);
}

// ---- The frame conversion descriptor ---------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0027E610, 0x18, func_0027E610) { jump(ctx, func_0027E628); }

// Each step fills its own part of d: the format at +0, the planes from +4, the frame word, the two
// Fx words from +80 and the attributes from +96. Nothing here clears d first, so a word that no
// step writes keeps its earlier content.
GUEST_FUNCTION_EU(0x0027E628, 0x78, func_0027E628) {
    u32 player = arg<0>(ctx), frame = arg<1>(ctx), d = arg<2>(ctx);
    st<u32>(ctx, d, call(ctx, func_0027E6A0, self, MwFrameInfo::format.get(ctx, frame)));
    call(ctx, func_0027E700, self, frame, d);
    call(ctx, func_0027E7B8, self, frame, d);
    call(ctx, func_0027E7D8, self, player, frame, d);
    call(ctx, func_0027E820, self, player, d);
}

// Formats 1 to 3 pass through. The value is unsigned, so 0, 4 and negative ones are all reported
// and become 3, and the conversion goes on with that.
GUEST_FUNCTION_EU(0x0027E6A0, 0x60, func_0027E6A0) {
    u32 f = arg<0>(ctx);
    if (f >= 1 && f <= 3) return ret(ctx, f);
    mw_report(ctx, self, 0x004B05E8);
    ret(ctx, 3);
}

// The planes: three for a three-plane frame, else one.
GUEST_FUNCTION_EU(0x0027E700, 0xB8, func_0027E700) {
    namespace I = MwFrameInfo;
    u32 frame = arg<0>(ctx), d = arg<1>(ctx);
    s32 width = I::width.get(ctx, frame), height = I::height.get(ctx, frame);
    FxCnvFrmDesc::width.set(ctx, d, width);
    FxCnvFrmDesc::height.set(ctx, d, height);
    // With one plane the only triple, at d + 4, is the buffer, the width and the height; the slots
    // of the second and third planes are not written.
    if (I::format.get(ctx, frame) != 3) return (void)call(ctx, IVec3_Set, self, d + 4, I::buffer.get(ctx, frame), width, height);
    Frame f(ctx, 0x30);
    // func_0027AD50 fills six words at w: the first word of each plane's triple at w + 0, 4 and 8,
    // then the second words at w + 12, 16 and 20.
    u32 w = f.at(0x10);
    call(ctx, func_0027AD50, self, I::buffer.get(ctx, frame), width, height, w);
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        // The slots are 16 bytes apart though a triple takes 12, so the fourth word of each stays
        // unwritten. For i = 2 the words at w + 8 and w + 20 go to d + 36 and d + 40, and all
        // three planes get the full frame height.
        call(ctx, IVec3_Set, self, d + 4 + 16 * i, ld<u32>(ctx, w + 4 * i), ld<u32>(ctx, w + 12 + 4 * i), height);
    }
}

GUEST_UNLISTED_EU(IVec3_Set) {
    u32 a = arg<0>(ctx);
    st<u32>(ctx, a + 0, arg<1>(ctx));
    st<u32>(ctx, a + 4, arg<2>(ctx));
    st<u32>(ctx, a + 8, arg<3>(ctx));
}

GUEST_FUNCTION_EU(0x0027E7B8, 0x20, func_0027E7B8) { FxCnvFrmDesc::frame.set(ctx, arg<1>(ctx), ld<s32>(ctx, arg<0>(ctx) + 48)); }

GUEST_FUNCTION_EU(0x0027E7D8, 0x48, func_0027E7D8) {
    u32 player = arg<0>(ctx), d = arg<2>(ctx);
    Frame f(ctx, 16);
    // The Fx library returns its two values through addresses, so they land in the guest frame
    // first and are then copied to d + 80 and d + 84.
    call(ctx, func_0029AB20, self, MwPlayer::fx.get(ctx, player), f.at(0), f.at(4));
    st<u32>(ctx, d + 88, 0);
    st<u32>(ctx, d + 80, ld<u32>(ctx, f.at(0)));
    st<u32>(ctx, d + 84, ld<u32>(ctx, f.at(4)));
    st<u32>(ctx, d + 92, 0);
}

// Attributes a, b, f and g are range-checked on the way, while c, d and e are copied as they are.
// A fallback goes only into the descriptor and the player keeps its bad value, so the report comes
// again at the next conversion.
GUEST_FUNCTION_EU(0x0027E820, 0x78, func_0027E820) {
    namespace P = MwPlayer;
    u32 player = arg<0>(ctx), d = arg<1>(ctx);
    st<u32>(ctx, d + 96, call(ctx, func_0027E898, self, player));
    st<u32>(ctx, d + 100, call(ctx, func_0027E908, self, player));
    st<s32>(ctx, d + 104, P::attr_c.get(ctx, player));
    st<s32>(ctx, d + 108, P::attr_d.get(ctx, player));
    st<s32>(ctx, d + 112, P::attr_e.get(ctx, player));
    st<u32>(ctx, d + 116, call(ctx, func_0027E978, self, (u32)P::attr_f.get(ctx, player)));
    st<u32>(ctx, d + 120, call(ctx, func_0027E978, self, (u32)P::attr_g.get(ctx, player)));
}

// Both bounds are inclusive and the comparison is unsigned: an attribute of -1 arrives as
// 0xFFFFFFFF, fails the upper bound and takes the fallback.
KV_INLINE void mw_fx_check(GuestContext* ctx, u32 self, u32 v, u32 low, u32 high, u32 message, u32 fallback) {
    if (v >= low && v <= high) return ret(ctx, v);
    mw_report(ctx, self, message);
    ret(ctx, fallback);
}
// The two attributes share the range 1 to 3 but not the fallback: a value of 0 becomes 3 for
// attr_a and 1 for attr_b.
GUEST_FUNCTION_EU(0x0027E898, 0x70, func_0027E898) { mw_fx_check(ctx, self, (u32)MwPlayer::attr_a.get(ctx, arg<0>(ctx)), 1, 3, 0x004B0610, 3); }
GUEST_FUNCTION_EU(0x0027E908, 0x70, func_0027E908) { mw_fx_check(ctx, self, (u32)MwPlayer::attr_b.get(ctx, arg<0>(ctx)), 1, 3, 0x004B0638, 1); }
// Takes the value itself and not the player, so that one check serves both attr_f and attr_g.
GUEST_FUNCTION_EU(0x0027E978, 0x50, func_0027E978) { mw_fx_check(ctx, self, arg<0>(ctx), 0, 1, 0x004B0660, 1); }

// The Z conversions of the current frame.
KV_INLINE void mw_fx_convert(GuestContext* ctx, u32 self, u32 dead, u32 no_picture, GuestFunction convert) {
    u32 player = arg<0>(ctx), frame = arg<1>(ctx), out = arg<2>(ctx);
    // Both refusals come before the descriptor is built and the converter is called, so the output
    // buffer is left as it was.
    if (mw_dead(ctx, self, player, dead)) return;
    if (MwFrameInfo::buffer.get(ctx, frame) == 0) return mw_report(ctx, self, no_picture);
    u32 fx = call(ctx, func_0027E600, self, player);
    Frame f(ctx, 0x90);
    // The descriptor starts 16 bytes into a frame of 144, which leaves it 128. The last word
    // written is at d + 120 and ends at 124, so a descriptor that grows by more than one word
    // needs a larger frame.
    u32 d = f.at(0x10);
    call(ctx, func_0027E628, self, player, frame, d);
    call(ctx, convert, self, fx, d, out);
}
// The two conversions differ only in their messages and in the converter they pass on.
GUEST_UNLISTED_EU(mwPlyFxCnvFrmZ16) { mw_fx_convert(ctx, self, 0x004B0680, 0x004B06B0, func_0029B998); }
GUEST_UNLISTED_EU(mwPlyFxCnvFrmZ32) { mw_fx_convert(ctx, self, 0x004B06E0, 0x004B0710, func_0029BA38); }

// ---- Fx settings -------------------------------------------------------------------------------------------------
GUEST_UNLISTED_EU(mwPlyFxSetCompoMode) {
    u32 player = arg<0>(ctx);
    s32 mode = arg<1, s32>(ctx);
    if (mw_dead(ctx, self, player, 0x004B0740)) return;
    // Modes 0 and 257 need the compositing object. Without it each is refused with its own message
    // and the mode in force stays.
    bool no_object = MwPlayer::compositor.get(ctx, player) == 0;
    if (no_object && mode == 257) return mw_report(ctx, self, 0x004B0778);
    if (no_object && mode == 0) return mw_report(ctx, self, 0x004B07C0);
    // When this virtual call gives 2, mode 0 is replaced by the mode of the current header entry:
    // an entry of 33 sets 33, one of 97 sets 65, and -1 falls back to 17. Mode 257 is passed on
    // unchanged.
    if (vcall(ctx, player, 0, 32, self) == 2 && mode == 0) {
        s32 r = (s32)call(ctx, func_0027B2A0, self, player);
        mode = r == -1 ? 17 : r;
    }
    call(ctx, func_0027EC48, self, player, mode);
}

// A dead player reads as 0, which the caller cannot tell from a setting that is really 0.
KV_INLINE void mw_fx_get(GuestContext* ctx, u32 self, u32 message, GuestFunction getter) {
    u32 player = arg<0>(ctx);
    if (mw_dead(ctx, self, player, message)) return ret(ctx, 0);
    ret(ctx, call(ctx, getter, self, MwPlayer::fx.get(ctx, player)));
}
KV_INLINE void mw_fx_set(GuestContext* ctx, u32 self, u32 message, GuestFunction setter) {
    u32 player = arg<0>(ctx), v = arg<1>(ctx);
    if (mw_dead(ctx, self, player, message)) return;
    call(ctx, setter, self, MwPlayer::fx.get(ctx, player), v);
}
GUEST_UNLISTED_EU(mwPlyFxGetCompoMode) { mw_fx_get(ctx, self, 0x004B0810, func_0029A9D0); }
GUEST_UNLISTED_EU(mwPlyFxSetOutZscale) { mw_fx_set(ctx, self, 0x004B08C0, func_0029AB50); }
GUEST_UNLISTED_EU(mwPlyFxGetOutZscale) { mw_fx_get(ctx, self, 0x004B08F8, func_0029AB58); }
GUEST_UNLISTED_EU(mwPlyFxSetOutZoffset) { mw_fx_set(ctx, self, 0x004B0930, func_0029AB60); }
GUEST_UNLISTED_EU(mwPlyFxGetOutZoffset) { mw_fx_get(ctx, self, 0x004B0968, func_0029AB68); }

// The pitch and height go to the Fx library in one call and the extra value in a second, both on
// the same handle.
GUEST_FUNCTION_EU(0x0027EE18, 0x228, func_0027EE18) {
    u32 player = arg<0>(ctx), pitch = arg<1>(ctx), height = arg<2>(ctx), extra = arg<3>(ctx);
    if (mw_dead(ctx, self, player, 0x004B0888)) return;
    u32 fx = MwPlayer::fx.get(ctx, player);
    call(ctx, func_0029A9E8, self, fx, pitch, height);
    call(ctx, func_0029AA10, self, fx, extra);
}
// Both entries pass 0 as the extra value, so using either one also overwrites a value set earlier
// through func_0027EE18.
GUEST_FUNCTION_EU(0x0027ED50, 0x98, func_0027ED50) { call(ctx, func_0027EE18, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), 0u); }
GUEST_FUNCTION_EU(0x0027EDE8, 0x18, func_0027EDE8) { call(ctx, func_0027EE18, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), 0u); }

// The Fx library gets the caller's two addresses directly. For a dead player neither is written,
// so the caller must not count on them after a refusal.
GUEST_UNLISTED_EU(mwPlyFxGetOutBufPitchHeight) {
    u32 player = arg<0>(ctx), pp = arg<1>(ctx), ph = arg<2>(ctx);
    if (mw_dead(ctx, self, player, 0x004B0848)) return;
    call(ctx, func_0029A9F8, self, MwPlayer::fx.get(ctx, player), pp, ph);
}
GUEST_FUNCTION_EU(0x0027EE00, 0x18, func_0027EE00) { jump(ctx, mwPlyFxGetOutBufPitchHeight); }

}  // namespace guest
