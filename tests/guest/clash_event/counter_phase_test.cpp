// The clash's counter phase: the counter window answered from the pad or the defender's
// controller, the prompt's failure, and the set-up and transition chain around it.
#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE2(func_001BB570, 0x001BB570, 0x001BC890);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;
using engine_test::g_calls;

constexpr u32 E = 0x00600000, T = 0x00601000, SYS = 0x00620000, M = 0x00630000, CUT = 0x00634000, B = 0x00640000;
constexpr u32 CLOCK = 0x00645000, P = 0x00650000, VT = 0x00652000, SPRITES = 0x00660000, EL = 0x00670000;
constexpr u32 F = 0x00680000, K = 0x00690000, KVT = 0x00691000, BANK = 0x00692000;
constexpr u32 SEQUENCE_BASE = 0x00195FE0, PADS = 0x0013E020, SOUND = 0x001B5FF0, BUILD = 0x001C7130;  // the scene build's first call: the bank entry's data
constexpr u32 DECIDE = 0x00830000, EARLY = 0x00830004;
constexpr u32 CROSS = 0x4000, TRIANGLE = 0x1000, CIRCLE = 0x2000, SQUARE = 0x8000;

u32 g_decision, g_decision_ra, g_decision_mask;
void decision(GuestContext* ctx, u32) {
    g_decision_ra = reg(ctx, RA);
    g_decision_mask = reg(ctx, A1);
    set_reg(ctx, V0, g_decision);
}

class CounterPhaseTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {0x001B8190u, 0x0029CF50u, 0x00172D40u, 0x00157630u, 0x00156AD0u, 0x001575C0u, 0x001B8CA0u, 0x001419B0u, 0x00162CD0u,
                      0x00138DE0u, 0x00143110u, SOUND, BUILD, 0x00194CA0u, 0x00195060u, 0x001C7100u, 0x0031A010u, 0x0031A2A0u})
            recorder(a);
        recorder(0x00139590, SYS);
        recorder(0x002EC550, F);
        recorder(0x002F95E0, 0x00693000);  // the battle HUD
        recorder(0x00194B20, 1);
        recorder(0x001C6590, 1);  // the busy test: every entry settled
        recorder(SEQUENCE_BASE, 1);
        for (u32 n = 0; n < 512; n += 4) {
            st<u32>(ctx(), VT + n, 0x00820000 + n);
            recorder(0x00820000 + n);
        }
        fake(DECIDE, decision);
        g_decision = 0;
        g_decision_ra = 0;
        GuestContext* c = ctx();
        // The phase's two jump tables, as the game's data holds them.
        const u32 first[9] = {0x70, 0x220, 0x3E4, 0x4EC, 0xA6C, 0x6C8, 0x810, 0x990, 0xA6C};
        const u32 second[7] = {0xAAC, 0xB10, 0xF88, 0xE3C, 0xE5C, 0xEA4, 0xECC};
        for (u32 i = 0; i < 9; ++i) st<u32>(c, 0x004A8390 + 4 * i, 0x001BB570 + first[i]);
        for (u32 i = 0; i < 7; ++i) st<u32>(c, 0x004A8370 + 4 * i, 0x001BB570 + second[i]);
        st<u32>(c, SYS + 20, M);
        st<u32>(c, M + 4, M + 64);
        for (u32 k = 0; k < 3; ++k) st<s32>(c, clash_stream_slot(E, k), -1);
        st<u32>(c, battle_state_ptr, B);
        st<u32>(c, E + 80, CUT);
        st<u32>(c, CUT + 64, 0x00635000);
        st_f(c, CUT + 112, 100.0f);
        st<u32>(c, E + 36, CLOCK);
        st<u16>(c, CLOCK + 14, 1);
        st<u32>(c, E + 200, VT);
        st<u32>(c, E + 208, BANK);
        st<u32>(c, E + 464 + 768, VT);  // the scene object's table
        st<u32>(c, P + 40, BANK + 0x100);
        st<u32>(c, E + 404, 0);
        st<u32>(c, E + 408, 1);
        st<s32>(c, E + 1468, 362);
        // The prompt and its six sprites.
        st<u32>(c, E + 348, P);
        st<u32>(c, P + 4, SPRITES);
        for (u32 i = 0; i < 6; ++i) {
            st<u32>(c, SPRITES + 1184 * i, EL + 0x400 * i);
            st<u32>(c, SPRITES + 1184 * i + 64, VT);
            st<u32>(c, EL + 0x400 * i + 8, VT);
        }
        open_prompt(0);
        // The defender's controller, used when a test sets it in the fighter.
        st<u32>(c, K + 8, KVT);
        st<u32>(c, KVT + 192, DECIDE);
        st<u32>(c, KVT + 152, EARLY);
        st<u16>(c, 0x004FF9B4, 71);  // failed
        st<u16>(c, 0x004FFA10, 72);  // wrong press by a controller
        st<u16>(c, 0x004FFA14, 73);  // wrong press on the pad
    }
    void open_prompt(u16 button) {
        st_f(ctx(), P + 80, 1.0f);
        st<u8>(ctx(), P + 110, 0);
        st<u16>(ctx(), P + 116, button);
    }
    // One frame at clock time t with the pad word `pressed`.
    u32 frame(f32 t, u32 pressed) {
        st_f(ctx(), CLOCK + 16, t);
        recorder(PADS, pressed);
        g_calls.clear();
        call(ctx(), func_001BB570, 0, E, T);
        return reg(ctx(), V0);
    }
    u32 sub() { return ld<u32>(ctx(), E + 1460); }
    std::vector<u32> sounds() {
        std::vector<u32> n;
        for (auto& k : calls_to(SOUND)) n.push_back(k.a[1]);
        return n;
    }
};

