// The SDK printf: its conversions through the conversion table, the line buffer and the
// standard library's write; the float printer's rounding conversion; the time conversions.
#include <cmath>

#include "tests/guest/sdk_kernel/sdk_test.h"

namespace guest {
GUEST_DECLARE(func_00111058);
GUEST_DECLARE(func_00110F70);
GUEST_DECLARE(func_0010FC28);
GUEST_DECLARE(func_0011A0C0);
GUEST_DECLARE(func_0011A1D8);
GUEST_DECLARE(func_0011A230);
}  // namespace guest

namespace {

using namespace guest;
using namespace sdk_test;

constexpr u32 OUTPUT = 0x00300000;  // the test's output routine
constexpr u32 FORMAT = 0x00310000, TEXT = 0x00311000;
std::string g_out;

void output_routine(GuestContext* ctx, u32) { g_out += (char)(s8)arg<0>(ctx); }
void narrow(GuestContext* ctx, u32) { ret_f(ctx, (f32)u2d(arg64<0>(ctx))); }

class PrintfTest : public SdkKernelTest {
protected:
    void SetUp() override {
        SdkKernelTest::SetUp();
        g_out.clear();
        fake(OUTPUT, output_routine, "output");
        fake(0x001222E0, narrow, "func_001222E0");
        // The conversion table as the executable's data lays it out: "0" padding, "l" and "h"
        // sizes, the conversions, and the entry that drops a character for everything else.
        for (u32 c = '0'; c <= 'x'; ++c) st<u32>(ctx(), 0x00416480 + 4 * (c - '0'), 0x00111800);
        const struct {
            char c;
            u32 entry;
        } table[] = {{'0', 0x001112EC}, {'l', 0x00111370}, {'h', 0x0011137C}, {'o', 0x00111384},
                     {'x', 0x00111440}, {'d', 0x00111500}, {'i', 0x00111500}, {'u', 0x001115F0},
                     {'f', 0x001116C0}, {'s', 0x00111714}, {'c', 0x001117B8}};
        for (const auto& t : table) st<u32>(ctx(), 0x00416480 + 4 * (u32)(t.c - '0'), t.entry);
        st<u32>(ctx(), 0x003D67E4, OUTPUT);
    }
    // func_00111850 with up to seven arguments in registers.
    template <class... A>
    std::string format(const std::string& fmt, A... args) {
        g_out.clear();
        put_string(FORMAT, fmt);
        EXPECT_EQ(call(ctx(), func_00111850, 0, FORMAT, args...), 0u);
        return g_out;
    }
};

TEST_F(PrintfTest, ConversionsGiveTheWorkedValues) {
    put_string(TEXT, "abc");
    put_string(TEXT + 16, "");
    EXPECT_EQ(format(""), "");
    EXPECT_EQ(format("plain text\n"), "plain text\n");
    EXPECT_EQ(format("%%"), "");
    EXPECT_EQ(format("%d|%i|%u", (s32)-42, 7u, (s32)-1), "-42|7|4294967295");
    EXPECT_EQ(format("%x %o %d", 0xBEEFu, 8u, 0u), "beef 10 0");
    EXPECT_EQ(format("%05d", (s32)-42), "-00042");
    EXPECT_EQ(format("%03d|%02x", 12345u, 0xAu), "12345|0a");
    EXPECT_EQ(format("%010u", 7u), "0000000007");
    EXPECT_EQ(format("%0123d", 5u), "d");  // width 12, then "3" dispatched: dropped
    EXPECT_EQ(format("%s-%s", TEXT, TEXT + 16), "abc-(null)");
    EXPECT_EQ(format("%c%c", (u32)'o', (u32)'k'), "ok");
    EXPECT_EQ(format("%ld %lx", (u64)-5, (u64)0x123456789ABCDEF0ull), "-5 123456789abcdef0");
    EXPECT_EQ(format("%hd %hu", 0x18000u, 0x18000u), "-32768 32768");
    // Flags and precisions have no entry below "0": dropped with the "%".
    EXPECT_EQ(format("%-5d|%+d|%.2f", 1u, 2u, 3u), "5d|d|2f");
    EXPECT_EQ(format("%q%y"), "");  // "q" drops; "y" lies above "x" and drops too
    EXPECT_EQ(format("%f", d2u(0.0)), "0");
}

TEST_F(PrintfTest, ArgumentsRunOnIntoTheCallersStack) {
    // Seven register arguments, then the caller's stack slots from its $sp.
    u32 sp = reg(ctx(), SP);
    st<u64>(ctx(), sp, 8);
    st<u64>(ctx(), sp + 8, 9);
    EXPECT_EQ(format("%d%d%d%d%d%d%d%d%d", 1u, 2u, 3u, 4u, 5u, 6u, 7u), "123456789");
    EXPECT_EQ(reg(ctx(), SP), sp);
}

TEST_F(PrintfTest, InterruptsEndAsTheyStarted) {
    ee_disable_interrupts(ctx());
    format("%d", 1u);
    EXPECT_FALSE(interrupts_enabled(ctx()));
    ee_enable_interrupts(ctx());
    format("%d", 1u);
    EXPECT_TRUE(interrupts_enabled(ctx()));
}

TEST_F(PrintfTest, LineBufferHandsOverFullLinesAndLineFeeds) {
    constexpr u32 buffer = 0x00501400, count = 0x003D67E0;
    for (int i = 0; i < 126; ++i) call(ctx(), func_00110F70, 0, (u32)'a');
    EXPECT_EQ(ld<s32>(ctx(), count), 126);
    call(ctx(), func_00110F70, 0, (u32)'b');  // the 127th: the 126 go, 'b' starts a new line
    EXPECT_EQ(ld<s32>(ctx(), count), 1);
    EXPECT_EQ(ld<u8>(ctx(), buffer), 'b');
    EXPECT_EQ(ld<u8>(ctx(), buffer + 127), 0u);
    call(ctx(), func_00110F70, 0, (u32)'\n');
    EXPECT_EQ(ld<s32>(ctx(), count), 0);
    EXPECT_EQ(get_string(buffer), "b\n");
    // printf installs the line buffer only for its own call.
    fake(0x00110F70, func_00110F70, "func_00110F70", 0xB0);
    put_string(FORMAT, "x");
    call(ctx(), func_00111888, 0, FORMAT);
    EXPECT_EQ(ld<u32>(ctx(), 0x003D67E4), OUTPUT);
    EXPECT_EQ(ld<s32>(ctx(), count), 1);
    EXPECT_EQ(g_out, "");
}

TEST_F(PrintfTest, StandardLibraryWrite) {
    put_string(TEXT, "a\nb");
    EXPECT_EQ(call(ctx(), func_0010FC28, 0, 3u, TEXT, 3u), 0xFFFFFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), 0x003D67D0), 0u);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(call(ctx(), func_0010FC28, 0, 2u, TEXT, 3u), 3u);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "a\nb");
    // The console channel opened on the way, with the kernel's answer as its id.
    EXPECT_EQ(ld<u32>(ctx(), 0x003D67D0), 1u);
    EXPECT_EQ(ld<s32>(ctx(), 0x00501150), 0);
    EXPECT_EQ(ld<u32>(ctx(), 0x00501150 + 16), 0x20501180u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00501150 + 24), 0x00501040u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00501040), 256u);
    EXPECT_EQ(ld<u16>(ctx(), 0x00501180 + 4), 0x210u);
}

