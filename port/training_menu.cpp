// The mode menu's fifth entry, "Training": its item record, the longer item count, and the
// choice turned into the game's mode 2 with training on.
#include "port/hooks.h"
#include "port/training.h"
#include "runtime/functions.h"
#include "runtime/guest.h"
#include "runtime/log.h"
#include "runtime/release.h"

using guest::reg;
using guest::set_reg;

namespace {
constexpr u32 ITEM_RECORD_SIZE = 48;
constexpr u32 ITEM_TEXT = 28;  // "Training" in 16-bit characters, 0-terminated
constexpr u32 ITEM_END_MARK = 46;
constexpr u32 TRAINING_ROW = 4;
constexpr u32 BACK_ROW = 5;
constexpr u32 TRAINING_MODE_NUMBER = 2;

// The entry's record: one game-heap block, taken at the first build and filled anew at every
// later one (the game heap is laid down once and never dropped, so the block stays the port's).
u32 g_item_block;
}  // namespace

void training_menu_reset() { g_item_block = 0; }

void training_menu_insert(GuestContext* ctx) {
    if (reg(ctx, RA) != g_release_addresses.menu_build_ra || reg(ctx, T1) != 5) return;
    if (g_item_block == 0) {
        GuestContext saved = *ctx;
        set_reg(ctx, A0, ITEM_RECORD_SIZE);
        set_reg(ctx, RA, 0);
        guest_call(ctx, g_release_addresses.heap_alloc_fn);
        g_item_block = reg(ctx, V0);
        *ctx = saved;
    }
    u32 block = g_item_block;
    if (block == 0) return;  // no room: the menu keeps its four entries

    u32 items = reg(ctx, A1);
    for (u32 i = 0; i < 16; i += 4) st<u32>(ctx, block + i, ld<u32>(ctx, items + i));
    st<u32>(ctx, block + 16, block + ITEM_TEXT);
    st<u32>(ctx, block + 20, ld<u32>(ctx, items + 16));
    st<u32>(ctx, block + 24, 0);
    static const char text[] = "Training";
    for (u32 i = 0; i <= 8; ++i) st<u16>(ctx, block + ITEM_TEXT + 2 * i, (u16)(u8)text[i]);
    st<u16>(ctx, block + ITEM_END_MARK, 255);
    set_reg(ctx, A1, block);
    set_reg(ctx, T1, 6);
}

void training_menu_count(GuestContext* ctx) {
    if (reg(ctx, RA) == g_release_addresses.menu_count_ra && reg(ctx, A1) == 4) set_reg(ctx, A1, 5);
}

void training_mode_chosen(GuestContext* ctx) {
    if (reg(ctx, RA) != g_release_addresses.mode_select_ra) return;
    u32 menu = reg(ctx, A0);
    u32 widget = ld<u32>(ctx, menu + 12);
    s16 row = ld<s16>(ctx, widget + 184);
    if (row == (s16)TRAINING_ROW) {
        st<u32>(ctx, menu + 8, TRAINING_MODE_NUMBER);
        training_set_menu_choice(1);
        log_line("train", "training chosen in the mode menu");
    } else if (row == (s16)BACK_ROW) {
        st<u32>(ctx, menu + 8, 0xFFFFFFFFu);
    } else {
        training_set_menu_choice(-1);
    }
}
