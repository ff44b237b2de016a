// A save on the card one of whose files is longer than the game writes it (an edited card, a
// damaged one): the port executable on the one disc, the save's data file with 1,000 bytes more
// after it, its icon model with 500, or its icon description with 100. The start's load finds the
// file's size wrong and loads nothing; the options' memory card save, made by presses as a player
// makes it, writes the three files from their start, each the whole file, so that the long file is
// cut to what the game wrote, with a line saying so. A second kvoran loads the save at its start.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/roads/boot_run.h"

namespace {

using namespace boot_run;

// The file made long, and by how much.
struct LongFile {
    const char* test;
    const char* name;
    size_t more;
};
constexpr LongFile k_long_files[3] = {
    {"TheDataFile", k_card_save_folder, 1000}, {"TheIconModel", "icon.icn", 500}, {"TheIconDescription", "icon.sys", 100}};

// The save's files and their lengths as the game writes them.
const std::map<std::string, size_t> k_game_lengths = {{k_card_save_folder, 3496}, {"icon.icn", 1008}, {"icon.sys", 964}};

// Every file of the save's folder on the card, with its length.
std::map<std::string, size_t> lengths_on_card(const std::string& dir) {
    std::map<std::string, size_t> lengths;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(card_save_folder(dir), ec))
        lengths[e.path().filename().string()] = e.is_regular_file() ? (size_t)e.file_size() : 0;
    return lengths;
}

std::string lengths_text(const std::map<std::string, size_t>& lengths) {
    std::string out;
    for (const auto& [name, length] : lengths) out += (out.empty() ? "" : ", ") + name + " " + std::to_string(length);
    return out;
}

// The options record's level and time setting (its first two words) in the save image.
constexpr int k_put_level = 2;  // on the card's save; the game's default is 1, which its pages step to 2
// The image's last byte, which its checksum leaves out: changed on the card's save, so that its data
// file is not the bytes the game writes over it.
constexpr size_t k_unsummed_byte = 3495;

class LongSave : public Boot, public ::testing::WithParamInterface<unsigned> {
protected:
    // The game's own save image, the defaults its start-up wrote while its flow waits at the variant
    // select, with the level and the time setting `level`: a save the start would load, its sizes
    // right.
    std::string image_with_level(int level) {
        std::string image = start_up_save_image();
        for (uint32_t k = 0; k < 2; ++k) memcpy(&image[k_options_in_image + 4 * k], &level, 4);
        image[k_unsummed_byte] = (char)((uint8_t)image[k_unsummed_byte] ^ 0x5A);
        return save_checksum_refreshed(image);
    }
};

// The card holds a save the start would load but for the one long file: the start's load finds its
// size wrong and reads nothing, so the options pages step the default level and time setting to 2.
// The save flow's check finds the size wrong too and asks before it creates the save; its create of
// the folder is answered "there already", and it writes the three files, each from its start and
// whole: the long file is cut where the write ends, and the log says so, for that file alone. The
// card then holds the save exactly as the game wrote it: the data file is the save image in the
// game's memory, the icon model the disc's package entry, the icon description the 964 bytes the
// game built in its memory. A second kvoran's start loads it: the level and the time setting 2.
TEST_P(LongSave, TheNextSaveMendsItAndASecondKvoranLoadsTheSave) {
    const LongFile& f = k_long_files[GetParam()];
    const size_t game_length = k_game_lengths.at(f.name);
    put_save_on_card(dir_, image_with_level(k_put_level));
    {
        std::ofstream out(card_save_folder(dir_) + f.name, std::ios::binary | std::ios::app);
        out << std::string(f.more, '\xA5');
    }
    std::map<std::string, size_t> long_lengths = k_game_lengths;
    long_lengths[f.name] += f.more;
    ASSERT_EQ(lengths_on_card(dir_), long_lengths);

    const unsigned blanks = k_options_card_save.saved + 150;
    const BootRun save = run(blanks, "--press " + presses_to_options() + options_card_save_presses(), 0, "KVORAN_RAM_DUMP=1");
    const std::vector<Traced> trace = checked_trace(save, blanks);
    printf("the save's files after it: %s\n", lengths_text(lengths_on_card(dir_)).c_str());
    EXPECT_EQ(save.output.find("] read BESLES-90817ASTREON: "), std::string::npos) << "the start loaded the long save";
    expect_in_order(trace, {"func_002CA6A0", "func_002D8330", "func_002D9610"}, save.output);
    EXPECT_NE(save.output.find("] create /BESLES-90817ASTREON: cannot be made (it is there already)\n"), std::string::npos)
        << "the refused create of the folder";
    const std::string cut = "] write " + std::string(f.name) + ": the file held " + std::to_string(game_length + f.more) +
                            " bytes: a write from its start is the whole file, which now ends at " +
                            std::to_string(game_length) + "\n";
    EXPECT_NE(save.output.find(cut), std::string::npos) << cut;
    size_t cuts = 0;
    for (size_t at = save.output.find("a write from its start"); at != std::string::npos;
         at = save.output.find("a write from its start", at + 1))
        ++cuts;
    EXPECT_EQ(cuts, 1u) << "only the long file is cut";
    for (const char* line : {"] write BESLES-90817ASTREON: 3496 bytes at 0", "] write icon.icn: 1008 bytes at 0",
                             "] write icon.sys: 964 bytes at 0"})
        EXPECT_NE(save.output.find(line), std::string::npos) << line;
    EXPECT_EQ(save.output.find("cannot be written"), std::string::npos);

    EXPECT_EQ(lengths_on_card(dir_), k_game_lengths);
    const CardSave saved = card_save_on_card(dir_);
    const std::string ram = take_ram(blanks);
    ASSERT_TRUE(RamDump{ram}.whole());
    EXPECT_TRUE(saved.data == ram.substr(k_save_image_at, k_save_image_bytes)) << "the data file is the game's save image";
    EXPECT_EQ((int)RamDump{saved.data}.u32_at(k_options_in_image), 2) << "the level the pages left";
    EXPECT_EQ((int)RamDump{saved.data}.u32_at(k_options_in_image + 4), 2) << "the time setting the pages left";
    const std::vector<uint8_t> icon = road_disc::icon_model();
    EXPECT_TRUE(saved.icon == std::string(icon.begin(), icon.end())) << "the icon model is the disc's package entry";
    EXPECT_EQ(saved.sys.substr(0, 4), "PS2D") << "the icon description's magic";
    EXPECT_NE(ram.find(saved.sys), std::string::npos) << "the icon description is the block the game built in its memory";

    // The second kvoran loads the save at its start.
    const Loaded loaded = start_loading_the_save("the second");
    EXPECT_EQ(loaded.level, 2) << "the loaded level";
    EXPECT_EQ(loaded.time_setting, 2) << "the loaded time setting";
    EXPECT_TRUE(card_save_on_card(dir_) == saved) << "the load changed the card";
}

INSTANTIATE_TEST_SUITE_P(TooLong, LongSave, ::testing::Range(0u, 3u),
                         [](const ::testing::TestParamInfo<unsigned>& p) { return std::string(k_long_files[p.param].test); });

}  // namespace
