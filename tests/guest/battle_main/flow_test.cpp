// The fight display and the pause toggle, the time effects and their reset, and the result
// sequence's clock, repeating sound and fade-in.
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002F65C0);
GUEST_DECLARE_EU(func_002F5D20);
GUEST_DECLARE_EU(func_002F5D00);
GUEST_DECLARE_EU(func_002F5CE0);
GUEST_DECLARE_EU(func_002F9750);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

// Fill values in drawing order, read from the float that the third argument points to. They
// outlive a test, so SetUp has to clear them before index 0 can mean the first bar of the current
// case.
std::vector<f32> g_life_bars, g_gauge_bars;
u32 g_pressed[2];
void fake_life_bar(GuestContext* c, u32) { g_life_bars.push_back(ld_f(c, arg<2>(c))); }
void fake_gauge_bar(GuestContext* c, u32) { g_gauge_bars.push_back(ld_f(c, arg<2>(c))); }
void fake_pressed(GuestContext* c, u32) { ret(c, g_pressed[arg<1>(c) & 1]); }
void fake_opponent(GuestContext* c, u32) { ret(c, arg<0>(c) == F0 ? F1 : F0); }
void fake_override(GuestContext* c, u32) {  // the clock node's override, as the tree keeps it
    ClockNode::override_time.set(c, arg<0>(c), arg_f<0>(c));
    ClockNode::override_speed.set(c, arg<0>(c), arg_f<1>(c));
}

// Puts fakes in place of the bar drawing, the pad, the opponent lookup and the clock override, so
// the tests can read what the battle code passed on or left in guest memory. Two tests call SetUp
// again inside their case loop, so it must also clear the globals above.
class FlowTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        g_life_bars.clear();
        g_gauge_bars.clear();
        g_pressed[0] = g_pressed[1] = 0;
        fake(0x0031B7B0, fake_life_bar, "life bar");
        fake(0x0031B3F0, fake_gauge_bar, "gauge bar");
        fake(0x0013E020, fake_pressed, "pad pressed");
        fake(0x002EAF00, fake_opponent, "opponent");
        fake(0x00141E70, fake_override, "override");
        BattleState::message.set(ctx(), B, 0);
    }
};

TEST_F(FlowTest, DisplayShowsLifeGaugeBarsAndClock) {
    GuestContext* c = ctx();
    st_f(c, 0x004B8498, 3.0f);  // gauge scale: one bar per unit
    // Life is shown out of 100 and held between 0 and 1: 50 gives 0.5, 150 gives 1 and -5 gives 0.
    // The gauge bar shows the part above the last whole unit, so 2.25 gives 0.25.
    struct Case {
        f32 life, gauge, life_bar, gauge_bar;
    } cases[] = {
        {50, 0, 0.5f, 0},  {150, 1, 1, 1},        // a whole third shows a full bar
        {-5, 2, 0, 1},     {100, 3, 1, 1},
        {100, 1.5f, 1, 0.5f}, {100, 2.25f, 1, 0.25f},
    };
    for (const Case& k : cases) {
        SetUp();
        st_f(c, 0x004B8498, 3.0f);
        GaugeRecord::life.set(c, gauge(F0), k.life);
        GaugeRecord::gauge.set(c, gauge(F0), k.gauge);
        MatchRecord::time_limit.set(c, B + BattleState::match, 99);
        // The clock drops the fraction: 12.7 is shown as 12, not rounded to 13.
        BattleState::remaining_time.set(c, B, 12.7f);
        call(c, func_002F62E0, 0, B, 1.0f);
        ASSERT_EQ(g_life_bars.size(), 2u);
        EXPECT_FLOAT_EQ(g_life_bars[0], k.life_bar) << k.life;
        EXPECT_FLOAT_EQ(g_gauge_bars[0], k.gauge_bar) << k.gauge;
        EXPECT_EQ(calls_to(0x0031AB40)[0].a[1], 12u);
    }
    // A time limit of 0 passes 0xFFFF in place of a number. No SetUp comes before this call, so
    // its record is the last one, hence back().
    MatchRecord::time_limit.set(c, B + BattleState::match, 0);
    call(c, func_002F62E0, 0, B, 1.0f);
    EXPECT_EQ(calls_to(0x0031AB40).back().a[1], 0xFFFFu);
}

