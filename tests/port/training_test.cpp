// Training settings: defaults, the `training` file, the variables that override it, stepping
// and saving, and the rule for when training is active.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

#include "port/training.h"
#include "tests/port/port_test.h"
#include "tests/support/fifo.h"

namespace {

using namespace port_test;

std::string settings() {
    std::string s;
    for (int i = 0; i < TRAINING_SETTING_COUNT; ++i) s += (char)('0' + training_setting(i));
    return s;
}

class TrainingSettingsTest : public PortTest {};

TEST_F(TrainingSettingsTest, DefaultsWithoutFileOrVariables) {
    EXPECT_EQ(settings(), "01111011010");
    EXPECT_FALSE(training_active());
    EXPECT_EQ(training_menu_choice(), -1);
}

TEST_F(TrainingSettingsTest, FileLinesParseUpToTheFirstInvalidDigit) {
    struct Case {
        const char* file;
        const char* expected;
    } cases[] = {
        {"1\n", "11111011010"},             // training on, the rest default
        {"01111011012\n", "01111011012"},   // eleventh digit 2: Block always
        {"2\n", "01111011010"},             // 2 is invalid at position 0
        {"100x1\n", "10011011010"},         // stops at x: defaults from position 3 on
        {"00000000003\n", "00000000000"},   // 3 is invalid at position 10
        {"1111111111222x\n", "11111111112"},  // nothing after the eleventh digit counts
        {"", "01111011010"},
        {"\n", "01111011010"},
    };
    for (const Case& c : cases) {
        port_state_reset();
        write_data_file("training", c.file);
        EXPECT_EQ(settings(), c.expected) << "file \"" << c.file << "\"";
    }
}

TEST_F(TrainingSettingsTest, StepsWrapAndSaveTheFileThatReadsBack) {
    training_setting_step(TRAINING_BLOCK, -1);  // off -> always
    EXPECT_EQ(training_setting(TRAINING_BLOCK), 2);
    EXPECT_EQ(read_data_file("training"), "01111011012\n");
    training_setting_step(TRAINING_BLOCK, +1);  // always -> off
    training_setting_step(TRAINING_BLOCK, +1);  // off -> after first hit
    training_setting_step(TRAINING_OPPONENT_IDLE, +1);
    training_setting_step(TRAINING_OPPONENT_IDLE, +1);
    training_setting_step(TRAINING_OPPONENT_IDLE, -1);  // idle -> plays
    training_setting_step(TRAINING_MODE, -1);
    EXPECT_EQ(read_data_file("training"), "10111011011\n");

    port_state_reset();
    EXPECT_EQ(settings(), "10111011011");
    EXPECT_TRUE(training_active());
}

// A FIFO under the file's name is neither read nor written (a plain open would wait on it for
// ever): the defaults hold, a step still changes the setting, and the log says why.
TEST_F(TrainingSettingsTest, AFifoIsNeitherReadNorWritten) {
    testing_support::HeldFifo fifo(data_path("training"), "11111111112\n");
    ASSERT_TRUE(fifo.ready());
    testing::internal::CaptureStderr();
    EXPECT_EQ(settings(), "01111011010");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(data_path("training") + " is not a regular file: not read, the defaults hold"), std::string::npos)
        << log;
    testing::internal::CaptureStderr();
    training_setting_step(0, 1);
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings(), "11111011010");
    EXPECT_NE(log.find(data_path("training") + " is not a regular file: not written"), std::string::npos) << log;
}

// A link under the file's name, to a file outside the data folder, is replaced by the file, never
// written through; a step that cannot be saved (a folder in the file's place) still changes the
// setting and says so, once.
TEST_F(TrainingSettingsTest, AStepReplacesALinkAndTellsOnceWhatItCannotSave) {
    const std::string outside = data_home + "/outside";
    write_data_file("training", "");
    std::remove(data_path("training").c_str());
    { std::ofstream(outside) << "not the port's\n"; }
    ASSERT_EQ(symlink(outside.c_str(), data_path("training").c_str()), 0);
    training_setting_step(TRAINING_MODE, +1);
    EXPECT_EQ(read_data_file("training"), "11111011010\n");
    std::ifstream in(outside);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "not the port's");

    std::remove(data_path("training").c_str());
    ASSERT_EQ(mkdir(data_path("training").c_str(), 0755), 0);
    testing::internal::CaptureStderr();
    training_setting_step(TRAINING_MODE, +1);
    training_setting_step(TRAINING_MODE, +1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings(), "11111011010");
    const std::string told = data_path("training") + " is not a regular file: not written";
    EXPECT_NE(log.find(told), std::string::npos) << log;
    EXPECT_EQ(log.find(told, log.find(told) + 1), std::string::npos) << "told once: " << log;
}

