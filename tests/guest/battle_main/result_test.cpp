// The round result: knock-outs, revivals, time-outs and draws, with the revival hook before
// the test, and the round-end message chosen from the result.
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
// These tests run the battle's round-result functions on a battle laid out in guest memory. A test
// writes life, revival, time and match fields, runs one function through call(), then reads the
// battle's fields back and compares the calls the recorders caught. The round check and the end
// message are linked by the winner, draw and double_ko fields: the first test expects them as
// output, the last one feeds them in. Table rows share one guest context, so a loop must either
// repeat SetUp() or overwrite what the previous row left behind.
GUEST_DECLARE2(func_002F2630, 0x002F2630, 0x002F74F0);
GUEST_DECLARE_EU(func_002EF6D0);
GUEST_DECLARE_EU(func_002F5CA0);
GUEST_DECLARE_EU(func_002F24E0);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

constexpr u32 EVENT = 0x00650000;  // the clash event
// camera_holder() links these four blocks in guest memory. They are plain addresses, so they must
// stay clear of each other and of whatever the base fixture places.
constexpr u32 HOLDER = 0x00660000, ELEMENT = 0x00661000, PART = 0x00662000, DRAW = 0x00663000;
constexpr u32 SOUNDS = 0x00631000;
constexpr u32 RESULT_RATE = 0x004B7928, SOUND_VALUE = 0x00495048;

// Extends the battle fixture with what a knock-out reaches: the clash event, the camera holder and
// the sound requests. The seeded numbers are chosen so that a value can be recognised when it
// turns up in a recorded call.
class ResultTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        GuestContext* c = ctx();
        BattleState::clash_event.set(c, B, EVENT);
        camera_holder(HOLDER, ELEMENT, PART, DRAW);
        st<u32>(c, 0x00630000 + 24, SOUNDS);  // the system object's sound requests
        // The guest code reads its slow-down rate from this address. With the frame step of 2.0
        // set below, the clock's speed must become 0.25 and the rate passed on must be 0.25 * 2.0
        // = 0.5, so a missing multiplication shows.
        st_f(c, RESULT_RATE, 0.25f);
        st_f(c, SOUND_VALUE, 0.75f);
        st_f(c, result_alpha, 0.5f);
        BattleState::frame_step.set(c, B, 2.0f);
        ClockNode::speed.set(c, B + BattleState::time_node, 1.0f);
        // 0x7777 is no result the check writes, unlike -1, 0 and 1, so finding it afterwards
        // proves that the winner was left alone.
        BattleState::winner.set(c, B, 0x7777);
    }
};

