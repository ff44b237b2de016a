// Battle step 3: the clock and HUD reset, the choice of the clash event's call, the waits for the
// call, the stage and the sides, the fade, and the hand-over to the fight; the unattended
// match's shortcut; the display attachment's modes.
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
GUEST_DECLARE2(func_002F3B10, 0x002F3B10, 0x002F89D0);
GUEST_DECLARE2(func_002F9BE0, 0x002F9BE0, 0x002FE9A0);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

constexpr u32 HUD = 0x00640000;
constexpr u32 SCREEN = 0x00654000;
std::vector<f32> g_fractions;

void fake_life_bar(GuestContext* ctx, u32) { g_fractions.push_back(ld_f(ctx, arg<2>(ctx))); }

class BetweenStepTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        storing_step_base();
        g_fractions.clear();
        GuestContext* c = ctx();
        for (u32 a : {0x00323E90u, 0x00323F70u, 0x00323E60u, 0x001B8EF0u, 0x00173310u, 0x0023F660u, 0x0031C480u, 0x0023EA90u,
                      0x001E7B20u, 0x003B79C0u, 0x00307800u, 0x00307760u, 0x003077B0u})
            recorder(a);
        fake(0x0031B7B0, fake_life_bar, "life bar");
        step_objects();
        st<u32>(c, 0x00641000 + ScreenFadeHolder::vtable.offset, OBJECT_VT);
        BattleState::second_camera.set(c, B, SCREEN);
    }
    void run() { call(ctx(), func_002F3B10, 0, B); }
    u16 phase() { return BattleState::phase.get(ctx(), B); }
    void set_phase(u16 p) { BattleState::phase.set(ctx(), B, p); }
};

