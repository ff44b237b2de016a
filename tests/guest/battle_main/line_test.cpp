// The arena step and the battle line over real vector arithmetic: the distance limit, bodies
// meeting on the line or pushed apart in free space, the line rebuilt and the fighters placed
// on it, and a fighter turned to its opponent inside its facing cone.
#include <cmath>

#include "tests/guest/battle_main/battle_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002F87D0);
GUEST_DECLARE_EU(func_002F82F0);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

constexpr u32 M0 = 0x00690000, M1 = 0x00690100;  // the fighters' placement matrices
// Address of the distance limit. SetUp stores 100 there, out of reach of the arena tests that do
// not set their own; the limit test lowers it to 10.
constexpr u32 LIMIT = 0x004B76D0;

struct V {
    f32 x, y, z, w;
};
V get(GuestContext* c, u32 a) { return {ld_f(c, a), ld_f(c, a + 4), ld_f(c, a + 8), ld_f(c, a + 12)}; }
void put(GuestContext* c, u32 a, V v) {
    st_f(c, a, v.x);
    st_f(c, a + 4, v.y);
    st_f(c, a + 8, v.z);
    st_f(c, a + 12, v.w);
}
f32 len3(V v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
// Leaves w as it was, and returns a zero vector unchanged, since dividing by its length would give
// NaN.
V norm3(V v) {
    f32 l = len3(v);
    return l == 0.0f ? v : V{v.x / l, v.y / l, v.z / l, v.w};
}

// The engine's vector and matrix routines, as their descriptions give them.
void fake_length(GuestContext* c, u32) { ret_f(c, len3(get(c, arg<0>(c)))); }
void fake_normalise(GuestContext* c, u32) { put(c, arg<0>(c), norm3(get(c, arg<0>(c)))); ret(c, arg<0>(c)); }
void fake_normalised_copy(GuestContext* c, u32) { put(c, arg<0>(c), norm3(get(c, arg<1>(c)))); ret(c, arg<0>(c)); }
void fake_dot(GuestContext* c, u32) {
    V a = get(c, arg<0>(c)), b = get(c, arg<1>(c));
    ret_f(c, a.x * b.x + a.y * b.y + a.z * b.z);
}
// Scales w as well, so a point with w = 1 scaled by 0.5 ends with w = 0.5.
void fake_scale(GuestContext* c, u32) {
    V v = get(c, arg<1>(c));
    f32 k = arg_f<0>(c);
    put(c, arg<0>(c), {v.x * k, v.y * k, v.z * k, v.w * k});
}
// Row vector times matrix: the rows lie 16 bytes apart and the fourth, the translation, is added w
// times. The whole source is read before the result is written, so both may be the same address.
void fake_apply(GuestContext* c, u32) {
    V v = get(c, arg<1>(c));
    u32 m = arg<2>(c);
    V r[4] = {get(c, m), get(c, m + 16), get(c, m + 32), get(c, m + 48)};
    put(c, arg<0>(c), {v.x * r[0].x + v.y * r[1].x + v.z * r[2].x + v.w * r[3].x,
                       v.x * r[0].y + v.y * r[1].y + v.z * r[2].y + v.w * r[3].y,
                       v.x * r[0].z + v.y * r[1].z + v.z * r[2].z + v.w * r[3].z,
                       v.x * r[0].w + v.y * r[1].w + v.z * r[2].w + v.w * r[3].w});
}
// Sets w to 1 whatever the inputs hold. The two additions below differ from each other in w alone:
// one keeps the first operand's, the other sums both.
void fake_difference(GuestContext* c, u32) {
    V a = get(c, arg<1>(c)), b = get(c, arg<2>(c));
    put(c, arg<0>(c), {a.x - b.x, a.y - b.y, a.z - b.z, 1.0f});
}
void fake_add_keep_w(GuestContext* c, u32) {
    V a = get(c, arg<1>(c)), b = get(c, arg<2>(c));
    put(c, arg<0>(c), {a.x + b.x, a.y + b.y, a.z + b.z, a.w});
}
void fake_add4(GuestContext* c, u32) {
    V a = get(c, arg<1>(c)), b = get(c, arg<2>(c));
    put(c, arg<0>(c), {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w});
}
void fake_copy(GuestContext* c, u32) { put(c, arg<0>(c), get(c, arg<1>(c))); }
void fake_matrix_copy(GuestContext* c, u32) {
    for (u32 i = 0; i < 64; i += 4) st<u32>(c, arg<0>(c) + i, ld<u32>(c, arg<1>(c) + i));
    ret(c, arg<0>(c));
}
void fake_identity(GuestContext* c, u32) {
    for (u32 i = 0; i < 16; ++i) st_f(c, arg<0>(c) + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
    ret(c, arg<0>(c));
}
// Returns the address of the translation row, not a copy, so a write through it moves the matrix
// itself.
void fake_row3(GuestContext* c, u32) { ret(c, arg<0>(c) + 48); }
void fake_point(GuestContext* c, u32) { put(c, arg<0>(c), {0, 0, 0, 1}); }
// Swapping these two elements transposes a rotation about y, which is its inverse. The translation
// row is left alone, so the result is a full inverse only when that row holds no offset.
void fake_invert_rigid(GuestContext* c, u32) {  // the tests' matrices are rotations about y
    u32 m = arg<0>(c);
    f32 a = ld_f(c, m + 8), b = ld_f(c, m + 32);
    st_f(c, m + 8, b);
    st_f(c, m + 32, a);
}
// Takes the angle by address and writes four elements, so the rest of the matrix must already be
// identity. With row vectors a quarter turn takes (0, 0, 1) to (1, 0, 0).
void fake_rotate_y(GuestContext* c, u32) {
    f32 t = ld_f(c, arg<1>(c));
    u32 m = arg<0>(c);
    st_f(c, m, std::cos(t));
    st_f(c, m + 8, -std::sin(t));
    st_f(c, m + 32, std::sin(t));
    st_f(c, m + 40, std::cos(t));
    ret(c, m);
}
void fake_set(GuestContext* c, u32) { put(c, arg<0>(c), {arg_f<0>(c), arg_f<1>(c), arg_f<2>(c), arg_f<3>(c)}); }
// All three arguments are addresses, while the result comes back as a float. A NaN fails both
// comparisons and is returned as it is.
void fake_clamp(GuestContext* c, u32) {
    f32 v = ld_f(c, arg<0>(c)), lo = ld_f(c, arg<1>(c)), hi = ld_f(c, arg<2>(c));
    ret_f(c, v < lo ? lo : v > hi ? hi : v);
}
void fake_acos(GuestContext* c, u32) { ret_f(c, std::acos(arg_f<0>(c))); }
// Returns the double as its 64 raw bits in an integer register; fake_isnan takes the same form
// back, so the two must agree on it.
void fake_to_double(GuestContext* c, u32) {
    double d = arg_f<0>(c);
    u64 bits;
    __builtin_memcpy(&bits, &d, 8);
    ret64(c, bits);
}
void fake_isnan(GuestContext* c, u32) {
    u64 bits = arg64<0>(c);
    double d;
    __builtin_memcpy(&d, &bits, 8);
    ret(c, std::isnan(d) ? 1 : 0);
}
// The comparison is strict, so bodies that just touch do not count as meeting. On overlap both
// centres are overwritten: each goes to the midpoint plus its own direction times its own radius.
// They end ra + rb apart only if the two directions are opposite unit vectors.
void fake_spheres(GuestContext* c, u32) {
    V a = get(c, arg<0>(c)), b = get(c, arg<1>(c)), na = get(c, arg<2>(c)), nb = get(c, arg<3>(c));
    f32 ra = arg_f<0>(c), rb = arg_f<1>(c);
    if (!(len3({a.x - b.x, a.y - b.y, a.z - b.z, 0}) < ra + rb)) return ret(c, 0);
    V m{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2, 1};
    put(c, arg<0>(c), {m.x + na.x * ra, m.y + na.y * ra, m.z + na.z * ra, 1});
    put(c, arg<1>(c), {m.x + nb.x * rb, m.y + nb.y * rb, m.z + nb.z * rb, 1});
    ret(c, 1);
}

// Runs the battle code over working vector arithmetic, so the tests check where the fighters end
// up and not merely which routines were called. A test sets the line or the two positions, runs
// the arena step or one of its parts, and reads the positions back from the matrices. SetUp starts
// both fighters with identity matrices, and the case loops call it again so that no case inherits
// another's placement.
class LineTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The dot product and the vector copy each stand at two addresses, because the engine has
        // two entry points that the same fake can serve.
        const struct {
            u32 address;
            GuestFunction fn;
        } fakes[] = {{0x002AD340, fake_length},      {0x002AD410, fake_normalise},   {0x0013E5D0, fake_normalised_copy},
                     {0x002AD2E0, fake_dot},         {0x0013E5B0, fake_dot},         {0x002ACFD0, fake_scale},
                     {0x002ACE80, fake_apply},       {0x0019F550, fake_difference},  {0x0023D2E0, fake_add_keep_w},
                     {0x002AD0F0, fake_add4},        {0x00149470, fake_copy},        {0x0023D320, fake_copy},
                     {0x0013ADA0, fake_matrix_copy}, {0x0013AEA0, fake_identity},    {0x00147BD0, fake_row3},
                     {0x00147BA0, fake_point},       {0x002ABA40, fake_invert_rigid}, {0x0013AE00, fake_rotate_y},
                     {0x0013E630, fake_set},         {0x0013E570, fake_clamp},       {0x0011F880, fake_acos},
                     {0x00121728, fake_to_double},   {0x0011EE20, fake_isnan},       {0x001484B0, fake_spheres}};
        for (const auto& f : fakes) fake(f.address, f.fn, "vector routine");
        GuestContext* c = ctx();
        const u32 m[2] = {M0, M1}, f[2] = {F0, F1};
        for (u32 i = 0; i < 2; ++i) {
            for (u32 k = 0; k < 16; ++k) st_f(c, m[i] + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);
            Fighter::transform.set(c, f[i], m[i]);
        }
        st_f(c, LIMIT, 100.0f);
        // The cosine bounds are the range on which acos is defined; a value rounded just past 1
        // would otherwise give NaN.
        st_f(c, line_cos_lo, -1.0f);
        st_f(c, line_cos_hi, 1.0f);
        // These two words become the w of the placed positions, one for each player. At 1 the
        // positions remain ordinary points.
        st_f(c, line_w0, 1.0f);
        st_f(c, line_w1, 1.0f);
        BattleState::frame_step.set(c, B, 1.0f);
    }
    // The previous position is stored in the fighter, the current one in the translation row of
    // its matrix. The transform pointer must therefore be set first, as SetUp does; the rotation
    // is not touched.
    void place(u32 f, V prev, V pos) {
        put(ctx(), f + Fighter::previous_position, prev);
        put(ctx(), Fighter::transform.get(ctx(), f) + 48, pos);
    }
    V pos(u32 f) { return get(ctx(), Fighter::transform.get(ctx(), f) + 48); }
    void arena() { call(ctx(), func_002F7590, 0, B); }
};

