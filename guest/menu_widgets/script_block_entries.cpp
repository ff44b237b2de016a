// The entry accessors of a relocated timeline-script data block: the entry table at +16 holds
// each entry's address; an entry starts with two words, its data follows.
#include "guest/menu_widgets/menu_widgets.h"

namespace guest {

namespace {
// Whether the block has entry `index`; an index at or above its entry count is logged once, and
// the accessors answer 0 for it. An entry of the table is read as the table holds it: one left at
// 0 by the relocation reads the words at guest address 0, as the game does.
bool sbe_has_entry(GuestContext* ctx, u32 block, u32 index) {
    u32 count = ld<u32>(ctx, block + 8);
    if (index < count) return true;
    static bool logged;
    if (!logged) log_line("guest", "script block %08X: entry %u asked of %u entries", block, index, count);
    logged = true;
    return false;
}
u32 sbe_entry(GuestContext* ctx, u32 block, u32 index) { return ld<u32>(ctx, block + 16 + 4 * index); }
}  // namespace

GUEST_FUNCTION_EU(0x0022B7B0, 0x20, func_0022B7B0) {
    u32 block = arg<0>(ctx), index = arg<1>(ctx);
    ret(ctx, sbe_has_entry(ctx, block, index) ? ld<u32>(ctx, sbe_entry(ctx, block, index)) : 0u);
}

GUEST_FUNCTION_EU(0x0022B7D0, 0x20, func_0022B7D0) {
    u32 block = arg<0>(ctx), index = arg<1>(ctx);
    ret(ctx, sbe_has_entry(ctx, block, index) ? ld<u32>(ctx, sbe_entry(ctx, block, index) + 4) : 0u);
}

GUEST_FUNCTION_EU(0x0022B7F0, 0x20, func_0022B7F0) {
    u32 block = arg<0>(ctx), index = arg<1>(ctx);
    ret(ctx, sbe_has_entry(ctx, block, index) ? sbe_entry(ctx, block, index) + 8 : 0u);
}

}  // namespace guest
