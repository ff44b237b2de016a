// Damage and the hit reaction: the hit-count scaling and its floor, the gauge gains and the
// statistics, the reaction set and its slide or launch, the stun time, the forced reaction, the
// kind-2 rule, the battle hit event, the mode code and the knock-out reaction.
#include <cmath>
#include <limits>
#include <map>

#include "tests/guest/battle_fighters/fighter_test.h"

namespace guest {
GUEST_DECLARE2(func_002E6130, 0x002E6130, 0x002EA850);
GUEST_DECLARE2(func_002E66F0, 0x002E66F0, 0x002EAEB0);
GUEST_DECLARE2(func_002E3B00, 0x002E3B00, 0x002E81F0);
GUEST_DECLARE2(func_002E4AC0, 0x002E4AC0, 0x002E91A0);
}  // namespace guest

namespace {

using namespace fighter_test;
using engine_test::calls_to;

constexpr u32 H = 0x00750000;  // the AttackInfo
std::map<u32, std::vector<f32>> g_floats;  // $f12 of the float fakes, by address
bool g_time_up;                           // the gauge record takes no life
f32 g_gauge_24;

void fake_take_life(GuestContext* ctx, u32) {
    f32 s = arg_f<0>(ctx);
    g_floats[0x0031E5F0].push_back(s);
    u32 g = arg<0>(ctx);
    if (!g_time_up) st_f(ctx, g, fsub(ld_f(ctx, g), s));
    ret_f(ctx, s);
}
void fake_float(GuestContext* ctx, u32 entry) {
    engine_test::record(ctx, entry);
    g_floats[entry].push_back(arg_f<0>(ctx));
}
void fake_gauge_24(GuestContext* ctx, u32) { ret_f(ctx, g_gauge_24); }
void fake_slide_scale(GuestContext* ctx, u32) { ret_f(ctx, 2.0f); }

class DamageTest : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        const u32 callees[] = {0x00194460, 0x001E7600, 0x001E7680, 0x002E4240, 0x002E45D0, 0x002E5AB0, 0x002E8440,
                               0x00307A30, 0x0031E4E0, 0x0035D380, 0x0035D450, 0x002EA600,
                               0x002FB330, 0x002FB370, 0x00317BC0, 0x001E76F0, 0x00158340};
        for (u32 a : callees) recorder(a);
        g_floats.clear();
        g_time_up = false;
        g_gauge_24 = 0.0f;
        fake(0x0031E5F0, fake_take_life, "take life");
        fake(0x0031EBB0, fake_float, "gauge gain");
        fake(0x0035D400, fake_float, "damage taken");
        for (u32 a : {0x0031A920u, 0x0035D420u, 0x0035D340u}) recorder(a);
        fake(0x0031EA60, fake_gauge_24, "gauge +24");
        build(F0);
        build(F1);
        sides();
        GuestContext* c = ctx();
        Fighter::opponent.set(c, F0, F1);
        Fighter::opponent.set(c, F1, F0);
        st_f(c, F0 + Fighter::gauge, 100.0f);
        st_f(c, 0x004B7858, 0.8f);
        st_f(c, 0x004B7860, 0.3f);
        st_f(c, 0x004B7870, 0.5f);
        st_f(c, 0x004B7880, 0.25f);
        // The slide force object's scale slot.
        st<u32>(c, F0 + 35132, 0x00760000);
        st<u32>(c, 0x00760000 + 12, 0x00761000);
        fake(0x00761000, fake_slide_scale, "slide scale");
        for (u32 a = H; a < H + 128; a += 4) st<u32>(c, a, 0);
        st_f(c, H + 0, 10.0f);
        st<s16>(c, H + 108, -1);
        // Reaction set 1 asks for code 1, a ground state (32); set 2 for code 2, an air state (42).
        st<u16>(c, H + 80, 1);
        st<u16>(c, H + 44, 2);
        st<u32>(c, 0x004B71E0 + 4, 0x002E7070 + 0x11C);
        st<u32>(c, 0x004B71E0 + 8, 0x002E7070 + 0x35C);
        Fighter::requested_state.set(c, F0, 0xFFFF);
    }
    f32 damage(f32 d, u32 counter, u32 gain = 1) {
        st<u16>(ctx(), F1 + 34808, (u16)counter);
        g_floats.clear();
        call(ctx(), func_002E6570, 0, F0, gain, d);
        return g_floats[0x0031E5F0].at(0);
    }
    void hit(u32 set1_only = 0) { call(ctx(), func_002E66F0, 0, F0, H, set1_only); }
};