TEST_F(FlowTest, StartPausesAndTheSamePortResumes) {
    GuestContext* c = ctx();
    // Runs the toggle once with the button down on one port alone; both ports are cleared first,
    // so an earlier press cannot carry over.
    auto press = [&](u32 port) {
        g_pressed[0] = g_pressed[1] = 0;
        g_pressed[port] = 0x0008;
        call(c, func_002F65C0, 0, B);
    };
    ClockNode::speed.set(c, default_draw_owner, 1.0f);
    press(0);
    EXPECT_EQ(BattleState::pause_port.get(c, B), 0);
    EXPECT_EQ(ClockNode::speed.get(c, default_draw_owner), 0.0f);
    press(1);  // the other port does not resume
    EXPECT_EQ(BattleState::pause_port.get(c, B), 0);
    press(0);
    EXPECT_EQ(BattleState::pause_port.get(c, B), -1);
    EXPECT_EQ(ClockNode::speed.get(c, default_draw_owner), 1.0f);
    // A port whose own controller is not a player's pauses when its opponent's answers 1.
    g_controller_answer[1] = 2;
    g_controller_answer[0] = 1;
    press(1);
    EXPECT_EQ(BattleState::pause_port.get(c, B), 1);
    press(1);
    g_controller_answer[0] = 0;
    g_controller_answer[1] = 2;
    press(1);
    EXPECT_EQ(BattleState::pause_port.get(c, B), -1) << "neither rule holds for port 1 now";
    // A message that does not allow the pause stops the toggle.
    BattleState::message.set(c, B, 0x00690000);
    press(0);
    EXPECT_EQ(BattleState::pause_port.get(c, B), -1);
}

TEST_F(FlowTest, TimeEffectsFreezeOrSlowTheChosenNodeAndResetClearsAll) {
    GuestContext* c = ctx();
    // Kind 2 takes the given side and kind 3 the other one. With b at 0 the length a becomes the
    // hold; with a = 30 and b = 0.5 the hold is 0 and the override gets time 15 and rate 0.25.
    struct Case {
        u16 kind, side;
        f32 a, b;
        u32 node;
        f32 hold, time, rate;
    } cases[] = {
        {0, 0, 30, 0, B + BattleState::time_node, 30, 0, 0},
        {1, 0, 30, 0.5f, B + BattleState::second_node, 0, 15, 0.25f},
        {2, 1, 30, 0, B + BattleState::sides + BattleSide::size, 30, 0, 0},
        {3, 0, 30, 0, B + BattleState::sides + BattleSide::size, 30, 0, 0},  // the side opposing 0
        {3, 1, 30, 0, B + BattleState::sides, 30, 0, 0},
        {0, 0, 0, 0.5f, B + BattleState::time_node, 0, 0, 0},  // a = 0 cancels
    };
    for (const Case& k : cases) {
        // Starting from 7 gives the expected zeros a meaning: the effect has to overwrite all
        // three fields, including those it sets to 0.
        ClockNode::hold.set(c, k.node, 7.0f);
        ClockNode::override_time.set(c, k.node, 7.0f);
        ClockNode::override_speed.set(c, k.node, 7.0f);
        call(c, func_002F9750, 0, B, (u32)k.kind, (u32)k.side, k.a, k.b);
        EXPECT_EQ(ClockNode::hold.get(c, k.node), k.hold) << k.kind << " " << k.side;
        EXPECT_EQ(ClockNode::override_time.get(c, k.node), k.time) << k.kind;
        EXPECT_EQ(ClockNode::override_speed.get(c, k.node), k.rate) << k.kind;
    }
    const u32 nodes[4] = {B + BattleState::time_node, B + BattleState::second_node, side(0), side(1)};
    for (u32 n : nodes) {
        // Side 0 alone starts at rate 1, so a reset that skips such a node makes 3 evaluations
        // where an unconditional one would make 4.
        ClockNode::speed.set(c, n, n == side(0) ? 1.0f : 0.5f);
        ClockNode::hold.set(c, n, 3.0f);
    }
    call(c, func_002F95F0, 0, B);
    for (u32 n : nodes) {
        EXPECT_EQ(ClockNode::speed.get(c, n), 1.0f);
        EXPECT_EQ(ClockNode::hold.get(c, n), 0.0f);
    }
    EXPECT_EQ(calls_to(0x00141B60).size(), 3u) << "a node already at rate 1 is not evaluated again";
}

