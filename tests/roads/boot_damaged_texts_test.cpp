// Damaged text files on the disc, reached by presses alone: text packages whose every entry offset
// lies far past the file (0x7FFFFFF0, which the guest's sum wraps into main memory's mirror just
// before the package, so that each text is read from whatever the game heap holds there), and a
// message table whose every offset is the largest. The game's text code reads those bytes as text
// codes and draws or measures them; the pages around them go on as on the disc as written, and the
// host process ends only at its last shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/roads/boot_run.h"

namespace {

using namespace boot_run;

constexpr uint32_t k_options_texts = 2096;  // the options menu's text package, a text list a variant
constexpr uint32_t k_drum_help_texts = 3496;  // the drum menu's help texts, one message table
constexpr uint32_t k_wild_offset = 0x7FFFFFF0;

uint32_t le32_at(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}
void put_le32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = (uint8_t)(v >> (8 * k));
}

// A resource package with every entry's offset (the table after the 8-byte head) set to `offset`;
// the closing offset stays.
std::vector<uint8_t> with_entry_offsets(std::vector<uint8_t> package, uint32_t offset) {
    const uint32_t count = package[4] | package[5] << 8;
    for (uint32_t k = 0; k < count; ++k) put_le32(package, 8 + 4 * k, offset);
    return package;
}

// The card package (icon model, then the save flows' captions: a package of message tables) with
// the captions' package's entry offsets set to `offset`, the outer package's offsets as they were.
std::vector<uint8_t> card_package_with_caption_offsets(uint32_t offset) {
    std::vector<uint8_t> card = road_disc::file_bytes(road_disc::k_package_file);
    const uint32_t captions = le32_at(card, 12), end = le32_at(card, 16);
    std::vector<uint8_t> inner(card.begin() + captions, card.begin() + end);
    inner = with_entry_offsets(inner, offset);
    std::copy(inner.begin(), inner.end(), card.begin() + captions);
    return card;
}

// A message table (the half-word count's slot, then each message's offset in half-words) with
// every message's offset at the largest, 0xFFFF half-words (128 KiB) past the table.
std::vector<uint8_t> with_message_offsets(std::vector<uint8_t> table, uint32_t messages) {
    for (uint32_t m = 1; m <= messages; ++m) table[2 * m] = table[2 * m + 1] = 0xFF;
    return table;
}

// The options record's words +0 and +4 (the level and the time setting) in a shot's RAM.
std::pair<int, int> level_and_time(const std::string& dump) {
    const RamDump ram{dump};
    return {(int)ram.u32_at(0x00539D08), (int)ram.u32_at(0x00539D0C)};
}

// The options menu's text package with every entry offset at 0x7FFFFFF0: each text list lies 16
// bytes before the package, in the game heap's block header, and the texts its offsets name lie in
// the package's own bytes and in the blocks after it (zeros there give texts of 512 codes and more
// without an end). The game settings page builds its rows, its caption and its
// two list selectors over those texts (a selector's text types through the heap until it meets an
// end code, its line breaks included), places them, and RIGHT steps the level from 1 to 2, DOWN and
// RIGHT the time setting from 1 to 2, DOWN and CROSS on the return row keep both in the options
// record, as on the disc as written. The text drawing's bound is told once.
TEST_F(Boot, TheGameSettingsPageOverOptionsTextsWhoseEntriesLieFarPastTheirFileStepsTheLevelAndTheTimeSettingIntoTheRecord) {
    ASSERT_TRUE(fixtures::write_file(
        dir_ + "/game.iso",
        road_disc::image_with(road_disc::movie(KVORAN_ROAD_MOVIES),
                              {{k_options_texts, with_entry_offsets(road_disc::file_bytes(k_options_texts), k_wild_offset)}})));
    // The drum confirmed at the options some 2,200 blanks in, the menu open some 150 later on an
    // idle machine (some 800 on a loaded one); each step leaves a loaded machine's frames room.
    const unsigned menu = 3400, kept = menu + 850, blanks = kept + 100;
    std::string steps = player_presses_to_entry(6);
    for (const auto& [at, button] : std::vector<std::pair<unsigned, const char*>>{
             {menu, "DOWN"}, {menu + 60, "CROSS"}, {menu + 300, "RIGHT"}, {menu + 360, "DOWN"}, {menu + 420, "RIGHT"},
             {menu + 480, "DOWN"}, {menu + 540, "CROSS"}})
        steps += press_at(at, button);
    const BootRun r = run(blanks, "--press " + steps, 0, "KVORAN_RAM_DUMP=1", std::to_string(kept) + ",");
    const std::vector<Traced> trace = checked_trace(r, blanks);
    const std::vector<std::string> settings = {
        // the options menu and its main page
        "func_002C5080", "func_002C48A0", "func_002CB3F0",
        // the game settings page: its build, its list selectors' build, a text's line break, the
        // selectors placed and their values shown, its caption text and update
        "func_002CABF0", "func_002CCD20", "func_002CC350", "func_00146A80", "func_002CC330", "func_002CC960",
        "func_002CABB0", "func_002CAA80",
        // RIGHT steps a value up; the return row's commit and the page's destruction
        "func_002CD920", "func_002CB2C0", "func_002CDD10"};
    expect_in_order(trace, settings, r.output);
    EXPECT_GE(blank_of(trace, "func_002CD920"), menu + 300) << "the first step up came before the RIGHT";
    printf("the game settings page at vertical blank %u, the first step up at %u, its commit at %u\n",
           blank_of(trace, "func_002CABF0"), blank_of(trace, "func_002CD920"), blank_of(trace, "func_002CB2C0"));
    const auto told = tagged(r.output, "text");
    ASSERT_FALSE(told.empty()) << "the text drawing's bound, told";
    for (const auto& [blank, line] : told) printf("[text %u] %s\n", blank, line.c_str());
    EXPECT_NE(told[0].second.find("has no end code in 512 codes: drawing stops there"), std::string::npos);

    const auto [level, time] = level_and_time(take_ram(kept));
    printf("at blank %u: the options record's level %d, its time setting %d\n", kept, level, time);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(time, 2);
}

