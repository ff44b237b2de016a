// The scene-10 contest over hand-made jump tables and a fake contest task: the start, the bouts'
// flags and handicaps, the 4 x 4 result table, the damage step and the chain that loads a scene.
#include <vector>

#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE2(func_001BD330, 0x001BD330, 0x001BE8D0);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;
using engine_test::g_calls;

constexpr u32 SELF = 0x001BD330;
constexpr u32 E = 0x00600000, T = 0x00601000, SYS = 0x00608000, M = 0x00609000, BANKS = 0x00604000,
              ENTRIES = 0x00605000, TASK = 0x00606000, CUT = 0x00607000, REC = 0x0060B000, B = 0x00640000,
              F0 = 0x00700000, F1 = 0x00710000, EVT = 0x0060C000, SLOT = 0x00820000;
constexpr u32 SEQUENCE_BASE = 0x00195FE0, TASK_CTOR = 0x0035B580, TASK_SETUP = 0x0035B500, IDLE = 0x0035A0A0,
              BOUT = 0x0035A070, DECIDED = 0x0035A090, CLOSE = 0x0035A040, STOP = 0x0035A030, DAMAGE = 0x002ECAA0,
              GAUGE = 0x002ECA70, RECORD = 0x00307850, BANK_DATA = 0x001C7130, RELEASE = 0x001C6FE0;
std::vector<u32> g_randoms;
size_t g_next_random;
s16 g_damage[4];
f32 g_floats[4];

class ContestTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {TASK_CTOR, TASK_SETUP, 0x001C63E0u, 0x0013AA20u, 0x0013A4F0u, 0x001C7100u, 0x001C7010u, RELEASE,
                      IDLE, DECIDED, BOUT, CLOSE, STOP, 0x0031EB60u, 0x0031ECF0u, 0x001B8190u, 0x0029CF50u, 0x00172D40u,
                      BANK_DATA, 0x00157630u, 0x00156AD0u, 0x001575C0u, 0x00195060u, 0x00194CA0u, 0x001C63B0u,
                      0x001419B0u})
            recorder(a);
        recorder(0x00139590, SYS);
        recorder(0x001C6590, 1);
        recorder(0x001C72E0, 1);
        recorder(0x00194B20, 1);
        recorder(SEQUENCE_BASE, 1);
        fake(0x00194460, [](GuestContext* c, u32) {
            ret(c, g_next_random < g_randoms.size() ? g_randoms[g_next_random++] : 0u);
        }, "random");
        fake(RECORD, [](GuestContext* c, u32) {
            engine_test::record(c, RECORD);
            for (u32 i = 0; i < 4; ++i) st<s16>(c, arg<0>(c) + 2 * i, g_damage[i]);
        }, "damage record");
        for (u32 a : {DAMAGE, GAUGE}) {
            fake(a, [](GuestContext* c, u32 entry) {
                engine_test::record(c, entry);
                g_floats[0] = arg_f<0>(c);
            }, "battle");
        }
        for (u32 n = 0; n < 512; n += 4) recorder(SLOT + n);
        GuestContext* c = ctx();
        for (u32 n = 0; n < 512; n += 4) st<u32>(c, EVT + n, SLOT + n);
        st<u32>(c, E + 200, EVT);
        st<u32>(c, TASK + 56, EVT);
        st<u32>(c, SYS + 20, M);
        st<u32>(c, SYS + 8, 0x123);
        for (u32 k = 0; k < 3; ++k) st<s32>(c, clash_stream_slot(E, k), -1);
        st<u32>(c, E + 216, BANKS);
        st<u32>(c, BANKS + 48, ENTRIES);  // the attacker (side 1)'s entry table
        st<u32>(c, E + 404, 1);
        st<u32>(c, E + 408, 0);
        st<u32>(c, E + 280, F0);
        st<u32>(c, E + 284, F1);
        st<s32>(c, E + 416, 10);
        st<u32>(c, E + 80, CUT);
        st<u32>(c, CUT + 64, REC);
        st_f(c, REC + 4, 100.0f);
        st_f(c, CUT + 112, 40.0f);
        st<u32>(c, battle_state_ptr, B);
        st<s16>(c, 0x004B79D0, 1000);  // the Aurix limit: a fighter without a live gauge record is weak
        const u32 first[9] = {0x9F4, 0x70, 0x164, 0x31C, 0x42C, 0x5E4, 0x6F4, 0x8BC, 0x92C};
        for (u32 i = 0; i < 9; ++i) st<u32>(c, 0x004A8460 + 4 * i, SELF + first[i]);
        const u32 second[6] = {0xE2C, 0xA30, 0xBF0, 0xC5C, 0xCE4, 0xD1C};
        for (u32 i = 0; i < 6; ++i) st<u32>(c, 0x004A8400 + 4 * i, SELF + second[i]);
        for (u32 i = 0; i < 8; ++i) st<u32>(c, 0x004A8440 + 4 * i, SELF + (i == 5 ? 0x3A0 : 0x42C));
        for (u32 i = 0; i < 16; ++i) st<u32>(c, E + 1532 + 4 * i, 100 + i);
        g_randoms.clear();
        g_next_random = 0;
        for (s16& d : g_damage) d = 0;
    }
    u32 frame(u32 sub) {
        st<u32>(ctx(), E + 1504, sub);
        g_calls.clear();
        call(ctx(), func_001BD330, 0, E, T);
        return reg(ctx(), V0);
    }
    u32 sub() { return ld<u32>(ctx(), E + 1504); }
};

