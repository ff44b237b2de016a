// The scene stage over host fakes: the objects it makes or takes from its creator, the waits on
// the scene-setup task, the loader and the menu stage, the close and the release by ownership,
// a run without memory, and the destructor.
#include <gtest/gtest.h>

#include "guest/statistics/statistics.h"
#include "tests/guest/statistics/fake_calls.h"

namespace guest {
// Runs the scene stage's frame function, func_003652F0, and its destructor, func_00365130, on a
// zeroed block, with the guest functions they call replaced by logging fakes. The stage fills in
// the pointers that are null, waits for the setup task and the loader (step 1), makes the menu
// stage (256), waits for it to end (257) and closes (0xFF00). Ownership bits decide which of the
// packets, layout and loader it releases. The tests move it on by writing child states and by
// changing what the fakes return between frames.
GUEST_DECLARE_EU(func_003652F0);
GUEST_DECLARE2(func_00365130, 0x00365130, 0x0036B3F0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fake_calls;
namespace MS = MenuScreenTask;
namespace SS = SceneStageTask;

// Guest addresses that are replaced by fakes; a call to one is logged with its arguments, and does
// nothing unless g_behaviour gives it an action.
const std::vector<u32> k_fakes = {0x00100430, 0x00100530, 0x00100670, 0x001004B0, 0x0013A040, 0x0013A470, 0x00139AB0,
                                  0x00139F30, 0x00149480, 0x0014FCE0, 0x0014FE60, 0x00161C20, 0x00162490, 0x001624B0,
                                  0x00178910, 0x002A35D0, 0x002A36E0, 0x002A59A0, 0x002AB090, 0x002AB2A0, 0x00321210};
constexpr u32 F_NEW = 0x00100670, F_FREE = 0x001004B0, F_ADD = 0x0013A470, F_END = 0x00139AB0, F_INSERT = 0x002AB090;
constexpr u32 STAGE = 0x00400000, HEAP = 0x01000000, ARRAY = 0x00620000;
// Each T_ value is the base of a range of fake functions, one for each table slot. A virtual call
// through slot +44 of the menu's table is therefore counted under T_MENU + 44.
constexpr u32 T_SETUP = 0x00D10000, T_LOADER = 0x00D11000, T_PACKETS = 0x00D12000, T_SCREEN = 0x00D13000;
constexpr u32 T_MENU = 0x00D14000, T_CHILD = 0x00D15000;
constexpr u32 VT_PACKETS = 0x00402000, VT_SCREEN = 0x00402400, VT_CHILD = 0x00402800;

// Returned by loader slots +16 and +20 and by child slot +120, so that a test can hold a wait open
// from one frame to the next.
u32 g_loader_busy, g_loader_closed, g_child_done;

class SceneStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        reset(HEAP);
        std::vector<u32> a = k_fakes;
        // Each slot needs a fake of its own, or a virtual call through the tables filled below
        // would have nowhere to land.
        for (u32 base : {T_SETUP, T_LOADER, T_PACKETS, T_SCREEN, T_MENU, T_CHILD})
            for (u32 s : slot_addresses(base, 0x80)) a.push_back(s);
        install(h, a);
        g_loader_busy = 0;
        g_loader_closed = 1;
        g_child_done = 1;
        g_behaviour[F_NEW] = heap;
        g_behaviour[0x00100530] = heap;
        // The constructors are fakes, so these two must write the table pointers themselves (+28
        // for packets, +176 for screens); the later virtual calls go through them.
        g_behaviour[0x0014FE60] = [](GuestContext* c) { st<u32>(c, arg<0>(c) + 28, VT_PACKETS); };
        g_behaviour[0x00161C20] = [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 176, VT_SCREEN);
            st<u32>(c, arg<0>(c) + 560, ARRAY);
        };
        g_behaviour[T_LOADER + 16] = [](GuestContext* c) { ret(c, g_loader_busy); };
        g_behaviour[T_LOADER + 20] = [](GuestContext* c) { ret(c, g_loader_closed); };
        g_behaviour[T_CHILD + 120] = [](GuestContext* c) { ret(c, g_child_done); };
        vtable(ctx(), 0x004E0550, T_SETUP, 0x80);
        vtable(ctx(), 0x004E0530, T_LOADER, 0x20);  // the scene-setup table follows at 0x4E0550
        vtable(ctx(), 0x004E0440, T_MENU, 0x80);
        vtable(ctx(), VT_PACKETS, T_PACKETS, 0x80);
        vtable(ctx(), VT_SCREEN, T_SCREEN, 0x80);
        vtable(ctx(), VT_CHILD, T_CHILD, 0x80);
        vtable(ctx(), 0x004CAED0, T_SCREEN, 0x10);  // the node screen's own table
        // The array's count, which becomes the position of the next insert.
        st<u32>(ctx(), ARRAY + 16, 3);
        // Null pointers mean that nothing was supplied, so by default the stage makes everything
        // itself.
        std::memset(g_ram + STAGE, 0, SS::size);
    }
    GuestContext* ctx() { return &h.ctx; }
    void frame() { call(ctx(), func_003652F0, 0, STAGE); }
    u16 step() { return MS::step.get(ctx(), STAGE); }
    testing_support::GuestHarness h;
};