// The other texts on the way to the card: the memory-card task's captions (a package of message
// tables inside the card package, which the save-data state's question at the start and every card
// flow read) with every entry offset at 0x7FFFFFF0, and the drum menu's help texts with every
// message 128 KiB past their table. The start's question is answered without the card, the drum
// turns through its entries to the options, whose memory card page saves: the save flow asks before
// it creates the save, its first answer creates it, and the card holds the save image with the
// options record at its defaults. Typing a text that never ends is bounded, told once.
TEST_F(Boot, TheCardsCaptionsAndTheDrumsHelpTextsFarPastTheirTablesLeaveTheDrumAndTheMemoryCardPagesSaveAsTheyWere) {
    ASSERT_TRUE(fixtures::write_file(
        dir_ + "/game.iso",
        road_disc::image_with(road_disc::movie(KVORAN_ROAD_MOVIES),
                              {{road_disc::k_package_file, card_package_with_caption_offsets(k_wild_offset)},
                               {k_drum_help_texts, with_message_offsets(road_disc::file_bytes(k_drum_help_texts), 8)}})));
    // As the memory card page's own road: each step well past what a loaded machine needs, the
    // card's checks before its question and the three files' writes through the IOP's threads; the
    // captions typed through the heap make the card flow's frames slower, and their codes may make
    // its windows wait (a wait code's time is whatever the heap holds), so the run ends once the
    // files are written, some 180 blanks after the answer here, without waiting for the flow's end.
    const unsigned menu = 3700, save = menu + 250, asked = save + 550, blanks = asked + 900;
    std::string steps = player_presses_to_entry(6) + press_at(menu, "CROSS") + press_at(save, "CROSS") +
                        press_at(asked + 10, "UP") + press_at(asked + 30, "CROSS");
    const BootRun r = run(blanks, "--press " + steps);
    const std::vector<Traced> trace = checked_trace(r, blanks);
    const std::vector<std::string> card = {
        // the save-data state's question, answered, the state released
        "func_0013D450+0x110", "func_0013CD40", "func_002D6E30", "func_0013DAD0",
        // the title's drum turned (its help text for each entry) and confirmed at the options
        "func_0016F130", "func_0013DC10", "func_002C5080",
        // the memory card page built, its save row's save-to-card flow, the files' bytes
        "func_002CA6A0", "func_002D8330", "func_002D9610"};
    expect_in_order(trace, card, r.output);
    EXPECT_GE(blank_of(trace, "func_002D9610"), asked + 30) << "the files written once the question was answered";
    printf("the memory card page at vertical blank %u, the save flow at %u, the first file written at %u\n",
           blank_of(trace, "func_002CA6A0"), blank_of(trace, "func_002D8330"), blank_of(trace, "func_002D9610"));
    const auto told = tagged(r.output, "text");
    for (const auto& [blank, line] : told) printf("[text %u] %s\n", blank, line.c_str());
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const auto& t) {
        return t.second.find(" entries of its text at ") != std::string::npos &&
               t.second.find("without an end: the text ends there") != std::string::npos;
    })) << "a caption typed through the heap without an end, ended and told";
    for (const char* line : {"] create /BESLES-90817ASTREON (mode", "] write BESLES-90817ASTREON: 3496 bytes at 0"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line;
    const std::string saved_file =
        boot_trace::read_file(dir_ + "/data/kvoran/memcard1/BESLES-90817ASTREON/BESLES-90817ASTREON");
    ASSERT_EQ(saved_file.size(), 3496u);
    int magic = 0, level = 0;
    memcpy(&magic, saved_file.data(), 4);
    memcpy(&level, saved_file.data() + 232, 4);
    EXPECT_EQ((uint32_t)magic, 0x47584D43u) << "the save image's magic";
    EXPECT_EQ(level, 1) << "the saved options record's level, the default";
}

}  // namespace
