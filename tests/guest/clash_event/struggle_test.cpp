// The clash meter's shift, layout, pulse and release, and the struggle's poses, push value and
// run-out.
#include <vector>

#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_001C5180);
GUEST_DECLARE_EU(func_001C5550);
GUEST_DECLARE_EU(func_001C5130);
GUEST_DECLARE_EU(func_001C5860);
GUEST_DECLARE_EU(func_001C03E0);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;

constexpr u32 MT = 0x00600000, P0 = 0x00610000, P1 = 0x00611000, VT = 0x00612000, E = 0x00620000;
constexpr u32 SPRITES = 0x00630000, EL = 0x00640000;
constexpr u32 BATTLE = 0x00650000;

// What the battle's effect-set step and the fighters' key lookup were handed.
struct Handed {
    u32 a[3];
    f32 f12;
};
std::vector<Handed> g_effect_steps, g_key_lookups;
void take(std::vector<Handed>& to, GuestContext* ctx) { to.push_back({{arg<0>(ctx), arg<1>(ctx), arg<2>(ctx)}, arg_f<0>(ctx)}); }

class StruggleTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {0x0015C070u, 0x001582B0u, 0x00194460u, 0x00162CD0u, 0x0016F410u}) recorder(a);
        g_effect_steps.clear();
        g_key_lookups.clear();
        fake(0x002F6B90, [](GuestContext* c, u32) { take(g_effect_steps, c); }, "effect set step");
        fake(0x00159190, [](GuestContext* c, u32) { take(g_key_lookups, c); }, "key lookup");
        for (u32 n = 0; n < 256; n += 4) {
            st<u32>(ctx(), VT + n, 0x00820000 + n);
            recorder(0x00820000 + n);
        }
        st<u32>(ctx(), MT + 12, P0);
        st<u32>(ctx(), MT + 16, P1);
        st<u32>(ctx(), MT + 56, 0x00613000);
        for (u32 p : {P0, P1}) {
            st<u32>(ctx(), p + 276, VT);
            st<u32>(ctx(), p + 704, p + 0x800);  // the member holding the value object and its record
            st<u32>(ctx(), p + 0x800 + 28, p + 0x900);
            st<u16>(ctx(), p + 0x900 + 16, 1);
            st<u32>(ctx(), p + 0x800 + 68, p + 0xA00);
            st<u32>(ctx(), p + 732, p + 0x900);
            st<u32>(ctx(), p + 772, p + 0xB00);
        }
        st<u32>(ctx(), MT + 4, SPRITES);
        for (u32 i = 0; i < 6; ++i) {
            st<u32>(ctx(), SPRITES + 1184 * i, EL + 0x400 * i);
            st<u32>(ctx(), SPRITES + 1184 * i + 64, VT);
            st<u32>(ctx(), EL + 0x400 * i + 8, VT);
        }
        st_f(ctx(), 0x00523A10, 1.0f);
    }
    f32 value(u32 p) { return ld_f(ctx(), p + 0xA00 + 28); }
};

