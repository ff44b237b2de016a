// The menu backdrop: its steps from building the layout to its end, the preset colours handed to
// the view, the camera's orbit, and the screens' text package loader set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "guest/statistics/statistics.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace guest {
// Steps a menu backdrop task frame by frame over synthetic guest memory, with host functions at
// the addresses it calls. The fakes log names in g_calls, in order, while g_args and g_floats keep
// only the last logged call's arguments; some also write fields the tests read back. SetUp
// constructs the task, then gives it the preset and then the packets and the view. From there each
// frame() runs one update, and the tests steer it through the step in the task's first halfword,
// g_busy, the close byte and the layout's state word.
GUEST_DECLARE2(func_00367F10, 0x00367F10, 0x0036E240);
GUEST_DECLARE2(func_00367F80, 0x00367F80, 0x0036E2B0);
GUEST_DECLARE2(func_003681C0, 0x003681C0, 0x0036E4F0);
GUEST_DECLARE2(func_00368510, 0x00368510, 0x0036E840);
GUEST_DECLARE2(func_00368520, 0x00368520, 0x0036E850);
GUEST_DECLARE2(func_00368530, 0x00368530, 0x0036E860);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 TASK = 0x00400000, VIEW = 0x00401000, PACKETS = 0x00403000, LAYOUT = 0x00410000, LOADER = 0x00404000;
// The layout's class table is at the address the task code itself is expected to store, so its
// slots are filled there. The view's table can lie anywhere, because the test sets that pointer.
constexpr u32 LAYOUT_VT = 0x004DDFF0, VIEW_VT = 0x00405000;
constexpr u32 BUSY = 0x00030010, VIEW_VALUES = 0x00030020, UPDATE = 0x00030030, CLOSE = 0x00030040, DELETE = 0x00030050;
constexpr u32 VIEW_VALUE = 0x00030060;

std::vector<std::string> g_calls;
std::vector<u32> g_colour_args, g_view_values;
std::vector<f32> g_colour_floats;
// Answer of the layout's busy slot; while it is 1 the task stays in its waiting step.
u32 g_busy;
u32 g_alloc_next;
std::vector<u32> g_args;
std::vector<f32> g_floats;

// Logs a call and replaces the saved arguments: n integers from the argument registers, cut to 32
// bits, and nf floats from register 12 on. With both counts left at zero, the previous call's
// arguments are still cleared.
void note(GuestContext* ctx, const char* what, u32 n = 0, u32 nf = 0) {
    g_calls.push_back(what);
    g_args.clear();
    g_floats.clear();
    for (u32 i = 0; i < n; ++i) g_args.push_back((u32)ctx->gpr[k_arg_regs[i]].lo);
    for (u32 i = 0; i < nf; ++i) g_floats.push_back(ctx->fpr[12 + i]);
}
// Hands out blocks 0x200 bytes apart and zeroes the requested size, so the first one after SetUp
// is at LAYOUT. A request above 0x200 would run into the next block.
void alloc(GuestContext* ctx, u32) {
    u32 at = g_alloc_next;
    g_alloc_next += 0x200;
    std::memset(g_ram + at, 0, arg<0>(ctx));
    ret(ctx, at);
}
void task_ctor(GuestContext* ctx, u32) { note(ctx, "task", 2); }
// Leaves 4 in the task's word at +48, which lets a test see that the end call was given the right
// object.
void task_end(GuestContext* ctx, u32) {
    note(ctx, "end", 1);
    st<s32>(ctx, arg<0>(ctx) + 48, 4);
}
void layout_ctor(GuestContext* ctx, u32) { note(ctx, "layout"); }
void member_ctor(GuestContext* ctx, u32) { note(ctx, "member", 1); }
// Keeps the low half of the preset in the layout, so 0x10018 becomes 0x18 = 24. A test can later
// change this field to choose another preset.
void preset(GuestContext* ctx, u32) {
    note(ctx, "preset", 2);
    st<u16>(ctx, arg<0>(ctx) + 294, (u16)arg<1>(ctx));
}
void busy(GuestContext* ctx, u32) { ret(ctx, g_busy); }
void view_values(GuestContext* ctx, u32) {
    note(ctx, "view values");
    g_view_values = {arg<0>(ctx), arg<1>(ctx), arg<2>(ctx)};
}
// Answers with the index it was asked for plus 0x100, so the order in which two values are passed
// on can be read from the result.
void view_value(GuestContext* ctx, u32) { ret(ctx, 0x100 + arg<1>(ctx)); }
void update(GuestContext* ctx, u32) { note(ctx, "update", 1, 1); }
void close_layout(GuestContext* ctx, u32) { note(ctx, "close", 1); }
void delete_layout(GuestContext* ctx, u32) { note(ctx, "delete", 2); }
// Copies the four bytes behind the pointer during the call, so the check does not depend on that
// memory keeping its contents afterwards.
void colours(GuestContext* ctx, u32) {
    note(ctx, "colours");
    g_colour_args = {arg<0>(ctx), arg<1>(ctx)};
    for (u32 k = 0; k < 4; ++k) g_colour_args.push_back(ld<u8>(ctx, arg<1>(ctx) + k));
    g_colour_floats = {ctx->fpr[12], ctx->fpr[13], ctx->fpr[14], ctx->fpr[15]};
}
void colour_block(GuestContext* ctx, u32) { note(ctx, "block", 2); }
void colours_on(GuestContext* ctx, u32) { note(ctx, "colours on", 2); }
void transform(GuestContext* ctx, u32) { note(ctx, "transform", 1); }
void slots(GuestContext* ctx, u32) { note(ctx, "slots", 2); }
void file_id(GuestContext* ctx, u32) { ret(ctx, arg<0>(ctx) + 5); }
void acquire(GuestContext* ctx, u32) { note(ctx, "acquire", 4); }
void record_ctor(GuestContext* ctx, u32) { note(ctx, "record", 1); }

class BackdropTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        g_calls.clear();
        g_busy = 0;
        g_alloc_next = LAYOUT;
        h.install({{0x00100670, 4, alloc, "alloc"},
                   {0x0013A040, 4, task_ctor, "task"},
                   {0x00139AB0, 4, task_end, "end"},
                   {0x0019EFE0, 4, layout_ctor, "layout"},
                   {0x0019EFD0, 4, member_ctor, "member"},
                   {0x0016B410, 4, preset, "preset"},
                   {0x00161EA0, 4, colours, "colours"},
                   {0x00161E80, 4, colour_block, "block"},
                   {0x00162560, 4, colours_on, "colours on"},
                   {0x0015CEB0, 4, transform, "transform"},
                   {0x003217E0, 4, slots, "slots"},
                   {0x0035C810, 4, file_id, "file id"},
                   {0x00321630, 4, acquire, "acquire"},
                   {0x00310300, 4, record_ctor, "record"},
                   {BUSY, 4, busy, "busy"},
                   {VIEW_VALUES, 4, view_values, "view values"},
                   {VIEW_VALUE, 4, view_value, "view value"},
                   {UPDATE, 4, update, "update"},
                   {CLOSE, 4, close_layout, "close"},
                   {DELETE, 4, delete_layout, "delete"}});
        std::memset(g_ram + TASK, 0, 0x100);
        std::memset(g_ram + VIEW, 0, 0x800);
        // Slots are byte offsets into the class table. The fakes behind them log their calls
        // without changing the layout, so state changes seen there come from the task code or the
        // test.
        st<u32>(ctx(), LAYOUT_VT + 44, DELETE);
        st<u32>(ctx(), LAYOUT_VT + 156, BUSY);
        st<u32>(ctx(), LAYOUT_VT + 168, VIEW_VALUES);
        st<u32>(ctx(), LAYOUT_VT + 192, UPDATE);
        st<u32>(ctx(), LAYOUT_VT + 208, CLOSE);
        st<u32>(ctx(), VIEW + 176, VIEW_VT);
        st<u32>(ctx(), VIEW_VT + 80, VIEW_VALUE);
        // The frame time: at 1.0, one frame turns the orbit by 0.04 degrees.
        st_f(ctx(), 0x00523A10, 1.0f);
        // Preset 24's colours.
        u32 e = 0x004B5A60 + 16 * 24;
        // An entry is 16 bytes: two floats, four colour bytes, then two bytes that reach the
        // colour call as floats. Each field gets a different value so that a swap is noticed.
        st_f(ctx(), e, 0.25f);
        st_f(ctx(), e + 4, 0.75f);
        for (u32 k = 0; k < 4; ++k) st<u8>(ctx(), e + 8 + k, (u8)(0x10 * (k + 1)));
        st<u8>(ctx(), e + 12, 3);
        st<u8>(ctx(), e + 13, 200);
        // The construction comes first and returns the task itself; the two calls after it fill in
        // fields of the constructed object.
        EXPECT_EQ(call(ctx(), func_00368530, 0, TASK), TASK);
        call(ctx(), func_00368510, 0, TASK, 0x10018u);
        call(ctx(), func_00368520, 0, TASK, PACKETS, VIEW);
    }
    GuestContext* ctx() { return &h.ctx; }
    u16 step() { return ld<u16>(ctx(), TASK); }
    void frame() { call(ctx(), func_003681C0, 0, TASK); }
    bool called(const char* what) {
        for (const auto& c : g_calls)
            if (c == what) return true;
        return false;
    }
    testing_support::GuestHarness h;
};