// Two lives at or below 0.0 are a double knock-out whatever the revival bytes say. A single
// knock-out is final when the match kind is 4 or the loser's own revival byte is set; otherwise
// the clash event starts and no winner is written. Only with both fighters standing does time
// matter, and then only if the limit is not 0.
TEST_F(ResultTest, RoundCheckDecidesKnockOutsTimeOutsAndRevivals) {
    struct Case {
        const char* name;
        f32 life0, life1;
        u8 final0, final1;  // the revival bytes
        u16 kind, limit;
        f32 remaining;
        // Player 0's gauge count, which works against him at a time-out: with 60 life against 40
        // he wins at count 0 and loses at count 1.
        u16 count0;
        u32 result;
        // -1 stands for no winner, after a double knock-out as well as after a draw.
        s16 winner;
        u8 double_ko, draw, time_out, pending;
        // The step numbers requested, in order: 6 twice for a final knock-out, 6 once for a
        // revival, 7 for a time-out, and nothing while the round goes on.
        std::vector<u32> steps;
        bool revival;
    } cases[] = {
        {"double knock-out", 0.0f, -5.0f, 0, 0, 0, 99, 50.0f, 0, 1, -1, 1, 0, 0, 1, {6, 6}, false},
        {"double knock-out ignores revival", 0.0f, 0.0f, 1, 1, 4, 99, 50.0f, 0, 1, -1, 1, 0, 0, 1, {6, 6}, false},
        {"player 1 out for good", 30.0f, 0.0f, 0, 1, 0, 99, 50.0f, 0, 1, 0, 0, 0, 0, 1, {6, 6}, false},
        {"player 0 out in a final match kind", 0.0f, 30.0f, 0, 0, 4, 99, 50.0f, 0, 1, 1, 0, 0, 0, 1, {6, 6}, false},
        {"player 0 may come back", 0.0f, 30.0f, 0, 0, 0, 99, 50.0f, 0, 1, 0x7777, 0, 0, 0, 0, {6}, true},
        {"player 1 may come back", 30.0f, -1.0f, 1, 0, 0, 0, 0.0f, 0, 1, 0x7777, 0, 0, 0, 0, {6}, true},
        {"no limit never times out", 30.0f, 20.0f, 0, 0, 0, 0, -1.0f, 0, 0, 0x7777, 0, 0, 0, 0, {}, false},
        {"time left", 30.0f, 20.0f, 0, 0, 0, 99, 0.5f, 0, 0, 0x7777, 0, 0, 0, 0, {}, false},
        {"time-out, player 0 ahead", 60.0f, 40.0f, 0, 0, 0, 99, 0.0f, 0, 1, 0, 0, 0, 1, 0, {7}, false},
        {"time-out, count weighs", 60.0f, 40.0f, 0, 0, 0, 99, -2.0f, 1, 1, 1, 0, 0, 1, 0, {7}, false},
        {"time-out, fractions alone are a draw", 50.7f, 50.2f, 0, 0, 0, 99, 0.0f, 0, 1, -1, 0, 1, 1, 0, {7}, false},
    };
    for (const Case& c : cases) {
        // Starts the row from fresh state. The checks below expect exactly one hook call and only
        // this row's steps, so leftovers from the row before would fail them.
        SetUp();
        GuestContext* x = ctx();
        GaugeRecord::life.set(x, gauge(F0), c.life0);
        GaugeRecord::life.set(x, gauge(F1), c.life1);
        Fighter::revival_final.set(x, F0, c.final0);
        Fighter::revival_final.set(x, F1, c.final1);
        GaugeRecord::count.set(x, gauge(F0), c.count0);
        MatchRecord::kind.set(x, B + BattleState::match, c.kind);
        MatchRecord::time_limit.set(x, B + BattleState::match, c.limit);
        BattleState::remaining_time.set(x, B, c.remaining);
        EXPECT_EQ(call(x, func_002F2630, 0, B), c.result) << c.name;
        // The hook runs once per check even when the round goes on, because it has to come before
        // the life test that may depend on it.
        EXPECT_EQ(g_revival_calls, 1u);
        EXPECT_EQ(BattleState::winner.get(x, B), c.winner) << c.name;
        EXPECT_EQ(BattleState::double_ko.get(x, B), c.double_ko) << c.name;
        EXPECT_EQ(BattleState::draw.get(x, B), c.draw) << c.name;
        EXPECT_EQ(BattleState::time_out.get(x, B), c.time_out) << c.name;
        EXPECT_EQ(BattleState::result_pending.get(x, B), c.pending) << c.name;
        EXPECT_EQ(steps(), c.steps) << c.name;
        auto clash = calls_to(0x00323FE0);
        ASSERT_EQ(clash.size(), c.revival ? 1u : 0u) << c.name;
        if (c.revival) {
            // A revival row has exactly one fighter down, so testing player 0 is enough: lives of
            // 30.0 and -1.0 give F1 as knocked and F0 as survivor.
            u32 knocked = c.life0 <= 0.0f ? F0 : F1, survivor = knocked == F0 ? F1 : F0;
            EXPECT_EQ(clash[0].a[0], EVENT);
            EXPECT_EQ(clash[0].a[1], 1u);
            EXPECT_EQ(clash[0].a[2], knocked);
            EXPECT_EQ(clash[0].a[3], survivor);
            // The battle's fields hold the pair in the opposite order to the call's arguments:
            // survivor first here, knocked fighter first there.
            EXPECT_EQ(BattleState::clash_first.get(x, B), survivor);
            EXPECT_EQ(BattleState::clash_second.get(x, B), knocked);
            EXPECT_EQ(BattleState::clash_kind.get(x, B), 1u);
        }
        // A knock-out or a revival resets the camera and slows the battle's time.
        bool camera = c.pending || c.revival;
        // Time-out rows have neither a pending result nor a revival, so the camera reset must be
        // absent for them.
        EXPECT_EQ(calls_to(0x0015D9C0).size(), camera ? 1u : 0u) << c.name;
        if (camera) {
            EXPECT_EQ(calls_to(0x0015D9C0)[0].a[1], camera_angle);
            EXPECT_EQ(float_calls_to(0x00162CD0)[0].f12, 0.5f);
            EXPECT_EQ(ClockNode::speed.get(x, B + BattleState::time_node), 0.25f);
            EXPECT_EQ(float_calls_to(0x00141B60)[0].f12, 0.5f);  // the new rate times the frame step
            EXPECT_EQ(calls_to(0x001B6E10)[0].a[0], SOUNDS);
            EXPECT_EQ(float_calls_to(0x001B6E10)[0].f12, 0.75f);
        }
    }
}

