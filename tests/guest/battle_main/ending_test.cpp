// The battle's ending sequence, phase by phase through the game's jump table, with every owned
// member deleted once and its word cleared, and a battle that ended early torn down cleanly.
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
// Runs the ending function one phase at a time over a small object graph built in guest memory,
// and checks what each phase deletes, unlinks and resets. The set-up gives each owned member a
// dummy object with the shared recording vtable, so a delete shows as a logged slot call and a
// zeroed word. Calls gather in one log through a test, so the order of the phases matters: later
// counts include what earlier phases logged. The second function is asked before and after the
// last phase, and answers 0, then 1.
GUEST_DECLARE_EU(func_002F1EE0);
GUEST_DECLARE_EU(func_002F24D0);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

// Code addresses for phases 0 to 6. The set-up writes them into the guest's jump table, so phase 2
// finds 0x002F1FA4 in the word at 0x004B72C0 + 8.
const u32 k_entries[7] = {0x002F1F20, 0x002F1F68, 0x002F1FA4, 0x002F2344, 0x002F2388, 0x002F2408, 0x002F2454};
// Members deleted by the teardown: offset, and where each keeps its vtable pointer.
const struct Member {
    // The slot is the byte offset, within the vtable, of the call that deletes the member: 8 for
    // the first ten, 20 for the one at 1536.
    u32 offset, vtable, slot;
} k_members[] = {{684, 72, 8},  {688, 192, 8}, {716, 28, 8},  {652, 176, 8}, {656, 144, 8},
                 {660, 144, 8}, {664, 4, 8},   {668, 176, 8}, {672, 12, 8},  {676, 80, 8}, {1536, 200, 20}};

class EndingTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        GuestContext* c = ctx();
        for (u32 i = 0; i < 7; ++i) {
            st<u32>(c, 0x004B72C0 + 4 * i, k_entries[i]);
            fake(k_entries[i], func_002F1EE0, "ending case");
        }
        fake(0x00139590, [](GuestContext* x, u32) { ret(x, 0x00630000); }, "system object");
        for (u32 k = 0; k < sizeof k_members / sizeof k_members[0]; ++k) {
            // Objects lie 0x400 apart, so a vtable word, at most 200 bytes in, can't reach the
            // next object. The eleventh lands at 0x00662800.
            u32 o = 0x00660000 + 0x400 * k;
            st<u32>(c, B + k_members[k].offset, o);
            st<u32>(c, o + k_members[k].vtable, OBJECT_VT);
        }
        // The nodes the teardown unlinks: the camera controller and both sides under one parent.
        constexpr u32 ROOT = 0x00650000;
        ClockNode::child.set(c, ROOT, B + BattleState::camera_controller);
        ClockNode::parent.set(c, B + BattleState::camera_controller, ROOT);
        ClockNode::next.set(c, B + BattleState::camera_controller, side(0));
        ClockNode::parent.set(c, side(0), ROOT);
        ClockNode::next.set(c, side(0), side(1));
        ClockNode::parent.set(c, side(1), ROOT);
        for (u32 i = 0; i < 2; ++i) st<u32>(c, side(i) + 12, OBJECT_VT);
        st<u32>(c, B + BattleState::second_node + 12, OBJECT_VT);
        st<u32>(c, B + BattleState::time_node + 12, OBJECT_VT);
        BattleState::message.set(c, B, 0);  // ended before its message task was made
    }
    // Writes the phase word itself before the one call, so a test need not rely on the logged
    // set-phase slot having stored the next phase.
    void phase(u16 p) {
        BattleState::phase.set(ctx(), B, p);
        call(ctx(), func_002F1EE0, 0, B);
    }
    // The phases asked for since the test began, in call order.
    std::vector<u32> advances() {
        std::vector<u32> out;
        for (const auto& a : calls_to(slot_fn(BATTLE_VT, BattleState::slot_set_phase))) out.push_back(a.a[1]);
        return out;
    }
};