TEST_F(LineTest, BodiesOnTheLineMeetAtTheMidpoint) {
    // Player 0 stands at z = -s0, so the steps give s0 = -3 and s1 = 4. They are 7 apart, less
    // than 4 + 4, so they meet around the midpoint 0.5: 0.5 - 4 = -3.5 and 0.5 + 4 = 4.5. In the
    // second case -5 and 4 are 9 apart and stay as they are.
    struct Case {
        f32 z0;  // where player 0 stepped to from +10 (player 1 steps from -10 to -4)
        f32 s0, s1;
        u8 contact;
    } cases[] = {{3.0f, -3.5f, 4.5f, 1}, {5.0f, -5.0f, 4.0f, 0}};
    for (const Case& k : cases) {
        SetUp();
        GuestContext* c = ctx();
        BattleState::line_s0.set(c, B, -10.0f);
        BattleState::line_s1.set(c, B, 10.0f);
        for (u32 f : {F0, F1}) {
            Fighter::body_flag.set(c, f, 1);
            Fighter::line_flag.set(c, f, 1);
            Fighter::body_radius.set(c, f, 4.0f);
        }
        place(F0, {0, 0, 10, 1}, {0, 2, k.z0, 1});
        place(F1, {0, 0, -10, 1}, {0, 0, -4, 1});
        arena();
        EXPECT_FLOAT_EQ(BattleState::line_s0.get(c, B), k.s0) << k.z0;
        EXPECT_FLOAT_EQ(BattleState::line_s1.get(c, B), k.s1) << k.z0;
        EXPECT_EQ(Fighter::contact.get(c, F0), k.contact);
        EXPECT_EQ(Fighter::contact.get(c, F1), k.contact);
        // Placed on the line (centre 0, angle 0): player 0 at -s0, each keeping its height.
        V p0 = pos(F0), p1 = pos(F1);
        EXPECT_FLOAT_EQ(p0.z, -k.s0);
        EXPECT_FLOAT_EQ(p1.z, -k.s1);
        EXPECT_EQ(p0.y, 2.0f);
        EXPECT_EQ(p1.y, 0.0f);
        EXPECT_EQ(ld_f(c, M0), 1.0f) << "the orientation stays";
    }
}

