// Battle step 4: the fight's set-up with its placement and fade-in, the waits before the fight
// call, the fight frames with the unattended match's end, and the pause window's answers. The
// step base's set-step and set-phase slots behave as the game's do.
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
// Steps the fight function through its phases and checks where each one leads. Phases 0 and 20 set
// up the fight and go to 21; 21 leads to the wait for the fight call in 30 and 31, or straight to
// 40 when the match is unattended. Phase 40 starts the fight, 41 runs its frames, and 50 and 51
// hold the pause window, whose answer either leaves or goes back to 40. The fakes take their
// answers from globals that the set-up resets, and the step and phase are read back from guest
// memory.
GUEST_DECLARE2(func_002F2BA0, 0x002F2BA0, 0x002F7A60);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

constexpr u32 STAGE = 0x00650000, FADE = 0x00651000, EVENT = 0x00652000, WINDOW = 0x00653000;
constexpr u32 M0 = 0x00654000, M1 = 0x00654100;   // the fighters' transforms
// The two mode records lie 16 bytes apart and belong to F0 alone, so the flag checks look at that
// fighter.
constexpr u32 MODE0 = 0x00654200, MODE1 = 0x00654210;  // F0's GameMode and ModeCompanion
constexpr u32 DRAW_OWNER = 0x005239F8;

// Answers for the fakes below. They outlive a test, so the set-up gives each one its default
// again.
u32 g_random;
u32 g_window_answered, g_window_choice;
f32 g_start_y;
// One look-at call. The vectors are copied when the call happens, because the guest memory they
// lie in may be reused by the next one.
struct Turn {
    u32 matrix;
    f32 position[4], target[4];
};
// Look-at calls in the order they were made. They are kept here and not in the shared call log, so
// calls_to does not find them.
std::vector<Turn> g_turns;

void fake_random(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x00194460);
    ret(ctx, g_random);
}
// The start position: x -5 for player 0 and +5 for player 1, height g_start_y, z 3.
void fake_start_position(GuestContext* ctx, u32) {
    // The third argument is the player number and the first is the vector to fill.
    engine_test::record(ctx, 0x0023F8E0);
    u32 v = arg<0>(ctx);
    st_f(ctx, v, arg<2>(ctx) == 0 ? -5.0f : 5.0f);
    st_f(ctx, v + 4, g_start_y);
    st_f(ctx, v + 8, 3.0f);
    st_f(ctx, v + 12, 1.0f);
}
// The look-at: records its vectors, and makes the position the translation row, as it does.
void fake_look_at(GuestContext* ctx, u32) {
    Turn t{arg<0>(ctx), {}, {}};
    for (u32 i = 0; i < 4; ++i) {
        t.position[i] = ld_f(ctx, arg<1>(ctx) + 4 * i);
        t.target[i] = ld_f(ctx, arg<2>(ctx) + 4 * i);
        // The translation row starts 48 bytes into the matrix, after three rows of 16 bytes.
        // Writing it matters, since the test can then see whether the height is restored after the
        // last turn.
        st_f(ctx, t.matrix + 48 + 4 * i, t.position[i]);
    }
    g_turns.push_back(t);
}
// Returns the prepared window object; a test that wants the allocation to fail puts a recorder
// returning 0 in its place.
void fake_window_create(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x002E2260);
    ret(ctx, WINDOW);
}
// While this answers 0 the window stays open; the choice is only of interest once it answers 1.
void fake_window_answered(GuestContext* ctx, u32 entry) {
    engine_test::record(ctx, entry);
    ret(ctx, g_window_answered);
}
// Left out of the call log, so it can't be counted, only steered through its global.
void fake_window_choice(GuestContext* ctx, u32) { ret(ctx, g_window_choice); }

