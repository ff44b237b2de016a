// Damaged text files on the disc, reached by presses alone: the memory-card task's captions (a
// package of message tables inside the card package), the options menu's texts (a package of text
// lists) and the drum menu's help texts (one message table), each with every entry offset at one
// damaged value. The game's text code reads whatever bytes those offsets name as text codes and
// types, draws or measures them; the pages around them go on as on the disc as written, and the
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

// The damaged values, each given to every entry of the three files: a package's entry offsets
// (32 bits, from the package's start) and the drum's message offsets (16 bits, in half-words from
// the table's start) take the same kind of value in their own width.
// - Every bit set: the package's sum wraps to the byte before it; the table's texts lie 128 KiB
//   past it.
// - The largest below the sign bit, less 16: the package's sum lands in main memory's mirror 16
//   bytes before the package, in the game heap's block header; the table's texts lie 64 KiB less 32
//   bytes past it.
// - The sign bit alone: the package's sum lands in the mirror of the package itself, whose head is
//   read as its texts; the table's texts lie 64 KiB past it.
// - One past: the first byte after the file.
// `told` is a line the text code tells in that run: the captions typed through memory without an
// end at the start, or the options menu's texts drawn through 512 codes without an end code; the
// texts one past their files end within their bounds.
struct Damage {
    const char* name;
    uint32_t package_offset;  // or k_one_past (the table's offset then one past it too)
    uint16_t table_offset;
    const char* told;  // or nullptr: none
};
constexpr uint32_t k_one_past = ~0u - 1;
constexpr const char* k_typed_without_an_end = " entries of its text at ";
const Damage k_damages[] = {{"EveryBitSet", 0xFFFFFFFF, 0xFFFF, k_typed_without_an_end},
                            {"LargestBelowTheSign", 0x7FFFFFF0, 0x7FF0, k_typed_without_an_end},
                            {"TheSignBit", 0x80000000, 0x8000, "has no end code in 512 codes: drawing stops there"},
                            {"OnePast", k_one_past, 0, nullptr}};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

uint32_t package_offset(const Damage& d, const std::vector<uint8_t>& package) {
    return d.package_offset == k_one_past ? (uint32_t)package.size() : d.package_offset;
}

// The card package (icon model, then the save flows' captions: a package of message tables) with
// the captions' package's entry offsets damaged, the outer package's offsets as they were.
std::vector<uint8_t> card_package_with_damaged_captions(const Damage& d) {
    std::vector<uint8_t> card = road_disc::file_bytes(road_disc::k_package_file);
    const uint32_t captions = le32_at(card, 12), end = le32_at(card, 16);
    std::vector<uint8_t> inner(card.begin() + captions, card.begin() + end);
    inner = with_entry_offsets(inner, package_offset(d, inner));
    std::copy(inner.begin(), inner.end(), card.begin() + captions);
    return card;
}

// A message table (the half-word count's slot, then each message's offset in half-words) with
// every message's offset damaged.
std::vector<uint8_t> with_damaged_message_offsets(std::vector<uint8_t> table, uint32_t messages, const Damage& d) {
    const uint16_t offset = d.package_offset == k_one_past ? (uint16_t)(table.size() / 2) : d.table_offset;
    for (uint32_t m = 1; m <= messages; ++m) table[2 * m] = (uint8_t)offset, table[2 * m + 1] = (uint8_t)(offset >> 8);
    return table;
}

// The options record's words +0 and +4 (the level and the time setting) in a shot's RAM.
std::pair<int, int> level_and_time(const std::string& dump) {
    const RamDump ram{dump};
    return {(int)ram.u32_at(0x00539D08), (int)ram.u32_at(0x00539D0C)};
}

class DamagedTexts : public Boot, public ::testing::WithParamInterface<Damage> {};

