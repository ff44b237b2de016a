// Element geometry over a fake camera at the current view pointer: the ribbon's strip, colour
// and texture mappings, the trail's point list and strip, the ring, the camera-facing quad, and
// the common object classes' entries.
#include <cmath>

#include "tests/guest/particle_elements/element_test.h"

namespace guest {
GUEST_DECLARE_EU(func_0018D950);
GUEST_DECLARE_EU(func_0018C520);
GUEST_DECLARE_EU(func_0018CDA0);
GUEST_DECLARE_EU(func_0018D010);
GUEST_DECLARE_EU(func_0018D2A0);
GUEST_DECLARE_EU(func_0018D550);
GUEST_DECLARE_EU(func_0018D7A0);
GUEST_DECLARE2(func_0018C3C0, 0x0018C3C0, 0x0018D300);
GUEST_DECLARE2(func_0018C2D0, 0x0018C2D0, 0x0018D210);
GUEST_DECLARE2(func_0018C3E0, 0x0018C3E0, 0x0018D320);
GUEST_DECLARE2(func_0018C420, 0x0018C420, 0x0018D360);
GUEST_DECLARE2(func_0018B840, 0x0018B840, 0x0018C780);
GUEST_DECLARE2(func_0018C4E0, 0x0018C4E0, 0x0018D420);
GUEST_DECLARE2(func_0018AFF0, 0x0018AFF0, 0x0018BF30);
GUEST_DECLARE2(func_0018ADF0, 0x0018ADF0, 0x0018BD30);
GUEST_DECLARE2(func_0018B420, 0x0018B420, 0x0018C360);
GUEST_DECLARE2(func_0018AB00, 0x0018AB00, 0x0018BA40);
GUEST_DECLARE2(func_0018ACE0, 0x0018ACE0, 0x0018BC20);
}  // namespace guest

extern const GuestTableSet g_elements_guest_tables;

