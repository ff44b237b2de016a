// The standard streams and the system-call wrappers: line-buffered stdout with its buffer from
// the heap, unbuffered stderr, exit's clean-up, failed writes, and the wrappers' forwarding;
// the guest console write that the write entry ends in; and the same library in the Japanese
// release.
#include "port/console_write.h"
#include "tests/guest/libc/libc_fixture.h"

namespace libc_test {
namespace {

using namespace guest;

constexpr u32 FMT = 0x00510000;
constexpr u32 ARGS = 0x00520000;
constexpr u32 BUF = 0x00530000;

class StdioTest : public LibcTest {
protected:
    u32 print(const std::string& format, u32 a = 0, u32 b = 0) {
        put_string(FMT, format);
        return call(ctx(), guest::printf, 0, FMT, a, b);
    }
};

TEST_F(StdioTest, StdoutIsLineBufferedInABufferFromTheHeap) {
    EXPECT_EQ(print("abc %d", 7), 5u);
    EXPECT_EQ(g_fakes.written[1], "");
    EXPECT_EQ(g_fakes.isatty_calls, 1);
    EXPECT_EQ(g_fakes.fstat_calls, 1);
    EXPECT_GT(g_fakes.sbrk_calls, 0);  // the 1024-byte buffer
    EXPECT_EQ(print("-def\nghi"), 8u);
    EXPECT_EQ(g_fakes.written[1], "abc 7-def\n");
    EXPECT_EQ(g_fakes.write_sizes.size(), 1u);
    // A line longer than the buffer goes out in buffer-sized writes.
    std::string line(2500, 'x');
    print(line + "\n");
    EXPECT_EQ(g_fakes.written[1], "abc 7-def\nghi" + line + "\n");
    for (u32 n : g_fakes.write_sizes) EXPECT_LE(n, 1024u);
    EXPECT_EQ(g_fakes.isatty_calls, 1);
}

TEST_F(StdioTest, PrintfTakesSevenRegisterArgumentsThenTheCallersStack) {
    put_string(FMT, "%d %d %d %d %d %d %d %d %d|%f\n");
    u32 sp = reg(ctx(), SP);
    st<u64>(ctx(), sp, 8);
    st<u64>(ctx(), sp + 8, 9);
    st<u64>(ctx(), sp + 16, dbits(-0.5));
    EXPECT_EQ(call(ctx(), guest::printf, 0, FMT, 1u, 2u, 3u, 4u, 5u, 6u, (u32)-7), 29u);
    EXPECT_EQ(g_fakes.written[1], "1 2 3 4 5 6 -7 8 9|-0.500000\n");
    EXPECT_EQ(reg(ctx(), SP), sp);
}

TEST_F(StdioTest, ExitWritesOutWhatIsBufferedAndEndsTheProgram) {
    print("pending");
    call(ctx(), guest::exit, 0, 3u);
    EXPECT_EQ(g_fakes.written[1], "pending");
    ASSERT_EQ(g_fakes.exits.size(), 1u);
    EXPECT_EQ(g_fakes.exits[0], 3u);
}

TEST_F(StdioTest, StderrIsUnbufferedAndOtherStreamsFail) {
    put_string(FMT, "err %s\n");
    put_string(BUF, "now");
    put_slots(ARGS, {BUF});
    EXPECT_EQ(call(ctx(), guest::vfprintf, 0, FILE_ERR, FMT, ARGS), 8u);
    EXPECT_EQ(g_fakes.written[2], "err now\n");
    put_string(FMT, "partial");
    call(ctx(), guest::vfprintf, 0, FILE_ERR, FMT, ARGS);
    EXPECT_EQ(g_fakes.written[2], "err now\npartial");
    EXPECT_EQ(g_fakes.isatty_calls, 0);
    EXPECT_EQ((s32)call(ctx(), guest::vfprintf, 0, FILE_IN, FMT, ARGS), -1);
    EXPECT_EQ((s32)call(ctx(), guest::vfprintf, 0, 0x00300400u, FMT, ARGS), -1);
}

TEST_F(StdioTest, AFailedWriteMakesTheStreamReportErrors) {
    g_fakes.write_result = -1;
    put_string(FMT, "x");
    EXPECT_EQ((s32)call(ctx(), guest::vfprintf, 0, FILE_ERR, FMT, ARGS), -1);
    g_fakes.write_result = 0;
    EXPECT_EQ((s32)call(ctx(), guest::vfprintf, 0, FILE_ERR, FMT, ARGS), -1);  // the error flag stays
    EXPECT_EQ(g_fakes.written[2], "x");
}

TEST_F(StdioTest, WithoutHeapStdoutIsUnbuffered) {
    g_fakes.heap_end = g_fakes.brk;
    print("one\ntwo");
    EXPECT_EQ(g_fakes.written[1], "one\ntwo");
}

TEST_F(StdioTest, SystemWrappersForwardToTheirEntries) {
    put_string(BUF, "bytes");
    EXPECT_EQ(call(ctx(), guest::func_0012EB78, 0, REENT, 2u, BUF, 5u), 5u);
    EXPECT_EQ(g_fakes.written[2], "bytes");
    EXPECT_EQ((s32)call(ctx(), guest::func_0012EB78, 0, REENT, 3u, BUF, 5u), -1);
    EXPECT_EQ(ld<u32>(ctx(), REENT), 0u);  // the entry set no error number
    g_fakes.read_result = 4;
    EXPECT_EQ(call(ctx(), guest::func_00129038, 0, REENT, 0u, BUF, 10u), 4u);
    EXPECT_EQ(call(ctx(), guest::__sread, 0, FILE_IN, BUF, 10u), 4u);
    EXPECT_EQ(g_fakes.read_fds, (std::vector<u32>{0, 0}));
    EXPECT_EQ((s32)call(ctx(), guest::_lseek_r, 0, REENT, 0u, 10u, 0u), -1);
    EXPECT_EQ((s32)call(ctx(), guest::func_00123FE0, 0, REENT, 0u), -1);
    EXPECT_EQ(call(ctx(), guest::func_00129B90, 0, REENT), 1u);
    EXPECT_EQ(call(ctx(), guest::func_00129B30, 0, REENT, 1u, 9u), 0u);
    EXPECT_EQ(call(ctx(), guest::func_001254D0, 0), REENT);
}

TEST_F(StdioTest, AbortRaisesTheSignalAndAbsIsTheEntryAfterIt) {
    call(ctx(), guest::func_00123E98, 0);
    ASSERT_EQ(g_fakes.kills.size(), 1u);
    EXPECT_EQ(g_fakes.kills[0], (std::pair<u32, u32>{1, 6}));
    EXPECT_EQ(g_fakes.exits, (std::vector<u32>{1}));
    const struct {
        s32 in, out;
    } cases[] = {{0, 0}, {5, 5}, {-5, 5}, {2147483647, 2147483647}, {-2147483647 - 1, -2147483647 - 1}};
    for (const auto& c : cases) EXPECT_EQ((s32)call_at(ctx(), guest::func_00123E98, 0x00123EB0, 0, c.in), c.out);
}

TEST_F(StdioTest, TheWriteEntryEndsInTheConsoleWrite) {
    g_fakes.console = true;  // the write entry as the SDK's: descriptors 1 and 2 to the console
    testing::internal::CaptureStderr();
    print("to the host %d\n", 42);
    const u8 raw[] = {'a', 0, 0xFF, '\n'};
    put_bytes(BUF, raw, 4);
    EXPECT_EQ(call(ctx(), guest_write_stderr, 0, BUF, 4u), 4u);
    EXPECT_EQ((s32)call(ctx(), guest_write_stderr, 0, BUF, 0u), 0);
    EXPECT_EQ((s32)call(ctx(), guest_write_stderr, 0, BUF, (u32)-3), -3);
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, std::string("to the host 42\n") + std::string((const char*)raw, 4));
}

// The Japanese program has the same library, most of it at addresses its table does not give:
// the same bodies run there by name, over the data words at their Japanese addresses.
TEST_F(StdioTest, TheJapaneseReleaseRunsTheSameLibraryOverItsOwnDataWords) {
    st<u32>(ctx(), IMPURE_PTR, 0);  // only the Japanese words hold the record and the lock's id
    st<u32>(ctx(), IMPURE_PTR + 0x6780, REENT);
    st<u32>(ctx(), MALLOC_SEMA + 0x6780, 7);
    g_release_index = 1;
    EXPECT_EQ(print("jp %d\n", 5), 5u);  // through the heap's line buffer and _write_r
    EXPECT_EQ(g_fakes.written[1], "jp 5\n");
    EXPECT_EQ(call(ctx(), guest::func_001254D0, 0), REENT);
    u32 block = call(ctx(), guest::malloc, 0, 40u);
    EXPECT_NE(block, 0u);
    call(ctx(), guest::free, 0, block);
    EXPECT_EQ(g_fakes.lock_waits, 3);  // the line buffer, the block and its release
    call(ctx(), guest::fmodf, 0, 7.0f, 4.0f);  // by way of the remainder body
    EXPECT_EQ(ret_f_of(ctx()), 3.0f);
    EXPECT_EQ((s32)call_at(ctx(), guest::func_00123E98, 0x00123EB0, 0, -9), 9);
}

}  // namespace
}  // namespace libc_test
