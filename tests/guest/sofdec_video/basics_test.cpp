// The movie library's small routines: copy and fill, the start-code classifiers and scanners,
// the ratio comparison, the multiply-divide routines and the player work-size calculation.
#include "tests/guest/sofdec_video/sofdec_fixture.h"

namespace guest {
// Each declaration pairs a routine's European address with its Japanese one, and in every pair the
// second is the first plus 0x2F50, for example 0x00271EB0 + 0x2F50 = 0x00274E00. The later tests
// that compute Japanese addresses rely on the same distance.
GUEST_DECLARE2(func_00271EB0, 0x00271EB0, 0x00274E00);
GUEST_DECLARE2(func_00271F58, 0x00271F58, 0x00274EA8);
GUEST_DECLARE2(func_00271F70, 0x00271F70, 0x00274EC0);
GUEST_DECLARE2(func_00272140, 0x00272140, 0x00275090);
GUEST_DECLARE2(func_00272250, 0x00272250, 0x002751A0);
GUEST_DECLARE2(func_00272320, 0x00272320, 0x00275270);
GUEST_DECLARE2(func_00274A68, 0x00274A68, 0x002779B8);
GUEST_DECLARE2(func_00274150, 0x00274150, 0x002770A0);
GUEST_DECLARE2(func_00274C00, 0x00274C00, 0x00277B50);
GUEST_DECLARE2(func_00274B00, 0x00274B00, 0x00277A50);
GUEST_DECLARE2(func_00274D08, 0x00274D08, 0x00277C58);
GUEST_DECLARE2(func_002741C0, 0x002741C0, 0x00277110);
GUEST_DECLARE2(func_0026BF08, 0x0026BF08, 0x0026EE58);
GUEST_DECLARE2(func_00269EE8, 0x00269EE8, 0x0026CE38);
GUEST_DECLARE2(func_002784E8, 0x002784E8, 0x0027B438);
GUEST_DECLARE2(func_00278558, 0x00278558, 0x0027B4A8);
GUEST_DECLARE2(func_00278608, 0x00278608, 0x0027B558);
GUEST_DECLARE2(func_00278960, 0x00278960, 0x0027B8B0);
}  // namespace guest

// Index 1 of this set selects the Japanese records, which the Japanese fixture below installs.
extern const GuestTableSet g_sofvid_guest_tables;

