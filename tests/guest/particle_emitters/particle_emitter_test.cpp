// The trail emitter: set-up, the two starts, the update's random walk and fade, the draw step,
// the release and the trail element's destructor.
#include <cmath>

#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace E = ParticleEmitter;

constexpr u32 kRenderOwner = 0x00D00000;
constexpr u32 kAnchor = 0x00D01000;

// SetUp prepares memory, tables and fakes but does not build the emitter. A test calls set_up()
// and then one of the two starts before it updates, as the starts reset the timers and the trail.
class ParticleEmitterTest : public EmitterTest {
protected:
    u32 obj = 0, element = 0;
    std::vector<f32> alphas;

    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(E::size);
        // The object has two tables, its own at +8 and another at +160. Separate fakes show
        // through which one a call went.
        st<u32>(ctx(), obj + 8, table(0));
        st<u32>(ctx(), obj + 160, table(1));
        // The drawable reset points +616 at the render-list member.
        on(0x001ED930, [this](GuestContext* c) {
            E::render_owner.set(c, arg<0>(c), kRenderOwner);
            return 0u;
        });
        vector_maths();
        // Keeps the alpha of each colour call, which is how the tests see the fade.
        on(slot(0, E::slot_colour), [this](GuestContext* c) {
            alphas.push_back(ld_f(c, arg<1>(c) + 12));
            return 0u;
        });
        st_f(ctx(), kAnchor + NodeWorld::translation, 3.0f);
    }

    void set_up(u32 n = 4, f32 lifetime = 40.0f) {
        u32 rect = mem(16), colour = mem(16);
        // The rectangle is left, top, right, bottom. The element receives sizes instead: 200 - 120
        // = 80 wide and 248 - 224 = 24 high.
        st<s32>(ctx(), rect, 120), st<s32>(ctx(), rect + 4, 224), st<s32>(ctx(), rect + 8, 200),
            st<s32>(ctx(), rect + 12, 248);
        element_vector(ctx(), colour, 1.0f, 1.0f, 0.3f, 1.0f);
        run(ctx(), func_001CE100, obj, n, rect, colour, 4.0f, lifetime, 0.55f);
        element = E::element.get(ctx(), obj);
    }
    u32 update(f32 dt) { return run(ctx(), func_001CDD20, obj, dt); }
};

TEST_F(ParticleEmitterTest, SetUpBuildsAndLinksTheTrailElement) {
    h.clobber_arguments_after_calls();  // the arguments are read before any callee can change them
    set_up(4, 60.0f);
    // The element is the first block taken from the fake heap, so it lies at the heap's base.
    ASSERT_EQ(element, fake_area::k_heap_base);
    EXPECT_EQ(ld<u32>(ctx(), element), TrailElementClass::vt);
    EXPECT_EQ(ld<u32>(ctx(), element + 64), TrailElementClass::vt_second);
    EXPECT_EQ(calls_to(0x0018D950).at(0).a[1], 4u);
    Call rect = calls_to(0x0018D010).at(0);
    EXPECT_EQ((s32)rect.a[1], 120);
    EXPECT_EQ((s32)rect.a[2], 224);
    EXPECT_EQ((s32)rect.a[3], 80);
    EXPECT_EQ((s32)rect.a[4], 24);
    // The ribbon stores half of the width of 4.0 passed to the set-up.
    EXPECT_FLOAT_EQ(RibbonElement::width.get(ctx(), element), 2.0f);
    Call link = calls_to(0x002A27F0).at(0);
    EXPECT_EQ(link.a[0], kRenderOwner);
    EXPECT_EQ(link.a[1], element);
    EXPECT_EQ(count(slot(0, E::slot_setup_done)), 1u);
    EXPECT_EQ(E::points.get(ctx(), obj), 4u);
    EXPECT_FLOAT_EQ(E::lifetime.get(ctx(), obj), 60.0f);
    EXPECT_FLOAT_EQ(E::pull.get(ctx(), obj), 0.55f);
    // The drawable's reset comes before the element's allocation, and the element is cleared
    // before its rectangle is set.
    EXPECT_LT(first(0x001ED930), first(0x00100670));
    EXPECT_LT(first(0x0018C420), first(0x0018D010));
}

