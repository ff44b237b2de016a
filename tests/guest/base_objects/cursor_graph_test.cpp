// The cursor graph over the cursor classes' methods, faked here as their Part gives them.
#include "tests/guest/base_objects/slot_fixture.h"

namespace {

using namespace guest;
using namespace slot_test;

// Tests a list cursor. A graph builds one 6-byte cell per 12-byte record, with links back and
// forward and a flag for whether the entry can be chosen, and a cursor that walks those cells. The
// records hold each entry's state and value, and the graph adds the scrolling window and the
// chosen entry. The graph reaches its cursor through a class table that SetUp fills with the fakes
// below, so they work on the cells the set-up wrote. A graph that was built is cleared with
// func_0031F610 before it is set up again.
u32 cell_of(GuestContext* ctx, u32 cursor, s32 i) { return CellCursor::cells.get(ctx, cursor) + 6 * (u32)i; }
void cc_selectable(GuestContext* ctx, u32) { ret(ctx, CursorCell::selectable.get(ctx, cell_of(ctx, arg<0>(ctx), (s16)arg<1>(ctx)))); }
u32 g_cursor_ra;  // the return address of the last current or set call
void cc_current(GuestContext* ctx, u32) {
    g_cursor_ra = reg(ctx, RA);
    ret(ctx, (u32)(s32)CellCursor::current.get(ctx, arg<0>(ctx)));
}
// A refused entry gives -1 and leaves the current one alone; the window test relies on this when
// entry 40 cannot be chosen.
void cc_set(GuestContext* ctx, u32) {
    g_cursor_ra = reg(ctx, RA);
    u32 c = arg<0>(ctx);
    s16 e = (s16)arg<1>(ctx);
    if (!CursorCell::selectable.get(ctx, cell_of(ctx, c, e))) {
        ret(ctx, (u32)-1);
        return;
    }
    CellCursor::current.set(ctx, c, e);
    ret(ctx, (u32)(s32)e);
}
// Walks the links in the direction of the pressed bit until a cell can be chosen. With both bits
// set the cursor stays; with neither it stays as well, though the loop still runs. The count n
// limits the walk to count + 1 steps, so a ring without a choosable cell ends: with 5 cells it
// stops after 6 steps and stores the cell it reached.
template <u32 Back, u32 Forward>
void cc_input(GuestContext* ctx, u32) {
    u32 c = arg<0>(ctx);
    u32 pad = arg<1>(ctx) & 0xFFFF;
    s32 n = CellCursor::count.get(ctx, c), cur = CellCursor::current.get(ctx, c);
    if (!((pad & Back) && (pad & Forward))) {
        for (;;) {
            if (pad & Back) cur = CursorCell::back.get(ctx, cell_of(ctx, c, cur));
            else if (pad & Forward) cur = CursorCell::forward.get(ctx, cell_of(ctx, c, cur));
            if (CursorCell::selectable.get(ctx, cell_of(ctx, c, cur))) break;
            if (--n < 0) break;
        }
    }
    CellCursor::current.set(ctx, c, (s16)cur);
    ret(ctx, (u32)cur);
}

constexpr u32 RIGHT = 0x20, LEFT = 0x80;

class CursorGraphTest : public SlotTest {
protected:
    void SetUp() override {
        SlotTest::SetUp();
        h.add(0x0016EF90, cc_set, "set");
        h.add(0x0016F000, cc_current, "current");
        h.add(0x0016F100, cc_selectable, "h_selectable");
        h.add(0x0016F220, cc_selectable, "v_selectable");
        h.add(0x0016F010, cc_input<0x80, 0x20>, "h_input");
        h.add(0x0016F130, cc_input<0x10, 0x40>, "v_input");
        // In class table order from offset 8: selectable, input, set, current. The first row is
        // for the horizontal cursor's table, the second for the vertical one, and both share set
        // and current.
        const u32 slots[2][4] = {{0x16F100, 0x16F010, 0x16EF90, 0x16F000}, {0x16F220, 0x16F130, 0x16EF90, 0x16F000}};
        for (u32 k = 0; k < 2; ++k)
            for (u32 s = 0; s < 4; ++s) st<u32>(ctx(), (k ? 0x004CA710 : 0x004CA6F0) + 8 + 4 * s, slots[k][s]);
        // Filling with 0x77 makes an unwritten word recognisable as 0x77777777. The two pointers
        // are zeroed because that is how a graph without a cursor looks.
        memset(g_ram + k_graph, 0x77, CursorGraph::size_of);
        CursorGraph::cursor.set(ctx(), k_graph, 0);
        CursorGraph::cells.set(ctx(), k_graph, 0);
    }
    void states(std::initializer_list<s32> s) {
        u32 i = 0;
        for (s32 v : s) {
            CursorRecord::state.set(ctx(), k_records + 12 * i, v);
            CursorRecord::value.set(ctx(), k_records + 12 * i, 100 + (s32)i);
            ++i;
        }
    }
    void setup(s32 count, s32 window, u32 initial, u32 wrap, bool horizontal = true) {
        run(horizontal ? func_0031F660 : func_0031F810, k_graph, (u32)count, k_records, (u32)window, initial, wrap);
    }
    s32 current() { return CellCursor::current.get(ctx(), CursorGraph::cursor.get(ctx(), k_graph)); }
    s32 first() { return CursorGraph::first.get(ctx(), k_graph); }
    std::string links() {
        std::string out;
        u32 cells = CursorGraph::cells.get(ctx(), k_graph);
        for (s32 i = 0; i < CursorGraph::count.get(ctx(), k_graph); ++i) {
            u32 c = cells + 6 * (u32)i;
            out += std::to_string(CursorCell::back.get(ctx(), c)) + "/" + std::to_string(CursorCell::forward.get(ctx(), c)) +
                   (CursorCell::selectable.get(ctx(), c) ? "* " : " ");
        }
        return out;
    }
    static constexpr u32 k_graph = 0x00100000, k_records = 0x00101000;
};

TEST_F(CursorGraphTest, SetUpBuildsTheLinksAndTheCursor) {
    // Links go to the direct neighbours whatever their state; skipping is left to the walk. With
    // wrap 1 the first of four cells has back 3 and the last has forward 0; without it an end cell
    // points to itself. States 2 and 3 can be chosen, 0 and 1 cannot.
    struct Case {
        s32 count;
        u32 wrap;
        std::initializer_list<s32> states;
        const char* links;
    } cases[] = {
        {4, 1, {2, 0, 1, 3}, "3/1* 0/2 1/3 2/0* "},
        {4, 0, {2, 2, 2, 2}, "0/1* 0/2* 1/3* 2/3* "},
        {1, 1, {2}, "0/0* "},
        {1, 0, {0}, "0/0 "},
    };
    for (const Case& c : cases) {
        states(c.states);
        setup(c.count, 15, 0, c.wrap, c.wrap != 0);
        EXPECT_EQ(links(), c.links);
        u32 cursor = CursorGraph::cursor.get(ctx(), k_graph);
        EXPECT_EQ(CellCursor::vtable.get(ctx(), cursor), c.wrap ? 0x004CA6F0u : 0x004CA710u);
        EXPECT_EQ(CellCursor::count.get(ctx(), cursor), c.count);
        EXPECT_EQ(CellCursor::cells.get(ctx(), cursor), CursorGraph::cells.get(ctx(), k_graph));
        EXPECT_EQ(CursorGraph::horizontal.get(ctx(), k_graph), c.wrap ? 1 : 0);
        EXPECT_EQ(CursorGraph::chosen.get(ctx(), k_graph), -1);
        EXPECT_EQ(first(), 0);
        run(func_0031F610, k_graph);
        EXPECT_EQ(CursorGraph::cursor.get(ctx(), k_graph), 0u);
        EXPECT_EQ(CursorGraph::cells.get(ctx(), k_graph), 0u);
    }
    // The cursor starts on the initial entry only when it can be chosen.
    states({2, 0, 2});
    setup(3, 3, 1, 1);
    EXPECT_EQ(current(), 0);
    run(func_0031F610, k_graph);
    setup(3, 3, 2, 1);
    EXPECT_EQ(current(), 2);
}

TEST_F(CursorGraphTest, RefusedAndFailedSetUpsLeaveTheGraphEmpty) {
    states({2, 2, 2});
    for (s32 count : {0, -3}) {
        setup(count, 15, 0, 0);
        EXPECT_EQ(CursorGraph::count.get(ctx(), k_graph), 0x77777777);  // nothing written
        EXPECT_EQ(CursorGraph::cells.get(ctx(), k_graph), 0u);
    }
    g_fail_bytes = 18;  // the cell array
    setup(3, 15, 0, 0);
    EXPECT_EQ(CursorGraph::cursor.get(ctx(), k_graph), 0u);
    EXPECT_EQ(CursorGraph::cells.get(ctx(), k_graph), 0u);
    g_fail_bytes = 16;  // the cursor: the cells go back to the heap
    setup(3, 15, 0, 0);
    EXPECT_EQ(CursorGraph::cursor.get(ctx(), k_graph), 0u);
    EXPECT_EQ(CursorGraph::cells.get(ctx(), k_graph), 0u);
    EXPECT_EQ(g_freed.size(), 1u);
}

TEST_F(CursorGraphTest, WalksSkipEntriesThatCannotBeChosen) {
    struct Case {
        u32 wrap;
        std::initializer_list<s32> states;
        u32 from;
        bool forward;
        u32 want;
    } cases[] = {
        {1, {2, 0, 2, 1, 3}, 0, true, 2}, {1, {2, 0, 2, 1, 3}, 2, true, 4}, {1, {2, 0, 2, 1, 3}, 4, true, 0},
        {1, {2, 0, 2, 1, 3}, 2, false, 0}, {0, {2, 2, 0, 0, 0}, 1, true, 4},  // the end, whatever its state
        {1, {0, 0, 0, 0, 0}, 3, true, 3},  // nothing to choose: the start entry
        {0, {2, 2, 2, 2, 2}, 0, false, 0},
    };
    for (const Case& c : cases) {
        states(c.states);
        setup(5, 15, 0, c.wrap);
        EXPECT_EQ(run(c.forward ? func_0031F0B0 : func_0031F170, k_graph, c.from), c.want) << c.from;
        run(func_0031F610, k_graph);
    }
    states({2, 2, 2, 2});
    setup(4, 15, 1, 1);
    // The argument is an offset from the current entry 1, taken round the ring: 1 - 2 = -1 becomes
    // 3 in a list of 4. The cursor itself does not move.
    EXPECT_EQ(run(func_0031EFD0, k_graph, 0u), 1u);
    EXPECT_EQ((s32)run(func_0031EFD0, k_graph, (u32)-2), 3);
    EXPECT_EQ(run(func_0031EFD0, k_graph, 2u), 3u);
    EXPECT_EQ(current(), 1);
    run(func_0031F610, k_graph);
    setup(4, 15, 0, 0);
    EXPECT_EQ(run(func_0031F080, k_graph, 3u), 0u);
    EXPECT_EQ(run(func_0031F080, k_graph, 2u), 1u);
    EXPECT_EQ(run(func_0031F140, k_graph, 0u), 0u);
    EXPECT_EQ(run(func_0031F140, k_graph, 1u), 1u);
}

TEST_F(CursorGraphTest, TheWindowFollowsTheCurrentEntry) {
    for (u32 i = 0; i < 45; ++i) CursorRecord::state.set(ctx(), k_records + 12 * i, 2);
    setup(45, 15, 0, 1);
    // The window starts three rows above the entry, held between 0 and 45 - 15 = 30: 20 gives 17,
    // 44 gives 41 cut to 30, and 1 gives -2 raised to 0.
    const s32 sets[][2] = {{20, 17}, {44, 30}, {1, 0}};
    for (const auto& s : sets) {
        run(func_0031F200, k_graph, (u32)s[0]);
        EXPECT_EQ(first(), s[1]) << s[0];
        EXPECT_EQ(current(), s[0]);
    }
    // Per-frame: the cursor stays between rows 3 and 11 of the window.
    struct Step {
        s32 first, from;
        u32 pad;
        s32 want;
    } steps[] = {{17, 20, LEFT, 16}, {17, 28, RIGHT, 18}, {0, 0, LEFT, 30}, {17, 22, RIGHT, 17}};
    // A step back from 20 reaches 19, row 2 of a window at 17, so the window moves to 16. A step
    // on from 28 reaches 29, row 12, so it moves to 18. LEFT from 0 wraps to 44 and takes the
    // window to 30.
    for (const Step& s : steps) {
        CursorGraph::first.set(ctx(), k_graph, s.first);
        CellCursor::current.set(ctx(), CursorGraph::cursor.get(ctx(), k_graph), (s16)s.from);
        run(func_0031F4B0, k_graph, s.pad);
        EXPECT_EQ(first(), s.want) << s.from;
    }
    // An entry that cannot be chosen keeps the cursor but still moves the window.
    CursorRecord::state.set(ctx(), k_records + 12 * 40, 0);
    run(func_0031F610, k_graph);
    // The cells take their flag from the records at set-up, so the changed state of record 40
    // counts only in a newly built graph.
    setup(45, 15, 0, 1);
    run(func_0031F200, k_graph, 40u);
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(first(), 30);
    // A window as large as the list never scrolls.
    run(func_0031F610, k_graph);
    setup(5, 8, 0, 1);
    CursorGraph::first.set(ctx(), k_graph, 9);
    run(func_0031F200, k_graph, 4u);
    run(func_0031F4B0, k_graph, RIGHT);
    EXPECT_EQ(first(), 9);
    // The rows kept above the entry shrink with the window. The pairs fit min(3, (window - 1) / 2)
    // in whole numbers, so a window of 5 keeps 2 rows and starts at 20 - 2 = 18.
    const s32 halves[][2] = {{15, 3}, {8, 3}, {5, 2}, {4, 1}, {3, 1}, {2, 0}, {1, 0}};
    for (const auto& hw : halves) {
        run(func_0031F610, k_graph);
        setup(45, hw[0], 0, 1);
        run(func_0031F200, k_graph, 20u);
        EXPECT_EQ(first(), 20 - hw[1]) << hw[0];
    }
}

TEST_F(CursorGraphTest, RecordQueries) {
    states({3, 2, 0, 3});
    setup(4, 4, 1, 1);
    EXPECT_EQ(run(func_0031F2B0, k_graph, 102u), 2u);
    EXPECT_EQ(run(func_0031F2B0, k_graph, 999u), 0u);  // none: the same as record 0
    // This query singles out state 3: entry 1 has state 2 and can be chosen, yet the answer for it
    // is 0.
    EXPECT_EQ(run(func_0031F2F0, k_graph, 3u), 1u);
    EXPECT_EQ(run(func_0031F2F0, k_graph, 1u), 0u);
    EXPECT_EQ(run(func_0031F320, k_graph), 0u);
    EXPECT_EQ(run(func_0031F450, k_graph), 2u);
    EXPECT_EQ(run(func_0031F3F0, k_graph), 101u);
    run(func_0031F200, k_graph, 3u);
    EXPECT_EQ(run(func_0031F320, k_graph), 1u);
    EXPECT_EQ(run(func_0031EFA0, CursorGraph::cursor.get(ctx(), k_graph)), 3u);
    // Stores the current entry 3 as the chosen one. The move to 0 afterwards does not touch it, so
    // the value asked for last is still 103.
    run(func_0031F380, k_graph);
    EXPECT_EQ(run(func_0031F3E0, k_graph), 3u);
    run(func_0031F200, k_graph, 0u);
    EXPECT_EQ(run(func_0031F3C0, k_graph), 103u);
}

// The graph set up in the European release, then asked and moved in the Japanese one: each query
// runs there and calls the cursor from its Japanese address.
TEST_F(CursorGraphTest, TheQueriesAndTheCurrentEntrySetRunInTheJapaneseRelease) {
    states({3, 2, 0, 3});
    setup(4, 4, 1, 1);
    g_release_index = 1;
    const struct {
        GuestFunction fn;
        u32 arg, want, ra;
    } cases[] = {
        {func_0031F2B0, 102, 2, 0},          {func_0031F320, 0, 0, 0x003240F0}, {func_0031F450, 0, 2, 0x00324220},
        {func_0031F3F0, 0, 101, 0x003241C0}, {func_0031F200, 3, 0, 0x00323FD0}, {func_0031F320, 0, 1, 0x003240F0},
        {func_0031F380, 0, 0, 0x00324150},   {func_0031F3E0, 0, 3, 0},          {func_0031F3C0, 0, 103, 0},
    };
    // The rows run in order and build on each other: after the set to 3 the same query answers 1
    // where it gave 0, and the last three rows use the entry chosen then. An ra of 0 means that
    // the query never called the cursor's current or set.
    for (const auto& c : cases) {
        g_cursor_ra = 0;
        u32 v = run(c.fn, k_graph, c.arg);
        if (c.fn != func_0031F200 && c.fn != func_0031F380) { EXPECT_EQ(v, c.want) << std::hex << c.ra; }
        EXPECT_EQ(g_cursor_ra, c.ra);
    }
    EXPECT_EQ(current(), 3);
    EXPECT_EQ(CursorGraph::chosen.get(ctx(), k_graph), 3);
}

// The Japanese set-ups (0x324430, 0x3245E0) build the cells and then stop at the cursor's base
// class table, whose Japanese place no description gives; the Japanese clean-up (0x3243E0) of a
// graph without a cursor only frees the cells.
TEST_F(CursorGraphTest, TheJapaneseSetUpsStopAtTheCursorsClassTable) {
    states({3, 2, 0, 3});
    g_release_index = 1;
    // Each attempt dies in a child process, so the graph here still has both pointers at 0 for the
    // clean-up below.
    for (bool horizontal : {true, false})
        EXPECT_DEATH(setup(4, 4, 1, 1, horizontal),
                     testing_support::unknown_japanese_datum("the cell cursor's base class table", 0x004DE5C0));
    CursorGraph::cells.set(ctx(), k_graph, 0x00102000);
    run(func_0031F610, k_graph);
    EXPECT_EQ(CursorGraph::cells.get(ctx(), k_graph), 0u);
    // With a cursor present the clean-up needs that class table as well, so it stops instead of
    // freeing.
    CursorGraph::cursor.set(ctx(), k_graph, 0x00103000);
    EXPECT_DEATH(run(func_0031F610, k_graph), "the cell cursor's base class table");
}

}  // namespace
