// The guest function form: registration heads, argument and result registers, calls by name,
// computed and virtual calls, frames and record fields, on functions written the way guest
// folders write them.
#include <gtest/gtest.h>

#include "guest/release_layout.h"
#include "runtime/guest.h"
#include "tests/support/guest_harness.h"

namespace guest {

// Leaf: $v0 = $a0 + $a1 (32-bit, sign-extended).
GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, arg<0>(ctx) + arg<1>(ctx)); }

// Two entry points into one body: +0x8 skips the doubling.
GUEST_FUNCTION(0x00100010, 0x20, func_00100010) {
    u32 v = arg<0>(ctx);
    if (entry != self + 0x8) v *= 2;
    ret(ctx, v + 1);
}
GUEST_ENTRY(0x00100018, func_00100010);

namespace Pair {
constexpr Field<u32, 0x0> first;
constexpr Field<f32, 0x4> second;
}  // namespace Pair

// A frame with a saved register and a local record whose address goes to the callee.
GUEST_FUNCTION(0x00100040, 0x60, func_00100040) {
    Frame f(ctx, 0x30);
    f.save(S0, 0x20);
    f.save(RA, 0x28);
    set_reg(ctx, S0, 0x5555);  // the body uses $s0; the caller must not see it
    u32 rec = f.at(0x10);
    Pair::first.set(ctx, rec, arg<0>(ctx));
    Pair::second.set(ctx, rec, 2.5f);
    u32 sum = call(ctx, func_00100000, 0x00100058, Pair::first.get(ctx, rec), 7u);
    u32 via_table = call_ptr(ctx, 0x00100018, 0x00100068, sum);
    ret(ctx, via_table);
}

// A virtual call on an object whose class table sits in guest memory.
GUEST_FUNCTION(0x001000A0, 0x20, func_001000A0) {
    u32 object = arg<0>(ctx);
    ret(ctx, vcall(ctx, object, 0x0, 0x8, 0x001000B0, 100u));
}

// A virtual call whose object comes second, after the record the method fills.
GUEST_FUNCTION(0x00100260, 0x20, func_00100260) {
    u32 object = arg<0>(ctx);
    ret(ctx, vcall_args(ctx, object, 0x0, 0x8, 0x00100270, 0x00420000u, object));
}

// Method: returns this + argument.
GUEST_FUNCTION(0x001000C0, 0x8, func_001000C0) { ret(ctx, arg<0>(ctx) + arg<1>(ctx)); }

// One body for both releases, at different code and data addresses.
constexpr DataAddr form_counter{0x00300000, 0x00300010};
GUEST_FUNCTION2(0x001000D0, 0x10, 0x001000E0, 0x10, func_001000D0) {
    ret(ctx, ld<u32>(ctx, form_counter));
}

// Callees in other files: one that no library defines, reached through the table by address
// when a test puts something there, and a symbol without an address.
GUEST_DECLARE(func_00100200);
GUEST_DECLARE(symbol_not_built);
GUEST_FUNCTION(0x00100120, 0x10, func_00100120) { ret(ctx, call(ctx, func_00100200, 0x00100128, arg<0>(ctx))); }
GUEST_FUNCTION(0x00100130, 0x8, func_00100130) { call(ctx, symbol_not_built, self + 4); }

// A loop over a guest list, polling at its back edge, with the EE's division.
GUEST_FUNCTION(0x00100140, 0x40, func_00100140) {
    u32 sum = 0, count = 0;
    for (u32 node = arg<0>(ctx); node != 0; node = ld<u32>(ctx, node)) {
        poll(ctx);
        sum += ld<u32>(ctx, node + 4);
        ++count;
    }
    ret(ctx, divu32(sum, count));  // an empty list gives 0xFFFFFFFF, as on the EE
}

// A counted loop that leaves early: the index of the first zero among $a1 words at $a0, or -1.
GUEST_FUNCTION(0x001001C0, 0x40, func_001001C0) {
    u32 words = arg<0>(ctx);
    s32 found = -1;
    counted_loop(ctx, arg<1>(ctx), [&](u32 i) {
        if (ld<u32>(ctx, words + 4 * i) != 0) return true;
        found = (s32)i;
        return false;
    });
    ret(ctx, (u32)found);
}