TEST_F(ContestTest, TheStartEndsAtOnceOrMakesTheTaskAndChainsScene11) {
    GuestContext* c = ctx();
    st<s32>(c, ENTRIES + 32 * 10, 1);  // the attacker's scene 10 played once
    EXPECT_EQ(frame(1), 0u);
    EXPECT_EQ(sub(), 9u);
    EXPECT_EQ(ld<s32>(c, E + 1524), 362);
    EXPECT_TRUE(calls_to(0x001C6590).empty());  // no busy test, no second pass
    st<s32>(c, ENTRIES + 32 * 10, 2);
    st<u32>(c, E + 84, 0x84);
    st<u32>(c, E + 208, 0x208);
    EXPECT_EQ(frame(1), 1u);
    u32 task = ld<u32>(c, E + 1600);
    ASSERT_NE(task, 0u);
    EXPECT_EQ(calls_to(TASK_CTOR)[0].a[0], task);
    auto setup = calls_to(TASK_SETUP);
    ASSERT_EQ(setup.size(), 1u);
    EXPECT_EQ(setup[0].a[1], 0x123u);
    EXPECT_EQ(setup[0].a[2], 0x84u);
    EXPECT_EQ(calls_to(0x0013A4F0)[0].a[1], task);
    auto banks = calls_to(0x001C7100);
    ASSERT_EQ(banks.size(), 2u);
    EXPECT_EQ(banks[0].a[0], BANKS + 48);
    EXPECT_EQ(banks[0].a[1], 251u);
    EXPECT_EQ(banks[1].a[1], 252u);
    EXPECT_EQ(ld<u32>(c, E + 1512), 3u);
    EXPECT_EQ(ld<u32>(c, E + 1520), 10u);
    EXPECT_EQ(ld<u32>(c, E + 1528), 10u);
    // The chain waits on the sequence step in the same frame (sub-state 11).
    EXPECT_EQ(sub(), 11u);
    EXPECT_EQ(ld<u32>(c, E + 1508), 2u);
    EXPECT_EQ(ld<u32>(c, E + 1524), 11u);
    // A task already made is kept.
    frame(1);
    EXPECT_TRUE(calls_to(TASK_CTOR).empty());
}