TEST_F(TrainingSettingsTest, DefaultsWrittenAsElevenDigits) {
    training_ensure_loaded();
    training_file_write();
    EXPECT_EQ(read_data_file("training"), "01111011010\n");
}

TEST_F(TrainingSettingsTest, TrainingVariableOverridesTheFileAndKeepsItUntouched) {
    write_data_file("training", "11111111112\n");
    setenv("KVORAN_TRAINING", "0", 1);
    EXPECT_EQ(settings(), "00000011000");  // 5, 6 and 7 keep their defaults, not the file's
    training_setting_step(TRAINING_INFINITE_LIFE, +1);
    EXPECT_EQ(training_setting(TRAINING_INFINITE_LIFE), 1);
    EXPECT_EQ(read_data_file("training"), "11111111112\n");

    port_state_reset();
    setenv("KVORAN_TRAINING", "  +7", 1);
    EXPECT_EQ(settings(), "11111011111");  // Block "after first hit", never 2
    EXPECT_TRUE(training_active());

    port_state_reset();
    setenv("KVORAN_TRAINING", "", 1);  // set but empty counts as 0
    EXPECT_EQ(settings(), "00000011000");
}

TEST_F(TrainingSettingsTest, SingleSettingVariablesOverrideEverything) {
    write_data_file("training", "11111111110\n");
    setenv("KVORAN_TRAINING", "0", 1);
    setenv("KVORAN_AUTOMASH", "1", 1);
    setenv("KVORAN_REVIVAL", "0", 1);
    setenv("KVORAN_NOVACOUNTER", "x", 1);  // no digits: 0
    EXPECT_EQ(settings(), "00000100000");
    EXPECT_TRUE(training_automash_on());
    EXPECT_FALSE(training_revival_on());
    EXPECT_FALSE(training_counter_on());
    EXPECT_FALSE(training_active());

    port_state_reset();
    unsetenv("KVORAN_TRAINING");
    setenv("KVORAN_AUTOMASH", "0", 1);
    setenv("KVORAN_REVIVAL", "-3", 1);
    unsetenv("KVORAN_NOVACOUNTER");
    EXPECT_EQ(settings(), "11111011110");  // from the file, then 5 off and 6 on
}

TEST_F(TrainingSettingsTest, MenuChoiceDecidesUntilTheModeRowChanges) {
    training_ensure_loaded();
    training_set_menu_choice(1);
    EXPECT_TRUE(training_active());  // setting 0 is off
    training_setting_step(TRAINING_MODE, +1);
    EXPECT_EQ(training_setting(TRAINING_MODE), 0);
    EXPECT_EQ(training_menu_choice(), -1);
    EXPECT_FALSE(training_active());

    training_setting_step(TRAINING_MODE, +1);
    EXPECT_TRUE(training_active());
    training_set_menu_choice(0);  // a choice of 0 counts as "off"; stepping turns the setting on
    EXPECT_FALSE(training_active());
    training_setting_step(TRAINING_MODE, +1);
    EXPECT_EQ(training_setting(TRAINING_MODE), 1);
    EXPECT_TRUE(training_active());
}

TEST_F(TrainingSettingsTest, ConcurrentFirstReadersAllSeeTheWholeFile) {
    write_data_file("training", "10000000002\n");
    std::vector<int> seen(8, -1);
    std::vector<std::thread> readers;
    for (int t = 0; t < 8; ++t)
        readers.emplace_back([&seen, t] { seen[t] = training_setting(TRAINING_BLOCK) * 10 + training_setting(0); });
    for (auto& r : readers) r.join();
    for (int v : seen) EXPECT_EQ(v, 21);
}

}  // namespace