namespace {

using namespace guest;
using namespace sofdec_test;

using BasicsTest = SofdecTest;

// Every destination is first filled with 0xEE, so a byte written past the end shows up as well as
// a byte missed. The source pattern i * 7 + 1 first reaches 0xEE at i = 107, beyond the longest
// copy here, so a copied byte cannot be mistaken for an untouched one.
TEST_F(BasicsTest, CopiesAndFillsCoverTheAreaExactlyOnce) {
    constexpr u32 src = 0x00200000, dst = 0x00300000;
    for (u32 i = 0; i < 512; ++i) st<u8>(ctx(), src + i, (u8)(i * 7 + 1));
    // The lengths stand just below, at and just above 32 bytes, with 100 = 3 x 32 + 4 for several
    // blocks and a tail, and 0 for a copy that must write nothing.
    for (u32 n : {0u, 31u, 32u, 33u, 100u}) {
        put(dst, std::vector<u8>(160, 0xEE));
        call(ctx(), func_00271F70, 0, dst, src, n);
        for (u32 i = 0; i < 160; ++i) ASSERT_EQ(ld<u8>(ctx(), dst + i), i < n ? (u8)(i * 7 + 1) : 0xEE) << n << " " << i;
    }
    // The same n counts words for the copy and the first fill but bytes for the second fill. The
    // largest, 17, makes 68 bytes as words and so leaves guard bytes inside the 100 checked.
    for (u32 n : {0u, 15u, 16u, 17u}) {
        put(dst, std::vector<u8>(100, 0xEE));
        call(ctx(), func_00272140, 0, dst, src, n);
        for (u32 i = 0; i < 100; ++i) ASSERT_EQ(ld<u8>(ctx(), dst + i), i < 4 * n ? (u8)(i * 7 + 1) : 0xEE) << n;
        put(dst, std::vector<u8>(100, 0xEE));
        // The word fill returns the number of bytes written, not of words: n = 17 gives 68.
        EXPECT_EQ(call(ctx(), func_00272320, 0, dst, 0x11223344u, n), 4 * n);
        for (u32 i = 0; i < 25; ++i) ASSERT_EQ(ld<u32>(ctx(), dst + 4 * i), i < n ? 0x11223344u : 0xEEEEEEEEu) << n;
        put(dst, std::vector<u8>(100, 0xEE));
        // Only the low byte of the fill value counts: 0x1234 fills with 0x34.
        call(ctx(), func_00272250, 0, dst, 0x1234u, n);
        for (u32 i = 0; i < 100; ++i) ASSERT_EQ(ld<u8>(ctx(), dst + i), i < n ? 0x34 : 0xEE) << n;
    }
    put(dst, std::vector<u8>(300, 0));
    // 72 words make 288 bytes, so offset 287 is the last one written and offset 288 must keep its
    // zero.
    EXPECT_EQ(call(ctx(), func_00272320, 0, dst, 0xFFFFFFFFu, 72u), 288u);
    EXPECT_EQ(ld<u8>(ctx(), dst + 287), 0xFF);
    EXPECT_EQ(ld<u8>(ctx(), dst + 288), 0);
    // The memcpy wrappers hand on to the C library and return its result.
    put(dst, std::vector<u8>(8, 0));
    EXPECT_EQ(call(ctx(), func_00271F58, 0, dst, src, 5u), dst);
    EXPECT_EQ(get(dst, 6), get(src, 5).size() == 5 ? std::vector<u8>({1, 8, 15, 22, 29, 0}) : std::vector<u8>());
}

// Both classifiers read the same four bytes and answer with a bit mask, 0 meaning no kind of
// theirs. Kinds can combine: code 0x01 gives 3, the slice bit 1 that 0x2A also has plus bit 2 for
// the first slice. The last two rows break the 00 00 01 prefix and must give 0 from both.
TEST_F(BasicsTest, ClassifiersGiveTheKindBitsOfStartCodes) {
    struct Case {
        std::vector<u8> bytes;
        u32 video, system;
    } cases[] = {
        {{0, 0, 1, 0x00}, 4, 0},       {{0, 0, 1, 0x01}, 3, 0},       {{0, 0, 1, 0x2A}, 1, 0},
        {{0, 0, 1, 0xAF}, 1, 0},       {{0, 0, 1, 0xB0}, 0, 0},       {{0, 0, 1, 0xB2}, 32, 0},
        {{0, 0, 1, 0xB3}, 64, 0},      {{0, 0, 1, 0xB5}, 16, 0},      {{0, 0, 1, 0xB7}, 128, 0},
        {{0, 0, 1, 0xB8}, 8, 0},       {{0, 0, 1, 0xB9}, 0, 0x80000}, {{0, 0, 1, 0xBA}, 0, 0x10000},
        {{0, 0, 1, 0xBB}, 0, 0x20000}, {{0, 0, 1, 0xBC}, 0, 0x40000}, {{0, 0, 1, 0xE0}, 0, 0x40000},
        {{0, 0, 2, 0xB3}, 0, 0},       {{1, 0, 1, 0xBA}, 0, 0},
    };
    for (const Case& k : cases) {
        put(0x00200000, k.bytes);
        EXPECT_EQ(call(ctx(), func_00274A68, 0, 0x00200000u), k.video) << (int)k.bytes[3];
        EXPECT_EQ(call(ctx(), func_00274150, 0, 0x00200000u), k.system) << (int)k.bytes[3];
    }
}

// The forward scanner takes the start of the range and the backward one its end, each followed by
// the length and a mask of the video kind bits. Both return the address of the first prefix byte,
// or 0 when nothing matches.
TEST_F(BasicsTest, ScannersFindStartCodesWhollyInsideTheRange) {
    constexpr u32 a = 0x00200000;
    put(a, {0x00, 0x00, 0x00, 0x01, 0xB3});
    // The prefix here is the second to fourth bytes, so the code fills a + 1 to a + 4 and a length
    // of 5 just holds it.
    EXPECT_EQ(call(ctx(), func_00274C00, 0, a, 5u, 64u), a + 1);
    EXPECT_EQ(call(ctx(), func_00274B00, 0, a + 5, 5u, 64u), a + 1);
    EXPECT_EQ(call(ctx(), func_00274C00, 0, a, 4u, 64u), 0u);  // the B3 one byte past the range
    EXPECT_EQ(call(ctx(), func_00274B00, 0, a + 4, 4u, 64u), 0u);
    // The byte after a rejected start code never begins a new prefix.
    put(a, {0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0xB3});
    // With mask 64 the code 00 at a is rejected. The next prefix would have to start at a + 3,
    // which is that code byte itself, so the sequence header ending at a + 6 is not found.
    EXPECT_EQ(call(ctx(), func_00274C00, 0, a, 7u, 64u), 0u);
    EXPECT_EQ(call(ctx(), func_00274C00, 0, a, 7u, 4u), a);
    // Backwards the later of two sequence headers; a zero or wrapping range finds nothing.
    put(a, {0x00, 0x00, 0x01, 0xB3, 0x11, 0x00, 0x00, 0x01, 0xB3, 0x22});
    EXPECT_EQ(call(ctx(), func_00274B00, 0, a + 10, 10u, 64u), a + 5);
    // A length of 0xFFFFFFFF puts the end of the range at a - 1 after wrapping, yet the forward
    // scan still returns the header at a. Only the zero lengths below give 0.
    EXPECT_EQ(call(ctx(), func_00274C00, 0, a, 10u, 0xFFFFFFFFu), a);
    EXPECT_EQ(call(ctx(), func_00274C00, 0, a, 0u, 64u), 0u);
    EXPECT_EQ(call(ctx(), func_00274B00, 0, a + 10, 0u, 64u), 0u);
    // Slice kinds and masks: the first slice is found by masks 1 and 2.
    put(a, {0x00, 0x00, 0x01, 0x01});
    // Code 0x01 has kind 3, and one shared bit between kind and mask is enough for a match.
    EXPECT_EQ(call(ctx(), func_00274C00, 0, a, 4u, 1u), a);
    EXPECT_EQ(call(ctx(), func_00274C00, 0, a, 4u, 2u), a);
    // The copy scan.
    put(a, {0x11, 0x22, 0x00, 0x00, 0x01, 0xB3, 0x44});
    put(0x00300000, std::vector<u8>(8, 0xEE));
    // The copy stops after the matching code, not before it: the code starts at a + 2, so six
    // bytes are copied and the source address a + 6 is returned. The seventh destination byte
    // keeps 0xEE.
    EXPECT_EQ(call(ctx(), func_00274D08, 0, 0x00300000u, a, 7u, 64u), a + 6);
    EXPECT_EQ(get(0x00300000, 7), std::vector<u8>({0x11, 0x22, 0x00, 0x00, 0x01, 0xB3, 0xEE}));
    // Mask 8 matches nothing here, so all seven bytes are copied and the result is the end of the
    // range.
    EXPECT_EQ(call(ctx(), func_00274D08, 0, 0x00300000u, a, 7u, 8u), a + 7);
    EXPECT_EQ(ld<u8>(ctx(), 0x00300006), 0x44);
    EXPECT_EQ(call(ctx(), func_00274D08, 0, 0x00300000u, a, 0u, 8u), a);
    // The MPEG-1 pack test.
    put(a, {0x00, 0x00, 0x01, 0xBA, 0x21});
    // The test needs the byte after the pack code, so four bytes are refused. MPEG-1 has the top
    // bits 0010 there, as in 0x21, while MPEG-2 has 01, as in 0x44.
    EXPECT_EQ(call(ctx(), func_002741C0, 0, a, 5u), 1u);
    EXPECT_EQ(call(ctx(), func_002741C0, 0, a, 4u), 0u);
    put(a, {0x00, 0x00, 0x01, 0xBA, 0x44});
    EXPECT_EQ(call(ctx(), func_002741C0, 0, a, 5u), 0u);
}

TEST_F(BasicsTest, RatioComparisonAndMultiplyDivide) {
    struct Ratio {
        s32 a0, a1, a2, a3;
        u32 expect;
    } ratios[] = {{1, 1, 1, 1, 1}, {0x10000, 0x10000, 0x10000, 0x10001, 0}, {0x10000, 0x10001, 0x10000, 0x10000, 1}, {-1, 0, 0, 1, 1}};
    // The expected values follow a0 * a3 <= a2 * a1, which needs no division and so gives an
    // answer for a zero denominator: in the last row -1 * 1 <= 0 * 0 yields 1.
    for (const Ratio& r : ratios) EXPECT_EQ(call(ctx(), func_0026BF08, 0, r.a0, r.a1, r.a2, r.a3), r.expect);
    struct Scaled {
        s32 x, y, d, truncated;
    } scaled[] = {{100000, 100000, 3, -961633963}, {-7, 2, 4, -3}, {5, 0, 0, 0x7FFFFFFF}, {-5, 3, 0, (s32)0x80000000},
                  {0, -3, 0, (s32)0x80000000}};
    // The product needs 64 bits: 100000 x 100000 / 3 = 3333333333, whose low 32 bits read as
    // -961633963. Division by zero saturates by the signs of the operands, not of the product: 0 x
    // -3 gives the minimum although the product is 0.
    for (const Scaled& s : scaled) EXPECT_EQ((s32)call(ctx(), func_002784E8, 0, s.x, s.y, s.d), s.truncated) << s.x;
    // This variant rounds halves away from zero, so -14 / 4 = -3.5 gives -4 where the truncating
    // routine above gives -3.
    EXPECT_EQ((s32)call(ctx(), func_00278558, 0, (s64)-7, (s64)2, (s64)4), -4);
    EXPECT_EQ((s32)call(ctx(), func_00278558, 0, (s64)7, (s64)2, (s64)4), 4);
    EXPECT_EQ((s32)call(ctx(), func_00278558, 0, (s64)1, (s64)1, (s64)-2), -1);
    call(ctx(), func_00278608, 0, (s64)1, (s64)1, (s64)0);
    EXPECT_EQ(ret64_of(ctx()), 0x7FFFFFFFFFFFFFFFull);
    call(ctx(), func_00278608, 0, (s64)-1, (s64)1, (s64)0);
    EXPECT_EQ(ret64_of(ctx()), 0x8000000000000000ull);
    // Both the product and the quotient exceed 32 bits, so the whole 64-bit result is read back.
    call(ctx(), func_00278608, 0, (s64)1000000000000, (s64)3, (s64)2);
    EXPECT_EQ(ret64_of(ctx()), 1500000000000ull);
    // An empty hook changes nothing, $v0 included.
    ctx()->gpr[V0].lo = 0x1234;
    call(ctx(), func_00269EE8, 0, 5u, 6u);
    EXPECT_EQ(reg(ctx(), V0), 0x1234u);
}

TEST_F(BasicsTest, PlayerWorkSizeAddsTheVideoLayersShare) {
    constexpr u32 p = 0x00200000;
    struct Case {
        // The first row adds up as follows: q = 3000000 / 16384 = 183, S1 = 183 x 2048 = 374784,
        // S3 = 183 x 1024 + 2048 = 189440, then 24012, 24332, 33216, S7 = 9 x 320 x 240 / 2 +
        // 551184 = 896784, S8 = 3 x (300 x 1024 + 64) = 921792, and 20608.
        std::vector<s32> words;
        u32 total;
    } cases[] = {
        {{1, 3000000, 320, 240, 3, 1, 0, 0, 0, 0, 0, 0}, 2484968},
        {{2, 3000000, 320, 240, 3, 0, 0, 0, 0, 1, 0, 0}, 1637968},
        // q = 0: S1 = 0, S3 = 2048; a negative multiplier counts as 1.
        {{1, 10000, 320, 240, 3, -4, 0, 0, 0, 0, 0, 0}, 2048 + 24012 + 24332 + 33216 + 896784 + 921792 + 20608},
        // 328 by 240: 20 by 15 macroblocks, the exact size for S7.
        {{3, 16384, 328, 240, 1, 1, 0, 0, 0, 2, 0, 0}, 2048 + 3072 + (9 * 328 * 240) / 2 + 551184 + 300 * 1024 + 64 + 20608},
    };
    for (const Case& k : cases) {
        for (size_t i = 0; i < k.words.size(); ++i) st<s32>(ctx(), p + 4 * (u32)i, k.words[i]);
        EXPECT_EQ(call(ctx(), func_00278960, 0, p), k.total) << k.words[0];
    }
    // An unknown format code is reported and counts as 384 bytes a macroblock.
    for (size_t i = 0; i < cases[0].words.size(); ++i) st<s32>(ctx(), p + 4 * (u32)i, cases[0].words[i]);
    st<s32>(ctx(), p + 36, 7);
    // S8 is taken out at 1024 bytes a macroblock and put back at 384: 3 x (300 x 384 + 64) =
    // 345792.
    EXPECT_EQ(call(ctx(), func_00278960, 0, p), 2484968u - 921792 + 3 * (300 * 384 + 64));
    EXPECT_EQ(f.calls_to(PLAYER_MESSAGE).at(0).a[0], 0x004AF0E8u);
    // With the decode-settings word set, S7 and S8 drop out.
    st<u32>(ctx(), 0x0040E228, 1);
    // The format word is still 7 here, which does not affect the total because S8 is absent.
    EXPECT_EQ(call(ctx(), func_00278960, 0, p), 2484968u - 896784 - 921792);
    st<u32>(ctx(), 0x0040E228, 0);
}

// The Japanese program holds the layer's code 0x2F50 higher. The routines that read none of the
// layer's own data run there, reached by computed calls at their Japanese addresses; one whose
// data lies at Japanese addresses nobody gives (the layer's start) has no record there.
class SofdecJapaneseTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 1;
        const GuestTableSet& t = g_sofvid_guest_tables;
        // The end pointer is one past the last Japanese record, so only that release's functions
        // are installed in the harness.
        h.install(std::vector<GuestFunctionRecord>(t.table[1], t.table[1] + t.count[1]));
    }
    GuestContext* ctx() { return &h.ctx; }
    testing_support::GuestHarness h;
};

