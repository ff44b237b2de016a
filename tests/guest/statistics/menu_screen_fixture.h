// A menu screen's world for the save prompt and the choice list: a heap that can refuse one size,
// the members' and widgets' class slots, the text package, and host fakes that record the calls
// that matter (window and list set-ups, widget positions, closes, deletes, children added).
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "guest/statistics/statistics.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace menu_fixture {

using namespace guest;

constexpr u32 TASK = 0x00400000, CHILDREN = 0x00400100, PACKAGE = 0x00400300, OFFSETS = 0x00400400;
constexpr u32 LOADER_PACKETS = 0x00400A00, BASE = 0x00410000, ROWS = 0x00420000, HEAP = 0x00430000;
// A block has this size whatever was asked for, so the n-th block sits at HEAP + 0x800 * n and its
// offset in the log is predictable: the second block is "800". The array heap begins 160 blocks
// further on.
constexpr u32 HEAP_BLOCK = 0x800, PART = 0x00401800, POS = 0x00400600, ARRAY_HEAP = 0x00480000;
constexpr u32 ROW_VT = 0x00401100, LAYOUT_VT = 0x00401200, PACKETS_VT = 0x00401300;
// Made-up code addresses for the virtual methods. SetUp registers a fake at each and writes the
// address into the class tables, so a virtual call of the screen ends in one of the fakes below.
constexpr u32 F_WIDGET_DELETE = 0x00030010, F_FINISHED = 0x00030020, F_POSITION = 0x00030030;
constexpr u32 F_SIZE = 0x00030040, F_CLOSE = 0x00030050, F_NOTHING = 0x00030060, F_MEMBER_DELETE = 0x00030070;
constexpr u32 F_LOADER_BUSY = 0x00030080, F_LOADER_IDLE = 0x00030090, F_LOADER_START = 0x000300A0;
constexpr u32 F_TASK_DELETE = 0x000300B0, F_FLOW_START = 0x000300C0, F_GET_POSITION = 0x000300D0;

// The order of the calls that matter, as short lines.
inline std::vector<std::string> g_log;
// The first two are the next free addresses of the two heaps, and g_fail is the size that alloc
// refuses. The others are answers the fakes give, which a test changes to steer the screen.
inline u32 g_heap, g_arrays, g_fail, g_loading, g_loader_idle, g_finished, g_new_marks;
inline s16 g_answer, g_final_answer;
inline u32 g_first_answered;  // the first message of the list that gets g_answer (0: every)
// The eight register arguments of a window's set-up and the ninth, which is passed on the stack.
struct RowsCall {
    u32 widget, block, first, count, second, port, a6, rows, stack;
};
inline std::vector<RowsCall> g_rows;
struct ListCall {
    u32 widget, table, count, second, port, a6, rows, last;
    std::vector<std::pair<u32, u32>> entries;
};
inline std::vector<ListCall> g_lists;

inline void log(const std::string& s) { g_log.push_back(s); }
inline std::string hex(u32 v) {
    char b[16];
    std::snprintf(b, sizeof b, "%X", v);
    return b;
}
// Joins n floats as whole numbers, cut toward zero, so 12.7 is logged as "12" and expected lines
// need no decimals.
inline std::string vec4(GuestContext* ctx, u32 at, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string((int)ld_f(ctx, at + 4 * (u32)i));
    return s;
}

