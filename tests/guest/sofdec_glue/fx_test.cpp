// The frame-conversion library: its state and pools, handles with their key and Z records, the
// key, alpha and Z settings, the Z information of the header, the Z tables, the table dispatch,
// the Z-buffer conversion records, the picture functions and the picture information text.
#include <cstring>

#include "tests/guest/sofdec_glue/sofdec_test.h"

namespace sofdec_test {
namespace {

using namespace guest;

class FxTest : public SofdecTest {
protected:
    void SetUp() override {
        SofdecTest::SetUp();
        memset(g_ram + 0x0040FB38, 0, 0x800);
        memset(g_ram + 0x00410260, 0, 4);
        run(ctx(), func_0029A578);
        work = mem(6400);
        fx = run(ctx(), func_0029A6B8, work, 6175u, 0u, 0u);
    }
    u32 work = 0, fx = 0;
};

TEST_F(FxTest, TheLibraryAndItsHandles) {
    EXPECT_EQ(ld<s32>(ctx(), 0x0040FC00), 1);
    EXPECT_EQ(FxLibState::capacity.get(ctx(), fx_state), 8);
    EXPECT_EQ(FxLibState::flag.get(ctx(), fx_state), 1);
    EXPECT_EQ(ld<u32>(ctx(), 0x00539420), 0x004B1D78u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00539428), 0x004B1F80u);
    ASSERT_NE(fx, 0u);
    EXPECT_EQ(FxHandle::frame_mode.get(ctx(), fx), 17);
    EXPECT_EQ(FxHandle::z_scale.get(ctx(), fx), 1);
    EXPECT_EQ(FxHandle::word104.get(ctx(), fx), -1);
    EXPECT_EQ(FxHandle::table0.get(ctx(), fx), work);  // already aligned to 32
    EXPECT_EQ(ld<u32>(ctx(), fx + 76), work + 3072);
    u32 key = FxHandle::key.get(ctx(), fx);
    EXPECT_EQ(FxKeyParam::k1.get(ctx(), key), 31);
    EXPECT_EQ(FxKeyParam::k2.get(ctx(), key), 100);
    EXPECT_EQ(FxKeyParam::level1.get(ctx(), key), 64);
    EXPECT_EQ(FxKeyParam::changed.get(ctx(), key), 1);
    EXPECT_EQ(FxLibState::live.get(ctx(), fx_state), 1);
    // A second initialisation changes nothing.
    FxLibState::errors.set(ctx(), fx_state, 3);
    run(ctx(), func_0029A578);
    EXPECT_EQ(FxLibState::errors.get(ctx(), fx_state), 3);
    // 6174 bytes are too few: reported through the player's callback, nothing taken.
    run(ctx(), func_0029A6A0, 0x00F00F00u, 0x77u);
    fake(0x00F00F00, [](GuestContext* c, u32) { g_reports.push_back(arg<1>(c)); }, "fx_callback");
    EXPECT_EQ(run(ctx(), func_0029A6B8, work, 6174u, 0u, 0u), 0u);
    EXPECT_EQ(g_reports, (std::vector<u32>{0x004B1DB0}));
    EXPECT_EQ(FxLibState::errors.get(ctx(), fx_state), 4);
    // Seven more handles; the ninth is refused without a report.
    for (int i = 0; i < 7; ++i) EXPECT_NE(run(ctx(), func_0029A6B8, work, 6175u, 0u, 0u), 0u);
    EXPECT_EQ(run(ctx(), func_0029A6B8, work, 6175u, 0u, 0u), 0u);
    EXPECT_EQ(g_reports.size(), 1u);
    // Destroy gives the records back.
    run(ctx(), func_0029A8D8, fx);
    EXPECT_EQ(ld<s32>(ctx(), fx_zinfo_pool), 7);
    EXPECT_EQ(ld<s32>(ctx(), fx_key_pool), 7);
    run(ctx(), func_0029A8D8, 0u);
    EXPECT_EQ(FxLibState::live.get(ctx(), fx_state), 7);
}

TEST_F(FxTest, AZInfoTakenFromThePoolForgetsItsLastUsersBlock) {
    u32 z = FxHandle::zinfo.get(ctx(), fx);
    FxZInfo::block.set(ctx(), z, 0x1234);
    FxZInfo::searched.set(ctx(), z, 1);
    run(ctx(), func_0029A8D8, fx);
    u32 again = run(ctx(), func_0029A6B8, work, 6175u, 0u, 0u);
    ASSERT_EQ(FxHandle::zinfo.get(ctx(), again), z);
    u32 out = mem(16);
    run(ctx(), func_0029B258, z, out, out + 4);
    EXPECT_EQ(ld<u32>(ctx(), out), 0u);
    EXPECT_EQ(FxZInfo::block.get(ctx(), z), 0u);
}

TEST_F(FxTest, KeyAlphaAndZRangeSettings) {
    u32 key = FxHandle::key.get(ctx(), fx);
    FxHandle::table_kind.set(ctx(), fx, 13);
    run(ctx(), func_0029ABF0, fx, 0x180u, 0x140u, 0x100u);
    EXPECT_EQ(FxKeyParam::level0.get(ctx(), key), 0x80);
    EXPECT_EQ(FxKeyParam::level1.get(ctx(), key), 0x40);
    EXPECT_EQ(FxKeyParam::level2.get(ctx(), key), 0x00);
    EXPECT_EQ(FxHandle::table_kind.get(ctx(), fx), 0);
    run(ctx(), func_0029ADE8, fx, 0x1FFu);
    EXPECT_EQ(FxKeyParam::level1.get(ctx(), key), 127);
    EXPECT_EQ(FxKeyParam::level2.get(ctx(), key), 255);
    EXPECT_EQ(calls_to(0x00269E98).back().a[0], 0x1FFu);
    // An invalid Z range is reported and stored; 0 and 0 count as not set.
    u32 z = FxHandle::zinfo.get(ctx(), fx);
    run(ctx(), func_0029AB70, fx, 5.0f, 5.0f);
    EXPECT_EQ(calls_to(k_error_report).size(), 0u);
    EXPECT_FLOAT_EQ(FxZInfo::far_z.get(ctx(), z), 5.0f);
    EXPECT_EQ(FxLibState::errors.get(ctx(), fx_state), 1);
    run(ctx(), func_0029AB70, fx, 0.0f, 0.0f);
    EXPECT_EQ(run(ctx(), func_0029B948, z), 0u);
    run(ctx(), func_0029AB70, fx, 1.0f, 0.0f);
    EXPECT_EQ(run(ctx(), func_0029B948, z), 1u);
    // An application table stops every rebuild.
    run(ctx(), func_0029AA18, fx, 2u, 0x5000u);
    EXPECT_EQ(ld<u32>(ctx(), fx + 72), 0x5000u);
    EXPECT_EQ(FxHandle::table_kind.get(ctx(), fx), 100);
    EXPECT_EQ(run(ctx(), func_0029A280, fx, 13u), 0u);
    st<u32>(ctx(), fx + 100, 0x77);
    run(ctx(), func_0029AA18, fx, 9u, 0x6000u);  // outside the four tables: refused
    EXPECT_EQ(ld<u32>(ctx(), fx + 100), 0x77u);
}

TEST_F(FxTest, TheZRampAndTables) {
    u32 z = FxHandle::zinfo.get(ctx(), fx), t = FxHandle::table0.get(ctx(), fx), r = t + 1024;
    run(ctx(), func_0029B438, z, 0u, 207000u, r);
    EXPECT_EQ(ld<u32>(ctx(), r + 4 * 8), 0u);
    EXPECT_EQ(ld<u32>(ctx(), r + 4 * 9), 0u);
    EXPECT_EQ(ld<u32>(ctx(), r + 4 * 18), 1000u);
    EXPECT_EQ(ld<u32>(ctx(), r + 4 * 223), 206000u);
    EXPECT_EQ(ld<u32>(ctx(), r + 4 * 224), 207000u);
    EXPECT_EQ(ld<u32>(ctx(), r + 4 * 255), 0x7FFFFFFFu);
    run(ctx(), func_0029B438, z, 100u, 0u, r);  // a high below low: the unsigned step rises
    EXPECT_GT(ld<u32>(ctx(), r + 4 * 18), 100u);
    // Z16 right after the initialisation: reported, the table all zero.
    FxZInfo::bits.set(ctx(), z, 16);
    for (u32 i = 0; i < 1024; i += 4) st<u32>(ctx(), t + i, 0xAAAAAAAA);
    run(ctx(), func_0029B5C8, z, 0u, 207000u, t);
    EXPECT_EQ(ld<u32>(ctx(), t + 100), 0u);
    EXPECT_EQ(FxLibState::errors.get(ctx(), fx_state), 1);
    // With the direct-Z flag: the ramp shifted.
    run(ctx(), func_0029B978, 1u);
    run(ctx(), func_0029B5C8, z, 0u, 207000u, t);
    EXPECT_EQ(ld<u16>(ctx(), t + 2 * 255), 0xFFFF);
    EXPECT_EQ(ld<u16>(ctx(), t + 2 * 224), (u16)(207000u >> 15));
    // Z32 in reciprocal mode with far 0.0: every entry 0xFFFFFFFF, and R[0..8] rewritten to 1.
    run(ctx(), func_0029B978, 0u);
    FxZInfo::bits.set(ctx(), z, 32);
    FxZInfo::near_z.set(ctx(), z, 1.0f);
    FxZInfo::far_z.set(ctx(), z, 0.0f);
    run(ctx(), func_0029B5C8, z, 0u, 207000u, t);
    EXPECT_EQ(ld<u32>(ctx(), t), 0xFFFFFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), t + 4 * 200), 0xFFFFFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), r), 1u);
}

