// The VU0 library: products with aliased operands, the vector operations, saturating
// conversions, rotations, the matrix builders, the clip tests and the VIF0/VU0 reset, each
// leaving the interrupt state as it found it.
#include <cmath>

#include "tests/guest/sdk_graphics/gfx_fixture.h"

namespace guest {
// Runs the guest VU0 matrix and vector functions on float data placed at fixed guest addresses and
// compares the results with hand-worked values. SetUp stores the sine coefficients that the
// rotations read; each test then fills its operands with put_floats, passes scalars in fpr[12]
// upwards or as float arguments, and checks the output through expect_floats or expect_ints. The
// operand slots are shared within a test, so a later step may rely on values an earlier one left.
// Matrices are stored by rows, with the translation in the fourth row.
GUEST_DECLARE(func_001064F8);
GUEST_DECLARE(func_00106678);
GUEST_DECLARE(func_001068A0);
GUEST_DECLARE(func_00106910);
GUEST_DECLARE(func_00106980);
GUEST_DECLARE(func_00106A08);
GUEST_DECLARE(func_00106A70);
GUEST_DECLARE(func_00106AD8);
GUEST_DECLARE(func_00106C78);
GUEST_DECLARE(func_00106CE0);
GUEST_DECLARE(func_00106D30);
GUEST_DECLARE(func_00106D80);
GUEST_DECLARE(func_00106DD0);
GUEST_DECLARE(func_00107220);
GUEST_DECLARE(func_00107718);
GUEST_DECLARE(func_001077E0);
GUEST_DECLARE(func_00107888);
GUEST_DECLARE(func_001078A8);
GUEST_DECLARE(func_00107938);
GUEST_DECLARE(func_001071D0);
GUEST_DECLARE(func_001072A8);
GUEST_DECLARE(func_00107358);
GUEST_DECLARE(func_00107418);
GUEST_DECLARE(func_00107480);
GUEST_DECLARE(func_00107588);
GUEST_DECLARE(func_001079A0);
GUEST_DECLARE(func_00107A20);
GUEST_DECLARE(func_00107AD0);
GUEST_DECLARE(func_00107BC0);
}  // namespace guest

namespace {

using namespace guest;
using namespace gfx_test;

// Matrix slots are 64 bytes apart and vector slots 16. V and W are adjacent, so eight floats
// written at V also fill W.
constexpr u32 A = 0x00300000, B = 0x00300040, OUT = 0x00300080, V = 0x003000C0, W = 0x003000D0;
// The largest finite float, which is what the division saturates to instead of an infinity.
constexpr f32 MAXF = 3.40282347e38f;
constexpr f32 HALF_PI = 1.57079637f;

class Vu0Test : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        for (int r : {0, 1}) {  // the sine coefficients of r^9, r^7, r^5, r^3 in both releases' data
            // The release has to be switched before is_jp() is asked, since that picks the address
            // written.
            release(r);
            put_floats(is_jp() ? 0x003D65B0 + 0x6780 : 0x003D65B0,
                       {2.7557319e-6f, -1.9841270e-4f, 8.3333333e-3f, -1.6666667e-1f});
        }
        // Tests start in release 0, whose data addresses they use directly.
        release(0);
    }
    void identity(u32 m) { put_floats(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}); }
    // A tolerance of 0 asks for equality, under which -0 and +0 count as the same, so the sign of
    // a zero is not checked. The length of want decides how many floats are read; anything beyond
    // it goes unchecked.
    void expect_floats(u32 address, std::vector<f32> want, f32 tolerance = 0.0f) {
        std::vector<f32> got = get_floats(address, (u32)want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            if (tolerance == 0.0f) EXPECT_EQ(got[i], want[i]) << "element " << i << ": " << got[i] << " for " << want[i];
            else EXPECT_NEAR(got[i], want[i], tolerance) << "element " << i;
        }
    }
    void expect_ints(u32 address, std::vector<s32> want) {
        for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(ld<s32>(ctx(), address + 4 * (u32)i), want[i]) << i;
    }
};