inline void alloc(GuestContext* ctx, u32) {
    u32 size = arg<0>(ctx);
    // A refused size leaves no line in the log and uses up no block, so the offsets of later
    // blocks do not shift.
    if (size == g_fail) {
        ret(ctx, 0);
        return;
    }
    u32 at = g_heap;
    g_heap += HEAP_BLOCK;
    std::memset(g_ram + at, 0, HEAP_BLOCK);
    log("alloc " + std::to_string(size));
    ret(ctx, at);
}
inline void array_alloc(GuestContext* ctx, u32) {
    u32 at = g_arrays;
    g_arrays += 0x100;
    // Filled with 0xEE and not zero, so that an element the code forgot to write does not pass for
    // a null pointer.
    std::memset(g_ram + at, 0xEE, 0x100);
    ret(ctx, at);
}
inline void array_free(GuestContext* ctx, u32) { log("array free " + hex(arg<0>(ctx))); }
inline void free_block(GuestContext* ctx, u32) { log("free " + hex(arg<0>(ctx))); }
inline void nothing(GuestContext*, u32) {}
inline void task_ctor(GuestContext* ctx, u32) { log("task " + std::to_string(arg<1>(ctx))); }
inline void add_child(GuestContext* ctx, u32) {
    u32 child = arg<1>(ctx);
    EXPECT_EQ(arg<0>(ctx), TASK);
    // The word at +56 is the child's class table, which tells the log what kind of task was added.
    // task_delete logs the same word, so the two lines can be matched.
    log("child " + hex(ld<u32>(ctx, child + 56)));
}
inline void end_task(GuestContext* ctx, u32) {
    log("end");
    // State 4 marks the task as ended; backdrop_acts() uses the same value for the backdrop.
    st<s32>(ctx, arg<0>(ctx) + 48, 4);
}
inline void packets_ctor(GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx) + 28, PACKETS_VT); }
inline void packets_setup(GuestContext* ctx, u32) {
    log("packets " + std::to_string(arg<1>(ctx)) + "," + std::to_string(arg<2>(ctx)) + "," +
        std::to_string(arg<3>(ctx)) + "," + std::to_string(arg<4>(ctx)));
}
// A LayoutScreen: its table at +176 and its PointerArray of nodes at +560.
inline void layout_ctor(GuestContext* ctx, u32) {
    u32 o = arg<0>(ctx);
    st<u32>(ctx, o + 176, LAYOUT_VT);
    // The node array lives in the same heap block, at 0x500 of its 0x800 bytes, so it needs no
    // allocation that would add a line to the log or shift later offsets.
    st<u32>(ctx, o + 560, o + 0x500);
    st<u32>(ctx, o + 0x500 + 16, 3);
    log("layout " + hex(arg<1>(ctx)) + "," + std::to_string(arg<2>(ctx)));
}
inline void node_insert(GuestContext* ctx, u32) {
    log("insert " + hex(arg<1>(ctx) - HEAP) + " at " + std::to_string(arg<2>(ctx)));
}
inline void new_marks(GuestContext* ctx, u32) {
    EXPECT_EQ(arg<0>(ctx), (u32)unlock_flags);
    ret(ctx, g_new_marks);
}
inline void window_rows(GuestContext* ctx, u32) {
    u32 w = arg<0>(ctx);
    g_rows.push_back({w, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx), arg<5>(ctx), arg<6>(ctx), arg<7>(ctx),
                      ld<u32>(ctx, (u32)ctx->gpr[SP].lo)});
    // Gives the window one row to work on, with a class table so that its virtual calls land.
    // Every window shares the single block at ROWS, so a write to one window's row is seen through
    // the others.
    st<u32>(ctx, w + 140, ROWS);
    st<u16>(ctx, w + 148, 1);
    st<u32>(ctx, ROWS + 8, ROW_VT);
    st<u16>(ctx, ROWS + 488, 1);
    // The answer stored here is g_final_answer, while g_answer serves the lists and captions. With
    // g_first_answered set, just the window whose first message matches gets it, and the others
    // keep what they had at +184.
    if (g_first_answered == 0 || arg<2>(ctx) == g_first_answered) st<s16>(ctx, w + 184, g_final_answer);
    log("rows " + std::to_string(arg<2>(ctx)));
}
inline void list_rows(GuestContext* ctx, u32) {
    ListCall c{arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx), arg<5>(ctx), arg<6>(ctx), arg<7>(ctx),
               {}};
    // The cap limits the reads from the guest table, and it also shows in the record and the log:
    // a count of 10 becomes "list 8".
    if (c.count > 8) c.count = 8;
    // A table entry takes 12 bytes, of which the first two words are kept. They are copied now
    // because the caller may reuse the table once the call returns.
    for (u32 i = 0; i < c.count; ++i) c.entries.push_back({ld<u32>(ctx, c.table + 12 * i), ld<u32>(ctx, c.table + 12 * i + 4)});
    g_lists.push_back(c);
    st<s16>(ctx, c.widget + 184, g_answer);
    log("list " + std::to_string(c.count));
}
inline void yes_no_caption(GuestContext* ctx, u32) {
    log("caption " + std::to_string(arg<1>(ctx)) + " port " + hex(arg<2>(ctx)));
    st<s16>(ctx, arg<0>(ctx) + 184, g_answer);
}
inline void active_part(GuestContext* ctx, u32) { ret(ctx, PART); }
inline void centre(GuestContext* ctx, u32) { log("centre " + hex(arg<0>(ctx))); }
inline void centre_v(GuestContext* ctx, u32) { log("centre v " + hex(arg<0>(ctx))); }
inline void show(GuestContext* ctx, u32) { log("show " + hex(arg<1>(ctx))); }
inline void widget_delete(GuestContext* ctx, u32) { log("delete widget " + hex(arg<0>(ctx) - HEAP)); }
inline void finished(GuestContext* ctx, u32) { ret(ctx, g_finished); }
inline void position(GuestContext* ctx, u32) { log("position " + vec4(ctx, arg<1>(ctx), 4)); }
inline void widget_size(GuestContext* ctx, u32) { log("size " + vec4(ctx, arg<1>(ctx), 2)); }
inline void get_position(GuestContext* ctx, u32) { ret(ctx, POS); }
inline void close_widget(GuestContext* ctx, u32) { log("close " + hex(arg<0>(ctx) - HEAP)); }
inline void member_delete(GuestContext* ctx, u32) {
    EXPECT_EQ(arg<1>(ctx), 1u);
    log("delete member " + hex(arg<0>(ctx)));
}
inline void task_delete(GuestContext* ctx, u32) {
    EXPECT_EQ(arg<1>(ctx), 1u);
    log("delete task " + hex(ld<u32>(ctx, arg<0>(ctx) + 56)));
}
inline void loader_busy(GuestContext* ctx, u32) { ret(ctx, g_loading); }
inline void loader_idle(GuestContext* ctx, u32) { ret(ctx, g_loader_idle); }
// Acts as a load that finishes at once: the loader gets its packets at +16 and the prepared text
// package at +20. Whether it still seems busy is up to g_loading and g_loader_idle.
inline void loader_start(GuestContext* ctx, u32) {
    u32 l = arg<0>(ctx);
    log("loader start " + hex(arg<1>(ctx) - HEAP));
    st<u32>(ctx, l + 16, LOADER_PACKETS);
    st<u32>(ctx, l + 20, PACKAGE);
}
inline void camera(GuestContext* ctx, u32) { ret(ctx, arg<0>(ctx) + 784); }
inline void camera_value(GuestContext* ctx, u32) { log("camera value " + hex(arg<0>(ctx) - HEAP) + " " + hex(arg<1>(ctx))); }
inline void flow_start(GuestContext* ctx, u32) {
    log("flow start");
    // A recognisable value, so that a test can see whether the flow's start reached the right
    // object.
    st<u16>(ctx, arg<0>(ctx) + 1272, 0x1234);
}