TEST_F(FxTest, TheDepthRangeOfAFrameFromTheHeader) {
    // The tagged blocks are found by the file system's search; here it answers from a table.
    static u32 table_at, table_length, size_at;
    size_at = mem(16);
    put_string(size_at, "12");
    table_at = mem(64);
    put_string(table_at, "0 10 20     1 30 40     ");
    table_length = 24;
    fake(0x00268608, [](GuestContext* c, u32) {
        u32 out = arg<3>(c), tag = arg<1>(c);
        u32 a = tag == 0x004B1E48 ? size_at : tag == 0x004B1E58 ? table_at : tag == 0x004B1E40 ? 0x00C70000u : 0x00C60000u;
        u32 n = tag == 0x004B1E58 ? table_length : 16;
        st<u32>(c, out, a);
        st<u32>(c, out + 4, n);
        ret(c, a - 16);
    }, "tag_search");
    put_string(0x004B1E50, "%d");
    put_string(0x004B1E60, "%d %d %d");
    u32 z = FxHandle::zinfo.get(ctx(), fx), out = mem(16);
    run(ctx(), func_0029AA88, fx, 0x00C50000u, 2048u);
    EXPECT_EQ(FxHandle::has_header.get(ctx(), fx), 1);
    EXPECT_EQ(FxZInfo::b.get(ctx(), z), 0x00C70000u);
    run(ctx(), func_0029B288, z, 1u, out, out + 4);
    EXPECT_EQ(ld<s32>(ctx(), out), 30);
    EXPECT_EQ(ld<s32>(ctx(), out + 4), 40);
    // A frame past the per-frame table gets the full range.
    run(ctx(), func_0029B288, z, 2u, out, out + 4);
    EXPECT_EQ(ld<s32>(ctx(), out), 0);
    EXPECT_EQ(ld<s32>(ctx(), out + 4), 0x7FFFFFFF);
}

