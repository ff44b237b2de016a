// Launch, air motion, landing and ground slide: the Runge-Kutta step against a constant force,
// the launch's floor and decay, the air step's top of the arc and landing, the landing's states
// and slide, the slide's end, and the slow fall over the ring edge.
#include "tests/guest/battle_fighters/fighter_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002E8120);
GUEST_DECLARE_EU(func_002E8440);
GUEST_DECLARE_EU(func_002E7DD0);
GUEST_DECLARE_EU(func_002E7B30);
GUEST_DECLARE_EU(func_002E8660);
}  // namespace guest

namespace {

using namespace fighter_test;
using engine_test::calls_to;

constexpr u32 FORCE = 0x007F0000, FORCE_VT = 0x007F0100, M = 0x007F1000, CONTROLLER = 0x007F2000, CVT = 0x007F3000;
// Jump table of the landing function, with six entries for the states 42 to 47.
constexpr u32 LANDING = 0x004B7230;
f32 g_accel, g_scale;
u32 g_accel_calls;
bool g_registers_kept;

// Stands in for the force's acceleration and checks that the state pointer and both float
// arguments are intact at every evaluation. The expected values belong to the Runge-Kutta test;
// calls from other tests may clear g_registers_kept, so only that test can check it.
void fake_accel(GuestContext* ctx, u32) {
    ++g_accel_calls;
    if (arg<1>(ctx) != FORCE + 8 || arg_f<0>(ctx) != 3.0f || arg_f<1>(ctx) != 0.5f) g_registers_kept = false;
    ret_f(ctx, g_accel);
}
void fake_scale(GuestContext* ctx, u32) { ret_f(ctx, g_scale); }
void fake_length(GuestContext* ctx, u32) { ret_f(ctx, 3.0f); }

class MotionTest : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        g_accel = 2.0f;
        g_scale = 2.0f;
        g_accel_calls = 0;
        g_registers_kept = true;
        for (u32 a : {0x002ACFD0u}) recorder(a);
        fake(0x002AD340, fake_length, "length");
        build(F0);
        build(F1);
        sides();
        GuestContext* c = ctx();
        // Both force classes get the same fakes, so g_accel and g_scale steer the air motion and
        // the ground slide alike.
        for (u32 vt : {Fighter::vt_air_force, Fighter::vt_slide_force}) {
            fake(slot_fn(vt, 8), fake_accel, "acceleration");
            fake(slot_fn(vt, 12), fake_scale, "scale");
        }
        Fighter::transform.set(c, F0, M);
        for (u32 i = 0; i < 64; i += 4) st<u32>(c, M + i, 0);
        // The launch's decay settings: the attacker's count may reach 3 without effect, and each
        // count beyond that multiplies the strength by 0.5.
        st<u16>(c, 0x004B7848, 3);
        st_f(c, 0x004B7850, 0.5f);
        // Three different targets: entry 5 is for state 47, entry 4 for state 46, and the rest
        // share the one that state 42 takes.
        for (u32 s = 0; s < 6; ++s) st<u32>(c, LANDING + 4 * s, 0x002E7B30 + (s == 5 ? 0x14C : s == 4 ? 0x120 : 0xC8));
    }
};

TEST_F(MotionTest, TheRungeKuttaStepIsExactForAConstantForce) {
    GuestContext* c = ctx();
    st<u32>(c, FORCE, FORCE_VT);
    // Borrows the air force's slot, where SetUp has already put fake_accel.
    st<u32>(c, FORCE_VT + 8, slot_fn(Fighter::vt_air_force, 8));
    // The state is a height followed by its speed. The acceleration is subtracted: with a speed of
    // 10, an acceleration of 2 and a step of 0.5, the height becomes 5 - 0.25 = 4.75 and the speed
    // 10 - 1 = 9.
    put_vec(FORCE + 8, 0.0f, 10.0f, 0.0f, 0.0f);
    call(c, func_002E8120, 0, FORCE, FORCE + 8, 3.0f, 0.5f);
    EXPECT_FLOAT_EQ(ld_f(c, FORCE + 8), 4.75f);  // 10 h - a h^2 / 2
    EXPECT_FLOAT_EQ(ld_f(c, FORCE + 12), 9.0f);  // 10 - a h
    // A fourth-order step evaluates the force four times; a different count would mean another
    // integration scheme even if the results agreed.
    EXPECT_EQ(g_accel_calls, 4u);
    EXPECT_TRUE(g_registers_kept);
}

