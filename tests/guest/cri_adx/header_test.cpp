// The ADX header: tag search, signature test, the parsers of each part and their minimum sizes,
// the end marker and the padded header length.
#include "tests/guest/cri_adx/adx_fixture.h"

namespace {

using namespace guest;
using namespace adx_test;

constexpr u32 BUF = 0x00300000, OUT = 0x00310000;

class HeaderTest : public AdxTest {
protected:
    // The fixed fields of the buffer, each output in its own word of OUT.
    s32 fixed(u32 length) {
        for (u32 i = 0; i < 0x40; i += 4) st<u32>(ctx(), OUT + i, 0xAAAAAAAA);
        return (s32)adx_call10(ctx(), func_00247C38, 0, BUF, length, OUT, OUT + 4, OUT + 8, OUT + 12, OUT + 16, OUT + 20,
                               OUT + 24, OUT + 28);
    }
    s32 loop(u32 length) {
        return (s32)adx_call9(ctx(), func_00247F68, 0, BUF, length, OUT, OUT + 4, OUT + 8, OUT + 12, OUT + 16, OUT + 20,
                              OUT + 24);
    }
    s32 ainf(u32 length) { return (s32)call(ctx(), func_002481C8, 0, BUF, length, OUT, OUT + 8, OUT + 24, OUT + 28); }
};

TEST_F(HeaderTest, FixedFieldsAndSamplesPerBlock) {
    AdxFile file;
    file.channels = 2;
    file.rate = 48000;
    file.total = 123456;
    put_bytes(BUF, file.bytes());
    EXPECT_EQ(fixed(16), 0);
    EXPECT_EQ(ld<u16>(ctx(), OUT), 48u);       // header size
    EXPECT_EQ(ld<u8>(ctx(), OUT + 4), 3u);     // encoding
    EXPECT_EQ(ld<u8>(ctx(), OUT + 8), 4u);     // sample bits before block size
    EXPECT_EQ(ld<u8>(ctx(), OUT + 12), 18u);
    EXPECT_EQ(ld<u8>(ctx(), OUT + 16), 2u);
    EXPECT_EQ(ld<u32>(ctx(), OUT + 20), 48000u);
    EXPECT_EQ(ld<u32>(ctx(), OUT + 24), 123456u);
    EXPECT_EQ(ld<s32>(ctx(), OUT + 28), 32);
    st<u8>(ctx(), BUF + 6, 0);  // sample bits 0: no division
    EXPECT_EQ(fixed(16), 0);
    EXPECT_EQ(ld<s32>(ctx(), OUT + 28), 0);
    EXPECT_EQ(fixed(15), -1);
    EXPECT_EQ(ld<u32>(ctx(), OUT), 0xAAAAAAAAu);  // nothing written
    st<u8>(ctx(), BUF + 1, 0x01);
    EXPECT_EQ(fixed(16), -2);
}

TEST_F(HeaderTest, TagSearchLooksAtEvenOffsetsOnly) {
    struct Case {
        std::vector<u8> bytes;
        s32 result;
        u16 position;
    } cases[] = {
        {{0x80, 0x00, 0, 0}, 0, 0},
        {{0x00, 0x80, 0x00, 0x00}, -1, 0},  // a match at the odd offset 1 is not found
        {{0x00, 0x00, 0x80, 0x00}, 0, 2},
        {{0x80}, -1, 0},
    };
    for (const Case& c : cases) {
        put_bytes(BUF, c.bytes);
        st<u16>(ctx(), OUT, 0x5555);
        EXPECT_EQ((s32)call(ctx(), func_00247B10, 0, BUF, (u32)c.bytes.size(), OUT), c.result);
        EXPECT_EQ(ld<u16>(ctx(), OUT), c.position);
    }
}

TEST_F(HeaderTest, SignatureOfLongBuffers) {
    AdxFile file;  // header size 48; "(c)CRI" ends it
    put_bytes(BUF, file.bytes());
    for (u32 i = 0; i < 6; ++i) st<u8>(ctx(), 0x004AA450 + i, (u8)"(c)CRI"[i]);
    EXPECT_EQ(call(ctx(), func_00247B90, 0, BUF, 0x8000u, OUT), 1u);
    EXPECT_EQ(ld<u16>(ctx(), OUT), 48u);
    EXPECT_EQ(call(ctx(), func_00247B90, 0, BUF, 0x8000u, 0u), 1u);  // no pointer
    EXPECT_EQ(call(ctx(), func_00247B90, 0, BUF, 32767u, OUT), 0u);  // only long buffers
    put_bytes(BUF + 2, {0xFF, 0xF0});  // header offset past the buffer
    EXPECT_EQ(call(ctx(), func_00247B90, 0, BUF, 0x8000u, OUT), 0u);
}

TEST_F(HeaderTest, CutoffVersionAndHistoryMinimums) {
    AdxFile file;
    file.version = 4;
    file.header_offset = 0x3C;
    std::vector<u8> b = file.bytes();
    b[24] = 0x12, b[25] = 0x34, b[26] = 0xFF, b[27] = 0xFE, b[28] = 0x00, b[29] = 0x05, b[30] = 0x80, b[31] = 0x00;
    put_bytes(BUF, b);
    EXPECT_EQ((s32)call(ctx(), func_00247D38, 0, BUF, 17u, OUT), -1);
    EXPECT_EQ((s32)call(ctx(), func_00247D38, 0, BUF, 18u, OUT), 0);
    EXPECT_EQ(ld<u16>(ctx(), OUT), 500u);
    EXPECT_EQ((s32)call(ctx(), func_00247DB8, 0, BUF, 20u, OUT, OUT + 1), 0);
    EXPECT_EQ(ld<u8>(ctx(), OUT), 4u);
    EXPECT_EQ((s32)call(ctx(), func_00247E30, 0, BUF, 31u, OUT, OUT + 4), -1);
    EXPECT_EQ((s32)call(ctx(), func_00247E30, 0, BUF, 32u, OUT, OUT + 4), 0);
    EXPECT_EQ(ld<s16>(ctx(), OUT), 0x1234);
    EXPECT_EQ(ld<s16>(ctx(), OUT + 4), -2);
    EXPECT_EQ(ld<s16>(ctx(), OUT + 2), 5);
    EXPECT_EQ(ld<s16>(ctx(), OUT + 6), -32768);
    put_bytes(BUF + 2, {0x00, 0x0D});  // header offset 13: too short for the cutoff
    EXPECT_EQ((s32)call(ctx(), func_00247D38, 0, BUF, 18u, OUT), -1);
    // Version 3: no history, all four zero.
    put_bytes(BUF, AdxFile().bytes());
    st<u32>(ctx(), OUT, 0xFFFFFFFF);
    EXPECT_EQ((s32)call(ctx(), func_00247E30, 0, BUF, 20u, OUT, OUT + 4), 0);
    EXPECT_EQ(ld<u32>(ctx(), OUT), 0u);
}

TEST_F(HeaderTest, LoopSectionByVersion) {
    AdxFile file;
    file.loop = true;
    file.loop_start = 1000;
    file.loop_end = 45100;
    put_bytes(BUF, file.bytes());
    EXPECT_EQ(loop(48), 0);
    EXPECT_EQ(ld<u16>(ctx(), OUT + 4), 1u);
    EXPECT_EQ(ld<u32>(ctx(), OUT + 12), 1000u);
    EXPECT_EQ(ld<u32>(ctx(), OUT + 20), 45100u);
    EXPECT_EQ(loop(47), -1);
    // Loop count 0: head and count stored, -2.
    st<u16>(ctx(), BUF + 22, 0);
    st<u32>(ctx(), OUT + 12, 7);
    EXPECT_EQ(loop(48), -2);
    EXPECT_EQ(ld<u16>(ctx(), OUT + 4), 0u);
    EXPECT_EQ(ld<u32>(ctx(), OUT + 12), 7u);
    // Version 4 puts the section at +32 and needs 60 bytes; version 5 keeps it at +20.
    AdxFile v4;
    v4.version = 4;
    v4.header_offset = 0x3C;
    v4.loop = true;
    v4.loop_start = 64;
    put_bytes(BUF, v4.bytes());
    EXPECT_EQ(loop(59), -1);
    EXPECT_EQ(loop(60), 0);
    EXPECT_EQ(ld<u32>(ctx(), OUT + 12), 64u);
    st<u8>(ctx(), BUF + 18, 5);
    EXPECT_EQ(loop(60), -2);  // +20 holds no loop count of 1
}

TEST_F(HeaderTest, AinfBlockAndItsAbsence) {
    AdxFile file;
    file.header_offset = 0x5C;  // room for the block behind the loop section
    file.loop = true;
    std::vector<u8> b = file.bytes();
    const u8 block[] = {'A', 'I', 'N', 'F', 0, 0, 0, 24, 'i', 'd', '-', '0', '1', '2', '3', '4',
                        '5', '6', '7', '8', '9', 'A', 'B', 'C', 0xFF, 0x9C, 0, 0, 0xFF, 0xFB, 0x00, 0x05};
    std::copy(block, block + 32, b.begin() + 44);
    put_bytes(BUF, b);
    EXPECT_EQ(ainf(96), 0);
    EXPECT_EQ(ld<u32>(ctx(), OUT), 24u);
    EXPECT_EQ(get_string(OUT + 8).substr(0, 16), "id-0123456789ABC");
    EXPECT_EQ(ld<s16>(ctx(), OUT + 24), -100);
    EXPECT_EQ(ld<s16>(ctx(), OUT + 28), -5);
    EXPECT_EQ(ld<s16>(ctx(), OUT + 30), 5);
    // A block that would run past the buffer is too short; an absent one leaves the outputs.
    EXPECT_EQ(ainf(70), -1);
    st<u32>(ctx(), BUF + 44, 0);
    st<s16>(ctx(), OUT + 24, 77);
    EXPECT_EQ(ainf(96), -2);
    EXPECT_EQ(ld<u32>(ctx(), OUT), 0u);
    EXPECT_EQ(ld<s16>(ctx(), OUT + 24), 77);
}

TEST_F(HeaderTest, EndMarkerAndPaddedLength) {
    put_bytes(BUF, {0x80, 0x01, 0x00, 0x0E});
    EXPECT_EQ((s32)call(ctx(), func_002483E8, 0, BUF, 15u, OUT), -1);
    EXPECT_EQ((s32)call(ctx(), func_002483E8, 0, BUF, 16u, OUT), 0);
    EXPECT_EQ(ld<u16>(ctx(), OUT), 18u);
    st<u8>(ctx(), BUF + 1, 0);
    EXPECT_EQ((s32)call(ctx(), func_002483E8, 0, BUF, 16u, OUT), -2);
    EXPECT_EQ(call(ctx(), func_00248448, 0, 0u, 0u, 4u, 4u), 36u);
    EXPECT_EQ(call(ctx(), func_00248448, 0, 1u, 0u, 4u, 4u), 60u);
    EXPECT_EQ(call(ctx(), func_00248448, 0, 1u, 10u, 4u, 4u), 68u);  // above 10 + 4 + 57, less 4
}

TEST_F(HeaderTest, JapaneseReleaseReadsItsOwnSignature) {
    use_release(1);
    AdxFile file;
    put_bytes(BUF, file.bytes());
    for (u32 i = 0; i < 6; ++i) st<u8>(ctx(), 0x004AA450 + 0x6840 + i, (u8)"(c)CRI"[i]);
    EXPECT_EQ(call(ctx(), func_00247B90, 0, BUF, 0x8000u, OUT), 1u);
    EXPECT_EQ(fixed(16), 0);
}

}  // namespace
