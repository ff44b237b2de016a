// Damaged text files on the disc, reached by presses alone: the memory-card task's captions (a
// package of message tables inside the card package), the options menu's texts (a package of text
// lists) and the drum menu's help texts (one message table), each with every entry offset at one
// damaged value. The game's text code reads whatever bytes those offsets name as text codes and
// types, draws or measures them; the pages around them go on as on the disc as written, and the
// host process ends only at its last shot. Beside them, texts whose codes wait: the captions with a
// wait that no owner of the game's windows ends, or with waits that chain or loop, and the continue
// prompt's texts, damaged, typing still when the player answers or chaining their longest waits,
// whose prompt closes all the same; the chained and looping waits hold their roads less than two
// minutes longer than the disc as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/roads/boot_run.h"
#include "tests/roads/disc_parts.h"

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
    // The drum confirmed at the options at blank 2201, the menu open 255 blanks later (its main
    // page at 2478); each step leaves the menu's pages room, and the memory card page's as its own
    // road: the card's checks before its question and the three files' writes through the IOP's
    // threads. The captions typed through memory make the card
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

// ---- Texts whose codes wait ----

// Two minutes of the game's own time at the console's 60 frames a second: how much longer than on
// the disc as written a damaged text may hold a road, its waits together bounded.
constexpr unsigned k_two_minutes = 7200;

// A run on the disc as written, in a folder of its own inside the test's, with the same presses:
// the road whose milestones a damaged disc's are measured against.
class AgainstTheGoodDisc : public Boot {
protected:
    BootRun run_on_the_good_disc(unsigned blanks, const std::string& more) {
        const std::string damaged = dir_;
        dir_ += "/good";
        mkdir(dir_.c_str(), 0755);
        mkdir((dir_ + "/disc").c_str(), 0755);
        mkdir((dir_ + "/data").c_str(), 0755);
        BootRun r;
        if (fixtures::write_file(dir_ + "/game.iso", road_disc::image(road_disc::movie(KVORAN_ROAD_MOVIES))) &&
            fixtures::write_file(dir_ + "/disc/SLES_908.17", road_disc::executable())) {
            r = run(blanks, more);
        } else {
            ADD_FAILURE() << "the good disc's folder " << dir_;
        }
        dir_ = damaged;
        return r;
    }
};

// A message table of `messages` messages, all of them one text.
std::vector<uint8_t> table_of_one_text(uint32_t messages, const std::vector<uint16_t>& text) {
    std::vector<uint8_t> table;
    road_disc::le16(table, 0);
    for (uint32_t m = 0; m < messages; ++m) road_disc::le16(table, (uint16_t)(messages + 1));
    for (uint16_t v : text) road_disc::le16(table, v);
    return table;
}

// The card package with each variant's caption table (64 messages) holding one text for all its
// messages.
std::vector<uint8_t> card_package_with_caption_text(const std::vector<uint16_t>& text) {
    return road_disc::resource_package(
        {road_disc::icon_model(), road_disc::resource_package(std::vector<std::vector<uint8_t>>(7, table_of_one_text(64, text)))});
}

// Code 3's longest wait (its largest argument, 32,767, some 18 minutes) three times in a row, and
// the text's end.
const std::vector<uint16_t> k_the_longest_wait_three_times = {0, 3, 0, 32767, 0, 3, 0, 32767, 0, 3, 0, 32767, 0, 0xFFFF};

// A caption whose text waits where the empty caption [0, -1] ends: an outside release (code 11),
// which nothing of the game gives, or a timed wait of code 3's longest, alone, three times in a
// row, or with a jump back to its own message (code 2: every message is the one text), or the
// outside release with that jump. `waits` is how long the caption holds its window in the game's
// own frames: three seconds, a minute, and the minute and a half that a message's own time is
// bounded to; `told` the lines that tell it, each once.
struct CaptionWait {
    const char* name;
    std::vector<uint16_t> text;
    unsigned waits;
    std::vector<const char*> told;
};
constexpr const char* k_released = "waited three seconds for an outside release that nothing gives: typing goes on";
constexpr const char* k_a_minute = "waits 32767, longer than a minute: it waits a minute";
constexpr const char* k_held_too_long =
    "a minute and a half of the game's time, its waits and pages counted, without an end: the text ends there";
