// Float and double math functions: accuracy against long-double references, and the special
// cases bit for bit, also while the guest's flush-to-zero mode is on.
#include <cfloat>
#include <cmath>
#include <random>

#include "platform/platform.h"
#include "tests/guest/libc/libc_fixture.h"

namespace libc_test {
namespace {

using namespace guest;

// Runs the guest's math routines through call() and compares what they leave in the context with
// host results. f1, f2 and d1 pass the arguments and read the result back; ulps measures the
// distance in the random run, while same compares the tables of special cases exactly. The random
// run stays in the host's default float mode; the tables are built in that mode, then run once in
// it and once in guest mode. The mode is a register of the thread, so a test that switches it must
// switch it back.
class MathTest : public LibcTest {
protected:
    void TearDown() override {
        // Comes first so that the base tear-down and later tests on this thread see subnormals
        // intact, however the test body ended.
        set_float_mode(false);
        LibcTest::TearDown();
    }
    static void set_float_mode(bool guest_mode) {
        // Clears MXCSR bit 15 (flush subnormal results to zero) and bit 6 (read subnormal operands
        // as zero); the rounding and exception bits stay as they are.
        if (guest_mode) platform::set_guest_float_mode();
        else __builtin_ia32_ldmxcsr(__builtin_ia32_stmxcsr() & ~0x8040u);
    }
    f32 f1(GuestFunction fn, f32 x) {
        call(ctx(), fn, 0, x);
        return ret_f_of(ctx());
    }
    f32 f2(GuestFunction fn, f32 x, f32 y) {
        call(ctx(), fn, 0, x, y);
        return ret_f_of(ctx());
    }
    // The double travels as its 64-bit pattern in an integer argument and comes back the same way,
    // where f1 passes a float.
    f64 d1(GuestFunction fn, f64 x) {
        call(ctx(), fn, 0, d2u(x));
        return u2d(ret64_of(ctx()));
    }
    static s64 ulps(f32 a, f32 b) {
        // Turns sign-and-magnitude bits into integers in numeric order: -0.0 (0x80000000) gives 0
        // like 0.0, and 0x80000001 gives -1, so neighbouring floats are 1 apart across zero too.
        // The keys are 64-bit because their difference can pass 32 signed bits.
        auto key = [](f32 v) {
            s32 i = (s32)f2u(v);
            return i < 0 ? (s64)(s32)0x80000000 - i : (s64)i;
        };
        return key(a) > key(b) ? key(a) - key(b) : key(b) - key(a);
    }
    // Same bits, or both NaN.
    static bool same(f32 a, f32 b) { return f2u(a) == f2u(b) || (a != a && b != b); }
    // With == a result of 0.0 would pass for -0.0, and in a mode that reads subnormals as zero
    // 1e-310 would pass for 0.0.
    static bool same(f64 a, f64 b) { return d2u(a) == d2u(b) || (a != a && b != b); }
};

TEST_F(MathTest, SingleFunctionsAreWithinOneUlpOfLongDoubleReferences) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> wide(-1000.0f, 1000.0f), unit(-1.0f, 1.0f);
    int off = 0, total = 0;
    for (int i = 0; i < 20000; ++i) {
        // Every third x is a random bit pattern, which reaches huge and subnormal values that the
        // range of 1000 hardly touches; infinities and NaNs among them are skipped below.
        f32 x = i % 3 ? wide(rng) : u2f(rng() & 0x7FFFFFFF) * (rng() & 1 ? 1 : -1);
        if (!std::isfinite(x)) continue;
        // u stays within -1 to 1, the domain of acosf and asinf.
        f32 u = unit(rng), y = wide(rng);
        struct {
            f32 got, want;
        } r[] = {
            {f1(guest::sinf, x), (f32)sinl(x)},         {f1(guest::cosf, x), (f32)cosl(x)},
            {f1(guest::tanf, x), (f32)tanl(x)},         {f1(guest::acosf, u), (f32)acosl(u)},
            {f1(guest::asinf, u), (f32)asinl(u)},       {f2(guest::atan2f, x, y), (f32)atan2l(x, y)},
            {f2(guest::fmodf, x, y), (f32)fmodl(x, y)}, {f1(guest::sqrtf, std::fabs(x)), (f32)sqrtl(std::fabs(x))},
            {f1(guest::floorf, x), (f32)floorl(x)},
        };
        for (auto& c : r) {
            ++total;
            ASSERT_LE(ulps(c.got, c.want), 1) << x << " " << u << " " << y;
            off += c.got != c.want;
        }
    }
    // All 20000 rounds of nine functions would make 180000 results and a bound of 20; skipped
    // rounds lower it slightly.
    EXPECT_LT(off, total / 10000 + 2);  // correctly rounded but for near-ties
}

TEST_F(MathTest, SingleSpecialCasesBitForBit) {
    const f32 inf = INFINITY, nan = NAN, sub = 1e-40f;
    // One-argument functions carry a y of 0, so that f2 can call every row. The rows with sub
    // catch a routine that lets the float mode flush its operand: floorf(-1e-40) must be -1, where
    // a flushed operand would give -0.0. The products 3 * sub and 2 * sub are formed here, before
    // guest mode is on, or they could become zero themselves.
    const struct {
        GuestFunction fn;
        f32 x, y, want;
    } cases[] = {
        {guest::sinf, 0.0f, 0, 0.0f},       {guest::sinf, -0.0f, 0, -0.0f},    {guest::sinf, inf, 0, nan},
        {guest::sinf, -inf, 0, nan},        {guest::sinf, nan, 0, nan},        {guest::sinf, sub, 0, sub},
        {guest::sinf, -sub, 0, -sub},       {guest::cosf, 0.0f, 0, 1.0f},      {guest::cosf, -0.0f, 0, 1.0f},
        {guest::cosf, inf, 0, nan},         {guest::tanf, -0.0f, 0, -0.0f},    {guest::tanf, inf, 0, nan},
        {guest::acosf, 1.0f, 0, 0.0f},      {guest::acosf, 2.0f, 0, nan},      {guest::acosf, -1.5f, 0, nan},
        {guest::acosf, nan, 0, nan},        {guest::acosf, -1.0f, 0, (f32)M_PI}, {guest::acosf, 0.0f, 0, (f32)M_PI_2},
        {guest::asinf, -0.0f, 0, -0.0f},    {guest::asinf, 1.0001f, 0, nan},   {guest::asinf, sub, 0, sub},
        {guest::atan2f, 0.0f, 0.0f, 0.0f},  {guest::atan2f, -0.0f, 0.0f, -0.0f}, {guest::atan2f, 0.0f, -0.0f, (f32)M_PI},
        {guest::atan2f, -0.0f, -0.0f, -(f32)M_PI}, {guest::atan2f, 1.0f, inf, 0.0f}, {guest::atan2f, inf, inf, (f32)M_PI_4},
        {guest::atan2f, 1.0f, 0.0f, (f32)M_PI_2}, {guest::atan2f, nan, 1.0f, nan},
        {guest::fmodf, 5.5f, 2.0f, 1.5f},   {guest::fmodf, -5.5f, 2.0f, -1.5f}, {guest::fmodf, 5.5f, -2.0f, 1.5f},
        {guest::fmodf, 1.0f, 0.0f, nan},    {guest::fmodf, inf, 2.0f, nan},    {guest::fmodf, 3.0f, inf, 3.0f},
        {guest::fmodf, -0.0f, 2.0f, -0.0f}, {guest::fmodf, 6.0f, 3.0f, 0.0f},  {guest::fmodf, -6.0f, 3.0f, -0.0f},
        {guest::fmodf, 3 * sub, 2 * sub, sub}, {guest::fmodf, 1e30f, 3.0f, fmodf(1e30f, 3.0f)},
        {guest::floorf, -0.0f, 0, -0.0f},   {guest::floorf, -0.5f, 0, -1.0f},  {guest::floorf, 0.5f, 0, 0.0f},
        {guest::floorf, -1.0f, 0, -1.0f},   {guest::floorf, -1.5f, 0, -2.0f},  {guest::floorf, 2.75f, 0, 2.0f},
        {guest::floorf, -sub, 0, -1.0f},    {guest::floorf, sub, 0, 0.0f},     {guest::floorf, 1e30f, 0, 1e30f},
        {guest::floorf, -inf, 0, -inf},     {guest::floorf, nan, 0, nan},      {guest::floorf, 8388607.5f, 0, 8388607.0f},
        {guest::floorf, -8388607.5f, 0, -8388608.0f}, {guest::floorf, -1.99999988f, 0, -2.0f},
        {guest::sqrtf, -0.0f, 0, -0.0f},    {guest::sqrtf, -1.0f, 0, nan},     {guest::sqrtf, inf, 0, inf},
        {guest::sqrtf, 4.0f, 0, 2.0f},      {guest::sqrtf, 3e-42f, 0, std::sqrt(3e-42f)},
    };
    for (bool guest_mode : {false, true}) {
        set_float_mode(guest_mode);
        for (const auto& c : cases) {
            f32 got = f2(c.fn, c.x, c.y);
            EXPECT_TRUE(same(got, c.want)) << guest_mode << " " << c.x << " " << c.y << " -> " << got << " want " << c.want;
        }
        set_float_mode(false);
    }
}

TEST_F(MathTest, DoubleFunctions) {
    const f64 inf = INFINITY, nan = NAN;
    // The expected values, such as the root of the subnormal 4e-320, are worked out before the
    // loop turns guest mode on.
    const struct {
        GuestFunction fn;
        f64 x, want;
    } cases[] = {
        {guest::sin, 0.0, 0.0},    {guest::sin, -0.0, -0.0},  {guest::sin, inf, nan},     {guest::sin, 1e-310, 1e-310},
        {guest::sin, 1.0, std::sin(1.0)}, {guest::cos, 0.0, 1.0}, {guest::cos, inf, nan},  {guest::cos, 2.0, std::cos(2.0)},
        {guest::sqrt, 2.0, std::sqrt(2.0)}, {guest::sqrt, -0.0, -0.0}, {guest::sqrt, -1.0, nan},
        {guest::sqrt, 4e-320, std::sqrt(4e-320)}, {guest::fabs, -0.0, 0.0}, {guest::fabs, -inf, inf},
        {guest::fabs, -2.5, 2.5},
    };
    for (bool guest_mode : {false, true}) {
        set_float_mode(guest_mode);
        for (const auto& c : cases) EXPECT_TRUE(same(d1(c.fn, c.x), c.want)) << guest_mode << " " << c.x;
        call(ctx(), guest::atan2, 0, d2u(-0.0), d2u(-1.0));
        // The sign of the zero picks the side of the cut: -0.0 over -1.0 is -pi, where 0.0 would
        // give +pi.
        EXPECT_TRUE(same(u2d(ret64_of(ctx())), -M_PI));
        call(ctx(), guest::atan2, 0, d2u(1.0), d2u(2.0));
        EXPECT_TRUE(same(u2d(ret64_of(ctx())), std::atan2(1.0, 2.0)));
        set_float_mode(false);
    }
    // Raw bits keep the signalling NaNs as they are. The last pattern differs from infinity only
    // in its lowest bit, so the routine has to look at the whole fraction.
    for (u64 bits : {0x7FF8000000000000ull, 0xFFF0000000000001ull, 0x7FF0000000000001ull})
        EXPECT_EQ(call(ctx(), guest::isnan, 0, bits), 1u);
    // Both infinities, both zeros and the least subnormal are numbers to isnan.
    for (u64 bits : {0x7FF0000000000000ull, 0xFFF0000000000000ull, 0ull, 0x8000000000000000ull, 1ull})
        EXPECT_EQ(call(ctx(), guest::isnan, 0, bits), 0u);
}

}  // namespace
}  // namespace libc_test