TEST_F(DamageTest, TheHitCountScalesTheDamageDownToItsFloor) {
    struct Case {
        f32 d;
        u32 counter;
        f32 s;
    } cases[] = {{10.0f, 0, 10.0f}, {10.0f, 2, 10.0f}, {10.0f, 3, 8.0f},
                 {10.0f, 5, (10.0f * 0.8f) * 0.8f * 0.8f},  // about 5.12; the floor 3.0 stays out
                 {10.0f, 12, 3.0f},                          // 0.8^10 of 10 is below the floor
                 {10.0f, 1000, 3.0f}};
    for (const Case& k : cases) EXPECT_FLOAT_EQ(damage(k.d, k.counter), k.s) << k.counter;
    EXPECT_NEAR(damage(10.0f, 5), 5.12f, 1e-5f);
}

TEST_F(DamageTest, GaugesGainOnlyWithTheFlagAndStatisticsAlways) {
    g_time_up = true;
    damage(10.0f, 0);
    ASSERT_EQ(g_floats[0x0031EBB0].size(), 2u);
    EXPECT_FLOAT_EQ(g_floats[0x0031EBB0][0], 5.0f);   // the attacker's share
    EXPECT_FLOAT_EQ(g_floats[0x0031EBB0][1], 2.5f);   // the victim's share of what was computed
    EXPECT_FLOAT_EQ(ld_f(ctx(), F0 + Fighter::gauge), 100.0f);  // time is up: no life taken
    EXPECT_EQ(calls_to(0x0031EBB0)[0].a[0], F1 + Fighter::gauge);
    EXPECT_FLOAT_EQ(g_floats[0x0035D400].at(0), 10.0f);
    damage(10.0f, 0, 0);
    EXPECT_TRUE(g_floats[0x0031EBB0].empty());
    EXPECT_FLOAT_EQ(g_floats[0x0035D400].at(0), 10.0f);
}

TEST_F(DamageTest, TheReactionSetFollowsTheStateAndTheLowBodyFlag) {
    struct Case {
        u32 state;
        u8 low_body;
        u32 set1_only;
        u32 state_asked;  // the reaction state of the set's code
    } cases[] = {{48, 1, 0, 42}, {56, 1, 0, 42}, {41, 1, 0, 32}, {41, 0, 0, 42}, {48, 1, 1, 32}};
    for (const Case& k : cases) {
        SetUp();
        Fighter::state.set(ctx(), F0, k.state);
        st<u8>(ctx(), F0 + 34993, k.low_body);
        hit(k.set1_only);
        EXPECT_EQ(Fighter::requested_state.get(ctx(), F0), k.state_asked) << k.state;
        EXPECT_EQ(ld<u8>(ctx(), F0 + 35168), k.state_asked == 42 ? 1 : 0);  // launched into the air
    }
}