// A strength of 4.0 comes out doubled as 8.0. A count of 3 leaves it alone, 4 halves it once to
// 4.0, and 6 halves it three times to 1.0. The weak 0.3 is raised to give 2.0. That 1.0 lies below
// 2.0 shows that the floor is applied before the decay, not after it.
TEST_F(MotionTest, TheLaunchHasAFloorAndDecaysWithTheAttackersCount) {
    struct Case {
        f32 strength;
        u16 count;
        f32 scale;
    } cases[] = {{0.3f, 0, 2.0f}, {4.0f, 3, 8.0f}, {4.0f, 4, 4.0f}, {4.0f, 6, 1.0f}};
    for (const Case& k : cases) {
        SetUp();
        // The count is read from the opponent, where the reaction request adds up hits taken in
        // the air, and not from the fighter being launched.
        st<u16>(ctx(), F1 + 34810, k.count);
        // Starts in the ground mode, which the launch has to clear as it sets the airborne flag at
        // +35168.
        st<u8>(ctx(), F0 + 35088, 1);
        call(ctx(), func_002E8440, 0, F0, k.strength, 5.0f, 0.75f);
        EXPECT_FLOAT_EQ(ld_f(ctx(), F0 + 35176), k.scale) << k.strength << " " << k.count;
        EXPECT_FLOAT_EQ(ld_f(ctx(), F0 + 35184), k.scale);
        EXPECT_EQ(ld_f(ctx(), F0 + 35200), 0.75f);
        EXPECT_EQ(ld<u8>(ctx(), F0 + 35168), 1);
        EXPECT_EQ(ld<u8>(ctx(), F0 + 35088), 0);
    }
}

TEST_F(MotionTest, TheAirStepTurnsAtTheTopAndLandsOnTheFloor) {
    GuestContext* c = ctx();
    // A time step of 0: the flag set, nothing else.
    st<u8>(c, F0 + 35168, 1);
    st_f(c, F0 + 35188, 7.0f);
    call(c, func_002E7DD0, 0, F0, 0.0f);
    EXPECT_EQ(ld<u8>(c, F0 + 34688), 1);
    EXPECT_EQ(ld_f(c, F0 + 35188), 7.0f);
    // Falling (no rise left) with motion 1170: the motion turns to 1180; on the floor it lands.
    struct Case {
        u8 floor;
        size_t landings;
    } cases[] = {{0, 0}, {1, 1}};
    for (const Case& k : cases) {
        SetUp();
        st<u8>(c, F0 + 35168, 1);
        st<u16>(c, F0 + Fighter::entry_key.offset, 1170);
        st_f(c, F0 + 35176, 10.0f);
        st_f(c, F0 + 35184, 0.0f);  // the rise is used up: the height no longer grows
        st_f(c, F0 + 35200, 1.0f);
        st<u8>(c, F0 + 34992, k.floor);
        call(c, func_002E7DD0, 0, F0, 0.5f);
        // The turn to motion 1180 is requested once whether or not the floor is reached in the
        // same step, so landing does not suppress it.
        ASSERT_EQ(calls_to(0x00159190).size(), 1u);
        EXPECT_EQ(calls_to(0x00159190)[0].a[1], 1180u);
        EXPECT_EQ(ld<u8>(c, F0 + 35168), k.floor ? 0 : 1);
        EXPECT_EQ(ld<u8>(c, F0 + 35088), k.floor);  // the landing's ground mode
    }
}