TEST_F(BetweenStepTest, TheFirstFrameResetsTheClockAndHudAndTurnsTheScreenBlack) {
    struct Case {
        u16 limit;
        f32 remaining;
        f32 life0, life1;
        f32 shown0, shown1;
    } cases[] = {{0, 0.0f, 50.0f, 150.0f, 0.5f, 1.0f}, {99, 99.0f, -5.0f, 100.0f, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        SetUp();
        MatchRecord::time_limit.set(ctx(), B + BattleState::match, c.limit);
        GaugeRecord::life.set(ctx(), gauge(F0), c.life0);
        GaugeRecord::life.set(ctx(), gauge(F1), c.life1);
        BattleState::winner.set(ctx(), B, 1);
        BattleState::time_out.set(ctx(), B, 1);
        run();
        EXPECT_EQ(BattleState::remaining_time.get(ctx(), B), c.remaining);
        EXPECT_EQ(BattleState::clock_stop.get(ctx(), B), 1);
        // The HUD's bars first; the fight display's own refresh follows.
        ASSERT_GE(g_fractions.size(), 2u);
        EXPECT_EQ(g_fractions[0], c.shown0);
        EXPECT_EQ(g_fractions[1], c.shown1);
        EXPECT_EQ(vec(FADE + 48), std::vector<f32>({0.0f, 0.0f, 0.0f, 1.0f}));
        EXPECT_EQ(vec(FADE + 16), std::vector<f32>({0.0f, 0.0f, 0.0f, 1.0f}));
        EXPECT_EQ(BattleState::winner.get(ctx(), B), -1);
        EXPECT_EQ(BattleState::time_out.get(ctx(), B), 0);
        EXPECT_EQ(phase(), 1);
    }
}

TEST_F(BetweenStepTest, TheEventCallFollowsTheEntries) {
    struct Case {
        u8 same, first, second;
        u16 kind;
        u16 code;
        bool swapped;
    } cases[] = {
        {0, 1, 1, 0, 8, false},  {0, 1, 1, 2, 9, false},  {1, 1, 0, 0, 8, false},  // equal entries, or as if equal
        {0, 1, 0, 0, 10, false}, {0, 0, 1, 0, 11, true},
    };
    for (const Case& c : cases) {
        SetUp();
        set_phase(1);
        BattleState::same_call.set(ctx(), B, c.same);
        BattleState::next_entry.set(ctx(), B, c.first);
        st<u8>(ctx(), BattleState::next_entry.addr(B) + 1, c.second);
        MatchRecord::kind.set(ctx(), B + BattleState::match, c.kind);
        run();
        EXPECT_EQ(BattleState::clash_kind.get(ctx(), B), c.code);
        auto start = calls_to(0x00323FE0);
        ASSERT_EQ(start.size(), 1u);
        EXPECT_EQ(start[0].a[1], c.code);
        EXPECT_EQ(start[0].a[2], c.swapped ? F1 : F0);
        EXPECT_EQ(start[0].a[3], c.swapped ? F0 : F1);
        EXPECT_EQ(phase(), 2);
    }
}

TEST_F(BetweenStepTest, AnUnattendedMatchGoesStraightToTheFight) {
    MatchRecord::no_time_limit.set(ctx(), B + BattleState::match, 1);
    set_phase(1);
    run();
    EXPECT_EQ(phase(), 10);
    EXPECT_TRUE(calls_to(0x00323FE0).empty());
    run();
    EXPECT_EQ(steps(), std::vector<u32>({4}));
    EXPECT_TRUE(calls_to(0x00323E90).empty());
    ASSERT_EQ(calls_to(0x0031C480).size(), 1u);  // the display's mode 2
    EXPECT_EQ(calls_to(0x0031C480)[0].a[1], SCREEN + 672);
}

TEST_F(BetweenStepTest, TheWaitsForTheCallTheStageAndTheSides) {
    // Phase 2 waits while the event's state is 1.
    for (u32 state : {1u, 2u}) {
        SetUp();
        set_phase(2);
        NovaburstEvent::busy.set(ctx(), EVENT, state);
        run();
        EXPECT_EQ(phase(), state == 1 ? 2 : 3);
    }
    // Phase 3: the stage is asked only after the event kinds that took it away; both sides always.
    struct Case {
        u16 kind;
        u32 stage_ready, side1_ready;
        bool ready;
        size_t stage_asked;
    } cases[] = {{1, 1, 1, true, 1}, {4, 0, 1, false, 1}, {2, 0, 1, true, 0}, {7, 0, 0, false, 0}, {6, 0x100, 1, false, 1}};
    for (const Case& c : cases) {
        SetUp();
        set_phase(3);
        BattleState::clash_kind.set(ctx(), B, c.kind);
        recorder(slot_fn(OBJECT_VT, 164), c.stage_ready);
        // The slot is shared by both sides: side 1's answer decides, side 0's is the same.
        recorder(slot_fn(OBJECT_VT, 32), c.side1_ready);
        run();
        EXPECT_EQ(phase(), c.ready ? 10 : 3) << c.kind;
        EXPECT_EQ(calls_to(slot_fn(OBJECT_VT, 164)).size(), c.stage_asked) << c.kind;
        EXPECT_EQ(calls_to(slot_fn(OBJECT_VT, 32)).size(), 2u);
        EXPECT_EQ(calls_to(0x00173310).size(), c.ready ? 1u : 0u);
    }
    // Phase 10 waits while the event's state is 3 or 5, then turns the screen black.
    for (u32 state : {3u, 5u, 4u}) {
        SetUp();
        set_phase(10);
        NovaburstEvent::busy.set(ctx(), EVENT, state);
        st_f(ctx(), FADE + 48, 0.5f);
        run();
        EXPECT_EQ(phase(), state == 4 ? 11 : 10) << state;
        EXPECT_EQ(ld_f(ctx(), FADE + 48), state == 4 ? 0.0f : 0.5f);
    }
}

TEST_F(BetweenStepTest, TheLastPhaseWaitsForTheFadeThenStartsTheFight) {
    for (f32 alpha : {0.5f, 0.0f}) {
        SetUp();
        set_phase(11);
        st_f(ctx(), FADE + 60, alpha);
        BattleState::fighters_replaced.set(ctx(), B, 1);
        BattleState::same_call.set(ctx(), B, 1);
        BattleState::clash_kind.set(ctx(), B, 5);
        run();
        bool done = alpha == 0.0f;
        EXPECT_EQ(steps(), done ? std::vector<u32>({4}) : std::vector<u32>());
        EXPECT_EQ(BattleState::fighters_replaced.get(ctx(), B), done ? 0 : 1);
        EXPECT_EQ(BattleState::same_call.get(ctx(), B), done ? 0 : 1);
        EXPECT_EQ(calls_to(0x00323E60).size(), done ? 1u : 0u);
        // Kind 5 took the stage away: it is attached again while it is drawn.
        EXPECT_EQ(calls_to(slot_fn(OBJECT_VT, 168)).size(), done ? 1u : 0u);
    }
}

TEST_F(BetweenStepTest, TheDisplayAttachmentsModes) {
    call(ctx(), func_002F9BE0, 0, B, 3u);
    call(ctx(), func_002F9BE0, 0, B, 0x10005u);
    EXPECT_TRUE(engine_test::g_calls.empty());
    // Mode 1: the effect objects not drawn yet are attached and shown, then the sides.
    recorder(0x001419B0, 0);
    call(ctx(), func_002F9BE0, 0, B, 1u);
    EXPECT_EQ(calls_to(slot_fn(OBJECT_VT, 24)).size(), 5u);
    EXPECT_EQ(calls_to(slot_fn(OBJECT_VT, 28)).size(), 3u);
    // Mode 0: the fade, the overlay, the stage and its brightness, the stage's own preset.
    SetUp();
    BattleState::shade.set(ctx(), B, 0.25f);
    call(ctx(), func_002F9BE0, 0, B, 0u);
    EXPECT_EQ(ld<u8>(ctx(), SCREEN + 228), 1);
    EXPECT_EQ(BattleState::shade.get(ctx(), B), 1.0f);
    EXPECT_EQ(calls_to(slot_fn(OBJECT_VT, 188)).size(), 1u);
    EXPECT_EQ(calls_to(0x003B79C0).size(), 1u);
}

TEST_F(BetweenStepTest, OtherPhasesDoNothing) {
    for (u16 p : {4, 12, 20}) {
        SetUp();
        set_phase(p);
        run();
        EXPECT_EQ(phase(), p);
        EXPECT_TRUE(engine_test::g_calls.empty()) << p;
    }
}

}  // namespace
