// The drifting and spinning drift sprites: the set-up, the drift that depends on the age, the
// growth to twice the scale, the fade, the spin, the external step by the frame time, the colour
// setter, the release and its entries.
#include <cmath>

#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace DS = DriftingSprite;
namespace SD = SpinningDriftSprite;
namespace SE = SpriteElementSlots;

constexpr u32 kOwner = 0x00D00000;

// The sprite uses table 0 and the element embedded in it table 2, so calls on the two can be told
// apart although the element lies within the same object.
class DriftingSpritesTest : public EmitterTest {
protected:
    u32 obj = 0;
    std::vector<f32> alphas;

    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(1280);
        st<u32>(ctx(), obj + 8, table(0));
        st<u32>(ctx(), obj + DS::element_part, table(2));
        // Stands in for the base set-up, leaving the render owner in the object for the later link
        // of the element.
        on(0x001ED930, [](GuestContext* c) {
            DS::render_owner.set(c, arg<0>(c), kOwner);
            return 0u;
        });
        on(slot(0, ParticleEmitter::slot_colour), [this](GuestContext* c) {
            // The colour arrives by pointer, so its fourth float, the alpha, is copied during the
            // call; the memory may hold something else by the time a test looks.
            alphas.push_back(ld_f(c, arg<1>(c) + 12));
            return 0u;
        });
        camera_maths(448.0f);
        vector_maths();
    }
    // Lifetime 10, scale 1, at rest at the origin with velocity (0.1, 0.05, 0, 1).
    void moving(f32 alpha = 0.8f) {
        DS::lifetime.set(ctx(), obj, 10.0f);
        DS::age.set(ctx(), obj, 0.0f);
        DS::scale.set(ctx(), obj, 1.0f);
        element_vector(ctx(), obj + DS::velocity, 0.1f, 0.05f, 0.0f, 1.0f);
        element_vector(ctx(), obj + DS::position, 0.0f, 0.0f, 0.0f, 1.0f);
        element_vector(ctx(), obj + DS::colour, 1.0f, 1.0f, 1.0f, alpha);
    }
    // Rows are 16 bytes apart. Row 3 holds the translation, and the upper rows hold scale and
    // rotation.
    f32 local(u32 row, u32 col) { return ld_f(ctx(), obj + BillboardDrawable::local_matrix + 16 * row + 4 * col); }
};

TEST_F(DriftingSpritesTest, SetUpConfiguresItsElementAndTakesTheLifetime) {
    run(ctx(), func_001D9540, obj, 75.0f);
    Call colour = calls_to(slot(0, DS::slot_set_colour)).at(0);
    EXPECT_FLOAT_EQ(vec(colour.a[1], 3), 0.5f);
    EXPECT_FLOAT_EQ(DS::scale.get(ctx(), obj), 1.0f);  // the external step with 1.0
    u32 e = obj + DS::element_part;
    EXPECT_EQ(DS::element.get(ctx(), obj), e);
    Call texels = calls_to(slot(2, SE::slot_texels)).at(0);
    EXPECT_EQ(texels.a[0], e);
    EXPECT_EQ(texels.a[1], 144u);
    EXPECT_EQ(texels.a[2], 88u);
    EXPECT_EQ(texels.a[3], 40u);
    EXPECT_EQ(texels.a[4], 40u);
    EXPECT_FLOAT_EQ(vec(calls_to(slot(2, SE::slot_colour)).at(0).a[1], 3), 0.5f);
    // The element must be initialised before its texels are set, and its colour set before the
    // commit; these two checks hold that order in place.
    EXPECT_LT(first(slot(2, SE::slot_init)), first(slot(2, SE::slot_texels)));
    EXPECT_LT(first(slot(2, SE::slot_colour)), first(slot(2, SE::slot_commit)));
    EXPECT_EQ(calls_to(0x002A27F0).at(0).a[1], e);
    EXPECT_EQ(DS::word148.get(ctx(), obj), 0u);
    EXPECT_FLOAT_EQ(DS::lifetime.get(ctx(), obj), 75.0f);
}