TEST_F(LineTest, FreeModePushesApartKeepingHeightsAndRebuildsTheLine) {
    GuestContext* c = ctx();
    for (u32 f : {F0, F1}) {
        Fighter::body_flag.set(c, f, 1);
        Fighter::line_flag.set(c, f, 1);  // but one stands above the other
        Fighter::body_radius.set(c, f, 2.0f);
    }
    // The bodies are 1 apart on the ground and about 3.16 apart in space, less than 2 + 2 either
    // way, so they have to be separated.
    place(F0, {0.5f, 3, 0, 1}, {0.5f, 3, 0, 1});
    place(F1, {-0.5f, 0, 0, 1}, {-0.5f, 0, 0, 1});
    st_f(c, line_ref_x, -1.0f);  // the line's direction: angle 0
    arena();
    EXPECT_EQ(Fighter::contact.get(c, F0), 1u);
    EXPECT_EQ(pos(F0).y, 3.0f);
    EXPECT_EQ(pos(F1).y, 0.0f);
    // The line rebuilt from where they stand now: centre between them, s0 = -s1.
    f32 s1 = BattleState::line_s1.get(c, B);
    // Each stood 0.5 from the centre before the step, so a larger coordinate shows that the push
    // came before the rebuild.
    EXPECT_GT(s1, 0.5f);
    EXPECT_FLOAT_EQ(BattleState::line_s0.get(c, B), -s1);
    EXPECT_FLOAT_EQ(Vector4::x.get(c, B + BattleState::line_centre), 0.0f);
    EXPECT_EQ(BattleState::line_angle.get(c, B), 0.0f);
}