TEST_F(BackdropTest, TheStepsFromTheLayoutToTheEnd) {
    EXPECT_EQ(ld<u32>(ctx(), TASK + 56), 0x004E0550u);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 20), 0x004E0558u);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 36), 0x004E0564u);
    EXPECT_EQ(ld<s32>(ctx(), TASK + 64), 0x10018);
    // Step 0 builds the layout with the low 16 bits of the preset and waits while it builds.
    g_busy = 1;
    // With the busy answer at 1 this one frame both builds the layout and enters the waiting step
    // 1. When the answer drops to 0, the next frame parks the task at 0xFF until its owner writes
    // a new step.
    frame();
    EXPECT_EQ(ld<u32>(ctx(), TASK + 60), LAYOUT);
    EXPECT_EQ(ld<u32>(ctx(), LAYOUT + 56), LAYOUT_VT);
    EXPECT_EQ(ld<u32>(ctx(), LAYOUT + 240), 0x004DE058u);
    EXPECT_EQ(ld<u32>(ctx(), LAYOUT + 408), PACKETS);
    EXPECT_EQ(ld<u16>(ctx(), LAYOUT + 294), 24u);
    EXPECT_EQ(ld<u32>(ctx(), LAYOUT + 416), 1u);
    EXPECT_EQ(step(), 1u);
    g_busy = 0;
    frame();
    EXPECT_EQ(step(), 0xFFu);
    // The owner starts it: the view's two values go to the layout, the preset's colours to the view.
    st<u16>(ctx(), TASK, 0x200);
    g_calls.clear();
    frame();
    EXPECT_EQ(step(), 0x201u);
    std::vector<std::string> want = {"view values", "colours", "block", "colours on", "transform", "update"};
    EXPECT_EQ(g_calls, want);
    // The starting frame already turns the orbit once, from 0 to 0.04.
    EXPECT_FLOAT_EQ(ld_f(ctx(), TASK + 68), 0.04f);
    // Running: orbit and update each frame until the close byte.
    st<u8>(ctx(), TASK + 72, 1);
    frame();
    EXPECT_EQ(step(), 0xFF00u);
    // Closing a started layout goes through its close slot; then it is updated until it has gone.
    g_calls.clear();
    // State 2 takes the path through the close slot. The fake leaves the state alone, so the 4
    // found afterwards was written by the task.
    st<u32>(ctx(), LAYOUT + 416, 2);
    frame();
    EXPECT_EQ(step(), 0xFF01u);
    EXPECT_EQ(ld<u32>(ctx(), LAYOUT + 416), 4u);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"close", "update"}));
    // State 5 has to be set by hand, as no fake gets there. The layout is still updated once more
    // before it is deleted, and the task's pointer to it is cleared.
    st<u32>(ctx(), LAYOUT + 416, 5);
    g_calls.clear();
    frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"update", "delete", "end"}));
    EXPECT_EQ(ld<u32>(ctx(), TASK + 60), 0u);
    EXPECT_EQ(ld<s32>(ctx(), TASK + 48), 4);
    EXPECT_EQ(step(), 0xFF02u);
}