// Fixture for step 4: two fighters with their own matrices, a stage, a fade, an event and a pause
// window, with helpers to set the phase and make one call.
class FightStepTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The set-up test expects variation 5 from this random number.
        g_random = 0x12345675;
        g_window_answered = 1;
        g_window_choice = 0;
        // Well away from the floor height 0 used for turning, so the two can't be mistaken for
        // each other.
        g_start_y = 7.0f;
        g_turns.clear();
        GuestContext* c = ctx();
        // Lets the step and phase written by one call be read by the next, which the tests with
        // several calls depend on.
        storing_step_base();
        for (u32 a : {0x00301730u, 0x00173310u, 0x001E7B20u, 0x00157FA0u, 0x002EA570u, 0x002EA820u, 0x0031A7B0u,
                      0x001B8EF0u, 0x0035C070u, 0x0022ACB0u, 0x00106BA8u, 0x002E66F0u, 0x002E6130u, 0x003B79C0u,
                      0x00307800u})
            recorder(a);
        fake(0x00194460, fake_random, "random");
        fake(0x0023F8E0, fake_start_position, "start position");
        fake(0x00147BE0, fake_look_at, "look at");
        fake(0x002E2260, fake_window_create, "pause window");
        fake(slot_fn(OBJECT_VT, 28), fake_window_answered, "window answered");
        fake(slot_fn(OBJECT_VT, 32), fake_window_choice, "window choice");
        BattleState::effect_state.set(c, B, 99);  // the battle frames keep off the effect set
        BattleState::stage.set(c, B, STAGE);
        st<u32>(c, STAGE + StageObject::vtable, OBJECT_VT);
        st<u16>(c, STAGE + 464, 2);
        st<u32>(c, 0x00641000, FADE);
        BattleState::clash_event.set(c, B, EVENT);
        // A marker value: it has to come back as the third argument of the second fighter's
        // reaction by kind.
        st<u32>(c, EVENT + 1520, 0xABCD);
        st<u32>(c, WINDOW, OBJECT_VT);
        const u32 fighters[2] = {F0, F1}, matrices[2] = {M0, M1};
        for (u32 i = 0; i < 2; ++i) {
            // Both transform pointers of a fighter lead to the same matrix, so a write through one
            // is seen through the other.
            Fighter::transform.set(c, fighters[i], matrices[i]);
            Fighter::part_transform.set(c, fighters[i], matrices[i]);
            Fighter::part_vtable.set(c, fighters[i], OBJECT_VT);
            // Ids 40 and 41 tell the players apart in the pause window's record.
            Fighter::mode_id.set(c, fighters[i], (u16)(40 + i));
        }
        Fighter::game_mode.set(c, F0, MODE0);
        Fighter::mode_companion.set(c, F0, MODE1);
        // Bit 4 is already set in one record and not in the other, so a flag must be added without
        // losing what was there.
        st<u16>(c, MODE0, 0x10);
        st<u16>(c, MODE1, 0);
        // Different counts for the two players, so a swapped pair would show: the first counter
        // call must carry 11.
        st<u16>(c, B + BattleState::win_counts, 11);
        st<u16>(c, B + BattleState::win_counts + 2, 12);
        // A variation that the set-up never chooses in these cases, so reading 3 afterwards means
        // that no new call was picked.
        BattleState::message_param.set(c, B, 3);
        ClockNode::speed.set(c, DRAW_OWNER, 1.0f);
        camera_holder(0x00655000, 0x00655100, 0x00655200, 0x00655400);  // for a decided knock-out
    }
    // One call of the step function, which the tests treat as one frame of the step.
    void run() { call(ctx(), func_002F2BA0, 0, B); }
    u16 phase() { return BattleState::phase.get(ctx(), B); }
    void set_phase(u16 p) { BattleState::phase.set(ctx(), B, p); }
    // The match record's flag for no time limit is what turns the fight into an unattended one.
    void unattended() { MatchRecord::no_time_limit.set(ctx(), B + BattleState::match, 1); }
    u8 lock(u32 c) { return FighterController::active.get(ctx(), c); }
};