TEST_F(ParticleEmitterTest, SetUpWithoutABlockEndsThroughTheFatalDump) {
    fail_alloc(TrailElementClass::size);
    EXPECT_DEATH(set_up(), "func_001CE100: the game heap has no block of 240 bytes");
}

TEST_F(ParticleEmitterTest, StartsPlaceTheHeadAndClearTheTrail) {
    set_up();
    struct Case {
        GuestFunction start;
        std::vector<u32> draws;
        f32 head[3];
    };
    // The random start puts the head 10 units from the origin. A corner direction such as (-1, 1,
    // -1) has length sqrt(3), so each part is 10 / 1.732 = 5.7735.
    const f32 s = 10.0f / std::sqrt(3.0f);
    // Draws r1, r2, r3 give the direction (2 r3 - 1, 2 r2 - 1, 2 r1 - 1): 0 and 2^32 - 1 are the ends.
    const Case cases[] = {
        {func_001CDA90, {0u, 0xFFFFFFFFu, 0u}, {-s, s, -s}},
        {func_001CDA90, {0xFFFFFFFFu, 0u, 0u}, {-s, -s, s}},
        {func_001CE060, {}, {0.0f, 0.0f, 0.0f}},
    };
    // The random start takes the head's w from this word, while the other start writes 1. An
    // unusual value tells the two apart.
    st_f(ctx(), 0x004FFAD0, 7.5f);
    for (const Case& c : cases) {
        random_values(c.draws);
        // The timers and the point count are made dirty so that the zeros below prove a reset.
        E::elapsed.set(ctx(), obj, 5.0f);
        E::step_timer.set(ctx(), obj, 1.5f);
        TrailElement::count.set(ctx(), element, 3);
        g_calls.clear();
        run(ctx(), c.start, obj, 0x1234u, kAnchor);
        for (u32 i = 0; i < 3; ++i) EXPECT_NEAR(vec(obj + E::head, i), c.head[i], 1e-5f);
        EXPECT_FLOAT_EQ(vec(obj + E::head, 3), c.start == func_001CE060 ? 1.0f : 7.5f);
        EXPECT_EQ(count(k_random), c.draws.size());
        EXPECT_EQ(E::elapsed.get(ctx(), obj), 0.0f);
        EXPECT_EQ(E::step_timer.get(ctx(), obj), 0.0f);
        EXPECT_EQ(TrailElement::count.get(ctx(), element), 0u);
        // The head is added as the trail's first point, so the strip begins where the head stands.
        EXPECT_EQ(calls_to(0x0018C3C0).at(0).a[1], obj + E::head);
        EXPECT_EQ(E::anchor.get(ctx(), obj), kAnchor);
        Call start = calls_to(0x001ED6F0).at(0);
        EXPECT_EQ(start.a[1], 0x1234u);
        // The base start gets 0 in place of the anchor, which the emitter keeps in its own field.
        EXPECT_EQ(start.a[2], 0u);
    }
}

TEST_F(ParticleEmitterTest, LifetimeFortyFadesOverItsLastTwelveAndEndsOnTheFortiethUpdate) {
    set_up(4, 40.0f);
    run(ctx(), func_001CE060, obj, 0u, kAnchor);
    for (int i = 1; i <= 40; ++i) {
        u32 done = update(1.0f);
        if (i < 40) {
            ASSERT_EQ(done, 0u) << i;
            f32 e = (f32)i;
            // The fade takes the last 0.3 x 40 = 12 units, so alpha is 1 up to 28, 0.5 at 34 and
            // 1/12 at 39.
            f32 want = e <= 28.0f ? 1.0f : (40.0f - e) / (0.3f * 40.0f);
            EXPECT_FLOAT_EQ(alphas.back(), want) << i;
        } else {
            EXPECT_EQ(done, 1u);
        }
    }
    // The update that reaches the lifetime returns before it sets a colour, so 40 updates leave 39
    // alphas, and later ones add none.
    EXPECT_EQ(alphas.size(), 39u);
    EXPECT_EQ(update(1.0f), 1u);
    EXPECT_EQ(alphas.size(), 39u);
}