// The release, in its order: +52 and +56 cleared; each side's manager told to drop the two members
// (slot +144 with +24, then +28), its mode's and companion's bit 3 put back as the side's saved
// byte says, the side cleared; the members at +60, +24 and +28 deleted (slot +8 with 1); the
// sprite array destroyed with its elements; the element deleted. Without side 0's manager neither
// side is touched; a second release only clears +52 and +56.
TEST_F(StruggleTest, TheReleaseHandsBackTheSidesAndDeletesTheMembersInOrder) {
    GuestContext* c = ctx();
    recorder(0x001022C0);
    constexpr u32 A = 0x00660000, B = 0x00661000, C = 0x00662000, MODES = 0x00670000;
    auto build = [&](bool side0) {
        st<u32>(c, MT + 12, side0 ? P0 : 0);
        st<u32>(c, MT + 16, P1);
        st<u8>(c, MT + 20, 1);
        st<u8>(c, MT + 21, 0);
        st<u32>(c, MT + 24, A);
        st<u32>(c, MT + 28, B);
        st<u32>(c, MT + 60, C);
        st<u32>(c, MT + 4, SPRITES);
        st<u32>(c, MT + 8, EL);
        st<u32>(c, MT + 52, 0x00613000);
        st<u32>(c, MT + 56, 0x00613000);
        st<u32>(c, A + 32, VT);
        st<u32>(c, B + 32, VT);
        st<u32>(c, C + 80, VT);
        st<u32>(c, EL + 8, VT);
        for (u32 i = 0; i < 4; ++i) {
            u32 p = i < 2 ? P0 : P1, mode = MODES + 0x100 * i;
            st<u32>(c, p + 4016 + 4 * (i % 2), mode);
            st<u16>(c, mode, i < 2 ? 0x10 : 0x1F);
        }
        engine_test::g_calls.clear();
        call(c, func_001C5860, 0, MT);
    };
    build(true);
    struct Want {
        u32 address, a0, a1;
    };
    const Want want[] = {
        {0x00820000 + 144, P0, A}, {0x00820000 + 144, P0, B}, {0x00820000 + 144, P1, A}, {0x00820000 + 144, P1, B},
        {0x00820000 + 8, C, 1},    {0x00820000 + 8, A, 1},    {0x00820000 + 8, B, 1},    {0x001022C0, SPRITES, 0},
        {0x00820000 + 8, EL, 1},
    };
    ASSERT_EQ(engine_test::g_calls.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(engine_test::g_calls[i].address, want[i].address) << i;
        EXPECT_EQ(engine_test::g_calls[i].a[0], want[i].a0) << i;
        if (want[i].address != 0x001022C0) {
            EXPECT_EQ(engine_test::g_calls[i].a[1], want[i].a1) << i;
        } else {
            EXPECT_NE(engine_test::g_calls[i].a[1], 0u);  // the elements are destroyed too
        }
    }
    EXPECT_EQ(ld<u16>(c, MODES), 0x18);          // side 0 kept bit 3
    EXPECT_EQ(ld<u16>(c, MODES + 0x100), 0x18);
    EXPECT_EQ(ld<u16>(c, MODES + 0x200), 0x17);  // side 1 had it clear
    EXPECT_EQ(ld<u16>(c, MODES + 0x300), 0x17);
    for (u32 at : {4u, 8u, 12u, 16u, 24u, 28u, 52u, 56u, 60u}) EXPECT_EQ(ld<u32>(c, MT + at), 0u) << at;
    // Again: nothing left to release.
    engine_test::g_calls.clear();
    st<u32>(c, MT + 52, 0x00613000);
    call(c, func_001C5860, 0, MT);
    EXPECT_TRUE(engine_test::g_calls.empty());
    EXPECT_EQ(ld<u32>(c, MT + 52), 0u);
    // Without side 0's manager, side 1 keeps its manager and its flags.
    build(false);
    EXPECT_TRUE(calls_to(0x00820000 + 144).empty());
    EXPECT_EQ(ld<u32>(c, MT + 16), P1);
    EXPECT_EQ(ld<u16>(c, MODES + 0x200), 0x1F);
    EXPECT_EQ(calls_to(0x00820000 + 8).size(), 4u);
}

TEST_F(StruggleTest, TheShiftKeepsBothValuesInRange) {
    GuestContext* c = ctx();
    const struct {
        f32 x, v0, v1, want0, want1;
    } cases[] = {{3.0f, 38.0f, 1.0f, 38.0f, 1.0f}, {-2.5f, 2.5f, 39.0f, 0.0f, 39.0f}, {1.0f, 10.0f, 10.0f, 11.0f, 9.0f}};
    for (auto& k : cases) {
        st_f(c, P0 + 0xA00 + 28, k.v0);
        st_f(c, P1 + 0xA00 + 28, k.v1);
        call(c, func_001C4D40, 0, MT, k.x);
        EXPECT_FLOAT_EQ(value(P0), k.want0) << k.x;
        EXPECT_FLOAT_EQ(value(P1), k.want1) << k.x;
    }
    EXPECT_EQ(calls_to(0x00820000 + 240).size(), 6u);
}

