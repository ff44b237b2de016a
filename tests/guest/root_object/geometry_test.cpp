// Named nodes, window layouts, the point routines, quaternions, yaw angles, distance constraints
// and the contact tests.
#include <cmath>

#include "guest/root_object/root_object.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_00142D70);
GUEST_DECLARE_EU(func_00142CD0);
GUEST_DECLARE_EU(func_00142C80);
GUEST_DECLARE_EU(func_00142C50);
GUEST_DECLARE2(func_00142650, 0x00142650, 0x00142830);
GUEST_DECLARE_EU(func_00142BA0);
GUEST_DECLARE_EU(func_00142B60);
GUEST_DECLARE_EU(func_00144EE0);
GUEST_DECLARE_EU(func_00144CF0);
GUEST_DECLARE2(func_00147BE0, 0x00147BE0, 0x00147DE0);
GUEST_DECLARE_EU(func_00147B10);
GUEST_DECLARE_EU(func_00147530);
GUEST_DECLARE_EU(func_001475E0);
GUEST_DECLARE_EU(func_00147E50);
GUEST_DECLARE2(func_001481D0, 0x001481D0, 0x001483D0);
GUEST_DECLARE_EU(func_001486D0);
GUEST_DECLARE_EU(func_00148310);
GUEST_DECLARE_EU(func_001484B0);
GUEST_DECLARE_EU(func_00149600);
GUEST_DECLARE_EU(func_00148990);
GUEST_DECLARE_EU(func_00148F90);
GUEST_DECLARE_EU(func_00148910);
GUEST_DECLARE_EU(func_001480A0);
}  // namespace guest

namespace {

using namespace guest;
using namespace engine_test;

void fake_matrix_copy(GuestContext* ctx, u32) {  // func_0013ADA0
    // Copies the 64 bytes word by word, so the bits arrive unchanged.
    for (u32 i = 0; i < 64; i += 4) st<u32>(ctx, arg<0>(ctx) + i, ld<u32>(ctx, arg<1>(ctx) + i));
    ret(ctx, arg<0>(ctx));
}

// Fixture for the geometry routines: engine memory, host versions of the matrix copy, acosf and
// sinf, and the constants the routines read from fixed addresses.
class GeometryTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fake(0x0013ADA0, fake_matrix_copy, "func_0013ADA0");
        fake(0x0011F880, [](GuestContext* c, u32) { ret_f(c, std::acos(arg_f<0>(c))); }, "acosf");
        fake(0x0011F6F0, [](GuestContext* c, u32) { ret_f(c, std::sin(arg_f<0>(c))); }, "sinf");
        // Taylor coefficients for the sine, -1/3! to 1/9!, and on the next line for the cosine,
        // -1/2! to 1/8!. The leading terms x and 1 are not in the tables.
        put_vec(0x004B2710, -1.0f / 6, 1.0f / 120, -1.0f / 5040, 1.0f / 362880);
        put_vec(0x004B2720, -0.5f, 1.0f / 24, -1.0f / 720, 1.0f / 40320);
        // Three letters, so 0x00700003 is the terminator and serves the tests as an empty string.
        put_string(0x00700000, "hip");
    }
    void put_string(u32 at, const char* s) {
        for (u32 i = 0;; ++i) {
            // The zero is stored before the loop ends, so the string is terminated.
            st<u8>(ctx(), at + i, (u8)s[i]);
            if (!s[i]) break;
        }
    }
    // Matrices are stored by rows of four floats, with the translation in row 3.
    std::vector<f32> row(u32 m, u32 r) { return vec(m + 16 * r); }
};