// The states 42, 46 and 47 each lead to their own landing state, and 47 alone of these does not
// slide. State 30 is outside the table: it requests nothing but still slides. When the controller
// answers yes, state 23 is requested instead and the slide is skipped.
TEST_F(MotionTest, TheLandingRequestsItsStateAndStartsTheSlide) {
    struct Case {
        s32 state;
        u32 answer;  // the controller's slot +144
        u16 request;
        u8 slide;
    } cases[] = {{42, 0, 53, 1}, {46, 0, 56, 1}, {47, 0, 55, 0}, {30, 0, 0xFFFF, 1}, {42, 1, 23, 0}};
    for (const Case& k : cases) {
        SetUp();
        GuestContext* c = ctx();
        table(CVT, 256);
        st<u32>(c, CONTROLLER + 8, CVT);
        recorder(slot_fn(CVT, 144), k.answer);
        Fighter::controller.set(c, F0, CONTROLLER);
        GaugeRecord::life.set(c, F0 + Fighter::gauge, 100.0f);  // alive: the controller is asked
        Fighter::state.set(c, F0, (u32)k.state);
        Fighter::requested_state.set(c, F0, 0xFFFF);
        // An ordinary landing clears this flag; when the controller takes over, it must stay set.
        st<u8>(c, F0 + 34689, 1);
        call(c, func_002E7B30, 0, F0);
        EXPECT_EQ(Fighter::requested_state.get(c, F0), k.request) << k.state;
        EXPECT_EQ(ld<u8>(c, F0 + 35128), k.slide) << k.state;
        EXPECT_EQ(ld<u8>(c, F0 + 34689), k.answer ? 1 : 0);
        if (k.slide) {
            EXPECT_FLOAT_EQ(ld_f(c, F0 + 35136), 40.0f);  // 10 x 3.0 limited to 20, times the scale 2
        }
    }
}

TEST_F(MotionTest, ASlideThatDoesNotGrowEndsWithoutMoving) {
    GuestContext* c = ctx();
    st<u8>(c, F0 + 35128, 1);
    st_f(c, F0 + 35136, 10.0f);
    // With no speed the step cannot carry the distance past its 10.0, and that is what ends the
    // slide: the flag is cleared before any move is made.
    st_f(c, F0 + 35144, 0.0f);  // no speed left
    st_f(c, F0 + 35152, 0.5f);
    st_f(c, F0 + 35272, 1.0f);
    st_f(c, F0 + 35160, 1.0f);
    call(c, func_002E8660, 0, F0);
    EXPECT_EQ(ld<u8>(c, F0 + 35128), 0);
    EXPECT_TRUE(calls_to(0x002ACE80).empty());
}

TEST_F(MotionTest, TheFallOverTheEdge) {
    struct Case {
        f32 time, factor;
        u8 floor;
        f32 y, speed;
        u16 request;
    } cases[] = {{30.0f, 1.0f, 1, 0.0f, 2.0f, 0xFFFF}, {30.5f, 0.0f, 1, 0.0f, 2.0f, 54}, {31.0f, 0.5f, 0, 1.0f, 2.05f, 0xFFFF}};
    for (const Case& k : cases) {
        SetUp();
        GuestContext* c = ctx();
        Fighter::state.set(c, F0, 48);
        Fighter::requested_state.set(c, F0, 0xFFFF);
        Fighter::state_time.set(c, F0, k.time);
        st_f(c, F0 + 35272, k.factor);
        st_f(c, F0 + 35232, 2.0f);
        st<u8>(c, F0 + 34992, k.floor);
        call(c, func_002E7DD0, 0, F0, 1.0f);
        // +52 is the y of the matrix's translation row. Falling increases it, so y points down
        // here.
        EXPECT_FLOAT_EQ(ld_f(c, M + 52), k.y) << k.time;
        EXPECT_FLOAT_EQ(ld_f(c, F0 + 35232), k.speed) << k.time;
        EXPECT_EQ(Fighter::requested_state.get(c, F0), k.request) << k.time;
    }
}

}  // namespace
