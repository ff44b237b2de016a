// The options, as a player reaches them: from the title's prompt by presses alone, the drum turned
// from the story to its last entry and confirmed into the options menu, whose main list, preview
// and pages run over the options record, and back to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/roads/boot_run.h"

namespace {

using namespace boot_run;

// A press every `every` blanks from `from` while `until` is not reached.
std::string presses(const char* button, unsigned from, unsigned until, unsigned every = 100, unsigned length = 10) {
    std::string script;
    for (unsigned v = from; v < until; v += every) script += "," + std::to_string(v) + ":" + button + ":" + std::to_string(length);
    return script;
}

// The options menu opens at blank 2356: its step builds its members, loads its three files and its
// stream, builds the preview's scene and the main page (at 2378), and fades in.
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

// Where the pages' steps begin, and their room: some 1,200 blanks after the menu has opened, as
// the memory card page's steps begin. Within a page the presses stand 100 blanks apart, and a
// page's build or fade (some 30 blanks) gets 250 before the next press; a RAM shot stands 150
// blanks from the presses around it.
constexpr unsigned k_steps_from = k_options_steps_from, k_step = 100, k_page_wait = 250, k_shot_room = 150;

// A run of the options road, checked as every boot run is, with its drum and its menu's main page
// ready for the single presses meant for them (the page's build some 50 blanks before the first
// step, so that it has faded in), and the menu's opening in order.
std::vector<Traced> options_trace(const BootRun& r, unsigned blanks) {
    const std::vector<Traced> trace = checked_trace(r, blanks);
    expect_the_drum_ready(trace);
    expect_ready_for(trace, "func_002CB360", k_steps_from - 50, "the options menu's main page");
    expect_in_order(trace, k_options_open, r.output);
    return trace;
}

// The menu left: its fade, its parts waited for, its release and its end, then the flow's
// destruction of it.
const std::vector<std::string> k_options_leave = {"func_002C4D40", "func_002C4ED0", "func_002C5000"};

// Presses at given blanks, each held ten blanks unless said.
struct Press {
    unsigned at;
    const char* button;
    unsigned length = 10;
};
std::string script(std::initializer_list<Press> list) {
    std::string s;
    for (const Press& p : list) s += "," + std::to_string(p.at) + ":" + p.button + ":" + std::to_string(p.length);
    return s;
}

// The options record at its defaults, word by word.
constexpr int k_defaults[25] = {1, 1, 1, 0, 100, 100, 100, 1, 2, 3, 4, 5, 0, 6, 0, 0, 1, 2, 3, 4, 5, 0, 6, 0, 0};

// Each function ran first at the blank of the press that leads to it or later.
void expect_not_before(const std::vector<Traced>& trace, std::initializer_list<std::pair<const char*, unsigned>> firsts) {
    for (const auto& [name, blank] : firsts) EXPECT_GE(blank_of(trace, name), blank) << name;
}

// What the options menu holds at a shot: its step, the text number its caption shows, its page and
// the page's widget row; of the controller page, its state, its help text, its row cursor and the
// action code each button row shows (its choice's entry in the rows' code table, 0x4B2810).
struct OptionsAtShot {
    bool read = false;
    unsigned step = 0, caption_text = 0, page_table = 0, widget_row = 0;
    int page_kind = -1, page_state = -1, page_help = -1, page_row = -1;
    unsigned row_code[8] = {};
    int record[25] = {};  // the options record's words
};
OptionsAtShot options_at_shot(const std::string& dump) {
    OptionsAtShot r;
    const RamDump ram{dump};
    if (!ram.whole()) return r;
    for (int k = 0; k < 25; ++k) r.record[k] = (int)ram.u32_at(0x00539D08 + 4 * k);
    const uint32_t flow = flow_task_at(ram);
    const uint32_t menu = flow ? ram.u32_at(flow + 64) : 0;
    if (menu == 0 || ram.u32_at(menu + 56) != 0x004DC380) return r;
    r.read = true;
    r.step = ram.u32_at(menu, 2);
    r.caption_text = ram.u32_at(menu + 84, 2);
    const uint32_t page = ram.u32_at(menu + 96);
    if (page == 0) return r;
    r.page_kind = (int)ram.u32_at(page);
    r.page_table = ram.u32_at(page + 16);
    if (r.page_kind == 4) {
        r.page_state = (int)ram.u32_at(page + 52), r.page_help = (int)ram.u32_at(page + 64);
        r.page_row = (int16_t)ram.u32_at(page + 36, 2);
        const uint32_t rows = ram.u32_at(page + 20);  // 144-byte rows, each with its choice at +4
        for (uint32_t i = 0; i < 8; ++i) r.row_code[i] = ram.u32_at(0x004B2810 + 2 * ram.u32_at(rows + 144 * i + 4, 2), 2);
    }
    const uint32_t widget = ram.u32_at(page + 4);
    if (widget) r.widget_row = ram.u32_at(widget + 172, 2);
    return r;
}

// The drum's last entry confirmed: the options menu is built over the flow's state 17, its preview
// turns and its main page waits for the player; CIRCLE cancels the main list, whose leave case fades
// the menu out, waits for its parts, releases them and ends the task, which rebuilds the button
// assignment from the record; the flow destroys it and goes back to the title (state 7).
TEST_F(Boot, TheDrumsLastEntryOpensTheOptionsMenuWhoseCancelGoesBackToTheTitle) {
    const unsigned shot = k_steps_from - 200, blanks = k_steps_from + 500;
    const BootRun r = run(blanks, "--press " + presses_to_options() + presses("CIRCLE", k_steps_from, blanks - 50), 0,
                          "KVORAN_RAM_DUMP=1",
                          std::to_string(shot) + ",");
    const std::vector<Traced> trace = options_trace(r, blanks);
    const int engine = thread_of(trace, "func_002A7900");
    size_t at = in_order(trace, engine, k_player_road);
    EXPECT_GE(at, 26u) << "the player's road up to the drum's input: " << (at < k_player_road.size() ? k_player_road[at] : "");
    expect_in_order(trace, k_options_leave, r.output);
    EXPECT_GE(blank_of(trace, "func_002C4D40"), k_steps_from) << "the menu left before the CIRCLE";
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
    for (int k = 0; k < 25; ++k) EXPECT_EQ(menu.record[k], k_defaults[k]) << "the options record's word +" << 4 * k;

    // At the end: the flow back at the title and past its time-out, in the random battle (state 2,
    // its task the child), which the title's music ending some 480 blanks after its return starts.
    const FlowAtShot end = flow_at_shot(take_ram(blanks));
    ASSERT_TRUE(end.read);
    printf("at the end: the flow in state %d, its child's class %08X\n", end.state, end.child_table);
    EXPECT_EQ(end.state, 2);
    EXPECT_EQ(end.child_table, 0x004DC0E0u);
}

// The main list's second row opens the game settings page (kind 2, class 0x4DC4B0), whose two list
// selectors show the record's level and time setting; RIGHT steps the level from 1 to 2, DOWN and
// RIGHT the time setting from 1 (600) to 2 (999), DOWN and CROSS on the return row keep them: the
// page's commit writes both into the options record, the menu refreshes its backup and opens the
// main list again on the row that opened the page. The main list's last row leaves the menu for
// the title, whose drum opens at once at the options; six UP presses turn it to the story and CROSS
// starts a stage run, whose opening choice CROSS answers (a run at level 0). Its battle takes both
// settings: the match record's time limit 999, and the level's factor 0.5, which the record's
// defaults give side 0 and the stage's difficulty gives the computer's side (the first battle of
// a run adds no base to it), where the default level 1 gives 0.3.
TEST_F(Boot, TheGameSettingsPageStepsTheLevelAndTheTimeSettingIntoTheOptionsRecordWhichTheStageRunsBattleTakes) {
    // The stage run's presses stand as the stage run's own road has them after its drum's
    // confirmation.
    const unsigned page = k_steps_from + k_step, first_step = page + k_page_wait, commit = first_step + 4 * k_step,
                   kept = commit + 2 * k_shot_room, leave = kept + k_shot_room + 2 * k_step, confirm = leave + 730,
                   fight_from = confirm + 1400, blanks = fight_from + 380;
    std::string steps = script({{k_steps_from, "DOWN"}, {page, "CROSS"}, {first_step, "RIGHT"}, {first_step + k_step, "DOWN"},
                                {first_step + 2 * k_step, "RIGHT"}, {first_step + 3 * k_step, "DOWN"}, {commit, "CROSS"}});
    steps += script({{leave - 2 * k_step, "UP"}, {leave - k_step, "UP"}, {leave, "CROSS"}});
    for (unsigned k = 0; k < 6; ++k) steps += script({{leave + 430 + 40 * k, "UP"}});
    for (unsigned v = confirm; v <= confirm + 120; v += 60) steps += script({{v, "CROSS"}});
    for (unsigned v = confirm + 400; v + 100 < fight_from; v += 60) steps += script({{v, "CROSS"}});
    const BootRun r = run(blanks, "--press " + presses_to_options() + steps, 0, "KVORAN_RAM_DUMP=1", std::to_string(kept) + ",");
    const std::vector<Traced> trace = options_trace(r, blanks);
    const std::vector<std::string> settings = {
        // the main list's result 1: the page switch to the game settings page, its build with its two
        // list selectors (the base init, the bounce), its caption text and update
        "func_002CB780", "func_002C4500", "func_002CDDC0", "func_002CABF0", "func_002CCD20", "func_002CC350", "func_002CD1F0",
        "func_002CD4D0", "func_002CABB0", "func_002CAA80", "func_002CC0D0", "func_002CCDC0",
        // RIGHT steps a value up
        "func_002CD920",
        // the return row: the page finished, its selectors hidden, its commit, its destruction
        "func_002CB230", "func_002CCAB0", "func_002CCB80", "func_002CB2C0", "func_002CDD10", "func_002CB320", "func_002CB190",
        "func_002CCCA0",
        // the menu left; the stage flow built, its opening choice, the battle stage's side records
        // and time limit, the BattleState built and set up from the match record, the fight
        "func_002C4D40", "func_002C5000", "func_0013D450+0x170", "func_002BE230", "func_003673B0", "func_002BDF80",
        "func_00351070", "func_002FA470", "func_002F9E50", "func_002F2BA0"};
    expect_in_order(trace, settings, r.output);
    expect_not_before(trace,
                      {{"func_002CABF0", page}, {"func_002CD920", first_step}, {"func_002CB2C0", commit}, {"func_002BE230", confirm}});
    printf("the game settings page at vertical blank %u, the first step up at %u, its commit at %u, the stage flow at %u, the "
           "fight at %u\n",
           blank_of(trace, "func_002CABF0"), blank_of(trace, "func_002CD920"), blank_of(trace, "func_002CB2C0"),
           blank_of(trace, "func_002BE230"), blank_of(trace, "func_002F2BA0"));

    // Once kept: the main list again, on row 1; the record's level 2 and time setting 2, the rest
    // at the defaults.
    const OptionsAtShot end = options_at_shot(take_ram(kept));
    ASSERT_TRUE(end.read) << "the options menu at blank " << kept;
    printf("at blank %u: the menu's step %u, its page of kind %d on row %u, the level %d, the time setting %d\n", kept,
           end.step, end.page_kind, end.widget_row, end.record[0], end.record[1]);
    EXPECT_EQ(end.page_kind, 0);
    EXPECT_EQ(end.widget_row, 1u);
    const int want[25] = {2, 2, 1, 0, 100, 100, 100, 1, 2, 3, 4, 5, 0, 6, 0, 0, 1, 2, 3, 4, 5, 0, 6, 0, 0};
    for (int k = 0; k < 25; ++k) EXPECT_EQ(end.record[k], want[k]) << "the options record's word +" << 4 * k;

    // In the stage run's fight: the battle's match record (at the BattleState's +728) with the time
    // limit and both sides' level words (each side record's float +48).
    const std::string fight = take_ram(blanks);
    const BattleAtShot b = battle_at_shot(fight);
    ASSERT_TRUE(b.read) << "the battle at blank " << blanks;
    const FlowAtShot flow = flow_at_shot(fight);
    const RamDump ram{fight};
    const uint32_t battle = ram.u32_at(0x0050023C);
    printf("the fight: step %u, the flow's child %08X, time limit %u, the sides' level words %08X and %08X\n", b.step,
           flow.child_table, b.limit, ram.u32_at(battle + 732 + 48), ram.u32_at(battle + 784 + 48));
    EXPECT_EQ(flow.child_table, 0x004DBFF0u) << "the stage flow";
    EXPECT_EQ(b.step, 4u);
    EXPECT_EQ(b.limit, 999u);
    EXPECT_EQ(ram.u32_at(battle + 732 + 48), 0x3F000000u) << "side 0: level 2's factor";
    EXPECT_EQ(ram.u32_at(battle + 784 + 48), 0x3F000000u) << "the computer's difficulty: level 2's factor";
}

// The sound-effect volume a request carries: the options' effect volume (percent) turned into its
// gain, which multiplies the requested volume, truncated.
unsigned effect_volume(unsigned requested, int percent) {
    const float x = (float)percent / 100.0f;
    const float gain = std::min(x <= 0.0f ? x : x * 0.95f + 0.05f, 1.0f);
    return (unsigned)(int)((float)requested * gain);
}

// The main list's fourth row opens the sound page (kind 3, class 0x4DC450): its output mode's list
// selector and its three level sliders, bar and knob, show the record's values. RIGHT steps the
// output mode from normal to mono; DOWN twice and LEFT held lower the effect volume, the slider
// stepping down and its knob following each frame the button is held (its 20 blanks take the
// volume from 100 to 60); DOWN twice and CROSS on the return row keep them. The page writes its
// four values into the record every frame and re-applies the output mode, so each request after a
// change carries it: the sound-effect requests the sound
// driver's RPC server receives go from the full volume (127 at 100 %) and the centre-right pan of
// the menus (64) to the lowered volume and the mono pan (63), the CROSS's own request last.
TEST_F(Boot, TheSoundPageSetsMonoOutputAndALowerEffectVolumeWhichTheNextSoundRequestsCarry) {
    const unsigned page = k_steps_from + 3 * k_step, first_step = page + k_page_wait, lower = first_step + 3 * k_step,
                   keep = lower + 120 + 2 * k_step, blanks = keep + 420;
    const std::string folder = dir_ + "/rssd";
    mkdir(folder.c_str(), 0755);
    const std::string steps = script({{k_steps_from, "DOWN"}, {k_steps_from + k_step, "DOWN"}, {k_steps_from + 2 * k_step, "DOWN"},
                                      {page, "CROSS"}, {first_step, "RIGHT"}, {first_step + k_step, "DOWN"},
                                      {first_step + 2 * k_step, "DOWN"}, {lower, "LEFT", 20}, {lower + 120, "DOWN"},
                                      {lower + 120 + k_step, "DOWN"}, {keep, "CROSS"}});
    const BootRun r = run(blanks, "--press " + presses_to_options() + steps, 0,
                          "KVORAN_RAM_DUMP=1 KVORAN_RSSD_DUMP='" + folder + "'");
    const std::vector<Traced> trace = options_trace(r, blanks);
    const std::vector<std::string> sound = {
        // the main list's result 3: the sound page built, its list selector and its three sliders
        // (constructed, built with their bar and knob, placed, their knob at the record's value)
        "func_002CB780", "func_002C4500", "func_002C98D0", "func_002CC350", "func_002CC040", "func_002CB970",
        "func_002CB920", "func_002CBDF0",
        // its caption text, its update: the selectors' and the sliders' updates, the commit
        "func_002C9870", "func_002C96A0", "func_002CC0D0", "func_002CB860", "func_002CA150",
        // RIGHT steps the output mode up, LEFT the effect volume down
        "func_002CD920", "func_002CD880",
        // the return row: finished, the sliders hidden and asked ready, the page destroyed with its sliders
        "func_002CA080", "func_002CBE60", "func_002CBF20", "func_002CDBB0", "func_002CA260", "func_002C9FE0", "func_002CBFE0"};
    expect_in_order(trace, sound, r.output);
    expect_not_before(trace,
                      {{"func_002C98D0", page}, {"func_002CD920", first_step}, {"func_002CD880", lower}, {"func_002CDBB0", keep}});
    printf("the sound page at vertical blank %u, the output stepped at %u, the volume lowered from %u, kept at %u\n",
           blank_of(trace, "func_002C98D0"), blank_of(trace, "func_002CD920"), blank_of(trace, "func_002CD880"),
           blank_of(trace, "func_002CDBB0"));

    // At the end: the main list again, on row 3; the record in mono with a lower effect volume,
    // the rest at the defaults.
    const OptionsAtShot end = options_at_shot(take_ram(blanks));
    ASSERT_TRUE(end.read) << "the options menu at the end";
    const int volume = end.record[5];
    printf("at the end: the menu's step %u, its page of kind %d on row %u, the output mode %d, the effect volume %d\n",
           end.step, end.page_kind, end.widget_row, end.record[3], volume);
    EXPECT_EQ(end.page_kind, 0);
    EXPECT_EQ(end.widget_row, 3u);
    EXPECT_EQ(end.record[3], 1) << "mono";
    EXPECT_EQ(volume, 60);
    for (int k = 0; k < 25; ++k) {
        if (k != 3 && k != 5) {
            EXPECT_EQ(end.record[k], k_defaults[k]) << "the options record's word +" << 4 * k;
        }
    }

    // The requests: the first ones (the title's and the menu's, before the page) at the full volume
    // and the normal pan; the last, the CROSS's confirmation (sound 2), at the lowered volume and
    // the mono pan, and so are the ones after the last step of the slider: 12 of the 31 in mono.
    const std::vector<SoundRequest> requests = sound_requests(folder);
    ASSERT_EQ(requests.size(), 31u);
    printf("%zu sound-effect requests: the first sound %u at volume %u pan %u, the last sound %u at volume %u pan %u\n",
           requests.size(), requests.front().id & 0xFFFF, requests.front().volume, requests.front().pan,
           requests.back().id & 0xFFFF, requests.back().volume, requests.back().pan);
    EXPECT_EQ(requests.front().volume, 127u);
    EXPECT_EQ(requests.front().pan, 64u);
    EXPECT_EQ(requests.back().id & 0xFFFF, 2u) << "the confirmation";
    EXPECT_EQ(requests.back().volume, effect_volume(127, volume)) << "at the effect volume " << volume;
    EXPECT_EQ(requests.back().pan, 63u) << "mono";
    const auto mono = std::count_if(requests.begin(), requests.end(), [](const SoundRequest& q) { return q.pan == 63; });
    EXPECT_EQ(mono, 12) << "the slider's steps, the DOWNs and the confirmation in mono";
}

// The main list's third row opens the controller page (kind 4, class 0x4DC420): its eleven rows,
// pad picture, highlights and title are built and its player menu shows. CROSS chooses player 1:
// the rows take port 0's controller entry and the panel fades in. RIGHT steps SQUARE's row from
// action 1 to 2, DOWN and LEFT CROSS's row from 2 to 1; CROSS keeps them: every required action is
// still assigned, so the page writes the rows into port 0's entry and fades out to its player menu.
// While the rows are edited the caption shows the page's help text, 48 for a button row. DOWN
// twice and CROSS leave the player menu, and the page; the main list's last row leaves the menu,
// which rebuilds the button assignment from the record: port 0's action 1 is now CROSS and its
// action 2 SQUARE, port 1 keeps the defaults; the flow goes back to the title.
TEST_F(Boot, TheControllerPageSwapsPlayerOnesSquareAndCrossActionsIntoTheButtonAssignment) {
    const unsigned page = k_steps_from + 2 * k_step, player = page + 300, first_step = player + k_page_wait,
                   editing = first_step + 2 * k_step + k_shot_room, keep = editing + k_shot_room,
                   player_menu = keep + k_page_wait, kept = player_menu + 2 * k_step + k_page_wait,
                   leave = kept + k_shot_room + 2 * k_step, blanks = leave + 300;
    const std::string steps = script({{k_steps_from, "DOWN"}, {k_steps_from + k_step, "DOWN"}, {page, "CROSS"}, {player, "CROSS"},
                                      {first_step, "RIGHT"}, {first_step + k_step, "DOWN"}, {first_step + 2 * k_step, "LEFT"},
                                      {keep, "CROSS"}, {player_menu, "DOWN"}, {player_menu + k_step, "DOWN"},
                                      {player_menu + 2 * k_step, "CROSS"}, {leave - 2 * k_step, "DOWN"}, {leave - k_step, "DOWN"},
                                      {leave, "CROSS"}});
    const BootRun r = run(blanks, "--press " + presses_to_options() + steps, 0, "KVORAN_RAM_DUMP=1",
                          std::to_string(editing) + "," + std::to_string(kept) + ",");
    const std::vector<Traced> trace = options_trace(r, blanks);
    const std::vector<std::string> controller = {
        // the main list's result 2: the page built (its rows, their bounce, their places, the
        // highlights and their places, the title), the rows from port 0's entry, the player menu
        "func_002CB780", "func_002C4500", "func_002C7FA0", "func_002C9490", "func_002C8F40", "func_002C8D50", "func_002C87F0",
        "func_002C8600", "func_002C8460", "func_002C6760", "func_002C6130",
        // the caption's help text, the page's update in the player menu, the rows' and title's updates
        "func_002C60B0", "func_002C7800", "func_002C72C0", "func_002C8B90", "func_002C8370",
        // player 1 chosen: the page asked ready, the fade in with the opacity set, the editing
        "func_002C7970", "func_002C7250", "func_002C7BC0", "func_002C6D10",
        // RIGHT steps a row's choice, DOWN moves the row cursor
        "func_002C89F0", "func_002C5EF0",
        // CROSS: the required actions checked, the rows into the entry, the fade out
        "func_002C6B90", "func_002C65C0", "func_002C6C90",
        // the player menu left: the page destroyed and its parts released
        "func_002CDAF0", "func_002C7D80", "func_002C7EA0",
        // the menu left and released
        "func_002C4D40", "func_002C5000"};
    expect_in_order(trace, controller, r.output);
    expect_not_before(trace, {{"func_002C7FA0", page}, {"func_002C6D10", player}, {"func_002C89F0", first_step},
                              {"func_002C65C0", keep}, {"func_002CDAF0", player_menu + 2 * k_step}});
    printf("the controller page at vertical blank %u, editing at %u, the first step at %u, kept at %u, left at %u\n",
           blank_of(trace, "func_002C7FA0"), blank_of(trace, "func_002C6D10"), blank_of(trace, "func_002C89F0"),
           blank_of(trace, "func_002C65C0"), blank_of(trace, "func_002CDAF0"));

    // While the rows are edited, once the three steps are taken: the page in its state 3 on CROSS's
    // row, SQUARE's row on action 2 and CROSS's on action 1 in the rows but not yet in the record;
    // the caption shows the page's help text for a button row.
    const OptionsAtShot edit = options_at_shot(take_ram(editing));
    ASSERT_TRUE(edit.read) << "the options menu while the rows are edited";
    printf("at blank %u: the page of kind %d in its state %d on row %d, its help text %d, the caption's text %u; the button "
           "rows' actions %u %u %u %u\n",
           editing, edit.page_kind, edit.page_state, edit.page_row, edit.page_help, edit.caption_text, edit.row_code[0],
           edit.row_code[1], edit.row_code[2], edit.row_code[3]);
    EXPECT_EQ(edit.page_kind, 4);
    EXPECT_EQ(edit.page_table, 0x004DC420u);
    EXPECT_EQ(edit.page_state, 3);
    EXPECT_EQ(edit.page_row, 1) << "CROSS's row";
    EXPECT_EQ(edit.row_code[0], 2u) << "SQUARE's row";
    EXPECT_EQ(edit.row_code[1], 1u) << "CROSS's row";
    EXPECT_EQ(edit.row_code[2], 3u) << "CIRCLE's row, as it was";
    EXPECT_EQ(edit.page_help, 48);
    EXPECT_EQ(edit.caption_text, 48u) << "the caption shows the page's help text";
    for (int k = 0; k < 25; ++k) EXPECT_EQ(edit.record[k], k_defaults[k]) << "the options record's word +" << 4 * k;

    // Kept: the main list on row 2, port 0's SQUARE on action 2 and CROSS on action 1.
    const OptionsAtShot back = options_at_shot(take_ram(kept));
    ASSERT_TRUE(back.read) << "the options menu after the page";
    EXPECT_EQ(back.page_kind, 0);
    EXPECT_EQ(back.widget_row, 2u);
    int want[25];
    std::copy(std::begin(k_defaults), std::end(k_defaults), want);
    want[7] = 2, want[8] = 1;
    for (int k = 0; k < 25; ++k) EXPECT_EQ(back.record[k], want[k]) << "the options record's word +" << 4 * k;

    // At the end: the title, the button assignment rebuilt from the record (port p's action n at
    // 0x524FB0 + 18p + 2n).
    const std::string ram = take_ram(blanks);
    const FlowAtShot end = flow_at_shot(ram);
    const RamDump dump{ram};
    ASSERT_TRUE(end.read);
    const unsigned assigned[2][3] = {{dump.u32_at(0x00524FB2, 2), dump.u32_at(0x00524FB4, 2), dump.u32_at(0x00524FB6, 2)},
                                     {dump.u32_at(0x00524FC4, 2), dump.u32_at(0x00524FC6, 2), dump.u32_at(0x00524FC8, 2)}};
    printf("at the end: the flow in state %d; port 0's actions 1 to 3 on %04X %04X %04X, port 1's on %04X %04X %04X\n",
           end.state, assigned[0][0], assigned[0][1], assigned[0][2], assigned[1][0], assigned[1][1], assigned[1][2]);
    EXPECT_EQ(end.state, 7);
    EXPECT_EQ(end.child_table, 0x004D9E20u);
    EXPECT_EQ(assigned[0][0], 0x4000u) << "port 0's action 1 on CROSS";
    EXPECT_EQ(assigned[0][1], 0x8000u) << "port 0's action 2 on SQUARE";
    EXPECT_EQ(assigned[0][2], 0x2000u) << "port 0's action 3 on CIRCLE, as it was";
    EXPECT_EQ(assigned[1][0], 0x8000u) << "port 1's action 1 on SQUARE, as it was";
    EXPECT_EQ(assigned[1][1], 0x4000u) << "port 1's action 2 on CROSS, as it was";
}

// The memory card's save of the test's own card folder (the data folder's card 1) and its files.
struct SavedOnCard {
    std::string data, icon, sys;  // the data file, the icon model, the icon descriptor
};
SavedOnCard saved_on_card(const std::string& dir) {
    const std::string folder = dir + "/data/kvoran/memcard1/BESLES-90817ASTREON/";
    return {boot_trace::read_file(folder + "BESLES-90817ASTREON"), boot_trace::read_file(folder + "icon.icn"),
            boot_trace::read_file(folder + "icon.sys")};
}
int word_of(const std::string& bytes, size_t at) {
    int32_t v = 0;
    if (at + 4 <= bytes.size()) memcpy(&v, bytes.data() + at, 4);
    return v;
}

// The game settings page steps the level and the time setting up (2 and 2, 999); the main list's
// first row opens the memory card page (kind 1, class 0x4DC480), whose first row saves: the page
// hands its text window's turn over to a save-data task, a child of the menu, whose save-to-card
// flow checks the empty card, asks before it creates the save (its window open on the second
// answer: UP, then CROSS on the first answer, yes),
// creates the save's folder and its three files and writes them: the save image (the options
// record at its +232) with its checksum, the icon model and the icon descriptor; the flow hands
// over to the entry and exit flow, which ends the task, and the page's menu comes back on its first
// row. Its last row returns to the main list, whose last row leaves the menu for the title and its
// drum. A second kvoran on the same data folder loads the save at its start, without a question:
// the save-data state's load flow finds the three files, reads the data file and verifies it, and
// copies it over the save image, so the options record holds the level and the time setting saved
// when the title's prompt gives way to its drum.
TEST_F(Boot, TheMemoryCardPageSavesTheSettingsToTheCardAndASecondKvoranLoadsThemAtItsStart) {
    // The steps' blanks and their room (k_options_card_save).
    const auto [menu, save, asked, answer, saved] = k_options_card_save;
    const unsigned blanks = saved + 850;
    // The game settings page's level and time setting kept, the memory card page opened, its save
    // row, the question's first answer; then the page's return row and the main list's leave row.
    const std::string steps = options_card_save_presses() +
                              script({{saved + k_shot_room, "DOWN"}, {saved + 210, "DOWN"}, {saved + 270, "CROSS"}}) +
                              script({{saved + 450, "UP"}, {saved + 510, "CROSS"}});
    const BootRun r = run(blanks, "--press " + presses_to_options() + steps, 0, "KVORAN_RAM_DUMP=1",
                          std::to_string(asked) + "," + std::to_string(saved) + ",");
    const std::vector<Traced> trace = options_trace(r, blanks);
    // Before UP: the save flow's one question open with its two answers, taking presses, its cursor
    // on the second (no); the answer it then took, the first, created the save (below).
    const std::vector<YesNoAtShot> question = yes_no_windows(take_ram(asked));
    ASSERT_EQ(question.size(), 1u) << "the yes/no windows at blank " << asked;
    printf("the question at blank %u: state %u, %u answers, cursor %u of %u\n", asked, question[0].state, question[0].items,
           question[0].cursor, question[0].count);
    EXPECT_EQ(question[0].state, 3u);
    EXPECT_EQ(question[0].items, 2u);
    EXPECT_EQ(question[0].count, 2u);
    EXPECT_EQ(question[0].cursor, 1u) << "the question opens on its second answer";
    EXPECT_EQ(question[0].decided, 0u);
    const std::vector<std::string> card = {
        // the game settings kept
        "func_002CABF0", "func_002CB2C0",
        // the memory card page built, its menu, its caption text and its update
        "func_002CA6A0", "func_002CA6E0", "func_002CA660", "func_002CA310",
        // the save row: the task's save-to-card flow, the bytes of each file it writes (the task's
        // set-up and step, its question's window and the entry and exit flow that ends it ran first
        // in the save-data state at the start)
        "func_002D8330", "func_002D9610",
        // the task ended and destroyed, the page's commit and menu again
        "func_002CA9E0",
        // the return row: the page destroyed and released; the menu left
        "func_002CDC60", "func_002CAA30", "func_002C4D40", "func_002C5000"};
    expect_in_order(trace, card, r.output);
    expect_not_before(trace, {{"func_002CA6A0", menu + 760}, {"func_002D8330", save}});
    EXPECT_GE(blank_of(trace, "func_002D9610"), answer + 20) << "the files written once the question was answered";
    printf("the memory card page at vertical blank %u, the save flow at %u, the first file written at %u, the page left "
           "at %u\n",
           blank_of(trace, "func_002CA6A0"), blank_of(trace, "func_002D8330"), blank_of(trace, "func_002D9610"),
           blank_of(trace, "func_002CDC60"));
    for (const char* line : {"] create /BESLES-90817ASTREON (mode", "] write BESLES-90817ASTREON: 3496 bytes at 0",
                             "] write icon.icn: 1008 bytes at 0", "] write icon.sys: 964 bytes at 0"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line;

    // The save on the card: the image's magic and its options record as the page left it; in the
    // RAM, the page's menu back on its first row.
    int want[25];
    std::copy(std::begin(k_defaults), std::end(k_defaults), want);
    want[0] = 2, want[1] = 2;
    const SavedOnCard files = saved_on_card(dir_);
    printf("on the card: %zu, %zu and %zu bytes\n", files.data.size(), files.icon.size(), files.sys.size());
    ASSERT_EQ(files.data.size(), 3496u);
    EXPECT_EQ(files.icon.size(), 1008u);
    EXPECT_EQ(files.sys.size(), 964u);
    EXPECT_EQ((uint32_t)word_of(files.data, 0), 0x47584D43u) << "the save image's magic";
    for (int k = 0; k < 25; ++k)
        EXPECT_EQ(word_of(files.data, 232 + 4 * k), want[k]) << "the saved options record's word +" << 4 * k;
    const OptionsAtShot page = options_at_shot(take_ram(saved));
    ASSERT_TRUE(page.read);
    EXPECT_EQ(page.page_kind, 1);
    EXPECT_EQ(page.page_table, 0x004DC480u);
    EXPECT_EQ(page.widget_row, 0u) << "the menu back on the row that saved";
    // At the end: the title with its drum.
    const FlowAtShot end = flow_at_shot(take_ram(blanks));
    ASSERT_TRUE(end.read);
    printf("at the end: the flow in state %d, its child's class %08X\n", end.state, end.child_table);
    EXPECT_EQ(end.state, 7);
    EXPECT_EQ(end.child_table, 0x004D9E20u);

    // The second kvoran: the answers to the variant select and the card's, and the title's prompt
    // left with START for its drum.
    const unsigned second = 1800;
    const std::string presses = presses_to_the_drum();
    const BootRun again = run(second, "--press " + presses, 0, "KVORAN_RAM_DUMP=1");
    const std::vector<Traced> second_trace = checked_trace(again, second);
    expect_the_title_waited_for_start(second_trace);
    const std::vector<std::string> load = {
        // the save-data state and its load flow, the entry and exit flow after it, the state released
        "func_0013D450+0x110", "func_0013CD40", "func_002D7490", "func_002D5F50", "func_0013DAD0",
        // the title, its prompt left, the drum menu built and at its input
        "func_0013D450+0x140", "func_00236450", "func_002360A0", "func_00233E10", "func_0031F4B0"};
    expect_in_order(second_trace, load, again.output);
    for (const char* line : {"] list /BESLES-90817ASTREON: 1", "] look up /BESLES-90817ASTREON/icon.sys: found",
                             "] read BESLES-90817ASTREON: 3496 bytes at 0"})
        EXPECT_NE(again.output.find(line), std::string::npos) << line;
    const std::string ram = take_ram(second);
    const OptionsAtShot loaded = options_at_shot(ram);
    const FlowAtShot drum = flow_at_shot(ram);
    printf("the second kvoran at blank %u: the flow in state %d, its child's class %08X; the level %d, the time setting "
           "%d\n",
           second, drum.state, drum.child_table, loaded.record[0], loaded.record[1]);
    EXPECT_EQ(drum.state, 7);
    EXPECT_EQ(drum.child_table, 0x004D9E20u);
    for (int k = 0; k < 25; ++k) EXPECT_EQ(loaded.record[k], want[k]) << "the loaded options record's word +" << 4 * k;
}

// The next versus after the options: the game settings page steps the time setting to 2 (999),
// the controller page swaps player 1's SQUARE and CROSS actions, and the menu's leave rebuilds
// the button assignment; the title opens its drum at once at the options, five UP presses turn it
// back to the versus and CROSS confirms. The select takes CROSS on the first pad, and the battle
// loop's match takes the time limit from the record: the battle's match record holds 999 and the
// clock runs down from it, past the default's 600. In the fight side 0's fighter walks to the
// computer's and SQUARE, the attack's button by default, strikes three times a turn for three
// turns: no attack starts, side 1's life stays whole; then CROSS, which now holds action 1, the
// attack's logical button, strikes as often and side 1's life falls.
TEST_F(Boot, TheNextVersusFightTakesTheOptionsTimeLimitAndStrikesOnTheButtonTheControllerPageGaveTheAttack) {
    // The options' steps as the game settings page's and the controller page's tests take them.
    const unsigned settings = k_steps_from + k_step, settings_step = settings + k_page_wait, commit = settings_step + 3 * k_step,
                   controller = commit + k_page_wait + k_step, player = controller + 300, controller_step = player + k_page_wait,
                   keep = controller_step + 3 * k_step, player_menu = keep + k_page_wait,
                   leave = player_menu + 2 * k_step + k_page_wait + 2 * k_step,
                   turn = leave + 430, select_from = turn + 500, fight_from = select_from + 1700, before = fight_from + 250,
                   after_square = fight_from + 650, blanks = fight_from + 1200;
    std::string steps = script({{k_steps_from, "DOWN"}, {settings, "CROSS"}, {settings_step, "DOWN"},
                                {settings_step + k_step, "RIGHT"},
                                {commit - k_step, "DOWN"}, {commit, "CROSS"}, {controller - k_step, "DOWN"}, {controller, "CROSS"},
                                {player, "CROSS"}, {controller_step, "RIGHT"}, {controller_step + k_step, "DOWN"},
                                {controller_step + 2 * k_step, "LEFT"}, {keep, "CROSS"}, {player_menu, "DOWN"},
                                {player_menu + k_step, "DOWN"}, {player_menu + 2 * k_step, "CROSS"}, {leave - 2 * k_step, "DOWN"},
                                {leave - k_step, "DOWN"}, {leave, "CROSS"}});
    for (unsigned k = 0; k < 5; ++k) steps += script({{turn + 40 * k, "UP"}});
    steps += script({{turn + 260, "CROSS"}, {turn + 320, "CROSS"}});
    for (unsigned v = select_from; v + 100 < fight_from; v += 60) steps += script({{v, "CROSS"}});
    steps += script({{fight_from, "RIGHT", 60}, {fight_from + 100, "RIGHT", 60}});
    for (const char* button : {"SQUARE", "CROSS"})
        for (unsigned v = fight_from + (button[0] == 'S' ? 300 : 700), k = 0; k < (button[0] == 'S' ? 3u : 4u); ++k, v += 100) {
            steps += script({{v, "RIGHT", 20}});
            for (unsigned n = 0; n < 3; ++n) steps += script({{v + 30 + 24 * n, button, 6}});
        }
    const BootRun r = run(blanks, "--press " + presses_to_options() + steps, 0, "KVORAN_RAM_DUMP=1",
                          std::to_string(before) + "," + std::to_string(after_square) + ",");
    const std::vector<Traced> trace = options_trace(r, blanks);
    const std::vector<std::string> road = {
        // the options: the time setting kept, the controller rows kept, the menu left
        "func_0013D450+0x548", "func_002CABF0", "func_002CB2C0", "func_002C7FA0", "func_002C65C0", "func_002C4D40",
        "func_002C5000",
        // the title's drum confirmed at the versus: the battle loop, its select, the match's time limit,
        // the battle's set-up and its fight
        "func_0013C900+0x148", "func_0013D450+0x22c", "func_001F04B0", "func_00178930", "func_00351070", "func_002F9E50",
        "func_00315820",
        // the attack: the move's request, its slot started, the hit recorded and dispatched
        "func_002E9D90", "func_002FB330", "func_00319D90", "func_002E7560"};
    expect_in_order(trace, road, r.output);
    printf("the options left at vertical blank %u, the versus' battle loop at %u, its match's time limit at %u, the "
           "first hit at %u\n",
           blank_of(trace, "func_002C5000"), blank_of(trace, "func_001F04B0"), blank_of(trace, "func_00351070"),
           blank_of(trace, "func_002E7560"));

    // Before the strikes: the fight on, its match's time limit 999 and its clock above the
    // default's 600, at 802.3; the button assignment of port 0 with action 1 on CROSS.
    const std::string ram = take_ram(before);
    const BattleAtShot a = battle_at_shot(ram);
    const RamDump dump{ram};
    ASSERT_TRUE(a.read) << "the battle before the strikes";
    printf("at blank %u: the battle's step %u, its time limit %u, %.9g remaining; port 0's action 1 on %04X; side 1's life "
           "%g\n",
           before, a.step, a.limit, a.remaining, dump.u32_at(0x00524FB2, 2), a.life[1]);
    EXPECT_EQ(a.limit, 999u);
    EXPECT_EQ(a.remaining, 802.309326f);
    EXPECT_EQ(dump.u32_at(0x00524FB2, 2), 0x4000u) << "port 0's action 1 on CROSS";
    // After the SQUARE strikes: side 1's life as it was; after the CROSS strikes, lower.
    const BattleAtShot b = battle_at_shot(take_ram(after_square));
    const BattleAtShot c = battle_at_shot(take_ram(blanks));
    ASSERT_TRUE(b.read && c.read);
    printf("side 1's life %g before the strikes, %g after SQUARE's, %.9g after CROSS's\n", a.life[1], b.life[1], c.life[1]);
    EXPECT_EQ(b.life[1], a.life[1]) << "SQUARE no longer strikes";
    EXPECT_EQ(c.life[1], -4.34061909f) << "CROSS strikes";
}

}  // namespace