TEST_F(ResultTest, RevivalHookMakesTheKnockOutFinalInTheSameFrame) {
    GaugeRecord::life.set(ctx(), gauge(F1), 0.0f);
    MatchRecord::time_limit.set(ctx(), B + BattleState::match, 99);
    BattleState::remaining_time.set(ctx(), B, 10.0f);
    // Sets the byte only if the hook receives the battle in A0; with another pointer the write
    // misses F1. If the check read the byte before calling the hook, it would start a revival and
    // leave no winner.
    g_revival = [](GuestContext* c) { Fighter::revival_final.set(c, reg(c, A0) == B ? F1 : 0, 1); };
    EXPECT_EQ(call(ctx(), func_002F2630, 0, B), 1u);
    EXPECT_EQ(BattleState::winner.get(ctx(), B), 0);
    EXPECT_EQ(BattleState::result_pending.get(ctx(), B), 1u);
    EXPECT_TRUE(calls_to(0x00323FE0).empty());
}

// The answer is still 1 although no step is requested and no result is pending, so a caller cannot
// take 1 to mean that the round has moved on.
TEST_F(ResultTest, ABusyClashEventStartsNoRevival) {
    NovaburstEvent::busy.set(ctx(), EVENT, 1);
    GaugeRecord::life.set(ctx(), gauge(F0), 0.0f);
    EXPECT_EQ(call(ctx(), func_002F2630, 0, B), 1u);
    EXPECT_TRUE(calls_to(0x00323FE0).empty());
    EXPECT_TRUE(steps().empty());
    EXPECT_EQ(BattleState::result_pending.get(ctx(), B), 0u);
}

// The Japanese round check (its copy at 0x2F74F0, the revival hook's site there) is the same code:
// with time left it decides nothing; a final knock-out stops at the camera element's alpha, whose
// Japanese place is not known.
TEST_F(ResultTest, TheJapaneseRoundCheckRunsUpToTheCameraElementsAlpha) {
    GuestContext* x = ctx();
    GaugeRecord::life.set(x, gauge(F0), 30.0f);
    GaugeRecord::life.set(x, gauge(F1), 20.0f);
    MatchRecord::time_limit.set(x, B + BattleState::match, 99);
    BattleState::remaining_time.set(x, B, 0.5f);
    // Selects the second address given to GUEST_DECLARE2, so the same call now runs the Japanese
    // copy.
    g_release_index = 1;
    EXPECT_EQ(call(x, func_002F2630, 0, B), 0u);
    EXPECT_EQ(g_revival_calls, 1u);
    GaugeRecord::life.set(x, gauge(F1), 0.0f);
    // Makes the knock-out final, so the check takes that path to the camera instead of offering a
    // revival.
    Fighter::revival_final.set(x, F1, 1);
    EXPECT_DEATH(call(x, func_002F2630, 0, B),
                 testing_support::unknown_japanese_datum("round result: the camera element's alpha", 0x004FFE44));
}

