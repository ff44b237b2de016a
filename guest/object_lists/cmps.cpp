// CMPS blocks: a 16-byte header and an LZSS stream, unpacked through a 4096-byte window in the
// scratchpad.
#include "guest/object_lists/object_lists.h"

namespace guest {

GUEST_DECLARE(memset);

namespace {
constexpr u32 cmps_window = 0x70001000;
constexpr u32 cmps_window_clear = 4096 + 17;
constexpr u32 cmps_window_start = 4078;
}  // namespace

GUEST_FUNCTION_EU(0x001735D0, 0x40, func_001735D0) {
    u32 block = arg<0>(ctx), dst = arg<1>(ctx);
    call(ctx, func_00173610, self, block + CmpsBlock::stream, dst, CmpsBlock::decoded_size.get(ctx, block));
    call(ctx, func_0010F8E0, self, 0u);
    ret(ctx, CmpsBlock::decoded_size.get(ctx, block));
}

// The stream carries no end and the caller passes no source size: the decode ends when the
// asked size is produced, so the output stays within the caller's buffer.
GUEST_FUNCTION_EU(0x00173610, 0x150, func_00173610) {
    u32 src = arg<0>(ctx), dst = arg<1>(ctx);
    s32 n = arg<2, s32>(ctx);
    call(ctx, memset, self, cmps_window, 0u, cmps_window_clear);
    // The window is the scratchpad's: reached through its host bytes, as the slow path would.
    u8* window = guest_host_ptr(cmps_window, 4096);
    u32 r = cmps_window_start;
    u32 flags = 0;
    while (n > 0) {
        poll(ctx);
        flags >>= 1;
        if ((flags & 0x100) == 0) flags = ld<u8>(ctx, src++) | 0xFF00;
        if (flags & 1) {
            u8 v = ld<u8>(ctx, src++);
            st<u8>(ctx, dst++, v);
            window[r] = v;
            r = (r + 1) & 0xFFF;
            --n;
            continue;
        }
        u32 b0 = ld<u8>(ctx, src), b1 = ld<u8>(ctx, src + 1);
        src += 2;
        u32 i = b0 | ((b1 & 0xF0) << 4);
        u32 len = (b1 & 0x0F) + 2;
        for (u32 k = 0; k <= len; ++k) {
            poll(ctx);
            if (n <= 0) return;
            u8 v = window[(i + k) & 0xFFF];
            st<u8>(ctx, dst++, v);
            window[r] = v;
            r = (r + 1) & 0xFFF;
            --n;
        }
    }
}

}  // namespace guest
