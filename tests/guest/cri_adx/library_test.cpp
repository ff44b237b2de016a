// The ADX library's start-up, finish and server pass, the seamless and AFS entries, the print
// entries and the sound-output adapter.
#include "tests/guest/cri_adx/adx_fixture.h"

namespace {

using namespace guest;
using namespace adx_test;

constexpr u32 PRINTF = 0x00111888;
std::vector<std::string> g_printed;
// The SDK printf of the test: its format applied to one string argument, as "%s".
void fake_printf(GuestContext* ctx, u32) {
    std::string format, text;
    for (u32 a = arg<0>(ctx); ld<u8>(ctx, a); ++a) format += (char)ld<u8>(ctx, a);
    for (u32 a = arg<1>(ctx); ld<u8>(ctx, a); ++a) text += (char)ld<u8>(ctx, a);
    g_printed.push_back(format == "%s" ? text : "format " + format);
}

class LibraryTest : public AdxTest {
protected:
    void SetUp() override {
        AdxTest::SetUp();
        g_printed.clear();
        fake(PRINTF, fake_printf, "printf");
    }
    u32 registrations(u32 klass) {
        u32 n = 0;
        for (const Call& c : calls_to(0x00269558))
            if (c.a[0] == klass) ++n;
        return n;
    }
};

TEST_F(LibraryTest, CountedStartUpAndFinish) {
    call(ctx(), func_0024BEC0, 0);
    EXPECT_EQ(ld<u32>(ctx(), 0x00525000), 0x004AABC0u);
    EXPECT_EQ(count_calls(0x00269C38), 1u);  // the server manager started once
    EXPECT_EQ(registrations(5), 1u);
    EXPECT_EQ(calls_to(0x00269558)[0].a[1], 0x0024BE50u);  // the three servers in one function
    EXPECT_EQ(calls_to(0x00262360)[0].a[0], 0x0024BDF0u);
    EXPECT_EQ(ld<s32>(ctx(), adxt_frequency), 60);
    EXPECT_EQ(g_lock_depth, 0);
    call(ctx(), func_0024BEC0, 0);
    EXPECT_EQ(count_calls(0x00269C38), 1u);
    call(ctx(), func_0024C070, 0);
    EXPECT_EQ(count_calls(0x00269C78), 0u);  // still running
    st<u8>(ctx(), adxt_table + 5 * AdxtHandle::size, 0x11);
    call(ctx(), func_0024C070, 0);
    EXPECT_EQ(count_calls(0x00269C78), 1u);
    EXPECT_EQ(ld<u32>(ctx(), 0x003FAE1C), 1u);
    ASSERT_EQ(count_calls(0x00269660), 3u);  // class 2 slot 1, and the class-4 and class-5 slots
    EXPECT_EQ(calls_to(0x00269660)[0].a[0], 2u);
    call(ctx(), func_0024BEC0, 0);  // a third start-up initialises everything again
    EXPECT_EQ(count_calls(0x00269C38), 2u);
    EXPECT_EQ(ld<u8>(ctx(), adxt_table + 5 * AdxtHandle::size), 0u);
}

TEST_F(LibraryTest, SplitRegistrationWhenTheManagerIsSetUp) {
    st<s32>(ctx(), 0x003EEC84, 1);  // the PS2 manager is set up
    call(ctx(), func_0024BDC8, 0, 1u);
    g_results[0x00269558] = 3;
    call(ctx(), func_0024BEC0, 0);
    EXPECT_EQ(registrations(4), 1u);
    EXPECT_EQ(registrations(5), 1u);
    ASSERT_EQ(count_calls(0x00269720), 1u);
    EXPECT_EQ(calls_to(0x00269720)[0].a[2], 0x0024BE80u);
    EXPECT_EQ(ld<u32>(ctx(), 0x003EDBF4), 3u);
}

// A step of the pass that asks whether a pass runs and tries another one.
u32 g_inner_busy;
void nested_pass(GuestContext* ctx, u32) {
    g_inner_busy = call(ctx, func_0024BD78, 0);
    call(ctx, func_0024BC60, 0);
}

TEST_F(LibraryTest, ServerPassStepsAndReentry) {
    fake(0x0025CCA8, nested_pass, "iop_link");
    call(ctx(), func_0024BC60, 0);
    EXPECT_EQ(g_inner_busy, 1u);
    EXPECT_EQ(count_calls(0x0025ADB0), 2u);  // the file-system server, twice per pass
    EXPECT_EQ(call(ctx(), func_0024BDB0, 0), 0u);
    EXPECT_EQ(ld<u32>(ctx(), adx_pass_step), 0u);
    // The vertical-blank entry counts a tick and runs the ADXT server pass.
    call(ctx(), func_0024BE08, 0);
    EXPECT_EQ(ld<s32>(ctx(), adx_vblank_ticks), 1);
    EXPECT_EQ(ld<u32>(ctx(), 0x003FA150), 0u);
}

class SeamlessTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        st<s32>(ctx(), 0x003F91F8, 24);  // the stream layer's playback range
        call(ctx(), func_0024EEB8, 0);
        h = call(ctx(), func_00254B58, 0, 2u, 0x00600000u, 2u * 16576 + 292 + 40 * 2048 + 63);
        ASSERT_NE(h, 0u);
        put_bytes(0x004AAC40, {'f', 'u', 'l', 'l', ' ', 0});
    }
    u32 h = 0;
};

