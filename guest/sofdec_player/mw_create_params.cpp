// Creation parameters of a player: the work-area size, the creation check and the library-wide
// creation settings (ring reserve, buffers supplied in advance).
#include "guest/sofdec_player/sofdec_player.h"

namespace guest {

GUEST_DECLARE_EU(func_00278A18);

inline constexpr u32 mw_ring_reserve = 0x0040E224;
inline constexpr u32 mw_supplied_count = 0x0040E228;
inline constexpr u32 mw_supplied_size = 0x0040E22C;
inline constexpr u32 mw_supplied_table = 0x0052B548;  // 16 words
inline constexpr u32 k_mw_compo_buffer = 131072;

GUEST_UNLISTED_EU(mwPlyCalcWorkCprmSfd) {
    u32 block = arg<0>(ctx);
    if (block == 0) {
        mw_report(ctx, self, 0x004AF148);
        return ret(ctx, 0);
    }
    u32 video = call(ctx, func_00278960, self, block);
    ret(ctx, video + call(ctx, func_00278A18, self, block));
}

GUEST_FUNCTION_EU(0x00278A18, 0xB8, func_00278A18) {
    u32 block = arg<0>(ctx);
    u32 size = call(ctx, func_0027E5C8, self, MwCreateParams::width.get(ctx, block), MwCreateParams::height.get(ctx, block));
    if (call(ctx, func_0027F050, self, block) == 1) size += k_mw_compo_buffer;
    ret(ctx, size);
}

// Stream mode 2 and picture formats from 3 are refused, each with its message.
GUEST_FUNCTION_EU(0x00279DD8, 0x68, func_00279DD8) {
    u32 block = arg<0>(ctx);
    u32 ok = 1;
    if (MwCreateParams::stream_mode.get(ctx, block) == 2) {
        mw_report(ctx, self, 0x004AF518);
        ok = 0;
    }
    if (MwCreateParams::format.get(ctx, block) >= 3) {
        mw_report(ctx, self, 0x004AF548);
        ok = 0;
    }
    ret(ctx, ok);
}

GUEST_FUNCTION_EU(0x0027A010, 0x10, func_0027A010) { st<u32>(ctx, mw_ring_reserve, arg<0>(ctx)); }

// Buffers supplied in advance: at most the table's 16.
GUEST_FUNCTION_EU(0x00278AD0, 0x50, func_00278AD0) {
    s32 n = arg<0, s32>(ctx);
    u32 array = arg<2>(ctx);
    st<s32>(ctx, mw_supplied_count, n);
    st<u32>(ctx, mw_supplied_size, arg<1>(ctx));
    if (n > 16) {
        static u32 told;
        if (!told++) log_line("sofdec", "%d buffers supplied in advance: the table holds 16", n);
        n = 16;
    }
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        st<u32>(ctx, mw_supplied_table + 4 * (u32)i, ld<u32>(ctx, array + 4 * (u32)i));
    }
}

}  // namespace guest
