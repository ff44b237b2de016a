// The shape test's choice of neighbour test and argument order, the strict sphere test, the
// contact point, the three hit records of a volume and the placement from a matrix.
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace modes_a_test {
namespace {

class ShapeTest : public CombatTest {
protected:
    u32 x = 0x00400000, y = 0x00400400;
    void SetUp() override {
        CombatTest::SetUp();
        call(ctx(), func_003192D0, 0u, x);
        call(ctx(), func_003192D0, 0u, y);
    }
    void shape(u32 v, u32 type, f32 radius) {
        HitVolume::type.set(ctx(), v, type);
        if (type == 1) HitVolume::sphere_radius.set(ctx(), v, radius);
        if (type == 2) HitVolume::capsule_radius.set(ctx(), v, radius);
    }
};

TEST_F(ShapeTest, SpheresTouchOnlyInsideTheSumOfTheRadii) {
    struct Case {
        f32 distance;
        u32 touch;
    } cases[] = {{2.9f, 1}, {3.0f, 0}, {3.5f, 0}};
    for (const Case& c : cases) {
        shape(x, 1, 1.0f);
        shape(y, 1, 2.0f);
        vec(x + HitVolume::position, 1.0f, 0.0f, 0.0f);
        vec(y + HitVolume::position, 1.0f, 0.0f, c.distance);
        vec(x + HitVolume::contact, 9, 9, 9, 9);
        vec(y + HitVolume::contact, 9, 9, 9, 9);
        EXPECT_EQ(call(ctx(), func_00317050, 0u, x, y), c.touch) << c.distance;
        // A sphere pair computes no contact point: a touch leaves (0, 0, 0, 1.0) in both.
        f32 want = c.touch ? 0.0f : 9.0f;
        EXPECT_EQ(ld_f(ctx(), x + HitVolume::contact), want);
        EXPECT_EQ(ld_f(ctx(), y + HitVolume::contact + 12), c.touch ? 1.0f : 9.0f);
    }
    EXPECT_TRUE(calls.empty());
}

// Which neighbour test each pair of types runs, in which order its shapes go, and the further
// radius it is given: the sum of the capsule radii.
TEST_F(ShapeTest, EachPairOfTypesRunsItsTestWithTheShapesInOrder) {
    enum Shape { sphere_x, sphere_y, segment_x, segment_y, quad_x, quad_y };
    struct Case {
        u32 tx, ty, fn;
        Shape first, second;
        f32 radius;  // $f12 where the test takes one
    } cases[] = {
        {1, 2, k_seg_sphere, sphere_x, segment_y, 0.5f}, {1, 3, k_sphere_quad, sphere_x, quad_y, 0},
        {2, 1, k_seg_sphere, sphere_y, segment_x, 0.25f}, {2, 2, k_seg_seg, segment_x, segment_y, 0.75f},
        {2, 3, k_seg_quad, segment_x, quad_y, 0}, {3, 1, k_sphere_quad, sphere_y, quad_x, 0},
        {3, 2, k_seg_quad, segment_y, quad_x, 0},
    };
    for (const Case& c : cases) {
        calls.clear();
        shape(x, c.tx, c.tx == 2 ? 0.25f : 1.0f);
        shape(y, c.ty, c.ty == 2 ? 0.5f : 2.0f);
        vec(x + HitVolume::position, 1, 2, 3);
        vec(y + HitVolume::position, 4, 5, 6);
        vec(x + HitVolume::capsule_end, 7, 8, 9);
        vec(y + HitVolume::capsule_end, 10, 11, 12);
        vec(x + HitVolume::quad + 48, 13, 14, 15);
        vec(y + HitVolume::quad + 48, 16, 17, 18);
        answers[c.fn] = 0x101;  // only the low byte counts
        EXPECT_EQ(call(ctx(), func_00317050, 0u, x, y), 1u) << c.tx << c.ty;
        answers.erase(c.fn);
        ASSERT_EQ(calls.size(), 1u) << c.tx << c.ty;
        const Call& k = calls[0];
        EXPECT_EQ(k.fn, c.fn);
        auto check = [&](u32 at, Shape s) {
            switch (s) {
            case sphere_x: EXPECT_EQ(ld_f(ctx(), at), 1.0f); EXPECT_EQ(ld_f(ctx(), at + 16), 1.0f); break;
            case sphere_y: EXPECT_EQ(ld_f(ctx(), at), 4.0f); EXPECT_EQ(ld_f(ctx(), at + 16), 2.0f); break;
            case segment_x: EXPECT_EQ(ld_f(ctx(), at), 1.0f); EXPECT_EQ(ld_f(ctx(), at + 16), 7.0f); break;
            case segment_y: EXPECT_EQ(ld_f(ctx(), at), 4.0f); EXPECT_EQ(ld_f(ctx(), at + 16), 10.0f); break;
            case quad_x: EXPECT_EQ(ld_f(ctx(), at + 48), 13.0f); break;
            case quad_y: EXPECT_EQ(ld_f(ctx(), at + 48), 16.0f); break;
            }
        };
        check(k.a[0], c.first);
        check(k.a[1], c.second);
        if (c.fn == k_seg_sphere || c.fn == k_seg_seg) { EXPECT_EQ(k.f[0], c.radius) << c.tx << c.ty; }
    }
}

// The contact point the test writes lands in both volumes; a (quad, capsule) pair that misses
// tries the segment reversed, a (capsule, quad) pair does not.
TEST_F(ShapeTest, QuadAgainstCapsuleTriesBothDirections) {
    shape(x, 3, 0);
    shape(y, 2, 0.5f);
    vec(y + HitVolume::position, 1, 0, 0);
    vec(y + HitVolume::capsule_end, 2, 0, 0);
    EXPECT_EQ(call(ctx(), func_00317050, 0u, x, y), 0u);
    auto tests = calls_to(k_seg_quad);
    ASSERT_EQ(tests.size(), 2u);
    EXPECT_EQ(ld_f(ctx(), tests[1].a[0]), 2.0f);
    EXPECT_EQ(ld_f(ctx(), tests[1].a[0] + 16), 1.0f);

    calls.clear();
    EXPECT_EQ(call(ctx(), func_00317050, 0u, y, x), 0u);
    EXPECT_EQ(calls_to(k_seg_quad).size(), 1u);

    // A touch: the fake writes its contact point; both volumes take it.
    calls.clear();
    h.add(k_seg_quad, [](GuestContext* c, u32) {
        st_f(c, arg<2>(c), 6.5f);
        ret(c, 1);
    }, "touching segment test");
    EXPECT_EQ(call(ctx(), func_00317050, 0u, y, x), 1u);
    EXPECT_EQ(ld_f(ctx(), x + HitVolume::contact), 6.5f);
    EXPECT_EQ(ld_f(ctx(), y + HitVolume::contact), 6.5f);
}

TEST_F(ShapeTest, QuadPairsAndUnknownTypesNeverTouch) {
    const u32 pairs[][2] = {{3, 3}, {0, 1}, {1, 0}, {4, 2}, {2, 7}};
    for (auto& p : pairs) {
        shape(x, p[0], 1.0f);
        shape(y, p[1], 1.0f);
        vec(x + HitVolume::contact, 9, 9, 9, 9);
        EXPECT_EQ(call(ctx(), func_00317050, 0u, x, y), 0u) << p[0] << p[1];
        EXPECT_EQ(ld_f(ctx(), x + HitVolume::contact), 9.0f);
    }
    EXPECT_TRUE(calls.empty());
}

// Three records a frame: a fourth hit is lost. The copy moves the AttackInfo field by field and
// leaves the record's bytes under the info's padding as they were.
TEST_F(ShapeTest, AVolumeKeepsThreeHitsAFrame) {
    u32 info = x + ModeSlot::info;
    u32 records = y + HitVolume::records;
    for (u32 n = 0; n < 4; ++n) {
        for (u32 k = 0; k < AttackInfo::size; ++k) st<u8>(ctx(), info + k, (u8)(k + 1 + n));
        call(ctx(), func_00319A30, 0u, records, 0x1000u + n, info);
    }
    for (u32 r = 0; r < 3; ++r) {
        u32 rec = records + HitRecord::size * r;
        EXPECT_EQ(HitRecord::used.get(ctx(), rec), 1);
        EXPECT_EQ(HitRecord::attacker.get(ctx(), rec), 0x1000u + r);
        for (u32 k = 0; k < AttackInfo::size; ++k) {
            bool padding = k == 83 || k == 86 || k == 87;
            EXPECT_EQ(ld<u8>(ctx(), rec + HitRecord::info + k), padding ? 0 : (u8)(k + 1 + r)) << r << " " << k;
        }
    }
}

// Placement: the matrix as the transform, the offset turned by its rotation (not moved by its
// translation) added to the position.
TEST_F(ShapeTest, PlacementTurnsTheOffsetByTheMatrix) {
    u32 m = 0x00401000;
    // A quarter turn about y: x goes to -z, z to x; translated by (10, 20, 30).
    const f32 rows[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 10, 20, 30, 1};
    for (u32 k = 0; k < 16; ++k) st_f(ctx(), m + 4 * k, rows[k]);
    vec(x + HitVolume::offset, 2, 3, 0);
    call(ctx(), func_003194E0, 0u, x, m);
    EXPECT_EQ(ld_f(ctx(), x + HitVolume::transform + 8), -1.0f);
    EXPECT_EQ(ld_f(ctx(), x + HitVolume::position), 10.0f);
    EXPECT_EQ(ld_f(ctx(), x + HitVolume::position + 4), 23.0f);
    EXPECT_EQ(ld_f(ctx(), x + HitVolume::position + 8), 28.0f);
    EXPECT_EQ(ld_f(ctx(), x + HitVolume::position + 12), 1.0f);
}

}  // namespace
}  // namespace modes_a_test