TEST_F(ParticleEmitterTest, UpdateFollowsTheAnchorAndJumpsOncePerUpdate) {
    set_up();
    run(ctx(), func_001CE060, obj, 0u, kAnchor);
    g_calls.clear();
    EXPECT_EQ(update(0.0f), 0u);
    // An update without time returns before it makes any call.
    EXPECT_TRUE(g_calls.empty());

    // r1 = 0, r2 = 1/2, r3 = 1: x + 0.75, y + 0, z - 0.75.
    random_values({0u, 0x80000000u, 0xFFFFFFFFu});
    // The step interval is 2: 5 leaves 1 on the timer after two intervals, yet the head jumps once
    // and takes three draws. A jump moves an axis by up to 0.75 either way.
    EXPECT_EQ(update(5.0f), 0u);
    EXPECT_FLOAT_EQ(E::step_timer.get(ctx(), obj), 1.0f);
    EXPECT_FLOAT_EQ(vec(obj + E::head, 0), 0.75f);
    EXPECT_FLOAT_EQ(vec(obj + E::head, 1), 0.0f);
    EXPECT_FLOAT_EQ(vec(obj + E::head, 2), -0.75f);
    EXPECT_EQ(count(k_random), 3u);
    Call commit = calls_to(0x0018C2D0).at(0);
    EXPECT_EQ(commit.a[0], element);
    EXPECT_EQ(commit.a[1], 1u);
    // The trail commits its current point before the new head is added.
    EXPECT_LT(first(0x0018C2D0), first(0x0018C3C0));
    EXPECT_EQ(calls_to(0x00164B80).at(0).a[1], kAnchor + NodeWorld::translation);
    EXPECT_EQ(calls_to(0x0013ADA0).at(0).a[0], obj + E::local_matrix);
    EXPECT_EQ(calls_to(0x002A1E20).at(0).a[0], obj + E::leaf);

    // The timer goes from 1.0 to 1.5, below the interval, so no point is committed.
    g_calls.clear();
    update(0.5f);
    EXPECT_EQ(count(0x0018C2D0), 0u);
    EXPECT_FLOAT_EQ(E::step_timer.get(ctx(), obj), 1.5f);
}

TEST_F(ParticleEmitterTest, TetheredStepsHaveLengthOneAndAHalfPulledTowardTheAnchor) {
    set_up();
    // The step is R minus the pull times the unit vector toward the head, scaled to 1.5. In the
    // third case the head is 3 units out, but its direction (1, 0, 0) is what counts: (1, 1, 1) -
    // (1, 0, 0) = (0, 1, 1), and 1.5 / sqrt(2) = 1.06066.
    const struct {
        f32 head[3];
        f32 pull;
        std::vector<u32> draws;
        f32 step[3];
    } cases[] = {
        // R = (1, 0, -1) after draws r1 = 0, r2 = 1/2, r3 = 1; with no pull the step is R scaled to 1.5.
        {{0.0f, 5.0f, 0.0f}, 0.0f, {0u, 0x80000000u, 0xFFFFFFFFu}, {1.06066f, 0.0f, -1.06066f}},
        // Head on +y, R = (0, 0, 0) (all draws 1/2): the step is the pull alone, straight back.
        {{0.0f, 5.0f, 0.0f}, 0.55f, {0x80000000u, 0x80000000u, 0x80000000u}, {0.0f, -1.5f, 0.0f}},
        // Head on +x, R = (1, 1, 1), k = 1: S = (0, 1, 1).
        {{3.0f, 0.0f, 0.0f}, 1.0f, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, {0.0f, 1.06066f, 1.06066f}},
    };
    for (const auto& c : cases) {
        // Each case restarts to clear the timers, so 2.5 units leave exactly 0.5. The head is
        // overwritten afterwards because the start moves it to the origin.
        run(ctx(), func_001CE060, obj, 0u, kAnchor);
        element_vector(ctx(), obj + E::head, c.head[0], c.head[1], c.head[2], 1.0f);
        E::pull.set(ctx(), obj, c.pull);
        random_values(c.draws);
        g_calls.clear();
        EXPECT_EQ(run(ctx(), func_001CD640, obj, 2.5f), 0u);
        for (u32 i = 0; i < 3; ++i) EXPECT_NEAR(vec(obj + E::head, i) - c.head[i], c.step[i], 1e-4f) << i;
        EXPECT_FLOAT_EQ(vec(obj + E::head, 3), 1.0f);
        EXPECT_FLOAT_EQ(E::step_timer.get(ctx(), obj), 0.5f);
        EXPECT_EQ(count(0x0018C2D0), 1u);
        EXPECT_EQ(count(k_random), 3u);
    }
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_001CD640, obj, 0.0f), 0u);
    EXPECT_TRUE(g_calls.empty());
    // 39.5 + 0.5 reaches the default lifetime of 40, and reaching it is enough to end.
    E::elapsed.set(ctx(), obj, 39.5f);
    EXPECT_EQ(run(ctx(), func_001CD640, obj, 0.5f), 1u);
}