// Placement brings four further frames, 14 against 10 in the last case, where the resumed fight
// keeps the fighters where they are. The random number is drawn only in the cases that expect
// variation 5.
TEST_F(FightStepTest, SetUpPlacesFadesAndChoosesTheCallAsTheContinuationFlagsAllow) {
    struct Case {
        u16 phase, kind;
        u8 resumed, in_place;
        size_t placements, fades, frames, counters;
        u16 variation;
    } cases[] = {
        {0, 0, 0, 0, 8, 1, 14, 2, 5},   // from step 3: a random variation, both HUD counters
        {0, 3, 0, 0, 8, 1, 14, 1, 5},   // kind 3: player 0's counter only
        {0, 1, 0, 0, 8, 1, 14, 0, 7},   // kind 1: always variation 7, no counter
        {20, 0, 1, 0, 8, 1, 14, 0, 3},  // after a requested event: placed and faded, no new call
        {20, 0, 1, 1, 0, 0, 10, 0, 3},  // after the clash event: neither
    };
    for (const Case& c : cases) {
        SetUp();
        set_phase(c.phase);
        MatchRecord::kind.set(ctx(), B + BattleState::match, c.kind);
        BattleState::resumed.set(ctx(), B, c.resumed);
        BattleState::resumed_in_place.set(ctx(), B, c.in_place);
        // Set in every case to show the difference: a start from phase 0 drops the pending
        // request, while phase 20 leaves it at 1. The registered first fighter is cleared either
        // way.
        BattleState::clash_pending.set(ctx(), B, 1);
        BattleState::clash_first.set(ctx(), B, F0);
        run();
        EXPECT_EQ(phase(), 21) << c.phase << " " << c.kind;
        EXPECT_EQ(calls_to(0x0023F8E0).size(), c.placements);
        EXPECT_EQ(calls_to(0x002EA820).size(), c.placements);
        EXPECT_EQ(calls_to(0x00173310).size(), c.fades);
        EXPECT_EQ(g_training_calls, c.frames);
        EXPECT_EQ(calls_to(0x0031A7B0).size(), c.counters);
        if (c.counters > 0) {
            EXPECT_EQ(calls_to(0x0031A7B0)[0].a[2], 11u);
        }
        EXPECT_EQ(calls_to(0x00194460).size(), c.variation == 5 ? 1u : 0u);
        EXPECT_EQ(BattleState::message_param.get(ctx(), B), c.variation);
        EXPECT_EQ(BattleState::clash_pending.get(ctx(), B), c.phase == 0 ? 0 : 1);
        EXPECT_EQ(BattleState::clash_first.get(ctx(), B), 0u);
        EXPECT_EQ(calls_to(0x003B79C0).size(), 1u);
        // Controllers locked, the mode flags' bit 1 set, the stage at full brightness.
        EXPECT_EQ(lock(C0), 1);
        EXPECT_EQ(lock(C1), 1);
        // The old 0x10 with bit 1 added gives 0x12.
        EXPECT_EQ(ld<u16>(ctx(), MODE0), 0x12);
        EXPECT_EQ(ld<u16>(ctx(), MODE1), 0x2);
        EXPECT_EQ(BattleState::shade_speed.get(ctx(), B), 0.1f);
        EXPECT_EQ(calls_to(slot_fn(OBJECT_VT, 188)).size(), 2u);
        EXPECT_EQ(BattleState::result_clock.get(ctx(), B), 0.0f);
        // Both time nodes from the parent rate 2.0 when no repositioning was pending.
        auto rates = float_calls_to(0x00141B60);
        ASSERT_EQ(rates.size(), 2u);
        EXPECT_EQ(rates[0].f12, 2.0f);
        EXPECT_EQ(calls_to(0x00141B60)[1].a[0], B + BattleState::second_node);
    }
}

