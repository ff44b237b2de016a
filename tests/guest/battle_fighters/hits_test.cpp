// The incoming-hit dispatch, the reaction-state request and its counters, the guard hit and
// guard damage, and the advance out of the transitional states.
#include <deque>

#include "tests/guest/battle_fighters/fighter_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002E5F40);
GUEST_DECLARE_EU(func_002E6CE0);
GUEST_DECLARE_EU(func_002E6F90);
GUEST_DECLARE_EU(func_002E7070);
GUEST_DECLARE_EU(func_002E7560);
GUEST_DECLARE_EU(func_00315000);
GUEST_DECLARE_EU(func_003150E0);
}  // namespace guest

namespace {

using namespace fighter_test;
using engine_test::calls_to;

constexpr u32 R = 0x007D0000;  // a hit record; its description at +136
constexpr u32 CONTROLLER = 0x007D1000, CONTROLLER_VT = 0x007D2000;
f32 g_word_20;

void fake_word_20(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x0031EA80);
    ret_f(ctx, g_word_20);
}
void fake_chip(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x0031E4F0);
    u32 g = arg<0>(ctx);
    st_f(ctx, g, fsub(ld_f(ctx, g), arg_f<0>(ctx)));
    ret_f(ctx, arg_f<0>(ctx));
}

// The game's random draws, in the order they are asked for.
std::deque<u32> g_draws;
void fake_draw(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x00194460);
    u32 r = 0;
    if (!g_draws.empty()) r = g_draws.front(), g_draws.pop_front();
    ret(ctx, r);
}

class HitsTest : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        g_word_20 = 0.0f;
        fake(0x0031EA80, fake_word_20, "gauge +20");
        fake(0x0031E4F0, fake_chip, "chip damage");
        table(CONTROLLER_VT, 256);
        build(F0);
        build(F1);
        sides();
        GuestContext* c = ctx();
        Fighter::opponent.set(c, F0, F1);
        st_f(c, F0 + Fighter::gauge, 100.0f);
        for (u32 a = R; a < R + 256; a += 4) st<u32>(c, a, 0);
        st_f(c, R + 136, 10.0f);
        st<s16>(c, R + 136 + 108, -1);
        st<u32>(c, F0 + 35132, 0x00760000);  // the slide force object's scale slot
        st<u32>(c, 0x00760000 + 12, slot_fn(0x00760000, 12));
        recorder(slot_fn(0x00760000, 12));
        for (u32 k = 0; k < 20; ++k) st<u32>(c, 0x004B71E0 + 4 * k, 0x002E7070 + 0xEC);  // all state 31
        st<u32>(c, 0x004B71E0 + 4 * 7, 0x002E7070 + 0x44C);                            // 7: state 47
        Fighter::requested_state.set(c, F0, 0xFFFF);
    }
    void dispatch() { call(ctx(), func_002E7560, 0, F0, R); }
};

TEST_F(HitsTest, TheDispatchRoutesByTheVictimsState) {
    GuestContext* c = ctx();
    struct Case {
        u32 state;
        f32 word_20;
        u32 controller_answer;  // slot +132, with a controller only when not 0
        u32 kind;               // the opponent's statistics kind, 99 = none
        u16 requested;
        size_t guard_turns;     // the guard hit's facing turn
    } cases[] = {
        {5, 1.0f, 0, 99, 0xFFFF, 0},  // the gauge word set: only the slots
        {21, 0.0f, 0, 3, 0xFFFF, 0},  // a controller reaction running: the kind only
        {2, 0.0f, 0, 3, 2, 1},        // guarding
        {1, 0.0f, 0, 3, 2, 1},        // no controller: guard
        {1, 0.0f, 1, 3, 21, 0},       // the controller's reaction (slot +136 answers 2)
        {5, 0.0f, 0, 3, 31, 1},       // the hit reaction, a ground state that turns to face
    };
    for (const Case& k : cases) {
        SetUp();
        g_word_20 = k.word_20;
        Fighter::state.set(c, F0, k.state);
        Fighter::state.set(c, F1, 2);
        if (k.controller_answer) {
            Fighter::controller.set(c, F0, CONTROLLER);
            st<u32>(c, CONTROLLER + 8, CONTROLLER_VT);
            recorder(slot_fn(CONTROLLER_VT, 132), k.controller_answer);
            recorder(slot_fn(CONTROLLER_VT, 136), 0x10002);
        }
        dispatch();
        EXPECT_EQ(calls_to(0x00318000).size(), k.word_20 != 0.0f ? 1u : 0u) << k.state;
        auto kinds = calls_to(0x0035D340);
        if (k.kind == 99) {
            EXPECT_TRUE(kinds.empty());
        } else {
            ASSERT_FALSE(kinds.empty()) << k.state;
            EXPECT_EQ(kinds[0].a[0], F1 + Fighter::stats);
            EXPECT_EQ(kinds[0].a[1], k.kind);
        }
        EXPECT_EQ(Fighter::requested_state.get(c, F0), k.requested) << k.state;
        EXPECT_EQ(calls_to(0x00147BE0).size(), k.guard_turns) << k.state;
    }
}

