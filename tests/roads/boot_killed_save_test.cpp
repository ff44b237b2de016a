// A first save that kvoran does not live to finish: the port executable on the one disc saves the
// options from the memory card page onto an empty card, as a player does, and is killed (SIGKILL,
// through the card's KVORAN_MEMCARD_KILL_AFTER, at the change of the card it names) after one of
// the save's steps: its folder made, each of its three files made empty, each file written. A
// second kvoran on the card it left makes the same save, which goes on in the folder the first
// left and writes the save whole; a third loads it at its start.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "tests/roads/boot_run.h"

namespace {

using namespace boot_run;

// The card's changes of a first save, in their order, and what the save's folder holds after each.
struct SaveStep {
    const char* name;
    const char* change;
    const char* left;
};
constexpr SaveStep k_steps[7] = {
    {"TheFolder", "create /BESLES-90817ASTREON", ""},
    {"TheEmptyDataFile", "create /BESLES-90817ASTREON/BESLES-90817ASTREON", "BESLES-90817ASTREON 0"},
    {"TheDataFile", "write /BESLES-90817ASTREON/BESLES-90817ASTREON", "BESLES-90817ASTREON 3496"},
    {"TheEmptyIconModel", "create /BESLES-90817ASTREON/icon.icn", "BESLES-90817ASTREON 3496, icon.icn 0"},
    {"TheIconModel", "write /BESLES-90817ASTREON/icon.icn", "BESLES-90817ASTREON 3496, icon.icn 1008"},
    {"TheEmptyIconDescription", "create /BESLES-90817ASTREON/icon.sys",
     "BESLES-90817ASTREON 3496, icon.icn 1008, icon.sys 0"},
    {"TheIconDescription", "write /BESLES-90817ASTREON/icon.sys",
     "BESLES-90817ASTREON 3496, icon.icn 1008, icon.sys 964"},
};
constexpr const char* k_whole_save = "BESLES-90817ASTREON 3496, icon.icn 1008, icon.sys 964";

// The entries of a folder, each file with its size, in their order by name; "<none>" without it.
std::string entries_of(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return "<none>";
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        names.insert(e.is_regular_file() ? name + " " + std::to_string(e.file_size()) : name + "/");
    }
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The options record's level and time setting (its words 0 and 1) in a data file or a RAM dump.
int word_at(const std::string& bytes, size_t at) {
    int32_t v = 0;
    if (at + 4 <= bytes.size()) memcpy(&v, bytes.data() + at, 4);
    return v;
}

class KilledSave : public Boot, public ::testing::WithParamInterface<unsigned> {};

// The first kvoran is killed at its step with what the save had made on the card, each file whole
// or empty. The second kvoran's save flow finds the save incomplete (a file missing or of another
// size: all but the last step) and asks before it creates the save; its create of the folder is
// answered "there already", which it takes to go on in it; it makes the files that are missing
// and writes all three. After the last step the save is whole: the second kvoran's start loads it
// (the level and the time setting 2), its pages step both on to 3, and its save flow asks before it
// writes over the save, and writes it. The card then holds the whole save with the options record
// the pages left, and a third kvoran loads it at its start.
TEST_P(KilledSave, TheNextKvoranSavesAndAThirdLoadsTheSave) {
    const unsigned k = GetParam();
    const SaveStep& step = k_steps[k];
    const bool incomplete = k < 6;
    const unsigned blanks = k_options_card_save.saved + 150;
    const std::string presses = "--press " + presses_to_options() + options_card_save_presses();

    const BootRun first = run(blanks, presses, 0, "KVORAN_MEMCARD_KILL_AFTER=" + std::to_string(k + 1));
    printf("the first kvoran's exit status: %d; the save's folder: %s\n", first.status,
           entries_of(card_save_folder(dir_)).c_str());
    EXPECT_EQ(first.status, 128 + SIGKILL) << from_fatal(first.output);
    EXPECT_NE(first.output.find("] killed after the card's change " + std::to_string(k + 1) + " (" + step.change +
                                "), as KVORAN_MEMCARD_KILL_AFTER asks\n"),
              std::string::npos)
        << from_fatal(first.output);
    EXPECT_EQ(entries_of(card_save_folder(dir_)), step.left);

    const BootRun second = run(blanks, presses, 0);
    const std::vector<Traced> trace = checked_trace(second, blanks);
    const int level = incomplete ? 2 : 3;  // the level and the time setting the pages left
    EXPECT_EQ(second.output.find("] read BESLES-90817ASTREON: 3496 bytes at 0") != std::string::npos, !incomplete)
        << "the start's load of a whole save";
    // The save row's save-to-card flow and the bytes of each file it writes.
    expect_in_order(trace, {"func_002CA6A0", "func_002D8330", "func_002D9610"}, second.output);
    const std::string refused = "] create /BESLES-90817ASTREON: cannot be made (it is there already)\n";
    EXPECT_EQ(second.output.find(refused) != std::string::npos, incomplete) << "the refused create of the folder";
    for (const char* line : {"] write BESLES-90817ASTREON: 3496 bytes at 0", "] write icon.icn: 1008 bytes at 0",
                             "] write icon.sys: 964 bytes at 0"})
        EXPECT_NE(second.output.find(line), std::string::npos) << line;
    EXPECT_EQ(second.output.find("cannot be written"), std::string::npos);
    EXPECT_EQ(entries_of(card_save_folder(dir_)), k_whole_save);
    const CardSave saved = card_save_on_card(dir_);
    EXPECT_EQ((uint32_t)word_at(saved.data, 0), 0x47584D43u) << "the save image's magic";
    EXPECT_EQ(word_at(saved.data, k_options_in_image), level) << "the level the pages left";
    EXPECT_EQ(word_at(saved.data, k_options_in_image + 4), level) << "the time setting the pages left";

    // The third loads the save at its start.
    const Loaded loaded = start_loading_the_save("the third");
    EXPECT_EQ(loaded.level, level) << "the loaded level";
    EXPECT_EQ(loaded.time_setting, level) << "the loaded time setting";
    EXPECT_EQ(entries_of(card_save_folder(dir_)), k_whole_save);
}

INSTANTIATE_TEST_SUITE_P(After, KilledSave, ::testing::Range(0u, 7u),
                         [](const ::testing::TestParamInfo<unsigned>& p) { return std::string(k_steps[p.param].name); });

}  // namespace
