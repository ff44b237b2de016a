// Memory and string functions over guest memory, each case checked against the host C library
// on the same bytes: results, return values, every byte around the destination.
#include <cstring>
#include <strings.h>

#include "tests/guest/libc/libc_fixture.h"

namespace libc_test {
namespace {

using namespace guest;

// Runs the guest's memory and string functions on bytes placed in guest memory and holds them to
// what the host's functions do with the same bytes. For functions that write, fill_area puts a
// pattern in the guest area and returns a host vector with the same bytes; the host function
// changes the vector, the guest one the area, and read_area brings the whole area back for
// comparison, so a stray write beside the destination fails too. Ordering results are compared
// with the host by sign, since the C library promises no more.
constexpr u32 AREA = 0x00500000;  // a 256-byte area for overlapping copies
constexpr u32 AREA_SIZE = 256;

class StringTest : public LibcTest {
protected:
    // Fills the area with a pattern and returns the host copy of it.
    std::vector<u8> fill_area() {
        std::vector<u8> bytes(AREA_SIZE);
        // 37 is odd, so the 256 values, taken modulo 256, are distinct and a byte copied from the
        // wrong offset shows. Offset 7, for example, holds 259 + 11 = 270, stored as 14.
        for (u32 i = 0; i < AREA_SIZE; ++i) bytes[i] = (u8)(i * 37 + 11);
        put_bytes(AREA, bytes.data(), AREA_SIZE);
        return bytes;
    }
    std::vector<u8> read_area() {
        std::vector<u8> bytes(AREA_SIZE);
        for (u32 i = 0; i < AREA_SIZE; ++i) bytes[i] = ld<u8>(ctx(), AREA + i);
        return bytes;
    }
    static int sign(int v) { return (v > 0) - (v < 0); }
};

// Offsets from AREA and a length; dst + n and src + n must stay within AREA_SIZE, because the host
// side makes the same move inside a vector of that size.
struct MoveCase {
    u32 dst, src, n;
};

TEST_F(StringTest, MemcpyAndMemmoveMatchHostMemmove) {
    const MoveCase cases[] = {
        {0, 128, 64},   {128, 0, 64},  // apart
        {10, 20, 100},  {20, 10, 100},  // overlapping, both directions
        {0, 1, 255},    {1, 0, 255},    // by one byte
        {50, 50, 40},   {7, 3, 0},      // the same place; nothing
        {3, 200, 1},    {0, 0, 256},
    };
    // The guest memcpy is held to memmove as well, so it too must cope with overlap in both
    // directions. The host side uses memmove because overlap is undefined for the host's memcpy.
    for (GuestFunction fn : {guest::memcpy, guest::memmove}) {
        for (const MoveCase& c : cases) {
            std::vector<u8> want = fill_area();
            std::memmove(want.data() + c.dst, want.data() + c.src, c.n);
            u32 r = call(ctx(), fn, 0, AREA + c.dst, AREA + c.src, c.n);
            EXPECT_EQ(r, AREA + c.dst);
            EXPECT_EQ(read_area(), want) << c.dst << " " << c.src << " " << c.n;
        }
    }
}

TEST_F(StringTest, CopiesBetweenMemoryViewsAndTheScratchpad) {
    fill_area();
    // The uncached view of main memory is the same memory.
    call(ctx(), guest::memcpy, 0, 0x20000000u + AREA + 128, AREA, 16u);
    // Before the copy the two ranges differ by 128 in each byte (128 * 37 is 128 modulo 256), so
    // equal bytes here mean the write through the other address reached AREA + 128.
    EXPECT_EQ(get_bytes(AREA + 128, 16), get_bytes(AREA, 16));
    call(ctx(), guest::memcpy, 0, SCRATCHPAD_BASE + 0x3FF0, AREA, 16u);
    EXPECT_EQ(get_bytes(SCRATCHPAD_BASE + 0x3FF0, 16), get_bytes(AREA, 16));
    // The last bytes of main memory.
    call(ctx(), guest::memset, 0, 0x01FFFFF0u, 0x5Au, 16u);
    EXPECT_EQ(get_bytes(0x01FFFFF0, 16), std::string(16, 'Z'));
}

TEST_F(StringTest, MemsetFillsWithTheLowByte) {
    const struct {
        u32 at, value, n;
    } cases[] = {{0, 0, 256}, {5, 0x1FF, 10}, {255, 0x80, 1}, {9, 0x41, 0}};
    for (const auto& c : cases) {
        std::vector<u8> want = fill_area();
        // Only the low byte of the value counts: 0x1FF fills with 0xFF. The case at 255 touches
        // the last byte of the area, and a length of 0 must change nothing.
        std::memset(want.data() + c.at, (int)(c.value & 0xFF), c.n);
        EXPECT_EQ(call(ctx(), guest::memset, 0, AREA + c.at, c.value, c.n), AREA + c.at);
        EXPECT_EQ(read_area(), want);
    }
}

TEST_F(StringTest, MemsetRunningOffTheEndOfMemoryEndsTheProgram) {
    // The range starts 4 bytes before 0x02000000 and runs 4 past it. The death test runs the
    // statement in a child process and matches the text against its error output, so this process
    // goes on.
    EXPECT_DEATH(call(ctx(), guest::memset, 0, 0x01FFFFFCu, 0u, 8u), "unmapped");
}

TEST_F(StringTest, MemcmpGivesTheDifferenceOfTheFirstDifferingBytes) {
    const struct {
        const char *a, *b;
        u32 n;
    } cases[] = {
        {"abc", "abc", 3}, {"abc", "abd", 3}, {"abd", "abc", 3}, {"abc", "abd", 2}, {"", "", 0},
        {"\x80", "\x7f", 1}, {"\x7f", "\x80", 1}, {"a\0b", "a\0c", 3}, {"xyz", "Xyz", 3},
    };
    for (const auto& c : cases) {
        put_bytes(SCRATCH, c.a, c.n);
        put_bytes(SCRATCH + 64, c.b, c.n);
        s32 r = (s32)call(ctx(), guest::memcmp, 0, SCRATCH, SCRATCH + 64, c.n);
        int want = 0;
        // Bytes are subtracted as unsigned and the loop stops at the first difference: 0x80
        // against 0x7F gives 1, where signed chars would give -255. The length alone ends it, so
        // the zero in the middle of a case is compared like the bytes around it.
        for (u32 i = 0; i < c.n && !want; ++i) want = (u8)c.a[i] - (u8)c.b[i];
        EXPECT_EQ(r, want);
        EXPECT_EQ(sign(r), sign(std::memcmp(c.a, c.b, c.n)));
    }
}

TEST_F(StringTest, LengthsCopiesAndConcatenations) {
    const char* texts[] = {"", "a", "hello", "a longer text with spaces", "\xff\x80 high bytes"};
    for (const char* t : texts) {
        put_string(SCRATCH, t);
        EXPECT_EQ(call(ctx(), guest::strlen, 0, SCRATCH), std::strlen(t));
        fill_area();
        EXPECT_EQ(call(ctx(), guest::strcpy, 0, AREA + 8, SCRATCH), AREA + 8);
        EXPECT_EQ(get_string(AREA + 8), t);
        // The byte after the terminator must still hold the fill pattern. For "a" that is offset
        // 10, where 381 is stored as 125.
        EXPECT_EQ(ld<u8>(ctx(), AREA + 8 + (u32)std::strlen(t) + 1), (u8)((8 + std::strlen(t) + 1) * 37 + 11));
        put_string(AREA + 100, "head:");
        EXPECT_EQ(call(ctx(), guest::strcat, 0, AREA + 100, SCRATCH), AREA + 100);
        EXPECT_EQ(get_string(AREA + 100), std::string("head:") + t);
    }
    std::string big(5000, 'q');
    put_string(0x00600000, big);
    EXPECT_EQ(call(ctx(), guest::strlen, 0, 0x00600000u), 5000u);
}

TEST_F(StringTest, StrncpyPadsWithZerosAndMayLeaveNoTerminator) {
    const struct {
        const char* src;
        u32 n;
    } cases[] = {{"abc", 8}, {"abc", 3}, {"abc", 2}, {"abc", 0}, {"", 5}, {"abcdef", 6}};
    for (const auto& c : cases) {
        std::vector<u8> want = fill_area();
        std::strncpy((char*)want.data() + 16, c.src, c.n);
        put_string(SCRATCH, c.src);
        EXPECT_EQ(call(ctx(), guest::strncpy, 0, AREA + 16, SCRATCH, c.n), AREA + 16);
        EXPECT_EQ(read_area(), want) << c.src << " " << c.n;
    }
}

TEST_F(StringTest, StrncatAppendsAtMostNAndTerminates) {
    const struct {
        const char *dst, *src;
        u32 n;
    } cases[] = {{"ab", "cdef", 2}, {"ab", "cdef", 10}, {"ab", "cd", 0}, {"", "xyz", 3}};
    for (const auto& c : cases) {
        std::vector<u8> want = fill_area();
        std::strcpy((char*)want.data() + 4, c.dst);
        put_string(AREA + 4, c.dst);
        std::strncat((char*)want.data() + 4, c.src, c.n);
        put_string(SCRATCH, c.src);
        EXPECT_EQ(call(ctx(), guest::strncat, 0, AREA + 4, SCRATCH, c.n), AREA + 4);
        EXPECT_EQ(read_area(), want);
    }
}

TEST_F(StringTest, ComparisonsGiveTheDifferenceOfTheFirstDifferingCharacters) {
    const struct {
        const char *a, *b;
        u32 n;
    } cases[] = {
        {"abc", "abc", 5}, {"abc", "abd", 5}, {"abd", "abc", 5}, {"ab", "abc", 5}, {"abc", "ab", 5},
        {"abc", "abd", 2}, {"", "", 1},       {"\xe9", "e", 1},  {"Hello", "hELLO", 5}, {"a", "B", 1},
        {"abc", "xyz", 0}, {"[", "{", 1},
    };
    for (const auto& c : cases) {
        put_string(SCRATCH, c.a);
        put_string(SCRATCH + 64, c.b);
        s32 r = (s32)call(ctx(), guest::strcmp, 0, SCRATCH, SCRATCH + 64);
        EXPECT_EQ(sign(r), sign(std::strcmp(c.a, c.b))) << c.a << " " << c.b;
        r = (s32)call(ctx(), guest::strncmp, 0, SCRATCH, SCRATCH + 64, c.n);
        EXPECT_EQ(sign(r), sign(std::strncmp(c.a, c.b, c.n))) << c.a << " " << c.b << " " << c.n;
        // "a" sorts before "B" here though strcmp puts it after, and "[" and "{" must stay
        // different: they are 0x20 apart like the two cases of a letter, but are no letters.
        r = (s32)call(ctx(), guest::strcasecmp, 0, SCRATCH, SCRATCH + 64);
        EXPECT_EQ(sign(r), sign(strcasecmp(c.a, c.b))) << c.a << " " << c.b;
    }
    put_string(SCRATCH, "ab\xf0");
    put_string(SCRATCH + 64, "ab\x10");
    EXPECT_EQ((s32)call(ctx(), guest::strcmp, 0, SCRATCH, SCRATCH + 64), 0xF0 - 0x10);
}

TEST_F(StringTest, SearchesCountTheTerminator) {
    const char* text = "hello, world";
    put_string(SCRATCH, text);
    // 0 must find the terminator at offset 12. 0x16F is reduced to its low byte, 'o', found first
    // at 4 and last at 8; the guest gets the full value, the host the cast one.
    for (int c : {(int)'h', (int)'o', (int)'d', (int)'z', 0, (int)'l', 0x16F}) {
        const char* f = std::strchr(text, (char)c);
        const char* l = std::strrchr(text, (char)c);
        EXPECT_EQ(call(ctx(), guest::strchr, 0, SCRATCH, (u32)c), f ? SCRATCH + (u32)(f - text) : 0u) << c;
        EXPECT_EQ(call(ctx(), guest::strrchr, 0, SCRATCH, (u32)c), l ? SCRATCH + (u32)(l - text) : 0u) << c;
    }
    for (const char* frag : {"", "hello", "world", "o, w", "worlds", "lo", "x", "hello, world"}) {
        put_string(SCRATCH + 64, frag);
        const char* f = std::strstr(text, frag);
        EXPECT_EQ(call(ctx(), guest::strstr, 0, SCRATCH, SCRATCH + 64), f ? SCRATCH + (u32)(f - text) : 0u) << frag;
    }
}

}  // namespace
}  // namespace libc_test