const std::vector<f32> k_identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST_F(GeometryTest, NamedNodesFindTheirNamesAndInvertTheirRestChain) {
    const u32 p = 0x00600000, n = 0x00600200, out = 0x00600400;
    call(ctx(), func_00142D70, 0, p);
    call(ctx(), func_00142D70, 0, n);
    EXPECT_EQ(call(ctx(), func_00142C50, 0, n, 0x00700003u), 1u);  // empty name matches ""
    call(ctx(), func_00142C80, 0, n, 0x00700000u);
    EXPECT_EQ(call(ctx(), func_00142C50, 0, n, 0x00700000u), 1u);
    // The rest matrix starts at byte 208 of a node; 48 and 52 are the x and y of its row 3.
    st_f(ctx(), p + 208 + 48, 1.0f);      // rest translation (1, 0, 0)
    st_f(ctx(), n + 208 + 52, 2.0f);      // rest translation (0, 2, 0)
    call(ctx(), func_00142CD0, 0, n, p);
    EXPECT_EQ(Node::parent.get(ctx(), n), p);
    call(ctx(), func_00142650, 0, out, n);
    // The rest translations of node and parent add up to (1, 2, 0), and the inverse takes that
    // back.
    EXPECT_EQ(row(out, 3), (std::vector<f32>{-1, -2, 0, 1}));
    EXPECT_EQ(matrix(0x00415380), k_identity);  // the static identity, built on first use

    // Resets: rotation keeps the translation, translation keeps the rotation.
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), n + 4 * i, (f32)(i + 10));
    call(ctx(), func_00142BA0, 0, n);
    // Entry 13 is the fourth column, which the rotation reset leaves alone along with row 3.
    EXPECT_EQ(row(n, 0), (std::vector<f32>{1, 0, 0, 13}));
    EXPECT_EQ(row(n, 3), (std::vector<f32>{22, 23, 24, 25}));
    call(ctx(), func_00142B60, 0, n);
    // The translation goes back to the node's rest position, (0, 2, 0), and not to zero.
    EXPECT_EQ(row(n, 3), (std::vector<f32>{0, 2, 0, 1}));
}

// A parent link that the hierarchy refuses (the parent lies below the node) leaves the named
// parent as it was, so the inverse chain of the node ends at the node; a damaged record whose
// named parents loop ends the chain in the fatal dump naming the node it reached at the bound,
// 1,024 parent links up, and a chain of 1,024 links is walked whole.
using GeometryDeathTest = GeometryTest;
TEST_F(GeometryDeathTest, NamedParentLinksThatLoopAreRefusedOrEndInTheFatalDump) {
    const u32 p = 0x00600000, n = 0x00600200, out = 0x00600400;
    call(ctx(), func_00142D70, 0, p);
    call(ctx(), func_00142D70, 0, n);
    st_f(ctx(), n + 208 + 52, 2.0f);  // rest translation (0, 2, 0)
    // With p below n, the next call, which would put n below p, closes a loop and must be refused.
    call(ctx(), func_00142CD0, 0, p, n);
    testing::internal::CaptureStderr();
    call(ctx(), func_00142CD0, 0, n, p);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("lies below it"), std::string::npos);
    EXPECT_EQ(NamedNode::named_parent.get(ctx(), n), 0u);
    EXPECT_EQ(Node::parent.get(ctx(), n), 0u);
    call(ctx(), func_00142650, 0, out, n);
    // Only n's own rest translation is inverted, which shows that p was not taken as its parent.
    EXPECT_EQ(row(out, 3), (std::vector<f32>{0, -2, 0, 1}));

    // Writing the field directly gets past the check in func_00142CD0, which refuses such a link.
    NamedNode::named_parent.set(ctx(), n, p);  // damaged: p's named parent is n
    EXPECT_DEATH(call(ctx(), func_00142650, 0, out, n),
                 "node 00600200: the inverse chain reached it 1024 levels above where it began, deeper than any tree");

    // Records 288 bytes apart, each the named parent of the one before: 1,025 links reach past the
    // bound, 1,024 do not.
    const u32 chain = 0x00800000, size = 288;
    // Links records 0 to 1025 with 1,025 links. Record 1024 is reached after 1,024 links and still
    // has a parent, so the dump names that one.
    for (u32 i = 0; i < 1025; ++i) NamedNode::named_parent.set(ctx(), chain + size * i, chain + size * (i + 1));
    NamedNode::named_parent.set(ctx(), chain + size * 1025, 0);
    char node[64];
    snprintf(node, sizeof node, "node %08X: the inverse chain reached it 1024", chain + size * 1024);
    EXPECT_DEATH(call(ctx(), func_00142650, 0, out, chain), node);
    // Cutting the last link leaves 1,024, the longest chain allowed; here the call only has to
    // return.
    NamedNode::named_parent.set(ctx(), chain + size * 1024, 0);
    call(ctx(), func_00142650, 0, out, chain);
}