const CaptionWait k_caption_waits[] = {
    {"AnOutsideRelease", {0, 11, 0, 0xFFFF}, 180, {k_released}},
    {"TheLongestTimedWait", {0, 3, 0, 32767, 0, 0xFFFF}, 3600, {k_a_minute}},
    {"TheLongestWaitThreeTimes", k_the_longest_wait_three_times, 5400, {k_a_minute, k_held_too_long}},
    {"TheLongestWaitAndAJumpBack", {0, 3, 0, 32767, 0, 2, 0}, 5400, {k_a_minute, k_held_too_long}},
    {"AnOutsideReleaseAndAJumpBack", {0, 11, 0, 2, 0}, 5400, {k_released, k_held_too_long}}};
void PrintTo(const CaptionWait& c, std::ostream* os) { *os << c.name; }

constexpr unsigned k_caption_answers_from = 413;

class CaptionWaits : public AgainstTheGoodDisc, public ::testing::WithParamInterface<CaptionWait> {};

// The save-data state's question at the start is asked on the card task's caption, whose message
// the entry flow waits to see ended before it opens its yes/no window: the caption waits out its
// wait in the game's frames, told once, types on to its end code or is ended where its waits have
// held it a minute and a half, told once, and the window opens, the caption's time after the state
// began. UP and CROSS answer it (the pairs every second until 600 blanks before the run's end,
// which fall in the movie and the title once it is answered), the state is released, and the movie
// and the title follow: less than two minutes of the game's time later than on the disc as
// written, whose run with the same presses comes first, and each run lasts some 1,400 blanks past
// the good disc's title and the caption's time. The pairs start at k_caption_answers_from, so that
// the first UP comes some 45 blanks after the window opens (at 488, 3,909 or 5,706), once it has
// faded in: a pair whose UP came before the window took presses would have its CROSS take the card
// check, whose question waits out the caption's wait once more, past the run's end.
TEST_P(CaptionWaits, TheStartsQuestionWaitsOutItsCaptionsWaitAndTheTitleFollows) {
    const CaptionWait& c = GetParam();
    const std::vector<std::string> road = {// the save-data state, its entry flow waiting for the caption, the question's
                                           // window, answered, the state released
                                           "func_0013D450+0x110", "func_0013CD40", "func_002D5F50", "func_002D9790",
                                           "func_002D6E30", "func_0013DAD0",
                                           // the movie, the title's state and scene
                                           "func_0013D450+0x130", "func_0013D450+0x140", "func_0013C900"};
    constexpr unsigned k_good_blanks = 1400, k_room = 1400;
    const BootRun g = run_on_the_good_disc(k_good_blanks, "--press " + answer_script(k_good_blanks - 600, k_caption_answers_from));
    const std::vector<Traced> good = checked_trace(g, k_good_blanks);
    expect_in_order(good, road, g.output);
    const unsigned good_window = blank_of(good, "func_002D9790"), good_title = blank_of(good, "func_0013D450+0x140");
    printf("on the disc as written: the question's window at vertical blank %u, the title at %u\n", good_window, good_title);

    const unsigned blanks = good_title + c.waits + k_room;
    ASSERT_TRUE(fixtures::write_file(dir_ + "/game.iso",
                                     road_disc::image_with(road_disc::movie(KVORAN_ROAD_MOVIES),
                                                           {{road_disc::k_package_file, card_package_with_caption_text(c.text)}})));
    const BootRun r = run(blanks, "--press " + answer_script(blanks - 600, k_caption_answers_from));
    const std::vector<Traced> trace = checked_trace(r, blanks);
    expect_in_order(trace, road, r.output);
    const unsigned window = blank_of(trace, "func_002D9790"), title = blank_of(trace, "func_0013D450+0x140");
    printf("the save-data state at vertical blank %u, its entry flow at %u, the question's window at %u, the title at %u: %d "
           "and %d blanks after the disc as written's\n",
           blank_of(trace, "func_0013CD40"), blank_of(trace, "func_002D5F50"), window, title, (int)window - (int)good_window,
           (int)title - (int)good_title);
    EXPECT_GE(window, blank_of(trace, "func_0013CD40") + c.waits) << "the window before the caption's time";
    EXPECT_LE(window, good_window + k_two_minutes) << "the window two minutes after the disc as written's";
    EXPECT_LE(title, good_title + k_two_minutes) << "the title two minutes after the disc as written's";
    const auto told = tagged(r.output, "text");
    for (const auto& [blank, line] : told) printf("[text %u] %s\n", blank, line.c_str());
    for (const char* line : c.told)
        EXPECT_EQ(std::count_if(told.begin(), told.end(), [&](const auto& t) { return t.second.find(line) != std::string::npos; }),
                  1)
            << line;
}