TEST_F(FightStepTest, PlacementTurnsTheFightersTowardsEachOtherAndKeepsTheirHeight) {
    set_phase(20);
    // Player 1 stands away from its start position, which shows whether player 0 first turns
    // towards the place where it stands or towards its start.
    put_vec(M1 + 48, 9.0f, 4.0f, -2.0f, 1.0f);
    run();
    // Eight look-at calls, alternating between the two fighters in the pairs checked here.
    ASSERT_EQ(g_turns.size(), 8u);
    // Player 0 at (-5, 0, 3) looks at player 1 where it stands, on the floor plane; then player
    // 1, at its start, looks at player 0.
    const Turn& first = g_turns[0];
    EXPECT_EQ(first.matrix, M0);
    EXPECT_EQ(first.position[0], -5.0f);
    EXPECT_EQ(first.position[1], 0.0f);
    EXPECT_EQ(first.position[3], 1.0f);
    EXPECT_EQ(first.target[0], 9.0f);
    // The height 4.0 of player 1 is replaced by 0, so that the fighters turn on the floor plane
    // and don't tilt up or down.
    EXPECT_EQ(first.target[1], 0.0f);
    EXPECT_EQ(first.target[2], -2.0f);
    EXPECT_EQ(g_turns[1].matrix, M1);
    EXPECT_EQ(g_turns[1].position[0], 5.0f);
    // By now player 0 has been placed, so player 1 looks at (-5, 0, 3) and not at an older
    // position.
    EXPECT_EQ(g_turns[1].target[0], -5.0f);
    EXPECT_EQ(g_turns[1].target[2], 3.0f);
    // The look-at leaves the height 0 in the matrix at +52, so 7.0 can only be there if the start
    // height is written again after the last turn.
    for (u32 m : {M0, M1}) EXPECT_EQ(ld_f(ctx(), m + 52), 7.0f);
    EXPECT_EQ(Fighter::opponent.get(ctx(), F0), F1);
    EXPECT_EQ(Fighter::opponent.get(ctx(), F1), F0);
    EXPECT_EQ(Fighter::state_value.get(ctx(), F0), 0);
    EXPECT_EQ(Fighter::saved_state_value.get(ctx(), F1), 1);
    EXPECT_EQ(Fighter::word_34724.get(ctx(), F1), 1u);
    EXPECT_EQ(calls_to(0x00301730).size(), 4u);
    EXPECT_EQ(calls_to(0x00301730)[0].a[0], B + BattleState::camera_controller);
    // The fade from black, with the system object's layout view absent.
    ASSERT_EQ(calls_to(0x00173310).size(), 1u);
    EXPECT_EQ(calls_to(0x00173310)[0].a[0], FADE);
    EXPECT_EQ(calls_to(0x00173310)[0].a[1], 0u);
}

// The flag by kind picks between two reactions: 0 gives one hit reaction for the registered
// fighter with the saved hit record, 1 gives a reaction for each fighter, the opponent first. In
// both cases the fighters are then moved to the saved points.
TEST_F(FightStepTest, APendingRepositioningReactsMovesAndRunsOneFrame) {
    struct Case {
        u8 by_kind;
        size_t hit_reactions, kind_reactions;
    } cases[] = {{0, 1, 0}, {1, 0, 2}};
    for (const Case& c : cases) {
        SetUp();
        set_phase(20);
        BattleState::resumed_in_place.set(ctx(), B, 1);
        // A fighter's address in this word is what makes a repositioning pending.
        BattleState::scene_word.set(ctx(), B, F1);
        BattleState::scene_byte_a.set(ctx(), B, c.by_kind);
        BattleState::scene_byte_b.set(ctx(), B, 1);
        recorder(0x002EAF00, F0);  // the opponent
        run();
        ASSERT_EQ(calls_to(0x002E66F0).size(), c.hit_reactions);
        if (c.hit_reactions) {
            EXPECT_EQ(calls_to(0x002E66F0)[0].a[0], F1);
            EXPECT_EQ(calls_to(0x002E66F0)[0].a[1], B + BattleState::scene_record);
            EXPECT_EQ(calls_to(0x002E66F0)[0].a[2], 1u);
        }
        ASSERT_EQ(calls_to(0x002E6130).size(), c.kind_reactions);
        if (c.kind_reactions) {
            EXPECT_EQ(calls_to(0x002E6130)[0].a[0], F0);
            EXPECT_EQ(calls_to(0x002E6130)[0].a[1], 1u);
            EXPECT_EQ(calls_to(0x002E6130)[1].a[0], F1);
            EXPECT_EQ(calls_to(0x002E6130)[1].a[2], 0xABCDu);
        }
        // The opponent moves by +1840, the registered fighter by +1856.
        auto moves = calls_to(0x002ACE80);
        ASSERT_GE(moves.size(), 2u);
        EXPECT_EQ(moves[0].a[1], B + BattleState::scene_point_a);
        EXPECT_EQ(moves[1].a[1], B + BattleState::scene_point_b);
        EXPECT_EQ(calls_to(0x00106BA8)[0].a[0], M0);
        EXPECT_EQ(calls_to(0x00106BA8)[1].a[1], M1);
        EXPECT_EQ(calls_to(0x002E9F80).size(), 2u);
        EXPECT_EQ(g_training_calls, 1u);  // one frame instead of ten
        EXPECT_TRUE(float_calls_to(0x00141B60).empty());
        // Cleared once used, so that the same repositioning can't be applied a second time.
        EXPECT_EQ(BattleState::scene_word.get(ctx(), B), 0u);
        EXPECT_EQ(BattleState::scene_byte_b.get(ctx(), B), 0);
        EXPECT_EQ(phase(), 21);
    }
}