TEST_F(FxTest, TheTableDispatchAndTheAlphaTable) {
    for (u32 m = 0; m <= 100; ++m) {
        st<u32>(ctx(), 0x004B1B80 + 4 * m, 0x0029A280 + 0x50);  // rebuild while the key changed
        st<u32>(ctx(), 0x004B19E0 + 4 * m, 0x0029A108 + 0x78);  // key colour tables
    }
    st<u32>(ctx(), 0x004B19E0 + 4 * 7, 0x0029A108 + 0x118);  // mode 7: the alpha table
    u32 key = FxHandle::key.get(ctx(), fx);
    run(ctx(), func_0029A0F0, fx, 0u, 13u);
    EXPECT_EQ(calls_to(0x0026B4B0).size(), 1u);
    EXPECT_EQ(FxKeyParam::changed.get(ctx(), key), 0);
    run(ctx(), func_0029A0F0, fx, 0u, 13u);  // same mode, key unchanged: kept
    EXPECT_EQ(calls_to(0x0026B4B0).size(), 1u);
    run(ctx(), func_0029ABC0, fx, 1u, 2u, 3u);
    run(ctx(), func_0029A0F0, fx, 0u, 13u);
    EXPECT_EQ(calls_to(0x0026B4B0).size(), 2u);
    // Mode 150: stored, reported; the next mode-13 call rebuilds.
    run(ctx(), func_0029A0F0, fx, 0u, 150u);
    EXPECT_EQ(FxHandle::table_kind.get(ctx(), fx), 150);
    EXPECT_EQ(FxLibState::errors.get(ctx(), fx_state), 1);
    run(ctx(), func_0029A0F0, fx, 0u, 13u);
    EXPECT_EQ(calls_to(0x0026B4B0).size(), 3u);
    // The alpha table: 16 zeros, the rise to 127, 20 bytes of 0x80.
    run(ctx(), func_0029A0F0, fx, 0u, 7u);
    u32 t = FxHandle::table0.get(ctx(), fx);
    EXPECT_EQ(ld<u8>(ctx(), t + 15), 0);
    EXPECT_EQ(ld<u8>(ctx(), t + 16), 0);
    EXPECT_EQ(ld<u8>(ctx(), t + 235), 127);
    EXPECT_EQ(ld<u8>(ctx(), t + 236), 0x80);
    EXPECT_EQ(ld<u8>(ctx(), t + 255), 0x80);
}

