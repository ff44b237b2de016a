// The watch over the runs of the port executable, with small shell scripts in its place: a run that
// stands still is killed with its last blank named, a slow one that keeps moving is not; its pace
// from readings set by hand, and ctest's level from its command line.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/port_run.h"

namespace {

using testing_support::Beat;
using testing_support::WatchedRun;

// A stand-in's heartbeat line, as the runner writes it: the blank and the run's milliseconds.
std::string beat_line(const std::string& blank, const std::string& ms) {
    return "printf '%10u %12u\\n' " + blank + " " + ms + " >\"$KVORAN_HEARTBEAT\"";
}

struct Watched {
    WatchedRun run;
    std::vector<std::string> failures;
};
// `script` under the watch with a bound of `still` seconds, in the test's folder; the failures it
// reported, caught.
Watched watch(const std::string& script, unsigned still) {
    Watched w;
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        w.run = testing_support::run_watched(script, ::testing::TempDir() + "heartbeat", "the stand-in", still);
    }
    for (int k = 0; k < results.size(); ++k) w.failures.push_back(results.GetTestPartResult(k).message());
    return w;
}

// A run that moves a blank every fifth of a second for twelve seconds, past its bound of ten
// without a new blank, ends by itself with its status; its readings are there, in their order.
TEST(PortRun, ASlowRunThatKeepsMovingRunsToItsEnd) {
    const Watched w =
        watch("i=1; while [ $i -le 60 ]; do " + beat_line("$i", "$((i * 200))") + "; sleep 0.2; i=$((i + 1)); done; exit 3", 10);
    EXPECT_TRUE(w.failures.empty()) << w.failures[0];
    EXPECT_FALSE(w.run.still);
    EXPECT_EQ(w.run.status, 3);
    EXPECT_GE(w.run.seconds, 12.0);
    EXPECT_EQ(w.run.last_blank(), 60);
    ASSERT_GE(w.run.beats.size(), 2u);
    for (size_t k = 1; k < w.run.beats.size(); ++k) EXPECT_GT(w.run.beats[k].blank, w.run.beats[k - 1].blank);
}

// A run that stops moving is killed once it has stood still for its bound, with all it started
// (here a sleep in the background, as the shell's command starts the port executable), and the
// test fails naming the blank it stopped at; one that never wrote a blank is named so. The
// stand-ins stand still for k_stand_in_seconds and then end by themselves, so that a watch that
// never kills fails the test in that time rather than in the stand-in's.
constexpr int k_stand_in_seconds = 30;

TEST(PortRun, ARunThatStandsStillIsKilledWithItsLastBlankNamed) {
    const std::string pid_file = ::testing::TempDir() + "sleeper", sleep = "sleep " + std::to_string(k_stand_in_seconds);
    const Watched w = watch(beat_line("5", "100") + "; sleep 0.3; " + beat_line("7", "400") + "; " + sleep + " & echo $! >'" +
                                pid_file + "'; wait",
                            2);
    EXPECT_TRUE(w.run.still) << "the watch never killed the run, which ended by itself after " << w.run.seconds << " s";
    EXPECT_EQ(w.run.status, -1);
    EXPECT_EQ(w.run.last_blank(), 7);
    EXPECT_GE(w.run.seconds, 2.0);
    EXPECT_LT(w.run.seconds, k_stand_in_seconds) << "killed long after its bound";
    ASSERT_EQ(w.failures.size(), 1u);
    EXPECT_NE(w.failures[0].find("the stand-in: the run stood still after vertical blank 7, with no new blank for 2 s"),
              std::string::npos)
        << w.failures[0];
    pid_t sleeper = 0;
    std::ifstream(pid_file) >> sleeper;
    ASSERT_GT(sleeper, 0);
    // Killed with the group: gone, or a zombie for its new parent to collect.
    std::string state = "gone";
    for (int k = 0; k < 50; ++k) {
        std::ifstream stat("/proc/" + std::to_string(sleeper) + "/stat");
        std::string pid, name;
        if (!(stat >> pid >> name >> state) || state == "Z") break;
        usleep(100000);
    }
    EXPECT_TRUE(state == "gone" || state == "Z") << "the run's background process is still " << state;
    if (state != "gone" && state != "Z") kill(sleeper, SIGKILL);

    const Watched none = watch(sleep, 1);
    EXPECT_TRUE(none.run.still) << "the watch never killed the run, which ended by itself after " << none.run.seconds << " s";
    EXPECT_TRUE(none.run.beats.empty());
    ASSERT_EQ(none.failures.size(), 1u);
    EXPECT_NE(none.failures[0].find("stood still before its first vertical blank"), std::string::npos) << none.failures[0];
}

TEST(PortRun, ThePaceIsTheBlanksASecondFromTheFirstReadingPastTheGivenBlank) {
    const std::vector<Beat> beats = {{10, 1.0}, {200, 4.0}, {600, 10.0}, {1200, 20.0}, {1800, 30.0}};
    const struct {
        unsigned from;
        double pace;
    } cases[] = {{0, 1790.0 / 29.0}, {200, 1600.0 / 26.0}, {500, 60.0}, {1800, 0}, {1801, 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(testing_support::blanks_per_second(beats, c.from), c.pace) << c.from;
    EXPECT_EQ(testing_support::blanks_per_second({}, 0), 0);
    EXPECT_EQ(testing_support::blanks_per_second({{5, 1.0}, {30, 1.5}}, 0), 0) << "half a second is no pace";
}

TEST(PortRun, CtestsLevelComesFromItsCommandLineOrItsEnvironment) {
    const struct {
        std::vector<std::string> args;
        const char* env;
        unsigned level;
    } cases[] = {
        {{"ctest", "-j", "3", "-L", "roads"}, nullptr, 3}, {{"ctest", "-j15"}, nullptr, 15},
        {{"ctest", "--parallel", "4"}, nullptr, 4},         {{"ctest", "--parallel=6"}, nullptr, 6},
        {{"ctest", "-j", "2", "-j", "5"}, nullptr, 5},      {{"ctest", "-L", "roads"}, nullptr, 1},
        {{"ctest"}, "7", 7},                                 {{"ctest", "-j", "2"}, "7", 2},
        {{"ctest", "-j"}, nullptr, 99},                      {{"ctest", "-j", "-L", "roads"}, nullptr, 99},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        EXPECT_EQ(testing_support::ctest_level(c.args, c.env, 99), c.level) << line;
    }
}

}  // namespace