// A hit on the computer's fighter in the guard: the computer's own methods answer the controller
// test, held at +132 and +136 of its class table as the disc holds them, over the game's draws
// (fed in here, as the draw is a fake for every test of the fighters). One draw in three lets the
// controller choose; its choice, a draw of 2, 1 or 0 (5, 32.5 and 62.5 in 200), requests state 21,
// 20 or 22 and counts a hit answered by a reaction; otherwise the guard hit takes the hit (state 2)
// and counts it guarded.
TEST_F(HitsTest, TheComputersControllerChoosesTheReactionOfAHitInTheGuardOrLeavesItToTheGuardHit) {
    GuestContext* c = ctx();
    constexpr u32 CPU = 0x007D3000, CPU_VT = 0x004DE0D0;
    struct Case {
        u32 test_draw, choice_draw;  // the draws of +132 and, after a yes, of +136
        u16 requested;
        u32 kind;                    // the fighter's statistics: 1 guarded, 2 answered by a reaction
        size_t draws, guard_turns;
    } cases[] = {
        {1, 0, 2, 1, 1, 1},          // no: the guard hit
        {0xFFFFFFFE, 0, 2, 1, 1, 1},  // no (4294967294 = 3 x 1431655764 + 2)
        {0, 9, 21, 2, 2, 0},         // yes, 9 of 200: 2, state 21
        {3, 10, 20, 2, 2, 0},        // yes, 10: 1, state 20
        {6, 274, 20, 2, 2, 0},       // yes, 74 of 200: 1
        {0xFFFFFFFF, 75, 22, 2, 2, 0},  // yes (4294967295 = 3 x 1431655765), 75: 0, state 22
    };
    for (const Case& k : cases) {
        SetUp();
        fake(0x00194460, fake_draw, "the game's random draw");
        fake(0x003150E0, func_003150E0, "CpuController +132");
        fake(0x00315000, func_00315000, "CpuController +136");
        st<u32>(c, CPU_VT + 132, 0x003150E0);
        st<u32>(c, CPU_VT + 136, 0x00315000);
        for (u32 a = CPU; a < CPU + 360; a += 4) st<u32>(c, a, 0);
        st<u32>(c, CPU + 8, CPU_VT);
        st<u32>(c, CPU, F0);
        Fighter::controller.set(c, F0, CPU);
        Fighter::state.set(c, F0, 1);
        Fighter::state.set(c, F1, 2);
        g_draws = {k.test_draw, k.choice_draw};
        dispatch();
        EXPECT_EQ(Fighter::requested_state.get(c, F0), k.requested) << k.test_draw << " " << k.choice_draw;
        EXPECT_EQ(calls_to(0x00194460).size(), k.draws);
        ASSERT_EQ(calls_to(0x0035D380).size(), 1u);
        EXPECT_EQ(calls_to(0x0035D380)[0].a[0], F0 + Fighter::stats);
        EXPECT_EQ(calls_to(0x0035D380)[0].a[1], k.kind);
        // The attacker's statistics: a hit that was guarded or answered, not a clean one.
        ASSERT_EQ(calls_to(0x0035D450).size(), 1u);
        EXPECT_EQ(calls_to(0x0035D450)[0].a[0], F1 + Fighter::stats);
        EXPECT_EQ(calls_to(0x0035D450)[0].a[1], 0u);
        EXPECT_EQ(calls_to(0x00147BE0).size(), k.guard_turns);  // the guard hit turns to face the attacker
    }
}