// A European body with its Japanese variant, and a caller that reaches the right one in each
// release.
GUEST_FUNCTION_EU(0x00100300, 0x10, func_00100300) { ret(ctx, 1); }
GUEST_FUNCTION_JP(0x00100310, 0x10, func_00100300) { ret(ctx, 2); }
GUEST_FUNCTION(0x00100320, 0x10, func_00100320) { ret(ctx, call(ctx, func_00100300, self)); }

// A function of the European release alone: in the Japanese release it has no body.
GUEST_FUNCTION_EU(0x00100340, 0x10, func_00100340) { ret(ctx, 3); }

// A function both programs have that only the European table lists: in the Japanese release
// the same body runs, without an address of its own.
GUEST_LISTED_EU(0x00100350, 0x10, func_00100350) { ret(ctx, self); }

// A callee in an area not built yet, at another address in the Japanese release.
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);
GUEST_FUNCTION(0x00100330, 0x10, func_00100330) { ret(ctx, call(ctx, func_0013E020, self, 0u, -1)); }

// What a function without an address passes on: the return address it was entered with.
GUEST_UNLISTED(form_unlisted) { ret(ctx, self); }

// A function without an address in an area of the European program alone.
GUEST_UNLISTED_EU(form_unlisted_eu) { ret(ctx, 4); }

// A body that takes `entry == 0` as its first entry: a computed call at its own address enters
// there as a call by name does, and only an inner entry point passes its address.
GUEST_FUNCTION(0x00100180, 0x20, func_00100180) { ret(ctx, entry == 0 ? 1u : entry - self); }
GUEST_ENTRY(0x00100190, func_00100180);

// Float arguments and result: $f0 = $f12 / $f13 under the console's rules.
GUEST_FUNCTION(0x00100100, 0x8, func_00100100) { ret_f(ctx, fdiv(arg_f<0>(ctx), arg_f<1>(ctx))); }

}  // namespace guest

namespace {

using namespace guest;

class GuestFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.install({{0x00100000, 0x10, func_00100000, "func_00100000"},
                   {0x00100010, 0x20, func_00100010, "func_00100010"},
                   {0x00100018, 0, func_00100010, "func_00100010+0x8"},
                   {0x00100040, 0x60, func_00100040, "func_00100040"},
                   {0x001000A0, 0x20, func_001000A0, "func_001000A0"},
                   {0x00100260, 0x20, func_00100260, "func_00100260"},
                   {0x001000C0, 0x8, func_001000C0, "func_001000C0"},
                   {0x001000D0, 0x10, func_001000D0, "func_001000D0"},
                   {0x00100120, 0x10, func_00100120, "func_00100120"},
                   {0x00100130, 0x8, func_00100130, "func_00100130"},
                   {0x00100140, 0x40, func_00100140, "func_00100140"},
                   {0x001001C0, 0x40, func_001001C0, "func_001001C0"},
                   {0x00100300, 0x10, func_00100300, "func_00100300"},
                   {0x00100320, 0x10, func_00100320, "func_00100320"},
                   {0x00100330, 0x10, func_00100330, "func_00100330"},
                   {0x00100180, 0x20, func_00100180, "func_00100180"},
                   {0x00100190, 0, func_00100180, "func_00100180+0x10"}});
    }
    testing_support::GuestHarness h{testing_support::synthetic_program};  // ends the release as it goes
};

TEST_F(GuestFormTest, ResultsAreSignExtended) {
    EXPECT_EQ(call(&h.ctx, func_00100000, 0, 0x7FFFFFFFu, 1u), 0x80000000u);
    EXPECT_EQ(h.ctx.gpr[V0].lo, 0xFFFFFFFF80000000ull);
    EXPECT_EQ(h.ctx.gpr[A1].lo, 1u);
    call(&h.ctx, func_00100000, 0, (s32)-1, 0u);
    EXPECT_EQ(h.ctx.gpr[A0].lo, ~0ull);
}

TEST_F(GuestFormTest, EntryPointsShareOneBody) {
    EXPECT_EQ(call(&h.ctx, func_00100010, 0, 10u), 21u);
    EXPECT_EQ(call_at(&h.ctx, func_00100010, 0x00100018, 0, 10u), 11u);
    EXPECT_EQ(call_ptr(&h.ctx, 0x00100010, 0, 10u), 21u);
    EXPECT_EQ(call_ptr(&h.ctx, 0x00100018, 0, 10u), 11u);
}

