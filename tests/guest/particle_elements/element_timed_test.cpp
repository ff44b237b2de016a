// The spiral arm, ring strip, ray, soft disc, quad builds and the two timed quads: their
// geometry, colours and the updates that report when their time is up.
#include <cmath>

#include "tests/guest/particle_elements/element_test.h"

namespace guest {
GUEST_DECLARE_EU(func_0018DC60);
GUEST_DECLARE_EU(func_0018DA30);
GUEST_DECLARE2(func_0018ECE0, 0x0018ECE0, 0x0018FC20);
GUEST_DECLARE_EU(func_0018E690);
GUEST_DECLARE_EU(func_0018E510);
GUEST_DECLARE_EU(func_0018FA90);
GUEST_DECLARE_EU(func_0018EFD0);
GUEST_DECLARE_EU(func_0018F850);
GUEST_DECLARE2(func_00190900, 0x00190900, 0x00191840);
GUEST_DECLARE_EU(func_00190160);
GUEST_DECLARE_EU(func_00190330);
GUEST_DECLARE_EU(func_00190A60);
GUEST_DECLARE_EU(func_0018ED60);
GUEST_DECLARE_EU(func_0018E090);
GUEST_DECLARE_EU(func_0018E270);
GUEST_DECLARE_EU(func_0018E1E0);
GUEST_DECLARE_EU(func_0018FBA0);
GUEST_DECLARE_EU(func_0018FDB0);
GUEST_DECLARE_EU(func_0018FDC0);
}  // namespace guest

