// The battle registry list: the class chain built and unwound, the set-up over the battle's two
// id ranges, creation with the attach slot, the broadcast and the registry set-up.
#include "tests/guest/battle_support/bs_functions.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace {

using namespace guest;
using namespace fc_test;

// Runs the registry list's routines with the calls below them replaced by recording fakes, then
// checks the order and arguments of what was called. The object's memory is filled with 0xCD bytes
// first, so a field that construction leaves alone can be told from one set to zero. The argument
// given at set-up is stored in the list and handed on by later creations and the broadcast, so
// set-up has to come before them.
class Registry : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x00170080u, 0x00172440u, 0x00170010u, 0x0016F410u, 0x0016F380u, 0x0016F6B0u, 0x0016FE30u, 0x0016FA10u})
            fake(a, recording_fake);
        // Each level's table of the chain: recording tables 1 to 4.
        class_slots(BattleRegistryList::vt_list, 1);
        class_slots(PoolOwner::vt_class, 2);
        class_slots(ClockNode::vt_node, 3);
        l = mem(BattleRegistryList::size);
        for (u32 i = 0; i < BattleRegistryList::size; i += 4) st<u32>(ctx(), l + i, 0xCDCDCDCD);
    }
    u32 l = 0;
};

TEST_F(Registry, ConstructionAndTheDestructorsLevels) {
    EXPECT_EQ(run(ctx(), func_0023C5F0, l), l);
    EXPECT_EQ(PoolOwner::vtable.get(ctx(), l), 0x004DA1A0u);
    EXPECT_EQ(ClockNode::speed.get(ctx(), l), 1.0f);
    EXPECT_EQ(PoolOwner::count.get(ctx(), l), 0);
    EXPECT_EQ(BattleRegistryList::argument.get(ctx(), l), 0u);
    EXPECT_EQ(ld<u32>(ctx(), l + 44), 0xCDCDCDCDu);  // the entries are not set

    for (u32 flags : {0u, 1u}) {
        g_calls.clear();
        g_freed.clear();
        EXPECT_EQ(run(ctx(), func_0023C330, l, flags), l);
        // The positions 0, 1, 2 mean that the most derived level runs first. The object is not
        // built again for the second pass, so each level has to install its own table before
        // calling through it.
        EXPECT_EQ(order_of({slot_fn(1, 36), slot_fn(2, 36), slot_fn(3, 20)}), (std::vector<u32>{0, 1, 2}));
        EXPECT_EQ(PoolOwner::vtable.get(ctx(), l), 0x004C8AC0u);
        // Flags 0 unwinds without freeing, flags 1 frees the object once.
        EXPECT_EQ(g_freed.size(), flags);
    }
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_0023C330, 0u, 1u), 0u);
    EXPECT_EQ(g_calls.size(), 0u);
}

TEST_F(Registry, SetUpAddsBothRangesAndCreationAttaches) {
    u32 sched = mem(16);
    st<u32>(ctx(), task_scheduler_ptr, sched);
    st<u32>(ctx(), sched + 8, 0x00777000);
    st<u32>(ctx(), battle_registry_ranges, 31);
    st<u32>(ctx(), battle_registry_ranges + 4, 40);
    // Only the low half reaches the adding call: 0x10003 becomes the 3 expected below.
    g_result[0x00172440] = 0x10003;
    run(ctx(), func_0023C550, l, 0x00123400u);
    auto adds = calls_to(0x00170010);
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(adds[0].a[1], 31u);
    EXPECT_EQ(adds[1].a[1], 40u);
    EXPECT_EQ(adds[0].a[2], 3u);
    EXPECT_EQ(adds[0].a[3], 0x00777000u);
    EXPECT_EQ(BattleRegistryList::argument.get(ctx(), l), 0x00123400u);

    // Nothing takes the id: 0 and no slot call; an object gets the attach slot with the parent.
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_0023C3F0, l, 0x00AAA000u, 9u, 5u), 0u);
    // The single call is the creation attempt itself, which returns 0 because no result is set for
    // it yet.
    EXPECT_EQ(g_calls.size(), 1u);
    u32 obj = object(160, 144, 4);
    // From here the creation fake returns an object whose calls are recorded in table 4, so the
    // attach call can be found.
    g_result[0x0016F410] = obj;
    EXPECT_EQ(run(ctx(), func_0023C3F0, l, 0x00AAA000u, 9u, 5u), obj);
    auto create = calls_to(0x0016F410).back();
    EXPECT_EQ(create.a[1], 9u);
    // The value comes from the earlier set-up, not from this call's parameters.
    EXPECT_EQ(create.a[3], 0x00123400u);
    EXPECT_EQ(create.a[4], 5u);
    auto attach = calls_to(slot_fn(4, 116));
    ASSERT_EQ(attach.size(), 1u);
    EXPECT_EQ(attach[0].a[1], 0x00AAA000u);

    run(ctx(), func_0023C4B0, l);
    EXPECT_EQ(calls_to(0x0016F380).back().a[1], 0x00123400u);
    g_result[0x0016F6B0] = 0x00BBB000;
    // The result of the inner call is passed back unchanged.
    EXPECT_EQ(run(ctx(), func_0023C510, l, 1u, 2u), 0x00BBB000u);
    EXPECT_EQ(calls_to(0x0016FA10).back().a[1], 0x004BCA40u);
    EXPECT_EQ(calls_to(0x0016F6B0).back().a[1], 18u);
}

}  // namespace
