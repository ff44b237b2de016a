// The unlock notices: a message per marked entry or group, the icon at the window's corner, the
// confirm button and sounds of each release, and the release at the end, over host fakes for
// the widget, icon, pad, sound and flag-table functions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "guest/statistics/statistics.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace guest {
// Drives one guest task, a frame per call, and checks how its step word moves while it shows
// notices for marked flags. The task takes the lowest mark, sets the text, clears the mark and
// waits for the confirm button; with no mark left it closes its window, waits for it to finish and
// releases the icon. The step goes from 0x100 to 0x102, alternates with 0x101 for further
// messages, and leaves through 0x103 and 0xFF00. The fakes share global logs and inputs that SetUp
// resets, so a test sets its marks and buttons after it.
GUEST_DECLARE2(func_003659C0, 0x003659C0, 0x0036BCA0);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 TASK = 0x00400000, CHILDREN = 0x00400100, LOADER = 0x00400200, PACKAGE = 0x00400300;
constexpr u32 OFFSETS = 0x00400400, BASE = 0x00410000, SYSTEM = 0x00400500, ROWS = 0x00420000;
constexpr u32 HEAP = 0x00430000, LOADER_VT = 0x00401000, ROW_VT = 0x00401100, POS = 0x00400600, EXTENT = 0x00400700;
constexpr u32 F_DELETE = 0x00030010, F_FINISHED = 0x00030020, F_NOTHING = 0x00030030, F_GET_POS = 0x00030040;
constexpr u32 F_EXTENT = 0x00030050, F_CLOSE = 0x00030060, F_HIDE = 0x00030070, F_IDLE = 0x00030080;
constexpr u32 F_READY = 0x00030090;

std::vector<std::string> g_calls;
std::vector<u32> g_texts, g_sounds, g_ports, g_hides;
// g_heap is the next address alloc hands out. The others steer the fakes: the size to refuse, the
// buttons reported and whether the window has finished.
u32 g_heap, g_fail, g_pressed, g_finished;
u8 g_flags[240];
u32 g_setup_port, g_setup_stack;

void add(const std::string& s) { g_calls.push_back(s); }
void alloc(GuestContext* ctx, u32) {
    // Refusing by size lets a test take away one kind of object while the others are still made.
    if (arg<0>(ctx) == g_fail) {
        ret(ctx, 0);
        return;
    }
    u32 at = g_heap;
    // Blocks lie 0x400 apart whatever their size, so the second object is at HEAP + 0x400. A
    // larger request would run into the next block.
    g_heap += 0x400;
    std::memset(g_ram + at, 0, arg<0>(ctx));
    ret(ctx, at);
}
void nothing(GuestContext*, u32) {}
void window_setup(GuestContext* ctx, u32) {
    u32 w = arg<0>(ctx);
    g_setup_port = arg<5>(ctx);
    // This argument is passed on the stack, so it is read at the stack pointer.
    g_setup_stack = ld<u32>(ctx, (u32)ctx->gpr[SP].lo);
    // Stands in for the rows that set-up leaves behind. The row's halfword at +488 starts at 1 so
    // that the test can see the task turn it into 2.
    st<u32>(ctx, w + 140, ROWS);
    st<u16>(ctx, w + 148, 1);
    st<u32>(ctx, ROWS + 8, ROW_VT);
    st<u16>(ctx, ROWS + 488, 1);
}
// Returns the lowest marked index, which fixes the order of the messages, or -1 when no mark is
// left, which makes the task close its window.
void first_mark(GuestContext* ctx, u32) {
    s32 r = -1;
    for (u32 i = 0; i < 240 && r < 0; ++i)
        if (g_flags[i] & 8) r = (s32)i;
    ret(ctx, (u32)r);
}
void clear_mark(GuestContext* ctx, u32) {
    u32 i = arg<1>(ctx);
    u32 lo = i, hi = i;
    // Below 62 an entry is cleared alone. From 62 on the whole range goes at once, up to 180 in
    // the Japanese release and 166 otherwise, so marks 70 and 100 share one message.
    if (i >= 62) {
        lo = 62;
        hi = is_jp() ? 180 : 166;
    }
    for (u32 k = lo; k <= hi; ++k) g_flags[k] &= ~8;
}
void row_text(GuestContext* ctx, u32) { g_texts.push_back(arg<2>(ctx)); }
void measure(GuestContext* ctx, u32) {
    st_f(ctx, arg<0>(ctx), 100.0f);
    st_f(ctx, arg<0>(ctx) + 4, 20.0f);
}
void position(GuestContext* ctx, u32) {
    add("icon at " + std::to_string((int)ld_f(ctx, arg<1>(ctx))) + "," + std::to_string((int)ld_f(ctx, arg<1>(ctx) + 4)) +
        "," + std::to_string((int)ld_f(ctx, arg<1>(ctx) + 8)));
}
void pads(GuestContext* ctx, u32) { ret(ctx, 0x00400800); }
void pressed(GuestContext* ctx, u32) {
    g_ports.push_back(arg<1>(ctx));
    ret(ctx, g_pressed);
}
void system_object(GuestContext* ctx, u32) { ret(ctx, SYSTEM); }
void sound(GuestContext* ctx, u32) { g_sounds.push_back(arg<1>(ctx)); }
void end_task(GuestContext* ctx, u32) {
    add("end");
    // The tests take the value 4 at +48 as the sign that the task has ended.
    st<s32>(ctx, arg<0>(ctx) + 48, 4);
}
// Logs the offset in the fake heap, so "delete 0" means the first object allocated.
void del(GuestContext* ctx, u32) { add("delete " + std::to_string(arg<0>(ctx) - HEAP)); }
void finished(GuestContext* ctx, u32) { ret(ctx, g_finished); }
void get_pos(GuestContext* ctx, u32) { ret(ctx, POS); }
void extent(GuestContext* ctx, u32) { ret(ctx, EXTENT); }
void close_window(GuestContext*, u32) { add("close"); }
void hide(GuestContext* ctx, u32) { g_hides.push_back(arg<1>(ctx)); }
void idle(GuestContext* ctx, u32) { ret(ctx, 1); }
void ready(GuestContext* ctx, u32) { ret(ctx, 1); }

class UnlockNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        g_calls.clear();
        g_texts.clear();
        g_sounds.clear();
        g_ports.clear();
        g_hides.clear();
        g_heap = HEAP;
        g_fail = 0;
        g_pressed = 0;
        g_finished = 0;
        std::memset(g_flags, 0, sizeof g_flags);
        h.install({{0x00100670, 4, alloc, "alloc"},
                   {0x00141AA0, 4, nothing, "root"},
                   {0x0014E400, 4, nothing, "element"},
                   {0x0014F940, 4, nothing, "texture image"},
                   {0x00311A10, 4, nothing, "icon set-up"},
                   {0x002265B0, 4, nothing, "widget"},
                   {0x00311D30, 4, window_setup, "window set-up"},
                   {0x002284F0, 4, nothing, "show"},
                   {0x002DA6F0, 4, first_mark, "first mark"},
                   {0x002DA770, 4, clear_mark, "clear mark"},
                   {0x002271B0, 4, row_text, "row text"},
                   {0x00146540, 4, measure, "measure"},
                   {0x0014E770, 4, position, "position"},
                   {0x00138DE0, 4, pads, "pads"},
                   {0x0013E020, 4, pressed, "pressed"},
                   {0x00139590, 4, system_object, "system"},
                   {0x001B5FF0, 4, sound, "sound"},
                   {0x003118E0, 4, nothing, "icon step"},
                   {0x00100430, 4, nothing, "array release"},
                   {0x00139AB0, 4, end_task, "end"},
                   {F_DELETE, 4, del, "delete"},
                   {F_FINISHED, 4, finished, "finished"},
                   {F_NOTHING, 4, nothing, "nothing"},
                   {F_GET_POS, 4, get_pos, "get position"},
                   {F_EXTENT, 4, extent, "extent"},
                   {F_CLOSE, 4, close_window, "close"},
                   {F_HIDE, 4, hide, "hide"},
                   {F_IDLE, 4, idle, "idle"},
                   {F_READY, 4, ready, "ready"}});
        // The slots go into two tables, so the test that changes the release index needs no second
        // SetUp.
        for (u32 vt : {0x004CD450u, 0x004D3D80u}) {
            const u32 slots[][2] = {{44, F_DELETE},   {120, F_FINISHED}, {128, F_NOTHING}, {132, F_GET_POS},
                                    {136, F_NOTHING}, {140, F_EXTENT},   {160, F_CLOSE}};
            for (const auto& s : slots) st<u32>(ctx(), vt + s[0], s[1]);
        }
        for (u32 vt : {0x004DDCF0u, 0x004E4720u}) {
            for (u32 s : {36u, 44u, 112u}) st<u32>(ctx(), vt + s, F_NOTHING);
            st<u32>(ctx(), vt + 8, F_DELETE);
        }
        for (u32 vt : {0x004DDD64u, 0x004E4794u}) {
            st<u32>(ctx(), vt + 24, F_IDLE);
            st<u32>(ctx(), vt + 28, F_HIDE);
        }
        st<u32>(ctx(), ROW_VT + 36, F_NOTHING);
        st<u32>(ctx(), LOADER_VT + 20, F_READY);
        // The task as its creators leave it, with a text package of two entries.
        std::memset(g_ram + TASK, 0, 92);
        // One child slot, empty at first; the task puts its window there.
        st<u32>(ctx(), TASK + 60, CHILDREN);
        st<u32>(ctx(), CHILDREN, 0);
        st<s32>(ctx(), TASK + 64, 1);
        st<u32>(ctx(), TASK + 72, 0x00400900);
        st<u32>(ctx(), TASK + 80, LOADER);
        st<u32>(ctx(), LOADER + 8, LOADER_VT);
        st<u32>(ctx(), LOADER + 16, 0x00400A00);
        st<u32>(ctx(), LOADER + 20, PACKAGE);
        st<u32>(ctx(), PACKAGE + 20, OFFSETS);
        st<u32>(ctx(), PACKAGE + 24, BASE);
        // The second entry, with offset 0, starts at BASE, where the message table is written. The
        // first gets another offset, so taking the wrong entry would miss the table.
        st<u32>(ctx(), OFFSETS, 0x8000);
        st<u32>(ctx(), OFFSETS + 4, 0);
        // Offsets count halfwords from BASE, and message m has its own in halfword m + 1. Message
        // 8 holds 0x120, so its text is at BASE + 0x240. Eighty entries cover the highest number
        // expected, 70.
        for (u32 m = 0; m < 80; ++m) st<u16>(ctx(), BASE + 2 * (m + 1), (u16)(0x100 + 4 * m));
        for (u32 k = 0; k < 4; ++k) st_f(ctx(), POS + 4 * k, (f32)(10 * (k + 1)));
        st_f(ctx(), EXTENT, 300.0f);
        st_f(ctx(), EXTENT + 4, 90.0f);
        st_f(ctx(), 0x0050001C, 400.0f);
        st_f(ctx(), 0x00506E58, 400.0f);
    }
    GuestContext* ctx() { return &h.ctx; }
    u16 step() { return ld<u16>(ctx(), TASK); }
    void frame() { call(ctx(), func_003659C0, 0, TASK); }
    u32 message(u32 m) { return BASE + 2 * (0x100 + 4 * m); }
    testing_support::GuestHarness h;
};