TEST_F(ContestTest, ABoutsFlagsAndHandicapsThenItsResultPairChoosesTheScene) {
    GuestContext* c = ctx();
    st<u32>(c, E + 1600, TASK);
    recorder(IDLE, 1);
    struct Case {
        u32 attacker;
        bool strong;
        std::vector<u32> randoms;
        u32 flags, h0, h1;
    };
    const std::vector<Case> cases = {
        {1, false, {4, 5, 1}, 33, 1, 0},  // the weak attacker's handicap: 0 on an odd draw
        {1, false, {4, 5, 2}, 33, 1, 2},  // and 2 on an even one
        {0, false, {2, 7, 0}, 4, 2, 1},
        {0, true, {2, 7}, 0, 2, 1},
        {1, true, {8, 3}, 1, 2, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flags * 100 + k.h0 * 10 + k.h1);
        st<u32>(c, E + 404, k.attacker);
        st<u32>(c, E + 408, 1 - k.attacker);
        recorder(0x0031EB60, k.strong ? 1 : 0);
        g_randoms = k.randoms;
        g_next_random = 0;
        EXPECT_EQ(frame(10), 1u);
        auto bout = calls_to(BOUT);
        ASSERT_EQ(bout.size(), 1u);
        EXPECT_EQ(bout[0].a[1], k.flags);
        EXPECT_EQ(bout[0].a[2], k.h0);
        EXPECT_EQ(bout[0].a[3], k.h1);
        EXPECT_EQ(g_next_random, k.randoms.size());
        EXPECT_EQ(sub(), 10u);
    }
    // Decided: attacker 1 answered 2, defender 0 answered 3: word +1532 + 32 + 12.
    recorder(IDLE, 0);
    recorder(DECIDED, 1);
    st<u32>(c, E + 404, 1);
    st<u32>(c, E + 408, 0);
    st<u16>(c, TASK + 68, 3);
    st<u16>(c, TASK + 70, 2);
    recorder(SEQUENCE_BASE, 0);  // the cut reaches its end: its last frame holds
    EXPECT_EQ(frame(10), 1u);
    EXPECT_EQ(ld<u32>(c, E + 1512), 2u);
    EXPECT_EQ(ld<u32>(c, E + 1516), 3u);
    EXPECT_EQ(ld<u32>(c, E + 1524), 111u);
    EXPECT_EQ(sub(), 12u);  // the next frame closes the cut, without the wait
    EXPECT_EQ(ld_f(c, CUT + 112), 99.0f);
    st<u16>(c, TASK + 68, 3);
    st<u16>(c, TASK + 70, 3);
    frame(10);
    EXPECT_EQ(ld<u32>(c, E + 1524), 115u);  // (3, 3) reads +1592
}

TEST_F(ContestTest, TheDamageStepCallsOnlyForNonZeroValuesInItsOrder) {
    GuestContext* c = ctx();
    st<u32>(c, E + 1520, 22);
    g_damage[0] = 5;   // attacker's gauge
    g_damage[1] = 0;   // attacker's damage
    g_damage[2] = -3;  // defender's gauge
    g_damage[3] = 7;   // defender's damage
    EXPECT_EQ(frame(8), 0u);  // the end step follows in the same frame's second pass
    EXPECT_EQ(calls_to(RECORD)[0].a[1], 22u);
    std::vector<std::pair<u32, u32>> order;
    for (const auto& k : g_calls)
        if (k.address == DAMAGE || k.address == GAUGE) order.push_back({k.address, k.a[1]});
    EXPECT_EQ(order, (std::vector<std::pair<u32, u32>>{{DAMAGE, 0}, {GAUGE, 1}, {GAUGE, 0}}));
    EXPECT_EQ(g_floats[0], -3.0f);
    EXPECT_EQ(sub(), 9u);
    EXPECT_EQ(frame(9), 0u);  // the end step; the task is not there to release
    st<u32>(c, battle_state_ptr, 0);
    frame(8);
    EXPECT_TRUE(calls_to(RECORD).empty());
}

TEST_F(ContestTest, TheChainLoadsTheChosenSceneAndRotatesTheDamageScenes) {
    GuestContext* c = ctx();
    st<u32>(c, E + 1600, TASK);
    st<u8>(c, E + 1608, 1);
    st<u32>(c, E + 1508, 3);
    st<u32>(c, E + 1520, 10);
    st<u32>(c, E + 1528, 11);
    st<u32>(c, E + 1524, 21);
    st_f(c, CUT + 112, 70.0f);  // 30 frames before the end: the contest stage is closed
    EXPECT_EQ(frame(11), 1u);
    EXPECT_EQ(calls_to(CLOSE).size(), 1u);
    EXPECT_EQ(ld<u8>(c, E + 1608), 0u);
    EXPECT_EQ(sub(), 11u);
    recorder(SEQUENCE_BASE, 0);
    EXPECT_EQ(frame(11), 1u);  // 11, 12, 13 and 14 in one frame
    auto released = calls_to(RELEASE);
    ASSERT_EQ(released.size(), 2u);
    EXPECT_EQ(released[0].a[1], 11u);
    EXPECT_EQ(released[1].a[1], 91u);
    auto build = calls_to(BANK_DATA);  // the scene build reads the attacker's bank entry 21
    ASSERT_FALSE(build.empty());
    EXPECT_EQ(build[0].a[0], BANKS + 48);
    EXPECT_EQ(build[0].a[1], 21u);
    EXPECT_EQ(ld<u32>(c, E + 1520), 11u);
    EXPECT_EQ(ld<u32>(c, E + 1528), 21u);
    EXPECT_EQ(sub(), 3u);
    EXPECT_TRUE(calls_to(STOP).empty());
    // After bout 0 a result scene 20..27 goes where the table says: 25 to the early end, which
    // chains no scene: the rotation runs once more and the final damage comes next.
    st<u32>(c, E + 1524, 25);
    EXPECT_EQ(frame(3), 1u);
    EXPECT_EQ(ld<u32>(c, E + 1508), 8u);
    EXPECT_EQ(ld<s32>(c, E + 1524), 362);
    EXPECT_EQ(ld<u32>(c, E + 1520), 21u);
    EXPECT_EQ(ld<s32>(c, E + 1528), 362);
    EXPECT_EQ(sub(), 8u);
    EXPECT_TRUE(calls_to(STOP).empty());
    // Chaining to the end asks the task to stop.
    st<u32>(c, E + 1508, 9);
    EXPECT_EQ(frame(12), 1u);
    EXPECT_EQ(calls_to(STOP).size(), 1u);
    EXPECT_EQ(sub(), 9u);
    // The busy test holds the chain at 13.
    recorder(0x001C6590, 0);
    st<u32>(c, E + 1524, 30);
    EXPECT_EQ(frame(13), 1u);
    EXPECT_EQ(sub(), 13u);
}

}  // namespace

