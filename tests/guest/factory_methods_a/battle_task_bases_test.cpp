// The stepped task layers and the BattleState destructor over recording fakes: the order of the
// member take-down, the cleared battle pointer, the set-step hooks and the destructor entries.
#include "guest/factory_methods_a/factory_methods_a.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace {

using namespace guest;
using namespace fc_test;

// Checks destructors and a set-step function by the order and arguments of the calls they leave in
// recording fakes. order_of turns the recorded calls into indices into the address list it is
// given, so an expected vector reads as a sequence of steps. What a hook would see at the moment
// of its call is copied into g_flags_at_hook, because after the run it can no longer be told when
// a flag was cleared.
u8 g_flags_at_hook[2];
// Reads both bytes during the call itself. The test sets them to 1 beforehand, so zeros here show
// that the clearing came first.
void fake_step_hook(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    g_flags_at_hook[0] = ld<u8>(ctx, arg<0>(ctx) + 64);
    g_flags_at_hook[1] = ld<u8>(ctx, arg<0>(ctx) + 65);
}

class BattleBasesTest : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x00139F30u, 0x0015BF10u, 0x002EC6C0u, 0x002F9E10u}) fake(a, recording_fake);
        class_slots(0x004C8AE0, 8);  // the TimeNode table's slot +20 records
    }
};

TEST_F(BattleBasesTest, TheBattleIsTakenDownInItsMembersOrder) {
    u32 battle = mem(1952);
    st<u32>(ctx(), 0x0050023C, 0x12345670);  // another battle: cleared all the same
    struct Case {
        u32 flags;
        size_t freed;
    } cases[] = {{0, 0}, {1, 1}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        EXPECT_EQ(run(ctx(), func_001F0A30, battle, c.flags), battle);
        EXPECT_EQ(ld<u32>(ctx(), 0x0050023C), 0u);
        EXPECT_EQ(g_freed.size(), c.freed);
        u32 node_down = slot_fn(8, 20);
        EXPECT_EQ(order_of({0x002F9E10, 0x00102360, 0x0015BF10, node_down, 0x00139F30}),
                  (std::vector<u32>{0, 1, 2, 3, 1, 3, 3, 3, 3, 4}));  // the sides' own nodes in between
        auto downs = calls_to(node_down);
        ASSERT_EQ(downs.size(), 5u);
        // Nodes go from the highest offset to the lowest. The two 52-byte sides at +864 are walked
        // from the last, so +916 comes before +864.
        u32 want[] = {battle + 992, battle + 864 + 52, battle + 864, battle + 608, battle + 564};
        for (u32 i = 0; i < 5; ++i) EXPECT_EQ(downs[i].a[0], want[i]) << i;
        auto arrays = calls_to(0x00102360);
        EXPECT_EQ(arrays[0].a[0], battle + 1356);
        EXPECT_EQ(arrays[0].a[3], 6u);
        EXPECT_EQ(arrays[1].a[1], 0x001F0C70u);
        EXPECT_EQ(ld<u32>(ctx(), battle + 56), 0x004D1CE0u);  // the PhaseTask tables last
        EXPECT_EQ(ld<u32>(ctx(), battle + 576), 0x004C8AC0u);
    }
}

TEST_F(BattleBasesTest, SetStepClearsTheFlagsBeforeTheHookAndEntriesAdjust) {
    u32 task = object(68, 56, 9);
    fake(slot_fn(9, 84), fake_step_hook);
    st<u8>(ctx(), task + 64, 1);
    st<u8>(ctx(), task + 65, 1);
    run(ctx(), func_001F0DD0, task, 7u);
    EXPECT_EQ(ld<u16>(ctx(), task), 7);
    EXPECT_EQ(g_flags_at_hook[0], 0);
    EXPECT_EQ(g_flags_at_hook[1], 0);
    EXPECT_EQ(calls_to(slot_fn(9, 84))[0].a[1], 0u);

    g_calls.clear();
    // This entry takes a pointer 24 bytes into the task and must return the task itself.
    EXPECT_EQ(run(ctx(), func_001F0EB0, task + 24, 1u), task);
    EXPECT_EQ(ld<u32>(ctx(), task + 56), 0x004D1CE0u);
    EXPECT_EQ(ld<u32>(ctx(), task + 36), 0x004D1CF4u);
    EXPECT_EQ(calls_to(0x00139F30)[0].a[0], task);
    EXPECT_EQ(g_freed.size(), 1u);

    u32 side = mem(52);
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_001F0C70, side, 0u), side);
    EXPECT_EQ(order_of({0x002EC6C0, slot_fn(8, 20)}), (std::vector<u32>{0, 1}));
    EXPECT_EQ(ld<u32>(ctx(), side + 12), 0x004C8AC0u);
}

}  // namespace