// Follows the task through its whole life with a single mark at 3 and two marks in the group that
// starts at 62.
TEST_F(UnlockNoticeTest, EachMarkedEntryOrGroupGetsAMessage) {
    g_flags[3] = 8;
    g_flags[70] = 8;
    g_flags[100] = 8;
    frame();
    EXPECT_EQ(step(), 0x100u);
    // The icon is allocated first and so takes the first heap block.
    EXPECT_EQ(ld<u32>(ctx(), TASK + 88), HEAP);
    frame();  // the window, and the first message at once
    EXPECT_EQ(step(), 0x102u);
    EXPECT_EQ(ld<u32>(ctx(), CHILDREN), HEAP + 0x400);
    // The window is set up with port -1 and with the loader's word at +16.
    EXPECT_EQ(g_setup_port, 0xFFFFFFFFu);
    EXPECT_EQ(g_setup_stack, 0x00400A00u);
    EXPECT_EQ(ld<u16>(ctx(), ROWS + 488), 2u);
    // Entry 3 has message 3 + 5 = 8.
    EXPECT_EQ(g_texts, std::vector<u32>{message(8)});
    // The third coordinate is one more than the window's own 30.
    EXPECT_EQ(g_calls, std::vector<std::string>{"icon at 262,62,31"});  // 10 + 300 - 48, 20 + 90 - 48
    EXPECT_EQ(g_hides, (std::vector<u32>{1, 0}));
    EXPECT_TRUE(g_sounds.empty());
    // Another button leaves the message up; the confirm bit plays sound 2 and shows the group's.
    g_pressed = 0x2000;
    frame();
    EXPECT_EQ(step(), 0x102u);
    g_pressed = 0x4000;
    frame();
    EXPECT_EQ(step(), 0x101u);
    EXPECT_EQ(g_sounds, std::vector<u32>{2});
    EXPECT_EQ(g_ports.back(), 0xFFFFFFFFu);
    frame();
    EXPECT_EQ(g_texts.back(), message(68));
    EXPECT_EQ(g_flags[100], 0u);  // the whole group at once
    // g_pressed still holds the confirm bit, so this frame confirms the group's message and only
    // the next one looks for another mark.
    frame();
    frame();  // no mark left: the window is told to close
    EXPECT_EQ(step(), 0x103u);
    EXPECT_EQ(g_calls.back(), "close");
    frame();
    EXPECT_EQ(step(), 0x103u);  // until it reports finished
    g_finished = 1;
    frame();
    EXPECT_EQ(step(), 0xFF00u);
    EXPECT_EQ(ld<u32>(ctx(), CHILDREN), 0u);
    // Emptied here so that the list below holds just what the releasing frame does.
    g_calls.clear();
    frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"delete 0", "end"}));  // only the icon: the rest is borrowed
    EXPECT_EQ(ld<u32>(ctx(), TASK + 88), 0u);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 80), LOADER);
    EXPECT_EQ(ld<s32>(ctx(), TASK + 48), 4);
}