TEST_F(LineTest, RebuildFindsCentreCoordinatesAndAngle) {
    // The expected angles are 0, pi/4 and -pi/2. The reference vector's length matters as well as
    // its direction: (1, 0) gives 0 but (2, 0) gives -pi/2, so normalising it would change the
    // last case.
    struct Case {
        f32 rx, rz, theta;
    } cases[] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.78539819f}, {2.0f, 0.0f, -1.5707964f}};
    for (const Case& k : cases) {
        SetUp();
        GuestContext* c = ctx();
        st_f(c, ground_height, 0.25f);
        st_f(c, line_ref_x, k.rx);
        st_f(c, line_ref_z, k.rz);
        // The heights 7 and -2 must not enter the result: the centre takes the ground height, and
        // the coordinates are half of the level distance 10. Measured in space the distance would
        // be about 13.5.
        place(F0, {}, {-5, 7, 0, 1});
        place(F1, {}, {5, -2, 0, 1});
        call(c, func_002F8480, 0, B);
        EXPECT_EQ(get(c, B + BattleState::line_centre).x, 0.0f);
        EXPECT_EQ(get(c, B + BattleState::line_centre).y, 0.25f);
        EXPECT_EQ(get(c, B + BattleState::line_centre).w, 1.0f);
        EXPECT_FLOAT_EQ(BattleState::line_s0.get(c, B), -5.0f);
        EXPECT_FLOAT_EQ(BattleState::line_s1.get(c, B), 5.0f);
        EXPECT_NEAR(BattleState::line_angle.get(c, B), k.theta, 1e-6) << k.rx << " " << k.rz;
    }
}