TEST_F(DriftingSpritesTest, DriftDependsOnTheAgeAndGrowsToTwiceTheScale) {
    moving();
    // The rows continue one another, with k = age / 10. x moves by 0.1 k per update: -0.01, then
    // -0.02, then -0.08, in total -0.11. The scale is 1 + k. Alpha rises to 0.8 at age 2 and falls
    // over the other 8, so age 8 gives 0.8 x 2/8 = 0.2.
    const struct {
        f32 dt, age, x, alpha, scale;
        u32 done;
    } cases[] = {
        {1.0f, 1.0f, -0.01f, 0.4f, 1.1f, 0},          // k = 0.1: x by -0.1 k, fading in
        {1.0f, 2.0f, -0.03f, 0.8f, 1.2f, 0},          // the base alpha at a fifth
        {6.0f, 8.0f, -0.11f, 0.2f, 1.8f, 0},          // by the age, not by dt
        {5.0f, 10.0f, -0.11f, 0.0f, 1.8f, 1},         // clamped: no move, transparent
    };
    for (auto c : cases) {
        // Cleared for each row, so that at(0) is the alpha set by this update.
        alphas.clear();
        EXPECT_EQ(run(ctx(), func_001D9200, obj, c.dt), c.done);
        EXPECT_FLOAT_EQ(DS::age.get(ctx(), obj), c.age);
        EXPECT_NEAR(vec(obj + DS::position, 0), c.x, 1e-6f) << c.age;
        EXPECT_NEAR(local(3, 0), c.x, 1e-6f);
        EXPECT_NEAR(alphas.at(0), c.alpha, 1e-6f) << c.age;
        EXPECT_NEAR(local(0, 0), c.scale, 1e-6f) << c.age;
        EXPECT_FLOAT_EQ(local(3, 3), 1.0f);
    }
    // The upward speed gains 0.002 k in each update that moves the sprite, so the last row,
    // already at the end, adds nothing: 0.05 + 0.0022 = 0.0522.
    EXPECT_NEAR(vec(obj + DS::velocity, 1), 0.05f + 0.002f * (0.1f + 0.2f + 0.8f), 1e-7f);
    EXPECT_FLOAT_EQ(vec(obj + DS::velocity, 0), 0.1f);
}

TEST_F(DriftingSpritesTest, RestartsDrawTheVelocityAndTheSpin) {
    moving();
    DS::age.set(ctx(), obj, 7.0f);
    element_vector(ctx(), obj + DS::position, 3.0f, 3.0f, 3.0f, 1.0f);
    random_values({0x80000000u});
    run(ctx(), func_001D9420, obj, 5u, 6u);
    EXPECT_FLOAT_EQ(vec(obj + DS::velocity, 0), 0.05f);
    EXPECT_FLOAT_EQ(vec(obj + DS::velocity, 1), 0.025f);
    // One draw of 0.5 scales the whole velocity vector, its fourth component included, so w ends
    // at 0.5 and not at 1.
    EXPECT_FLOAT_EQ(vec(obj + DS::velocity, 3), 0.5f);
    EXPECT_FLOAT_EQ(vec(obj + DS::position, 0), 0.0f);
    EXPECT_FLOAT_EQ(DS::age.get(ctx(), obj), 0.0f);
    EXPECT_EQ(calls_to(0x001ED6F0).at(0).a[1], 5u);
    // The third draw decides the direction of the spin by its lowest bit: 2 is even and turns
    // forwards, 3 is odd and turns backwards, with the same size.
    const struct {
        u32 third;
        f32 spin;
    } cases[] = {{2u, 0.0075f}, {3u, -0.0075f}};
    for (auto c : cases) {
        random_values({0x80000000u, 0x80000000u, c.third, 0xFFFFFFFFu});
        run(ctx(), func_001D8E40, obj, 0u, 0u);
        EXPECT_FLOAT_EQ(SD::angle.get(ctx(), obj), 3.14159274f * 0.5f);
        EXPECT_FLOAT_EQ(SD::spin.get(ctx(), obj), c.spin);
        // The restart before had left 0.05. Getting 0.1 back from draws of at most 1.0 shows that
        // the velocity is drawn from a fixed base and not scaled from its old value.
        EXPECT_FLOAT_EQ(vec(obj + DS::velocity, 0), 0.1f);
    }
}