TEST_F(CounterPhaseTest, TheWindowTakesOneAnswerFromThePadOrTheController) {
    GuestContext* c = ctx();
    const struct {
        const char* name;
        bool controller;
        u16 button;
        f32 t;
        u32 pressed, answer;
        u32 want_sub;
        bool closed;
        u32 sound;
    } cases[] = {
        {"pad: right button at T", false, 0, 100.0f, CROSS, 0, 2, false, 0},
        {"pad: right button at T - 12", false, 3, 88.0f, SQUARE, 0, 2, false, 0},
        {"pad: nothing pressed", false, 1, 95.0f, 0, 0, 9, false, 0},
        {"pad: another face button", false, 2, 95.0f, TRIANGLE, 0, 9, true, 73},
        {"pad: right one with another", false, 1, 95.0f, TRIANGLE | CROSS, 0, 9, true, 73},
        {"pad: no required button", false, 5, 95.0f, CIRCLE, 0, 9, true, 73},
        {"pad: a press before the window", false, 0, 80.0f, CROSS, 0, 9, true, 0},
        {"controller: success", true, 2, 95.0f, 0, 1, 2, false, 0},
        {"controller: wrong press", true, 2, 95.0f, CIRCLE, 2, 9, true, 72},
        {"controller: no answer, the pad ignored", true, 2, 95.0f, CIRCLE, 3, 9, false, 0},
    };
    for (auto& k : cases) {
        st<u32>(c, F + 35268, k.controller ? K : 0);
        recorder(EARLY, 0);
        open_prompt(k.button);
        st<u32>(c, E + 1460, 9);
        g_decision = k.answer;
        g_decision_ra = 0;
        EXPECT_EQ(frame(k.t, k.pressed), 1u) << k.name;
        EXPECT_EQ(sub(), k.want_sub) << k.name;
        EXPECT_EQ(ld_f(c, P + 80) == 0.0f, k.closed) << k.name;
        EXPECT_EQ(sounds(), k.sound ? std::vector<u32>{k.sound} : std::vector<u32>{}) << k.name;
        if (k.controller && k.t >= 88.0f) {
            EXPECT_EQ(g_decision_ra, 0x001BC2C4u) << k.name;
            const u32 masks[] = {CROSS, TRIANGLE, CIRCLE, SQUARE};
            EXPECT_EQ(g_decision_mask, masks[k.button]) << k.name;
        }
        EXPECT_EQ(calls_to(PADS).at(0).a[1], 1u) << k.name;  // the defender's port
    }
}

TEST_F(CounterPhaseTest, AnEarlyPressClosesThePromptAndItFailsOnceAfterT) {
    GuestContext* c = ctx();
    st<u32>(c, F + 35268, 0);
    st<u32>(c, E + 1460, 9);
    frame(70.0f, CROSS);  // p = -1.0
    EXPECT_EQ(ld_f(c, P + 80), 0.0f);
    EXPECT_EQ(ld<u8>(c, P + 110), 0);
    frame(100.5f, 0);  // p = 2.0
    EXPECT_EQ(ld<u8>(c, P + 110), 1);
    EXPECT_FLOAT_EQ(ld_f(c, P + 112), 60.0f);
    EXPECT_EQ(sounds(), std::vector<u32>{71});
    frame(101.5f, 0);
    EXPECT_TRUE(sounds().empty());
    // A controller that keeps its own counsel is not closed by presses outside the window.
    st<u32>(c, F + 35268, K);
    recorder(EARLY, 1);
    open_prompt(0);
    frame(70.0f, CROSS);
    EXPECT_EQ(ld_f(c, P + 80), 1.0f);
}