TEST_F(FxTest, TheZBufferConversionDescribesTheFrameToThePictureConverter) {
    u32 z = FxHandle::zinfo.get(ctx(), fx);
    FxZInfo::near_z.set(ctx(), z, 1.0f);
    FxZInfo::far_z.set(ctx(), z, 2.0f);
    for (u32 m = 0; m <= 100; ++m) {
        st<u32>(ctx(), 0x004B1B80 + 4 * m, 0x0029A280 + 0x64);  // never rebuilt
    }
    u32 d = mem(128);
    st<s32>(ctx(), d, 3);
    st<u32>(ctx(), d + 4, 0x00D00000);
    st<s32>(ctx(), d + 8, 640);
    st<s32>(ctx(), d + 12, 480);
    st<u32>(ctx(), d + 20, 0x00D80000);
    st<u32>(ctx(), d + 36, 0x00DC0000);
    FxHandle::table_kind.set(ctx(), fx, 13);
    run(ctx(), func_0029BA38, fx, d, 0x00E00000u);
    EXPECT_EQ(FxHandle::mode.get(ctx(), fx), 17);  // the automatic mode defaulted
    auto conv = calls_to(0x00269F28);
    ASSERT_EQ(conv.size(), 1u);
    u32 src = conv[0].a[0], dst = conv[0].a[1];
    EXPECT_EQ(ld<u32>(ctx(), src), 0x00D00000u + 153600u);
    EXPECT_EQ(ld<u32>(ctx(), src + 4), 0x00D80000u + 76800u);
    EXPECT_EQ(ld<u32>(ctx(), dst), 3u);
    EXPECT_EQ(ld<u32>(ctx(), dst + 4), 0x00E00000u);
    EXPECT_EQ(ld<s32>(ctx(), dst + 8), 640);
    EXPECT_EQ(ld<s32>(ctx(), dst + 12), 240);
    // 24 bits: records built, nothing converted; a frame of type 1 is refused.
    g_calls.clear();
    run(ctx(), func_0029B9E8, fx, d, 0x00E00000u);
    EXPECT_TRUE(calls_to(0x00269F20).empty() && calls_to(0x00269F28).empty());
    st<s32>(ctx(), d, 1);
    u32 before = (u32)FxLibState::errors.get(ctx(), fx_state);
    run(ctx(), func_0029B998, fx, d, 0x00E00000u);
    EXPECT_EQ((u32)FxLibState::errors.get(ctx(), fx_state), before + 1);
}

