// The fighters' start positions: symmetric about the stage's centre, the centre read as signed.
#include "tests/guest/battle_support/bs_functions.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0023F8E0);
GUEST_DECLARE_EU(func_0023F3F0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

class Placement : public FrameCoreTest {};

TEST_F(Placement, StartPositionsLieOnTheTurnedLineThroughTheCentre) {
    const u32 s = 3, r = 0x004B57A0 + 24 * s;
    st<s16>(ctx(), r, 100);
    st<s16>(ctx(), r + 2, 20);
    st<s16>(ctx(), r + 4, -300);
    st_f(ctx(), r + 20, 0.0f);
    st_f(ctx(), 0x004B7788, 80.0f);
    u32 a = mem(16), b = mem(16);
    run(ctx(), func_0023F8E0, a, s, 0u);
    run(ctx(), func_0023F8E0, b, s, 1u);
    EXPECT_FLOAT_EQ(ld_f(ctx(), a + 8), -340.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), b + 8), -260.0f);
    for (u32 i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(ld_f(ctx(), a + 4 * i) + ld_f(ctx(), b + 4 * i), 2.0f * (f32)ld<s16>(ctx(), r + 2 * i));
    EXPECT_EQ(ld_f(ctx(), a + 12), 1.0f);
}

TEST_F(Placement, SinglePointMovesTheAnchorToTheOrigin) {
    fake(0x00147BE0, recording_fake);  // the orientation: left as the identity the result starts from
    fake(0x00147BD0, recording_fake);
    fake(0x00147BA0, recording_fake);
    const u32 s = 1, e = 0x004B4750 + 144 * s + 48;
    st_f(ctx(), e, 10.0f);
    st_f(ctx(), e + 4, 20.0f);
    st_f(ctx(), e + 8, 30.0f);
    u32 m = mem(64);
    run(ctx(), func_0023F3F0, m, s, 0u);
    auto orient = calls_to(0x00147BE0);
    ASSERT_EQ(orient.size(), 1u);
    EXPECT_EQ(ld_f(ctx(), orient[0].a[1] + 8), 31.0f);  // the aim: one unit along +z
    EXPECT_EQ(ld_f(ctx(), orient[0].a[3] + 4), -1.0f);  // up
    // The last product is T(-P) times the turned orientation, into the result.
    auto products = calls_to(0x002ABB90);
    ASSERT_FALSE(products.empty());
    u32 t = products.back().a[1];
    EXPECT_EQ(ld_f(ctx(), t + 48), -10.0f);
    EXPECT_EQ(ld_f(ctx(), t + 52), -20.0f);
    EXPECT_EQ(ld_f(ctx(), t + 56), -30.0f);
    EXPECT_EQ(products.back().a[0], m);
}

}  // namespace