TEST_F(GuestFormTest, AComputedCallAtAFunctionsOwnAddressEntersItAsACallByName) {
    EXPECT_EQ(call(&h.ctx, func_00100180, 0), 1u);
    EXPECT_EQ(call_ptr(&h.ctx, 0x00100180, 0), 1u);
    EXPECT_EQ(call_at(&h.ctx, func_00100180, 0x00100180, 0), 1u);
    EXPECT_EQ(call_ptr(&h.ctx, 0x00100190, 0), 0x10u);
}

TEST_F(GuestFormTest, FramesRestoreTheCallersRegisters) {
    set_reg(&h.ctx, S0, 0x1234);
    u64 sp = h.ctx.gpr[SP].lo;
    EXPECT_EQ(call(&h.ctx, func_00100040, 0x00200000, 3u), 11u);  // (3 + 7) entered at +8 gives 11
    EXPECT_EQ(reg(&h.ctx, S0), 0x1234u);
    EXPECT_EQ(h.ctx.gpr[SP].lo, sp);
    EXPECT_EQ(reg(&h.ctx, RA), 0x00200000u);  // put back from the frame
    // The frame lived in guest memory below the caller's $sp.
    EXPECT_EQ(ld<u32>(&h.ctx, (u32)sp - 0x30 + 0x10), 3u);
    EXPECT_EQ(ld_f(&h.ctx, (u32)sp - 0x30 + 0x14), 2.5f);
    EXPECT_EQ(ld<u32>(&h.ctx, (u32)sp - 0x30 + 0x28), 0x00200000u);
}

TEST_F(GuestFormTest, VirtualCalls) {
    st<u32>(&h.ctx, 0x00400000, 0x00410000);  // object's class table pointer
    st<u32>(&h.ctx, 0x00410008, 0x001000C0);  // slot +8
    EXPECT_EQ(call(&h.ctx, func_001000A0, 0, 0x00400000u), 0x00400000u + 100);
    EXPECT_EQ(reg(&h.ctx, RA), 0x001000B0u);
    // The arguments as given: the record first, the object second.
    EXPECT_EQ(call(&h.ctx, func_00100260, 0, 0x00400000u), 0x00420000u + 0x00400000u);
    EXPECT_EQ(reg(&h.ctx, RA), 0x00100270u);
}

TEST_F(GuestFormTest, OneBodyForBothReleases) {
    st<u32>(&h.ctx, 0x00300000, 1);
    st<u32>(&h.ctx, 0x00300010, 2);
    g_release_index = 0;
    EXPECT_EQ(call(&h.ctx, func_001000D0, 0), 1u);
    g_release_index = 1;
    EXPECT_EQ(call(&h.ctx, func_001000D0, 0), 2u);
}

// rel() keeps a float a float: a fade time of 1.0 or 0.5 is not cut to 1 or 0.
TEST_F(GuestFormTest, ReleaseValuesKeepTheirType) {
    for (int release : {0, 1}) {
        g_release_index = release;
        EXPECT_EQ(rel(1.0f, 0.5f), release == 1 ? 0.5f : 1.0f);
        EXPECT_EQ(rel(0.25f, 2.0f), release == 1 ? 2.0f : 0.25f);
        EXPECT_EQ(rel(16u, 20u), release == 1 ? 20u : 16u);
        EXPECT_EQ(rel(0x10, 0x14), release == 1 ? 0x14u : 0x10u);
    }
    g_release_index = 0;
}

TEST_F(GuestFormTest, FloatArgumentsAndConsoleFloatRules) {
    call(&h.ctx, func_00100100, 0, 1.0f, 4.0f);
    EXPECT_EQ(ret_f_of(&h.ctx), 0.25f);
    call(&h.ctx, func_00100100, 0, -1.0f, 0.0f);
    EXPECT_EQ(f2u(ret_f_of(&h.ctx)), 0xFF7FFFFFu);
    EXPECT_EQ(f2u(fmul(3e38f, 10.0f)), 0x7F7FFFFFu);
    EXPECT_EQ(f2u(fmul(1e-30f, -1e-30f)), 0x80000000u);
    EXPECT_EQ(cvt_w_s(-2.9f), -2);
    EXPECT_EQ(cvt_w_s(3e9f), 0x7FFFFFFF);
    EXPECT_EQ(cvt_w_s(-3e9f), (s32)0x80000000);
    EXPECT_EQ(fsqrt(-4.0f), 2.0f);
}

