// The cursor graph: set-up of the cell links and the cursor, walks over entries that cannot be
// chosen, the scrolling window and the record queries.
#include "guest/base_objects/base_objects.h"

namespace guest {

namespace {

// Goes through the cursor's cell pointer rather than the graph's own, so the cursor must exist.
// The index is not checked against the count.
u32 cursor_graph_cell(GuestContext* ctx, u32 graph, s32 i) {
    return CellCursor::cells.get(ctx, CursorGraph::cursor.get(ctx, graph)) + CursorCell::size_of * (u32)i;
}
u32 cursor_graph_record(GuestContext* ctx, u32 graph, s32 i) {
    return CursorGraph::records.get(ctx, graph) + CursorRecord::size_of * (u32)i;
}
// The answer is cut to 16 bits and sign-extended, so 0xFFFF becomes -1.
s32 cursor_graph_current(GuestContext* ctx, u32 graph, u32 self) {
    return (s16)vcall(ctx, CursorGraph::cursor.get(ctx, graph), 8, CellCursor::slot_current, self);
}

// Half the window, at most 3.
s32 cursor_graph_half(GuestContext* ctx, u32 graph) {
    // A window of 5 gives 2, a window of 9 gives 4 and is cut to 3, and a window of 0 gives -1 and
    // is raised to 0.
    s32 half = (CursorGraph::window.get(ctx, graph) - 1) >> 1;
    return half > 3 ? 3 : half < 0 ? 0 : half;
}

// The walk from s along the forward or backward links to the next entry that can be chosen, or
// to an end of a list without wrap-around; s itself after count steps without one.
s32 cursor_graph_walk(GuestContext* ctx, u32 graph, s32 s, bool forward) {
    s32 n = CursorGraph::count.get(ctx, graph);
    s32 cur = s;
    for (s32 k = 0; k < n; ++k) {
        poll(ctx);
        u32 cell = cursor_graph_cell(ctx, graph, cur);
        s32 next = forward ? CursorCell::forward.get(ctx, cell) : CursorCell::back.get(ctx, cell);
        // A link to itself marks an end, and that test comes first. With states 2, 0 and no
        // wrap-around, walking forward from 0 reaches 1 and returns it though it cannot be chosen.
        // With states 2, 0, 0, 2 the same walk passes 1 and 2 and returns 3.
        if (next == cur || CursorRecord::state.get(ctx, cursor_graph_record(ctx, graph, next)) >= 2) return next;
        cur = next;
    }
    return s;
}

// Both orientations share this set-up. The record array is kept by address and not copied, so it
// must outlive the graph. A count of zero or less is refused before any field is written.
void cursor_graph_setup(GuestContext* ctx, bool horizontal, u32 self) {
    u32 graph = arg<0>(ctx);
    s32 count = arg<1, s32>(ctx);
    u32 records = arg<2>(ctx);
    s32 window = arg<3, s32>(ctx);
    s16 initial = (s16)arg<4>(ctx);
    u32 wrap = arg<5>(ctx);
    if (count <= 0) {
        log_line("guest", "cursor graph of %d entries refused", count);
        return;
    }
    CursorGraph::count.set(ctx, graph, count);
    CursorGraph::window.set(ctx, graph, window);
    CursorGraph::first.set(ctx, graph, 0);
    CursorGraph::records.set(ctx, graph, records);
    u32 bytes = CursorCell::size_of * (u32)count;
    u32 cells = call(ctx, func_00100530, self, bytes);
    if (cells == 0) {
        log_line("guest", "cursor graph: no cell array of %u bytes; the graph stays empty", bytes);
        return;
    }
    CursorGraph::cells.set(ctx, graph, cells);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 cell = cells + CursorCell::size_of * (u32)i;
        // This is a snapshot taken at set-up. The walks read the record's state afresh, so a later
        // change of state reaches them but not this flag.
        CursorCell::selectable.set(ctx, cell, CursorRecord::state.get(ctx, records + CursorRecord::size_of * (u32)i) >= 2);
        // Adding count - 1 instead of subtracting 1 keeps the remainder from going negative: with
        // 4 entries, entry 0 links back to 3 and entry 3 links forward to 0. Links are 16-bit, so
        // indices must stay within 32767.
        CursorCell::back.set(ctx, cell, (s16)((i + count - 1) % count));
        CursorCell::forward.set(ctx, cell, (s16)((i + 1) % count));
    }
    // Without wrap-around the first and last cells link to themselves, which the walks and the
    // neighbour tests read as the end of the list.
    if (wrap == 0) {
        CursorCell::back.set(ctx, cells, 0);
        CursorCell::forward.set(ctx, cells + CursorCell::size_of * (u32)(count - 1), (s16)(count - 1));
    }
    u32 cursor = call(ctx, func_00100670, self, CellCursor::size_of);
    if (cursor == 0) {
        log_line("guest", "cursor graph: no cursor of %u bytes; the graph stays empty", CellCursor::size_of);
        // Undoes the first allocation and clears the field, so that a later clean-up does not give
        // the same array back twice.
        call(ctx, func_00100430, self, cells);
        CursorGraph::cells.set(ctx, graph, 0);
        return;
    }
    CellCursor::vtable.set(ctx, cursor, eu_data(ctx, CellCursor::vt_base, "the cell cursor's base class table"));
    CellCursor::current.set(ctx, cursor, 0);
    CellCursor::count.set(ctx, cursor, 0);
    CellCursor::vtable.set(ctx, cursor, horizontal ? CellCursor::vt_horizontal : CellCursor::vt_vertical);
    CellCursor::cells.set(ctx, cursor, 0);
    CursorGraph::cursor.set(ctx, graph, cursor);
    CellCursor::count.set(ctx, cursor, count);
    CellCursor::cells.set(ctx, cursor, cells);
    // The virtual call needs the final table, the count and the cells in place, so it comes after
    // all three.
    vcall(ctx, cursor, 8, CellCursor::slot_set, self, (s32)initial);
    // -1 stands for no choice made yet.
    CursorGraph::chosen.set(ctx, graph, -1);
    CursorGraph::horizontal.set(ctx, graph, horizontal ? 1 : 0);
}

}  // namespace

