// The selector base's steps (sized by speed and frame time, bounded, wrapping or stopping), value
// setter, hide, readiness and release.
#include "guest/menu_screens/arrow_selector.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// Calls the selector base's small methods on a selector laid out by hand, without its init. The
// selector points to a range holding the value and to two arrows of 384 bytes, and its class
// table, the arrows' and their roots' all lead to recording fakes. Steps are judged by the range's
// value plus the recorded call to selector slot +44; hide, readiness and release by the calls made
// on the arrows and by what is freed.
GUEST_DECLARE2(func_002CD840, 0x002CD840, 0x002D0B00);
GUEST_DECLARE_EU(func_002CD880);
GUEST_DECLARE_EU(func_002CD920);
GUEST_DECLARE_EU(func_002CD9C0);
GUEST_DECLARE_EU(func_002CDA20);
GUEST_DECLARE_EU(func_002CDA90);
GUEST_DECLARE_EU(func_002CDAD0);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_sel_vt = 0x00090000, k_arrow_vt = 0x00091000, k_root_vt = 0x00092000;
// The _table addresses are what the objects point to, and the _vt values are the bases of the fake
// slots behind them, so a call through offset 44 is recorded at _vt + 44.
constexpr u32 k_sel_table = 0x00093000, k_arrow_table = 0x00093200, k_root_table = 0x00093400;

class SelectorMethodsTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x001022C0});
        table(k_sel_table, k_sel_vt);
        table(k_arrow_table, k_arrow_vt);
        table(k_root_table, k_root_vt);
        s_ = mem(240);
        r_ = mem(16);
        arrows_ = mem(768);
        st<u32>(ctx(), s_ + 208, k_sel_table);
        st<u32>(ctx(), s_ + 32, r_);
        st<u32>(ctx(), s_ + 28, arrows_);
        // Arrow i starts 384 * i bytes into the array, with its class table at +8 and its root at
        // +12; the root's own table is at +16.
        for (u32 i = 0; i < 2; ++i) {
            u32 root = mem(32);
            st<u32>(ctx(), arrows_ + 384 * i + 8, k_arrow_table);
            st<u32>(ctx(), arrows_ + 384 * i + 12, root);
            st<u32>(ctx(), root + 16, k_root_table);
        }
        // With a speed of 1.0 the unbounded step equals the frame time, which keeps the cases easy
        // to work out.
        ArrowSelector::step_speed.set(ctx(), s_, 1.0f);
        ArrowSelector::largest_step.set(ctx(), s_, 1.0f);
        SelectorRange::maximum.set(ctx(), r_, 4.0f);
    }
    u32 s_ = 0, r_ = 0, arrows_ = 0;
};

TEST_F(SelectorMethodsTest, StepsAreBoundedAndWrapOrStopAtTheEnds) {
    // The step is speed times frame, cut to the largest step and raised to least: a frame of 0.5
    // with least 0.75 moves 1.0 to 1.75.
    struct Case {
        bool up;
        f32 value, frame, least;
        u8 wrap;
        f32 want;
    } cases[] = {
        {true, 1.0f, 2.0f, 0.0f, 0, 2.0f},   // speed x frame 2.0, bounded by the largest step 1.0
        {true, 1.0f, 0.5f, 0.0f, 0, 1.5f},   // half a step
        {true, 1.0f, 0.5f, 0.75f, 0, 1.75f}, // the smallest step wins
        {true, 3.0f, 1.0f, 0.0f, 0, 4.0f},   // exactly on the maximum stays
        {true, 3.5f, 1.0f, 0.0f, 0, 4.0f},   // past it stops there
        {true, 3.5f, 1.0f, 0.0f, 1, 0.0f},   // or wraps to the minimum
        {false, 0.0f, 1.0f, 0.0f, 0, 0.0f},  // down from the minimum stops
        {false, 0.0f, 1.0f, 0.0f, 1, 4.0f},  // or wraps to the maximum
        {false, 2.0f, 0.5f, 0.0f, 0, 1.5f},
    };
    for (const Case& k : cases) {
        st_f(ctx(), 0x00523A10, k.frame);
        st_f(ctx(), k.up ? 0x004FFCEC : 0x004FFCF0, k.least);
        st_f(ctx(), k.up ? 0x004FFCF0 : 0x004FFCEC, 9.0f);  // the other direction's constant is not read
        SelectorRange::value.set(ctx(), r_, k.value);
        SelectorRange::wrap.set(ctx(), r_, k.wrap);
        g_calls.clear();
        run(ctx(), k.up ? func_002CD920 : func_002CD880, s_);
        EXPECT_EQ(SelectorRange::value.get(ctx(), r_), k.want) << k.up << " " << k.value << " " << k.frame;
        // Slot +44 is called once per step, even when the value stays at an end.
        EXPECT_EQ(calls_to(k_sel_vt + 44).size(), 1u);
    }
    g_calls.clear();
    // The argument is a signed integer: read as unsigned, -3 would become a huge positive value.
    run(ctx(), func_002CD840, s_, (u32)-3);
    EXPECT_EQ(SelectorRange::value.get(ctx(), r_), -3.0f);  // not clamped
    EXPECT_EQ(calls_to(k_sel_vt + 44).size(), 1u);
}

TEST_F(SelectorMethodsTest, HideReadinessAndRelease) {
    run(ctx(), func_002CD9C0, s_);
    auto hides = calls_to(k_arrow_vt + 44);
    ASSERT_EQ(hides.size(), 2u);
    EXPECT_EQ(hides[0].a[0], arrows_);
    EXPECT_EQ(hides[1].a[0], arrows_ + 384);
    // A left arrow that is not ready settles the answer, so the right is not asked and one call is
    // expected. Other nonzero answers count as ready, and 2 with 5 still returns exactly 1.
    struct Case {
        u32 left, right, ready, asked;
    } cases[] = {{0, 1, 0, 1}, {1, 0, 0, 2}, {1, 1, 1, 2}, {2, 5, 1, 2}};
    for (const Case& k : cases) {
        g_calls.clear();
        u32 n = 0;
        // The first call in a case answers for the left arrow and the next for the right.
        on(k_root_vt + 24, [&n, k](GuestContext*) { return n++ == 0 ? k.left : k.right; });
        EXPECT_EQ(run(ctx(), func_002CDA20, s_), k.ready);
        EXPECT_EQ(calls_to(k_root_vt + 24).size(), k.asked);
    }
    g_calls.clear();
    run(ctx(), func_002CDA90, s_);
    // The range is freed directly, while the arrow array goes through 0x001022C0; both pointers in
    // the selector must then read zero.
    EXPECT_EQ(g_freed, std::vector<u32>{r_});
    EXPECT_EQ(calls_to(0x001022C0).at(0).a[0], arrows_);
    EXPECT_EQ(calls_to(0x001022C0).at(0).a[1], 0x0014E280u);
    EXPECT_EQ(ld<u32>(ctx(), s_ + 28), 0u);
    EXPECT_EQ(ld<u32>(ctx(), s_ + 32), 0u);
    EXPECT_EQ(run(ctx(), func_002CDAD0), 0x004B2848u);
}

}  // namespace
}  // namespace fe_test
