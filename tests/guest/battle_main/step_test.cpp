// The battle's per-frame step: the training hook first, gauges always, then clock, display,
// pads, controllers, the sub-steps of at most two display frames, and the stage shade.
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
GUEST_DECLARE2(func_002F9140, 0x002F9140, 0x002FDEF0);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

constexpr u32 STAGE = 0x00650000, STAGE_VT = 0x00625000;
constexpr u32 CLOCK_RATE = 0x004B7780;

class StepTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        BattleState::effect_state.set(ctx(), B, 99);  // the effect set stays out of these frames
        BattleState::frame_step.set(ctx(), B, 1.0f);
        ClockNode::step.set(ctx(), PARENT, 1.0f);
        st_f(ctx(), CLOCK_RATE, 0.5f);
        BattleState::controller.set(ctx(), B, C0);
        st<u32>(ctx(), BattleState::controller.addr(B) + 4, C1);
    }
    void frame() { call(ctx(), func_002F9140, 0, B); }
    void with_stage() {
        BattleState::stage.set(ctx(), B, STAGE);
        st<u32>(ctx(), STAGE + StageObject::vtable, STAGE_VT);
        for (u32 slot : {188u, 192u}) {
            st<u32>(ctx(), STAGE_VT + slot, slot_fn(STAGE_VT, slot));
            recorder(slot_fn(STAGE_VT, slot));
        }
    }
    // The rates the battle node ran at in this frame, in order.
    std::vector<f32> node_rates() {
        std::vector<f32> out;
        for (const FloatCall& c : float_calls_to(0x00141B60)) out.push_back(c.f12);
        return out;
    }
};

TEST_F(StepTest, SubStepsAreAtMostTwoDisplayFramesLong) {
    struct Case {
        f32 display_rate, parent_rate;
        std::vector<f32> rates;  // the sub-steps, then the whole frame's rate restored
    } cases[] = {
        {60.0f, 5.0f, {2.0f, 2.0f, 1.0f, 5.0f}},
        {50.0f, 5.0f, {2.4f, 2.4f, (5.0f - 2.4f) - 2.4f, 5.0f}},
        {60.0f, 2.0f, {2.0f, 2.0f}},
        {60.0f, 0.0f, {0.0f}},    // no sub-step, the node still set to the frame's rate
        {60.0f, -1.0f, {-1.0f}},
    };
    for (const Case& c : cases) {
        SetUp();
        g_frame_rate = c.display_rate;
        ClockNode::step.set(ctx(), PARENT, c.parent_rate);
        frame();
        std::vector<f32> rates = node_rates();
        ASSERT_EQ(rates.size(), c.rates.size()) << c.display_rate << " " << c.parent_rate;
        for (size_t i = 0; i < rates.size(); ++i) EXPECT_FLOAT_EQ(rates[i], c.rates[i]) << i;
        for (const auto& call : calls_to(0x00141B60)) EXPECT_EQ(call.a[0], B + BattleState::time_node);
        // Each sub-step runs both fighters' three per-frame slots.
        size_t sub_steps = c.rates.size() - 1;
        for (u32 slot : {52u, 56u, 60u}) EXPECT_EQ(calls_to(slot_fn(FIGHTER_VT, slot)).size(), 2 * sub_steps) << slot;
        EXPECT_EQ(calls_to(0x00317640).size(), sub_steps);
    }
}

TEST_F(StepTest, PausedOrStandingStillOnlyTheHookAndTheGaugesRun) {
    struct Case {
        s16 pause_port;
        f32 frame_step;
    } cases[] = {{0, 1.0f}, {1, 1.0f}, {-1, 0.0f}};
    for (const Case& c : cases) {
        SetUp();
        BattleState::pause_port.set(ctx(), B, c.pause_port);
        BattleState::frame_step.set(ctx(), B, c.frame_step);
        MatchRecord::time_limit.set(ctx(), B + BattleState::match, 99);
        BattleState::remaining_time.set(ctx(), B, 30.0f);
        frame();
        EXPECT_EQ(g_training_calls, 1u);
        auto gauges = calls_to(0x002E3BA0);
        ASSERT_EQ(gauges.size(), 2u);
        EXPECT_EQ(gauges[0].a[0], F0);
        EXPECT_EQ(gauges[1].a[0], F1);
        EXPECT_EQ(engine_test::g_calls.size(), 2u) << "nothing else ran";
        EXPECT_EQ(BattleState::remaining_time.get(ctx(), B), 30.0f);
    }
}