// The four-lane helpers give each lane exactly what the scalar ones give, at every class of
// float the rules single out: infinities, NaNs, denormals, overflowing and vanishing results.
// Two NaN operands are left out: which one the host passes on is the compiler's choice of
// operand order, in the scalar helpers as much as in the vector ones.
TEST_F(GuestFormTest, FourLaneFloatRulesMatchTheScalarOnes) {
    auto both_nan = [](f32 x, f32 y) { return x != x && y != y; };
    const u32 bits[] = {0x00000000, 0x80000000, 0x00000001, 0x807FFFFF, 0x00800000, 0x3F800000, 0xBF800000,
                        0x7F7FFFFF, 0xFF7FFFFF, 0x7F800000, 0xFF800000, 0x7FC00000, 0xFFC00001, 0x1E3CE508,
                        0x9E3CE508, 0x5F000000, 0xDF000000, 0x3EAAAAAB, 0x7F000000, 0x00FFFFFF};
    const u32 n = sizeof bits / sizeof bits[0];
    for (u32 i = 0; i < n; ++i)
        for (u32 j = 0; j < n; ++j) {
            f32 a = u2f(bits[i]), b = u2f(bits[j]), c = u2f(bits[(i + j) % n]);
            f32x4 va = fsplat4(a), vb = {b, b, c, a}, vc = {c, a, b, c};
            f32x4 sum = fadd4(va, vb), difference = fsub4(va, vb), product = fmul4(va, vb), madd = fmadd4(vc, va, vb);
            const f32 lanes_b[4] = {b, b, c, a}, lanes_c[4] = {c, a, b, c};
            for (int k = 0; k < 4; ++k) {
                if (both_nan(a, lanes_b[k]) || both_nan(a, lanes_c[k]) || both_nan(lanes_b[k], lanes_c[k])) continue;
                ASSERT_EQ(f2u(sum[k]), f2u(fadd(a, lanes_b[k]))) << std::hex << bits[i] << " " << bits[j] << " " << k;
                ASSERT_EQ(f2u(difference[k]), f2u(fsub(a, lanes_b[k]))) << std::hex << bits[i] << " " << bits[j];
                ASSERT_EQ(f2u(product[k]), f2u(fmul(a, lanes_b[k]))) << std::hex << bits[i] << " " << bits[j];
                ASSERT_EQ(f2u(madd[k]), f2u(fmadd(lanes_c[k], a, lanes_b[k]))) << std::hex << bits[i] << " " << bits[j];
            }
            ASSERT_EQ(f2u(fpu_clamp4(fsplat4(a))[2]), f2u(fpu_clamp(a))) << std::hex << bits[i];
        }
}

void fake_callee(GuestContext* ctx, u32) { guest::ret(ctx, guest::arg<0>(ctx) * 3); }

TEST_F(GuestFormTest, UnbuiltCalleesGoThroughTheTable) {
    h.add(0x00100200, fake_callee, "fake");
    EXPECT_EQ(call(&h.ctx, func_00100120, 0, 5u), 15u);
}

u32 g_fake_seen;
void fake_pad_query(GuestContext* ctx, u32 entry) {
    g_fake_seen = entry;
    guest::ret(ctx, 0x40);
}

// The fallback of an unbuilt callee uses the selected release's address for it.
TEST_F(GuestFormTest, UnbuiltCalleesAreReachedAtTheSelectedReleasesAddress) {
    h.add(0x0013E200, fake_pad_query, "fake_jp");
    g_release_index = 1;
    EXPECT_EQ(call(&h.ctx, func_00100330, 0), 0x40u);
    EXPECT_EQ(g_fake_seen, 0x0013E200u);
    h.add(0x0013E020, fake_pad_query, "fake_eu");
    g_release_index = 0;
    EXPECT_EQ(call(&h.ctx, func_00100330, 0), 0x40u);
    EXPECT_EQ(g_fake_seen, 0x0013E020u);
}