// Four calls stay in phase 21 and the fifth leaves, with one battle frame run in each. An attended
// match goes on to 30; an unattended one skips the fight call, goes to 40 and has its controllers'
// countdown set to 4.0.
TEST_F(FightStepTest, PhaseTwentyOneLeavesOnItsFifthCall) {
    for (bool alone : {false, true}) {
        SetUp();
        if (alone) unattended();
        set_phase(21);
        for (int i = 0; i < 4; ++i) run();
        EXPECT_EQ(phase(), 21);
        run();
        EXPECT_EQ(phase(), alone ? 40 : 30) << alone;
        EXPECT_EQ(g_training_calls, 5u);
        EXPECT_EQ(calls_to(0x001B8EF0).size(), alone ? 1u : 0u);
        EXPECT_EQ(FighterController::countdown.get(ctx(), C1), alone ? 4.0f : 0.0f);
    }
}

// Phase 30 stays while the current alpha differs from the destination's: 0.5 waits, 0.0 goes on. A
// resumed fight also goes on to 31 but starts no new call.
TEST_F(FightStepTest, TheFightCallStartsAfterTheFadeAndEndsTheWait) {
    struct Case {
        f32 fade_alpha;  // the current colour's alpha; the destination's is 0
        u8 resumed;
        u16 phase_after;
        size_t starts;
    } cases[] = {{0.5f, 0, 30, 0}, {0.0f, 0, 31, 1}, {0.0f, 1, 31, 0}};
    for (const Case& c : cases) {
        SetUp();
        set_phase(30);
        st_f(ctx(), FADE + 48 + 12, c.fade_alpha);
        BattleState::resumed.set(ctx(), B, c.resumed);
        // Locked beforehand, so the 0 read after the call's start shows a real release.
        FighterController::active.set(ctx(), C0, 1);
        run();
        EXPECT_EQ(phase(), c.phase_after) << c.fade_alpha;
        ASSERT_EQ(calls_to(0x0035C080).size(), c.starts);
        if (c.starts) {
            auto s = calls_to(0x0035C080)[0];
            EXPECT_EQ(s.a[0], 0x00642000u);
            EXPECT_EQ(s.a[1], 0u);
            EXPECT_EQ(FighterController::byte_13.get(ctx(), C0), 1);
            EXPECT_EQ(lock(C0), 0);
            EXPECT_EQ(calls_to(0x0035C070)[0].a[1], 1u);
        }
    }
    // Phase 31 waits for the call, unless the fight resumes.
    struct Wait {
        // Each of the three conditions is tried alone: a finished call, a call that lets the fight
        // pass, or a fight resumed in place. With none of them the phase stays at 31.
        u32 finished, passes;
        u8 resumed;
        u16 phase_after;
    } waits[] = {{0, 0, 0, 31}, {1, 0, 0, 40}, {0, 1, 0, 40}, {0, 0, 1, 40}};
    for (const Wait& w : waits) {
        SetUp();
        set_phase(31);
        recorder(0x0035BF40, w.finished);
        recorder(0x0035BF10, w.passes);
        BattleState::resumed_in_place.set(ctx(), B, w.resumed);
        run();
        EXPECT_EQ(phase(), w.phase_after);
    }
}