TEST_F(SofdecJapaneseTest, TheSharedRoutinesRunAtTheirJapaneseAddresses) {
    constexpr u32 buf = 0x00200000, ra = 0x00100008;
    const std::vector<u8> sequence = {0, 0, 1, 0xB3}, pack = {0, 0, 1, 0xBA};
    // The lambda returns the buffer's address so that it can stand as an argument in the table
    // below. The bytes are written while the table is being built, and the pack code may replace
    // them only after the loop has run.
    auto plant = [&](const std::vector<u8>& bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) st<u8>(ctx(), buf + (u32)i, bytes[i]);
        return buf;
    };
    struct Case {
        const char* what;
        u32 address;  // the European address + 0x2F50
        u32 a0, a1, a2, a3;
        u32 result;
    } cases[] = {
        {"ratio comparison, not after", 0x0026EE58, 1, 2, 3, 4, 1},
        {"ratio comparison, after", 0x0026EE58, 3, 1, 1, 4, 0},
        {"video start-code kind", 0x002779B8, plant(sequence), 0, 0, 0, 64},
        {"multiply-divide", 0x0027B438, 0x10000, 0x10000, 3, 0, 0x55555555},
        {"multiply-divide by 0", 0x0027B438, 5, 0xFFFFFFFF, 0, 0, 0x80000000},
        {"backward word fill", 0x00275270, 0x00300000, 0x11223344, 3, 0, 12},
    };
    for (const Case& c : cases) {
        // The record is asserted first, so that a missing one ends the test here with the case's
        // name instead of being called.
        ASSERT_TRUE(testing_support::program_has(1, c.address)) << c.what;
        EXPECT_EQ(call_ptr(ctx(), c.address, ra, c.a0, c.a1, c.a2, c.a3), c.result) << c.what;
    }
    EXPECT_EQ(ld<u32>(ctx(), 0x00300008), 0x11223344u);
    plant(pack);
    EXPECT_EQ(call_ptr(ctx(), 0x002770A0, ra, buf), 0x10000u);
}

