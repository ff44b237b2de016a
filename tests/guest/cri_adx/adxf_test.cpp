// ADXF over an AFS archive served by the fixture's cvFs: the partition loader, the look-ups, the
// opens and reads advanced by the ADX server pass, seeks, stops, the command history and the
// number texts of the error messages.
#include "tests/guest/cri_adx/adx_fixture.h"

namespace {

using namespace guest;
using namespace adx_test;

constexpr u32 RECORD = 0x00380000, BUFFER = 0x00500000, OUT = 0x00370000;

// The class-5 runner of the server manager, where the library's start-up registers the ADX
// server pass: here it runs the pass itself.
void class5(GuestContext* ctx, u32) { call(ctx, func_0024BC60, 0); }

std::vector<u8> file_bytes(u32 i) {
    std::vector<u8> b(100 + 37 * i);
    for (size_t k = 0; k < b.size(); ++k) b[k] = (u8)(i * 7 + k);
    return b;
}

// An AFS archive of n files at sector boundaries; sizes[i] overrides the byte size of file i.
std::vector<u8> afs(u32 n, std::map<u32, u32> sizes = {}) {
    u32 first = (8 + 8 * n + 2047) / 2048 * 2048;
    std::vector<u8> b(first, 0);
    b[0] = 'A', b[1] = 'F', b[2] = 'S';
    auto le32 = [&](u32 at, u32 v) {
        for (int k = 0; k < 4; ++k) b[at + (u32)k] = (u8)(v >> (8 * k));
    };
    le32(4, n);
    u32 offset = first;
    for (u32 i = 0; i < n; ++i) {
        u32 size = sizes.count(i) ? sizes[i] : (u32)file_bytes(i).size();
        le32(8 + 8 * i, offset);
        le32(12 + 8 * i, size);
        offset += (size + 2047) / 2048 * 2048;
    }
    for (u32 i = 0; i < n && sizes.empty(); ++i) {
        std::vector<u8> f = file_bytes(i);
        b.insert(b.end(), f.begin(), f.end());
        b.resize((b.size() + 2047) / 2048 * 2048, 0);
    }
    return b;
}

class AdxfTest : public AdxTest {
protected:
    void SetUp() override {
        AdxTest::SetUp();
        fake(0x00269B20, class5, "class5");
        st<s32>(ctx(), 0x003F91F4, 0);  // the stream layer's handle ranges, as the guest data gives them
        st<s32>(ctx(), 0x003F91F8, 24);
        st<s32>(ctx(), 0x003F91FC, 24);
        st<s32>(ctx(), 0x003F9200, 16);
        put_bytes(0x004AA688, {'A', 'F', 'S'});
        message(0x004AA748, "no handle");
        message(0x004AA700, "too large");
        message(0x004AA928, "unaligned");
        message(0x004AA558, "busy");
        message(0x004AA690, "no AFS");
        put_bytes(0x004AA498, {'/', 0});
        call(ctx(), func_00252CD0, 0);
        call(ctx(), func_00249110, 0);
    }
    void message(u32 address, const std::string& text) {
        for (size_t i = 0; i <= text.size(); ++i) st<u8>(ctx(), address + (u32)i, i < text.size() ? (u8)text[i] : 0);
    }
    void pass(int n = 1) {
        for (int i = 0; i < n; ++i) call(ctx(), func_0024BC60, 0);
    }
    u32 history_index() { return ld<u32>(ctx(), 0x003EBA58); }
    u32 name() { return put_string("ARCHIVE.AFS"); }
};

TEST_F(AdxfTest, BlockingPartitionLoadAndLookUps) {
    g_files["ARCHIVE.AFS"] = afs(300);
    EXPECT_EQ((s32)call(ctx(), func_00249488, 0, 0u, name(), 0u, RECORD), 0);
    EXPECT_EQ(count_calls(k_cvfs + 5), 2u);  // two sectors of table through the one-sector buffer
    EXPECT_EQ(ld<s32>(ctx(), RECORD + 8), 300);
    EXPECT_EQ(ld<u32>(ctx(), RECORD + 4), (300u * 2 + 284) & ~3u);
    EXPECT_EQ(get_string(RECORD + 16), "ARCHIVE.AFS");
    EXPECT_EQ(call(ctx(), func_0024A2E8, 0, 0u), 884u);
    // A look-up sums the sizes before the file.
    u32 first = (8 + 8 * 300 + 2047) / 2048;
    u32 expect = first;
    for (u32 i = 0; i < 299; ++i) expect += (u32)(file_bytes(i).size() + 2047) / 2048;
    EXPECT_EQ(call(ctx(), func_0024B8D8, 0, 0u, 299u, OUT, OUT + 0x100, OUT + 0x104, OUT + 0x108), 0u);
    EXPECT_EQ(ld<u32>(ctx(), OUT + 0x104), expect);
    EXPECT_EQ(ld<u32>(ctx(), OUT + 0x108), (u32)(file_bytes(299).size() + 2047) / 2048);
    EXPECT_EQ(get_string(OUT), "ARCHIVE.AFS");
    EXPECT_EQ((s32)call(ctx(), func_0024B8D8, 0, 0u, 300u, OUT, OUT + 0x100, OUT + 0x104, OUT + 0x108), -3);
    EXPECT_EQ(ld<s32>(ctx(), OUT + 0x104), -1);
    EXPECT_EQ((s32)call(ctx(), func_0024B8D8, 0, 1u, 0u, OUT, OUT + 0x100, OUT + 0x104, OUT + 0x108), -3);
}

TEST_F(AdxfTest, PolledLoadAndAReadOfAnArchiveFile) {
    g_files["ARCHIVE.AFS"] = afs(5);
    g_read_latency = 2;
    EXPECT_EQ(call(ctx(), func_00249570, 0, 0u, name(), 0u, RECORD), 0u);
    s32 state = 0;
    for (int i = 0; i < 50 && state != 3; ++i) {
        pass();
        state = (s32)call(ctx(), func_00249E30, 0, 0u);
    }
    ASSERT_EQ(state, 3);
    EXPECT_EQ((s32)call(ctx(), func_00249E30, 0, 7u), -3);  // another id
    u32 h = call(ctx(), func_0024A840, 0, 0u, 3u);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(call(ctx(), func_0024B530, 0, h), 1u);
    EXPECT_EQ(call(ctx(), func_0024AF48, 0, h, 4u, BUFFER), 1u);  // only the remainder is asked
    EXPECT_EQ((s32)call(ctx(), func_0024B758, 0, h), 2);
    for (int i = 0; i < 20 && (s32)call(ctx(), func_0024B758, 0, h) == 2; ++i) pass();
    EXPECT_EQ((s32)call(ctx(), func_0024B758, 0, h), 3);
    EXPECT_EQ(call(ctx(), func_0024B6F0, 0, h), 1u);
    EXPECT_EQ(get_bytes(BUFFER, (u32)file_bytes(3).size()), file_bytes(3));
    EXPECT_EQ(call(ctx(), func_0024B4C8, 0, h), 1u);  // the position moved past the read
    // At the end: 0 sectors and read end at once.
    EXPECT_EQ(call(ctx(), func_0024AF48, 0, h, 4u, BUFFER), 0u);
    EXPECT_EQ((s32)call(ctx(), func_0024B758, 0, h), 3);
    call(ctx(), func_0024A998, 0, h);
    EXPECT_EQ(ld<u8>(ctx(), h), 0u);
}

TEST_F(AdxfTest, ReadChecksSeeksAndStops) {
    std::vector<u8> data(5 * 2048 + 10, 0x5A);
    g_files["DATA.BIN"] = data;
    u32 h = call(ctx(), func_0024A4D8, 0, put_string("DATA.BIN"), 0u);
    ASSERT_NE(h, 0u);
    EXPECT_EQ((s32)call(ctx(), func_0024B5A8, 0, h), 5 * 2048 + 10);
    EXPECT_EQ(call(ctx(), func_0024B530, 0, h), 6u);
    u32 index = history_index();
    EXPECT_EQ((s32)call(ctx(), func_0024AF48, 0, h, 1u, BUFFER + 4), -3);  // not 64-byte aligned
    EXPECT_EQ(history_index(), index);  // refused before any history entry
    EXPECT_EQ(g_errors.back(), "unaligned");
    EXPECT_EQ(call(ctx(), func_0024AD60, 0, h, 1u, BUFFER + 4), 1u);  // the other entry has no check
    EXPECT_EQ(call(ctx(), func_0024AF48, 0, h, 1u, BUFFER), 0u);      // a read runs: nothing
    // A seek during a read stops it first.
    EXPECT_EQ((s32)call(ctx(), func_0024B358, 0, h, 0u, 2u), 6);
    EXPECT_EQ((s32)call(ctx(), func_0024B758, 0, h), 1);
    EXPECT_EQ((s32)call(ctx(), func_0024B358, 0, h, (u32)-10, 1u), 0);
    EXPECT_EQ((s32)call(ctx(), func_0024B358, 0, h, 2u, 9u), -3);
    // A stop without waiting leaves the read running until the stream has stopped.
    g_read_latency = 5;
    EXPECT_EQ(call(ctx(), func_0024AF48, 0, h, 2u, BUFFER), 2u);
    pass();
    EXPECT_EQ(call(ctx(), func_0024B108, 0, h), 0u);
    EXPECT_EQ((s32)call(ctx(), func_0024B758, 0, h), 2);
    for (int i = 0; i < 10 && (s32)call(ctx(), func_0024B758, 0, h) != 1; ++i) pass();
    EXPECT_EQ((s32)call(ctx(), func_0024B758, 0, h), 1);
    EXPECT_EQ(call(ctx(), func_0024B4C8, 0, h), 2u);
    EXPECT_EQ(call(ctx(), func_0024AFE0, 0, h), 2u);  // stopped already: the position
}

TEST_F(AdxfTest, HandlesRunOutAndTheHistoryRing) {
    g_files["A"] = std::vector<u8>(100, 1);
    u32 a = put_string("A");
    std::vector<u32> handles;
    for (int i = 0; i < 16; ++i) handles.push_back(call(ctx(), func_0024A4D8, 0, a, 0u));
    EXPECT_EQ(call(ctx(), func_0024A4D8, 0, a, 0u), 0u);
    EXPECT_EQ(g_errors.back(), "no handle");
    call(ctx(), func_0024A998, 0, handles[4]);
    EXPECT_EQ(call(ctx(), func_0024A4D8, 0, a, 0u), handles[4]);
    EXPECT_EQ(call(ctx(), func_0024A4D8, 0, put_string("MISSING"), 0u), 0u);
    // A close of a null handle writes its begin entry only and counts command 3.
    u32 count3 = ld<u16>(ctx(), 0x003EBA38 + 6);
    u32 index = history_index();
    call(ctx(), func_0024A998, 0, 0u);
    EXPECT_EQ(history_index(), index % 16 + 1);
    EXPECT_EQ(ld<u16>(ctx(), 0x003EBA38 + 6), count3 + 1);
    u32 entry = 0x003EB938 + 16 * (index % 16);
    EXPECT_EQ(ld<u8>(ctx(), entry), 3u);
    EXPECT_EQ(ld<u8>(ctx(), entry + 1), 0u);
    // 17 entries from a fresh ring: slot 0 holds the 17th and the index is 1.
    call(ctx(), func_002491E8, 0);
    call(ctx(), func_00249110, 0);
    for (u32 i = 0; i < 17; ++i) call(ctx(), adxf_SetCmdHstry, 0, 6u, 0u, i, 0u, 0u);
    EXPECT_EQ(history_index(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), 0x003EB938 + 4), 16u);
}