// Stands in for the layout's virtual method and records that it was called.
void layout_moved(GuestContext* ctx, u32) { record(ctx, 0x0071000C); }

TEST_F(GeometryTest, WindowLayoutMovesKeepSizesAndBTakesATop) {
    fake(0x0071000C, layout_moved, "moved");
    const u32 r = 0x00600000;
    // Slot +12 of a test class table, which the layout finds through its table pointer at +96.
    st<u32>(ctx(), 0x00710000 + 12, 0x0071000C);
    st<u32>(ctx(), r + 96, 0x00710000);
    // Each rectangle is left, top, right, bottom: A is 100 x 50 and B 50 x 50. Moving to x 50
    // gives A 50 to 150 and B 50 to 100, and B also rises from top 40 to A's 20, so its bottom
    // becomes 70.
    const f32 v[8] = {10, 20, 110, 70, 15, 40, 65, 90};  // A, then B lower than A
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), r + 4 * i, v[i]);
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), r + 20 + 4 * i, v[4 + i]);
    call(ctx(), func_00144EE0, 0, r, 50.0f);
    EXPECT_EQ(vec(r), (std::vector<f32>{50, 20, 150, 70}));
    EXPECT_EQ(vec(r + 20), (std::vector<f32>{50, 20, 100, 70}));
    // One move of both rectangles makes one notification.
    EXPECT_EQ(calls_to(0x0071000C).size(), 1u);
    put_vec(0x00600100, 1, 2, 3, 4);
    // The target starts 4 bytes into the source. Copying word by word upwards would spread the
    // first value over all four, so the routine has to read the source before it writes.
    call(ctx(), func_00144CF0, 0, 0x00600104u, 0x00600100u);  // overlapping: the old source words
    EXPECT_EQ(vec(0x00600104), (std::vector<f32>{1, 2, 3, 4}));
}

TEST_F(GeometryTest, LookAtAndTheForwardAxis) {
    const u32 m = 0x00600000, e = 0x00600100, t = 0x00600110, u = 0x00600120, out = 0x00600130;
    put_vec(e, 1, 2, 3, 1);
    put_vec(t, 1, 2, 3, 1);
    put_vec(u, 0, 1, 0, 1);
    call(ctx(), func_00147BE0, 0, m, e, t, u);
    // With eye and target at the same point there is no direction, and the result is an unrotated
    // matrix at the eye.
    EXPECT_EQ(matrix(m), (std::vector<f32>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));
    put_vec(t, 1, 2, 13, 1);
    call(ctx(), func_00147BE0, 0, m, e, t, u);
    // Looking along +z, row 2 is the view direction and row 1 points against the given up vector.
    EXPECT_EQ(row(m, 0), (std::vector<f32>{-1, 0, 0, 0}));
    EXPECT_EQ(row(m, 1), (std::vector<f32>{0, -1, 0, 0}));
    EXPECT_EQ(row(m, 2), (std::vector<f32>{0, 0, 1, 0}));
    // The view direction is now parallel to the up vector, so no sideways axis can be derived from
    // the two.
    put_vec(t, 1, 9, 3, 1);  // straight above: the fixed rows
    call(ctx(), func_00147BE0, 0, m, e, t, u);
    EXPECT_EQ(row(m, 1), (std::vector<f32>{0, 0, -1, 0}));
    EXPECT_EQ(row(m, 2), (std::vector<f32>{0, 1, 0, 0}));
    put_matrix(m, k_identity.data());
    call(ctx(), func_00147B10, 0, out, m);
    // The forward axis is the matrix's row 2, returned with w 1.
    EXPECT_EQ(vec(out), (std::vector<f32>{0, 0, 1, 1}));
}