TEST_F(SeamlessTest, EntriesStartAndLoop) {
    u32 name = put_string("BGM.ADX");
    call(ctx(), func_0024C350, 0, h, name);
    ASSERT_EQ(count_calls(0x00261BC8), 1u);
    Call e = calls_to(0x00261BC8)[0];
    EXPECT_EQ(e.a[0], 0x01D10000u);
    EXPECT_EQ(e.a[3], 0u);
    EXPECT_EQ(e.a[4], 0xFFFFFu);  // the whole file
    g_results[0x00261BC8] = (u32)-1;  // a full list
    call(ctx(), func_0024C3B0, 0, h, name, 5u, 10u);
    EXPECT_EQ(g_errors.back(), "full BGM.ADX");
    call(ctx(), func_0024C598, 0, h);
    EXPECT_EQ(AdxtHandle::source.get(ctx(), h), AdxtHandle::SEAMLESS);
    EXPECT_EQ(AdxtHandle::status.get(ctx(), h), AdxtHandle::STARTED);
    EXPECT_EQ(AdxtHandle::play_sj.get(ctx(), h), AdxtHandle::input_sj.get(ctx(), h));
    ASSERT_EQ(count_calls(0x002621E8), 1u);
    EXPECT_EQ(calls_to(0x002621E8)[0].a[1], 34u * 2048);  // the reload threshold of 40 sectors
    EXPECT_EQ(count_calls(0x00261DA0), 1u);
    // One file in a loop: the list stopped, the entry, the loop flag, the start.
    g_calls.clear();
    g_results[0x00261BC8] = 0;
    call(ctx(), func_0024C6E8, 0, h, name);
    EXPECT_EQ(count_calls(0x00261E08), 1u);
    ASSERT_EQ(count_calls(0x002622F8), 1u);
    EXPECT_EQ(calls_to(0x002622F8)[0].a[1], 1u);
    EXPECT_EQ(count_calls(0x00261DA0), 1u);
}

