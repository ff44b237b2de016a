// The options, as a player reaches them: from the title's prompt by presses alone, the drum turned
// from the story to its last entry and confirmed into the options menu, whose main list, preview
// and pages run over the options record, and back to the title.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/roads/boot_run.h"

namespace {

using namespace boot_run;

// The drum turned from the story (entry 0) to the options (entry 6): six DOWN presses, each held
// as the versus' one and 40 blanks apart, longer than a turn of the drum; then CROSS confirms the
// options (and another falls in the drum's closing), before the menu can show.
constexpr unsigned k_options_confirm_at = 2100;
std::string presses_to_options() {
    std::string script = answer_script();
    for (unsigned v = k_player_start_from; v <= k_player_start_to; v += 60) script += "," + std::to_string(v) + ":START:8";
    for (unsigned k = 0; k < 6; ++k) script += "," + std::to_string(k_player_down_at + 40 * k) + ":DOWN:10";
    for (unsigned v = k_options_confirm_at; v <= k_options_confirm_at + 120; v += 60) script += "," + std::to_string(v) + ":CROSS:10";
    return script;
}

// A press every `every` blanks from `from` while `until` is not reached.
std::string presses(const char* button, unsigned from, unsigned until, unsigned every = 100, unsigned length = 10) {
    std::string script;
    for (unsigned v = from; v < until; v += every) script += "," + std::to_string(v) + ":" + button + ":" + std::to_string(length);
    return script;
}

// The options menu opens some 2360 blanks in on an idle machine (some 800 later on a loaded one):
// its step builds its members, loads its three files and its stream, builds the preview's scene
// and the main page, and fades in.
const std::vector<std::string> k_options_open = {
    // the drum confirmed at its last entry: the selection's case of result 6, state 17
    "func_0013DC10", "func_0013C900+0x198", "func_0013D450+0x548", "func_002C5080",
    // the step's build: the resource table, the preview task and its scene, built at once from its
    // preset and its cells started
    "func_002C39C0", "func_002DCC30", "func_002DC950", "func_002C5400", "func_002C58F0", "func_0016B540", "func_0016AAE0",
    "func_00167590",
    // the members once the files are in: the caption box, the main page and its widget, the title picture
    "func_002C48A0", "func_002BAF40", "func_002CB3F0", "func_002C6480", "func_00224050", "func_00225410", "func_002C9580",
    // the page's caption text and its update
    "func_002CB390", "func_002CB360"};

// The menu left: its fade, its parts waited for, its release and its end, then the flow's
// destruction of it.
const std::vector<std::string> k_options_leave = {"func_002C4D40", "func_002C4ED0", "func_002C5000"};

// What the options menu holds at a shot.
struct OptionsAtShot {
    bool read = false;
    unsigned step = 0, page_table = 0, widget_row = 0;
    int page_kind = -1;
    int record[25] = {};  // the options record's words
};
OptionsAtShot options_at_shot(const std::string& dump) {
    OptionsAtShot r;
    const RamDump ram{dump};
    if (!ram.whole()) return r;
    for (int k = 0; k < 25; ++k) r.record[k] = (int)ram.u32_at(0x00539D08 + 4 * k);
    const uint32_t system = ram.u32_at(0x005000A0), flow = system ? ram.u32_at(ram.u32_at(system + 28) + 4) : 0;
    const uint32_t menu = flow ? ram.u32_at(flow + 64) : 0;
    if (menu == 0 || ram.u32_at(menu + 56) != 0x004DC380) return r;
    r.read = true;
    r.step = ram.u32_at(menu, 2);
    const uint32_t page = ram.u32_at(menu + 96);
    if (page == 0) return r;
    r.page_kind = (int)ram.u32_at(page);
    r.page_table = ram.u32_at(page + 16);
    const uint32_t widget = ram.u32_at(page + 4);
    if (widget) r.widget_row = ram.u32_at(widget + 172, 2);
    return r;
}

// The drum's last entry confirmed: the options menu is built over the flow's state 17, its preview
// turns and its main page waits for the player; CIRCLE cancels the main list, whose leave case fades
// the menu out, waits for its parts, releases them and ends the task, which rebuilds the button
// assignment from the record; the flow destroys it and goes back to the title (state 7).
TEST_F(Boot, TheDrumsLastEntryOpensTheOptionsMenuWhoseCancelGoesBackToTheTitle) {
    const unsigned blanks = 3500, shot = 2900;
    const BootRun r = run(blanks, "--press " + presses_to_options() + presses("CIRCLE", 3000, 3450), 0, "KVORAN_RAM_DUMP=1",
                          std::to_string(shot) + ",");
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames, blanks);
    EXPECT_EQ(r.status, 0) << from_fatal(r.output);
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << from_fatal(r.output);
    const int engine = thread_of(trace, "func_002A7900");
    size_t at = in_order(trace, engine, k_player_road);
    EXPECT_GE(at, 26u) << "the player's road up to the drum's input: " << (at < k_player_road.size() ? k_player_road[at] : "");
    at = in_order(trace, engine, k_options_open);
    EXPECT_EQ(at, k_options_open.size()) << (at < k_options_open.size() ? k_options_open[at] : "") << "\n" << r.output;
    at = in_order(trace, engine, k_options_leave);
    EXPECT_EQ(at, k_options_leave.size()) << (at < k_options_leave.size() ? k_options_leave[at] : "") << "\n" << r.output;
    EXPECT_GE(blank_of(trace, "func_002C4D40"), 3000u) << "the menu left before the CIRCLE";
    printf("the drum confirmed at vertical blank %u, the options menu at %u, its main page at %u, released at %u\n",
           blank_of(trace, "func_0013DC10"), blank_of(trace, "func_002C5080"), blank_of(trace, "func_002CB3F0"),
           blank_of(trace, "func_002C4D40"));

