// The curve start over the timeline area's own float accessors, and the vector getters.
#include "guest/factory_methods_a/keyframe_curve.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// The start takes the curve as its integer argument and the target and duration in float registers
// 12 to 15. The three getters take a vector's address and return one component in float register
// 0.
GUEST_DECLARE_EU(func_002CD640);
GUEST_DECLARE_EU(func_002CD710);
GUEST_DECLARE_EU(func_002CD720);
GUEST_DECLARE_EU(func_002CD730);
}  // namespace guest

namespace fe_test {
namespace {

class CurveStartTest : public FrontEndTest {};

TEST_F(CurveStartTest, StartStoresTargetTravelAndTiming) {
    struct Case {
        f32 from[3], to[3], duration;
        // The cases cover mixed travel, a curve that is already at its target with no duration,
        // and flags with other bits set, which must survive.
        u8 flags;
    } cases[] = {{{1, 2, 3}, {4, 0, 3}, 0.5f, 0x01}, {{5, 5, 5}, {5, 5, 5}, 0.0f, 0x02}, {{0, 0, 0}, {-1, 8, 2}, 2.0f, 0x84}};
    for (const Case& k : cases) {
        u32 c = mem(80);
        st<u8>(ctx(), c, k.flags);
        st<u16>(ctx(), c + 2, 3);
        for (u32 i = 0; i < 3; ++i) st_f(ctx(), c + 16 + 4 * i, k.from[i]);
        // This is the word after the three targets at 32, 36 and 40. It must still be 9
        // afterwards, which shows that the start writes no fourth target.
        st_f(ctx(), c + 44, 9.0f);
        st_f(ctx(), c + 48, 7.0f);
        ctx()->fpr[12] = k.to[0];
        ctx()->fpr[13] = k.to[1];
        ctx()->fpr[14] = k.to[2];
        ctx()->fpr[15] = k.duration;
        run(ctx(), func_002CD640, c);
        for (u32 i = 0; i < 3; ++i) {
            EXPECT_EQ(ld_f(ctx(), c + 16 + 4 * i), k.from[i]);
            EXPECT_EQ(ld_f(ctx(), c + 32 + 4 * i), k.to[i]);
            // Travel is target minus start, so the first case gives 3, -2 and 0.
            EXPECT_EQ(ld_f(ctx(), c + 56 + 4 * i), k.to[i] - k.from[i]);
        }
        EXPECT_EQ(KeyframeCurve::elapsed.get(ctx(), c), 0.0f);
        EXPECT_EQ(KeyframeCurve::duration.get(ctx(), c), k.duration);
        // Bit 2 is added to the old flags: 0x01 becomes 0x03, 0x02 stays, and 0x84 becomes 0x86.
        EXPECT_EQ(ld<u8>(ctx(), c), k.flags | 2);
        EXPECT_EQ(ld<u16>(ctx(), c + 2), 3u);
        EXPECT_EQ(ld_f(ctx(), c + 44), 9.0f);
    }
    u32 v = mem(16);
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), v + 4 * i, 1.5f + i);
    // Listed from the highest address down, the getters return the components at 0, 4 and 8: 1.5,
    // 2.5 and 3.5.
    const GuestFunction getters[3] = {func_002CD730, func_002CD720, func_002CD710};
    for (u32 i = 0; i < 3; ++i) {
        run(ctx(), getters[i], v);
        EXPECT_EQ(ctx()->fpr[0], 1.5f + i);
    }
}

}  // namespace
}  // namespace fe_test
