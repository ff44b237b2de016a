/*
 * Checks the printf-style formatter behind the middleware's log, both the bare text and the
 * finished line on stderr. A test calls set() first, which writes the format to guest memory and
 * the arguments to registers; text() then runs the formatter alone, while line() goes through the
 * guest entry, which adds the tag and a missing newline. Strings for %s are put in guest memory
 * separately and passed by address.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "devices/cri_log.h"
#include "runtime/log.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE2(func_0024E8D0, 0x0024E8D0, 0x00251820);
}

namespace {

// The 2,048 bytes from FORMAT to STRING hold the longest format used, 2,000 characters and its
// terminator.
constexpr u32 FORMAT = 0x00100000, STRING = 0x00100800, LONG_STRING = 0x00101000;

class CriLogTest : public ::testing::Test {
protected:
    testing_support::GuestHarness h;

    void put(u32 address, const std::string& s) { memcpy(g_ram + address, s.c_str(), s.size() + 1); }
    // Integers fill $a1 to $t3, seven at most, and floats start at FPR 12, so each kind has its
    // own sequence. The 0xABCD in an integer register's top bits would show if a conversion used
    // more than the low 32.
    void set(const std::string& format, std::vector<u32> ints = {}, std::vector<f32> floats = {}) {
        h.reset_context();
        put(FORMAT, format);
        h.ctx.gpr[A0].lo = FORMAT;
        static const Reg regs[7] = {A1, A2, A3, T0, T1, T2, T3};
        for (size_t i = 0; i < ints.size(); ++i) h.ctx.gpr[regs[i]].lo = 0xABCD000000000000ull | ints[i];
        for (size_t i = 0; i < floats.size(); ++i) h.ctx.fpr[12 + i] = floats[i];
    }
    std::string text() {
        // Room for 1,023 characters and the terminator; the length limits in the tests follow from
        // this size.
        char out[1024];
        cri_format(&h.ctx, out, sizeof out);
        return out;
    }
    std::string line() {
        ::testing::internal::CaptureStderr();
        guest::func_0024E8D0(&h.ctx, 0);
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(CriLogTest, Lines) {
    set("%d files\n", {3});
    EXPECT_EQ(line(), "[cri   ] 3 files\n");
    set("%d files", {3});
    // The newline is added only when the text does not already end in one.
    EXPECT_EQ(line(), "[cri   ] 3 files\n");
    set("");
    EXPECT_EQ(line(), "[cri   ] \n");
    set("abc%");
    // A lone percent sign at the end is dropped.
    EXPECT_EQ(line(), "[cri   ] abc\n");
    // The text is printed as text: its own percent signs are not read again.
    put(STRING, "100%s%n");
    set("%s", {STRING});
    EXPECT_EQ(line(), "[cri   ] 100%s%n\n");
    set("a\n\n");
    EXPECT_EQ(line(), "[cri   ] a\n\n");
}

// Every verbosity shows the middleware's lines but -q's, which shows none.
TEST_F(CriLogTest, QuietShowsNoLine) {
    // A failed EXPECT does not leave the test, so the level is still restored at the end.
    const s32 verbosity = g_verbosity;
    for (s32 v : {0, 1, 2, 3}) {
        SCOPED_TRACE(v);
        g_verbosity = v;
        set("%d files\n", {3});
        EXPECT_EQ(line(), v == 0 ? "" : "[cri   ] 3 files\n");
        set("");
        EXPECT_EQ(line(), v == 0 ? "" : "[cri   ] \n");
    }
    g_verbosity = verbosity;
}

// Integers and floats are drawn separately, so "%d %f %d %e" takes 1, 0.5, 2 and 1.0. The eighth
// integer and the ninth float read as zero. A refused spec takes no argument: in "%nd|%d" the 9
// goes to the %d.
TEST_F(CriLogTest, Conversions) {
    put(STRING, "hello");
    const std::string long_spec = "%" + std::string(34, '0') + "5d";
    struct Case {
        std::string format;
        std::vector<u32> ints;
        std::vector<f32> floats;
        // Null where only the length of the text is checked.
        const char* expected;
    } cases[] = {
        {"%ld %hd %lld %hhd", {7, 8, 9, 10}, {}, "7 8 9 10"},
        {"%5.2f|%f", {}, {3.14159f, 2.5f}, " 3.14|2.500000"},
        {"%d %f %d %e", {1, 2}, {0.5f, 1.0f}, "1 0.500000 2 1.000000e+00"},
        {"%s", {0}, {}, "(null)"},
        {"%s|%-7s|%.3s", {STRING, STRING, STRING}, {}, "hello|hello  |hel"},
        {"%d %d %d %d %d %d %d %d", {1, 2, 3, 4, 5, 6, 7}, {}, "1 2 3 4 5 6 7 0"},
        {"%f %f %f %f %f %f %f %f %.1f", {}, {1, 2, 3, 4, 5, 6, 7, 8}, "1.000000 2.000000 3.000000 4.000000 5.000000 6.000000 7.000000 8.000000 0.0"},
        {"%s", {}, {}, "(null)"},
        {"100%%", {}, {}, "100%"},
        {"%d %u %x %X %o", {0xFFFFFFFF, 0xFFFFFFFF, 0xBEEF, 0xBEEF, 8}, {}, "-1 4294967295 beef BEEF 10"},
        {"%08X|%-4d|%+d|% d|%#x", {0xAB, 5, 5, 5, 255}, {}, "000000AB|5   |+5| 5|0xff"},
        {"%c%c", {'o', 'k'}, {}, "ok"},
        {"%p", {0x1234}, {}, "0x1234"},
        {"%i", {42}, {}, "42"},
        {"%G %E %g", {}, {1e10f, 2.0f, 0.0001f}, "1E+10 2.000000E+00 0.0001"},
        // Forms the guest may write that the host formatter must never see as they stand.
        {"%nd|%d", {9}, {}, "%nd|9"},
        {"%n|%d", {9}, {}, "%d"},  // the spec runs to the next conversion character, '%'
        {"%hn|%d", {9}, {}, "%d"},
        {"%*d|%-*d|", {5, 42, 3, 7}, {}, "   42|7  |"},
        {"%*d|", {(u32)-4, 1}, {}, "1   |"},
        {"%*d|", {0x80000000u, 1}, {}, nullptr},  // the most negative width: left-justified, whole text
        {"%.*s|", {2, STRING}, {}, "he|"},
        {"%5$d", {1}, {}, "%5$d"},
        {"%I64d", {1}, {}, "%I64d"},
        {"%Lf %zd %jd %qd %td", {1, 2, 3, 4}, {2.5f}, "2.500000 1 2 3 4"},
        {"%99999999999d|", {1}, {}, nullptr},  // a width of at most the whole text
        {long_spec, {1}, {}, nullptr},
        {"%s", {0x10000000}, {}, "(bad address 10000000)"},
    };
    for (const Case& c : cases) {
        set(c.format, c.ints, c.floats);
        std::string t = text();
        if (c.expected) EXPECT_EQ(t, c.expected) << c.format;
        else EXPECT_LE(t.size(), 1023u) << c.format;
    }
    set("%*d|", {0x80000000u, 1});
    // The digit and 1,022 spaces fill all 1,023 characters, so the '|' no longer fits.
    EXPECT_EQ(text(), "1" + std::string(1022, ' '));
    // A spec longer than 30 characters is shown, cut, as text.
    set(long_spec, {1});
    EXPECT_EQ(text(), "%" + std::string(30, '0'));
}

TEST_F(CriLogTest, LongTextIsCut) {
    put(LONG_STRING, std::string(400, 'x'));
    // 255 characters of a string at most; the walk stops with fewer than 64 bytes left.
    set("%s|", {LONG_STRING});
    EXPECT_EQ(text(), std::string(255, 'x') + "|");
    set("%s%s%s%s%s%s%s", {LONG_STRING, LONG_STRING, LONG_STRING, LONG_STRING, LONG_STRING, LONG_STRING, LONG_STRING});
    std::string t = text();
    // Three strings make 765 characters and leave room for a fourth; at 1,020 only 3 are left, so
    // the walk stops.
    EXPECT_EQ(t, std::string(4 * 255, 'x'));
    set(std::string(2000, 'y'));
    t = text();
    // Plain text stops at 960, where 63 characters are left before the terminator.
    EXPECT_EQ(t, std::string(960, 'y'));
    std::string l = line();
    EXPECT_EQ(l, "[cri   ] " + t + "\n");
    set("%900d%900d", {1, 2});
    t = text();
    // After the first number 123 characters are left, enough for the walk to go on, and the second
    // is cut there.
    EXPECT_EQ(t.size(), 1023u);
}

}  // namespace