// A method of a class with its vtable at +8: its own current entry.
GUEST_FUNCTION_EU(0x0031EFA0, 0x30, func_0031EFA0) { ret(ctx, vcall(ctx, arg<0>(ctx), 8, CellCursor::slot_current, self)); }

// The sign of the step gives the direction and its size the number of walks, each of which skips
// entries that cannot be chosen: -2 walks backward twice and 0 returns the current entry. The
// cursor itself is not moved.
GUEST_FUNCTION2(0x0031EFD0, 0xB0, 0x00323DA0, 0xB0, func_0031EFD0) {
    u32 graph = arg<0>(ctx);
    s32 step = arg<1, s32>(ctx);
    s32 cur = cursor_graph_current(ctx, graph, self);
    for (s32 k = 0; k < (step < 0 ? -step : step); ++k) {
        poll(ctx);
        cur = cursor_graph_walk(ctx, graph, cur, step > 0);
    }
    ret(ctx, (u32)cur);
}

// Answers 0 when the forward link leads back to the same entry, as at the end of a list without
// wrap-around or in a list of one. Record states are not consulted, so 1 does not promise that a
// further entry can be chosen.
GUEST_FUNCTION_EU(0x0031F080, 0x30, func_0031F080) {
    s32 i = arg<1, s32>(ctx);
    ret(ctx, CursorCell::forward.get(ctx, cursor_graph_cell(ctx, arg<0>(ctx), i)) != i ? 1u : 0u);
}

// Starts from the index given, not from the cursor's entry, and leaves the cursor where it is.
GUEST_FUNCTION2(0x0031F0B0, 0x90, 0x00323E80, 0x90, func_0031F0B0) {
    ret(ctx, (u32)cursor_graph_walk(ctx, arg<0>(ctx), arg<1, s32>(ctx), true));
}

GUEST_FUNCTION_EU(0x0031F140, 0x30, func_0031F140) {
    s32 i = arg<1, s32>(ctx);
    ret(ctx, CursorCell::back.get(ctx, cursor_graph_cell(ctx, arg<0>(ctx), i)) != i ? 1u : 0u);
}

GUEST_FUNCTION_EU(0x0031F170, 0x90, func_0031F170) {
    ret(ctx, (u32)cursor_graph_walk(ctx, arg<0>(ctx), arg<1, s32>(ctx), false));
}

// Set the current entry (only a selectable one) and centre the window on it in any case.
GUEST_FUNCTION2(0x0031F200, 0xB0, 0x00323FD0, 0xB0, func_0031F200) {
    u32 graph = arg<0>(ctx);
    s32 e = (s16)arg<1>(ctx);
    vcall(ctx, CursorGraph::cursor.get(ctx, graph), 8, CellCursor::slot_set, self, e);
    s32 count = CursorGraph::count.get(ctx, graph), window = CursorGraph::window.get(ctx, graph);
    // When every entry fits there is nothing to scroll, and the first row stays as it was.
    if (window >= count) return;
    s32 first = e - cursor_graph_half(ctx, graph);
    // Clamps the window to the list. With 10 entries and a window of 5, half is 2: entry 6 gives
    // first row 4, entry 0 gives -2 and so 0, and entry 9 gives 7 and so 5.
    first = first < 0 ? 0 : first > count - window ? count - window : first;
    CursorGraph::first.set(ctx, graph, first);
}

// The lowest index wins when values repeat. A value that is not found also returns 0, so the
// caller cannot tell it from a match on entry 0.
GUEST_FUNCTION2(0x0031F2B0, 0x40, 0x00324080, 0x40, func_0031F2B0) {
    u32 graph = arg<0>(ctx);
    s32 value = arg<1, s32>(ctx);
    s32 count = CursorGraph::count.get(ctx, graph);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        if (CursorRecord::value.get(ctx, cursor_graph_record(ctx, graph, i)) == value) {
            ret(ctx, (u32)i);
            return;
        }
    }
    ret(ctx, 0);
}