// The placement at an angle: a fighter with coordinate s stands at the centre plus Ry(-theta)
// applied to (0, 0, -s, 1), that is x = cx + s sin(theta), z = cz - s cos(theta); each keeps its
// height, and w is its player's word. A rotation of the wrong sign moves both off these points.
TEST_F(LineTest, ThePlacementTurnsTheLineByItsAngle) {
    // In the first case sin 0.5 is about 0.479 and cos 0.5 about 0.878, so player 0 goes to x = 3
    // - 4 * 0.479 = 1.08 and z = -2 + 4 * 0.878 = 1.51. The last case puts both fighters on the
    // same side of the centre.
    struct Case {
        f32 theta, s0, s1;
    } cases[] = {{0.5f, -4.0f, 6.0f}, {-1.25f, -2.5f, 2.5f}, {3.0f, 1.0f, 7.0f}};
    for (const Case& k : cases) {
        SetUp();
        GuestContext* c = ctx();
        st_f(c, line_w0, 0.75f);
        st_f(c, line_w1, 0.5f);
        put(c, B + BattleState::line_centre, {3.0f, 9.0f, -2.0f, 1.0f});
        BattleState::line_angle.set(c, B, k.theta);
        BattleState::line_s0.set(c, B, k.s0);
        BattleState::line_s1.set(c, B, k.s1);
        // Both start far from the line, so a fighter that was not placed cannot pass by chance.
        // Their heights differ from the centre's 9, which must not reach them.
        place(F0, {}, {100.0f, 1.5f, 100.0f, 1.0f});
        place(F1, {}, {-100.0f, -0.5f, -100.0f, 1.0f});
        call(c, func_002F82F0, 0, B);
        SCOPED_TRACE(k.theta);
        V p0 = pos(F0), p1 = pos(F1);
        EXPECT_NEAR(p0.x, 3.0f + k.s0 * std::sin(k.theta), 1e-5);
        EXPECT_NEAR(p0.z, -2.0f - k.s0 * std::cos(k.theta), 1e-5);
        EXPECT_NEAR(p1.x, 3.0f + k.s1 * std::sin(k.theta), 1e-5);
        EXPECT_NEAR(p1.z, -2.0f - k.s1 * std::cos(k.theta), 1e-5);
        EXPECT_EQ(p0.y, 1.5f);
        EXPECT_EQ(p1.y, -0.5f);
        EXPECT_EQ(p0.w, 0.75f);
        EXPECT_EQ(p1.w, 0.5f);
        // Both on the line through the centre: along (sin, cos) at the distances s0 and s1.
        EXPECT_NEAR(std::hypot(p1.x - p0.x, p1.z - p0.z), std::fabs(k.s1 - k.s0), 1e-4);
    }
}

