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
