// ADX block decoding (mono, two planes, down-mix), the prediction coefficients, the key
// derivation over a synthetic key table and the key selection of a header.
#include "tests/guest/cri_adx/adx_fixture.h"

namespace {

using namespace guest;
using namespace adx_test;

constexpr u32 IN = 0x00300000, OUT0 = 0x00340000, OUT1 = 0x00350000, HIST = 0x00360000, KEY = 0x00360010;

class BlockTest : public AdxTest {
protected:
    void SetUp() override {
        AdxTest::SetUp();
        plant_table();
    }
    // Low nibbles as two's-complement values, like the high ones.
    void plant_table() {
        for (u32 i = 0; i < 16; ++i) st<s32>(ctx(), adxb_nibble_table + 4 * i, i < 8 ? (s32)i : (s32)i - 16);
    }
    s32 low(u32 i) const { return i < 8 ? (s32)i : (s32)i - 16; }
    u32 mono(u32 blocks, s32 c1, s32 c2, u32 mul = 0, u32 add = 0) {
        return adx_call9(ctx(), func_002484A0, 0, IN, blocks, OUT0, HIST, (u32)c1, (u32)c2, KEY, mul, add);
    }
    u32 stereo(u32 blocks, s32 c1, s32 c2, u32 mul = 0, u32 add = 0) {
        return adx_call11(ctx(), func_00248D90, 0, IN, blocks, OUT0, HIST, OUT1, HIST + 4, (u32)c1, (u32)c2, KEY, mul, add);
    }
    s16 out(u32 plane, u32 i) { return ld<s16>(ctx(), plane + 2 * i); }
};

TEST_F(BlockTest, MonoBlockScalesCodesAndClamps) {
    // Scale word 2: scale 3. Byte 0x7F: 7 x 3, then -1 x 3; without prediction.
    std::vector<u8> block(18, 0);
    block[1] = 0x02;
    block[2] = 0x7F;
    block[3] = 0x80;  // -8 x 3, then 0
    put_bytes(IN, block);
    EXPECT_EQ(mono(1, 0, 0), 1u);
    EXPECT_EQ(out(OUT0, 0), 21);
    EXPECT_EQ(out(OUT0, 1), -3);
    EXPECT_EQ(out(OUT0, 2), -24);
    EXPECT_EQ(out(OUT0, 3), 0);
    // Scale 8192 and code 7 clamp at 32767, which becomes the history.
    block[0] = 0x1F;
    block[1] = 0xFF;
    block[2] = 0x70;
    put_bytes(IN, block);
    EXPECT_EQ(mono(1, 0, 0), 1u);
    EXPECT_EQ(out(OUT0, 0), 32767);
    EXPECT_EQ(ld<s16>(ctx(), HIST + 2), 0);  // prev2 after the block: the 31st sample (0)
}

TEST_F(BlockTest, MonoPredictionAndHistory) {
    // coef1 = 1.0 (4096): each sample adds its code to the previous one.
    std::vector<u8> block(18, 0);
    block[1] = 0x00;  // scale 1
    for (int j = 0; j < 16; ++j) block[2 + j] = 0x11;
    put_bytes(IN, block);
    st<s16>(ctx(), HIST, 100);
    st<s16>(ctx(), HIST + 2, 0);
    EXPECT_EQ(mono(1, 4096, 0), 1u);
    for (u32 i = 0; i < 32; ++i) EXPECT_EQ(out(OUT0, i), 101 + (s32)i);
    EXPECT_EQ(ld<s16>(ctx(), HIST), 132);
    EXPECT_EQ(ld<s16>(ctx(), HIST + 2), 131);
    // Random blocks against the reference, with both coefficients.
    std::vector<u8> blocks = random_blocks(40, 7);
    put_bytes(IN, blocks);
    st<s16>(ctx(), HIST, 0);
    st<s16>(ctx(), HIST + 2, 0);
    EXPECT_EQ(mono(40, 7334, -3283), 40u);
    s32 table[16], p1 = 0, p2 = 0;
    for (u32 i = 0; i < 16; ++i) table[i] = low(i);
    std::vector<s16> want = reference_decode(blocks.data(), 40, 18, 7334, -3283, table, &p1, &p2);
    for (u32 i = 0; i < want.size(); ++i) ASSERT_EQ(out(OUT0, i), want[i]) << i;
    EXPECT_EQ(ld<s16>(ctx(), HIST), p1);
}

TEST_F(BlockTest, MonoEndMarkAndRunningKey) {
    std::vector<u8> blocks(36, 0);
    blocks[1] = 0x05;
    blocks[18] = 0x80;  // the second block ends the data
    put_bytes(IN, blocks);
    st<u16>(ctx(), KEY, 1);
    st<s16>(ctx(), HIST, 9);
    EXPECT_EQ(mono(2, 0, 0, 3, 5), 1u);
    EXPECT_EQ(ld<u16>(ctx(), KEY), 8u);  // advanced once: 1 x 3 + 5
    EXPECT_EQ(ld<s16>(ctx(), HIST), 9);  // history not written at the end mark
    blocks[0] = 0x80;
    put_bytes(IN, blocks);
    EXPECT_EQ(mono(2, 0, 0, 3, 5), 0u);
    EXPECT_EQ(ld<u16>(ctx(), KEY), 8u);
    // The scale descrambled with the key before it steps: word 0x0006 ^ key 8 = 14, scale 15.
    blocks[0] = 0x00;
    blocks[1] = 0x06;
    blocks[2] = 0x10;
    put_bytes(IN, blocks);
    EXPECT_EQ(mono(1, 0, 0, 0, 0), 1u);
    EXPECT_EQ(out(OUT0, 0), 15);
    EXPECT_EQ(ld<u16>(ctx(), KEY), 0u);
}

TEST_F(BlockTest, StereoPlanesMatchTheReference) {
    std::vector<u8> blocks = random_blocks(40, 3);  // 20 pairs
    put_bytes(IN, blocks);
    for (u32 i = 0; i < 8; i += 2) st<s16>(ctx(), HIST + i, 0);
    EXPECT_EQ(stereo(41, 7400, -3342), 41u);  // an odd count decodes the whole pairs
    s32 table[16], l1 = 0, l2 = 0, r1 = 0, r2 = 0;
    for (u32 i = 0; i < 16; ++i) table[i] = low(i);
    std::vector<s16> left = reference_decode(blocks.data(), 20, 36, 7400, -3342, table, &l1, &l2);
    std::vector<s16> right = reference_decode(blocks.data() + 18, 20, 36, 7400, -3342, table, &r1, &r2);
    for (u32 i = 0; i < 640; ++i) {
        ASSERT_EQ(out(OUT0, i), left[i]) << i;
        ASSERT_EQ(out(OUT1, i), right[i]) << i;
    }
    EXPECT_EQ(ld<s16>(ctx(), HIST), l1);
    EXPECT_EQ(ld<s16>(ctx(), HIST + 4), r1);
}

TEST_F(BlockTest, StereoEndMarks) {
    struct Case {
        u32 marked_block;  // index among the four blocks
        u32 result;
        u16 key;           // after the decode from key 1 with x3 + 5
    } cases[] = {{2, 2, 29}, {1, 0, 8}, {0, 0, 1}};
    for (const Case& c : cases) {
        std::vector<u8> blocks(72, 0);
        blocks[18 * c.marked_block] = 0x80;
        put_bytes(IN, blocks);
        st<u16>(ctx(), KEY, 1);
        st<s16>(ctx(), HIST, 77);
        EXPECT_EQ(stereo(4, 0, 0, 3, 5), c.result);
        EXPECT_EQ(ld<u16>(ctx(), KEY), c.key);
        EXPECT_EQ(ld<s16>(ctx(), HIST), 77);  // histories not written back
    }
}

TEST_F(BlockTest, DownMixIntoBothPlanes) {
    st<u32>(ctx(), adxb_downmix, 1);
    std::vector<u8> blocks(36, 0);
    blocks[0] = 0x13, blocks[1] = 0x87;    // scale 5000
    blocks[18] = 0x13, blocks[19] = 0x87;
    blocks[2] = 0x60, blocks[20] = 0x60;   // 30000 and 30000: 42000, clamped
    blocks[3] = 0x0F, blocks[21] = 0x00;   // low nibble -1 x 5000 and 0: -3500
    put_bytes(IN, blocks);
    for (u32 i = 0; i < 8; i += 2) st<s16>(ctx(), HIST + i, 0);
    EXPECT_EQ(stereo(2, 0, 0), 2u);
    EXPECT_EQ(out(OUT0, 0), 32767);
    EXPECT_EQ(out(OUT1, 0), 32767);
    EXPECT_EQ(out(OUT0, 3), -3500);
    EXPECT_EQ(out(OUT1, 3), -3500);
    EXPECT_EQ(ld<s16>(ctx(), HIST + 4), 0);  // each channel keeps its own samples
    blocks[0] = blocks[18] = 0x00, blocks[1] = blocks[19] = 0x02;  // scale 3
    blocks[2] = 0xF0, blocks[20] = 0x00;  // -3 and 0: -21 / 10 = -2
    put_bytes(IN, blocks);
    EXPECT_EQ(stereo(2, 0, 0), 2u);
    EXPECT_EQ(out(OUT0, 0), -2);
}

TEST_F(BlockTest, PredictionCoefficients) {
    struct Case {
        s32 cutoff, rate;
        s16 c1, c2;
    } cases[] = {{0, 44100, 8192, -4096}, {500, 44100, 7334, -3283}, {500, 48000, 7400, -3342}, {1000, 4000, 1226, -91}};
    for (const Case& c : cases) {
        call(ctx(), func_002479B0, 0, (u32)c.cutoff, (u32)c.rate, HIST, HIST + 2);
        EXPECT_EQ(ld<s16>(ctx(), HIST), c.c1) << c.cutoff << "/" << c.rate;
        EXPECT_EQ(ld<s16>(ctx(), HIST + 2), c.c2);
    }
}

// The key table is the disc's; a synthetic one checks the fold: characters pick among the first
// 256 entries, the product's signed remainder picks the next running value.
class KeyTest : public BlockTest {
protected:
    void SetUp() override {
        BlockTest::SetUp();
        for (u32 i = 0; i < 1024; ++i) st<s16>(ctx(), adxb_key_table + 2 * i, (s16)(i + 1));
        st<s16>(ctx(), adxb_key_table + 2 * (u32)k_adx_key_seed_entries[0], 2);
        st<s16>(ctx(), adxb_key_table + 2 * (u32)k_adx_key_seed_entries[1], 3);
        st<s16>(ctx(), adxb_key_table + 2 * (u32)k_adx_key_seed_entries[2], 5);
        st<s16>(ctx(), adxb_key_table + 2 * (65 + 128), 7);   // 'A'
        st<s16>(ctx(), adxb_key_table + 2 * (66 + 128), -7);  // 'B'
        st<s16>(ctx(), adxb_key_table + 2 * 14, 100);
        st<s16>(ctx(), adxb_key_table + 2 * 21, 200);
        st<s16>(ctx(), adxb_key_table + 2 * 35, 300);
        st<s16>(ctx(), adxb_key_table - 2 * 14, 555);  // a negative remainder reads before the table
    }
    std::vector<u16> derive(const std::string& text, s32 length) {
        u32 s = text.empty() && length < 0 ? 0 : put_string(text);
        call(ctx(), func_00245680, 0, s, (u32)length, KEY, KEY + 2, KEY + 4);
        return {ld<u16>(ctx(), KEY), ld<u16>(ctx(), KEY + 2), ld<u16>(ctx(), KEY + 4)};
    }
};

TEST_F(KeyTest, DerivationFold) {
    EXPECT_EQ(derive("A", 1), (std::vector<u16>{100, 200, 300}));
    EXPECT_EQ(derive("", 0), (std::vector<u16>{2, 3, 5}));
    EXPECT_EQ(derive("B", 1)[0], 555u);
    EXPECT_EQ(derive("", -1), (std::vector<u16>{0, 0, 0}));  // null string
    EXPECT_EQ(ld<s32>(ctx(), adxb_init_count), 1);           // counted up once
}

TEST_F(KeyTest, SelectionByVersionAndFlags) {
    u32 record = 0x00370000;
    auto select = [&](u32 version, u32 flags, u32 total) {
        call(ctx(), func_00246318, 0, record, version, flags, total, KEY, KEY + 2, KEY + 4);
        return std::vector<u16>{ld<u16>(ctx(), KEY), ld<u16>(ctx(), KEY + 2), ld<u16>(ctx(), KEY + 4)};
    };
    EXPECT_EQ(select(3, 0xFF, 1), (std::vector<u16>{0, 0, 0}));
    EXPECT_EQ(select(4, 0x01, 1), (std::vector<u16>{0, 0, 0}));
    // Flag 8: the defaults, copied into the record while its values are 0; kept after that.
    st<u16>(ctx(), adxb_key_defaults, 11);
    st<u16>(ctx(), adxb_key_defaults + 2, 12);
    st<u16>(ctx(), adxb_key_defaults + 4, 13);
    EXPECT_EQ(select(4, 0x08, 1), (std::vector<u16>{11, 12, 13}));
    st<u16>(ctx(), adxb_key_defaults, 99);
    EXPECT_EQ(select(4, 0x08, 1), (std::vector<u16>{11, 12, 13}));
    // A high flag bit: from the first 8 characters of the sample count's text.
    put_bytes(0x004AA420, {'%', '0', '8', 'd', 0});
    std::vector<u16> by_count = select(4, 0x10, 12345678);
    EXPECT_EQ(by_count, derive("12345678", 8));
    EXPECT_EQ(select(5, 0x20, 12345678), by_count);  // equal lengths, equal keys
}

TEST_F(KeyTest, RecordAndDefaultKeysFromStrings) {
    u32 record = 0x00370000;
    call(ctx(), func_00246238, 0, record, put_string("A"));
    EXPECT_EQ(AdxbDecoder::key_start.get(ctx(), record), 100u);
    EXPECT_EQ(AdxbDecoder::key_addend.get(ctx(), record), 300u);
    call(ctx(), func_002462A0, 0, put_string("A"));
    EXPECT_EQ(ld<u16>(ctx(), adxb_key_defaults + 2), 200u);
    call(ctx(), func_00246308, 0, record, 0x10001u, 2u, 3u);
    call(ctx(), func_002462E8, 0, record, KEY, KEY + 2, KEY + 4);
    EXPECT_EQ(ld<u16>(ctx(), KEY), 1u);  // the low halves
    EXPECT_EQ(ld<u16>(ctx(), KEY + 4), 3u);
}

TEST_F(KeyTest, JapaneseReleaseUsesItsTables) {
    use_release(1);
    for (u32 i = 0; i < 16; ++i) st<s32>(ctx(), adxb_nibble_table + 4 * i, 1);  // every low nibble is 1
    std::vector<u8> block(18, 0);
    block[2] = 0x0F;
    put_bytes(IN, block);
    EXPECT_EQ(mono(1, 0, 0), 1u);
    EXPECT_EQ(out(OUT0, 1), 1);
    EXPECT_EQ((u32)adxb_nibble_table, 0x004AA458u + 0x6840u);
    for (u32 i = 0; i < 1024; ++i) st<s16>(ctx(), adxb_key_table + 2 * i, 42);
    EXPECT_EQ(derive("A", 1), (std::vector<u16>{42, 42, 42}));
}

}  // namespace
