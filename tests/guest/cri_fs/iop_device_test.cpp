// The IOP file device: path names, open through the file server or from its file list, the
// list's loading with hostile texts, reads through the drive request block with the bytes past
// the end zeroed, and the size queries.
#include "tests/guest/cri_fs/cri_fixture.h"

namespace {

using namespace guest;
using namespace cri_test;

constexpr u32 NAMES = 0x00570000, TABLE = 0x00540000, BUFFER = 0x00600000;

class IopDeviceTest : public CriTest {
protected:
    void SetUp() override {
        CriTest::SetUp();
        put_string(0x004AD630, "host:");  // six bytes with its terminator
        put_string(0x004AD478, "host");
        put_string(0x004AD480, "/");
        for (u32 m = 0x004AD188; m <= 0x004AD600; m += 8)
            if (m != 0x004AD478 && m != 0x004AD480) put_message(m);
        run(func_002601F0, 0x00090000u, 0u);
        run(func_0025FF00);  // the getter resets the prefix and the directory
        st<u32>(ctx(), k_iopdev_open_mode, 1);
    }
    u32 name(const std::string& s) {
        put_string(NAMES + next_, s);
        u32 a = NAMES + next_;
        next_ += (u32)s.size() + 16;
        return a;
    }
    std::string path(const std::string& n) {
        run(func_00260DB0, name(n), 0x00560000u);
        return get_string(0x00560000);
    }
    u32 next_ = 0;
};

TEST_F(IopDeviceTest, PathsTakeThePrefixTheDirectoryAndForwardSlashes) {
    EXPECT_EQ(path("a\\b.txt"), "host:a/b.txt");
    EXPECT_EQ(path("cdrom0:x"), "cdrom0:x");
    EXPECT_EQ(path("0123456789abcdef:x"), "host:0123456789abcdef:x");  // ':' past the 16th
    run(func_002618A8, name("dir/sub"));
    EXPECT_EQ(get_string(0x003FCD08), "/dir/sub");
    EXPECT_EQ(path("f"), "host:/dir/sub/f");
    EXPECT_EQ(path("/f"), "host:/dir/sub/f");
    run(func_002618A8, name("\\d\\"));
    EXPECT_EQ(path("f"), "host:/d/f");
    run(func_00261938, name("cdrom0:"));
    EXPECT_EQ(path("f"), "cdrom0:f");  // the directory only after the host prefix
    // Settings and paths that would run past their buffers are refused.
    run(func_00261938, name(std::string(40, 'p')));
    EXPECT_EQ(get_string(0x003FCE10), "cdrom0:");
    run(func_002618A8, name(std::string(263, 'd')));
    EXPECT_EQ(get_string(0x003FCD08), "\\d\\");
    run(func_00261938, 0u);
    run(func_002618A8, 0u);
    EXPECT_EQ(path(std::string(298, 'n')), "host:" + std::string(298, 'n'));
    EXPECT_EQ(path(std::string(299, 'n')), "");
    // Names compare with '\' and '/' alike, letter case apart.
    EXPECT_EQ(run(func_00260F38, name("a\\b"), name("a/b")), 0u);
    EXPECT_EQ((s32)run(func_00260F38, name("A/b"), name("a/b")), -1);
}

TEST_F(IopDeviceTest, OpenGoesThroughTheFileServerAndAReadZeroesPastTheEnd) {
    g.files["host:data.bin"] = std::vector<u8>(5000, 0x33);
    u32 h = run(func_00260568, name("data.bin"), 0u, 0u);
    ASSERT_EQ(h, IopDeviceFileHandle::pool + 12 * IopDeviceFileHandle::size);
    EXPECT_EQ(IopDeviceFileHandle::bytes.get(ctx(), h), 5000u);
    EXPECT_EQ(IopDeviceFileHandle::sectors.get(ctx(), h), 3u);
    EXPECT_EQ(IopDeviceFileHandle::listed.get(ctx(), h), 0);
    for (u32 i = 0; i < 4 * 2048; ++i) st<u8>(ctx(), BUFFER + i, 0xEE);
    // Blocking reads: done before the call returns. The byte count is the file's size.
    EXPECT_EQ(run(func_00260850, h, 10u, BUFFER), 3u);
    EXPECT_EQ(calls_to(FILE_READ).back().a[2], 5000u);
    EXPECT_EQ(IopDeviceFileHandle::status.get(ctx(), h), 1);
    EXPECT_EQ(IopDeviceFileHandle::position.get(ctx(), h), 3);
    EXPECT_EQ(run(func_00260B18, h), 3u * 2048);
    EXPECT_EQ(ld<u8>(ctx(), BUFFER + 4999), 0x33u);
    EXPECT_EQ(ld<u8>(ctx(), BUFFER + 5000), 0u);           // past the end: zeroed
    EXPECT_EQ(ld<u8>(ctx(), BUFFER + 3 * 2048 - 1), 0u);
    EXPECT_EQ(ld<u8>(ctx(), BUFFER + 3 * 2048), 0xEEu);    // past the request: untouched
    EXPECT_EQ(run(func_00260C20, h, 201u), 5000u);       // the transferred bytes, no more than the size
    EXPECT_EQ(run(func_00260C20, name("data.bin"), 203u), 5000u);
    EXPECT_EQ(run(func_00260C20, h, 300u), 0u);

    // Non-blocking: busy until the device's pass sees the drive layer finish.
    st<u32>(ctx(), k_iopdev_open_mode, 0x8001);
    run(func_00260780, h, 0u, 0u);
    g.ioctl_status = 1;
    EXPECT_EQ(run(func_00260850, h, 1u, BUFFER), 1u);
    EXPECT_EQ(IopDeviceFileHandle::status.get(ctx(), h), 2);
    EXPECT_EQ(run(func_00260850, h, 1u, BUFFER), 0u);  // the device has a read running
    run(func_0025CCA8);
    run(func_00260178);
    EXPECT_EQ(IopDeviceFileHandle::status.get(ctx(), h), 2);
    g.ioctl_status = 0;
    run(func_0025CCA8);
    run(func_00260178);
    EXPECT_EQ(IopDeviceFileHandle::status.get(ctx(), h), 1);
    run(func_002606E0, h);
    EXPECT_EQ(IopDeviceFileHandle::in_use.get(ctx(), h), 0);
    EXPECT_TRUE(g.fds.empty());
}

// The inner entries of the zeroing and of the status check, through the table, on their frames:
// the zeroing's 16 bytes ($ra at +0) and the status check's 32 ($s0, $s1, $ra at +0, +8, +16).
TEST_F(IopDeviceTest, InnerEntriesOfTheZeroingAndTheStatusCheck) {
    u32 h = IopDeviceFileHandle::pool;
    IopDeviceFileHandle::bytes.set(ctx(), h, 5000);
    IopDeviceFileHandle::position.set(ctx(), h, 0);
    IopDeviceFileHandle::requested.set(ctx(), h, 3);
    IopDeviceFileHandle::buffer.set(ctx(), h, BUFFER);
    u32 sp = reg(ctx(), SP);
    auto frame = [&](u32 size) {
        u32 f = sp - size;
        for (u32 k = 0; k < size; k += 8) st<u64>(ctx(), f + k, 0x7000 + k);
        set_reg(ctx(), SP, f);
    };
    struct Zero {
        u32 entry, a0, a1, a2, a3, v0;
        u32 from, bytes;  // what is zeroed
    } zeroings[] = {
        {0x00260058, 0, h, 0, 0, 0, BUFFER + 5000, 3 * 2048 - 5000},  // the body from the handle in $a1
        {0x00260094, BUFFER, 0, 0, 3 * 2048, 100, BUFFER + 3 * 2048 - 100, 100},
        {0x002600A0, BUFFER + 8, 0, 40, 0, 0, BUFFER + 8, 40},
    };
    for (const Zero& z : zeroings) {
        for (u32 i = 0; i < 4 * 2048; ++i) st<u8>(ctx(), BUFFER + i, 0xEE);
        frame(16);
        set_reg(ctx(), A0, z.a0);
        set_reg(ctx(), A1, z.a1);
        set_reg(ctx(), A2, z.a2);
        set_reg(ctx(), A3, z.a3);
        set_reg(ctx(), V0, z.v0);
        call_ptr(ctx(), z.entry, 0x00100008u);
        EXPECT_EQ(ld<u8>(ctx(), z.from - 1), 0xEEu) << std::hex << z.entry;
        EXPECT_EQ(ld<u8>(ctx(), z.from), 0u) << std::hex << z.entry;
        EXPECT_EQ(ld<u8>(ctx(), z.from + z.bytes - 1), 0u) << std::hex << z.entry;
        EXPECT_EQ(ld<u8>(ctx(), z.from + z.bytes), 0xEEu) << std::hex << z.entry;
        EXPECT_EQ(reg(ctx(), SP), sp) << std::hex << z.entry;
        EXPECT_EQ(reg(ctx(), RA), 0x7000u) << std::hex << z.entry;
    }
    // The status check from its result test on: $s0 the request's result, the word +20 the state.
    struct Status {
        u32 entry;
        s32 s0;
        u32 v0, word20;
        u32 result;
        bool s0_back, s1_back;
    } checks[] = {
        {0x00260020, 0, 0, 0, 1, true, true},        // $s0 = $v0, then the test
        {0x00260020, 0, (u32)-5, 0, 0, true, true},  // a failed request
        {0x00260024, -1, 0, 0, 0, true, true},       // the test on $s0
        {0x00260024, 0, 0, 1, 0, true, true},        // the file server not finished
        {0x00260028, -1, 0, 0, 1, true, true},       // no test on $s0
        {0x00260034, 0, 5, 0, 1, true, true},        // $v0 made 0 or 1
        {0x00260038, 0, 9, 0, 9, true, true},        // the return only
        {0x0026003C, 0, 9, 0, 9, false, true},
        {0x00260040, 0, 9, 0, 9, false, false},
    };
    for (const Status& c : checks) {
        frame(32);
        set_reg(ctx(), S0, (u32)c.s0);
        set_reg(ctx(), S1, h);
        set_reg(ctx(), V0, c.v0);
        IopDeviceFileHandle::server_status.set(ctx(), h, c.word20);
        call_ptr(ctx(), c.entry, 0x00100008u);
        EXPECT_EQ(reg(ctx(), V0), c.result) << std::hex << c.entry;
        EXPECT_EQ(reg(ctx(), SP), sp) << std::hex << c.entry;
        EXPECT_EQ(reg(ctx(), RA), 0x7010u) << std::hex << c.entry;
        if (c.s0_back) {
            EXPECT_EQ(reg(ctx(), S0), 0x7000u) << std::hex << c.entry;
        }
        EXPECT_EQ(reg(ctx(), S1), c.s1_back ? 0x7008u : h) << std::hex << c.entry;
    }
}

TEST_F(IopDeviceTest, OpenRefusesWhatItCannotServe) {
    EXPECT_EQ(run(func_00260568, name("missing"), 0u, 0u), 0u);  // size 0: no report of its own
    EXPECT_EQ(errors, std::vector<std::string>{msg_text(0x004AD1D8)});
    errors.clear();
    EXPECT_EQ(run(func_00260568, name("x"), 0u, 1u), 0u);
    EXPECT_EQ(errors, std::vector<std::string>{msg_text(0x004AD320)});
    g.files["host:f"] = std::vector<u8>(10, 1);
    // A descriptor of 19 counts as a failed open, although it is not negative.
    g.next_fd = 19;
    EXPECT_EQ(run(func_002602D0, name("f")), 0u);
    EXPECT_EQ(errors.back(), msg_text(0x004AD238));
    g.next_fd = 100;
    for (int i = 0; i < 13; ++i) EXPECT_NE(run(func_00260568, name("f"), 0u, 0u), 0u);
    errors.clear();
    EXPECT_EQ(run(func_00260568, name("f"), 0u, 0u), 0u);
    EXPECT_EQ(errors, std::vector<std::string>{msg_text(0x004AD348)});
}

TEST_F(IopDeviceTest, TheFileListKeepsItsFilesOpen) {
    std::string list;
    for (int i = 0; i < 20; ++i) {
        std::string n = "f" + std::to_string(i);
        g.files["host:" + n] = std::vector<u8>(100 + i, 2);
        list += n + "\r\n";
    }
    g.files["host:list.txt"] = std::vector<u8>(list.begin(), list.end());
    u32 result = run(func_002616F8, name("list.txt"), TABLE, 1000u, 31u);
    u32 cap = 1000 / 40;
    EXPECT_EQ(result, 13 * 32 + 8 * cap);
    EXPECT_EQ(ld<u32>(ctx(), 0x003FCCF4), 20u);
    EXPECT_EQ(get_string(TABLE + 8 * cap), "f0");
    EXPECT_EQ(get_string(TABLE + 8 * cap + 32), "f1");
    EXPECT_EQ(g.fds.size(), 13u);
    // A listed file opens without the file server and keeps its descriptor when closed.
    size_t opens = count_calls(FILE_OPEN);
    u32 h = run(func_00260568, name("f3"), 0u, 0u);
    EXPECT_EQ(count_calls(FILE_OPEN), opens);
    EXPECT_EQ(IopDeviceFileHandle::listed.get(ctx(), h), 1);
    EXPECT_EQ(IopDeviceFileHandle::bytes.get(ctx(), h), 103u);
    run(func_002606E0, h);
    EXPECT_EQ(g.fds.size(), 13u);
    EXPECT_EQ(run(func_00261850, name("f12")), 1u);
    EXPECT_EQ(run(func_00261850, name("f13")), 0u);  // the 14th is not open
    EXPECT_EQ(run(func_002602A8, name("f2")), 102u);  // from the list, no request
    // Loading again closes the first list's files.
    run(func_002616F8, name("list.txt"), TABLE, 1000u, 31u);
    EXPECT_EQ(g.fds.size(), 13u);
}

TEST_F(IopDeviceTest, HostileListLinesAreCutAndAFullBufferEndsTheScan) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {"a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"a\r\nb\r\nc", {"a", "b"}},
        {"a\n\nb\n\n\nc\n", {"a", "b", "", "c"}},
        {"x\\y\n", {"x/y"}},
        {"TOOLONGNAME\nz\n", {"TOOLO", "z"}},
    };
    const u32 text = 0x005267C0;
    for (const Case& c : cases) {
        run(func_00261680);
        call(ctx(), memset, 0, text, 0u, 4097u);
        put_string(text, c.text);
        EXPECT_EQ(run(func_00260FD0, TABLE, text, 3u, 5u), (u32)std::min<size_t>(c.names.size(), 3)) << c.text;
        for (size_t i = 0; i < c.names.size() && i < 3; ++i) EXPECT_EQ(get_string(TABLE + 24 + 6 * (u32)i), c.names[i]) << c.text;
        EXPECT_EQ(ld<u8>(ctx(), TABLE + 24 + 18), 0) << c.text;
    }
    // A text that fills the whole buffer: the byte after it is never read.
    run(func_00261680);
    for (u32 i = 0; i < 4096; ++i) st<u8>(ctx(), text + i, 'q');
    st<u8>(ctx(), text + 4096, '\n');
    EXPECT_EQ(run(func_00260FD0, TABLE, text, 3u, 5u), 0u);
}

}  // namespace