INSTANTIATE_TEST_SUITE_P(Codes, CaptionWaits, ::testing::ValuesIn(k_caption_waits),
                         [](const ::testing::TestParamInfo<CaptionWait>& i) { return std::string(i.param.name); });

// The continue prompt's text package (file 6): one text list a variant, its messages 0 to 3 the
// two items' texts, 4 to 6 the fighter's reactions of the opening, the first item and the second.
constexpr uint32_t k_choice_texts = 6;
constexpr uint32_t k_title_table = 0x004D9E20;  // the title scene's class table

// A text list in which the opening's reaction (message 4) is a long text built of nested texts:
// eight times message 7, which is ten times message 8, ten page changes; so 800 pages, a minute
// of typing and more. Every other message is empty. The file stays within the 2,048 bytes the
// prompt's resource table reads of it.
std::vector<uint8_t> choice_texts_with_a_long_opening_reaction() {
    std::vector<uint16_t> e(10, 0);  // the count's slot, then messages 0 to 8
    const auto text = [&](std::vector<unsigned> messages, uint16_t code, uint16_t parameter, unsigned times) {
        for (unsigned m : messages) e[m + 1] = (uint16_t)e.size();
        for (unsigned k = 0; k < times; ++k) {
            e.push_back(0), e.push_back(code);
            if (code == 5) e.push_back(parameter);
        }
        e.push_back(0), e.push_back(0xFFFF);
    };
    text({0, 1, 2, 3, 5, 6}, 0, 0, 0);
    text({4}, 5, 7, 8);
    text({7}, 5, 8, 10);
    text({8}, 6, 0, 10);
    std::vector<uint8_t> list;
    for (uint16_t v : e) road_disc::le16(list, v);
    return road_disc::resource_package(std::vector<std::vector<uint8_t>>(7, list));
}

// The continue prompt's texts: every entry offset one past the package, so that each variant's
// list, its items' texts and its reactions' are read from the memory after it; or the list with
// the long opening reaction, which types on when the player answers; or the list whose every
// message is code 3's longest wait three times, which its windows wait out until their messages
// have held them a minute and a half (the items' texts in their width's preparing steps, the
// reactions in the game's frames), the player pressing CROSS every 300 blanks after the answer
// meanwhile, measured against the disc as written.
std::vector<uint8_t> choice_texts_one_past() {
    const std::vector<uint8_t> texts = road_disc::file_bytes(k_choice_texts);
    return with_entry_offsets(texts, (uint32_t)texts.size());
}
std::vector<uint8_t> choice_texts_of_the_longest_wait_three_times() {
    return road_disc::resource_package(std::vector<std::vector<uint8_t>>(7, table_of_one_text(8, k_the_longest_wait_three_times)));
}
struct PromptTexts {
    const char* name;
    std::vector<uint8_t> (*texts)();
    bool damaged, measured;
};
const PromptTexts k_prompt_texts[] = {{"OnePast", choice_texts_one_past, true, false},
                                      {"TypingWhenAnswered", choice_texts_with_a_long_opening_reaction, false, false},
                                      {"TheLongestWaitThreeTimes", choice_texts_of_the_longest_wait_three_times, true, true}};
void PrintTo(const PromptTexts& p, std::ostream* os) { *os << p.name; }

// What a RAM dump holds of the continue prompt's reaction (the BattleState's +700, its +96) and of
// its text window (the reaction's +92): the reaction's step and kind, the window's state, its
// ended bit and its sub-text depth.
struct ReactionAtShot {
    bool read = false;
    unsigned step = 0, kind = 0, state = 0, ended = 0;
    int depth = 0;
};
ReactionAtShot reaction_at_shot(const std::string& dump) {
    ReactionAtShot r;
    const RamDump ram{dump};
    const uint32_t b = ram.u32_at(0x0050023C), t = b ? ram.u32_at(b + 700) : 0, f = t ? ram.u32_at(t + 96) : 0;
    const uint32_t w = f ? ram.u32_at(f + 92) : 0;
    if (!ram.whole() || w == 0) return r;
    r.read = true;
    r.step = ram.u32_at(f, 2), r.kind = ram.u32_at(f + 148);
    r.state = ram.u32_at(w + 604, 2), r.ended = ram.u32_at(w + 504, 1) & 1, r.depth = (int16_t)ram.u32_at(w + 542, 2);
    return r;
}

