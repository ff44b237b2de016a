// The boot runs' check of their first screens over traces set by hand: a run whose presses missed
// the variant select or the save-data state's question fails with the screen named, and a sound
// run, or one too short for the answers, does not.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/roads/boot_run.h"

namespace {

using boot_run::Traced;

struct Case {
    const char* what;
    std::vector<Traced> trace;
    unsigned blanks, answers_until;
    std::vector<std::string> failures;  // a part of each failure's message, in order
};

TEST(StartCheck, NamesTheFirstScreenARunsPressesMissed) {
    const Traced select{122, 6, "func_0013D450+0x6c"}, state{178, 6, "func_0013D450+0x110"},
        late_window{560, 6, "func_002D9790"}, window{307, 6, "func_002D9790"}, released{424, 6, "func_0013DAD0"},
        title{490, 6, "func_0013D450+0x140"};
    const unsigned until = boot_run::k_answers_until, at_once = boot_run::k_answers_before_the_drum;
    const Case cases[] = {
        {"a sound run", {select, state, window, released, title}, 2800, until, {}},
        {"a save loaded without a question", {select, state, released, title}, 2800, until, {}},
        {"the question faded in after the answers' reach", {select, state, late_window}, 2800, until,
         {"the save-data state at the start never ended: it began at blank 178, its question's window opened at blank 560, "
          "and the press script's answers end at blank " + std::to_string(until) +
          ": the answers missed the question's window"}},
        {"the state waiting before any question", {select, state}, 2800, until,
         {"no question's window opened, and the press script's answers end at blank " + std::to_string(until) +
          ": the state neither asked its question nor loaded a save without one, a damaged flow"}},
        {"the same where the first title opens its drum at once", {select, state, late_window}, at_once + 60, at_once,
         {"answers end at blank " + std::to_string(at_once)}},
        {"a run that ends before the answers have all come", {select, state, late_window}, until + 59, until, {}},
        {"the variant select never left", {select}, 2800, until, {"the variant select, from blank 122, never left"}},
        {"a run with no start screens at all", {title}, 2800, until, {}},
    };
    for (const Case& c : cases) {
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            boot_run::expect_past_the_start(c.trace, c.blanks, c.answers_until);
        }
        ASSERT_EQ((size_t)results.size(), c.failures.size()) << c.what;
        for (size_t k = 0; k < c.failures.size(); ++k) {
            const std::string message = results.GetTestPartResult((int)k).message();
            EXPECT_NE(message.find(c.failures[k]), std::string::npos) << c.what << ": " << message;
        }
    }
}

// A run's check names where its own press script's answers end, read from the arguments it was
// given, whatever end its road chose for them; a script with no answers is named so.
TEST(StartCheck, ARunsCheckNamesTheEndOfItsOwnAnswers) {
    using boot_run::answer_script;
    const struct {
        std::string arguments;
        unsigned end;
    } scripts[] = {
        {"--press " + answer_script(), 940},
        {"--press " + answer_script(boot_run::k_answers_before_the_drum), 640},
        {"--press " + answer_script(2400, 413) + ",2500:START:4,2600:UP:10,2640:CROSS:8", 2353},
        {"--press " + boot_run::cross_script() + ",1500:UP:10,1512:CROSS:8 --trace", 1520},
        {"--press " + boot_run::cross_script() + ",11500:UP:10,1512:CROSS:8,500:UP:8,512:CROSS:8", 0},
        {"--press " + boot_run::cross_script(), 0},
        {"", 0},
    };
    for (const auto& c : scripts) EXPECT_EQ(boot_run::answers_end(c.arguments), c.end) << c.arguments;

    // The state never ended: its check names the script's own end, or that it has none.
    const std::string output = "[trace 122] t6 0013D450 func_0013D450+0x6c\n[trace 178] t6 0013D450 func_0013D450+0x110\n"
                               "[trace 2390] t6 002D9790 func_002D9790\n";
    const struct {
        std::string arguments;
        const char* failure;
    } runs[] = {
        {"--press " + answer_script(2400, 413), "and the press script's answers end at blank 2353: the answers missed"},
        {"--press " + answer_script(boot_run::k_answers_before_the_drum), "and the press script's answers end at blank 640:"},
        {"", "and the press script has no answers to its question: nothing answered the question"},
    };
    for (const auto& c : runs) {
        boot_run::BootRun r;
        r.status = 0;
        r.arguments = c.arguments;
        r.output = output;
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            boot_run::checked_trace(r, 2800);
        }
        ASSERT_EQ(results.size(), 1) << c.arguments;
        const std::string message = results.GetTestPartResult(0).message();
        EXPECT_NE(message.find(c.failure), std::string::npos) << message;
    }
}

// The blank of a function's first run, or the trace's last where it never ran; on a trace of no
// lines at all a failure and 0, not a read past the trace.
TEST(StartCheck, TheBlankOfAFunctionInAnEmptyTraceIsAFailure) {
    const std::vector<Traced> trace = {{12, 6, "func_002A7900"}, {40, 6, "func_0013D450+0x6c"}};
    EXPECT_EQ(boot_run::blank_of(trace, "func_0013D450+0x6c"), 40u);
    EXPECT_EQ(boot_run::blank_of(trace, "func_002F5480"), 40u);
    ::testing::TestPartResultArray results;
    unsigned blank = 1;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        blank = boot_run::blank_of({}, "func_002F5480");
    }
    EXPECT_EQ(blank, 0u);
    ASSERT_EQ(results.size(), 1);
    const std::string message = results.GetTestPartResult(0).message();
    EXPECT_NE(message.find("no trace to find func_002F5480 in"), std::string::npos) << message;
}

}  // namespace
