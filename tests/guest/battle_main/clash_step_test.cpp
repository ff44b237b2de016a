// Battle step 6: the knock-out finish goes white and clear without the event; the clash event
// snapshots, plays, flashes and restores, then ends in the main update or back in the fight; the
// time rate comes back only when it is not 1.0.
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
GUEST_DECLARE2(func_002EF8E0, 0x002EF8E0, 0x002F40C0);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

f32 g_white_speed, g_clear_speed;

void fake_to_white(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x00172FD0);
    g_white_speed = arg_f<0>(ctx);
}
void fake_from_white(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x00173150);
    g_clear_speed = arg_f<0>(ctx);
}

class ClashStepTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        storing_step_base();
        GuestContext* c = ctx();
        for (u32 a : {0x00323E90u, 0x00323F70u, 0x00323E60u, 0x001B8EB0u, 0x001B8EF0u, 0x00173310u, 0x001E7B20u, 0x0031E770u,
                      0x00307120u, 0x00309F80u, 0x001B6E20u, 0x003B79C0u, 0x00307710u, 0x00307800u})
            recorder(a);
        fake(0x00172FD0, fake_to_white, "to white");
        fake(0x00173150, fake_from_white, "from white");
        step_objects();
        st_f(c, 0x004B7958, 10.0f);  // the fade speed 60 / 10
        st_f(c, 0x004B7928, 1.0f);   // the lead-in is over at once
        BattleState::result_clock.set(c, B, 1.0f);
        BattleState::clash_first.set(c, B, F1);
        BattleState::clash_second.set(c, B, F0);
        ClockNode::speed.set(c, B + BattleState::time_node, 0.25f);
        recorder(slot_fn(OBJECT_VT, 32), 1);   // both sides ready
        recorder(slot_fn(OBJECT_VT, 164), 1);  // the stage ready
        BattleState::step.set(c, B, 6);
    }
    void run() { call(ctx(), func_002EF8E0, 0, B); }
    u16 phase() { return BattleState::phase.get(ctx(), B); }
    // The phases each call started in, until the step changes.
    std::vector<u16> run_to_step_change() {
        std::vector<u16> seen;
        for (int i = 0; i < 30 && BattleState::step.get(ctx(), B) == 6; ++i) {
            seen.push_back(phase());
            run();
        }
        return seen;
    }
};

TEST_F(ClashStepTest, TheKnockOutFinishGoesWhiteAndClearWithoutTheEvent) {
    BattleState::result_pending.set(ctx(), B, 1);
    NovaburstEvent::busy.set(ctx(), EVENT, 1);  // never waited for
    EXPECT_EQ(run_to_step_change(), std::vector<u16>({0, 2, 20}));
    EXPECT_EQ(steps(), std::vector<u32>({7}));
    EXPECT_TRUE(calls_to(0x00323E90).empty());
    EXPECT_TRUE(calls_to(0x00323F70).empty());
    EXPECT_FLOAT_EQ(g_white_speed, 6.0f);
    EXPECT_FLOAT_EQ(g_clear_speed, 9.0f);
    EXPECT_EQ(ClockNode::speed.get(ctx(), B + BattleState::time_node), 1.0f);
    // Phase 20 still ran its battle frame after the step change; every frame froze the clock.
    EXPECT_EQ(g_training_calls, 3u);
    EXPECT_EQ(BattleState::clock_stop.get(ctx(), B), 1);
}

TEST_F(ClashStepTest, TheEventPlaysAndEndsInTheMainUpdateOrTheFight) {
    struct Case {
        u8 outcome;
        u32 step;
        s16 winner;
        u8 resumed;
        size_t requests;
    } cases[] = {{0, 7, 1, 0, 0}, {1, 4, -1, 1, 1}};
    for (const Case& c : cases) {
        SetUp();
        BattleState::winner.set(ctx(), B, -1);
        NovaburstEvent::outcome.set(ctx(), EVENT, c.outcome);
        BattleState::clash_kind.set(ctx(), B, 1);
        EXPECT_EQ(run_to_step_change(), std::vector<u16>({0, 2, 3, 10, 11, 12})) << (int)c.outcome;
        EXPECT_EQ(steps(), std::vector<u32>({c.step}));
        EXPECT_EQ(BattleState::winner.get(ctx(), B), c.winner);
        EXPECT_EQ(BattleState::resumed.get(ctx(), B), c.resumed);
        EXPECT_EQ(BattleState::resumed_in_place.get(ctx(), B), c.resumed);
        // Poses taken of both event fighters and given back; the event proper started once.
        EXPECT_EQ(calls_to(0x00323F70).size(), 1u);
        EXPECT_EQ(calls_to(0x00323E60).size(), 1u);
        // Each fighter's scene reset: once by the step, once by its pose restore.
        EXPECT_EQ(calls_to(slot_fn(FIGHTER_VT, Fighter::slot_scene_reset)).size(), 4u);
        // A fight that goes on asks the second fighter for state 27 and counts its comeback.
        auto requests = calls_to(0x002E9DD0);
        ASSERT_EQ(requests.size(), c.requests);
        if (c.requests) {
            EXPECT_EQ(requests[0].a[0], F0);
            EXPECT_EQ(requests[0].a[1], 27u);
            EXPECT_EQ(calls_to(0x0031E770)[0].a[0], gauge(F0));
        }
        EXPECT_EQ(calls_to(c.outcome ? 0x00173150 : 0x00173310).size(), 1u);
        EXPECT_EQ(calls_to(0x001B6E20).size(), 1u);  // the music again
    }
}

TEST_F(ClashStepTest, TheWaitsOfTheEvent) {
    // Phase 3: a side that is not ready keeps the phase; both sides and the stage are asked.
    BattleState::clash_kind.set(ctx(), B, 4);
    BattleState::phase.set(ctx(), B, 3);
    recorder(slot_fn(OBJECT_VT, 32), 0);
    run();
    EXPECT_EQ(phase(), 3);
    EXPECT_EQ(calls_to(slot_fn(OBJECT_VT, 32)).size(), 2u);
    EXPECT_EQ(calls_to(slot_fn(OBJECT_VT, 164)).size(), 1u);
    // Phase 10 ends on any state but 3 and 5, 0 included.
    for (u32 state : {3u, 5u, 0u, 4u}) {
        SetUp();
        BattleState::phase.set(ctx(), B, 10);
        NovaburstEvent::busy.set(ctx(), EVENT, state);
        run();
        EXPECT_EQ(phase(), state == 3 || state == 5 ? 10 : 11) << state;
    }
    // Phase 1 waits while the event is opening.
    SetUp();
    NovaburstEvent::busy.set(ctx(), EVENT, 1);
    BattleState::phase.set(ctx(), B, 1);
    run();
    EXPECT_EQ(phase(), 1);
    EXPECT_EQ(calls_to(0x00323E90).size(), 1u);
}

TEST_F(ClashStepTest, TheTimeRateIsLeftAloneAtOne) {
    for (f32 rate : {1.0f, 0.5f}) {
        SetUp();
        ClockNode::speed.set(ctx(), B + BattleState::time_node, rate);
        BattleState::phase.set(ctx(), B, 2);
        run();
        EXPECT_EQ(float_calls_to(0x00141B60).size(), rate == 1.0f ? 0u : 1u);
        EXPECT_EQ(ClockNode::speed.get(ctx(), B + BattleState::time_node), 1.0f);
        EXPECT_EQ(phase(), 3);
    }
}

}  // namespace