// Phase 40 unlocks the controllers, resets them and runs a frame in the same call, so the phase it
// leaves depends on what that frame saw.
TEST_F(FightStepTest, TheFightStartUnlocksTheControllersAndRunsAFrame) {
    set_phase(40);
    FighterController::active.set(ctx(), C0, 1);
    BattleState::pause_port.set(ctx(), B, 1);  // paused: +1888 follows
    run();
    EXPECT_EQ(phase(), 50);  // the pause was still on after the frame
    EXPECT_EQ(lock(C0), 0);
    EXPECT_EQ(FighterController::countdown.get(ctx(), C0), 4.0f);
    EXPECT_EQ(calls_to(slot_fn(CONTROLLER_VT, FighterController::slot_reset)).size(), 4u);
    // The old 0x10 with bit 3 added gives 0x18.
    EXPECT_EQ(ld<u16>(ctx(), MODE0), 0x18);
    EXPECT_EQ(BattleState::display_timer.get(ctx(), B), 75.0f);
    EXPECT_EQ(calls_to(0x002EA570).size(), 2u);
    EXPECT_EQ(BattleState::flag_721.get(ctx(), B), 1);
    EXPECT_EQ(BattleState::clock_stop.get(ctx(), B), 1);
}

// One frame in phase 41 has four ways out. A plain frame stays and adds the frame step, 0 + 0.5 =
// 0.5, to the fight time; a knock-out goes to step 6, an event to step 5, and a pause to phase 50
// of the same step. Those three leave the fight time at 0.
TEST_F(FightStepTest, AnAttendedFrameGoesToTheEventThePauseOrTheDecision) {
    struct Case {
        const char* what;
        f32 life1;
        u32 start_pressed;
        u8 event;
        u16 step, phase;
        f32 fight_time;
    } cases[] = {
        {"plain frame", 100.0f, 0, 0, 4, 41, 0.5f},
        {"knock-out", 0.0f, 0, 0, 6, 0, 0.0f},
        {"pause", 100.0f, 8, 0, 4, 50, 0.0f},
        {"event", 100.0f, 0, 1, 5, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SetUp();
        // Stored first, so that a frame which asks for no step still reads as step 4.
        BattleState::step.set(ctx(), B, 4);
        set_phase(41);
        BattleState::frame_step.set(ctx(), B, 0.5f);
        BattleState::pause_port.set(ctx(), B, -1);
        // Starts at 1, so a frame that lets the clock run has to clear it.
        BattleState::clock_stop.set(ctx(), B, 1);
        GaugeRecord::life.set(ctx(), gauge(F1), c.life1);
        recorder(0x0013E020, c.start_pressed);
        recorder(0x0035BF10, 1);  // the fight call allows the pause
        BattleState::clash_pending.set(ctx(), B, c.event);
        BattleState::clash_first.set(ctx(), B, F0);
        run();
        EXPECT_EQ(BattleState::step.get(ctx(), B), c.step) << c.what;
        EXPECT_EQ(phase(), c.phase) << c.what;
        EXPECT_EQ(BattleState::fight_time.get(ctx(), B), c.fight_time) << c.what;
        EXPECT_EQ(BattleState::clock_stop.get(ctx(), B), c.event ? 1 : 0) << c.what;  // the event stops the clock
        if (c.step == 6) {
            EXPECT_EQ(lock(C0), 1) << c.what;
        }
    }
}

// The time limit is inclusive and the life limit is not: 5999.5 + 0.5 reaches 6000 and ends the
// match, while a life of exactly 30 does not. Of the buttons, only bit 3 counts: 8 ends the match
// and 0xFFF7, which has the other low bits set, doesn't.
TEST_F(FightStepTest, AnUnattendedMatchEndsOnTimeLowLifeRequestOrStart) {
    struct Case {
        const char* what;
        f32 time, life0, life1;
        u8 request;
        u32 pads;
        bool ends;
    } cases[] = {
        {"running", 5000.0f, 100.0f, 100.0f, 0, 0, false},
        {"time reached", 5999.5f, 100.0f, 100.0f, 0, 0, true},
        {"life exactly 30", 0.0f, 30.0f, 30.0f, 0, 0, false},
        {"player 0 below 30", 0.0f, 29.9f, 100.0f, 0, 0, true},
        {"player 1 below 30", 0.0f, 100.0f, 29.9f, 0, 0, true},
        {"request", 0.0f, 100.0f, 100.0f, 1, 0, true},
        {"START", 0.0f, 100.0f, 100.0f, 0, 8, true},
        {"other buttons", 0.0f, 100.0f, 100.0f, 0, 0xFFF7, false},
    };
    for (const Case& c : cases) {
        SetUp();
        unattended();
        set_phase(41);
        BattleState::frame_step.set(ctx(), B, 0.5f);
        BattleState::unattended_time.set(ctx(), B, c.time);
        GaugeRecord::life.set(ctx(), gauge(F0), c.life0);
        GaugeRecord::life.set(ctx(), gauge(F1), c.life1);
        // Here a pending clash serves as a request to end the match and doesn't lead to step 5. It
        // reads 0 afterwards in all cases.
        BattleState::clash_pending.set(ctx(), B, c.request);
        recorder(0x0013E020, c.pads);
        run();
        // An end asks for two steps in this order, 1 and then 2.
        EXPECT_EQ(steps(), c.ends ? std::vector<u32>({1, 2}) : std::vector<u32>()) << c.what;
        // The time is counted before the decision, so the ending frame is included.
        EXPECT_EQ(BattleState::unattended_time.get(ctx(), B), c.time + 0.5f) << c.what;
        // The fight time is left alone in the frame that ends the match.
        EXPECT_EQ(BattleState::fight_time.get(ctx(), B), c.ends ? 0.0f : 0.5f) << c.what;
        EXPECT_EQ(BattleState::clash_pending.get(ctx(), B), 0) << c.what;
        EXPECT_EQ(g_revival_calls, 0u) << c.what;  // never the knock-out decision
        if (!c.ends) {
            EXPECT_EQ(phase(), 41) << c.what;
        }
    }
    // No pause either, and both pads are asked at once.
    SetUp();
    unattended();
    set_phase(41);
    recorder(0x0013E020, 0);
    run();
    ASSERT_EQ(calls_to(0x0013E020).size(), 1u);
    EXPECT_EQ(calls_to(0x0013E020)[0].a[1], 0xFFFFFFFFu);
}

// Answers 3, 4 and 5 leave to step 1 and each set one byte, at 1896 plus the answer: answer 4 sets
// 1900. The answers 0 and 7 set none and resume the fight in phase 40.
TEST_F(FightStepTest, ThePauseWindowOpensAndItsAnswerLeavesOrResumes) {
    struct Case {
        u32 answer;
        u32 exit_byte;  // 0: none
        bool leaves;
    } cases[] = {{3, 1899, true}, {4, 1900, true}, {5, 1901, true}, {0, 0, false}, {7, 0, false}};
    for (const Case& c : cases) {
        SetUp();
        BattleState::step.set(ctx(), B, 4);
        set_phase(50);
        BattleState::pause_port.set(ctx(), B, 1);
        // A stopped clock with a step of 2.0 still stored: resuming puts the speed back to 1.0 and
        // passes that 2.0 on as the rate, while leaving keeps the speed at 0.
        ClockNode::speed.set(ctx(), DRAW_OWNER, 0.0f);
        ClockNode::step.set(ctx(), DRAW_OWNER, 2.0f);
        g_window_choice = c.answer;
        // The window answers at once, so this single call opens it, reads the choice and deletes
        // it.
        run();
        // Opened for the pausing player, with its fighter's mode id.
        auto open = calls_to(slot_fn(OBJECT_VT, 12));
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0].a[0], WINDOW);
        EXPECT_EQ(open[0].a[1], 1u);
        u32 record = calls_to(slot_fn(OBJECT_VT, 52))[0].a[1];
        // The record holds mode id 41, which is 40 plus the pausing player's number 1, followed by
        // that number.
        EXPECT_EQ(ld<u16>(ctx(), record + 4), 41);
        EXPECT_EQ(ld<u16>(ctx(), record + 6), 1);
        EXPECT_EQ(calls_to(0x002E2260)[0].a[0], 1u);  // match kind 0
        for (u32 e : {1899u, 1900u, 1901u}) EXPECT_EQ(ld<u8>(ctx(), B + e), e == c.exit_byte ? 1 : 0) << c.answer;
        EXPECT_EQ(BattleState::step.get(ctx(), B), c.leaves ? 1 : 4) << c.answer;
        // Leaving keeps the pausing player's number; resuming sets it to -1, which means not
        // paused.
        EXPECT_EQ(BattleState::pause_port.get(ctx(), B), c.leaves ? 1 : -1) << c.answer;
        EXPECT_EQ(ClockNode::speed.get(ctx(), DRAW_OWNER), c.leaves ? 0.0f : 1.0f);
        if (!c.leaves) {
            EXPECT_EQ(phase(), 40);
            ASSERT_EQ(float_calls_to(0x00141B60).size(), 1u);
            EXPECT_EQ(float_calls_to(0x00141B60)[0].f12, 2.0f);
        }
        // Destroyed in the frame that saw the answer.
        ASSERT_EQ(calls_to(slot_fn(OBJECT_VT, 8)).size(), 1u);
        EXPECT_EQ(calls_to(slot_fn(OBJECT_VT, 8))[0].a[1], 1u);
        EXPECT_EQ(BattleState::pause_window.get(ctx(), B), 0u);
        EXPECT_EQ(BattleState::flag_721.get(ctx(), B), 1);
    }
    // An unanswered window stays, and the rate root is left alone at 1.0.
    SetUp();
    set_phase(50);
    BattleState::pause_port.set(ctx(), B, 0);
    // The first call creates the window and moves to phase 51. The second finds no answer and
    // changes nothing, and the third closes the window and resumes.
    g_window_answered = 0;
    run();
    EXPECT_EQ(phase(), 51);
    run();
    EXPECT_EQ(BattleState::pause_window.get(ctx(), B), WINDOW);
    EXPECT_TRUE(calls_to(slot_fn(OBJECT_VT, 8)).empty());
    g_window_answered = 1;
    run();
    EXPECT_EQ(phase(), 40);
    EXPECT_TRUE(float_calls_to(0x00141B60).empty());
}