TEST_F(StruggleTest, ThePushValueChoosesThePoses) {
    GuestContext* c = ctx();
    const struct {
        f32 v;
        u32 side0, side1;
    } cases[] = {{0.25f, 1024, 1029}, {0.75f, 1029, 1024}, {0.5f, 1029, 1029}, {0.1f, 1024, 1029}};
    for (auto& k : cases) {
        engine_test::g_calls.clear();
        call(c, func_001C1130, 0, MT, k.v);
        auto poses = calls_to(0x001582B0);
        ASSERT_EQ(poses.size(), 2u);
        EXPECT_EQ(poses[0].a[1], k.side0) << k.v;
        EXPECT_EQ(poses[1].a[1], k.side1) << k.v;
        EXPECT_FLOAT_EQ(ld_f(c, P0 + 0xB00 + 28), 20.0f + 18.0f * (0.5f - k.v));
    }
}

TEST_F(StruggleTest, LayoutPulseAndTheDrawTest) {
    GuestContext* c = ctx();
    // Row i of the layout: width 10 + i, height 20, x 100, y 50; row 4 the centre.
    for (u32 i = 0; i < 6; ++i) {
        st<u16>(c, 0x00495C30 + 20 * i + 10, (u16)(10 + i));
        st<u16>(c, 0x00495C30 + 20 * i + 12, 20);
        st<u16>(c, 0x00495C30 + 20 * i + 14, 100);
        st<u16>(c, 0x00495C30 + 20 * i + 16, 50);
    }
    st<u32>(c, 0x003E8130 + 4, 1);
    st<u32>(c, 0x003E8130 + 8, 2);
    st<u16>(c, MT + 116, 0);
    recorder(0x001419B0, 0);
    for (f32 p : {0.5f, 1.0f}) {
        call(c, func_001C5180, 0, MT, p);
        EXPECT_FLOAT_EQ(ld_f(c, EL + 164), 10.0f * (p < 0.5f ? 1.0f : 2.0f * p)) << p;
    }
    // Out of range: every drawn sprite is detached.
    recorder(0x001419B0, 1);
    engine_test::g_calls.clear();
    call(c, func_001C5180, 0, MT, 1.0001f);
    EXPECT_EQ(calls_to(0x00820000 + 24).size(), 6u);
    // The pulse: scale 1 + q, alpha q below 30, full above; the timer falls by the frame time.
    st<u32>(c, 0x004FF9B8, 3);
    const struct {
        f32 tau, scale, alpha;
    } pulses[] = {{30.0f, 2.0f, 1.0f}, {29.0f, 1.0f + 29.0f / 30.0f, 29.0f / 30.0f}, {60.0f, 1.0f, 1.0f}};
    for (auto& k : pulses) {
        st_f(c, MT + 112, k.tau);
        call(c, func_001C5550, 0, MT);
        EXPECT_FLOAT_EQ(ld_f(c, EL + 0x400 * 3 + 164), 13.0f * k.scale) << k.tau;
        EXPECT_FLOAT_EQ(c->fpr[12], k.alpha);
        EXPECT_FLOAT_EQ(ld_f(c, MT + 112), k.tau - 1.0f);
    }
    st_f(c, MT + 112, -1.0f);
    call(c, func_001C5550, 0, MT);
    EXPECT_FLOAT_EQ(ld_f(c, MT + 112), -1.0f);
    constexpr u32 W = 0x00650000;
    st<u32>(c, W, EL);
    for (u32 state : {0u, 1u, 2u, 3u}) {
        recorder(0x001419B0, state);
        call(c, func_001C5130, 0, W);
        EXPECT_EQ(reg(c, V0), state == 0 || state == 3 ? 1u : 0u);
    }
}

