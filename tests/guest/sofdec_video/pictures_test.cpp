// Decoded pictures: the empty-picture tests of P and B pictures, the colour lookup tables and the
// conversions of a picture's mask half.
#include "tests/guest/sofdec_video/sofdec_fixture.h"

namespace guest {
// Each declaration pairs a name with two guest addresses. The first repeats the number in the name
// and the second lies 0x2F50 above it throughout this list, as with 0x00274E18 and 0x00277D68,
// which gives a quick check when an entry is added.
GUEST_DECLARE2(func_00274E18, 0x00274E18, 0x00277D68);
GUEST_DECLARE2(func_002752C0, 0x002752C0, 0x00278210);
GUEST_DECLARE2(func_0026B4B0, 0x0026B4B0, 0x0026E400);
GUEST_DECLARE2(func_0026B700, 0x0026B700, 0x0026E650);
GUEST_DECLARE2(func_0026B958, 0x0026B958, 0x0026E8A8);
GUEST_DECLARE2(func_0026BBB8, 0x0026BBB8, 0x0026EB08);
GUEST_DECLARE2(func_0026BC70, 0x0026BC70, 0x0026EBC0);
GUEST_DECLARE2(func_0026BD20, 0x0026BD20, 0x0026EC70);
GUEST_DECLARE2(func_0026BE30, 0x0026BE30, 0x0026ED80);
GUEST_DECLARE2(func_00269F38, 0x00269F38, 0x0026CE88);
}  // namespace guest

