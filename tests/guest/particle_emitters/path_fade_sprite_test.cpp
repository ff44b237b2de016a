// The path fade sprite and the disc flash: their set-ups, the fades over the lifetime, the path
// in y, the disc element's steps, the releases and their entries, and the mended fault of an
// update after a release.
#include <algorithm>
#include <cmath>

#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace PF = PathFadeSprite;
namespace DF = DiscFlash;
namespace SE = SpriteElementSlots;

constexpr u32 kOwner = 0x00D00000;
constexpr f32 kPi = 3.14159274f;

// Both sprites are tested on one guest object. Each test first runs a set-up function, which links
// the embedded element and leaves its address in the object, and then calls update, start or
// release on the same object. Guest calls land in g_calls, so the tests check order and arguments
// there and read results straight from guest memory.
class PathFadeTest : public EmitterTest {
protected:
    u32 obj = 0;
    std::vector<f32> alphas;

    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(4464);
        // The class tables have to be planted before any set-up runs, because the set-up already
        // calls through the element's slots. Table 0 belongs to the object itself, table 2 to the
        // embedded element of either sprite.
        st<u32>(ctx(), obj + 8, table(0));
        st<u32>(ctx(), obj + PF::element_part, table(2));
        st<u32>(ctx(), obj + DF::element_part, table(2));
        on(0x001ED930, [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 616, kOwner);
            return 0u;
        });
        // The colour arrives as a pointer to four floats, so the alpha is copied out during the
        // call; reading the pointer afterwards would show only what the memory holds by then.
        on(slot(0, ParticleEmitter::slot_colour), [this](GuestContext* c) {
            alphas.push_back(ld_f(c, arg<1>(c) + 12));
            return 0u;
        });
        // With the path's base at zero, path_y() is the pure offset that the path formula yields.
        element_vector(ctx(), obj + PF::path_base, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    f32 path_y() { return ld_f(ctx(), obj + PF::path_row + 4); }
};

TEST_F(PathFadeTest, SetUpConfiguresTheElementAndDrawsTheLifetime) {
    // The draw stretches the requested 120 by a factor from 1.0 to 1.2: raw 0 keeps 120, and the
    // highest raw value gives 120 x 1.2 = 144.
    const struct {
        u32 r;
        f32 life;
    } cases[] = {{0u, 120.0f}, {0xFFFFFFFFu, 144.0f}};
    for (auto c : cases) {
        // Clearing the log each round means the checks after the loop see the calls of the last
        // set-up only.
        g_calls.clear();
        random_values({c.r});
        run(ctx(), func_001D8B10, obj, 120.0f);
        EXPECT_FLOAT_EQ(PF::lifetime.get(ctx(), obj), c.life);
    }
    EXPECT_EQ(PF::word148.get(ctx(), obj), 2u);
    u32 e = obj + PF::element_part;
    EXPECT_EQ(PF::element.get(ctx(), obj), e);
    EXPECT_FLOAT_EQ(vec(calls_to(slot(2, 88)).at(0).a[1], 0), 0.5f);
    EXPECT_FLOAT_EQ(vec(calls_to(slot(2, 76)).at(0).a[1], 3), 0.5f);
    // Slot 76 has to come before slot 80; the update test asks the same of the size slot.
    EXPECT_LT(first(slot(2, 76)), first(slot(2, 80)));
    EXPECT_EQ(calls_to(0x002A27F0).at(0).a[1], e);
    EXPECT_FLOAT_EQ(vec(obj + PF::colour, 3), 1.0f);
}

TEST_F(PathFadeTest, FadesInOverATenthHoldsToTheHalfAndMovesDownThePath) {
    run(ctx(), func_001D8B10, obj, 100.0f);  // the generator answers 0: lifetime 100
    // Set after the set-up, which writes alpha 1.0 here. A peak of 0.8 shows that the fade
    // multiplies the stored alpha: halfway through the fade-in it gives 0.4, not 0.5.
    element_vector(ctx(), obj + PF::colour, 1.0f, 1.0f, 1.0f, 0.8f);
    PF::height.set(ctx(), obj, 2.0f);
    run(ctx(), func_001D8A50, obj, 1u, 2u);
    EXPECT_FLOAT_EQ(alphas.at(0), 0.0f);
    EXPECT_EQ(calls_to(0x001ED6F0).at(0).a[2], 2u);
    // The steps bring the age to 5, 10, 50, 75 and 100. Alpha is 0.8 x 5/10 = 0.4, then 0.8 from a
    // tenth to the half, then 0.8 x (100 - 75)/50 = 0.4, and 0 at the end, where the update
    // answers 1.
    const struct {
        f32 dt, alpha;
        u32 done;
    } cases[] = {{5.0f, 0.4f, 0}, {5.0f, 0.8f, 0}, {40.0f, 0.8f, 0}, {25.0f, 0.4f, 0}, {50.0f, 0.0f, 1}};
    f32 age = 0.0f;
    for (auto c : cases) {
        alphas.clear();
        g_calls.clear();
        EXPECT_EQ(run(ctx(), func_001D8880, obj, c.dt), c.done);
        // The last step would reach 125, so the expected age is clamped to the lifetime just as
        // the sprite's is.
        age = std::min(age + c.dt, 100.0f);
        EXPECT_NEAR(alphas.at(0), c.alpha, 1e-6f) << age;
        // The sine takes the life fraction itself as radians, from 0 to 1, and not a half turn. So
        // y starts at 7 x pi/2, about 11.0, and ends at -7 x (2.644 - 1.571), about -7.51.
        EXPECT_NEAR(path_y(), -7.0f * (kPi * std::sin(age / 100.0f) - kPi / 2), 1e-4f) << age;
        Call size = calls_to(slot(2, SE::slot_size)).at(0);
        EXPECT_FLOAT_EQ(size.f[1], 2.0f);
        EXPECT_LT(first(slot(2, SE::slot_size)), first(slot(2, 80)));
    }
    EXPECT_NEAR(path_y(), -7.51f, 0.01f);
    // Wider than 1.0: the straight path, 3 units over the life.
    PF::width.set(ctx(), obj, 1.5f);
    // A step of 0 evaluates the path exactly at the planted age: -3 x 50/100 = -1.5.
    PF::age.set(ctx(), obj, 50.0f);
    run(ctx(), func_001D8880, obj, 0.0f);
    EXPECT_FLOAT_EQ(path_y(), -1.5f);
}

