// The spline trail: the history filled on the first update, the refit and the samples of each
// drawn frame after an update, and the release.
#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace ST = SplineTrailEmitter;

// A fixed guest address for the node being followed. Its translation is the position that goes
// into the history.
constexpr u32 kAnchor = 0x00D01000;
constexpr u32 kEvaluate = 0x00149C50, kAddKey = 0x0014A0F0;

class SplineTrailTest : public EmitterTest {
protected:
    u32 obj = 0, element = 0;
    // The answer of the root's hidden slot. The fake reads it at each call, so a test can hide or
    // show the trail between draws.
    u32 hidden = 0;
    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(680);
        st<u32>(ctx(), obj + 8, table(0));
        st<u32>(ctx(), obj + 160, table(1));
        on(0x00102580, [](GuestContext* c) { return arg<0>(c) + 16; });
        // The path evaluation answers (t, 0, 0, 1).
        on(kEvaluate, [](GuestContext* c) {
            // Returning t as x makes each sample's position tell which path parameter it came
            // from.
            element_vector(c, arg<0>(c), c->fpr[12], 0.0f, 0.0f, 1.0f);
            return 0u;
        });
        on(slot(1, ParticleEmitter::root_slot_hidden), [this](GuestContext*) { return hidden; });
        element_vector(ctx(), kAnchor + NodeWorld::translation, 9.0f, 2.0f, 3.0f, 1.0f);
        u32 rect = mem(16);
        st<s32>(ctx(), rect, 7), st<s32>(ctx(), rect + 8, 86), st<s32>(ctx(), rect + 12, 16);
        // 4 is the history's capacity and 5 the number of samples per drawn frame. The counts in
        // the tests below come from these two.
        run(ctx(), func_001D27D0, obj, 12u, rect, 4u, 5u, 1.0f);
        element = AnchorTrailEmitter::element.get(ctx(), obj);
        // The anchor has to be placed before the start and the first update, which read positions
        // from it.
        run(ctx(), func_001D2630, obj, 0u, kAnchor);
    }
    void draw() { run(ctx(), func_001D1FE0, obj, 0u, 0u); }
    f32 history_x(u32 i) { return ld_f(ctx(), ST::history.get(ctx(), obj) + 16 * i); }
};

TEST_F(SplineTrailTest, SetUpSizesThePathTheHistoryAndTheTrail) {
    EXPECT_EQ(calls_to(0x0014A1A0).at(0).a[1], 4u);
    // Four points of 16 bytes plus the 16 bytes in front of the array: 80.
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 4u * 16 + 16);
    EXPECT_EQ(calls_to(0x0018D950).at(0).a[1], 72u);
    EXPECT_EQ(ST::capacity.get(ctx(), obj), 4);
    EXPECT_EQ(ST::samples.get(ctx(), obj), 5);
    EXPECT_FLOAT_EQ(RibbonElement::width.get(ctx(), element), 0.5f);
}

TEST_F(SplineTrailTest, EachFrameCommitsItsSamplesOnTheNewestSpan) {
    g_calls.clear();
    // The first update fills the whole history with the anchor's position, so the path has four
    // usable keys at once. It also raises new_key, which the next draw consumes.
    run(ctx(), func_001D23A0, obj, 1.0f);
    EXPECT_EQ(ST::count.get(ctx(), obj), 4);
    for (u32 i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(history_x(i), 9.0f);
    EXPECT_EQ(count(0x0018C2D0), 1u);
    EXPECT_EQ(ST::new_key.get(ctx(), obj), 1u);

    // The anchor moves after the update and before the draw. Finding 10 in entry 0 shows that the
    // draw reads the anchor itself.
    element_vector(ctx(), kAnchor + NodeWorld::translation, 10.0f, 2.0f, 3.0f, 1.0f);
    g_calls.clear();
    draw();
    EXPECT_FLOAT_EQ(history_x(0), 10.0f);
    EXPECT_FLOAT_EQ(history_x(1), 9.0f);
    EXPECT_EQ(ST::new_key.get(ctx(), obj), 0u);
    auto keys = calls_to(kAddKey);
    ASSERT_EQ(keys.size(), 4u);
    // +48 is entry 3, the oldest of four. Entry 0 is the newest and is added last.
    EXPECT_EQ(keys[0].a[1], ST::history.get(ctx(), obj) + 48);  // oldest first
    EXPECT_EQ(keys[3].a[1], ST::history.get(ctx(), obj));
    EXPECT_FLOAT_EQ(keys[0].f[0], 0.3f);
    auto samples = calls_to(kEvaluate);
    ASSERT_EQ(samples.size(), 5u);
    for (u32 k = 0; k < 5; ++k) {
        // Four keys make three spans, and the newest runs from 2/3 to 1. Its third is cut into six
        // parts of 1/18, so the five samples go from 13/18 to 17/18 and t = 1 is not sampled.
        EXPECT_NEAR(samples[k].f[0], 2.0f / 3.0f + (k + 1) / 18.0f, 1e-6f) << k;
        EXPECT_EQ((s32)samples[k].a[2], -1);
    }
    // One commit for each of the five samples.
    EXPECT_EQ(count(0x0018C2D0), 5u);
    // The head stays at the last sample.
    EXPECT_EQ(calls_to(0x0018C3C0).back().a[1], calls_to(kEvaluate).back().a[0]);
    EXPECT_EQ(count(0x0018B840), 1u);

    // A paused frame and a hidden one add nothing; the flag waits for the next drawn frame.
    run(ctx(), func_001D23A0, obj, 0.0f);
    g_calls.clear();
    draw();
    // The sum is 0 only if neither a sample nor a commit was made. The head is still set once, as
    // the next check shows.
    EXPECT_EQ(count(kEvaluate) + count(0x0018C2D0), 0u);
    EXPECT_EQ(count(0x0018C3C0), 1u);
    run(ctx(), func_001D23A0, obj, 1.0f);
    // The update before this raised the flag again. The hidden draw must leave it at 1, or the
    // samples of that update would be lost.
    hidden = 1;
    draw();
    EXPECT_EQ(ST::new_key.get(ctx(), obj), 1u);
    hidden = 0;
    g_calls.clear();
    draw();
    EXPECT_EQ(count(0x0018C2D0), 5u);
}

TEST_F(SplineTrailTest, ReleaseFreesThePathTheHistoryAndTheElement) {
    // Read before the release clears the field, for the comparison with the freed address.
    u32 history = ST::history.get(ctx(), obj);
    // The element gets a recording table only now, so that its destroy call can be counted.
    st<u32>(ctx(), element, table(2));
    g_calls.clear();
    run(ctx(), func_001D26B0, obj);
    // The path is embedded in the emitter, so its release gets an address inside the object, not a
    // loaded pointer.
    EXPECT_EQ(calls_to(0x0014A250).at(0).a[0], obj + ST::path);
    EXPECT_EQ(calls_to(0x00100430).at(0).a[0], history - 16);
    EXPECT_EQ(ST::history.get(ctx(), obj), 0u);
    EXPECT_EQ(count(slot(2, TrailElementClass::slot_destroy)), 1u);
    EXPECT_EQ(count(0x001ED910), 1u);
}

}  // namespace
}  // namespace emitter_test