// One run carries the three damaged files. The save-data state's question at the start is asked on
// the card task's caption, whose message the entry flow waits to see ended before it opens its
// yes/no window; it is answered without the card. The title opens its drum, which turns through
// its entries (the help text of each) to the options. The game settings page builds its rows, its
// caption and its two list selectors over the options texts, RIGHT steps the level from 1 to 2,
// DOWN and RIGHT the time setting from 1 to 2, DOWN and CROSS on the return row keep both in the
// options record. UP and CROSS open the memory card page, whose save row starts the save flow on
// the caption again: the flow asks before it creates the save, its first answer creates it, and the
// card holds the save image with the options record as the page left it. A text typed through
// memory without an end is ended as its end code ends it, told once.
TEST_P(DamagedTexts, TheStartsQuestionTheDrumTheGameSettingsAndTheMemoryCardPageGoOnAsOnTheDiscAsWritten) {
    const Damage& d = GetParam();
    const std::vector<uint8_t> options = road_disc::file_bytes(k_options_texts);
    ASSERT_TRUE(fixtures::write_file(
        dir_ + "/game.iso",
        road_disc::image_with(road_disc::movie(KVORAN_ROAD_MOVIES),
                              {{road_disc::k_package_file, card_package_with_damaged_captions(d)},
                               {k_options_texts, with_entry_offsets(options, package_offset(d, options))},
                               {k_drum_help_texts, with_damaged_message_offsets(road_disc::file_bytes(k_drum_help_texts), 8, d)}})));
    // The drum confirmed at the options some 2,200 blanks in, the menu open some 150 later on an
    // idle machine (some 800 on a loaded one); each step leaves a loaded machine's frames room, and
    // the memory card page's as its own road: the card's checks before its question and the three
    // files' writes through the IOP's threads. The captions typed through memory make the card
    // flow's frames slower, and their codes may make its windows wait (a wait code's time is
    // whatever memory holds), so the run ends once the files are written, some 180 blanks after the
    // answer here, without waiting for the flow's end.
    const unsigned menu = 3700, kept = menu + 850, card_page = menu + 950, save = card_page + 250, asked = save + 550,
                   blanks = asked + 900;
    std::string steps = player_presses_to_entry(6);
    for (const auto& [at, button] : std::vector<std::pair<unsigned, const char*>>{
             {menu, "DOWN"}, {menu + 60, "CROSS"}, {menu + 300, "RIGHT"}, {menu + 360, "DOWN"}, {menu + 420, "RIGHT"},
             {menu + 480, "DOWN"}, {menu + 540, "CROSS"}, {card_page - 60, "UP"}, {card_page, "CROSS"}, {save, "CROSS"},
             {asked + 10, "UP"}, {asked + 30, "CROSS"}})
        steps += press_at(at, button);
    const BootRun r = run(blanks, "--press " + steps, 0, "KVORAN_RAM_DUMP=1", std::to_string(kept) + ",");
    const std::vector<Traced> trace = checked_trace(r, blanks);
    const std::vector<std::string> road = {
        // the save-data state's question: the entry flow past its caption's end opens its yes/no
        // window, which is answered, and the state is released
        "func_0013D450+0x110", "func_0013CD40", "func_002D5F50", "func_002D9790", "func_002D6E30", "func_0013DAD0",
        // the title, its drum with the help text of its entry, turned and confirmed at the options
        "func_0013D450+0x140", "func_00310D10", "func_0016F130", "func_002C5080",
        // the options menu's main page; the game settings page: its build, its list selectors' build,
        // the selectors placed and their values shown, its caption text and update
        "func_002C48A0", "func_002CB3F0", "func_002CABF0", "func_002CCD20", "func_002CC350", "func_002CC330",
        "func_002CC960", "func_002CABB0", "func_002CAA80",
        // RIGHT steps a value up; the return row's commit and the page's destruction
        "func_002CD920", "func_002CB2C0", "func_002CDD10",
        // the memory card page built, its save row's save-to-card flow, the files' bytes
        "func_002CA6A0", "func_002D8330", "func_002D9610"};
    expect_in_order(trace, road, r.output);
    EXPECT_GE(blank_of(trace, "func_002CD920"), menu + 300) << "the first step up came before the RIGHT";
    EXPECT_GE(blank_of(trace, "func_002D9610"), asked + 30) << "the files written once the question was answered";
    printf("the start's question at vertical blank %u, the title at %u, the game settings page at %u, the memory card "
           "page at %u, the first file written at %u\n",
           blank_of(trace, "func_002D9790"), blank_of(trace, "func_0013D450+0x140"), blank_of(trace, "func_002CABF0"),
           blank_of(trace, "func_002CA6A0"), blank_of(trace, "func_002D9610"));
    const auto told = tagged(r.output, "text");
    for (const auto& [blank, line] : told) printf("[text %u] %s\n", blank, line.c_str());
    if (d.told != nullptr) {
        EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&](const auto& t) { return t.second.find(d.told) != std::string::npos; }))
            << d.told;
    }

    const auto [level, time] = level_and_time(take_ram(kept));
    printf("at blank %u: the options record's level %d, its time setting %d\n", kept, level, time);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(time, 2);
    for (const char* line : {"] create /BESLES-90817ASTREON (mode", "] write BESLES-90817ASTREON: 3496 bytes at 0"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line;
    const std::string saved = card_save_on_card(dir_).data;
    ASSERT_EQ(saved.size(), 3496u);
    uint32_t magic = 0, saved_level = 0, saved_time = 0;
    memcpy(&magic, saved.data(), 4);
    memcpy(&saved_level, saved.data() + 232, 4);
    memcpy(&saved_time, saved.data() + 236, 4);
    EXPECT_EQ(magic, 0x47584D43u) << "the save image's magic";
    EXPECT_EQ(saved_level, 2u) << "the saved options record's level, as the page stepped it";
    EXPECT_EQ(saved_time, 2u) << "the saved options record's time setting, as the page stepped it";
}

INSTANTIATE_TEST_SUITE_P(Offsets, DamagedTexts, ::testing::ValuesIn(k_damages),
                         [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

}  // namespace
