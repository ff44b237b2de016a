// The formatter against the host's snprintf (which is exact for floats) on tables of formats and
// values, and newlib's own choices where the two differ.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <random>

#include "guest/libc/libc_internal.h"
#include "tests/guest/libc/libc_fixture.h"

namespace libc_test {
namespace {

using namespace guest;

constexpr u32 OUT = 0x00500000;
constexpr u32 FMT = 0x00510000;
constexpr u32 ARGS = 0x00520000;
constexpr u32 STR = 0x00530000;

class FormatTest : public LibcTest {
protected:
    // vsprintf over the given slots; checks the result is the text's length.
    std::string vformat(const std::string& format, const std::vector<u64>& slots) {
        put_string(FMT, format);
        put_slots(ARGS, slots);
        u32 n = call(ctx(), guest::vsprintf, 0, OUT, FMT, ARGS);
        std::string s = get_string(OUT);
        EXPECT_EQ(n, s.size()) << format;
        return s;
    }
    // Takes a single value whose type must fit the conversion, as snprintf reads it unchecked.
    // Text beyond 2047 characters would be cut, so longer expectations have to be joined from
    // several calls.
    template <class T>
    static std::string host(const char* format, T v) {
        char buf[2048];
        std::snprintf(buf, sizeof buf, format, v);
        return buf;
    }
};

TEST_F(FormatTest, IntegerConversionsMatchTheHost) {
    const char* formats[] = {"%d",   "%i",    "%5d",   "%-5d|", "%05d",  "%+d",   "% d",   "%+05d", "%.3d",
                             "%8.3d", "%-8.3d|", "%08.3d", "%.0d", "%5.0d|", "%x",    "%X",    "%#x",   "%#X",
                             "%#o",  "%o",    "%u",    "%#.0o", "%.0x",  "%#08x", "%-#8x|", "%hd",  "%hu",
                             "%hhd", "%hhu",  "%+.0d", "% 05d"};
    const int values[] = {0, 1, -1, 42, -42, 255, 256, 65535, 65536, 123456789, INT_MAX, INT_MIN, 0x7F, 0x80};
    for (const char* f : formats) {
        for (int v : values) {
            // The int is sign-extended into its 64-bit slot. -1 fills the slot with ones, yet %x
            // must print ffffffff, as the host does for an int.
            EXPECT_EQ(vformat(f, {(u64)(s64)v}), host(f, v)) << f << " " << v;
        }
    }
}

TEST_F(FormatTest, LongConversionsReadTheWholeSlot) {
    const char* formats[] = {"%ld", "%lld", "%lu", "%lx", "%llX", "%#lo", "%+ld", "%20ld", "%-20lld|", "%.25lld"};
    const long long values[] = {0, -1, LLONG_MAX, LLONG_MIN, 0x123456789ABCDEFll, -1000000000000ll};
    for (const char* f : formats) {
        for (long long v : values) EXPECT_EQ(vformat(f, {(u64)v}), host(f, v)) << f << " " << v;
    }
    // Without a size an int is the slot's low word; q and the long forms D, O, U are 64 bits.
    EXPECT_EQ(vformat("%d %u", {0xFFFFFFFF00000005ull, 0x00000001FFFFFFFFull}), "5 4294967295");
    // LLONG_MIN has a zero low word, so a %D that read only 32 bits would print 0. %O prints 8 in
    // octal as 10.
    EXPECT_EQ(vformat("%qd %D %O %U", {(u64)-5ll, (u64)LLONG_MIN, 8, ~0ull}),
              "-5 -9223372036854775808 10 18446744073709551615");
}

TEST_F(FormatTest, StringsCharactersPointersAndCounts) {
    put_string(STR, "hello");
    const char* formats[] = {"%s", "%10s", "%-10s|", "%.3s", "%10.2s", "%.0s", "%.10s"};
    for (const char* f : formats) EXPECT_EQ(vformat(f, {STR}), host(f, "hello")) << f;
    // %c keeps the low byte of its slot, so 0x162 prints as b (0x62).
    EXPECT_EQ(vformat("%c%c%3c%-3c|", {'a', 0x162, 'z', 'q'}), "ab  zq  |");
    // A null string pointer prints as (null), and precision and width apply to that text as to any
    // other: three characters give "(nu".
    EXPECT_EQ(vformat("[%s] [%.3s] [%8s]", {0, 0, 0}), "[(null)] [(nu] [  (null)]");
    // A pointer is the low 32 bits of its slot, and null still gets its 0x prefix. The last text
    // is already ten characters wide, so no padding is added.
    EXPECT_EQ(vformat("%p %p %10p", {0x00123ABCu, 0, 0xFFFFFFFF12345678ull}), "0x123abc 0x0 0x12345678");
    // The width counts for a percent sign too: %5% gives four blanks and a %. The unknown %y
    // leaves just its letter.
    EXPECT_EQ(vformat("%% %5% %y", {}), "%     % y");  // an unknown conversion prints itself
    EXPECT_EQ(vformat("ab%l", {}), "ab");               // a format ending inside a conversion
    // %n stores the count so far, at the size asked.
    put_slots(STR + 64, {~0ull});
    // Plain %n stores 32 bits, so the upper half of the slot prefilled with ones stays 0xFFFFFFFF
    // above the 3. %hhn stores one byte and %ln all 64 bits. Both store 5, because the final f is
    // literal text printed after them.
    EXPECT_EQ(vformat("abc%nde%hhn%lnf", {STR + 64, STR + 72, STR + 80}), "abcdef");
    EXPECT_EQ(ld<u64>(ctx(), STR + 64), 0xFFFFFFFF00000003ull);
    EXPECT_EQ(ld<u8>(ctx(), STR + 72), 5);
    EXPECT_EQ(ld<u64>(ctx(), STR + 80), 5u);
}

TEST_F(FormatTest, WidthsAndPrecisionsFromArguments) {
    put_string(STR, "hello");
    // A negative width from an argument left-adjusts.
    EXPECT_EQ(vformat("%*d|%-*d|%*d|", {5, 42, 4, 7, (u64)(s64)-6, 3}), "   42|7   |3     |");
    // Each star takes one slot before the value it applies to, width first and then precision.
    // -1.23e+03 has 9 characters, so width 12 adds three blanks to the one in the format.
    EXPECT_EQ(vformat("%.*f %.*s %*.*e", {2, dbits(3.14159), 3, STR, 12, 2, dbits(-1234.5)}), "3.14 hel    -1.23e+03");
    // A negative precision counts as none.
    EXPECT_EQ(vformat("%.*f", {(u64)(s64)-1, dbits(1.0)}), "1.000000");
}

TEST_F(FormatTest, FloatConversionsMatchTheHost) {
    const char* formats[] = {"%f",     "%.0f",   "%.1f",   "%.2f",   "%.10f",  "%.20f", "%#.0f",  "%e",
                             "%.0e",   "%.3e",   "%#.0e",  "%E",     "%.15e",  "%g",    "%.0g",   "%.1g",
                             "%.3g",   "%.10g",  "%.17g",  "%#g",    "%#.3g",  "%G",    "%+f",    "% f",
                             "%012.3f", "%-12.3e|", "%+012.4e", "%10.4g", "%-10g|", "%010g", "%F"};
    // The values include exact ties and carries. 0.5, 1.5 and 2.5 under %.0f give 0, 2 and 2, as
    // ties go to the even digit. 9.9999996 under %f carries into 10.000000. DBL_MIN, the value
    // just below it and 5e-324 cover the step into denormals and their smallest member.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.1,
                             0.5,
                             1.5,
                             2.5,
                             0.125,
                             0.375,
                             1e-5,
                             1e-4,
                             9.9999996,
                             99999.95,
                             999999.5,
                             123456789.0,
                             1e21,
                             1e22,
                             1e100,
                             1e300,
                             DBL_MAX,
                             DBL_MIN,
                             5e-324,
                             2.2250738585072009e-308,
                             1.23456789012345678e-300,
                             -3.14159265358979,
                             6.02214076e23,
                             0.000123456,
                             100000.0,
                             1e6,
                             1e15,
                             4503599627370497.5};
    for (const char* f : formats) {
        for (double v : values) {
            // Only this pair of format and value is skipped; 999999.5 is still compared under the
            // other formats.
            if (!std::strcmp(f, "%#g") && v == 999999.5) continue;  // below: the host is wrong
            EXPECT_EQ(vformat(f, {dbits(v)}), host(f, v)) << f << " " << v;
        }
    }
    // %#g keeps its trailing zeros also when rounding carries into a new exponent; the host's
    // library prints "1.e+06" here.
    EXPECT_EQ(vformat("%#g %#.3g", {dbits(999999.5), dbits(99.96)}), "1.00000e+06 100.");
}

TEST_F(FormatTest, RandomDoublesMatchTheHost) {
    // The fixed seed repeats the same values in every run, so a reported failure can be
    // reproduced.
    std::mt19937_64 rng(12345);
    const char* formats[] = {"%.17g", "%.6e", "%.3f", "%g", "%.25e"};
    for (int i = 0; i < 1500; ++i) {
        u64 bits = rng();
        // An exponent field of all ones is an infinity or a NaN, which newlib spells in its own
        // way; the next test covers those.
        if (((bits >> 52) & 0x7FF) == 0x7FF) continue;
        double v = u2d(bits);
        const char* f = formats[i % 5];
        // The third character is '3' in "%.3f" alone. In "%g" that index reads the terminating
        // NUL, which is still inside the string.
        if (f[2] == '3' && std::fabs(v) > 1e30) continue;  // keep %f texts short
        ASSERT_EQ(vformat(f, {bits}), host(f, v)) << f << " " << std::hex << bits;
    }
}

TEST_F(FormatTest, InfinityAndNotANumberAsNewlibPrintsThem) {
    // nnan has the sign bit set and a different payload from nan.
    u64 inf = dbits(INFINITY), ninf = dbits(-INFINITY), nan = 0x7FF8000000000000ull, nnan = 0xFFF8000000000001ull;
    EXPECT_EQ(vformat("%f %e %g %E", {inf, inf, inf, inf}), "Inf Inf Inf Inf");
    EXPECT_EQ(vformat("%f %G", {ninf, ninf}), "-Inf -Inf");
    // The sign bit of a NaN is not printed, but the + flag still puts a plus in front.
    EXPECT_EQ(vformat("%f %e %+f", {nan, nnan, nan}), "NaN NaN +NaN");
    // The 0 flag does not apply to these words: %08f pads Inf with blanks.
    EXPECT_EQ(vformat("%08f|%-6f|%6f", {inf, inf, ninf}), "     Inf|Inf   |  -Inf");
}

TEST_F(FormatTest, SprintfTakesItsArgumentsFromRegistersAndThenTheStack) {
    put_string(FMT, "%d %d %d %d %d %d %d %d %s");
    put_string(STR, "end");
    // The caller's stack arguments start at its $sp.
    u32 sp = reg(ctx(), SP);
    // OUT and FMT take two of the eight argument registers, which leaves six for the values 1 to
    // -6. The seventh value and those after it are read from 8-byte stack slots.
    st<u64>(ctx(), sp, 7);
    st<u64>(ctx(), sp + 8, 8);
    st<u64>(ctx(), sp + 16, STR);
    u32 n = call(ctx(), guest::sprintf, 0, OUT, FMT, 1u, 2u, 3u, 4u, 5u, (u32)-6);
    EXPECT_EQ(get_string(OUT), "1 2 3 4 5 -6 7 8 end");
    EXPECT_EQ(n, 20u);
    // The guest function has to give back its stack frame, or the caller's stack arguments would
    // no longer be found at $sp.
    EXPECT_EQ(reg(ctx(), SP), sp);
    // A double in one 64-bit register.
    put_string(FMT, "%d %f %s");
    call(ctx(), guest::sprintf, 0, OUT, FMT, 42u, dbits(2.5), STR);
    EXPECT_EQ(get_string(OUT), "42 2.500000 end");
}

TEST_F(FormatTest, LongOutputGoesThroughTheStagingBuffer) {
    // The two parts are 1501 and 1301 characters long, 2802 in all. That is more than host()'s
    // buffer holds, so each conversion is printed on its own and the texts are joined.
    std::string want = host("%1500d|", -7) + host("%-1300.1200f|", 1.0 / 3.0);
    EXPECT_EQ(vformat("%1500d|%-1300.1200f|", {(u64)-7ll, dbits(1.0 / 3.0)}), want);
    // The first nonzero digit of 5e-324 is at decimal place 324, so the output starts with a long
    // run of zeros before any digit.
    EXPECT_EQ(vformat("%.400f", {dbits(5e-324)}), host("%.400f", 5e-324));
}

// _dtoa_r against the host's formatting: mode 2 is %.(n-1)e, mode 3 is %.nf, mode 0 the
// shortest %.(p-1)e that reads back as the same double.
struct DigitsAndPoint {
    std::string digits;
    // Position of the decimal point counted from the start of the digits, so the value is 0.digits
    // times 10 to the power decpt. 123.456 gives "123456" and 3, and 0.05 gives "5" and -1.
    int decpt;
};

// Reduces printed text to the form _dtoa_r returns: no sign, no leading or trailing zeros, and the
// point as a number. Accepts both %f and %e texts.
DigitsAndPoint host_digits(const char* text) {
    DigitsAndPoint r{"", 0};
    bool seen_point = false, leading = true;
    int int_digits = 0, zeros_after_point = 0;
    const char* e = std::strchr(text, 'e');
    for (const char* p = text; *p && p != e; ++p) {
        if (*p == '-') continue;
        if (*p == '.') {
            seen_point = true;
            continue;
        }
        // Leading zeros are not digits of the result, but those after the point move it left:
        // "0.050" has one, so decpt is -1.
        if (leading && *p == '0') {
            if (seen_point) ++zeros_after_point;
            continue;
        }
        leading = false;
        r.digits.push_back(*p);
        if (!seen_point) ++int_digits;
    }
    r.decpt = int_digits ? int_digits : -zeros_after_point;
    // An e text has one digit before its point, so the exponent plus one replaces the count:
    // "1.23e+02" gives 3.
    if (e) r.decpt = 1 + std::atoi(e + 1);
    while (!r.digits.empty() && r.digits.back() == '0') r.digits.pop_back();
    if (r.digits.empty()) r.decpt = 0;
    return r;
}

TEST_F(FormatTest, DtoaDigitsMatchTheHostsRounding) {
    std::mt19937_64 rng(777);
    std::vector<double> values = {1.0, 0.1, 0.5, 2.5, 1e23, 5e-324, DBL_MAX, DBL_MIN, 123.456, 1.0 / 3.0, 9.5, 0.05};
    for (int i = 0; i < 600; ++i) {
        // Clearing the sign bit keeps the values positive, since host_digits drops a minus and the
        // sign is not compared here.
        u64 bits = rng() & 0x7FFFFFFFFFFFFFFFull;
        if ((bits >> 52) != 0x7FF) values.push_back(u2d(bits));
    }
    DtoaDigits d;
    char buf[2048];
    for (double v : values) {
        for (int n : {1, 3, 8, 17, 30}) {
            libc_dtoa(dbits(v), 2, n, &d);
            std::snprintf(buf, sizeof buf, "%.*e", n - 1, v);
            DigitsAndPoint want = host_digits(buf);
            ASSERT_EQ(std::string(d.digits), want.digits) << v << " mode 2 " << n;
            ASSERT_EQ(d.decpt, want.decpt) << v << " mode 2 " << n;
        }
        // Below 1e25 the %f text has at most 25 digits before its point.
        if (std::fabs(v) < 1e25) {
            for (int n : {0, 2, 6, 20}) {
                libc_dtoa(dbits(v), 3, n, &d);
                std::snprintf(buf, sizeof buf, "%.*f", n, v);
                DigitsAndPoint want = host_digits(buf);
                ASSERT_EQ(std::string(d.digits), want.digits) << v << " mode 3 " << n;
                // When everything rounds away, _dtoa_r reports -n as the point, while host_digits
                // gives 0 for an empty result. 5e-324 to two places is "0.00", so -2 is expected.
                int want_decpt = want.digits.empty() ? -n : want.decpt;
                ASSERT_EQ(d.decpt, want_decpt) << v << " mode 3 " << n;
            }
        }
        libc_dtoa(dbits(v), 0, 0, &d);
        // Tries precisions upward and stops at the first text that reads back as v, which is the
        // shortest one. Seventeen significant digits identify any double, so the loop always
        // reaches its comparison.
        for (int p = 1; p <= 17; ++p) {
            std::snprintf(buf, sizeof buf, "%.*e", p - 1, v);
            if (std::strtod(buf, nullptr) != v) continue;
            DigitsAndPoint want = host_digits(buf);
            ASSERT_EQ(std::string(d.digits), want.digits) << v << " mode 0";
            ASSERT_EQ(d.decpt, want.decpt) << v << " mode 0";
            break;
        }
    }
}

TEST_F(FormatTest, DtoaEdgeCases) {
    DtoaDigits d;
    // Zero gives "0" with the point at 1, while a nonzero value rounded away gives no digits. Ties
    // go to even: 0.5 to no places is empty and 1.5 is "2". A carry moves the point: 9.96 to one
    // place is 10.0, so "1" and 2. A negative n in mode 3 rounds left of the point: 123 with -1
    // becomes 120, so "12" and 3.
    const struct {
        double v;
        int mode, n;
        const char* digits;
        int decpt;
    } cases[] = {
        {0.0, 0, 0, "0", 1},          {-0.0, 2, 5, "0", 1},       {INFINITY, 0, 0, "Infinity", 9999},
        {NAN, 3, 2, "NaN", 9999},     {0.5, 3, 0, "", 0},          {1.5, 3, 0, "2", 1},
        {0.0004, 3, 2, "", -2},       {0.006, 3, 2, "1", -1},      {0.125, 3, 2, "12", 0},
        {0.375, 3, 2, "38", 0},
        {9.96, 3, 1, "1", 2},         {99.5, 2, 2, "1", 3},        {1e22, 0, 0, "1", 23},
        {5e-324, 0, 0, "5", -323},    {1.5, 2, 0, "2", 1},         {123.0, 3, -1, "12", 3},
    };
    for (const auto& c : cases) {
        libc_dtoa(dbits(c.v), c.mode, c.n, &d);
        EXPECT_STREQ(d.digits, c.digits) << c.v << " " << c.mode << " " << c.n;
        EXPECT_EQ(d.decpt, c.decpt) << c.v << " " << c.mode << " " << c.n;
    }
    // The sign is reported in its own field and the digits carry no minus.
    libc_dtoa(dbits(-2.0), 0, 0, &d);
    EXPECT_EQ(d.sign, 1);
}

TEST_F(FormatTest, DtoaAsAGuestFunctionKeepsItsResultInTheHeap) {
    constexpr u32 DECPT = 0x00540000, SIGN = 0x00540004, END = 0x00540008;
    // After the record and the value come the mode (2), the digit count (3) and the guest
    // addresses that receive the point, the sign and the end of the digits.
    call(ctx(), guest::_dtoa_r, 0, REENT, dbits(-1234.5), 2u, 3u, DECPT, SIGN, END);
    u32 first = reg(ctx(), V0);
    ASSERT_NE(first, 0u);
    EXPECT_GE(first, HEAP_START);
    EXPECT_EQ(get_string(first), "123");  // 1234.5 to three digits: 1230
    EXPECT_EQ(ld<u32>(ctx(), DECPT), 4u);
    EXPECT_EQ(ld<u32>(ctx(), SIGN), 1u);
    // The end pointer is the address just after the last digit, where the terminating NUL stands.
    EXPECT_EQ(ld<u32>(ctx(), END), first + 3);
    // The next conversion releases the previous result, so the heap does not grow.
    call(ctx(), guest::_dtoa_r, 0, REENT, dbits(0.1), 0u, 0u, DECPT, SIGN, END);
    // Getting the same address again shows that the block was freed and reused. Text at first from
    // the earlier call is therefore overwritten, and a caller must copy it before converting
    // again.
    EXPECT_EQ(reg(ctx(), V0), first);
    EXPECT_EQ(get_string(first), "1");
    EXPECT_EQ((s32)ld<u32>(ctx(), DECPT), 0);
}

}  // namespace
}  // namespace libc_test