TEST_F(Vu0Test, MatrixProductWithAliasedOperands) {
    const std::initializer_list<f32> a = {1, 2, 0, 0, 0, 1, 3, 0, 2, 0, 1, 0, 1, 1, 1, 1};
    const std::initializer_list<f32> b = {0, 1, 0, 0, 2, 0, 1, 0, 0, 0, 1, 0, 4, 5, 6, 1};
    // out[i][j] = sum over k of B[i][k] A[k][j]
    const std::vector<f32> want = {0, 1, 3, 0, 4, 4, 1, 0, 2, 0, 1, 0, 17, 14, 22, 1};
    // With the target on A or B, a row stored too early would corrupt an operand still to be read.
    // Both operands are refilled each round because the previous round may have overwritten one.
    for (u32 target : {OUT, A, B}) {
        put_floats(A, a);
        put_floats(B, b);
        call(ctx(), func_00106578, 0, target, A, B);
        expect_floats(target, want);
    }
    put_floats(A, a);
    identity(B);
    call(ctx(), func_00106578, 0, OUT, A, B);
    expect_floats(OUT, std::vector<f32>(a));
    // v x M: a point takes the translation, a direction does not.
    put_floats(V, {1, 2, 3, 1});
    // x = 1*1 + 2*0 + 3*2 + 1*1 = 8; with w = 0 the last term drops out and x is 7.
    call(ctx(), func_001064F8, 0, OUT, A, V);
    expect_floats(OUT, {8, 5, 10, 1});
    put_floats(V, {1, 2, 3, 0});
    call(ctx(), func_001064F8, 0, OUT, A, V);
    expect_floats(OUT, {7, 4, 9, 0});
}

TEST_F(Vu0Test, VectorOperations) {
    put_floats(V, {1, 0, 0, 5});
    put_floats(W, {0, 1, 0, 9});
    // The cross product: the w inputs 5 and 9 must not reach the result, whose w is 0.
    call(ctx(), func_00106608, 0, OUT, V, W);
    expect_floats(OUT, {0, 0, 1, 0});
    put_floats(V, {1, 2, 3, 100});
    put_floats(W, {4, 5, 6, 100});
    // The dot product covers x, y and z: 4 + 10 + 18 = 32. Including w would add 10000.
    call(ctx(), func_00106678, 0, V, W);
    EXPECT_EQ(ctx()->fpr[0], 32.0f);
    // Unlike the dot product, the sum, difference and product work on w too: 200, 0 and 10000.
    call(ctx(), func_00106A08, 0, OUT, V, W);
    expect_floats(OUT, {5, 7, 9, 200});
    call(ctx(), func_00106A70, 0, OUT, V, W);
    expect_floats(OUT, {-3, -3, -3, 0});
    call(ctx(), func_00106AD8, 0, OUT, V, W);
    expect_floats(OUT, {4, 10, 18, 10000});

    put_floats(V, {3, 4, 0, 7});
    // The length comes from x, y and z alone, so it is 5 and the 7 in w plays no part.
    call(ctx(), func_001066E8, 0, OUT, V);
    expect_floats(OUT, {0.6f, 0.8f, 0, 0}, 1e-6f);
    // Checked again exactly, as the comparison above would let a tiny nonzero w through.
    EXPECT_EQ(ld_f(ctx(), OUT + 12), 0.0f);
    // A zero length must give zeros, not the result of dividing by it.
    put_floats(V, {0, 0, 0, 3});
    call(ctx(), func_001066E8, 0, OUT, V);
    expect_floats(OUT, {0, 0, 0, 0});

    // Division by +0: zeros stay zero, the rest saturate with their own sign.
    put_floats(V, {0, 2, -3, 1});
    ctx()->fpr[12] = 0.0f;
    call(ctx(), func_001068A0, 0, OUT, V);
    expect_floats(OUT, {0, MAXF, -MAXF, MAXF});
    ctx()->fpr[12] = 2.0f;
    // Divides x, y and z by 2 but carries w over as 1, where the division before it also changed
    // w.
    call(ctx(), func_00106910, 0, OUT, V);
    expect_floats(OUT, {0, 1, -1.5f, 1});
    call(ctx(), func_00107938, 0, OUT, V);
    expect_floats(OUT, {0, 4, -6, 1});
    // Scales w as well, so it becomes 2; func_00107938 above left it at 1.
    call(ctx(), func_00106B40, 0, OUT, V);
    expect_floats(OUT, {0, 4, -6, 2});

    // Clamp: lo above hi gives hi everywhere.
    put_floats(V, {-5, 0.5f, 9, 1});
    ctx()->fpr[12] = 0.0f, ctx()->fpr[13] = 1.0f;
    call(ctx(), func_00107220, 0, OUT, V);
    expect_floats(OUT, {0, 0.5f, 1, 1});
    // The lower bound is applied first and the upper one last: 0.5 rises to 2, then drops to 1.
    ctx()->fpr[12] = 2.0f, ctx()->fpr[13] = 1.0f;
    call(ctx(), func_00107220, 0, OUT, V);
    expect_floats(OUT, {1, 1, 1, 1});

    // Interpolation: the weight belongs to the first vector.
    put_floats(V, {1, 2, 3, 4});
    put_floats(W, {5, 6, 7, 8});
    for (f32 t : {1.0f, 0.0f}) {
        ctx()->fpr[12] = t;
        call(ctx(), func_00106980, 0, OUT, V, W);
        expect_floats(OUT, t == 1.0f ? std::vector<f32>{1, 2, 3, 4} : std::vector<f32>{5, 6, 7, 8});
        // Interpolates x, y and z but keeps the first vector's w, hence 4 even at weight 0.
        call(ctx(), func_001078A8, 0, OUT, V, W);
        expect_floats(OUT, t == 1.0f ? std::vector<f32>{1, 2, 3, 4} : std::vector<f32>{5, 6, 7, 4});
    }
    // The 42 shows that the copy writes three words and leaves the fourth alone.
    put_floats(OUT, {0, 0, 0, 42});
    call(ctx(), func_00107888, 0, OUT, V);
    expect_floats(OUT, {1, 2, 3, 42});
}