    // While it waits: the options menu is the flow's child in state 17 at its step 10, its page the
    // main list (kind 0, class 0x4DC4E0) on row 0, the record at its defaults.
    const std::string ram = take_ram(shot);
    const OptionsAtShot menu = options_at_shot(ram);
    const FlowAtShot open = flow_at_shot(ram);
    EXPECT_EQ(open.state, 17);
    EXPECT_EQ(open.last_menu_result, 6);
    ASSERT_TRUE(menu.read) << "the options menu at the shot";
    printf("at blank %u: the menu's step %u, its page of kind %d (class %08X) on row %u\n", shot, menu.step, menu.page_kind,
           menu.page_table, menu.widget_row);
    EXPECT_EQ(menu.step, 10u);
    EXPECT_EQ(menu.page_kind, 0);
    EXPECT_EQ(menu.page_table, 0x004DC4E0u);
    EXPECT_EQ(menu.widget_row, 0u);
    const int defaults[25] = {1, 1, 1, 0, 100, 100, 100, 1, 2, 3, 4, 5, 0, 6, 0, 0, 1, 2, 3, 4, 5, 0, 6, 0, 0};
    for (int k = 0; k < 25; ++k) EXPECT_EQ(menu.record[k], defaults[k]) << "the options record's word +" << 4 * k;

    // At the end: the flow back in state 7 with the title scene as its child (or, on an idle
    // machine, past the title's time-out in the random battle, state 2, which the title's music
    // ending some 480 blanks after its return starts).
    const FlowAtShot end = flow_at_shot(take_ram(blanks));
    ASSERT_TRUE(end.read);
    printf("at the end: the flow in state %d, its child's class %08X\n", end.state, end.child_table);
    EXPECT_TRUE((end.state == 7 && end.child_table == 0x004D9E20u) || end.state == 2) << end.state;
}

// The main list's second row opens the game settings page (kind 2, class 0x4DC4B0), whose two list
// selectors show the record's level and time setting; RIGHT steps the level from 1 to 2, DOWN and
// RIGHT the time setting from 1 (600) to 2 (999), DOWN and CROSS on the return row keep them: the
// page's commit writes both into the options record, the menu refreshes its backup and opens the
// main list again on the row that opened the page.
TEST_F(Boot, TheGameSettingsPageStepsTheLevelAndTheTimeSettingIntoTheOptionsRecord) {
    // The steps start some 850 blanks after the menu opens on an idle machine, for a loaded one.
    const unsigned blanks = 4000;
    const std::string steps = ",3200:DOWN:10,3260:CROSS:10,3450:RIGHT:10,3510:DOWN:10,3570:RIGHT:10,3630:DOWN:10,3690:CROSS:10";
    const BootRun r = run(blanks, "--press " + presses_to_options() + steps, 0, "KVORAN_RAM_DUMP=1");
    const std::vector<Traced> trace = trace_of(r.output);
    print_counts(trace, r.frames, blanks);
    EXPECT_EQ(r.status, 0) << from_fatal(r.output);
    EXPECT_EQ(r.output.find("*** FATAL"), std::string::npos) << from_fatal(r.output);
    const int engine = thread_of(trace, "func_002A7900");
    size_t at = in_order(trace, engine, k_options_open);
    EXPECT_EQ(at, k_options_open.size()) << (at < k_options_open.size() ? k_options_open[at] : "") << "\n" << r.output;
    const std::vector<std::string> settings = {
        // the main list's result 1: the page switch to the game settings page, its build with its two
        // list selectors (the base init, the bounce), its caption text and update
        "func_002CB780", "func_002C4500", "func_002CDDC0", "func_002CABF0", "func_002CCD20", "func_002CC350", "func_002CD1F0",
        "func_002CD4D0", "func_002CABB0", "func_002CAA80", "func_002CC0D0", "func_002CCDC0",
        // RIGHT steps a value up
        "func_002CD920",
        // the return row: the page finished, its selectors hidden, its commit, its destruction
        "func_002CB230", "func_002CCAB0", "func_002CCB80", "func_002CB2C0", "func_002CDD10", "func_002CB320", "func_002CB190",
        "func_002CCCA0"};
    at = in_order(trace, engine, settings);
    EXPECT_EQ(at, settings.size()) << (at < settings.size() ? settings[at] : "") << "\n" << r.output;
    EXPECT_GE(blank_of(trace, "func_002CABF0"), 3260u);
    EXPECT_GE(blank_of(trace, "func_002CD920"), 3450u);
    EXPECT_GE(blank_of(trace, "func_002CB2C0"), 3690u);
    printf("the game settings page at vertical blank %u, the first step up at %u, its commit at %u\n",
           blank_of(trace, "func_002CABF0"), blank_of(trace, "func_002CD920"), blank_of(trace, "func_002CB2C0"));

    // At the end: the main list again, on row 1; the record's level 2 and time setting 2, the rest
    // at the defaults.
    const OptionsAtShot end = options_at_shot(take_ram(blanks));
    ASSERT_TRUE(end.read) << "the options menu at the end";
    printf("at the end: the menu's step %u, its page of kind %d on row %u, the level %d, the time setting %d\n", end.step,
           end.page_kind, end.widget_row, end.record[0], end.record[1]);
    EXPECT_EQ(end.page_kind, 0);
    EXPECT_EQ(end.widget_row, 1u);
    const int want[25] = {2, 2, 1, 0, 100, 100, 100, 1, 2, 3, 4, 5, 0, 6, 0, 0, 1, 2, 3, 4, 5, 0, 6, 0, 0};
    for (int k = 0; k < 25; ++k) EXPECT_EQ(end.record[k], want[k]) << "the options record's word +" << 4 * k;
}

}  // namespace