namespace element_test {
namespace {

namespace R = RibbonElement;

class GeometryTest : public ElementTest {
protected:
    void SetUp() override {
        ElementTest::SetUp();
        // The ring's table lies just below the ribbon's: lay it out first.
        class_table(k_ring_table, 0x00191D60, 5);
        // Filling a table writes 0x80 bytes, so the ring's fill reaches into this one; writing the
        // ribbon's second leaves its own slots in place.
        class_table(R::table, 0x00191A10, 3);
        // The array construction: a header, then n points at (0, 0, 0, 1).
        on(0x00102580, [](GuestContext* c) {
            // Argument 0 is the block and argument 4 the number of points. The address returned is
            // 16 past the block, which is why a later release has to subtract 16.
            u32 first = arg<0>(c) + 16;
            for (u32 i = 0; i < arg<4>(c); ++i) st_f(c, first + 16 * i + 12, 1.0f);
            return first;
        });
        class_table(QuadParticle::table, 0x00193410, 6);
        view = mem(256);
        // The geometry code finds the camera through this global, so a test can move the eye at
        // any time by writing to the view it points to.
        st<u32>(ctx(), 0x005001F4, view);
        eye(0.0f, 0.0f, 10.0f);
        identity = mem(64);
        // Offsets 0, 20, 40 and 60 are the diagonal of a 4 by 4 matrix of floats.
        for (u32 i = 0; i < 4; ++i) st_f(ctx(), identity + 20 * i, 1.0f);
    }
    void eye(f32 x, f32 y, f32 z) {
        const f32 v[4] = {x, y, z, 1.0f};
        for (u32 k = 0; k < 4; ++k) st_f(ctx(), view + 128 + 4 * k, v[k]);
    }
    // Runs the constructor alone. A ribbon of n points has 2n + 4 vertices, a pair for each point
    // and a pair for each end cap: 8 for two points, 12 for four.
    u32 ribbon(u32 n) {
        u32 obj = mem(R::size_of);
        run(ctx(), func_0018D950, obj, n);
        return obj;
    }
    void point(u32 obj, u32 i, f32 x, f32 y, f32 z) {
        u32 p = R::points.get(ctx(), obj) + 16 * i;
        st_f(ctx(), p, x);
        st_f(ctx(), p + 4, y);
        st_f(ctx(), p + 8, z);
    }
    // The vertex pointer at +8 is read afresh on each call, so a test can use this on both sides
    // of a buffer flip.
    std::vector<f32> position(u32 obj, u32 k) {
        u32 p = ld<u32>(ctx(), obj + 8) + 16 * k;
        return {ld_f(ctx(), p), ld_f(ctx(), p + 4), ld_f(ctx(), p + 8), ld_f(ctx(), p + 12)};
    }
    // Each vertex has an 8-byte record whose last halfword is 0x8000 when the vertex draws no
    // triangle. The first two of a strip have it, as a triangle needs a third vertex.
    u16 hidden(u32 obj, u32 k) { return ld<u16>(ctx(), ld<u32>(ctx(), obj + 24) + 8 * k + 6); }
    static void near(const std::vector<f32>& got, std::vector<f32> want, const char* what) {
        // The assertion returns from this helper on a size mismatch, before the loop can index
        // past the shorter list.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << what << " [" << i << "]";
    }
    u32 view = 0, identity = 0;
};

TEST_F(GeometryTest, TwoPointRibbonFacesTheViewerWithCapsOfItsWidth) {
    u32 obj = ribbon(2);
    EXPECT_EQ(ParticleElementDyn::count.get(ctx(), obj), 8u);
    EXPECT_EQ(calls_to(slot(3, 28)).at(0).a[1], 8u);
    run(ctx(), func_0018D7E0, obj);
    for (u32 k = 0; k < 8; ++k) EXPECT_EQ(hidden(obj, k), k < 2 ? 0x8000 : 0) << k;
    // The other point stays at the origin, so the ribbon runs along x, across the view of an eye
    // at z = 10.
    point(obj, 1, 1.0f, 0.0f, 0.0f);
    run(ctx(), func_0018C520, obj, identity);
    // The side vector is the cross product of the ribbon's direction and the unit line of sight,
    // and it is not made unit length again. At the origin the two are perpendicular and it is 1
    // long; at x = 1 the sight line is (1, 0, -10) / sqrt(101), which leaves 10 / sqrt(101). The
    // caps lie 0.5 beyond each end and reuse that end's side vector.
    const f32 s = 10.0f / std::sqrt(101.0f);
    const std::vector<std::vector<f32>> want = {{-0.5f, -1, 0, 1}, {-0.5f, 1, 0, 1}, {0, -1, 0, 1}, {0, 1, 0, 1},
                                                {1, -s, 0, 1},     {1, s, 0, 1},     {1.5f, -s, 0, 1}, {1.5f, s, 0, 1}};
    for (u32 k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        near(position(obj, k), want[k], "vertex");
    }
    EXPECT_NEAR(s, 0.99504f, 1e-5);
}

// One point gives 2 * 1 + 4 = 6 vertices but no segment to take a direction from, so the build has
// to return before it writes. The comparison is exact because even a rewrite with rounding would
// be a change.
TEST_F(GeometryTest, RibbonOfFewerThanTwoPointsIsLeftUntouched) {
    u32 obj = ribbon(1);
    run(ctx(), func_0018D7E0, obj);
    std::vector<std::vector<f32>> before;
    for (u32 k = 0; k < 6; ++k) before.push_back(position(obj, k));
    run(ctx(), func_0018C520, obj, identity);
    for (u32 k = 0; k < 6; ++k) EXPECT_EQ(position(obj, k), before[k]);
}

TEST_F(GeometryTest, RibbonColourAndTextureMappings) {
    u32 obj = ribbon(2);
    u32 c = mem(16);
    const f32 rgba[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    for (u32 k = 0; k < 4; ++k) st_f(ctx(), c + 4 * k, rgba[k]);
    run(ctx(), func_0018CDA0, obj, c);
    u32 colours = ld<u32>(ctx(), obj + 20);
    // Red is in the low byte and alpha in the high one, and the scaling by 255 truncates: 0.5 *
    // 255 = 127.5 becomes 0x7F, not 0x80.
    for (u32 k = 0; k < 8; ++k) EXPECT_EQ(ld<u32>(ctx(), colours + 4 * k), 0xFF007FFFu) << k;
    struct Case {
        GuestFunction fn;
        // The s coordinate in texels for each of the four vertex pairs. The region starts at 48
        // and is 16 wide; its edges are drawn in to 50 and 63, with 56.5 halfway between and 53.25
        // halfway from 50 to that. The mappings differ in where the two middle pairs fall.
        f32 s[4];
    } cases[] = {
        {func_0018D010, {50, 50, 56.5f, 63}},
        {func_0018D2A0, {50, 50, 53.25f, 63}},
        {func_0018D550, {50, 56.5f, 56.5f, 63}},
    };
    for (const Case& k : cases) {
        run(ctx(), k.fn, obj, 48u, 208u, 16u, 16u);
        u32 uv = ld<u32>(ctx(), obj + 16);
        for (u32 p = 0; p < 4; ++p) {
            // A pair takes 16 bytes, s and t for side 0 and then for side 1. Division by 256 is
            // exact in a float, so equality can be tested directly.
            EXPECT_EQ(ld_f(ctx(), uv + 16 * p), k.s[p] / 256.0f) << p;
            EXPECT_EQ(ld_f(ctx(), uv + 16 * p + 8), k.s[p] / 256.0f);
            EXPECT_EQ(ld_f(ctx(), uv + 16 * p + 4), 223 / 256.0f) << "side 0 takes the bottom";
            EXPECT_EQ(ld_f(ctx(), uv + 16 * p + 12), 209 / 256.0f);
        }
    }
    run(ctx(), func_0018D7E0, obj);
    // Read before the release, which clears the field.
    u32 held = R::points.get(ctx(), obj);
    run(ctx(), func_0018D7A0, obj);
    run(ctx(), func_0018D7A0, obj);
    auto releases = calls_to(0x00100430);
    ASSERT_EQ(releases.size(), 1u) << "the second release finds nothing";
    EXPECT_EQ(releases[0].a[0], held - 16);
}

// The points below the count are committed and the one at the count is the moving head. A commit
// raises the count and copies the head into the next place, so that the strip goes on from there:
// with the count at 1 and the head at 2, {1, 1, 0, 0} becomes {1, 2, 2, 0}. Four points hold at
// most three committed ones, as the head needs the last place.
TEST_F(GeometryTest, TrailCommitsSlidesAndDrops) {
    u32 obj = ribbon(4);
    run(ctx(), func_0018C420, obj);
    for (u32 k = 0; k < 12; ++k) EXPECT_EQ(hidden(obj, k), 0x8000) << k;
    auto x = [&](u32 i) { return ld_f(ctx(), R::points.get(ctx(), obj) + 16 * i); };
    u32 head = mem(16);
    auto move_head = [&](f32 v) {
        // Only x changes, which is enough to tell the points apart.
        st_f(ctx(), head, v);
        run(ctx(), func_0018C3C0, obj, head);
    };
    struct Step {
        f32 head;
        u32 mode, count;
        std::vector<f32> points;
    } steps[] = {
        {1, 1, 1, {1, 1, 0, 0}}, {2, 1, 2, {1, 2, 2, 0}}, {3, 1, 3, {1, 2, 3, 3}},
        {4, 1, 3, {2, 3, 4, 4}},  // full: slides, keeps its count
        {5, 0, 2, {3, 4, 5, 5}},  // drop: the head moves down with the others
    };
    for (const Step& s : steps) {
        move_head(s.head);
        // Mode 1 commits the head and mode 0 drops the oldest point. In the last step the head is
        // written as 5 at index 3, then the points shift down one to {3, 4, 5, 5} and the count
        // falls from 3 to 2.
        run(ctx(), func_0018C2D0, obj, s.mode);
        EXPECT_EQ(TrailElement::count.get(ctx(), obj), s.count) << s.head;
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(x(i), s.points[i]) << s.head << " " << i;
    }
    TrailElement::count.set(ctx(), obj, 0);
    run(ctx(), func_0018C2D0, obj, 0u);
    EXPECT_EQ(TrailElement::count.get(ctx(), obj), 0u) << "a drop at 0 does nothing";
}

TEST_F(GeometryTest, TrailStripHasFullWidthAndSquareCaps) {
    u32 obj = ribbon(4);
    run(ctx(), func_0018C420, obj);
    R::width.set(ctx(), obj, 1.0f);
    point(obj, 1, 2.0f, 0.0f, 0.0f);
    // One committed point at the origin plus the head at x = 2 makes the shortest strip with a
    // direction.
    TrailElement::count.set(ctx(), obj, 1);
    run(ctx(), func_0018B840, obj, identity);
    // Three pairs: the first point moved back by half the width, the head, and a cap half the
    // width beyond it. Both sides stay at 0.5 at x = 2, so unlike the ribbon's the side vector is
    // brought back to unit length.
    const std::vector<std::vector<f32>> want = {{-0.5f, -0.5f, 0, 1}, {-0.5f, 0.5f, 0, 1}, {2, -0.5f, 0, 1},
                                                {2, 0.5f, 0, 1},      {2.5f, -0.5f, 0, 1}, {2.5f, 0.5f, 0, 1}};
    for (u32 k = 0; k < 6; ++k) near(position(obj, k), want[k], "vertex");
    // The strip uses 6 of the 12 vertices. The rest have to stay hidden, or old positions would be
    // drawn.
    for (u32 k = 0; k < 12; ++k) EXPECT_EQ(hidden(obj, k), k < 2 || k >= 6 ? 0x8000 : 0) << k;
    g_calls.clear();
    u32 before = ParticleElementDyn::half.get(ctx(), obj);
    run(ctx(), func_0018C4E0, obj, 0x00A00000u);
    EXPECT_EQ(calls_to(0x002B48A0).at(0).a[1], 0x00A00000u);
    // The half is 0 or 1, and the flip swaps one for the other.
    EXPECT_EQ(ParticleElementDyn::half.get(ctx(), obj), before ^ 1);
    EXPECT_EQ(position(obj, 5), want[5]) << "the flip carries the strip into the other half";
}

TEST_F(GeometryTest, RingClosesOnItsFirstPair) {
    u32 obj = mem(3344);
    run(ctx(), func_0018AFF0, obj);
    EXPECT_EQ(ld<u32>(ctx(), obj), k_ring_table);
    EXPECT_EQ(ParticleElement66::half.get(ctx(), obj), 1u);
    run(ctx(), func_0018ADF0, obj);
    EXPECT_EQ(calls_to(slot(5, 12)).at(0).a[1], 88u);
    near(position(obj, 0), {1, 0, 0, 1}, "vertex 0");
    near(position(obj, 1), {1.2f, 0, 0, 1}, "vertex 1");
    // Vertex 16 is a quarter turn on, so a full turn takes 64 vertices, or 32 pairs. The pair at
    // 64 and 65 repeats the first to close the strip, which makes 66 in all.
    near(position(obj, 16), {0, 1, 0, 1}, "vertex 16");
    near(position(obj, 64), position(obj, 0), "vertex 64");
    near(position(obj, 65), position(obj, 1), "vertex 65");
    for (u32 k = 0; k < 66; ++k) EXPECT_EQ(hidden(obj, k), k < 2 ? 0x8000 : 0) << k;
}

TEST_F(GeometryTest, FacingQuadLiesAcrossTheLineOfSightInTheOrderTableRow) {
    const u8 order[8] = {0, 1, 2, 3, 1, 0, 3, 2};
    // Two rows of four vertex indices, stored in guest data where the build looks them up. Corner
    // j of row r goes to vertex order[4 * r + j], so corner 0 of row 1 goes to vertex 1.
    for (u32 k = 0; k < 8; ++k) st<u8>(ctx(), 0x004FF898 + k, order[k]);
    u32 q = mem(QuadParticle::size_of);
    run(ctx(), func_001918C0, q);
    // With the eye on the y axis the quad has to lie in the plane y = 0, so x and z carry the half
    // sizes.
    eye(0.0f, 10.0f, 0.0f);
    struct Case {
        f32 w, h;
        u32 row;
    } cases[] = {{0.5f, 0.5f, 0}, {0.5f, -0.5f, 1}};
    for (const Case& k : cases) {
        QuadParticle::half_width.set(ctx(), q, k.w);
        QuadParticle::half_height.set(ctx(), q, k.h);
        run(ctx(), func_0018B420, q, identity);
        for (u32 j = 0; j < 4; ++j) {
            std::vector<f32> v = position(q, order[4 * k.row + j]);
            EXPECT_NEAR(std::fabs(v[0]), 0.5f, 1e-6) << j;
            EXPECT_NEAR(v[1], 0.0f, 1e-6) << "perpendicular to the view direction (0, -1, 0)";
            EXPECT_NEAR(std::fabs(v[2]), 0.5f, 1e-6);
            EXPECT_EQ(v[3], 1.0f);
        }
    }
}

TEST_F(GeometryTest, CommonObjectEntriesHandTheWholeObjectAndFlagsOn) {
    struct Case {
        GuestFunction fn;
        u32 offset, target;
    } cases[] = {{func_0018AB00, 160, 0x001887C0}, {func_0018ACE0, 96, 0x00183290}};
    for (const Case& k : cases) {
        g_calls.clear();
        h.add(k.target, [](GuestContext* c, u32 a) {
            g_calls.push_back({a, {arg<0>(c), arg<1>(c)}, {}});
            // Returning the first argument lets the check on the entry's result also prove which
            // object address reached the destructor: 0x00A000A0 less 160 is 0x00A00000.
            ret(c, arg<0>(c));
        }, "destructor");
        EXPECT_EQ(run(ctx(), k.fn, 0x00A00000u + k.offset, 0x10001u), 0x00A00000u);
        ASSERT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(g_calls[0].a[1], 0x10001u) << "flags unchanged";
    }
    // The Japanese table holds each entry 0xF40 further on.
    const GuestTableSet& t = g_elements_guest_tables;
    int found = 0;
    for (s32 i = 0; i < t.count[1]; ++i)
        if (t.table[1][i].address == 0x0018BA40 || t.table[1][i].address == 0x0018BC50) ++found;
    EXPECT_EQ(found, 2);
}

}  // namespace
}  // namespace element_test