// The settled test counts a fighter whose word +34700 is 1, or 8 with its life at or below 0.0;
// one at 2 or 4 is handed to func_002E5F40 and, when that answers 0 and its state is none of 19,
// 16, 13 and 10, asked for state 0, and does not count. Both counted: 1.
TEST_F(ResultTest, TheSettledTestCountsBothFighters) {
    struct Side {
        u32 word;
        f32 life;
        u32 answer, state;
        bool requested;
    };
    struct Case {
        Side f[2];
        u32 want;
    } cases[] = {
        {{{1, 50.0f, 0, 0, false}, {1, 50.0f, 0, 0, false}}, 1},
        {{{8, 0.0f, 0, 0, false}, {1, 50.0f, 0, 0, false}}, 1},     // life exactly 0.0 counts
        {{{8, -3.0f, 0, 0, false}, {8, 0.5f, 0, 0, false}}, 0},     // life left: not settled
        {{{2, 50.0f, 0, 5, true}, {1, 50.0f, 0, 0, false}}, 0},     // asked for state 0
        {{{4, 50.0f, 0, 13, false}, {1, 50.0f, 0, 0, false}}, 0},   // already in a settling state
        {{{1, 50.0f, 0, 0, false}, {4, 50.0f, 1, 7, false}}, 0},    // put into one itself
        {{{2, 50.0f, 0, 19, false}, {4, 50.0f, 0, 16, false}}, 0},
        {{{4, 50.0f, 0, 10, false}, {2, 50.0f, 0, 11, true}}, 0},
        {{{0, 50.0f, 0, 0, false}, {1, 50.0f, 0, 0, false}}, 0},    // other words do not count
        {{{1, 50.0f, 0, 0, false}, {9, 0.0f, 0, 0, false}}, 0},
    };
    // The fakes are lambdas without captures, so they reach the current row through this static
    // pointer. Inside them, comparing the first argument with F1 gives the index 0 or 1 of the
    // side to answer for.
    static const Case* current = nullptr;
    for (const Case& k : cases) {
        current = &k;
        GuestContext* x = ctx();
        for (u32 i = 0; i < 2; ++i) GaugeRecord::life.set(x, gauge(i ? F1 : F0), k.f[i].life);
        fake(0x002E9E20, [](GuestContext* c, u32) { ret(c, current->f[arg<0>(c) == F1].word); }, "state kind");
        fake(0x002E5F40, [](GuestContext* c, u32) {
            engine_test::record(c, 0x002E5F40);
            ret(c, current->f[arg<0>(c) == F1].answer);
        }, "settle");
        fake(0x002E9E10, [](GuestContext* c, u32) { ret(c, current->f[arg<0>(c) == F1].state); }, "state word");
        // This loop does not repeat SetUp(), so requests recorded for the previous row would
        // otherwise be counted again.
        engine_test::g_calls.clear();
        call(x, func_002F24E0, 0, B);
        EXPECT_EQ(reg(x, V0), k.want);
        auto requests = calls_to(0x002E9DD0);
        size_t n = 0;
        for (u32 i = 0; i < 2; ++i) {
            n += k.f[i].requested;
            bool asked = false;
            for (const auto& r : requests) asked |= r.a[0] == (i ? F1 : F0) && r.a[1] == 0;
            EXPECT_EQ(asked, k.f[i].requested) << i;
            bool handed = false;
            for (const auto& r : calls_to(0x002E5F40)) handed |= r.a[0] == (i ? F1 : F0);
            // Being handed over depends on a fighter's own word alone. With words 2 and 4 both
            // must be handed over, so the test may not stop at the first fighter that does not
            // count.
            EXPECT_EQ(handed, k.f[i].word == 2 || k.f[i].word == 4) << i;
        }
        // Catches duplicate requests and requests for another state, which the per-fighter search
        // above would let through.
        EXPECT_EQ(requests.size(), n);
    }
}