TEST_F(FlowTest, ResultSequenceRepeatsItsSoundAndFadesTheCameraIn) {
    GuestContext* c = ctx();
    constexpr u32 HOLDER = 0x00660000, ELEMENT = 0x00661000, PART = 0x00662000, DRAW = 0x00663000;
    const f32 constants[][2] = {{0x004B7928, 1}, {0x004B7930, 100}, {0x004B7950, 10}, {0x004B7938, 20}, {0x004B7940, 40}, {0x004B7948, 0.8f}};
    // The addresses share a float table with their values. They are below 2^24, so a float holds
    // them exactly and the cast gives back the same address.
    for (const auto& k : constants) st_f(c, (u32)k[0], k[1]);
    // Both clocks advance by the step before they are compared. In the third row 10 + 10 = 20
    // starts the fade at 0, and 5 + 10 = 15 passes the interval of 10, so the sound plays and 5
    // remains. In the fourth row 25 + 5 = 30 is halfway from 20 to 40, which gives half of 0.8.
    struct Case {
        f32 clock, repeat, step;
        u32 over;
        s32 volume;   // -1: no sound
        f32 alpha;    // -1: no fade
        f32 repeat_after;
    } cases[] = {
        {95, 0, 10, 1, -1, -1, 0},     // beyond the length: over at once
        {90, 0, 10, 0, -1, 0.8f, 10},  // exactly the length is not over; exactly the interval does not repeat
        {10, 5, 10, 0, 114, 0.0f, 5},  // the fade starts at 0 exactly at its start
        {25, 0, 5, 0, -1, 0.4f, 5},
        {5, 0, 5, 0, -1, -1, 5},
    };
    for (const Case& k : cases) {
        SetUp();
        camera_holder(HOLDER, ELEMENT, PART, DRAW);
        Fighter::sound_bank.set(c, F0, 0x00670000);
        BattleState::sound_bank.set(c, B, 0x00671000);
        BattleState::frame_step.set(c, B, k.step);
        BattleState::result_clock.set(c, B, k.clock);
        BattleState::repeat_clock.set(c, B, k.repeat);
        call(c, func_002F5CE0, 0, B, 5u);  // replaced by the fighter's sound, then the battle's again
        call(c, func_002F5D00, 0, B, F0, 7u);
        EXPECT_EQ(BattleState::sound_number.get(c, B), 0u);
        // Written straight to the field, so the fighter's sound 7 stays set beside it and one
        // repeat plays both, the fighter's first.
        BattleState::sound_number.set(c, B, 9);
        EXPECT_EQ(call(c, func_002F5D20, 0, B), k.over) << k.clock;
        auto sounds = calls_to(0x001B5FF0);
        ASSERT_EQ(sounds.size(), k.volume < 0 ? 0u : 2u) << k.clock;
        if (k.volume >= 0) {
            EXPECT_EQ(sounds[0].a[0], 0x00670000u);
            EXPECT_EQ(sounds[0].a[1], 7u);
            EXPECT_EQ((s32)sounds[0].a[2], k.volume);
            EXPECT_EQ(sounds[0].a[3], 64u);
            EXPECT_EQ(sounds[1].a[0], 0x00671000u);
            EXPECT_EQ(sounds[1].a[1], 9u);
        }
        auto fades = float_calls_to(0x00162CD0);
        ASSERT_EQ(fades.size(), k.alpha < 0 ? 0u : 1u) << k.clock;
        if (k.alpha >= 0) {
            EXPECT_FLOAT_EQ(fades[0].f12, k.alpha);
        }
        if (!k.over) {
            EXPECT_FLOAT_EQ(BattleState::repeat_clock.get(c, B), k.repeat_after) << k.clock;
        }
    }
}

}  // namespace