TEST_F(HitsTest, TheReactionRequestCountsForTheAttacker) {
    GuestContext* c = ctx();
    struct Case {
        u32 code, count;
        u16 requested;
        u32 air;
        u16 hits_after, air_after;
    } cases[] = {{7, 1, 47, 1, 1, 1}, {3, 1, 31, 0, 1, 0}, {25, 1, 31, 0, 1, 0}, {7, 0, 47, 1, 0, 1}};
    for (const Case& k : cases) {
        SetUp();
        u32 r = call(c, func_002E7070, 0, F0, k.code | 0x30000, k.count);
        EXPECT_EQ(r, k.air) << k.code;
        EXPECT_EQ(Fighter::requested_state.get(c, F0), k.requested);
        EXPECT_EQ(ld<u16>(c, F1 + 34808), k.hits_after);
        EXPECT_EQ(ld<u16>(c, F1 + 34810), k.air_after);
        EXPECT_EQ(calls_to(0x0031A920).size(), k.count);  // the on-screen counter of side 1
        if (k.count) {
            EXPECT_EQ(calls_to(0x0031A920)[0].a[1], 1u);
        }
    }
    SetUp();
    st<u16>(c, F1 + 34810, 0xFFFF);
    call(c, func_002E7070, 0, F0, 7u, 0u);
    EXPECT_EQ(ld<u16>(c, F1 + 34810), 0);  // wraps
}

TEST_F(HitsTest, TheGuardHitChipsGainsAndKnocksOut) {
    GuestContext* c = ctx();
    u32 h = R + 136;
    st_f(c, 0x004B7828, 2.0f);
    st_f(c, 0x004B7878, 0.5f);
    st_f(c, 0x004B7888, 0.25f);
    struct Case {
        u8 chip;
        f32 life, strength;
        f32 life_after;
        u8 reversed;
        size_t knock_outs;
    } cases[] = {{0, 100.0f, 1.0f, 100.0f, 0, 0}, {1, 100.0f, -1.0f, 90.0f, 1, 0}, {1, 10.0f, 1.0f, 0.0f, 0, 1},
                 {0, 0.0f, 1.0f, 0.0f, 0, 1}};
    for (const Case& k : cases) {
        SetUp();
        st<u8>(c, h + 5, k.chip);
        st_f(c, h + 12, k.strength);
        st_f(c, F0 + Fighter::gauge, k.life);
        call(c, func_002E6CE0, 0, F0, h);
        EXPECT_FLOAT_EQ(ld_f(c, F0 + Fighter::gauge), k.life_after);
        EXPECT_EQ(calls_to(0x0031EBB0).size(), 2u);  // both gauges
        EXPECT_EQ(calls_to(0x0035D400).size(), k.chip ? 1u : 0u);
        EXPECT_EQ(calls_to(0x0035D380)[0].a[1], 1u);
        auto kinds = calls_to(0x0035D340);
        EXPECT_EQ(kinds.size(), k.knock_outs);
        if (k.knock_outs) {
            EXPECT_EQ(kinds[0].a[1], 5u);
        } else {
            EXPECT_EQ(Fighter::requested_state.get(c, F0), 2);
            EXPECT_EQ(ld<u8>(c, F0 + 35129), k.reversed);
        }
    }
    // An unblockable description takes the hit reaction.
    SetUp();
    st<u8>(c, h + 7, 1);
    call(c, func_002E6CE0, 0, F0, h);
    EXPECT_EQ(Fighter::requested_state.get(c, F0), 31);
    EXPECT_EQ(calls_to(0x0035D380)[0].a[1], 0u);
}

TEST_F(HitsTest, GuardDamageWithoutLifeTouchesOnlyTheGauges) {
    call(ctx(), func_002E6F90, 0, F0, 0u, 1u, 4.0f);
    EXPECT_EQ(calls_to(0x0031EBB0).size(), 2u);
    EXPECT_TRUE(calls_to(0x0031E4F0).empty());
    EXPECT_FLOAT_EQ(ld_f(ctx(), F0 + Fighter::gauge), 100.0f);
}

TEST_F(HitsTest, TheTransitionalAdvanceFollowsItsTable) {
    GuestContext* c = ctx();
    const u32 blocks[] = {0x40, 0x6C, 0x98, 0xC4, 0xEC};
    for (u32 k = 0; k < 11; ++k) st<u32>(c, 0x004B71B0 + 4 * k, 0x002E5F40 + blocks[k % 5]);
    struct Case {
        u32 state, result;
        u16 requested;
    } cases[] = {{7, 0, 0xFFFF}, {19, 0, 0xFFFF}, {8, 1, 10}, {9, 1, 13}, {12, 0, 0xFFFF}, {18, 1, 10}};
    for (const Case& k : cases) {
        Fighter::state.set(c, F0, k.state);
        Fighter::requested_state.set(c, F0, 0xFFFF);
        EXPECT_EQ(call(c, func_002E5F40, 0, F0), k.result) << k.state;
        EXPECT_EQ(Fighter::requested_state.get(c, F0), k.requested) << k.state;
    }
}

}  // namespace