// Remaining time of exactly 0.0 is already up, while a limit of 0 means no limit, even at -1.0.
TEST_F(ResultTest, TimeUpTest) {
    struct Case {
        u16 limit;
        f32 remaining;
        u32 up;
    } cases[] = {{0, -1.0f, 0}, {99, 0.0f, 1}, {99, -0.5f, 1}, {99, 0.1f, 0}};
    for (const Case& c : cases) {
        MatchRecord::time_limit.set(ctx(), B + BattleState::match, c.limit);
        BattleState::remaining_time.set(ctx(), B, c.remaining);
        EXPECT_EQ(call(ctx(), func_002F5CA0, 0, B), c.up) << c.limit << " " << c.remaining;
    }
}

// The double knock-out flag goes before the draw flag, and both go before the winner. For winner 0
// or 1 the two controller answers come next: 5 against 0 gives message 4, while equal answers or 0
// against 5 leave the choice to the winner's life, 100 for message 5 and 99 for 6.
TEST_F(ResultTest, RoundEndMessageFollowsTheResult) {
    struct Case {
        u8 double_ko, draw;
        s16 winner;
        u32 winner_answer, other_answer;
        f32 winner_life;
        u32 message, sound;  // sound 0: none requested
    } cases[] = {
        {1, 1, 0, 1, 1, 100.0f, 2, 0},
        {0, 1, 0, 1, 1, 100.0f, 3, 0},
        {0, 0, 0, 1, 1, 100.0f, 5, 162},       // a full life: the perfect message
        {0, 0, 0, 1, 1, 99.0f, 6, 162},
        {0, 0, 1, 0x10000, 0, 100.0f, 5, 162},  // only the low 16 bits of the answer count
        {0, 0, 1, 5, 0, 12.0f, 4, 163},         // whatever the winner's life
        {0, 0, 0, 0, 5, 12.0f, 6, 162},
        {0, 0, -1, 5, 0, 100.0f, 3, 0},         // no winner: the draw message, no fighter read
        {0, 0, 7, 5, 0, 100.0f, 3, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        GuestContext* x = ctx();
        BattleState::second_camera.set(x, B, 0x111);
        BattleState::shared_object.set(x, B, 0x222);
        BattleState::message_param.set(x, B, 0x33);
        BattleState::double_ko.set(x, B, c.double_ko);
        BattleState::draw.set(x, B, c.draw);
        BattleState::winner.set(x, B, c.winner);
        // Winners -1 and 7 fall back to index 0 to stay inside the two-entry array. Player 0 then
        // answers 5 against 0, which would suggest message 4 if the guest code took him for the
        // winner; the rows expect 3.
        u32 w = c.winner == 1 ? 1 : 0;
        g_controller_answer[w] = c.winner_answer;
        g_controller_answer[1 - w] = c.other_answer;
        GaugeRecord::life.set(x, gauge(w ? F1 : F0), c.winner_life);
        call(x, func_002EF6D0, 0, B);
        auto start = calls_to(0x0035C080);
        ASSERT_EQ(start.size(), 1u);
        EXPECT_EQ(calls_to(0x0035BF40).size(), 1u);
        EXPECT_EQ(start[0].a[0], 0x00642000u);
        EXPECT_EQ(start[0].a[1], c.message) << (int)c.winner << " " << c.winner_answer;
        EXPECT_EQ(start[0].a[2], 0x111u);
        EXPECT_EQ(start[0].a[3], 0x222u);
        auto sound = calls_to(0x001B6E20);
        ASSERT_EQ(sound.size(), c.sound ? 1u : 0u) << c.message;
        if (c.sound) {
            EXPECT_EQ(sound[0].a[0], SOUNDS);
            EXPECT_EQ(sound[0].a[1], c.sound);
        }
    }
}

}  // namespace