TEST_F(SceneStageTest, TheStageMakesWhatIsMissingRunsTheMenuAndReleasesWhatItOwns) {
    frame();
    EXPECT_EQ(step(), 1);
    u32 packets = MS::packets.get(ctx(), STAGE), layout = MS::layout.get(ctx(), STAGE);
    u32 loader = MS::loader.get(ctx(), STAGE), screen = SS::screen.get(ctx(), STAGE), setup = SS::setup.get(ctx(), STAGE);
    ASSERT_TRUE(packets && layout && loader && screen && setup);
    // One bit each for the packets, the layout and the loader. The node screen and the setup task
    // have no bit, as the stage makes them in any case.
    EXPECT_EQ(MS::owns.get(ctx(), STAGE), 7u);
    EXPECT_EQ(ld<u32>(ctx(), screen + 176), 0x004CAED0u);
    EXPECT_EQ(ld<u32>(ctx(), screen + 1524), 0x8000u);
    EXPECT_EQ(ld<s32>(ctx(), screen + 1544), 1);
    u32 node = ld<u32>(ctx(), ld<u32>(ctx(), screen + 1540));
    ASSERT_NE(node, 0u);
    EXPECT_EQ(ld<u32>(ctx(), node + 144), 0x004C87B0u);
    EXPECT_EQ(ld<u32>(ctx(), node + 480), node + 240);
    Call ins = calls(F_INSERT)[0];
    EXPECT_EQ(ins.a[0], ARRAY);
    EXPECT_EQ(ins.a[1], node);
    // The node goes at the end: the array already counts 3 entries, so its position is 3.
    EXPECT_EQ(ins.a[2], 3u);
    EXPECT_EQ(ld<u32>(ctx(), setup + 76), packets);
    EXPECT_EQ(ld<u32>(ctx(), setup + 80), screen);
    EXPECT_EQ(ld<u32>(ctx(), setup + 64), 24u);
    EXPECT_EQ(calls(T_LOADER + 24)[0].a[1], packets);
    // The scene-setup task ready and the loader at once: step 256 by the end of that frame.
    st<u16>(ctx(), setup, 255);
    frame();
    // The stage answers the setup task's 255 by writing 512 into that task's step.
    EXPECT_EQ(ld<u16>(ctx(), setup), 512);
    EXPECT_EQ(step(), 256);
    frame();
    u32 menu = SS::stage.get(ctx(), STAGE);
    ASSERT_NE(menu, 0u);
    EXPECT_EQ(step(), 257);
    EXPECT_EQ(MS::packets.get(ctx(), menu), packets);
    EXPECT_EQ(MS::layout.get(ctx(), menu), layout);
    EXPECT_EQ(MS::loader.get(ctx(), menu), loader);
    // The menu stage gets the same three objects but no ownership bits, so releasing them stays
    // with this stage.
    EXPECT_EQ(MS::owns.get(ctx(), menu), 0u);
    EXPECT_EQ(MS::child_count.get(ctx(), menu), 1);
    EXPECT_EQ(ld<u32>(ctx(), MS::children.get(ctx(), menu)), 0u);
    EXPECT_EQ(ld<u32>(ctx(), menu + 56), 0x004E0440u);
    st<s32>(ctx(), menu + 48, 4);
    frame();
    // Slot +44 is the task's deleting call; one call here means that the ended menu is destroyed
    // exactly once.
    EXPECT_EQ(count(T_MENU + 44), 1u);
    EXPECT_EQ(step(), 0xFF00);
    // The close waits for a child of the array even after the scene-setup task has ended.
    u32 children = 0x00630000;
    // A hand-made child array with one entry, whose table at +56 leads to the child fakes.
    st<u32>(ctx(), children, 0x00631000);
    st<u32>(ctx(), 0x00631000 + 56, VT_CHILD);
    MS::children.set(ctx(), STAGE, children);
    MS::child_count.set(ctx(), STAGE, 1);
    st<s32>(ctx(), setup + 48, 4);
    // The setup task has ended by now, so the child's answer is the only thing left to hold the
    // close.
    g_child_done = 0;
    frame();
    // The byte at +72 is how the stage asks the setup task to close.
    EXPECT_EQ(ld<u8>(ctx(), setup + 72), 1);
    EXPECT_EQ(count(F_END), 0u);
    g_child_done = 1;
    frame();
    EXPECT_EQ(count(F_END), 1u);
    EXPECT_EQ(count(T_CHILD + 44), 1u);
    EXPECT_EQ(count(T_LOADER + 8), 1u);
    EXPECT_EQ(count(T_PACKETS + 8), 1u);
    EXPECT_EQ(count(T_SCREEN + 8), 2u);  // the layout screen and the node screen
    EXPECT_EQ(count(T_SETUP + 44), 1u);
    // The released members are also zeroed, so a later pass over them finds null pointers.
    for (u32 off : {60u, 72u, 76u, 80u, 88u, 92u}) EXPECT_EQ(ld<u32>(ctx(), STAGE + off), 0u);
}

