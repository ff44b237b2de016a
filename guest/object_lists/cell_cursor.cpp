// The cell cursor: a current position in a table of 6-byte cells linked backwards and forwards,
// moved by the pad's direction bits past the cells its selectable query rejects.
#include "guest/object_lists/cell_cursor.h"
#include "guest/object_lists/object_lists.h"

namespace guest {

namespace {
constexpr u32 cell_cursor_up = 0x10, cell_cursor_right = 0x20, cell_cursor_down = 0x40, cell_cursor_left = 0x80;
}  // namespace

static bool cell_cursor_selectable(GuestContext* ctx, u32 c, s32 index, u32 ra) {
    return vcall(ctx, c, CellCursor::vtable.offset, CellCursor::slot_selectable, ra, index) != 0;
}

// Follows the links from the current cell until one is selectable. Both axes share this; the
// caller names the bit for each link.
static void cell_cursor_move(GuestContext* ctx, u32 back, u32 forward, u32 ra) {
    u32 c = arg<0>(ctx), bits = arg<1>(ctx) & 0xFFFF;
    s32 index = CellCursor::current.get(ctx, c);
    // Opposite directions held together cancel out, and the position stays.
    if ((bits & back) && (bits & forward)) {
        CellCursor::current.set(ctx, c, (s16)index);
        return ret(ctx, (u32)index);
    }
    // Bounds the walk, since the links may form a ring with no selectable cell. A count of 3
    // allows four cells to be asked.
    s32 tries = CellCursor::count.get(ctx, c);
    for (;;) {
        poll(ctx);
        // The cell is looked up anew on each pass, so a refused cell's own link leads further the
        // same way.
        u32 cell = CellCursor::cells.get(ctx, c) + CursorCell::size_of * (u32)index;
        if (bits & back) {
            index = CursorCell::back.get(ctx, cell);
        } else if (bits & forward) {
            index = CursorCell::forward.get(ctx, cell);
        }
        if (cell_cursor_selectable(ctx, c, index, ra)) break;
        if (--tries < 0) break;
    }
    CellCursor::current.set(ctx, c, (s16)index);
    ret(ctx, (u32)(s32)(s16)index);
}

// Moves straight to a given cell. A refusal returns -1 and leaves the current position untouched.
GUEST_FUNCTION_EU(0x0016EF90, 0x60, func_0016EF90) {
    u32 c = arg<0>(ctx);
    s32 index = arg<1, s32>(ctx);
    if (!cell_cursor_selectable(ctx, c, index, self)) return ret(ctx, (u32)-1);
    CellCursor::current.set(ctx, c, (s16)index);
    ret(ctx, (u32)(s32)(s16)index);
}

GUEST_FUNCTION_EU(0x0016EFF0, 0x10, func_0016EFF0) { ret(ctx, 1); }

GUEST_FUNCTION_EU(0x0016F000, 0x10, func_0016F000) { ret(ctx, (u32)(s32)CellCursor::current.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x0016F010, 0xF0, func_0016F010) { cell_cursor_move(ctx, cell_cursor_left, cell_cursor_right, self); }

GUEST_FUNCTION_EU(0x0016F130, 0xF0, func_0016F130) { cell_cursor_move(ctx, cell_cursor_up, cell_cursor_down, self); }

static u32 cell_cursor_value(GuestContext* ctx) {
    // The value is the first byte of the cell: index 5 reads at 5 x 6 = 30 bytes into the table.
    return ld<u8>(ctx, CellCursor::cells.get(ctx, arg<0>(ctx)) + CursorCell::size_of * arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x0016F100, 0x30, func_0016F100) { ret(ctx, cell_cursor_value(ctx)); }
GUEST_FUNCTION_EU(0x0016F220, 0x30, func_0016F220) { ret(ctx, cell_cursor_value(ctx)); }

}  // namespace guest