// State 3 is one of the states that can be chosen, as the walks accept 2 and above; this test
// singles it out.
GUEST_FUNCTION_EU(0x0031F2F0, 0x30, func_0031F2F0) {
    ret(ctx, CursorRecord::state.get(ctx, cursor_graph_record(ctx, arg<0>(ctx), arg<1, s32>(ctx))) == 3 ? 1u : 0u);
}

GUEST_FUNCTION2(0x0031F320, 0x60, 0x003240F0, 0x60, func_0031F320) {
    u32 graph = arg<0>(ctx);
    s32 cur = cursor_graph_current(ctx, graph, self);
    ret(ctx, CursorRecord::state.get(ctx, cursor_graph_record(ctx, graph, cur)) == 3 ? 1u : 0u);
}

// Records the current index as the choice; later cursor moves do not change it.
GUEST_FUNCTION2(0x0031F380, 0x40, 0x00324150, 0x40, func_0031F380) {
    u32 graph = arg<0>(ctx);
    CursorGraph::chosen.set(ctx, graph, cursor_graph_current(ctx, graph, self));
}

// Uses the stored choice as an index, so func_0031F380 has to have run first.
GUEST_FUNCTION2(0x0031F3C0, 0x20, 0x00324190, 0x20, func_0031F3C0) {
    u32 graph = arg<0>(ctx);
    ret(ctx, (u32)CursorRecord::value.get(ctx, cursor_graph_record(ctx, graph, CursorGraph::chosen.get(ctx, graph))));
}

GUEST_FUNCTION2(0x0031F3E0, 0x10, 0x003241B0, 0x10, func_0031F3E0) { ret(ctx, (u32)CursorGraph::chosen.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION2(0x0031F3F0, 0x60, 0x003241C0, 0x60, func_0031F3F0) {
    u32 graph = arg<0>(ctx);
    s32 cur = cursor_graph_current(ctx, graph, self);
    ret(ctx, (u32)CursorRecord::value.get(ctx, cursor_graph_record(ctx, graph, cur)));
}

GUEST_FUNCTION2(0x0031F450, 0x60, 0x00324220, 0x60, func_0031F450) {
    u32 graph = arg<0>(ctx);
    s32 cur = cursor_graph_current(ctx, graph, self);
    ret(ctx, (u32)CursorRecord::state.get(ctx, cursor_graph_record(ctx, graph, cur)));
}

// Per-frame step: the cursor takes the pad, and the window scrolls to keep it between row half
// and row window - half - 1, except at the list's ends.
GUEST_FUNCTION_EU(0x0031F4B0, 0x160, func_0031F4B0) {
    u32 graph = arg<0>(ctx);
    // The cursor moves before its entry is read, so the window follows within the same step, even
    // on a jump from one end to the other.
    vcall(ctx, CursorGraph::cursor.get(ctx, graph), 8, CellCursor::slot_input, self, arg<1>(ctx));
    s32 count = CursorGraph::count.get(ctx, graph), window = CursorGraph::window.get(ctx, graph);
    if (window >= count) return;
    s32 cur = cursor_graph_current(ctx, graph, self);
    s32 first = CursorGraph::first.get(ctx, graph);
    s32 half = cursor_graph_half(ctx, graph);
    // This branch only lowers the first row, so it needs just the lower limit; the other only
    // raises it and needs just the upper one. With 10 entries, a window of 5 and first row 0,
    // reaching entry 3 gives 3 - (5 - 2 - 1) = 1.
    if (cur - first < half) {
        first = cur - half;
        CursorGraph::first.set(ctx, graph, first < 0 ? 0 : first);
    } else if (cur - first >= window - half) {
        first = cur - (window - half - 1);
        CursorGraph::first.set(ctx, graph, first > count - window ? count - window : first);
    }
}

// Clean-up: the cursor and the cell array go; the graph stays with its owner. The Japanese copies
// of the clean-up and the set-ups follow each other as the European ones do.
GUEST_FUNCTION2(0x0031F610, 0x50, 0x003243E0, 0x50, func_0031F610) {
    u32 graph = arg<0>(ctx);
    u32 cursor = CursorGraph::cursor.get(ctx, graph);
    if (cursor != 0) {
        // The base class table is put back before the cursor's memory is given up.
        CellCursor::vtable.set(ctx, cursor, eu_data(ctx, CellCursor::vt_base, "the cell cursor's base class table"));
        call(ctx, func_001004B0, self, cursor);
    }
    // The cells go whether or not there was a cursor. Both fields are then cleared, so a second
    // run finds no cursor; the records are left to their owner.
    call(ctx, func_00100430, self, CursorGraph::cells.get(ctx, graph));
    CursorGraph::cursor.set(ctx, graph, 0);
    CursorGraph::cells.set(ctx, graph, 0);
}

// The two set-ups differ only in the cursor's table, and so in how it handles input, and in the
// stored orientation flag.
GUEST_FUNCTION2(0x0031F660, 0x1B0, 0x00324430, 0x1B0, func_0031F660) { cursor_graph_setup(ctx, true, self); }

GUEST_FUNCTION2(0x0031F810, 0x1B0, 0x003245E0, 0x1B0, func_0031F810) { cursor_graph_setup(ctx, false, self); }

}  // namespace guest