TEST_F(GeometryTest, QuaternionsArcSlerpAndFromMatrix) {
    const u32 q = 0x00600000, a = 0x00600100, b = 0x00600110;
    put_vec(a, 1, 0, 0, 0);
    call(ctx(), func_00147530, 0, q, a, a);
    // Quaternions are stored x, y, z, w; the arc from a vector to itself is no rotation.
    EXPECT_EQ(vec(q), (std::vector<f32>{0, 0, 0, 1}));
    put_vec(a, 0, 0, 0, 1);
    // A quarter turn about y. Half of it is 45 degrees, so y is sin 22.5 = 0.38268 and w is cos
    // 22.5 = 0.92388.
    put_vec(b, 0, 0.70710677f, 0, 0.70710677f);
    call(ctx(), func_001475E0, 0, q, a, b, 0.5f);
    EXPECT_NEAR(vec(q)[1], 0.38268f, 1e-4);
    EXPECT_NEAR(vec(q)[3], 0.92388f, 1e-4);
    call(ctx(), func_001475E0, 0, q, a, b, 1.0f);
    EXPECT_EQ(vec(q), vec(b));
    call(ctx(), func_001475E0, 0, a, a, b, 0.0f);  // the destination is q0: zero-and-one first
    EXPECT_EQ(vec(a), (std::vector<f32>{0, 0, 0, 1}));
    put_vec(b, -0.5f, -0.5f, -0.5f, -0.5f);
    put_vec(a, 0.5f, 0.5f, 0.5f, 0.5f);
    // The dot product is -1, so the second quaternion is negated first and the weights 0.7 and 0.3
    // add up to the first again. Without the change of sign they would give 0.4 of it.
    call(ctx(), func_001475E0, 0, q, a, b, 0.3f);  // -q0: the same rotation, linear weights
    EXPECT_EQ(vec(q), vec(a));
    const u32 m = 0x00600200;
    put_matrix(m, k_identity.data());
    call(ctx(), func_00147E50, 0, q, m);
    EXPECT_EQ(vec(q), (std::vector<f32>{0, 0, 0, 1}));
}

// The frame core's float helpers, as the yaw routine uses them.
void fake_vec4(GuestContext* ctx, u32) {
    // The four floats arrive in registers $f12 to $f15, the address in $a0.
    for (u32 i = 0; i < 4; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, ctx->fpr[12 + i]);
    ret(ctx, arg<0>(ctx));
}
void fake_normalised(GuestContext* ctx, u32) {
    u32 d = arg<0>(ctx), s = arg<1>(ctx);
    // The length covers x, y and z only, and w is passed through. A zero vector divides 0 by 0 and
    // gives NaN, which fake_isnan can report.
    f32 x = ld_f(ctx, s), y = ld_f(ctx, s + 4), z = ld_f(ctx, s + 8), l = std::sqrt(x * x + y * y + z * z);
    st_f(ctx, d, x / l), st_f(ctx, d + 4, y / l), st_f(ctx, d + 8, z / l), st_f(ctx, d + 12, ld_f(ctx, s + 12));
}
void fake_dot3(GuestContext* ctx, u32) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx);
    ret_f(ctx, ld_f(ctx, a) * ld_f(ctx, b) + ld_f(ctx, a + 4) * ld_f(ctx, b + 4) + ld_f(ctx, a + 8) * ld_f(ctx, b + 8));
}
void fake_clamp(GuestContext* ctx, u32) {
    // The value and both bounds are passed by address, the result by value. NaN fails both
    // comparisons and comes back unchanged.
    f32 v = ld_f(ctx, arg<0>(ctx)), lo = ld_f(ctx, arg<1>(ctx)), hi = ld_f(ctx, arg<2>(ctx));
    ret_f(ctx, v < lo ? lo : hi < v ? hi : v);
}
// Doubles travel as 64-bit patterns in integer registers, which is also how fake_isnan takes its
// argument.
void fake_widen(GuestContext* ctx, u32) { ret64(ctx, d2u((f64)arg_f<0>(ctx))); }
void fake_isnan(GuestContext* ctx, u32) { ret(ctx, std::isnan(u2d(arg64<0>(ctx))) ? 1 : 0); }
// The last angle handed to the object's virtual method, since func_001481D0 delivers its result
// that way.
f32 g_angle;
void angle_set(GuestContext* ctx, u32) { g_angle = arg_f<0>(ctx); }