TEST_F(SeamlessTest, AfsEntriesAndRefusals) {
    u32 record = 0x00380000;  // a loaded partition 0 of two files
    st<u32>(ctx(), 0x003EB530, record);
    st<s32>(ctx(), record + 8, 2);
    st<u16>(ctx(), record + 280, 10);
    st<u16>(ctx(), record + 282, 3);
    st<u16>(ctx(), record + 284, 4);
    put_bytes(record + 16, {'A', 'R', 'C', 0});
    call(ctx(), func_0024C480, 0, h, 0u, 1u);
    ASSERT_EQ(count_calls(0x00261BC8), 1u);
    Call e = calls_to(0x00261BC8)[0];
    EXPECT_EQ(get_string(e.a[1]), "ARC");
    EXPECT_EQ(e.a[3], 13u);
    EXPECT_EQ(e.a[4], 4u);
    // A file id past the table is reported with the two numbers.
    put_bytes(0x004AA498, {'-', 0});
    put_bytes(0x004AAC90, {'A', 'F', 'S', ' ', 0});
    call(ctx(), func_0024C480, 0, h, 0u, 9u);
    EXPECT_EQ(g_errors.back(), "AFS 0-9");
    struct Case {
        u32 partition, file;
        bool accepted;
    } cases[] = {{1, 0, false}, {0, 0x10000, true}, {0, 0x10001, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        call(ctx(), func_0024C858, 0, h, c.partition, c.file);
        EXPECT_EQ(count_calls(0x00261DA0), c.accepted ? 1u : 0u) << c.partition << " " << c.file;
    }
    // The reset only while stopped; the count of a null handle is -1.
    AdxtHandle::status.set(ctx(), h, AdxtHandle::PLAYING);
    g_calls.clear();
    call(ctx(), func_0024C9D0, 0, h);
    EXPECT_EQ(count_calls(0x00261D60), 0u);
    AdxtHandle::status.set(ctx(), h, AdxtHandle::STOPPED);
    call(ctx(), func_0024C9D0, 0, h);
    EXPECT_EQ(count_calls(0x00261D60), 1u);
    EXPECT_EQ((s32)call(ctx(), func_0024C960, 0, 0u), -1);
}

TEST_F(LibraryTest, PrintEntriesByLevel) {
    u32 format = put_string("n=%d %s");
    u32 text = put_string("ok");
    struct Case {
        s32 level;
        size_t printed;  // by both entries
    } cases[] = {{0, 2}, {1, 1}, {2, 0}, {5, 1}};
    for (const Case& c : cases) {
        g_printed.clear();
        call(ctx(), func_0024E7A8, 0, (u32)c.level);
        call(ctx(), func_0024E858, 0, format, 42u, text);
        call(ctx(), func_0024E7D8, 0, format, 42u, text);
        EXPECT_EQ(g_printed.size(), c.printed) << c.level;
        if (!g_printed.empty()) { EXPECT_EQ(g_printed[0], "n=42 ok"); }
    }
    EXPECT_EQ(call(ctx(), func_0024E798, 0), 5u);
    EXPECT_EQ(calls_to(0x002619C0).back().a[0], 5u);
    // A percent sign in the formatted text prints as it stands; a long text is cut at 127.
    call(ctx(), func_0024E7A8, 0, 0u);
    g_printed.clear();
    call(ctx(), func_0024E858, 0, put_string("100%% %s"), put_string(std::string(300, 'y')));
    ASSERT_EQ(g_printed.size(), 1u);
    EXPECT_EQ(g_printed[0], "100% " + std::string(122, 'y'));
}

TEST_F(LibraryTest, SoundOutputAdapter) {
    // Forwards pass the arguments and the result through.
    g_results[0x00265650] = 777;
    EXPECT_EQ(call(ctx(), func_0024EC30, 0, 0x01D00000u), 777u);
    EXPECT_EQ(calls_to(0x00265650)[0].a[0], 0x01D00000u);
    call(ctx(), func_0024ED10, 0, 0x01D00000u, 1u, (u32)-5);
    EXPECT_EQ(calls_to(0x00265AB0)[0].a[2], (u32)-5);
    // Channel queries through the output's transfer records.
    u32 h = adxt_table, out = 0x01D00000, t0 = 0x01D00400, sj = ring(0x00600000, 4096, 0);
    AdxtHandle::output.set(ctx(), h, out);
    st<u32>(ctx(), out + 8, t0);
    st<u32>(ctx(), t0 + 8, sj);
    st<u32>(ctx(), t0 + 4, 0x99);
    sj_feed(sj, std::vector<u8>(1001, 0));
    EXPECT_EQ(call(ctx(), func_0024E968, 0, h, 0u), 500u);
    EXPECT_EQ(call(ctx(), func_0024E9A8, 0, h, 0u), (4096u - 1001) / 2);
    g_results[0x002689B8] = 100;
    EXPECT_EQ(call(ctx(), func_0024E9E8, 0, h, 0u), 50u);
    EXPECT_EQ(calls_to(0x002689B8)[0].a[0], 0x99u);
    EXPECT_EQ(calls_to(0x002689B8)[0].a[1], 1u);
    EXPECT_EQ(call(ctx(), func_0024E968, 0, h, 2u), 0u);  // outside the two channel slots
    // The Sofdec count, the release of an output, the decoding modules' start.
    EXPECT_EQ(call(ctx(), func_0024EE58, 0), 1u);
    EXPECT_EQ(call(ctx(), func_0024EE70, 0), 0u);
    g_calls.clear();
    call(ctx(), func_0024EB80, 0, out);
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[0].address, 0x002654C0u);
    EXPECT_EQ(g_calls[2].address, 0x00265298u);
    st<u8>(ctx(), adx_sjd_table + 100, 1);
    call(ctx(), func_0024EEB8, 0);
    EXPECT_EQ(ld<u8>(ctx(), adx_sjd_table + 100), 0u);
}

}  // namespace
