// The framing camera's framing distances and its side decision, with the rotation and the
// point transform faked as identities.
#include "guest/battle_commands/battle_commands.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_00302470);
GUEST_DECLARE_EU(func_00302150);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;

constexpr u32 FC = 0x00600000, F0 = 0x00700000, F1 = 0x00710000, OUT = 0x00620000, B = 0x00630000;

// Copies four words bit for bit from the second argument to the first, so the positions a test
// stores come through with no rounding.
void fake_apply(GuestContext* c, u32) {
    for (u32 k = 0; k < 16; k += 4) st<u32>(c, arg<0>(c) + k, ld<u32>(c, arg<1>(c) + k));
}

class FramingTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {0x0013AEA0u, 0x0013AE00u, 0x002E9E20u}) recorder(a);
        fake(0x002ACE80, fake_apply, "apply");
        st<u32>(ctx(), FC + 80, F0);
        st<u32>(ctx(), FC + 112, F1);
        // With these numbers the expected distances can be worked out by hand: the factor falls in
        // a straight line from 2 at spread 10 to 1 at spread 100.
        st_f(ctx(), 0x004B76E8, 10.0f);   // near
        st_f(ctx(), 0x004B76D0, 100.0f);  // far
        st_f(ctx(), 0x004B76D8, 2.0f);    // factor at near
        st_f(ctx(), 0x004B76E0, 1.0f);    // factor at far
        st_f(ctx(), 0x004B7750, 1.0f);
        st_f(ctx(), 0x004B7758, 1000.0f);
        st_f(ctx(), 0x004B7760, 60.0f);
        st_f(ctx(), 0x004B7768, 60.0f);
        st_f(ctx(), 0x004B76F8, 1e9f);
    }
};

TEST_F(FramingTest, TheEyeDistanceFollowsTheFightersSpread) {
    GuestContext* c = ctx();
    const struct {
        // Spread 4 is raised to the near limit, giving 10 x 2 = 20. Spread 200 is past the far
        // limit, so the factor stays 1 and gives 200. Spread 50 gets 2 - 40/90, about 1.556, which
        // gives about 77.8. Each is added to the midpoint's x.
        f32 bx, eye_x;
    } cases[] = {{4.0f, 2.0f + 20.0f}, {200.0f, 100.0f + 200.0f}, {50.0f, 25.0f + 50.0f * (2.0f - 40.0f / 90.0f)}};
    for (auto& k : cases) {
        put_vec(FC + 96, 0, 0, 0, 1);
        put_vec(FC + 128, k.bx, 0, 0, 1);
        call(c, func_00302470, 0, FC, OUT, OUT + 16, OUT + 32, 0u, 0u);
        EXPECT_NEAR(ld_f(c, OUT), k.eye_x, 1e-3) << k.bx;
        EXPECT_NEAR(ld_f(c, OUT + 16), k.bx / 2.0f, 1e-4);  // the target is the midpoint
        // The angle comes out halved and in radians: 60 degrees gives about 0.5236.
        EXPECT_NEAR(ld_f(c, OUT + 32), 60.0f * 3.14159274f / 360.0f, 1e-6);
    }
}

TEST_F(FramingTest, TheSideDecision) {
    GuestContext* c = ctx();
    st<u32>(c, 0x0050023C, B);
    st<u32>(c, B + 668, 0x00640000);
    fake(0x00151560, [](GuestContext* cx, u32) { ret(cx, arg<0>(cx) == F0 + 128 ? 0x00650000u : 0x00651000u); }, "node");
    // The rows depend on their order, because the result is 1 only where screen_a differs from the
    // row before. The fourth row repeats the third and so expects 0. On the tie in the first row
    // view_a is 1 while screen_a stays 0.
    const struct {
        f32 xa, xb;
        u32 pair;
        u32 mark;
        u32 screen_a, view_a, changed;
    } cases[] = {{5, 5, 1, 0, 0, 1, 0},   {5, 30, 1, 0, 0, 0, 0}, {40, 5, 1, 0, 1, 1, 1},
                 {40, 5, 1, 0, 1, 1, 0},  {10, 12, 0, 3, 0, 0, 1}};
    for (auto& k : cases) {
        put_vec(0x00650000 + 160, k.xa, 0, 0, 1);
        put_vec(0x00651000 + 160, k.xb, 0, 0, 1);
        recorder(0x002F8280, k.pair);
        recorder(0x002E9E20, k.mark);
        call(c, func_00302150, 0, FC);
        EXPECT_EQ(reg(c, V0), k.changed) << k.xa << " " << k.xb;
        EXPECT_EQ(ld<u32>(c, F0 + 34728), k.view_a) << k.xa << " " << k.xb;
        EXPECT_EQ(ld<u32>(c, F0 + 34724), k.screen_a) << k.xa << " " << k.xb;
    }
}

}  // namespace