// A caller of a function with a Japanese variant runs the variant in the Japanese release, by
// name and by address.
TEST_F(GuestFormTest, JapaneseVariantsAreWhatEveryCallerRunsInTheJapaneseRelease) {
    g_release_index = 0;
    EXPECT_EQ(call(&h.ctx, func_00100320, 0), 1u);
    EXPECT_EQ(call_ptr(&h.ctx, 0x00100300, 0), 1u);
    g_release_index = 1;
    EXPECT_EQ(call(&h.ctx, func_00100320, 0), 2u);
    EXPECT_EQ(call(&h.ctx, func_00100300, 0), 2u);
    h.add(0x00100310, func_00100300_jp, "func_00100310");
    EXPECT_EQ(call_ptr(&h.ctx, 0x00100310, 0), 2u);
}

TEST_F(GuestFormTest, FunctionsListedInOneTableRunTheirBodyInBothReleases) {
    g_release_index = 0;
    EXPECT_EQ(call(&h.ctx, func_00100350, 0x00100324), 0x00100350u);
    g_release_index = 1;
    EXPECT_EQ(call(&h.ctx, func_00100350, 0x00100324), 0x00100324u);  // unlisted there: self is $ra
}

TEST_F(GuestFormTest, SelfAndTheLoopForm) {
    // A function without an address passes on the return address it was entered with.
    EXPECT_EQ(call(&h.ctx, form_unlisted, 0x00123458), 0x00123458u);
    EXPECT_EQ(call(&h.ctx, form_unlisted_eu, 0), 4u);
    // A loop polls and divides as the EE does.
    st<u32>(&h.ctx, 0x00400000, 0x00400010);
    st<u32>(&h.ctx, 0x00400004, 9);
    st<u32>(&h.ctx, 0x00400010, 0);
    st<u32>(&h.ctx, 0x00400014, 3);
    EXPECT_EQ(call(&h.ctx, func_00100140, 0, 0x00400000u), 6u);
    EXPECT_EQ(call(&h.ctx, func_00100140, 0, 0u), 0xFFFFFFFFu);
    // A counted loop leaves where its body says, in its first stride and after it.
    const u32 words = POLL_STRIDE + 1000;
    for (u32 i = 0; i < words; ++i) st<u32>(&h.ctx, 0x00410000 + 4 * i, 1);
    EXPECT_EQ(call(&h.ctx, func_001001C0, 0, 0x00410000u, words), 0xFFFFFFFFu);
    for (u32 at : {words - 1, POLL_STRIDE, 7u, 0u}) {
        st<u32>(&h.ctx, 0x00410000 + 4 * at, 0);
        EXPECT_EQ(call(&h.ctx, func_001001C0, 0, 0x00410000u, words), at);
    }
    EXPECT_EQ(call(&h.ctx, func_001001C0, 0, 0x00410000u, 0u), 0xFFFFFFFFu);
}

// The EE's DIV and DIVU: no case traps.
TEST(GuestDivision, EdgeValuesGiveTheEesResults) {
    struct Case32 {
        s32 a, b, q, r;
    };
    const Case32 signed32[] = {
        {7, 2, 3, 1},   {-7, 2, -3, -1}, {7, -2, -3, 1},  {-7, -2, 3, -1},           {5, 0, -1, 5},
        {-5, 0, 1, -5}, {0, 0, -1, 0},   {INT32_MIN, -1, INT32_MIN, 0}, {INT32_MIN, 1, INT32_MIN, 0},
        {INT32_MAX, -1, -INT32_MAX, 0},  {INT32_MIN, 0, 1, INT32_MIN},
    };
    for (const Case32& c : signed32) {
        EXPECT_EQ(div32(c.a, c.b), c.q) << c.a << " / " << c.b;
        EXPECT_EQ(rem32(c.a, c.b), c.r) << c.a << " % " << c.b;
    }
    EXPECT_EQ(divu32(7, 0), 0xFFFFFFFFu);
    EXPECT_EQ(remu32(7, 0), 7u);
    EXPECT_EQ(divu32(0x80000000u, 0xFFFFFFFFu), 0u);
    EXPECT_EQ(remu32(0x80000000u, 0xFFFFFFFFu), 0x80000000u);
    EXPECT_EQ(divu32(0xFFFFFFFFu, 16), 0x0FFFFFFFu);
    struct Case64 {
        s64 a, b, q, r;
    };
    const Case64 signed64[] = {
        {-9, 4, -2, -1}, {9, 0, -1, 9}, {-9, 0, 1, -9}, {INT64_MIN, -1, INT64_MIN, 0}, {INT64_MIN, 0, 1, INT64_MIN},
    };
    for (const Case64& c : signed64) {
        EXPECT_EQ(div64(c.a, c.b), c.q) << c.a << " / " << c.b;
        EXPECT_EQ(rem64(c.a, c.b), c.r) << c.a << " % " << c.b;
    }
    EXPECT_EQ(divu64(9, 0), ~0ull);
    EXPECT_EQ(remu64(9, 0), 9u);
    EXPECT_EQ(divu64(~0ull, 2), 0x7FFFFFFFFFFFFFFFull);
}

