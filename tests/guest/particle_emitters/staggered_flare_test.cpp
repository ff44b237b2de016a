// The staggered flare: set-up of the twenty elements, the staggered start, the values fed per
// frame and the finish 29.5 time units after a restart, and the release.
#include <map>

#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace SF = StaggeredFlareEmitter;

class StaggeredFlareTest : public EmitterTest {
protected:
    u32 obj = 0;
    std::map<u32, std::pair<f32, f32>> values;  // element -> last slot +72 values
    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(776);
        // The array's elements, each with the fake class table.
        on(0x00102580, [this](GuestContext* c) {
            // The array starts 16 bytes into the block, as in the real layout that the release
            // relies on. Stride and count come from the call's own arguments.
            u32 first = arg<0>(c) + 16;
            for (u32 i = 0; i < arg<4>(c); ++i) st<u32>(c, first + arg<3>(c) * i, table(2));
            return first;
        });
        // Each call overwrites the element's pair, so the map holds the values of the latest
        // update.
        on(slot(2, SF::slot_values), [this](GuestContext* c) {
            values[arg<0>(c)] = {c->fpr[12], c->fpr[13]};
            return 0u;
        });
        run(ctx(), func_001D5140, obj, 2.0f);
    }
    // The map's operator[] makes a (0, 0) pair for an element that was never fed, so a (0, 0)
    // result alone does not prove that a call was made.
    std::pair<f32, f32> of(u32 i) { return values[SF::elements.get(ctx(), obj) + SF::element_size * i]; }
};

TEST_F(StaggeredFlareTest, SetUpBuildsTwentyColouredElementsWithRandomAngles) {
    // 16 + 20 * 544 bytes.
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 10896u);
    Call array = calls_to(0x00102580).at(0);
    EXPECT_EQ(array.a[1], 0x0018FA90u);
    // The same function address is handed over again when the array is deleted.
    EXPECT_EQ(array.a[2], 0x00193FF0u);
    EXPECT_EQ(count(slot(2, SF::slot_init)), 20u);
    EXPECT_EQ(count(k_random), 20u);
    EXPECT_EQ(count(0x002A27F0), 20u);
    Call colour = calls_to(slot(2, SF::slot_colour)).at(0);
    EXPECT_FLOAT_EQ(vec(colour.a[1], 1), 0.8f);
    EXPECT_FLOAT_EQ(SF::scale.get(ctx(), obj), 2.0f);
}

TEST_F(StaggeredFlareTest, ElementsStartHalfAUnitApartAndTheLastEndsAfterTwentyNineAndAHalf) {
    run(ctx(), func_001D4FC0, obj, 3u, 4u);
    // Element i starts at -(19 - i) * 0.5, so the last element runs first and element 0 waits 9.5
    // units.
    EXPECT_FLOAT_EQ(ld_f(ctx(), obj + SF::timers), -9.5f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), obj + SF::timers + 4 * 19), 0.0f);
    EXPECT_EQ(calls_to(0x001ED6F0).at(0).a[2], 4u);
    EXPECT_EQ(run(ctx(), func_001D4E60, obj, 1.0f), 0u);
    const f32 s = 0.2f * 2.0f;
    // A running element gets (1 - t / 20) * s and 20 - t. Element 19 is at t = 1, giving 0.95 and
    // 19; element 18 is at 0.5, giving 0.975 and 19.5.
    EXPECT_FLOAT_EQ(of(19).first, 0.95f * s);
    EXPECT_FLOAT_EQ(of(19).second, 19.0f);
    EXPECT_FLOAT_EQ(of(18).first, 0.975f * s);
    EXPECT_FLOAT_EQ(of(18).second, 19.5f);
    EXPECT_EQ(of(17), std::make_pair(0.0f, 0.0f));  // a timer of exactly 0 still waits
    EXPECT_EQ(of(0), std::make_pair(0.0f, 0.0f));
    // The calls are not cleared in this test, so the 40 cover everything since set-up, two for
    // each element.
    EXPECT_EQ(count(slot(2, SF::slot_frame)), 40u);
    // After the 29th unit element 0 is at -9.5 + 29 = 19.5, so the flare must still report 0.
    for (int k = 2; k <= 29; ++k) ASSERT_EQ(run(ctx(), func_001D4E60, obj, 1.0f), 0u) << k;
    EXPECT_EQ(run(ctx(), func_001D4E60, obj, 0.5f), 1u);  // element 0 at exactly 20.0
    EXPECT_EQ(of(0), std::make_pair(0.0f, 0.0f));
}

TEST_F(StaggeredFlareTest, ReleaseUnlinksAndDeletesTheElements) {
    u32 array = SF::elements.get(ctx(), obj);
    g_calls.clear();
    run(ctx(), func_001D50A0, obj);
    EXPECT_EQ(count(0x002A27A0), 20u);
    EXPECT_EQ(count(slot(2, SF::slot_leave)), 20u);
    Call del = calls_to(0x001022C0).at(0);
    EXPECT_EQ(del.a[0], array);
    EXPECT_EQ(del.a[1], 0x00193FF0u);
    EXPECT_EQ(SF::elements.get(ctx(), obj), 0u);
    g_calls.clear();
    // The second release unlinks nothing because the array pointer is 0, but it still makes the
    // delete call, with 0 as the array.
    run(ctx(), func_001D50A0, obj);
    EXPECT_EQ(count(0x002A27A0), 0u);
    EXPECT_EQ(calls_to(0x001022C0).at(0).a[0], 0u);
}

}  // namespace
}  // namespace emitter_test