TEST_F(EndingTest, PhasesRunInTurnAndTheLastEndsTheTask) {
    GuestContext* c = ctx();
    // Phase 7 is one past the seven table entries, so it must return without any call.
    phase(7);
    EXPECT_TRUE(engine_test::g_calls.empty());
    phase(0);
    EXPECT_EQ(calls_to(0x001B6E10).size(), 1u);
    EXPECT_EQ(advances(), (std::vector<u32>{1}));
    phase(1);  // the battle may not end yet: the phase waits
    EXPECT_EQ(advances(), (std::vector<u32>{1}));
    recorder(slot_fn(BATTLE_VT, BattleState::slot_may_end), 1);
    phase(1);
    EXPECT_EQ(advances(), (std::vector<u32>{1, 2}));

    phase(2);
    auto deletes = calls_to(slot_fn(OBJECT_VT, 8));
    // Ten of the eleven members go through slot 8; the eleventh goes through slot 20 and is looked
    // for separately below.
    EXPECT_EQ(deletes.size(), 10u);
    auto event = calls_to(slot_fn(OBJECT_VT, 20));  // the camera holder's +20 ran in phase 0
    ASSERT_EQ(event.size(), 2u);
    EXPECT_EQ(event[1].a[0], 0x00660000u + 0x400 * 10);
    EXPECT_EQ(event[1].a[1], 1u);
    for (const Member& m : k_members) EXPECT_EQ(ld<u32>(c, B + m.offset), 0u) << m.offset;
    EXPECT_EQ(calls_to(0x00162440).size(), 1u) << "the projected view detached first";
    EXPECT_EQ(ClockNode::child.get(c, 0x00650000), 0u) << "the controller node and both sides left the tree";
    EXPECT_TRUE(calls_to(0x00139AB0).empty()) << "no message task to end";
    EXPECT_EQ(calls_to(slot_fn(OBJECT_VT, 16)).size(), 2u);

    // The difference is 0x00670000, the same object that gets its vtable on the next line.
    BattleState::stage.set(c, B, 0x00680000 - 0x10000);
    st<u32>(c, 0x00670000 + StageObject::vtable, OBJECT_VT);
    phase(3);
    EXPECT_EQ(calls_to(slot_fn(OBJECT_VT, 44)).size(), 1u);
    EXPECT_EQ(BattleState::stage.get(c, B), 0u);

    BattleState::controller.set(c, B, C0);
    phase(4);
    EXPECT_EQ(calls_to(slot_fn(CONTROLLER_VT, 156)).size(), 1u) << "only the controller present";
    auto fighters = calls_to(slot_fn(FIGHTER_VT, 8));
    ASSERT_EQ(fighters.size(), 2u);
    EXPECT_EQ(fighters[0].a[0], F0);
    EXPECT_EQ(fighters[1].a[0], F1);
    EXPECT_EQ(ld<u32>(c, B + 968), 0u);
    EXPECT_EQ(ld<u32>(c, B + 976), 0u);

    phase(5);  // the effect set was never built: no model is touched
    EXPECT_TRUE(calls_to(0x001CA990).empty());
    EXPECT_EQ(calls_to(0x00100430).size(), 6u);

    EXPECT_EQ(call(c, func_002F24D0, 0, B), 0u);
    // Values of a paused battle, so that the last phase's reset to -1 and 1.0 can be seen.
    BattleState::pause_port.set(c, B, 1);
    ClockNode::speed.set(c, default_draw_owner, 0.0f);
    phase(6);
    EXPECT_EQ(call(c, func_002F24D0, 0, B), 1u);
    EXPECT_EQ(BattleState::pause_port.get(c, B), -1);
    EXPECT_EQ(ClockNode::speed.get(c, default_draw_owner), 1.0f);
    ASSERT_EQ(calls_to(0x00139AB0).size(), 1u);
    EXPECT_EQ(calls_to(0x00139AB0)[0].a[0], B);
    // Seven phases give six advances, because phase 6 ends the task instead of asking for a phase
    // 7.
    EXPECT_EQ(advances(), (std::vector<u32>{1, 2, 3, 4, 5, 6}));
}

TEST_F(EndingTest, MessageTaskIsEndedAndDeletedWhenPresent) {
    constexpr u32 MESSAGE = 0x00690000;
    // Replaces the zero from the set-up, so phase 2 now has a message task to end, delete and
    // clear.
    BattleState::message.set(ctx(), B, MESSAGE);
    st<u32>(ctx(), Task::vtable.addr(MESSAGE), OBJECT_VT);
    phase(2);
    ASSERT_EQ(calls_to(0x00139AB0).size(), 1u);
    EXPECT_EQ(calls_to(0x00139AB0)[0].a[0], MESSAGE);
    EXPECT_EQ(calls_to(slot_fn(OBJECT_VT, 44)).size(), 1u);
    EXPECT_EQ(BattleState::message.get(ctx(), B), 0u);
}

}  // namespace