TEST_F(PrintfTest, FloatRoundingConversion) {
    const struct {
        double d;
        s32 want;
    } cases[] = {{0.4, 0}, {0.75, 1}, {2.5, 2}, {2.75, 3}, {-2.75, 3}, {12345.0, 12345}, {std::ldexp(1.0, 70), 9999}};
    for (const auto& c : cases) EXPECT_EQ((s32)call(ctx(), func_00111058, 0, d2u(c.d)), c.want) << c.d;
}

TEST_F(PrintfTest, TimeConversions) {
    call(ctx(), func_0011A168, 0, 0u, 1000u);
    EXPECT_EQ(ret64_of(ctx()), 147456u);
    call(ctx(), func_0011A168, 0, 1u, 500000u);
    EXPECT_EQ(ret64_of(ctx()), 221184000u);
    call(ctx(), func_0011A168, 0, 0xFFFFFFFFu, 0xFFFFFFFFu);  // full 64-bit products
    EXPECT_EQ(ret64_of(ctx()), 0xFFFFFFFFull * 147456000 + 0xFFFFFFFFull * 147456000 / 1000000);
    const u32 out = 0x00320000;
    call(ctx(), func_0011A0C0, 0, (u64)147456, out, out + 4);
    EXPECT_EQ(ld<u32>(ctx(), out), 0u);
    EXPECT_EQ(ld<u32>(ctx(), out + 4), 1000u);
    call(ctx(), func_0011A0C0, 0, (u64)221184000, out, 0u);
    EXPECT_EQ(ld<u32>(ctx(), out), 1u);
    call(ctx(), func_0011A1D8, 0, (u64)147456);
    EXPECT_EQ(ret_f_of(ctx()), 1000.0f);
    call(ctx(), func_0011A1D8, 0, (u64)0);
    EXPECT_EQ(f2u(ret_f_of(ctx())), 0x7F7FFFFFu);  // the FPU's division by zero
    call(ctx(), func_0011A230, 0, 1000.0f);
    EXPECT_EQ(ret64_of(ctx()), 147456u);
}

}  // namespace