namespace {

using namespace guest;
using namespace sofdec_test;

// macroblock_address_increment codes 1..33 (ISO/IEC 11172-2, Table B.1): {code, length}.
constexpr u8 k_increments[34][2] = {
    {0, 0},     {1, 1},     {3, 3},     {2, 3},     {3, 4},     {2, 4},     {3, 5},     {2, 5},     {7, 7},
    {6, 7},     {11, 8},    {10, 8},    {9, 8},     {8, 8},     {7, 8},     {6, 8},     {23, 10},   {22, 10},
    {21, 10},   {20, 10},   {19, 10},   {18, 10},   {35, 11},   {34, 11},   {33, 11},   {32, 11},   {31, 11},
    {30, 11},   {29, 11},   {28, 11},   {27, 11},   {26, 11},   {25, 11},   {24, 11}};

// The tests work at fixed guest addresses: test() puts its input at 0x00400000 and y() reads a
// lookup table at 0x00300000. Using an address twice in one test overwrites what the earlier step
// left there.
class PicturesTest : public SofdecTest {
protected:
    void SetUp() override {
        SofdecTest::SetUp();
        // The table is indexed by the increment itself, two bytes an entry, with the code in the
        // high byte and its length in the low one. Increment 16 is {23, 10} and becomes 0x170A at
        // 0x0040DC70. Entry 0 has no code and is not written.
        for (u32 n = 1; n <= 33; ++n) st<u16>(ctx(), 0x0040DC50 + 2 * n, (u16)(k_increments[n][0] << 8 | k_increments[n][1]));
        f.value(ALPHA_LEVEL, 128);
    }
    // A first slice: its first macroblock, escapes and the increment to the last one, the last.
    static Bits slice(u32 start, u32 macroblocks, u32 first, u32 first_bits, u32 last, u32 last_bits) {
        Bits b;
        // After the start code come a 5-bit quantiser scale, a 0 bit for no extra slice
        // information, and the 1-bit code for increment 1, which places the first macroblock at
        // the start of the row.
        b.code(start).put(9, 5).put(0, 1).put(1, 1).put(first, first_bits);
        // The distance from the first macroblock to the last. For 396 macroblocks it is 395,
        // written as eleven escapes of 33 and the code for 32. The loop stops at 33, which still
        // has a code of its own, so 34 macroblocks need no escape and 35 need one.
        s32 r = (s32)macroblocks - 1;
        while (r > 33) b.put(8, 11), r -= 33;
        // With a single macroblock the distance is 0, which has no code, so the bits of the last
        // macroblock follow those of the first directly.
        if (r >= 1) b.put(k_increments[r][0], k_increments[r][1]);
        b.put(last, last_bits);
        return b;
    }
    u32 test(GuestFunction fn, const std::vector<u8>& bytes, u32 size, u32 macroblocks) {
        put(0x00400000, bytes);
        // The 0xFF bytes after the input hold no zero bits, so a scan that runs past the end finds
        // no start code there by chance.
        put(0x00400000 + (u32)bytes.size(), std::vector<u8>(16, 0xFF));
        return call(ctx(), fn, 0, 0x00400000u, size, macroblocks);
    }
    // A table entry is four signed 16-bit values: v 0 to 2 select the colour channels and v 3 the
    // alpha. At 8 bytes an entry, 256 luma entries fill 2048 bytes.
    s16 y(u32 i, u32 v) { return ld<s16>(ctx(), 0x00300000 + 8 * i + 2 * v); }
};

TEST_F(PicturesTest, EmptyPPicturesNeedOnlyBPicturesUpToTheNextClosedPoint) {
    // The value 7 in 5 bits is 00111: the P macroblock type 001, motion without coded blocks,
    // followed by two 1 bits for a zero vector.
    Bits p = slice(0x101, 396, 7, 5, 7, 5);
    std::vector<u8> bytes = p.bytes;
    u32 slice_bytes = (u32)bytes.size();
    bytes.insert(bytes.end(), {0, 0, 1, 0x00, 0x00, 0x18, 0, 0});  // a B picture: the scan goes on
    bytes.insert(bytes.end(), {0, 0, 1, 0xB3, 1, 2, 3, 4});        // a sequence header: goes on
    bytes.insert(bytes.end(), {0, 0, 1, 0xB7});
    EXPECT_EQ(test(func_002752C0, bytes, (u32)bytes.size(), 396), 1u);
    EXPECT_EQ(test(func_002752C0, bytes, (u32)bytes.size() - 1, 396), 0u);  // the end code not inside
    std::vector<u8> gop(bytes.begin(), bytes.begin() + slice_bytes);
    // The byte 0x40 comes after the first 24 bits of the group header. Its top bit ends the 25-bit
    // time code and the next one is the closed flag, so clearing the byte below turns the group
    // into an open one.
    gop.insert(gop.end(), {0, 0, 1, 0xB8, 0, 0, 0, 0x40, 0});
    EXPECT_EQ(test(func_002752C0, gop, (u32)gop.size(), 396), 1u);
    gop[slice_bytes + 7] = 0;
    EXPECT_EQ(test(func_002752C0, gop, (u32)gop.size(), 396), 0u);
    std::vector<u8> anchor(bytes.begin(), bytes.begin() + slice_bytes);
    // The type bits in 0x10 are 010, a P picture, where 0x18 above has 011. A later P picture may
    // refer to this one, so the scan must fail before it reaches the end code.
    anchor.insert(anchor.end(), {0, 0, 1, 0x00, 0x00, 0x10, 0, 0, 0, 0, 1, 0xB7});
    EXPECT_EQ(test(func_002752C0, anchor, (u32)anchor.size(), 396), 0u);
    // Only the first row's slice counts.
    Bits other = slice(0x102, 396, 7, 5, 7, 5);
    EXPECT_EQ(test(func_002752C0, other.bytes, 100, 396), 0u);
}

TEST_F(PicturesTest, EmptyBPicturesByTheirFirstAndLastMacroblock) {
    struct Case {
        // The value 11 in 6 bits is 001011, forward prediction with a zero vector, and in 5 bits
        // 01011, the same backward. 12 in 6 bits is 001100, whose type announces coded blocks. The
        // counts 34 and 35 lie on either side of the first escape.
        u32 macroblocks, first, first_bits, last, last_bits, expect;
    } cases[] = {{396, 11, 6, 11, 5, 1}, {396, 11, 5, 11, 6, 1}, {34, 11, 6, 11, 6, 1},
                 {35, 11, 6, 11, 6, 1},  {1, 11, 6, 11, 6, 0},   {396, 12, 6, 11, 6, 0}};
    for (const Case& k : cases) {
        Bits b = slice(0x101, k.macroblocks, k.first, k.first_bits, k.last, k.last_bits);
        EXPECT_EQ(test(func_00274E18, b.bytes, (u32)b.bytes.size(), k.macroblocks), k.expect) << k.macroblocks << " " << k.first;
    }
    Bits b = slice(0x101, 396, 11, 6, 11, 5);
    EXPECT_EQ(test(func_00274E18, b.bytes, (u32)b.bytes.size() - 1, 396), 0u);  // more bits than the size
}

TEST_F(PicturesTest, VideoRangeTableWithAnAlphaRamp) {
    call(ctx(), func_0026B4B0, 0, 0u, 16u, 235u, 0x00300000u);
    struct Y {
        u32 i;
        // The expected values fit a step of 1.164 x 64 = 74.496 from index 16, with a half added
        // before the cut towards zero: 112 steps give 8343.55 and so 8344, and index 0 gives
        // -1191.94 and so -1191.
        s16 y;
    } ys[] = {{0, -1191}, {16, 0}, {17, 74}, {128, 8344}, {235, 16315}, {255, 17805}};
    for (const Y& k : ys) EXPECT_EQ(y(k.i, 0), k.y) << k.i;
    EXPECT_EQ(y(128, 2), 8344);
    EXPECT_EQ(ld<s16>(ctx(), 0x00300000 + 4096), -13073);      // CrR(0)
    EXPECT_EQ(ld<s16>(ctx(), 0x00300000 + 4096 + 2), 6660);    // CrG(0)
    EXPECT_EQ(ld<s16>(ctx(), 0x00300000 + 2048 + 2), 3211);    // CbG(0)
    EXPECT_EQ(ld<s16>(ctx(), 0x00300000 + 2048 + 4), -16522);  // CbB(0)
    EXPECT_EQ(ld<s16>(ctx(), 0x00300000 + 4096 + 8 * 255), 12972);
    EXPECT_EQ(ld<s16>(ctx(), 0x00300000 + 2048 + 8 * 255 + 4), 16394);
    // Chroma 128 means no colour, so all four values of that entry must be 0 in both chroma
    // tables.
    for (u32 o : {0u, 2u, 4u, 6u}) {
        EXPECT_EQ(ld<s16>(ctx(), 0x00300000 + 2048 + 8 * 128 + o), 0);
        EXPECT_EQ(ld<s16>(ctx(), 0x00300000 + 4096 + 8 * 128 + o), 0);
    }
    // Mode 0 rises from low to high and mode 1 falls; alpha is scaled by 64. Index 125 between 16
    // and 235 gives 109 x 128 / 219 = 63.7, cut to 63, and so 4032. Index 235 stays at 127 x 64,
    // while 255 on the full range reaches 128 x 64. Equal or reversed limits leave a plain step.
    struct Ramp {
        u32 mode, low, high, i;
        s16 a;
    } ramps[] = {{0, 16, 235, 15, 0},     {0, 16, 235, 16, 0},     {0, 16, 235, 125, 4032}, {0, 16, 235, 235, 8128},
                 {0, 16, 235, 236, 8192}, {1, 16, 235, 15, 8192},  {1, 16, 235, 16, 8128},  {1, 16, 235, 125, 4096},
                 {1, 16, 235, 235, 0},    {1, 16, 235, 255, 0},    {0, 0, 255, 254, 8128},  {0, 0, 255, 255, 8192},
                 {0, 100, 100, 99, 0},    {0, 100, 100, 100, 0},   {0, 100, 100, 101, 8192}, {0, 200, 100, 199, 0},
                 {0, 200, 100, 200, 8192}, {1, 200, 100, 199, 8192}, {1, 200, 100, 200, 0}};
    for (const Ramp& r : ramps) {
        call(ctx(), func_0026B4B0, 0, r.mode, r.low, r.high, 0x00300000u);
        EXPECT_EQ(y(r.i, 3), r.a) << r.mode << " " << r.low << " " << r.high << " " << r.i;
    }
}

TEST_F(PicturesTest, AlphaKeyTablesHaveThreeBands) {
    // The first alpha keeps only its low byte and is not scaled, so 0x103 gives 3, while 2 and 5
    // become 128 and 320. Colour climbs from 0 at index 16 to 255 x 64 at 126 and falls back to 0
    // at 251; the bands change between 133 and 134.
    call(ctx(), func_0026B700, 0, 0x00300000u, 0x103u, 2u, 5u);
    struct K {
        u32 i;
        s16 y, a;
    } first[] = {{0, 0, 3}, {8, 0, 3}, {16, 0, 128}, {126, 16320, 128}, {133, 17359, 128}, {134, 17359, 320}, {141, 16320, 320}, {251, 0, 320}};
    for (const K& k : first) {
        EXPECT_EQ(y(k.i, 0), k.y) << k.i;
        EXPECT_EQ(y(k.i, 3), k.a) << k.i;
    }
    call(ctx(), func_0026B958, 0, 0x00300000u, 1u, 2u, 3u);
    K second[] = {{0, -1160, 1}, {47, -1160, 1}, {68, 0, 128}, {123, 16320, 128}, {129, 18100, 128}, {130, 17202, 192}, {136, 16320, 192}, {247, 0, 192}};
    for (const K& k : second) {
        EXPECT_EQ(y(k.i, 1), k.y) << k.i;
        EXPECT_EQ(y(k.i, 3), k.a) << k.i;
    }
    // The prepared block to any destination.
    for (u32 i = 0; i < 6144; ++i) st<u8>(ctx(), 0x0040C3D8 + i, (u8)(i * 13));
    // The odd destination checks that the copy needs no alignment. 6144 bytes are three tables of
    // 256 entries of 8 bytes.
    call(ctx(), func_0026BBB8, 0, 0x00310001u);
    EXPECT_EQ(get(0x00310001, 6144), get(0x0040C3D8, 6144));
}

TEST_F(PicturesTest, MaskHalvesBecomeAlphaOrWholePixels) {
    constexpr u32 desc = 0x00200000, pic = 0x00400000;
    // 32 x 32: two columns of one colour and one mask macroblock each (M = height / 32).
    st<u32>(ctx(), desc, pic);
    st<s32>(ctx(), desc + 4, 32);
    st<s32>(ctx(), desc + 8, 32);
    put(pic, std::vector<u8>(4096, 0x77));
    st<u8>(ctx(), pic + 1024 + 2, 255);
    st<u8>(ctx(), pic + 1024 + 4 + 2, 0);
    call(ctx(), func_0026BC70, 0, desc);
    // Alpha is half the mask value plus 1: 255 gives 128, 0 gives 1, and 0x77, which is 119, gives
    // 60.
    EXPECT_EQ(ld<u8>(ctx(), pic + 3), 128);
    EXPECT_EQ(ld<u8>(ctx(), pic + 7), 1);
    EXPECT_EQ(ld<u8>(ctx(), pic + 11), 0x77 / 2 + 1);
    EXPECT_EQ(ld<u8>(ctx(), pic + 1024 + 3), 0x77);  // the mask halves are not touched
    EXPECT_EQ(ld<u8>(ctx(), pic + 3072 + 3), 0x77);
    EXPECT_EQ(ld<u8>(ctx(), pic + 2048 + 3), 0x77 / 2 + 1);
    // Raw macroblocks through a byte table into a linear picture.
    constexpr u32 raw = 0x00500000, dst = 0x00200100, table = 0x00210000, linear = 0x00600000;
    for (u32 i = 0; i < 256; ++i) st<u8>(ctx(), table + i, (u8)(255 - i));
    st<u32>(ctx(), desc, raw);
    st<s32>(ctx(), desc + 4, 16);
    st<s32>(ctx(), desc + 8, 32);
    // A raw macroblock takes 384 bytes, 256 of luma and 128 of chroma, so the mask macroblock
    // starts 384 bytes in. Each luma byte holds its own index, which lets the checks name their
    // source pixel.
    for (u32 i = 0; i < 384; ++i) st<u8>(ctx(), raw + 384 + i, (u8)i);
    st<u32>(ctx(), dst, linear);
    st<u32>(ctx(), dst + 12, 64);
    call(ctx(), func_0026BD20, 0, desc, dst, table);
    EXPECT_EQ(ld<u8>(ctx(), linear + 3), 255);
    // Row 1, column 2 reads luma byte 18, which the inverting table turns into 237.
    EXPECT_EQ(ld<u8>(ctx(), linear + 64 + 4 * 2 + 3), 255 - 18);
    EXPECT_EQ(ld<u8>(ctx(), linear + 15 * 64 + 4 * 15 + 3), 0);
    st<u32>(ctx(), dst, 0x00700000);
    call(ctx(), func_0026BE30, 0, desc, dst, table);
    EXPECT_EQ(ld<u8>(ctx(), 0x00700000 + 4 * 200 + 3), 55);
    // Heights below 32 and negative widths convert nothing.
    put(linear, std::vector<u8>(64, 0x11));
    st<u32>(ctx(), dst, linear);
    st<s32>(ctx(), desc + 8, 16);
    call(ctx(), func_0026BD20, 0, desc, dst, table);
    st<s32>(ctx(), desc + 4, -16);
    st<s32>(ctx(), desc + 8, 64);
    call(ctx(), func_0026BD20, 0, desc, dst, table);
    EXPECT_EQ(ld<u8>(ctx(), linear + 3), 0x11);
    // Whole pixels from byte 0 of the mask through a word table: 32 x 16, two source columns.
    constexpr u32 source = 0x00200200, words = 0x00220000, out = 0x00800000;
    for (u32 i = 0; i < 256; ++i) st<u32>(ctx(), words + 4 * i, 0xAB000000 | i);
    put(pic, std::vector<u8>(4096, 0));
    for (u32 k = 0; k < 256; ++k) st<u8>(ctx(), pic + 1024 + 4 * k, (u8)k);
    // The second column holds the complement of the first, so a pixel taken from the wrong column
    // shows.
    for (u32 k = 0; k < 256; ++k) st<u8>(ctx(), pic + 3072 + 4 * k, (u8)(k ^ 0xFF));
    st<u32>(ctx(), source, pic);
    st<u32>(ctx(), dst + 4, out);
    st<u32>(ctx(), dst + 8, 32);
    st<s32>(ctx(), dst + 16, 32);
    st<s32>(ctx(), dst + 20, 16);
    call(ctx(), func_00269F38, 0, source, dst, words);
    EXPECT_EQ(ld<u32>(ctx(), out), 0xAB000000u);
    // The output pitch is 32 pixels, but the mask rows are 16 wide: row 5, column 3 comes from
    // mask pixel 83.
    EXPECT_EQ(ld<u32>(ctx(), out + (5 * 32 + 3) * 4), 0xAB000000u | (5 * 16 + 3));
    EXPECT_EQ(ld<u32>(ctx(), out + (5 * 32 + 16 + 3) * 4), 0xAB000000u | ((5 * 16 + 3) ^ 0xFF));
    // The head of the macroblock loop, entered through the table inside column 1 with the loop's
    // values in $s0 to $s7 (source past the column's colour half): only column 1 is converted.
    put(out, std::vector<u8>(32 * 16 * 4, 0));
    const Reg regs[8] = {S0, S1, S2, S3, S4, S5, S6, S7};
    const u32 kept[8] = {pic + 3072, out, words, dst, 1, 0, 2, 1};
    for (u32 i = 0; i < 8; ++i) set_reg(ctx(), regs[i], kept[i]);
    call_ptr(ctx(), 0x0026A600, 0, 0u, 0u, 0u);
    EXPECT_EQ(ld<u32>(ctx(), out + (5 * 32 + 3) * 4), 0u);
    EXPECT_EQ(ld<u32>(ctx(), out + (5 * 32 + 16 + 3) * 4), 0xAB000000u | ((5 * 16 + 3) ^ 0xFF));
    // The last pixel of the macroblock has index 255, whose complement is 0, so finding 0xAB000000
    // here instead of the cleared 0 shows that the loop ran to its end.
    EXPECT_EQ(ld<u32>(ctx(), out + (15 * 32 + 31) * 4), 0xAB000000u | 0);
}

}  // namespace
