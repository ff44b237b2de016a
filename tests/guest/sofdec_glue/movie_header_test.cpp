// Movie header records: the pool, the check with its identification text and version, the
// file-level field readers and the stream entries.
#include "tests/guest/sofdec_glue/sofdec_test.h"

namespace sofdec_test {
namespace {

using namespace guest;

class MovieHeaderTest : public SofdecTest {
protected:
    void SetUp() override {
        SofdecTest::SetUp();
        for (u32 i = 0; i < 24; ++i) st<u8>(ctx(), 0x004B1928 + i, (u8)('A' + i));
        put_string(0x004B1948, "Ver.");
        pool = mem(32 * 16);
        run(ctx(), func_002984F0, 32u, pool);
        block = mem(4096);
    }
    // A header block with the identification text, version bytes and the version text.
    void header(u8 major, u8 minor, const std::string& text) {
        for (u32 i = 0; i < 24; ++i) st<u8>(ctx(), block + 32 + i, (u8)('A' + i));
        st<u8>(ctx(), block + 56, major);
        st<u8>(ctx(), block + 57, minor);
        put_string(block + 96, text);
    }
    // An opened and checked record: its version word (0 when the check failed).
    u32 open_checked(u32 size = 2048) {
        u32 r = run(ctx(), func_002985C8, block, size);
        u32 ok = mem(16);
        run(ctx(), func_002987E0, r, ok);
        return r;
    }
    u32 read(GuestFunction reader, u32 r, s32* value) {
        u32 out = mem(16);
        u32 got = run(ctx(), reader, r, out);
        *value = ld<s32>(ctx(), out);
        return got;
    }
    u32 pool = 0, block = 0;
};

TEST_F(MovieHeaderTest, TheCheckAndTheVersionOfAHeader) {
    struct Case {
        u8 major, minor;
        const char* text;
        s32 version;
    } cases[] = {{1, 10, "Ver.1.07", 110}, {1, 7, "Ver.1.10", 110}, {1, 7, "Ver.1.07", 107}, {2, 25, "xx Ver.2.x", 225}};
    for (const Case& c : cases) {
        header(c.major, c.minor, c.text);
        u32 r = open_checked();
        EXPECT_EQ(SfdHeaderReader::state.get(ctx(), r), 2) << c.text;
        EXPECT_EQ(SfdHeaderReader::version.get(ctx(), r), c.version) << c.text;
        run(ctx(), func_00298690, r);
    }
    // No marker: identified, no version, and no reader that needs the supported test reads.
    header(1, 10, "no version here");
    u32 r = open_checked();
    EXPECT_EQ(SfdHeaderReader::state.get(ctx(), r), 2);
    EXPECT_EQ(SfdHeaderReader::version.get(ctx(), r), 0);
    s32 v;
    EXPECT_EQ(read(func_002991E8, r, &v), 0u);
    run(ctx(), func_00298690, r);
    // Too small, or another identification: rejected.
    header(1, 10, "Ver.1.10");
    r = open_checked(2047);
    EXPECT_EQ(SfdHeaderReader::state.get(ctx(), r), -1);
    run(ctx(), func_00298690, r);
    st<u8>(ctx(), block + 40, '?');
    r = open_checked();
    EXPECT_EQ(SfdHeaderReader::state.get(ctx(), r), -1);
    EXPECT_EQ(read(func_00298DC8, r, &v), 0u);
    EXPECT_EQ(v, -1);
}

TEST_F(MovieHeaderTest, ThePoolHandsOutItsRecordsUntilAllAreInUse) {
    for (u32 i = 0; i < 32; ++i) EXPECT_EQ(run(ctx(), func_002985C8, block, 2048u), pool + 16 * i);
    EXPECT_EQ(run(ctx(), func_002985C8, block, 2048u), 0u);
    EXPECT_EQ(run(ctx(), func_00298690, pool + 16 * 5), 31u);
    EXPECT_EQ(run(ctx(), func_002985C8, block, 2048u), pool + 16 * 5);
    // A second initialisation does nothing; one finish clears the pool.
    run(ctx(), func_002984F0, 4u, pool);
    EXPECT_EQ(ld<s32>(ctx(), 0x00539410), 32);  // the capacity of the first initialisation
    run(ctx(), func_00298580);
    EXPECT_EQ(run(ctx(), func_002985C8, block, 2048u), 0u);
}

TEST_F(MovieHeaderTest, FieldReadersNeedTheirVersion) {
    header(1, 7, "Ver.1.07");
    st<u32>(ctx(), block + 180, 0x180);
    st<u32>(ctx(), block + 192, 0x192);
    st<u32>(ctx(), block + 196, 0x196);
    st<u16>(ctx(), block + 136, 0xFFFF);
    st<u8>(ctx(), block + 132, 0xFF);
    u32 r = open_checked();
    s32 v;
    EXPECT_EQ(read(func_002991E8, r, &v), 1u);
    EXPECT_EQ(v, 0x192);
    EXPECT_EQ(read(func_002990E0, r, &v), 0u);  // +180 needs 1.10
    EXPECT_EQ(read(func_00298E18, r, &v), 1u);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(read(func_00298DC8, r, &v), 1u);
    EXPECT_EQ(v, 255);
    EXPECT_EQ(read(func_00299238, r, &v), 0u);  // +196 needs 2.25
    SfdHeaderReader::version.set(ctx(), r, 225);
    EXPECT_EQ(read(func_00299238, r, &v), 1u);
    EXPECT_EQ(v, 0x196);
    SfdHeaderReader::version.set(ctx(), r, 108);  // identified but not supported
    EXPECT_EQ(read(func_002991E8, r, &v), 0u);
    // Texts: cleared and copied whole; a refused +64 leaves the buffer, +76 leaves it empty.
    SfdHeaderReader::version.set(ctx(), r, 110);
    for (u32 i = 0; i < 12; ++i) st<u8>(ctx(), block + 64 + i, (u8)('a' + i));
    u32 text = mem(16);
    EXPECT_EQ(run(ctx(), func_00298A58, r, text), 1u);
    EXPECT_EQ(get_string(text), "abcdefghijkl");
    SfdHeaderReader::version.set(ctx(), r, 108);
    EXPECT_EQ(run(ctx(), func_00298A58, r, text), 0u);
    EXPECT_EQ(get_string(text), "abcdefghijkl");
    EXPECT_EQ(run(ctx(), func_00298AC8, r, text), 0u);
    EXPECT_EQ(get_string(text), "");
}

TEST_F(MovieHeaderTest, StreamEntriesAndTheirReaders) {
    header(2, 10, "Ver.2.10");
    u32 e = block + 384 + 64 * 3;
    st<u8>(ctx(), e + 24, 0xE0);
    st<u8>(ctx(), e + 28, 0x14);  // 320 x 240
    st<u8>(ctx(), e + 29, 0x00);
    st<u8>(ctx(), e + 30, 0xF0);
    st<u8>(ctx(), e + 31, 4);
    st<u8>(ctx(), e + 32, 1);
    st<u8>(ctx(), e + 33, 3);
    st<u8>(ctx(), e + 37, 64);
    st<u8>(ctx(), e + 38, 63);
    st<u8>(ctx(), e + 39, 7);
    u32 a = block + 384 + 64 * 5;
    st<u8>(ctx(), a + 24, 0xBF);
    u32 r = open_checked();
    ASSERT_EQ(SfdHeaderReader::version.get(ctx(), r), 210);
    st<u32>(ctx(), 0x004B1950 + 12, 0x00299BA0 + 0x40);  // code 4: the case entry of 29970
    u32 out = mem(16);
    EXPECT_EQ(run(ctx(), func_002996A8, r, 0xE0u, out, out + 4), 1u);
    EXPECT_EQ(ld<s32>(ctx(), out), 320);
    EXPECT_EQ(ld<s32>(ctx(), out + 4), 240);
    s32 v;
    auto read3 = [&](GuestFunction fn, u32 id) {
        u32 got = run(ctx(), fn, r, id, out);
        v = ld<s32>(ctx(), out);
        return got;
    };
    EXPECT_EQ(read3(func_00299758, 0xE0), 1u);
    EXPECT_EQ(v, 29970);
    EXPECT_EQ(read3(func_002997C8, 0xE0), 1u);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(read3(func_00299A00, 0xE0), 1u);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(read3(func_00299A88, 0xE0), 1u);
    EXPECT_EQ(v, 63);
    EXPECT_EQ(read3(func_00299B10, 0xE0), 1u);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(read3(func_002988D0, 0xE0), 1u);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(read3(func_002988D0, 0xE1), 1u);
    EXPECT_EQ(v, 0);
    // The private stream's id is neither audio nor video.
    EXPECT_EQ(read3(func_002993F0, 0xBF), 0u);
    EXPECT_EQ(v, -1);
    // An entry whose extension flag is 2 has no extended fields.
    st<u8>(ctx(), e + 32, 2);
    EXPECT_EQ(read3(func_002997C8, 0xE0), 0u);
    // Frame-rate codes outside 1 to 8.
    EXPECT_EQ(run(ctx(), func_00299BA0, 0u), 0u);
    EXPECT_EQ(run(ctx(), func_00299BA0, 9u), 0u);
}

}  // namespace
}  // namespace sofdec_test