// The Japanese program swaps the confirm and back buttons: there circle (0x2000) takes the notice
// down and cross leaves it up, and the pad is read on port 0.
TEST_F(UnlockNoticeTest, EachReleaseConfirmsWithItsOwnButton) {
    const struct {
        int release;
        u32 button;
        bool confirms;
    } cases[] = {{0, 0x4000, true}, {0, 0x2000, false}, {1, 0x2000, true}, {1, 0x4000, false}};
    for (const auto& c : cases) {
        g_release_index = c.release;
        // The pad and sound functions have other addresses in each release, so they are installed
        // again once the index has changed.
        h.install({{0x00138DE0, 4, pads, "pads"},
                   {rel(0x0013E020u, 0x0013E200u), 4, pressed, "pressed"},
                   {0x00139590, 4, system_object, "system"},
                   {rel(0x001B5FF0u, 0x001B7420u), 4, sound, "sound"}});
        g_sounds.clear();
        g_ports.clear();
        // Forces the waiting step with neither icon nor window made, so a single frame tests the
        // button check alone.
        st<u16>(ctx(), TASK, 0x102);
        g_pressed = c.button;
        frame();
        EXPECT_EQ(step(), c.confirms ? 0x101u : 0x102u) << c.release << " " << c.button;
        EXPECT_EQ(g_sounds, c.confirms ? std::vector<u32>{2} : std::vector<u32>{}) << c.release << " " << c.button;
        EXPECT_EQ(g_ports, std::vector<u32>{c.release == 0 ? 0xFFFFFFFFu : 0u}) << c.release;
    }
}

TEST_F(UnlockNoticeTest, TheMessageNumbers) {
    // The cases sit at the edges of the ranges: 48 adds 5 and 49 adds 6, so number 54 is passed
    // over, 62 opens the group with 68, and 175 and 213 share 70.
    const struct {
        u32 index, m;
    } cases[] = {{0, 5}, {48, 53}, {49, 55}, {61, 67}, {62, 68}, {170, 69}, {175, 70}, {213, 70}};
    // Gets the opening step and its icon out of the way; each case then starts again from 0x100.
    frame();
    for (const auto& c : cases) {
        g_texts.clear();
        // Needed between cases: clear_mark stops at 166 in this release, so the mark at 170 would
        // outlive its case and be found before 175.
        std::memset(g_flags, 0, sizeof g_flags);
        g_flags[c.index] = 8;
        st<u16>(ctx(), TASK, 0x100);
        frame();
        // Stops the test here if no text was set, since the next line indexes the list.
        ASSERT_EQ(g_texts.size(), 1u) << c.index;
        EXPECT_EQ(g_texts[0], message(c.m)) << c.index;
    }
}

TEST_F(UnlockNoticeTest, FailedAllocationsSkipTheMissingObjects) {
    g_flags[3] = 8;
    for (u32 size : {448u, 200u}) {
        // Starts afresh for each size. SetUp also resets the marks, the refused size and the
        // buttons, so they have to be set after it.
        SetUp();
        g_flags[3] = 8;
        g_fail = size;
        g_finished = 1;
        g_pressed = 0x4000;
        // With a window, one message takes six frames: icon, message, confirm, close, finished,
        // release. Eight leave two to spare.
        for (int i = 0; i < 8; ++i) frame();
        EXPECT_EQ(ld<s32>(ctx(), TASK + 48), 4) << size;
        // Without the 200-byte object no text is set, while without the 448-byte one the message
        // still appears.
        EXPECT_EQ(g_texts.size(), size == 200u ? 0u : 1u);
    }
}

}  // namespace