TEST_F(BackdropTest, AColourStepAndAnEarlyClose) {
    frame();
    // The view values and the colours: the block's bytes and the preset's four numbers.
    st<u16>(ctx(), TASK, 0x200);
    frame();
    ASSERT_TRUE(called("colours"));
    // A preset past the table: no colour call, the orbit still runs.
    st<u16>(ctx(), LAYOUT + 294, 29);
    st<u16>(ctx(), TASK, 0x200);
    g_calls.clear();
    frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"view values", "transform", "update"}));
    // A close requested while the layout builds goes straight to closing, through the stop byte.
    std::memset(g_ram + TASK, 0, 0x100);
    call(ctx(), func_00368530, 0, TASK);
    call(ctx(), func_00368520, 0, TASK, PACKETS, VIEW);
    g_busy = 1;
    frame();
    st<u8>(ctx(), TASK + 72, 1);
    g_busy = 0;
    frame();
    EXPECT_EQ(step(), 0xFF00u);
    frame();
    // This layout was never started, so instead of the close slot its stop byte at +420 is set.
    EXPECT_EQ(ld<u8>(ctx(), ld<u32>(ctx(), TASK + 60) + 420), 1u);
    EXPECT_EQ(step(), 0xFF01u);
}

TEST_F(BackdropTest, TheColourCallTakesThePresetsNumbers) {
    frame();
    st<u16>(ctx(), TASK, 0x200);
    frame();
    ASSERT_EQ(g_colour_args.size(), 6u);
    EXPECT_EQ(g_colour_args[0], VIEW);
    EXPECT_EQ(g_colour_args[2], 0x10u);  // the block: the entry's four colour bytes
    EXPECT_EQ(g_colour_args[5], 0x40u);
    // The entry's bytes 3 and 200 arrive as 3.0 and 200.0, after its two floats.
    EXPECT_EQ(g_colour_floats, (std::vector<f32>{0.25f, 0.75f, 3.0f, 200.0f}));
    // The view is asked for values 1 and 0, and they are passed on in that order.
    EXPECT_EQ(g_view_values, (std::vector<u32>{LAYOUT, 0x101, 0x100}));
}

// Calls the orbit step alone with a chosen angle and time. The angle grows by 0.04 degrees per
// unit of time and wraps at 360, so 359.98 ends at 0.02 rather than 360.02.
TEST_F(BackdropTest, TheOrbitTurnsTheCameraAroundTheScene) {
    {
        const struct {
            f32 from, time, angle;
        } cases[] = {{-0.04f, 1.0f, 0.0f}, {89.96f, 1.0f, 90.0f}, {359.98f, 1.0f, 0.02f}};
        for (const auto& c : cases) {
            st_f(ctx(), TASK + 68, c.from);
            call(ctx(), func_00367F80, 0, TASK, c.time);
            EXPECT_NEAR(ld_f(ctx(), TASK + 68), c.angle, 1e-4) << c.from;
            double a = c.angle * 3.14159265358979 / 180.0;
            // Both copies in the view must receive the same point: 30 units from the vertical axis
            // at height 40. At 90 degrees that is (0, 40, -30).
            for (u32 at : {VIEW + 1440u, VIEW + 800u}) {
                EXPECT_NEAR(ld_f(ctx(), at), -30.0 * std::cos(a), 1e-3);
                EXPECT_EQ(ld_f(ctx(), at + 4), 40.0f);
                EXPECT_NEAR(ld_f(ctx(), at + 8), -30.0 * std::sin(a), 1e-3);
                EXPECT_EQ(ld_f(ctx(), at + 12), 1.0f);
            }
            // The second point is 50 units out on the opposite side of the axis at height 0, so at
            // 90 degrees it is (0, 0, 50). It uses the same angle, which keeps the two points in
            // line with the axis.
            for (u32 at : {VIEW + 1456u, VIEW + 816u}) {
                EXPECT_NEAR(ld_f(ctx(), at), 50.0 * std::cos(a), 1e-3);
                EXPECT_EQ(ld_f(ctx(), at + 4), 0.0f);
                EXPECT_NEAR(ld_f(ctx(), at + 8), 50.0 * std::sin(a), 1e-3);
            }
        }
    }
}

TEST_F(BackdropTest, TheLoaderSetUp) {
    g_calls.clear();
    call(ctx(), func_00367F10, 0, LOADER, PACKETS);
    EXPECT_EQ(ld<u32>(ctx(), LOADER + 16), PACKETS);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"slots", "acquire", "record"}));
    // These are the arguments of the last logged call, the record's constructor: it gets the fresh
    // allocation, whose address the loader then keeps at +24.
    EXPECT_EQ(g_args, (std::vector<u32>{LAYOUT}));
    EXPECT_EQ(ld<u32>(ctx(), LOADER + 24), LAYOUT);
}

}  // namespace
