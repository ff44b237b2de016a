// The scratchpad swap: Sofdec's working data and the game's share the 16 KiB scratchpad; while the
// player's servers run it holds Sofdec's, otherwise the game's, each kept in a save area of main
// memory meanwhile. The copies go by the scratchpad DMA channels 8 and 9 or by memcpy.
#include "guest/sofdec_player/sofdec_player.h"

namespace guest {

GUEST_DECLARE_EU(func_0027CC78);
GUEST_DECLARE_EU(func_0027CD08);
GUEST_DECLARE_EU(func_0027CE18);
GUEST_DECLARE_EU(func_0027CE40);
GUEST_DECLARE_EU(func_0027CE60);
GUEST_DECLARE_EU(func_0027CEA0);
GUEST_DECLARE_EU(func_0027CED8);
GUEST_DECLARE_EU(func_0027CF40);
GUEST_DECLARE_EU(func_0027CF80);
GUEST_DECLARE_EU(func_0027CFB0);
GUEST_DECLARE_EU(func_0027D038);

inline constexpr u32 spr_enabled = 0x0040F870;
inline constexpr u32 spr_hook = 0x0040F874;
inline constexpr u32 spr_state = 0x0040F878;
inline constexpr u32 spr_copy_mode = 0x0040F87C;
inline constexpr u32 spr_game_area = 0x0052B700;
inline constexpr u32 spr_sofdec_area = 0x0052F700;
inline constexpr u32 k_spr_base = 0x70000000;
inline constexpr u32 k_spr_size = 16384;

GUEST_FUNCTION_EU(0x0027D0D0, 0x18, func_0027D0D0) { jump(ctx, func_0027CC78); }
GUEST_FUNCTION_EU(0x0027D0E8, 0x18, func_0027D0E8) { jump(ctx, func_0027CD08); }

// Enter: the game's contents saved, Sofdec's loaded.
GUEST_FUNCTION_EU(0x0027CC78, 0x90, func_0027CC78) {
    u32 e = ld<u32>(ctx, spr_enabled);
    if (e != 1 || ld<u32>(ctx, spr_state) == e) return;
    call(ctx, func_0027CE40, self);
    call(ctx, func_0027CE60, self, 0u, k_spr_size, spr_game_area);
    call(ctx, func_0027D038, self, 8u);
    call(ctx, func_0027CF40, self, spr_sofdec_area, k_spr_size, 0u);
    call(ctx, func_0027D038, self, 9u);
    st<u32>(ctx, spr_state, e);
}

// Leave: Sofdec's contents saved, the game's given back.
GUEST_FUNCTION_EU(0x0027CD08, 0x88, func_0027CD08) {
    if (ld<u32>(ctx, spr_enabled) != 1 || ld<u32>(ctx, spr_state) == 0) return;
    call(ctx, func_0027CE40, self);
    call(ctx, func_0027CE60, self, 0u, k_spr_size, spr_sofdec_area);
    call(ctx, func_0027D038, self, 8u);
    call(ctx, func_0027CF40, self, spr_game_area, k_spr_size, 0u);
    call(ctx, func_0027D038, self, 9u);
    st<u32>(ctx, spr_state, 0);
}

GUEST_FUNCTION_EU(0x0027CC48, 0x18, func_0027CC48) { jump(ctx, func_0027CE18); }
GUEST_FUNCTION_EU(0x0027CC60, 0x18, func_0027CC60) { jump(ctx, func_0027CE18); }
GUEST_FUNCTION_EU(0x0027CE18, 0x28, func_0027CE18) {
    st<u32>(ctx, spr_enabled, 1);
    st<u32>(ctx, spr_hook, 0);
    st<u32>(ctx, spr_state, 0);
    st<u32>(ctx, spr_copy_mode, 0);
}
GUEST_FUNCTION_EU(0x0027CD90, 0x28, func_0027CD90) { st<u32>(ctx, spr_enabled, arg<0>(ctx) != 0 ? 1 : 0); }
GUEST_FUNCTION_EU(0x0027CDB8, 0x10, func_0027CDB8) { ret(ctx, ld<u32>(ctx, spr_enabled)); }
GUEST_FUNCTION_EU(0x0027CDC8, 0x10, func_0027CDC8) { st<u32>(ctx, spr_hook, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x0027CDD8, 0x40, func_0027CDD8) {
    u32 hook = ld<u32>(ctx, spr_hook);
    if (hook != 0) call_ptr(ctx, hook, self, arg<0>(ctx), ld<u32>(ctx, spr_enabled));
}
GUEST_FUNCTION_EU(0x0027D018, 0x10, func_0027D018) { st<u32>(ctx, spr_copy_mode, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x0027D028, 0x10, func_0027D028) { ret(ctx, ld<u32>(ctx, spr_copy_mode)); }

// Scratchpad offset O, size Z, main-memory destination D.
GUEST_FUNCTION_EU(0x0027CE60, 0x40, func_0027CE60) {
    u32 o = arg<0>(ctx), z = arg<1>(ctx), d = arg<2>(ctx);
    if (ld<u32>(ctx, spr_copy_mode) == 0) call(ctx, func_0027CED8, self, o, z, d);
    else call(ctx, func_0027CEA0, self, o, z, d);
    ret(ctx, 0);
}

// Main-memory source M, size Z, scratchpad offset O.
GUEST_FUNCTION_EU(0x0027CF40, 0x40, func_0027CF40) {
    u32 m = arg<0>(ctx), z = arg<1>(ctx), o = arg<2>(ctx);
    if (ld<u32>(ctx, spr_copy_mode) == 0) call(ctx, func_0027CFB0, self, m, z, o);
    else call(ctx, func_0027CF80, self, m, z, o);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x0027CEA0, 0x38, func_0027CEA0) {
    u32 o = arg<0>(ctx), z = arg<1>(ctx), d = arg<2>(ctx);
    call(ctx, memcpy, self, d, k_spr_base + o, z);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x0027CF80, 0x30, func_0027CF80) {
    u32 m = arg<0>(ctx), z = arg<1>(ctx), o = arg<2>(ctx);
    call(ctx, memcpy, self, k_spr_base + o, m, z);
    ret(ctx, 0);
}

// A normal-mode transfer between the scratchpad offset and main memory on channel 8 or 9.
KV_INLINE void mw_scratchpad_dma(GuestContext* ctx, u32 self, u32 channel, GuestFunction transfer, u32 memory, s32 size, u32 offset) {
    u32 c = call(ctx, func_00105E08, self, channel);
    st<u32>(ctx, c + 0x80, offset);
    call(ctx, transfer, self, c, memory, size / 16);
    ret(ctx, 0);
}
// From the scratchpad: offset, size, destination.
GUEST_FUNCTION_EU(0x0027CED8, 0x68, func_0027CED8) { mw_scratchpad_dma(ctx, self, 8, func_001062D8, arg<2>(ctx), arg<1, s32>(ctx), arg<0>(ctx)); }
// To the scratchpad: source, size, offset.
GUEST_FUNCTION_EU(0x0027CFB0, 0x68, func_0027CFB0) { mw_scratchpad_dma(ctx, self, 9, func_001061A0, arg<0>(ctx), arg<1, s32>(ctx), arg<2>(ctx)); }

// Waits until the channel is idle.
GUEST_FUNCTION_EU(0x0027D038, 0x48, func_0027D038) {
    u32 c = call(ctx, func_00105E08, self, arg<0>(ctx));
    for (;;) {
        poll(ctx);
        if (call(ctx, func_001063D8, self, c, 1u, 30u) == 0) break;
    }
}

GUEST_FUNCTION_EU(0x0027CE40, 0x20, func_0027CE40) {
    call(ctx, func_0027D038, self, 8u);
    call(ctx, func_0027D038, self, 9u);
}

GUEST_FUNCTION_EU(0x0027D080, 0x38, func_0027D080) {
    u32 out = arg<1>(ctx);
    u32 c = call(ctx, func_00105E08, self, arg<0>(ctx));
    st<u32>(ctx, out, call(ctx, func_001063D8, self, c, 1u, 30u));
}

GUEST_FUNCTION_EU(0x0027D0B8, 0x18, func_0027D0B8) { jump(ctx, BtlLoad_EndStageSwap); }
GUEST_FUNCTION_EU(0x0027D100, 0x8, func_0027D100) {}
GUEST_FUNCTION_EU(0x0027D108, 0x8, func_0027D108) {}
GUEST_FUNCTION_EU(0x0027D110, 0x68, func_0027D110) {}

}  // namespace guest
