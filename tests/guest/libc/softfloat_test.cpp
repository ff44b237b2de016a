// Soft-float doubles against the host's IEEE arithmetic (computed with flush-to-zero off), run
// both in the host's default mode and in the guest threads' flush-to-zero mode; the 64-bit
// integer helpers against the host's, with the compiler runtime's trap on a zero divisor.
#include <cfloat>
#include <climits>
#include <cmath>
#include <random>

#include "platform/platform.h"
#include "tests/guest/libc/libc_fixture.h"

namespace libc_test {
namespace {

using namespace guest;

// Calls the guest's soft-float and 64-bit integer routines and compares the results with what the
// host computes. Host floating-point answers that the mode could change are worked out first and
// kept as bit patterns or plain integers; only then is guest mode switched on, since the host's
// own arithmetic would flush subnormals there. op passes two doubles and returns the raw result,
// and same judges it without any floating-point instruction. The integer helpers do not depend on
// the mode and run in the default one.
class SoftFloatTest : public LibcTest {
protected:
    void TearDown() override {
        // An ASSERT that fails inside a guest-mode loop leaves the test at once, before its own
        // reset, so the mode is restored here.
        set_float_mode(false);
        LibcTest::TearDown();
    }
    static void set_float_mode(bool guest_mode) {
        if (guest_mode) platform::set_guest_float_mode();
        else __builtin_ia32_ldmxcsr(__builtin_ia32_stmxcsr() & ~0x8040u);
    }
    u64 op(GuestFunction fn, f64 a, f64 b) {
        call(ctx(), fn, 0, d2u(a), d2u(b));
        return ret64_of(ctx());
    }
    static bool same(u64 a, u64 b) {
        // With the sign masked off, a pattern above infinity's 0x7FF0000000000000 is a NaN. Sign
        // and payload are not compared, as they may differ between host and guest.
        auto is_nan = [](u64 v) { return (v & 0x7FFFFFFFFFFFFFFFull) > 0x7FF0000000000000ull; };
        return a == b || (is_nan(a) && is_nan(b));
    }
};

// Call this with flush-to-zero off, as DBL_MIN / 2 and the other subnormals are computed here.
// Pairing the values brings out the rounding edges: 2^53 + 1 is a tie that goes down to 2^53,
// while (2^53 + 2) + 1 is a tie that goes up to 2^53 + 4.
std::vector<f64> special_doubles() {
    return {0.0,
            -0.0,
            1.0,
            -1.0,
            0.5,
            3.0,
            0.1,
            1.0 + DBL_EPSILON,
            1.0 - DBL_EPSILON / 2,
            DBL_MAX,
            -DBL_MAX,
            DBL_MIN,
            -DBL_MIN,
            DBL_MIN / 2,
            5e-324,
            -5e-324,
            1.5e-323,
            2.2250738585072009e-308,  // the largest subnormal
            INFINITY,
            -INFINITY,
            NAN,
            1e308,
            1e-300,
            ldexp(1.0, -1022) * 1.5,
            ldexp(1.0, 53),
            ldexp(1.0, 53) + 2,
            ldexp(1.0, -53)};
}

TEST_F(SoftFloatTest, ArithmeticIsIeeeExactInEitherMode) {
    std::vector<f64> values = special_doubles();
    std::mt19937_64 rng(4242);
    for (int i = 0; i < 300; ++i) {
        u64 bits = rng();
        // The mask keeps the sign and the 52 fraction bits and clears the exponent field.
        if (i % 3 == 0) bits &= 0x800FFFFFFFFFFFFFull;  // subnormals
        // Exponent fields 1 to 60 are the smallest normal numbers; two of them with the same sign
        // and field 1 subtract to a subnormal or zero. The remaining third of the values keeps its
        // random exponent.
        if (i % 3 == 1) bits = (bits & 0x800FFFFFFFFFFFFFull) | ((u64)(1 + rng() % 60) << 52);  // near the bottom
        values.push_back(u2d(bits));
    }
    struct Want {
        f64 a, b;
        u64 sum, diff, product, quotient;
    };
    std::vector<Want> want;
    // 27 special and 300 random values give 327 * 327 = 106929 pairs, each with four results, all
    // computed before the mode changes.
    for (f64 a : values)
        for (f64 b : values) want.push_back({a, b, d2u(a + b), d2u(a - b), d2u(a * b), d2u(a / b)});
    for (bool guest_mode : {false, true}) {
        set_float_mode(guest_mode);
        for (const Want& w : want) {
            ASSERT_TRUE(same(op(guest::__adddf3, w.a, w.b), w.sum)) << guest_mode << " " << w.a << " + " << w.b;
            ASSERT_TRUE(same(op(guest::__subdf3, w.a, w.b), w.diff)) << guest_mode << " " << w.a << " - " << w.b;
            ASSERT_TRUE(same(op(guest::__muldf3, w.a, w.b), w.product)) << guest_mode << " " << w.a << " * " << w.b;
            ASSERT_TRUE(same(op(guest::__divdf3, w.a, w.b), w.quotient)) << guest_mode << " " << w.a << " / " << w.b;
        }
        set_float_mode(false);
    }
}

TEST_F(SoftFloatTest, RoundingTiesOverflowAndSignedZeros) {
    // Near zero the results count in units of 5e-324: 1.5e-323 is 3 units, half of it is 1.5, and
    // the tie goes to the even 2 units, 1e-323.
    const struct {
        GuestFunction fn;
        f64 a, b, want;
    } cases[] = {
        {guest::__adddf3, 1.0, ldexp(1.0, -53), 1.0},                          // tie to even: down
        {guest::__adddf3, 1.0 + DBL_EPSILON, ldexp(1.0, -53), 1.0 + 2 * DBL_EPSILON},  // tie to even: up
        {guest::__adddf3, DBL_MAX, DBL_MAX, INFINITY},
        {guest::__subdf3, 0.0, 0.0, 0.0},
        {guest::__subdf3, -0.0, 0.0, -0.0},
        {guest::__subdf3, 0.0, 2.5, -2.5},  // 0 - x, as the SDK's float printer negates
        {guest::__adddf3, -0.0, -0.0, -0.0},
        {guest::__adddf3, 1.0, -1.0, 0.0},
        {guest::__muldf3, -0.0, 5.0, -0.0},
        {guest::__muldf3, DBL_MAX, 2.0, INFINITY},
        {guest::__muldf3, DBL_MIN, 0.5, DBL_MIN / 2},
        {guest::__muldf3, 5e-324, 0.5, 0.0},  // half the least subnormal: a tie, to even zero
        {guest::__muldf3, 1.5e-323, 0.5, 1e-323},
        {guest::__divdf3, 1.0, 0.0, INFINITY},
        {guest::__divdf3, -1.0, 0.0, -INFINITY},
        {guest::__divdf3, 1.0, -0.0, -INFINITY},
        {guest::__divdf3, 0.0, 0.0, NAN},
        {guest::__subdf3, INFINITY, INFINITY, NAN},
    };
    for (bool guest_mode : {false, true}) {
        set_float_mode(guest_mode);
        for (const auto& c : cases)
            EXPECT_TRUE(same(op(c.fn, c.a, c.b), d2u(c.want))) << guest_mode << " " << c.a << " " << c.b;
        set_float_mode(false);
    }
}

TEST_F(SoftFloatTest, ComparisonsAndConversions) {
    std::vector<f64> values = special_doubles();
    std::vector<s32> order;
    // Stored before guest mode is on, where the host could find 5e-324 equal to 0.0. The 2 marks a
    // pair with a NaN, which has no order.
    for (f64 a : values)
        for (f64 b : values) order.push_back((std::isnan(a) || std::isnan(b)) ? 2 : a < b ? -1 : a > b ? 1 : 0);
    set_float_mode(true);
    // k steps through order, so the loops below must visit the pairs in the same order as the
    // loops that filled it.
    size_t k = 0;
    for (f64 a : values) {
        for (f64 b : values) {
            s32 want = order[k++];
            // The routine answers exactly -1, 0 or 1, and 1 when either operand is a NaN.
            EXPECT_EQ((s32)call(ctx(), guest::__cmpdf2, 0, d2u(a), d2u(b)), want == 2 ? 1 : want) << a << " " << b;
            // This one answers 1 only for a greater than b, so a NaN gives 0 here although
            // __cmpdf2 gives 1.
            EXPECT_EQ(call(ctx(), guest::func_00102240, 0, d2u(a), d2u(b)), want == 1 ? 1u : 0u) << a << " " << b;
        }
    }
    for (s32 i : {0, 1, -1, INT_MAX, INT_MIN, 123456789}) {
        call(ctx(), guest::__floatsidf, 0, i);
        EXPECT_EQ(u2d(ret64_of(ctx())), (f64)i);
    }
    // The conversion cuts toward zero, stops at INT_MIN or INT_MAX when out of range, and turns a
    // NaN into 0. The results are written out because a C++ cast is undefined for the values out
    // of range.
    const struct {
        f64 in;
        s32 out;
    } fix[] = {{0.0, 0},          {-0.0, 0},          {1.9999, 1},         {-1.9999, -1},
               {2147483647.9, INT_MAX}, {2147483648.0, INT_MAX}, {-2147483648.0, INT_MIN}, {-2147483649.0, INT_MIN},
               {1e300, INT_MAX},  {-INFINITY, INT_MIN}, {INFINITY, INT_MAX}, {NAN, 0},
               {5e-324, 0},       {-123.5, -123}};
    for (const auto& c : fix) EXPECT_EQ((s32)call(ctx(), guest::__fixdfsi, 0, d2u(c.in)), c.out) << c.in;
    set_float_mode(false);
}

TEST_F(SoftFloatTest, WideningAndNarrowing) {
    const f32 floats[] = {0.0f, -0.0f, 1.0f, 0.1f, FLT_MAX, FLT_MIN, 1e-40f, -1e-45f, INFINITY, -INFINITY};
    std::vector<u64> wide;
    for (f32 f : floats) wide.push_back(d2u((f64)f));
    // 1 + 2^-24 is a tie that falls to 1, and 1 + 3 * 2^-24 one that rises to 1 + 2^-22. FLT_MAX +
    // 2^103 lies half a step above FLT_MAX and becomes infinity, while 2^102 is a quarter step and
    // falls back. 7e-46 is just under half the least float subnormal, so it becomes 0.
    const f64 doubles[] = {0.1, -0.0, 1.0 + ldexp(1.0, -24), 1.0 + 3 * ldexp(1.0, -24), 1e39, -1e39,
                           (f64)FLT_MAX + ldexp(1.0, 103), (f64)FLT_MAX + ldexp(1.0, 102), 1e-40, 7e-46, 1e-50, 5e-324};
    std::vector<u32> narrow;
    for (f64 d : doubles) narrow.push_back(f2u((f32)d));
    set_float_mode(true);
    for (size_t i = 0; i < std::size(floats); ++i) {
        call(ctx(), guest::func_00121728, 0, floats[i]);
        EXPECT_EQ(ret64_of(ctx()), wide[i]) << floats[i];
    }
    for (size_t i = 0; i < std::size(doubles); ++i) {
        call(ctx(), guest::func_001222E0, 0, d2u(doubles[i]));
        EXPECT_EQ(f2u(ret_f_of(ctx())), narrow[i]) << doubles[i];
    }
    call(ctx(), guest::func_00121728, 0, u2f(0x7F800001u));  // a signalling NaN comes out quiet
    // The mask covers the exponent and the quiet bit only; sign and payload are left open.
    EXPECT_EQ(ret64_of(ctx()) & 0x7FF8000000000000ull, 0x7FF8000000000000ull);
    set_float_mode(false);
}

TEST_F(SoftFloatTest, SixtyFourBitHelpersMatchTheHost) {
    const s64 values[] = {0, 1, -1, 2, -2, 7, -7, 10, 1000000007, -999999999999ll, LLONG_MAX, LLONG_MIN, 0x100000000ll};
    for (s64 a : values) {
        for (s64 b : values) {
            call(ctx(), guest::__muldi3, 0, (u64)a, (u64)b);
            // Unsigned multiplication wraps modulo 2^64, and its low 64 bits are the same for
            // signed operands.
            EXPECT_EQ(ret64_of(ctx()), (u64)a * (u64)b);
            // Zero divisors are undefined on the host and trap in the guest; they have a test of
            // their own.
            if (b == 0) continue;
            call(ctx(), guest::__udivdi3, 0, (u64)a, (u64)b);
            EXPECT_EQ(ret64_of(ctx()), (u64)a / (u64)b);
            call(ctx(), guest::__umoddi3, 0, (u64)a, (u64)b);
            EXPECT_EQ(ret64_of(ctx()), (u64)a % (u64)b);
            bool overflow = a == LLONG_MIN && b == -1;  // wraps in the compiler runtime
            call(ctx(), guest::__divdi3, 0, (u64)a, (u64)b);
            // 2^63 does not fit, and the host's own division would fault on it, so a / b is
            // evaluated only for the other pairs.
            EXPECT_EQ((s64)ret64_of(ctx()), overflow ? LLONG_MIN : a / b) << a << " / " << b;
            call(ctx(), guest::__moddi3, 0, (u64)a, (u64)b);
            EXPECT_EQ((s64)ret64_of(ctx()), overflow ? 0 : a % b) << a << " % " << b;
        }
    }
}

TEST_F(SoftFloatTest, AZeroDivisorTrapsAsTheCompilerRuntimeDoes) {
    // Each call runs in a child process, so the trap ends only that child; the text must appear in
    // what it writes to stderr.
    for (GuestFunction fn : {guest::__divdi3, guest::__moddi3, guest::__udivdi3, guest::__umoddi3})
        EXPECT_DEATH(call(ctx(), fn, 0, (u64)5, (u64)0), "division by zero");
}

TEST_F(SoftFloatTest, TheUndescribedDoubleRoutineReturnsItsArgument) {
    call(ctx(), guest::func_00121328, 0, d2u(3.5));
    // Compared as bits, and for this one value only.
    EXPECT_EQ(ret64_of(ctx()), d2u(3.5));
}

}  // namespace
}  // namespace libc_test