TEST_F(DamageTest, AGroundReactionSlidesAndStunsAndAtNoLifeKnocksOut) {
    GuestContext* c = ctx();
    struct Case {
        f32 stun, strength, life;
        f32 stored;
        u8 reversed;
        size_t knock_outs;
    } cases[] = {{-1.0f, -3.0f, 100.0f, 24.0f, 1, 0}, {0.0f, 3.0f, 100.0f, 0.0f, 0, 0}, {5.0f, 1.0f, 10.0f, 5.0f, 0, 1}};
    for (const Case& k : cases) {
        SetUp();
        st<u8>(c, F0 + 34993, 1);
        st_f(c, H + 8, k.stun);
        st_f(c, H + 12, k.strength);
        st_f(c, H + 16, 0.5f);
        st_f(c, F0 + Fighter::gauge, k.life);
        hit();
        if (!k.knock_outs) {  // the knock-out's own request resets these
            EXPECT_FLOAT_EQ(ld_f(c, F0 + 34804), k.stored);
            EXPECT_EQ(ld<u8>(c, F0 + 35128), 1);
            EXPECT_EQ(ld<u8>(c, F0 + 35129), k.reversed);
        }
        EXPECT_FLOAT_EQ(ld_f(c, F0 + 35136), std::fabs(k.strength) * 2.0f);
        EXPECT_FLOAT_EQ(ld_f(c, F0 + 35160), 0.5f);
        EXPECT_EQ(calls_to(0x00147BE0).size(), 1u + k.knock_outs);  // the slide's turn, and the launch's
        // The knock-out reaction asks for set 2's code (an air state here) with set 1's floats.
        EXPECT_EQ(ld<u8>(c, F0 + 35168), k.knock_outs);  // launched into the air
        EXPECT_EQ(calls_to(0x0035D450)[0].a[0], F1 + Fighter::stats);
    }
    // A launch at no life runs no knock-out test.
    SetUp();
    st<u8>(c, F0 + 34993, 0);
    st_f(c, F0 + Fighter::gauge, 10.0f);
    hit();
    EXPECT_EQ(Fighter::requested_state.get(c, F0), 42);
    EXPECT_EQ(ld<u8>(c, F0 + 35168), 1);
    EXPECT_EQ(ld<u16>(c, F1 + 34810), 1);  // the attacker's air count
    EXPECT_EQ(calls_to(0x00147BE0).size(), 1u);  // only the launch's turn towards the opponent
}

TEST_F(DamageTest, AForcedReactionReplacesTheHit) {
    GuestContext* c = ctx();
    st<u8>(c, F0 + 34821, 1);
    st<u16>(c, F0 + 34822, 14);
    st<u8>(c, F0 + 34824, 1);
    Fighter::requested_state.set(c, F0, 50);
    hit();
    EXPECT_EQ(Fighter::state.get(c, F0), 1014u);
    EXPECT_EQ(calls_to(0x002FB330)[0].a[1], 14u);
    EXPECT_EQ(Fighter::requested_state.get(c, F0), 0xFFFF);
    EXPECT_EQ(ld<u8>(c, F0 + 34821), 0);
    EXPECT_TRUE(g_floats[0x0031E5F0].empty());
}

TEST_F(DamageTest, KindTwoAppliesOnlyWhileTheGaugeWordIsZero) {
    for (f32 word : {1.0f, std::numeric_limits<f32>::quiet_NaN(), 0.0f}) {
        SetUp();
        st<s16>(ctx(), H + 108, 2);
        g_gauge_24 = word;
        hit();
        EXPECT_EQ(Fighter::requested_state.get(ctx(), F0) != 0xFFFF, word == 0.0f) << word;
        EXPECT_EQ(BattleState::clash_pending.get(ctx(), B), word == 0.0f ? 1 : 0);  // kind 2 is no -1: an event
    }
}