TEST_F(Vu0Test, SaturatingConversions) {
    put_floats(V, {1.5f, -1.5f, 0.03f, 2.0e9f});
    // Fixed point with four fraction bits: 1.5 * 16 = 24, 0.03 * 16 = 0.48 is cut to 0, and 2.0e9
    // * 16 exceeds the signed range and saturates.
    call(ctx(), func_00106CE0, 0, OUT, V);
    expect_ints(OUT, {24, -24, 0, 0x7FFFFFFF});
    put_floats(V, {-3.7f, 3.7f, -3.0e9f, 0});
    // No fraction bits here. Truncation is towards zero, so -3.7 gives -3, and -3.0e9 saturates at
    // the lowest integer.
    call(ctx(), func_00106D30, 0, OUT, V);
    expect_ints(OUT, {-3, 3, (s32)0x80000000u, 0});
    // The nested choice maps each value to its slot: 24, -24, 1 and 16 go to words 0 to 3.
    for (s32 i : {24, -24, 1, 16}) st<s32>(ctx(), V + 4 * (u32)((i == 24) ? 0 : (i == -24) ? 1 : (i == 1) ? 2 : 3), i);
    // The inverse scaling: 1 / 16 = 0.0625.
    call(ctx(), func_00106D80, 0, OUT, V);
    expect_floats(OUT, {1.5f, -1.5f, 0.0625f, 1.0f});
    call(ctx(), func_00106DD0, 0, OUT, V);
    expect_floats(OUT, {24, -24, 1, 16});
}