// The base of the menu screen tests. SetUp resets the shared log and answers, registers the fakes,
// and fills the class tables and the text package; a test may then call japanese(), and uses
// creator() to put the screen in its starting state. Child tasks are only logged when added and do
// not run, so a test calls backdrop_acts() between the screen's steps to move the backdrop along.
class MenuScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The globals outlive a test, so each answer is set again here. The defaults let a screen
        // run through: no loading, an idle loader and finished widgets.
        g_release_index = 0;
        g_log.clear();
        g_rows.clear();
        g_lists.clear();
        g_heap = HEAP;
        g_arrays = ARRAY_HEAP;
        g_fail = 0;
        g_loading = 0;
        g_loader_idle = 1;
        g_finished = 1;
        g_new_marks = 0;
        g_answer = 0;
        g_final_answer = 0;
        g_first_answered = 0;
        // The fakes named nothing do not touch the return register, so it keeps whatever was there
        // before the call.
        h.install({{0x00100670, 4, alloc, "alloc"},
                   {0x00100530, 4, array_alloc, "array alloc"},
                   {0x00100430, 4, array_free, "array free"},
                   {0x001004B0, 4, free_block, "free"},
                   {0x0013A040, 4, task_ctor, "task ctor"},
                   {0x0013A470, 4, add_child, "add child"},
                   {0x00139AB0, 4, end_task, "end"},
                   {0x0014FE60, 4, packets_ctor, "packets ctor"},
                   {0x0014FCE0, 4, packets_setup, "packets setup"},
                   {0x00161C20, 4, layout_ctor, "layout ctor"},
                   {0x001624B0, 4, nothing, "layout layer"},
                   {0x00162490, 4, nothing, "layout flag"},
                   {0x00149480, 4, nothing, "vector"},
                   {0x00178910, 4, nothing, "float cell"},
                   {0x002A36E0, 4, nothing, "node ctor"},
                   {0x002AB2A0, 4, nothing, "array init"},
                   {0x002A59A0, 4, nothing, "member ctor"},
                   {0x002A35D0, 4, nothing, "attach"},
                   {0x002AB090, 4, node_insert, "insert"},
                   {0x00321210, 4, nothing, "base object"},
                   {0x00157630, 4, nothing, "archive file"},
                   {0x002DA730, 4, new_marks, "new marks"},
                   {0x002265B0, 4, nothing, "widget ctor"},
                   {0x00311D30, 4, window_rows, "window rows"},
                   {0x00311B20, 4, list_rows, "list rows"},
                   {0x00223E40, 4, yes_no_caption, "caption"},
                   {0x00228570, 4, active_part, "active part"},
                   {0x0022A4B0, 4, centre, "centre"},
                   {0x0022A3F0, 4, centre_v, "centre v"},
                   {0x002284F0, 4, show, "show"},
                   {F_WIDGET_DELETE, 4, widget_delete, "widget delete"},
                   {F_FINISHED, 4, finished, "finished"},
                   {F_POSITION, 4, position, "position"},
                   {F_SIZE, 4, widget_size, "size"},
                   {F_CLOSE, 4, close_widget, "close"},
                   {F_NOTHING, 4, nothing, "nothing"},
                   {F_MEMBER_DELETE, 4, member_delete, "member delete"},
                   {F_LOADER_BUSY, 4, loader_busy, "loader busy"},
                   {F_LOADER_IDLE, 4, loader_idle, "loader idle"},
                   {F_LOADER_START, 4, loader_start, "loader start"},
                   {F_TASK_DELETE, 4, task_delete, "task delete"},
                   {F_FLOW_START, 4, flow_start, "flow start"},
                   {F_GET_POSITION, 4, get_position, "get position"}});
        // The widgets' own tables (message list and yes/no, both releases).
        for (u32 vt : {0x004CD450u, 0x004D3D80u, 0x004DC9F0u, 0x004E33C0u}) {
            const u32 slots[][2] = {{44, F_WIDGET_DELETE}, {120, F_FINISHED}, {128, F_POSITION},
                                    {132, F_GET_POSITION}, {136, F_SIZE},    {160, F_CLOSE}};
            for (const auto& s : slots) st<u32>(ctx(), vt + s[0], s[1]);
        }
        st<u32>(ctx(), ROW_VT + 36, F_NOTHING);
        for (u32 vt : {LAYOUT_VT, PACKETS_VT, 0x004CAED0u, 0x004D1800u}) st<u32>(ctx(), vt + 8, F_MEMBER_DELETE);
        for (u32 vt : {0x004E0530u, 0x004E6FB0u}) {
            st<u32>(ctx(), vt + 8, F_MEMBER_DELETE);
            st<u32>(ctx(), vt + 16, F_LOADER_BUSY);
            st<u32>(ctx(), vt + 20, F_LOADER_IDLE);
            st<u32>(ctx(), vt + 24, F_LOADER_START);
        }
        // Child tasks: the backdrop, the unlock notices and the memory-card flow.
        for (u32 vt : {0x004E0550u, 0x004E6FD0u, 0x004E0440u, 0x004E6EC0u, 0x004DC980u, 0x004E3350u})
            st<u32>(ctx(), vt + 44, F_TASK_DELETE);
        st<u32>(ctx(), 0x004DC980 + 100, F_FLOW_START);
        st<u32>(ctx(), 0x004E3350 + 100, F_FLOW_START);
        // The text package: entry 0 the window's block, entry 1 the message block.
        std::memset(g_ram + TASK, 0, 0x100);
        // Entries of OFFSETS count from BASE: the window's block is at BASE + 0x8000 and the
        // message block at BASE itself.
        st<u32>(ctx(), PACKAGE + 20, OFFSETS);
        st<u32>(ctx(), PACKAGE + 24, BASE);
        st<u32>(ctx(), OFFSETS, 0x8000);
        st<u32>(ctx(), OFFSETS + 4, 0);
        // The halfword at BASE + 2 * (m + 1) holds where message m starts, counted in halfwords.
        // For m = 3 it is 0x10C, so the text is at BASE + 0x218, as message(3) says. The 80
        // entries end well before the first text at BASE + 0x200.
        for (u32 m = 0; m < 80; ++m) st<u16>(ctx(), BASE + 2 * (m + 1), (u16)(0x100 + 4 * m));
        for (u32 k = 0; k < 4; ++k) st_f(ctx(), POS + 4 * k, (f32)(10 * (k + 1)));
    }

    // The Japanese release: the same fakes at the Japanese addresses of the member set-up.
    void japanese() {
        g_release_index = 1;
        h.add_where_present(0x001509B0, packets_ctor, "packets ctor jp", gap);
        h.add_where_present(0x00150830, packets_setup, "packets setup jp", gap);
        h.add_where_present(0x00162820, layout_ctor, "layout ctor jp", gap);
        h.add_where_present(0x001630B0, nothing, "layout layer jp", gap);
        h.add_where_present(0x00163090, nothing, "layout flag jp", gap);
        h.add_where_present(0x00149680, nothing, "vector jp", gap);
        h.add_where_present(0x00179800, nothing, "float cell jp", gap);
        h.add_where_present(0x002A6630, nothing, "node ctor jp", gap);
        h.add_where_present(0x002AE1F0, nothing, "array init jp", gap);
        h.add_where_present(0x002A88F0, nothing, "member ctor jp", gap);
        h.add_where_present(0x002A6520, nothing, "attach jp", gap);
        h.add_where_present(0x002ADFE0, node_insert, "insert jp", gap);
        h.add_where_present(0x001797F0, camera, "camera jp", gap);
        h.add_where_present(0x001797E0, camera_value, "camera value jp", gap);
    }

    // The screen as its creators leave it: `slots` empty widget slots, no members lent.
    void creator(u32 slots, s32 result) {
        std::memset(g_ram + TASK, 0, 0x100);
        st<u32>(ctx(), TASK + 60, CHILDREN);
        for (u32 i = 0; i < slots; ++i) st<u32>(ctx(), CHILDREN + 4 * i, 0);
        st<s32>(ctx(), TASK + 64, (s32)slots);
        st<s32>(ctx(), TASK + 68, result);
    }
    GuestContext* ctx() { return &h.ctx; }
    u16 step() { return ld<u16>(ctx(), TASK); }
    u32 backdrop() { return ld<u32>(ctx(), TASK + 92); }
    // The backdrop task acts as its own step would: ready once laid out, ended once told to close.
    void backdrop_acts() {
        u32 b = backdrop();
        if (!b) return;
        if (ld<u16>(ctx(), b) == 0) st<u16>(ctx(), b, 0xFF);
        if (ld<u8>(ctx(), b + 72)) st<s32>(ctx(), b + 48, 4);
    }
    u32 message(u32 m) { return BASE + 2 * (0x100 + 4 * m); }
    // Compares whole lines, so "close 800" does not match "close 8000".
    bool logged(const std::string& s) {
        for (const auto& l : g_log)
            if (l == s) return true;
        return false;
    }
    testing_support::GuestHarness h;
    std::string gap;  // the calls into nothing of the Japanese fakes the program lacks
};

}  // namespace menu_fixture