TEST_F(CounterPhaseTest, SetUpOpensTheWindowAndAFinishedSequenceChainsSceneFive) {
    GuestContext* c = ctx();
    st<u32>(c, F + 35268, 0);
    st<u32>(c, E + 1460, 1);
    EXPECT_EQ(frame(95.0f, CROSS), 1u);  // the set-up frame is the window's first frame
    EXPECT_EQ(sub(), 2u);
    EXPECT_FLOAT_EQ(ld_f(c, E + 1472), 200.0f);
    EXPECT_EQ(ld<u32>(c, E + 1480), 1u);

    // No answer, and the sequence ends: the chain closes the cut and loads scene 5 at once.
    st<u32>(c, E + 1460, 1);
    st<u32>(c, E + 412, 1);
    recorder(SEQUENCE_BASE, 0);
    st_f(c, CLOCK + 16, 50.0f);
    recorder(PADS, 0);
    g_calls.clear();
    call(c, func_001BB570, 0, E, T);
    auto builds = calls_to(BUILD);
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_EQ(builds[0].a[0], 48u);  // side 1's bank (no banks set up here)
    EXPECT_EQ(builds[0].a[1], 5u);
    EXPECT_EQ(calls_to(0x00195060).size(), 1u);
    EXPECT_EQ(sub(), 11u);

    // A success in the frame the sequence ends is lost to the chain.
    st<u32>(c, E + 1460, 9);
    recorder(PADS, CROSS);
    g_calls.clear();
    call(c, func_001BB570, 0, E, T);
    EXPECT_EQ(sub(), 11u);
}

TEST_F(CounterPhaseTest, TheIntroWithTheClockRunningEndsTheClashInTheSameFrame) {
    GuestContext* c = ctx();
    st<u32>(c, E + 1460, 0);
    EXPECT_EQ(frame(0.0f, 0), 0u);
    EXPECT_EQ(calls_to(0x0031A010).size(), 1u);
    EXPECT_EQ(calls_to(0x0031A2A0).size(), 1u);
    st<u16>(c, CLOCK + 14, 0);
    st<u32>(c, E + 1460, 0);
    EXPECT_EQ(frame(0.0f, 0), 1u);  // the chain waits on the sequence
    EXPECT_EQ(sub(), 11u);
    EXPECT_EQ(ld<u32>(c, E + 1464), 8u);
    EXPECT_EQ(ld<s32>(c, E + 1468), 362);
    recorder(SEQUENCE_BASE, 0);
    EXPECT_EQ(frame(0.0f, 0), 1u);  // no scene to load: straight on to the result steps
    EXPECT_EQ(sub(), 8u);
    EXPECT_TRUE(calls_to(BUILD).empty());
}

// The steps come from the game's two tables as stored: a word naming another step runs that step,
// and one naming no entry is the computed jump's fault.
TEST_F(CounterPhaseTest, TheJumpTablesChooseTheSteps) {
    GuestContext* c = ctx();
    st<u32>(c, E + 1460, 1);
    st<u32>(c, 0x004A8390 + 4 * 1, 0x001BB570 + 0x990);  // sub-state 1 sent to the hold step
    EXPECT_EQ(frame(0.0f, 0), 1u);
    EXPECT_EQ(calls_to(0x0031A2A0).size(), 1u);  // the HUD end call of the hold, not the set-up
    EXPECT_EQ(sub(), 1u);
    st<u32>(c, E + 1460, 10);
    st<u32>(c, E + 1464, 6);
    st<u32>(c, 0x004A8370 + 4 * 2, 0x001BB570 + 0xE5C);  // sub-state 10 sent to the chain's close
    EXPECT_EQ(frame(0.0f, 0), 1u);  // not the end's 0: the close, then no scene to load
    EXPECT_EQ(calls_to(0x00194CA0).size(), 1u);
    EXPECT_EQ(sub(), 6u);
    st<u32>(c, 0x004A8390 + 4 * 3, 0x001BB570 + 0x74);
    st<u32>(c, E + 1460, 3);
    EXPECT_DEATH(frame(0.0f, 0), "clash counter phase: jump table 0x004A8390 word 3");
}

