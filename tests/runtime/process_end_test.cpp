// The end of a run's process: the exit guard, the signals that ask a run to end and the watch
// that ends a run stuck after the ask, and the look-up of a loaded library's names. Each end
// runs in a death-test child.
#include <gtest/gtest.h>

#include <gnu/libc-version.h>
#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>

#include "platform/platform.h"

namespace {

// Of static storage, with a waiter while the process ends, as a run's are: an exit that destroys
// it waits for the waiter for ever.
std::mutex g_waited_mutex;
std::condition_variable g_waited_on;
std::atomic<bool> g_waiting;

void wait_for_ever(void*) {
    std::unique_lock<std::mutex> hold(g_waited_mutex);
    g_waiting = true;
    for (;;) g_waited_on.wait(hold);
}

// A child still there after this has hung.
void bound_the_child(void*) {
    platform::sleep_ns(60'000'000'000);
    fprintf(stderr, "the end hung\n");
    _exit(99);
}

void complete_what_the_run_wrote() { fprintf(stderr, "what the run wrote is complete\n"); }

struct ExitCall {
    int status;
};
void call_exit(void* call) { exit(((ExitCall*)call)->status); }

// An exit, on the calling thread or another one, while a thread waits on the condition variable.
[[noreturn]] void exit_while_a_thread_waits(int status, bool from_another_thread) {
    platform::start_thread(bound_the_child, nullptr, 0, "bound");
    platform::start_thread(wait_for_ever, nullptr, 0, "waiter");
    while (!g_waiting) platform::sleep_ns(1'000'000);
    { std::lock_guard<std::mutex> in_its_wait(g_waited_mutex); }
    at_quick_exit(complete_what_the_run_wrote);
    platform::guard_exit();
    static ExitCall call;
    call.status = status;
    if (from_another_thread) {
        platform::start_thread(call_exit, &call, 0, "exits");
        for (;;) platform::sleep_ns(1'000'000'000);
    }
    call_exit(&call);
    abort();
}

class ProcessEnd : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ProcessEnd, TheGuardEndsAnExitFromAnyThreadWithItsStatusWithoutTheStaticDestructors) {
    EXPECT_EXIT(exit_while_a_thread_waits(5, false), ::testing::ExitedWithCode(5), "what the run wrote is complete\n");
    EXPECT_EXIT(exit_while_a_thread_waits(0, true), ::testing::ExitedWithCode(0), "what the run wrote is complete\n");
}

// The streams' buffers are written out too, as an exit writes them.
TEST_F(ProcessEnd, EndProcessCompletesWhatTheRunWroteAndEnds) {
    const std::string path = ::testing::TempDir() + "kvoran_end_stream.txt";
    remove(path.c_str());
    auto end = [&] {
        at_quick_exit(complete_what_the_run_wrote);
        FILE* f = fopen(path.c_str(), "w");
        if (f) fputs("a line still in its buffer\n", f);
        platform::end_process(7, "the test's end");
    };
    EXPECT_EXIT(end(), ::testing::ExitedWithCode(7), "what the run wrote is complete\n");
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "a line still in its buffer");
}

// The first signal asks; end_signal() answers it; a second of the same kind ends the process as
// that signal does.
[[noreturn]] void ask_twice(int signal) {
    platform::catch_end_signals(60'000'000'000);
    if (platform::end_signal() != 0) _exit(2);
    raise(signal);
    fprintf(stderr, "asked by %s\n", platform::signal_name(platform::end_signal()));
    raise(signal);
    _exit(3);
}

TEST_F(ProcessEnd, ASignalAsksTheRunToEndAndASecondEndsIt) {
    EXPECT_EXIT(ask_twice(SIGTERM), ::testing::KilledBySignal(SIGTERM), "asked by SIGTERM\n");
    EXPECT_EXIT(ask_twice(SIGINT), ::testing::KilledBySignal(SIGINT), "asked by SIGINT\n");
}

// A run that never looks at the ask is ended once its grace is over.
[[noreturn]] void stuck_after_the_ask() {
    platform::catch_end_signals(200'000'000);
    raise(SIGTERM);
    for (;;) platform::sleep_ns(1'000'000'000);
}

TEST_F(ProcessEnd, ARunStuckAfterTheAskIsEndedWhenItsGraceIsOver) {
    EXPECT_EXIT(stuck_after_the_ask(), ::testing::ExitedWithCode(128 + SIGTERM),
                "the run did not end within 0.2 s of SIGTERM: it ends now\n");
}

// A handler that completes what the run wrote but blocks (a recording whose open waits for a
// FIFO's reader, a write to a stalled disk).
void block_for_ever() {
    fprintf(stderr, "the handler blocks\n");
    for (;;) platform::sleep_ns(1'000'000'000);
}

// However the end is asked, a blocked end is ended once the grace of the first ask is over, with
// the first ask's status and a line naming it.
enum class Ask { end_process, bound_then_stuck, signal_then_end_process, end_process_then_signal };
[[noreturn]] void end_held_up(Ask ask) {
    platform::start_thread(bound_the_child, nullptr, 0, "bound");
    platform::catch_end_signals(200'000'000);
    at_quick_exit(block_for_ever);
    switch (ask) {
    case Ask::end_process: platform::end_process(0, "its window's close");
    case Ask::bound_then_stuck:
        platform::bound_the_end(1, "the lost display");
        platform::bound_the_end(0, "a later ask");  // changes nothing
        for (;;) platform::sleep_ns(1'000'000'000);
    case Ask::signal_then_end_process:
        raise(SIGTERM);
        platform::end_process(0, "its window's close");
    case Ask::end_process_then_signal:
        platform::bound_the_end(0, "its window's close");
        raise(SIGINT);
        platform::end_process(0, "its window's close");
    }
    abort();
}

TEST_F(ProcessEnd, AnEndHeldUpIsEndedWhenTheGraceOfItsFirstAskIsOver) {
    const struct {
        const char* what;
        Ask ask;
        int status;
        const char* line;
    } cases[] = {
        {"a blocking handler", Ask::end_process, 0, "the run did not end within 0.2 s of its window's close: it ends now\n"},
        {"a run stuck after its ask", Ask::bound_then_stuck, 1, "the run did not end within 0.2 s of the lost display: it ends now\n"},
        {"a signal first", Ask::signal_then_end_process, 128 + SIGTERM, "the run did not end within 0.2 s of SIGTERM: it ends now\n"},
        {"a signal after", Ask::end_process_then_signal, 0, "the run did not end within 0.2 s of its window's close: it ends now\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(end_held_up(c.ask), ::testing::ExitedWithCode(c.status), c.line);
    }
}

TEST(LoadedLibrary, FindsTheNamesOfALoadedLibraryAndLoadsNone) {
    void* version = platform::loaded_library_symbol("libc.so.6", "gnu_get_libc_version");
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char* (*)()>(version)(), gnu_get_libc_version());
    EXPECT_EQ(platform::loaded_library_symbol("libc.so.6", "kvoran_no_such_name"), nullptr);
    EXPECT_EQ(platform::loaded_library_symbol("libkvoran-no-such-library.so.1", "gnu_get_libc_version"), nullptr);
    // This program does not link the X library: looking in it does not load it.
    EXPECT_EQ(platform::loaded_library_symbol("libX11.so.6", "XSetIOErrorHandler"), nullptr);
    EXPECT_EQ(platform::loaded_library_symbol("libX11.so.6", "XSetIOErrorHandler"), nullptr);
}

}  // namespace
