// The guest function form: registration heads, argument and result registers, calls by name,
// computed and virtual calls, frames and record fields, on functions written the way guest
// folders write them.
#include <gtest/gtest.h>

#include "runtime/guest.h"
#include "tests/support/guest_harness.h"

namespace guest {

// Leaf: $v0 = $a0 + $a1 (32-bit, sign-extended).
GUEST_FUNCTION(0x00100000, 0x10, func_00100000) { ret(ctx, arg<0>(ctx) + arg<1>(ctx)); }

// Two entry points into one body: +0x8 skips the doubling.
GUEST_FUNCTION(0x00100010, 0x20, func_00100010) {
    u32 v = arg<0>(ctx);
    if (entry != 0x00100018) v *= 2;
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

// Method: returns this + argument.
GUEST_FUNCTION(0x001000C0, 0x8, func_001000C0) { ret(ctx, arg<0>(ctx) + arg<1>(ctx)); }

// One body for both releases, with each release's data address.
GUEST_FUNCTION2(0x001000D0, 0x10, 0x001000E0, 0x10, func_001000D0) { ret(ctx, ld<u32>(ctx, rel(0x00300000, 0x00300010))); }

// Callees in other files: one that no library defines, reached through the table by address
// when a test puts something there, and a symbol without an address.
GUEST_DECLARE(func_00100200);
GUEST_DECLARE(symbol_not_built);
GUEST_FUNCTION(0x00100120, 0x10, func_00100120) { ret(ctx, call(ctx, func_00100200_ref, 0x00100128, arg<0>(ctx))); }
GUEST_FUNCTION(0x00100130, 0x8, func_00100130) { call(ctx, symbol_not_built_ref, 0x00100134); }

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
                   {0x001000C0, 0x8, func_001000C0, "func_001000C0"},
                   {0x001000D0, 0x10, func_001000D0, "func_001000D0"},
                   {0x00100120, 0x10, func_00100120, "func_00100120"},
                   {0x00100130, 0x8, func_00100130, "func_00100130"}});
    }
    void TearDown() override { g_release_index = -1; }
    testing_support::GuestHarness h;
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
}

TEST_F(GuestFormTest, OneBodyForBothReleases) {
    st<u32>(&h.ctx, 0x00300000, 1);
    st<u32>(&h.ctx, 0x00300010, 2);
    g_release_index = 0;
    EXPECT_EQ(call(&h.ctx, func_001000D0, 0), 1u);
    g_release_index = 1;
    EXPECT_EQ(call(&h.ctx, func_001000D0, 0), 2u);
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

void fake_callee(GuestContext* ctx, u32) { guest::ret(ctx, guest::arg<0>(ctx) * 3); }

TEST_F(GuestFormTest, UnbuiltCalleesGoThroughTheTable) {
    EXPECT_EQ(func_00100200_ref.address, 0x00100200u);
    EXPECT_EQ(func_00100200_ref.fn, nullptr);
    h.add(0x00100200, fake_callee, "fake");
    EXPECT_EQ(call(&h.ctx, func_00100120, 0, 5u), 15u);
}

using GuestFormDeathTest = GuestFormTest;

TEST_F(GuestFormDeathTest, UnbuiltCalleesWithNothingInTheTableAreFatal) {
    EXPECT_EXIT(call(&h.ctx, func_00100120, 0, 5u), ::testing::ExitedWithCode(1),
                "call to 00100200, which is not a known function \\(from func_00100120\\)");
    EXPECT_EXIT(call(&h.ctx, func_00100130, 0), ::testing::ExitedWithCode(1),
                "call to a guest function that is not built \\(from func_00100130, return address 00100134\\)");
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
