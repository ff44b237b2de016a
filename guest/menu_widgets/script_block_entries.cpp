// The entry accessors of a relocated timeline-script data block: the entry table at +16 holds
// each entry's address; an entry starts with two words, its data follows.
#include "guest/menu_widgets/menu_widgets.h"

namespace guest {

namespace {
// The entry's address, or 0 (logged once) for an index at or above the block's entry count.
u32 sbe_entry(GuestContext* ctx, u32 block, u32 index) {
    u32 count = ld<u32>(ctx, block + 8);
    if (index >= count) {
        static bool logged;
        if (!logged) log_line("guest", "script block %08X: entry %u asked of %u entries", block, index, count);
        logged = true;
        return 0;
    }
    return ld<u32>(ctx, block + 16 + 4 * index);
}
}  // namespace

GUEST_FUNCTION_EU(0x0022B7B0, 0x20, func_0022B7B0) {
    u32 e = sbe_entry(ctx, arg<0>(ctx), arg<1>(ctx));
    ret(ctx, e != 0 ? ld<u32>(ctx, e) : 0u);
}

GUEST_FUNCTION_EU(0x0022B7D0, 0x20, func_0022B7D0) {
    u32 e = sbe_entry(ctx, arg<0>(ctx), arg<1>(ctx));
    ret(ctx, e != 0 ? ld<u32>(ctx, e + 4) : 0u);
}

GUEST_FUNCTION_EU(0x0022B7F0, 0x20, func_0022B7F0) {
    u32 e = sbe_entry(ctx, arg<0>(ctx), arg<1>(ctx));
    ret(ctx, e != 0 ? e + 8 : 0u);
}

}  // namespace guest