TEST_F(AdxfTest, PartitionTableWidthsAndFailures) {
    g_files["ARCHIVE.AFS"] = afs(3, {{0, 100}, {1, 65536u * 2048}, {2, 100}});
    EXPECT_EQ((s32)call(ctx(), func_00249488, 0, 0u, name(), 0u, RECORD), -1);  // 16-bit: too large
    EXPECT_EQ(g_errors.back(), "too large");
    EXPECT_EQ(call(ctx(), func_002496F8, 0, 0u, name(), 0u, RECORD), 0u);  // the 32-bit table takes it
    s32 state = 0;
    for (int i = 0; i < 20 && state != 3 && state != 4; ++i) {
        pass();
        state = (s32)call(ctx(), func_00249E30, 0, 0u);
    }
    EXPECT_EQ(state, 3);
    EXPECT_EQ(ld<u32>(ctx(), RECORD + 284 + 4), 65536u);
    EXPECT_EQ(ld<u32>(ctx(), RECORD + 4), 3u * 4 + 288);
    // A start while a load reads is refused and leaves that load alone.
    g_files["ARCHIVE.AFS"] = afs(4);
    g_read_latency = 10;
    EXPECT_EQ(call(ctx(), func_00249570, 0, 0u, name(), 0u, RECORD), 0u);
    pass();
    EXPECT_EQ((s32)call(ctx(), func_00249570, 0, 1u, name(), 0u, RECORD + 0x1000), -1);
    EXPECT_EQ(g_errors.back(), "busy");
    g_read_latency = 0;
    state = 0;
    for (int i = 0; i < 20 && state != 3 && state != 4; ++i) {
        pass();
        state = (s32)call(ctx(), func_00249E30, 0, 0u);
    }
    EXPECT_EQ(state, 3);
    EXPECT_EQ(ld<u32>(ctx(), RECORD + 4), (4u * 2 + 284) & ~3u);
    // A wrong magic fails the load.
    std::vector<u8> bad = afs(2);
    bad[0] = 'X';
    g_files["ARCHIVE.AFS"] = bad;
    EXPECT_EQ((s32)call(ctx(), func_00249488, 0, 0u, name(), 0u, RECORD), -1);
    EXPECT_EQ(g_errors.back(), "no AFS");
}

TEST_F(AdxfTest, SectorsOfBytesAndNumberTexts) {
    struct Case {
        s32 bytes, sectors;
    } cases[] = {{0, 0}, {1, 1}, {2048, 1}, {2049, 2}, {-1, 0}};
    for (const Case& c : cases) EXPECT_EQ((s32)call(ctx(), func_002492B0, 0, (u32)c.bytes), c.sectors) << c.bytes;
    call(ctx(), func_00249068, 0, 12u, 345u, OUT, 16u);
    EXPECT_EQ(get_string(OUT), "12/345");
    call(ctx(), func_00249068, 0, (u32)-7, 1234567890u, OUT, 16u);
    EXPECT_EQ(get_string(OUT), "-7/1234567890");
    call(ctx(), func_00249068, 0, 123456u, 7654321u, OUT, 8u);
    EXPECT_EQ(get_string(OUT), "123456/");  // cut within the buffer
}

}  // namespace