// The bodies that read the layer's own data run at their Japanese addresses too, and stop at the
// first such datum, naming it: only its European address is known.
TEST_F(SofdecJapaneseTest, TheLayersOwnDataStopsTheJapaneseBodiesNamingIt) {
    constexpr u32 ra = 0x00100008, record = 0x00300000, data = 0x00310000;
    struct Case {
        const char* what;
        u32 eu_address;
        u32 a0, a1;
        const char* stop;
    } cases[] = {
        {"decoder interface: registered flag", 0x0026BF50, 0, 0, "table of decoder entries: .* 0x0040DBD8"},
        {"decoder interface: stub of word +4", 0x0026BF60, 0, 0, "table of decoder entries: .* 0x0040DBD8"},
        {"decoder identification", 0x002718F0, 0, 0, "video decoder's identification: .* 0x004AEEB8"},
        {"decoder record check", 0x00271E88, record, 0, "last video decoder record checked: .* 0x00527C68"},
        {"intra DC tables", 0x0026CD88, record, 0, "first intra DC table: .* 0x004AEE70"},
        {"second address mode", 0x00277B38, record, 0, "second address mode word: .* 0x00527CC4"},
        {"MPEG layer start", 0x002779C0, 8, 0x005352F0, "MPEG layer's identification"},
        {"sequence extension, at its entry", 0x0026DB18 + 0x280, record, data, "chroma format table: .* 0x004AEE50"},
        {"prepared colour tables", 0x0026BBB8, record, 0, "prepared colour tables: .* 0x0040C3D8"},
        {"system-stream parser start", 0x002744D8, 4, record, "system-stream parser's identification"},
        {"MPEG library flag", 0x002904E0, 0, 0, "MPEG library's flag: .* 0x0040FAF0"},
    };
    for (const Case& c : cases) {
        const u32 jp = c.eu_address + 0x2F50;
        // The body must exist at the Japanese address; otherwise the death below could come from a
        // missing function instead of the datum.
        EXPECT_TRUE(testing_support::program_has(1, jp)) << c.what;
        // The death test runs the call in a child process, so the loop goes on to the next case.
        // The stop text is a regular expression matched against the error output.
        EXPECT_DEATH(call_ptr(ctx(), jp, ra, c.a0, c.a1), c.stop) << c.what;
    }
}

// A new system-stream parser handle starts with the default parse step of the selected release.
TEST_F(SofdecJapaneseTest, ANewParserHandleTakesTheJapaneseDefaultStep) {
    constexpr u32 handle = 0x00300000;
    EXPECT_EQ(call_ptr(ctx(), 0x00274908 + 0x2F50, 0x00100008, handle), handle);
    // The stored step is itself a code address and must be the Japanese one, 0x002725E8 + 0x2F50 =
    // 0x00275538; the European value would send the parser to the wrong code.
    EXPECT_EQ(SystemStreamParser::parse_step.get(ctx(), handle), 0x002725E8u + 0x2F50);
    EXPECT_EQ(SystemStreamParser::state.get(ctx(), handle), 2u);
    EXPECT_EQ(SystemStreamParser::mode.get(ctx(), handle), 2u);
}

}  // namespace
