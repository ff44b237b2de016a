#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/functions.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "runtime/log.h"
#include "tests/support/guest_harness.h"

namespace {

std::string capture_log(const char* category, const char* text) {
    ::testing::internal::CaptureStderr();
    log_line(category, "%s", text);
    return ::testing::internal::GetCapturedStderr();
}

TEST(LogLine, FormatAndVerbosity) {
    EXPECT_EQ(capture_log("main", "hello"), "[main       0] hello\n");
    EXPECT_EQ(capture_log("kernel", "x"), "[kernel     0] x\n");
    s32 saved = g_verbosity;
    g_verbosity = 0;
    EXPECT_EQ(capture_log("main", "quiet"), "");
    g_verbosity = saved;
}

// Lines from several threads at once each come out whole: the program's threads log beside each
// other, and a line cut by another thread's line reads as neither (the fatal dump's first line
// goes out the same way).
TEST(LogLine, LinesOfThreadsAtOnceComeOutWhole) {
    const std::string tail(600, 'x');  // long lines, and one past the line buffer
    const std::string longer(3000, 'y');
    ::testing::internal::CaptureStderr();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int n = 0; n < 2000; ++n) log_line("t", "thread %d line %d %s", t, n, n % 100 == 0 ? longer.c_str() : tail.c_str());
        });
    for (std::thread& t : threads) t.join();
    const std::string out = ::testing::internal::GetCapturedStderr();
    std::istringstream in(out);
    std::string line;
    const std::regex whole("\\[t +0\\] thread [0-3] line [0-9]+ (x{600}|y{3000})");
    size_t lines = 0, cut = 0;
    while (std::getline(in, line)) {
        ++lines;
        cut += !std::regex_match(line, whole);
    }
    EXPECT_EQ(lines, 8000u);
    EXPECT_EQ(cut, 0u);
}

void leaf(GuestContext*, u32) {}

class FatalTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.install({{0x00100000, 0x1000, leaf, "func_00100000"}, {0x00101000, 0x100, leaf, "caller"}});
    }
    // A word that is a return address: the instruction 8 bytes before it is a call.
    void make_call_site(u32 ra, bool jalr) {
        u32 word = jalr ? 0x0060F809u /* jalr $v1 */ : (3u << 26) | 0x40000;
        memcpy(g_ram + ra - 8, &word, 4);
    }
    testing_support::GuestHarness h{testing_support::synthetic_program};
};

using FatalDeathTest = FatalTest;

TEST_F(FatalDeathTest, DumpsRegistersAndReturnAddresses) {
    h.ctx.gpr[V0].lo = 0x1122334455667788ull;
    h.ctx.gpr[RA].lo = 0x00101010;
    h.ctx.gpr[SP].lo = 0x00180000;
    make_call_site(0x00101010, false);
    make_call_site(0x00100020, true);
    u32 words[3] = {0x00101010, 0x00100021 /* not a multiple of 4 */, 0x00100020};
    memcpy(g_ram + 0x180008, words, sizeof words);
    u32 plain = 0x00100800;  // preceded by an ordinary instruction
    memcpy(g_ram + 0x180040, &plain, 4);
    EXPECT_EXIT(fatal(&h.ctx, "test %d", 5), ::testing::ExitedWithCode(1),
                "\\*\\*\\* FATAL \\(thread -?[0-9]+\\): test 5\n"
                "zero=0000000000000000   at=0000000000000000   v0=1122334455667788   v1=0000000000000000\n"
                "(.*\n){7}"
                "ra is in caller\n"
                "stack \\(return addresses from sp up\\):\n"
                "  sp\\+0008: 00101010 in caller\n"
                "  sp\\+0010: 00100020 in func_00100000\n$");
}