TEST_F(StepTest, RunningFrameDrivesDisplayPadsAndControllers) {
    frame();
    EXPECT_EQ(calls_to(0x00172DE0).size(), 1u);
    auto pads = calls_to(0x0023C830);
    ASSERT_EQ(pads.size(), 2u);
    EXPECT_EQ(pads[0].a[0], 0u);
    EXPECT_EQ(pads[1].a[0], 1u);
    auto controllers = calls_to(slot_fn(CONTROLLER_VT, FighterController::slot_step));
    ASSERT_EQ(controllers.size(), 2u);
    EXPECT_EQ(controllers[0].a[0], C0);
    EXPECT_EQ(controllers[1].a[0], C1);
    // A missing controller is skipped.
    SetUp();
    BattleState::controller.set(ctx(), B, 0);
    frame();
    ASSERT_EQ(calls_to(slot_fn(CONTROLLER_VT, FighterController::slot_step)).size(), 1u);
    EXPECT_EQ(calls_to(slot_fn(CONTROLLER_VT, FighterController::slot_step))[0].a[0], C1);
}

TEST_F(StepTest, ClockCountsDownAndStopsAtZero) {
    struct Case {
        u16 limit;
        u8 clock_stop;
        f32 remaining, expected;
    } cases[] = {
        {99, 0, 10.0f, 9.5f},  // K x S = 0.5
        {99, 0, 0.2f, 0.0f},   // never below 0
        {0, 0, 10.0f, 0.0f},   // no limit: forced to 0 in every running frame
        {0, 1, 10.0f, 10.0f},  // the clock stop keeps it whatever the limit
        {99, 1, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SetUp();
        MatchRecord::time_limit.set(ctx(), B + BattleState::match, c.limit);
        BattleState::clock_stop.set(ctx(), B, c.clock_stop);
        BattleState::remaining_time.set(ctx(), B, c.remaining);
        frame();
        EXPECT_FLOAT_EQ(BattleState::remaining_time.get(ctx(), B), c.expected) << c.limit << " " << (int)c.clock_stop;
    }
}

TEST_F(StepTest, TrainingHookWritesAreSeenInTheSameFrame) {
    MatchRecord::time_limit.set(ctx(), B + BattleState::match, 99);
    BattleState::remaining_time.set(ctx(), B, 30.0f);
    g_training = [](GuestContext* c) {
        EXPECT_EQ(reg(c, A0), B);
        MatchRecord::time_limit.set(c, B + BattleState::match, 0);  // infinite time: the limit taken out
    };
    frame();
    EXPECT_EQ(BattleState::remaining_time.get(ctx(), B), 0.0f);
}

TEST_F(StepTest, ShadeMovesTowardsItsTargetAndLandsOnIt) {
    with_stage();
    BattleState::shade.set(ctx(), B, 0.2f);
    BattleState::shade_target.set(ctx(), B, 1.0f);
    BattleState::shade_speed.set(ctx(), B, 0.3f);
    const f32 expected[] = {0.5f, 0.8f, 1.0f, 1.0f};
    for (f32 e : expected) {
        frame();
        EXPECT_FLOAT_EQ(BattleState::shade.get(ctx(), B), e);
    }
    auto passed = calls_to(slot_fn(STAGE_VT, 188));
    EXPECT_EQ(passed.size(), 3u) << "the fourth frame is at its target with no new request";
    EXPECT_EQ(calls_to(slot_fn(STAGE_VT, 192)).size(), 4u);
    // A new request with the shade at its target passes the vector once and is copied.
    BattleState::shade_request.set(ctx(), B, 0.25f);
    frame();
    passed = calls_to(slot_fn(STAGE_VT, 188));
    ASSERT_EQ(passed.size(), 4u);
    EXPECT_EQ(passed[3].a[0], STAGE);
    EXPECT_EQ(vec(passed[3].a[1]), (std::vector<f32>{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(BattleState::shade_applied.get(ctx(), B), 0.25f);
    frame();
    EXPECT_EQ(calls_to(slot_fn(STAGE_VT, 188)).size(), 4u);
    // Without a stage the shade moves but the last request passed on stays.
    SetUp();
    BattleState::shade_target.set(ctx(), B, 1.0f);
    BattleState::shade_speed.set(ctx(), B, 0.3f);
    BattleState::shade_request.set(ctx(), B, 0.5f);
    frame();
    EXPECT_FLOAT_EQ(BattleState::shade.get(ctx(), B), 0.3f);
    EXPECT_EQ(BattleState::shade_applied.get(ctx(), B), 0.0f);
}

}  // namespace