TEST_F(FxTest, PicturePlanesFlipsAndCompositionModes) {
    u32 d = mem(128);
    st<u32>(ctx(), d + 4, 0x10000);
    st<s32>(ctx(), d + 8, 640);
    st<s32>(ctx(), d + 12, 480);
    st<u32>(ctx(), d + 20, 0x20000);
    st<s32>(ctx(), d + 24, 320);
    st<s32>(ctx(), d + 28, 240);
    run(ctx(), func_0029AD38, d, 3u, (u32)-3);  // X 2, Y -2
    EXPECT_EQ(ld<s32>(ctx(), d + 12), 482);
    EXPECT_EQ(ld<u32>(ctx(), d + 4), 0x10000u - 2 * 640 + 2);
    EXPECT_EQ(ld<u32>(ctx(), d + 20), 0x20000u - 320 + 1);
    run(ctx(), func_0029AD10, d, 7u);
    EXPECT_EQ(ld<s32>(ctx(), d + 12), 6);
    EXPECT_EQ(ld<s32>(ctx(), d + 28), 3);
    u32 rec = mem(16);
    st<u32>(ctx(), rec, 0x1000);
    st<s32>(ctx(), rec + 8, 1);
    st<s32>(ctx(), rec + 12, 64);
    run(ctx(), func_00299F78, rec);
    EXPECT_EQ(ld<u32>(ctx(), rec), 0x1000u);
    EXPECT_EQ(ld<s32>(ctx(), rec + 12), -64);
    struct Case {
        s32 mode;
        u32 cls;
        bool report;
    } cases[] = {{33, 1, false}, {257, 1, false}, {17, 0, false}, {4097, 0, false}, {0, 0, true}};
    for (const Case& c : cases) {
        FxHandle::mode.set(ctx(), fx, c.mode);
        s32 before = FxLibState::errors.get(ctx(), fx_state);
        EXPECT_EQ(run(ctx(), func_00299FC8, fx), c.cls) << c.mode;
        EXPECT_EQ(FxLibState::errors.get(ctx(), fx_state) - before, c.report ? 1 : 0) << c.mode;
    }
}

TEST_F(FxTest, ThePictureInformationText) {
    put_string(0x004B1FB8, "SFDINFO1");
    put_string(0x004B2028, "S");
    put_string(0x004B1FE8, "Y");
    put_string(0x004B2000, "Y");
    put_string(0x004B2018, "Z");
    put_string(0x004B2010, "W");
    put_string(0x004B1FE0, "N");
    u32 data = mem(128);
    put_string(data, "..SFDINFO1xxxxxxxx02YYWZ1F0ABC123456");
    u32 out = mem(16);
    run(ctx(), func_0029C560, data, 60u, out, out + 4);
    u32 rec = ld<u32>(ctx(), out);
    EXPECT_EQ(rec, data + 2);
    EXPECT_EQ(ld<u32>(ctx(), out + 4), 35u);
    run(ctx(), func_0029AEA0, fx, rec, 35u);
    struct Case {
        GuestFunction wrapper;
        u32 value;
    } cases[] = {{func_0029AEC0, 2},     {func_0029AEE0, 1},     {func_0029AF00, 1},     {func_0029AF20, 0},
                 {func_0029AF40, 2},     {func_0029AF60, 1},     {func_0029AF80, 0xF0A}, {func_0029AFA0, 0xBC1},
                 {func_0029AFC0, 0x234}, {func_0029AFE0, 0x56}};
    for (const Case& c : cases) EXPECT_EQ(run(ctx(), c.wrapper, fx), c.value);
    // Version 1: the fields of version 2 read 0; a null record reads 0 everywhere.
    st<u8>(ctx(), rec + 17, '1');
    EXPECT_EQ(run(ctx(), func_0029AF80, fx), 0u);
    EXPECT_EQ(run(ctx(), func_0029C0C8, 0u, 35u), 0u);
    // A marker that starts in the last 7 bytes of the data does not count.
    put_string(data + 40, "SFDINFO1");
    run(ctx(), func_0029C560, data, 45u, out, out + 4);
    EXPECT_EQ(ld<u32>(ctx(), out), data + 2);
}

}  // namespace
}  // namespace sofdec_test