namespace {

TEST_F(ContestTest, AFailedTaskAllocationEndsThroughTheFatalDump) {
    st<s32>(ctx(), ENTRIES + 32 * 10, 2);
    engine_test::g_heap_fails = true;
    EXPECT_DEATH(frame(1), "140-byte contest task");
}

// The Japanese contest reads its own jump tables; its start ends at once as the European one does.
TEST_F(ContestTest, TheJapaneseContestReadsItsOwnTables) {
    GuestContext* c = ctx();
    g_release_index = 1;
    st<u32>(c, 0x004AEC00 + 4, 0x001BE8D0 + 0x70);
    st<u32>(c, 0x004A8460 + 4, 0);  // the European table is not read
    st<s32>(c, ENTRIES + 32 * 10, 0);
    EXPECT_EQ(frame(1), 0u);
    EXPECT_EQ(sub(), 9u);
    EXPECT_EQ(ld<s32>(c, E + 1520), 362);
}

// Entered at a step through the table, the frame runs that step whatever the sub-state word says
// (0 here, whose own target does nothing), with the event in $s0, the step address in $s1 and, in
// the second pass, the busy byte in $s2; a first-pass step goes on with the busy test and the
// second pass, a second-pass step does not test again.
TEST_F(ContestTest, EachStepEntryRunsItsOwnStep) {
    struct Case {
        u32 at, busy;
        s32 chained;
        u32 v0, sub, next;
        s32 chained_after;
        bool busy_tested;
    };
    const Case cases[] = {
        {0x3A0, 0, 20, 1, 11, 8, 362, true},  // the early ends: chain start, next 8, no scene
        {0x668, 0, 20, 1, 11, 8, 362, true},
        {0x8BC, 0, 20, 1, 11, 8, 362, true},
        {0x92C, 0, 20, 0, 9, 9, 20, true},    // the final damage, then the end step's 0
        {0xE2C, 0, 20, 0, 0, 77, 20, false},  // the end step alone
        {0xCE4, 1, 20, 1, 0, 77, 20, false},  // waiting for loads while busy
        {0xCE4, 0, 362, 1, 77, 77, 362, false},  // nothing chained: the next sub-state follows
    };
    GuestContext* c = ctx();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.at + k.busy);
        st<u32>(c, E + 1504, 0);
        st<u32>(c, E + 1508, 77);
        st<s32>(c, E + 1524, k.chained);
        st<u32>(c, E + 1528, 5);
        set_reg(c, S0, E);
        set_reg(c, S1, T);
        set_reg(c, S2, k.busy);
        fake(SELF + k.at, func_001BD330, "func_001BD330+step", 0);
        g_calls.clear();
        EXPECT_EQ(call_ptr(c, SELF + k.at, 0x00100008u, 0u, 0u), k.v0);
        EXPECT_EQ(sub(), k.sub);
        EXPECT_EQ(ld<u32>(c, E + 1508), k.next);
        EXPECT_EQ(ld<s32>(c, E + 1524), k.chained_after);
        EXPECT_EQ(!calls_to(0x001C6590).empty(), k.busy_tested);
    }
    EXPECT_EQ(ld<u32>(c, E + 1520), 5u);  // the last case rotated the damage scene
}

}  // namespace