TEST_F(Vu0Test, TransposeInverseTranslateCopy) {
    put_floats(A, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // In place, so an element must be read before its mirror position is overwritten.
    call(ctx(), func_00106768, 0, A, A);
    expect_floats(A, {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16});
    // A pure translation inverts to the opposite one; rows 0-2 get w = 0 whatever M had.
    put_floats(A, {1, 0, 0, 7, 0, 1, 0, 7, 0, 0, 1, 7, 1, 2, 3, 1});
    call(ctx(), func_001067F0, 0, A, A);
    expect_floats(A, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1});
    // A rotation about z by 90 degrees with a translation.
    put_floats(A, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1});
    // The rotation part is transposed, and the new translation is the old one times that
    // transpose, negated: (5, 6, 7) becomes (6, -5, 7) and then (-6, 5, -7).
    call(ctx(), func_001067F0, 0, OUT, A);
    expect_floats(OUT, {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, -6, 5, -7, 1});
    put_floats(V, {1, 1, 1, 99});
    // Adds x, y and z of V to the fourth row; the 99 in w is ignored and the row keeps its 1.
    call(ctx(), func_00106BA8, 0, OUT, A, V);
    expect_floats(OUT, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 6, 7, 8, 1});
    call(ctx(), func_00106C78, 0, B, OUT);
    expect_floats(B, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 6, 7, 8, 1});
    call(ctx(), func_00106C28, 0, W, V);
    expect_floats(W, {1, 1, 1, 99});
    // Filled with nines so that an element the function failed to write would show.
    put_floats(B, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    call(ctx(), func_00106E20, 0, B);
    expect_floats(B, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

TEST_F(Vu0Test, PerspectiveConversion) {
    identity(A);
    struct Case {
        std::initializer_list<f32> v;
        u32 mode;
        std::vector<s32> want;
    } cases[] = {{{2, 4, 8, 1}, 0, {32, 64, 128, 16}}, {{2, 4, 8, 1}, 1, {32, 64, 8, 1}}, {{2, 4, 8, 2}, 0, {16, 32, 64, 32}}};
    for (const Case& c : cases) {
        put_floats(V, c.v);
        call(ctx(), func_001077E0, 0, OUT, A, V, c.mode);
        expect_ints(OUT, c.want);
    }
    // Two vertices back to back, the second in W's slot.
    put_floats(V, {2, 4, 8, 1, 2, 4, 8, 2});
    call(ctx(), func_00107718, 0, OUT, A, V, 2u, 0u);
    expect_ints(OUT, {32, 64, 128, 16, 16, 32, 64, 32});
    // A count of 0 does nothing at all.
    g_calls.clear();
    // The sevens would reveal a write, and the emptied call list a call made before the count is
    // looked at.
    put_floats(OUT, {7, 7, 7, 7});
    call(ctx(), func_00107718, 0, OUT, A, V, 0u, 0u);
    expect_floats(OUT, {7, 7, 7, 7});
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Vu0Test, InterruptStateOnReturn) {
    put_floats(A, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // One set of arguments serves functions of different arity: OUT as the target and A for both
    // operands.
    set_reg(ctx(), A0, OUT), set_reg(ctx(), A1, A), set_reg(ctx(), A2, A);
    // Both entry states are needed: a function that simply enabled interrupts on return would pass
    // with them on and fail with them off.
    for (bool on : {true, false}) {
        expect_bracket(on, func_00106578);
        expect_bracket(on, func_001064F8);
        expect_bracket(on, func_001066E8);
        expect_bracket(on, func_00106E20);
        expect_bracket(on, func_00106EF0);
        expect_bracket(on, func_001079A0);
        expect_bracket(on, func_00107BC0);
    }
    // The word copy takes no bracket.
    g_calls.clear();
    call(ctx(), func_00107888, 0, OUT, A);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Vu0Test, RotationsAboutOneAxis) {
    struct Case {
        GuestFunction fn;
        f32 angle;
        std::vector<f32> want;  // the rotation of the identity
    } cases[] = {
        {func_00106EF0, HALF_PI, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {func_00106EF0, -HALF_PI, {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {func_00106FE0, HALF_PI, {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1}},
        {func_001070D8, HALF_PI, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        identity(A);
        ctx()->fpr[12] = c.angle;
        call(ctx(), c.fn, 0, A, A, c.angle);  // out is M
        // Compared exactly: at a quarter turn the polynomial's argument is pi/2 - pi/2 = 0, so its
        // error does not appear.
        expect_floats(A, c.want);
    }
    // By 0: the cosine is the polynomial's value at pi/2, the sine never negative.
    identity(A);
    call(ctx(), func_00106EF0, 0, OUT, A, 0.0f);
    EXPECT_NEAR(ld_f(ctx(), OUT), 1.0f, 1e-4f);
    EXPECT_GE(ld_f(ctx(), OUT + 4), 0.0f);
    // A small angle against the host's sine and cosine.
    call(ctx(), func_00106EF0, 0, OUT, A, 0.3f);
    EXPECT_NEAR(ld_f(ctx(), OUT), std::cos(0.3f), 1e-5f);
    EXPECT_NEAR(ld_f(ctx(), OUT + 4), std::sin(0.3f), 1e-5f);
    // Three angles: Rz(z) Ry(y) Rx(x), here z alone (a rotation by 0 is the identity only up to
    // the polynomial's error at pi/2).
    identity(A);
    // The angles are taken from x, y and z in that order, so this is a quarter turn about z.
    put_floats(V, {0, 0, HALF_PI, 0});
    call(ctx(), func_001071D0, 0, OUT, A, V);
    expect_floats(OUT, cases[0].want, 1e-2f);
}

TEST_F(Vu0Test, CameraLightAndProjectionMatrices) {
    put_floats(V, {0, 0, 0, 1});
    put_floats(W, {0, 0, 1, 0});
    put_floats(0x003000E0, {0, 1, 0, 0});
    call(ctx(), func_001072A8, 0, OUT, V, W, 0x003000E0u);
    expect_floats(OUT, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    put_floats(V, {1, 2, 3, 1});
    // The view axes still match the world's, so the fourth row is simply the negated position.
    call(ctx(), func_001072A8, 0, OUT, V, W, 0x003000E0u);
    expect_floats(OUT + 48, {-1, -2, -3, 1});

    put_floats(0x00300100, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
    // The three direction vectors come out negated, so unit axes give -1 on the diagonal.
    call(ctx(), func_00107358, 0, OUT, 0x00300100u, 0x00300110u, 0x00300120u);
    expect_floats(OUT, {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1});
    // The colours are not negated, and V becomes the fourth row as it stands.
    call(ctx(), func_00107418, 0, OUT, 0x00300100u, 0x00300110u, 0x00300120u, V);
    expect_floats(OUT, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});

    // View screen: depth zhi at distance dn, zlo at df.
    const f32 d = 500, kx = 1, ky = 0.5f, ox = 2048, oy = 2048, zlo = 1, zhi = 65535, dn = 10, df = 1000;
    ctx()->fpr[12] = d, ctx()->fpr[13] = kx, ctx()->fpr[14] = ky, ctx()->fpr[15] = ox;
    ctx()->fpr[16] = oy, ctx()->fpr[17] = zlo, ctx()->fpr[18] = zhi, ctx()->fpr[19] = dn;
    {
        // Eight floats fit in fpr[12] to fpr[19]; the ninth, df, goes on the guest stack. The
        // frame reserves that slot, and the function is called directly so that the stack pointer
        // still points at df on entry.
        Frame caller(ctx(), 16);
        st_f(ctx(), caller.sp(), df);
        set_reg(ctx(), A0, OUT);
        func_00107480(ctx(), 0);
    }
    const std::vector<f32> m = get_floats(OUT, 16);
    for (f32 z : {dn, df}) {
        // The point (0, 0, z, 1) times the matrix, with its depth divided by the resulting w.
        const f32 depth = (m[10] * z + m[14]) / (m[11] * z + m[15]);
        EXPECT_NEAR(depth, z == dn ? zhi : zlo, 0.05f) << z;
    }
    EXPECT_EQ(m[0], d * kx);
    EXPECT_EQ(m[5], d * ky);
    EXPECT_EQ(m[8], ox);

    // Drop shadow from a point light at (0, 10, 0) onto y = 1.
    put_floats(V, {0, 10, 0, 0});
    // The plane is given by the coefficients (0, 1, 0) of x, y and z with their sum equal to 1,
    // which is y = 1.
    call(ctx(), func_00107588, 0, OUT, V, 1u, 0.0f, 1.0f, 0.0f);
    put_floats(W, {5, 0, 0, 1});
    call(ctx(), func_001064F8, 0, 0x00300140u, OUT, W);
    // Dividing by w = -10 gives (4.5, 1, 0). The line from the light at height 10 to (5, 0, 0) has
    // covered nine tenths of its way at y = 1, and 0.9 * 5 = 4.5.
    expect_floats(0x00300140, {-45, -10, 0, -10});
}

TEST_F(Vu0Test, ClipTestsAndReset) {
    // The macro mode keeps no status flags: the screen tests give 0, the bounds test stops at
    // its first vertex with 0.
    put_floats(V, {5000, 100, 0, 1});
    EXPECT_EQ(call(ctx(), func_001079A0, 0, V), 0u);
    EXPECT_EQ(call(ctx(), func_00107A20, 0, V, V, V), 0u);
    identity(A);
    put_floats(B, {-1, -1, 0, 0.5f});
    put_floats(B + 16, {1, 1, 0, 2});
    // Two vertices, matching the count of 2 passed below.
    put_floats(OUT, {3, 0, 0, 1, 0, 0, 0, 1});
    EXPECT_EQ(call(ctx(), func_00107AD0, 0, B, B + 16, A, OUT, 2u), 0u);
    g_calls.clear();
    EXPECT_EQ(call(ctx(), func_00107AD0, 0, B, B + 16, A, OUT, 0u), 1u);  // no vertices: none inside
    EXPECT_TRUE(g_calls.empty());

    // Different markers in the two quadwords. The FIFO address keeps the last value written, so
    // reading 0xB2 there shows that the second followed the first.
    st<u32>(ctx(), 0x003D65C0, 0xA1);
    st<u32>(ctx(), 0x003D65D0, 0xB2);
    // Cleared first, so that the 1 found afterwards must come from the reset.
    st<u32>(ctx(), HwReg::vif0_fbrst, 0);
    call(ctx(), func_00107BC0, 0);
    EXPECT_EQ(ld<u32>(ctx(), HwReg::vif0_fbrst), 1u);
    EXPECT_EQ(ld<u32>(ctx(), HwReg::vif0_mark), 0u);
    EXPECT_EQ(ld128(ctx(), HwReg::vif0_fifo).lo, 0xB2u);  // the second quadword last
}

}  // namespace