namespace element_test {
namespace {

// Each table gets its own slot number, 3 to 9, so a recorded call tells which class's table it
// went through. Calls to slot +72 of the streak, for example, are found under number 8.
class TimedTest : public ElementTest {
protected:
    void SetUp() override {
        ElementTest::SetUp();
        class_table(k_spiral_arm_table, 0x00191D60, 3);
        class_table(k_ring_strip_table, 0x00191E60, 4);
        class_table(RayElement::table, 0x00192DA0, 5);
        class_table(k_soft_disc_table, 0x001926F0, 6);
        class_table(QuadParticle::table, 0x00193410, 7);
        class_table(k_streak_quad_table, 0x00193410, 8);
        class_table(k_rising_quad_table, 0x00193410, 9);
        // Stands in for the array construction: the points start 16 bytes into the block, after
        // the header, and each gets a w of 1.
        on(0x00102580, [](GuestContext* c) {
            u32 first = arg<0>(c) + 16;
            for (u32 i = 0; i < arg<4>(c); ++i) st_f(c, first + 16 * i + 12, 1.0f);
            return first;
        });
    }
    std::vector<f32> position(u32 obj, u32 k) {
        u32 p = ld<u32>(ctx(), obj + 8) + 16 * k;
        return {ld_f(ctx(), p), ld_f(ctx(), p + 4), ld_f(ctx(), p + 8), ld_f(ctx(), p + 12)};
    }
    u32 colour(u32 obj, u32 k) { return ld<u32>(ctx(), ld<u32>(ctx(), obj + 20) + 4 * k); }
    static void near(const std::vector<f32>& got, std::vector<f32> want, const char* what) {
        // The length of the expected list sets how many components are compared.
        for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << what << " [" << i << "]";
    }
    // Returns the guest address of four floats, the form in which the colour routines take their
    // argument.
    u32 rgba(f32 r, f32 g, f32 b, f32 a) {
        u32 c = mem(16);
        const f32 v[4] = {r, g, b, a};
        for (u32 k = 0; k < 4; ++k) st_f(ctx(), c + 4 * k, v[k]);
        return c;
    }
    // The float arguments of the calls to one slot of a table.
    std::vector<std::vector<f32>> floats(u32 k, u32 s) {
        std::vector<std::vector<f32>> out;
        for (const Call& c : calls_to(slot(k, s))) out.push_back({c.f[0], c.f[1]});
        return out;
    }
};

// Vertices 64 and 65 are one full turn after 0 and 1. In that turn one edge goes from radius 1 to
// 2 and the other from 1 to 3, so the arm starts with no width and is 1 wide after a turn.
TEST_F(TimedTest, SpiralArmWindsOutFromTheUnitCircle) {
    u32 obj = mem(3344);
    run(ctx(), func_0018DC60, obj);
    run(ctx(), func_0018DA30, obj, 0.0f);
    near(position(obj, 0), {1, 0, 0, 1}, "0");
    near(position(obj, 1), {1, 0, 0, 1}, "1");
    near(position(obj, 64), {2, 0, 0, 1}, "64");
    near(position(obj, 65), {3, 0, 0, 1}, "65");
    // Vertex 0 can't finish a triangle and is hidden; vertex 2 is the first that can.
    EXPECT_EQ(ld<u16>(ctx(), ld<u32>(ctx(), obj + 24) + 6), 0x8000);
    EXPECT_EQ(ld<u16>(ctx(), ld<u32>(ctx(), obj + 24) + 8 * 2 + 6), 0);
}

// The Japanese program has the three constructors at their own addresses, but not the bases they
// start with: each stops there before it stores a class table.
TEST_F(TimedTest, TheJapaneseConstructorsStopAtTheirBases) {
    const struct {
        GuestFunction ctor;
        const char* base;
    } cases[] = {{func_0018ECE0, "func_00192090"}, {func_00190900, "func_00192850"}, {func_001918C0, "func_00193580"}};
    for (const auto& c : cases) {
        u32 obj = mem(3808);
        // The death test runs its statement in a child process, so the change of release index
        // made there doesn't reach the tests that follow.
        EXPECT_DEATH(
            {
                g_release_index = 1;
                run(ctx(), c.ctor, obj, 2u);
            },
            std::string("call to ") + c.base + ", which is not built for the Japanese release");
    }
}

TEST_F(TimedTest, RingStripGrowsFromEightToSixteenAndStopsWithoutItsTable) {
    u32 obj = mem(3808);
    run(ctx(), func_0018ECE0, obj);
    run(ctx(), func_0018E690, obj, 10.0f);
    // The two t values are texel centres in a texture 256 high: 129.5 / 256 and 158.5 / 256.
    EXPECT_EQ(ld_f(ctx(), ld<u32>(ctx(), obj + 16) + 4), 0.5058594f);
    EXPECT_EQ(ld_f(ctx(), ld<u32>(ctx(), obj + 16) + 16 * 3 + 4), 0.6191406f);
    // The high byte is alpha, about half, over full white.
    EXPECT_EQ(colour(obj, 49), 0x7FFFFFFFu);
    struct Step {
        // The radius eases out from 8 to 16 over the lifetime of 10. At age 5 half the time is
        // left, so it is 16 - 8 * 0.5 * 0.5 = 14. The steps add up: 0, then 5, then 25, which is
        // cut to 10.
        f32 dt, radius;
    } steps[] = {{0.0f, 8.0f}, {5.0f, 14.0f}, {20.0f, 16.0f}};
    for (const Step& s : steps) {
        run(ctx(), func_0018E510, obj, s.dt);
        near(position(obj, 0), {s.radius, 0, 0, 1}, "rim");
        // Even vertices are on the rim and odd ones at the centre. A turn takes 24 pairs, and the
        // one at 48 repeats the first to close the ring.
        near(position(obj, 48), position(obj, 0), "closing pair");
        near(position(obj, 1), {0, 0, 0, 1}, "centre");
    }
    EXPECT_EQ(RingStripElement::age.get(ctx(), obj), 10.0f) << "held at the lifetime";
    // Set only now, after the first object has its table, so the failure falls on the second. The
    // cleared call list then holds that object's calls alone.
    fail_alloc(416);
    g_calls.clear();
    u32 other = mem(3808);
    run(ctx(), func_0018ECE0, other);
    run(ctx(), func_0018E690, other, 10.0f);
    EXPECT_EQ(RingStripElement::table.get(ctx(), other), 0u);
    EXPECT_EQ(count(0x002A2B50), 0u) << "the set-up stops after the failed allocation";
}

TEST_F(TimedTest, RayTurnsItsFiveVerticesAndFadesItsTip) {
    u32 obj = mem(544);
    run(ctx(), func_0018FA90, obj);
    struct Case {
        f32 c, s;
        std::vector<std::vector<f32>> at;
    } cases[] = {
        {1, 0, {{0, 0}, {0.5f, 1}, {-0.5f, 1}, {1, 2}, {-1, 2}}},
        {0, 1, {{0, 0}, {1, -0.5f}, {1, 0.5f}, {2, -1}, {2, 1}}},
    };
    RayElement::half_width.set(ctx(), obj, 1.0f);
    RayElement::length.set(ctx(), obj, 2.0f);
    for (const Case& k : cases) {
        // Cosine and sine are stored directly, so the expected positions don't carry the rounding
        // of an angle.
        RayElement::cos_angle.set(ctx(), obj, k.c);
        RayElement::sin_angle.set(ctx(), obj, k.s);
        run(ctx(), func_0018F850, obj);
        for (u32 i = 0; i < 5; ++i) near(position(obj, i), {k.at[i][0], k.at[i][1], 0, 1}, "ray");
    }
    run(ctx(), func_0018EFD0, obj, rgba(1.0f, 0.8f, 0.5f, 0.3f));
    // The origin is white with alpha 0, the middle pair has the full colour and the far pair the
    // same colour with alpha 0. The scaling truncates: 0.3 * 255 = 76.5 gives 0x4C.
    const u32 want[5] = {0x00FFFFFF, 0x4C7FCCFF, 0x4C7FCCFF, 0x007FCCFF, 0x007FCCFF};
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(colour(obj, i), want[i]) << i;
}

TEST_F(TimedTest, SoftDiscIsClearAtItsRimAndCutToSixSegments) {
    u32 obj = mem(1056);
    // Two segments of half a turn each put the rim at 0.5, -0.5 and 0.5 again, in the odd
    // vertices; the even ones are the centre.
    run(ctx(), func_00190900, obj, 2u);
    run(ctx(), func_00190160, obj);
    near(position(obj, 1), {0.5f, 0, 0, 1}, "rim 0");
    near(position(obj, 3), {-0.5f, 0, 0, 1}, "rim 1");
    near(position(obj, 5), {0.5f, 0, 0, 1}, "rim 2");
    near(position(obj, 4), {0, 0, 0, 1}, "centre");
    run(ctx(), func_00190330, obj, rgba(0.5f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(colour(obj, 0), 0xFF00FF7Fu);
    // The rim keeps the centre's colour and loses only its alpha, so the fade doesn't darken
    // towards the edge.
    EXPECT_EQ(colour(obj, 1), 0x0000FF7Fu);
    u32 big = mem(1056);
    run(ctx(), func_00190900, big, 7u);
    EXPECT_EQ(SoftDiscElement::segments.get(ctx(), big), 6u);
    // Each segment needs a pair and one more pair closes the disc: 2 * (6 + 1) = 14. A request for
    // 7 would need 16.
    EXPECT_EQ(ParticleElement14::count.get(ctx(), big), 14u);
}

TEST_F(TimedTest, QuadBuildsUseTheOrderTableRowOfTheirSign) {
    // Row 1 is row 0 reversed. A negative half width mirrors the corners in x, and the other row
    // changes which vertex each is written to.
    const u8 order[8] = {0, 1, 2, 3, 3, 2, 1, 0};
    for (u32 k = 0; k < 8; ++k) st<u8>(ctx(), 0x004FF890 + k, order[k]);
    u32 q = mem(QuadParticle::size_of);
    run(ctx(), func_001918C0, q);
    // The centre is (1, 2, 3), three different values, so that a swapped axis would show.
    st_f(ctx(), q + 464, 1.0f);
    st_f(ctx(), q + 468, 2.0f);
    st_f(ctx(), q + 472, 3.0f);
    struct Case {
        GuestFunction fn;
        f32 hx;
        std::vector<std::vector<f32>> at;  // by vertex index
    } cases[] = {
        {func_00190A60, 0.5f, {{0.5f, 1.75f, 3}, {1.5f, 1.75f, 3}, {0.5f, 2.25f, 3}, {1.5f, 2.25f, 3}}},
        {func_00190A60, -0.5f, {{0.5f, 2.25f, 3}, {1.5f, 2.25f, 3}, {0.5f, 1.75f, 3}, {1.5f, 1.75f, 3}}},
        {func_0018ED60, 0.5f, {{0.5f, 2, 3.25f}, {1.5f, 2, 3.25f}, {0.5f, 2, 2.75f}, {1.5f, 2, 2.75f}}},
    };
    QuadParticle::half_height.set(ctx(), q, 0.25f);
    for (const Case& k : cases) {
        QuadParticle::half_width.set(ctx(), q, k.hx);
        run(ctx(), k.fn, q);
        for (u32 i = 0; i < 4; ++i) near(position(q, i), {k.at[i][0], k.at[i][1], k.at[i][2], 1}, "corner");
    }
}

TEST_F(TimedTest, StreakNarrowsFadesAndFinishesAfterItsLifetime) {
    u32 obj = mem(576);
    // The table is stored by hand in place of running a constructor, so the update's calls through
    // it land on the fakes.
    st<u32>(ctx(), obj, k_streak_quad_table);
    run(ctx(), func_0018E270, obj, 20.0f, 10.0f);
    const f32 c[4] = {1.0f, 1.0f, 1.0f, 0.25f};
    for (u32 k = 0; k < 4; ++k) st_f(ctx(), obj + 544 + 4 * k, c[k]);
    run(ctx(), func_0018E1E0, obj);
    EXPECT_EQ(floats(8, 72).at(0), (std::vector<f32>{2.0f, 10.0f}));
    int finished_at = 0;
    // The loop may go one step past the expected 21, so a late finish fails the check below
    // instead of running on.
    for (int step = 1; step <= 22 && !finished_at; ++step) {
        g_calls.clear();
        if (run(ctx(), func_0018E090, obj, 1.0f) == 1) finished_at = step;
        u32 colour = calls_to(slot(8, 88)).at(0).a[1];
        // A step draws with the age it finds and advances it afterwards, so step 11 draws at age
        // 10 of 20: 0.25 * (1 - 10 / 20) = 0.125. In the same way age 20 is first seen at step 21,
        // which draws nothing visible and reports the end.
        if (step == 11) {
            EXPECT_EQ(ld_f(ctx(), colour + 12), 0.125f);
        }
        if (finished_at) {
            EXPECT_EQ(ld_f(ctx(), colour + 12), 0.0f);
            EXPECT_EQ(floats(8, 72).at(0)[0], 0.0f) << "no width left";
        }
    }
    EXPECT_EQ(finished_at, 21);
    EXPECT_EQ(StreakQuadElement::age.get(ctx(), obj), 20.0f);
}

TEST_F(TimedTest, RisingQuadEasesUpNarrowsAndFinishes) {
    u32 obj = mem(560);
    st<u32>(ctx(), obj, k_rising_quad_table);
    run(ctx(), func_0018FDC0, obj);
    EXPECT_EQ(run(ctx(), func_0018FBA0, obj, 1.0f), 1u) << "no duration yet";
    run(ctx(), func_0018FDB0, obj, 10.0f, 4.0f, 2.0f);
    struct Case {
        f32 t, y, w, h, alpha;
    } cases[] = {{0.0f, 0.01f, 1.125f, 4.0f, 1.0f}, {5.0f, 1.76f, 0.5625f, 6.0f, 0.5f}};
    for (const Case& k : cases) {
        g_calls.clear();
        // Setting the time directly makes each case independent of the steps before it.
        RisingQuadElement::elapsed.set(ctx(), obj, k.t);
        EXPECT_EQ(run(ctx(), func_0018FBA0, obj, 1.0f), 0u);
        EXPECT_NEAR(ld_f(ctx(), calls_to(slot(9, 68)).at(0).a[1] + 4), k.y, 1e-6);
        EXPECT_EQ(floats(9, 72).at(0), (std::vector<f32>{k.w, k.h}));
        EXPECT_EQ(ld_f(ctx(), calls_to(slot(9, 88)).at(0).a[1] + 12), k.alpha);
        // The step is added after the values are worked out, so they belong to the time set above.
        EXPECT_EQ(RisingQuadElement::elapsed.get(ctx(), obj), k.t + 1.0f);
    }
    // At the full duration the update reports 1 and leaves the time where it is, so further calls
    // can't push it past the end.
    RisingQuadElement::elapsed.set(ctx(), obj, 10.0f);
    EXPECT_EQ(run(ctx(), func_0018FBA0, obj, 1.0f), 1u);
    EXPECT_EQ(RisingQuadElement::elapsed.get(ctx(), obj), 10.0f);
}

}  // namespace
}  // namespace element_test