TEST_F(DamageTest, TheBattleHitEventAndTheModeCode) {
    GuestContext* c = ctx();
    struct Case {
        s16 kind;
        u32 set1_only;
        size_t events;
    } cases[] = {{-1, 0, 0}, {7, 0, 1}, {7, 1, 0}};
    for (const Case& k : cases) {
        SetUp();
        st<s16>(c, H + 108, k.kind);
        hit(k.set1_only);
        // The battle's event request records the kind with the attacker first.
        EXPECT_EQ(BattleState::clash_pending.get(c, B), k.events) << k.kind;
        if (k.events) {
            EXPECT_EQ(BattleState::clash_kind.get(c, B), 7);
            EXPECT_EQ(BattleState::clash_first.get(c, B), F1);
            EXPECT_EQ(BattleState::clash_second.get(c, B), F0);
        }
    }
    SetUp();
    st<u16>(c, H + 110, 9);
    hit();
    hit();
    EXPECT_EQ(calls_to(0x001E7680).size(), 2u);
    ASSERT_EQ(calls_to(0x001E7600).size(), 1u);  // the second hit ends the first code
    EXPECT_EQ(calls_to(0x001E7600)[0].a[0], F1 + 128);
    EXPECT_EQ(ld<u16>(c, F0 + 35248), 9);
    EXPECT_EQ(ld<u32>(c, F0 + 35252), F1);
}

// Entered through the table at its knock-out test: only a ground reaction (flag 0 in $v1) at no
// life knocks the fighter out.
TEST_F(DamageTest, TheKnockOutEntryTestsTheFlagAndTheLife) {
    GuestContext* c = ctx();
    ASSERT_TRUE(testing_support::program_has(0, 0x002E66F0 + 0x57C));
    struct Case {
        u32 flag;
        f32 life;
        size_t knock_outs;
    } cases[] = {{0, 0.0f, 1}, {0, -2.0f, 1}, {0, 5.0f, 0}, {1, 0.0f, 0}, {0, std::numeric_limits<f32>::quiet_NaN(), 0}};
    for (const Case& k : cases) {
        SetUp();
        fake(0x002E66F0 + 0x57C, func_002E66F0, "func_002E66F0+0x57c", 0);
        st_f(c, F0 + Fighter::gauge, k.life);
        set_reg(c, S1, F0);
        set_reg(c, S0, H);
        set_reg(c, V1, k.flag);
        guest_call(c, 0x002E66F0 + 0x57C);
        // The knock-out asks for set 2's code, an air state here, and launches.
        EXPECT_EQ(ld<u8>(c, F0 + 35168), k.knock_outs) << k.flag << " " << k.life;
        EXPECT_EQ(Fighter::requested_state.get(c, F0), k.knock_outs ? 42 : 0xFFFF) << k.flag << " " << k.life;
        EXPECT_TRUE(g_floats[0x0031E5F0].empty());  // no damage: the steps before it are not run
    }
}

TEST_F(DamageTest, TheReactionByKindCodeUsesItsChosenEntry) {
    GuestContext* c = ctx();
    call(c, func_002E6130, 0, F0, 1u, 5u);  // a zero code: nothing at all
    EXPECT_EQ(Fighter::requested_state.get(c, F0), 0xFFFF);
    EXPECT_TRUE(calls_to(0x00147BE0).empty());
}

TEST_F(DamageTest, TheJapaneseVariantsRunTheirOwnBodies) {
    // Their first callees are not in the JP table yet: the fatal dump names the callee with the
    // JP variant as the return address.
    struct Case {
        void (*run)(GuestContext*);
        const char* reached;
    } cases[] = {
        {[](GuestContext* c) { call(c, func_002E66F0, 0, F0, H, 1u); }, "func_002E7070.*return address 002EAEB0"},
        {[](GuestContext* c) { call(c, func_002E6130, 0, F0, 0u, 5u); }, "func_00307A30.*return address 002EA850"},
        {[](GuestContext* c) { call(c, func_002E3B00, 0, F0); }, "func_002E9980.*return address 002E81F0"},
        {[](GuestContext* c) { call(c, func_002E4AC0, 0, F0); }, "func_002BFA70.*return address 002E91A0"},
        {[](GuestContext* c) { call_at(c, func_002E4AC0, 0x002E9908, 0, F0); }, "func_002E4350.*return address 002E91A0"},
    };
    for (const Case& k : cases) {
        EXPECT_EXIT(
            {
                g_release_index = 1;
                k.run(ctx());
            },
            ::testing::ExitedWithCode(1), k.reached);
    }
}

}  // namespace
