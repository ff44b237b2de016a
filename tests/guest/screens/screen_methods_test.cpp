// The whole-file load and release of a holder record, and the layout-object flag command.
#include <vector>

#include "guest/screens/screens.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0019E5F0);
GUEST_DECLARE_EU(func_0019E5A0);
GUEST_DECLARE_EU(func_0019E700);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

// The reader's class: busy for two polls, then idle; a 0x80-byte file.
u32 g_busy_polls;
void fake_busy(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, g_busy_polls > 0 ? g_busy_polls-- : 0u);
}

class ScreenMethods : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x00157630u, 0x003B7880u}) fake(a, recording_fake);
        class_slots(0x004C96B0, 4);
        fake(slot_fn(4, 24), fake_busy);
        g_result[slot_fn(4, 32)] = 0x80;
        g_busy_polls = 2;
    }
};

TEST_F(ScreenMethods, WholeFileLoadWaitsForTheReadAndTheReleaseClearsTheHolder) {
    u32 h = mem(8);
    run(ctx(), func_0019E5F0, h);
    u32 r = ld<u32>(ctx(), h + 4);
    EXPECT_EQ(ld<u32>(ctx(), r + 16), 0x004C96B0u);
    EXPECT_EQ(calls_to(slot_fn(4, 12)).at(0).a[1], 1560u);
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 0x80u);
    EXPECT_EQ(calls_to(slot_fn(4, 20)).at(0).a[1], ld<u32>(ctx(), h));
    EXPECT_EQ(count_of(slot_fn(4, 24)), 3u);
    EXPECT_EQ(order_of({slot_fn(4, 24), slot_fn(4, 28)}).back(), 1u);
    u32 buffer = ld<u32>(ctx(), h);
    g_freed.clear();
    run(ctx(), func_0019E5A0, h);
    EXPECT_EQ(calls_to(slot_fn(4, 8)).at(0).a[1], 1u);
    EXPECT_EQ(g_freed, std::vector<u32>{buffer});
    EXPECT_EQ(ld<u32>(ctx(), h) | ld<u32>(ctx(), h + 4), 0u);
    g_calls.clear();
    run(ctx(), func_0019E5A0, h);  // both words 0: only the zeros
    EXPECT_EQ(count_of(slot_fn(4, 8)), 0u);
    g_fail_bytes = 36;
    EXPECT_DEATH(run(ctx(), func_0019E5F0, h), "func_0019E5F0.*36-byte reader");
}

TEST_F(ScreenMethods, FlagCommandNeedsTheLayoutObjectsListHandle) {
    u32 s = mem(ScriptedScene::size), l = mem(352);
    run(ctx(), func_0019E700, s, 1u);  // no layout object
    st<u32>(ctx(), s + 160, l);
    run(ctx(), func_0019E700, s, 1u);  // no handle
    EXPECT_EQ(count_of(0x003B7880), 0u);
    st<u32>(ctx(), l + 284, 0x00A90000);
    run(ctx(), func_0019E700, s, 1u);
    auto c = calls_to(0x003B7880);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].a[0], 0x00A90000u);
    EXPECT_EQ(c[0].a[1], 1u);
}

}  // namespace
