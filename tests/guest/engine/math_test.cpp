// The Matrix4, Vector4 and rotation routines (aliased operands included), and the comparator
// sort.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002ABC40);
GUEST_DECLARE2(func_002AC180, 0x002AC180, 0x002AF0D0);
GUEST_DECLARE_EU(func_002AD0F0);
GUEST_DECLARE_EU(func_002AD1A0);
GUEST_DECLARE2(func_002ACF00, 0x002ACF00, 0x002AFE50);
GUEST_DECLARE_EU(func_002AC9A0);
GUEST_DECLARE_EU(func_002AC260);
}  // namespace guest

namespace {

using namespace guest;
using namespace engine_test;

class MathTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The disc's polynomial factors of the sine and cosine routine.
        put_vec(0x004B2710, -1.0f / 6, 1.0f / 120, -1.0f / 5040, 1.0f / 362880);
        put_vec(0x004B2720, -0.5f, 1.0f / 24, -1.0f / 720, 1.0f / 40320);
    }
    const u32 A = 0x00600000, B = 0x00600040, D = 0x00600080, V = 0x006000C0, W = 0x006000D0, R = 0x006000E0;
    void put_m(u32 at, std::vector<f32> m) { put_matrix(at, m.data()); }
};

std::vector<f32> product(const std::vector<f32>& a, const std::vector<f32>& b) {
    std::vector<f32> d(16);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            f32 acc = a[i * 4] * b[j];
            for (int k = 1; k < 4; ++k) acc += a[i * 4 + k] * b[k * 4 + j];
            d[i * 4 + j] = acc;
        }
    return d;
}

// The product's steps one lane at a time, each clamped: the bits of every element.
std::vector<u32> clamped_product(const std::vector<f32>& a, const std::vector<f32>& b) {
    std::vector<u32> d(16);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            f32 acc = fmul(b[j], a[i * 4]);
            for (int k = 1; k < 4; ++k) acc = fmadd(acc, b[k * 4 + j], a[i * 4 + k]);
            d[i * 4 + j] = f2u(acc);
        }
    return d;
}

const std::vector<f32> k_a = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1};
const std::vector<f32> k_b = {0.5f, -1, 2, 0, 3, 0.25f, -2, 0, 1, 1, 1, 0, -4, 5, 6, 1};

TEST_F(MathTest, ProductGivesTheSameResultWhenTheDestinationIsAnOperand) {
    const auto want = product(k_a, k_b);
    put_m(A, k_a), put_m(B, k_b);
    call(ctx(), func_002ABB90, 0, D, A, B);
    EXPECT_EQ(matrix(D), want);
    call(ctx(), func_002ABB90, 0, A, A, B);
    EXPECT_EQ(matrix(A), want);
    put_m(A, k_a);
    call(ctx(), func_002ABB90, 0, B, A, B);
    EXPECT_EQ(matrix(B), want);
    put_m(B, k_b);
    EXPECT_EQ(call(ctx(), func_002ABB30, 0, A, B), A);
    EXPECT_EQ(matrix(A), want);
    EXPECT_TRUE(interrupts_enabled(ctx()));
}