// Adds the helpers that the yaw and constraint routines call, and catches the angle in slot +12 of
// the class table at 0x004C8900.
class YawTest : public GeometryTest {
protected:
    void SetUp() override {
        GeometryTest::SetUp();
        fake(0x0013E630, fake_vec4, "vec4");
        fake(0x0013E5D0, fake_normalised, "normalised");
        fake(0x0013E5B0, fake_dot3, "dot3");
        fake(0x0013E570, fake_clamp, "clamp");
        fake(0x00121728, fake_widen, "widen");
        fake(0x0011EE20, fake_isnan, "isnan");
        fake(0x00710000, angle_set, "angle");
        st<u32>(ctx(), 0x004C8900 + 12, 0x00710000);
        // The two words hold -1 and 1, the ends of the range acosf accepts.
        st_f(ctx(), 0x004FF7EC, -1.0f);
        st_f(ctx(), 0x004FF7E8, 1.0f);
    }
};

TEST_F(YawTest, HeadingsFromOnePointToAnother) {
    const u32 obj = 0x00600000, f = 0x00600100, t = 0x00600110;
    put_vec(f, 0, 0, 0, 1);
    struct Case {
        f32 tx, tz, want;
    };
    const f32 pi = 3.14159274f;
    // The target's height of 7 has no influence. +x gives pi / 2, -z gives pi, and +z gives a full
    // turn rather than 0; a target straight above, with no heading at all, gives pi.
    for (Case c : {Case{0, 0, pi}, Case{0, 5, 2 * pi}, Case{0, -5, pi}, Case{5, 0, pi / 2}}) {
        put_vec(t, c.tx, 7, c.tz, 1);
        call(ctx(), func_001481D0, 0, obj, f, t);
        EXPECT_NEAR(g_angle, c.want, 1e-5) << c.tx << " " << c.tz;
    }
}

TEST_F(YawTest, ConstraintsPushPullAndSeparate) {
    const u32 p = 0x00600000, q = 0x00600100;
    put_vec(p, 3, 0, 0, 1);
    put_vec(q, 0, 0, 0, 1);
    // The points are 3 apart and the radii add up to 3: touching counts as no contact.
    EXPECT_EQ(call(ctx(), func_001486D0, 0, p, q, 1.0f, 2.0f), 0u);  // exactly touching: strict
    put_vec(p, 0, 0, 0, 1);
    put_vec(q, 0, 0, 0, 1);
    put_vec(0x00600200, 0, 0, 10, 1);
    // A distance equal to the limit is still allowed. With the limit 4, p is pulled along the line
    // towards the other point, from 10 away to 4 away, and so ends at z 6.
    EXPECT_EQ(call(ctx(), func_00148310, 0, p, 0x00600200u, 10.0f), 0u);
    EXPECT_EQ(call(ctx(), func_00148310, 0, p, 0x00600200u, 4.0f), 1u);
    EXPECT_NEAR(vec(p)[2], 6.0f, 1e-5);

    const u32 a = 0x00600300, b = 0x00600310, da = 0x00600320, db = 0x00600330;
    put_vec(a, 0, 0, 0, 9);
    put_vec(b, 2, 0, 0, 9);
    put_vec(da, -1, 0, 0, 0);
    put_vec(db, 1, 0, 0, 0);
    // The points are 2 apart. Radii of 1 and 1 just touch and nothing moves; 2 and 2 overlap by 2,
    // and each point moves 1 along its own direction, to -1 and 3. The w of 9 shows that the
    // routine writes 1 there.
    EXPECT_EQ(call(ctx(), func_001484B0, 0, a, b, da, db, 1.0f, 1.0f), 0u);
    EXPECT_EQ(call(ctx(), func_001484B0, 0, a, b, da, db, 2.0f, 2.0f), 1u);
    EXPECT_EQ(vec(a), (std::vector<f32>{-1, 0, 0, 1}));
    EXPECT_EQ(vec(b), (std::vector<f32>{3, 0, 0, 1}));
}