using GuestFormDeathTest = GuestFormTest;

// A virtual call through object 0, or through an object whose class table is 0 (one never built),
// names the slot and the object, with the call's registers in the dump. The low words the call
// reads there hold a known function, so the dump does not wait for a call into nothing.
TEST_F(GuestFormDeathTest, AVirtualCallThroughNothingNamesTheSlotAndTheObject) {
    st<u32>(&h.ctx, 0x00000008, 0x001000C0);
    EXPECT_EXIT(call(&h.ctx, func_001000A0, 0, 0u), ::testing::ExitedWithCode(1),
                "virtual call \\+8 on object 00000000 \\(from func_001000A0\\)\n(.|\n)*a1=0000000000000064");
    st<u32>(&h.ctx, 0x00400000, 0);
    EXPECT_EXIT(call(&h.ctx, func_001000A0, 0, 0x00400000u), ::testing::ExitedWithCode(1),
                "virtual call \\+8 on object 00400000, whose class table is 0 \\(from func_001000A0\\)\n(.|\n)*"
                "a0=0000000000400000(.|\n)*ra=00000000001000B0");
    // So does one whose object is not its first argument.
    EXPECT_EXIT(call(&h.ctx, func_00100260, 0, 0x00400000u), ::testing::ExitedWithCode(1),
                "virtual call \\+8 on object 00400000, whose class table is 0 \\(from func_00100260\\)\n(.|\n)*"
                "a0=0000000000420000(.|\n)*a1=0000000000400000");
    EXPECT_EXIT(call(&h.ctx, func_00100260, 0, 0u), ::testing::ExitedWithCode(1),
                "virtual call \\+8 on object 00000000 \\(from func_00100260\\)");
    // A class table that holds no function at the slot is a call into nothing, as before.
    st<u32>(&h.ctx, 0x00400000, 0x00410000);
    st<u32>(&h.ctx, 0x00410008, 0);
    EXPECT_EXIT(call(&h.ctx, func_001000A0, 0, 0x00400000u), ::testing::ExitedWithCode(1),
                "call to 00000000, which is not a known function \\(from func_001000A0\\)");
}

TEST_F(GuestFormDeathTest, UnbuiltCalleesWithNothingInTheTableAreFatal) {
    EXPECT_EXIT(call(&h.ctx, func_00100120, 0, 5u), ::testing::ExitedWithCode(1),
                "call to 00100200, which is not a known function \\(from func_00100120\\)");
    EXPECT_EXIT(call(&h.ctx, func_00100130, 0), ::testing::ExitedWithCode(1),
                "call to symbol_not_built, which is not built \\(from func_00100130, return address 00100134\\)");
    // A function of one release has no body in the other.
    g_release_index = 1;
    EXPECT_EXIT(call(&h.ctx, form_unlisted_eu, 0x00100324), ::testing::ExitedWithCode(1),
                "call to form_unlisted_eu, which is not built for the Japanese release "
                "\\(from func_00100320, return address 00100324\\)");
    EXPECT_EXIT(call(&h.ctx, func_00100340, 0x00100324), ::testing::ExitedWithCode(1),
                "call to func_00100340, which is not built for the Japanese release and has no address there "
                "\\(from func_00100320, return address 00100324\\)");
}

TEST_F(GuestFormTest, TracedFunctionsNameTheirOwnAddress) {
    g_trace = 1;
    ::testing::internal::CaptureStderr();
    call(&h.ctx, func_001000C0, 0, 1u, 2u);
    call_ptr(&h.ctx, 0x00100018, 0, 1u);
    g_trace = 0;
    std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("t1 001000C0 func_001000C0"), std::string::npos) << out;
    EXPECT_NE(out.find("t1 00100018 func_00100010+0x8"), std::string::npos) << out;
}

}  // namespace
