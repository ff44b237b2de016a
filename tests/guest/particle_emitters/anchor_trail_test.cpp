// The anchor trail: set-up, start, the commits every 2.0 time units at the anchor's position and
// the draw step.
#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace A = AnchorTrailEmitter;

// The owner is just a value to recognise in recorded calls, while the anchor must be writable
// guest memory because the tests store its translation there.
constexpr u32 kOwner = 0x00D00000, kAnchor = 0x00D01000;

// SetUp runs the whole emitter set-up, so each test starts from a built trail. Table 0 serves the
// emitter itself and table 1 the part at +160, whose hidden query the draw test answers.
class AnchorTrailTest : public EmitterTest {
protected:
    u32 obj = 0, element = 0;
    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(640);
        st<u32>(ctx(), obj + 8, table(0));
        st<u32>(ctx(), obj + 160, table(1));
        // This fake has to be in place before the set-up runs: it stores the render owner that the
        // set-up then hands to 0x002A27F0.
        on(0x001ED930, [](GuestContext* c) {
            ParticleEmitter::render_owner.set(c, arg<0>(c), kOwner);
            return 0u;
        });
        element_vector(ctx(), kAnchor + NodeWorld::translation, 1.0f, 2.0f, 3.0f, 1.0f);
        u32 rect = mem(16);
        // The rectangle is given by its corners, (176, 112) to (208, 144), while the element
        // receives a corner and a size, 32 by 32.
        st<s32>(ctx(), rect, 176), st<s32>(ctx(), rect + 4, 112), st<s32>(ctx(), rect + 8, 208),
            st<s32>(ctx(), rect + 12, 144);
        // The low half of 0x10008 is the point count 8. The width 7.0 reaches the element halved,
        // as 3.5.
        run(ctx(), func_001D2B40, obj, 0x10008u, rect, 7.0f);
        element = A::element.get(ctx(), obj);
    }
};

TEST_F(AnchorTrailTest, SetUpBuildsAWhiteTrail) {
    EXPECT_EQ(ld<u32>(ctx(), element), TrailElementClass::vt);
    EXPECT_EQ(calls_to(0x0018D950).at(0).a[1], 8u);
    Call rect = calls_to(0x0018D2A0).at(0);
    EXPECT_EQ(rect.a[1], 176u);
    EXPECT_EQ(rect.a[2], 112u);
    EXPECT_EQ(rect.a[3], 32u);
    EXPECT_EQ(rect.a[4], 32u);
    EXPECT_EQ(count(0x0018D010), 0u);
    EXPECT_FLOAT_EQ(RibbonElement::width.get(ctx(), element), 3.5f);
    EXPECT_EQ(calls_to(0x002A27F0).at(0).a[0], kOwner);
    EXPECT_EQ(count(slot(0, ParticleEmitter::slot_setup_done)), 1u);
    EXPECT_EQ(A::points.get(ctx(), obj), 8u);
}

TEST_F(AnchorTrailTest, CommitsEveryTwoTimeUnitsAndHeadsAtTheAnchor) {
    // Stale values from an earlier run: the start has to bring both the count of 5 and the timer
    // of 1.0 back to 0.
    TrailElement::count.set(ctx(), element, 5);
    A::step_timer.set(ctx(), obj, 1.0f);
    run(ctx(), func_001D2AB0, obj, 9u, kAnchor);
    EXPECT_EQ(TrailElement::count.get(ctx(), element), 0u);
    EXPECT_EQ(A::step_timer.get(ctx(), obj), 0.0f);
    EXPECT_EQ(calls_to(0x001ED6F0).at(0).a[1], 9u);
    EXPECT_EQ(count(0x0018C3C0), 0u);

    f32 head_x = -1.0f;
    // The recorded call keeps just the pointer, so the fake reads the x behind it while the call
    // is being made.
    on(0x0018C3C0, [&head_x](GuestContext* c) {
        head_x = ld_f(c, arg<1>(c));
        return 0u;
    });
    // The rows build on each other through the timer. 1.0 + 1.0 reaches 2.0, commits and leaves 0.
    // The last row adds 5.0 to 0: one commit, not two, and a remainder of 1.0.
    const struct {
        f32 dt;
        bool commits;
        f32 timer;
    } steps[] = {{1.0f, false, 1.0f}, {1.0f, true, 0.0f}, {0.0f, false, 0.0f}, {1.0f, false, 1.0f},
                 {1.0f, true, 0.0f}, {5.0f, true, 1.0f}};
    for (auto s : steps) {
        g_calls.clear();
        // The anchor's x is set to the row's own time step, so a head left over from an earlier
        // row would show.
        element_vector(ctx(), kAnchor + NodeWorld::translation, s.dt, 2.0f, 3.0f, 1.0f);
        EXPECT_EQ(run(ctx(), func_001D29B0, obj, s.dt), 0u);
        EXPECT_EQ(count(0x0018C2D0), s.commits ? 1u : 0u) << s.dt;
        EXPECT_FLOAT_EQ(A::step_timer.get(ctx(), obj), s.timer);
        if (s.dt == 0.0f) {
            EXPECT_EQ(count(0x0018C3C0), 0u);
            continue;
        }
        EXPECT_EQ(calls_to(0x0018C3C0).at(0).a[0], element);
        EXPECT_FLOAT_EQ(head_x, s.dt);  // the anchor's x as the update read it
        if (s.commits) {
            EXPECT_LT(first(0x0018C2D0), first(0x0018C3C0));
        }
    }
}

TEST_F(AnchorTrailTest, DrawStepPutsTheHeadAtTheAnchorUnlessHidden) {
    run(ctx(), func_001D2AB0, obj, 0u, kAnchor);
    u32 head_x = 0;
    on(0x0018C3C0, [&head_x](GuestContext* c) {
        head_x = ld<u32>(c, arg<1>(c));
        return 0u;
    });
    // Hidden comes first and visible last, because the checks after the loop read the calls and
    // the head of the visible pass.
    for (u32 hidden : {1u, 0u}) {
        on(slot(1, ParticleEmitter::root_slot_hidden), [hidden](GuestContext*) { return hidden; });
        g_calls.clear();
        run(ctx(), func_001D28B0, obj, 5u, 6u);
        EXPECT_EQ(count(0x0018C3C0), hidden ? 0u : 1u);
        EXPECT_EQ(count(0x0018B840), hidden ? 0u : 1u);
        EXPECT_EQ(count(0x001ED570), hidden ? 0u : 1u);
    }
    // The head was read as raw bits; 0x3F800000 is 1.0f, the anchor's x from SetUp.
    u32 one = 0x3F800000;
    EXPECT_EQ(head_x, one);
    EXPECT_LT(first(0x0018C3C0), first(0x0018B840));
    EXPECT_EQ(calls_to(0x001ED570).at(0).a[2], 6u);
}

}  // namespace
}  // namespace emitter_test