TEST_F(ParticleEmitterTest, DrawStepRebuildsTheStripUnlessHidden) {
    set_up();
    // Sixteen different values reveal an element that is moved or transposed on its way to the
    // strip.
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), obj + E::world_matrix + 4 * i, (f32)(i + 1));
    for (u32 hidden : {1u, 0u}) {
        // The question goes to the root part through the second table. A hidden root stops both
        // the strip's rebuild and the base's pass.
        on(slot(1, E::root_slot_hidden), [hidden](GuestContext*) { return hidden; });
        g_calls.clear();
        run(ctx(), func_001CDC80, obj, 5u, 6u);
        if (hidden) {
            EXPECT_EQ(count(0x0018B840), 0u);
            EXPECT_EQ(count(0x001ED570), 0u);
            EXPECT_EQ(calls_to(slot(1, E::root_slot_hidden)).at(0).a[0], obj + E::root);
            continue;
        }
        Call build = calls_to(0x0018B840).at(0);
        EXPECT_EQ(build.a[0], element);
        for (u32 i = 0; i < 16; ++i) EXPECT_EQ(vec(build.a[1], i), (f32)(i + 1));
        Call pass = calls_to(0x001ED570).at(0);
        EXPECT_EQ(pass.a[0], obj);
        EXPECT_EQ(pass.a[1], 5u);
        EXPECT_EQ(pass.a[2], 6u);
    }
}

TEST_F(ParticleEmitterTest, ReleaseUnlinksAndDestroysTheElement) {
    set_up();
    // The element's real table is replaced so that the destroy call is recorded.
    st<u32>(ctx(), element, table(2));
    g_calls.clear();
    run(ctx(), func_001D2AE0, obj);
    EXPECT_EQ(calls_to(0x002A27A0).at(0).a[1], element);
    Call destroy = calls_to(slot(2, TrailElementClass::slot_destroy)).at(0);
    EXPECT_EQ(destroy.a[0], element);
    // Flag 1 asks the destructor to free the block as well.
    EXPECT_EQ(destroy.a[1], 1u);
    EXPECT_EQ(E::element.get(ctx(), obj), 0u);
    EXPECT_EQ(count(0x001ED910), 1u);

    g_calls.clear();
    run(ctx(), func_001D2AE0, obj);
    // The handle is 0 by now, so only the base release runs and the element is not destroyed
    // twice.
    EXPECT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(count(0x001ED910), 1u);
}

TEST_F(ParticleEmitterTest, TrailElementDestructorFreesOnlyForPositiveFlags) {
    const struct {
        // The flag is read as a signed 16-bit value: 0xFFFF is -1 and 0x8000 is negative, while
        // 0x10000 has a low half of 0. None of them is positive, so the block is kept.
        u32 flags;
        bool frees;
    } cases[] = {{1, true}, {0, false}, {0xFFFF, false}, {0x10000, false}, {0x8000, false}};
    for (auto c : cases) {
        u32 element = mem(TrailElementClass::size);
        g_calls.clear();
        EXPECT_EQ(run(ctx(), func_001D2730, element, c.flags), element);
        // The destructor ends with the base class's tables in place, as the base part is torn down
        // last.
        EXPECT_EQ(ld<u32>(ctx(), element), TrailElementClass::vt_base);
        EXPECT_EQ(ld<u32>(ctx(), element + 64), TrailElementClass::vt_base_second);
        EXPECT_LT(first(0x0018C3E0), first(0x0018D7A0));
        // The base destructor gets 0, which leaves the freeing to this one.
        EXPECT_EQ(calls_to(0x00191BC0).at(0).a[1], 0u);
        EXPECT_EQ(count(0x001004B0), c.frees ? 1u : 0u) << c.flags;
    }
    g_calls.clear();
    // A null element returns 0 at once, even with the freeing flag set.
    EXPECT_EQ(run(ctx(), func_001D2730, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
}  // namespace emitter_test
