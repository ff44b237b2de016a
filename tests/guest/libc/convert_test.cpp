// Number conversions and the formatted scan against the host C library (whose long is 64 bits,
// as the EE's is): values, end pointers, error numbers, assignments.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "tests/guest/libc/libc_fixture.h"

namespace libc_test {
namespace {

using namespace guest;

// The text sits 0xF00 bytes below END, the guest word that receives the end pointer, so a test
// string with its NUL must stay shorter than that.
constexpr u32 TEXT = 0x00500000;
constexpr u32 END = 0x00500F00;
constexpr u32 FMT = 0x00510000;
constexpr u32 OUT = 0x00520000;

class ConvertTest : public LibcTest {};

// The long numbers step across the signed and unsigned 64-bit limits, and 2147483648 and
// 4294967296 must come through without being clamped to 32 bits. "0x" and "0xg" have a prefix with
// no digit after it, so just the "0" converts and the end pointer stops at the x.
const char* const k_numbers[] = {
    "0", "42", "-42", "+7", "   \t\n 123abc", "0x1F", "0X1f", "0x", "0xg", "-0x10", "077", "089", "z", "", "-",
    "+", " - 1", "2147483647", "2147483648", "4294967296", "9223372036854775807", "9223372036854775808",
    "-9223372036854775808", "-9223372036854775809", "18446744073709551615", "18446744073709551616",
    "99999999999999999999999", "-1", "1010", "zz", "ZZ", "0b101",
};
// Base 0 takes the base from the text's prefix. Base 36 accepts every letter, so "zz" is 35 * 36 +
// 35 = 1295.
const int k_bases[] = {0, 2, 8, 10, 16, 36};

TEST_F(ConvertTest, StrtolAndStrtoulMatchTheHost) {
    for (const char* text : k_numbers) {
        put_string(TEXT, text);
        for (int base : k_bases) {
            char* end;
            // strtol leaves errno alone on success, so it is cleared first; the guest's error word
            // at the start of REENT is cleared for the same reason.
            errno = 0;
            long want = std::strtol(text, &end, base);
            int want_errno = errno;
            st<u32>(ctx(), REENT, 0);
            // The comma expression runs the call first and then reads the full 64-bit result from
            // the context.
            u64 got = (call(ctx(), guest::strtol, 0, TEXT, END, (u32)base), ret64_of(ctx()));
            EXPECT_EQ((long)got, want) << text << " base " << base;
            // Host and guest pointers can't be compared, so the host's consumed length is moved
            // onto TEXT. For "   \t\n 123abc" in base 10 that is 6 blanks and 3 digits, giving
            // TEXT + 9.
            EXPECT_EQ(ld<u32>(ctx(), END), TEXT + (u32)(end - text)) << text << " base " << base;
            // Only a range error is expected in the guest, as 34. Any other errno the host may
            // set, for instance when no digits are found, must leave the guest's word at 0.
            EXPECT_EQ(ld<u32>(ctx(), REENT), want_errno == ERANGE ? 34u : 0u) << text << " base " << base;

            errno = 0;
            // The unsigned call needs its own host result: "-1" wraps to 18446744073709551615
            // without a range error.
            unsigned long uwant = std::strtoul(text, &end, base);
            want_errno = errno;
            st<u32>(ctx(), REENT, 0);
            got = (call(ctx(), guest::strtoul, 0, TEXT, END, (u32)base), ret64_of(ctx()));
            EXPECT_EQ(got, (u64)uwant) << text << " base " << base;
            EXPECT_EQ(ld<u32>(ctx(), END), TEXT + (u32)(end - text)) << text << " base " << base;
            EXPECT_EQ(ld<u32>(ctx(), REENT), want_errno == ERANGE ? 34u : 0u) << text << " base " << base;
        }
        // atoi is (int) strtol(text, 0, 10).
        EXPECT_EQ((s32)call(ctx(), guest::atoi, 0, TEXT), (int)std::strtol(text, nullptr, 10)) << text;
    }
}

TEST_F(ConvertTest, AnInvalidBaseConvertsNothing) {
    put_string(TEXT, "123");
    // 1 and 37 lie just outside the valid bases 2 to 36, and the last one is negative as a signed
    // int. The end pointer must go back to the start of the text, with error 22.
    for (u32 base : {1u, 37u, (u32)-5}) {
        call(ctx(), guest::strtoul, 0, TEXT, END, base);
        EXPECT_EQ(ret64_of(ctx()), 0u);
        EXPECT_EQ(ld<u32>(ctx(), END), TEXT);
        EXPECT_EQ(ld<u32>(ctx(), REENT), 22u);
    }
    call(ctx(), guest::strtoul, 0, TEXT, 0u, 10u);  // no end pointer
    EXPECT_EQ(ret64_of(ctx()), 123u);
}

class ScanTest : public LibcTest {
protected:
    // sscanf with up to four pointer arguments at OUT + 16 * i.
    s32 scan(const std::string& text, const std::string& format, int pointers) {
        put_string(TEXT, text);
        put_string(FMT, format);
        // The pattern marks memory that the scan has not written, so a skipped assignment or a
        // store wider than the field shows up.
        for (u32 i = 0; i < 64; ++i) st<u64>(ctx(), OUT + 8 * i, 0xAAAAAAAAAAAAAAAAull);
        u32 a[4];
        for (int i = 0; i < 4; ++i) a[i] = i < pointers ? OUT + 16u * (u32)i : 0u;
        return (s32)call(ctx(), guest::sscanf, 0, TEXT, FMT, a[0], a[1], a[2], a[3]);
    }
    s32 word(int i) { return (s32)ld<u32>(ctx(), OUT + 16u * (u32)i); }
};

TEST_F(ScanTest, IntegerFieldsMatchTheHost) {
    const struct {
        const char *text, *format;
    } cases[] = {
        {"42", "%d"},          {"  -17 rest", "%d"},    {"0x1A", "%x"},        {"1A", "%X"},
        {"0x1A", "%i"},        {"017", "%i"},           {"-017", "%i"},        {"12345", "%3d"},
        {"12 34", "%d %d"},    {"12,34", "%d,%d"},      {"12;34", "%d,%d"},    {"7 8 9", "%*d %d %d"},
        {"abc", "%d"},         {"", "%d"},              {"   ", "%d"},         {"5", "x%d"},
        {"x5", "x%d"},         {"077", "%o"},           {"4294967295", "%u"},  {"1 2 3", "%d%d%d"},
    };
    for (const auto& c : cases) {
        // The host's variables start with the same pattern as the guest's slots, so the comparison
        // also covers fields left unassigned. "12;34" with "%d,%d" assigns one value, and the
        // second must still be 0xAAAAAAAA on both sides.
        int want[3] = {(int)0xAAAAAAAA, (int)0xAAAAAAAA, (int)0xAAAAAAAA};
        int n = std::sscanf(c.text, c.format, &want[0], &want[1], &want[2]);
        s32 got = scan(c.text, c.format, 3);
        EXPECT_EQ(got, n) << c.text << " | " << c.format;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(word(i), want[i]) << c.text << " | " << c.format << " " << i;
    }
}

TEST_F(ScanTest, StringsCharactersSetsAndCounts) {
    EXPECT_EQ(scan("  word and more", "%s", 1), 1);  // the one-word use
    EXPECT_EQ(get_string(OUT), "word");
    EXPECT_EQ(scan("abcdefgh", "%3s%s", 2), 2);
    EXPECT_EQ(get_string(OUT), "abc");
    EXPECT_EQ(get_string(OUT + 16), "defgh");
    // %c does not skip blanks, so the third character is the space and the z stays unread.
    EXPECT_EQ(scan("xy z", "%c%c%c", 3), 3);
    EXPECT_EQ(get_bytes(OUT, 1) + get_bytes(OUT + 16, 1) + get_bytes(OUT + 32, 1), "xy ");
    EXPECT_EQ(scan("hello123", "%[a-z]%d", 2), 2);
    EXPECT_EQ(get_string(OUT), "hello");
    EXPECT_EQ(word(1), 123);
    // A ] directly after the opening [ or [^ belongs to the set instead of closing it.
    EXPECT_EQ(scan("abc]def", "%[^]]", 1), 1);
    EXPECT_EQ(get_string(OUT), "abc");
    EXPECT_EQ(scan("]x", "%[]x]", 1), 1);
    EXPECT_EQ(get_string(OUT), "]x");
    EXPECT_EQ(scan("12345 6", "%d%n", 2), 1);  // %n counts no assignment
    EXPECT_EQ(word(1), 5);
    // Input that ends before the first conversion returns -1, not 0.
    EXPECT_EQ(scan("", "%s", 1), -1);
    EXPECT_EQ(scan("100%", "%d%%", 1), 1);
}

TEST_F(ScanTest, SizesAndFloats) {
    EXPECT_EQ(scan("-2 70000 300 9000000000", "%hd %hu %hhd %ld", 4), 4);
    EXPECT_EQ(ld<u16>(ctx(), OUT), 0xFFFEu);
    // Values too large for the field keep their low bits: 70000 becomes 4464 in 16 bits and 300
    // becomes 44 in 8. The 0xAA after that byte shows that %hhd stored one byte.
    EXPECT_EQ(ld<u16>(ctx(), OUT + 16), (u16)70000);
    EXPECT_EQ(ld<u8>(ctx(), OUT + 32), (u8)300);
    EXPECT_EQ(ld<u8>(ctx(), OUT + 33), 0xAA);
    EXPECT_EQ(ld<u64>(ctx(), OUT + 48), 9000000000ull);
    const char* floats[] = {"3.25", "-1e-3", "1.5e", "0.1", "1e40", ".5", "7.", "2.5e+2x", "1e-45"};
    for (const char* text : floats) {
        float f = -1;
        double d = -1;
        int n = std::sscanf(text, "%f", &f);
        EXPECT_EQ(scan(text, "%f", 1), n) << text;
        // Bits are compared only when the host assigned a value, since otherwise f and d still
        // hold their -1.
        if (n == 1) {
            EXPECT_EQ(ld<u32>(ctx(), OUT), f2u(f)) << text;
        }
        n = std::sscanf(text, "%lf", &d);
        EXPECT_EQ(scan(text, "%lf", 1), n) << text;
        if (n == 1) {
            EXPECT_EQ(ld<u64>(ctx(), OUT), d2u(d)) << text;
        }
    }
}

}  // namespace
}  // namespace libc_test
