// The information getters of an SFD handle: copies of its records into the caller's buffer.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

GUEST_FUNCTION_EU(0x00294A40, 0xD8, func_00294A40) {
    u32 h = arg<0>(ctx), out = arg<1>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000114)) return;
    sfd_copy(ctx, out, h + SfdHandle::stream_info, 64);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00294B18, 0x98, func_00294B18) {
    u32 h = arg<0>(ctx), out = arg<1>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000119)) return;
    sfd_copy(ctx, out, h + SfdHandle::picture_record, 160);
    ret(ctx, 0);
}

// The six decoding-time records, with records 1 to 3 folded into record 0 of the copy.
GUEST_FUNCTION_EU(0x00294BB0, 0x108, func_00294BB0) {
    u32 h = arg<0>(ctx), out = arg<1>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF00011A)) return;
    sfd_copy(ctx, out, h + SfdHandle::decode_time_stats, 192);
    namespace S = SfdTimeStats;
    for (u32 k = 1; k <= 3; ++k) {
        poll(ctx);
        u32 d = out + S::size_of * k;
        S::total.set(ctx, out, (s64)((u64)S::total.get(ctx, out) + (u64)S::total.get(ctx, d)));
        S::count.set(ctx, out, (s32)((u32)S::count.get(ctx, out) + (u32)S::count.get(ctx, d)));
        if (S::minimum.get(ctx, d) < S::minimum.get(ctx, out)) S::minimum.set(ctx, out, S::minimum.get(ctx, d));
        if (S::maximum.get(ctx, d) > S::maximum.get(ctx, out)) S::maximum.set(ctx, out, S::maximum.get(ctx, d));
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00294CB8, 0x80, func_00294CB8) {
    u32 h = arg<0>(ctx), m = arg<1>(ctx), out = arg<2>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000117)) return;
    call(ctx, func_00294D38, self, h, m, out);
    ret(ctx, 0);
}

// The first word of a module's work, 0 when it has none.
GUEST_FUNCTION_EU(0x00294D38, 0x30, func_00294D38) {
    u32 h = arg<0>(ctx), m = arg<1>(ctx), out = arg<2>(ctx);
    u32 w = SfdModuleSlot::work.get(ctx, sfd_slot(h, m));
    st<u32>(ctx, out, w == 0 ? 0 : ld<u32>(ctx, w));
}

GUEST_FUNCTION_EU(0x00294D68, 0x98, func_00294D68) {
    u32 h = arg<0>(ctx), block_out = arg<1>(ctx), word_out = arg<2>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF00011C)) return;
    bool used = SfdHeaderRecord::parsed.get(ctx, h + SfdHandle::header) != 0;
    st<u32>(ctx, block_out, used ? h + SfdHandle::header + SfdHeaderRecord::bytes : 0);
    st<s32>(ctx, word_out, used ? SfdHeaderRecord::byte_count.get(ctx, h + SfdHandle::header) : 0);
    ret(ctx, 0);
}

// The handle's state; a bad handle is reported and gives 0 (the game's code read guest address
// 0x48 for a null handle).
GUEST_FUNCTION_EU(0x00294700, 0x40, func_00294700) {
    u32 h = arg<0>(ctx);
    if (call(ctx, func_00287BC8, self, h) != 0) {
        call(ctx, func_002879A8, self, 0u, 0xFF000111u);
        if (h == 0) return ret(ctx, 0);
    }
    ret(ctx, (u32)SfdHandle::state.get(ctx, h));
}

GUEST_FUNCTION_EU(0x002946E8, 0x18, func_002946E8) { jump(ctx, func_002924A8); }

}  // namespace guest