TEST_F(PathFadeTest, ReleasedPathSpriteOnlySetsItsColour) {
    // Each row is a release entry with the offset its caller adds to the object address; the one
    // here takes the object's own address.
    const struct {
        GuestFunction release;
        u32 by;
    } cases[] = {{func_001D8AD0, 0}};
    for (auto c : cases) {
        run(ctx(), func_001D8B10, obj, 100.0f);
        // The set-up's calls are dropped so that the release alone is judged.
        g_calls.clear();
        run(ctx(), c.release, obj + c.by);
        EXPECT_EQ(calls_to(0x002A27A0).at(0).a[1], obj + PF::element_part);
        EXPECT_EQ(PF::element.get(ctx(), obj), 0u);
        EXPECT_EQ(count(0x001ED910), 1u);
    }
    // With the element pointer at 0, the update must skip the size and path calls to the element.
    // The single call left is the object's own colour slot.
    g_calls.clear();
    run(ctx(), func_001D8880, obj, 1.0f);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].address, slot(0, ParticleEmitter::slot_colour));
}

TEST_F(PathFadeTest, DiscFlashHoldsItsColourToTheHalfThenFades) {
    run(ctx(), func_001D8470, obj, 40.0f);
    u32 e = obj + DF::element_part;
    EXPECT_EQ(DF::element.get(ctx(), obj), e);
    Call prepare = calls_to(0x0018E690).at(0);
    EXPECT_EQ(prepare.a[0], e);
    EXPECT_FLOAT_EQ(prepare.f[0], 40.0f);
    // The element must have its lifetime from 0x0018E690 before it is linked by 0x002A27F0.
    EXPECT_LT(first(0x0018E690), first(0x002A27F0));
    EXPECT_FLOAT_EQ(vec(obj + DF::colour, 3), 0.5f);
    run(ctx(), func_001D83C0, obj, 3u, 4u);
    EXPECT_EQ(calls_to(slot(2, DF::slot_element_restart)).at(0).a[0], e);
    EXPECT_EQ(calls_to(slot(0, ParticleEmitter::slot_colour)).at(0).a[1], obj + DF::colour);
    EXPECT_EQ(calls_to(0x001ED6F0).at(0).a[1], 3u);
    // Ages 20, 30 and 40 of 40. Exactly at the half the colour is still left alone; at 30 it is
    // 0.5 x (40 - 30)/20 = 0.25. Alpha is held in hundredths so that -1 can mark the case without
    // a colour call.
    const struct {
        f32 dt;
        int alpha;  // -1: the colour is not touched
        u32 done;
    } cases[] = {{20.0f, -1, 0}, {10.0f, 25, 0}, {30.0f, 0, 1}};
    for (auto c : cases) {
        alphas.clear();
        g_calls.clear();
        EXPECT_EQ(run(ctx(), func_001D82C0, obj, c.dt), c.done);
        if (c.alpha < 0) EXPECT_TRUE(alphas.empty());
        else EXPECT_NEAR(alphas.at(0), c.alpha / 100.0f, 1e-6f);
        // The element receives the whole step, even the last one of 30 when only 10 of the
        // lifetime remain; the clamp applies to the sprite's own age.
        Call step = calls_to(0x0018E510).at(0);
        EXPECT_EQ(step.a[0], e);
        EXPECT_FLOAT_EQ(step.f[0], c.dt);
    }
    EXPECT_FLOAT_EQ(DF::age.get(ctx(), obj), 40.0f);
}

TEST_F(PathFadeTest, DiscFlashReleasesThroughEveryEntryAndSkipsItsElementAfterwards) {
    const struct {
        GuestFunction release;
        u32 by;
    } cases[] = {{func_001D8430, 0}};
    for (auto c : cases) {
        // Set up again in each round, since a release leaves the element pointer at 0 and the next
        // entry would have nothing to release.
        run(ctx(), func_001D8470, obj, 40.0f);
        EXPECT_EQ(DF::element.get(ctx(), obj), obj + DF::element_part);
        g_calls.clear();
        run(ctx(), c.release, obj + c.by);
        EXPECT_EQ(calls_to(0x002A27A0).at(0).a[1], obj + DF::element_part);
        EXPECT_EQ(DF::element.get(ctx(), obj), 0u);
    }
    g_calls.clear();
    // The age is rewound so that the update is judged in mid-life: it still counts the time and
    // answers 0, although no element is stepped.
    DF::age.set(ctx(), obj, 0.0f);
    EXPECT_EQ(run(ctx(), func_001D82C0, obj, 1.0f), 0u);
    EXPECT_FLOAT_EQ(DF::age.get(ctx(), obj), 1.0f);
    run(ctx(), func_001D83C0, obj, 0u, 0u);
    // The log was last cleared before both calls, so these zero counts cover the update and the
    // restart together.
    EXPECT_EQ(count(0x0018E510), 0u);
    EXPECT_EQ(count(slot(2, DF::slot_element_restart)), 0u);
}

}  // namespace
}  // namespace emitter_test
