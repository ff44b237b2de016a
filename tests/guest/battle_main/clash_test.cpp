// Clash requests filed by hits and the clash start of the fighting step.
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
// Files clash requests through func_002F1880, then calls func_002F16E0 to see whether a request
// becomes a running event. The two communicate only through the battle's memory: the pending flag,
// the kind and the two fighters are written by the request and consumed by the start. Outcomes are
// read from that memory and from recorded calls, 0x00323FE0 being the one that launches the event.
GUEST_DECLARE_EU(func_002F1880);
GUEST_DECLARE2(func_002F16E0, 0x002F16E0, 0x002F66B0);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

constexpr u32 EVENT = 0x00650000;
u32 g_refusing_state;  // func_002EB900 answers 1 for this state

// The argument is the address of a state word, not the state itself, so the value is loaded from
// guest memory before comparing.
void fake_refusing(GuestContext* c, u32) { ret(c, ld<u32>(c, arg<0>(c)) == g_refusing_state ? 1 : 0); }

class ClashTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        g_refusing_state = 31;
        fake(0x002EB900, fake_refusing, "clash-refusing state");
        fake(0x00139590, [](GuestContext* x, u32) { ret(x, 0x00630000); }, "system object");
        BattleState::clash_event.set(ctx(), B, EVENT);
        // Two lengths that differ so a case can tell which was picked: kind 2 leaves 40 in the
        // result clock, kinds 1 and 3 leave 90.
        st<u16>(ctx(), 0x004B7898, 40);
        st<u16>(ctx(), 0x004B78A0, 90);
        for (u32 n : {B + BattleState::time_node, B + BattleState::second_node, side(0), side(1)})
            ClockNode::speed.set(ctx(), n, 1.0f);
    }
    void request(u32 kind, u32 first, u32 second) { call(ctx(), func_002F1880, 0, B, kind, first, second); }
    u32 start() { return call(ctx(), func_002F16E0, 0, B); }
};

TEST_F(ClashTest, RequestsFromOneSideReplaceTheKindFromTheOtherCancel) {
    GuestContext* c = ctx();
    request(1, F0, F1);
    // Same first fighter as the pending request, so only the kind changes, 1 to 2. The bogus
    // second fighter 0x1234 must not overwrite F1.
    request(2, F0, 0x1234);
    EXPECT_EQ(BattleState::clash_kind.get(c, B), 2u);
    EXPECT_EQ(BattleState::clash_first.get(c, B), F0);
    EXPECT_EQ(BattleState::clash_second.get(c, B), F1);
    EXPECT_EQ(BattleState::clash_pending.get(c, B), 1u);
    // A non-zero hold makes the reset visible; left at 0, the later check would prove nothing.
    ClockNode::hold.set(c, side(1), 5.0f);
    request(1, F1, F0);
    EXPECT_EQ(BattleState::clash_pending.get(c, B), 0u);
    EXPECT_EQ(ClockNode::hold.get(c, side(1)), 0.0f) << "the time effects were reset";
    EXPECT_EQ(start(), 0u);
    EXPECT_TRUE(calls_to(0x00323FE0).empty());
}

TEST_F(ClashTest, StartRunsTheEventUnlessRefusedOrTimedOut) {
    struct Case {
        const char* name;
        u16 kind;
        u32 state, busy;
        u16 limit;
        f32 remaining;
        u32 started;
        f32 length;
        bool sound;
    } cases[] = {
        {"kind 1", 1, 0, 0, 99, 10, 1, 90, true},
        {"kind 2", 2, 0, 0, 99, 10, 1, 40, false},
        {"kind 3", 3, 0, 0, 0, -1, 1, 90, false},  // no limit: the remaining time is not looked at
        {"refusing state", 1, 31, 0, 99, 10, 0, 0, false},
        {"time out", 1, 0, 0, 99, 0, 0, 0, false},
        {"event busy: the request waits", 1, 0, 1, 99, 10, 0, 0, false},
    };
    for (const Case& k : cases) {
        SetUp();
        GuestContext* c = ctx();
        NovaburstEvent::busy.set(c, EVENT, k.busy);
        Fighter::state.set(c, F0, k.state);
        MatchRecord::time_limit.set(c, B + BattleState::match, k.limit);
        BattleState::remaining_time.set(c, B, k.remaining);
        request(k.kind, F0, F1);
        EXPECT_EQ(start(), k.started) << k.name;
        // Refusal and time-out consume the request. Only a busy event leaves it pending, to be
        // tried again later.
        EXPECT_EQ(BattleState::clash_pending.get(c, B), k.busy ? 1u : 0u) << k.name;
        auto events = calls_to(0x00323FE0);
        ASSERT_EQ(events.size(), k.started) << k.name;
        if (k.started) {
            EXPECT_EQ(events[0].a[0], EVENT);
            EXPECT_EQ(events[0].a[1], k.kind);
            EXPECT_EQ(events[0].a[2], F0);
            EXPECT_EQ(events[0].a[3], F1);
            EXPECT_EQ(steps(), (std::vector<u32>{5})) << k.name;
            EXPECT_EQ(BattleState::clock_stop.get(c, B), 1u);
            EXPECT_EQ(BattleState::result_clock.get(c, B), k.length) << k.name;
        }
        EXPECT_EQ(calls_to(0x001B6E10).size(), k.sound ? 1u : 0u) << k.name;
    }
}

TEST_F(ClashTest, TheJapaneseStartRefusesAFighterWithAStateRequestPendingFirst) {
    // The time-rate reset and the state-class test are not in the JP table yet: the fatal dump
    // names the one the JP start reached first.
    struct Case {
        u16 requested;
        const char* reached;
    } cases[] = {{7, "call to func_002F95F0"}, {0xFFFF, "call to func_002EB900"}};
    for (const Case& k : cases) {
        SetUp();
        // Filed while the release index is still 0; only the start is run as the Japanese program.
        request(1, F0, F1);
        Fighter::requested_state.set(ctx(), F0, k.requested);
        g_release_index = 1;  // the pending-request test is a function of the Japanese program alone
        fake(0x002EE150, [](GuestContext* x, u32) { ret(x, Fighter::requested_state.get(x, arg<0>(x)) != 0xFFFF ? 1 : 0); },
             "state request pending");
        // The start runs in a child process that exits, so its changes never reach this one, and
        // the release index has to be put back here by hand.
        EXPECT_EXIT(start(), ::testing::ExitedWithCode(1), k.reached) << k.requested;
        g_release_index = 0;
    }
    // A busy event still makes the request wait, with no call at all.
    SetUp();
    request(1, F0, F1);
    NovaburstEvent::busy.set(ctx(), EVENT, 1);
    g_release_index = 1;
    EXPECT_EQ(start(), 0u);
    g_release_index = 0;
    EXPECT_EQ(BattleState::clash_pending.get(ctx(), B), 1u);
}

}  // namespace