TEST_F(SceneStageTest, ObjectsFromTheCreatorAreUsedAndKept) {
    // Supplied objects still get working tables, so a wrong release would show up as a counted
    // call.
    MS::packets.set(ctx(), STAGE, 0x00640000);
    st<u32>(ctx(), 0x00640000 + 28, VT_PACKETS);
    MS::layout.set(ctx(), STAGE, 0x00641000);
    st<u32>(ctx(), 0x00641000 + 176, VT_SCREEN);
    MS::loader.set(ctx(), STAGE, 0x00642000);
    st<u32>(ctx(), 0x00642000 + 8, 0x004E0530);
    frame();
    // Nothing was made for these three fields, so no bit is set.
    EXPECT_EQ(MS::owns.get(ctx(), STAGE), 0u);
    EXPECT_EQ(count(T_LOADER + 24), 0u);  // a supplied loader is not started again
    EXPECT_EQ(ld<u32>(ctx(), SS::setup.get(ctx(), STAGE) + 76), 0x00640000u);
    // Destroyed with the stage's destructor: the creator's objects stay.
    g_log.clear();
    // 0x10000 has a zero low half. Only that half decides whether the block is freed, so the
    // members are handled but the memory stays.
    EXPECT_EQ(call(ctx(), func_00365130, 0, STAGE, 0x10000u), STAGE);
    EXPECT_EQ(count(T_LOADER + 8) + count(T_PACKETS + 8) + count(T_SCREEN + 8), 0u);
    EXPECT_EQ(count(F_FREE), 0u);
    EXPECT_EQ(MS::loader.get(ctx(), STAGE), 0x00642000u);
    EXPECT_NE(SS::screen.get(ctx(), STAGE), 0u);  // left to the closing state
    EXPECT_EQ(ld<u32>(ctx(), STAGE + 56), 0x004DC040u);
    // With flag 1 the same destructor also frees the block, which makes the first and only call to
    // F_FREE.
    call(ctx(), func_00365130, 0, STAGE, 1u);
    EXPECT_EQ(count(F_FREE), 1u);
    // A null object is returned as it came, even with the free flag set.
    EXPECT_EQ(call(ctx(), func_00365130, 0, 0u, 1u), 0u);
}

TEST_F(SceneStageTest, WithoutMemoryTheStageStillEnds) {
    // Both allocation functions fail, so each object the stage tries to make stays null.
    g_behaviour[F_NEW] = [](GuestContext* c) { ret(c, 0); };
    g_behaviour[0x00100530] = [](GuestContext* c) { ret(c, 0); };
    // The waits must treat a missing object as finished, otherwise the count of F_END would still
    // be 0 after 8 frames.
    for (int i = 0; i < 8 && count(F_END) == 0; ++i) frame();
    EXPECT_EQ(count(F_END), 1u);
    // With no task made, there is nothing to add.
    EXPECT_EQ(count(F_ADD), 0u);
}

}  // namespace
