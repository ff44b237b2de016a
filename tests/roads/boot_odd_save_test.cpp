// Saves whose checksum holds but whose values lie outside what the game writes, as a card edited
// or damaged so that its sum still matches leaves them: the port executable on the one disc, the
// save on its card, played by presses alone from the title's prompt through the modes that read
// each field. The load takes the save as it is; each use of a field bounds it, logs it once and
// takes the field's default there; no run ends in the fatal dump. The options' run saves the record
// as its pages left it, which a second kvoran loads; the rankings' runs save nothing, and the card
// keeps its files.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/roads/boot_run.h"

namespace {

using namespace boot_run;

// The save image's fields (the European layout) and the options record's words.
constexpr uint32_t k_options = 0x00539D08, k_counter = 0x00539D6C, k_progress = 0x00539D6E, k_completion = 0x00539D70;
constexpr uint32_t k_int_ranking = 0x00539D74, k_float_ranking = 0x00539D9C;
constexpr uint32_t k_int_defaults = 0x00411EC0, k_float_defaults = 0x00411EF0;
// The button assignment the battle reads: port p's mask of action n at +18p + 2n.
constexpr uint32_t k_assignment = 0x00524FB0;

void put_word(std::string& bytes, size_t at, uint32_t v) { memcpy(&bytes[at], &v, 4); }
uint32_t f32_bits(float f) {
    uint32_t v;
    memcpy(&v, &f, 4);
    return v;
}

// How many of the output's lines hold `text`.
unsigned lines_with(const std::string& output, const std::string& text) {
    unsigned n = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++n;
    return n;
}

// Whether a run's card layer read the save's data file, the whole image.
bool read_the_save(const std::string& output) {
    for (const auto& line : tagged(output, "mc"))
        if (line.second.rfind("read ", 0) == 0 &&
            line.second.find(std::string(k_card_save_folder) + ": 3496 bytes") != std::string::npos)
            return true;
    return false;
}

// A run on a save whose checksum holds: a first run gives the game's own save image, the defaults
// its start-up wrote (the flow waits at the variant select meanwhile); the test changes fields of
// it, refreshes its checksum and puts it on the card with the icon files, as a save from an
// earlier session. The runs' save-data state loads it over the live image, asking nothing.
class OddSave : public Boot {
protected:
    // The changed image with its checksum refreshed, on the card.
    CardSave put_odd_save(std::string image) {
        saved_ = save_checksum_refreshed(std::move(image));
        return put_save_on_card(dir_, saved_);
    }
public:
    BootRun run_with_shots(unsigned blanks, const std::string& more, const std::string& earlier) {
        return run(blanks, more, 0, "KVORAN_RAM_DUMP=1", earlier);
    }
    std::string take_shot(unsigned blank) { return take_ram(blank); }

protected:
    std::string saved_;
};

// ---- The options record: its pages, the button assignment and a stage run's battle ----

// The options record's 25 words as the save holds them: every setting word outside its values
// (the level the review's -2000000000, a float's NaN read as a word), port 0's action words past
// the actions 0 to 8 on six buttons (L1 and L2 on 3 and 8, which stand), its vibration 2, port 1's
// R2, L1 and L2 past the actions and its vibration -1.
constexpr int32_t k_odd_options[25] = {
    -2000000000, INT_MAX, INT_MIN, -1, 0x7FC00000, -1000000, 101,  // the settings
    9, -1, INT_MAX, INT_MIN, 100, 0x7FC00000, 3, 8, 2,               // port 0
    1, 2, 3, 4, 5, 0x7FC00000, -1, -2, -1};                          // port 1
// What the pages show of them: the game settings' level and time their default 1, the sound page's
// output mode normal (0) and its three levels 100; port 0's rows each button's default action
// (the disc's choice c is action c), L1 and L2 their own, the vibration off (choice 1).
constexpr int32_t k_shown_rows[9] = {1, 2, 3, 4, 5, 0, 3, 8, 1};
// The controller page keeps the rows it showed when it is left (the page's accept writes them into
// port 0's entry, the vibration off 0); the other pages' cancels put the card's words back.
constexpr int32_t k_kept_rows[9] = {1, 2, 3, 4, 5, 0, 3, 8, 0};

// The options record's words in a shot's RAM.
std::vector<int32_t> options_at(const RamDump& ram) {
    std::vector<int32_t> words;
    for (uint32_t k = 0; k < 25; ++k) words.push_back((int32_t)ram.u32_at(k_options + 4 * k));
    return words;
}
const std::vector<int32_t> k_odd_words(std::begin(k_odd_options), std::end(k_odd_options));

// The options menu's page at a shot: its kind, and the values its selectors hold (the game
// settings page's two lists; the sound page's list and its three sliders) or its rows' choices
// (the controller page's eight button rows and the vibration row), with the page's state.
struct PageAtShot {
    int kind = -1, state = -1;
    std::vector<float> values;
    std::vector<int> rows;
};
PageAtShot page_at(const RamDump& ram) {
    PageAtShot p;
    const uint32_t flow = flow_task_at(ram), menu = flow ? ram.u32_at(flow + 64) : 0;
    if (menu == 0 || ram.u32_at(menu + 56) != 0x004DC380) return p;
    const uint32_t page = ram.u32_at(menu + 96);
    if (page == 0) return p;
    p.kind = (int)ram.u32_at(page);
    const auto value = [&](uint32_t selector) { return ram.f32_at(ram.u32_at(selector + 32)); };
    if (p.kind == 2) {
        for (uint32_t i = 0; i < 2; ++i) p.values.push_back(value(ram.u32_at(page + 20) + 240 * i));
    } else if (p.kind == 3) {
        p.values.push_back(value(ram.u32_at(page + 20)));
        for (uint32_t i = 0; i < 3; ++i) p.values.push_back(value(ram.u32_at(page + 24) + 240 * i));
    } else if (p.kind == 4) {
        p.state = (int)ram.u32_at(page + 52);
        for (uint32_t i = 0; i < 9; ++i) p.rows.push_back((int16_t)ram.u32_at(ram.u32_at(page + 20) + 144 * i + 4, 2));
    }
    return p;
}

// The drum turned from the story to the options and confirmed (as the options' own roads do),
// then in the menu, some 850 blanks after it opens: the main list's second row,
// the game settings page, which shows the level and the time setting, cancelled (CIRCLE: the
// menu writes its backup of the record back), and opened and cancelled once more, a second use of
// both words; the third row, the controller page, player 1 chosen, its rows from port 0's entry,
// the edit cancelled and the player menu left (which keeps the rows the page showed); the fourth
// row, the sound page, which writes its four values into the record every frame while it is open,
// cancelled; the first row, the memory card page, whose save row writes the record as the pages
// left it over the card's save (its question opens on no: UP and CROSS say yes, as the options'
// own road answers it, with the room that road gives the card's checks and the files' writes), and its
// return row; the last row, above the first, leaves the menu, which rebuilds the button
// assignment from the record.
// The title's drum opens at the options: six UPs turn it to the story, CROSS starts a stage run,
// whose opening choice CROSS answers (a run at level 0), and its first battle's fight.
constexpr unsigned k_settings_at = 3260, k_settings_shot = 3430, k_settings_cancel = 3460;
constexpr unsigned k_settings_again_at = 3710, k_settings_again_shot = 3880, k_settings_again_cancel = 3910;
constexpr unsigned k_controller_at = 4210, k_player_at = 4440, k_rows_shot = 4640, k_rows_cancel = 4670,
                   k_player_menu_cancel = 4870;
constexpr unsigned k_sound_at = 5160, k_sound_shot = 5350, k_sound_cancel = 5380, k_main_shot = 5570;
constexpr unsigned k_card_page_at = k_main_shot + 320, k_card_save_at = k_card_page_at + 190,
                   k_card_answer_at = k_card_save_at + 700, k_card_saved = k_card_answer_at + 650;
constexpr unsigned k_leave_at = k_card_saved + 510, k_story_confirm = k_leave_at + 730, k_odd_fight_from = k_story_confirm + 1400,
                   k_odd_options_blanks = k_odd_fight_from + 380;
// The second kvoran on the card the first left: the answers to the variant select, the title's
// prompt left with START, and its drum at the shot.
constexpr unsigned k_second_blanks = 1800;

std::string presses_through_the_options() {
    std::string script = presses_to_options();
    script += press_at(k_settings_at - 60, "DOWN") + press_at(k_settings_at, "CROSS") + press_at(k_settings_cancel, "CIRCLE");
    script += press_at(k_settings_again_at, "CROSS") + press_at(k_settings_again_cancel, "CIRCLE");
    script += press_at(k_controller_at - 60, "DOWN") + press_at(k_controller_at, "CROSS") + press_at(k_player_at, "CROSS") +
              press_at(k_rows_cancel, "CIRCLE") + press_at(k_player_menu_cancel, "CIRCLE");
    script += press_at(k_sound_at - 60, "DOWN") + press_at(k_sound_at, "CROSS") + press_at(k_sound_cancel, "CIRCLE");
    for (unsigned k = 0; k < 3; ++k) script += press_at(k_card_page_at - 260 + 100 * k, "UP");
    script += press_at(k_card_page_at, "CROSS") + press_at(k_card_save_at, "CROSS");
    script += press_at(k_card_answer_at, "UP") + press_at(k_card_answer_at + 20, "CROSS");
    script += press_at(k_card_saved + 150, "DOWN") + press_at(k_card_saved + 210, "DOWN") + press_at(k_card_saved + 270, "CROSS");
    script += press_at(k_leave_at - 60, "UP") + press_at(k_leave_at, "CROSS");
    for (unsigned k = 0; k < 6; ++k) script += press_at(k_leave_at + 430 + 40 * k, "UP");
    for (unsigned v = k_story_confirm; v <= k_story_confirm + 120; v += 60) script += press_at(v, "CROSS");
    for (unsigned v = k_story_confirm + 400; v + 100 < k_odd_fight_from; v += 60) script += press_at(v, "CROSS");
    return script;
}

TEST_F(OddSave, TheOptionsPagesTheButtonsAndAStageRunsBattleTakeTheDefaultsOfAnOptionsRecordOutsideItsValues) {
    std::string image = start_up_save_image();
    for (uint32_t k = 0; k < 25; ++k) put_word(image, k_options - k_save_image_at + 4 * k, (uint32_t)k_odd_options[k]);
    put_odd_save(image);

    std::string shots;
    for (unsigned v : {k_settings_shot, k_settings_again_shot, k_rows_shot, k_sound_shot, k_main_shot})
        shots += std::to_string(v) + ",";
    const BootRun r = run(k_odd_options_blanks, "--press " + presses_through_the_options(), 0, "KVORAN_RAM_DUMP=1", shots);
    const std::vector<Traced> trace = checked_trace(r, k_odd_options_blanks);
    expect_the_title_waited_for_start(trace);
    EXPECT_TRUE(read_the_save(r.output)) << "the load read no save from the card";
    expect_in_order(trace,
                    {// the load over the live image, the title, the drum's last entry: the options menu
                     "func_0013D450+0x110", "func_002D7490", "func_0013D450+0x140", "func_00235B80", "func_0013D450+0x548",
                     "func_002C39C0",
                     // the game settings page built with its list selectors, left: the page's end
                     "func_002CABF0", "func_002CC350", "func_002CB230",
                     // the controller page, its rows from the entry, player 1's rows edited, the page's end
                     "func_002C7FA0", "func_002C6760", "func_002C6D10", "func_002CDAF0",
                     // the sound page, its selectors, its commit of every frame, its release
                     "func_002C98D0", "func_002CB970", "func_002CA150", "func_002CA260",
                     // the memory card page, its save-to-card flow and the bytes of each file it writes
                     "func_002CA6A0", "func_002D8330", "func_002D9610",
                     // the menu's release (whose rebuild of the button assignment first ran at the start-up);
                     // the stage flow, its battle, the fight
                     "func_002C4D40", "func_0013D450+0x170", "func_002BE230", "func_00351070",
                     "func_002F9E50", "func_002F2BA0"},
                    r.output);

    // The game settings page shows the level's and the time setting's default at both visits; the
    // record keeps the card's words.
    for (unsigned shot : {k_settings_shot, k_settings_again_shot}) {
        SCOPED_TRACE(shot);
        const std::string settings_ram = take_ram(shot);
        const PageAtShot settings = page_at(RamDump{settings_ram});
        ASSERT_EQ(settings.kind, 2) << "the game settings page";
        EXPECT_EQ(settings.values, (std::vector<float>{1.0f, 1.0f}));
        EXPECT_EQ(options_at(RamDump{settings_ram}), k_odd_words);
    }

    // The controller page's rows: each button's default action, the vibration off.
    const std::string rows_ram = take_ram(k_rows_shot);
    const PageAtShot rows = page_at(RamDump{rows_ram});
    ASSERT_EQ(rows.kind, 4) << "the controller page at blank " << k_rows_shot;
    EXPECT_EQ(rows.state, 3) << "editing player 1's rows";
    EXPECT_EQ(rows.rows, std::vector<int>(std::begin(k_shown_rows), std::end(k_shown_rows)));
    EXPECT_EQ(options_at(RamDump{rows_ram}), k_odd_words) << "the rows not yet kept";
    std::vector<int32_t> kept = k_odd_words;
    std::copy(std::begin(k_kept_rows), std::end(k_kept_rows), kept.begin() + 7);

    // The sound page: normal output and full levels, which it writes into the record while it is
    // open; its cancel puts the card's words back.
    const std::string sound_ram = take_ram(k_sound_shot);
    const PageAtShot sound = page_at(RamDump{sound_ram});
    ASSERT_EQ(sound.kind, 3) << "the sound page at blank " << k_sound_shot;
    EXPECT_EQ(sound.values, (std::vector<float>{0.0f, 100.0f, 100.0f, 100.0f}));
    std::vector<int32_t> written = kept;
    written[3] = 0, written[4] = written[5] = written[6] = 100;
    EXPECT_EQ(options_at(RamDump{sound_ram}), written);
    const RamDump main{take_ram(k_main_shot)};
    EXPECT_EQ(page_at(main).kind, 0) << "the main list after the sound page";
    EXPECT_EQ(options_at(main), kept) << "the record after the pages";

    // The memory card page's save, once its question was answered: the save's three files written.
    printf("the memory card page at vertical blank %u, its save flow at %u, the first file written at %u\n",
           blank_of(trace, "func_002CA6A0"), blank_of(trace, "func_002D8330"), blank_of(trace, "func_002D9610"));
    EXPECT_GE(blank_of(trace, "func_002D9610"), k_card_answer_at + 20) << "the files written once the question was answered";
    for (const char* line : {"] write BESLES-90817ASTREON: 3496 bytes at 0", "] write icon.icn: 1008 bytes at 0",
                             "] write icon.sys: 964 bytes at 0"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line;

    // The stage run's fight: the level's factor and the difficulty of a level outside 1 to 3 (0.0,
    // the first battle of a run adding no base), the time limit of the default setting 1, which the
    // game settings page showed (the setting is none of 0 to 3); the buttons as the controller
    // page kept port 0's (L1 with CIRCLE on 3, L2 on 8) and, on port 1, R2, L1 and L2 on their
    // default actions 0, 6 and 0, their words none.
    const std::string fight = take_ram(k_odd_options_blanks);
    const BattleAtShot b = battle_at_shot(fight);
    ASSERT_TRUE(b.read) << "the battle at blank " << k_odd_options_blanks;
    const RamDump ram{fight};
    const uint32_t battle = ram.u32_at(0x0050023C);
    printf("the fight: step %u, time limit %u, the sides' level words %08X and %08X\n", b.step, b.limit,
           ram.u32_at(battle + 732 + 48), ram.u32_at(battle + 784 + 48));
    EXPECT_EQ(flow_at_shot(fight).child_table, 0x004DBFF0u) << "the stage flow";
    EXPECT_EQ(b.step, 4u);
    EXPECT_EQ(b.limit, 600u) << "the default time setting's limit";
    EXPECT_EQ(ram.u32_at(battle + 732 + 48), 0u) << "side 0: the factor of a level outside 1 to 3";
    EXPECT_EQ(ram.u32_at(battle + 784 + 48), 0u) << "the computer's difficulty";
    const uint16_t port0[9] = {0x0200, 0x8000, 0x4000, 0x2400, 0x1000, 0x0800, 0, 0, 0x0100};
    const uint16_t port1[9] = {0x0300, 0x8000, 0x4000, 0x2000, 0x1000, 0x0800, 0x0400, 0, 0};
    for (uint32_t a = 0; a < 9; ++a) {
        EXPECT_EQ(ram.u32_at(k_assignment + 2 * a, 2), port0[a]) << "port 0's action " << a;
        EXPECT_EQ(ram.u32_at(k_assignment + 18 + 2 * a, 2), port1[a]) << "port 1's action " << a;
    }
    EXPECT_EQ(options_at(ram), kept) << "the record in the fight";

    // Each use logged: the stage flow's level and the match's time setting at its battle's set-up,
    // the sound page's level word. Logged once where the run used the value again: the level and the
    // time setting over the game settings page's two visits, the six odd buttons of port 0's rows in
    // the controller page's one load of them, port 1's three odd buttons in the assignment's rebuild.
    EXPECT_EQ(lines_with(r.output, "stage flow: the options level -2000000000 has no difficulty"), 1u) << r.output;
    EXPECT_EQ(lines_with(r.output, "match setup: the time setting 2147483647 is none of 0 to 3"), 1u);
    EXPECT_EQ(lines_with(r.output, "options record: word +20 holds -1000000"), 1u);
    EXPECT_EQ(lines_with(r.output, "options record: word +0 holds -2000000000"), 1u);
    EXPECT_EQ(lines_with(r.output, "options record: word +4 holds 2147483647"), 1u);
    EXPECT_EQ(lines_with(r.output, "func_002C6760: action "), 1u);
    EXPECT_EQ(lines_with(r.output, "is not an action: its default"), 1u);

    // The second kvoran loads the card as the first saved it: its start's load reads the save, and
    // its record is the one the pages left, the card's words but port 0's rows as the controller
    // page kept them.
    const BootRun again = run(k_second_blanks, "--press " + presses_to_the_drum(), 0, "KVORAN_RAM_DUMP=1");
    const std::vector<Traced> second_trace = checked_trace(again, k_second_blanks);
    expect_the_title_waited_for_start(second_trace);
    EXPECT_TRUE(read_the_save(again.output)) << "the second kvoran's load read no save from the card";
    expect_in_order(second_trace, {"func_0013D450+0x110", "func_002D7490", "func_0013D450+0x140"}, again.output);
    const RamDump loaded{take_ram(k_second_blanks)};
    ASSERT_TRUE(loaded.whole());
    EXPECT_EQ(options_at(loaded), kept) << "the record the second kvoran loaded";
}

// ---- The rankings: the time trial's and survival's ranking screens ----

// The drum's entries 2 to 4 opened by the save as the ladder's clear opens them (its unlock
// entries 59 to 61, unlocked and their marks shown), so that no notice waits for them.
constexpr uint32_t k_unlock_flags = 0x00539C30;
void open_the_play_modes(std::string& image) {
    for (uint32_t e = 59; e <= 61; ++e) image[k_unlock_flags - k_save_image_at + e] = 0x05;
}
void put_ranking(std::string& image, uint32_t table, const uint32_t (&values)[5], const uint32_t (&tags)[5]) {
    for (uint32_t k = 0; k < 5; ++k) {
        put_word(image, table - k_save_image_at + 8 * k, values[k]);
        put_word(image, table - k_save_image_at + 8 * k + 4, tags[k]);
    }
}

// The disc's default rankings (0x411EC0 and 0x411EF0): survival's wins 8 down to 0 by twos, the
// time trial's two to ten minutes of frames, each with the characters 1, 2, 3, 4, 1.
constexpr uint32_t k_default_wins[5] = {8, 6, 4, 2, 0}, k_default_characters[5] = {1, 2, 3, 4, 1};
constexpr float k_default_times[5] = {7200.0f, 14400.0f, 21600.0f, 28800.0f, 36000.0f};
// The ranking art's digit 0 (the digits 0 to 9 follow it).
constexpr unsigned k_digit_zero = 90;

// A ranking screen in a shot's RAM, the play mode's child: its step, kind and highlighted place,
// and for each place the frame its records 1 and 2 show (the character, and its second picture 44
// on), the frame of its record 3 (the ones of a score) and of its record 7 (the ones of a time's
// minutes).
struct RankingAtShot {
    bool shown = false;
    unsigned step = 0;
    int kind = 0, highlighted = 0;
    std::vector<int> character, second, ones, minutes;
};
RankingAtShot ranking_screen_at(const RamDump& ram) {
    RankingAtShot r;
    const uint32_t flow = flow_task_at(ram), mode = flow ? ram.u32_at(flow + 64) : 0;
    const uint32_t screen = mode ? ram.u32_at(mode + 60) : 0;
    if (screen == 0 || ram.u32_at(screen + 56) != 0x004DFFF0) return r;
    r.step = ram.u32_at(screen, 2), r.kind = (int)ram.u32_at(screen + 88), r.highlighted = (int)ram.u32_at(screen + 92);
    const uint32_t owners = ram.u32_at(screen + 76);
    if (owners == 0 || r.step < 256) return r;
    r.shown = true;
    for (uint32_t p = 0; p < 5; ++p) {
        const uint32_t owner = owners + 160 * (p + 1), frames = ram.u32_at(owner + 132), records = ram.u32_at(owner + 144);
        const auto frame = [&](uint32_t k) { return (int)((ram.u32_at(records + 320 * k + 188) - frames) / 64); };
        r.character.push_back(frame(1)), r.second.push_back(frame(2)), r.ones.push_back(frame(3));
        r.minutes.push_back(frame(7));
    }
    return r;
}

// A play mode from the save: the player's presses to the drum's entry and its confirmation, CROSS
// every 60 blanks through the select and the first screens, then the mode's own presses; a RAM
// shot every 200 blanks from `shots_from`, the first that finds the ranking screen shown read and
// the later ones dropped. The ranking screen waits for a CROSS to rest and another to leave: the
// roads' CROSSes stand k_screen_cross_every apart once their fight is near, so that it stays for
// two shots or more. No press moves a yes/no window's cursor (those move by UP and DOWN): the
// closing save prompt's CROSS says yes, the save flow's question before it overwrites the save on
// the card opens on no, which CROSS takes, and the run saves nothing.
constexpr unsigned k_screen_cross_every = 450;
struct RankingRoad {
    BootRun run;
    std::vector<Traced> trace;
    RankingAtShot ranking;
    std::string at_ranking;  // the shot's RAM
    unsigned fight_limit = 0;  // the time limit of the first shot in a fight
};
RankingRoad play_to_the_ranking(OddSave& t, unsigned entry, const std::string& presses, unsigned shots_from, unsigned end) {
    std::string script = player_presses_to_entry(entry);
    for (unsigned v = player_entry_confirm_at(entry) + 400; v + 100 < 3000; v += 60) script += press_at(v, "CROSS");
    std::string earlier;
    std::vector<unsigned> blanks;
    for (unsigned v = shots_from; v < end; v += 200) blanks.push_back(v), earlier += std::to_string(v) + ",";
    blanks.push_back(end);
    RankingRoad road;
    road.run = t.run_with_shots(end, "--press " + script + presses, earlier);
    road.trace = checked_trace(road.run, end);
    for (unsigned v : blanks) {
        std::string dump = t.take_shot(v);
        const BattleAtShot b = battle_at_shot(dump);
        if (road.fight_limit == 0 && b.read && b.step == 4) road.fight_limit = b.limit;
        if (road.ranking.shown) continue;
        const RankingAtShot r = ranking_screen_at(RamDump{dump});
        if (!r.shown) continue;
        road.ranking = r, road.at_ranking = std::move(dump);
        printf("the ranking screen at the shot of blank %u\n", v);
    }
    return road;
}

// The time trial on a save whose time ranking holds a negative time, a NaN's and an infinity's
// bits, 1e30 and a time that fits, with tags none of which is a character (but 87, the last form
// of character 43, which is one). The run plays its table as the time trial's own road does and its
// total (768 frames) takes its place by the console's comparison: ahead of the NaN and the
// infinity, which compare as the largest float, behind the negative time, at place 1; the screen
// shows the default's time and character at every place whose value or tag the card holds odd.
// The completion counter and bytes hold odd values beside them, which the reward's unlock and its
// re-evaluation of the level entries read.
TEST_F(OddSave, TheTimeTrialsRankingScreenShowsTheDefaultsOfTheOddTimesAndTagsItsRankingHolds) {
    std::string image = start_up_save_image();
    open_the_play_modes(image);
    const uint32_t times[5] = {f32_bits(-1.0f), 0x7FC00000, 0x7F800000, f32_bits(1e30f), f32_bits(100000.0f)};
    const uint32_t tags[5] = {0xDEADBEEF, 0xFFFFFFFF, 88, 87, 0x80000000};
    put_ranking(image, k_float_ranking, times, tags);
    put_word(image, k_counter - k_save_image_at, 0xFFFF);  // and the progress halfword 0
    put_word(image, k_completion - k_save_image_at, 0x7F0080FF);
    const CardSave card = put_odd_save(image);

    // The fight's and the screens' presses of the time trial's own road up to k_time_trial_sparse,
    // well before the fight (at blank 5960); then its RIGHTs and SQUAREs alone, which the screens
    // take none of, and CROSS every k_screen_cross_every blanks.
    constexpr unsigned k_time_trial_sparse = 4400, k_time_trial_end = 9600;
    std::string presses = fight_and_confirm_presses(3000, k_time_trial_sparse);
    for (unsigned v = k_time_trial_sparse; v + 100 < k_time_trial_end; v += 96) {
        presses += press_at(v, "RIGHT", 20);
        for (unsigned k : {36u, 60u, 84u}) presses += press_at(v + k, "SQUARE", 6);
    }
    for (unsigned v = k_time_trial_sparse; v + 100 < k_time_trial_end; v += k_screen_cross_every)
        presses += press_at(v + 24, "CROSS", 5);
    const RankingRoad road = play_to_the_ranking(*this, 4, presses, 4600, k_time_trial_end);
    expect_in_order(road.trace,
                    {"func_0013D450+0x110", "func_002D7490", "func_0013D450+0x140", "func_0013C900+0x178",
                     "func_0013D450+0x3f0", "func_00326510", "func_002F9E50", "func_002F2BA0", "func_002E6290",
                     // the place in the ranking, the insertion, the result screens
                     "func_002DA440", "func_002DA2A0", "func_0035FD00", "func_0035EC80", "func_0035E700", "func_0035DA80"},
                    road.run.output);
    ASSERT_TRUE(road.ranking.shown) << "no shot of the ranking screen";
    const RankingAtShot& r = road.ranking;
    EXPECT_EQ(r.kind, 4);
    EXPECT_EQ(r.highlighted, 1) << "the run's place";
    // Places 0, 2, 3 and 4 the defaults' characters (1, 3, 4) and 87's (43); place 1 the run's, 0.
    EXPECT_EQ(r.character, (std::vector<int>{1, 0, 3, 4, 43}));
    EXPECT_EQ(r.second, (std::vector<int>{45, 44, 47, 48, 87}));
    // The defaults' minutes at the odd times: 2, 6, 8 and 10 (its ones 0).
    for (uint32_t p : {0u, 2u, 3u, 4u})
        EXPECT_EQ(r.minutes[p], (int)k_digit_zero + (int)(k_default_times[p] / 3600.0f) % 10) << "place " << p;
    EXPECT_EQ(r.minutes[1], (int)k_digit_zero) << "the run's time, under a minute";
    // The ranking holds what it held, the run's record inserted at place 1.
    const RamDump ram{road.at_ranking};
    const uint32_t held[5][2] = {{times[0], tags[0]}, {0, 0}, {times[1], tags[1]}, {times[2], tags[2]}, {times[3], tags[3]}};
    for (uint32_t p = 0; p < 5; ++p) {
        if (p == 1) continue;
        EXPECT_EQ(ram.u32_at(k_float_ranking + 8 * p), held[p][0]) << "place " << p;
        EXPECT_EQ(ram.u32_at(k_float_ranking + 8 * p + 4), held[p][1]) << "place " << p;
    }
    printf("the run's total time %.9g\n", ram.f32_at(k_float_ranking + 8));
    EXPECT_EQ(ram.f32_at(k_float_ranking + 8), 768.0f) << "the run's total time";
    EXPECT_EQ(ram.u32_at(k_float_ranking + 12), 0u) << "the run's character";
    EXPECT_EQ(ram.u32_at(k_counter, 2), 0xFFFFu);
    // Logged once for the times and once for the characters, at the first odd place, though the
    // screen showed four odd times and three odd characters.
    EXPECT_EQ(lines_with(road.run.output, "the time ranking's place 0 holds the value BF800000"), 1u);
    EXPECT_EQ(lines_with(road.run.output, "the time ranking's place 0 holds the character -559038737"), 1u);
    EXPECT_EQ(lines_with(road.run.output, "the time ranking's place "), 2u);
    EXPECT_TRUE(card_save_on_card(dir_) == card) << "the card's save changed";
}

// Survival on a save whose survival ranking holds wins past a halfword, negative ones and a 0,
// with tags past the characters, and whose time setting is 0 (300), which its battles take. The
// player does not fight: the first fight runs out of time, the run's record (no win) takes no
// place, and the ranking screen shows the default's wins and character at every place whose value
// or tag the card holds odd (place 4's 0 wins and 87 stand).
TEST_F(OddSave, SurvivalsRankingScreenShowsTheDefaultsOfTheOddWinsAndTagsItsRankingHolds) {
    std::string image = start_up_save_image();
    open_the_play_modes(image);
    const uint32_t wins[5] = {0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, 70000, 0};
    const uint32_t tags[5] = {0xDEADBEEF, 88, 0xFFFFFFFF, 1000, 87};
    put_ranking(image, k_int_ranking, wins, tags);
    put_word(image, k_options - k_save_image_at + 4, 0);  // the time setting 0: 300
    const CardSave card = put_odd_save(image);

    // The select's CROSS, then CROSS every k_screen_cross_every blanks, which the fight takes none of.
    constexpr unsigned k_survival_end = 7800;
    std::string presses;
    for (unsigned v = 3000; v + 100 < k_survival_end; v += k_screen_cross_every) presses += press_at(v, "CROSS");
    const RankingRoad road = play_to_the_ranking(*this, 3, presses, 3600, k_survival_end);
    expect_in_order(road.trace,
                    {"func_0013D450+0x110", "func_002D7490", "func_0013D450+0x140", "func_0013C900+0x168",
                     "func_0013D450+0x3e0", "func_003258F0", "func_002F9E50", "func_002F2BA0",
                     // the run's place (none), the result screens
                     "func_002DA610", "func_0035FD00", "func_0035EC80", "func_0035E700", "func_0035DA80"},
                    road.run.output);
    ASSERT_TRUE(road.ranking.shown) << "no shot of the ranking screen";
    EXPECT_EQ(road.fight_limit, 300u) << "the time setting 0's limit";
    const RankingAtShot& r = road.ranking;
    EXPECT_EQ(r.kind, 3);
    EXPECT_EQ(r.highlighted, 5) << "no place";
    EXPECT_EQ(r.character, (std::vector<int>{1, 2, 3, 4, 43}));
    EXPECT_EQ(r.second, (std::vector<int>{45, 46, 47, 48, 87}));
    for (uint32_t p = 0; p < 5; ++p) EXPECT_EQ(r.ones[p], (int)(k_digit_zero + k_default_wins[p])) << "place " << p;
    const RamDump ram{road.at_ranking};
    for (uint32_t p = 0; p < 5; ++p) {
        EXPECT_EQ(ram.u32_at(k_int_ranking + 8 * p), wins[p]) << "place " << p;
        EXPECT_EQ(ram.u32_at(k_int_ranking + 8 * p + 4), tags[p]) << "place " << p;
    }
    // Logged once for the wins and once for the characters, at the first place, though the screen
    // showed four odd wins and four odd characters.
    EXPECT_EQ(lines_with(road.run.output, "the survival ranking's place 0 holds the value 7FFFFFFF"), 1u);
    EXPECT_EQ(lines_with(road.run.output, "the survival ranking's place 0 holds the character -559038737"), 1u);
    EXPECT_EQ(lines_with(road.run.output, "the survival ranking's place "), 2u);
    EXPECT_TRUE(card_save_on_card(dir_) == card) << "the card's save changed";
}

}  // namespace