TEST_F(LineTest, DistanceLimitPullsBackOrReturns) {
    // Player 0 is at z = 12, 2 beyond the limit of 10. A step of 1 takes off a tenth of that, 0.2,
    // and a step of 10 all of it. The height 4 does not count: measured in space, the point at the
    // limit would lie near z = 9.49.
    struct Case {
        u8 line_flag;
        f32 step;
        V expected;
    } cases[] = {
        {0, 1.0f, {0, 4, 5, 1}},      // back where it was, at its current height
        {1, 1.0f, {0, 4, 11.8f, 1}},  // a tenth of the way to the point at the limit
        {1, 10.0f, {0, 4, 10, 1}},    // on that point
        {1, 0.0f, {0, 4, 12, 1}},     // time stands still: not moved
    };
    for (const Case& k : cases) {
        SetUp();
        GuestContext* c = ctx();
        st_f(c, LIMIT, 10.0f);
        BattleState::frame_step.set(c, B, k.step);
        Fighter::line_flag.set(c, F0, k.line_flag);
        // Player 1 is 5 from this previous position but 12 from the current one, so it stays put
        // only if the limit is measured from the previous one.
        place(F0, {0, 0, 5, 1}, {0, 4, 12, 1});
        place(F1, {0, 0, 0, 1}, {0, 0, 0, 1});
        arena();
        V p = pos(F0);
        EXPECT_FLOAT_EQ(p.z, k.expected.z) << (int)k.line_flag << " " << k.step;
        EXPECT_EQ(p.y, k.expected.y);
        EXPECT_EQ(pos(F1).z, 0.0f) << "within the limit of player 0's previous position";
    }
}

TEST_F(LineTest, FacingTurnsInsideTheConeAndByPriority) {
    // The threshold is a cosine against the fighter's forward direction, here +z, and equality
    // turns. (1, 0, 5) gives about 0.98, short of 1, while straight behind gives -1, which meets a
    // threshold of -1.
    struct Case {
        f32 threshold;
        V opponent;
        bool turns;
    } cases[] = {{1.0f, {0, 0, 5, 1}, true}, {1.0f, {1, 0, 5, 1}, false}, {-1.0f, {0, 0, -5, 1}, true}, {0.5f, {5, 0, 0, 1}, false}};
    for (const Case& k : cases) {
        SetUp();
        Fighter::facing_threshold.set(ctx(), F0, k.threshold);
        place(F0, {}, {0, 0, 0, 1});
        place(F1, {}, k.opponent);
        call(ctx(), func_002F87D0, 0, F0, F1);
        EXPECT_EQ(calls_to(0x002EA600).size(), k.turns ? 1u : 0u) << k.threshold << " " << k.opponent.x;
    }
    // With equal priorities both fighters turn, player 0 first; with unequal ones only the fighter
    // with the higher value does. In the last row player 0's face flag is 0, which leaves player 1
    // alone.
    struct Priority {
        u8 face0, face1, first0, first1;
        std::vector<u32> turned;
    } priorities[] = {{1, 1, 0, 0, {F0, F1}}, {1, 1, 1, 1, {F0, F1}}, {1, 1, 1, 0, {F0}}, {1, 1, 0, 1, {F1}}, {0, 1, 0, 0, {F1}}};
    for (const Priority& p : priorities) {
        SetUp();
        GuestContext* c = ctx();
        // No cosine is below -2, so the cone lets both through and only the flags decide.
        Fighter::facing_threshold.set(c, F0, -2.0f);
        Fighter::facing_threshold.set(c, F1, -2.0f);
        Fighter::face_flag.set(c, F0, p.face0);
        Fighter::face_flag.set(c, F1, p.face1);
        Fighter::facing_priority.set(c, F0, p.first0);
        Fighter::facing_priority.set(c, F1, p.first1);
        place(F0, {0, 0, 5, 1}, {0, 0, 5, 1});
        place(F1, {0, 0, -5, 1}, {0, 0, -5, 1});
        arena();
        std::vector<u32> turned;
        for (const auto& t : calls_to(0x002EA600)) turned.push_back(t.a[0]);
        EXPECT_EQ(turned, p.turned) << (int)p.first0 << (int)p.first1;
    }
}

}  // namespace