TEST_F(StruggleTest, TheRunOutMovesTowardsTheWinner) {
    GuestContext* c = ctx();
    st<u32>(c, E + 348, MT);
    st<u32>(c, 0x0050023C, 0);
    const struct {
        u8 outcome;
        s32 side_a;
        f32 v, want;
        u32 state;
    } cases[] = {{1, 1, 0.5f, 0.55f, 7}, {0, 1, 0.5f, 0.45f, 7}, {1, 0, 0.5f, 0.45f, 7}, {1, 1, 1.0f, 1.0f, 8},
                 {0, 0, 0.0f, 0.0f, 8}};
    for (auto& k : cases) {
        st<u32>(c, E + 1480, 7);
        st<u8>(c, E + 1492, k.outcome);
        st<s32>(c, E + 404, k.side_a);
        st_f(c, E + 1496, k.v);
        call(c, func_001C03E0, 0, E);
        EXPECT_EQ(reg(c, V0), 1u);
        EXPECT_FLOAT_EQ(ld_f(c, E + 1496), k.want) << (int)k.outcome << k.side_a;
        EXPECT_EQ(ld<u32>(c, E + 1480), k.state);
    }
    for (u32 s : {11u, 0xFFFFFFFFu}) {
        st<u32>(c, E + 1480, s);
        call(c, func_001C03E0, 0, E);
        EXPECT_EQ(reg(c, V0), 1u);
    }
    st<u32>(c, E + 1480, 10);
    call(c, func_001C03E0, 0, E);
    EXPECT_EQ(reg(c, V0), 0u);
}

// Every smoothed frame steps the battle's effect set with the BattleState and the frame time,
// as the clash's dispatcher does; the registers a callee left behind take no part in it.
TEST_F(StruggleTest, SmoothedFramesStepTheBattlesEffectSet) {
    GuestContext* c = ctx();
    st<u32>(c, E + 348, MT);
    st<u32>(c, 0x0050023C, BATTLE);
    st_f(c, 0x00523A10, 0.75f);
    h.clobber_arguments_after_calls();
    for (u32 state : {7u, 8u}) {
        SCOPED_TRACE(state);
        g_effect_steps.clear();
        st<u32>(c, E + 1480, state);
        st_f(c, E + 1496, 0.5f);
        st_f(c, E + 1500, 0.0f);
        call(c, func_001C03E0, 0, E);
        ASSERT_EQ(g_effect_steps.size(), 1u);
        EXPECT_EQ(g_effect_steps[0].a[0], BATTLE);
        EXPECT_FLOAT_EQ(g_effect_steps[0].f12, 0.75f);
    }
}

// The binding looks key 2110 up on each side with the start parameters 0 and 0.0.
TEST_F(StruggleTest, TheBindingStartsKey2110WithZeroParameters) {
    GuestContext* c = ctx();
    for (u32 a : {0x0015D060u, 0x002AC040u, 0x0015D000u, 0x002ABB90u, 0x0015CFD0u, 0x001593F0u}) recorder(a);
    for (u32 p : {P0, P1}) st<u32>(c, p + 912, p + 0xC00);
    h.clobber_arguments_after_calls();
    call(c, func_001C1320, 0, MT, P0, P1, 0x00613100u, 0x00613200u, 0.75f);
    EXPECT_EQ(ld<u32>(c, MT + 52), 0x00613100u);
    EXPECT_EQ(ld<u32>(c, MT + 56), 0x00613200u);
    EXPECT_FLOAT_EQ(ld_f(c, MT + 84), 0.75f);
    ASSERT_EQ(g_key_lookups.size(), 2u);
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_EQ(g_key_lookups[i].a[0], i == 0 ? P0 : P1);
        EXPECT_EQ(g_key_lookups[i].a[1], 2110u);
        EXPECT_EQ(g_key_lookups[i].a[2], 0u);
        EXPECT_EQ(g_key_lookups[i].f12, 0.0f);
        EXPECT_EQ(ld<u16>(c, (i == 0 ? P0 : P1) + 2084), 0xFFFFu);
    }
}

}  // namespace