class PromptWaits : public AgainstTheGoodDisc, public ::testing::WithParamInterface<PromptTexts> {};

// The stage run's battle lost on its time-out, as the stage-run boots play it (the story's drum
// entry confirmed, the opening choice's first entry, no fight), goes on to the continue prompt,
// whose opening reaction types its text, the reaction's voice waiting for the text's end. The
// player answers "no" (DOWN and CROSS) while the long text still types, two texts deep: the
// second item's reaction shows its own message, which ends at its end code, its voice plays and
// ends, and the prompt's closing, which waits for that voice, closes its children; the battle
// reads the answer and is released, the stage flow ends and the flow is back at the title. The
// damaged texts go the same way, whatever the memory after the package holds; the texts that wait
// their longest three times go the same way too, their children closed, the stage flow ended and
// the flow back at the title less than two minutes of the game's time later than on the disc as
// written, whose run comes first, told once.
TEST_P(PromptWaits, TheContinuePromptAnsweredNoClosesAndTheRunGoesOn) {
    const PromptTexts& p = GetParam();
    // The stage-run boots' road to the lost battle and their answer "no": CROSS confirms the drum's
    // story and, from 2,300 blanks on, the opening choice's first entry; the fight starts at blank
    // 2467 and its time-out comes 3,616 later; the prompt takes presses from its choosing step at
    // 6222. The answer's closing plays the reaction's voice, some ten seconds.
    // RAM shots every 200 blanks from 7,400 on find the flow back at the title after the stage
    // flow's end (its prompt closes on its music some seconds later and the rotation goes on); for
    // the texts measured against the disc as written, from a minute and a half less 400 blanks after
    // that disc's stage flow ended to two minutes and 400 blanks after it.
    constexpr unsigned k_waiting_at = 7100, k_no_at = 7150, k_blanks = 8800, k_end_shots_from = 7400, k_shot_every = 200,
                       k_held = 5400;
    std::string script = presses_to_the_drum();
    for (unsigned v = k_player_confirm_at; v <= k_player_confirm_at + 180; v += 60) script += press_at(v, "CROSS");
    for (unsigned v = 2300; v < 3200; v += 60) script += press_at(v, "CROSS");
    script += press_at(k_no_at, "DOWN");
    for (unsigned v = k_no_at + 40; v <= k_no_at + 160; v += 60) script += press_at(v, "CROSS");
    if (p.measured)
        for (unsigned v = k_no_at + 300; v < k_blanks + k_two_minutes + 400; v += 300) script += press_at(v, "CROSS");
    const std::vector<std::string> road = {
        // the stage flow, the battle built and fought, the round decided
        "func_0013D450+0x170", "func_002BE230", "func_002FA470", "func_002F2BA0", "func_002ECE50",
        // the continue prompt built and started, its reaction set up and started, its choosing
        "func_00362F20", "func_003625C0", "func_003645B0", "func_00364030", "func_00361C00",
        // the closing, its children closed and asked whether they are done, the answer read, the
        // prompt deleted, the battle released, the stage flow's end
        "func_003616D0", "func_00364C10", "func_00364470", "func_00364360", "func_00362CA0", "func_00362E60", "func_002F24D0",
        "func_002BDE60"};

    unsigned blanks = k_blanks, shots_from = k_end_shots_from, good_children = 0, good_stage_end = 0;
    if (p.measured) {
        const BootRun g = run_on_the_good_disc(k_blanks, "--press " + script);
        const std::vector<Traced> good = checked_trace(g, k_blanks);
        expect_the_title_waited_for_start(good);
        expect_in_order(good, road, g.output);
        good_children = blank_of(good, "func_00364C10"), good_stage_end = blank_of(good, "func_002BDE60");
        printf("on the disc as written: the closing at vertical blank %u, its children closed at %u, the stage flow's end at %u\n",
               blank_of(good, "func_003616D0"), good_children, good_stage_end);
        blanks = good_stage_end + k_two_minutes + 400;  // on the shots' steps from the first
        shots_from = good_stage_end + k_held - 400;
    }
    ASSERT_TRUE(fixtures::write_file(dir_ + "/game.iso", road_disc::image_with(road_disc::movie(KVORAN_ROAD_MOVIES),
                                                                               {{k_choice_texts, p.texts()}})));
    std::string shots = std::to_string(k_waiting_at) + ",";
    for (unsigned v = shots_from; v < blanks; v += k_shot_every) shots += std::to_string(v) + ",";
    const BootRun r = run(blanks, "--press " + script, 0, "KVORAN_RAM_DUMP=1", shots);
    const std::vector<Traced> trace = checked_trace(r, blanks);
    expect_the_title_waited_for_start(trace);
    expect_in_order(trace, road, r.output);
    printf("the continue prompt at vertical blank %u, its choosing at %u, its closing at %u, its children closed at %u, its "
           "answer read at %u, the stage flow's end at %u\n",
           blank_of(trace, "func_00362F20"), blank_of(trace, "func_00361C00"), blank_of(trace, "func_003616D0"),
           blank_of(trace, "func_00364C10"), blank_of(trace, "func_00362CA0"), blank_of(trace, "func_002BDE60"));
    EXPECT_GE(blank_of(trace, "func_003616D0"), k_no_at) << "the closing came before the answer";
    if (p.measured) {
        const unsigned children = blank_of(trace, "func_00364C10"), stage_end = blank_of(trace, "func_002BDE60");
        printf("its children closed %d blanks, the stage flow ended %d blanks after the disc as written's\n",
               (int)children - (int)good_children, (int)stage_end - (int)good_stage_end);
        EXPECT_LE(children, good_children + k_two_minutes) << "the children closed two minutes after the disc as written's";
        EXPECT_LE(stage_end, good_stage_end + k_two_minutes) << "the stage flow's end two minutes after the disc as written's";
        const auto told = tagged(r.output, "text");
        for (const auto& [blank, line] : told) printf("[text %u] %s\n", blank, line.c_str());
        EXPECT_EQ(std::count_if(told.begin(), told.end(),
                                [&](const auto& t) { return t.second.find(k_held_too_long) != std::string::npos; }),
                  1);
    }

    const ReactionAtShot waiting = reaction_at_shot(take_ram(k_waiting_at));
    printf("at blank %u: the reaction's step %u, kind %u; its text's state %u, ended %u, depth %d\n", k_waiting_at,
           waiting.step, waiting.kind, waiting.state, waiting.ended, waiting.depth);
    ASSERT_TRUE(waiting.read) << "the prompt's reaction at the shot before the answer";
    if (!p.damaged) {
        // The opening's reaction waits for its text, which types on two texts deep.
        EXPECT_EQ(waiting.step, 1u);
        EXPECT_EQ(waiting.kind, 0u);
        EXPECT_EQ(waiting.ended, 0u);
        EXPECT_EQ(waiting.depth, 2);
        EXPECT_EQ(waiting.state, 6000u);
    }
    if (p.measured) {
        // The opening's reaction waits for its text, which waits out one of its timed waits.
        EXPECT_EQ(waiting.step, 1u);
        EXPECT_EQ(waiting.kind, 0u);
        EXPECT_EQ(waiting.ended, 0u);
        EXPECT_EQ(waiting.depth, 0);
        EXPECT_EQ(waiting.state, 201u);
    }
    // The first shot after the stage flow's end (a few frames after it) finds the flow at the title.
    const unsigned stage_end = blank_of(trace, "func_002BDE60") + 10;
    bool seen = false;
    for (unsigned v = shots_from; v <= blanks; v += k_shot_every) {
        const std::string ram = take_ram(v);
        if (v < stage_end || seen) continue;
        seen = true;
        const FlowAtShot end = flow_at_shot(ram);
        ASSERT_TRUE(end.read) << "the RAM of the shot at " << v;
        printf("at blank %u: the flow's state %d, its child %08X\n", v, end.state, end.child_table);
        EXPECT_EQ(end.state, 7) << "the flow back at the title at " << v;
        EXPECT_EQ(end.child_table, k_title_table) << v;
    }
    EXPECT_TRUE(seen) << "no shot after the stage flow's end at " << stage_end;
}

INSTANTIATE_TEST_SUITE_P(Texts, PromptWaits, ::testing::ValuesIn(k_prompt_texts),
                         [](const ::testing::TestParamInfo<PromptTexts>& i) { return std::string(i.param.name); });

}  // namespace
