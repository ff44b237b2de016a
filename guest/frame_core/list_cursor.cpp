// The ListCursor of the game's vertical lists moves one row at a time, and each step drags the
// first visible row along so that the cursor stays on screen; and the system flag bits.
#include "guest/frame_core/frame_core.h"
#include "port/hooks.h"

namespace guest {

void list_cursor_follow(GuestContext* ctx, u32 c) {
    s32 cursor = ListCursor::cursor.get(ctx, c), first = ListCursor::first.get(ctx, c);
    if (cursor < first) {
        ListCursor::first.set(ctx, c, (s16)cursor);
    } else if (cursor - first >= ListCursor::visible.get(ctx, c)) {
        ListCursor::first.set(ctx, c, (s16)(first + 1));
    }
}

GUEST_FUNCTION_EU(0x0013BA20, 0x190, func_0013BA20) {
    training_menu_count(ctx);
    u32 c = arg<0>(ctx);
    s32 count = ListCursor::count.get(ctx, c);
    // The clamped target of an empty list is a row the cursor never reaches.
    if (count < 1) return;
    s32 t = arg<1, s16>(ctx);
    if (t < 0) t = 0;
    if (t > count - 1) t = count - 1;
    while (ListCursor::cursor.get(ctx, c) != t) {
        poll(ctx);
        s32 cursor = ListCursor::cursor.get(ctx, c);
        cursor += cursor < t ? 1 : -1;
        ListCursor::cursor.set(ctx, c, (s16)cursor);
        list_cursor_follow(ctx, c);
    }
}

GUEST_FUNCTION_EU(0x0013C320, 0x20, func_0013C320) {
    st<u32>(ctx, system_flag_bits, ld<u32>(ctx, system_flag_bits) & ~(1u << (arg<0>(ctx) & 31)));
}

GUEST_FUNCTION(0x0013C340, 0x20, func_0013C340) {
    const u32 bits = eu_data(ctx, system_flag_bits, "system_flag_bits");
    st<u32>(ctx, bits, ld<u32>(ctx, bits) | (1u << (arg<0>(ctx) & 31)));
}

}  // namespace guest