TEST_F(FatalDeathTest, StackScanStopsAtTheEndOfMemoryAndAfter24Lines) {
    make_call_site(0x00100100, false);
    h.ctx.gpr[SP].lo = 0x01FFFF00;
    for (u32 i = 0; i < 0x100; i += 4) memcpy(g_ram + 0x1FFFF00 + i, "\x00\x01\x10\x00", 4);
    std::string expected = "stack \\(return addresses from sp up\\):\n";
    for (int i = 0; i < 24; ++i) {
        char line[64];
        snprintf(line, sizeof line, "  sp\\+%04X: 00100100 in func_00100000\n", i * 4);
        expected += line;
    }
    EXPECT_EXIT(fatal(&h.ctx, "scan"), ::testing::ExitedWithCode(1), expected + "$");
    // Near the top of memory only the words below 32 MiB are looked at.
    for (u32 i = 0; i < 0x100; i += 4) memset(g_ram + 0x1FFFF00 + i, 0, 4);
    memcpy(g_ram + 0x1FFFFFC, "\x00\x01\x10\x00", 4);
    EXPECT_EXIT(fatal(&h.ctx, "top"), ::testing::ExitedWithCode(1), "  sp\\+00FC: 00100100 in func_00100000\n$");
}

TEST_F(FatalDeathTest, WithoutContextOnlyTheMessage) {
    EXPECT_EXIT(fatal(nullptr, "every thread has ended"), ::testing::ExitedWithCode(1),
                "^\n\\*\\*\\* FATAL \\(thread -?[0-9]+\\): every thread has ended\n$");
}

TEST_F(FatalDeathTest, QuietStillPrintsTheDump) {
    g_verbosity = 0;
    EXPECT_EXIT(fatal(nullptr, "quiet"), ::testing::ExitedWithCode(1), "FATAL");
    g_verbosity = 1;
}

TEST_F(FatalTest, TraceNamesEachFunctionOnce) {
    ::testing::internal::CaptureStderr();
    trace_enter(&h.ctx, 0x00101000);
    trace_enter(&h.ctx, 0x00101000);
    trace_enter(&h.ctx, 0x00100008);
    trace_enter(&h.ctx, 0x00500000);  // outside the traced range
    std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "[trace     0] t1 00101000 caller\n[trace     0] t1 00100008 ?\n");
}

// The entry report runs at every entry of its address, first or not, and at no other.
u32 g_entry_reports;
void count_entry_report(GuestContext*) { ++g_entry_reports; }

TEST_F(FatalTest, TheEntryReportRunsAtEveryEntryOfItsAddress) {
    g_entry_reports = 0;
    trace_attach_entry_report(0x00101010, count_entry_report);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) trace_enter(&h.ctx, 0x00101010);
    trace_enter(&h.ctx, 0x00101014);
    trace_enter(&h.ctx, 0x00101000);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_entry_reports, 3u);
    trace_attach_entry_report(0x00101010, nullptr);
    trace_enter(&h.ctx, 0x00101010);
    EXPECT_EQ(g_entry_reports, 3u);
}

void vblanks_until(u32 n) {
    while (vblank_count() < n) {
        vblank_tick();
        kernel_poll();
    }
}

TEST_F(FatalDeathTest, TraceCountCountsBetweenItsTwoVerticalBlanks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a process whose trace has not yet run
    EXPECT_EXIT(
        {
            setenv("KVORAN_TRACE_COUNT", "100,200", 1);
            ee_kernel_reset();
            vblanks_until(99);
            trace_enter(&h.ctx, 0x00101000);  // before the window: not counted
            vblanks_until(100);
            for (int i = 0; i < 3; ++i) trace_enter(&h.ctx, 0x00101000);
            trace_enter(&h.ctx, 0x00100008);
            trace_enter(&h.ctx, 0x00600000);  // outside the traced range
            vblanks_until(199);
            trace_enter(&h.ctx, 0x00100008);
            vblanks_until(200);
            trace_enter(&h.ctx, 0x00101000);  // the report, once
            trace_enter(&h.ctx, 0x00101000);
            fflush(stderr);
            _Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "^\\[trace    99\\] t1 00101000 caller\n"
        "\\[trace   100\\] t1 00100008 \\?\n"
        "\\[count\\] 00101000         3 caller\n"
        "\\[count\\] 00100008         2 \\?\n$");
}

}  // namespace