TEST_F(DriftingSpritesTest, SpinningSpriteRisesAndTurnsAboutTheViewAxis) {
    moving();
    DS::scale.set(ctx(), obj, 2.0f);
    SD::angle.set(ctx(), obj, 0.5f);
    SD::spin.set(ctx(), obj, -0.01f);
    EXPECT_EQ(run(ctx(), func_001D8C50, obj, 5.0f), 0u);
    // 0.5 - 0.01 x 5 = 0.45: the spin is multiplied by the time step, unlike the age-driven drift
    // above.
    const f32 a = 0.45f;
    EXPECT_FLOAT_EQ(SD::angle.get(ctx(), obj), a);
    EXPECT_FLOAT_EQ(vec(obj + DS::position, 1), 0.001f * 2.0f * 5.0f);
    EXPECT_FLOAT_EQ(vec(obj + DS::position, 0), 0.0f);  // the velocity is not used
    // The matrix is the rotation times the scale of 2. At half its lifetime the sprite has not
    // grown, so this update leaves out the growth with age.
    EXPECT_NEAR(local(0, 0), 2.0f * std::cos(a), 1e-6f);
    EXPECT_NEAR(local(0, 1), 2.0f * std::sin(a), 1e-6f);
    EXPECT_NEAR(local(1, 0), -2.0f * std::sin(a), 1e-6f);
    EXPECT_FLOAT_EQ(local(3, 1), 0.01f);
    // After the end the angle still turns, nothing else moves.
    EXPECT_EQ(run(ctx(), func_001D8C50, obj, 10.0f), 1u);
    EXPECT_FLOAT_EQ(SD::angle.get(ctx(), obj), a - 0.1f);
    EXPECT_FLOAT_EQ(vec(obj + DS::position, 1), 0.01f);
}

TEST_F(DriftingSpritesTest, ExternalStepMovesByTheFrameTimeAndColourTakesTheFade) {
    moving();
    DS::age.set(ctx(), obj, 5.0f);
    st_f(ctx(), default_draw_step, 2.0f);
    // The argument 3.0 becomes the new scale. With k = 1.0 x moves by 0.1 x 1.0 x 3 = 0.3, so the
    // scale counts in the drift too, and the drawn size is 3 x (1 + 1.0) = 6.
    run(ctx(), func_001D9000, obj, 3.0f);  // k = 0.5 x 2
    EXPECT_FLOAT_EQ(DS::scale.get(ctx(), obj), 3.0f);
    EXPECT_NEAR(vec(obj + DS::position, 0), -0.3f, 1e-6f);
    EXPECT_NEAR(local(1, 1), 6.0f, 1e-6f);
    u32 colour = mem(16);
    element_vector(ctx(), colour, 0.2f, 0.4f, 0.6f, 0.8f);
    alphas.clear();
    run(ctx(), func_001D9130, obj, colour);
    EXPECT_FLOAT_EQ(vec(obj + DS::colour, 1), 0.4f);
    // The age is still 5, as the external step does not advance it. The fade is 3 of 8 done, which
    // gives 0.8 x 0.625 = 0.5, while the colour is stored without the fade.
    EXPECT_NEAR(alphas.at(0), 0.8f * (1.0f - 3.0f / 8.0f), 1e-6f);
}

TEST_F(DriftingSpritesTest, ReleaseAndItsEntriesUnlinkTheElementOnce) {
    // Each row names an entry and its distance from the start of the object, which is added to the
    // address passed in; 0 passes the object itself.
    const struct {
        GuestFunction release;
        u32 by;
    } cases[] = {{func_001D9500, 0}};
    for (auto c : cases) {
        // No set-up has run in this test, so the element and its owner are put in place by hand to
        // give the release something to unlink.
        DS::element.set(ctx(), obj, obj + DS::element_part);
        DS::render_owner.set(ctx(), obj, kOwner);
        g_calls.clear();
        run(ctx(), c.release, obj + c.by);
        EXPECT_EQ(calls_to(0x002A27A0).at(0).a[1], obj + DS::element_part);
        EXPECT_EQ(DS::element.get(ctx(), obj), 0u);
        g_calls.clear();
        run(ctx(), c.release, obj + c.by);
        // With the element field at 0 the unlinking is skipped, and the base release is the one
        // call left.
        ASSERT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(g_calls[0].address, 0x001ED910u);
    }
    moving();
    u32 colour = mem(16);
    element_vector(ctx(), colour, 0.2f, 0.4f, 0.6f, 0.8f);
    // The colour setter must still store its value after the release, when the element field is 0.
    run(ctx(), func_001D9130, obj, colour);
    EXPECT_FLOAT_EQ(vec(obj + DS::colour, 2), 0.6f);
}

}  // namespace
}  // namespace emitter_test