// The Japanese phase jumps through its own tables to its own entries (the first pass ends at
// +0xa8c there); its busy test has no Japanese record, so a frame ends there.
TEST_F(CounterPhaseTest, TheJapanesePhaseReadsItsOwnTables) {
    GuestContext* c = ctx();
    st<u32>(c, E + 1460, 4);
    st<u32>(c, 0x004AEB30 + 16, 0x001BC890 + 0xA6C);  // the European offset names no Japanese entry
    EXPECT_EXIT(
        {
            g_release_index = 1;
            call(c, func_001BB570, 0, E, T);
        },
        ::testing::ExitedWithCode(1), "jump table 0x004AEB30 word 4");
    st<u32>(c, 0x004AEB30 + 16, 0x001BC890 + 0xA8C);
    EXPECT_EXIT(
        {
            g_release_index = 1;
            call(c, func_001BB570, 0, E, T);
        },
        ::testing::ExitedWithCode(1), "func_001C39F0.*return address 001BC890");
}

// Entered at a step through the table, the frame runs that step whatever the sub-state word says
// (1, the set-up), with the event in $s0, the step address in $s1 and, in the second pass, the
// busy byte in $s2; only a first-pass step goes on with the busy test.
TEST_F(CounterPhaseTest, EachStepEntryRunsItsOwnStep) {
    struct Case {
        u32 at, busy, v0, sub;
        size_t closes, hud_ends;
        bool busy_tested;
    };
    const Case cases[] = {
        {0x990, 0, 1, 1, 0, 1, true},   // the hold: the HUD end call, then the second pass finds 1
        {0xE5C, 0, 1, 6, 1, 0, false},  // the chain's close; nothing chained: the next sub-state
        {0xEA4, 1, 1, 1, 0, 0, false},  // waiting for loads while busy
        {0xF88, 0, 0, 1, 0, 1, false},  // the end: restore and 0
    };
    GuestContext* c = ctx();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.at);
        st<u32>(c, E + 1460, 1);
        st<u32>(c, E + 1464, 6);
        set_reg(c, S0, E);
        set_reg(c, S1, T);
        set_reg(c, S2, k.busy);
        fake(0x001BB570 + k.at, func_001BB570, "func_001BB570+step", 0);
        g_calls.clear();
        EXPECT_EQ(call_ptr(c, 0x001BB570 + k.at, 0x00100008u, 0u, 0u), k.v0);
        EXPECT_EQ(sub(), k.sub);
        EXPECT_EQ(calls_to(0x00194CA0).size(), k.closes);
        EXPECT_EQ(calls_to(0x0031A2A0).size(), k.hud_ends);
        EXPECT_EQ(!calls_to(0x001C6590).empty(), k.busy_tested);
    }
}

// The defender's line: the voice is looked up by the defender's character id and the line id in
// the first line table (count at $gp - 32080, table at $gp - 32088).
TEST_F(CounterPhaseTest, TheDefendersLineIsLookedUpByCharacterAndLine) {
    GuestContext* c = ctx();
    constexpr u32 LINES = 0x006A0000, PAIRS = 0x006A1000, DEFENDER = 0x006A2000;
    st<u32>(c, 0x004FFA18, LINES);
    st<s32>(c, 0x004FFA20, 8);
    st<s32>(c, LINES + 8 * 7, 2);
    st<u32>(c, LINES + 8 * 7 + 4, PAIRS);
    const u16 pairs[4] = {311, 4141, 310, 4242};
    for (u32 i = 0; i < 4; ++i) st<u16>(c, PAIRS + 2 * i, pairs[i]);
    st<u32>(c, E + 280 + 4, DEFENDER);
    st<u16>(c, DEFENDER + 1046, 7);
    st<u32>(c, E + 1460, 3);
    recorder(0x00194460, 0);         // the random draw: line 310 with one use
    recorder(0x001B76E0, 0xFFFFFFFF);  // no free stream channel for the line's voice
    h.clobber_arguments_after_calls();
    frame(0.0f, 0);
    EXPECT_EQ(ld<u32>(c, E + 1832 + 4), 4242u);
    EXPECT_EQ(ld<u32>(c, E + 1840 + 4), 310u);
    EXPECT_FLOAT_EQ(ld_f(c, E + 1848 + 4), 60.0f);
}

}  // namespace
