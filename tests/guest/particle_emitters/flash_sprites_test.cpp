// The growing and spinning flashes: their set-ups' sprite cells, the shared envelope, the growth
// and turn, the restarts and the release.
#include <cmath>

#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace FL = FlashSprite;
namespace SE = SpriteElementSlots;

constexpr u32 kOwner = 0x00D00000;

// Fixture for both flashes, which share one layout. The object at +8 and its element at
// element_part get recording tables 0 and 2, so a virtual call shows up in g_calls as slot(0, ...)
// or slot(2, ...).
class FlashSpritesTest : public EmitterTest {
protected:
    u32 obj = 0;
    // Replaced at every colour call, so it holds the r and a of the latest one.
    std::vector<f32> colours;  // r and a of each colour call

    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(1200);
        st<u32>(ctx(), obj + 8, table(0));
        st<u32>(ctx(), obj + FL::element_part, table(2));
        on(0x001ED930, [](GuestContext* c) {
            FL::render_owner.set(c, arg<0>(c), kOwner);
            return 0u;
        });
        on(slot(0, ParticleEmitter::slot_colour), [this](GuestContext* c) {
            colours = {ld_f(c, arg<1>(c)), ld_f(c, arg<1>(c) + 12)};
            return 0u;
        });
        camera_maths(448.0f);
    }
    f32 local(u32 row, u32 col) { return ld_f(ctx(), obj + BillboardDrawable::local_matrix + 16 * row + 4 * col); }
};

TEST_F(FlashSpritesTest, SetUpsGiveTheirSizeAndCell) {
    const struct {
        GuestFunction set_up;
        u32 variant;
        f32 size;
        u32 x, y;
    } cases[] = {{func_001DB370, 0, 10.0f, 0, 64}, {func_001DB730, 2, 6.0f, 64, 0}, {func_001DB730, 1, 6.0f, 0, 0},
                 {func_001DB730, 0, 6.0f, 0, 0}};
    // The cases share one object and their order matters: the last set-up leaves lifetime 20,
    // while value still holds the 2 from the first case because func_001DB730 does not write it.
    for (auto c : cases) {
        g_calls.clear();
        if (c.set_up == func_001DB370) run(ctx(), c.set_up, obj, 30.0f, 2.0f);
        else run(ctx(), c.set_up, obj, c.variant, 20.0f);
        Call size = calls_to(slot(2, SE::slot_size)).at(0);
        EXPECT_FLOAT_EQ(size.f[1], c.size);
        Call cell = calls_to(slot(2, SE::slot_texels)).at(0);
        EXPECT_EQ(cell.a[1], c.x) << c.variant;
        EXPECT_EQ(cell.a[2], c.y);
        EXPECT_EQ(cell.a[3], 64u);
        EXPECT_LT(first(slot(2, SE::slot_init)), first(slot(2, SE::slot_size)));
        EXPECT_LT(first(slot(2, SE::slot_commit)), first(0x002A27F0));
        EXPECT_EQ(FL::element.get(ctx(), obj), obj + FL::element_part);
    }
    EXPECT_FLOAT_EQ(FL::lifetime.get(ctx(), obj), 20.0f);
    EXPECT_FLOAT_EQ(FL::value.get(ctx(), obj), 2.0f);  // left by the growing flash's set-up
}

// With a lifetime of 30 the ages are 0, 3, 6, 15, 24 and 33. Alpha climbs from 0.5 to 1 at a fifth
// of the life and is back at 0 by four fifths. The scale is 2 x age / 30, so age 3 gives 0.2. Age
// 33 is past the end: the scale holds at 2.0 instead of reaching 2.2, and the update answers 1.
TEST_F(FlashSpritesTest, GrowingFlashFlashesUpAndGrowsToItsFinalScale) {
    run(ctx(), func_001DB370, obj, 30.0f, 2.0f);
    run(ctx(), func_001DB310, obj, 1u, 2u);
    EXPECT_EQ(calls_to(0x001ED6F0).at(0).a[2], 2u);
    const struct {
        f32 dt, alpha, red, scale;
        u32 done;
    } cases[] = {{0.0f, 0.5f, 1.0f, 0.0f, 0}, {3.0f, 0.75f, 1.0f, 0.2f, 0}, {3.0f, 1.0f, 1.0f, 0.4f, 0},
                 {9.0f, 0.5f, 1.0f, 1.0f, 0}, {9.0f, 0.0f, 0.0f, 1.6f, 0}, {9.0f, 0.0f, 0.0f, 2.0f, 1}};
    for (auto c : cases) {
        EXPECT_EQ(run(ctx(), func_001DB160, obj, c.dt), c.done);
        EXPECT_NEAR(colours.at(1), c.alpha, 1e-6f) << FL::age.get(ctx(), obj);
        EXPECT_FLOAT_EQ(colours.at(0), c.red);
        EXPECT_NEAR(local(1, 1), c.scale, 1e-6f);
        EXPECT_FLOAT_EQ(local(3, 3), 1.0f);
    }
}

// Here value holds an angle, not a final scale. The draw 0x40000000 is a quarter of the 32-bit
// range, so the turn is a quarter circle.
TEST_F(FlashSpritesTest, SpinningFlashKeepsItsRandomTurnThroughItsLife) {
    run(ctx(), func_001DB730, obj, 2u, 20.0f);
    random_values({0x40000000u});
    run(ctx(), func_001DB640, obj, 0u, 0u);
    const f32 a = 6.28318548f * 0.25f;
    EXPECT_FLOAT_EQ(FL::value.get(ctx(), obj), a);
    EXPECT_FLOAT_EQ(FL::age.get(ctx(), obj), 0.0f);
    EXPECT_EQ(run(ctx(), func_001DB430, obj, 10.0f), 0u);
    // Age 10 of 20 is half the life, giving 0.5 + 0.625 = 1.125. The next step takes the age to
    // 25, where the scale stops at 0.5 + 1.25 = 1.75.
    const f32 s = 0.5f + 1.25f * 0.5f;
    EXPECT_NEAR(local(0, 0), s * std::cos(a), 1e-5f);
    EXPECT_NEAR(local(0, 1), s * std::sin(a), 1e-5f);
    EXPECT_NEAR(local(2, 2), s, 1e-5f);
    EXPECT_EQ(run(ctx(), func_001DB430, obj, 15.0f), 1u);
    EXPECT_NEAR(local(2, 2), 1.75f, 1e-5f);
    EXPECT_FLOAT_EQ(FL::value.get(ctx(), obj), a);
    const GuestFunction releases[] = {func_001DB330, func_001DB6F0};
    for (GuestFunction release : releases) {
        // Linked again by hand, because the previous release in this loop cleared the pointer.
        FL::element.set(ctx(), obj, obj + FL::element_part);
        g_calls.clear();
        run(ctx(), release, obj);
        EXPECT_EQ(calls_to(0x002A27A0).at(0).a[1], obj + FL::element_part);
        EXPECT_EQ(FL::element.get(ctx(), obj), 0u);
        g_calls.clear();
        run(ctx(), release, obj);
        EXPECT_EQ(g_calls.size(), 1u);
    }
}

}  // namespace
}  // namespace emitter_test
