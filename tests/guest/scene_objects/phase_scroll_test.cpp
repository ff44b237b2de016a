// The phase scroll: its binding, the shared identity built once, and the wrap of its timer.
#include "guest/scene_objects/scene_objects.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_002BCE90);
GUEST_DECLARE_EU(func_002BCEF0);
}  // namespace guest

namespace fe_test {
namespace {

class PhaseScrollTest : public FrontEndTest {};

TEST_F(PhaseScrollTest, BindAndStep) {
    fake({0x002AC180, 0x002AC130, 0x00152B60});
    u32 r = mem(80), list = mem(300);
    // The float argument travels in fpr[12], outside run's argument list, so it is loaded again
    // before each call.
    ctx()->fpr[12] = 60.0f;
    run(ctx(), func_002BCEF0, r, list);
    // The binding leaves 1 in this byte, and the second binding below then no longer calls
    // 0x002AC180.
    EXPECT_EQ(ld<u8>(ctx(), 0x00500088), 1u);
    EXPECT_EQ(fe_test::calls_to(0x002AC180).at(0).a[0], 0x00415380u);
    EXPECT_EQ(fe_test::calls_to(0x00152B60).at(0).a[1], r);
    EXPECT_EQ(PhaseScroll::list.get(ctx(), r), list);
    EXPECT_EQ(PhaseScroll::period.get(ctx(), r), 60.0f);
    ctx()->fpr[12] = 60.0f;
    run(ctx(), func_002BCEF0, r, list);
    EXPECT_EQ(fe_test::calls_to(0x002AC180).size(), 1u) << "the identity is built once";

    // Sixty steps of 1.0 against a period of 60: the phase at +52 is timer / period. The step that
    // reaches the period exactly already wraps, so i == 60 gives 0 and not 1.
    for (int i = 1; i <= 60; ++i) {
        ctx()->fpr[12] = 1.0f;
        run(ctx(), func_002BCE90, r);
        EXPECT_NEAR(ld_f(ctx(), r + 52), i == 60 ? 0.0f : (f32)i / 60.0f, 1e-6) << i;
    }
    EXPECT_EQ(ld_f(ctx(), r + 60), 1.0f);
    // A step takes off at most one period, with no modulo: 10 + 5 = 15 passes 4 and leaves 11, so
    // the phase is 11 / 4 = 2.75, above 1. In the second row 0 + 1 stays below 4 and is kept.
    struct Case {
        f32 timer, period, step, after, phase;
    } cases[] = {{10.0f, 4.0f, 5.0f, 11.0f, 2.75f}, {0.0f, 4.0f, 1.0f, 1.0f, 0.25f}};
    for (const Case& c : cases) {
        PhaseScroll::timer.set(ctx(), r, c.timer);
        PhaseScroll::period.set(ctx(), r, c.period);
        ctx()->fpr[12] = c.step;
        run(ctx(), func_002BCE90, r);
        EXPECT_EQ(PhaseScroll::timer.get(ctx(), r), c.after);
        EXPECT_EQ(ld_f(ctx(), r + 52), c.phase);
    }
}

}  // namespace
}  // namespace fe_test