TEST_F(FightStepTest, AFailedPauseWindowEndsThroughTheFatalDump) {
    // Takes the place of the fake that returns the window, so that the creation yields 0.
    recorder(0x002E2260, 0);
    set_phase(50);
    BattleState::pause_port.set(ctx(), B, 0);
    // The exit is checked in a child process, so the test program itself goes on; the text is
    // matched against what the child prints to its error output.
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "no memory for the 120-byte pause window");
}

TEST_F(FightStepTest, OtherPhasesDoNothing) {
    // These numbers lie just after the phases the step handles, with 99 far beyond them. Each must
    // leave the phase as it is, log no call and run no frame.
    for (u16 p : {1, 22, 42, 52, 99}) {
        SetUp();
        set_phase(p);
        run();
        EXPECT_EQ(phase(), p);
        EXPECT_TRUE(engine_test::g_calls.empty()) << p;
        EXPECT_EQ(g_training_calls, 0u);
    }
}

TEST_F(FightStepTest, TheJapaneseReleaseRunsItsOwnBattleFrame) {
    // The JP battle frame runs its training hook and then looks up the sides' fighters, which
    // the JP table does not have yet: the fatal dump names the JP frame as the caller.
    set_phase(21);
    // The release index is changed inside the statement that runs in the child process, so the
    // parent keeps its own value and needs no reset.
    EXPECT_EXIT(
        {
            g_release_index = 1;
            call(ctx(), func_002F2BA0, 0, B);
        },
        ::testing::ExitedWithCode(1), "func_002EC550.*return address 002FDEF0");
}

}  // namespace