// Matrices in the scratchpad, in kseg0 and off the quadword grid (each row's low four bits are
// cleared, as a quadword access clears them) give the same product and identity as in segment 0.
TEST_F(MathTest, ProductAndIdentityOutsideSegmentZeroAndOffTheQuadwordGrid) {
    const auto want = product(k_a, k_b);
    const u32 a = 0x70000100, b = 0x80600048, d = 0x00600084;
    put_m(a, k_a), put_m(b & ~15u, k_b);
    call(ctx(), func_002ABB90, 0, d, a, b);
    EXPECT_EQ(matrix(d & ~15u), want);
    call(ctx(), func_002AC130, 0, a + 4);
    EXPECT_EQ(matrix(a), (std::vector<f32>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

// Every step of the product is clamped as VU0 does it: overflowing products and sums become
// the largest float of their sign, denormal ones a signed zero, infinities and NaNs read from
// memory the largest float; the accumulation runs MULAx, MADDAy, MADDAz, MADDw.
TEST_F(MathTest, ProductClampsEveryStep) {
    const f32 big = 3e38f, tiny = u2f(0x00000010u), inf = u2f(0x7F800000u), nan = u2f(0xFFC00000u);
    const std::vector<f32> a = {big, big, -big, 1, 1e-20f, 1e-20f, 2, -0.0f, inf, 1, nan, 0, -1, tiny, 1e30f, 1e10f};
    const std::vector<f32> b = {big, -1, 1e-30f, 0, 2, big, -1e-30f, tiny, -big, 3, 0.5f, -inf, 1, 1, nan, 2};
    const std::vector<u32> want = clamped_product(a, b);
    put_m(A, a), put_m(B, b);
    call(ctx(), func_002ABB90, 0, D, A, B);
    std::vector<u32> got(16);
    for (u32 i = 0; i < 16; ++i) got[i] = ld<u32>(ctx(), D + 4 * i);
    EXPECT_EQ(got, want);
    // Among them: overflows to the largest float and results that vanish to a signed zero.
    EXPECT_EQ(want[0], 0x7F7FFFFFu);
    EXPECT_TRUE(std::any_of(want.begin(), want.end(), [](u32 w) { return (w & 0x7FFFFFFFu) == 0; }));
}

// Products of matrices whose elements lie around the edges of the range that needs no clamp
// (magnitudes 2^-50 and 2^51), with cancelling terms, give the clamped steps' result bit for bit.
TEST_F(MathTest, ProductsNearTheClampingRangeMatchTheClampedSteps) {
    u32 seed = 12345;
    auto next = [&seed]() { return seed = seed * 1664525u + 1013904223u; };
    // Every other round stays inside the range, the others cross its edges, far enough that
    // products and sums overflow or vanish. Some elements of B mirror those of A, so that terms
    // cancel.
    const int inside[] = {-50, -49, -30, -1, 0, 1, 30, 49, 50};
    const int across[] = {-75, -70, -64, -52, -51, -50, 50, 51, 52, 64, 70, 75};
    for (int round = 0; round < 1000; ++round) {
        std::vector<f32> a(16), b(16);
        for (int i = 0; i < 32; ++i) {
            u32 r = next();
            int e = round & 2 ? across[(r >> 8) % 12] : inside[(r >> 8) % 9];
            f32 mantissa = 1.0f + (f32)((r >> 12) & 0xFFFFF) / 1048576.0f;
            f32 x = (r & 1 ? -1 : 1) * ldexpf(mantissa, e) * (r % 7 == 0 ? 0.0f : 1.0f);
            if (i < 16) a[i] = x;
            else b[i - 16] = r % 3 == 0 ? -a[(i - 16) ^ 5] : x;
        }
        if (round & 1) std::swap(a[1], b[4]);
        const std::vector<u32> want = clamped_product(a, b);
        put_m(A, a), put_m(B, b);
        call(ctx(), func_002ABB90, 0, D, A, B);
        for (u32 i = 0; i < 16; ++i) ASSERT_EQ(ld<u32>(ctx(), D + 4 * i), want[i]) << round << " " << i;
    }
}

TEST_F(MathTest, IdentityTransposeAndRigidInverse) {
    put_m(D, k_a);
    call(ctx(), func_002AC130, 0, D);
    EXPECT_EQ(matrix(D), (std::vector<f32>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(g_di_count, 1u);
    EXPECT_EQ(g_ei_count, 1u);

    put_m(A, k_a);
    call(ctx(), func_002ABA00, 0, A);
    EXPECT_EQ(matrix(A), (std::vector<f32>{1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0, 10, 11, 12, 1}));

    // Identity rotation, no translation: the translation becomes -0.0; column 3 and m33 stay.
    put_m(A, {1, 0, 0, 7, 0, 1, 0, 8, 0, 0, 1, 9, 0, 0, 0, 5});
    call(ctx(), func_002ABA40, 0, A);
    auto m = matrix(A);
    EXPECT_EQ(m, (std::vector<f32>{1, 0, 0, 7, 0, 1, 0, 8, 0, 0, 1, 9, 0, 0, 0, 5}));
    EXPECT_TRUE(std::signbit(m[12]) && std::signbit(m[13]) && std::signbit(m[14]));

    // A rotation about z by 90 degrees with a translation, inverted twice.
    const std::vector<f32> rigid = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1};
    put_m(A, rigid);
    call(ctx(), func_002ABA40, 0, A);
    EXPECT_EQ(matrix(A), (std::vector<f32>{0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, -4, 3, -5, 1}));
    call(ctx(), func_002ABA40, 0, A);
    EXPECT_EQ(matrix(A), rigid);
}

TEST_F(MathTest, DiagonalColumnAndSixteenValues) {
    // The axis rotations call newlib's cosf, which the European table does not have yet.
    call(ctx(), func_002AC130, 0, D);
    put_vec(V, 2, 3, 4, 5);
    call(ctx(), func_002ABC40, 0, D, V);
    auto m = matrix(D);
    EXPECT_EQ(m[0], 2.0f);
    EXPECT_EQ(m[5], 3.0f);
    EXPECT_EQ(m[10], 4.0f);

    call(ctx(), func_002AC100, 0, D, V, 3);
    m = matrix(D);
    EXPECT_EQ((std::vector<f32>{m[3], m[7], m[11], m[15]}), (std::vector<f32>{2, 3, 4, 5}));
    put_m(A, k_a);
    call(ctx(), func_002AC100, 0, A, V, 4);  // refused
    call(ctx(), func_002AC100, 0, A, V, -1);
    EXPECT_EQ(matrix(A), k_a);
    EXPECT_EQ(ld_f(ctx(), A + 64), 0.0f);

    for (u32 i = 0; i < 8; ++i) ctx()->fpr[12 + i] = (f32)i;
    const u32 sp = 0x01F00000;
    set_reg(ctx(), SP, sp);
    for (u32 i = 0; i < 8; ++i) st_f(ctx(), sp + 8 * i, (f32)(8 + i));
    EXPECT_EQ(call(ctx(), func_002AC180, 0, D), D);
    std::vector<f32> want;
    for (int i = 0; i < 16; ++i) want.push_back((f32)i);
    EXPECT_EQ(matrix(D), want);
}

TEST_F(MathTest, VectorRoutines) {
    put_vec(V, 1, 2, 3, 4);
    put_vec(W, 0.5f, -1, 2, 1);
    struct Binary {
        GuestFunction fn;
        std::vector<f32> want;
    };
    const Binary binaries[] = {
        {func_002AD0F0, {1.5f, 1, 5, 5}}, {func_002ACDC0, {1.5f, 1, 5, 5}}, {func_002AD040, {0.5f, 3, 1, 3}},
        {func_002AD1A0, {0.5f, -2, 6, 4}}, {func_002AD200, {7, -0.5f, -2, 1}},
    };
    for (const Binary& b : binaries) {
        call(ctx(), b.fn, 0, R, V, W);
        EXPECT_EQ(vec(R), b.want);
    }
    call(ctx(), func_002ACFD0, 0, R, V, 2.0f);
    EXPECT_EQ(vec(R), (std::vector<f32>{2, 4, 6, 8}));
    call(ctx(), func_002ACD50, 0, R, V, -1.0f);
    EXPECT_EQ(vec(R), (std::vector<f32>{-1, -2, -3, -4}));
    call(ctx(), func_002ACCE0, 0, R, V, 2.0f);
    EXPECT_EQ(vec(R), (std::vector<f32>{0.5f, 1, 1.5f, 2}));
    put_vec(R, 1, 0, -2, 0);
    call(ctx(), func_002ACF00, 0, R, 0.0f);  // 1 / 0 is the largest float
    EXPECT_EQ(vec(R), (std::vector<f32>{FLT_MAX, 0, -FLT_MAX, 0}));

    call(ctx(), func_002AD2E0, 0, V, V);
    EXPECT_EQ(ret_f_of(ctx()), 14.0f);
    call(ctx(), func_002AD270, 0, V, V);
    EXPECT_EQ(ret_f_of(ctx()), 30.0f);
    put_vec(R, 3, 4, 0, 9);
    call(ctx(), func_002AD340, 0, R);
    EXPECT_EQ(ret_f_of(ctx()), 5.0f);
    put_vec(R, 1, 1, 1, 1);
    call(ctx(), func_002AC9A0, 0, R);
    EXPECT_EQ(ret_f_of(ctx()), 2.0f);

    put_vec(R, 3, 0, 4, 7);
    EXPECT_EQ(call(ctx(), func_002AD410, 0, R), R);
    EXPECT_EQ(vec(R), (std::vector<f32>{0.6f, 0, 0.8f, 7}));
    put_vec(R, 0, -0.0f, 0, 7);
    call(ctx(), func_002AD410, 0, R);
    auto z = vec(R);
    EXPECT_EQ(z, (std::vector<f32>{0, 0, 0, 7}));
    EXPECT_TRUE(std::signbit(z[1]));

    put_vec(R, -5, 0.5f, 5, 2);
    call(ctx(), func_002AD3A0, 0, R, 0.0f, 1.0f);
    EXPECT_EQ(vec(R), (std::vector<f32>{0, 0.5f, 1, 1}));
    call(ctx(), func_002AD3A0, 0, R, 3.0f, 2.0f);  // low above high: high everywhere
    EXPECT_EQ(vec(R), (std::vector<f32>{2, 2, 2, 2}));

    // Transform, staged and in place.
    put_m(A, k_a);
    call(ctx(), func_002ACE80, 0, R, V, A);
    auto staged = vec(R);
    EXPECT_EQ(staged, (std::vector<f32>{70, 80, 90, 4}));
    call(ctx(), func_002ACE80, 0, V, V, A);
    EXPECT_EQ(vec(V), staged);
    put_vec(V, 1, 2, 3, 4);
    EXPECT_EQ(call(ctx(), func_002ACE20, 0, V, A), V);
    EXPECT_EQ(vec(V), staged);
    EXPECT_TRUE(interrupts_enabled(ctx()));
}

TEST_F(MathTest, SinesAndCosinesOfThreeAngles) {
    const f32 half_pi = u2f(0x3FC90FDBu);
    put_vec(V, 0, half_pi, -half_pi, 9);
    call(ctx(), func_002ACA80, 0, V, R, W);
    auto s = vec(R), c = vec(W);
    EXPECT_EQ(s, (std::vector<f32>{0, 1, -1, 1}));
    EXPECT_EQ(c, (std::vector<f32>{1, 0, 0, 1}));
    EXPECT_TRUE(std::signbit(c[1]));
    EXPECT_FALSE(std::signbit(c[2]));
    for (f32 a : {-0.5f, -1.0f, 2.5f, -3.0f, 7.0f}) {
        put_vec(V, a, a, a, 0);
        call(ctx(), func_002ACA80, 0, V, R, W);
        EXPECT_NEAR(vec(R)[0], sinf(a), 1e-5) << a;
        EXPECT_NEAR(vec(W)[0], cosf(a), 1e-5) << a;
    }
}

// The sine and cosine routine against its steps written out one lane at a time, with every
// result clamped: small remainders (where the powers underflow), zeros, large angles and
// angles next to multiples of pi/2.
TEST_F(MathTest, SinesAndCosinesFollowTheClampedSteps) {
    const f32 sc[4] = {-1.0f / 6, 1.0f / 120, -1.0f / 5040, 1.0f / 362880};
    const f32 cc[4] = {-0.5f, 1.0f / 24, -1.0f / 720, 1.0f / 40320};
    auto reference = [&](f32 angle, f32* s, f32* c) {
        s32 q = cvt_w_s(fmul(angle, u2f(0x3FA2F983u)));
        s32 k = q < 0 ? (s32)((u32)q & ~1u) : (s32)((u32)(q + 1) & ~1u);
        f32 r = fsub(angle, fmul(cvt_s_w(k), u2f(0x3F490FDBu)));
        f32 r2 = fmul(r, r), r3 = fmul(r2, r), r4 = fmul(r2, r2), r5 = fmul(r3, r2), r6 = fmul(r3, r3);
        f32 r7 = fmul(r4, r3), r8 = fmul(r4, r4), r9 = fmul(r5, r4);
        f32 cr = fmadd(fmadd(fmadd(fmadd(fadd(0.0f, 1.0f), r2, cc[0]), r4, cc[1]), r6, cc[2]), r8, cc[3]);
        f32 sr = fmadd(fmadd(fmadd(fmadd(fadd(r, 0.0f), r3, sc[0]), r5, sc[1]), r7, sc[2]), r9, sc[3]);
        bool two = k & 2, four = k & 4;
        *s = two ? (four ? fneg(cr) : cr) : (four ? fneg(sr) : sr);
        *c = two ? (four ? sr : fneg(sr)) : (four ? fneg(cr) : cr);
    };
    const f32 half_pi = u2f(0x3FC90FDBu);
    std::vector<f32> angles = {0.0f, -0.0f, 1e-30f, -1e-12f, 0x1p-7f, 0x1p-6f, -0x1p-6f, 0x1p-5f, 0.01f, 0.03f, 0.7f,
                               -2.5f, half_pi, half_pi + 0x1p-20f, 2 * half_pi - 0x1p-8f, 1e6f, -3e9f, 1e20f};
    for (int i = 0; i < 60; ++i) angles.push_back(-7.0f + 0.2371f * (f32)i);
    for (size_t i = 0; i + 2 < angles.size(); i += 3) {
        put_vec(V, angles[i], angles[i + 1], angles[i + 2], 5.0f);
        call(ctx(), func_002ACA80, 0, V, R, W);
        for (u32 lane = 0; lane < 3; ++lane) {
            f32 s, c;
            reference(angles[i + lane], &s, &c);
            EXPECT_EQ(ld<u32>(ctx(), R + 4 * lane), f2u(s)) << angles[i + lane];
            EXPECT_EQ(ld<u32>(ctx(), W + 4 * lane), f2u(c)) << angles[i + lane];
        }
    }
}

TEST_F(MathTest, EulerMatricesQuaternionsAndSlerp) {
    // One angle: both orders agree; two angles: they differ. Row 3 is kept, column 3 cleared.
    put_vec(V, 0, 0, 0.7f, 0);
    put_m(A, k_a);
    put_m(B, k_a);
    call(ctx(), func_002ABC60, 0, A, V);
    call(ctx(), func_002ABE20, 0, B, V);
    EXPECT_EQ(matrix(A), matrix(B));
    EXPECT_EQ(matrix(A)[3], 0.0f);
    auto e = matrix(A);
    EXPECT_EQ(std::vector<f32>(e.begin() + 12, e.end()), (std::vector<f32>{10, 11, 12, 1}));
    EXPECT_NEAR(e[1], sinf(0.7f), 1e-5);
    put_vec(V, 0.3f, 0, 0.7f, 0);
    call(ctx(), func_002ABC60, 0, A, V);
    call(ctx(), func_002ABE20, 0, B, V);
    EXPECT_NE(matrix(A), matrix(B));

    const std::vector<f32> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (f32 w : {1.0f, -1.0f}) {
        put_vec(V, 0, 0, 0, w);
        put_m(D, k_a);
        call(ctx(), func_002AC890, 0, D, V);
        EXPECT_EQ(matrix(D), identity);
    }
    // 90 degrees about z: x turns into y.
    const f32 h = sqrtf(0.5f);
    put_vec(V, 0, 0, h, h);
    call(ctx(), func_002AC890, 0, D, V);
    auto m = matrix(D);
    EXPECT_NEAR(m[0], 0, 1e-6);
    EXPECT_NEAR(m[1], 1, 1e-6);
    EXPECT_NEAR(m[4], -1, 1e-6);

    // Slerp: d >= 1 gives q1; halfway between identity and 90 degrees about z is 45 degrees.
    put_vec(V, 0, 0, 0, 1);
    put_vec(W, 0, 0, 0, 1);
    call(ctx(), func_002AC710, 0, R, V, W, 0.5f);
    EXPECT_EQ(vec(R), (std::vector<f32>{0, 0, 0, 1}));
    put_vec(W, 0, 0, h, h);
    call(ctx(), func_002AC710, 0, R, V, W, 0.5f);
    EXPECT_NEAR(vec(R)[2], sinf(0.3926991f), 1e-5);
    EXPECT_NEAR(vec(R)[3], cosf(0.3926991f), 1e-5);
    put_vec(W, 0, 0, -h, -h);  // d < 0: towards -q2, the same rotation
    call(ctx(), func_002AC710, 0, R, V, W, 0.5f);
    EXPECT_NEAR(vec(R)[2], sinf(0.3926991f), 1e-5);
}

// The sort's comparator: ascending signed words, counting its calls.
u32 g_compares;
void ascending(GuestContext* ctx, u32) {
    ++g_compares;
    s32 a = arg<0, s32>(ctx), b = arg<1, s32>(ctx);
    ret(ctx, a > b ? 1 : a < b ? (u32)-1 : 0);
}
void all_equal(GuestContext* ctx, u32) {
    ++g_compares;
    ret(ctx, 0);
}

TEST_F(MathTest, ComparatorSortOrdersShortAndLongArrays) {
    fake(0x00700000, ascending, "ascending");
    fake(0x00700010, all_equal, "equal");
    const u32 context = 0x00600400, array = 0x00610000;
    u32 seed = 12345;
    for (s32 n : {0, 1, 2, 6, 7, 8, 9, 20, 100, 257}) {
        std::vector<s32> values;
        for (s32 i = 0; i < n; ++i) {
            seed = seed * 1103515245 + 12345;
            values.push_back((s32)(seed >> 16) % 50 - 25);
            st<s32>(ctx(), array + 4 * (u32)i, values.back());
        }
        g_compares = 0;
        EXPECT_EQ(call(ctx(), func_002AC260, 0, context, array, n, 0x00700000u), context);
        EXPECT_EQ(ld<u32>(ctx(), context), 0x00700000u);
        std::sort(values.begin(), values.end());
        for (s32 i = 0; i < n; ++i) EXPECT_EQ(ld<s32>(ctx(), array + 4 * (u32)i), values[(size_t)i]) << n << " " << i;
        if (n == 6) { EXPECT_EQ(g_compares, 15u); }
        if (n <= 1) { EXPECT_EQ(g_compares, 0u); }
    }
    for (u32 i = 0; i < 30; ++i) st<u32>(ctx(), array + 4 * i, 30 - i);
    call(ctx(), func_002AC260, 0, context, array, 30, 0x00700010u);
    for (u32 i = 0; i < 30; ++i) EXPECT_EQ(ld<u32>(ctx(), array + 4 * i), 30 - i);
}

}  // namespace