// Fixture with one right-angled triangle on the plane y = 0, its legs 10 long. func_00149600
// completes the record with the normal at +48, so it has to run after the corners are set. The
// four kind words get distinct values, which lets a test see which part was hit.
class FaceTest : public GeometryTest {
protected:
    const u32 tri = 0x00600000, out = 0x00600100;
    void SetUp() override {
        GeometryTest::SetUp();
        put_vec(tri, 0, 0, 0, 1);
        put_vec(tri + 16, 0, 0, 10, 1);
        put_vec(tri + 32, 10, 0, 0, 1);
        call(ctx(), func_00149600, 0, tri);
        st<u32>(ctx(), 0x004FF7DC, 0x11);
        st<u32>(ctx(), 0x004FF7E0, 0x22);
        st<u32>(ctx(), 0x004FF7E4, 0x33);
        st<u32>(ctx(), 0x004FF7D8, 0x44);
    }
};

TEST_F(FaceTest, SpheresTouchTheFaceEdgesAndCorners) {
    EXPECT_EQ(vec(tri + 48), (std::vector<f32>{0, 1, 0, 1}));
    const u32 o = 0x00600200;
    struct Case {
        f32 x, y, z, r;
        u32 answer, kind;
    };
    // Worked through with radius 1: 0.5 above the inside hits the face (0x11); exactly 1 above it
    // does not count; 0.5 up and 0.5 beyond the edge z = 0 is 0.71 away and hits the edge (0x22);
    // 0.5 off in all three directions is 0.87 from the corner and hits it (0x33); the last is far
    // away.
    const Case cases[] = {{2, 0.5f, 2, 1, 1, 0x11}, {2, 1, 2, 1, 0, 0}, {5, 0.5f, -0.5f, 1, 1, 0x22}, {-0.5f, 0.5f, -0.5f, 1, 1, 0x33},
                          {20, 0.5f, 20, 1, 0, 0}};
    for (const Case& c : cases) {
        put_vec(o, c.x, c.y, c.z, 1);
        // Cleared each time, so a kind left by the case before cannot pass for this one's.
        st<u32>(ctx(), out + 12, 0);
        EXPECT_EQ(call(ctx(), func_00148990, 0, tri, o, out, c.r), c.answer) << c.x << " " << c.z;
        if (c.answer) { EXPECT_EQ(ld<u32>(ctx(), out + 12), c.kind); }
    }
    put_vec(o, 8, 0.5f, 8, 1);  // near the parallelogram's fourth corner: the second half finds it
    // The long edge is x + z = 10, and (8, 8) lies about 4.2 beyond it, so the triangle alone is
    // missed.
    EXPECT_EQ(call(ctx(), func_00148990, 0, tri, o, out, 1.0f), 0u);
    EXPECT_EQ(call(ctx(), func_00148910, 0, tri, o, out, 0u, 0u, 1.0f), 1u);
}

TEST_F(FaceTest, SegmentsCrossInsideTheFaceIncludingTheirEnds) {
    const u32 s = 0x00600200, q = 0x00600210;
    put_vec(s, 2, 1, 2, 1);
    put_vec(q, 2, 0, 2, 1);  // its end on the face
    // An end point lying exactly on the plane counts as a crossing, unlike the sphere that only
    // touches.
    EXPECT_EQ(call(ctx(), func_00148F90, 0, tri, s, q, out, 0u), 1u);
    EXPECT_EQ(vec(out)[1], 0.0f);
    EXPECT_EQ(ld<u32>(ctx(), out + 12), 0x44u);
    // Both ends have y 1, so the segment never reaches the plane.
    put_vec(q, 9, 1, 9, 1);  // parallel to the face
    EXPECT_EQ(call(ctx(), func_00148F90, 0, tri, s, q, out, 0u), 0u);
    const u32 seg = 0x00600300;
    // func_001480A0 takes the segment as one record with its two points 16 bytes apart. It crosses
    // at y 0, and the last argument 0 means that the caller wants no point back.
    put_vec(seg, 2, 1, 2, 1);
    put_vec(seg + 16, 2, -1, 2, 1);
    EXPECT_EQ(call(ctx(), func_001480A0, 0, seg, tri, 0u), 1u);  // a scratch point of its own
}

}  // namespace
